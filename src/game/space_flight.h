// The space-flight loop's state and services that the world and the AI use.
#pragma once

#include <cstdint>

extern int16_t nCurrentSpaceFrameValue;  // simulated frames since the world started
extern int16_t nRenderedSpaceFrame;      // drawn frames
extern int16_t nPlayerCollisionObject;   // the object the player touched last, -1 none

// The first nav point of kind 1 (0-15) whose radius contains slot, else the active one.
int16_t FindNearestNavPoint(int16_t slot);
