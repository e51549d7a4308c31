// The game's event manager: whether it runs (the key waits fall back to the key-wait console
// without it).
#pragma once

#include <cstdint>

extern int16_t nEventManagerActive;  // 1 from the game's start-up until its exit routine
