// Stand-ins for the uq sound system's start-up and shut-down until it is built: no sound.
#include "uq/src/sound/uq_system.h"

int32_t bUqAudioEnabled = 1;

void InitializeAudioSystem(SDL_Window*) {}
void ServiceAudioStream() {}
void ServiceSoundSystem() {}
