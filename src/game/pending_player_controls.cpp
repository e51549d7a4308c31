// Stand-in for the player's controls until they are built: the selection only changes where
// object creation and weapon removal set it, no key is current and the flight pump samples
// nothing.
#include <cstdint>

#include "game/player_controls.h"

uint8_t bCurrentKey = kNoCurrentKey;
int32_t eSelectedGunType = -1;
int32_t nSelectedReleaseWeaponIndex = -1;
int32_t bMissileCameraEnabled = 0;

void select_new_gun() {}
void select_new_release_weapon(int32_t) {}
void get_player_input() {}
