// Tests of the autopilot's placement and refusals, canned sequences, the wingman requests by
// pilot and the landing clearance, on hand-placed worlds.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fixtures/flight_world.h"
#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/ai/mission_ai.h"
#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"

namespace {

using zv_fixtures::PlaceObject;
using zv_fixtures::Units;

constexpr int32_t kSkarel = 0;
constexpr int32_t kUlvarn = 1;
constexpr int32_t kQuillond = 2;
constexpr int32_t kAldessa = 4;
constexpr int16_t kWingman = 1;

class Autopilot : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel(21);
    PlaceObject(kPlayerSlot, kSkarel, kSidePlayer, 0, 0, 0);
  }

  // The player's wingman of pilot number pilot, in formation.
  static void PlaceWingman(int32_t pilot) {
    PlaceObject(kWingman, kUlvarn, kSidePlayer, -500, 0, -500);
    nYourWingman = kWingman;
    aiPilotLevel[kWingman] = pilot;
    acShipRating[kWingman] = static_cast<uint8_t>(pilot - 5);
    asShipWingLeaderArray[kWingman] = kPlayerSlot;
    aeShipMissionType[kWingman] = kMissionTypeWingman;
    reset_objective(kWingman, kAiObjectiveFormation);
    acWingmanMessageStatesArray[kWingman] = kNoSlotByte;
  }

  static int32_t Reply(int16_t ship) { return acWingmanMessageStatesArray[ship]; }
};

// Where auto_position put the slot, in whole units along the player's axes (the player at the
// origin without a turn).
FixedVector PlaceOf(int16_t slot) {
  const FixedVector& p = aShipPositionsArray[slot];
  return FixedVector{p.x / 256, p.y / 256, p.z / 256};
}

// A queue of three sits 1800 behind the player: right, left, centred. Mended: in a queue of
// four the third took the first one's spot; it now takes the centre of the first row, and the
// fourth sits centred 3600 behind. Queue ships level with the wingman's place are lifted 500.
TEST_F(Autopilot, QueueShipsLineUpBehindThePlayerApart) {
  const struct {
    int16_t count;
    std::vector<FixedVector> places;
  } queues[] = {
      {3, {{650, 0, -1800}, {-650, 0, -1800}, {0, 0, -1800}}},
      {4, {{650, 0, -1800}, {-650, 0, -1800}, {0, 0, -1800}, {0, 0, -3600}}},
  };
  for (const auto& queue : queues) {
    nAutopilotFormationShipCount = queue.count;
    int16_t counter = 0;
    for (int16_t n = 0; n < queue.count; ++n) {
      const auto slot = static_cast<int16_t>(2 + n);
      PlaceObject(slot, kQuillond, kSidePlayer, 0, 0, 9000);
      auto_position(slot, &counter);
      const FixedVector at = PlaceOf(slot);
      const FixedVector& want = queue.places[n];
      EXPECT_EQ(at.x, want.x) << "queue of " << queue.count << ", ship " << n + 1;
      EXPECT_EQ(at.y, want.y) << "queue of " << queue.count << ", ship " << n + 1;
      EXPECT_EQ(at.z, want.z) << "queue of " << queue.count << ", ship " << n + 1;
    }
    EXPECT_EQ(counter, queue.count);
  }
  PlaceWingman(5);
  aShipFormationDeltaList[kWingman][2] = -1800;
  int16_t counter = 0;
  auto_position(2, &counter);
  EXPECT_EQ(PlaceOf(2).y, 500) << "level with the wingman's place";
  counter = 3;
  auto_position(3, &counter);
  EXPECT_EQ(PlaceOf(3).y, 0) << "3600 behind: clear of it";
  aShipFormationDeltaList[kWingman][0] = -300;
  auto_position(kWingman, &counter);
  EXPECT_EQ(PlaceOf(kWingman).x, -300) << "a ship led by the player takes its own place";
}

// Near the destination the autopilot refuses and nothing changes; a route with nothing left on
// it gives no jump either (the end mark is never read as an objective).
TEST_F(Autopilot, TheAutopilotRefusesAndChangesNothing) {
  cMissionObjectiveCountValue = 1;
  cCurrentObjective = 0;
  SetObjectiveField(&aMissionObjectivesArray[0], kObPosition, 2, 5000 * 256);
  abFlightPathList[0] = 0;
  anShipSpeed[kPlayerSlot] = 20 * 256;
  auto_pilot_sequence();
  EXPECT_EQ(anShipSpeed[kPlayerSlot], 20 * 256) << "already near";
  EXPECT_EQ(aShipPositionsArray[kPlayerSlot].z, 0);

  SetObjectiveField(&aMissionObjectivesArray[0], kObPosition, 2, 30000 * 256);
  for (const uint8_t position : {uint8_t{0}, uint8_t{200}}) {
    abFlightPathList[0] = kEndOfList;
    cCurrentNavPtIdx = position;
    auto_pilot_sequence();
    EXPECT_EQ(anShipSpeed[kPlayerSlot], 20 * 256) << "route position " << int{position};
    EXPECT_EQ(nCannedSceneMode, kCannedModeNone);
  }
}

