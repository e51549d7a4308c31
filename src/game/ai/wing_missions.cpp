// The wings and the travelling missions: the player's wingmen and their engage timer, enemy
// wingmen, flight, jumping out and returning home.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/ai/maneuver_choice.h"
#include "game/ai/maneuvers.h"
#include "game/ai/mission_ai.h"
#include "game/ai/steering.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/objectives.h"
#include "game/combat/weapons.h"
#include "game/flight/camera.h"
#include "game/flight/flight_model.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/pointing.h"
#include "game/flight/screen_services.h"
#include "game/flight/vectors.h"
#include "game/flight/world_update.h"
#include "game/runtime/random.h"

namespace {

// Measured from the wing leader, or from the ship itself when it has none: an attacker inside this
// range sets off the request to engage.
constexpr int32_t kWingAlarmRange = 12000;
constexpr int32_t kEnemyNearRange = 16000;
constexpr int32_t kLeaderNearRange = 9000;
constexpr int32_t kLeaderAheadFacing = 85;
constexpr int16_t kSlowEnoughToBurn = 109;
constexpr int32_t kCatchUpBurst = 10;
constexpr int16_t kAskTimer = 40;
constexpr int16_t kRefusedTimer = -40;
constexpr int16_t kMessageEnemySighted = 2;
constexpr int16_t kMessageMayIEngage = 3;
constexpr int32_t kEngageOdds = 49;  // pilot 5 engages on a draw 0..100 up to this
constexpr int32_t kEscapeRange = 16000;
constexpr int32_t kFleeBurstOdds = 50;
constexpr int32_t kFleeBurstFrames = 40;
// Tactics of the travelling missions, kept in aeShipTacticArray. A trip out runs -1, 0, 1, 6 and a
// trip home -1, 0, 8; at -1 the ship still has to pick its first destination.
constexpr int32_t kCruiseTactic = 0;
constexpr int32_t kPrepareJumpTactic = 1;
constexpr int32_t kJumpRunTactic = 6;
constexpr int32_t kHomeTactic = 8;
constexpr int16_t kJumpRunTurn = 4;  // the fifth turn of the run
// Turn phases, 0 to 7. The scan and the steering of a cruising ship fall on different phases, so
// neither happens twice in eight decisions and they never share one.
constexpr int32_t kScanPhase = 6;
constexpr int32_t kSteerPhase = 2;
constexpr int32_t kHomePhase = 5;
constexpr int32_t kJumpScanRange = 15000;
constexpr int32_t kHalfSpeedFacing = 66;
constexpr int32_t kReachRange = 1500;
constexpr int32_t kHomeArrivalRange = 5000;
constexpr int32_t kObjectiveKindShip = 1;
constexpr int16_t kEnemyJumpWait = 250;
constexpr int16_t kFriendJumpWait = 25;
constexpr int16_t kEnemyJumpLimit = 270;
constexpr int16_t kFriendJumpLimit = 45;
constexpr int32_t kJumpFacingAway = 90;
constexpr int32_t kWatchedFacing = 81;
constexpr int32_t kWatchedRange = 5999;
constexpr int32_t kJumpYaw = 30;
constexpr int32_t kCourseReach = 20000;  // a point this far ahead keeps a ship on its course

// regulate_turn adds one to this counter at each decision, so a phase comes round every eighth
// one: a count of 14 gives phase 6. The byte's wrap from 255 to 0 keeps the rhythm, as 256 is a
// multiple of 8.
int TurnPhase(int16_t ship) { return abShipTurnList[ship] & 7; }

// Turns every stored value that is not a ship slot into kNoSlot, so callers have a single case to
// test before they index by the leader.
int16_t LeaderOf(int16_t ship) {
  const int16_t leader = asShipWingLeaderArray[ship];
  return IsShipSlot(leader) ? leader : kNoSlot;
}

bool IsWingman(int16_t ship) { return ship == nYourWingman; }

// The wingman's own decision when it has waited for the player in vain: by temperament.
void DecideByTemperament(int16_t ship) {
  // Each branch leaves the timer at -1 or -40, never at 0, so one countdown gives one decision.
  // Pilot 5 engages on 50 of the 101 possible draws, 0 to 49; levels without a case of their own
  // refuse.
  switch (aiPilotLevel[ship]) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 8:
    case 11:
      allow_engage();
      break;
    case 5:
      if (RandomBelowOrEqual(100) <= kEngageOdds) {
        allow_engage();
      } else {
        nAutoEngageTimer = kRefusedTimer;
      }
      break;
    default:
      nAutoEngageTimer = kRefusedTimer;
      break;
  }
}

