// Fuzz target of the sound effects' WAV files through the game's own path: the input is the WAV
// file of effects 1 and 2 ("sfx00.wav", "sfx01.wav") and of the radio static ("sfx22.wav").
// With the sound system started as the program starts it (SDL's dummy audio device), the game
// asks for effect 1 twice, effect 2 kept (which loops), and the static twice, services the
// sounds and stops them as a scene change does. Each file must be loaded once into the cache,
// only a sample whose frames lie inside its file may play, and the pan of the calls must be put
// back.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "fuzz/fuzz_files.h"
#include "game/music/wave_effects.h"
#include "port/audio/wave_route.h"
#include "uq/src/sound/uq_sound.h"

namespace {

int CacheEntries(const char* name) {
  int count = 0;
  for (const WaveTableEntry* entry = pWaveTableHead; entry != nullptr; entry = entry->pNext) {
    if (std::strcmp(entry->pszName, name) == 0) ++count;
  }
  return count;
}

const WaveTableEntry* CacheEntry(const char* name) {
  for (const WaveTableEntry* entry = pWaveTableHead; entry != nullptr; entry = entry->pNext) {
    if (std::strcmp(entry->pszName, name) == 0) return entry;
  }
  return nullptr;
}

bool Ready(const WaveTableEntry* entry) {
  return entry != nullptr && entry->pSample != nullptr && (entry->pSample->dwFlags & kUqSampleReady) != 0;
}

// A sample that loaded holds no more frames than its file could.
void CheckSample(const WaveTableEntry* entry, size_t size) {
  if (!Ready(entry)) return;
  const UqSample* sample = entry->pSample;
  if (sample->dwFrames != 0 &&
      (sample->pData == nullptr || uint64_t{sample->dwFrames} * sample->dwBytesPerFrame > size)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv_fixtures::EnterFuzzFolder("zv-wave-effects-fuzz");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  InitializeAudioSystem(nullptr);
  if (!bAudioSystemInitialized) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const char* name : {"sfx00.wav", "sfx01.wav", "sfx22.wav"}) zv_fixtures::WriteFuzzInput(name, data, size);
  ResetSoundStateForFlight();
  PlaySfxWaveFileByNumber(1, -1, 0);
  PlaySfxWaveFileByNumber(1, -1, 0);
  PlaySfxWaveFileByNumber(2, -1, 1);
  PlaySnowStaticSound();
  ServiceSoundSystem();
  PlaySnowStaticSound();
  for (int frame = 0; frame < 3; ++frame) ServiceSoundSystem();

  if (CacheEntries("sfx00.wav") != 1 || CacheEntries("sfx01.wav") != 1 || CacheEntries("SNOW") != 1) {
    std::abort();
  }
  const WaveTableEntry* looping = CacheEntry("sfx01.wav");
  for (const char* name : {"sfx00.wav", "sfx01.wav", "SNOW"}) CheckSample(CacheEntry(name), size);
  if (Ready(looping) && (looping->pSample->dwFlags & kUqSampleLooping) == 0) std::abort();
  if ((pSnowStaticSound != nullptr) != Ready(pSnowStaticWave)) std::abort();
  if (pActiveSoundHead != nullptr && !Ready(looping)) std::abort();
  if (g_nSdlPendingWavePanDepth != 0) std::abort();
  ResetSoundStateForScene();
  if (pWaveTableHead != nullptr || pActiveSoundHead != nullptr || pSnowStaticSound != nullptr) std::abort();
  return 0;
}
