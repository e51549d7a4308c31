// The game's key waits: wait for a key or a click, the scene skip test, the timed scene step,
// the keypad-driven menu pointer and the on-screen erase of text entry.
#include "game/input/key_wait.h"

#include "game/input/input_queue.h"
#include "game/input/mouse_cursor.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/debug_console.h"
#include "game/runtime/event_manager.h"
#include "game/runtime/frame_timer.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"
#include "port/win32_calls.h"

uint8_t bInputModeState = 0;
int16_t nKeyboardPointerStep = kKeyboardPointerStep;

namespace {

constexpr int kClickKey = 28;      // Enter
constexpr int kCtrlKey = 29;       // DOS scan code of Ctrl
constexpr int kDosEscape = 1;
constexpr int kVirtualEscape = 27;

// The waits sleep this long between empty polls, as the key-wait console does, instead of
// spinning on the pump.
constexpr uint32_t kIdlePollSleepMs = 1;

void PollQueueEmpty() {
  InputEventRecord record;
  while (PollInputEvent(&record, 255) != 0) {
  }
}

bool IsClick(uint16_t type) { return type == kInputButtonDown || type == kInputButtonLike; }

bool IsKey(uint16_t type) { return type == kInputKeyDown || type == kInputKeyInX; }

// The window is gone once the pump reports it so: a wait must not outlive it.
bool WindowGone() { return bMainWindowAlive == 0; }

constexpr int32_t kVirtualShift = 16;

// DOS scan codes of F1 to F10, F11 and F12. Their virtual keys, 112 to 123, are the codes of
// "p" to "{", so a field that took them as characters typed letters for them.
bool IsFunctionKey(int32_t scanCode) {
  return (scanCode >= 59 && scanCode <= 68) || scanCode == 87 || scanCode == 88;
}

// Takes the oldest queued event off the queue: its type (0 when the queue is empty) and code.
uint16_t TakeEvent(int32_t* code) {
  const InputEvent* node = pInputEventHead;
  if (node == nullptr) return 0;
  const uint16_t type = node->wType;
  *code = node->nCode;
  InputEventRecord record;
  GetNextInputEvent(&record);
  return type;
}

}  // namespace

int WaitForInputKey() {
  if (!nEventManagerActive) return PumpMessagesDuringWait();
  const uint8_t previousMode = bInputModeState;
  bInputModeState = 1;
  int result = 0;
  for (;;) {
    InputEventRecord record;
    const uint16_t type = PollInputEvent(&record, 255);
    if (IsClick(type)) {
      PollQueueEmpty();
      result = kClickKey;
      break;
    }
    if (IsKey(type)) {
      const int32_t code = type == kInputKeyDown ? GetInputEventPayload(&record) : record.x;
      const int low = static_cast<int8_t>(code & 0xFF);
      if (low == kCtrlKey) continue;
      PollQueueEmpty();
      if (low == 0) continue;
      result = low;
      break;
    }
    // The game waited here for ever once the window was gone; it now ends with Escape, as the
    // key-wait console does.
    if (WindowGone()) {
      result = bKeyEventQueueEnabled ? kVirtualEscape : kDosEscape;
      break;
    }
    if (type == 0) SdlSleep(kIdlePollSleepMs);
  }
  ClearInputKeyStatePreservingModifiers();
  bInputModeState = previousMode;
  FlushInputEvents();
  return result;
}

int WaitForStreamInputKey() {
  const int32_t previous = bKeyEventQueueEnabled;
  bKeyEventQueueEnabled = 1;
  int key;
  do {
    key = WaitForInputKey();
  } while (key == 0 && !WindowGone());
  bKeyEventQueueEnabled = previous;
  return key;
}

int32_t WaitForTypedKey(bool* shift) {
  if (!nEventManagerActive) return PumpMessagesDuringWait();
  const uint8_t previousMode = bInputModeState;
  bInputModeState = 1;
  int32_t result = 0;
  for (;;) {
    PumpWindowMessages();
    int32_t key = 0;
    const uint16_t type = TakeEvent(&key);
    if (type == kInputKeyDown || type == kInputKeyUp) {
      // The pump queues each press or release as its virtual key, then at once as its scan code.
      int32_t scanCode = 0;
      if (pInputEventHead != nullptr && pInputEventHead->wType == type) TakeEvent(&scanCode);
      key &= 0xFF;
      if (key == kVirtualShift) {
        *shift = type == kInputKeyDown;
        continue;
      }
      if (type == kInputKeyDown && key != 0 && !IsFunctionKey(scanCode & 0xFF)) {
        result = key;
        break;
      }
      continue;
    }
    if (WindowGone()) {
      result = kVirtualEscape;
      break;
    }
    if (type == 0) SdlSleep(kIdlePollSleepMs);
  }
  ClearInputKeyStatePreservingModifiers();
  bInputModeState = previousMode;
  return result;
}

