// Tests of the flight model: top speed, set speed, turning toward goals, lost control, forces,
// the thrust law, and a seeded flight replayed twice.
#include "game/flight/flight_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fixtures/flight_world.h"
#include "game/ai/ai_predicates.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/vectors.h"
#include "game/music/wave_effects.h"
#include "game/runtime/fixed_math.h"
#include "game/runtime/random.h"

namespace {

using zv_fixtures::PlaceObject;
using zv_fixtures::ResetFlightKernel;
using zv_fixtures::Units;

constexpr int32_t kSkarel = 0;  // top speed 42, acceleration 819, rates 8/9/8, mass 125
constexpr int16_t kShip = 1;

class FlightModel : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFlightKernel();
    PlaceObject(kShip, kSkarel, kSideEnemy, 0, 0, 0);
  }
  void TearDown() override { ResetObjectTypes(); }
};

TEST_F(FlightModel, TopSpeedFromFuelDriveDamageAndAces) {
  struct Case {
    const char* ship;
    int32_t fuel;
    uint8_t damage;
    uint8_t roster;
    int16_t top;
  };
  const Case cases[] = {
      {"whole", 1000, 0, 255, 42},
      {"two quarters of drive damage", 1000, 2, 255, 21},
      {"no fuel", 0, 0, 255, 5},
      {"no fuel, damaged", -40, 3, 255, 5},
      {"an enemy ace", 1000, 0, 9, 56},  // 42 + 42 / 3
      {"a damaged ace", 1000, 2, 12, 28},
      {"a wingman", 1000, 0, 7, 42},  // the top-speed bonus is the aces' alone
  };
  for (const Case& c : cases) {
    anShipFuelsTable[kShip] = c.fuel;
    acShipIonDriveDmg[kShip] = c.damage;
    acShipRating[kShip] = c.roster;
    recalc_max_velocity(kShip);
    EXPECT_EQ(asShipMaximumSpeedArray[kShip], c.top) << c.ship;
  }
  acShipRating[kShip] = 9;
  EXPECT_EQ(GetShipAccelerationRate(kShip), 819 + 273);
  acShipRating[kShip] = 3;
  EXPECT_EQ(GetShipAccelerationRate(kShip), 819) << "wingmen get it only while the remake flies";
}

TEST_F(FlightModel, SetSpeedStaysWithinZeroAndTopSpeed) {
  anShipFuelsTable[kShip] = 1000;
  recalc_max_velocity(kShip);
  celerate(kShip, -5000);
  EXPECT_EQ(anShipSpeed[kShip], 0);
  celerate(kShip, 1000000);
  EXPECT_EQ(anShipSpeed[kShip], 42 * 256);
  damage_ion_drive(kShip, 2, 4);
  EXPECT_EQ(acShipIonDriveDmg[kShip], 2);
  EXPECT_EQ(anShipSpeed[kShip], 21 * 256) << "a lower top speed clamps the set speed";
  damage_ion_drive(kShip, 5, 3);
  EXPECT_EQ(acShipIonDriveDmg[kShip], 3) << "the limit applies first";
  damage_ion_drive(kShip, -9, 3);
  EXPECT_EQ(acShipIonDriveDmg[kShip], 0) << "then the floor of 0";

  drain_fuel(kShip, 1500);
  EXPECT_EQ(anShipFuelsTable[kShip], -500);
  EXPECT_EQ(asShipMaximumSpeedArray[kShip], 42)
      << "the top speed follows at the next recalculation";

  anShipSpeed[kShip] = 0;
  approach_speed(kShip, 30 * 256);
  EXPECT_EQ(anShipSpeed[kShip], 819);
  start_collision_alert(kShip, 20);
  approach_speed(kShip, 30 * 256);
  EXPECT_EQ(anShipSpeed[kShip], 819 + 2 * 819) << "the step doubles while avoiding";
  approach_speed(kShip, 900);
  EXPECT_EQ(anShipSpeed[kShip], 900) << "a small difference is taken whole";
}

