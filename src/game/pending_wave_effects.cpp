// Stand-in for the flight's sound effects until the effect players are built: silence.
#include <cstdint>

#include "game/wave_effects.h"

int32_t bAfterburnerSfxEnabled = 0;

void FlushSoundEffectsAndLog(int32_t, int32_t) {}
