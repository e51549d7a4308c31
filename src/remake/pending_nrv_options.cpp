// Stand-in for the remake's options until they are built: the built-in defaults stay (no file
// is read or written) and no event is an option key.
#include "remake/nrv_options.h"

NrvOptions nrvOptions = {1, 1, 1, 100, 100};

int SdlHandleNrvOptionKey(SDL_Window*, SDL_Event*) { return 0; }
