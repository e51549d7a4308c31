// The collision response between shots, missiles, mines, asteroids and ships, and the breaking
// of asteroids.
#include <cstdint>

#include "game/combat/damage.h"
#include "game/combat/hazards.h"
#include "game/flight/camera.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/flight/world_update.h"
#include "game/music/wave_effects.h"
#include "game/runtime/fixed_math.h"
#include "game/runtime/random.h"
#include "port/expansion_rules.h"
#include "port/input/joystick_flight.h"
#include "port/program_entry.h"

namespace {

// Works out what happens when one object runs into another. object_collision asks
// check_for_collision for a partner, derives the contact direction and the direction of relative
// motion, and hands both to the routine for the class of the first object. That routine pushes,
// damages, removes or explodes the objects in their slots. Ships also use acLastCollisionObjects,
// which stops a pair from bouncing again while they stay in contact. hit_asteroid serves shots as
// well as asteroids that meet each other.
constexpr int32_t kUnit = 256;
constexpr int16_t kShotHitCooldown = 4;
constexpr int16_t kSideAngle = 44;
constexpr int16_t kBehindAngle = 136;
constexpr int32_t kCollisionSound = 28;
constexpr int32_t kSeparationLimit = 512000;  // 2000 units
constexpr int32_t kLeastShare = 64;
constexpr int32_t kMostShare = 1024;
constexpr int32_t kSpinFactor = 1536;
constexpr int32_t kSpinBase = 2560;

// The shield-hit lights by the direction of the hit seen from the eye.
enum ShieldLight { kLightBehind, kLightAhead, kLightAbove, kLightLeft, kLightBelow, kLightRight };

void LightShieldHit(int16_t shot) {
  SphericalPosition direction{0, 0, 0};
  rectangular_to_spherical(&aObjectViewPositionsList[shot], &direction);
  int light = kLightAhead;
  const int16_t vertical = direction.sVerticalAngle;
  const int16_t horizontal = direction.sHorizontalAngle;
  // The vertical angle is tested first and wins: 50 down lights the lower light whatever the
  // horizontal angle. Otherwise up to 44 to either side is ahead, 136 or more is behind and the
  // rest is a side, so 90 lights the right and -90 the left.
  if (vertical > kSideAngle) {
    light = kLightBelow;
  } else if (vertical < -kSideAngle) {
    light = kLightAbove;
  } else if (AbsInt(horizontal) <= kSideAngle) {
    light = kLightAhead;
  } else if (AbsInt(horizontal) >= kBehindAngle) {
    light = kLightBehind;
  } else {
    light = horizontal > 0 ? kLightRight : kLightLeft;
  }
  aPaletteFadeEntries[light].red = kShieldHitRed;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : value > high ? high : value;
}

void Negated(FixedVector v, FixedVector* out) {
  negate_vector(&v);
  *out = v;
}

void ShotCollision(int16_t shot, int16_t o, const FixedVector& n, const FixedVector& r) {
  const uint8_t owner = acObjOwnersTable[shot];
  // A shot passes through the ship that fired it.
  if (o == owner) return;
  // The shot loses half a point for each count: 40 carried at a count of 30 leaves 25.
  const int16_t damage =
      static_cast<int16_t>(asShipAccumulatedDmg[shot] - asObjectCounterArray[shot] / 2);
  // A shot that has lost all it carried is no hit: its negative damage would push the victim
  // toward the shooter and raise the shield it struck.
  if (aeObjectClass[o] >= kClassMissile && damage > 0) {
    if (o == kPlayerSlot) LightShieldHit(shot);
    SdlDw2DisguiseHit(static_cast<int8_t>(owner), o);
    if (IsShipSlot(o)) {
      acShipAiCooldowns[o] = static_cast<uint8_t>(acShipAiCooldowns[o] + kShotHitCooldown);
      acPreviousAttackers[o] = owner;
    }
    // The push keeps the shot's direction, but its strength comes from the remaining damage and
    // not from the shot's speed.
    FixedVector impulse = aShipVelocity[shot];
    NormalizeAndScaleVector(&impulse, damage * kUnit);
    FixedVector away;
    Negated(n, &away);
    apply_force_to_object(&away, &impulse, o);
    inflict_damage(shot, o, damage, &r);
  }
  // The slot is turned into the spark, so the scale is read beforehand. The spark is drawn at
  // twice that scale and takes the struck object's velocity to stay with it.
  const uint16_t scale = awObjectScales[shot];
  set_objects_data(shot, kTypeLaserSpark, static_cast<int8_t>(owner));
  if (aeObjectClass[shot] != kClassFree) {
    awObjectScales[shot] = static_cast<uint16_t>(scale * 2);
    aShipVelocity[shot] = aShipVelocity[o];
  }
  // Odds of 3 give the asteroid one chance in three of breaking up.
  if (aeObjectClass[o] == kClassAsteroid) hit_asteroid(o, 3);
}

void MineCollision(int16_t mine, int16_t o) {
  // During its grace ticks a mine ignores everything, and its owner even afterwards. A missile
  // differs: it spares only its owner, and only during the grace.
  if (o == acObjOwnersTable[mine] || acObjCollisionGraceTicks[mine] > 0) return;
  // A mine nobody would see is taken away without an explosion. A hit on the player from outside
  // the front view counts as seen.
  if (easy2see(mine) || (o == kPlayerSlot && nCameraViewMode != kViewFront)) {
    explode(mine, mine);
  } else {
    remove_object(mine);
  }
}

void MissileCollision(int16_t missile, int16_t o, const FixedVector& n) {
  if (o == acObjOwnersTable[missile] && acObjCollisionGraceTicks[missile] > 0) return;
  FixedVector momentum;
  // Velocity times mass, taken before the explosion changes the slot.
  ScaleFixedVector(&aShipVelocity[missile], static_cast<int32_t>(awObjMassArray[missile]) * kUnit,
                   &momentum);
  FixedVector away;
  Negated(n, &away);
  apply_force_to_object(&away, &momentum, o);
  explode(missile, missile);
  // Stops the slot, so that the explosion stays at the point of impact.
  zero_vector(&aShipVelocity[missile]);
}

// The spin a glancing blow gives: against the sideways part of the ship's velocity.
void Spin(const FixedVector& sideways, int32_t e, const FixedVector& n, int16_t ship) {
  FixedVector q = sideways;
  NormalizeFixedVector(&q);
  negate_vector(&q);
  ScaleFixedVector(&q, e, &q);
  rotational_acceleration(&n, &q, ship);
}

void ShipCollision(int16_t a, int16_t o, const FixedVector& n, const FixedVector& r) {
  const int32_t otherClass = aeObjectClass[o];
  // A mine with an owner is dealt with when the mine itself is the first object, in MineCollision.
  if (otherClass == kClassMine && acObjOwnersTable[o] != kNoSlotByte) return;
  if (otherClass == kClassAsteroid || otherClass == kClassMine) {
    if (!easy2see(o) && !(a == kPlayerSlot && nCameraViewMode != kViewFront)) remove_object(o);
  }
  // The class is read again because the object may just have been removed. Mines end here too:
  // only asteroids, fighters and capital ships go on to the bounce.
  const int32_t now = aeObjectClass[o];
  if ((now != kClassAsteroid && now != kClassFighter && now != kClassCapitalShip) ||
      acLastCollisionObjects[a] == o) {
    return;
  }
  PlaySfxWaveFileByNumber(kCollisionSound, a, 0);
  // Both sides are marked, so the other ship's own check of the same contact doesn't repeat the
  // sound, bounce and damage.
  acLastCollisionObjects[a] = static_cast<uint8_t>(o);
  acLastCollisionObjects[o] = static_cast<uint8_t>(a);

  // The other object is set down where the two spheres just touch: radii of 100 and 60 put it 160
  // units away. The limit is 2000 units.
  const int32_t reach = (asObjectCollisionRadius[a] + asObjectCollisionRadius[o]) * kUnit;
  FixedVector separation;
  ScaleFixedVector(&n, MinInt(reach, kSeparationLimit), &separation);
  AddFixedVectors(&aShipPositionsArray[a], &separation, &aShipPositionsArray[o]);

  FixedVector an, at, on, ot, d;
  // Both velocities are split into a part along the contact direction and a sideways part. The
  // first drives the bounce and damage, the second the spin.
  vector_component_in_dir(&aShipVelocity[a], &n, &an);
  SubtractFixedVectors(&aShipVelocity[a], &an, &at);
  vector_component_in_dir(&aShipVelocity[o], &n, &on);
  SubtractFixedVectors(&aShipVelocity[o], &on, &ot);
  SubtractFixedVectors(&an, &on, &d);
  // Saturating to a short keeps the square within 32 bits. Damage is half the square of the
  // closing speed: 20 gives 200.
  const int32_t u = FixedToShortSaturating(Vector_magnitude(&d));
  if (a == kPlayerSlot || o == kPlayerSlot) SdlQueueJoystickCollisionRumble(u);
  const int32_t h = (u * u) >> 1;

  // Two massless objects share nothing: their mass sum would otherwise divide by zero.
  const int32_t ma = awObjMassArray[a];
  const int32_t mo = awObjMassArray[o];
  const int32_t sum = ma + mo;
  // Shares are in 256ths. Masses 300 and 100 give 200 * 256 / 400 = 128, a half; equal masses give
  // 0, which is raised to 64, a quarter.
  const int32_t ka = Clamp(sum != 0 ? (ma - mo) * kUnit / sum : 0, kLeastShare, kMostShare);
  FixedVector change;
  ScaleFixedVector(&d, ka, &change);
  AddFixedVectors(&change, &on, &change);
  // Worked out once from the first object's change and used for both spins. The base means that
  // even a slight touch turns a fighter.
  const int32_t e = MultiplyFixed(ma * kSpinFactor, Vector_magnitude(&change)) + kSpinBase;
  AddFixedVectors(&aShipVelocity[a], &change, &aShipVelocity[a]);
  FixedVector back;
  Negated(r, &back);
  // Only fighters are spun and damaged here; a capital ship takes neither from a bounce.
  if (aeObjectClass[a] == kClassFighter) {
    Spin(at, e, n, a);
    inflict_damage(o, a, h, &back);
  }
  // With masses 300 and 100 this share is 300 * 512 / 400 = 384, one and a half.
  const int32_t ko = Clamp(sum != 0 ? static_cast<int32_t>(static_cast<uint32_t>(ma * 512) /
                                                           static_cast<uint32_t>(sum))
                                    : 0,
                           kLeastShare, kMostShare);
  ScaleFixedVector(&d, ko, &change);
  AddFixedVectors(&change, &on, &change);
  AddFixedVectors(&aShipVelocity[o], &change, &aShipVelocity[o]);
  if (aeObjectClass[o] == kClassFighter) {
    FixedVector away;
    Negated(n, &away);
    Spin(ot, e, away, o);
    inflict_damage(a, o, h, &r);
  }
  // Against a capital ship the first object is stepped back, loses its speed setting and takes the
  // big ship's velocity, which replaces the one worked out above. The slot test guards
  // anShipSpeed, which is kept for ships.
  if (aeObjectClass[o] == kClassCapitalShip) {
    SubtractFixedVectors(&aShipPositionsArray[a], &aShipVelocity[a], &aShipPositionsArray[a]);
    if (IsShipSlot(a)) anShipSpeed[a] = 0;
    aShipVelocity[a] = aShipVelocity[o];
  }
}

}  // namespace