TEST_F(FlightModel, MatchRotationGoalEdges) {
  struct Case {
    const char* what;
    int16_t rate;
    int16_t goal;
    int32_t total;
    int32_t turn;
    int16_t newRate;
    int16_t newGoal;
  };
  const Case cases[] = {
      {"total 0 keeps the rate and consumes the goal", 3, 10, 0, 8, 3, 7},
      {"a goal of 190 is -170 before the step", 0, 190, 170, 8, -8, -162},
      {"at the goal with a step to spare", 1, 1, 5, 8, 1, 0},
      // At its goal the step is only 1, smaller than a goal of 2: the rate eases off.
      {"at the goal without a step to spare", 2, 2, 5, 8, 1, 1},
      {"the capacity is shared by the total", 0, 40, 80, 8, 4, 36},
      {"the step is at least 1", 0, 3, 1000, 8, 1, 2},
      {"braking toward a goal of 0", 5, 0, 5, 8, 0, 0},
      {"a negative goal is not crossed", -9, -4, 10, 8, -5, 0},
  };
  for (const Case& c : cases) {
    int16_t rate = c.rate;
    int16_t goal = c.goal;
    match_rotation_goal(&rate, &goal, c.total, c.turn);
    EXPECT_EQ(rate, c.newRate) << c.what;
    EXPECT_EQ(goal, c.newGoal) << c.what;
  }
}

TEST_F(FlightModel, RatesDecayByADegreeAFrame) {
  anObjPitchRot[kShip] = 1;
  anObjectYawRotation[kShip] = -5;
  rotate_object(kShip);
  EXPECT_EQ(anObjPitchRot[kShip], 0);
  EXPECT_EQ(anObjectYawRotation[kShip], -4);
  EXPECT_EQ(anObjectRollRotationList[kShip], 0);
  EXPECT_GT(aShipFwdVec[kShip].y, 0) << "pitched up by 1";
  EXPECT_GT(aShipFwdVec[kShip].x, 0) << "yawed right by 5";
}

// Pitch first, then yaw: pitching 90 puts the nose on +y and j on -z, and the yaw of 90 then
// turns the nose to -x and i onto +y. Yaw first would leave the nose on +y.
TEST_F(FlightModel, RotationRatesApplyPitchThenYaw) {
  init_ijk(kShip);
  anObjPitchRot[kShip] = 90;
  anObjectYawRotation[kShip] = 90;
  rotate_object(kShip);
  EXPECT_EQ(aShipFwdVec[kShip].x, -256);
  EXPECT_EQ(aShipFwdVec[kShip].y, 0);
  EXPECT_EQ(aShipUpVector[kShip].z, -256);
  EXPECT_EQ(aShipRightVector[kShip].y, 256);
  EXPECT_EQ(anObjPitchRot[kShip], 89);
  EXPECT_EQ(anObjectYawRotation[kShip], 89);
}

TEST_F(FlightModel, ANinetyDegreeYawGoalConvergesAndIsConsumed) {
  anYawTarget[kShip] = 90;
  int frames = 0;
  for (; frames < 40; ++frames) {
    rotate_object(kShip);
    rotate_object_to_goal(kShip);
    if (anYawTarget[kShip] == 0 && anObjectYawRotation[kShip] == 0) break;
  }
  EXPECT_EQ(frames, 12) << "eleven turns of 8 degrees and one of 2, then the rate stops";
  rotate_object(kShip);
  // The truncated sines make each 8-degree turn about 7.9 degrees: the nose ends some 2.5
  // degrees short of a quarter turn left.
  EXPECT_LE(aShipFwdVec[kShip].x, -254);
  EXPECT_NEAR(aShipFwdVec[kShip].z, 0, 12);
  EXPECT_EQ(anPitchGoal[kShip], 0);
  EXPECT_EQ(anObjPitchRot[kShip], 0);
}