// The timer rests at -1. Above that it counts down, and the decision falls on the call that
// reaches 0: set to 40, on the 40th. Below it climbs back to rest, from -40 in 39 calls. A timer
// already at 0 just drops to -1 without a decision.
void RunEngageTimer(int16_t ship) {
  if (nAutoEngageTimer < -1) {
    ++nAutoEngageTimer;
  } else if (nAutoEngageTimer != -1) {
    --nAutoEngageTimer;
    if (nAutoEngageTimer == 0) DecideByTemperament(ship);
  }
}

// One sighting call per wave, only from the cockpit view and never over another message.
void CallSighting(int16_t ship) {
  // The wave is marked only after the message has gone out, so a call held back by another message
  // or another view is tried again on a later turn.
  if (nEnemySighting != nCurrentWave && any_enemy(ship, kEnemyNearRange) &&
      message_showing() == 0 && nCameraViewMode == kViewFront) {
    send_message(ship, kMessageEnemySighted);
    nEnemySighting = nCurrentWave;
  }
}

// Closes a gap of 9000 or more. With the leader almost dead ahead and the ship slow enough, a
// burst is enough and the heading is left alone; otherwise the ship turns to the leader and
// matches its speed. A ship in a special manoeuvre is not disturbed.
void CatchUpWithLeader(int16_t ship, int16_t leader) {
  if (aeSpecialManeuvers[ship] != kSpecialNone) return;
  if (distance_from_object(ship, leader) < kLeaderNearRange) return;
  if (facing_to_object(ship, &aShipPositionsArray[leader]) > kLeaderAheadFacing &&
      real_velocity(ship) <= kSlowEnoughToBurn) {
    fire_afterburner(ship, kCatchUpBurst);
    return;
  }
  point_ship_at_object(ship, leader);
  approach_ship_speed(ship, leader);
}

// Step 0 sets the three turn goals once and step 1 waits until they are used up before engaging
// the stored target. Setting the goals again each turn would keep the break from ever ending. Any
// other step number starts over on the next turn.
void WingmanBurst(int16_t ship) {
  switch (acShipSequence[ship]) {
    case 0:
      steady_object(ship);
      anYawTarget[ship] = -30;
      anRollGoal[ship] = -45;
      anPitchGoal[ship] = -20;
      acShipSequence[ship] = 1;
      break;
    case 1:
      if (no_goal(ship)) {
        engage(ship, static_cast<int16_t>(acShipTargetTable[ship]), kAiObjectiveDogfight);
      }
      break;
    default:
      acShipSequence[ship] = 0;
      break;
  }
}

// Straight up in world axes from an even slot, straight down from an odd one.
void FleeAway(int16_t ship) {
  // Ships in neighbouring slots part in opposite directions. The burst comes on half the draws,
  // and surely when an enemy is near; any_enemy is asked only after the draw has failed.
  const FixedVector away{0, (ship & 1) == 0 ? 256 : -256, 0};
  point_ship(ship, 0, &away);
  if (normal_speed(ship) &&
      (RandomBelowOrEqual(99) < kFleeBurstOdds || any_enemy(ship, kEnemyNearRange))) {
    fire_afterburner(ship, kFleeBurstFrames);
  } else {
    approach_full_speed(ship);
  }
}

int16_t HomeCarrier() {
  return find_ship_index(stCurrentMissionHeader.asWords[kHeaderHomeBase]);
}

// The route objective at the ship's route position, -1 when the position is outside the path.
int32_t RouteObjective(int16_t ship) {
  // The index is an unsigned byte, so only the upper bound needs a test. Callers pass the -1
  // through IsObjectiveIndex before they use it as an index.
  const uint8_t index = abShipNavPtIdx[ship];
  return index < kFlightPathLength ? abFlightPathList[index] : -1;
}

