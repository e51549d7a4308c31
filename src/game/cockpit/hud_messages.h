// Timed messages on the space view, the VDU message slots and the cockpit lights.
#pragma once

#include <cstdint>

constexpr int kCockpitLightCount = 7;
constexpr int kDamageAlarmLight = 3;

extern uint8_t abCockpitLightGoalArray[kCockpitLightCount];  // state each light should show
extern int32_t nCurrentDamageAlarmSfxHandle;                  // looping alarm's handle, 0 none
constexpr int kComponentHitMessageSize = 40;
// The left VDU slot's copy of the last component-hit message, terminated.
extern char szComponentHitMessage[kComponentHitMessageSize];

// Shows text on the space view in a palette colour for a time in flight frames.
void SetHudMessageText(const char* text, int16_t colour, int16_t time);
// Makes the text pending and prints it at once.
void ShowHudTextLine(const char* text, int16_t colour);
// With flag set first ends the message; then erases the displayed message.
void SetHudTextColour(int32_t flag);
// 1 while a space-view message is showing.
int message_showing();
// Counts the message timer down once per drawn frame.
void check_message();
// Puts a copy of text in the left VDU's message slot, in a palette colour for duration blinks
// (nothing in the training simulator or while that VDU shows static).
void ShowComponentHitHudMessage(const char* text, int16_t colour, int16_t duration);
// Empties both VDU message slots.
void ClearHudGunReadouts();
