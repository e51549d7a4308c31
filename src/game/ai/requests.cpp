// The wingman requests of the communication menu, the objectives' achievement and the
// carrier's landing clearance.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/ai/mission_ai.h"
#include "game/cockpit/objectives.h"
#include "game/combat/damage.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"
#include "game/runtime/random.h"
#include "port/expansion_rules.h"

namespace {

// Answers the radio requests sent to a ship and keeps the mission objectives up to date for the
// landing clearance. A request may change the ship's objective, its mission or the wingman's leave
// to engage, and in most cases sends a reply. The wingmen's temperaments are rules keyed on the
// pilot number. A landing request first brings the objectives' achieved flags up to date and then
// judges the clearance from them, so that order matters.
constexpr int16_t kReplyYes = 0;
constexpr int16_t kReplyNo = 1;
constexpr int16_t kReplyCleared = 8;
constexpr int16_t kReplyNotCleared = 9;
constexpr int16_t kFormationTimer = -150;
constexpr int32_t kTauntAnswerOdds = 70;
constexpr int32_t kLandingEnemyRange = 20000;
constexpr int32_t kLowFuel = 1000;
constexpr int32_t kPoorCondition = 50;
constexpr int32_t kObjectiveKindNavPoint = 0;
constexpr int32_t kObjectiveKindShip = 1;
constexpr int32_t kObjectiveKindEscort = 2;
constexpr int32_t kObjectiveKindVisit = 3;
constexpr int32_t kObjectiveKindDestroy = 4;
constexpr int32_t kMissionShipArrived = 1;
constexpr int32_t kEscortScoreValue = -1;
constexpr int32_t kMissionTypeArrival = 7;

void Reply(int16_t ship, int16_t answer) { send_message(ship, answer); }

int32_t Pilot(int16_t ship) { return aiPilotLevel[ship]; }

bool IsAce(int16_t ship) {
  const int32_t roster = acShipRating[ship];
  return roster >= kFirstAceRating && roster <= kLastAceRating;
}

bool Flees(int16_t ship) { return aeShipMissionType[ship] == kMissionTypeFlee; }

// The first enemy of ship that has sender as its target, -1 none.
int16_t AttackerOf(int16_t ship, int16_t sender) {
  for (int16_t slot = 0; slot < kShipSlotCount; ++slot) {
    // Passes over missiles and lower classes, ships breaking up, ships of the same side and those
    // SdlDw2Overlooks reports, so that the wingman is not sent after them.
    if (aeObjectClass[slot] <= kClassMissile || aeSpecialManeuvers[slot] == kSpecialBreakingUp ||
        aeShipSide[slot] == aeShipSide[ship] || SdlDw2Overlooks(ship, slot) != 0) {
      continue;
    }
    if (acShipTargetTable[slot] == sender) return slot;
  }
  return kNoSlot;
}

// The two wingmen who refuse to fly in formation while the fight is on.
bool RefusesFormation(int16_t ship) {
  // Pilot 11 refuses while report_mazrukai_rout gives a nonzero result, pilot 10 while an enemy is
  // on the player's tail.
  return (Pilot(ship) == 11 && report_mazrukai_rout(0)) ||
         (Pilot(ship) == 10 && any_enemy_tail(kPlayerSlot));
}

bool WillReturnToBase(int16_t ship) {
  // Pilots 7 and 11 refuse outright. Pilot 6 looks for enemies within 5000 of itself, pilot 10
  // within 10000 of the player. A yes here is not final, since the caller also needs try2rout to
  // succeed.
  switch (Pilot(ship)) {
    case 7:
    case 11:
      return false;
    case 6:
      return any_enemy(ship, 5000) == 0;
    case 8:
      return aeShipMissionType[ship] == kMissionTypeCanned;
    case 9:
      return triumph(kPlayerSlot) != 0;
    case 10:
      return any_enemy(kPlayerSlot, 10000) == 0;
    default:
      return true;
  }
}

void AttackSendersTarget(int16_t sender, int16_t ship) {
  // Leave to engage is given before the target is checked, so it stands even when the answer is
  // no.
  allow_engage();
  const uint8_t target = acShipTargetTable[sender];
  // Turns down an empty target, one on the ship's own side and the ship itself, which the sender
  // may have targeted.
  if (target != ship && IsShipSlot(target) && aeShipSide[target] != aeShipSide[ship] &&
      !Flees(ship)) {
    engage(ship, target, kAiObjectiveDogfight);
    Reply(ship, kReplyYes);
  } else {
    Reply(ship, kReplyNo);
  }
}

void FormOnWing(int16_t ship, bool resetToFormation) {
  // Leave to engage is withdrawn even from a wingman who then refuses.
  disallow_engage();
  if (RefusesFormation(ship)) {
    // A refuser asked to keep formation breaks out of it with a burst; one asked to form up just
    // carries on with its present objective.
    if (!resetToFormation) alter_objective(ship, kAiObjectiveBurst);
    Reply(ship, kReplyNo);
    return;
  }
  if (resetToFormation) reset_objective(ship, kAiObjectiveFormation);
  // Set only on acceptance; a value below -1 makes the engage timer count up.
  nAutoEngageTimer = kFormationTimer;
  Reply(ship, kReplyYes);
}

int32_t MissionShipStatus(int32_t m) {
  return IsMissionShipIndex(m) ? GetMissionShipField(&aMissionShips[m], kMsStatus) : -1;
}

// An escort objective: its ship home or arrived (within the start sphere's radius of the
// carrier), jumped out, or still there, as its mission asks.
bool EscortAchieved(int32_t m, int16_t carrier, int32_t homeRadius, bool sighted) {
  if (!IsMissionShipIndex(m)) return false;
  MissionShipRecord* record = &aMissionShips[m];
  switch (GetMissionShipField(record, kMsMissionType)) {
    case kMissionTypeReturnHome:
    case kMissionTypeArrival: {
      const int16_t slot = find_ship_index(m);
      // With no carrier in a slot, or a home radius of 0, arrival cannot be found by distance, and
      // only a status already set to arrived counts.
      if (slot != kNoSlot && carrier != kNoSlot &&
          distance_from_object(slot, carrier) < homeRadius) {
        // Records the arrival in the ship's record, so it still counts if the ship later leaves
        // the radius, or is sighted only afterwards.
        SetMissionShipField(record, kMsStatus, 0, kMissionShipArrived);
      }
      return MissionShipStatus(m) == kMissionShipArrived && sighted;
    }
    case kMissionTypeJumpOut:
      // Having jumped out is enough; this case does not ask for a sighting.
      return MissionShipStatus(m) == kMissionShipGone;
    default:
      return MissionShipStatus(m) == kMissionShipNotCreated && sighted;
  }
}

int32_t ObjectiveCount() {
  // Caps the mission's own count at the size of the objectives array, which the loops below index
  // with it.
  return cMissionObjectiveCountValue < kMissionObjectiveCount ? cMissionObjectiveCountValue
                                                              : kMissionObjectiveCount;
}

}  // namespace

