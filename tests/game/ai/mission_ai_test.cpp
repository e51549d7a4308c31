// Tests of the mission AI on hand-placed worlds: nothing thinks in autopilot, canned mode, the
// wingman's engage timer by pilot and its sighting call, missiles and mines, the wait before a
// jump, and the mended fleeing friend and image-recognition missile.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fixtures/flight_world.h"
#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/ai/mission_ai.h"
#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/pointing.h"
#include "game/flight/space_flight.h"

namespace {

using zv_fixtures::PlaceObject;
using zv_fixtures::Units;

constexpr int32_t kSkarel = 0;
constexpr int32_t kUlvarn = 1;
constexpr int32_t kQuillond = 2;
constexpr int16_t kShip = 1;

class MissionAi : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel(13);
    PlaceObject(kPlayerSlot, kSkarel, kSidePlayer, 0, 0, 0);
  }

  // A ship that decides on every frame.
  static void Place(int16_t slot, int32_t type, int32_t side, int32_t x, int32_t z) {
    PlaceObject(slot, type, side, x, 0, z);
    acTurnIntervalArray[slot] = 1;
    acTurnRegulatorsArray[slot] = 1;
  }
};

// In autopilot no fighter decides, no missile steers, no armed mine fuses and no dormant ship
// wakes; in normal flight each of them does.
TEST_F(MissionAi, NothingThinksInAutopilot) {
  Place(kShip, kUlvarn, kSideEnemy, 0, 5000);
  PlaceObject(2, 28, kSideEnemy, 0, 0, 8000);
  Place(3, kQuillond, kSideEnemy, 3000, 20000);
  asObjectCounterArray[3] = kClassFighter;
  aeObjectClass[3] = kClassDormantShip;
  asActionCounts[3] = 2000;
  PlaceObject(20, kTypeMine, kSideEnemy, 0, 0, 5010);
  asObjectCounterArray[20] = -1;  // a hazard-field mine
  for (const int32_t mode : {kCannedModeAutopilot, kCannedModeNone}) {
    const bool thinks = mode == kCannedModeNone;
    nCannedSceneMode = mode;
    object_intelligence(kShip);
    object_intelligence(2);
    object_intelligence(20);
    futurion_intelligence(3);
    EXPECT_EQ(abShipTurnList[kShip], thinks ? 1 : 0) << "mode " << mode;
    EXPECT_EQ(anShipSpeed[2] != 0, thinks) << "mode " << mode;
    EXPECT_EQ(aeObjectClass[20] != kClassMine, thinks) << "mode " << mode;
    EXPECT_EQ(aeObjectClass[3], thinks ? kClassFighter : kClassDormantShip) << "mode " << mode;
  }
}

// While canned sequences drive the ships a fighter follows its list and makes no decision;
// missiles go on steering.
TEST_F(MissionAi, InCannedModeShipsFollowTheirSequences) {
  Place(kShip, kUlvarn, kSideEnemy, 0, 5000);
  const int16_t words[] = {1, 30, 0, 0, 12, 0, 5};
  const CannedSequence sequence{words, 7};
  apShipCannedSequences[kShip] = &sequence;
  advance_canned_sequence(kShip);
  PlaceObject(2, 28, kSideEnemy, 0, 0, 8000);
  nCannedSceneMode = kCannedModeScripted;
  object_intelligence(kShip);
  EXPECT_EQ(asCannedCommands[kShip], 1) << "the steer goes on while its goals are pending";
  anYawTarget[kShip] = 0;
  object_intelligence(kShip);
  EXPECT_EQ(asCannedCommands[kShip], 0) << "then the wait";
  EXPECT_EQ(abShipTurnList[kShip], 0) << "no decision turn";
  object_intelligence(2);
  EXPECT_NE(anShipSpeed[2], 0) << "the missile steers";
}

// The turns on which the wingman (pilot p) asks to engage, and the turn it engaged (-1 never),
// over turns with an enemy attacking the player within 12000.
struct EngageRecord {
  std::vector<int> asks;
  int engaged = -1;
  std::vector<int16_t> timers;
};

