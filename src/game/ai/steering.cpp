// The AI's low-level steering: the decision gate and collision avoidance, target choice, speed
// control, chasing a moving point and flying in formation.
#include "game/ai/steering.h"

#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/combat/weapons.h"
#include "game/flight/flight_model.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/pointing.h"
#include "game/flight/vectors.h"
#include "game/runtime/random.h"
#include "port/expansion_rules.h"

namespace {

constexpr int32_t kAheadFacing = 76;          // the alert object lies ahead
constexpr int32_t kFleeingAheadFacing = -71;  // ... flying away from the ship
constexpr int32_t kBehindFacing = -71;
constexpr int32_t kChasedFacing = -61;  // the alert object is behind and points at the ship
constexpr int32_t kChasingFacing = 61;
constexpr int16_t kDodgeTurn = 14;
constexpr int32_t kMostAvoidingTurn = 25;
constexpr int32_t kAvoidingBurst = 8;
constexpr int32_t kPlayerGuardRange = 16000;   // nobody attacks the player within this
constexpr int32_t kPlayerTargetRange = 4999;   // an enemy this near may pick the player
constexpr int32_t kPlayerTargetOdds = 50;      // ... on half its choices
constexpr int32_t kTargetScanRange = 16000;
constexpr int32_t kSlowSpeedingUp = 12800;     // 50 units: near enough to speed up by one unit
constexpr int32_t kChaseLeadFrames = 15;
constexpr int32_t kChaseCatchUpFrames = 50;
constexpr int32_t kChaseSlowdown = 512;        // 2 units below the leader's speed
constexpr int32_t kChaseHoldRange = 176;
constexpr int32_t kChaseMatchRange = 174;
constexpr int32_t kChaseTrimRange = 599;
constexpr int32_t kAlignedFacing = 90;
constexpr int32_t kRollMatchFacing = 86;
constexpr int32_t kFormationAheadFacing = 40;
constexpr int32_t kFormationMatchRange = 200;
constexpr int32_t kFormationControlRange = 2000;
constexpr int32_t kFormationBurstRange = 3000;
constexpr int32_t kFormationBurstFacing = 70;
constexpr int32_t kFormationBurstFrames = 5;
constexpr int32_t kFormationTrimRange = 700;
constexpr int32_t kFineTurn = 10;
constexpr int32_t kFormationLeadFrames = 3;

int32_t Clamp(int32_t value, int32_t lo, int32_t hi) { return MinInt(MaxInt(value, lo), hi); }

// p - the ship's position, in the ship's frame (x right, y up).
FixedVector InShipFrame(int16_t ship, const FixedVector& p) {
  FixedVector delta;
  SubtractFixedVectors(&p, &aShipPositionsArray[ship], &delta);
  FixedVector local;
  transform_to_objects_frame(&delta, &local, ship);
  return local;
}

// Where object will be after frames frames of its present velocity.
FixedVector Ahead(int16_t object, int32_t frames) {
  FixedVector travel;
  MultiplyFixedVectorByInt(&aShipVelocity[object], frames, &travel);
  FixedVector p;
  AddFixedVectors(&aShipPositionsArray[object], &travel, &p);
  return p;
}

int32_t WholeSpeed(int16_t ship) { return MaxInt(1, anShipSpeed[ship] / 256); }

}  // namespace

// A regulator found at 0 (a ship no set-up has given an interval) decides at once instead of
// waiting for the byte to wrap round.
int regulate_turn(int16_t ship) {
  if (!IsShipSlot(ship) || aeSpecialManeuvers[ship] == kSpecialBreakingUp) return 1;
  if (aeObjectClass[ship] != kClassCapitalShip) {
    const int16_t object = detect_collisions(ship);
    if (object != kNoSlot) start_collision_alert(ship, object);
    if (alert_flag(ship, kAlertAvoiding)) {
      prevent_collision(ship);
      if (alert_flag(ship, kAlertAvoiding)) return 1;
    }
  }
  const int32_t left = acTurnRegulatorsArray[ship] - 1;
  if (left > 0) {
    acTurnRegulatorsArray[ship] = static_cast<uint8_t>(left);
    return 1;
  }
  abShipTurnList[ship] = static_cast<uint8_t>(abShipTurnList[ship] + 1);
  acTurnRegulatorsArray[ship] = acTurnIntervalArray[ship];
  return 0;
}

