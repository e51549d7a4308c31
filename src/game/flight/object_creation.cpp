// Object creation from the object-type records, and the removal of weapon mounts.
#include "game/flight/object_creation.h"

#include <cstdint>

#include "game/cockpit/vdu_modes.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/player_controls.h"
#include "game/flight/world_update.h"
#include "remake/flight/nrv_flight.h"

namespace {

// Types drawn with another type's shape while their own is not loaded.
int32_t SubstituteType(int32_t type) {
  switch (type) {
    case 35:
      return 34;
    case 37:
      return 36;
    case 39:
      return 38;
    case 43:
      return 41;
    case 44:
      return 47;
    case 49:
      return 48;
    case 50:
      return 48;
    default:
      return type;
  }
}

int32_t ClassOfType(int32_t type) { return GetObjectTypeField(type, kOtClass); }

void FillShip(int16_t slot, int32_t type) {
  for (int side = 0; side < 2; ++side) {
    aasShipShield[slot][side] = static_cast<int16_t>(GetObjectTypeFieldAt(type, kOtShield, side));
    aasShipMaximumShieldTable[slot][side] = aasShipShield[slot][side];
  }
  for (int side = 0; side < 4; ++side) {
    aasShipArmor[slot][side] = static_cast<int16_t>(GetObjectTypeFieldAt(type, kOtArmour, side));
  }
  anShipFuelsTable[slot] = GetObjectTypeField(type, kOtFuel);
  acShipIonDriveDmg[slot] = 0;
  acShipDmg[slot] = 0;
  recalc_max_velocity(slot);
  acPilotHitPointsArray[slot] = 4;
  GetObjectTypeWeapons(type, &aShipWeaponsTable[slot]);
  if (SdlNrvFlightActive() && type < kNrvAmmoShipTypes) {
    for (int mount = 0; mount < kNrvAmmoMounts; ++mount) {
      aNrvWeaponAmmo[slot][mount] = aNrvInitialWeaponAmmo[type][mount];
    }
  }
}

// Scanning from the last mount to the first, the lowest selected mount of each kind wins.
void SelectPlayerWeapons() {
  eSelectedGunType = -1;
  nSelectedReleaseWeaponIndex = -1;
  const ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  const int count = LoadoutMountCount(loadout);
  for (int mount = count - 1; mount >= 0; --mount) {
    const WeaponMount& m = loadout.aMounts[mount];
    if (m.cState != 0) continue;
    if (ClassOfType(m.eWeaponType) == kClassGunShot) {
      eSelectedGunType = m.eWeaponType;
    } else {
      nSelectedReleaseWeaponIndex = mount;
    }
  }
}

bool AnySelectedOfClass(const ShipWeaponLoadout& loadout, int32_t weaponClass) {
  for (int mount = 0; mount < loadout.cCount; ++mount) {
    const WeaponMount& m = loadout.aMounts[mount];
    if (m.cState == 0 && ClassOfType(m.eWeaponType) == weaponClass) return true;
  }
  return false;
}

// The remake counts its ammunition per mount: a mount with more than one round left stays.
bool RemakeKeepsMount(int16_t ship, int16_t mount) {
  uint8_t* ammo = aNrvWeaponAmmo[ship];
  if (ammo[mount] > 1) {
    --ammo[mount];
    return true;
  }
  for (int n = mount; n + 1 < kNrvAmmoMounts; ++n) ammo[n] = ammo[n + 1];
  ammo[kNrvAmmoMounts - 1] = 0;
  return false;
}

}  // namespace