EngageRecord RunEngageTimer(int32_t pilot, int turns) {
  PlaceObject(kShip, kUlvarn, kSidePlayer, -500, 0, -500);
  nYourWingman = kShip;
  aiPilotLevel[kShip] = pilot;
  acShipRating[kShip] = static_cast<uint8_t>(pilot - 5);
  asShipWingLeaderArray[kShip] = kPlayerSlot;
  acWingmanMessageStatesArray[kShip] = kNoSlotByte;
  reset_objective(kShip, kAiObjectiveFormation);
  PlaceObject(2, kQuillond, kSideEnemy, 0, 0, 5000);
  acShipTargetTable[2] = kPlayerSlot;
  EngageRecord record;
  for (int turn = 0; turn < turns && record.engaged < 0; ++turn) {
    imperial_formation(kShip);
    if (acWingmanMessageStatesArray[kShip] == 3) record.asks.push_back(turn);
    acWingmanMessageStatesArray[kShip] = kNoSlotByte;
    if (aeShipObjectiveList[kShip] == kAiObjectiveDogfight) record.engaged = turn;
    record.timers.push_back(nAutoEngageTimer);
  }
  return record;
}

// A pilot-7 wingman never engages on its own: it asks, refuses 40 turns later (timer -40) and
// asks again 39 turns after that. Pilot 0 asks and engages when the 40 turns have passed.
TEST_F(MissionAi, TheWingmanAsksWaitsAndDecidesByTemperament) {
  const EngageRecord seven = RunEngageTimer(7, 200);
  EXPECT_EQ(seven.asks, (std::vector<int>{0, 79, 158}));
  EXPECT_EQ(seven.engaged, -1);
  EXPECT_EQ(seven.timers[39], 1);
  EXPECT_EQ(seven.timers[40], -40);
  EXPECT_EQ(bEngageAllowed, 0);

  SetUp();
  const EngageRecord zero = RunEngageTimer(0, 200);
  EXPECT_EQ(zero.asks, (std::vector<int>{0}));
  EXPECT_EQ(zero.engaged, 40);
  EXPECT_EQ(acShipTargetTable[kShip], 2);
  EXPECT_EQ(bEngageAllowed, 1);
  EXPECT_EQ(nAutoEngageTimer, -1);
}

// With no attacker near, the wingman calls an enemy sighting once per wave, and only while the
// player looks from the cockpit.
TEST_F(MissionAi, TheSightingCallComesOncePerWaveFromTheCockpit) {
  PlaceObject(kShip, kUlvarn, kSidePlayer, -500, 0, -500);
  nYourWingman = kShip;
  acShipRating[kShip] = 0;
  asShipWingLeaderArray[kShip] = kPlayerSlot;
  acWingmanMessageStatesArray[kShip] = kNoSlotByte;
  PlaceObject(2, kQuillond, kSideEnemy, 0, 0, 12000);
  nCurrentWave = 3;
  nCameraViewMode = kViewChase;
  imperial_formation(kShip);
  EXPECT_EQ(acWingmanMessageStatesArray[kShip], kNoSlotByte) << "not from an outside view";
  nCameraViewMode = kViewFront;
  imperial_formation(kShip);
  EXPECT_EQ(acWingmanMessageStatesArray[kShip], 2);
  EXPECT_EQ(nEnemySighting, 3);
  acWingmanMessageStatesArray[kShip] = kNoSlotByte;
  imperial_formation(kShip);
  EXPECT_EQ(acWingmanMessageStatesArray[kShip], kNoSlotByte) << "once per wave";
}

// A friend-or-foe missile takes the nearest ship that gives no friend signal: an enemy, or a
// friendly ship whose radio is destroyed.
TEST_F(MissionAi, AFriendOrFoeMissileTargetsAFriendWithoutARadio) {
  PlaceObject(2, kUlvarn, kSidePlayer, 0, 0, 3000);
  PlaceObject(3, kQuillond, kSideEnemy, 0, 0, 6000);
  for (const bool radio : {true, false}) {
    PlaceObject(4, kTypeFriendOrFoe, kSidePlayer, 0, 0, 100);
    acObjOwnersTable[4] = kPlayerSlot;
    aeShipTacticArray[4] = 4;
    acShipCommunicatorArray[2] = radio ? 0 : kNoSlotByte;
    object_intelligence(4);
    EXPECT_EQ(acShipTargetTable[4], radio ? 3 : 2) << (radio ? "radio" : "no radio");
  }
}