void prevent_collision(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  const uint8_t alertObject = abCollisionAlertTargets[ship];
  if (!IsObjectSlot(alertObject)) {
    clear_alert(ship);
    return;
  }
  const int16_t object = alertObject;
  const int16_t t = crash_time(ship, object);
  if (t >= kCrashTimeLimit) {
    approach_full_speed(ship);
    try2end_collision_alert(ship);
    return;
  }
  ship_vs_ship(ship, object);
  const int32_t f = nFacingToTargetValue;
  const int32_t g = nTargetFacingValue;
  if (f >= kAheadFacing) {
    // Never ram the tail of something flying away in front.
    if (g <= kFleeingAheadFacing) {
      approach_zero_speed(ship);
    } else {
      approach_full_speed(ship);
    }
  } else if (f <= kBehindFacing && normal_speed(ship)) {
    fire_afterburner(ship, kAvoidingBurst);
  } else {
    approach_full_speed(ship);
  }
  if (!no_goal(ship)) return;
  if (f <= kChasedFacing && g >= kChasingFacing) {
    switch (RandomBelowOrEqual(3)) {
      case 0:
        anYawTarget[ship] = kDodgeTurn;
        break;
      case 1:
        anYawTarget[ship] = -kDodgeTurn;
        break;
      case 2:
        anPitchGoal[ship] = kDodgeTurn;
        break;
      default:
        anPitchGoal[ship] = -kDodgeTurn;
        break;
    }
    return;
  }
  // Away from where the object will be in half the time to impact.
  const int16_t a = static_cast<int16_t>(Clamp(f, 0, kMostAvoidingTurn));
  anRollGoal[ship] = 0;
  const FixedVector local = InShipFrame(ship, Ahead(object, (t & ~1) / 2));
  if (AbsInt(local.x) < AbsInt(local.y)) {
    anYawTarget[ship] = static_cast<int16_t>(local.x < 0 ? -a : a);
  } else {
    anPitchGoal[ship] = static_cast<int16_t>(local.y > 0 ? -a : a);
  }
}

// The yaw rule mirrors the one of the collision avoidance, as the game had it.
void steer_away_from_object(int16_t ship, int16_t object, int32_t amount) {
  if (!IsShipSlot(ship) || !IsObjectSlot(object)) return;
  anRollGoal[ship] = 0;
  const FixedVector local = InShipFrame(ship, Ahead(object, 1));
  const int16_t turn = static_cast<int16_t>(amount);
  if (AbsInt(local.x) < AbsInt(local.y)) {
    anYawTarget[ship] = static_cast<int16_t>(local.x > 0 ? -turn : turn);
  } else {
    anPitchGoal[ship] = static_cast<int16_t>(local.y > 0 ? -turn : turn);
  }
}

void veer_random(int16_t ship, int32_t amount) {
  if (!IsShipSlot(ship)) return;
  const int16_t turn = static_cast<int16_t>(amount);
  switch (RandomBelowOrEqual(3)) {
    case 0:
      anYawTarget[ship] = turn;
      break;
    case 1:
      anYawTarget[ship] = static_cast<int16_t>(-turn);
      break;
    case 2:
      anPitchGoal[ship] = turn;
      break;
    default:
      anPitchGoal[ship] = static_cast<int16_t>(-turn);
      break;
  }
}

void select_target(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  if (aeShipSide[ship] == kSideEnemy && RandomBelowOrEqual(99) < kPlayerTargetOdds &&
      SdlDw2Disguised() == 0 && attacker_in_range(kPlayerSlot, kPlayerGuardRange) == 0 &&
      distance_from_object(ship, kPlayerSlot) <= kPlayerTargetRange) {
    acShipTargetTable[ship] = static_cast<uint8_t>(kPlayerSlot);
    return;
  }
  const int16_t found = scan_for_enemy(ship, kTargetScanRange);
  acShipTargetTable[ship] = found == kNoSlot ? kNoSlotByte : static_cast<uint8_t>(found);
}

void offset_location(int16_t ship, const int16_t offsets[3], FixedVector* out) {
  *out = aShipPositionsArray[ship];
  position_relative(out, &aShipFwdVec[ship], offsets[2]);
  position_relative(out, &aShipUpVector[ship], offsets[1]);
  position_relative(out, &aShipRightVector[ship], offsets[0]);
}

// Time enough to reach the speed later: speed up meanwhile, by one unit when nearly there.
void control_speed(int16_t ship, int32_t range, int32_t speed) {
  if (!IsShipSlot(ship)) return;
  const int64_t frames = range / WholeSpeed(ship);
  const int64_t reach = static_cast<int64_t>(GetShipAccelerationRate(ship)) * frames;
  const int64_t gap = AbsInt(speed - anShipSpeed[ship]);
  if (gap < reach) {
    celerate(ship, reach - gap < kSlowSpeedingUp ? 256 : GetShipAccelerationRate(ship));
  } else {
    approach_speed(ship, speed);
  }
}

