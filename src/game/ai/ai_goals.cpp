// The AI's orders: special states, goals, objectives, tactics, mission types, leaders, speeds.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/campaign/campaign_state.h"
#include "game/cockpit/objectives.h"
#include "game/flight/flight_model.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/vectors.h"

namespace {

constexpr int32_t kObjectiveDogfight = 6;
constexpr int32_t kObjectiveFormationBurst = 9;
constexpr int32_t kMinSpeed = 1280;  // 5 whole units

// Drops only the maneuver and the two values kept with it. Tactic, objective and target stay, so
// each caller decides how much more of the plan goes.
void ClearPlan(int16_t ship) {
  aeShipManeuversTable[ship] = -1;
  asShipTotal[ship] = 0;
  acShipSequence[ship] = 0;
}

// The slot test must come first, since it keeps a bad slot from indexing the class array.
bool IsShip(int16_t slot) { return IsShipSlot(slot) && aeObjectClass[slot] > kClassMissile; }

// The leader slot of a ship, or -1 when it has none (or names no ship slot).
int16_t LeaderOf(int16_t ship) {
  const int16_t leader = asShipWingLeaderArray[ship];
  return IsShipSlot(leader) ? leader : kNoSlot;
}

void CopyLeaderMission(int16_t ship, int16_t leader) {
  aeShipMissionType[ship] = aeShipMissionType[leader];
  anShipMissionShips[ship] = anShipMissionShips[leader];
  aShipMissionSpotArray[ship] = aShipMissionSpotArray[leader];
}

// The caller must rule out a count of 0. The division truncates toward zero.
int64_t Average(int64_t sum, int count) { return sum / count; }

}  // namespace

// A state of 7 or more gives way only to a higher one; no ship stays out of control while it
// is avoiding a collision.
void set_special(int16_t ship, int32_t state) {
  if (!IsShipSlot(ship)) return;
  // A state below 7 is replaced by whatever is asked, even a lower one: 5 gives way to 0. With 8
  // held, a request for 7 or 8 changes nothing and 9 is taken.
  if (aeSpecialManeuvers[ship] < 7 || aeSpecialManeuvers[ship] < state) {
    aeSpecialManeuvers[ship] = state;
  }
  // Runs even when the request above was refused, so any call also ends an out-of-control state
  // the ship already held, once an avoidance alert is in force.
  if (aeSpecialManeuvers[ship] == kSpecialOutOfControl && alert_flag(ship, kAlertAvoiding)) {
    aeSpecialManeuvers[ship] = kSpecialNone;
  }
}

int normal_speed(int16_t ship) {
  if (!IsShipSlot(ship)) return 0;
  // Switching the afterburner off is not enough: the ship must also have slowed to its maximum
  // speed before this answers 1.
  return aeSpecialManeuvers[ship] != kSpecialAfterburner &&
                 real_velocity(ship) <= asShipMaximumSpeedArray[ship]
             ? 1
             : 0;
}

int no_goal(int16_t ship) {
  if (!IsShipSlot(ship)) return 1;
  return anYawTarget[ship] == 0 && anPitchGoal[ship] == 0 && anRollGoal[ship] == 0 ? 1 : 0;
}

// Limits yaw and pitch to -n..n and leaves roll alone; with n = 100 a yaw goal of -250 becomes
// -100. n must not be negative, or both goals come out as n whatever they were.
void trim_goals(int16_t ship, int32_t n) {
  if (!IsShipSlot(ship)) return;
  anYawTarget[ship] = static_cast<int16_t>(MinInt(MaxInt(anYawTarget[ship], -n), n));
  anPitchGoal[ship] = static_cast<int16_t>(MinInt(MaxInt(anPitchGoal[ship], -n), n));
}

// Unlike alter_objective, this also forgets the target, so a caller that wants one must store it
// afterwards, as engage does.
void reset_objective(int16_t ship, int32_t objective) {
  if (!IsShipSlot(ship)) return;
  acShipTargetTable[ship] = kNoSlotByte;
  alter_objective(ship, objective);
}

