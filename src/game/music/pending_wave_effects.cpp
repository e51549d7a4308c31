// Stand-in for the flight's sound effects until the effect players are built: silence.
#include <cstdint>

#include "game/music/wave_effects.h"

int32_t bAfterburnerSfxEnabled = 0;
int32_t nFlightSoundEffectsEnabled = 1;
int32_t aiSoundEffectSourceActiveArray[64] = {};

void FlushSoundEffectsAndLog(int32_t, int32_t) {}
void PlaySfxWaveFileByNumber(int32_t, int16_t, int32_t) {}
void ResetSoundState() { bAfterburnerSfxEnabled = 0; }
void ResetSoundStateForScene() { nFlightSoundEffectsEnabled = 0; }
void ResetSoundStateForFlight() { nFlightSoundEffectsEnabled = 1; }
