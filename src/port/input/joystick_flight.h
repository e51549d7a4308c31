// Joystick flight controls, rumble and gyro aiming, as the game's flight input calls them.
#pragma once

#include <cstdint>

// A joystick turn value as the flight input uses it (mouse turning rescales it).
int32_t SdlScaleJoystickTurn(int32_t turn);
// One flight step of joystick input, ending with the rumble update.
void SdlApplyJoystickFlightControls();
// Moves the pad's stick sample out of the game's own joystick reading (pad mode 3).
void SdlTakeFlightStickSample();
// Adds the accumulated gyro turn to the player's rotation.
void SdlApplyGyroAiming();
// Rumbles for the player's collision of the given strength, a weapon of the object type fired
// and damage taken.
void SdlQueueJoystickCollisionRumble(int32_t amount);
void SdlQueueJoystickWeaponRumble(int32_t type);
void SdlQueueJoystickDamageRumble(int32_t amount);
// The dead zone in the game's calibrated steps, for the calibration file.
int32_t SdlGetJoystickDeadZoneSteps();
