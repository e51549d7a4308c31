// Tests of the AI's steering on hand-placed worlds: the decision gate's intervals and its
// collision alerts, the turn and speed of collision avoidance, steering away, the chase of a
// moving point, speed control, the speed near a formation place, target choice and random
// veers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/vector_match.h"
#include "game/ai/ai_predicates.h"
#include "game/ai/steering.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/pointing.h"
#include "pinned_draws.h"

namespace {

using zv_ai_tests::SeedDrawing;
using zv_fixtures::PlaceObject;
using zv_fixtures::SameVector;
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

struct Goals {
  int16_t yaw;
  int16_t pitch;
  int16_t roll;
};

Goals GoalsOf(int16_t slot) { return {anYawTarget[slot], anPitchGoal[slot], anRollGoal[slot]}; }

// An object 610 units off the nose (x, y, 600) closing at 50 a frame: the decision gate alerts
// and turns the ship away from where the object will be in half the time to impact. The ship
// yaws when the object lies more above or below than beside, and pitches otherwise, by the
// facing (98) held to 25; nose right (negative yaw) from an object on the left, nose down
// (negative pitch) from one above. From the side (facing 16) the turn is 16. The object facing
// the ship gives full speed (+2 x 1075: the alert doubles the step); one flying away in front
// gives zero speed.
TEST_F(Steering, ACollisionIsAvoidedAwayFromTheObject) {
  const struct {
    const char* name;
    int32_t x, y, z;
    FixedVector velocity;  // the object's, x 256
    bool facesShip;
    Goals goals;
    int32_t speed;
  } cases[] = {
      {"above, left", -50, 100, 600, Units(0, 0, -50), true, {-25, 0, 0}, 20 * 256 + 2150},
      {"above, right", 50, 100, 600, Units(0, 0, -50), true, {25, 0, 0}, 20 * 256 + 2150},
      {"right, above", 100, 50, 600, Units(0, 0, -50), true, {0, -25, 0}, 20 * 256 + 2150},
      {"right, below", 100, -50, 600, Units(0, 0, -50), true, {0, 25, 0}, 20 * 256 + 2150},
      {"flying away", -50, 100, 600, Units(0, 0, -50), false, {-25, 0, 0}, 20 * 256 - 2150},
      {"beside", 600, 50, 100, FixedVector{-50 * 256, -1067, -2133}, true, {0, -16, 0},
       20 * 256 + 2150},
  };
  for (const auto& c : cases) {
    SetUp();
    acTurnIntervalArray[kShip] = 1;
    acTurnRegulatorsArray[kShip] = 1;
    anShipSpeed[kShip] = 20 * 256;
    PlaceObject(2, kQuillond, kSidePlayer, c.x, c.y, c.z);
    if (c.facesShip) alter_yaw(180, 2);
    aShipVelocity[2] = c.velocity;
    anRollGoal[kShip] = 7;
    EXPECT_EQ(regulate_turn(kShip), 1) << c.name;
    ASSERT_EQ(alert_flag(kShip, kAlertAvoiding), 1) << c.name;
    const Goals goals = GoalsOf(kShip);
    EXPECT_EQ(goals.yaw, c.goals.yaw) << c.name;
    EXPECT_EQ(goals.pitch, c.goals.pitch) << c.name;
    EXPECT_EQ(goals.roll, 0) << c.name;
    EXPECT_EQ(anShipSpeed[kShip], c.speed) << c.name;
  }
}

// An object closing from behind and pointing at the ship: a draw 0..3 dodges by 14 degrees,
// yaw left, yaw right, pitch up or pitch down, and the ship burns away (afterburner).
TEST_F(Steering, AChaserIsDodgedByADrawAndABurst) {
  const Goals dodges[] = {{14, 0, 0}, {-14, 0, 0}, {0, 14, 0}, {0, -14, 0}};
  for (int draw = 0; draw < 4; ++draw) {
    zv_fixtures::ResetFlightKernel(SeedDrawing({{4, draw}}));
    PlaceObject(kShip, kUlvarn, kSideEnemy, 0, 0, 0);
    acTurnIntervalArray[kShip] = 1;
    acTurnRegulatorsArray[kShip] = 1;
    PlaceObject(2, kQuillond, kSidePlayer, 0, 0, -600);
    aShipVelocity[2] = Units(0, 0, 50);
    regulate_turn(kShip);
    const Goals goals = GoalsOf(kShip);
    EXPECT_EQ(goals.yaw, dodges[draw].yaw) << "draw " << draw;
    EXPECT_EQ(goals.pitch, dodges[draw].pitch) << "draw " << draw;
    EXPECT_EQ(aeSpecialManeuvers[kShip], kSpecialAfterburner) << "draw " << draw;
  }
}

// Steering away looks one frame ahead of the object: it yaws when the object lies more above
// or below than beside, nose left (positive yaw) from an object on the right, the mirror of the
// collision avoidance; otherwise it pitches, nose down from an object above.
TEST_F(Steering, SteeringAwayTurnsFromWhereTheObjectWillBeNextFrame) {
  const struct {
    const char* name;
    int32_t x, y;
    int32_t sideways;  // the object's speed along x
    Goals goals;
  } cases[] = {
      {"above, right", 50, 100, 0, {-20, 0, 0}},
      {"above, left", -50, 100, 0, {20, 0, 0}},
      {"right, above", 100, 50, 0, {0, -20, 0}},
      {"right, below", 100, -50, 0, {0, 20, 0}},
      {"crossing to the right", -10, 100, 30, {-20, 0, 0}},
  };
  for (const auto& c : cases) {
    PlaceObject(2, kQuillond, kSidePlayer, c.x, c.y, 500);
    aShipVelocity[2] = Units(c.sideways, 0, 0);
    steady_object(kShip);
    anRollGoal[kShip] = 7;
    steer_away_from_object(kShip, 2, 20);
    const Goals goals = GoalsOf(kShip);
    EXPECT_EQ(goals.yaw, c.goals.yaw) << c.name;
    EXPECT_EQ(goals.pitch, c.goals.pitch) << c.name;
    EXPECT_EQ(goals.roll, 0) << c.name;
  }
}

// The chase of a point P that moves with a leader (here P straight ahead, the leader at 10
// units a frame with its nose 20 degrees right, so that P 15 frames on lies 6 degrees off the
// nose: facing 99). Within 174 (range less twice the ship's radius 120) the ship takes the
// leader's frame and speed; at 175 it holds its heading and frame. A point behind is waited
// for (no turn) while the leader brings it within 50 frames: at 25 units, 1249 waits and 1250
// turns.
TEST_F(Steering, AChaseTakesTheLeadersFrameWithin174) {
  const struct {
    const char* name;
    int32_t range;  // P straight ahead (positive) or behind (negative)
    int32_t leaderSpeed;
    bool copied;
    bool turns;
  } cases[] = {
      {"174 ahead", 174, 10, true, false},
      {"175 ahead", 175, 10, false, false},
      {"1249 behind", -1249, 25, false, false},
      {"1250 behind", -1250, 25, false, true},
  };
  for (const auto& c : cases) {
    SetUp();
    PlaceObject(2, kUlvarn, kSidePlayer, 3000, 0, 0);
    alter_yaw(-20, 2);
    anShipSpeed[2] = c.leaderSpeed * 256;
    anShipSpeed[kShip] = 8 * 256;
    const FixedVector point = Units(0, 0, c.range + (c.range < 0 ? -240 : 240));
    chase_location(kShip, &point, 2);
    if (c.copied) {
      EXPECT_TRUE(SameVector(aShipFwdVec[kShip], aShipFwdVec[2])) << c.name;
      EXPECT_EQ(anShipSpeed[kShip], 10 * 256) << c.name << ": the leader's speed";
    } else {
      EXPECT_TRUE(SameVector(aShipFwdVec[kShip], FixedVector{0, 0, 256})) << c.name;
    }
    const Goals goals = GoalsOf(kShip);
    EXPECT_EQ(goals.yaw != 0 || goals.pitch != 0, c.turns) << c.name;
  }
}

// Speed control onto a point: with time enough to reach the speed later (range / speed frames
// of acceleration 1075 exceed the gap) the ship speeds up by its acceleration, or by one unit
// once that margin is below 50 units; without time enough it approaches the speed asked for.
// Holding a range: full speed beyond it, zero speed inside, the target's speed on it.
TEST_F(Steering, SpeedControlAndHoldingARange) {
  const struct {
    int32_t range;
    int32_t speed;
  } cases[] = {
      {2000, 20 * 256 + 1075},  // 100 frames: 107500 against a gap of 2560
      {260, 20 * 256 + 256},    // 13 frames: 13975 - 2560 = 11415, below 12800
      {20, 20 * 256 - 1075},    // 1 frame: 1075, no time to slow down later
  };
  for (const auto& c : cases) {
    anShipSpeed[kShip] = 20 * 256;
    control_speed(kShip, c.range, 10 * 256);
    EXPECT_EQ(anShipSpeed[kShip], c.speed) << "range " << c.range;
  }
  // Holding a range of 500 to the target (the player, at 17 units a frame).
  acShipTargetTable[kShip] = kPlayerSlot;
  anShipSpeed[kPlayerSlot] = 17 * 256;
  const struct {
    int16_t range;
    int32_t speed;
  } holds[] = {{501, 20 * 256 + 1075}, {499, 20 * 256 - 1075}, {500, 17 * 256}};
  for (const auto& c : holds) {
    anShipSpeed[kShip] = 20 * 256;
    nTgtRange = c.range;
    chase_speed(kShip, 500);
    EXPECT_EQ(anShipSpeed[kShip], c.speed) << "holding 500 at " << c.range;
  }
}

}  // namespace
