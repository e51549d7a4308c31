// Joystick settings from the option block, the device slots' life and hot-plug, the flight-input
// test and the joystick event log.
#pragma once

#include <cstdint>

union SDL_Event;

// Each setter answers 1 when it took the value, 0 when it refused it.
int SdlSetJoystickMode(const char* mode);
int SdlSetJoystickSource(int32_t source);
int SdlSetJoystickAxesMode(const char* layout);
int SdlSetJoystickDeadZone(int32_t percent);
void SdlSetJoystickMouseTurning(int32_t flag);
void SdlEnableJoystickRumble();
// Turns the joystick event log on standard output on.
void SdlEnableJoystickDebug();
void SdlSetGyroAiming(int32_t flag);
// Stops rumble and closes both device slots.
void SdlShutdownJoysticks();
// The retry prompt's mode: pad buttons A and B act as Enter and Escape while it is on.
void SdlSetJoystickRetryMode(int32_t enabled);
// Ends the joystick's flight input when a space frame is cancelled.
void SdlEndJoystickSpaceflight();
// Flight input is active: a flight-control step ran, the event manager's pump is the flight
// input routine and the remake is not flying.
int SdlSpaceflightInputActive();
// Hot-plug: an SDL device-added or device-removed event type and its device index or instance.
void SdlHandleJoystickDeviceEvent(uint32_t eventType, int32_t which);
// One line on standard output per joystick or controller event (with "--joystick-debug").
void SdlLogJoystickEvent(const SDL_Event* event);

extern int32_t g_nSdlJoystickDeadZone;  // percent 0..33, initially 22
extern int32_t g_bSdlJoystickDebug;     // 1 with "--joystick-debug"
extern int32_t g_bSdlJoystickSpaceflightActive;  // set by every flight-control step
