// The game's input event queue: 256 pooled nodes in one doubly linked list, the readers that
// take, peek and filter events, and the table of game keys that are down.
#include "game/input/input_queue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/input/joystick_input.h"
#include "game/input/keyboard_state.h"
#include "game/input/mouse_cursor.h"
#include "game/render/viewport.h"
#include "game/runtime/debug_console.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"
#include "port/win32_calls.h"

// Events enter through the queue functions, which take a node from the fixed pool and link it at
// the tail; GetNextInputEvent takes the oldest from the head, turns it into a record and updates
// the shared mouse cursor state. Order comes from the links alone, as a node's place in the pool
// says nothing about its age. Between calls a node is on the list exactly while its used flag is
// 1, so insertion and removal must change both. The peek and count functions leave the queue as it
// is. The key-state table stands apart: queuing or reading an event does not change it.
uint8_t abInputKeyStateArray[kInputKeyStateSize] = {};
InputEvent aInputEvtPool[kInputEventPoolSize] = {};
int32_t aiInputEventSlotUsedTable[kInputEventPoolSize] = {};
int32_t bInputEventPoolInitialized = 0;
InputEvent* pInputEventHead = nullptr;
InputEvent* pInputEventTail = nullptr;

namespace {

// The pointer difference gives the slot index, so the node must come from aInputEvtPool; its
// contents stay until the slot is reused.
void FreeNode(InputEvent* node) { aiInputEventSlotUsedTable[node - aInputEvtPool] = 0; }

// Takes a node out from any position. A missing neighbour means the node was the head or tail, so
// that pointer moves instead; for a sole node both become null.
void Unlink(InputEvent* node) {
  if (node->pPrevious != nullptr) {
    node->pPrevious->pNext = node->pNext;
  } else {
    pInputEventHead = node->pNext;
  }
  if (node->pNext != nullptr) {
    node->pNext->pPrevious = node->pPrevious;
  } else {
    pInputEventTail = node->pPrevious;
  }
  node->pNext = nullptr;
  node->pPrevious = nullptr;
  FreeNode(node);
}

// A free node, or null after the full pool was emptied: the game's own overflow rule, which
// drops the whole backlog together with the new event.
InputEvent* TakeNode() {
  // The first call clears the pool and hands out slot 0 directly. ResetInputQueue clears the flag,
  // so the next event comes through here again.
  if (!bInputEventPoolInitialized) {
    std::memset(aInputEvtPool, 0, sizeof aInputEvtPool);
    std::memset(aiInputEventSlotUsedTable, 0, sizeof aiInputEventSlotUsedTable);
    bInputEventPoolInitialized = 1;
    aiInputEventSlotUsedTable[0] = 1;
    return &aInputEvtPool[0];
  }
  // The lowest free slot wins, so with slots 0, 1 and 3 in use the next event gets slot 2.
  for (int i = 0; i < kInputEventPoolSize; ++i) {
    if (!aiInputEventSlotUsedTable[i]) {
      aiInputEventSlotUsedTable[i] = 1;
      return &aInputEvtPool[i];
    }
  }
  FlushInputEvents();
  return nullptr;
}

// Samples the keyboard at queuing time, so a later reader sees the modifiers as they were when the
// event arrived. The masks combine by OR: Ctrl with the primary button gives 0x2002.
uint32_t ModifierWord(int16_t primary, int16_t secondary) {
  uint32_t word = 0;
  if (GetShiftKeyState() != 0) word |= kInputModShift;
  if (GetControlKeyState() != 0) word |= kInputModCtrl;
  if (GetKeyboardModifiers() != 0) word |= kInputModAlt;
  if (primary != 0) word |= kInputModPrimary;
  if (secondary != 0) word |= kInputModSecondary;
  return word;
}

// The low bound is tested first, so it wins if the bounds are ever reversed.
int16_t Clamp(int16_t value, int16_t low, int16_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

// Fills only the first four payload bytes; the other four keep what the caller's record held.
void SetPayload(InputEventRecord* record, int32_t value) {
  std::memcpy(record->abPayload, &value, sizeof value);
}

}  // namespace

void QueueInputEvent(uint16_t type, int16_t x, int16_t y, int16_t code, int16_t primary,
                     int16_t secondary) {
  InputEvent* node = TakeNode();
  // With 256 events waiting, the 257th ends here and the queue is left empty.
  if (node == nullptr) return;
  node->wType = type;
  node->x = x;
  node->y = y;
  node->nCode = code;
  node->dwModifiers = ModifierWord(primary, secondary);
  node->nPrimary = primary;
  node->nSecondary = secondary;
  node->pNext = nullptr;
  // The tail is read only after TakeNode, which may have emptied the list.
  node->pPrevious = pInputEventTail;
  if (pInputEventTail != nullptr) {
    pInputEventTail->pNext = node;
  } else {
    pInputEventHead = node;
  }
  pInputEventTail = node;
}

void QueueInputEventAtCursor(uint16_t type, int16_t primary, int16_t secondary) {
  QueueInputEvent(type, stMouseCursorState.x, stMouseCursorState.y, 0, primary, secondary);
}

// Turns a bare event type into a queued event with data from the host mouse or the active
// joystick; types other than these three queue nothing.
void TranslatePolledInputEvent(uint16_t type) {
  switch (type) {
    case kInputPointerMoved:
      QueueInputEvent(type, static_cast<int16_t>(nHostMouseMessageX),
                      static_cast<int16_t>(nHostMouseMessageY), 0, 0, 0);
      break;
    case kInputJoystickSample: {
      const int16_t device = nCurrentActiveInputDevice;
      // No active device reads as a sample at rest rather than outside the two slots.
      const InputDeviceSample rest = {0, 0, 0};
      const InputDeviceSample& sample =
          device >= 0 && device < kInputDeviceCount ? aInputDevSamples[device] : rest;
      QueueInputEvent(type, static_cast<int16_t>(sample.x), static_cast<int16_t>(sample.y), 0, 0,
                      0);
      break;
    }
    case kInputButtonDown:
      QueueInputEvent(type, static_cast<int16_t>(nHostMouseMessageX),
                      static_cast<int16_t>(nHostMouseMessageY), 0,
                      static_cast<int16_t>(bHostPrimaryMouseButton),
                      static_cast<int16_t>(bHostSecondaryMouseButton));
      break;
    default:
      break;
  }
}

uint16_t GetNextInputEvent(InputEventRecord* record) {
  InputEvent* node = pInputEventHead;
  if (node == nullptr) return 0;
  const Viewport* viewport = stMouseCursorState.pViewport;
  // Without a cursor viewport there is nothing to clamp to; the pump keeps its positions on the
  // 320x200 screen anyway.
  if (viewport != nullptr) {
    // Positions are limited when read, not when queued, so an event follows the viewport in force
    // at that moment. Both edges count as inside.
    node->x = Clamp(node->x, viewport->left, viewport->right);
    node->y = Clamp(node->y, viewport->top, viewport->bottom);
  }
  // Every modifier bit lies in the low 16 bits, so the narrowing loses none. This field is filled
  // even when the function goes on to return 0.
  record->wModifier = static_cast<uint16_t>(node->dwModifiers & 0xFFFF);
  const uint16_t type = node->wType;
  uint16_t result = type;
  switch (type) {
    case kInputButtonUp:
      record->x = node->x;
      record->y = node->y;
      stMouseCursorState.x = node->x;
      stMouseCursorState.y = node->y;
      stMouseCursorState.cPrimaryButton = 0;
      break;
    case kInputButtonDown:
      record->x = node->x;
      record->y = node->y;
      // With states of 0 or 1 this gives 1 for the primary button, 2 for the secondary and 3 for
      // both.
      SetPayload(record, node->nPrimary + 2 * node->nSecondary);
      stMouseCursorState.x = node->x;
      stMouseCursorState.y = node->y;
      stMouseCursorState.cPrimaryButton = static_cast<uint8_t>(node->nPrimary);
      stMouseCursorState.cSecondaryButton = static_cast<uint8_t>(node->nSecondary);
      break;
    case kInputKeyDown:
      // A key event has no position of its own for the reader, so the record gets the cursor's
      // last known one.
      SetPayload(record, node->nCode);
      record->x = stMouseCursorState.x;
      record->y = stMouseCursorState.y;
      break;
    case kInputKeyUp:
      record->x = stMouseCursorState.x;
      record->y = stMouseCursorState.y;
      break;
    case kInputKeyInX:
      // The code travels in x here; y and the payload are left as the caller had them.
      record->x = node->nCode;
      break;
    case kInputPointerMoved:
      record->x = node->x;
      record->y = node->y;
      stMouseCursorState.x = node->x;
      stMouseCursorState.y = node->y;
      break;
    // These types report their position without moving the shared cursor state, unlike pointer
    // moves and buttons.
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
      record->x = node->x;
      record->y = node->y;
      break;
    default:
      result = 0;  // 11, 12 and unknown types leave the queue unseen
      break;
  }
  if (result != 0) record->wType = type;
  // The node goes even when the result is 0, so 0 does not prove the queue empty: other events may
  // still wait behind a discarded one.
  Unlink(node);
  return result;
}

uint16_t PollInputEvent(InputEventRecord* record, int32_t) {
  PumpWindowMessages();
  return GetNextInputEvent(record);
}

// Copies the oldest event of the type and leaves it queued. The record is laid out differently
// from GetNextInputEvent's: the payload holds the full modifier word, wModifier holds small flags,
// and the position is not clamped. On a return of 0 the record is untouched.
int PeekInputEvent(InputEventRecord* record, uint16_t type) {
  for (InputEvent* node = pInputEventHead; node != nullptr; node = node->pNext) {
    if (node->wType != type) continue;
    record->wType = type;
    std::memcpy(record->abPayload, &node->dwModifiers, sizeof node->dwModifiers);
    std::memset(record->abPayload + 4, 0, 4);
    // Bit 0 marks a button event, bits 1 and 2 the held buttons: a press with only the primary
    // button down gives 3.
    uint16_t flags = 0;
    if (type == kInputButtonUp || type == kInputButtonDown) flags |= 1;
    if (node->nPrimary != 0) flags |= 2;
    if (node->nSecondary != 0) flags |= 4;
    record->wModifier = flags;
    record->x = node->x;
    record->y = node->y;
    return 1;
  }
  return 0;
}

int IsInputEventQueued(uint16_t type) {
  for (InputEvent* node = pInputEventHead; node != nullptr; node = node->pNext) {
    if (node->wType == type) return 1;
  }
  return 0;
}

int IsInputEventWithCodeQueued(uint16_t type, int16_t code) {
  for (InputEvent* node = pInputEventHead; node != nullptr; node = node->pNext) {
    if (node->wType == type && node->nCode == code) return 1;
  }
  return 0;
}

int MergeIntoQueuedPointerMove(int16_t x, int16_t y, int16_t primary, int16_t secondary) {
  // Only the tail may be merged; changing an older move would carry its new position ahead of
  // events queued after it.
  InputEvent* node = pInputEventTail;
  if (node == nullptr || node->wType != kInputPointerMoved) return 0;
  node->x = x;
  node->y = y;
  node->nPrimary = primary;
  node->nSecondary = secondary;
  // Just the button bits are rebuilt; Shift, Ctrl and Alt stay as they were when the move was
  // first queued.
  node->dwModifiers &= ~(kInputModPrimary | kInputModSecondary);
  if (primary != 0) node->dwModifiers |= kInputModPrimary;
  if (secondary != 0) node->dwModifiers |= kInputModSecondary;
  return 1;
}

int CountQueuedInputEvents() {
  int count = 0;
  for (InputEvent* node = pInputEventHead; node != nullptr; node = node->pNext) ++count;
  return count;
}

void RetainInputEventsOfType(uint16_t type) {
  InputEvent* node = pInputEventHead;
  while (node != nullptr) {
    // Unlink clears the node's links, so the successor must be saved first.
    InputEvent* next = node->pNext;
    if (node->wType != type) Unlink(node);
    node = next;
  }
}

// Since every node goes, the links are cleared without repairing neighbours. The key-state table
// is untouched.
void FlushInputEvents() {
  InputEvent* node = pInputEventHead;
  while (node != nullptr) {
    InputEvent* next = node->pNext;
    node->pNext = nullptr;
    node->pPrevious = nullptr;
    FreeNode(node);
    node = next;
  }
  pInputEventHead = nullptr;
  pInputEventTail = nullptr;
}

int32_t SetInputKeyState(int32_t code, uint8_t state) {
  // The game checked only codes above 127, so a negative code wrote in front of the table; both
  // now take the game's programming-error path.
  if (code < 0 || code >= kInputKeyStateSize) {
    char text[64];
    // The buffer suffices for any value: 31 characters of text, at most 11 for the number and the
    // terminator make 43.
    std::snprintf(text, sizeof text, "SetInputKeyState: bad key code %d", static_cast<int>(code));
    SdlOutputDebugString(text);
    dwDebugOverlayKeyLatch = 0;
    PumpMessagesDuringWait();
    std::exit(1);
  }
  abInputKeyStateArray[code] = state;
  return code;
}

void ClearInputKeyState() {
  std::memset(abInputKeyStateArray, 0, sizeof abInputKeyStateArray);
  ClearDebugPauseFlags();
}

void ClearInputKeyStatePreservingModifiers() {
  // Both states are saved before the table is wiped; Shift has no such exception and reads as up
  // afterwards.
  const uint8_t ctrl = abInputKeyStateArray[kInputKeyCtrl];
  const uint8_t alt = abInputKeyStateArray[kInputKeyAlt];
  std::memset(abInputKeyStateArray, 0, sizeof abInputKeyStateArray);
  abInputKeyStateArray[kInputKeyCtrl] = ctrl;
  abInputKeyStateArray[kInputKeyAlt] = alt;
  ClearDebugPauseFlags();
}

int32_t GetInputEventPayload(const InputEventRecord* record) {
  int32_t value;
  // The payload starts at offset 2 of the record, which need not be aligned for a 32-bit load, so
  // the bytes are copied.
  std::memcpy(&value, record->abPayload, sizeof value);
  return value;
}

void ResetInputQueue() {
  // Flushing first resets the head and tail, which would otherwise still point into the wiped
  // pool.
  FlushInputEvents();
  std::memset(aInputEvtPool, 0, sizeof aInputEvtPool);
  std::memset(aiInputEventSlotUsedTable, 0, sizeof aiInputEventSlotUsedTable);
  bInputEventPoolInitialized = 0;
  std::memset(abInputKeyStateArray, 0, sizeof abInputKeyStateArray);
}
