// Launching what a ship fires or drops: gun shots, missiles and mines from their mounts, the
// player's gun trigger and missile key, and the searches for a ship's children and mounts.
#include <cstdint>

#include "game/cockpit/cockpit.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/missile_lock.h"
#include "game/cockpit/vdu_modes.h"
#include "game/cockpit/weapon_display.h"
#include "game/combat/weapons.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/pointing.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/music/wave_effects.h"
#include "game/render/palette_colours.h"
#include "port/editions/translations.h"
#include "port/input/joystick_flight.h"
#include "remake/flight/nrv_flight.h"

// Turns a mount of a ship's loadout into a moving object. fire_weapon picks the path by the class
// of the mount's type: mines go to drop_mine, missiles take a ship slot, other weapons a slot from
// new_object. The new object copies the ship's frame, is placed at the mount's hardpoint and then
// gets its velocity. A slot is claimed before energy is charged or a mount removed, so a launch
// that finds none costs the ship nothing. fire_fixed_projectile_weapon and fire_missile choose the
// mounts and pass them to fire_weapon, and failure is reported as kNoSlot throughout.
const int8_t acGunRefireDelay[kGunTypeCount] = {6, 10, 4, 0};

namespace {

constexpr int32_t kLaunchSpeed = 2560;        // 10 units per frame: missiles and mines
constexpr int32_t kMissileSideKick = 10;      // whole units per frame along the shooter's up
constexpr int16_t kMissileLaunchCounter = 5;  // frames of the launch phase
constexpr int16_t kFriendOrFoeCounter = 15;
constexpr int16_t kDumbFireCounter = 1;
constexpr int32_t kMissileLaunchTactic = 1;
constexpr int32_t kDefaultMineLifetime = 20;
constexpr int32_t kAimLeadFrames = 5;       // the guns converge this far past a shot's reach
constexpr int32_t kNrvHeavyGunRaise = 300;  // neutron guns and mass drivers
constexpr int32_t kNrvGunRaise = 400;
constexpr int32_t kCockpitlessRaise = 290;
constexpr uint8_t kRaisedCockpit = 3;
constexpr int16_t kNrvLaserRefireDelay = 4;
constexpr int32_t kMissileSound = 1;
constexpr int32_t kLaserSound = 8;
constexpr int32_t kMassDriverSound = 5;
constexpr int16_t kNeedLockTime = 3;

int32_t ClassOf(int32_t type) { return GetObjectTypeField(type, kOtClass); }

int MountCount(int16_t ship) { return LoadoutMountCount(aShipWeaponsTable[ship]); }

// The slot test has to come first, because MountCount indexes the loadout table with ship.
bool ValidMount(int16_t ship, int16_t mount) {
  return IsShipSlot(ship) && mount >= 0 && mount < MountCount(ship);
}

// The mount leaves the loadout: the player's through the weapon display, which also animates
// the release.
void RemoveReleasedMount(int16_t ship, int16_t mount) {
  if (ship == kPlayerSlot) {
    RemovePlayerReleaseWeapon(mount);
  } else {
    remove_weapon(ship, mount);
  }
}

// v += w x n; along a frame vector (length 256) that is n whole units.
void AddScaled(FixedVector* v, const FixedVector& w, int32_t n) {
  FixedVector step;
  MultiplyFixedVectorByInt(&w, n, &step);
  AddFixedVectors(v, &step, v);
}

// The point the guns converge on, raised where the view's crosshair sits above the nose: for
// the player's guns in the remake, and for every shooter while the cockpitless view of
// cockpit 3 is drawn.
void AimShot(int16_t ship, int16_t shot, int32_t type) {
  // The shot's fuel is its life in frames and its top speed the distance per frame, so fuel 20 at
  // speed 30 gives (20 + 5) x 30 = 750. Measuring from the ship's own position along its nose
  // makes shots from mounts on both sides meet there.
  const int32_t reach =
      (GetObjectTypeField(type, kOtFuel) + kAimLeadFrames) * GetObjectTypeField(type, kOtMaxSpeed);
  FixedVector aim = aShipPositionsArray[ship];
  position_relative(&aim, &aShipFwdVec[ship], reach);
  point_at(shot, &aim);
  int32_t raise = 0;
  // The two raises exclude each other: while this flight mode is active the cockpitless raise is
  // not applied, and other ships' shots get none.
  if (SdlNrvFlightActive()) {
    if (ship == kPlayerSlot) {
      raise = type == kTypeNeutronGun || type == kTypeMassDriver ? kNrvHeavyGunRaise : kNrvGunRaise;
    }
  } else if (bCockpitlessView && cCurrentCockpitView == kRaisedCockpit) {
    raise = kCockpitlessRaise;
  }
  if (raise == 0) return;
  position_relative(&aim, &aShipUpVector[ship], raise);
  point_at(shot, &aim);
}

// Runs after fire_weapon has filled the counter from the type's fuel and replaces that value with
// the length of the launch phase, so calling it earlier would lose these settings.
void PrepareMissile(int16_t ship, int16_t missile, int32_t type) {
  acObjCollisionGraceTicks[missile] = kLaunchGraceFrames;
  aeSpecialManeuvers[missile] = kSpecialNone;
  aeShipManeuversTable[missile] = -1;
  aeShipTacticArray[missile] = kMissileLaunchTactic;
  asObjectCounterArray[missile] = kMissileLaunchCounter;
  switch (type) {
    case kTypeDumbFire: {
      anYawTarget[missile] = 0;
      anPitchGoal[missile] = 0;
      anRollGoal[missile] = 0;
      asObjectCounterArray[missile] = kDumbFireCounter;
      const uint8_t target = acShipTargetTable[ship];
      acShipTargetTable[missile] = target;
      // Speeds are stored in 1/256 units, so a top speed of 40 becomes 10240.
      anShipSpeed[missile] = GetObjectTypeField(type, kOtMaxSpeed) * 256;
      // Without a valid target slot the missile keeps the heading it copied from the ship.
      if (!IsObjectSlot(target)) break;
      // Aimed where the target will be when a missile at top speed gets there; a type record
      // without a top speed gives no lead instead of dividing by zero.
      const int32_t speed = GetObjectTypeField(type, kOtMaxSpeed);
      // A distance of 1000 at speed 40 gives 25 frames, so 25 frames of the target's velocity are
      // added to its position. The flight time is measured to where the target is now, which makes
      // the lead an estimate.
      const int32_t frames = speed > 0 ? distance_between_points(&aShipPositionsArray[ship],
                                                                 &aShipPositionsArray[target]) /
                                             speed
                                       : 0;
      FixedVector lead = aShipPositionsArray[target];
      AddScaled(&lead, aShipVelocity[target], frames);
      point_at(missile, &lead);
      break;
    }
    case kTypeHeatSeeker:
    case kTypeImageRecognition:
      acShipTargetTable[missile] = acShipTargetTable[ship];
      break;
    case kTypeFriendOrFoe:
      // Starts without a target, even when the shooter has one, and with a counter of 15 instead
      // of 5.
      acShipTargetTable[missile] = kNoSlotByte;
      asObjectCounterArray[missile] = kFriendOrFoeCounter;
      break;
    default:
      break;
  }
}

// Only types 24-27 have a delay of their own: a swapped or damaged type record that gives
// another type the gun class fires without one instead of reading beside the table.
int16_t PlayerRefireDelay(int32_t type) {
  // Type 25 gives index 1 and a delay of 10 frames; type 23 would give -1 and so a delay of 0.
  const int32_t index = type - kTypeLaserCannon;
  return index >= 0 && index < kGunTypeCount ? acGunRefireDelay[index] : 0;
}

// Returns 0 for a type without a launch sound, which fire_weapon takes as silence. The heavy
// missile, type 32, lies just past the missile range tested here and is one of these.
int32_t LaunchSound(int32_t type) {
  if (type >= kTypeDumbFire && type <= kTypeImageRecognition) return kMissileSound;
  if (type == kTypeLaserCannon || type == kTypeNeutronGun) return kLaserSound;
  if (type == kTypeMassDriver) return kMassDriverSound;
  return 0;
}

}  // namespace

