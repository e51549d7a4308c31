// One turn of a dogfighting ship's maneuver, the handler table, and the maneuvers 0-20.
#include "game/ai/maneuvers.h"

#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/ai/steering.h"
#include "game/combat/weapons.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"
#include "game/flight/vectors.h"
#include "remake/flight/nrv_flight.h"

// Runs one turn of a ship's current maneuver. perform_maneuver measures the ship against its
// target, stores the result here, calls the handler of the maneuver number and then checks for a
// near collision or a random end. Each handler is a small state machine driven once a turn:
// acShipSequence holds its step, asShipTotal its counter, and the yaw, pitch and roll goals tell
// it whether the last turn is finished. The measure is shared by the handlers, so it is valid only
// for the ship whose turn is running.
ManeuverMeasure stManeuverMeasure = {0, 0, 0};
int16_t nManeuverProximityRange = 0;

// Indexed by maneuver number. A 3 lets the draws 0, 1 and 2 end the maneuver after a turn; a 0
// leaves the end to the handler.
const uint8_t abManeuverRerollChance[kManeuverCount] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0};

// The position is the maneuver number, so the order must not change. Some numbers share a handler,
// such as 7 and 20 or 27, 30, 36 and 45.
const ManeuverHandler apShipAiManeuverHandlers[kManeuverCount] = {
    Mnone,          Mnone,         Mveer_away,    Mreset,         Mfull_ahead,   Mthink,
    Mram_missile,   Mturn_n_kick,  Mtight_loop,   Mhard_break,    Msit_n_spin,   Mturn_n_spin,
    Mburnout,       Mwabble,       Mroll_over,    Mhard_turn,     Mfish_hook,    Msplit_left,
    Msit_n_fire,    Mkickit,       Mturn_n_kick,  Mrout_me,       Mdrop_a_mine,  Msplit_right,
    Mzig_zag,       Mgloat,        Mtail_fire,    Mbest_strafe,   Mtarget_missile, Mstrafe_enemy,
    Mbest_strafe,   Mstrafe_n_roll, Mkill_missile, Msuicide_run,  Mzig_zag_pitch, ShipAiState35,
    Mbest_strafe,   Mget_distance, Mcorkscrew,    Mtry2tail,      Mzip_past,     Mbuzz_debris,
    Mline_up_drop,  Mchill,        ShipAiState44, Mbest_strafe,   Mreset};

namespace {

constexpr int32_t kVeerAwayManeuver = 2;
constexpr int32_t kGloatManeuver = 25;
constexpr int32_t kLineUpDropManeuver = 42;
constexpr int32_t kChillManeuver = 43;
constexpr int32_t kRollOverManeuver = 14;
constexpr int32_t kStrafeManeuver = 30;
constexpr int32_t kWholeRoll = 360;
constexpr int32_t kBurstFrames = 10;
constexpr int32_t kShortBurstFrames = 5;
constexpr int32_t kWideVeer = 90;

bool HasManeuver(int16_t ship) { return aeShipManeuversTable[ship] != kNoManeuver; }

int32_t Radius(int16_t slot) { return asObjectCollisionRadius[slot]; }

int32_t TypeCruiseSpeed(int16_t ship) {
  return GetObjectTypeField(aeObjectTypeList[ship], kOtCruiseSpeed);
}

// (random 0..2, 0..1 in the remake) x span - span / 2: one of the turns -span/2, span/2, and
// outside the remake also 3 span / 2.
int16_t EitherWay(int32_t span) {
  // A span of 360 gives -180, 180 or 540, and a span of 90 gives -45, 45 or 135.
  return static_cast<int16_t>(AiRandomUpTo(2) * span - span / 2);
}

// With the target gone only the nod over the wreck, the veer away and the lining up go on.
void RunWithTargetGone(int16_t ship, int16_t target, int32_t maneuver) {
  // The handlers of other maneuvers would steer by or fire at a target that is no longer active,
  // so those maneuvers end here.
  switch (maneuver) {
    case kLineUpDropManeuver:
      // Aims at the position still held in the slot, and sets a new aim and roll only when the
      // previous ones are used up.
      if (no_goal(ship)) {
        point_ship_at_point(ship, &aShipPositionsArray[target]);
        anRollGoal[ship] = kWholeRoll;
      }
      break;
    case kGloatManeuver:
      Mgloat(ship, target);
      break;
    case kVeerAwayManeuver:
      Mveer_away(ship, target);
      break;
    default:
      maneuver_complete(ship);
      break;
  }
}

}  // namespace

