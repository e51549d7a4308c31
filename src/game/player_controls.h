// The player's flight controls: the current key, weapon selection, camera toggles and the
// event manager's flight pump.
#pragma once

#include <cstdint>

constexpr uint8_t kNoCurrentKey = 128;  // bit 7: no key this frame

extern uint8_t bCurrentKey;                  // DOS scan code acted on this frame; bit 7 = none
extern int32_t eSelectedGunType;             // gun object type, 128 all guns, -1 none
extern int32_t nSelectedReleaseWeaponIndex;  // mount of the selected missile or mine, -1 none
extern int32_t bMissileCameraEnabled;        // 1 while the missile camera is on

// Steps the player's gun selection to the next gun group.
void select_new_gun();
// Selects the next missile or mine mount, the first of type when nothing is selected (-1: any).
void select_new_release_weapon(int32_t type);
// The event manager's pump during flight: samples the joystick and queues it as an event.
void get_player_input();
