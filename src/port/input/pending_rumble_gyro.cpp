// Stand-in for rumble and gyro aiming until the joystick issue: no rumble, no gyro turn.
#include <cstdint>

#include "port/input/joystick_flight.h"

void SdlApplyGyroAiming() {}
void SdlQueueJoystickCollisionRumble(int32_t) {}
void SdlQueueJoystickWeaponRumble(int32_t) {}
void SdlQueueJoystickDamageRumble(int32_t) {}