// Each command starts when the one before it finishes: a wait of n frames, a steer once its
// goals are turned, fire and afterburner at once. Mended: the list has no end command; at its
// end (or at a command cut off by it) the sequence now stops instead of reading on.
TEST_F(Autopilot, ACannedSequenceRunsToTheEndOfItsList) {
  PlaceObject(kWingman, kUlvarn, kSidePlayer, 0, 0, 0);
  const int16_t words[] = {0, 2, 1, 10, 0, 0, 20, 3, 4, 1, 5};
  const CannedSequence sequence{words, 11};
  apShipCannedSequences[kWingman] = &sequence;
  asCannedSequencePositions[kWingman] = 0;
  advance_canned_sequence(kWingman);
  std::vector<int16_t> commands;
  for (int frame = 0; frame < 8; ++frame) {
    if (asCannedCommands[kWingman] == 1 && frame == 3) anYawTarget[kWingman] = 0;
    update_canned_sequence(kWingman);
    commands.push_back(asCannedCommands[kWingman]);
  }
  EXPECT_EQ(commands, (std::vector<int16_t>{0, 1, 1, 3, 4, -1, -1, -1}));
  EXPECT_EQ(anShipSpeed[kWingman], 20 * 256);
  EXPECT_EQ(aeSpecialManeuvers[kWingman], kSpecialAfterburner);
  EXPECT_EQ(asCannedSequencePositions[kWingman], 9) << "the cut-off steer was not started";
}

struct ReturnCase {
  int32_t pilot;
  int32_t enemyDistance;  // from the wingman and the player
  int32_t reply;
};

// "Return to base.": pilots 7 and 11 refuse; 6 goes only with no enemy within 5000 of it, 10
// only with none within 10000 of the player; the others go (they flee home) and disallow
// engaging. A friendly capital ship present holds everyone.
TEST_F(Autopilot, ReturnToBaseIsAnsweredByPilot) {
  const ReturnCase cases[] = {{7, 20000, 1}, {11, 20000, 1}, {6, 4000, 1}, {6, 7000, 0},
                              {10, 7000, 1}, {10, 12000, 0}, {5, 3000, 0}, {12, 3000, 0}};
  for (const ReturnCase& c : cases) {
    SetUp();
    PlaceWingman(c.pilot);
    PlaceObject(2, kQuillond, kSideEnemy, 0, 0, c.enemyDistance);
    bEngageAllowed = 1;
    request(kPlayerSlot, kWingman, kRequestReturnToBase);
    EXPECT_EQ(Reply(kWingman), c.reply) << "pilot " << c.pilot << " at " << c.enemyDistance;
    const bool went = c.reply == 0;
    EXPECT_EQ(aeShipMissionType[kWingman], went ? kMissionTypeFlee : kMissionTypeWingman)
        << "pilot " << c.pilot;
    EXPECT_EQ(bEngageAllowed, went ? 0 : 1) << "pilot " << c.pilot;
  }
  SetUp();
  PlaceWingman(5);
  PlaceObject(3, kAldessa, kSidePlayer, 0, 0, 9000);
  request(kPlayerSlot, kWingman, kRequestReturnToBase);
  EXPECT_EQ(Reply(kWingman), 1) << "a friendly capital ship is present";
}

// "Keep formation!" and "Form on my wing.": pilot 11 refuses while any enemy is present, pilot
// 10 while an enemy sits on the player's tail; "Help me out here" with nobody after the player
// is taken as "Form on my wing."; "Attack my target!" engages the player's target.
TEST_F(Autopilot, FormationOrdersAndHelp) {
  PlaceWingman(11);
  PlaceObject(2, kQuillond, kSideEnemy, 0, 0, 12000);
  reset_objective(kWingman, kAiObjectiveDogfight);
  request(kPlayerSlot, kWingman, kRequestKeepFormation);
  EXPECT_EQ(Reply(kWingman), 1);
  EXPECT_EQ(aeShipObjectiveList[kWingman], kAiObjectiveBurst) << "it breaks away instead";
  request(kPlayerSlot, kWingman, kRequestFormOnMyWing);
  EXPECT_EQ(Reply(kWingman), 1);
  EXPECT_EQ(aeShipObjectiveList[kWingman], kAiObjectiveBurst) << "nothing else changes";

  SetUp();
  PlaceWingman(5);
  PlaceObject(2, kQuillond, kSideEnemy, 0, 0, 12000);
  reset_objective(kWingman, kAiObjectiveDogfight);
  request(kPlayerSlot, kWingman, kRequestHelpMe);
  EXPECT_EQ(Reply(kWingman), 0);
  EXPECT_EQ(aeShipObjectiveList[kWingman], kAiObjectiveFormation);
  EXPECT_EQ(nAutoEngageTimer, -150);
  EXPECT_EQ(bEngageAllowed, 0);

  acShipTargetTable[2] = kPlayerSlot;
  request(kPlayerSlot, kWingman, kRequestHelpMe);
  EXPECT_EQ(acShipTargetTable[kWingman], 2) << "after the player's attacker";
  EXPECT_EQ(aeShipObjectiveList[kWingman], kAiObjectiveDogfight);
  EXPECT_EQ(bEngageAllowed, 1);

  acShipTargetTable[kPlayerSlot] = kWingman;
  request(kPlayerSlot, kWingman, kRequestAttackMyTarget);
  EXPECT_EQ(Reply(kWingman), 1) << "not itself";
}

