// Stand-in for the space-flight loop until it is built: no nav point is tested, the active one
// is the nearest.
#include <cstdint>

#include "game/mission_records.h"
#include "game/space_flight.h"

int16_t nCurrentSpaceFrameValue = 0;
int16_t nRenderedSpaceFrame = 0;
int16_t nPlayerCollisionObject = -1;

int16_t FindNearestNavPoint(int16_t) { return nCurrentNavigationPoint; }
