// Stand-in for the projection until it is built: no layout set up, nothing on screen.
#include <cstdint>

#include "game/projection.h"

uint8_t cScreenViewMode = 255;
int16_t nClosestVisibleObject = -1;
