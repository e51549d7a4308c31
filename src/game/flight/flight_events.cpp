// Flight events of the campaign: the player's damage grade, the cockpit's targets at a sphere
// change, and the deaths of named pilots.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/ai/mission_ai.h"
#include "game/campaign/campaign_state.h"
#include "game/cockpit/hud_messages.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"

namespace {

constexpr int32_t kObjectiveFormation = 8;
constexpr int16_t kAceKillScore = 25;

}  // namespace

// A type without damage points or without armour on a side has nothing to measure there, so
// that term counts 0 instead of dividing by zero.
int16_t calculate_damage_level() {
  const int32_t type = aeObjectTypeList[kPlayerSlot];
  int32_t measure = 0;
  const int16_t points = static_cast<int16_t>(GetObjectTypeField(type, kOtDamagePoints));
  if (points != 0) {
    measure += static_cast<int16_t>(static_cast<int16_t>(acShipDmg[kPlayerSlot] * 30) / points);
  }
  for (int side = 0; side < 4; ++side) {
    const int32_t armour = GetObjectTypeFieldAt(type, kOtArmour, side);
    if (armour == 0) continue;
    measure += 2 * ((armour - aasShipArmor[kPlayerSlot][side]) * 4 / armour);
  }
  measure += asShipAccumulatedDmg[kPlayerSlot] * 5;
  const int16_t grade = static_cast<int16_t>(measure);
  if (grade < 5) return 0;
  if (grade < 40) return 1;
  return grade < 70 ? 2 : 3;
}

void clean_up_cockpit() {
  acShipTargetTable[kPlayerSlot] = kNoSlotByte;
  nTargetLockMode = 0;
  if (IsShipSlot(nYourWingman)) {
    nAutoEngageTimer = -1;
    acShipTargetTable[nYourWingman] = kNoSlotByte;
    reset_objective(nYourWingman, kObjectiveFormation);
  }
  ClearHudGunReadouts();
}

void personality_killed(int32_t roster) {
  int16_t* points = CampaignPromotionPoints();
  if (roster >= 0 && roster <= kLastWingmanRating) {
    *CampaignWingmanDeath(roster) = *CampaignMission() + 4 * *CampaignSeries();
    if (*points > 0) *points = static_cast<int16_t>(*points - 1);
  } else if (roster >= kFirstAceRating && roster <= kLastAceRating) {
    kill_ace(roster - kFirstAceRating);
    *points = static_cast<int16_t>(*points + 1);
    *CampaignMissionScore() = static_cast<int16_t>(*CampaignMissionScore() + kAceKillScore);
  }
}
