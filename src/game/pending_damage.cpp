// Stand-in for damage and explosions until they are built: a destroyed object simply leaves
// its slot (a ship's mission record is marked destroyed, the player is killed), hits add up
// until the type's damage points are passed, and no wave comes.
#include <cstdint>

#include "game/damage.h"
#include "game/mission_records.h"
#include "game/object_types.h"
#include "game/object_world.h"
#include "game/space_flight.h"
#include "port/program_entry.h"

int8_t acPlayerComponentDamageList[kPlayerComponentCount] = {};
uint8_t acShipDestroyedWeaponCountArray[kShipSlotCount] = {};
uint8_t acShipCommunicatorArray[kShipSlotCount] = {};
int32_t bCurrentPlayerDestroyed = 0;
int16_t nMissionMedalScoreValue = 0;
int16_t nWingmanKillCount = 0;
int16_t nPlayerKillTotal = 0;
int16_t nCurrentWingmanKilledThisMission = 0;

int explode(int16_t, int16_t victim) {
  if (!IsObjectSlot(victim) || aeObjectClass[victim] == kClassFree) return 0;
  if (victim == kPlayerSlot) {
    if (!bPlayerVulnerable) return 0;
    bCurrentPlayerDestroyed = 1;
    nArcadeState = kFlightKilled;
    return 1;
  }
  if (IsShipSlot(victim) && IsMissionShipIndex(nShipMissionIndices[victim]) &&
      aeObjectClass[victim] >= kClassFighter) {
    SetMissionShipField(&aMissionShips[nShipMissionIndices[victim]], kMsStatus, 0,
                        kMissionShipDestroyed);
  }
  remove_object(victim);
  return 1;
}

void check_next_wave() {}

int inflict_damage(int16_t hitter, int16_t victim, int32_t damage, const FixedVector*) {
  if (!IsObjectSlot(victim) || damage <= 0) return 0;
  const int32_t total = asShipAccumulatedDmg[victim] + damage;
  asShipAccumulatedDmg[victim] = static_cast<int16_t>(total < 32767 ? total : 32767);
  const int32_t points = GetObjectTypeField(aeObjectTypeList[victim], kOtDamagePoints);
  if (points <= 0 || total <= points) return 0;
  return explode(hitter, victim);
}

int16_t ShipExplosion(int16_t) { return kNoSlot; }
void explosion_shock_wave(int16_t, int16_t) {}
int onboard_explosion(int16_t) { return 0; }
void Create_explosion_debris(int16_t ship) { remove_object(ship); }
