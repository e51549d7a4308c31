// Malfunctions and cockpit damage, as the flight code asks for them.
#pragma once

#include <cstdint>

// 1 when the player's component malfunctions this time.
int malf(int32_t component);
// Plays the malfunction sound.
void malf_sound();
// Puts the screen back under a visible cockpit explosion.
void RestoreCockpitExplosionIfVisible();
