// Tests of the camera and the star field: view set-ups, the per-frame eye rules, refusals and
// returns to the front view, and the re-placing of stars and dust.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "fixtures/flight_world.h"
#include "fixtures/vector_match.h"
#include "game/flight/camera.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/runtime/fixed_math.h"

namespace {

using zv_fixtures::PlaceObject;
using zv_fixtures::SameVector;
using zv_fixtures::Units;

// Object type numbers for PlaceObject. The type decides which outside view is used: the same chase
// request ends in an orbit when its object is of type 8.
constexpr int32_t kFighter = 1;
constexpr int32_t kCarrier = 8;

// The flight state is global, so each test starts from a reset kernel and then places its own
// player. The player has a position, a velocity and a yaw of 30, which keep its values apart from
// zeros and the world's axes: an eye left at such defaults would not match it.
class Camera : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel();
    PlaceObject(kPlayerSlot, kFighter, 0, 100, 200, 300);
    aShipVelocity[kPlayerSlot] = Units(0, 0, 7);
    alter_yaw(30, kPlayerSlot);
  }
};

TEST_F(Camera, CockpitViewsLookOutOfThePlayersShip) {
  new_view(kViewFront, 0);
  EXPECT_TRUE(SameVector(aShipPositionsArray[kEyeSlot], aShipPositionsArray[kPlayerSlot]));
  EXPECT_TRUE(SameVector(aShipVelocity[kEyeSlot], aShipVelocity[kPlayerSlot]));
  EXPECT_TRUE(SameVector(aShipFwdVec[kEyeSlot], aShipFwdVec[kPlayerSlot]));

  new_view(kViewRight, 0);
  EXPECT_TRUE(SameVector(aShipFwdVec[kEyeSlot], aShipRightVector[kPlayerSlot]));
  // The right view is a quarter turn about the up axis: the player's right becomes the eye's
  // forward, and the player's backward direction becomes the eye's right. The axis is copied
  // before it is negated, so the player's own frame stays as it was, and the rear view below uses
  // the same vector.
  FixedVector back = aShipFwdVec[kPlayerSlot];
  negate_vector(&back);
  EXPECT_TRUE(SameVector(aShipRightVector[kEyeSlot], back));

  new_view(kViewRear, 0);
  EXPECT_TRUE(SameVector(aShipFwdVec[kEyeSlot], back));
  EXPECT_TRUE(SameVector(aShipUpVector[kEyeSlot], aShipUpVector[kPlayerSlot]));
  EXPECT_EQ(asObjectCollisionRadius[kEyeSlot], asObjectCollisionRadius[kPlayerSlot]);
}

TEST_F(Camera, TheChaseKeyTogglesTheCloseChaseAndACapitalShipIsOrbited) {
  // The first request enters the chase with the flag at 0; repeating it while already in the chase
  // flips the flag, to 1 and then back to 0.
  new_view(kViewChase, 0);
  EXPECT_EQ(nCameraViewMode, kViewChase);
  EXPECT_EQ(bAlternateChaseView, 0);
  new_view(kViewChase, 0);
  EXPECT_EQ(bAlternateChaseView, 1);
  new_view(kViewChase, 0);
  EXPECT_EQ(bAlternateChaseView, 0);

  PlaceObject(3, kCarrier, 0, 0, 0, 9000);
  force_view(kViewChase, 3);
  EXPECT_EQ(nCameraViewMode, kViewOrbit);
  // The orbit eye stands the view distance back from the object along the eye's own forward axis.
  // The same fixed-point routines build the expected point, so an exact comparison is possible.
  FixedVector expected = aShipPositionsArray[3];
  FixedVector step;
  ScaleFixedVector(&aShipFwdVec[kEyeSlot], nCapitalShipViewDistance, &step);
  SubtractFixedVectors(&expected, &step, &expected);
  EXPECT_TRUE(SameVector(aShipPositionsArray[kEyeSlot], expected));
}

