// Stand-in for the remake's program path until it is built: it fails with an SDL error, which
// the program entry reports as "Cannot start NRV: %s".
#include <SDL.h>

#include "remake/nrv_entry.h"

int SdlRunNrvMission(const char*, int, int, int) {
  SDL_SetError("the Nyrovane program path is not available in this build yet");
  return -1;
}
