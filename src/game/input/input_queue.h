// The game's input event queue (256 pooled nodes, first in first out) and the key-state table.
#pragma once

#include <cstdint>

// Event types as the readers see them.
constexpr uint16_t kInputButtonUp = 1;
constexpr uint16_t kInputButtonDown = 2;
constexpr uint16_t kInputKeyDown = 3;
constexpr uint16_t kInputKeyUp = 4;
constexpr uint16_t kInputKeyInX = 5;          // a key whose code travels in the x slot
constexpr uint16_t kInputJoystickSample = 6;
constexpr uint16_t kInputButtonLike = 10;     // positioned; the key waits take it as a click
constexpr uint16_t kInputPointerMoved = 13;

constexpr int kInputEventPoolSize = 256;
constexpr int kInputKeyStateSize = 128;

// Bits of the modifier word built when an event is queued.
constexpr uint32_t kInputModShift = 0x00E0;
constexpr uint32_t kInputModCtrl = 0x2000;
constexpr uint32_t kInputModAlt = 0x0700;
constexpr uint32_t kInputModPrimary = 0x0002;
constexpr uint32_t kInputModSecondary = 0x0004;

// DOS scan codes of the key-state table's modifier entries.
constexpr int kInputKeyCtrl = 29;
constexpr int kInputKeyAlt = 56;

// One queued event (a node of the pool).
struct InputEvent {
  uint16_t wType;
  int16_t x;               // 320x200 game screen
  int16_t y;
  int16_t nCode;           // DOS scan code or virtual-key code
  uint32_t dwModifiers;    // built when queued: 0xE0 Shift, 0x2000 Ctrl, 0x700 Alt, 2 and 4 buttons
  int16_t nPrimary;        // button states, non-zero = held
  int16_t nSecondary;
  InputEvent* pNext;
  InputEvent* pPrevious;
};

// The event handed to a reader.
struct InputEventRecord {
  uint16_t wType;
  uint8_t abPayload[8];  // first four bytes: signed 32-bit key code or button bits
  uint16_t wModifier;
  int16_t x;
  int16_t y;
};

// Non-zero while that game key is down, indexed by DOS scan code 0..127 (29 Ctrl, 56 Alt).
extern uint8_t abInputKeyStateArray[kInputKeyStateSize];
extern InputEvent aInputEvtPool[kInputEventPoolSize];            // the nodes, 0..255
extern int32_t aiInputEventSlotUsedTable[kInputEventPoolSize];   // 1 while node i is queued
extern int32_t bInputEventPoolInitialized;  // 1 once the first queued event set the pool up
extern InputEvent* pInputEventHead;         // the oldest queued event, null when empty
extern InputEvent* pInputEventTail;         // the newest queued event, null when empty

void QueueInputEvent(uint16_t type, int16_t x, int16_t y, int16_t code, int16_t primary,
                     int16_t secondary);
void QueueInputEventAtCursor(uint16_t type, int16_t primary, int16_t secondary);
void TranslatePolledInputEvent(uint16_t type);
// The oldest event's type (0 when the queue is empty, or for types 11, 12 and unknown ones).
uint16_t GetNextInputEvent(InputEventRecord* record);
// Pumps the window messages once, then GetNextInputEvent.
uint16_t PollInputEvent(InputEventRecord* record, int32_t unused);
int PeekInputEvent(InputEventRecord* record, uint16_t type);
int IsInputEventQueued(uint16_t type);
// Non-zero when an event of that type with that code is queued.
int IsInputEventWithCodeQueued(uint16_t type, int16_t code);
// When the newest queued event is a pointer move, gives it the new position and buttons (and
// the button bits of its modifier word): 1, else 0 and nothing changes.
int MergeIntoQueuedPointerMove(int16_t x, int16_t y, int16_t primary, int16_t secondary);
// Events queued, 0..256.
int CountQueuedInputEvents();
void RetainInputEventsOfType(uint16_t type);
void FlushInputEvents();
// Stores the state (0 or 1) of a game key, 0..127: the code. Any other code is a programming
// error that ends the program with status 1 after a key on the key-wait console.
int32_t SetInputKeyState(int32_t code, uint8_t state);
void ClearInputKeyState();
void ClearInputKeyStatePreservingModifiers();

// The signed 32-bit value at the front of a record's payload (key code or button bits).
int32_t GetInputEventPayload(const InputEventRecord* record);

// Empties the queue, forgets the pool and clears the key-state table.
void ResetInputQueue();
