// Rumble and gyro aiming of game controllers: the queued rumble and the motors, the gyroscope
// samples with their drift calibration, and the sensors switched on and off. The flight calls
// its requests through joystick_flight.h.
#pragma once

#include <cstdint>

union SDL_Event;

constexpr int kSdlGyroRecords = 2;
constexpr int kSdlGyroAxes = 2;  // pitch, yaw

struct SdlGyroRecord {
  int32_t nInstance;                  // the controller the record follows
  uint64_t qwLastStamp;               // sensor time stamp of the last sample, microseconds
  float afDrift[kSdlGyroAxes];        // degrees per second the gyroscope reads when still
  float fWindowTime;                  // seconds the steady window covers
  float afWindowMinimum[kSdlGyroAxes];
  float afWindowMaximum[kSdlGyroAxes];
  float afWindowSum[kSdlGyroAxes];
  int32_t nWindowCount;               // samples in the window, 0 empty
};

extern uint16_t g_wSdlRumbleLow;        // queued strength of the low-frequency motor
extern uint16_t g_wSdlRumbleHigh;       // of the high-frequency motor
extern uint32_t g_dwSdlRumbleDeadline;  // SDL tick at which the queued rumble ends, 0 none
extern SdlGyroRecord g_aSdlGyros[kSdlGyroRecords];
extern int32_t g_nSdlLastGyro;                 // the record used last, 0 or 1
extern float g_afSdlGyroTurn[kSdlGyroAxes];    // degrees turned and not yet applied
extern uint32_t g_dwSdlGyroStep;               // SDL tick of the last flight step that took it
extern int32_t g_bSdlJoystickGyros;            // the sensors are switched on now

// A controller's sensor update.
void SdlHandleGyroEvent(const SDL_Event* event);
// Drives the motors of the active slot from the queue and the afterburner.
void SdlUpdateJoystickRumble();
// The gyroscopes of both slots' controllers on (1) or off (0), only on a change.
void SdlEnableJoystickGyros(int32_t flag);
// Stops the slot that is rumbling, if any.
void SdlStopJoystickRumble();
// Forgets the queued rumble.
void SdlResetRumbleQueue();
// The queue, the gyro records and the turn back to the program start.
void SdlResetRumbleGyro();
