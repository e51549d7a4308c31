// The 47 maneuvers of the dogfighting AI.
#pragma once

#include <cstdint>

// Ends the ship's maneuver: special state -1 and maneuver -1 with step and counter 0.
void maneuver_complete(int16_t ship);
