// The re-release's wave effects through the uq sound system: its start and end, the cache of
// loaded wave files, the sounds kept with the keep flag and the radio static.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "port/audio/wave_route.h"
#include "port/paths.h"
#include "port/printable_text.h"
#include "port/program_entry.h"
#include "port/win32_calls.h"
#include "uq/src/sound/uq_sound.h"
#include "uq/win95/dsp/uq_dsp.h"

int32_t bUqAudioEnabled = 1;
uint8_t bAudioSystemInitialized = 0;
WaveTableEntry* pWaveTableHead = nullptr;
WaveTableEntry* pWaveTableTail = nullptr;
ActiveSoundNode* pActiveSoundHead = nullptr;
ActiveSoundNode* pActiveSoundTail = nullptr;
UqSound* pSnowStaticSound = nullptr;
WaveTableEntry* pSnowStaticWave = nullptr;

namespace {

constexpr int32_t kSoundVoices = 16;
constexpr uint16_t kSnowStaticVolume = 50000;
constexpr int32_t kLargestMasterVolume = 64999;
constexpr const char* kSnowStaticFile = "sfx22.wav";
constexpr const char* kSnowStaticName = "SNOW";

// The message box, then the end: the game cannot go on without its effect files. The text goes
// to standard error too, where no message box can be shown.
[[noreturn]] void MissingWaveFile(const char* name) {
  char text[4200];
  std::snprintf(text, sizeof text, "playWAVE Unable to open file '%s'",
                SdlPrintableText(name, std::strlen(name), true).c_str());
  std::fprintf(stderr, "%s\n", text);
  SdlMessageBoxA(hMainWindow, text, "Notice", kSdlMbIconError);
  std::exit(1);
}

// The whole file through the game's case-insensitive open, or null when it cannot be opened;
// *size receives its length. A file that cannot be read whole gives an empty image, which
// loads as no sample.
uint8_t* ReadWaveFile(const char* name, size_t* size) {
  const int descriptor = SdlOpen(name, kDosOpenRead | kDosOpenBinary, 0);
  if (descriptor < 0) return nullptr;
  const int64_t length = SdlFileLength(descriptor);
  *size = 0;
  auto* image = static_cast<uint8_t*>(std::malloc(length > 0 ? static_cast<size_t>(length) : 1));
  if (image != nullptr && length > 0) {
    size_t done = 0;
    while (done < static_cast<size_t>(length)) {
      const ssize_t got = ::read(descriptor, image + done, static_cast<size_t>(length) - done);
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    if (done == static_cast<size_t>(length)) *size = done;
  }
  ::close(descriptor);
  if (image == nullptr) image = static_cast<uint8_t*>(std::malloc(1));
  return image;
}

WaveTableEntry* AppendEntry(const char* name) {
  auto* entry = new WaveTableEntry{strdup(name), nullptr, nullptr};
  if (pWaveTableTail != nullptr) {
    pWaveTableTail->pNext = entry;
  } else {
    pWaveTableHead = entry;
  }
  pWaveTableTail = entry;
  return entry;
}

// Loads the file into a new cache entry named name; a sample that fails to load stays in the
// entry, not ready, so that it is not played.
WaveTableEntry* LoadWave(const char* file, const char* name, bool loop) {
  size_t size = 0;
  uint8_t* image = ReadWaveFile(file, &size);
  if (image == nullptr) MissingWaveFile(file);
  WaveTableEntry* entry = AppendEntry(name);
  entry->pSample = uq_system_new_sample();
  if (entry->pSample != nullptr) {
    uq_sample_load_wav(entry->pSample, image, size);
    if (loop) entry->pSample->dwFlags |= kUqSampleLooping;
  }
  std::free(image);
  return entry;
}

bool Playable(const WaveTableEntry* entry) {
  return entry->pSample != nullptr && (entry->pSample->dwFlags & kUqSampleReady);
}

void TrackSound(UqSound* sound) {
  auto* node = new ActiveSoundNode{sound, nullptr};
  if (pActiveSoundTail != nullptr) {
    pActiveSoundTail->pNext = node;
  } else {
    pActiveSoundHead = node;
  }
  pActiveSoundTail = node;
}

// Tracked sounds that have finished are deleted and their nodes freed.
void ReleaseFinishedSounds() {
  ActiveSoundNode* previous = nullptr;
  for (ActiveSoundNode* node = pActiveSoundHead; node != nullptr;) {
    ActiveSoundNode* next = node->pNext;
    if (uq_sound_is_playing(node->pSound)) {
      previous = node;
    } else {
      uq_system_delete_sound(node->pSound);
      if (previous != nullptr) {
        previous->pNext = next;
      } else {
        pActiveSoundHead = next;
      }
      if (pActiveSoundTail == node) pActiveSoundTail = previous;
      delete node;
    }
    node = next;
  }
}

void FreeWaveCache() {
  for (WaveTableEntry* entry = pWaveTableHead; entry != nullptr;) {
    WaveTableEntry* next = entry->pNext;
    std::free(entry->pszName);
    delete entry;
    entry = next;
  }
  pWaveTableHead = pWaveTableTail = nullptr;
  for (ActiveSoundNode* node = pActiveSoundHead; node != nullptr;) {
    ActiveSoundNode* next = node->pNext;
    delete node;
    node = next;
  }
  pActiveSoundHead = pActiveSoundTail = nullptr;
  pSnowStaticSound = nullptr;
  pSnowStaticWave = nullptr;
}

// The program entry starts the sound system whenever the uq audio is enabled; before that (and in
// a game run without the audio start) there is nothing to play on.
bool InUse() { return bUqAudioEnabled && bAudioSystemInitialized; }

void StartSound(WaveTableEntry* entry, int32_t keep, int32_t volume) {
  if (!Playable(entry)) return;
  UqSound* sound = SdlNewWaveSound(entry->pSample);
  if (sound == nullptr) return;
  if (keep != 0) {
    TrackSound(sound);
  } else {
    uq_sound_set_delete_on_stop(sound, 1);
  }
  uq_system_sound_set_volume(sound, static_cast<uint16_t>(volume < 0 ? 0 : volume > 0xFFFF ? 0xFFFF : volume));
  uq_sound_start(sound);
}

}  // namespace

void InitializeAudioSystem(SDL_Window* window) {
  if (!bUqAudioEnabled || bAudioSystemInitialized) return;
  uq_system_configure(kUqConfigFlag, 1);
  uq_system_configure(kUqConfigWindow, reinterpret_cast<intptr_t>(window));
  uq_system_init();
  uq_system_set_voice_count(kSoundVoices);
  bAudioSystemInitialized = 1;
}

void ServiceAudioStream() {
  if (!bAudioSystemInitialized) return;
  uq_system_delete_all_sounds();
  uq_system_delete_all_samples();
  uq_system_shutdown();
  FreeWaveCache();
  bAudioSystemInitialized = 0;
}

void ServiceSoundSystem() {
  if (InUse()) uq_system_service_sounds();
}

void playWAVE(const char* name, int32_t keep, int32_t volume) {
  if (!InUse() || name == nullptr) return;
  ReleaseFinishedSounds();
  WaveTableEntry* entry = pWaveTableHead;
  while (entry != nullptr && std::strcmp(entry->pszName, name) != 0) entry = entry->pNext;
  if (entry == nullptr) entry = LoadWave(name, name, keep != 0);
  StartSound(entry, keep, volume);
}

void PlayWaveSnowStatic() {
  if (!InUse()) return;
  ReleaseFinishedSounds();
  if (pSnowStaticSound != nullptr) {
    if (!uq_sound_is_playing(pSnowStaticSound)) uq_sound_start(pSnowStaticSound);
    return;
  }
  // A file that did not load is not read again at every call.
  if (pSnowStaticWave != nullptr) return;
  // Mended: the failure's text named "sfx23" and lacked its closing quote; it names the file
  // that was opened.
  pSnowStaticWave = LoadWave(kSnowStaticFile, kSnowStaticName, false);
  if (!Playable(pSnowStaticWave)) return;
  pSnowStaticSound = SdlNewWaveSound(pSnowStaticWave->pSample);
  if (pSnowStaticSound == nullptr) return;
  uq_system_sound_set_volume(pSnowStaticSound, kSnowStaticVolume);
  uq_sound_start(pSnowStaticSound);
}

void ReleaseWaveSounds() {
  if (!bUqAudioEnabled) return;
  uq_system_delete_all_sounds();
  uq_system_delete_all_samples();
  FreeWaveCache();
}

void SetSoundEffectsVolume(int32_t gain) {
  if (!bUqAudioEnabled || gain > kLargestMasterVolume) return;
  uq_system_set_master_volume(static_cast<uint16_t>(gain < 0 ? 0 : gain));
}