void ResetManeuvers() {
  stManeuverMeasure = ManeuverMeasure{0, 0, 0};
  nManeuverProximityRange = 0;
}

void maneuver_complete(int16_t ship) {
  // Ends coasting or any other special state a handler started, so it does not outlast the
  // maneuver.
  set_special(ship, kSpecialNone);
  reset_maneuver(ship, kNoManeuver);
}

void AdvanceManeuverStep(int16_t ship) {
  // Without a maneuver nothing is counted, so a call after maneuver_complete does not move the
  // step.
  if (IsShipSlot(ship) && HasManeuver(ship)) ++acShipSequence[ship];
}

void perform_maneuver(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  // The number at the start of the turn is kept, since the handler may change the table entry.
  const int32_t m0 = aeShipManeuversTable[ship];
  const int32_t chance = m0 >= 0 && m0 < kManeuverCount ? abManeuverRerollChance[m0] : 0;
  const uint8_t targetByte = acShipTargetTable[ship];
  if (!IsObjectSlot(targetByte)) {
    maneuver_complete(ship);
    return;
  }
  const int16_t target = targetByte;
  ship_vs_ship(ship, target);
  // Copied because handlers may call ship_vs_ship again for another object, such as a missile,
  // which overwrites the globals.
  stManeuverMeasure = ManeuverMeasure{nTgtRange, nFacingToTargetValue, nTargetFacingValue};
  const int32_t r = nTgtRange;
  // The margin is wider when the target faces the ship. With radii of 100 for the ship and 200 for
  // the target it is (600 + 200) / 2 = 400, and with the target facing away (400 + 200) / 2 = 300.
  const int32_t own = (nTargetFacingValue < 0 ? 4 : 6) * Radius(ship);
  nManeuverProximityRange = static_cast<int16_t>((own + Radius(target)) / 2);
  if (unactive(target)) {
    RunWithTargetGone(ship, target, m0);
  } else if (m0 < 0 || m0 >= kManeuverCount) {
    maneuver_complete(ship);
  } else {
    apShipAiManeuverHandlers[m0](ship, target);
  }
  // Uses the range from before the handler ran. The near check comes after the handler so that
  // veering away can override whatever it has just chosen.
  if (r < nManeuverProximityRange) {
    try2reset_maneuver(ship, kVeerAwayManeuver);
    return;
  }
  // The chance belongs to the old maneuver and must not end one that the handler has just started.
  if (aeShipManeuversTable[ship] != m0) return;
  if (AiRandomUpTo(100) < chance) maneuver_complete(ship);
}

// Leaves the ship to its present course until another choice or the near check in perform_maneuver
// replaces the maneuver.
void Mnone(int16_t, int16_t) {}

void Mveer_away(int16_t ship, int16_t target) {
  const int32_t r = stManeuverMeasure.nRange;
  const int32_t f = stManeuverMeasure.nFacing;
  if (acShipSequence[ship] == 0) {
    // A target almost dead ahead needs the larger turn of 40; otherwise 10 is enough to widen the
    // miss.
    steer_away_from_object(ship, target, f < 81 ? 10 : 40);
    AdvanceManeuverStep(ship);
  } else if (r > 3 * Radius(target)) {
    veer_random(ship, 8);
    maneuver_complete(ship);
    return;
  } else if (no_goal(ship)) {
    // Still close with the turn finished: steer away again if the target is ahead, veer at random
    // if it is well behind, and in between veer only on draws 0 to 3.
    if (f >= 81) {
      steer_away_from_object(ship, target, 40);
    } else if (f < -65) {
      veer_random(ship, 16);
    } else if (AiRandomUpTo(100) <= 3) {
      veer_random(ship, 16);
    }
  }
  // Inside the proximity range a ship at normal speed always gets a burst. Outside it that happens
  // on draws 0 to 9, and a ship not at normal speed gets no new burst.
  if ((r > nManeuverProximityRange && AiRandomUpTo(100) > 9) || !normal_speed(ship)) {
    approach_full_speed(ship);
  } else {
    fire_afterburner(ship, kBurstFrames);
  }
}

void Mreset(int16_t ship, int16_t) { maneuver_complete(ship); }

