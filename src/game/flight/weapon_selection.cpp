// The player's weapon selection: gun groups, the missile or mine to release, and mines.
#include <cstdint>

#include "game/cockpit/vdu_modes.h"
#include "game/combat/weapons.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "remake/flight/nrv_flight.h"

// Chooses which mounts of the player's loadout are active by writing their cState: 0 for selected,
// 1 for held back. The gun choice is remembered as a weapon type, the release choice as a mount
// index, so the two variables are not interchangeable. drop_player_mine only reads the cState that
// the release selection has set.
int32_t eSelectedGunType = -1;
int32_t nSelectedReleaseWeaponIndex = -1;

namespace {

constexpr int32_t kNrvNoticeTicks = 15;
constexpr int32_t kPlayerMineLifetime = 20;

bool IsGun(int32_t type) { return GetObjectTypeField(type, kOtClass) == kClassGunShot; }

void AnnounceChange(int notice) {
  if (SdlNrvFlightActive()) anNrvWeaponNoticeTicks[notice] = kNrvNoticeTicks;
  if (get_mode(kLeftVdu) == kVduModeWeapons) InvalidateVduMode(kLeftVdu);
}

}  // namespace

void select_new_gun() {
  ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  const int count = LoadoutMountCount(loadout);
  int32_t first = -1;
  for (int m = 0; m < count && first == -1; ++m) {
    if (IsGun(loadout.aMounts[m].eWeaponType)) first = loadout.aMounts[m].eWeaponType;
  }
  const int32_t current = eSelectedGunType;
  // The choice steps through the gun types in mount order, then all guns, then the first again:
  // mounts A, A, B give A, B, all, A. With a single gun type the choice stays on it.
  int32_t next = first;
  if (current != kAllGuns) {
    bool passedCurrent = false;
    bool found = false;
    for (int m = 0; m < count && !found; ++m) {
      const int32_t type = loadout.aMounts[m].eWeaponType;
      if (!IsGun(type)) continue;
      if (type == current) {
        passedCurrent = true;
      } else if (passedCurrent) {
        next = type;
        found = true;
      }
    }
    if (!found) next = current != first ? kAllGuns : first;
  }
  bool taken = false;
  for (int m = 0; m < count; ++m) {
    WeaponMount& mount = loadout.aMounts[m];
    // Mounts without a gun are passed over, which leaves the release weapon's selection untouched.
    if (!IsGun(mount.eWeaponType)) continue;
    const bool selected = next == kAllGuns || mount.eWeaponType == next;
    mount.cState = selected ? 0 : 1;
    taken = taken || selected;
  }
  eSelectedGunType = taken ? next : -1;
  AnnounceChange(0);
}

void select_new_release_weapon(int32_t type) {
  ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  const int count = LoadoutMountCount(loadout);
  const int32_t selected = nSelectedReleaseWeaponIndex;
  // The requested type counts only while no valid mount is selected; if it is -1 or not mounted,
  // the first mount without a gun is taken. With a valid selection the type is ignored and the
  // choice moves on.
  if (selected < 0 || selected >= count) {
    int32_t chosen = -1;
    for (int m = 0; m < count && type != -1 && chosen == -1; ++m) {
      if (loadout.aMounts[m].eWeaponType == type) chosen = m;
    }
    for (int m = 0; m < count && chosen == -1; ++m) {
      if (!IsGun(loadout.aMounts[m].eWeaponType)) chosen = m;
    }
    if (chosen != -1) loadout.aMounts[chosen].cState = 0;
    nSelectedReleaseWeaponIndex = chosen;
  } else {
    const int32_t current = loadout.aMounts[selected].eWeaponType;
    // The search goes round the ring: with 6 mounts and 4 selected it looks at 5, 0, 1, 2, 3.
    // Mounts of the current type are skipped, so if no other type is found nothing changes.
    for (int step = 1; step < count; ++step) {
      const int m = (selected + step) % count;
      const int32_t candidate = loadout.aMounts[m].eWeaponType;
      if (IsGun(candidate) || candidate == current) continue;
      loadout.aMounts[selected].cState = 1;
      loadout.aMounts[m].cState = 0;
      nSelectedReleaseWeaponIndex = m;
      break;
    }
  }
  AnnounceChange(1);
}

int16_t drop_player_mine(int16_t ship) {
  if (!IsShipSlot(ship)) return kNoSlot;
  const ShipWeaponLoadout& loadout = aShipWeaponsTable[ship];
  const int count = LoadoutMountCount(loadout);
  for (int m = 0; m < count; ++m) {
    const WeaponMount& mount = loadout.aMounts[m];
    // A mine must be the selected weapon, not merely aboard, or nothing is dropped and kNoSlot
    // comes back.
    if (GetObjectTypeField(mount.eWeaponType, kOtClass) == kClassMine && mount.cState == 0) {
      return drop_mine(ship, static_cast<int16_t>(m), mount.eWeaponType, kPlayerMineLifetime);
    }
  }
  return kNoSlot;
}