// Only a mine armed for good (counter -1) fuses; one laid by a ship lives on its lifetime.
TEST_F(MissionAi, ALaidMineNeverFusesByProximity) {
  PlaceObject(kShip, kUlvarn, kSideEnemy, 0, 0, 5000);
  PlaceObject(20, kTypeMine, kSideEnemy, 0, 0, 5010);
  asObjectCounterArray[20] = 100;
  object_intelligence(20);
  EXPECT_EQ(aeObjectClass[20], kClassMine);
  asObjectCounterArray[20] = -1;
  object_intelligence(20);
  EXPECT_NE(aeObjectClass[20], kClassMine);
}

// The turn of the jump run after the stop: a side-1 ship waits past 250 turns (270 unless the
// player watches it from within 5999), a side-0 ship past 25 (45).
TEST_F(MissionAi, AJumpWaitsLongerForTheEnemy) {
  const struct {
    int32_t side;
    bool watched;
    int turn;
  } cases[] = {{kSideEnemy, true, 251}, {kSideEnemy, false, 271},
               {kSidePlayer, true, 26}, {kSidePlayer, false, 46}};
  for (const auto& c : cases) {
    SetUp();
    aShipPositionsArray[kPlayerSlot] = Units(0, 0, c.watched ? -3000 : -9000);
    PlaceObject(kShip, kUlvarn, c.side, 0, 0, 0);
    aeShipMissionType[kShip] = kMissionTypeJumpOut;
    reset_tactic(kShip, 1);
    anShipSpeed[kShip] = 0;
    int run = -1;
    for (int turn = 1; turn <= 400 && run < 0; ++turn) {
      reach_warp(kShip);
      if (aeShipTacticArray[kShip] == 6) run = turn;
    }
    EXPECT_EQ(run, c.turn) << "side " << c.side << (c.watched ? " watched" : "");
  }
}

// Mended: a fleeing friendly ship whose mission has no objective of kind 1 took the position
// of objective -1; it now holds its course (a point far ahead). With such an objective it heads
// for it.
TEST_F(MissionAi, AFleeingFriendWithoutAShipObjectiveKeepsItsCourse) {
  PlaceObject(kShip, kUlvarn, kSidePlayer, 1000, 0, 0);
  alter_yaw(-90, kShip);  // nose to +x
  aeShipMissionType[kShip] = kMissionTypeFlee;
  reset_tactic(kShip, -1);
  run_away(kShip);
  const FixedVector& ahead = aShipDestinationsArray[kShip];
  EXPECT_GT(ahead.x, 15000 * 256);
  EXPECT_EQ(ahead.z / 256, 0);
  EXPECT_EQ(aeShipTacticArray[kShip], 0);

  cMissionObjectiveCountValue = 1;
  SetObjectiveField(&aMissionObjectivesArray[0], kObKind, 0, 1);
  for (int axis = 0; axis < 3; ++axis) {
    SetObjectiveField(&aMissionObjectivesArray[0], kObPosition, axis, (axis + 1) * 256);
  }
  reset_tactic(kShip, -1);
  run_away(kShip);
  EXPECT_EQ(aShipDestinationsArray[kShip].z, 3 * 256);
}

// Mended: an image-recognition missile without a target steered along whatever vToTgt was
// left; it now flies straight on at its top speed. With a target it steers at it.
TEST_F(MissionAi, AnImageRecognitionMissileWithoutATargetFliesStraight) {
  PlaceObject(2, kQuillond, kSideEnemy, 3000, 0, 3000);
  PlaceObject(3, kTypeImageRecognition, kSidePlayer, 0, 0, 0);
  acShipTargetTable[3] = kNoSlotByte;
  vToTgt = Units(-5000, 0, 0);
  object_intelligence(3);
  EXPECT_EQ(anYawTarget[3], 0);
  EXPECT_EQ(anPitchGoal[3], 0);
  EXPECT_EQ(anShipSpeed[3], (110 + 10) * 256);
  acShipTargetTable[3] = 2;
  object_intelligence(3);
  EXPECT_LT(anYawTarget[3], 0) << "turning right, toward the target";
}

}  // namespace
