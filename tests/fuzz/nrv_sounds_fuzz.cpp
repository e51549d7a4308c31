// Fuzz target of the remake's sound table: the input is written as "CMFs/Sounds.CMF" beside the
// fixtures' application resources (with the afterburner's ending, 'snd ' 500) and the remake's
// sound is set up from them as its start-up sets it up, on SDL's dummy audio driver. A table
// refused leaves no sound to play and no device; one accepted has its device, every sound it
// holds plays through the mixer (four at a time, the device paused and its buffers taken here)
// with every frame within the output's range, and the afterburner loops and then ends.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fixtures/nrv_installation.h"
#include "fuzz/fuzz_files.h"
#include "remake/output/nrv_options.h"
#include "remake/output/nrv_sound.h"

namespace {

constexpr const char* kFork = "NyrovaneDemo.rsrc";
constexpr int kAfterburner = 12;
constexpr int kAfterburnerFrames = 16384;  // past the loop's end at the fixtures' 48,000 Hz
constexpr int kGroupFrames = 2048;

void Check(bool holds) {
  if (!holds) std::abort();
}

void Mix(int frames) {
  static std::vector<float> buffer(2 * kNrvBufferFrames);
  while (frames > 0) {
    const int n = frames < kNrvBufferFrames ? frames : kNrvBufferFrames;
    SDL_LockAudioDevice(g_nSdlNrvSoundDevice);
    SdlMixNrvSound(nullptr, reinterpret_cast<uint8_t*>(buffer.data()), n * 8);
    SDL_UnlockAudioDevice(g_nSdlNrvSoundDevice);
    for (int i = 0; i < 2 * n; ++i) Check(buffer[i] >= -1.0f && buffer[i] <= 1.0f);
    frames -= n;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool entered = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    zv_fixtures::EnterFuzzFolder("nrv_sounds_fuzz");
    mkdir("CMFs", 0700);
    const std::string fork = zv_fixtures::RemakeApplicationFork();
    zv_fixtures::WriteFuzzInput(kFork, reinterpret_cast<const uint8_t*>(fork.data()), fork.size());
    // Started once, so that each set-up opens and closes only its device.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) std::abort();
    nrvOptions = {1, 1, 1, 100, 100};
    SdlApplyNrvSoundOptions();
    return true;
  }();
  (void)entered;
  zv_fixtures::WriteFuzzInput("CMFs/Sounds.CMF", data, size);
  if (SdlInitNrvSound(kFork) != 0) {
    Check(SDL_GetError()[0] != '\0' && g_nSdlNrvSoundDevice == 0);
    for (int n = 1; n <= 500; ++n) Check(SdlPlayNrvSound(n, 255) == -1);
    return 0;
  }
  Check(g_nSdlNrvSoundDevice != 0);
  SdlPauseNrvSound(1);
  // The afterburner through its loop and on with its ending.
  Check(SdlPlayNrvSound(kAfterburner, 255) == 1);
  Mix(kAfterburnerFrames);
  Check(SdlNrvSoundPlaying(kAfterburner) == 1);
  SdlStopNrvAfterburnerSound();
  Mix(kGroupFrames);
  SdlStopNrvSounds();
  int playing = 0;
  for (int n = 1; n <= 500; ++n) {
    if (n == kAfterburner) continue;
    const int played = SdlPlayNrvSound(n, 200 + n % 56);
    Check(played == -1 || played == 1);
    if (played == 1 && ++playing == 4) {
      Mix(kGroupFrames);
      SdlStopNrvSounds();
      playing = 0;
    }
  }
  Mix(kGroupFrames);
  SdlFreeNrvSound();
  Check(g_nSdlNrvSoundDevice == 0);
  return 0;
}
