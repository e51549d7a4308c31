// Stand-in for malfunctions and cockpit damage until they are built: nothing malfunctions.
#include <cstdint>

#include "game/cockpit_damage.h"

int malf(int32_t) { return 0; }
void malf_sound() {}
void RestoreCockpitExplosionIfVisible() {}
