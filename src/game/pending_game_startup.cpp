// Stand-in for the game's start-up state until the game's start-up is built: the display mode
// the game's entry sets.
#include "game/game_startup.h"

int32_t nVideoMode = kVideoMode320x200x256;
