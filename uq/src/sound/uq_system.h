// The uq sound system's start-up and shut-down as the program entry calls them.
#pragma once

#include <cstdint>

struct SDL_Window;

// 1 unless the edition plays its audio elsewhere (DOS and FM Towns data); every call into the
// uq sound system checks it first.
extern int32_t bUqAudioEnabled;

// Starts the sound system with 16 voices for the window when enabled and not yet started; the
// sound system ends the program when it cannot open the audio device.
void InitializeAudioSystem(SDL_Window* window);
// Shuts the sound system down (all sounds and samples deleted) when it was started.
void ServiceAudioStream();
// Services the sound system's sounds once; the frame layer calls it at every present, whether
// or not a frame was shown.
void ServiceSoundSystem();
