// Tests of the orientation frames: rotation senses, orthonormality under long rotation runs,
// frame transforms, pointing and placements along a frame.
#include "game/flight/orientation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "fixtures/flight_world.h"
#include "fixtures/vector_match.h"
#include "game/flight/object_world.h"
#include "game/flight/vectors.h"
#include "game/runtime/fixed_math.h"
#include "game/runtime/random.h"

namespace {

using zv_fixtures::ResetFlightKernel;
using zv_fixtures::SameVector;
using zv_fixtures::Units;

// Each test starts with slot 3 in the identity frame: right is +x, up is +y, forward is +z, each
// of length 256, which stands for 1.0. The frame is set after the kernel reset, which could
// otherwise overwrite it.
class Orientation : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFlightKernel();
    init_ijk(kSlot);
  }
  static constexpr int16_t kSlot = 3;
};

TEST_F(Orientation, QuarterTurnsOfTheIdentityFrame) {
  struct Case {
    const char* turn;
    void (*alter)(int32_t, int16_t);
    FixedVector i;
    FixedVector j;
    FixedVector k;
  };
  const Case cases[] = {
      // Yaw +90 turns the nose to -x (left) and i to +z.
      {"yaw", alter_yaw, {0, 0, 256}, {0, 256, 0}, {-256, 0, 0}},
      // Pitch +90 turns the nose up.
      {"pitch", alter_pitch, {256, 0, 0}, {0, 0, -256}, {0, 256, 0}},
      {"roll", alter_roll, {0, -256, 0}, {256, 0, 0}, {0, 0, 256}},
  };
  for (const Case& c : cases) {
    // Turns add to the current frame, so each case begins again from the identity. Otherwise the
    // pitch case would start from the yawed frame and its expected axes would be wrong.
    init_ijk(kSlot);
    c.alter(90, kSlot);
    EXPECT_TRUE(SameVector(aShipRightVector[kSlot], c.i)) << c.turn << " i";
    EXPECT_TRUE(SameVector(aShipUpVector[kSlot], c.j)) << c.turn << " j";
    EXPECT_TRUE(SameVector(aShipFwdVec[kSlot], c.k)) << c.turn << " k";
  }
}

TEST_F(Orientation, FramesStayOrthonormalOverTenThousandSeededRotations) {
  // A fixed seed repeats the same run, so the rotation number in a failure message can be reached
  // again in a debugger.
  std::srand(20240607);
  int32_t worstLength = 0;
  int32_t worstDot = 0;
  // Every rotation starts from the result of the one before, so rounding errors would pile up over
  // the run if the frame were not squared up again along the way.
  for (int n = 0; n < 10000; ++n) {
    const int32_t degrees = RandomInRange(-30, 30);
    switch (RandomBelow(3)) {
      case 0:
        alter_pitch(degrees, kSlot);
        break;
      case 1:
        alter_yaw(degrees, kSlot);
        break;
      default:
        alter_roll(degrees, kSlot);
        break;
    }
    const FixedVector& i = aShipRightVector[kSlot];
    const FixedVector& j = aShipUpVector[kSlot];
    const FixedVector& k = aShipFwdVec[kSlot];
    for (const FixedVector* axis : {&i, &j, &k}) {
      // Lengths are measured against 256, so the limit of 2 allows an error of under one per cent.
      // The dot products of the three pairs would be 0 for exactly square axes.
      worstLength = MaxInt(worstLength, AbsInt(Vector_magnitude(axis) - 256));
    }
    worstDot = MaxInt(worstDot, AbsInt(dot_product(&i, &j)));
    worstDot = MaxInt(worstDot, AbsInt(dot_product(&j, &k)));
    worstDot = MaxInt(worstDot, AbsInt(dot_product(&k, &i)));
    ASSERT_LE(worstLength, 2) << "after rotation " << n;
    ASSERT_LE(worstDot, 3) << "after rotation " << n;  // 3/256: under a degree off square
  }
}

// Worked by hand from a skewed frame, j = (0, 256, 0) and k = (0, 128, 128): i = j x k =
// (128, 0, 0); j = k x i with that unnormalised i = (0, 64, -64), of length 90, so each 64
// becomes 64 x 256 / 90 = 182; k has length 181 and each 128 becomes 181. Normalising i first
// would build j from (256, 0, 0) and give (0, 181, -181).
TEST_F(Orientation, TheReorthonormalisationBuildsJFromTheUnnormalisedI) {
  // The right vector starts as zero to show that it is rebuilt from the other two and that its old
  // value plays no part.
  aShipRightVector[kSlot] = FixedVector{0, 0, 0};
  aShipUpVector[kSlot] = FixedVector{0, 256, 0};
  aShipFwdVec[kSlot] = FixedVector{0, 128, 128};
  fix_objects_ijk(kSlot);
  EXPECT_TRUE(SameVector(aShipRightVector[kSlot], {256, 0, 0}));
  EXPECT_TRUE(SameVector(aShipUpVector[kSlot], {0, 182, -182}));
  EXPECT_TRUE(SameVector(aShipFwdVec[kSlot], {0, 181, 181}));
}

