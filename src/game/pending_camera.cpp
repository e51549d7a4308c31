// Stand-in for the camera until it is built: no followed object, no scripted view.
#include <cstdint>

#include "game/camera.h"

int16_t nExternalViewShip = -1;
int32_t bScriptedView = 0;
