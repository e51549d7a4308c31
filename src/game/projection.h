// The 3-D view's state that the world's start resets.
#pragma once

#include <cstdint>

extern uint8_t cScreenViewMode;        // screen layout of the view, 255 forces a fresh set-up
extern int16_t nClosestVisibleObject;  // nearest object on screen, -1 none
