// Stand-in for the title sequence until it is built: its space scene never runs.
#include <cstdint>

#include "game/title_sequence.h"

int32_t bIntroSecondaryScene = 0;
