// The joystick outside the flight's own steering: button transitions with double clicks, button
// events for the start-up and the menus, the joystick-driven menu pointer, and the game's
// calibration dialogue that writes "j.cal".
#include <cstring>

#include "game/flight/player_controls.h"
#include "game/input/input_queue.h"
#include "game/input/joystick_calibration_file.h"
#include "game/input/joystick_input.h"
#include "game/input/mouse_cursor.h"
#include "game/render/modal_panel.h"
#include "game/render/palette_colours.h"
#include "game/render/text_fonts.h"
#include "game/runtime/event_manager.h"
#include "port/editions/translations.h"
#include "port/input/joystick_flight.h"
#include "port/program_entry.h"
#include "port/win32_calls.h"

int16_t asInputButton1Changed[kInputDeviceCount] = {};
int16_t asInputButton2Changed[kInputDeviceCount] = {};
int16_t asInputButton1DoubleClick[kInputDeviceCount] = {};
int16_t asInputButton2DoubleClick[kInputDeviceCount] = {};
int16_t asInputPreviousButtons[kInputDeviceCount] = {};
uint32_t adwInputButton1PressTick[kInputDeviceCount] = {};
uint32_t adwInputButton2PressTick[kInputDeviceCount] = {};
int16_t nMenuPointerSpeed = 2;

namespace {

constexpr int16_t kDoubleClickSecondary = 3;
constexpr int16_t kScreenRight = 319;
constexpr int16_t kScreenBottom = 199;
constexpr int32_t kCalibrationFailureValue = 32767;
constexpr int32_t kRetrySteps = 8;  // a failed calibration falls back to the defaults at 8 steps
constexpr uint32_t kDevicePollMs = 1;

bool IsSlot(int32_t slot) { return slot >= 0 && slot < kInputDeviceCount; }

int16_t ClampTo(int32_t value, int16_t high) {
  return static_cast<int16_t>(value < 0 ? 0 : value > high ? high : value);
}

// One button's change: its flag, and on a press its double click and press time.
void NoteButton(int32_t buttons, int32_t previous, int32_t bit, int16_t* changed, int16_t* doubleClick,
                uint32_t* pressTick) {
  if (((buttons ^ previous) & bit) == 0) return;
  *changed = 1;
  if ((buttons & bit) == 0) return;
  const uint32_t now = static_cast<uint32_t>(nTickCount60Hz);
  const uint32_t window = static_cast<uint32_t>(nInputDoubleClickInterval * nInputTickScale);
  if (now - *pressTick < window) *doubleClick = 1;
  *pressTick = now;
}

// The button events of the slot's changes, at the drawn pointer.
void QueueButtonEvents(int slot) {
  const int32_t buttons = aInputDevSamples[slot].nButtons;
  if (asInputButton1Changed[slot]) {
    QueueInputEventAtCursor((buttons & 1) != 0 ? kInputButtonDown : kInputButtonUp, 0,
                            asInputButton1DoubleClick[slot] ? kDoubleClickSecondary : 0);
  }
  if (asInputButton2Changed[slot]) {
    QueueInputEventAtCursor((buttons & 2) != 0 ? kInputButtonDown : kInputButtonUp, 1,
                            asInputButton2DoubleClick[slot] ? kDoubleClickSecondary : 0);
  }
}

void SetHostButtons(int32_t buttons) {
  stHostMouseState.cPrimaryButton = static_cast<uint8_t>(buttons & 1);
  stHostMouseState.cSecondaryButton = static_cast<uint8_t>((buttons >> 1) & 1);
}

// Waits, polling the device without pumping window events, until it reports a button (pressed)
// or none (released); false when the device can no longer be read.
bool WaitForButtons(int32_t slot, bool pressed) {
  for (;;) {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t buttons = 0;
    if (GetJoystickPosition(&x, &y, &buttons, slot, kCalibrationFailureValue) != 0) return false;
    if ((buttons != 0) == pressed) return true;
    SdlSleep(kDevicePollMs);
  }
}

// One prompt of the dialogue: the panel, a press (with the raw position when asked for), the
// release. False when the device went away.
bool Prompt(int32_t slot, const char* text, int32_t* x = nullptr, int32_t* y = nullptr) {
  const int shown = ShowModalTextPanel(1, "%s", SdlTranslateText("", text));
  bool ok = WaitForButtons(slot, true);
  if (ok && x != nullptr) {
    uint32_t rawX = 0;
    uint32_t rawY = 0;
    uint32_t buttons = 0;
    ok = GetJoystickPosition(&rawX, &rawY, &buttons, slot, kCalibrationFailureValue) == 0;
    *x = static_cast<int32_t>(rawX);
    *y = static_cast<int32_t>(rawY);
  }
  ok = ok && WaitForButtons(slot, false);
  if (shown) ReleaseModalTextPanel();
  return ok;
}

}  // namespace

