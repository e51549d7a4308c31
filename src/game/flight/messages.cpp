// On-screen and modal messages, the pause banner, message speed and the key acknowledgements.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/cockpit/hud_messages.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/render/modal_panel.h"
#include "game/render/palette_colours.h"
#include "game/runtime/debug_console.h"
#include "port/editions/translations.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

namespace {

constexpr int16_t kClearedMessageFrames = 2;
constexpr int32_t kPanelFont = 1;

// Keys 12 ("-"), 25 ("P") and 80 (down arrow) never dismiss a message.
bool IgnoredKey(int key) { return key == 12 || key == 25 || key == 80; }

// Loops only on the three ignored codes, so any other value from PumpMessagesDuringWait ends the
// wait, 0 included.
void WaitForDismissingKey() {
  int key = 0;
  do {
    key = PumpMessagesDuringWait();
  } while (IgnoredKey(key));
}

// Pumps until an event of the type is queued, or the window is gone.
void PumpUntilQueued(uint16_t type) {
  // The queue is tested before anything is pumped, so an event already waiting ends the call at
  // once.
  while (!IsInputEventQueued(type)) {
    if (!PumpWindowMessages()) return;
  }
}

size_t Format(char* text, const char* format, va_list arguments) {
  // The buffer must hold kMessageTextBytes. Longer text is cut to fit, so the length is measured
  // on what was kept; vsnprintf itself would report the uncut length.
  std::vsnprintf(text, kMessageTextBytes, format, arguments);
  return std::strlen(text);
}

int16_t FramesFor(size_t length) {
  // Half the text length, capped at 5, plus 5, times the speed setting plus one. Six characters at
  // bMessageSpeed 2 give (3 + 5) x 3 = 24 frames; from ten characters on the result stays at 30.
  const size_t half = length / 2 < 5 ? length / 2 : 5;
  return static_cast<int16_t>((half + 5) * (bMessageSpeed + 1u));
}

}  // namespace

// The result is a duration in frames, the same one ShowOnScreenMessage picks for a duration of 0.
int16_t MeasureMessageWidth(const char* text) { return FramesFor(std::strlen(text)); }

void ShowOnScreenMessage(int32_t wait, int16_t duration, const char* format, ...) {
  char text[kMessageTextBytes];
  va_list arguments;
  va_start(arguments, format);
  const size_t length = Format(text, format, arguments);
  va_end(arguments);
  // WaitForKeyAcknowledge(1) does not flush before its first wait, so a key release left in the
  // queue would satisfy it immediately.
  FlushInputEvents();
  if (duration == 0) duration = FramesFor(length);
  // When the panel cannot be shown, a modal message falls through to the HUD line below and still
  // waits for its key.
  if (duration == kModalMessageDuration && ShowModalTextPanel(kPanelFont, "%s", text)) {
    if (wait) {
      WaitForKeyAcknowledge(1);
    } else {
      SdlSuspendMouseGrab();
      WaitForDismissingKey();
      SdlResumeMouseGrab();
    }
    ReleaseModalTextPanel();
    return;
  }
  SetHudTextColour(1);
  std::snprintf(szHudMessageBuf, sizeof szHudMessageBuf, "%s", text);
  SetHudMessageText(szHudMessageBuf, cRedColour, duration);
  if (duration != kModalMessageDuration) return;
  // The wait below blocks the caller, so the line has to be drawn and brought to the screen first.
  ShowHudTextLine(szHudMessageBuf, cRedColour);
  dump_buffer_to_screen();
  if (wait) {
    WaitForKeyAcknowledge(1);
  } else {
    WaitForDismissingKey();
  }
  SetHudMessageText("", cRedColour, kClearedMessageFrames);
}

void ShowModalMessage(const char* format, ...) {
  char text[kMessageTextBytes];
  va_list arguments;
  va_start(arguments, format);
  Format(text, format, arguments);
  va_end(arguments);
  const int shown = ShowModalTextPanel(kPanelFont, "%s", text);
  SdlSuspendMouseGrab();
  FlushInputEvents();
  WaitForDismissingKey();
  FlushInputEvents();
  SdlResumeMouseGrab();
  // The wait runs even when no panel opened, but only an opened panel is released.
  if (shown) ReleaseModalTextPanel();
}

void WaitForKeyAcknowledge(int32_t mode) {
  SdlSuspendMouseGrab();
  if (mode != 0) {
    // Takes a key release first and then a new press, with a flush between them, so events from
    // the key that led here do not acknowledge the message.
    PumpUntilQueued(kInputKeyUp);
    FlushInputEvents();
    ClearDebugPauseFlags();
    PumpUntilQueued(kInputKeyDown);
    FlushInputEvents();
    ClearDebugPauseFlags();
  } else {
    FlushInputEvents();
    WaitForDismissingKey();
    FlushInputEvents();
  }
  SdlResumeMouseGrab();
}

void SetMessageDisplaySpeed() {
  // The new speed is stored before the message is shown, so the announcement already lasts as long
  // as the new setting says.
  bMessageSpeed = static_cast<uint8_t>((bMessageSpeed + 1) % kMessageSpeedCount);
  ShowOnScreenMessage(0, 0, SdlTranslateFormat("", "MESSAGES SPEED IS NOW %d."), bMessageSpeed + 1);
}

void ShowGamePausedBanner(int32_t show) {
  if (show) {
    ShowModalMessage("%s", SdlTranslateText("", "GAME PAUSED"));
  } else {
    SdlSuspendMouseGrab();
    WaitForDismissingKey();
    SdlResumeMouseGrab();
  }
}
