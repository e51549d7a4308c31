// The game's own joystick reading: device samples, the active device and the calibration
// dialogue.
#pragma once

#include <cstdint>

constexpr int kInputDeviceCount = 2;

// One device's sample: x, y (raw 0..65535 or calibrated -9..9) and button bits (bit 0 the
// first button, bit 1 the second).
struct InputDeviceSample {
  int32_t x;
  int32_t y;
  int32_t nButtons;
};

extern InputDeviceSample aInputDevSamples[kInputDeviceCount];  // latest sample per device
extern int16_t nCurrentActiveInputDevice;  // the flying device, -1 keyboard and mouse
extern int16_t asInputButton2DoubleClick[kInputDeviceCount];   // second button double-clicked

// Updates the devices' press and release transitions and takes a calibrated sample.
void UpdateInputDeviceTransitions();
// The game's joystick calibration dialogue.
void CalibrateJoystickInteractive();
// Reads the calibration file "j.cal" into the device slots with the reading's ranges and dead
// zones: 1 when a calibration was loaded.
int LoadJoystickCalibrationFile(int32_t xRange, int32_t yRange, int32_t xDeadZone, int32_t yDeadZone);
// The event-manager pump of the start-up and the menus: joystick buttons become input events.
void PollJoystickButtonEvents();
