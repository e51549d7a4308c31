// The wave glue of the re-release's effects: a numbered WAV effect with a pan, played through the
// uq sound system.
#pragma once

#include <cstdint>

struct UqSample;
struct UqSound;

// The pan every sound created while the depth is above 0 receives (0 the centre, 0x4000 hard
// left, 0xC100 hard right), and the depth of the calls that set it.
extern int16_t g_nSdlPendingWavePan;
extern int32_t g_nSdlPendingWavePanDepth;

// Plays the wave file with the keep flag, the router's distance value w (the uq volume is w / 2)
// and the pan 0..127.
void SdlPlayWaveWithPan(const char* name, int32_t keep, int32_t distanceValue, int32_t pan);
// A new sound on the sample, with the pending pan while one is set; null when memory runs out.
UqSound* SdlNewWaveSound(UqSample* sample);
// The uq pan of a router pan 0..127 (64 the centre); below 0 is hard left.
int16_t SdlWavePan(int32_t pan);
