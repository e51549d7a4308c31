// The game's blocking key waits.
#pragma once

#include <cstdint>

// 1 while a wait runs (the flight sets it too).
extern uint8_t bInputModeState;

// Waits for a key press or a click: the key's DOS scan code (or virtual-key code), 28 for a
// click.
int WaitForInputKey();
