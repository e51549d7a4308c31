// Joystick settings from the option block, the two device slots (filling, reading, hot-plug),
// the retry prompt's mode, the flight-input tests and the joystick event log.
#pragma once

#include <cstdint>

union SDL_Event;

constexpr int kSdlJoystickSlots = 2;
constexpr int32_t kSdlJoystickSourceCount = 5;  // 0 automatic .. 4 Steam Controller

// Control modes and the sources a preset or the launcher chose.
constexpr int32_t kSdlModeOriginal = 0;
constexpr int32_t kSdlModeTwoAxis = 1;   // "4button-2axis"
constexpr int32_t kSdlModeFourAxis = 2;  // "4button-4axis"
constexpr int32_t kSdlModeCustom = 3;    // also the two Steam presets
constexpr int32_t kSdlSourceAutomatic = 0;
constexpr int32_t kSdlSourceGamepad = 1;
constexpr int32_t kSdlSourceSteamDeck = 2;
constexpr int32_t kSdlSourceJoystick = 3;
constexpr int32_t kSdlSourceSteamController = 4;

// The game's joystick read: x and y 0..65535, a third value (always 0) and the button bits (bit
// 0 first, bit 1 second button; slot 1's two bits sit two places higher).
struct SdlJoystickReading {
  int32_t x;
  int32_t y;
  int32_t z;
  int32_t nButtons;
};

// Each setter answers 1 when it took the value, 0 when it refused it (nothing changed).
int SdlSetJoystickMode(const char* mode);
int SdlSetJoystickSource(int32_t source);
int SdlSetJoystickAxesMode(const char* layout);
int SdlSetJoystickDeadZone(int32_t percent);
void SdlSetJoystickMouseTurning(int32_t flag);
void SdlEnableJoystickRumble();
// Turns the joystick event log on standard output on.
void SdlEnableJoystickDebug();
void SdlSetGyroAiming(int32_t flag);

// Closes slots whose device is gone and fills free slots from SDL's joysticks.
void SdlRefreshJoysticks();
// Reads slot 0 or 1: 1, or 0 when the slot is empty or not a slot.
int SdlReadJoystick(int32_t slot, SdlJoystickReading* reading);
// 0..65535 on both axes for a slot holding a device (1), else 0.
int SdlReadJoystickAxisRange(int32_t slot, int32_t* minimumX, int32_t* maximumX,
                             int32_t* minimumY, int32_t* maximumY);
// Hot-plug: an SDL device-added or device-removed event type and its device index or instance.
void SdlHandleJoystickDeviceEvent(uint32_t eventType, int32_t which);
// The retry prompt's mode: pad buttons answer it while it is on.
void SdlSetJoystickRetryMode(int32_t enabled);
// Stops rumble, closes both slots and clears the started, flight, modifier, selection and retry
// state.
void SdlShutdownJoysticks();
// Flight input is active: a flight-control step ran, the event manager's pump is the flight
// input routine and the remake is not flying.
int SdlSpaceflightInputActive();
// A control mode other than "original".
int SdlJoystickHasEnhancedControls();
// One line on standard output per joystick or controller event (with "--joystick-debug").
void SdlLogJoystickEvent(const SDL_Event* event);
// Every setting and slot back to the program start (slots closed, nothing printed).
void SdlResetJoysticks();

extern int32_t g_eSdlJoystickMode;      // 0..3, from the control mode text
extern int32_t g_nSdlPadPreset;         // 0 none, 2 Steam Deck, 4 Steam Controller
extern int32_t g_nSdlJoystickSource;    // 0..4 as chosen; the preset wins when set
extern int32_t g_eSdlJoystickAxesMode;  // 0..6, the axes layout
extern int32_t g_nSdlJoystickDeadZone;  // percent 0..33, initially 22
extern int32_t g_bSdlJoystickMouseTurning;
extern int32_t g_bSdlJoystickRumbleEnabled;
extern int32_t g_bSdlJoystickDebug;     // 1 with "--joystick-debug"
extern int32_t g_bSdlGyroAiming;
extern int32_t g_bSdlJoystickInputStarted;       // set by the game's first joystick read
extern int32_t g_bSdlJoystickSpaceflightActive;  // set by every flight-control step
extern int32_t joystickRetryMode;                // 1 while the retry prompt waits
extern int32_t g_nSdlRumblingJoystick;           // slot now rumbling, -1 none