TEST_F(FlightModel, AShipFromRestReachesTopSpeedInThePredictedFrames) {
  anShipFuelsTable[kShip] = 100000;
  recalc_max_velocity(kShip);
  celerate(kShip, 42 * 256);
  // Along the nose the change is one and a half times the acceleration per frame.
  const int32_t perFrame = MultiplyFixed(819, 256 + 512) >> 1;
  const int32_t predicted = (42 * 256 + perFrame - 1) / perFrame;
  int frames = 0;
  while (aShipVelocity[kShip].z != 42 * 256 && frames < 100) {
    accelerate_and_move_object(kShip);
    ++frames;
    if (frames == 1) {
      EXPECT_EQ(aShipVelocity[kShip].z, 1218);
    }
  }
  EXPECT_EQ(predicted, 9);
  EXPECT_EQ(frames, predicted);
  EXPECT_EQ(abShipExhaustHeatList[kShip], 2);
  EXPECT_EQ(aShipVelocity[kShip].x, 0);
  accelerate_and_move_object(kShip);
  EXPECT_EQ(aShipVelocity[kShip].z, 42 * 256) << "at speed the velocity holds";
}

TEST_F(FlightModel, AnAfterburnerBurstWithTimerOneEndsInTheSameFrame) {
  PlaceObject(kPlayerSlot, kSkarel, kSidePlayer, 0, 0, 0);
  anShipFuelsTable[kPlayerSlot] = 100000;
  recalc_max_velocity(kPlayerSlot);
  anShipSpeed[kPlayerSlot] = 10 * 256;
  aeSpecialManeuvers[kPlayerSlot] = kSpecialAfterburner;
  asShipAfterburnerTimer[kPlayerSlot] = 1;
  bAfterburnerSfxEnabled = 1;
  accelerate_and_move_object(kPlayerSlot);
  EXPECT_EQ(aeSpecialManeuvers[kPlayerSlot], kSpecialNone);
  EXPECT_EQ(bAfterburnerSfxEnabled, 0);
  EXPECT_EQ(anShipFuelsTable[kPlayerSlot], 100000) << "no burst fuel is burnt";
  EXPECT_EQ(vPlayerAccel.z, aShipVelocity[kPlayerSlot].z) << "one ordinary step toward 10 units";
  EXPECT_LT(aShipVelocity[kPlayerSlot].z, 10 * 256);

  aeSpecialManeuvers[kPlayerSlot] = kSpecialAfterburner;
  asShipAfterburnerTimer[kPlayerSlot] = 5;
  accelerate_and_move_object(kPlayerSlot);
  EXPECT_EQ(asShipAfterburnerTimer[kPlayerSlot], 4);
  EXPECT_EQ(anShipFuelsTable[kPlayerSlot], 100000 - 200);
  EXPECT_EQ(abShipExhaustHeatList[kPlayerSlot], 3);
}

TEST_F(FlightModel, StoppingCoastingAndTheLaunchPhase) {
  anShipFuelsTable[kShip] = 100000;
  recalc_max_velocity(kShip);
  anShipSpeed[kShip] = 500;
  aShipVelocity[kShip] = FixedVector{0, 300, 400};
  aeSpecialManeuvers[kShip] = kSpecialStopping;
  accelerate_and_move_object(kShip);
  EXPECT_EQ(anShipSpeed[kShip], 0);
  EXPECT_EQ(aeSpecialManeuvers[kShip], kSpecialNone);
  EXPECT_EQ(aShipVelocity[kShip].y, 0) << "the velocity is rescaled to the new speed";

  aeShipTacticArray[kShip] = 1;  // a missile just launched drifts
  aShipVelocity[kShip] = FixedVector{0, 0, 700};
  anShipSpeed[kShip] = 40 * 256;
  accelerate_and_move_object(kShip);
  EXPECT_EQ(aShipVelocity[kShip].z, 700);
  EXPECT_EQ(aShipPositionsArray[kShip].z, 700 + 0) << "position += velocity still";
}

