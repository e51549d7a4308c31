// Stand-in for steering until it is built: the formation offset that mission set-up needs.
#include <cstdint>

#include "game/ai/steering.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"

void offset_location(int16_t ship, const int16_t offsets[3], FixedVector* out) {
  *out = aShipPositionsArray[ship];
  position_relative(out, &aShipFwdVec[ship], offsets[2]);
  position_relative(out, &aShipUpVector[ship], offsets[1]);
  position_relative(out, &aShipRightVector[ship], offsets[0]);
}
