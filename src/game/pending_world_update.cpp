// Stand-in for the world update until it is built: animations do not advance.
#include <cstdint>

#include "game/world_update.h"

void animate_shape(int16_t) {}
