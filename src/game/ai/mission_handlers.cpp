// The fighters' fighting missions: patrol, escort, strike, defend and rendezvous, the dogfight
// step and the choice of the dogfight's target.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/ai/maneuver_choice.h"
#include "game/ai/maneuvers.h"
#include "game/ai/mission_ai.h"
#include "game/ai/steering.h"
#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"
#include "game/flight/vectors.h"
#include "game/runtime/random.h"

namespace {

// Runs each fighting mission as a small state machine, one turn per call. A mission function first
// resolves its mission ship to a slot, then acts on aeShipObjectiveList; patrolling branches once
// more on aeShipTacticArray. Unknown values fall back to the to-choose state, which picks a
// starting objective on a later turn. Dogfight and burst turns are shared by several missions and
// find their enemy through acShipTargetTable. Range and danger tests leave their results in the
// globals nTgtRange and nTargetShip, so these must be read before another such test runs.
constexpr int32_t kPatrolAttackTactic = 11;
constexpr int32_t kPatrolLegTactic = 8;
constexpr int32_t kPatrolLoiterTactic = 10;
constexpr int32_t kPatrolScanRange = 14000;
constexpr int32_t kPatrolArrivalRange = 3000;
constexpr int32_t kPatrolStrayRange = 8000;
constexpr int32_t kPatrolBurstRange = 9999;
constexpr int32_t kPatrolLegTrim = 7;
constexpr int16_t kBurstTurns = 10;
constexpr int32_t kEscortDangerRange = 3000;
constexpr int32_t kEscortStrayRange = 5000;
constexpr int32_t kEscortJoinRange = 1000;
constexpr int32_t kDefendDangerRange = 5999;
constexpr int32_t kDefendStrayRange = 10000;
constexpr int32_t kDefendScanRange = 7000;
constexpr int32_t kDefendJoinRange = 4999;
constexpr int32_t kStrikeStreakRange = 5000;
constexpr int32_t kStrikeScanRange = 10000;
constexpr int32_t kStrikeEngageRange = 4999;
constexpr int32_t kStreakBurnRange = 2000;
constexpr int32_t kStreakAimOdds = 95;
constexpr int32_t kStreakVeer = 20;
constexpr int32_t kStreakBurstFrames = 10;
constexpr int32_t kKeepTargetOdds = 3;  // a valid target is kept on a draw above this
constexpr int32_t kRendezvousAlarmRange = 3500;
constexpr int32_t kRendezvousJoinRange = 2500;
constexpr int32_t kRendezvousDangerRange = 9000;
constexpr int32_t kHoldPhase = 4;

// Cycles through 0 to 7, so a test for one phase passes on one turn count in eight: counts 4, 12
// and 20 all give kHoldPhase.
int TurnPhase(int16_t ship) { return abShipTurnList[ship] & 7; }

bool EveryNthTurn(int16_t ship, int n) { return abShipTurnList[ship] % n == 0; }

// The table holds bytes, so an empty target comes back as kNoSlotByte and not as kNoSlot.
int16_t Target(int16_t ship) { return static_cast<int16_t>(acShipTargetTable[ship]); }

void SetTarget(int16_t ship, int16_t target) {
  acShipTargetTable[ship] = target == kNoSlot ? kNoSlotByte : static_cast<uint8_t>(target);
}

int16_t MissionShipSlot(int16_t ship) { return find_ship_index(anShipMissionShips[ship]); }

// The dogfight's target: a tailing enemy first, else a new one when the target is no longer
// valid.
void DogfightTarget(int16_t ship) {
  const int16_t tail = detect_enemy_tail(ship);
  // A tailing enemy that already is the target falls through to the validity test instead of being
  // set again.
  if (tail != kNoSlot && tail != Target(ship)) {
    SetTarget(ship, tail);
  } else if (!target_valid(ship)) {
    select_target(ship);
  }
}

void FightTurn(int16_t ship) {
  intelligence_events(ship);
  perform_maneuver(ship);
}

void PatrolLeg(int16_t ship, const FixedVector& centre) {
  approach_cruise_speed(ship);
  const int16_t found = scan_for_enemy(ship, kPatrolScanRange);
  // Stored even when nothing was found, which drops any earlier target.
  SetTarget(ship, found);
  if (found != kNoSlot) {
    alter_tactic(ship, kPatrolAttackTactic);
    return;
  }
  ship_vs_point(ship, &centre);
  // ship_vs_point has just measured nTgtRange. Arrival (under 3000) and straying (over 8000) lie
  // far apart so that the ship does not flip between leg and loiter: having arrived at 2999, it
  // loiters until it is more than 8000 out.
  if (nTgtRange < kPatrolArrivalRange) {
    reset_tactic(ship, kPatrolLoiterTactic);
  } else {
    point_ship_at_point(ship, &centre);
    trim_goals(ship, kPatrolLegTrim);
  }
}

void PatrolLoiter(int16_t ship, const FixedVector& centre) {
  approach_cruise_speed(ship);
  const int16_t found = scan_for_enemy(ship, kPatrolScanRange);
  SetTarget(ship, found);
  if (found != kNoSlot) {
    alter_tactic(ship, kPatrolAttackTactic);
  } else if (distance_from_point(ship, &centre) > kPatrolStrayRange) {
    reset_tactic(ship, kPatrolLegTactic);
  }
}

void PatrolAttackRun(int16_t ship) {
  approach_full_speed(ship);
  const int16_t target = Target(ship);
  // A lost target costs a turn: the replacement is only stored here and is chased from the next
  // turn on. With no replacement the ship goes back to loitering.
  if (unactive(target)) {
    const int16_t found = scan_for_enemy(ship, kPatrolScanRange);
    if (found == kNoSlot) {
      alter_tactic(ship, kPatrolLoiterTactic);
    } else {
      SetTarget(ship, found);
    }
    return;
  }
  ship_vs_ship(ship, target);
  // Scans reach 14000 but the burst starts at 9999, so an enemy found at 12000 is first flown at
  // until the range has closed.
  if (nTgtRange <= kPatrolBurstRange) {
    init_formation_burst(ship);
  } else if (no_goal(ship)) {
    point_ship_at_object(ship, target);
  }
}

void EscortCatchUp(int16_t ship, int16_t escortee) {
  approach_cruise_speed(ship);
  if (no_goal(ship)) point_ship_at_object(ship, escortee);
  // Joining at under 1000 while straying starts beyond 5000 keeps the escort from switching back
  // and forth near one limit.
  if (distance_from_object(ship, escortee) < kEscortJoinRange) {
    reset_objective(ship, kAiObjectiveHold);
    point_parallel(ship, escortee);
  }
}

void DefendCatchUp(int16_t ship, int16_t defended) {
  const int32_t d = distance_from_object(ship, defended);
  // Steers and sets speed even on the turn that joins; the perpendicular heading is therefore set
  // after it.
  streak_toward(ship, defended, d);
  if (d <= kDefendJoinRange) {
    reset_objective(ship, kAiObjectiveHold);
    point_perpendicular(ship, defended);
  }
}

void EscortHold(int16_t ship, int16_t escortee) {
  // Holding does no scan of its own; an escort enters a dogfight through the danger test in
  // escort_mission. DefendHold, by contrast, scans on each of its turns.
  approach_ship_speed(ship, escortee);
  if (no_goal(ship)) point_parallel(ship, escortee);
}

void DefendHold(int16_t ship, int16_t defended) {
  const int16_t found = scan_for_enemy(ship, kDefendScanRange);
  SetTarget(ship, found);
  if (found != kNoSlot) {
    engage(ship, found, kAiObjectiveDogfight);
  } else {
    approach_half_speed(ship);
    if (no_goal(ship)) point_perpendicular(ship, defended);
  }
}

// The turn of an escort or a defender away from its catching up: back to catching up when it
// strays farther than stray from the guarded ship on turn phase 4, else holding (hold), the
// dogfight, or a fresh objective. False when the ship is to catch up this turn.
bool GuardTurn(int16_t ship, int16_t guarded, int32_t stray, void (*hold)(int16_t, int16_t)) {
  if (aeShipObjectiveList[ship] == kAiObjectiveApproach) return false;
  // Applies to a dogfight too: a guard that has chased an enemy beyond stray breaks off and
  // returns. Since only phase 4 tests it, the guard may be past the limit for several turns first.
  if (TurnPhase(ship) == kHoldPhase && distance_from_object(ship, guarded) > stray) {
    reset_objective(ship, kAiObjectiveApproach);
  }
  switch (aeShipObjectiveList[ship]) {
    case kAiObjectiveApproach:
      // Reached when the stray test above has just reset the objective, so that catching up starts
      // on this same turn.
      return false;
    case kAiObjectiveHold:
      hold(ship, guarded);
      break;
    case kAiObjectiveDogfight:
      DogfightStep(ship);
      break;
    case kAiObjectiveToChoose:
      reset_objective(ship, kAiObjectiveHold);
      break;
    default:
      // An objective that guarding does not use takes two turns to become a hold: to-choose now,
      // hold on the next.
      reset_objective(ship, kAiObjectiveToChoose);
      break;
  }
  return true;
}

}  // namespace

