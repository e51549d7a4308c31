// Tests of distances, facing, rotation goals and the collision test.
#include "game/flight/pointing.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "fixtures/flight_world.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"

namespace {

using zv_fixtures::PlaceObject;
using zv_fixtures::ResetFlightKernel;
using zv_fixtures::Units;

// Each test places ships at known positions in a reset world, calls the geometry routines, and
// checks both the returned value and the shared results left behind, such as vToTgt, nTgtRange and
// the yaw and pitch goals. Distances come back in whole units while vectors hold 256 to the unit,
// and a normalized vector is 256 long. Facing values read 100 for dead ahead and -100 for directly
// away. Because the results are globals that later calls overwrite, they have to be checked before
// the next call that sets them.
constexpr int32_t kSkarel = 0;      // fighter, radius 100
constexpr int32_t kUlvarn = 1;      // fighter, radius 120
constexpr int32_t kArdentGale = 8;  // capital ship, radius 700
constexpr int32_t kGirder = 41;     // debris, class 6

class Pointing : public ::testing::Test {
 protected:
  void SetUp() override { ResetFlightKernel(); }
};

TEST_F(Pointing, FightersTouchAtHalfTheirRadiiOthersAtTheSum) {
  struct Case {
    const char* pair;
    int32_t otherType;
    int32_t distance;
    int16_t hit;
  };
  // Two fighters of radius 100 touch at 100 / 2 + 100 / 2 = 100, and a fighter and the capital
  // ship at 100 + 700 = 800. Both limits are inclusive, so one unit more is a miss.
  const Case cases[] = {
      {"two fighters at 100", kSkarel, 100, 2},
      {"two fighters at 101", kSkarel, 101, kNoSlot},
      {"fighter and capital ship at 800", kArdentGale, 800, 2},
      {"fighter and capital ship at 801", kArdentGale, 801, kNoSlot},
  };
  for (const Case& c : cases) {
    ResetFlightKernel();
    PlaceObject(1, kSkarel, kSidePlayer, 0, 0, 0);
    PlaceObject(2, c.otherType, kSideEnemy, c.distance, 0, 0);
    EXPECT_EQ(check_for_collision(1), c.hit) << c.pair;
  }
  // The last case was a miss, yet its vector was still written. The delta belongs to a hit only
  // when the returned slot says so.
  EXPECT_EQ(vCollisionDelta.x, 801 * 256) << "the last vector tested stays";
}

TEST_F(Pointing, CollisionTestSkipsItselfLowClassesAndTheEye) {
  PlaceObject(3, kSkarel, kSidePlayer, 0, 0, 0);
  PlaceObject(12, kGirder, kSideNone, 0, 0, 0);  // debris does not collide
  // The eye slot gets a fighter's class and radius, so that a miss comes from skipping the slot
  // and not from its class or size.
  aeObjectClass[kEyeSlot] = kClassFighter;       // nor is the eye ever tested
  asObjectCollisionRadius[kEyeSlot] = 100;
  EXPECT_EQ(check_for_collision(3), kNoSlot);
  // Slot 5 is filled before slot 4, so the order of placing cannot explain the answer. At 40 and
  // 30 units both are inside the touching distance of 100.
  PlaceObject(5, kSkarel, kSideEnemy, 0, 0, 40);
  PlaceObject(4, kSkarel, kSideEnemy, 0, 30, 0);
  EXPECT_EQ(check_for_collision(3), 4) << "the lowest slot touching wins";
  EXPECT_EQ(vCollisionDelta.y, 30 * 256) << "from the object tested to the one it touches";
}

TEST_F(Pointing, DistancesTakeRadiiOffOnceOrTwice) {
  PlaceObject(1, kSkarel, kSidePlayer, 0, 0, 0);
  PlaceObject(2, kUlvarn, kSideEnemy, 0, 0, 1000);
  const FixedVector p = Units(1000, 0, 0);
  // Only the returned distance is shortened by the radius, 1000 - 100. The shared vector keeps the
  // full span from centre to centre.
  EXPECT_EQ(distance_from_point(1, &p), 900);
  EXPECT_EQ(vToTgt.x, 1000 * 256);
  EXPECT_EQ(distance_from_object(1, 2), 1000 - 100 - 120);
  EXPECT_EQ(vToTgt.z, 1000 * 256);

  // This routine takes the asker's radius off twice, 1000 - 2 x 100 = 800, where
  // distance_from_point takes it off once. The point lies on +x while the ship faces +z, so the
  // facing is 0.
  get_facing_range_from_point(1, &p);
  EXPECT_EQ(nTgtRange, 800) << "twice the asker's radius";
  EXPECT_EQ(vNormalizedToTarget.x, 256);
  EXPECT_EQ(nFacingToTargetValue, 0);

  // The asker's radius counts twice and the target's once, which gives 680. Both ships face +z, so
  // the target is dead ahead of the asker.
  get_facing_range_from_object(1, 2);
  EXPECT_EQ(nTgtRange, 1000 - 200 - 120);
  EXPECT_EQ(nFacingToTargetValue, 100);
  EXPECT_EQ(nTargetFacingValue, -100) << "the target faces away";
  EXPECT_EQ(vNormalizedToTarget.z, -256) << "now from the target back to the asker";

  const FixedVector a = Units(0, 0, 0);
  const FixedVector far = Units(40000, 0, 0);
  // 40000 units do not fit the 16-bit range, so the distance stops at 32767 instead of wrapping to
  // a negative number.
  EXPECT_EQ(distance_between_points(&a, &far), 32767);
  EXPECT_EQ(IsPointWithinRange(&a, &p, 1000), 1);
  EXPECT_EQ(IsPointWithinRange(&a, &p, 999), 0);
}

TEST_F(Pointing, FacingRoundsDown) {
  PlaceObject(1, kSkarel, kSidePlayer, 0, 0, 0);
  // Just behind abeam: the unit vector's z is -2, 2 x 100 / 256 = 0.78 below zero.
  const FixedVector p{100 * 256, 0, -256};
  // A recognisable value goes in first, so that a write to the shared vector would show.
  vToTgt = FixedVector{1, 2, 3};
  // -0.78 rounds down to -1. Cutting off the fraction would give 0 and make a point slightly
  // behind look exactly abeam.
  EXPECT_EQ(facing_to_object(1, &p), -1);
  EXPECT_EQ(nFacingToTargetValue, -1);
  EXPECT_EQ(vToTgt.x, 1) << "facing_to_object leaves the shared vector";
}

TEST_F(Pointing, RotationGoalsByModeAndDirection) {
  struct Case {
    const char* where;
    int32_t mode;
    FixedVector v;
    int16_t yaw;
    int16_t pitch;
    int32_t tolerance = 0;
  };
  // Mode 1 turns by yaw, up to half a circle. Mode 0 reaches a point behind by pitching past 90
  // degrees. For "right behind" the yaw is 44 to the left, because the half loop after it reverses
  // the nose and brings it round to the right.
  const Case cases[] = {
      {"right, mode 1", 1, Units(100, 0, 0), -90, 0},  // turn right: negative yaw
      {"left, mode 1", 1, Units(-100, 0, 0), 90, 0},
      {"above ahead, mode 1", 1, Units(0, 100, 100), 0, 45},  // nose up: positive pitch
      {"behind, mode 1", 1, Units(0, 0, -100), -180, 0},
      {"ahead, mode 0", 0, Units(0, 0, 100), 0, 0},
      {"behind, mode 0", 0, Units(0, 0, -100), 0, 180},  // pitches over into a loop
      {"right behind, mode 0", 0, Units(100, 0, -100), 44, 180},
      // The loop goes over the top even for a target below: -(180 + 44) wraps to 136.
      {"below behind, mode 0", 0, Units(0, -100, -100), 0, 136},
      // Mode 1 takes the tolerance off the horizontal angle only: acos(181 / 256) is 45, less
      // 10.
      {"right ahead, mode 1, tolerance 10", 1, Units(100, 0, 100), -35, 0, 10},
      // Mode 0 takes it off the pitch only: h = asin(181 / 256) = 44, e = asin(147 / 256) =
      // 35, and -35 moves toward zero by 10.
      {"right above ahead, mode 0, tolerance 10", 0, Units(100, 100, 100), -44, 25, 10},
  };
  for (const Case& c : cases) {
    ResetFlightKernel();
    PlaceObject(1, kSkarel, kSidePlayer, 0, 0, 0);
    // No case expects 7, so a goal that was not written would be noticed.
    int16_t yaw = 7;
    int16_t pitch = 7;
    EXPECT_EQ(set_ship_rotation_goals(1, c.tolerance, &c.v, c.mode, &yaw, &pitch), 0) << c.where;
    EXPECT_EQ(yaw, c.yaw) << c.where;
    EXPECT_EQ(pitch, c.pitch) << c.where;
  }
}

TEST_F(Pointing, AZeroDirectionLeavesTheGoals) {
  PlaceObject(1, kSkarel, kSidePlayer, 10, 10, 10);
  anYawTarget[1] = 12;
  anPitchGoal[1] = -4;
  // The point is the ship's own position, so the direction has no length and no angle follows from
  // it. The calls return 1, and the goals set above must survive in both pointing modes.
  const FixedVector here = Units(10, 10, 10);
  for (uint8_t mode : {0, 1}) {
    acShipPointingModeList[1] = mode;
    EXPECT_EQ(point_ship_at_point(1, &here), 1) << "mode " << int{mode};
    EXPECT_EQ(point_perpendicular_to_point(1, &here), 1) << "mode " << int{mode};
    EXPECT_EQ(anYawTarget[1], 12);
    EXPECT_EQ(anPitchGoal[1], -4);
  }
  EXPECT_EQ(point_parallel(1, kNoSlot), 1);
  EXPECT_EQ(anYawTarget[1], 12);
}

TEST_F(Pointing, PointingOrders) {
  PlaceObject(1, kSkarel, kSidePlayer, 0, 0, 500);
  PlaceObject(2, kUlvarn, kSideEnemy, 0, 0, 1000);  // radius 120, facing +z

  const FixedVector right = Units(100, 0, 500);
  const FixedVector toTheRight = Units(100, 0, 0);
  // point_ship takes a direction, whereas the point_..._to_point calls take a place in space. From
  // (0, 0, 500) both values name the same heading.
  EXPECT_EQ(point_ship(1, 10, &toTheRight), 0);
  EXPECT_EQ(anYawTarget[1], -80) << "the tolerance takes 10 degrees off the yaw";
  point_perpendicular_to_point(1, &right);
  EXPECT_EQ(anYawTarget[1], 0) << "-90 moved 90 toward zero: the point lies abeam";
  const FixedVector aheadRight = Units(100, 0, 600);
  // The 90 degrees are not stopped at zero: -45 + 90 = 45. With the nose 45 to the left, the point
  // lies abeam on the right.
  point_perpendicular_to_point(1, &aheadRight);
  EXPECT_EQ(anYawTarget[1], 45);

  point_ship_behind_object(1, 2);  // 620 behind the target: (0, 0, 380), behind us
  EXPECT_EQ(anYawTarget[1], -180);
  alter_yaw(180, 2);
  point_ship_behind_object(1, 2);  // the target turned: now (0, 0, 1620), ahead
  EXPECT_EQ(anYawTarget[1], 0);
  EXPECT_EQ(anPitchGoal[1], 0);

  // The target was turned round above. Its frame is set upright and facing +z again before its up
  // vector is used.
  init_ijk(2);
  point_ship_below_object(1, 2);  // along the target's up vector: above and ahead
  EXPECT_GT(anPitchGoal[1], 0);

  point_capital_ship_at_object(1, 2);  // straight away from the target
  EXPECT_EQ(anYawTarget[1], -180);
  point_ship_at_object(1, 2);
  EXPECT_EQ(anYawTarget[1], 0);

  // A positive yaw turns left, from +z to -x. The asker still faces +z, so it needs the same 90 to
  // fly parallel.
  alter_yaw(90, 2);  // the target now heads for -x
  point_parallel(1, 2);
  EXPECT_EQ(anYawTarget[1], 90);
}

TEST_F(Pointing, RollToMatchAnotherFrame) {
  init_ijk(1);
  init_ijk(2);
  EXPECT_EQ(match_roll_orientation(1, 2), 0);
  alter_roll(90, 2);
  EXPECT_EQ(match_roll_orientation(1, 2), 90);
  alter_roll(90, 1);
  EXPECT_EQ(match_roll_orientation(1, 2), 0) << "rolling by the answer matches the frames";
  // Both frames start afresh, because ship 1 was rolled above. The answer is signed: it is the
  // roll ship 1 has to make.
  init_ijk(2);
  alter_roll(-90, 2);
  init_ijk(1);
  EXPECT_EQ(match_roll_orientation(1, 2), -90);
}

}  // namespace
