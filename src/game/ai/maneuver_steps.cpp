// The maneuvers 21-46: routs, mines, zig-zags, strafing and tail runs, missiles, corkscrews and
// the chase of a point ahead of the target.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/ai/maneuvers.h"
#include "game/ai/steering.h"
#include "game/combat/weapons.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"
#include "game/flight/vectors.h"
#include "game/runtime/random.h"
#include "remake/flight/nrv_flight.h"

namespace {

constexpr int32_t kFishHookManeuver = 16;
constexpr int32_t kBurnoutManeuver = 12;
constexpr int32_t kTailFireManeuver = 26;
constexpr int32_t kStrafeEnemyManeuver = 29;
constexpr int32_t kZigZagSteps = 12;
constexpr int32_t kZigZagTurn = 35;
constexpr int32_t kZigZagPitch = 35;
constexpr int32_t kCorkscrewSteps = 9;
constexpr int32_t kBurstFrames = 10;
constexpr int16_t kCreepSpeed = 1280;  // 5 units

int32_t Radius(int16_t slot) { return asObjectCollisionRadius[slot]; }

bool IsCoasting(int16_t ship) { return aeSpecialManeuvers[ship] == kSpecialCoasting; }

// While the remake flies, a coasting ship that takes up the chase stops coasting.
void StopCoastingInRemake(int16_t ship) {
  if (SdlNrvFlightActive() && IsCoasting(ship)) set_special(ship, kSpecialNone);
}

bool HasYawOrPitchGoal(int16_t ship) { return anYawTarget[ship] != 0 || anPitchGoal[ship] != 0; }

// The steps 0-11 of the zig-zags: two swings each way; on step 12 the first swing is set once
// more, then the maneuver ends.
void ZigZag(int16_t ship, int16_t pitch) {
  approach_full_speed(ship);
  const int32_t step = acShipSequence[ship];
  switch (step % 6) {
    case 0:
      anYawTarget[ship] = -kZigZagTurn;
      anPitchGoal[ship] = pitch;
      AdvanceManeuverStep(ship);
      break;
    case 1:
    case 4:
      asShipTotal[ship] = 0;
      if (no_goal(ship)) AdvanceManeuverStep(ship);
      break;
    case 2:
    case 5:
      if (++asShipTotal[ship] >= 4) AdvanceManeuverStep(ship);
      break;
    default:
      anYawTarget[ship] = kZigZagTurn;
      anPitchGoal[ship] = static_cast<int16_t>(-pitch);
      AdvanceManeuverStep(ship);
      break;
  }
  if (step >= kZigZagSteps) maneuver_complete(ship);
}

}  // namespace

void Mrout_me(int16_t ship, int16_t) { try2rout(ship); }

void Mdrop_a_mine(int16_t ship, int16_t) {
  if (stManeuverMeasure.nRange > 1500) {
    const int16_t mount = mine_available(ship);
    if (mount != kNoSlot) fire_weapon(ship, mount);
  }
  approach_full_speed(ship);
  maneuver_complete(ship);
}

void Msplit_right(int16_t ship, int16_t) {
  if (acShipSequence[ship] == 0) {
    anYawTarget[ship] = -90;
    acShipSequence[ship] = 1;
  } else if (no_goal(ship)) {
    maneuver_complete(ship);
  }
}

void Mzig_zag(int16_t ship, int16_t) { ZigZag(ship, 0); }

void Mzig_zag_pitch(int16_t ship, int16_t) { ZigZag(ship, kZigZagPitch); }

// The ship nods over a destroyed target; it runs on when the target is gone.
void Mgloat(int16_t ship, int16_t) {
  switch (acShipSequence[ship]) {
    case 0:
      set_special(ship, kSpecialCoasting);
      AdvanceManeuverStep(ship);
      break;
    case 1:
      anPitchGoal[ship] = 15;
      if (RandomBelowOrEqual(99) < 50) AdvanceManeuverStep(ship);
      break;
    default:
      anPitchGoal[ship] = -30;
      if (RandomBelowOrEqual(99) < 50) {
        if (++asShipTotal[ship] > 9) {
          maneuver_complete(ship);
        } else {
          acShipSequence[ship] = 1;
        }
      }
      break;
  }
}

