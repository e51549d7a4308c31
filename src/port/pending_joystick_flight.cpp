// Stand-in for the joystick flight controls until the joystick issue: turns pass unscaled,
// no pad steers.
#include <cstdint>

#include "port/joystick_flight.h"

int32_t SdlScaleJoystickTurn(int32_t turn) { return turn; }
void SdlApplyJoystickFlightControls() {}
void SdlTakeFlightStickSample() {}
// Without the joystick layer there is no dead zone to scale.
int32_t SdlGetJoystickDeadZoneSteps() { return 0; }
