// Stand-in for the game's input queue until it is built: there is no key state to clear.
#include "game/input_queue.h"

void ClearInputKeyStatePreservingModifiers() {}
