// Steering and formation flying, as mission set-up places ships.
#pragma once

#include <cstdint>

#include "game/flight/vector_types.h"

// out = the ship's position moved by offsets (right, up, forward; whole units) along its own
// right, up and forward vectors.
void offset_location(int16_t ship, const int16_t offsets[3], FixedVector* out);
