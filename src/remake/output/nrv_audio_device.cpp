// The remake's audio device and its lock.
#include "remake/output/nrv_audio_device.h"

#include <SDL.h>

uint32_t g_nSdlNrvSoundDevice = 0;

// Without a device the state is the main thread's alone.
NrvDeviceLock::NrvDeviceLock() : nDevice_(g_nSdlNrvSoundDevice) {
  if (nDevice_ != 0) SDL_LockAudioDevice(nDevice_);
}

NrvDeviceLock::~NrvDeviceLock() {
  if (nDevice_ != 0) SDL_UnlockAudioDevice(nDevice_);
}
