// Stand-in for the game's key waits until they are built: no key can arrive, so the wait
// answers Escape at once, as it does when the window is gone.
#include <cstdint>

#include "game/key_wait.h"

uint8_t bInputModeState = 0;

int WaitForInputKey() { return 0x1B; }
