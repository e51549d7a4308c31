// Stand-in for the joystick flight controls until the joystick issue: turns pass unscaled and
// no pad steers, but each flight step marks flight input as running, which the key and mouse
// bindings and the frame-rate keys wait for.
#include <cstdint>

#include "port/input/joystick_devices.h"
#include "port/input/joystick_flight.h"

int32_t SdlScaleJoystickTurn(int32_t turn) { return turn; }
void SdlApplyJoystickFlightControls() { g_bSdlJoystickSpaceflightActive = 1; }
void SdlTakeFlightStickSample() {}
// Without the joystick layer there is no dead zone to scale.
int32_t SdlGetJoystickDeadZoneSteps() { return 0; }
