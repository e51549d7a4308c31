// The AI's firing: which mounts of a ship fire at its target on a decision turn, the turrets of
// capital ships, and their flak bursts and shells.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"
#include "game/flight/vectors.h"
#include "game/runtime/fixed_math.h"
#include "game/runtime/random.h"

namespace {

constexpr int32_t kMissileOdds = 19;     // a missile may fly on 1 turn in 20
constexpr int32_t kMissileReach = 7000;  // ... when the range is below a draw 0..7000
constexpr int32_t kDumbFireFacing = 98;
constexpr int32_t kSeekerFacing = 41;
constexpr int32_t kSeekerBehind = -60;  // the target's facing back: the ship is behind it
constexpr int32_t kTurretOdds = 2;      // each mount looks on 1 turn in 3
constexpr int32_t kTurretGunOdds = 14;  // a turret gun fires 1 time in 15
constexpr int32_t kTurretGunAngle = 50;
constexpr int32_t kFlakAngle = 24;  // the candidate lies on the mount's side
constexpr int32_t kLeastFlakSpread = 400;
constexpr int32_t kFlakDriftFactor = 16;
constexpr int32_t kMostFlakOffset = 1500;
constexpr int32_t kShellOdds = 40;  // with the ship's counter at -1
constexpr int32_t kAlwaysShellOdds = 8;
constexpr int32_t kShortestShell = 5;
constexpr int32_t kLongestShell = 27;
constexpr int16_t kShellRefire = 7;

int32_t ClassOf(int32_t type) { return GetObjectTypeField(type, kOtClass); }

int MountCount(int16_t ship) { return LoadoutMountCount(aShipWeaponsTable[ship]); }

// How squarely a gun type must point at the target before it fires (-1: it never fires).
int32_t AimThreshold(int32_t type) {
  switch (type) {
    case kTypeLaserCannon:
      return 71;
    case kTypeNeutronGun:
      return 81;
    case kTypeMassDriver:
      return 86;
    case kTypeCapitalGun:
      return 11;
    default:
      return -1;
  }
}

bool MissileFires(int32_t type, int32_t facing, int32_t backFacing) {
  switch (type) {
    case kTypeDumbFire:
      return facing >= kDumbFireFacing;
    case kTypeHeatSeeker:
      return facing >= kSeekerFacing && backFacing < kSeekerBehind;
    case kTypeFriendOrFoe:
      return true;
    case kTypeImageRecognition:
      return facing >= kSeekerFacing;
    default:
      return false;
  }
}

// A capital ship's gun hits from any angle within its cone: the shot flies straight at the
// target at its own speed plus the shooter's motion that way.
void ReaimAtTarget(int16_t ship, int16_t shot, int16_t target) {
  FixedVector direction;
  SubtractFixedVectors(&aShipPositionsArray[target], &aShipPositionsArray[shot], &direction);
  NormalizeFixedVector(&direction);
  const int32_t speed = FixedToShortSaturating(Vector_magnitude(&aShipVelocity[shot]));
  FixedVector carried;
  vector_component_in_dir(&aShipVelocity[ship], &direction, &carried);
  FixedVector own;
  ScaleFixedVector(&direction, speed * 256, &own);
  AddFixedVectors(&carried, &own, &aShipVelocity[shot]);
}

int32_t ListLength() {
  int32_t n = 0;
  while (n < kSlotListLength && acFormationMemberLists[n] != kNoSlotByte) ++n;
  return n;
}

int32_t Signed(int32_t magnitude) { return RandomBelowOrEqual(1) != 0 ? -magnitude : magnitude; }

}  // namespace

// A target slot outside the world (255 for none) ends the turn at once: the measure would
// otherwise read beside the arrays.
void fire(int16_t ship, int16_t target) {
  if (!IsShipSlot(ship) || !IsObjectSlot(target)) return;
  const bool ready = asObjectCounterArray[ship] <= 0;
  get_facing_range_from_object(ship, target);
  const int32_t r = nTgtRange;
  const int32_t f = nFacingToTargetValue;
  const int32_t g = nTargetFacingValue;
  const int64_t closing = static_cast<int64_t>(g) * anShipSpeed[target] / 100;
  const int32_t v = static_cast<int32_t>(closing >> 8);
  const int32_t lost = v < 0 ? -v / 100 : 0;

  bool missileAllowed = RandomBelowOrEqual(kMissileOdds) == 0 &&
                        r < RandomBelowOrEqual(kMissileReach) &&
                        find_child_ship(ship, kClassMissile, target) == kNoSlot;
  for (int16_t mount = 0; mount < MountCount(ship); ++mount) {
    WeaponMount& m = aShipWeaponsTable[ship].aMounts[mount];
    const int32_t type = m.eWeaponType;
    // 16-bit arithmetic: the product wraps as the game's did, whatever the record holds.
    const int16_t reach = static_cast<int16_t>(
        static_cast<uint32_t>(GetObjectTypeField(type, kOtMaxSpeed) - lost) *
        static_cast<uint32_t>(GetObjectTypeField(type, kOtFuel)));
    const bool inReach = reach > r;
    const int32_t weaponClass = ClassOf(type);
    if (weaponClass == kClassMissile) {
      if (missileAllowed && inReach && MissileFires(type, f, g) &&
          fire_weapon(ship, mount) != kNoSlot) {
        missileAllowed = false;
      }
      continue;
    }
    if (weaponClass != kClassGunShot) continue;
    const int32_t threshold = AimThreshold(type);
    if (!ready || !inReach || threshold < 0 || f < threshold) {
      m.cState = 1;
      continue;
    }
    m.cState = 0;
    const int16_t shot = fire_weapon(ship, mount);
    if (shot != kNoSlot && type == kTypeCapitalGun) ReaimAtTarget(ship, shot, target);
  }
}

