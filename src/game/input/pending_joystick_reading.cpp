// Stand-in for the game-side joystick reading until the joystick issue builds it: no device is
// active and both samples stay at rest.
#include "game/input/joystick_reading.h"

InputDeviceSample aInputDevSamples[kInputDeviceSlots] = {};
int16_t nCurrentActiveInputDevice = -1;