int32_t StrikeConditionThreshold(int16_t ship) {
  // Higher pilot levels press on with a worse condition: level 0 needs more than 70 percent, level
  // 2 more than 40, and level 4 or above more than 10. Levels below 0 count as 0.
  return 70 - 15 * MinInt(MaxInt(aiPilotLevel[ship], 0), 4);
}

void DogfightStep(int16_t ship) {
  // The target is settled first because the maneuver is then flown against it.
  DogfightTarget(ship);
  FightTurn(ship);
}

void FormationBurstStep(int16_t ship) {
  approach_full_speed(ship);
  if (no_goal(ship)) point_ship_at_point(ship, &aShipDestinationsArray[ship]);
  // The counter is raised here but not cleared, so the engagement falls on the tenth turn only if
  // the burst began with it at 0.
  if (++asShipTotal[ship] >= kBurstTurns) {
    // The objective must be one the mission's own switch handles: strike_mission knows the attack,
    // while mazrukai_patrol has no case for it and would start choosing afresh.
    const int32_t objective =
        aeShipMissionType[ship] == kMissionTypeStrike ? kAiObjectiveAttack : kAiObjectiveDogfight;
    engage(ship, Target(ship), objective);
  }
}

int16_t check_engage_target(int16_t ship) {
  if (!IsShipSlot(ship)) return kNoSlot;
  DogfightTarget(ship);
  return Target(ship);
}

