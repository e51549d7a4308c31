// The game's start-up state that the drawing code asks for.
#pragma once

#include <cstdint>

constexpr int32_t kVideoMode320x200x256 = 19;

// The game's display mode: 19 (320x200, 256 colours) once the game's entry has set it.
extern int32_t nVideoMode;
// Memory the game's packets may take: the fixed free-memory figure less the graphics type's
// reservation (4,096,000 - 258,000 for the VGA type).
extern int32_t nAvailableGameMemory;
