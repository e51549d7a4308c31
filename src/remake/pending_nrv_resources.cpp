// Stand-in for the remake's resource finder until its Mac data readers are built: none found.
#include "remake/nrv_resources.h"

int SdlFindNrvResources(const char*, char*, size_t) { return 0; }