int16_t check_destroy_target(int16_t ship) {
  if (!IsShipSlot(ship)) return kNoSlot;
  const int16_t s = MissionShipSlot(ship);
  // Without a mission ship that can be fought, the ship picks its target as in a plain dogfight.
  if (s == kNoSlot || aeObjectClass[s] == kClassDormantShip ||
      gone_ship(anShipMissionShips[ship])) {
    return check_engage_target(ship);
  }
  // A pilot of level 2 in 55 percent condition is above the threshold of 40 and goes for the
  // mission ship, or for no target when that ship is on its own side.
  if (evaluate_damage(ship) > StrikeConditionThreshold(ship)) {
    SetTarget(ship, aeShipSide[s] != aeShipSide[ship] ? s : kNoSlot);
  } else if (target_valid(ship) && RandomBelowOrEqual(99) > kKeepTargetOdds) {
    check_engage_target(ship);
  } else {
    SetTarget(ship, s);
  }
  return Target(ship);
}

void mazrukai_patrol(int16_t ship) {
  switch (aeShipObjectiveList[ship]) {
    case kAiObjectiveHold:
    case kAiObjectiveFormation:
      patrol_area(ship);
      break;
    case kAiObjectiveDogfight:
      DogfightStep(ship);
      break;
    case kAiObjectiveBurst:
      FormationBurstStep(ship);
      break;
    case kAiObjectiveToChoose:
      aeShipObjectiveList[ship] = kAiObjectiveHold;
      // Starts with the attack tactic even without a target: PatrolAttackRun then scans at once
      // and falls back to loitering if it finds nobody.
      aeShipTacticArray[ship] = kPatrolAttackTactic;
      break;
    default:
      reset_objective(ship, kAiObjectiveToChoose);
      break;
  }
}

// The patrol centre is the ship's mission spot.
void patrol_area(int16_t ship) {
  const FixedVector centre = aShipMissionSpotArray[ship];
  switch (aeShipTacticArray[ship]) {
    case kPatrolLegTactic:
      PatrolLeg(ship, centre);
      break;
    case kPatrolLoiterTactic:
      PatrolLoiter(ship, centre);
      break;
    case kPatrolAttackTactic:
      PatrolAttackRun(ship);
      break;
    case -1:
      reset_tactic(ship, kPatrolAttackTactic);
      break;
    default:
      reset_objective(ship, kAiObjectiveToChoose);
      break;
  }
}

void escort_mission(int16_t ship) {
  const int16_t escortee = MissionShipSlot(ship);
  if (unactive(escortee)) {
    change_mission_type(ship, kMissionTypePatrol);
    return;
  }
  // in_danger must come before the range test, as it supplies nTgtRange and the nTargetShip
  // engaged below.
  if (EveryNthTurn(ship, 4) && in_danger(escortee) && nTgtRange < kEscortDangerRange) {
    engage(ship, nTargetShip, kAiObjectiveDogfight);
  }
  if (GuardTurn(ship, escortee, kEscortStrayRange, EscortHold)) return;
  EscortCatchUp(ship, escortee);
}