TEST_F(Camera, TheChaseCameraClosesInOnItsTarget) {
  new_view(kViewChase, 0);
  const FixedVector start = aShipPositionsArray[kEyeSlot];
  FixedVector behind = aShipPositionsArray[kPlayerSlot];
  FixedVector step;
  // Positions hold 256 steps to a unit, so -700 * 256 puts the point 700 units behind the player.
  // The strict comparison below needs an eye that starts away from that point.
  ScaleFixedVector(&aShipFwdVec[kPlayerSlot], -700 * 256, &step);
  AddFixedVectors(&behind, &step, &behind);
  set_eye_direction_and_position();
  FixedVector before;
  FixedVector after;
  SubtractFixedVectors(&behind, &start, &before);
  SubtractFixedVectors(&behind, &aShipPositionsArray[kEyeSlot], &after);
  EXPECT_LT(Vector_magnitude(&after), Vector_magnitude(&before)) << "a 25th of the way a frame";
}

TEST_F(Camera, TheMissileViewNeedsAMissileAndReturnsWhenItIsGone) {
  // Starting from a known view shows that a refused request leaves the mode alone.
  new_view(kViewFront, 0);
  new_view(kViewFollowMissile, 0);
  EXPECT_EQ(nCameraViewMode, kViewFront) << "no missile: refused";

  PlaceObject(4, 29, 0, 0, 0, 2000);
  nExternalViewShip = 4;
  new_view(kViewFollowMissile, 4);
  EXPECT_EQ(nCameraViewMode, kViewFollowMissile);
  remove_object(4);
  // The view outlives its missile by twenty frames: calls 1 to 20 keep the mode, and the single
  // call after the loop is the one that changes it.
  for (int frame = 1; frame <= 20; ++frame) {
    set_eye_direction_and_position();
    EXPECT_EQ(nCameraViewMode, kViewFollowMissile) << "frame " << frame;
  }
  set_eye_direction_and_position();
  EXPECT_EQ(nCameraViewMode, kViewFront) << "the 21st frame without it";
}

TEST_F(Camera, TheTargetViewNeedsALockedTarget) {
  new_view(kViewTarget, 0);
  EXPECT_EQ(nCameraViewMode, kViewFront) << "without a target it returns at once";

  PlaceObject(5, kFighter, 1, 0, 0, 8000);
  acShipTargetTable[kPlayerSlot] = 5;
  new_view(kViewTarget, 0);
  EXPECT_EQ(nCameraViewMode, kViewTarget);
  FixedVector toTarget;
  SubtractFixedVectors(&aShipPositionsArray[5], &aShipPositionsArray[kEyeSlot], &toTarget);
  // A positive dot product means the target lies less than 90 degrees from the eye's forward axis;
  // it does not ask for exact centring.
  EXPECT_GT(dot_product(&toTarget, &aShipFwdVec[kEyeSlot]), 0) << "it looks at the target";
}

TEST_F(Camera, TheFleetOverviewFramesTheShips) {
  PlaceObject(2, kFighter, 1, 4000, 0, 300);
  new_view(kViewFleetOverview, 0);
  EXPECT_EQ(nCameraViewMode, kViewFleetOverview);
  // Each coordinate is halved before the addition, which keeps the sum within int32_t for far-off
  // positions.
  FixedVector centre{(aShipPositionsArray[0].x / 2 + aShipPositionsArray[2].x / 2),
                     (aShipPositionsArray[0].y / 2 + aShipPositionsArray[2].y / 2),
                     (aShipPositionsArray[0].z / 2 + aShipPositionsArray[2].z / 2)};
  FixedVector toCentre;
  SubtractFixedVectors(&centre, &aShipPositionsArray[kEyeSlot], &toCentre);
  EXPECT_GT(dot_product(&toCentre, &aShipFwdVec[kEyeSlot]), 0);
  EXPECT_TRUE(SameVector(aShipVelocity[kEyeSlot], FixedVector{0, 0, 0}));
}

