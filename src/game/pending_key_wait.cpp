// Stand-in for the game's key waits until they are built: no key can arrive, so the wait
// answers Escape at once, as it does when the window is gone.
#include "game/key_wait.h"

int WaitForInputKey() { return 0x1B; }
