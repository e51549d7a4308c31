// The AI's questions about other ships: enemies near, attackers, tails, targets, routs, success.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/ai/maneuvers.h"
#include "game/cockpit/objectives.h"
#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"
#include "game/rooms/training_simulator.h"
#include "port/expansion_rules.h"

namespace {

// Answers the pilots' questions by walking the ship slots in ascending order, dropping unsuitable
// ships with shared tests and then comparing distance or facing. Answers come back both as return
// values and through the globals nTargetShip and nTgtRange, so a later question can overwrite the
// result of an earlier one. Tail tests read the facing values that ship_vs_ship has just left
// behind and must follow that call directly. Some routines also act on what they find: they fire,
// send a ship fleeing, fetch the next wave or rewrite a target list.
constexpr int32_t kHardBreakManeuver = 9;
constexpr int32_t kRoutRange = 16000;
constexpr int32_t kWingmanWhoFiresAnyway = 11;  // pilot number of the one wingman who does

// A ship slot with a ship in it that is not breaking up.
bool IsLiveShip(int16_t slot) {
  return IsShipSlot(slot) && aeObjectClass[slot] > kClassMissile &&
         aeSpecialManeuvers[slot] != kSpecialBreakingUp;
}

// A fighter or capital ship on another side than ship that the disguise does not hide.
bool IsEnemyCandidate(int16_t ship, int16_t candidate) {
  // The slot test on ship comes first because the side table is indexed with it. For a ship
  // outside the slots no candidate passes, so the scans built on this test end with their empty
  // result.
  return IsShipSlot(ship) && IsLiveShip(candidate) && aeShipSide[candidate] != aeShipSide[ship] &&
         SdlDw2Overlooks(ship, candidate) == 0;
}

bool Targets(int16_t candidate, int16_t ship) { return acShipTargetTable[candidate] == ship; }

// After ship_vs_ship(ship, candidate): the candidate sits behind the ship and points at it.
bool OnTail() { return nFacingToTargetValue < -60 && nTargetFacingValue > 85 && nTgtRange < 7000; }

// Stops at the first match in slot order, with the facing values and nTgtRange still describing
// that tailer. After kNoSlot they belong to whichever pair was measured last.
int16_t FirstTailer(int16_t ship) {
  for (int16_t candidate = 0; candidate < kShipSlotCount; ++candidate) {
    if (!IsEnemyCandidate(ship, candidate) || !Targets(candidate, ship)) continue;
    ship_vs_ship(ship, candidate);
    if (OnTail()) return candidate;
  }
  return kNoSlot;
}

bool MissionShipStatusIs(int32_t m, int32_t status) {
  return IsMissionShipIndex(m) && GetMissionShipField(&aMissionShips[m], kMsStatus) == status;
}

}  // namespace

// Ties go to the lower slot.
int16_t scan_for_enemy(int16_t ship, int32_t r) {
  int16_t nearest = kNoSlot;
  int32_t nearestDistance = 0;
  for (int16_t candidate = 0; candidate < kShipSlotCount; ++candidate) {
    if (!IsEnemyCandidate(ship, candidate)) continue;
    const int32_t d = distance_from_point(candidate, &aShipPositionsArray[ship]);
    // The range is exclusive. With r 800 and distances 900, 700 and 700 in slots 2, 4 and 6, slot
    // 2 is too far, slot 4 is taken, and slot 6 fails because 700 is not below 700.
    if (d < r && (nearest == kNoSlot || d < nearestDistance)) {
      nearest = candidate;
      nearestDistance = d;
    }
  }
  nTargetShip = nearest;
  if (nearest == kNoSlot) {
    nTgtRange = 0;
    return kNoSlot;
  }
  get_facing_range_from_object(ship, nearest);
  nTgtRange = distance_from_object(ship, nearest);
  return nearest;
}

// The first in slot order, not the nearest; nTgtRange keeps the last distance measured.
int any_enemy(int16_t ship, int32_t r) {
  for (int16_t candidate = 0; candidate < kShipSlotCount; ++candidate) {
    if (!IsEnemyCandidate(ship, candidate)) continue;
    nTgtRange = distance_from_object(ship, candidate);
    if (nTgtRange < r) {
      nTargetShip = candidate;
      return 1;
    }
  }
  nTargetShip = kNoSlot;
  return 0;
}

