// The cockpit VDUs' modes as the flight code uses them.
#pragma once

#include <cstdint>

constexpr int kLeftVdu = 0;
constexpr int kRightVdu = 1;
constexpr int16_t kVduModeStatic = 0;
constexpr int16_t kVduModeWeapons = 1;
constexpr int16_t kVduModeDamage = 2;
constexpr int16_t kVduModeTarget = 3;
constexpr int16_t kVduModeCommMenu = 4;
constexpr int16_t kVduModeNavigation = 5;

// The VDU's current (top) mode.
int16_t get_mode(int vdu);
// Forgets the VDU's drawn mode, so that the next refresh redraws it whole.
void InvalidateVduMode(int vdu);
// The pilot's VDU key: shows mode on the VDU.
void SelectCockpitVduMode(int vdu, int16_t mode);
// Empties the VDU's stack and puts mode at its base.
void set_mode(int vdu, int16_t mode);
// Drops every level above the base.
void vdu_pop_all(int vdu);