TEST_F(Orientation, TransformToTheObjectsFrame) {
  // Forward is now (-1, 0, 0). The local z is the dot product of the vector with forward, (-10) x
  // (-1) = 10, while a yaw leaves the up component as it was.
  alter_yaw(90, kSlot);
  const FixedVector left = Units(-10, 0, 0);
  FixedVector local;
  transform_to_objects_frame(&left, &local, kSlot);
  EXPECT_TRUE(SameVector(local, Units(0, 0, 10))) << "after a left turn, world -x is ahead";
  const FixedVector up = Units(0, 4, 0);
  transform_to_objects_frame(&up, &local, kSlot);
  EXPECT_TRUE(SameVector(local, Units(0, 4, 0)));
}

TEST_F(Orientation, PointAtKeepsTheUpDirection) {
  aShipPositionsArray[kSlot] = Units(100, 0, 0);
  // Only z differs from the slot's position, so forward must be exactly -z. With up kept at +y,
  // right = up x forward = -x, which means that the ship has turned round and not looped over.
  const FixedVector behind = Units(100, 0, -1000);
  point_at(kSlot, &behind);
  EXPECT_TRUE(SameVector(aShipFwdVec[kSlot], {0, 0, -256}));
  EXPECT_TRUE(SameVector(aShipUpVector[kSlot], {0, 256, 0}));
  EXPECT_TRUE(SameVector(aShipRightVector[kSlot], {-256, 0, 0}));

  aShipPositionsArray[kEyeSlot] = Units(0, 0, 0);
  // The eye needs a valid frame first, because pointing starts from the up direction it already
  // has.
  init_ijk(kEyeSlot);
  look_at(kSlot);
  EXPECT_TRUE(SameVector(aShipFwdVec[kEyeSlot], {256, 0, 0})) << "the eye looks at the slot";
}

// Mended: pointing at its own position would have left a zero frame behind.
TEST_F(Orientation, PointAtItsOwnPositionKeepsTheFrame) {
  // The frame is turned by 30 degrees so that a fallback to the identity frame would be noticed as
  // well as a zero one.
  alter_yaw(30, kSlot);
  const FixedVector k = aShipFwdVec[kSlot];
  const FixedVector j = aShipUpVector[kSlot];
  aShipPositionsArray[kSlot] = Units(5, 6, 7);
  const FixedVector here{5 * 256 + 1, 6 * 256, 7 * 256};  // within 1/128 unit
  point_at(kSlot, &here);
  EXPECT_TRUE(SameVector(aShipFwdVec[kSlot], k));
  EXPECT_TRUE(SameVector(aShipUpVector[kSlot], j));
}

TEST_F(Orientation, PlacementsAlongTheFrame) {
  aShipPositionsArray[kSlot] = Units(10, 20, 30);
  FixedVector out;
  // The three distances are whole units along right, up and forward. In the identity frame they
  // add directly: 10 + 5, 20 - 3, 30 + 7.
  position_relative_ijk(&out, kSlot, 5, -3, 7);
  EXPECT_TRUE(SameVector(out, Units(15, 17, 37)));
  alter_yaw(90, kSlot);
  position_relative_ijk(&out, kSlot, 0, 0, 12);
  EXPECT_TRUE(SameVector(out, Units(-2, 20, 30))) << "forward now points to -x";

  FixedVector p = Units(1, 1, 1);
  // The vector (0, 3, 4) has length 5. Its unit vector is 3 x 256 / 5 = 153 and 4 x 256 / 5 = 204
  // after dropping the fractions, so ten units along it give 1530 and 2040, not 1536 and 2048.
  const FixedVector along{0, 3 * 256, 4 * 256};
  position_relative(&p, &along, 0);
  EXPECT_TRUE(SameVector(p, Units(1, 1, 1))) << "n = 0 moves nothing";
  position_relative(&p, &along, 10);
  // The unit vector (0, 153, 204) scaled by 10 units.
  EXPECT_TRUE(SameVector(p, {256, 256 + 1530, 256 + 2040}));
}

TEST_F(Orientation, InitAndCopy) {
  anObjPitchRot[kSlot] = 4;
  anObjectYawRotation[kSlot] = -2;
  anObjectRollRotationList[kSlot] = 9;
  alter_roll(45, kSlot);
  // The copy is taken before init_ijk, while the up vector is still rolled by 45 degrees. An
  // identity frame in both slots would prove nothing.
  copy_frame(kSlot, kScratchFrameSlot);
  EXPECT_TRUE(SameVector(aShipUpVector[kScratchFrameSlot], aShipUpVector[kSlot]));
  init_ijk(kSlot);
  EXPECT_TRUE(SameVector(aShipRightVector[kSlot], {256, 0, 0}));
  EXPECT_TRUE(SameVector(aShipUpVector[kSlot], {0, 256, 0}));
  EXPECT_TRUE(SameVector(aShipFwdVec[kSlot], {0, 0, 256}));
  EXPECT_EQ(anObjPitchRot[kSlot], 0);
  EXPECT_EQ(anObjectYawRotation[kSlot], 0);
  EXPECT_EQ(anObjectRollRotationList[kSlot], 0);
}

}  // namespace
