// The player's weapon selection and camera toggles.
#pragma once

#include <cstdint>

extern int32_t eSelectedGunType;             // gun object type, 128 all guns, -1 none
extern int32_t nSelectedReleaseWeaponIndex;  // mount of the selected missile or mine, -1 none
extern int32_t bMissileCameraEnabled;        // 1 while the missile camera is on

// Steps the player's gun selection to the next gun group.
void select_new_gun();
// Selects the next missile or mine mount, the first of type when nothing is selected (-1: any).
void select_new_release_weapon(int32_t type);