void Mtail_fire(int16_t ship, int16_t target) {
  if (no_goal(ship)) point_ship_at_object(ship, target);
  chase_speed(ship, (Radius(target) + 6 * Radius(ship)) / 2);
  fire_when_ready(ship);
}

// Head-on the strafe becomes a pass underneath or behind the target.
void Mbest_strafe(int16_t ship, int16_t target) {
  if (stManeuverMeasure.nTargetFacing >= 80) {
    Mzip_past(ship, target);
  } else {
    Mstrafe_enemy(ship, target);
  }
}

void Mtarget_missile(int16_t ship, int16_t target) {
  if (no_goal(ship)) point_ship_at_object(ship, target);
  approach_cruise_speed(ship);
  if (find_child_ship(ship, kClassMissile, -1) != kNoSlot) {
    reset_maneuver(ship, kStrafeEnemyManeuver);
    return;
  }
  const ManeuverMeasure& m = stManeuverMeasure;
  if (m.nFacing >= 86 && m.nRange <= 5999 && (m.nTargetFacing >= 81 || m.nTargetFacing <= -81) &&
      AiRandomUpTo(5) == 0) {
    fire_missile(ship);
    maneuver_complete(ship);
  }
}

void Mstrafe_enemy(int16_t ship, int16_t target) {
  approach_cruise_speed(ship);
  if (!HasYawOrPitchGoal(ship)) {
    ship_vs_ship(ship, target);
    point_ship_at_object(ship, target);
  }
  fire_when_ready(ship);
}

void Mstrafe_n_roll(int16_t ship, int16_t target) {
  if (asObjectCounterArray[ship] > 0) {
    anRollGoal[ship] = 45;
    return;
  }
  Mstrafe_enemy(ship, target);
}

// The guns fire at the ship's own target, never at the missile it turns to.
void Mkill_missile(int16_t ship, int16_t target) {
  if (!missile_on_tail(ship)) {
    maneuver_complete(ship);
    return;
  }
  const int16_t missile = nTargetShip;
  ship_vs_ship(ship, missile);
  const int32_t f = nFacingToTargetValue;
  if (f < 0) {
    reset_maneuver(ship, kFishHookManeuver);
    Mfish_hook(ship, target);
  } else if (f < 80) {
    reset_maneuver(ship, kBurnoutManeuver);
    Mburnout(ship, target);
  } else {
    const bool near = nTgtRange <= 7999;
    point_ship_at_object(ship, missile);
    if (near) fire(ship, target);
  }
}

void Msuicide_run(int16_t ship, int16_t target) {
  approach_full_speed(ship);
  if (no_goal(ship)) point_ship_at_object(ship, target);
}

// A ship that passes close under the target's nose turns onto its tail. While the remake flies
// step 0 goes on at once and step 2 always falls back to step 0 (its counter is below 5 on the
// first count), as the remake has it. Mended: outside the remake step 2 fell back to step 0 at
// a count of 6 or more, so a ship that came from step 0's ten turns of waiting (its count at
// 11) looped wait, veer, wait for ever; step 2 now falls back only when its count reaches 6,
// after five turns waiting for the target's facing from a close start, and a ship from afar
// goes on once the target turns away.
void ShipAiState35(int16_t ship, int16_t target) {
  const ManeuverMeasure& m = stManeuverMeasure;
  const bool remake = SdlNrvFlightActive() != 0;
  switch (acShipSequence[ship]) {
    case 0:
      if (m.nRange < 750) {
        asShipTotal[ship] = 0;
        AdvanceManeuverStep(ship);
      } else if (remake || ++asShipTotal[ship] >= 11) {
        AdvanceManeuverStep(ship);
      }
      break;
    case 1:
      veer_random(ship, 45);
      AdvanceManeuverStep(ship);
      break;
    case 2: {
      ++asShipTotal[ship];
      const bool back = remake ? asShipTotal[ship] < 5 : asShipTotal[ship] == 6;
      if (back) {
        acShipSequence[ship] = 0;
        asShipTotal[ship] = 0;
      } else if (m.nTargetFacing <= 74) {
        AdvanceManeuverStep(ship);
      }
      break;
    }
    default:
      point_ship(ship, 0, &vToTgt);
      approach_speed(ship, kCreepSpeed);
      if (m.nFacing >= 11) reset_maneuver(ship, kTailFireManeuver);
      if (m.nRange > 1500 || m.nTargetFacing >= 81) maneuver_complete(ship);
      break;
  }
  (void)target;
}

