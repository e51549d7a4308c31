// Maneuver selection: the dogfight event of a decision turn, the pilot's stress, the wingman's
// chatter, and the choice of a maneuver from the tables or by the own side's fixed rule.
#include "game/ai/maneuver_choice.h"

#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/ai/steering.h"
#include "game/cockpit/objectives.h"
#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"
#include "game/flight/vectors.h"
#include "game/flight/world_update.h"
#include "game/runtime/random.h"
#include "remake/flight/nrv_flight.h"

// Turns the tactical situation of a ship into a maneuver number. intelligence_events sets the
// order of a decision: classify the turn, move the stress, pick a maneuver from the new stress,
// let the wingman speak and store the event. The stress ties these steps together, since it
// selects the column of the choice tables and routs unrated pilots outside the enemy side. This
// array keeps the event of the previous decision, which pick_regular_maneuver compares with the
// new one, so it must be written last.
int32_t aiIntelligenceEvent[kShipSlotCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

constexpr int32_t kFarRange = 8000;
constexpr int32_t kTailRange = 6999;
constexpr int32_t kTargetStillSpeed = 20;  // set speed x 256: standing still
constexpr int32_t kEnemyNearRange = 16000;
constexpr int32_t kCalmStress = 15;
constexpr int32_t kRoutStress = 29;
// With caps of 28 and 7, a damaged pilot gets no further than the middle stress column and a
// healthy one stays in the calm column.
constexpr int32_t kDamagedStressCap = 28;
constexpr int32_t kHealthyStressCap = 7;
constexpr int32_t kBadlyDamaged = 39;
constexpr int32_t kDamaged = 74;
constexpr int32_t kStressLimit = 127;  // a signed byte
constexpr int32_t kKeepCode = 45;      // A or B from 45 on: codes for strafing or defense
constexpr int32_t kStrafeCode = 45;
constexpr int32_t kDefenseCode = 46;
constexpr int32_t kStrafeManeuver = 29;
constexpr int32_t kRoutManeuver = 21;
constexpr int32_t kRollOverManeuver = 14;
constexpr int32_t kTryToTailManeuver = 39;
constexpr int32_t kZipPastManeuver = 40;
constexpr int32_t kDropMineManeuver = 22;
constexpr int32_t kTailFireManeuver = 26;
constexpr int32_t kWabbleManeuver = 13;
constexpr int32_t kHardTurnManeuver = 15;
constexpr int32_t kLineUpDropManeuver = 42;
constexpr int16_t kMessageStressed = 4;
constexpr int16_t kMessageWorried = 8;
constexpr int32_t kFirstNrvEnemyType = 9;
constexpr int32_t kLastNrvEnemyType = 13;
constexpr int32_t kNrvTthovaType = 14;
constexpr int32_t kNrvMineOdds = 30;
constexpr int32_t kNrvMineRange = 1800;

int32_t Stress(int16_t ship) { return static_cast<int8_t>(acShipStressList[ship]); }

// A number outside 0-17 uses the constants of pilot 0. SkillLevel accepts only 0-4, so pilot 7
// keeps its own aggression but counts as skill level 0.
int32_t PilotIndex(int16_t ship) {
  const int32_t pilot = aiPilotLevel[ship];
  return pilot >= 0 && pilot < kPilotConstantCount ? pilot : 0;
}

int32_t SkillLevel(int16_t ship) {
  const int32_t level = aiPilotLevel[ship];
  return level >= 0 && level < kSkillLevelCount ? level : 0;
}

// The end marker is not counted: 12, 15, -1 gives 2. The length bound keeps the scan inside the
// array.
int32_t DefenseListLength(const int8_t* list) {
  int32_t n = 0;
  while (n < kDefenseListLength && list[n] != -1) ++n;
  return n;
}

// The target is set and its slot holds a ship; the event, facings and range of the last test.
int32_t ClassifyActiveTarget(int16_t ship, int16_t target) {
  // Decided before ship_vs_ship runs, so on this path the range and facing globals keep their
  // earlier values.
  if (aeSpecialManeuvers[target] == kSpecialBreakingUp) return kEventTargetBreakingUp;
  ship_vs_ship(ship, target);
  const int32_t r = nTgtRange;
  const int32_t f = nFacingToTargetValue;
  const int32_t g = nTargetFacingValue;
  // The order ranks the events: beyond 8000 neither a recent hit nor the facings count, and within
  // it a hit outranks the facings. High f means the ship's nose is on the target, high g the
  // target's nose on the ship.
  if (r > kFarRange) return kEventFar;
  if (acShipAiCooldowns[ship] > 0) return kEventHit;
  if (f >= 56 && g <= -56) return kEventOnItsTail;
  if (f >= 76 && g >= 76) return kEventHeadOn;
  // The tail test has its own shorter range: at 7500 with f = -70 and g = 90 the turn falls
  // through to the last two events.
  if (r <= kTailRange && f <= -61 && g >= 86) return kEventOnMyTail;
  if (anShipSpeed[target] < kTargetStillSpeed) return kEventTargetStill;
  return kEventNone;
}

// The player's wingman speaks up when its nerves give or, rarely, when the player is hurt.
void WingmanChatter(int16_t ship, int32_t stressBefore) {
  if (ship != nYourWingman || aeObjectClass[kPlayerSlot] != kClassFighter ||
      acWingmanMessageStatesArray[ship] != kNoSlotByte) {
    return;
  }
  // Only the crossing counts: 14 to 16 sends the message, 16 to 20 does not.
  if (stressBefore < kCalmStress && Stress(ship) >= kCalmStress) {
    send_message(ship, kMessageStressed);
    return;
  }
  // Four draws of 1000 pass, and the player's condition is looked at only then. A lower
  // evaluate_damage value means a worse state.
  if (RandomBelowOrEqual(999) <= 3 && evaluate_damage(kPlayerSlot) <= 34) {
    const bool worse = evaluate_damage(kPlayerSlot) < evaluate_damage(ship);
    send_message(ship, worse ? kMessageWorried : kMessageStressed);
  }
}

// The remake's enemies may lay a mine on a pursuer close behind (as the classification last
// measured it).
int32_t NrvMineOnTail(int16_t ship, int32_t m) {
  // One mine at a time: while an earlier one of this ship exists, no other is laid. The facing
  // limits are tighter than those of the event, which starts at -61 and 86.
  if (find_child_object(ship, kClassMine) == kNoSlot && mine_available(ship) != kNoSlot &&
      RandomBelowOrEqual(99) < kNrvMineOdds && nTgtRange < kNrvMineRange &&
      nFacingToTargetValue < -70 && nTargetFacingValue > 90) {
    return kDropMineManeuver;
  }
  return m;
}

}  // namespace

