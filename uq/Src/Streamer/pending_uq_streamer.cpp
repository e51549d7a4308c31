// Stand-ins for the uq stream player until it is built: it never starts.
#include "uq/Src/Streamer/uq_streamer.h"

int32_t dwUqStreamerStatus = 0;

void InitializeAudioStreamer(SDL_Window*) {}
void uq_streamer_destroy() { dwUqStreamerStatus = 0; }
void UpdateStreamerStoppedFlag() {}
