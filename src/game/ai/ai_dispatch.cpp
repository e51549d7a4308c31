// The per-frame dispatch of the AI by object class, and the intelligence of fighters, capital
// ships, tankers, dormant ships, mines and missiles.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/ai/mission_ai.h"
#include "game/ai/steering.h"
#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/flight/world_update.h"
#include "game/runtime/random.h"

int16_t asActionCounts[kShipSlotCount] = {};
int16_t nAutoEngageTimer = -1;
uint8_t bEngageAllowed = 0;

namespace {

constexpr int32_t kMissionTypeRendezvous = 9;
constexpr int32_t kArrivalTactic = 7;
constexpr int32_t kMissileFlightTactic = 4;
constexpr int32_t kPursuitTactic = 16;
constexpr int32_t kMissileThinkPeriod = 4;   // missiles steer on every fourth frame
constexpr int32_t kMissileSpeedBonus = 2560;  // 10 units above top speed
constexpr int32_t kHomingRange = 9000;
constexpr int32_t kCapitalScanRange = 15000;
constexpr int32_t kTankerAlarmRange = 3000;
constexpr int32_t kOrbitMargin = 750;
constexpr int32_t kOrbitTrim = 10;
constexpr int32_t kMineTouchRange = 50;
constexpr int32_t kStarPostType = 21;
constexpr int16_t kStarPostSpin = 4;
constexpr int32_t kFirstTankerType = 15;
constexpr int32_t kLastTankerType = 16;
constexpr int32_t kWakeRange = 1000;
constexpr int32_t kWakeFrames = 1000;
constexpr int32_t kWakeSeenFrames = 200;
constexpr int32_t kWakeSeenFarRange = 3999;
constexpr int32_t kWakeSeenFacing = 80;

bool IsShipClass(int16_t slot) {
  return IsShipSlot(slot) && aeObjectClass[slot] > kClassMissile;
}

// A missile's target that no longer holds a ship (destroyed, or the slot gone to something
// else) counts as none: the slot is checked again each frame, as any slot kept across frames.
int16_t MissileTarget(int16_t missile) {
  const uint8_t target = acShipTargetTable[missile];
  return IsShipClass(target) ? target : kNoSlot;
}

// A missile's top speed is its type's (it keeps no top speed of its own).
void MissileFullSpeed(int16_t missile) {
  anShipSpeed[missile] =
      GetObjectTypeField(aeObjectTypeList[missile], kOtMaxSpeed) * 256 + kMissileSpeedBonus;
}

void SteerMissileAtTarget(int16_t missile) {
  point_ship(missile, 0, &vToTgt);
  MissileFullSpeed(missile);
}

// Every ship slot other than the missile holding a ship, passed to take.
template <typename Take>
void ForEachShipBut(int16_t missile, Take take) {
  for (int16_t ship = 0; ship < kShipSlotCount; ++ship) {
    if (ship != missile && IsShipClass(ship)) take(ship);
  }
}

void AddViable(int16_t ship, int16_t range) {
  if (cViableTargetCount >= kSlotListLength - 1) return;
  acViableTargetList[cViableTargetCount] = static_cast<uint8_t>(ship);
  asViableTgtDistList[cViableTargetCount] = range;
  ++cViableTargetCount;
  acViableTargetList[cViableTargetCount] = kNoSlotByte;
}

void ClearViable() {
  cViableTargetCount = 0;
  acViableTargetList[0] = kNoSlotByte;
}

void MissileStep(int16_t missile) {
  if (!IsShipSlot(missile)) return;
  if ((nCurrentSpaceFrameValue & (kMissileThinkPeriod - 1)) != 0 && missile != nExternalViewShip) {
    return;
  }
  const int16_t target = MissileTarget(missile);
  if (target != kNoSlot) get_facing_range_from_object(missile, target);
  switch (aeObjectTypeList[missile]) {
    case kTypeDumbFire:
      MissileFullSpeed(missile);
      break;
    case kTypeHeatSeeker:
      heat_seeking_missile_intelligence(missile);
      break;
    case kTypeFriendOrFoe:
      FF_missile_intelligence(missile);
      break;
    case kTypeImageRecognition:
      // Mended: without a target it steered along whatever vToTgt the frame had left; it now
      // flies straight on.
      if (target != kNoSlot) point_ship(missile, 0, &vToTgt);
      MissileFullSpeed(missile);
      break;
    default:
      break;
  }
}

bool ArrivalTurn(int16_t ship) {
  if (aeShipMissionType[ship] != kMissionTypeDormant) return false;
  if (aeShipTacticArray[ship] == kArrivalTactic) {
    arrive_from_warp(ship);
  } else {
    reset_tactic(ship, kArrivalTactic);
  }
  return true;
}

void CapitalShipPursuit(int16_t ship) {
  nTargetShip = static_cast<int16_t>(acShipTargetTable[ship]);
  if (!IsObjectSlot(nTargetShip)) nTargetShip = kNoSlot;
  if (unactive(nTargetShip)) scan_for_enemy(ship, kCapitalScanRange);
  if (aeShipTacticArray[ship] == kPursuitTactic) {
    approach_full_speed(ship);
    const int16_t target = static_cast<int16_t>(acShipTargetTable[ship]);
    if (unactive(target)) {
      select_target(ship);
      if (unactive(static_cast<int16_t>(acShipTargetTable[ship]))) {
        reset_tactic(ship, -1);
      } else {
        return;
      }
    }
  } else {
    if (nTargetShip == kNoSlot) {
      approach_cruise_speed(ship);
      return;
    }
    approach_full_speed(ship);
    aeShipTacticArray[ship] = kPursuitTactic;
    acShipTargetTable[ship] = static_cast<uint8_t>(nTargetShip);
  }
  fire_turrets(ship);
}

bool OrbitingType(int32_t type) {
  return type == 14 || (type >= 17 && type <= kStarPostType);
}

}  // namespace