void alter_objective(int16_t ship, int32_t objective) {
  if (!IsShipSlot(ship)) return;
  steady_object(ship);
  ClearPlan(ship);
  // The tactic served the old objective, so it goes too; alter_tactic, one level down, leaves the
  // objective standing.
  aeShipTacticArray[ship] = -1;
  aeShipObjectiveList[ship] = objective;
}

void reset_tactic(int16_t ship, int32_t tactic) {
  if (!IsShipSlot(ship)) return;
  alter_tactic(ship, tactic);
  acShipTargetTable[ship] = kNoSlotByte;
}

void alter_tactic(int16_t ship, int32_t tactic) {
  if (!IsShipSlot(ship)) return;
  ClearPlan(ship);
  aeShipTacticArray[ship] = tactic;
}

// Starts the maneuver from its beginning even if the ship is already flying it; try2reset_maneuver
// is the form that leaves a running one undisturbed.
void reset_maneuver(int16_t ship, int32_t maneuver) {
  if (!IsShipSlot(ship)) return;
  aeShipManeuversTable[ship] = maneuver;
  asShipTotal[ship] = 0;
  acShipSequence[ship] = 0;
}

void try2reset_maneuver(int16_t ship, int32_t maneuver) {
  if (!IsShipSlot(ship) || aeShipManeuversTable[ship] == maneuver) return;
  reset_maneuver(ship, maneuver);
  steady_object(ship);
}

// An enemy ship that turns to flee may be the last one near the player: the rout test (which
// still counts this ship, whose mission type is not yet changed) brings the next wave then.
void reset_mission_type(int16_t ship, int32_t mission) {
  if (!IsShipSlot(ship)) return;
  if (mission == kMissionTypeFlee && aeShipSide[ship] == kSideEnemy) report_mazrukai_rout(1);
  reset_objective(ship, -1);
  aeShipMissionType[ship] = mission;
}

void change_mission_type(int16_t ship, int32_t mission) {
  if (!IsShipSlot(ship)) return;
  // A ship in a dogfight keeps its target, tactic and maneuver and only its mission type changes;
  // the rout test is not run on this path.
  if (aeShipObjectiveList[ship] == kObjectiveDogfight) {
    aeShipMissionType[ship] = mission;
  } else {
    reset_mission_type(ship, mission);
  }
}

// An enemy ace announces itself once per flight, with the message its status byte chooses.
void engage(int16_t ship, int16_t target, int32_t objective) {
  if (!IsShipSlot(ship)) return;
  // Asking again for the objective already held keeps the tactic and maneuver and merely switches
  // the target.
  if (aeShipObjectiveList[ship] != objective) {
    reset_objective(ship, objective);
    // The rating byte is read as signed, so 255 counts as -1 and not as a high roster number.
    const int32_t roster = static_cast<int8_t>(acShipRating[ship]);
    uint8_t* status =
        roster >= kFirstAceRating ? CampaignAceStatus(roster - kFirstAceRating) : nullptr;
    if (status != nullptr && (*status & kAceMessageSent) == 0) {
      send_message(ship, (*status & kAceSecondMessage) != 0 ? 1 : 0);
      *status = static_cast<uint8_t>(*status | kAceMessageSent);
    }
  }
  // Must follow reset_objective, which clears the target. A target of -1 is stored as 255, the
  // byte for no slot.
  acShipTargetTable[ship] = static_cast<uint8_t>(target);
}

void inherit_leader_mission(int16_t ship) {
  if (!IsShip(ship)) return;
  const int16_t leader = LeaderOf(ship);
  if (leader == kNoSlot) return;
  CopyLeaderMission(ship, leader);
  // The ship now flies the copied mission on its own; the leader's other followers stay with the
  // leader, unlike in inherit_leader.
  asShipWingLeaderArray[ship] = kNoSlot;
}