// The counter is never set by the maneuver itself: started at 0 it ends on its first turn.
void Mfull_ahead(int16_t ship, int16_t) {
  approach_full_speed(ship);
  // The value before the decrement decides, so a counter of 3 ends the maneuver on the fourth
  // turn.
  const int16_t before = asShipTotal[ship];
  asShipTotal[ship] = static_cast<int16_t>(before - 1);
  if (before <= 0) maneuver_complete(ship);
}

void Mthink(int16_t ship, int16_t) {
  approach_cruise_speed(ship);
  // A counter of 0 ends at once. A counter of 4 goes to 3, 2 and 1 and ends on the third turn.
  if (asShipTotal[ship] == 0) {
    asShipTotal[ship] = 1;
    maneuver_complete(ship);
    return;
  }
  --asShipTotal[ship];
  if (asShipTotal[ship] <= 1) maneuver_complete(ship);
}

void Mram_missile(int16_t ship, int16_t target) {
  approach_full_speed(ship);
  if (no_goal(ship)) point_ship_at_object(ship, target);
  // The maneuver ends with the launch call whatever its outcome, so one run makes one attempt.
  if (stManeuverMeasure.nFacing >= 76 && stManeuverMeasure.nRange <= 5999) {
    fire_missile(ship);
    maneuver_complete(ship);
  }
}

// Returns true while it runs the steps 0 and 1 itself. False from step 2 on hands the ending to
// the caller, which lets Mturn_n_kick and Mbuzz_debris share this start.
bool VeerThenKick(int16_t ship, int32_t veer) {
  switch (acShipSequence[ship]) {
    case 0:
      veer_random(ship, veer);
      AdvanceManeuverStep(ship);
      return true;
    case 1:
      // The burst waits until the veer is finished, so that it pushes the ship along the new
      // heading.
      if (!no_goal(ship)) {
        approach_full_speed(ship);
      } else {
        fire_afterburner(ship, kBurstFrames);
        AdvanceManeuverStep(ship);
      }
      return true;
    default:
      return false;
  }
}

void Mturn_n_kick(int16_t ship, int16_t) {
  if (VeerThenKick(ship, kWideVeer)) return;
  // The special state returns to none when the burst is over; until then the maneuver holds.
  if (aeSpecialManeuvers[ship] == kSpecialNone) maneuver_complete(ship);
}

void Mtight_loop(int16_t ship, int16_t) {
  approach_cruise_speed(ship);
  switch (acShipSequence[ship]) {
    case 0:
      // The full loop is flown as two halves of 180, the second set only after the first is used
      // up.
      anPitchGoal[ship] = 180;
      acShipSequence[ship] = 1;
      break;
    case 1:
      if (no_goal(ship)) AdvanceManeuverStep(ship);
      break;
    case 2:
      anPitchGoal[ship] = 180;
      acShipSequence[ship] = 3;
      break;
    default:
      if (no_goal(ship)) maneuver_complete(ship);
      break;
  }
}

void Mhard_break(int16_t ship, int16_t) {
  switch (acShipSequence[ship]) {
    case 0:
      set_special(ship, kSpecialCoasting);
      AdvanceManeuverStep(ship);
      break;
    case 1:
      if (++asShipTotal[ship] >= 4) {
        // Cleared so that the wait after the brake also lasts four turns; a count left at 4 would
        // end it on its first turn.
        asShipTotal[ship] = 0;
        AdvanceManeuverStep(ship);
      }
      break;
    case 2:
      fire_super_brake(ship);
      AdvanceManeuverStep(ship);
      break;
    default:
      if (++asShipTotal[ship] >= 4) maneuver_complete(ship);
      break;
  }
}

