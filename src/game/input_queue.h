// The game's input event queue and key-down table.
#pragma once

// Clears the key-down table except Ctrl and Alt, and the console's key and latch.
void ClearInputKeyStatePreservingModifiers();