// The ship takes its leader's place in the wing: the old leader's followers follow it now.
void inherit_leader(int16_t ship) {
  if (!IsShip(ship)) return;
  const int16_t leader = LeaderOf(ship);
  if (leader == kNoSlot) return;
  CopyLeaderMission(ship, leader);
  // Has to come before the loop: while the ship's own entry still named the old leader, the loop
  // would make the ship its own leader. If 5 replaces 2, which had no leader, 5 gets -1 and
  // follower 6 then gets 5.
  asShipWingLeaderArray[ship] = asShipWingLeaderArray[leader];
  for (int16_t other = 0; other < kShipSlotCount; ++other) {
    if (asShipWingLeaderArray[other] == leader) asShipWingLeaderArray[other] = ship;
  }
}

// The squad scatters outward to ten times its spread around its centre before it engages.
void init_formation_burst(int16_t ship) {
  build_squad_list(ship);
  // Sums are 64-bit because adding several 32-bit coordinates could overflow 32 bits.
  int64_t sum[3] = {0, 0, 0};
  int count = 0;
  for (; count < kSlotListLength && acFormationMemberLists[count] != kNoSlotByte; ++count) {
    const FixedVector& p = aShipPositionsArray[acFormationMemberLists[count]];
    sum[0] += p.x;
    sum[1] += p.y;
    sum[2] += p.z;
  }
  if (count == 0) return;
  const FixedVector centre{static_cast<int32_t>(Average(sum[0], count)),
                           static_cast<int32_t>(Average(sum[1], count)),
                           static_cast<int32_t>(Average(sum[2], count))};
  for (int n = 0; n < count; ++n) {
    const int16_t member = acFormationMemberLists[n];
    FixedVector spread;
    SubtractFixedVectors(&aShipPositionsArray[member], &centre, &spread);
    // The factor is in 256ths, so this is ten times the offset. Added to the member's own
    // position, it sends a ship 300 units from the centre to a point 3300 units from it.
    ScaleFixedVector(&spread, 10 * 256, &spread);
    AddFixedVectors(&aShipPositionsArray[member], &spread, &aShipDestinationsArray[member]);
    reset_objective(member, kObjectiveFormationBurst);
  }
}

// Overwrites the list that build_target_list also fills, so a caller must finish with one before
// building the other. Only direct followers are gathered, not followers of followers.
void build_squad_list(int16_t leader) {
  int count = 0;
  acFormationMemberLists[count++] = static_cast<uint8_t>(leader);
  for (int16_t ship = 0; ship < kShipSlotCount; ++ship) {
    // The leader is already entry 0; skipping it here keeps it from being listed twice should its
    // own entry name itself.
    if (ship != leader && asShipWingLeaderArray[ship] == leader) {
      acFormationMemberLists[count++] = static_cast<uint8_t>(ship);
    }
  }
  acFormationMemberLists[count] = kNoSlotByte;
}

void approach_zero_speed(int16_t ship) { approach_speed(ship, 0); }

void approach_min_speed(int16_t ship) { approach_speed(ship, kMinSpeed); }

void approach_half_speed(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  const int32_t cruise = GetObjectTypeField(aeObjectTypeList[ship], kOtCruiseSpeed);
  // Halved in whole units before the change to 256ths, so an odd cruise speed loses its half: 25
  // gives 12, passed on as 3072.
  approach_speed(ship, cruise / 2 * 256);
}

void approach_cruise_speed(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  approach_speed(ship, GetObjectTypeField(aeObjectTypeList[ship], kOtCruiseSpeed) * 256);
}

void approach_full_speed(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  approach_speed(ship, asShipMaximumSpeedArray[ship] * 256);
}

void approach_ship_speed(int16_t ship, int16_t other) {
  if (!IsObjectSlot(other)) return;
  // No factor of 256 here, because the current speed is already held in 256ths. The other may be
  // any object, not just a ship; a bad slot leaves the speed order unchanged.
  approach_speed(ship, anShipSpeed[other]);
}