// Step 0 leads the target by the range in fixed point, not in whole units (range / 128 units
// ahead of it), as the game aimed. Step 1 hands over to maneuver 43 with the step byte at 10,
// which maneuver 43 takes as the maneuver to come back to; step 10 then goes on as the roll
// over's second step.
void Msit_n_spin(int16_t ship, int16_t target) {
  switch (acShipSequence[ship]) {
    case 0:
      // Three turns of aiming and matching speed, then the fourth moves on. The counter is cleared
      // because step 7 counts with it again.
      if (++asShipTotal[ship] > 3) {
        asShipTotal[ship] = 0;
        AdvanceManeuverStep(ship);
      } else {
        approach_speed(ship, anShipSpeed[target]);
        FixedVector lead;
        // For a range of 6400 the factor is 12800, which in fixed point is 50 units ahead of the
        // target.
        ScaleFixedVector(&aShipFwdVec[target], 2 * stManeuverMeasure.nRange, &lead);
        FixedVector point;
        AddFixedVectors(&aShipPositionsArray[target], &lead, &point);
        point_ship_at_point(ship, &point);
      }
      break;
    case 1:
      steady_object(ship);
      if (close_behind(1000)) {
        AdvanceManeuverStep(ship);
      } else {
        // The table and step are written directly, since a reset would start maneuver 43 without
        // the return value in its step byte. The 10 serves twice: it is this maneuver's own number
        // and the step at which it resumes.
        aeShipManeuversTable[ship] = kChillManeuver;
        acShipSequence[ship] = 10;
      }
      break;
    case 2:
      AdvanceManeuverStep(ship);
      break;
    case 3:
      // Speeds are in 1/256 units, so 511 is just under a difference of 2 units.
      if (AbsInt(anShipSpeed[ship] - anShipSpeed[target]) <= 511) {
        approach_speed(ship, anShipSpeed[target]);
      } else {
        AdvanceManeuverStep(ship);
      }
      break;
    case 4:
      set_special(ship, kSpecialCoasting);
      AdvanceManeuverStep(ship);
      break;
    case 5:
      steady_object(ship);
      point_ship_at_object(ship, target);
      AdvanceManeuverStep(ship);
      break;
    case 6:
    // Both steps wait for a turn to finish: step 6 for the aim set in step 5, step 9 for the veer
    // of step 8.
    case 9:
      if (no_goal(ship)) AdvanceManeuverStep(ship);
      break;
    case 7:
      // Six turns of firing chances while the ship coasts, each used only with the target almost
      // dead ahead.
      if (stManeuverMeasure.nFacing >= 86) fire(ship, target);
      if (++asShipTotal[ship] >= 6) AdvanceManeuverStep(ship);
      break;
    case 8:
      veer_random(ship, 35);
      AdvanceManeuverStep(ship);
      break;
    case 10:
      // Ends the coasting begun in step 4 before the roll over takes over. The advance below must
      // come after the reset, so that it moves the new maneuver to its step 1 and skips setting a
      // roll.
      set_special(ship, kSpecialNone);
      reset_maneuver(ship, kRollOverManeuver);
      AdvanceManeuverStep(ship);
      break;
    default:
      maneuver_complete(ship);
      break;
  }
}

void Mturn_n_spin(int16_t ship, int16_t target) {
  switch (acShipSequence[ship]) {
    case 0:
      veer_random(ship, kWideVeer);
      AdvanceManeuverStep(ship);
      break;
    case 1:
      // Waits a fixed three turns rather than for the veer to finish, so step 2 may cut the veer
      // short with its own aim.
      if (++asShipTotal[ship] >= 3) AdvanceManeuverStep(ship);
      break;
    case 2:
      // A target already looking at the ship would have an easy shot at a coasting one, so the
      // maneuver is dropped.
      if (stManeuverMeasure.nTargetFacing > 80) {
        maneuver_complete(ship);
      } else {
        set_special(ship, kSpecialCoasting);
        point_ship_at_object(ship, target);
        AdvanceManeuverStep(ship);
      }
      break;
    default:
      if (no_goal(ship)) maneuver_complete(ship);
      break;
  }
}

void Mburnout(int16_t ship, int16_t) {
  switch (acShipSequence[ship]) {
    case 0:
      fire_afterburner(ship, kBurstFrames);
      AdvanceManeuverStep(ship);
      break;
    case 1:
      // The turn about starts only when the burst is over, so the ship first gains distance along
      // its old heading.
      if (aeSpecialManeuvers[ship] == kSpecialNone) {
        anYawTarget[ship] = 180;
        acShipSequence[ship] = 2;
      }
      break;
    default:
      if (no_goal(ship)) maneuver_complete(ship);
      break;
  }
}