TEST_F(FlightModel, AnImpulseThroughTheCentreOnlyMoves) {
  aShipVelocity[kShip] = FixedVector{0, 0, 0};
  const FixedVector centre{0, 0, 0};
  const FixedVector blow{125 * 256 * 4, 0, 0};
  apply_force_to_object(&centre, &blow, kShip);
  EXPECT_EQ(aShipVelocity[kShip].x, 4 * 256) << "P x 362 / (362 x mass)";
  EXPECT_EQ(anObjPitchRot[kShip], 0);
  EXPECT_EQ(anObjectYawRotation[kShip], 0);
  EXPECT_EQ(anObjectRollRotationList[kShip], 0);

  const FixedVector push{125 * 256 * 2, 0, 0};
  apply_force_to_objects_center(&push, kShip);
  EXPECT_EQ(aShipVelocity[kShip].x, 6 * 256);
}

// Kept on purpose: the change is worked out in the ship's frame and added to the world
// velocity without turning it back, so a turned ship is pushed along the wrong world axis.
TEST_F(FlightModel, AnImpulseIsAddedInTheShipsOwnAxes) {
  alter_yaw(90, kShip);  // forward is world -x, right world +z
  const FixedVector centre{0, 0, 0};
  const FixedVector blow{125 * 256 * 4, 0, 0};  // along world +x: straight onto the tail
  apply_force_to_object(&centre, &blow, kShip);
  EXPECT_EQ(aShipVelocity[kShip].x, 0);
  EXPECT_EQ(aShipVelocity[kShip].z, -4 * 256);
}

TEST_F(FlightModel, AnOffCentreBlowSpinsAndIsHeldToThirtyDegrees) {
  const FixedVector rim{256, 0, 0};
  const FixedVector blow{0, 0, 100000 * 256};
  rotational_acceleration(&rim, &blow, kShip);
  EXPECT_EQ(anObjectYawRotation[kShip], 30);
  EXPECT_EQ(anObjPitchRot[kShip], 0);
  EXPECT_EQ(aShipVelocity[kShip].z, 0) << "no velocity change";
}

// A spin resistance equal to the radius makes D = 256, so each rate gains its product
// difference / 65536. From the identity frame with F = (128, 64, 64) and P = (-1024, 4096,
// 2048): roll F.x P.y - F.y P.x = 2048 + 256 (9), yaw F.x P.z - F.z P.x = 1024 + 256 (5),
// pitch F.z P.y - F.y P.z = 1024 - 512 (2).
TEST_F(FlightModel, AnOffCentreImpulseSpinsEachAxisByItsOwnLeverArm) {
  asObjectCollisionRadius[kShip] = 100;
  asObjAfterburnerVelocities[kShip] = 100;
  const FixedVector at{128, 64, 64};
  const FixedVector blow{-1024, 4096, 2048};
  apply_force_to_object(&at, &blow, kShip);
  EXPECT_EQ(anObjectRollRotationList[kShip], 9);
  EXPECT_EQ(anObjectYawRotation[kShip], 5);
  EXPECT_EQ(anObjPitchRot[kShip], 2);
}

