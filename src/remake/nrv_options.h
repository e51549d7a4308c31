// The remake's player options and the option keys (text, sound, music and the volume dialog)
// as its event filter hands them on.
#pragma once

#include <cstdint>

struct SDL_Window;
union SDL_Event;

// The five options in the order of the options file; volumes in percent, always one of the
// volume steps 100, 84, 70, 56, 42, 28, 14, 0.
struct NrvOptions {
  int32_t Music;        // 1 on
  int32_t Sound;        // 1 on: the effects, and speech and film sound with them
  int32_t Text;         // 1 on: room labels and subtitles shown
  int32_t MusicVolume;  // 0-100
  int32_t SoundVolume;  // 0-100
};
// The options of this run (built-in defaults 1, 1, 1, 100, 100).
extern NrvOptions nrvOptions;

// 1 when the event is an option key (handled or swallowed), else 0.
int SdlHandleNrvOptionKey(SDL_Window* window, SDL_Event* event);