// Compares the point the ship is heading for, not the ship's own position: true means that the
// current leg is the last one.
bool AtMissionSpot(int16_t ship) {
  return equ_vector(&aShipDestinationsArray[ship], &aShipMissionSpotArray[ship]) != 0;
}

// Mended: a fleeing side-0 ship whose mission has no objective of kind 1 took the position of
// objective -1; it now keeps its course, heading for a point far ahead.
void ChooseFleeingDestination(int16_t ship) {
  const int16_t objective = find_objective(kObjectiveKindShip, -1);
  if (objective != -1) {
    GetObjectivePosition(&aMissionObjectivesArray[objective], &aShipDestinationsArray[ship]);
  } else {
    get_front_spot(ship, kCourseReach, &aShipDestinationsArray[ship]);
  }
}

}  // namespace

// Besides giving leave, this puts the timer to rest, so a countdown still running cannot end in a
// refusal afterwards.
void allow_engage() {
  bEngageAllowed = 1;
  nAutoEngageTimer = -1;
}

// The timer is left as it is. When it rests at -1, the player's wingman asks again on its next
// formation turn with an attacker in range.
void disallow_engage() { bEngageAllowed = 0; }

// An objective without a case here goes back to kAiObjectiveToChoose, which in turn becomes
// formation, so such a ship needs two turns before it flies in formation again.
void imperial_wingman(int16_t ship) {
  switch (aeShipObjectiveList[ship]) {
    case kAiObjectiveAttack:
      check_destroy_target(ship);
      intelligence_events(ship);
      perform_maneuver(ship);
      break;
    case kAiObjectiveDogfight:
      DogfightStep(ship);
      break;
    case kAiObjectiveFormation:
      imperial_formation(ship);
      break;
    case kAiObjectiveBurst:
      WingmanBurst(ship);
      break;
    case kAiObjectiveToChoose:
      reset_objective(ship, kAiObjectiveFormation);
      break;
    default:
      reset_objective(ship, kAiObjectiveToChoose);
      break;
  }
}

// A wingman with no order asks for permission to engage, waits 40 turns for the player, then
// decides by temperament; after its own refusal it asks again 39 turns later.
void imperial_formation(int16_t ship) {
  // A ship without a leader stands in for its own: the attacker test then centres on the ship
  // itself, maintain_formation returns at once, and the catching up below is skipped.
  const int16_t leader = LeaderOf(ship) == kNoSlot ? ship : LeaderOf(ship);
  maintain_formation(ship);
  if (attacker_in_range(leader, kWingAlarmRange)) {
    // Taken from the shared nTargetShip directly after the range test, before the calls below;
    // keep this order.
    const int16_t attacker = nTargetShip;
    if (IsWingman(ship) || nYourWingman == kNoSlot) RunEngageTimer(ship);
    // Tested after the timer has run, so leave given by the wingman's own decision takes effect in
    // the same turn. The flag is shared: every ship that flies this step with an attacker in range
    // engages on it.
    if (bEngageAllowed) {
      engage(ship, attacker, kAiObjectiveDogfight);
    } else if (IsWingman(ship) && nAutoEngageTimer == -1) {
      send_message(ship, kMessageMayIEngage);
      nAutoEngageTimer = kAskTimer;
    }
  } else if (IsWingman(ship)) {
    CallSighting(ship);
  }
  if (leader != ship) CatchUpWithLeader(ship, leader);
}