// A taunted enemy ace goes for the player with its challenge (message 0, once per flight), and
// always answers a taunt (message 2 for the first); a taunted enemy already after the player
// keeps its maneuver.
TEST_F(Autopilot, TauntsProvokeTheEnemy) {
  PlaceObject(2, kQuillond, kSideEnemy, 0, 0, 6000);
  acShipRating[2] = 9;
  aiPilotLevel[2] = 14;
  acWingmanMessageStatesArray[2] = kNoSlotByte;
  reset_objective(2, kAiObjectiveHold);
  request(kPlayerSlot, 2, kRequestFirstTaunt);
  EXPECT_EQ(aeShipObjectiveList[2], kAiObjectiveDogfight);
  EXPECT_EQ(acShipTargetTable[2], kPlayerSlot);
  EXPECT_EQ(Reply(2), 0) << "the ace's challenge";
  reset_maneuver(2, 29);
  for (int n = 0; n < 20; ++n) {
    acWingmanMessageStatesArray[2] = kNoSlotByte;
    request(kPlayerSlot, 2, kRequestFirstTaunt);
    EXPECT_EQ(Reply(2), 2) << "an ace always answers";
  }
  EXPECT_EQ(aeShipManeuversTable[2], 29) << "already after the player";
}

// Landing is never cleared with an enemy within 20000; otherwise on low fuel, a poor
// condition, a kill, or an objective (not a ship objective) achieved, or visited unless it is
// an escort objective.
TEST_F(Autopilot, LandingClearance) {
  const struct {
    const char* name;
    int32_t enemy;
    int32_t fuel;
    int16_t kills;
    int32_t kind;
    int32_t flags;
    int cleared;
  } cases[] = {
      {"nothing done", 30000, 5000, 0, 0, 0, 0},
      {"an enemy near", 15000, 500, 1, 0, kObjectiveAchieved, 0},
      {"low fuel", 30000, 999, 0, 0, 0, 1},
      {"a kill", 30000, 5000, 1, 0, 0, 1},
      {"a nav point visited", 30000, 5000, 0, 0, kObjectiveVisited, 1},
      {"a ship objective visited", 30000, 5000, 0, 1, kObjectiveVisited | kObjectiveAchieved, 0},
      {"an escort visited", 30000, 5000, 0, 2, kObjectiveVisited, 0},
      {"an escort achieved", 30000, 5000, 0, 2, kObjectiveAchieved, 1},
  };
  for (const auto& c : cases) {
    SetUp();
    PlaceObject(2, kQuillond, kSideEnemy, 0, 0, c.enemy);
    anShipFuelsTable[kPlayerSlot] = c.fuel;
    nPlayerKillTotal = c.kills;
    cMissionObjectiveCountValue = 1;
    SetObjectiveField(&aMissionObjectivesArray[0], kObKind, 0, c.kind);
    SetObjectiveField(&aMissionObjectivesArray[0], kObFlags, 0, c.flags);
    EXPECT_EQ(can_land(), c.cleared) << c.name;
  }
  SetUp();
  PlaceObject(2, kQuillond, kSideEnemy, 0, 0, 30000);
  anShipFuelsTable[kPlayerSlot] = 5000;
  aasShipArmor[kPlayerSlot][0] = 0;
  aasShipArmor[kPlayerSlot][1] = 0;
  aasShipArmor[kPlayerSlot][2] = 0;  // condition 38
  EXPECT_EQ(can_land(), 1) << "a poor condition";
  PlaceObject(3, 8, kSidePlayer, 0, 0, 2000);
  acWingmanMessageStatesArray[3] = kNoSlotByte;
  request(kPlayerSlot, 3, kRequestLanding);
  EXPECT_EQ(bLandingAuthorized, 1);
  EXPECT_EQ(Reply(3), 8) << "the carrier clears the player";
}

}  // namespace