void UpdateInputDeviceTransitions(int32_t raw) {
  const int16_t slot = nCurrentActiveInputDevice;
  if (!IsSlot(slot)) return;
  InputDeviceSample& sample = aInputDevSamples[slot];
  const bool read = raw ? SampleJoystickDevice(&sample, slot, nCurrentJoystickFailureValue) != 0
                        : ReadCalibratedJoystick() != 0;
  // A device that went away lets go of its buttons.
  if (!read) sample = InputDeviceSample{0, 0, 0};
  asInputButton1Changed[slot] = 0;
  asInputButton2Changed[slot] = 0;
  asInputButton1DoubleClick[slot] = 0;
  asInputButton2DoubleClick[slot] = 0;
  const int32_t buttons = sample.nButtons & 3;
  const int32_t previous = asInputPreviousButtons[slot];
  if (buttons == previous) return;
  NoteButton(buttons, previous, 1, &asInputButton1Changed[slot], &asInputButton1DoubleClick[slot],
             &adwInputButton1PressTick[slot]);
  NoteButton(buttons, previous, 2, &asInputButton2Changed[slot], &asInputButton2DoubleClick[slot],
             &adwInputButton2PressTick[slot]);
  asInputPreviousButtons[slot] = static_cast<int16_t>(buttons);
}

void PollJoystickButtonEvents() {
  const int16_t slot = nCurrentActiveInputDevice;
  if (!IsSlot(slot) || bInputPollingGuard) return;
  bInputPollingGuard = 1;
  UpdateInputDeviceTransitions(1);
  QueueButtonEvents(slot);
  SetHostButtons(aInputDevSamples[slot].nButtons);
  bInputPollingGuard = 0;
}

void PollMenuInputDevices() {
  const int16_t slot = nCurrentActiveInputDevice;
  if (!IsSlot(slot) || bInputPollingGuard) return;
  bInputPollingGuard = 1;
  stHostMouseState.x = stMouseCursorState.x;
  stHostMouseState.y = stMouseCursorState.y;
  UpdateInputDeviceTransitions(0);
  const InputDeviceSample& sample = aInputDevSamples[slot];
  const bool changed = asInputButton1Changed[slot] || asInputButton2Changed[slot];
  const bool moved = sample.x != 0 || sample.y != 0;
  stHostMouseState.x = static_cast<int16_t>(stHostMouseState.x + sample.x * nMenuPointerSpeed);
  stHostMouseState.y = static_cast<int16_t>(stHostMouseState.y + sample.y * nMenuPointerSpeed);
  if (changed) {
    QueueButtonEvents(slot);
  } else if (moved) {
    FlushInputEvents();
    stHostMouseState.x = ClampTo(stHostMouseState.x, kScreenRight);
    stHostMouseState.y = ClampTo(stHostMouseState.y, kScreenBottom);
    SetMousePosition(stHostMouseState.x, stHostMouseState.y);
  }
  SetHostButtons(sample.nButtons);
  stHostMouseState.x = ClampTo(stHostMouseState.x, kScreenRight);
  stHostMouseState.y = ClampTo(stHostMouseState.y, kScreenBottom);
  if (moved || changed) {
    LeaveAllocationScope();
    stMouseCursorState.x = stHostMouseState.x;
    stMouseCursorState.y = stHostMouseState.y;
    stMouseCursorState.cPrimaryButton = stHostMouseState.cPrimaryButton;
    stMouseCursorState.cSecondaryButton = stHostMouseState.cSecondaryButton;
    EnterAllocationScope();
  }
  bInputPollingGuard = 0;
}

