// A stand-in for the launcher until its window is built: it says how to start without it.
#include <cstdio>

#include "launcher/launcher_entry.h"

int SdlRunLauncherGui(SdlLauncherOptions* options) {
  if (options == nullptr) return -1;
  std::fprintf(stderr,
               "The launcher window is not available in this build yet; start the game from its "
               "installation folder with an option, for example: zerovane --campaign=zv1\n");
  return -1;
}

void SdlSaveLauncherFlightFps(uint32_t) {}
