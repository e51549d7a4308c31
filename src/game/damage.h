// Damage, explosions and debris.
#pragma once

#include <cstdint>

// Destroys victim, credited to hitter (-1 none): 1 when destroyed (or, for the player,
// killed), 0 when it escaped.
int explode(int16_t hitter, int16_t victim);
// Brings the next enemy wave when no enemy fighter is left.
void check_next_wave();
