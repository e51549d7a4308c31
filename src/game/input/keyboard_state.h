// The game's polled keyboard: Shift, Ctrl, Alt, the F1 latch and the navigation keys of flight.
#pragma once

#include <cstdint>

// Held navigation and flight keys as the last PollKeyboardState saw them (0x8000 held, else 0).
extern int32_t nHomeKeyState;
extern int32_t nUpKeyState;
extern int32_t nPageUpKeyState;
extern int32_t nLeftKeyState;
extern int32_t nRightKeyState;
extern int32_t nEndKeyState;
extern int32_t nDownKeyState;
extern int32_t nPageDownKeyState;
extern int32_t nClearKeyState;   // keypad 5
extern int32_t nPeriodKeyState;
extern int32_t nCommaKeyState;
extern int32_t nInsertKeyState;
extern int32_t nDeleteKeyState;

// Non-zero while a Shift (Ctrl) key is held, as the polled keyboard reports it.
int32_t GetShiftKeyState();
int32_t GetControlKeyState();
// The virtual-key code of the last key pressed with Alt (18 for Alt itself), 0 after a release.
int32_t GetKeyboardModifiers();
// 1 after a fresh press of F1.
int32_t GetF1KeyLatch();
// The DOS keypad scan code of the direction the held navigation keys give, 0 for none.
int32_t PollKeyboardState();

void ResetKeyboardState();