// While the remake flies the maneuver ends on its first turn (its counter is then below 20),
// as the remake has it.
void Mwabble(int16_t ship, int16_t) {
  ++asShipTotal[ship];
  // Outside the remake this gives 20 turns of wobbling and the end on the 21st.
  const bool over = SdlNrvFlightActive() ? asShipTotal[ship] < 20 : asShipTotal[ship] >= 21;
  if (over) {
    maneuver_complete(ship);
    return;
  }
  approach_full_speed(ship);
  // One axis at a time: a new random goal, a multiple of 5, is drawn only after the last one is
  // used up.
  if (!no_goal(ship)) return;
  switch (AiRandomUpTo(2)) {
    case 0:
      anYawTarget[ship] = static_cast<int16_t>(5 * signed_random(6));
      break;
    case 1:
      anPitchGoal[ship] = static_cast<int16_t>(5 * signed_random(6));
      break;
    default:
      anRollGoal[ship] = static_cast<int16_t>(5 * signed_random(10));
      break;
  }
}

void Mroll_over(int16_t ship, int16_t) {
  if (acShipSequence[ship] == 0) {
    anRollGoal[ship] = EitherWay(2 * 180);
    acShipSequence[ship] = 1;
    return;
  }
  // Looks at the roll alone, so a yaw or pitch goal left over does not hold up the end. A ship
  // arriving from Msit_n_spin enters here with no new roll set and ends as soon as its roll goal
  // is 0.
  if (anRollGoal[ship] != 0) {
    approach_full_speed(ship);
  } else {
    maneuver_complete(ship);
  }
}

void Mhard_turn(int16_t ship, int16_t) {
  approach_full_speed(ship);
  if (acShipSequence[ship] == 0) {
    // A turn about to either side, or outside the remake also one and a half turns (540).
    anYawTarget[ship] = EitherWay(2 * 180);
    AdvanceManeuverStep(ship);
  } else if (no_goal(ship)) {
    maneuver_complete(ship);
  }
}

void Mfish_hook(int16_t ship, int16_t) {
  switch (acShipSequence[ship]) {
    case 0:
      // The hook opens with a turn of 120 to either side, or a whole 360 outside the remake, under
      // a short burst.
      anYawTarget[ship] = EitherWay(240);
      fire_afterburner(ship, kShortBurstFrames);
      AdvanceManeuverStep(ship);
      break;
    case 1:
      approach_full_speed(ship);
      if (no_goal(ship)) AdvanceManeuverStep(ship);
      break;
    case 2:
      fire_super_brake(ship);
      anYawTarget[ship] = EitherWay(90);
      AdvanceManeuverStep(ship);
      break;
    case 3:
      // The brake of step 2 has to bring the real velocity down to the type's cruise speed before
      // the ship goes on, whatever the state of its turn.
      if (real_velocity(ship) <= TypeCruiseSpeed(ship)) AdvanceManeuverStep(ship);
      break;
    case 4:
      if (no_goal(ship)) AdvanceManeuverStep(ship);
      break;
    case 5:
      fire_afterburner(ship, kBurstFrames);
      AdvanceManeuverStep(ship);
      break;
    default:
      // Holds the maneuver until the second burst has worn off and the speed is normal again.
      if (normal_speed(ship)) maneuver_complete(ship);
      break;
  }
}

void Msplit_left(int16_t ship, int16_t) {
  if (acShipSequence[ship] == 0) {
    // Mirrors Msplit_right, which sets -90.
    anYawTarget[ship] = 90;
    acShipSequence[ship] = 1;
  } else if (no_goal(ship)) {
    maneuver_complete(ship);
  }
}

void Msit_n_fire(int16_t ship, int16_t target) {
  if (aeObjectClass[target] == kClassCapitalShip) {
    // Borrows the handler of maneuver 30 without changing the ship's number, so the random end of
    // maneuver 18 still applies.
    apShipAiManeuverHandlers[kStrafeManeuver](ship, target);
    return;
  }
  if (no_goal(ship)) point_ship_at_object(ship, target);
  // Up to a range of 3000 the ship brakes to a stop and shoots from there; farther out it closes
  // in at cruise speed.
  if (stManeuverMeasure.nRange <= 3000) {
    approach_zero_speed(ship);
  } else {
    approach_cruise_speed(ship);
  }
  fire_when_ready(ship);
}

void Mkickit(int16_t ship, int16_t) {
  if (acShipSequence[ship] == 0) {
    fire_afterburner(ship, kBurstFrames);
    AdvanceManeuverStep(ship);
  } else if (aeSpecialManeuvers[ship] == kSpecialNone) {
    maneuver_complete(ship);
  }
}