int16_t fire_weapon(int16_t ship, int16_t mount) {
  if (!ValidMount(ship, mount)) return kNoSlot;
  int32_t type = aShipWeaponsTable[ship].aMounts[mount].eWeaponType;
  // Swapped before any type record is read, so damage, energy cost, speed and sound are all those
  // of the laser cannon.
  if (type == kTypeCapitalGun) type = kTypeLaserCannon;
  const int32_t weaponClass = ClassOf(type);
  // Mines leave here, so they set no refire delay and cause neither launch sound nor joystick
  // rumble.
  if (weaponClass == kClassMine) return drop_mine(ship, mount, type, -1);
  const bool gun = weaponClass == kClassGunShot;
  const bool missile = weaponClass == kClassMissile;

  int16_t slot = kNoSlot;
  if (missile) {
    // A missile needs one of the few ship slots, since it carries a target, tactic and maneuver as
    // ships do. When they are all taken, the missile stays on its mount.
    slot = get_ship_slot();
    if (slot == kNoSlot) return kNoSlot;
    set_objects_data(slot, type, ship);
    zero_vector(&aShipPositionsArray[slot]);
    zero_vector(&aShipVelocity[slot]);
    aeShipSide[slot] = kSideNone;
  } else {
    slot = new_object(type, ship);
    if (slot == kNoSlot) return kNoSlot;
  }
  copy_frame(ship, slot);
  if (gun) {
    // On a shot this field carries the damage points of its type; on a fighter it is the damage
    // taken so far.
    asShipAccumulatedDmg[slot] = static_cast<int16_t>(GetObjectTypeField(type, kOtDamagePoints));
    asShipWpnEnergyList[ship] =
        static_cast<int16_t>(asShipWpnEnergyList[ship] - GetObjectTypeField(type, kOtRecharge));
  }
  // The hardpoint must be read before RemoveReleasedMount takes the mount out of the loadout.
  child_object(aShipWeaponsTable[ship].aMounts[mount].sHardpoint, slot, ship);
  asObjectCounterArray[slot] = static_cast<int16_t>(GetObjectTypeField(type, kOtFuel));
  // The new object inherits just the part of the ship's velocity that lies along the nose, so a
  // sideways drift is not passed on. The slot's forward vector is still the ship's at this point.
  vector_component_in_dir(&aShipVelocity[ship], &aShipFwdVec[slot], &aShipVelocity[slot]);
  // Aiming has to come before the speed is added, because the speed goes along the forward vector
  // that AimShot turns.
  if (gun) AimShot(ship, slot, type);
  if (gun) {
    AddScaled(&aShipVelocity[slot], aShipFwdVec[slot], GetObjectTypeField(type, kOtMaxSpeed));
  } else {
    AddScaled(&aShipVelocity[slot], aShipFwdVec[slot], kLaunchSpeed / 256);
  }
  // The mount is removed only now that the missile exists. The push along the ship's up vector
  // comes on top of the forward launch speed.
  if (missile) {
    AddScaled(&aShipVelocity[slot], aShipUpVector[ship], kMissileSideKick);
    RemoveReleasedMount(ship, mount);
    PrepareMissile(ship, slot, type);
  }
  // An AI ship waits the same 12 frames after a gun or a missile. The player's counter is set by
  // guns alone, so launching a missile leaves the current gun delay running.
  if (ship != kPlayerSlot) {
    asObjectCounterArray[ship] = kAiRefireDelay;
  } else {
    if (gun) {
      asObjectCounterArray[ship] = SdlNrvFlightActive() && type == kTypeLaserCannon
                                       ? kNrvLaserRefireDelay
                                       : PlayerRefireDelay(type);
    }
    SdlQueueJoystickWeaponRumble(type);
  }
  if (const int32_t sound = LaunchSound(type)) PlaySfxWaveFileByNumber(sound, slot, 0);
  return slot;
}

