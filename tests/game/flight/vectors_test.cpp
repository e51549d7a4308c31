// Tests of the fixed-point vector operations: their exact truncations and edge cases.
#include "game/flight/vectors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "fixtures/vector_match.h"

namespace {

using zv_fixtures::SameVector;

// The outcome table pins a loop that halves first and then tests the value it started from. 20000
// goes to 10000, 5000 and 2500: the halving that began at 5000 was within 7681, so it is the last.
// Even a short vector such as 100 is therefore halved once.
TEST(Vectors, ShrinkHalvesUntilTheLastHalvingStartedInsideTheLimit) {
  struct Case {
    FixedVector in;
    FixedVector out;
  };
  const Case cases[] = {
      {{100, 0, 0}, {50, 0, 0}},
      {{20000, 0, 0}, {2500, 0, 0}},
      {{7681, 0, 0}, {3840, 0, 0}},          // on the limit: one halving
      {{7682, 0, 0}, {1920, 0, 0}},          // just past it: two
      {{-20000, 7681, 3}, {-2500, 960, 0}},  // negatives truncate toward zero
      {{0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    FixedVector v = c.in;
    shrink_vector(&v);
    EXPECT_TRUE(SameVector(v, c.out))
        << "shrink (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
  }
}

// Despite the name, the result is the cosine in hundredths, not degrees: both vectors are brought
// to unit length (256 = 1.0), and their dot product is multiplied by 100 and divided by 256. For
// the diagonal, 256 * 256 / 362 gives 181, and 181 * 100 / 256 gives 70.
TEST(Vectors, AngleTruncatesTowardZero) {
  struct Case {
    FixedVector a;
    FixedVector b;
    int32_t angle;
  };
  const Case cases[] = {
      {{256, 0, 0}, {-512, 0, 0}, -100},   // opposite
      {{0, 256, 0}, {256, 0, 0}, 0},       // perpendicular
      {{0, 0, 40}, {0, 0, 9000}, 100},     // same direction, any length
      {{256, 0, 0}, {256, 256, 0}, 70},    // dot 181: 70.7
      {{-256, 0, 0}, {256, 256, 0}, -70},  // -70.7 becomes -70, not -71
      {{0, 0, 0}, {256, 0, 0}, 0},         // a zero vector stays zero
  };
  for (const Case& c : cases) {
    // The call receives a pointer to the table entry itself, so a copy is needed to show
    // afterwards that the entry was left alone.
    const FixedVector a = c.a;
    EXPECT_EQ(vector_angle(&c.a, &c.b), c.angle) << c.a.x << "," << c.a.y << " vs " << c.b.x;
    EXPECT_TRUE(SameVector(c.a, a)) << "the caller's vector is not normalised in place";
  }
}

// The return value tells the caller whether a direction existed: 0 for the zero vector, 1
// otherwise. Here 768, 1024 has length 1280, and 768 * 256 / 1280 is 153.6.
TEST(Vectors, NormaliseAndScale) {
  FixedVector zero{0, 0, 0};
  EXPECT_EQ(NormalizeFixedVector(&zero), 0);
  EXPECT_TRUE(SameVector(zero, {0, 0, 0}));

  FixedVector v{3 * 256, 4 * 256, 0};
  EXPECT_EQ(NormalizeFixedVector(&v), 1);
  EXPECT_TRUE(SameVector(v, {153, 204, 0}));  // 153.6 and 204.8 truncated

  // The truncation happens before the scaling: the unit vector 153, 204 is multiplied by 10.
  // Scaling in one step would give 1536, 2048 and fail here.
  FixedVector w{3 * 256, 4 * 256, 0};
  SetVectorFixedPoint(&w, 10);
  EXPECT_TRUE(SameVector(w, {1530, 2040, 0}));

  // A zero vector has no direction to stretch, so the requested length of 5000 is ignored.
  FixedVector stays{0, 0, 0};
  NormalizeAndScaleVector(&stays, 5000);
  EXPECT_TRUE(SameVector(stays, {0, 0, 0}));
}

TEST(Vectors, ArithmeticCaseTable) {
  const FixedVector a{256, 512, -256};
  const FixedVector b{256, 256, 256};
  FixedVector out;
  AddFixedVectors(&a, &b, &out);
  EXPECT_TRUE(SameVector(out, {512, 768, 0}));
  SubtractFixedVectors(&a, &b, &out);
  EXPECT_TRUE(SameVector(out, {0, 256, -512})) << "a - b";
  // The operands run opposite to SubtractFixedVectors: this is second minus first. Swapping one
  // call for the other flips the sign of every component.
  ComputeVectorDelta(&a, &b, &out);
  EXPECT_TRUE(SameVector(out, {0, -256, 512})) << "b - a";
  // The products are summed and brought back to fixed point: (65536 + 131072 - 65536) / 256 = 512,
  // which is 2.0.
  EXPECT_EQ(dot_product(&a, &b), 512);
  ScaleFixedVector(&a, 128, &out);
  EXPECT_TRUE(SameVector(out, {128, 256, -128}));
  // -3 * 128 / 256 is -1.5 and must give -1. An arithmetic right shift would round down to -2, so
  // it cannot replace the division.
  const FixedVector odd{-3, 3, 1};
  ScaleFixedVector(&odd, 128, &out);
  EXPECT_TRUE(SameVector(out, {-1, 1, 0})) << "products truncate toward zero";
  divide_vector(&a, 512, &out);
  EXPECT_TRUE(SameVector(out, {128, 256, -128}));
  divide_vector(&a, 0, &out);
  EXPECT_TRUE(SameVector(out, a)) << "a zero divisor counts as 1.0";

  const FixedVector i{256, 0, 0};
  const FixedVector j{0, 256, 0};
  vector_cross_product(&i, &j, &out);
  EXPECT_TRUE(SameVector(out, {0, 0, 256})) << "i x j = k";
  vector_cross_product(&j, &i, &out);
  EXPECT_TRUE(SameVector(out, {0, 0, -256}));

  FixedVector n = a;
  negate_vector(&n);
  EXPECT_TRUE(SameVector(n, {-256, -512, 256}));
  EXPECT_EQ(equ_vector(&a, &a), 1);
  EXPECT_EQ(equ_vector(&a, &n), 0);
  zero_vector(&n);
  EXPECT_TRUE(SameVector(n, {0, 0, 0}));
}

// The projection is the length of v times the cosine of the angle to the direction: 1280 * 153 /
// 256 = 765. The unit vector's truncation is thus carried into the result.
TEST(Vectors, LengthAndComponentAlongADirection) {
  const FixedVector v{3 * 256, 4 * 256, 0};
  const FixedVector x{256, 0, 0};
  const FixedVector z{0, 0, 256};
  // unit(v).x is 153, not 153.6: the projection comes out 765, not 768.
  EXPECT_EQ(vector_length_in_dir(&v, &x), 765);
  EXPECT_EQ(vector_length_in_dir(&v, &z), 0);
  FixedVector out;
  vector_component_in_dir(&v, &x, &out);
  EXPECT_TRUE(SameVector(out, {765, 0, 0}));
}

// The limit is in whole units while the vector is fixed point. The length here is exactly 5 units,
// so the limit is inclusive, and the sign of the limit is ignored.
TEST(Vectors, RangesAndSaturation) {
  const FixedVector v{3 * 256, 4 * 256, 0};
  EXPECT_EQ(IsVectorWithinRange(&v, 5), 1);
  EXPECT_EQ(IsVectorWithinRange(&v, -5), 1);
  EXPECT_EQ(IsVectorWithinRange(&v, 4), 0);
  const FixedVector huge{INT32_MAX, INT32_MAX, INT32_MAX};
  EXPECT_EQ(IsVectorWithinRange(&huge, 32767), 0) << "a length beyond 32 bits is out of range";

  struct Case {
    int32_t in;
    int16_t out;
  };
  // 8388352 is 32767 * 256, where the upper clamp begins. Unlike the vector operations this
  // conversion rounds down, so -1 gives -1 and -257 gives -2. The lower clamp is -32767, not
  // -32768.
  const Case cases[] = {{8388352, 32767},   {8388353, 32767},   {8388351, 32766},
                        {-8388352, -32767}, {-8388353, -32767}, {255, 0},
                        {-1, -1},           {-257, -2},         {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(FixedToShortSaturating(c.in), c.out) << c.in;
}

TEST(Vectors, SphericalAngles) {
  struct Case {
    FixedVector v;
    int32_t range;
    int16_t horizontal;
    int16_t vertical;
  };
  // The vertical angle is the arc cosine of the unit y, less 90 degrees: y of 256 gives 0 - 90 =
  // -90, and level flight gives 90 - 90 = 0. The range stays in fixed point.
  const Case cases[] = {
      {{0, 0, 256}, 256, 0, 0},                                   // ahead
      {{256, 0, 0}, 256, 90, 0},                                  // right is positive
      {{-256, 0, 0}, 256, -90, 0},  {{0, 0, -512}, 512, 180, 0},  // behind
      {{0, 256, 0}, 256, 90, -90},   // above is negative; straight up reads 90 to the right
      {{0, -256, 256}, 362, 0, 44},  // 45 below: unit y -181 gives 134.99, truncated
  };
  for (const Case& c : cases) {
    SphericalPosition out{0, 0, 0};
    rectangular_to_spherical(&c.v, &out);
    EXPECT_EQ(out.nRange, c.range) << c.v.x << "," << c.v.y << "," << c.v.z;
    EXPECT_EQ(out.sHorizontalAngle, c.horizontal) << c.v.x << "," << c.v.y << "," << c.v.z;
    EXPECT_EQ(out.sVerticalAngle, c.vertical) << c.v.x << "," << c.v.y << "," << c.v.z;
  }
  const FixedVector zero{0, 0, 0};
  // The odd starting values show which fields are written: a zero vector sets the range but leaves
  // both angles as the caller had them.
  SphericalPosition kept{99, 77, 33};
  rectangular_to_spherical(&zero, &kept);
  EXPECT_EQ(kept.nRange, 0);
  EXPECT_EQ(kept.sHorizontalAngle, 77);
  EXPECT_EQ(kept.sVerticalAngle, 33);
}

TEST(Vectors, RandomVectorsDrawRangeThenSignPerComponent) {
  std::srand(4242);
  int32_t expected[3];
  for (int32_t& component : expected) {
    // Both ends are included: 5 + (0 to 10) covers 5 to 15. The magnitude must be drawn before the
    // sign, since each draw advances the shared generator.
    const int32_t value = 5 + std::rand() % 11;
    component = (std::rand() % 2 != 0 ? -value : value) * 256;
  }
  // The same seed replays the same sequence, so an extra draw or a changed order in the function
  // shows up as a mismatch.
  std::srand(4242);
  FixedVector v;
  MakeRandomVectorFixed(5, 15, &v);
  EXPECT_TRUE(SameVector(v, {expected[0], expected[1], expected[2]}));

  std::srand(7);
  for (int n = 0; n < 200; ++n) {
    FillFixedVectorWithRandomComponents(20, &v);
    for (int32_t component : {v.x, v.y, v.z}) {
      // Components are whole units, hence multiples of 256, and may reach the limit of 20 itself
      // in either direction.
      EXPECT_EQ(component % 256, 0);
      EXPECT_LE(component < 0 ? -component : component, 20 * 256);
    }
  }
}

TEST(Vectors, ScalarHelpers) {
  EXPECT_EQ(MinInt(-3, 2), -3);
  EXPECT_EQ(MaxInt(-3, 2), 2);
  EXPECT_EQ(AbsInt(-7), 7);
  // The sign is returned in fixed point, so 256 stands for 1.0 and can be used directly as a
  // factor.
  EXPECT_EQ(SignFixed(-9), -256);
  EXPECT_EQ(SignFixed(0), 0);
  EXPECT_EQ(SignFixed(1), 256);
}

}  // namespace
