// Weapons and firing: the AI's firing decision and the launchers.
#pragma once

#include <cstdint>

// The AI firing decision of one decision turn: which mounts of ship fire at target.
void fire(int16_t ship, int16_t target);
