// The game-side joystick reading: per-slot samples and the active device.
#pragma once

#include <cstdint>

constexpr int kInputDeviceSlots = 2;

// A joystick slot's reading: raw 0..65535 after a raw sample, steps -9..9 after a calibrated one.
struct InputDeviceSample {
  int32_t x;
  int32_t y;
  int32_t nButtons;  // bit 0 first button, bit 1 second button
};

extern InputDeviceSample aInputDevSamples[kInputDeviceSlots];  // per device slot 0..1
extern int16_t nCurrentActiveInputDevice;  // the slot the game reads, -1 keyboard and mouse
