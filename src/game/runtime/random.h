// The game's random numbers, drawn from the C library's generator (seeded by the program entry).
#pragma once

#include <cstdint>

int32_t RandomWord();
// rand() mod n; n = 0 gives 0 without a draw.
int32_t RandomBelow(int32_t n);
// lo + rand() mod (r + 1), r = hi - lo as int16, r = 1 when hi equals lo. hi below lo (or a
// spread that wraps to zero) gives lo without a draw.
int32_t RandomInRange(int32_t lo, int32_t hi);
// 0 when n as int16 is 0 or -1; else rand() mod (n + 1).
int32_t RandomBelowOrEqual(int32_t n);
