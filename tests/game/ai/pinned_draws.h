// Seeds of the C library's generator for the tests of odds: the seed whose next draws are the
// ones a case needs, so that a case names the draw it stands on.
#pragma once

#include <initializer_list>

namespace zv_ai_tests {

// One draw of the generator: rand() % modulus is to be remainder (-1 takes any remainder), or
// to lie within lo..hi. A draw 0..n of the game is modulus n + 1.
struct Draw {
  Draw(int modulus, int remainder)
      : nModulus(modulus), nLow(remainder < 0 ? 0 : remainder),
        nHigh(remainder < 0 ? modulus - 1 : remainder) {}
  Draw(int modulus, int lo, int hi) : nModulus(modulus), nLow(lo), nHigh(hi) {}
  int nModulus;
  int nLow;
  int nHigh;
};

// The first seed from 1 up whose draws right after std::srand(seed) are, in order, the ones
// asked for.
unsigned SeedDrawing(std::initializer_list<Draw> draws);

}  // namespace zv_ai_tests