// One thrust step of the Skarel (acceleration 819) worked by hand. Along the nose the change is
// delta x min(a x 1.5 / |delta|, 1) with each quotient truncated: a brake (timer left) aims at
// zero with twice the acceleration, an afterburner at 42 x 2 + 40 units with twice it, and an
// alerted ship thrusts with at least 1,280.
TEST_F(FlightModel, OneThrustStepByState) {
  struct Case {
    const char* what;
    int32_t state;
    bool alerted;
    int32_t speed;     // set speed, x 256
    int32_t velocity;  // along the nose, x 256
    int32_t after;
  };
  const Case cases[] = {
      // 1638 x 1.5 / 2 (against the nose) / 5120 x 256 = 40: 5120 - 5120 x 40 / 256.
      {"brake", kSpecialBrake, false, 20 * 256, 20 * 256, 5120 - 800},
      // 1638 x 1.5 / 31744 x 256 = 19: 31744 x 19 / 256.
      {"afterburner", kSpecialAfterburner, false, 0, 0, 2356},
      // 1280 x 1.5 / 5120 x 256 = 96: 5120 x 96 / 256.
      {"alerted", kSpecialNone, true, 20 * 256, 0, 1920},
      // 819 x 1.5 / 5120 x 256 = 61: 5120 x 61 / 256.
      {"plain", kSpecialNone, false, 20 * 256, 0, 1220},
  };
  for (const Case& c : cases) {
    PlaceObject(kShip, kSkarel, kSideEnemy, 0, 0, 0);
    anShipFuelsTable[kShip] = 100000;
    aeSpecialManeuvers[kShip] = c.state;
    asShipAfterburnerTimer[kShip] = 10;
    anShipAlertFlags[kShip] = c.alerted ? kAlertAvoiding : 0;
    anShipSpeed[kShip] = c.speed;
    aShipVelocity[kShip] = FixedVector{0, 0, c.velocity};
    accelerate_and_move_object(kShip);
    EXPECT_EQ(aShipVelocity[kShip].z, c.after) << c.what;
    EXPECT_EQ(aShipVelocity[kShip].x, 0) << c.what;
    EXPECT_EQ(aeSpecialManeuvers[kShip], c.state) << c.what << ": the timer has not run out";
  }
  anShipAlertFlags[kShip] = 0;
}

TEST_F(FlightModel, LostControlByRatioAndSkill) {
  anObjPitchRot[kShip] = 30;
  anObjectYawRotation[kShip] = 30;
  anObjectRollRotationList[kShip] = 30;  // 90 / 25 = ratio 3
  aiPilotLevel[kShip] = 0;               // skill 2
  std::srand(99);
  const int32_t draw = std::rand() % 4;
  const int32_t counter = 5 + std::rand() % 7;
  std::srand(99);
  check_for_lost_control(kShip);
  if (draw >= 2) {
    EXPECT_EQ(aeSpecialManeuvers[kShip], kSpecialOutOfControl);
    EXPECT_EQ(asObjectCounterArray[kShip], counter);
  } else {
    EXPECT_EQ(aeSpecialManeuvers[kShip], kSpecialNone);
  }

  aeSpecialManeuvers[kShip] = kSpecialBreakingUp;
  check_for_lost_control(kShip);
  EXPECT_EQ(aeSpecialManeuvers[kShip], kSpecialBreakingUp);
}

// Mended: a type whose rates sum to 0 divided by zero; its ratio now counts as 0 and passes
// without a draw.
TEST_F(FlightModel, ATypeThatCannotTurnNeverLosesControl) {
  SetObjectTypeField(kSkarel, kOtYawRate, 0);
  SetObjectTypeField(kSkarel, kOtPitchRate, 0);
  SetObjectTypeField(kSkarel, kOtRollRate, 0);
  anObjPitchRot[kShip] = 30;
  std::srand(5);
  const int32_t next = std::rand();
  std::srand(5);
  check_for_lost_control(kShip);
  EXPECT_EQ(aeSpecialManeuvers[kShip], kSpecialNone);
  EXPECT_EQ(std::rand(), next) << "no random number is drawn";
}