// Follows the leader into a fight without asking for leave. Without a leader the ship turns to
// patrol; with an inactive one it spends the turn on inherit_leader and acts on the result next
// time.
void mazrukai_wingman(int16_t ship) {
  const int16_t leader = LeaderOf(ship);
  if (leader == kNoSlot) {
    change_mission_type(ship, kMissionTypePatrol);
    return;
  }
  if (unactive(leader)) {
    inherit_leader(ship);
    return;
  }
  // Only attack and dogfight pass from leader to wingman, and only when the two differ, so engage
  // is not repeated each turn. The wingman goes in against its own stored target, not the
  // leader's.
  const int32_t leaderObjective = aeShipObjectiveList[leader];
  if ((leaderObjective == kAiObjectiveAttack || leaderObjective == kAiObjectiveDogfight) &&
      leaderObjective != aeShipObjectiveList[ship]) {
    engage(ship, static_cast<int16_t>(acShipTargetTable[ship]), leaderObjective);
  }
  // The objective is read afresh here, because engage may just have changed it.
  switch (aeShipObjectiveList[ship]) {
    case kAiObjectiveAttack:
    case kAiObjectiveDogfight:
      DogfightStep(ship);
      break;
    case kAiObjectiveFormation:
      maintain_formation(ship);
      break;
    case kAiObjectiveBurst:
      FormationBurstStep(ship);
      break;
    case kAiObjectiveToChoose:
      reset_objective(ship, kAiObjectiveFormation);
      break;
    default:
      reset_objective(ship, kAiObjectiveToChoose);
      break;
  }
}

// A wing whose leader flees flees in formation; an escaped ship leaves the world.
void run_away(int16_t ship) {
  const int16_t leader = LeaderOf(ship);
  if (leader != kNoSlot && !unactive(leader) && aeShipMissionType[leader] == kMissionTypeFlee) {
    maintain_formation(ship);
  } else if (aeShipSide[ship] == kSidePlayer) {
    coming_home(ship);
  } else {
    FleeAway(ship);
  }
  // coming_home can already have removed the ship through cruise_home, so the class is tested
  // before the distance; otherwise a freed slot could be removed a second time.
  if (IsShipSlot(ship) && aeObjectClass[ship] != kClassFree &&
      distance_from_object(ship, kPlayerSlot) > kEscapeRange) {
    remove_object(ship);
  }
}

void reach_warp(int16_t ship) {
  switch (aeShipTacticArray[ship]) {
    case kCruiseTactic:
      cruise_to_destination(ship);
      break;
    case kPrepareJumpTactic:
      prepare_for_jump(ship);
      break;
    case kJumpRunTactic:
      approach_full_speed(ship);
      // The count is tested before it is raised: from 0, four turns pass and the fifth warps.
      // prepare_for_jump uses the same counter for its wait, so the run relies on reset_tactic to
      // start it again.
      if (asShipTotal[ship] == kJumpRunTurn) warp(ship);
      ++asShipTotal[ship];
      break;
    case -1:
      reset_tactic(ship, kCruiseTactic);
      get_first_follow_point(ship, &aShipDestinationsArray[ship]);
      break;
    default:
      reset_objective(ship, kAiObjectiveToChoose);
      break;
  }
}

// On one phase the ship looks for enemies and sets its speed, half when the enemy lies well ahead
// and full otherwise; on another it steers and checks for arrival. The remaining phases leave its
// goals as they are.
void cruise_to_destination(int16_t ship) {
  if (abandoned(ship, kPlayerSlot)) return;
  const int phase = TurnPhase(ship);
  if (phase == kScanPhase) {
    const int16_t enemy = scan_for_enemy(ship, kJumpScanRange);
    acShipTargetTable[ship] = enemy == kNoSlot ? kNoSlotByte : static_cast<uint8_t>(enemy);
    if (enemy == kNoSlot) {
      approach_cruise_speed(ship);
    } else {
      get_facing_range_from_object(ship, enemy);
      if (nFacingToTargetValue < kHalfSpeedFacing) {
        approach_full_speed(ship);
      } else {
        approach_half_speed(ship);
      }
    }
  }
  if (phase != kSteerPhase) return;
  // A reference into the array: get_follow_point writes the next point straight into it, which is
  // why the test for the last leg has to come first.
  FixedVector& destination = aShipDestinationsArray[ship];
  if (no_goal(ship)) point_ship_at_point(ship, &destination);
  if (distance_from_point(ship, &destination) >= kReachRange) return;
  if (aeShipSide[ship] == kSidePlayer) {
    const int32_t objective = RouteObjective(ship);
    if (IsObjectiveIndex(objective)) flag_reached(objective, 1);
  }
  if (AtMissionSpot(ship)) {
    reset_tactic(ship, kPrepareJumpTactic);
    set_special(ship, kSpecialCoasting);
  } else {
    get_follow_point(ship, &destination);
  }
}

