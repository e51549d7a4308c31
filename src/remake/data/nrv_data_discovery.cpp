// Finding the remake's data: its mission chunk file, and the application resource fork in any of
// the forms a copy from a Mac leaves it in.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "port/paths.h"
#include "remake/campaign/nrv_entry.h"
#include "remake/data/nrv_mac_fork.h"
#include "remake/data/nrv_mac_pictures.h"
#include "remake/data/nrv_resources.h"

namespace {

constexpr int kFlightPaletteId = 251;

// The names the application's resources go by, in the order they are tried.
constexpr const char* kResourceNames[] = {"NyrovaneDemo.rsrc", "Nyrovane Demo.rsrc",
                                          "Nyrovane Demo/..namedfork/rsrc", "._Nyrovane Demo",
                                          "Nyrovane Demo"};

}  // namespace

int SdlFindNrvMissionData(char* path, size_t size) {
  char resolved[kSdlPathSize];
  if (path == nullptr || size == 0) return 0;
  if (!SdlResolveReadable("CMFs/Data.CMF", resolved, sizeof resolved)) return 0;
  if (SDL_strlcpy(path, resolved, size) >= size) return 0;
  return 1;
}

int SdlFindNrvResources(const char* folder, char* path, size_t size) {
  if (path == nullptr || size == 0) return 0;
  for (const char* name : kResourceNames) {
    char joined[kSdlPathSize];
    if (folder != nullptr) {
      const int length = std::snprintf(joined, sizeof joined, "%s/%s", folder, name);
      if (length < 0 || static_cast<size_t>(length) >= sizeof joined) continue;
    } else {
      SDL_strlcpy(joined, name, sizeof joined);
    }
    char resolved[kSdlPathSize];
    if (!SdlResolvePath(joined, resolved, sizeof resolved)) continue;
    uint8_t palette[kNrvPaletteBytes];
    if (NrvReadPalette(resolved, kFlightPaletteId, palette) != 0) continue;
    if (SDL_strlcpy(path, resolved, size) >= size) continue;
    return 1;
  }
  return NrvFindApplicationFork(folder != nullptr ? folder : ".", path, size);
}
