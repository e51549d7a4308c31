// Stand-in for the weapon display until the cockpit is built: a release shows no animation,
// the mount goes and the next release weapon is selected.
#include <cstdint>

#include "game/cockpit/weapon_display.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"

void RemovePlayerReleaseWeapon(int16_t mount) {
  const ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  if (mount < 0 || mount >= loadout.cCount || mount >= kWeaponMountCount) return;
  const int32_t type = loadout.aMounts[mount].eWeaponType;
  remove_weapon(kPlayerSlot, mount);
  nSelectedReleaseWeaponIndex = -1;
  select_new_release_weapon(type);
}
