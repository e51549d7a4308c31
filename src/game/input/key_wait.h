// The game's blocking key waits, the scene skip test and the keyboard-driven menu pointer.
#pragma once

#include <cstdint>

struct InputEventRecord;

constexpr int16_t kKeyboardPointerStep = 4;

extern uint8_t bInputModeState;        // 1 while a wait runs; restored when input ends it
extern int16_t nKeyboardPointerStep;   // the pointer moves twice this per key: 4 or 1

// Waits for a key press or a click: the key's low byte as a signed byte (a DOS scan code, or a
// virtual-key code while virtual-key events are on), 28 for a click. Ctrl alone is ignored.
// Escape (27 with virtual-key events, else 1) when the window is gone.
int WaitForInputKey();
// WaitForInputKey with virtual-key events on, until a non-zero key arrives.
int WaitForStreamInputKey();
// The next key typed into a text field, while key presses reach the queue as virtual keys too
// (bKeyEventQueueEnabled): its virtual-key code, 0 for a key that types nothing (a function
// key). Unlike the other waits it leaves the keys typed after it queued, so that a field keeps
// every key however fast they come; *shift says whether Shift is down and follows Shift's
// presses and releases in the order they were typed. Escape (27) once the window is gone.
int32_t WaitForTypedKey(bool* shift);
// Non-zero when a click or key press was waiting (the queue is then empty), else 0.
int CheckEscaped();
// One timed step of a scene of n sixtieths (-1: only what an earlier step armed) that a click
// or key ends early.
void WaitForSceneAdvance(int32_t sixtieths);
// 0 when the record's key moved the pointer, 1 when the caller should handle the key.
int MoveMenuPointerFromKeyboard(const InputEventRecord* record);
// Erases the last character of the current text context's input string on the screen.
void EraseLastTextInputCharacter();

void ResetKeyWaits();
