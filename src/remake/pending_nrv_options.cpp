// Stand-in for the remake's option keys until its options are built: no event is an option key.
#include "remake/nrv_options.h"

int SdlHandleNrvOptionKey(SDL_Window*, SDL_Event*) { return 0; }
