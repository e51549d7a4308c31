// Joystick and controller buttons, hats and triggers as the event pump hands them on, the pad
// actions held in the polled keyboard, the communication menu's d-pad, and the remake's
// controller translation.
#pragma once

#include <cstdint>

#include "port/input/pad_bindings.h"

union SDL_Event;

constexpr uint32_t kSdlPadFirstRepeatMs = 250;  // a pressed speed key first repeats after this

extern uint8_t g_abSdlPadLatches[kSdlPadControlCount];   // a press sets 2, each flight step lowers
extern uint32_t g_adwSdlPadRepeats[kSdlPadControlCount]; // SDL tick of each control's next repeat
extern int32_t g_nSdlCommunicationMenuSelection;         // the pad's line of the communication menu

void SdlHandleJoystickButtonEvent(int32_t instance, int32_t button, int32_t pressed,
                                  int32_t controller);
void SdlHandleJoystickHatEvent(int32_t instance, int32_t hat, int32_t value);
void SdlHandleJoystickTriggerEvent(int32_t instance, int32_t axis, int32_t value);
// Whether the control with that code is held on the slot's device now.
int SdlPadControlHeld(int slot, int code);
// Whether any control bound to the action is held on the slot's device.
bool SdlPadActionHeld(int slot, int32_t action);
// A press of a bound control in custom flight.
void SdlPressPadControl(int code);
// Taps the key of the next flight view.
void SdlCycleFlightView();
// Queues a release and then a press of the DOS scan code (the key-state table is untouched).
void SdlQueueScanCodePress(int32_t dos);
// The DOS scan code the four-button modes give a control in flight, 0 for none.
int32_t SdlFlightScanCodeForButton(int code);
// The 512-byte keyboard state with held pad actions shown (custom flight only; else the same
// pointer).
const uint8_t* SdlPadKeyboardState(const uint8_t* state);
// Whether a held pad action shows that game key (a DOS scan code) held in custom flight, as
// SdlPadKeyboardState shows it.
int SdlPadHoldsGameKey(int32_t dos);
// A d-pad direction (codes 12..15) for the communication menu: 1 when the menu took it.
int SdlHandleCommunicationDpad(int code);
// The highlighted line for the cockpit's communication display, -1 when the menu has no lines.
int32_t SdlGetCommunicationMenuSelection();
// Rewrites a controller event into the remake's keys, or drops it (type 0).
void SdlTranslateNrvJoystickEvent(SDL_Event* event, int32_t allow);
