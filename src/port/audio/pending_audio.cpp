// Stand-ins for the audio front until the audio drivers are built: they keep the settings and
// report the DOS driver unavailable.
#include <SDL.h>

#include <cstdio>

#include "port/audio/audio_devices.h"

namespace {
int32_t nMusicDeviceChoice = kSdlAudioDeviceDefault;
int32_t nSoundDeviceChoice = kSdlAudioDeviceDefault;
}  // namespace

void SdlSetMusicDevice(int32_t device) { nMusicDeviceChoice = device; }
void SdlSetSoundDevice(int32_t device) { nSoundDeviceChoice = device; }
void SdlSetMt32Roms(const char*, const char*) {}

int SdlDescribeMt32Roms(const char*, const char*, char* text, size_t size) {
  if (text != nullptr && size > 0) {
    std::snprintf(text, size, "MT-32 ROM discovery is not available in this build yet.");
  }
  return 0;
}

int SdlInitializeTarvexFxAudio(int) {
  std::fprintf(stderr, "The DOS audio driver is not available in this build yet.\n");
  return 0;
}

void SdlShutdownTarvexFxAudio() {}

void SdlServiceTarvexFxMusic() {}
int SdlUsingTarvexFxSoundEffects() { return 0; }
void SdlStopDosSoundEffects() {}