// The lifetime serves as both the mine's counter and its collision grace, so the grace lasts as
// long as the counter's starting value. The grace is one byte: a lifetime of 300 would store 44
// there but 300 in the counter, so keep it at 255 or below.
int16_t drop_mine(int16_t ship, int16_t mount, int32_t type, int32_t lifetime) {
  if (!ValidMount(ship, mount)) return kNoSlot;
  const int16_t mine = new_object(type, ship);
  if (mine == kNoSlot) return kNoSlot;
  if (lifetime == -1) lifetime = kDefaultMineLifetime;
  copy_frame(ship, mine);
  child_object(aShipWeaponsTable[ship].aMounts[mount].sHardpoint, mine, ship);
  acObjCollisionGraceTicks[mine] = static_cast<uint8_t>(lifetime);
  asObjectCounterArray[mine] = static_cast<int16_t>(lifetime);
  RemoveReleasedMount(ship, mount);
  return mine;
}

void fire_fixed_projectile_weapon(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  for (int16_t mount = 0; mount < MountCount(ship); ++mount) {
    const WeaponMount& m = aShipWeaponsTable[ship].aMounts[mount];
    if (m.cState != 0 || ClassOf(m.eWeaponType) != kClassGunShot) continue;
    // The mount is known to be valid here, so a failure means no slot is free and the remaining
    // guns are not tried.
    if (fire_weapon(ship, mount) == kNoSlot) return;
  }
}