TEST_F(FlightModel, RegainingControl) {
  aeSpecialManeuvers[kShip] = kSpecialOutOfControl;
  asObjectCounterArray[kShip] = 3;
  anYawTarget[kShip] = 40;
  rotate_object_to_goal(kShip);
  EXPECT_EQ(aeSpecialManeuvers[kShip], kSpecialOutOfControl);
  EXPECT_EQ(anObjectYawRotation[kShip], 0) << "no steering while out of control";

  start_collision_alert(kShip, 30);  // an alert ends it at once; the ship steers again
  aeSpecialManeuvers[kShip] = kSpecialOutOfControl;
  anYawTarget[kShip] = 40;
  rotate_object_to_goal(kShip);
  EXPECT_EQ(aeSpecialManeuvers[kShip], kSpecialNone);
  EXPECT_GT(anObjectYawRotation[kShip], 0);

  clear_alert(kShip);
  aeSpecialManeuvers[kShip] = kSpecialOutOfControl;
  asObjectCounterArray[kShip] = -1;
  aiPilotLevel[kShip] = 17;  // skill 7 against a draw of 0..7
  std::srand(3);
  const bool passes = std::rand() % 8 < 7;
  std::srand(3);
  rotate_object_to_goal(kShip);
  EXPECT_EQ(aeSpecialManeuvers[kShip], passes ? kSpecialNone : kSpecialOutOfControl);
  asObjectCounterArray[kShip] = 2;
  aeSpecialManeuvers[kShip] = kSpecialOutOfControl;
  std::srand(3);
  rotate_object_to_goal(kShip);
  EXPECT_EQ(aeSpecialManeuvers[kShip], kSpecialOutOfControl) << "only a run-out counter";
}

struct Snapshot {
  std::vector<int32_t> values;
};

Snapshot RunSeededFlight(unsigned seed) {
  ResetFlightKernel(seed);
  for (int16_t ship = 1; ship <= 9; ++ship) {
    PlaceObject(ship, RandomBelowOrEqual(13), ship % 2, RandomInRange(-3000, 3000),
                RandomInRange(-3000, 3000), RandomInRange(-3000, 3000));
    anShipSpeed[ship] = RandomBelowOrEqual(20) * 256;
  }
  for (int frame = 0; frame < 200; ++frame) {
    for (int16_t ship = 1; ship <= 9; ++ship) {
      if (RandomBelowOrEqual(9) == 0) {
        anYawTarget[ship] = static_cast<int16_t>(signed_random(180));
        anPitchGoal[ship] = static_cast<int16_t>(signed_random(90));
      }
      if (RandomBelowOrEqual(29) == 0) {
        FixedVector direction;
        FixedVector blow;
        FillFixedVectorWithRandomComponents(1, &direction);
        FillFixedVectorWithRandomComponents(400, &blow);
        apply_force_to_object(&direction, &blow, ship);
      }
      rotate_object(ship);
      rotate_object_to_goal(ship);
    }
    for (int16_t ship = 1; ship <= 9; ++ship) accelerate_and_move_object(ship);
  }
  Snapshot snapshot;
  for (int16_t ship = 1; ship <= 9; ++ship) {
    for (const FixedVector* v : {&aShipPositionsArray[ship], &aShipVelocity[ship],
                                 &aShipFwdVec[ship], &aShipUpVector[ship]}) {
      snapshot.values.insert(snapshot.values.end(), {v->x, v->y, v->z});
    }
    snapshot.values.insert(snapshot.values.end(),
                           {anShipSpeed[ship], aeSpecialManeuvers[ship], anObjPitchRot[ship],
                            anObjectYawRotation[ship], anYawTarget[ship], anPitchGoal[ship]});
  }
  return snapshot;
}

TEST_F(FlightModel, ASeededFlightReplaysExactly) {
  const Snapshot first = RunSeededFlight(31337);
  const Snapshot second = RunSeededFlight(31337);
  ASSERT_EQ(first.values.size(), second.values.size());
  for (size_t n = 0; n < first.values.size(); ++n) {
    EXPECT_EQ(first.values[n], second.values[n]) << "field " << n;
  }
  const Snapshot other = RunSeededFlight(31338);
  EXPECT_NE(first.values, other.values) << "another seed flies another flight";
}

}  // namespace