void set_objects_data(int16_t slot, int32_t type, int16_t owner) {
  if (!IsObjectSlot(slot)) return;
  if (type == kTypeDustParticle) {
    aeObjectTypeList[slot] = kTypeDustParticle;
    aeObjectClass[slot] = kClassDust;
    return;
  }
  if (GetObjectTypeShape(type) == nullptr && !SdlNrvFlightActive()) type = SubstituteType(type);
  aeObjectTypeList[slot] = type;
  const int32_t objectClass = ClassOfType(type);
  aeObjectClass[slot] = objectClass;
  // The shard has no shape of its own: it is a small copy of the first asteroid.
  apObjShapeArray[slot] = GetObjectTypeShape(type == kTypeAsteroidShard ? kTypeAsteroid : type);
  init_ijk(slot);
  asObjectCollisionRadius[slot] = static_cast<int16_t>(GetObjectTypeField(type, kOtRadius));
  awObjMassArray[slot] = static_cast<uint16_t>(GetObjectTypeField(type, kOtMass));
  awObjectScales[slot] = static_cast<uint16_t>(GetObjectTypeField(type, kOtScale));
  asObjAfterburnerVelocities[slot] =
      static_cast<uint16_t>(GetObjectTypeField(type, kOtSpinResistance));
  asShipAccumulatedDmg[slot] = 0;
  asObjectFlipArray[slot] = 0;
  asObjScreenAngles[slot] = 0;
  acObjOwnersTable[slot] = static_cast<uint8_t>(owner);
  acLastCollisionObjects[slot] = kNoSlotByte;
  if (objectClass < kClassMissile) {
    if (GetObjectTypeAnimTable(type) != nullptr) {
      asObjectAnimationDelay[slot] = 1;
      asObjectAnimIndexes[slot] = 0;
      animate_shape(slot);
    } else {
      asObjectViewFrames[slot] = static_cast<int16_t>(GetObjectTypeField(type, kOtPitchRate));
    }
    return;
  }
  asObjectViewFrames[slot] = 0;
  // The ship arrays exist for slots 0-9 only; a missile or ship type put elsewhere gets none.
  if (!IsShipSlot(slot)) return;
  acShipTargetTable[slot] = kNoSlotByte;
  if (objectClass == kClassMissile) return;
  FillShip(slot, type);
  if (slot == kPlayerSlot) SelectPlayerWeapons();
  acPreviousAttackers[slot] = kNoSlotByte;
  asShipWpnEnergyList[slot] = 100;
}

int16_t new_object(int32_t type, int16_t owner) {
  int16_t slot = find_vacant_3d_object();
  if (slot == kNoSlot && owner == kPlayerSlot) {
    for (int16_t dust = kFirstDustSlot; dust <= kLastDustSlot; ++dust) {
      if (aeObjectClass[dust] == kClassDust) {
        slot = dust;
        break;
      }
    }
  }
  if (slot == kNoSlot) return kNoSlot;
  set_objects_data(slot, type, owner);
  aShipPositionsArray[slot] = FixedVector{0, 0, 0};
  aShipVelocity[slot] = FixedVector{0, 0, 0};
  return slot;
}

int16_t initialize_ship(int32_t type, int16_t owner) {
  const int16_t slot = get_ship_slot();
  if (slot == kNoSlot) return kNoSlot;
  set_objects_data(slot, type, owner);
  aShipPositionsArray[slot] = FixedVector{0, 0, 0};
  aShipVelocity[slot] = FixedVector{0, 0, 0};
  aeShipSide[slot] = kSideNone;
  return slot;
}

// The ship, mount and count are checked on every path, not only the remake's: a mount past
// the count (or a count above 10 from swapped data) would otherwise shift entries beyond the
// loadout and leave a count of 255.
int16_t remove_weapon(int16_t ship, int16_t mount) {
  if (!IsShipSlot(ship) || mount < 0) return 0;
  ShipWeaponLoadout& loadout = aShipWeaponsTable[ship];
  if (loadout.cCount > kWeaponMountCount || mount >= loadout.cCount) return 0;
  if (SdlNrvFlightActive() && RemakeKeepsMount(ship, mount)) return 0;
  const WeaponMount removed = loadout.aMounts[mount];
  for (int n = mount; n + 1 < loadout.cCount; ++n) loadout.aMounts[n] = loadout.aMounts[n + 1];
  --loadout.cCount;
  if (ship != kPlayerSlot) return 0;
  const int32_t removedClass = ClassOfType(removed.eWeaponType);
  if (!AnySelectedOfClass(loadout, removedClass)) {
    if (removedClass == kClassGunShot) {
      select_new_gun();
    } else {
      nSelectedReleaseWeaponIndex = -1;
      select_new_release_weapon(-1);
    }
  }
  if (get_mode(kLeftVdu) == kVduModeWeapons) InvalidateVduMode(kLeftVdu);
  return 0;
}