void Mget_distance(int16_t ship, int16_t target) {
  const int32_t r = stManeuverMeasure.nRange;
  const int32_t f = stManeuverMeasure.nFacing;
  if (r > 2000) {
    maneuver_complete(ship);
    return;
  }
  if (r <= 699 && normal_speed(ship)) {
    fire_afterburner(ship, kBurstFrames);
  } else {
    approach_full_speed(ship);
  }
  if (f > 0 && no_goal(ship)) steer_away_from_object(ship, target, MinInt(20, f));
}

void Mcorkscrew(int16_t ship, int16_t) {
  approach_full_speed(ship);
  if (acShipSequence[ship] >= kCorkscrewSteps) {
    maneuver_complete(ship);
    return;
  }
  if (!no_goal(ship)) return;
  if (--asShipTotal[ship] > 0) return;
  switch (acShipSequence[ship] % 4) {
    case 0:
      anYawTarget[ship] = -20;
      break;
    case 2:
      anYawTarget[ship] = 20;
      break;
    default:
      anRollGoal[ship] = 20;
      break;
  }
  asShipTotal[ship] = 4;
  AdvanceManeuverStep(ship);
}

void Mtry2tail(int16_t ship, int16_t target) {
  if (unactive(target)) {
    maneuver_complete(ship);
    return;
  }
  StopCoastingInRemake(ship);
  approach_full_speed(ship);
  if (no_goal(ship)) point_ship_at_object(ship, target);
  if (AiRandomUpTo(100) <= 3) veer_random(ship, 5);
}

void Mzip_past(int16_t ship, int16_t target) {
  if (unactive(target)) {
    maneuver_complete(ship);
    return;
  }
  StopCoastingInRemake(ship);
  if (close_behind(Radius(target) + 2000)) {
    Mtail_fire(ship, target);
    return;
  }
  approach_full_speed(ship);
  if (!no_goal(ship)) return;
  if (stManeuverMeasure.nTargetFacing <= 80) {
    point_ship_behind_object(ship, target);
  } else {
    point_ship_below_object(ship, target);
  }
}

void Mbuzz_debris(int16_t ship, int16_t) {
  if (VeerThenKick(ship, 10)) return;
  if (aeSpecialManeuvers[ship] == kSpecialNone) {
    maneuver_complete(ship);
  } else if (stManeuverMeasure.nFacing >= 96) {
    veer_random(ship, 10);
  }
}

void Mline_up_drop(int16_t ship, int16_t target) {
  if (!no_goal(ship)) return;
  point_ship_at_point(ship, &aShipPositionsArray[target]);
  anRollGoal[ship] = 360;
}

// The step byte holds the maneuver to come back to once the ship sits close behind the target.
void Mchill(int16_t ship, int16_t target) {
  FixedVector point;
  get_front_spot(target, 900, &point);
  chase_location(ship, &point, target);
  if (close_behind(1000)) aeShipManeuversTable[ship] = acShipSequence[ship];
}

void ShipAiState44(int16_t ship, int16_t) {
  acShipStressList[ship] = 0;
  maneuver_complete(ship);
}
