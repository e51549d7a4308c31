// The uq sound system's start-up and shut-down over the mixer layer, and the settings it passes
// to the mixer.
#include "uq/src/sound/uq_log.h"
#include "uq/src/sound/uq_sound.h"
#include "uq/win95/dsp/uq_dsp.h"

// One flag bit guards start-up: a second uq_system_init returns 0 without resetting the sounds or
// the volume, and shut-down clears the bit so that a later start runs in full.
uint32_t dwUqSystemFlags = 0;

namespace {
constexpr uint32_t kInitialised = 0x1;
}  // namespace

int uq_system_init() {
  if (dwUqSystemFlags & kInitialised) return 0;
  if (uq_dsp_init() != 0) {
    UQ_WARNING("Failed to init DSP");
    return -1;
  }
  uq_system_reset();
  uq_dsp_set_master_volume(0xFFFF);
  dwUqSystemFlags |= kInitialised;
  return 0;
}

void uq_system_configure(int32_t option, intptr_t value) { uq_dsp_configure(option, value); }

void uq_system_set_master_volume(uint16_t volume) { uq_dsp_set_master_volume(volume); }

int32_t uq_system_set_voice_count(int32_t count) {
  if (nUqVoicesInUse > 0) {
    UQ_WARNING("Not a good ideal to change the number of voices while some are playing.");
  }
  // Keeps the count the mixer answers with, not the one asked for: 40 gives 32, and a refused
  // change gives the old count.
  nUqSystemVoiceCount = uq_dsp_set_voice_count(count);
  return nUqSystemVoiceCount;
}

void uq_system_shutdown() {
  uq_system_delete_all_sounds();
  uq_system_delete_all_samples();
  uq_dsp_shutdown();
  dwUqSystemFlags = 0;
}
