// Stand-in for the maneuvers until they are built: ending a maneuver does nothing.
#include <cstdint>

#include "game/ai/maneuvers.h"

void maneuver_complete(int16_t) {}