void object_collision(int16_t a) {
  const int16_t o = check_for_collision(a);
  if (o == kNoSlot) {
    // Contact has ended, so the same pair may bounce again next time.
    acLastCollisionObjects[a] = kNoSlotByte;
    return;
  }
  if (!bPlayerCollisionResponse && (a == kPlayerSlot || o == kPlayerSlot)) return;
  // vCollisionDelta is shared, so it is copied before being normalized; hit_asteroid still reads
  // the original.
  FixedVector n = vCollisionDelta;
  NormalizeFixedVector(&n);
  FixedVector r;
  SubtractFixedVectors(&aShipVelocity[a], &aShipVelocity[o], &r);
  NormalizeFixedVector(&r);
  switch (aeObjectClass[a]) {
    case kClassGunShot:
      ShotCollision(a, o, n, r);
      break;
    case kClassAsteroid:
      if (aeObjectClass[o] != kClassAsteroid) break;
      // An asteroid that is off the screen is simply removed, which saves making shards nobody
      // sees.
      if (asObjectScreenXList[a] == kOffScreen) {
        remove_object(a);
      } else {
        hit_asteroid(a, 0);
      }
      break;
    case kClassMine:
      MineCollision(a, o);
      break;
    case kClassMissile:
      MissileCollision(a, o, n);
      break;
    case kClassFighter:
    case kClassCapitalShip:
      ShipCollision(a, o, n, r);
      break;
    default:
      break;
  }
}

void hit_asteroid(int16_t asteroid, int32_t odds) {
  // Odds of 3 draw from 0 to 2 and only 0 breaks the asteroid. Otherwise there is one chance in
  // eight that a single shard flies off.
  if (RandomBelowOrEqual(odds - 1) != 0) {
    if (RandomBelowOrEqual(7) == 0) make_shard(asteroid, &vCollisionDelta);
    return;
  }
  const int32_t shards = 2 + RandomBelowOrEqual(1);
  // The two or three shards are made while the slot still holds the asteroid, since they start
  // from its data; the explosion comes after.
  for (int32_t i = 0; i < shards; ++i) make_shard(asteroid, &aShipVelocity[asteroid]);
  explode(-1, asteroid);
}
