// Tests of the AI's steering on hand-placed worlds: the decision gate's intervals and its
// collision alerts, the speed near a formation place, target choice and random veers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fixtures/flight_world.h"
#include "game/ai/ai_predicates.h"
#include "game/ai/steering.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"

namespace {

using zv_fixtures::PlaceObject;
using zv_fixtures::Units;

constexpr int32_t kSkarel = 0;
constexpr int32_t kUlvarn = 1;
constexpr int32_t kQuillond = 2;
constexpr int32_t kAldessa = 4;
constexpr int16_t kShip = 1;

class Steering : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel(5);
    PlaceObject(kPlayerSlot, kSkarel, kSidePlayer, 0, 0, -30000);
    PlaceObject(kShip, kUlvarn, kSideEnemy, 0, 0, 0);
  }
};

// The frames of frames on which the ship decides.
std::vector<int> DecisionFrames(int frames) {
  std::vector<int> decided;
  for (int frame = 0; frame < frames; ++frame) {
    if (regulate_turn(kShip) == 0) decided.push_back(frame);
  }
  return decided;
}

TEST_F(Steering, DecisionsComeEveryIntervalFrames) {
  acTurnIntervalArray[kShip] = 1;
  acTurnRegulatorsArray[kShip] = 1;
  EXPECT_EQ(DecisionFrames(4), (std::vector<int>{0, 1, 2, 3}));
  acTurnIntervalArray[kShip] = 5;
  acTurnRegulatorsArray[kShip] = 5;
  EXPECT_EQ(DecisionFrames(16), (std::vector<int>{4, 9, 14}));
  abShipTurnList[kShip] = 255;
  acTurnIntervalArray[kShip] = 1;
  acTurnRegulatorsArray[kShip] = 1;
  regulate_turn(kShip);
  EXPECT_EQ(abShipTurnList[kShip], 0) << "the turn count wraps at 256";
  aeSpecialManeuvers[kShip] = kSpecialBreakingUp;
  EXPECT_EQ(regulate_turn(kShip), 1) << "a ship breaking up never decides";
}

// Head-on at 50 a frame, 1000 apart: the fighter avoids instead of deciding; a capital ship on
// the same course starts no alert.
TEST_F(Steering, ACollisionAlertTakesTheTurn) {
  acTurnIntervalArray[kShip] = 1;
  acTurnRegulatorsArray[kShip] = 1;
  PlaceObject(2, kQuillond, kSidePlayer, 0, 0, 1000);
  aShipVelocity[2] = Units(0, 0, -50);
  EXPECT_EQ(regulate_turn(kShip), 1);
  EXPECT_EQ(alert_flag(kShip, kAlertAvoiding), 1);
  EXPECT_EQ(abCollisionAlertTargets[kShip], 2);

  PlaceObject(3, kAldessa, kSideEnemy, 0, 0, 2000);
  acTurnIntervalArray[3] = 1;
  acTurnRegulatorsArray[3] = 1;
  aShipVelocity[3] = Units(0, 0, -50);
  EXPECT_EQ(regulate_turn(3), 0);
  EXPECT_EQ(alert_flag(3, kAlertAvoiding | kAlertRunningOut), 0);
}

// Once the danger has passed the alert runs out over its delay: two more frames of avoiding,
// and on the third the ship decides again.
TEST_F(Steering, AnAlertEndsOnTheThirdFrameAfterTheDanger) {
  acTurnIntervalArray[kShip] = 1;
  acTurnRegulatorsArray[kShip] = 1;
  PlaceObject(2, kQuillond, kSidePlayer, 0, 0, 9000);
  start_collision_alert(kShip, 2);
  EXPECT_EQ(regulate_turn(kShip), 1);
  EXPECT_EQ(alert_flag(kShip, kAlertRunningOut), 1);
  EXPECT_EQ(regulate_turn(kShip), 1);
  EXPECT_EQ(regulate_turn(kShip), 0);
  EXPECT_EQ(alert_flag(kShip, kAlertAvoiding | kAlertRunningOut), 0);
}

// At 199 units from its place (ahead) a wingman takes the leader's speed; at 200 exactly the
// speed is controlled toward the place (here: time enough, so one unit faster).
TEST_F(Steering, AtTwoHundredTheSpeedIsStillControlled) {
  PlaceObject(2, kUlvarn, kSidePlayer, 0, 0, 0);
  anShipSpeed[2] = 10 * 256;
  const int32_t radius = asObjectCollisionRadius[kShip];
  const struct {
    int32_t range;
    int32_t speed;
  } cases[] = {{199, 20 * 256 - GetShipAccelerationRate(kShip)}, {200, 21 * 256}};
  for (const auto& c : cases) {
    anShipSpeed[kShip] = 20 * 256;
    const FixedVector place = Units(0, 0, c.range + 2 * radius);
    goto_formation(kShip, &place, 2);
    EXPECT_EQ(nTgtRange, c.range);
    EXPECT_EQ(anShipSpeed[kShip], c.speed) << "range " << c.range;
  }
}

// A player's-side ship always scans for the nearest enemy; an enemy within 4999 of the player,
// with nobody attacking the player, takes the player on about half its choices.
TEST_F(Steering, TargetChoice) {
  PlaceObject(2, kQuillond, kSidePlayer, 0, 0, 3000);
  select_target(kShip);
  EXPECT_EQ(acShipTargetTable[kShip], 2) << "the player is far";
  aShipPositionsArray[kPlayerSlot] = Units(0, 0, -4000);
  int player = 0;
  for (int n = 0; n < 1000; ++n) {
    acShipTargetTable[kShip] = kNoSlotByte;  // (a ship already after the player attacks it)
    select_target(kShip);
    player += acShipTargetTable[kShip] == kPlayerSlot;
  }
  EXPECT_GT(player, 420);
  EXPECT_LT(player, 580);
  aeShipSide[2] = kSideEnemy;
  aeShipSide[kShip] = kSidePlayer;
  aShipPositionsArray[kPlayerSlot] = Units(0, 0, 500);
  select_target(kShip);
  EXPECT_EQ(acShipTargetTable[kShip], 2) << "the own side scans: the enemy, not the player";
  aShipPositionsArray[2] = Units(0, 0, 17000);
  select_target(kShip);
  EXPECT_EQ(acShipTargetTable[kShip], kNoSlotByte);
}

// A random veer sets one yaw or pitch goal of the amount either way and keeps the others.
TEST_F(Steering, AVeerSetsOneGoal) {
  for (int n = 0; n < 40; ++n) {
    anYawTarget[kShip] = 3;
    anPitchGoal[kShip] = 4;
    anRollGoal[kShip] = 5;
    veer_random(kShip, 20);
    const bool yawed = anYawTarget[kShip] == 20 || anYawTarget[kShip] == -20;
    const bool pitched = anPitchGoal[kShip] == 20 || anPitchGoal[kShip] == -20;
    EXPECT_NE(yawed, pitched);
    EXPECT_EQ(yawed ? anPitchGoal[kShip] : anYawTarget[kShip], yawed ? 4 : 3);
    EXPECT_EQ(anRollGoal[kShip], 5);
  }
}

}  // namespace
