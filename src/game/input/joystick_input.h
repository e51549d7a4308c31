// The game's own joystick reading: device samples, the active device, the calibration (from
// "j.cal" or the defaults) that turns a raw position into steps -9..9, button transitions, the
// menu pointer and the calibration dialogue.
#pragma once

#include <cstdint>

constexpr int kInputDeviceCount = 2;
constexpr int32_t kJoystickCalibrationSteps = 9;  // steps per side at start-up and on hot-plug

// One device's sample: x, y (raw 0..65535 or calibrated -9..9) and button bits (bit 0 the
// first button, bit 1 the second).
struct InputDeviceSample {
  int32_t x;
  int32_t y;
  int32_t nButtons;
};

extern InputDeviceSample aInputDevSamples[kInputDeviceCount];  // latest sample per slot 0..1
extern int16_t nCurrentActiveInputDevice;  // the slot the game reads, -1 keyboard and mouse

// Calibration: raw positions, the raw units of one step on each side of the centre (at least
// 1), the calibrated range and the step bands that read as 0.
extern int32_t nJoystickCentreX;
extern int32_t nJoystickCentreY;
extern int32_t nCurrentJoystickLeftScale;
extern int32_t nJoystickRightScale;
extern int32_t nJoystickUpScale;
extern int32_t nJoystickDownScaleValue;
extern int32_t nStickMinimumPositionX;
extern int32_t nStickMaxX;
extern int32_t nStickMinimumPositionY;
extern int32_t nStickMaxY;
extern int16_t nJoystickHorizontalDeadZone;
extern int16_t nJoystickVertDeadZoneValue;
extern int32_t nCurrentJoystickFailureValue;  // what a failed read reports as its position

// Button transitions per slot 0..1, set by UpdateInputDeviceTransitions.
extern int16_t asInputButton1Changed[kInputDeviceCount];
extern int16_t asInputButton2Changed[kInputDeviceCount];
extern int16_t asInputButton1DoubleClick[kInputDeviceCount];
extern int16_t asInputButton2DoubleClick[kInputDeviceCount];
extern int16_t asInputPreviousButtons[kInputDeviceCount];
extern uint32_t adwInputButton1PressTick[kInputDeviceCount];  // nTickCount60Hz of the last press
extern uint32_t adwInputButton2PressTick[kInputDeviceCount];
extern int16_t nMenuPointerSpeed;  // pointer pixels per joystick step in menus, initially 2

// The slot's raw position and its two button bits (bits 0 and 1 for either slot): 0, or 1 when
// it cannot be read (all three then hold the failure value as an unsigned 16-bit number).
int GetJoystickPosition(uint32_t* x, uint32_t* y, uint32_t* buttons, int32_t slot,
                        int32_t failureValue);
// 0 and 65535 on both axes for a present slot, zeros for an absent one.
void GetJoystickDevCaps(int32_t slot, int32_t* minimumX, int32_t* maximumX, int32_t* minimumY,
                        int32_t* maximumY);
// Raw samples of both slots into x0, y0, buttons0, x1, y1, buttons1: bit n set when slot n
// was read.
int SampleBothJoysticks(uint32_t values[6], int32_t failureValue);
// A raw sample of the slot: 1, or 0 when it cannot be read (the active device is then -1).
int SampleJoystickDevice(InputDeviceSample* sample, int32_t slot, int32_t failureValue);
// Chooses the active slot and loads "j.cal" or the defaults with the steps and step bands:
// 1 when a device is active.
int LoadJoystickCalibrationFile(int32_t xSteps, int32_t ySteps, int32_t xBand, int32_t yBand);
// 1 when the slot (0 or 1) holds a device and each half-range of the values exceeds 4095.
int SdlAcceptJoystickCalibration(int32_t slot, int32_t minimumX, int32_t minimumY, int32_t maximumX,
                                 int32_t maximumY, int32_t centreX, int32_t centreY);
// The step sizes and calibrated range from stored limits around the current centres.
void SdlRestoreJoystickCalibration(int32_t minimumX, int32_t minimumY, int32_t maximumX,
                                   int32_t maximumY, int32_t xSteps, int32_t ySteps);
// A raw position as calibrated steps: dead-zone reshaping, the calibrated range, the bands.
void CalibratedJoystickSteps(int32_t rawX, int32_t rawY, int32_t* stepX, int32_t* stepY);
// A calibrated sample of the active slot: 1, or 0 without a device.
int ReadCalibratedJoystick();
// Samples the active slot (raw, or calibrated) and sets its change and double-click flags.
void UpdateInputDeviceTransitions(int32_t raw);
// The event-manager pump of the start-up and the menus: joystick buttons become input events.
void PollJoystickButtonEvents();
// The joystick moves the menu pointer and its buttons click.
void PollMenuInputDevices();
// The game's joystick calibration dialogue.
void CalibrateJoystickInteractive();

// Samples, calibration, transitions and the active device back to the program start.
void ResetJoystickInput();
