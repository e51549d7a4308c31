// Stand-in for damage and explosions until they are built: nothing explodes and no wave comes.
#include <cstdint>

#include "game/damage.h"

int explode(int16_t, int16_t) { return 0; }
void check_next_wave() {}
