// Stand-in for the game's input queue until the input issue builds it: a plain first-in
// first-out list and the key-state table, enough for the flight's readers and a scripted
// flight; events carry the modifier word of the key-state table when they are queued.
#include <cstdint>
#include <cstring>

#include "game/input_queue.h"
#include "game/mouse_cursor.h"
#include "port/program_entry.h"

// Keeps events in a fixed ring, oldest first, beside a table of key states indexed by key code.
// Queuing stamps the event with the modifiers of that moment, so a key's state has to be set
// before the event that should carry it. Taking an event fills the caller's record, remembers the
// event for later polled repeats and updates the shared cursor state. Searching leaves the ring as
// it is.
uint8_t abInputKeyStateArray[kInputKeyStateSize] = {};

namespace {

InputEvent aQueue[kInputEventPoolSize];
int nHead = 0;
int nCount = 0;
InputEvent stLastTaken = {};

// Folds the held keys and the two buttons into one word: key 29 held with the primary button down
// gives 0x2000 | 0x0002 = 0x2002. Keys 42 and 54 set the same bits.
uint32_t Modifiers(int16_t primary, int16_t secondary) {
  uint32_t word = 0;
  if (abInputKeyStateArray[42] || abInputKeyStateArray[54]) word |= 0x00E0;
  if (abInputKeyStateArray[29]) word |= 0x2000;
  if (abInputKeyStateArray[56]) word |= 0x0700;
  if (primary) word |= 0x0002;
  if (secondary) word |= 0x0004;
  return word;
}

// Index 0 is the oldest event; the modulo wraps, so with nHead on the last slot At(1) is slot 0.
InputEvent& At(int i) { return aQueue[(nHead + i) % kInputEventPoolSize]; }

}  // namespace

void QueueInputEvent(uint16_t type, int16_t x, int16_t y, int16_t code, int16_t primary,
                     int16_t secondary) {
  // A full ring is emptied and the new event is dropped with the rest.
  if (nCount == kInputEventPoolSize) {
    nCount = 0;
    return;
  }
  InputEvent& event = At(nCount++);
  event = InputEvent{type, x, y, code, Modifiers(primary, secondary), primary, secondary, nullptr,
                     nullptr};
}

void QueueInputEventAtCursor(uint16_t type, int16_t primary, int16_t secondary) {
  QueueInputEvent(type, stMouseCursorState.x, stMouseCursorState.y, 0, primary, secondary);
}

// The polled state of the pointer, the joystick and the buttons is the last event taken.
void TranslatePolledInputEvent(uint16_t type) {
  if (type != kInputPointerMoved && type != kInputJoystickSample && type != kInputButtonDown) return;
  QueueInputEvent(type, stLastTaken.x, stLastTaken.y, 0, stLastTaken.nPrimary,
                  stLastTaken.nSecondary);
}

// The record is left untouched when the queue is empty. A taken event of type 11, 12 or outside
// 1..13 also returns 0, although it has left the queue and filled the record, so 0 alone does not
// mean empty.
uint16_t GetNextInputEvent(InputEventRecord* record) {
  if (nCount == 0) return 0;
  const InputEvent event = At(0);
  nHead = (nHead + 1) % kInputEventPoolSize;
  --nCount;
  stLastTaken = event;
  std::memset(record, 0, sizeof *record);
  record->wType = event.wType;
  record->wModifier = static_cast<uint16_t>(event.dwModifiers & 0xFFFF);
  record->x = event.x;
  record->y = event.y;
  int32_t payload = 0;
  // A key event reports the cursor's present position in place of its queued one, and its code as
  // the payload.
  if (event.wType == kInputKeyDown) {
    payload = event.nCode;
    record->x = stMouseCursorState.x;
    record->y = stMouseCursorState.y;
  } else if (event.wType == kInputButtonDown) {
    // Both buttons down give 1 + 2 = 3.
    payload = (event.nPrimary ? 1 : 0) + (event.nSecondary ? 2 : 0);
  }
  std::memcpy(record->abPayload, &payload, sizeof payload);
  // The cursor moves when an event is taken, not when it is queued.
  if (event.wType == kInputPointerMoved || event.wType == kInputButtonDown ||
      event.wType == kInputButtonUp) {
    stMouseCursorState.x = event.x;
    stMouseCursorState.y = event.y;
  }
  if (event.wType == kInputButtonDown) {
    stMouseCursorState.cPrimaryButton = static_cast<uint8_t>(event.nPrimary != 0);
    stMouseCursorState.cSecondaryButton = static_cast<uint8_t>(event.nSecondary != 0);
  }
  if (event.wType == kInputButtonUp) stMouseCursorState.cPrimaryButton = 0;
  return event.wType >= 1 && event.wType <= 13 && event.wType != 11 && event.wType != 12
             ? event.wType
             : 0;
}

uint16_t PollInputEvent(InputEventRecord* record, int32_t) {
  PumpWindowMessages();
  return GetNextInputEvent(record);
}

// Finds the oldest event of the type and leaves it queued. The payload here is the modifier word,
// not the key code or button bits that taking the event would give.
int PeekInputEvent(InputEventRecord* record, uint16_t type) {
  for (int i = 0; i < nCount; ++i) {
    const InputEvent& event = At(i);
    if (event.wType != type) continue;
    std::memset(record, 0, sizeof *record);
    record->wType = type;
    std::memcpy(record->abPayload, &event.dwModifiers, sizeof event.dwModifiers);
    record->x = event.x;
    record->y = event.y;
    return 1;
  }
  return 0;
}

int IsInputEventQueued(uint16_t type) {
  for (int i = 0; i < nCount; ++i) {
    if (At(i).wType == type) return 1;
  }
  return 0;
}

void RetainInputEventsOfType(uint16_t type) {
  int kept = 0;
  for (int i = 0; i < nCount; ++i) {
    // Compacts in place: kept never passes i, so no event is overwritten before it has been read.
    if (At(i).wType == type) At(kept++) = At(i);
  }
  nCount = kept;
}

void FlushInputEvents() { nCount = 0; }

// Codes outside the table are ignored, yet still returned.
int32_t SetInputKeyState(int32_t code, uint8_t state) {
  if (code >= 0 && code < kInputKeyStateSize) abInputKeyStateArray[code] = state;
  return code;
}

void ClearInputKeyState() { std::memset(abInputKeyStateArray, 0, sizeof abInputKeyStateArray); }

void ClearInputKeyStatePreservingModifiers() {
  // Saved first because the clear wipes the whole table; keys 42 and 54 are not kept.
  const uint8_t ctrl = abInputKeyStateArray[29];
  const uint8_t alt = abInputKeyStateArray[56];
  ClearInputKeyState();
  abInputKeyStateArray[29] = ctrl;
  abInputKeyStateArray[56] = alt;
}