void ResetManeuverChoice() {
  for (int32_t& event : aiIntelligenceEvent) event = kEventTargetLost;
}

int StressColumn(int32_t stress) {
  if (stress < kCalmStress) return 0;
  return stress <= kRoutStress ? 1 : 2;
}

void intelligence_events(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  const int16_t target = static_cast<int16_t>(acShipTargetTable[ship]);
  const int32_t stressBefore = Stress(ship);
  int32_t event;
  // A missile comes first, even when the target is gone, so the ship evades before it looks for a
  // new target.
  if (missile_on_tail(ship)) {
    event = kEventMissile;
  } else if (unactive(target)) {
    event = kEventTargetLost;
    // The shared call below skips a lost target, so the stress is updated here and still changes
    // just once a turn. A target selected now is classified at the next decision.
    handle_stress(ship, event);
    if (any_enemy(ship, kEnemyNearRange)) {
      select_target(ship);
    } else {
      reset_objective(ship, -1);
    }
  } else {
    event = ClassifyActiveTarget(ship, target);
  }
  if (event != kEventTargetLost) {
    handle_stress(ship, event);
    // Must follow handle_stress, because the choice reads the stress just stored.
    process_maneuver_node(ship, event);
  }
  WingmanChatter(ship, stressBefore);
  aiIntelligenceEvent[ship] = event;
}

