// Stand-in for weapons and firing until they are built: nothing is fired or dropped and no
// upkeep runs; the player's throttle and afterburner burst change the speed as they will.
#include <cstdint>

#include "game/ai_predicates.h"
#include "game/flight_model.h"
#include "game/object_world.h"
#include "game/weapons.h"

namespace {
constexpr int16_t kBurstFrames = 8;
}  // namespace

void fire(int16_t, int16_t) {}

void accelerate(int32_t step) { celerate(kPlayerSlot, step * 256); }

void your_afterburner() {
  if (anShipFuelsTable[kPlayerSlot] <= 0) return;
  if (aeSpecialManeuvers[kPlayerSlot] == kSpecialAfterburner &&
      asShipAfterburnerTimer[kPlayerSlot] > 2) {
    return;
  }
  set_special(kPlayerSlot, kSpecialAfterburner);
  asShipAfterburnerTimer[kPlayerSlot] =
      aeSpecialManeuvers[kPlayerSlot] == kSpecialAfterburner ? kBurstFrames : 0;
}

void fire_fixed_projectile_weapon(int16_t) {}
int16_t fire_missile(int16_t) { return kNoSlot; }
int16_t drop_mine(int16_t, int16_t, int32_t, int32_t) { return kNoSlot; }
void replenish_weapon_energy_bank(int16_t) {}
void replenish_shields(int16_t) {}
void housekeep_power_plant_and_fuel(int16_t) {}
void place_exhaust_on_ships() {}
void reposition_fixed_child_objects() {}
