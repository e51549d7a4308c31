// Stand-in for hazard fields until they are built: fields are counted but never entered, no
// hazard object exists, asteroids throw no shards.
#include <cstdint>

#include "game/hazards.h"
#include "game/object_world.h"

int16_t nCurrentHazardFieldTotal = 0;
HazardField* pActiveHazardField = nullptr;

void add_hazard_field(int32_t, const FixedVector*, int32_t, int32_t) {
  if (nCurrentHazardFieldTotal < kHazardFieldLimit) ++nCurrentHazardFieldTotal;
}

void remove_all_hazards() { pActiveHazardField = nullptr; }
void check_hazards() {}

void extra_hazard(int16_t slot) {
  if (IsObjectSlot(slot) && aeObjectClass[slot] == kClassDust) remove_object(slot);
}

void update_hazards() {}
void make_shard(int16_t, const FixedVector*) {}

// On screen counts as easy to see until the sprite bounds are measured.
int easy2see(int16_t slot) {
  return IsObjectSlot(slot) && asObjectScreenXList[slot] != kOffScreen ? 1 : 0;
}
