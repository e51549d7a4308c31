// The game's random numbers: thin ranges over the C library's rand(), so a seed replays exactly.
#include "game/runtime/random.h"

#include <cstdint>
#include <cstdlib>

int32_t RandomWord() { return std::rand(); }

// A zero modulus would divide by zero; the empty range answers its low bound without a draw,
// so the sequence seen by later draws is unchanged.
int32_t RandomBelow(int32_t n) {
  if (n == 0) return 0;
  return std::rand() % n;
}

// The spread is cut to 16 bits, as the game computed it; equal bounds keep the quirk of a spread
// of 1, so they yield lo or lo + 1. A reversed range (or one whose 16-bit spread is -1, which
// would divide by zero) has no meaning and answers lo without a draw.
int32_t RandomInRange(int32_t lo, int32_t hi) {
  if (hi < lo) return lo;
  int32_t spread = static_cast<int16_t>(static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo));
  if (hi == lo) spread = 1;
  const int32_t modulus = spread + 1;
  if (modulus == 0) return lo;
  // Wraps rather than overflowing when lo lies at the top of the type.
  return static_cast<int32_t>(static_cast<uint32_t>(lo) +
                              static_cast<uint32_t>(std::rand() % modulus));
}

// Only the low 16 bits decide the empty case; that test also keeps n + 1 from reaching 0 or
// overflowing, since both would need those bits to be 0xFFFF.
int32_t RandomBelowOrEqual(int32_t n) {
  const int16_t shortN = static_cast<int16_t>(n);
  if (shortN == 0 || shortN == -1) return 0;
  return std::rand() % (n + 1);
}