void ResetMissionAi() {
  for (int16_t& count : asActionCounts) count = 0;
  nAutoEngageTimer = -1;
  bEngageAllowed = 0;
}

// In autopilot nothing thinks, not even missiles and mines.
void object_intelligence(int16_t slot) {
  if (!IsObjectSlot(slot) || nCannedSceneMode == kCannedModeAutopilot) return;
  const int32_t objectClass = aeObjectClass[slot];
  if (nCannedSceneMode == kCannedModeScripted && objectClass > kClassMissile) {
    update_canned_sequence(slot);
    return;
  }
  switch (objectClass) {
    case kClassDormantShip:
      futurion_intelligence(slot);
      break;
    case kClassMine:
      mine_intelligence(slot);
      break;
    case kClassMissile:
      MissileStep(slot);
      break;
    case kClassFighter:
      ship_intelligence(slot);
      break;
    case kClassCapitalShip:
      capital_ship_intelligence(slot);
      break;
    default:
      break;
  }
}

void ship_intelligence(int16_t ship) {
  if (!IsShipSlot(ship) || regulate_turn(ship) != 0) return;
  switch (aeShipMissionType[ship]) {
    case -1:
      inherit_leader_mission(ship);
      break;
    case kMissionTypePatrol:
      mazrukai_patrol(ship);
      break;
    case kMissionTypeEscort:
      escort_mission(ship);
      break;
    case kMissionTypeStrike:
      strike_mission(ship);
      break;
    case kMissionTypeDefend:
      defend_mission(ship);
      break;
    case kMissionTypeWingman:
      if (aeShipSide[ship] == kSidePlayer) {
        imperial_wingman(ship);
      } else {
        mazrukai_wingman(ship);
      }
      break;
    case kMissionTypeFlee:
      run_away(ship);
      break;
    case kMissionTypeJumpOut:
      reach_warp(ship);
      break;
    case kMissionTypeDormant:
      ArrivalTurn(ship);
      break;
    case kMissionTypeRendezvous:
      rendezvous_mission(ship);
      break;
    case kMissionTypeReturnHome:
      coming_home(ship);
      break;
    default:
      reset_objective(ship, kAiObjectiveToChoose);
      break;
  }
  if (acShipAiCooldowns[ship] > 0) --acShipAiCooldowns[ship];
}

void capital_ship_intelligence(int16_t ship) {
  if (!IsShipSlot(ship) || regulate_turn(ship) != 0) return;
  const int32_t type = aeObjectTypeList[ship];
  switch (aeShipMissionType[ship]) {
    case kMissionTypeFlee:
      run_away(ship);
      return;
    case kMissionTypeJumpOut:
      reach_warp(ship);
      return;
    case kMissionTypeDormant:
      ArrivalTurn(ship);
      return;
    case kMissionTypeReturnHome:
      coming_home(ship);
      return;
    case -1:
      if (type == kStarPostType) {
        anObjectYawRotation[ship] = kStarPostSpin;
        fire_turrets(ship);
      }
      return;
    default:
      break;
  }
  if (OrbitingType(type)) {
    if (fire_turrets(ship) == 1) {
      acShipTargetTable[ship] = kNoSlotByte;
      approach_half_speed(ship);
    } else {
      approach_cruise_speed(ship);
    }
    orbit_sphere(ship);
  } else if (type >= kFirstTankerType && type <= kLastTankerType) {
    tanker_intelligence(ship);
  } else {
    CapitalShipPursuit(ship);
  }
}

// The ship circles the nav point at about half its radius.
void orbit_sphere(int16_t ship) {
  if (!IsShipSlot(ship) || !IsNavPointIndex(nCurrentNavigationPoint)) return;
  const NavPointRecord* navPoint = &aMissionNavPoints[nCurrentNavigationPoint];
  FixedVector centre;
  GetNavPointPosition(navPoint, &centre);
  const int32_t half = GetNavPointField(navPoint, kNpRadius) / 2;
  if (no_goal(ship)) {
    const int32_t d = distance_from_point(ship, &centre);
    if (d > half - kOrbitMargin) {
      if (d > half) {
        point_ship_at_point(ship, &centre);
      } else {
        point_perpendicular_to_point(ship, &centre);
      }
    }
  }
  trim_goals(ship, kOrbitTrim);
}

