// Stand-in for the objectives and radio messages until they are built: messages are dropped;
// an objective counts as visited by its flag alone.
#include <cstdint>

#include "game/mission_records.h"
#include "game/objectives.h"

void send_message(int16_t, int16_t) {}

int visited(int32_t objective) {
  if (!IsObjectiveIndex(objective)) return 0;
  const int32_t flags = GetObjectiveField(&aMissionObjectivesArray[objective], kObFlags);
  return (flags & kObjectiveVisited) != 0 ? 1 : 0;
}
