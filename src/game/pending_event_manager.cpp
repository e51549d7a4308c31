// Stand-in for the game's event manager until the game's start-up is built: it is not running,
// so the key waits go to the key-wait console.
#include "game/event_manager.h"

int16_t nEventManagerActive = 0;