// An attacked tanker fires back and mostly turns away from its attacker.
void tanker_intelligence(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  if (attacker_in_range(ship, kTankerAlarmRange) == 0) {
    approach_cruise_speed(ship);
    orbit_sphere(ship);
    return;
  }
  const int16_t attacker = nTargetShip;
  approach_full_speed(ship);
  acShipTargetTable[ship] = static_cast<uint8_t>(attacker);
  fire(ship, attacker);
  if (!no_goal(ship)) return;
  if (RandomBelowOrEqual(4) != 0) {
    point_capital_ship_at_object(ship, attacker);
  } else {
    anYawTarget[ship] = static_cast<int16_t>(signed_random(90));
    anRollGoal[ship] = static_cast<int16_t>(signed_random(90));
  }
}

// A dormant ship never wakes while the player is within 1000 of it. Nothing wakes in autopilot,
// where no AI runs.
void futurion_intelligence(int16_t slot) {
  if (!IsShipSlot(slot) || nCannedSceneMode == kCannedModeAutopilot) return;
  ship_vs_ship(kPlayerSlot, slot);
  const int32_t n = ++asActionCounts[slot];
  const int32_t d = nTgtRange;
  const bool longAsleep = d > kWakeRange && n > kWakeFrames;
  const bool seen = n > kWakeSeenFrames && d > kWakeRange && d <= kWakeSeenFarRange &&
                    nFacingToTargetValue > kWakeSeenFacing;
  if (longAsleep || seen) aeObjectClass[slot] = asObjectCounterArray[slot];
}

// Only a mine armed for good (a hazard-field mine, counter -1) fuses by proximity; a dropped
// mine lives out its lifetime.
void mine_intelligence(int16_t slot) {
  if (!IsObjectSlot(slot) || asObjectCounterArray[slot] != -1) return;
  const int32_t radius = GetObjectTypeField(aeObjectTypeList[slot], kOtRadius);
  for (int16_t ship = 0; ship < kShipSlotCount; ++ship) {
    if (ship == slot || aeObjectClass[ship] <= kClassMissile) continue;
    const int32_t d = distance_from_object(slot, ship);
    if (d < radius || (d < kMineTouchRange && RandomBelowOrEqual(7) == 0)) {
      explode(slot, slot);
      return;
    }
  }
}

// The seeker sees heat: a target that falls behind it is dropped, and the hottest tail in front
// within 9000 (a capital ship counts as the hottest) is taken at once; with none it explodes.
void heat_seeking_missile_intelligence(int16_t slot) {
  if (!IsShipSlot(slot)) return;
  if (MissileTarget(slot) != kNoSlot && nFacingToTargetValue >= 0) {
    SteerMissileAtTarget(slot);
    return;
  }
  acShipTargetTable[slot] = kNoSlotByte;
  ClearViable();
  ForEachShipBut(slot, [slot](int16_t ship) {
    get_facing_range_from_object(slot, ship);
    if (nTgtRange < kHomingRange && nFacingToTargetValue > 0 && nTargetFacingValue < 0) {
      AddViable(ship, nTgtRange);
    }
  });
  sort_viable_target_list();
  for (int heat = 3; heat >= 1; --heat) {
    for (int n = 0; n < cViableTargetCount; ++n) {
      const uint8_t candidate = acViableTargetList[n];
      if (aeObjectClass[candidate] == kClassCapitalShip ||
          abShipExhaustHeatList[candidate] == heat) {
        acShipTargetTable[slot] = candidate;
        return;
      }
    }
  }
  explode(slot, slot);
}

// A friendly ship whose radio is destroyed gives no friend signal and is a target too.
void FF_missile_intelligence(int16_t slot) {
  if (!IsShipSlot(slot) || aeShipTacticArray[slot] != kMissileFlightTactic) return;
  if (MissileTarget(slot) != kNoSlot) {
    SteerMissileAtTarget(slot);
    return;
  }
  const uint8_t owner = acObjOwnersTable[slot];
  const int32_t ownSide = IsShipSlot(owner) ? aeShipSide[owner] : aeShipSide[slot];
  ClearViable();
  ForEachShipBut(slot, [slot, ownSide](int16_t ship) {
    if (aeShipSide[ship] == ownSide && acShipCommunicatorArray[ship] != kNoSlotByte) return;
    nTgtRange = distance_from_object(slot, ship);
    if (nTgtRange < kHomingRange) AddViable(ship, nTgtRange);
  });
  sort_viable_target_list();
  if (cViableTargetCount > 0) acShipTargetTable[slot] = acViableTargetList[0];
}
