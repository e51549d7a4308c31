// Tests of the fixed-point arithmetic: precision, truncation and the edge values the game meets.
#include "game/runtime/fixed_math.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// One row of a results table. The calls run while the table is being built, so actual already
// holds the result and call is only the text a failing row prints.
struct MathCase {
  const char* call;
  int32_t actual;
  int32_t expected;
};

TEST(FixedMath, EdgeValues) {
  const MathCase cases[] = {
      // 256.0 x 256.0 does not overflow on the way; tiny products truncate toward zero.
      {"MultiplyFixed(0x10000, 0x10000)", MultiplyFixed(0x10000, 0x10000), 0x1000000},
      {"MultiplyFixed(-1, 1)", MultiplyFixed(-1, 1), 0},
      {"MultiplyFixed(-3, 100)", MultiplyFixed(-3, 100), -1},
      {"MultiplyFixed(-384, 384)", MultiplyFixed(-384, 384), -576},
      // Double precision keeps 2^24 + 1; DivideFixed's floats do not.
      {"MultiplyFixed(16777217, 256)", MultiplyFixed(16777217, 256), 16777217},
      {"DivideFixed(16777217, 256)", DivideFixed(16777217, 256), 16777216},
      {"DivideFixed(256, 0)", DivideFixed(256, 0), 256},
      {"DivideFixed(512, 0)", DivideFixed(512, 0), 512},
      {"DivideFixed(256, 768)", DivideFixed(256, 768), 85},
      {"DivideFixed(-256, 768)", DivideFixed(-256, 768), -85},
      {"DivideFixed(256, 512)", DivideFixed(256, 512), 128},
      // Results beyond 32 bits give the processor's truncation value instead of undefined code.
      {"MultiplyFixed(0x7FFFFFFF, 0x7FFFFFFF)", MultiplyFixed(0x7FFFFFFF, 0x7FFFFFFF), INT32_MIN},
      {"DivideFixed(0x7FFFFFFF, 1)", DivideFixed(0x7FFFFFFF, 1), INT32_MIN},
      {"SinFixed(90)", SinFixed(90), 256},
      {"SinFixed(30)", SinFixed(30), 127},  // the double result lies just below 128
      {"SinFixed(-30)", SinFixed(-30), -127},
      {"SinFixed(180)", SinFixed(180), 0},
      {"CosFixed(60)", CosFixed(60), 128},
      {"CosFixed(90)", CosFixed(90), 0},
      {"CosFixed(180)", CosFixed(180), -256},
      {"CosFixed(-360)", CosFixed(-360), 256},
      {"ArcCos(0)", ArcCos(0), 90},
      {"ArcCos(128)", ArcCos(128), 60},
      {"ArcCos(-256)", ArcCos(-256), 180},
      {"ArcSin(256)", ArcSin(256), 90},
      {"ArcSin(128)", ArcSin(128), 30},
      {"ArcSin(-128)", ArcSin(-128), -30},
      {"ArcSin(0)", ArcSin(0), 0},
      // Outside -256..256 the argument is clamped rather than giving NaN.
      {"ArcSin(1000)", ArcSin(1000), 90},
      {"ArcSin(-1000)", ArcSin(-1000), -90},
      {"ArcCos(1000)", ArcCos(1000), 0},
      {"ArcCos(-1000)", ArcCos(-1000), 180},
      {"ArcSin(INT32_MIN)", ArcSin(INT32_MIN), -90},
  };
  for (const MathCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.call;
}

// The vector v is (1, 2, -2) in units of 256, so its length is 3.0, or 768. The axis vector's y is
// -1024.0; its raw square is 2^36, more than 32 bits hold, yet the length must come back exact and
// positive.
TEST(FixedMath, Magnitudes) {
  const FixedVector v{256, 512, -512};
  const FixedVector tiny{1, 1, 1};
  const FixedVector zero{0, 0, 0};
  const FixedVector axis{0, -0x40000, 0};
  const MathCase cases[] = {
      {"PlanarMagnitude(768, 1024)", PlanarMagnitude(768, 1024), 1280},
      {"PlanarMagnitude(-768, -1024)", PlanarMagnitude(-768, -1024), 1280},
      {"PlanarMagnitude(1, 1)", PlanarMagnitude(1, 1), 1},  // 1.414 truncated
      {"PlanarMagnitude(0, 0)", PlanarMagnitude(0, 0), 0},
      {"Vector_magnitude(1, 2, -2)", Vector_magnitude(&v), 768},
      {"Vector_magnitude(tiny)", Vector_magnitude(&tiny), 1},  // 1.732 truncated
      {"Vector_magnitude(zero)", Vector_magnitude(&zero), 0},
      {"Vector_magnitude(0, -1024, 0)", Vector_magnitude(&axis), 0x40000},
  };
  for (const MathCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.call;
}

// 0xFFFF has to count as -1. Compared as unsigned it would be 65535, and the smaller of it and 1
// would be 1.
TEST(FixedMath, MinAndMaxCompareAsSigned16BitNumbers) {
  const int16_t minusOne = static_cast<int16_t>(0xFFFF);
  const int16_t lowest = static_cast<int16_t>(0x8000);
  EXPECT_EQ(MinShort(minusOne, 1), -1);
  EXPECT_EQ(MaxShort(minusOne, 1), 1);
  // The two ends of the 16-bit range: their difference, -65535, wraps to 1 in 16 bits, so a
  // comparison by a 16-bit subtraction would choose wrongly.
  EXPECT_EQ(MinShort(lowest, 0x7FFF), lowest);
  EXPECT_EQ(MaxShort(lowest, 0x7FFF), 0x7FFF);
  EXPECT_EQ(MinShort(5, 5), 5);
}

// The rectangle's fields are left, top, right and bottom, so x runs from 10 to 30 and y from 20 to
// 40, both ends included. The outside points miss by one pixel on one side each, apart from the
// far negative one.
TEST(FixedMath, PointInRectIncludesAllFourEdges) {
  const ShortRect rect{10, 20, 30, 40};
  struct Case {
    int16_t x;
    int16_t y;
    int32_t inside;
  };
  const Case cases[] = {
      {10, 20, 1}, {30, 40, 1}, {10, 40, 1}, {30, 20, 1}, {20, 30, 1},
      {9, 20, 0},  {31, 40, 0}, {10, 19, 0}, {10, 41, 0}, {-20, -30, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPointInRect(c.x, c.y, &rect), c.inside) << "(" << c.x << ", " << c.y << ")";
  }
  // With both ends included, a rectangle whose edges coincide still holds its one point.
  const ShortRect point{-5, -5, -5, -5};
  EXPECT_EQ(IsPointInRect(-5, -5, &point), 1);
  // Swapped edges are not put in order: x = 20 would have to be at least 30 and at most 10, so
  // nothing is inside.
  const ShortRect reversed{30, 40, 10, 20};
  EXPECT_EQ(IsPointInRect(20, 30, &reversed), 0);
}

}  // namespace
