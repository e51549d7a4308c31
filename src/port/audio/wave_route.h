// The wave glue of the re-release's effects: a numbered WAV effect with a pan, played through the
// uq sound system.
#pragma once

#include <cstdint>

// Plays the wave file with the keep flag, the router's distance value w (the uq volume is w / 2)
// and the pan 0..127.
void SdlPlayWaveWithPan(const char* name, int32_t keep, int32_t distanceValue, int32_t pan);
