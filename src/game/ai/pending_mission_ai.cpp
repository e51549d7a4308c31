// Stand-in for the mission AI until it is built: ships fly on at their set speed and dormant
// ships sleep.
#include <cstdint>

#include "game/ai/mission_ai.h"

int16_t asActionCounts[10] = {};
int16_t nAutoEngageTimer = -1;

void object_intelligence(int16_t) {}
void futurion_intelligence(int16_t) {}