void request(int16_t sender, int16_t ship, int32_t command) {
  if (!IsShipSlot(ship) || !IsShipSlot(sender)) return;
  switch (command) {
    case kRequestAttackMyTarget:
      AttackSendersTarget(sender, ship);
      break;
    case kRequestHelpMe: {
      allow_engage();
      const int16_t attacker = AttackerOf(ship, sender);
      if (attacker == kNoSlot) {
        // Goes through the form-up request, which withdraws the leave to engage given above and
        // sends the reply itself.
        request(sender, ship, kRequestFormOnMyWing);
      } else {
        engage(ship, attacker, kAiObjectiveDogfight);
        Reply(ship, kReplyYes);
      }
      break;
    }
    case kRequestReturnToBase:
      // try2rout is not called for an unwilling pilot, because the test stops at the first
      // failure.
      if (WillReturnToBase(ship) && try2rout(ship)) {
        bEngageAllowed = 0;
        Reply(ship, kReplyYes);
      } else {
        Reply(ship, kReplyNo);
      }
      break;
    case kRequestFirstTaunt:
    case kRequestFirstTaunt + 1:
    case kRequestLastTaunt:
      // An ace answers every taunt, other pilots on draws of 0 to 69.
      if (RandomBelowOrEqual(99) < kTauntAnswerOdds || IsAce(ship)) {
        send_message(ship, static_cast<int16_t>(command - 2));
      }
      // Provokes the ship whether or not it answered, unless it is fleeing or already has the
      // sender as its target.
      if (acShipTargetTable[ship] != sender && !Flees(ship)) {
        engage(ship, sender, kAiObjectiveDogfight);
      }
      break;
    case kRequestBreakAndAttack:
      allow_engage();
      // Only a ship in formation can break out of it; any other says no but keeps the leave to
      // engage.
      if (aeShipObjectiveList[ship] == kAiObjectiveFormation) {
        reset_objective(ship, kAiObjectiveBurst);
        Reply(ship, kReplyYes);
      } else {
        Reply(ship, kReplyNo);
      }
      break;
    case kRequestKeepFormation:
      FormOnWing(ship, false);
      break;
    case kRequestFormOnMyWing:
      FormOnWing(ship, true);
      break;
    case kRequestRadioSilence:
    case kRequestBroadcast:
      // Off first, so that the acknowledgement is heard.
      bRadioSilence = 0;
      Reply(ship, kReplyYes);
      bRadioSilence = command == kRequestRadioSilence ? 1 : 0;
      break;
    case kRequestLanding:
      // Must run before can_land, which reads the achieved flags that this call sets.
      cleanup_objectives();
      if (can_land()) {
        bLandingAuthorized = 1;
        Reply(ship, kReplyCleared);
      } else {
        Reply(ship, kReplyNotCleared);
      }
      break;
    default:
      break;
  }
}