int fire_turrets(int16_t ship) {
  if (!IsShipSlot(ship)) return 0;
  build_target_list(ship, kTurretRange);
  const int32_t candidates = ListLength();
  if (candidates == 0) return 0;
  for (int16_t mount = 0; mount < MountCount(ship); ++mount) {
    if (RandomBelowOrEqual(kTurretOdds) != 0) continue;
    const WeaponMount m = aShipWeaponsTable[ship].aMounts[mount];
    FixedVector p;
    position_child(ship, m.sHardpoint, &p);
    FixedVector fromMount;
    SubtractFixedVectors(&aShipPositionsArray[ship], &p, &fromMount);
    const int32_t start = RandomBelow(candidates);
    for (int32_t step = 0; step < candidates; ++step) {
      const int32_t n = (start + step) % candidates;
      const int16_t candidate = acFormationMemberLists[n];
      FixedVector fromCandidate;
      SubtractFixedVectors(&aShipPositionsArray[ship], &aShipPositionsArray[candidate],
                           &fromCandidate);
      const int32_t k = vector_angle(&fromMount, &fromCandidate);
      if (m.eWeaponType != kTypeCapitalGun) {
        if (k > kTurretGunAngle && RandomBelowOrEqual(kTurretGunOdds) == 0) {
          acShipTargetTable[ship] = static_cast<uint8_t>(candidate);
          fire_weapon(ship, mount);
        }
        break;
      }
      if (k > kFlakAngle) {
        acShipTargetTable[ship] = static_cast<uint8_t>(candidate);
        pop_flack(ship, asTargetListRangesArray[n], &p);
        break;
      }
    }
  }
  return 1;
}

int16_t pop_flack(int16_t ship, int32_t range, const FixedVector* p) {
  if (!IsShipSlot(ship)) return kNoSlot;
  const int16_t target = acShipTargetTable[ship];
  if (!IsShipSlot(target)) return kNoSlot;
  const int16_t burst = new_object(kTypeFlakBurst, ship);
  if (burst == kNoSlot) return kNoSlot;
  const int32_t spread = MaxInt(kLeastFlakSpread, range / 4);
  const int32_t drift = kFlakDriftFactor * real_velocity(target);
  FixedVector offset;
  int32_t* components[3] = {&offset.x, &offset.y, &offset.z};
  for (int32_t* c : components) {
    *c = Signed(MinInt(kMostFlakOffset, RandomBelowOrEqual(spread + drift))) * 256;
  }
  FixedVector point;
  AddFixedVectors(&aShipPositionsArray[target], &offset, &point);

  const int32_t k = RandomBelowOrEqual(100);
  if ((k < kShellOdds && asObjectCounterArray[ship] == -1) || k < kAlwaysShellOdds) {
    aShipPositionsArray[burst] = *p;
    set_objects_data(burst, kTypeCapitalGun, ship);
    // A shell is a gun shot and carries its type's damage as a fired shot does; without it
    // a direct hit would deal the negative damage of its remaining life.
    asShipAccumulatedDmg[burst] =
        static_cast<int16_t>(GetObjectTypeField(kTypeCapitalGun, kOtDamagePoints));
    // The shell's speed is its type's; a record without one gives the shortest life instead
    // of dividing by zero.
    const int32_t speed = GetObjectTypeField(kTypeCapitalGun, kOtMaxSpeed);
    const int32_t frames = speed > 0 ? range / speed : 0;
    const int32_t life = frames - RandomBelowOrEqual(8) - 5;
    asObjectCounterArray[burst] =
        static_cast<int16_t>(MinInt(kLongestShell, MaxInt(kShortestShell, life)));
    SubtractFixedVectors(&point, p, &aShipVelocity[burst]);
    SetVectorFixedPoint(&aShipVelocity[burst], speed);
    asObjectCounterArray[ship] = static_cast<int16_t>(kShellRefire + RandomBelowOrEqual(9));
    return burst;
  }
  aShipPositionsArray[burst] = point;
  explosion_shock_wave(burst,
                       static_cast<int16_t>(GetObjectTypeField(kTypeCapitalGun, kOtShockWave)));
  return burst;
}
