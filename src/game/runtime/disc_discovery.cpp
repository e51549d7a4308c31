// The STREAMS folder: on a disc (never here), else beside GAMEDAT or inside the current folder.
#include "game/runtime/disc_discovery.h"

#include <cstdio>
#include <cstring>

#include "port/paths.h"
#include "port/win32_calls.h"

namespace {

constexpr uint32_t kDriveTypeCdRom = 5;

// The candidate and the returned path. The game kept the current directory to 255 characters
// and wrote the candidate, up to 12 characters longer, into 256 bytes; here both are port
// paths and a candidate that does not fit is not tried.
char szStreamsFolder[kSdlPathSize];

bool CanEnter(const char* candidate) {
  char current[kSdlPathSize];
  if (SdlGetCurrentDirectoryA(sizeof current, current) == 0) return false;
  if (!SdlSetCurrentDirectoryA(candidate)) return false;
  SdlSetCurrentDirectoryA(current);
  return true;
}

}  // namespace

char FindCdRomDriveByVolumeLabel(const char* label, const char* path) {
  if (label == nullptr || path == nullptr) return 0;
  for (char drive = 'a'; drive <= 'z'; ++drive) {
    const char root[4] = {drive, ':', '\\', '\0'};
    if (SdlGetDriveTypeA(root) != kDriveTypeCdRom) continue;
    if (std::strcmp(label, "<anydisc>") != 0) {
      char volume[256] = {};
      if (!SdlGetVolumeInformationA(root, volume, sizeof volume, nullptr, nullptr, nullptr,
                                    nullptr, 0) ||
          std::strcmp(volume, label) != 0) {
        continue;
      }
    }
    char candidate[kSdlPathSize];
    if (std::snprintf(candidate, sizeof candidate, "%c:%s", drive, path) >=
        static_cast<int>(sizeof candidate)) {
      continue;
    }
    if (CanEnter(candidate)) return drive;
  }
  return 0;
}

const char* LocateStreamsDirOnDisc() {
  const char* streamsOnDisc = "\\zv1\\streams\\";
  const char drive = FindCdRomDriveByVolumeLabel("<anydisc>", streamsOnDisc);
  if (drive != 0) {
    std::snprintf(szStreamsFolder, sizeof szStreamsFolder, "%c:%s", drive, streamsOnDisc);
    return szStreamsFolder;
  }
  char current[kSdlPathSize];
  if (SdlGetCurrentDirectoryA(sizeof current, current) == 0) return nullptr;
  // Exactly these two spellings: a folder written GameDat holds its own streams folder.
  const bool inGamedat =
      std::strstr(current, "gamedat") != nullptr || std::strstr(current, "GAMEDAT") != nullptr;
  const int length = std::snprintf(szStreamsFolder, sizeof szStreamsFolder, "%s%s", current,
                                   inGamedat ? "\\..\\streams\\" : "\\streams\\");
  if (length < 0 || length >= static_cast<int>(sizeof szStreamsFolder)) return nullptr;
  return CanEnter(szStreamsFolder) ? szStreamsFolder : nullptr;
}
