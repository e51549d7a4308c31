// Seeds of the C library's generator for the tests of odds, and the test that pins the
// generator they rely on.
#include "pinned_draws.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>

namespace zv_ai_tests {

unsigned SeedDrawing(std::initializer_list<Draw> draws) {
  for (unsigned seed = 1; seed < 10000000u; ++seed) {
    std::srand(seed);
    bool all = true;
    for (const Draw& draw : draws) {
      const int value = std::rand() % draw.nModulus;
      if (value < draw.nLow || value > draw.nHigh) {
        all = false;
        break;
      }
    }
    if (all) return seed;
  }
  ADD_FAILURE() << "no seed gives the draws asked for";
  return 1;
}

namespace {

// The game's odds are draws of the C library's rand(), as the program entry seeds it: the
// first values after seed 1, so that a change of generator shows here first.
TEST(PinnedDraws, TheGeneratorIsTheCLibrarys) {
  std::srand(1);
  EXPECT_EQ(std::rand(), 1804289383);
  EXPECT_EQ(std::rand(), 846930886);
  EXPECT_EQ(std::rand(), 1681692777);
  const unsigned seed = SeedDrawing({{101, 29}, {4, 3}});
  std::srand(seed);
  EXPECT_EQ(std::rand() % 101, 29);
  EXPECT_EQ(std::rand() % 4, 3);
}

}  // namespace
}  // namespace zv_ai_tests
