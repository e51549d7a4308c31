// Malfunctions and cockpit damage, as the flight code asks for them.
#pragma once

#include <cstdint>

constexpr int kComponentNameCount = 9;

// The names of the player's nine components, in the order of their damage levels.
extern const char* const apszComponentNames[kComponentNameCount];

// 1 when the player's component malfunctions this time.
int malf(int32_t component);
// Plays the malfunction sound.
void malf_sound();
// Raises the component's damage level by amount, to at most cap: the new level.
int32_t damage_your_component(int32_t component, int32_t amount, int32_t cap);
// A hit on the cockpit at damage position 0-3.
void place_damage_on_cockpit(int32_t position);
// Puts the screen back under a visible cockpit explosion.
void RestoreCockpitExplosionIfVisible();
