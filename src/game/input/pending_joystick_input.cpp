// Stand-in for the game's own joystick reading until the joystick issue: no device is active,
// no calibration file is read and no button is polled.
#include <cstdint>

#include "game/input/joystick_input.h"

InputDeviceSample aInputDevSamples[kInputDeviceCount] = {};
int16_t nCurrentActiveInputDevice = -1;
int16_t asInputButton2DoubleClick[kInputDeviceCount] = {};

void UpdateInputDeviceTransitions() {}
void CalibrateJoystickInteractive() {}
int LoadJoystickCalibrationFile(int32_t, int32_t, int32_t, int32_t) { return 0; }
void PollJoystickButtonEvents() {}
