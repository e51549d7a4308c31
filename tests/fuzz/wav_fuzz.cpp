// Fuzz target of the WAV reader: the input is loaded as a sample; an accepted sample is played as
// a sound on the mixer (at its own rate, resumed at several places of its length, once and
// looping) for two device buffers each, without the mixer thread.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "uq/src/sound/uq_sound.h"
#include "uq/win95/dsp/uq_dsp.h"

namespace {

// One voice: a full-volume sound holds it while a quieter one waits; after waited ticks the
// first stops and the second resumes that far into its sample.
void Play(UqSample* sample, uint32_t waited) {
  g_dwUqDspTick = 1000;
  UqSound* blocker = uq_system_new_sound(sample);
  UqSound* sound = uq_system_new_sound(sample);
  if (blocker == nullptr || sound == nullptr) std::abort();
  uq_sound_start(blocker);
  uq_system_sound_set_volume(sound, 1000);
  uq_system_sound_set_pan(sound, static_cast<uint16_t>(waited * 977));
  uq_sound_start(sound);
  g_dwUqDspTick += waited;
  uq_sound_stop(blocker);
  if (sound->nVoice != 0) std::abort();
  std::vector<int16_t> buffer(1470 * 2);
  for (int round = 0; round < 2; ++round) {
    uq_dspv_mix(reinterpret_cast<uint8_t*>(buffer.data()), static_cast<int>(buffer.size() * 2));
    ++g_dwUqDspTick;
    uq_system_service_sounds();
  }
  uq_system_delete_sound(sound);
  uq_system_delete_sound(blocker);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (uq_dsp_reset(), uq_system_reset(), uq_system_set_voice_count(1), true);
  (void)ready;
  UqSample* sample = uq_system_new_sample();
  if (sample == nullptr) std::abort();
  if (uq_sample_load_wav(sample, data, size) == 0) {
    if (sample->dwFrames != 0 &&
        (sample->pData == nullptr || uint64_t{sample->dwFrames} * sample->dwBytesPerFrame > size)) {
      std::abort();  // the frames lie inside the image
    }
    Play(sample, 0);
    Play(sample, 37);
    sample->dwFlags |= kUqSampleLooping;
    Play(sample, 500);
  }
  uq_system_delete_all_samples();
  return 0;
}
