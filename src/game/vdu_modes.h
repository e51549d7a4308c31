// The cockpit VDUs' modes as the weapon code uses them.
#pragma once

#include <cstdint>

constexpr int kLeftVdu = 0;
constexpr int16_t kVduModeWeapons = 1;

// The VDU's current (top) mode.
int16_t get_mode(int vdu);
// Forgets the VDU's drawn mode, so that the next refresh redraws it whole.
void InvalidateVduMode(int vdu);
