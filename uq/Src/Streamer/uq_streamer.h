// The uq stream player's life as the program entry calls it.
#pragma once

#include <cstdint>

struct SDL_Window;

// Status bits of the stream player; bit 0 set while it is initialised.
extern int32_t dwUqStreamerStatus;
constexpr int32_t kUqStreamerInitialised = 0x1;

// Starts the stream player and its thread when the uq sound system is enabled.
void InitializeAudioStreamer(SDL_Window* window);
// Closes the open stream file, stops and joins the thread and clears the status bits.
void uq_streamer_destroy();
// Marks the music track complete when the stream player has stopped (streamed music only); the
// frame layer calls it first in every present.
void UpdateStreamerStoppedFlag();