void strike_mission(int16_t ship) {
  const int16_t s = MissionShipSlot(ship);
  if (s == kNoSlot) {
    // The switch below still runs this turn; approach_and_engage returns at once when the slot is
    // not a ship's.
    reset_mission_type(ship, gone_ship(anShipMissionShips[ship]) ? kMissionTypeFlee
                                                                  : kMissionTypePatrol);
  }
  switch (aeShipObjectiveList[ship]) {
    case kAiObjectiveApproach:
    case kAiObjectiveFormation:
      approach_and_engage(ship, s);
      break;
    case kAiObjectiveAttack:
    case kAiObjectiveDogfight:
      // Called for its effect on the target table, which FightTurn then works from.
      check_destroy_target(ship);
      FightTurn(ship);
      break;
    case kAiObjectiveBurst:
      FormationBurstStep(ship);
      break;
    case kAiObjectiveToChoose:
      reset_objective(ship, kAiObjectiveApproach);
      break;
    default:
      reset_objective(ship, kAiObjectiveToChoose);
      break;
  }
}

void approach_and_engage(int16_t ship, int16_t target) {
  if (!IsShipSlot(ship) || !IsShipSlot(target)) return;
  // Kept in a local because the scan below measures into nTgtRange, and the two ranges are
  // compared.
  const int32_t d = distance_from_object(ship, target);
  const bool dormant = aeObjectClass[target] == kClassDormantShip;
  // A ship in good condition ignores enemies on the way while it is beyond 5000. A dormant target
  // switches this off, so the ship keeps scanning.
  if (!dormant && evaluate_damage(ship) > StrikeConditionThreshold(ship) &&
      d > kStrikeStreakRange) {
    streak_toward(ship, target, d);
    return;
  }
  const int16_t enemy = scan_for_enemy(ship, kStrikeScanRange);
  // Diverts only for an enemy at less than a third of the target's distance: with the target at
  // 9000, an enemy at 2999 is taken and one at 3000 is not. For a dormant target any enemy found
  // will do.
  if (enemy != kNoSlot && (3 * nTgtRange < d || dormant)) {
    init_formation_burst(ship);
    SetTarget(ship, enemy);
    return;
  }
  if (d <= kStrikeEngageRange) {
    engage(ship, target, kAiObjectiveAttack);
  } else {
    streak_toward(ship, target, d);
  }
}

void streak_toward(int16_t ship, int16_t target, int32_t range) {
  if (no_goal(ship)) {
    // Draws of 0 to 94 aim at the target and the rest veer, so the approach is not quite straight.
    // A new draw waits until the current goal is used up.
    if (RandomBelowOrEqual(99) < kStreakAimOdds) {
      point_ship_at_object(ship, target);
    } else {
      veer_random(ship, kStreakVeer);
    }
  }
  // The afterburner is lit only from normal speed and beyond 2000, which leaves the last stretch
  // to plain full speed.
  if (range > kStreakBurnRange && normal_speed(ship)) {
    fire_afterburner(ship, kStreakBurstFrames);
  } else {
    approach_full_speed(ship);
  }
}

void defend_mission(int16_t ship) {
  const int16_t defended = MissionShipSlot(ship);
  if (defended == kNoSlot) {
    change_mission_type(ship, kMissionTypePatrol);
    return;
  }
  // Unlike an escort, a defender already in a dogfight is not switched to another attacker by this
  // test.
  if (EveryNthTurn(ship, 10) && in_danger(defended) && nTgtRange <= kDefendDangerRange &&
      aeShipObjectiveList[ship] != kAiObjectiveDogfight) {
    engage(ship, nTargetShip, kAiObjectiveDogfight);
  }
  if (GuardTurn(ship, defended, kDefendStrayRange, DefendHold)) return;
  DefendCatchUp(ship, defended);
}

// An engaged attacker ends the turn: the ship goes on to its rendezvous only while it is not
// fighting.
void rendezvous_mission(int16_t ship) {
  const int16_t other = MissionShipSlot(ship);
  if (unactive(other)) {
    change_mission_type(ship, kMissionTypePatrol);
    return;
  }
  // Comes before the objective is forced to rendezvous below, which would otherwise cancel the
  // fight.
  if (aeShipObjectiveList[ship] == kAiObjectiveDogfight) {
    DogfightStep(ship);
    return;
  }
  if (aeShipObjectiveList[ship] != kAiObjectiveRendezvous) {
    reset_objective(ship, kAiObjectiveRendezvous);
  }
  if (attacker_in_range(ship, kRendezvousAlarmRange)) {
    engage(ship, nTargetShip, kAiObjectiveDogfight);
    return;
  }
  // Once within 2500 the mission itself changes, and from then on the ship is handled as a
  // defender.
  if (distance_from_object(ship, other) < kRendezvousJoinRange) {
    reset_mission_type(ship, kMissionTypeDefend);
    return;
  }
  // Tests for attackers around the other ship, not around this one: the ship hurries when the one
  // it is to meet is threatened.
  if (attacker_in_range(other, kRendezvousDangerRange)) {
    approach_full_speed(ship);
  } else {
    approach_cruise_speed(ship);
  }
  if (no_goal(ship)) point_ship_at_object(ship, other);
}
