// The remake's audio device as the mixer and the music inside its callback share it: its format
// and its lock. The mixer (nrv_sound.*) opens and closes it.
#pragma once

#include <cstdint>

constexpr int kNrvOutputRate = 48000;  // frames a second
constexpr int kNrvBufferFrames = 512;  // frames a device buffer

// The remake's SDL audio device, 0 while none is open (the mixer runs silent then).
extern uint32_t g_nSdlNrvSoundDevice;

// Holds SDL's lock of the remake's device for its scope while one is open: everything the
// callback reads is changed under it.
class NrvDeviceLock {
 public:
  NrvDeviceLock();
  ~NrvDeviceLock();
  NrvDeviceLock(const NrvDeviceLock&) = delete;
  NrvDeviceLock& operator=(const NrvDeviceLock&) = delete;

 private:
  uint32_t nDevice_;
};