int16_t fire_missile(int16_t ship) {
  if (!IsShipSlot(ship)) return kNoSlot;
  for (int16_t mount = 0; mount < MountCount(ship); ++mount) {
    const WeaponMount& m = aShipWeaponsTable[ship].aMounts[mount];
    if (ClassOf(m.eWeaponType) != kClassMissile) continue;
    // Returning at once matters, since the launch removes the mount and changes the list being
    // walked. AI ships reach this before the state byte is tested, so for them it does not hold
    // back a missile.
    if (ship != kPlayerSlot) return fire_weapon(ship, mount);
    if (m.cState != 0) continue;
    const bool needsLock =
        m.eWeaponType == kTypeHeatSeeker || m.eWeaponType == kTypeImageRecognition;
    // A missing lock ends the search instead of passing on to the next missile, so another type is
    // not launched in its place. The message appears only while the left display shows the
    // weapons.
    if (needsLock && nTargetLockCountdown != 0) {
      if (get_mode(kLeftVdu) == kVduModeWeapons) {
        ShowComponentHitHudMessage(SdlTranslateText("", "Need Lock"), cYellowColour, kNeedLockTime);
      }
      return kNoSlot;
    }
    return fire_weapon(ship, mount);
  }
  return kNoSlot;
}

int16_t find_child_object(int16_t owner, int32_t objectClass) {
  for (int16_t slot = 0; slot < kSpaceObjectSlotCount; ++slot) {
    // Owners are stored as bytes, so an owner of -1 is compared as 255.
    if (acObjOwnersTable[slot] == static_cast<uint8_t>(owner) &&
        aeObjectClass[slot] == objectClass) {
      return slot;
    }
  }
  return kNoSlot;
}

int16_t find_child_ship(int16_t owner, int32_t objectClass, int16_t target) {
  for (int16_t slot = 0; slot < kShipSlotCount; ++slot) {
    if (acObjOwnersTable[slot] != static_cast<uint8_t>(owner) ||
        aeObjectClass[slot] != objectClass) {
      continue;
    }
    // Because kNoSlot accepts any target, it cannot be used to find children that have no target.
    if (target == kNoSlot || acShipTargetTable[slot] == static_cast<uint8_t>(target)) return slot;
  }
  return kNoSlot;
}

int16_t find_weapon(int16_t ship, int32_t type) {
  if (!IsShipSlot(ship)) return kNoSlot;
  // The state byte is not looked at, so a mount that is not ready to fire can be returned too.
  for (int16_t mount = 0; mount < MountCount(ship); ++mount) {
    if (aShipWeaponsTable[ship].aMounts[mount].eWeaponType == type) return mount;
  }
  return kNoSlot;
}