void CalibrateJoystickInteractive() {
  const int16_t slot = nCurrentActiveInputDevice;
  if (!IsSlot(slot)) return;
  InitializeTextContextFromFont(&stDefaultTxtContext, 1, cViewportClearColour, cBlackColour);
  stDefaultTxtContext.cAlignment = kCentredAlignment;
  int32_t minimumX = 0;
  int32_t minimumY = 0;
  int32_t maximumX = 0;
  int32_t maximumY = 0;
  int32_t centreX = 0;
  int32_t centreY = 0;
  // A device unplugged during the waits ends the dialogue and keeps the old calibration.
  if (!Prompt(slot, "Turn AUTO FIRE off if present, press a button") ||
      !Prompt(slot, "Move stick to the UPPER LEFT, press a button", &minimumX, &minimumY) ||
      !Prompt(slot, "Move stick to the LOWER RIGHT, press a button", &maximumX, &maximumY) ||
      !Prompt(slot, "Center Joystick, press a button", &centreX, &centreY)) {
    return;
  }
  nJoystickCentreX = centreX;
  nJoystickCentreY = centreY;
  SdlRestoreJoystickCalibration(minimumX, minimumY, maximumX, maximumY, kJoystickCalibrationSteps,
                                kJoystickCalibrationSteps);
  nCurrentJoystickFailureValue = 2 * nStickMaxX;
  if (minimumX < maximumX && minimumY < maximumY) {
    const JoystickCalibrationRecord record = {
        static_cast<uint16_t>(slot),     static_cast<uint16_t>(minimumX),
        static_cast<uint16_t>(minimumY), static_cast<uint16_t>(maximumX),
        static_cast<uint16_t>(maximumY), static_cast<uint16_t>(centreX),
        static_cast<uint16_t>(centreY)};
    // Written whole or not at all: a failed write leaves the previous calibration file.
    WriteJoystickCalibrationFile(kJoystickCalibrationFileName, record);
    return;
  }
  Prompt(slot, "FAILED! Center Joystick, press a button");
  // The file goes first, so that the load falls back to the defaults rather than to the
  // calibration the player just tried to replace.
  RemoveJoystickCalibrationFile(kJoystickCalibrationFileName);
  const int32_t band = SdlGetJoystickDeadZoneSteps();
  LoadJoystickCalibrationFile(kRetrySteps, kRetrySteps, band, band);
}

void ResetJoystickInput() {
  std::memset(aInputDevSamples, 0, sizeof aInputDevSamples);
  nCurrentActiveInputDevice = -1;
  nJoystickCentreX = 0;
  nJoystickCentreY = 0;
  nCurrentJoystickLeftScale = 0;
  nJoystickRightScale = 0;
  nJoystickUpScale = 0;
  nJoystickDownScaleValue = 0;
  nStickMinimumPositionX = 0;
  nStickMaxX = 0;
  nStickMinimumPositionY = 0;
  nStickMaxY = 0;
  nJoystickHorizontalDeadZone = 0;
  nJoystickVertDeadZoneValue = 0;
  nCurrentJoystickFailureValue = 0;
  for (int slot = 0; slot < kInputDeviceCount; ++slot) {
    asInputButton1Changed[slot] = 0;
    asInputButton2Changed[slot] = 0;
    asInputButton1DoubleClick[slot] = 0;
    asInputButton2DoubleClick[slot] = 0;
    asInputPreviousButtons[slot] = 0;
    adwInputButton1PressTick[slot] = 0;
    adwInputButton2PressTick[slot] = 0;
  }
  nMenuPointerSpeed = 2;
}
