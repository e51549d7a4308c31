// The weapon display of the left VDU: the ship outline with its mounts, the selected weapon and
// gun, and the animation of a released missile or mine.
#pragma once

#include <cstdint>

#include "game/cockpit/cockpit_layout.h"

constexpr int kWeaponDisplayPositionCount = 63;
constexpr uint8_t kReleaseAnimationIdle = 255;
constexpr int16_t kReleaseStartSpeed = 3;

// Offsets of the hardpoints from the weapon display position, by hardpoint 0-62.
extern const CockpitPoint aWeaponDisplayPositions[kWeaponDisplayPositionCount];
// The left VDU's top-left plus the cockpit's weapon display offset, recomputed whenever the
// weapon display or the damage report is drawn.
extern CockpitPoint stWeaponDisplayPosition;
// The release animation: the weapon type, its frame (255 idle), where it is, its speed in
// pixels per frame, and 1 when the last step was drawn (its background must go back).
extern int32_t eReleaseWpnDisplayType;
extern uint8_t cReleaseWeaponDisplayFrame;
extern CockpitPoint stReleaseWeaponDisplayPosition;
extern uint8_t cReleaseWeaponDisplayTicks;
extern uint8_t cReleaseWeaponDisplayState;

// The weapon shape's frame of a mount of weapon type (24-33) in a state (0, 1).
int32_t WeaponDisplayFrame(int32_t type, int32_t state);
// Puts the weapon display position at the left VDU's corner plus the cockpit's offset.
void ComputeWeaponDisplayPosition();
// Draws mode 1 in full.
void show_weapon_disp();
// After a missile or mine left the player's mount: starts the release animation, removes the
// mount and selects a release weapon again, preferring the released type.
void RemovePlayerReleaseWeapon(int16_t mount);
// One step of the release animation; every frame, also outside the cockpit view.
void fire_computer_graphic_missile();

// The animation idle, the position at the origin.
void ResetWeaponDisplay();
