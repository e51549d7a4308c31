// The remake's mission-data probe, and a stand-in for its program path until it is built.
#include <SDL.h>

#include <cstdio>

#include "port/paths.h"
#include "remake/nrv_entry.h"

int SdlFindNrvMissionData(char* path, size_t size) {
  char resolved[kSdlPathSize];
  if (path == nullptr || size == 0) return 0;
  if (!SdlResolvePath("CMFs/Data.CMF", resolved, sizeof resolved)) return 0;
  std::FILE* file = std::fopen(resolved, "rb");
  if (file == nullptr) return 0;
  std::fclose(file);
  if (SDL_strlcpy(path, resolved, size) >= size) return 0;
  return 1;
}

int SdlRunNrvMission(const char*, int, int, int) {
  SDL_SetError("the Nyrovane program path is not available in this build yet");
  return -1;
}
