// The polled keyboard and the host pointer as the game reads and moves them.
#pragma once

#include <cstdint>

constexpr int kSdlKeyboardStateSize = 512;  // one byte per SDL scancode

// A substitute keyboard state of 512 bytes installed by the remake's flight step; null reads
// SDL's live state.
extern const uint8_t* sdlKeyboardSnapshot;

void SdlSetKeyboardSnapshot(const uint8_t* state);
// 0x8000 while the virtual key is held (through the key and pad bindings), else 0.
int32_t SdlGetAsyncKeyState(int32_t virtualKey);
// Moves the host pointer to a game-screen position: 1, or 0 when no window has the keyboard
// or mouse focus or the position cannot be mapped.
int SdlSetCursorPosition(int32_t x, int32_t y);
