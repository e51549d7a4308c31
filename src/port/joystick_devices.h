// Joystick settings from the option block and the device slots' life.
#pragma once

#include <cstdint>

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
// Ends the joystick's flight input when a space frame is cancelled.
void SdlEndJoystickSpaceflight();

extern int32_t g_nSdlJoystickDeadZone;  // percent 0..33, initially 22
extern int32_t g_bSdlJoystickDebug;     // 1 with "--joystick-debug"
