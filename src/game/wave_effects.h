// Sound effects of the flight: the calls the flight code makes into the edition's effect player.
#pragma once

#include <cstdint>

// 1 while the player's afterburner sound is playing.
extern int32_t bAfterburnerSfxEnabled;

// Stops the FM Towns effect with that handle when it is one, otherwise all sound effects.
void FlushSoundEffectsAndLog(int32_t handle, int32_t flag);