// A side-1 ship waits at least 251 decision turns before its jump run, a side-0 ship 26.
void prepare_for_jump(int16_t ship) {
  // The wait starts only at a complete stop; until then each turn asks for the stop again and
  // counts nothing.
  if (anShipSpeed[ship] != 0) {
    set_special(ship, kSpecialStopping);
    return;
  }
  const bool enemy = aeShipSide[ship] == kSideEnemy;
  ++asShipTotal[ship];
  if (asShipTotal[ship] <= (enemy ? kEnemyJumpWait : kFriendJumpWait)) return;
  get_facing_range_from_object(ship, kPlayerSlot);
  // A ship pointing almost straight at the player first yaws aside by a random amount and puts the
  // run off.
  if (nFacingToTargetValue > kJumpFacingAway && no_goal(ship)) {
    anYawTarget[ship] = static_cast<int16_t>(signed_random(kJumpYaw));
    return;
  }
  // Being watched, with the player near and pointing at the ship, ends the wait early. A side-1
  // ship can thus go from turn 251, but unwatched only from turn 271; for side 0 the turns are 26
  // and 46.
  const bool watched = nTargetFacingValue >= kWatchedFacing && nTgtRange <= kWatchedRange;
  if (asShipTotal[ship] <= (enemy ? kEnemyJumpLimit : kFriendJumpLimit) && !watched) return;
  reset_tactic(ship, kJumpRunTactic);
  fire_afterburner(ship, kCatchUpBurst);
}

void coming_home(int16_t ship) {
  switch (aeShipTacticArray[ship]) {
    case kHomeTactic:
      // Once home, the ship keeps lining itself up with the carrier whenever its last turn is
      // done; without a carrier it holds its heading.
      if (no_goal(ship)) {
        const int16_t carrier = HomeCarrier();
        if (carrier != kNoSlot) point_parallel(ship, carrier);
      }
      break;
    case kCruiseTactic:
      cruise_home(ship);
      break;
    case -1:
      reset_tactic(ship, kCruiseTactic);
      if (aeShipSide[ship] == kSidePlayer && aeShipMissionType[ship] == kMissionTypeFlee) {
        ChooseFleeingDestination(ship);
      } else {
        get_first_follow_point(ship, &aShipDestinationsArray[ship]);
      }
      break;
    default:
      reset_objective(ship, kAiObjectiveToChoose);
      break;
  }
}

void cruise_home(int16_t ship) {
  if (abandoned(ship, kPlayerSlot)) return;
  if (TurnPhase(ship) != kHomePhase) return;
  // The player's wingman leaves the world once far enough from the player. The return matters, as
  // the rest would steer a slot that has just been given up.
  if (IsWingman(ship) && distance_from_object(ship, kPlayerSlot) > kEscapeRange) {
    remove_object(ship);
    return;
  }
  if (aeObjectClass[ship] == kClassCapitalShip) {
    approach_cruise_speed(ship);
  } else if (normal_speed(ship)) {
    fire_afterburner(ship, kCatchUpBurst);
  }
  FixedVector& destination = aShipDestinationsArray[ship];
  if (no_goal(ship)) point_ship_at_point(ship, &destination);
  const int32_t d = distance_from_point(ship, &destination);
  // The last leg counts as flown within 5000 units and stops the ship there; route points on the
  // way need 1500.
  if (AtMissionSpot(ship)) {
    if (d < kHomeArrivalRange) {
      reset_tactic(ship, kHomeTactic);
      set_special(ship, kSpecialCoasting);
      zero_vector(&aShipVelocity[ship]);
    }
    return;
  }
  if (d >= kReachRange) return;
  const int32_t objective = RouteObjective(ship);
  // The index test must stay first, since RouteObjective can give -1. Objectives of kind 1 are
  // passed without being marked as visited.
  if (IsObjectiveIndex(objective) &&
      GetObjectiveField(&aMissionObjectivesArray[objective], kObKind) != kObjectiveKindShip) {
    flag_objective(objective, kObjectiveVisited);
  }
  get_follow_point(ship, &destination);
}