// Takes the first match in slot order, even if a later attacker is nearer; in_danger is the scan
// that looks for the nearest one.
int attacker_in_range(int16_t ship, int32_t r) {
  for (int16_t candidate = 0; candidate < kShipSlotCount; ++candidate) {
    if (!IsEnemyCandidate(ship, candidate) || !Targets(candidate, ship)) continue;
    if (distance_from_object(ship, candidate) < r) {
      nTargetShip = candidate;
      return 1;
    }
  }
  nTargetShip = kNoSlot;
  return 0;
}

int in_danger(int16_t ship) {
  int16_t nearest = kNoSlot;
  int16_t nearestDistance = 0;
  for (int16_t candidate = 0; candidate < kShipSlotCount; ++candidate) {
    if (!IsEnemyCandidate(ship, candidate) || !Targets(candidate, ship)) continue;
    const int16_t d = distance_from_object(ship, candidate);
    // The kNoSlot test lets the first attacker in whatever its distance; without it the starting 0
    // would turn away every positive distance.
    if (nearest == kNoSlot || d < nearestDistance) {
      nearest = candidate;
      nearestDistance = d;
    }
  }
  nTargetShip = nearest;
  if (nearest == kNoSlot) return 0;
  nTgtRange = nearestDistance;
  return 1;
}

int any_enemy_tail(int16_t ship) {
  nTargetShip = FirstTailer(ship);
  return nTargetShip != kNoSlot ? 1 : 0;
}

// Same search as any_enemy_tail, but it leaves the assignment of nTargetShip to the caller.
int16_t detect_enemy_tail(int16_t ship) { return FirstTailer(ship); }

int is_ship_tailing_player_target(int16_t ship) {
  const int16_t target = acShipTargetTable[kPlayerSlot];
  if (!IsShipSlot(target) || aeObjectClass[target] <= kClassMissile ||
      aeShipManeuversTable[target] == kHardBreakManeuver) {
    return 0;
  }
  // The player's target goes first because it is the one being followed: it must have ship behind
  // it while ship points at it. In whole numbers these limits equal those of OnTail, so -61 passes
  // and -60 does not.
  ship_vs_ship(target, ship);
  return nFacingToTargetValue <= -61 && nTargetFacingValue >= 86 && nTgtRange <= 6999 ? 1 : 0;
}

// When no missile is found, nTargetShip keeps its earlier value, so read it only after a 1.
int missile_on_tail(int16_t ship) {
  for (int16_t slot = 0; slot < kShipSlotCount; ++slot) {
    if (aeObjectClass[slot] == kClassMissile && Targets(slot, ship)) {
      nTargetShip = slot;
      return 1;
    }
  }
  return 0;
}

void build_target_list(int16_t ship, int32_t r) {
  int count = 0;
  for (int16_t candidate = 0; candidate < kShipSlotCount; ++candidate) {
    if (!IsEnemyCandidate(ship, candidate)) continue;
    const int16_t d = distance_from_object(ship, candidate);
    if (d < r) {
      acFormationMemberLists[count] = static_cast<uint8_t>(candidate);
      asTargetListRangesArray[count] = d;
      ++count;
    }
  }
  // The end mark goes into the slot list only; the ranges beside it are valid up to that index.
  // With nobody in range the mark lands at index 0. Entries stand in slot order, not by distance.
  acFormationMemberLists[count] = kNoSlotByte;
}

// Takes no ship and judges the pair measured last: the other ship must be facing away and be
// nearer than a.
int close_behind(int32_t a) { return nTargetFacingValue < -50 && nTgtRange < a ? 1 : 0; }

int target_valid(int16_t ship) {
  if (!IsShipSlot(ship)) return 0;
  const int16_t target = acShipTargetTable[ship];
  return IsShipSlot(target) && aeObjectClass[target] > kClassMissile &&
                 aeShipManeuversTable[target] != kHardBreakManeuver &&
                 aeShipSide[target] != aeShipSide[ship]
             ? 1
             : 0;
}

// The hard break (maneuver 9) counts as out of the fight although the ship is flying. A slot
// number outside the world counts as none.
int unactive(int16_t slot) {
  if (!IsObjectSlot(slot) || aeObjectClass[slot] < kClassFighter) return 1;
  return IsShipSlot(slot) && aeShipManeuversTable[slot] == kHardBreakManeuver ? 1 : 0;
}

void fire_when_ready(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  // The wingman holds fire while the player is almost straight ahead of it (facing above 80),
  // since its shots could hit the player. Pilot 11 skips this check.
  if (ship == nYourWingman && aiPilotLevel[ship] != kWingmanWhoFiresAnyway) {
    ship_vs_ship(ship, kPlayerSlot);
    if (nFacingToTargetValue > 80) return;
  }
  fire(ship, acShipTargetTable[ship]);
}