void chase_location(int16_t ship, const FixedVector* point, int16_t leader) {
  if (!IsShipSlot(ship) || !IsShipSlot(leader)) return;
  const int32_t s = anShipSpeed[leader];
  // Where the point will be in 15 frames of the leader's speed.
  FixedVector lead = aShipFwdVec[leader];
  SetVectorFixedPoint(&lead, kChaseLeadFrames * s / 256);
  FixedVector future;
  AddFixedVectors(point, &lead, &future);
  const int32_t q = facing_to_object(ship, &future);
  get_facing_range_from_point(ship, point);
  const int32_t f = nFacingToTargetValue;
  const int32_t range = nTgtRange;
  bool hold;
  if (f < 0) {
    approach_zero_speed(ship);
    hold = range / MaxInt(1, s / 256) < kChaseCatchUpFrames;
  } else {
    hold = range < kChaseHoldRange || no_goal(ship) == 0;
  }
  control_speed(ship, range, MaxInt(0, s - kChaseSlowdown));
  if (f >= kRollMatchFacing && range >= kChaseHoldRange) {
    anRollGoal[ship] = static_cast<int16_t>(match_roll_orientation(ship, leader));
  }
  if (!hold) point_ship_at_point(ship, point);
  if (range <= kChaseMatchRange) {
    if (q > kAlignedFacing) {
      copy_frame(leader, ship);
      steady_object(ship);
      anShipSpeed[ship] = s;
      return;
    }
    point_ship(ship, 0, &lead);
  }
  if (range <= kChaseTrimRange) trim_goals(ship, kFineTurn);
}

// The place is matched in speed below 200 units (at 200 exactly the speed is still controlled).
void goto_formation(int16_t ship, const FixedVector* point, int16_t leader) {
  if (!IsShipSlot(ship) || !IsShipSlot(leader)) return;
  FixedVector alongLeader;
  AddFixedVectors(&aShipPositionsArray[ship], &aShipFwdVec[leader], &alongLeader);
  const int32_t q = facing_to_object(ship, &alongLeader);
  get_facing_range_from_point(ship, point);
  const int32_t f = nFacingToTargetValue;
  const int32_t range = nTgtRange;
  if (f >= kFormationAheadFacing) {
    if (range < kFormationMatchRange) {
      approach_ship_speed(ship, leader);
    } else if (range <= kFormationControlRange) {
      control_speed(ship, range, anShipSpeed[leader]);
    } else {
      approach_full_speed(ship);
      if (range > kFormationBurstRange && f > kFormationBurstFacing && normal_speed(ship)) {
        fire_afterburner(ship, kFormationBurstFrames);
      }
    }
  } else {
    approach_min_speed(ship);
  }
  if (range < kFormationMatchRange) {
    steady_object(ship);
    if (q > kAlignedFacing) {
      copy_frame(leader, ship);
      return;
    }
    point_parallel(ship, leader);
  } else if (no_goal(ship)) {
    point_ship_at_point(ship, point);
  }
  if (range < kFormationTrimRange) {
    trim_goals(ship, kFineTurn);
    if (q > kAlignedFacing) {
      anRollGoal[ship] = static_cast<int16_t>(match_roll_orientation(ship, leader));
    }
  }
}

// The place is taken three frames ahead of the leader's present one.
void maintain_formation(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  const int16_t leader = asShipWingLeaderArray[ship];
  if (!IsShipSlot(leader)) return;
  const int16_t* offset = aShipFormationDeltaList[ship];
  FixedVector place;
  position_relative_ijk(&place, leader, offset[0], offset[1], offset[2]);
  FixedVector travel;
  MultiplyFixedVectorByInt(&aShipVelocity[leader], kFormationLeadFrames, &travel);
  AddFixedVectors(&place, &travel, &aShipDestinationsArray[ship]);
  const FixedVector destination = aShipDestinationsArray[ship];
  goto_formation(ship, &destination, leader);
}

void chase_speed(int16_t ship, int32_t distance) {
  if (!IsShipSlot(ship)) return;
  if (nTgtRange > distance) {
    approach_full_speed(ship);
  } else if (nTgtRange < distance) {
    approach_zero_speed(ship);
  } else {
    const uint8_t target = acShipTargetTable[ship];
    if (IsObjectSlot(target)) approach_speed(ship, anShipSpeed[target]);
  }
}
