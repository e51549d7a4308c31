// Stand-in for the screen services until they are built: no buffer, no message.
#include <cstdint>

#include "game/screen_services.h"

int32_t bViewBufferEnabled = 0;

void GetScreenUpdateFlag() {}
