// Joystick flight controls, rumble requests and gyro aiming, as the game's flight calls them,
// and the stick readings they are built from.
#pragma once

#include <cstdint>

#include "game/input/joystick_input.h"

constexpr int kSdlPadTurnAxes = 3;  // pitch, yaw, roll

// A joystick turn value as the flight input uses it (mouse turning rescales it).
int32_t SdlScaleJoystickTurn(int32_t turn);
// One flight step of joystick input, ending with the rumble update.
void SdlApplyJoystickFlightControls();
// Moves the stick steps out of the game's own sample (custom mode), so that only the pad
// bindings steer with them.
void SdlTakeFlightStickSample();
// The dead-zone reshaping of a raw position (0..65535) against the game's calibration, in place.
void SdlShapeJoystickDeadZone(int32_t* x, int32_t* y);
// A step reading -9..9 of an SDL axis value with the default calibration.
int32_t SdlNormalizeFlightAxis(int32_t value);
// The dead zone in the game's calibrated steps (0, 1 or 2).
int32_t SdlGetJoystickDeadZoneSteps();
// The active device's extra axes (raw SDL values): how many, 0..2.
int SdlReadExtraJoystickAxes(int32_t* first, int32_t* second);
// Sets the player's speed from a throttle axis (SDL value; full forward is full speed).
void SdlApplyLinearThrottle(int32_t value);
// Sums the custom mode's axis bindings of the slot's device: turns (pitch, yaw, roll) and speed
// are added to, throttle gets the first throttle binding's position 0..65535 (left alone when
// none).
void SdlAddPadAxes(int slot, int32_t stickX, int32_t stickY, int32_t turns[kSdlPadTurnAxes],
                   int32_t* speed, int32_t* throttle);
// The stick read again for an in-between frame: 1 when it wrote a turn.
int SdlLiveJoystickSteering(int32_t* pitch, int32_t* yaw);
// Flight input ends: latches, turns, modifier and rumble cleared, gyros off.
void SdlEndJoystickSpaceflight();
// The remake's flight sample (steps and four button bits), also kept as the active slot's
// sample: 1, or 0 without a device.
int SdlReadNrvJoystickFlightSample(InputDeviceSample* sample);
// The polled state of a controller trigger (0 right, 1 left) with its hysteresis.
int SdlReadJoystickTrigger(int slot, int which);
// The latches, repeats, pad turns, stick steps and the two-axis modifier back to rest.
void SdlResetPadFlightState();

// Adds the accumulated gyro turn to the player's rotation.
void SdlApplyGyroAiming();
// Rumbles for the player's collision of the given strength, a weapon of the object type fired
// and damage taken.
void SdlQueueJoystickCollisionRumble(int32_t amount);
void SdlQueueJoystickWeaponRumble(int32_t type);
void SdlQueueJoystickDamageRumble(int32_t amount);

extern int32_t g_nSdlPadStickX;  // the main stick's steps taken from the game's sample, custom mode
extern int32_t g_nSdlPadStickY;
extern int32_t g_anSdlPadTurns[kSdlPadTurnAxes];  // pitch, yaw, roll last written from bindings
extern uint8_t g_bSdlTwoAxisModifierActive;       // mode 1's modifier button is held
