// Camera state that the world's start resets.
#pragma once

#include <cstdint>

extern int16_t nExternalViewShip;  // the missile or ship followed by the follow view, -1 none
extern int32_t bScriptedView;      // 1 while a scripted view runs