// Mended: the stress is a signed byte and a badly damaged pilot gains twice its aggression on
// every turn; the sum wrapped past 127 to a negative value, which then counted as calm (0).
// It now stops at 127.
void handle_stress(int16_t ship, int32_t event) {
  if (!IsShipSlot(ship)) return;
  const int32_t a = acPilotAggression[PilotIndex(ship)];
  const int32_t r = acPilotRecovery[PilotIndex(ship)];
  int32_t stress = Stress(ship);
  switch (event) {
    case kEventTargetLost:
    case kEventFar:
      stress -= r;
      break;
    case kEventOnMyTail:
    case kEventHeadOn:
    case kEventHit:
      stress += a;
      break;
    case kEventOnItsTail:
      stress -= a;
      break;
    case kEventMissile:
      stress += 2 * a;
      break;
    case kEventTargetBreakingUp:
      stress /= 2;
      break;
    default:
      break;
  }
  // The ship's condition weighs in after the event, on every call. Only a condition of 39 or less
  // lets the stress pass 28 and so reach the rout column.
  const int32_t condition = evaluate_damage(ship);
  if (condition <= kBadlyDamaged) {
    stress += 2 * a;
  } else if (condition <= kDamaged) {
    stress = MinInt(stress + a, kDamagedStressCap);
  } else {
    stress = MinInt(stress, kHealthyStressCap);
  }
  // A missile holds even a badly damaged pilot at 29, one short of a rout, so it still picks an
  // evasion. With aggression 5 and stress 20 the sum is 20 + 10 + 10 = 40, stored as 29; a hit
  // instead gives 35, a rout.
  if (event == kEventMissile && stress > kRoutStress) {
    stress = kRoutStress;
  } else if (stress < 0) {
    stress = 0;
  }
  acShipStressList[ship] = static_cast<uint8_t>(MinInt(stress, kStressLimit));
}

void process_maneuver_node(int16_t ship, int32_t event) {
  // The event indexes the tables, so -1 for a lost target has to be turned away here.
  if (!IsShipSlot(ship) || event < 0 || event >= kEventCount) return;
  const uint8_t rating = acShipRating[ship];
  int32_t m;
  if (rating < kRatedPilotCount) {
    m = pick_from_list(aRatedManeuverChoices[rating][event][StressColumn(Stress(ship))], ship);
  } else if (aeShipSide[ship] == kSideEnemy) {
    m = pick_mazrukai_maneuver(ship, event);
  } else {
    m = pick_regular_maneuver(ship, event);
  }
  // A maneuver that stays is not reset, so it goes on from its current step instead of starting
  // over.
  if (m != aeShipManeuversTable[ship]) reset_maneuver(ship, m);
}

// Outside the remake the choice draws 0..100, so with T = 100 a draw of 100 gives B.
int32_t pick_from_list(const ManeuverChoice& entry, int16_t ship) {
  const int32_t m = aeShipManeuversTable[ship];
  const int32_t a = entry.cFirst;
  const int32_t b = entry.cSecond;
  // The current maneuver may stay if the entry names it, or if the entry holds a code of 45 or
  // more, since a code never equals the maneuver it was turned into. Any other maneuver may stay
  // on 90 draws of 100. With no maneuver a fresh choice is forced.
  const bool mayStay = m != -1 && (m == a || m == b || a >= kKeepCode ||
                                   RandomBelowOrEqual(99) > 9 || b >= kKeepCode);
  // Even a maneuver that may stay is chosen anew on draws 0 to 4, so no ship is stuck with one for
  // good.
  if (mayStay && AiRandomUpTo(100) > 4) return m;
  return AiRandomUpTo(100) < entry.cThreshold ? a : b;
}

