// Tests of the game's random numbers: determinism through the C library and the range quirks.
#include "game/runtime/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

// Leaves the generator one draw past the seed, so the next std::rand() gives the second value of
// that sequence; RangesMapOneDraw reads its second value this way.
int32_t FirstDrawAfter(unsigned seed) {
  std::srand(seed);
  return std::rand();
}

TEST(Random, RandomWordReplaysTheCLibrarySequence) {
  std::srand(1);
  int32_t expected[32];
  for (int32_t& value : expected) value = std::rand();
  std::srand(1);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(RandomWord(), expected[i]) << "draw " << i;
#ifdef __GLIBC__
  // The generator this system ships with: a replay recorded on one machine holds on another.
  std::srand(1);
  EXPECT_EQ(RandomWord(), 1804289383);
  EXPECT_EQ(RandomWord(), 846930886);
#endif
}

TEST(Random, RangesMapOneDraw) {
  constexpr unsigned kSeed = 1234;
  const int32_t v = FirstDrawAfter(kSeed);
  const int32_t second = std::rand();
  struct Case {
    const char* call;
    std::function<int32_t()> draw;
    int32_t expected;
  };
  // Expected values are worked out from v, the first draw. The divisor is the spread plus one: 10
  // - 3 + 1 = 8, and 40000 becomes -25536 + 1 = -25535. A remainder takes the sign of v, so a
  // negative divisor gives no negative offset. A bound of -2 divides by -1, which gives 0 but
  // still uses a draw.
  const Case cases[] = {
      {"RandomBelow(7)", [] { return RandomBelow(7); }, v % 7},
      {"RandomBelow(-7)", [] { return RandomBelow(-7); }, v % -7},
      {"RandomInRange(3, 10)", [] { return RandomInRange(3, 10); }, 3 + v % 8},
      {"RandomInRange(-5, 5)", [] { return RandomInRange(-5, 5); }, -5 + v % 11},
      // Spreads are 16-bit: 40000 is -25536, 65538 is 2.
      {"RandomInRange(0, 40000)", [] { return RandomInRange(0, 40000); }, v % -25535},
      {"RandomInRange(100, 65638)", [] { return RandomInRange(100, 65638); }, 100 + v % 3},
      {"RandomBelowOrEqual(5)", [] { return RandomBelowOrEqual(5); }, v % 6},
      {"RandomBelowOrEqual(-2)", [] { return RandomBelowOrEqual(-2); }, 0},
      {"RandomBelowOrEqual(0x7FFFFFFE)", [] { return RandomBelowOrEqual(0x7FFFFFFE); },
       v % 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    std::srand(kSeed);
    EXPECT_EQ(c.draw(), c.expected) << c.call;
    // With no draw taken this would read v again, and with two it would read the third value.
    EXPECT_EQ(std::rand(), second) << c.call << " takes exactly one draw";
  }
}

TEST(Random, EqualBoundsYieldLowOrLowPlusOne) {
  std::srand(99);
  bool seen[2] = {false, false};
  for (int i = 0; i < 1000; ++i) {
    const int32_t value = RandomInRange(5, 5);
    // This has to stop the test on another value, which would index outside seen below.
    ASSERT_TRUE(value == 5 || value == 6) << value;
    seen[value - 5] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST(Random, EmptyAndReversedRangesAnswerWithoutADraw) {
  constexpr unsigned kSeed = 4321;
  const int32_t next = FirstDrawAfter(kSeed);
  struct Case {
    const char* call;
    std::function<int32_t()> draw;
    int32_t expected;
  };
  // Reversal is judged by the bounds, not by the 16-bit spread: 0 to 40000 has a negative spread
  // and still draws, while INT32_MIN - INT32_MAX would wrap to 1 and look like a valid spread.
  // RandomBelowOrEqual answers 0 when the low 16 bits are 0, as in 0x10000, or -1, as in
  // INT32_MAX; 0x7FFFFFFE has -2 there and draws.
  const Case cases[] = {
      {"RandomBelowOrEqual(0)", [] { return RandomBelowOrEqual(0); }, 0},
      {"RandomBelowOrEqual(-1)", [] { return RandomBelowOrEqual(-1); }, 0},
      {"RandomBelowOrEqual(0x10000)", [] { return RandomBelowOrEqual(0x10000); }, 0},
      {"RandomBelowOrEqual(0xFFFF)", [] { return RandomBelowOrEqual(0xFFFF); }, 0},
      {"RandomBelowOrEqual(INT32_MAX)", [] { return RandomBelowOrEqual(INT32_MAX); }, 0},
      {"RandomBelow(0)", [] { return RandomBelow(0); }, 0},
      {"RandomInRange(10, 3)", [] { return RandomInRange(10, 3); }, 10},
      {"RandomInRange(-1, -2)", [] { return RandomInRange(-1, -2); }, -1},
      {"RandomInRange(INT32_MAX, INT32_MIN)", [] { return RandomInRange(INT32_MAX, INT32_MIN); },
       INT32_MAX},
      {"RandomInRange(0, 65535)", [] { return RandomInRange(0, 65535); }, 0},  // spread -1
  };
  for (const Case& c : cases) {
    std::srand(kSeed);
    EXPECT_EQ(c.draw(), c.expected) << c.call;
    EXPECT_EQ(std::rand(), next) << c.call << " must not advance the generator";
  }
}

}  // namespace
