// Stand-in for the game's start-up state until the game's start-up is built: the display mode
// the game's entry sets and the memory budget its start-up computes.
#include "game/game_startup.h"

int32_t nVideoMode = kVideoMode320x200x256;
int32_t nAvailableGameMemory = 4096000 - 258000;
