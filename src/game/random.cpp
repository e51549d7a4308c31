// TEMPORARY stubs, replaced by the real implementation.
#include "game/random.h"
int32_t RandomWord() { return 0; }
int32_t RandomBelow(int32_t) { return 0; }
int32_t RandomInRange(int32_t lo, int32_t) { return lo; }
int32_t RandomBelowOrEqual(int32_t) { return 0; }