// Mended: the player alone in its start frame (the world's axes) framed the point 400, 400, 400
// units out along the overview's roll hint, and the eye had no right or up axis, so that every
// object was drawn in the middle of the view. The eye has its frame; from 2,050 units beyond
// the point, 534 across, it sees the player, 693 out from the point, 6.9 degrees off it.
TEST_F(Camera, TheFleetOverviewOfAPlayerAloneInItsStartFrameHasAFrame) {
  // Puts the player back on the world's axes, undoing the fixture's yaw, which would otherwise
  // hide the case under test.
  init_ijk(kPlayerSlot);
  aShipPositionsArray[kPlayerSlot] = FixedVector{0, 0, 0};
  new_view(kViewFleetOverview, 0);
  const FixedVector axes[3] = {aShipRightVector[kEyeSlot], aShipUpVector[kEyeSlot], aShipFwdVec[kEyeSlot]};
  // Unit length is 256 here. The length check has to stand beside the right-angle check, because
  // an axis of all zeros would pass the latter.
  for (const FixedVector& a : axes) EXPECT_NEAR(Vector_magnitude(&a), 256, 3);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(dot_product(&axes[i], &axes[(i + 1) % 3]), 0, 3);
  // The cosine of the angle between the eye's forward axis and the way from the eye to p.
  const auto cosine = [](const FixedVector& p) {
    FixedVector to;
    SubtractFixedVectors(&p, &aShipPositionsArray[kEyeSlot], &to);
    const FixedVector& f = aShipFwdVec[kEyeSlot];
    // Doubles avoid the rounding of fixed-point products, which would count against tolerances
    // this narrow.
    const double dot = 1.0 * to.x * f.x + 1.0 * to.y * f.y + 1.0 * to.z * f.z;
    return dot / (std::hypot(to.x, to.y, to.z) * std::hypot(f.x, f.y, f.z));
  };
  // A cosine of 0.9998 allows a little over one degree of error.
  EXPECT_GT(cosine(Units(400, 400, 400)), 0.9998) << "it looks at the point";
  // The tolerance accepts about 6.6 to 7.2 degrees. A player drawn in the middle would give a
  // cosine of 1 and fail.
  EXPECT_NEAR(cosine(aShipPositionsArray[kPlayerSlot]), 0.99279, 0.0006) << "the player 6.9 degrees off the middle";
}

TEST_F(Camera, StarsAreNotReplacedWhileThePlayerFliesStraight) {
  new_view(kViewFront, 0);
  for (int16_t slot = kFirstDustSlot; slot <= 48; ++slot) {
    EXPECT_NE(aeObjectClass[slot], kClassFree) << slot;
  }
  EXPECT_EQ(aeObjectClass[42], kClassFarStar);
  EXPECT_EQ(aeObjectClass[34], kClassDust);
  // Marks the whole field as on screen, then only slot 44 as off it, so that slot 44 is the one
  // with a reason to be moved.
  for (int16_t slot = kFirstDustSlot; slot <= 48; ++slot) asObjectScreenXList[slot] = 0;
  asObjectScreenXList[44] = kOffScreen;
  const FixedVector star = aShipPositionsArray[44];
  for (int frame = 0; frame < 40; ++frame) update_star_field();
  EXPECT_TRUE(SameVector(aShipPositionsArray[44], star)) << "not turning: left where it is";

  // Only the yaw rate is set; no world update runs, so the player's axes stay put and the rate
  // alone must count as turning. The loop stops at the first move and gives up after 40 frames.
  anObjectYawRotation[kPlayerSlot] = 3;
  for (int frame = 0; frame < 40 && SameVector(aShipPositionsArray[44], star); ++frame) {
    update_star_field();
  }
  EXPECT_FALSE(SameVector(aShipPositionsArray[44], star)) << "turning brings it back ahead";
}

TEST_F(Camera, AtMostOneStarFieldObjectIsReplacedPerFrame) {
  new_view(kViewFront, 0);
  for (int16_t slot = kFirstDustSlot; slot <= 48; ++slot) asObjectScreenXList[slot] = kOffScreen;
  // The fifteen entries must span the same slots as the loop above, up to 48, so the size has to
  // follow kFirstDustSlot if that changes.
  FixedVector before[15];
  for (int i = 0; i < 15; ++i) before[i] = aShipPositionsArray[kFirstDustSlot + i];
  update_star_field();
  int moved = 0;
  for (int i = 0; i < 15; ++i) {
    if (!SameVector(before[i], aShipPositionsArray[kFirstDustSlot + i])) ++moved;
  }
  // This is an upper limit, so a frame that moves nothing passes too.
  EXPECT_LE(moved, 1);
}

}  // namespace
