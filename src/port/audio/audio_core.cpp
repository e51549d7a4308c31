// The audio core: one SDL device at 22,050 Hz owned by the first mixer that registers.
#include "port/audio/audio_core.h"

#include <SDL.h>

#include "port/audio/audio_devices.h"
#include "port/audio/voice_clip.h"

uint32_t g_wAudioDevice = 0;
SdlAudioMixer g_pAudioMixer = nullptr;
SdlCriticalSection* g_pAudioCriticalSection = nullptr;
uint32_t* g_pAudioTick = nullptr;

namespace {

void ClearRegistrations() {
  g_pAudioMixer = nullptr;
  g_pAudioCriticalSection = nullptr;
  g_pAudioTick = nullptr;
}

}  // namespace

int SdlStartAudio(SdlAudioMixer mixer, SdlCriticalSection* section, uint32_t* tick) {
  if (g_wAudioDevice != 0) return 1;
  if (mixer == nullptr || section == nullptr || *section == nullptr) return 0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  g_pAudioMixer = mixer;
  g_pAudioCriticalSection = section;
  g_pAudioTick = tick;
  SDL_AudioSpec wanted = {};
  wanted.freq = kSdlAudioRate;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = 2;
  wanted.samples = kSdlAudioBufferFrames;
  wanted.callback = SdlAudioCallback;
  SDL_AudioSpec obtained;
  // No changes allowed: SDL converts to whatever the hardware takes, so the mixers can rely on
  // the format and the buffer length above.
  g_wAudioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (g_wAudioDevice == 0) {
    ClearRegistrations();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  SDL_PauseAudioDevice(g_wAudioDevice, 0);
  return 1;
}

void SdlAudioCallback(void*, uint8_t* buffer, int bytes) {
  SdlCriticalSection* section = g_pAudioCriticalSection;
  SdlEnterCriticalSection(section);
  if (g_pAudioMixer != nullptr) g_pAudioMixer(buffer, bytes);
  SdlMixTarvexFxMusic(reinterpret_cast<int16_t*>(buffer), bytes / kSdlAudioFrameBytes);
  SdlMixVoiceClip(buffer, bytes);
  if (g_pAudioTick != nullptr) ++*g_pAudioTick;
  SdlLeaveCriticalSection(section);
}

void SdlStopAudio() {
  if (g_wAudioDevice != 0) {
    // Closed first, so that the callback can no longer reach the clip freed below.
    SDL_CloseAudioDevice(g_wAudioDevice);
    g_wAudioDevice = 0;
  }
  SdlFreeVoiceClip();
  ClearRegistrations();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
