// The world update's animation step, as object creation uses it.
#pragma once

#include <cstdint>

// One tick of the slot's animation table; it may remove the object.
void animate_shape(int16_t slot);