int CheckEscaped() {
  PumpWindowMessages();
  if (IsInputEventQueued(kInputButtonLike) || IsInputEventQueued(kInputButtonDown)) {
    FlushInputEvents();
    return 1;
  }
  if (IsInputEventQueued(kInputKeyDown)) {
    PollQueueEmpty();
    FlushInputEvents();
    return 1;
  }
  return 0;
}

void WaitForSceneAdvance(int32_t sixtieths) {
  const uint8_t previousMode = bInputModeState;
  bInputModeState = 1;
  if (sixtieths != -1) {
    SetFrameTimerPeriodDirect(sixtieths);
  } else if (CheckEscaped()) {
    while (CheckEscaped()) {
    }
    SetFrameTimerPeriodDirect(0);
  }
  while (!IsFrameTickElapsed()) {
    InputEventRecord record;
    const uint16_t type = PollInputEvent(&record, 255);
    if (IsClick(type) || IsKey(type)) {
      bInputModeState = previousMode;
      FlushInputEvents();
      PollQueueEmpty();
      ClearInputKeyStatePreservingModifiers();
      return;
    }
    if (WindowGone()) return;
    if (type == 0) SdlSleep(kIdlePollSleepMs);
  }
}

int MoveMenuPointerFromKeyboard(const InputEventRecord* record) {
  const int32_t key = GetInputEventPayload(record) & 0xFFFF;
  const int32_t d = 2 * nKeyboardPointerStep;
  int32_t dx = 0;
  int32_t dy = 0;
  bool moved = true;
  switch (key) {
    case 71: dx = -d; dy = -d; break;
    case 72: dy = -d; break;
    case 73: dx = d; dy = -d; break;
    case 75: dx = -d; break;
    case 77: dx = d; break;
    case 79: dx = -d; dy = d; break;
    case 80: dy = d; break;
    case 81: dx = d; dy = d; break;
    case 76:
      nKeyboardPointerStep = nKeyboardPointerStep == 1 ? kKeyboardPointerStep : 1;
      moved = false;
      break;
    default:
      moved = false;
      break;
  }
  int32_t x = stMouseCursorState.x + dx;
  int32_t y = stMouseCursorState.y + dy;
  x = x < 0 ? 0 : x > kScreenWidth - 1 ? kScreenWidth - 1 : x;
  y = y < 0 ? 0 : y > kScreenHeight - 1 ? kScreenHeight - 1 : y;
  stMouseCursorState.x = static_cast<int16_t>(x);
  stMouseCursorState.y = static_cast<int16_t>(y);
  stHostMouseState.x = static_cast<int16_t>(x);
  stHostMouseState.y = static_cast<int16_t>(y);
  if (!moved) return 1;
  RetainInputEventsOfType(kInputKeyDown);
  QueueInputEvent(kInputPointerMoved, static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 0, 0);
  bPtrMovedByKeyboardState = 1;
  SetMousePosition(static_cast<int16_t>(x), static_cast<int16_t>(y));
  return 0;
}

void EraseLastTextInputCharacter() {
  TextContext* context = pCurTextContext;
  if (context == nullptr || context->pTextBuffer == nullptr || context->pViewport == nullptr ||
      context->pTextBuffer[0] == '\0') {
    return;
  }
  int32_t width = 0;
  int32_t last = 0;
  for (const char* c = context->pTextBuffer; *c != '\0'; ++c) {
    last = GetFontCharacterWidth(context->pFont, static_cast<uint8_t>(*c));
    width += last;
  }
  Viewport* viewport = context->pViewport;
  const int32_t x1 = viewport->left + width - last;
  const int32_t x2 = viewport->left + width - 1;
  const int32_t y1 = context->nCursorY;
  const int32_t y2 = y1 + GetFontLineHeight(context->pFont) - 1;
  LeaveAllocationScope();
  DrawFilledViewportRect(viewport, x1, y1, x2, y2, context->cBackground);
  EnterAllocationScope();
  context->nCursorX = static_cast<int16_t>(context->nCursorX - last);
}

void ResetKeyWaits() {
  bInputModeState = 0;
  nKeyboardPointerStep = kKeyboardPointerStep;
}
