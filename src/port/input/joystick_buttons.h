// Joystick and controller buttons, hats and triggers as the event pump hands them on, the pad
// actions held in the polled keyboard, and the remake's controller translation.
#pragma once

#include <cstdint>

union SDL_Event;

void SdlHandleJoystickButtonEvent(int32_t instance, int32_t button, int32_t pressed,
                                  int32_t controller);
void SdlHandleJoystickHatEvent(int32_t instance, int32_t hat, int32_t value);
void SdlHandleJoystickTriggerEvent(int32_t instance, int32_t axis, int32_t value);
// The 512-byte keyboard state with held pad actions shown (the same pointer when none apply).
const uint8_t* SdlPadKeyboardState(const uint8_t* state);
// Rewrites a controller event into the remake's keys, or drops it (type 0).
void SdlTranslateNrvJoystickEvent(SDL_Event* event, int32_t allow);
// The line of the cockpit's communication menu the pad highlights: -1 when the menu has no
// lines, else the pad's selection while the menu is unchanged and within its lines, 0 otherwise.
int32_t SdlGetCommunicationMenuSelection();
