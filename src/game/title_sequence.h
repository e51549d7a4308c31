// The title sequence's state that the flight code reads.
#pragma once

#include <cstdint>

// 1 while the title's opening flies through its hazard field (the player follows the eye).
extern int32_t bIntroSecondaryScene;
