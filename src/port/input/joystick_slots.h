// The two joystick device slots and the small questions every joystick file asks of them. The
// one input header with SDL in it: it stays inside the port's joystick files (and their tests).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "port/input/joystick_devices.h"

// Bits of a slot's two trigger bytes.
constexpr uint8_t kSdlLeftTriggerBit = 0x01;
constexpr uint8_t kSdlRightTriggerBit = 0x02;
// A trigger presses above this and lets go at kSdlTriggerReleaseValue or below; between the two
// it keeps its state.
constexpr int32_t kSdlTriggerPressValue = 16383;
constexpr int32_t kSdlTriggerReleaseValue = 8191;

struct SdlJoystickDevice {
  SDL_GameController* pController;  // null when the device is open as a raw joystick
  SDL_Joystick* pJoystick;          // null: the slot is free
  int32_t nInstance;                // SDL instance id, -1 when free
  uint8_t cHat0;                    // last value of hat 0
  uint8_t cHat1;                    // last value of hat 1
  uint8_t cTriggerPolled;           // trigger bits as the polled reads keep them
  uint8_t cTriggerEvents;           // trigger bits as the controller's axis events keep them
  int32_t nRumbleState;             // -1 cannot rumble, 0 not tried yet, 1 rumble works
};

extern SdlJoystickDevice g_aSdlJoystickDevices[kSdlJoystickSlots];

// The preset when one is set, else the chosen source.
int32_t SdlEffectiveJoystickSource();
// Custom mode with the joystick source: controllers are opened as raw joysticks.
bool SdlRawJoystickHandling();
// Raw joysticks take no part in custom flight under the gamepad and Steam sources (no preset).
bool SdlRawJoysticksIgnored();
// The slot holding that instance, -1 for none.
int SdlJoystickSlotOfInstance(int32_t instance);
// The active device's slot when it holds a device, else -1.
int SdlActiveJoystickSlot();
bool SdlSlotFilled(int slot);
bool SdlSlotIsController(int slot);
// Closes a slot: rumble off, handles closed, record cleared.
void SdlCloseJoystickSlot(int slot);
// Axis n of a slot's device as SDL gives it: a controller's left stick for 0 and 1, else the raw
// axis (0 when the device lacks it).
int32_t SdlSlotAxis(int slot, int axis);
// A raw button, or for a controller the button of that control code (A, B, X, Y ...).
bool SdlSlotButtonHeld(int slot, int button);
// Hysteresis of one trigger bit in bits: set above the press value, cleared at the release
// value or below, kept in between; the new state.
bool SdlUpdateTriggerBit(uint8_t* bits, uint8_t bit, int32_t value);
// The SDL controller button of a control code 0..15 and back, -1 for none (triggers are axes).
int SdlControllerButtonOfCode(int code);
int SdlControllerCodeOfButton(int button);
// The d-pad code a Steam device's back paddle acts as (custom mode, Steam source), else -1.
int SdlSteamBackCode(int button);
// A controller in the slot carries that raw button on one of its own buttons.
bool SdlRawButtonMapped(int slot, int raw);
// The communication menu's highlighted line of its lines (at least 1), restarted at the first
// when the menu changed or the line is gone; and one step up or down from it, wrapping.
int32_t SdlCommunicationSelection(int32_t lines);
void SdlMoveCommunicationSelection(int32_t lines, bool down);
// Prints on standard output and flushes at once (the event log's lines).
void SdlJoystickPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A controller's gyroscope on or off; the debug line tells the result.
void SdlSetSlotGyro(int slot, bool on);