void cleanup_objectives() {
  const int16_t carrier = find_ship_index(stCurrentMissionHeader.asWords[kHeaderHomeBase]);
  const int32_t start = stCurrentMissionHeader.asWords[kHeaderStartNavPoint];
  // Without a valid start nav point the radius is 0, and no ship comes near enough to count as
  // home.
  const int32_t homeRadius =
      IsNavPointIndex(start) ? GetNavPointField(&aMissionNavPoints[start], kNpRadius) : 0;
  for (int32_t i = 0; i < ObjectiveCount(); ++i) {
    ObjectiveRecord* objective = &aMissionObjectivesArray[i];
    const int32_t kind = GetObjectiveField(objective, kObKind);
    if (kind == -1) break;
    const int32_t flags = GetObjectiveField(objective, kObFlags);
    // Skipping achieved objectives also keeps the escort score below from being given again on the
    // next call.
    if ((flags & kObjectiveAchieved) != 0) continue;
    const int32_t m = GetObjectiveField(objective, kObTarget);
    const bool visited = (flags & kObjectiveVisited) != 0;
    const bool sighted = (flags & kObjectiveSighted) != 0;
    switch (kind) {
      case kObjectiveKindNavPoint:
      case kObjectiveKindShip:
      case kObjectiveKindVisit:
        if (visited) flag_objective(i, kObjectiveAchieved);
        break;
      case kObjectiveKindDestroy:
        if (MissionShipStatus(m) == kMissionShipDestroyed) flag_objective(i, kObjectiveAchieved);
        break;
      case kObjectiveKindEscort:
        if (EscortAchieved(m, carrier, homeRadius, sighted)) {
          flag_objective(i, kObjectiveAchieved);
          // The index is valid here, as EscortAchieved returns false for any other. Types 0 and 6
          // pass 5 to the score, other types 9.
          const int32_t type = GetMissionShipField(&aMissionShips[m], kMsObjectType);
          affect_mission_score(kPlayerSlot, type == 0 || type == 6 ? 5 : 9, kEscortScoreValue);
        }
        break;
      default:
        break;
    }
  }
}

// Never with an enemy near; otherwise on low fuel, poor condition, a kill, or some objective
// (other than a ship objective) achieved or visited.
int can_land() {
  if (any_enemy(kPlayerSlot, kLandingEnemyRange)) return 0;
  // Any one of these is enough, so a single kill clears the player to land with full tanks and no
  // objective met.
  if (anShipFuelsTable[kPlayerSlot] < kLowFuel || evaluate_damage(kPlayerSlot) < kPoorCondition ||
      nPlayerKillTotal > 0) {
    return 1;
  }
  for (int32_t i = 0; i < ObjectiveCount(); ++i) {
    const ObjectiveRecord* objective = &aMissionObjectivesArray[i];
    const int32_t kind = GetObjectiveField(objective, kObKind);
    if (kind == -1) break;
    if (kind == kObjectiveKindShip) continue;
    const int32_t flags = GetObjectiveField(objective, kObFlags);
    if ((flags & kObjectiveAchieved) != 0) return 1;
    // A visited escort objective does not count; it has to be achieved.
    if (kind != kObjectiveKindEscort && (flags & kObjectiveVisited) != 0) return 1;
  }
  return 0;
}
