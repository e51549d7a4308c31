// Stand-in for weapons and firing until they are built: AI ships never fire.
#include <cstdint>

#include "game/weapons.h"

void fire(int16_t, int16_t) {}
