// The VDUs' one-line blinking message slots and the timed message over the space view.
#pragma once

#include <cstdint>

struct TextContext;

constexpr int kHudMessageSlotCount = 2;     // 0 the left VDU's, 1 the right VDU's
constexpr uint8_t kMessageUntilReplaced = 255;
constexpr int kComponentHitMessageSize = 40;
constexpr int32_t kBlinkTicksPerPhase = 40;  // of the 60 Hz tick: off one phase, on two

struct HudMessageSlot {
  TextContext* pContext;
  int16_t x;
  int16_t y;
  int16_t nColour;
  int16_t nShownColour;  // the colour drawn last: the colour, or black while blinked off
  uint8_t cDuration;     // blinks left; 255 until replaced, 0 expiring
  const char* pText;     // null = empty
};

extern HudMessageSlot aCockpitHudMessageSlotsTable[kHudMessageSlotCount];
// The left slot's copy of its text, terminated.
extern char szComponentHitMessage[kComponentHitMessageSize];

// The space-view message: the text to show (null none) and its colour, the text drawn last,
// and the frames it still shows (above 0 while a message is showing).
extern const char* pszPendingHudMessage;
extern int16_t nPendingHudMessageColour;
extern const char* pszDisplayedHudMessage;
extern int16_t nCurrentNoticeTimer;

// Puts the text in the right VDU's slot in a palette colour for duration blinks (nothing when
// this very text is there already). The slot keeps the pointer.
void CockpitMessage(const char* text, int16_t colour, int16_t duration);
// Puts a copy of the text in the left VDU's slot (nothing in the training simulator or while
// that VDU shows static).
void ShowComponentHitHudMessage(const char* text, int16_t colour, int16_t duration);
// Empties both slots without drawing.
void ClearHudGunReadouts();
// Erases the slot's shown text and empties it.
void ClearHudMessageSlot(int slot);
// Draws the slot once: 1 when it was drawn blinked off (or not at all outside the cockpit view).
int DrawHudMessageSlot(int slot);
// The colour a slot shows at a 60 Hz tick count: black in the first of three 40-tick phases.
int16_t BlinkColourAt(int32_t ticks, int16_t colour);

// Shows text on the space view in a palette colour for a time in drawn flight frames; the
// text is kept by pointer until it is replaced.
void SetHudMessageText(const char* text, int16_t colour, int16_t time);
// Makes the text pending and prints it at once.
void ShowHudTextLine(const char* text, int16_t colour);
// With flag set first ends the message; then erases the displayed message.
void SetHudTextColour(int32_t flag);
// Draws a space-view message in a colour below the cockpit's message anchor.
void print_message_text(const char* text, int16_t colour);
// 1 while a space-view message is showing.
int message_showing();
// Counts the message timer down once per drawn frame.
void check_message();
// Stops the radio voice and ends the message's time.
void clear_message_time();
// Breaks a message into lines of width characters at its most recent space (a line without
// one breaks after its width-th character), into out of size bytes.
void BreakMessageLines(const char* text, int32_t width, char* out, int32_t size);

// Slots empty, no space-view message.
void ResetHudMessages();