int16_t mine_available(int16_t ship) {
  if (!IsShipSlot(ship)) return kNoSlot;
  const ShipWeaponLoadout& loadout = aShipWeaponsTable[ship];
  const int count = LoadoutMountCount(loadout);
  for (int mount = 0; mount < count; ++mount) {
    if (loadout.aMounts[mount].eWeaponType == kTypeMine) return static_cast<int16_t>(mount);
  }
  return kNoSlot;
}

// Returns 1 while enemies still count, so 0 is the answer that means a rout. Kind 0 accepts a live
// enemy anywhere, kind 1 one near the player that is not fleeing, kind 2 one with objective 4 or
// 6.
int report_mazrukai_rout(int32_t kind) {
  for (int16_t slot = 0; slot < kShipSlotCount; ++slot) {
    if (!IsLiveShip(slot) || aeShipSide[slot] != kSideEnemy) continue;
    if (kind == 0) return 1;
    if (kind == 1 && aeShipMissionType[slot] != kMissionTypeFlee &&
        distance_from_object(kPlayerSlot, slot) < kRoutRange) {
      return 1;
    }
    if (kind == 2 && (aeShipObjectiveList[slot] == 4 || aeShipObjectiveList[slot] == 6)) return 1;
  }
  // Reached only when no enemy stopped the loop. The call still returns 0, so ships of a new wave
  // can count from the next call on.
  if (kind == 1 && nCurrentWave != -1) check_next_wave();
  return 0;
}

int try2rout(int16_t ship) {
  if (!IsShipSlot(ship)) return 0;
  bool capitalShipOnSide = false;
  // The ship's own slot is not skipped, so a live capital ship finds itself here and never flees
  // this way.
  for (int16_t slot = 0; slot < kShipSlotCount; ++slot) {
    if (aeObjectClass[slot] == kClassCapitalShip && IsLiveShip(slot) &&
        aeShipSide[slot] == aeShipSide[ship]) {
      capitalShipOnSide = true;
    }
  }
  if (nTrainSimActive == 0 && !capitalShipOnSide) {
    reset_mission_type(ship, kMissionTypeFlee);
    if (ship == nYourWingman) send_message(ship, 9);
    return 1;
  }
  // A refused rout still clears the stress and ends the current maneuver.
  acShipStressList[ship] = 0;
  maneuver_complete(ship);
  return 0;
}

int triumph(int16_t ship) {
  if (!IsShipSlot(ship)) return 0;
  const int32_t m = anShipMissionShips[ship];
  switch (aeShipMissionType[ship]) {
    case kMissionTypePatrol:
      // A route whose first entry is the end mark has nothing left to visit and counts as a
      // success.
      for (int i = 0; i < kFlightPathLength && abFlightPathList[i] != kEndOfList; ++i) {
        if (!visited(abFlightPathList[i])) return 0;
      }
      return 1;
    case kMissionTypeEscort:
    case kMissionTypeDefend:
    case kMissionTypeWingman:
      // The index needs its own test, since MissionShipStatusIs is also false for a bad index.
      // Without a mission ship an escort fails, whereas a strike succeeds.
      return IsMissionShipIndex(m) && !MissionShipStatusIs(m, kMissionShipDestroyed) ? 1 : 0;
    case kMissionTypeStrike:
      return !IsMissionShipIndex(m) || MissionShipStatusIs(m, kMissionShipDestroyed) ? 1 : 0;
    default:
      return 0;
  }
}

// Exchange sort, nearest first: each place takes every later entry that is strictly nearer.
void sort_viable_target_list() {
  const int count = cViableTargetCount <= kSlotListLength ? cViableTargetCount : kSlotListLength;
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      if (asViableTgtDistList[j] < asViableTgtDistList[i]) {
        // Slot and distance must move together, as the two lists share an index. Equal distances
        // can change order: 500, 500, 300 swaps its first and last entries, which puts the first
        // 500 behind the second.
        const uint8_t slot = acViableTargetList[i];
        acViableTargetList[i] = acViableTargetList[j];
        acViableTargetList[j] = slot;
        const int16_t distance = asViableTgtDistList[i];
        asViableTgtDistList[i] = asViableTgtDistList[j];
        asViableTgtDistList[j] = distance;
      }
    }
  }
}