int32_t pick_regular_maneuver(int16_t ship, int32_t event) {
  const int32_t level = SkillLevel(ship);
  const int32_t current = aeShipManeuversTable[ship];
  const bool keeps = AiRandomUpTo(100) >= 3 && current != -1;
  // Comes before the keep rule: a stress of 30 or more breaks off whatever the ship is doing.
  if (Stress(ship) > kRoutStress) return kRoutManeuver;
  const bool repeated = event == aiIntelligenceEvent[ship] || AiRandomUpTo(100) < 20;
  // For these four events the current maneuver goes on while the event repeats, or on a draw below
  // 20 when it is new. The other events give a fixed maneuver, so keeping would add nothing.
  if (repeated && keeps &&
      (event == kEventNone || event == kEventOnMyTail || event == kEventHeadOn ||
       event == kEventHit)) {
    return current;
  }
  switch (event) {
    case kEventNone: {
      const uint8_t target = acShipTargetTable[ship];
      if (IsObjectSlot(target) && aeObjectClass[target] == kClassCapitalShip) {
        return kStrafeManeuver;
      }
      // The odds rise with skill from 60 at level 0 to 80 at level 4.
      return RandomBelowOrEqual(99) < level * 5 + 60 ? kZipPastManeuver : any_defense(ship);
    }
    case kEventTargetStill:
      return kRollOverManeuver;
    case kEventFar:
      return kTryToTailManeuver;
    case kEventOnMyTail:
      if (mine_available(ship) != kNoSlot && RandomBelowOrEqual(99) < 10) return kDropMineManeuver;
      return any_defense(ship);
    case kEventHeadOn:
      // Level 0 strafes on draws below 30, level 3 below 90; at level 4 the limit is 110, so it
      // never turns to defense here.
      return AiRandomUpTo(100) < level * 20 + 30 ? kStrafeManeuver : any_defense(ship);
    case kEventOnItsTail:
      return kTailFireManeuver;
    case kEventMissile:
      return level < 2 ? kWabbleManeuver : kHardTurnManeuver;
    case kEventHit:
      return any_defense(ship);
    case kEventTargetBreakingUp:
      return kLineUpDropManeuver;
    default:
      return kRollOverManeuver;
  }
}

int32_t pick_mazrukai_maneuver(int16_t ship, int32_t event) {
  if (!IsShipSlot(ship) || event < 0 || event >= kEventCount) return -1;
  const int column = StressColumn(Stress(ship));
  const ManeuverChoice* entry = &aMazrukaiManeuverChoices[SkillLevel(ship)][event][column];
  const bool remake = SdlNrvFlightActive() != 0;
  if (remake) {
    // In the remake the object type replaces the pilot's skill as the table row: types 9-13 use
    // rows 0-4, so type 11 reads row 2.
    const int32_t type = aeObjectTypeList[ship];
    if (type >= kFirstNrvEnemyType && type <= kLastNrvEnemyType) {
      entry = &aMazrukaiManeuverChoices[type - kFirstNrvEnemyType][event][column];
    } else if (type == kNrvTthovaType) {
      entry = &aNrvTthovaManeuvers[event][column];
    }
  }
  int32_t m = pick_from_list(*entry, ship);
  // The codes are resolved after the pick, because pick_from_list needs to see them as codes for
  // its keep rule.
  if (m == kStrafeCode) {
    m = kStrafeManeuver;
  } else if (m == kDefenseCode) {
    m = any_defense(ship);
  }
  // Applied last, so a mine can also replace a maneuver that was just kept.
  if (remake && event == kEventOnMyTail) m = NrvMineOnTail(ship, m);
  return m;
}

int32_t any_defense(int16_t ship) {
  const int8_t* list = apDefenseManeuvers[SkillLevel(ship)];
  const int32_t n = DefenseListLength(list);
  // With three maneuvers in the list the remake draws 0-2, otherwise 0-3, where 3 reads the end
  // marker. The resulting -1 counts as no maneuver, so the next pick cannot keep it.
  const int32_t index = SdlNrvFlightActive() ? RandomBelow(n) : RandomBelowOrEqual(n);
  return list[index];
}
