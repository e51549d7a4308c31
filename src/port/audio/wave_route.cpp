// The wave glue of the re-release's effects: the router's pan becomes the pan of the sounds that
// playWAVE creates for the one call.
#include "port/audio/wave_route.h"

#include <algorithm>

#include "game/music/wave_effects.h"
#include "uq/src/sound/uq_sound.h"

int16_t g_nSdlPendingWavePan = 0;
int32_t g_nSdlPendingWavePanDepth = 0;

namespace {
constexpr int32_t kHardLeft = 0x4000;
constexpr int32_t kPanStep = 256;
}  // namespace

int16_t SdlWavePan(int32_t pan) {
  if (pan < 0) return static_cast<int16_t>(kHardLeft);
  return static_cast<int16_t>(kHardLeft - std::min(pan, 127) * kPanStep);
}

void SdlPlayWaveWithPan(const char* name, int32_t keep, int32_t distanceValue, int32_t pan) {
  const int16_t savedPan = g_nSdlPendingWavePan;
  const int32_t savedDepth = g_nSdlPendingWavePanDepth;
  g_nSdlPendingWavePan = SdlWavePan(pan);
  ++g_nSdlPendingWavePanDepth;
  playWAVE(name, keep, distanceValue / 2);
  g_nSdlPendingWavePan = savedPan;
  g_nSdlPendingWavePanDepth = savedDepth;
}

UqSound* SdlNewWaveSound(UqSample* sample) {
  UqSound* sound = uq_system_new_sound(sample);
  if (sound != nullptr && g_nSdlPendingWavePanDepth > 0) {
    uq_system_sound_set_pan(sound, static_cast<uint16_t>(g_nSdlPendingWavePan));
  }
  return sound;
}
