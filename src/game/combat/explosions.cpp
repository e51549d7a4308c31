// Everything an explosion leaves: the explosion sprite, the shock wave, the blasts on a dying
// capital ship, the debris of a hit and of a break-up, and the next enemy wave.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/cockpit/objectives.h"
#include "game/combat/damage.h"
#include "game/flight/camera.h"
#include "game/flight/flight_model.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/pointing.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/music/wave_effects.h"
#include "game/runtime/random.h"
#include "remake/flight/nrv_flight.h"

// Turns dying objects into explosions and their after-effects. Explosion converts small objects in
// their own slot and hands ships to ShipDies, which records the loss, starts the break-up counter
// and adds blasts or a sprite with a shock wave. Create_explosion_debris later frees the ship's
// slot, lets check_next_wave look for remaining enemies and scatters pieces and dust. The routines
// share the global object arrays and a limited pool of slots, so each one has an answer for a full
// pool. Ship data must be copied before its slot is reused or removed.
const int32_t aeShipHitDebrisTypes[kHitDebrisTypeCount] = {41, 42, 46};
const int32_t aaeExplosionDebris[kExplosionDebrisRows][kExplosionDebrisPieces] = {
    {47, 46, 41, 42, 43, 44, 45},
    {46, 46, 41, 42, 43, 41, 45},
    {47, 46, 43, 42, 43, 44, 42},
    {45, 42, 43, 44, 47, 46, 45},
};

namespace {

constexpr int32_t kTypeLargeExplosion = 48;
// Added to a ship's type to give its wreck type, so ship type 3 leaves wreck type 64; Explosion
// recognises wrecks by the same base.
constexpr int32_t kFirstNrvWreckType = 61;
constexpr int32_t kExplosionSound = 4;
constexpr int32_t kDeathCryOdds = 2;  // an anonymous pilot cries out 3 times in 100
constexpr int32_t kCapitalBlasts = 4;
constexpr int32_t kShockReach = 1000;
constexpr int16_t kBlastCounter = 6;
constexpr int32_t kBlastScaleFactor = 4;
constexpr int16_t kDebrisLife = 40;
constexpr int32_t kHitDebrisSpread = 10;
constexpr int32_t kHitDebrisSpeed = 6;
constexpr int32_t kBreakUpSpread = 50;
constexpr int32_t kBreakUpSpeed = 25;
constexpr int32_t kWreckSpread = 1;
constexpr int32_t kWreckSpeed = 5;
constexpr int32_t kWreckVelocityFactor = 435;  // 1.7 x 256
constexpr int32_t kBreakUpDust = 8;
// Dust stores this base plus a small random number in its screen angle field: 16 to 19, or 16 to
// 18 in NRV flight.
constexpr int16_t kDustAngleBase = 16;

// Each component a random whole number -n..n, x 256.
FixedVector RandomOffset(int32_t n) {
  FixedVector v;
  int32_t* components[3] = {&v.x, &v.y, &v.z};
  for (int32_t* c : components) *c = signed_random(n) * 256;
  return v;
}

// A piece of debris without owner that lives 40 frames: false when no slot was free.
bool ScatterPiece(int32_t type, const FixedVector& at, const FixedVector& drift, int32_t spread,
                  int32_t speed) {
  const int16_t piece = find_vacant_3d_object();
  if (piece == kNoSlot) return false;
  set_objects_data(piece, type, kNoSlotByte);
  // Counter, position and velocity are written after set_objects_data, so nothing it fills in can
  // replace them.
  asObjectCounterArray[piece] = kDebrisLife;
  const FixedVector offset = RandomOffset(spread);
  AddFixedVectors(&at, &offset, &aShipPositionsArray[piece]);
  const FixedVector motion = RandomOffset(speed);
  AddFixedVectors(&drift, &motion, &aShipVelocity[piece]);
  return true;
}

bool ScatterDust(const FixedVector& at, const FixedVector& drift) {
  const int16_t dust = find_vacant_3d_object();
  if (dust == kNoSlot) return false;
  set_objects_data(dust, kTypeBreakUpDust, kNoSlotByte);
  aeObjectClass[dust] = kClassDust;
  aeObjectTypeList[dust] = kTypeBreakUpDust;
  asObjectCounterArray[dust] = kDebrisLife;
  asObjScreenAngles[dust] =
      static_cast<int16_t>(kDustAngleBase + RandomBelowOrEqual(SdlNrvFlightActive() ? 2 : 3));
  const FixedVector offset = RandomOffset(kBreakUpSpread);
  AddFixedVectors(&at, &offset, &aShipPositionsArray[dust]);
  const FixedVector motion = RandomOffset(kBreakUpSpeed);
  AddFixedVectors(&drift, &motion, &aShipVelocity[dust]);
  return true;
}

// Which mission ship an anonymous capital ship's cry concerns is compared as the game did:
// the slot that holds the mission ship numbered like this slot, against the mission ship this
// ship's own mission names. When they agree the cry always comes.
bool CriesOut(int16_t ship) {
  // The tests run from certain to random: a rated pilot or a matching capital ship returns before
  // a random number is drawn.
  if (acShipRating[ship] != kNoSlotByte) return true;
  if (aeObjectClass[ship] == kClassCapitalShip &&
      find_ship_index(ship) == anShipMissionShips[ship]) {
    return true;
  }
  return RandomBelowOrEqual(99) <= kDeathCryOdds;
}

// The slot of the explosion sprite: a fighter's own sprite, or the capital ship itself.
int16_t ShipDies(int16_t ship) {
  if (CriesOut(ship)) send_message(ship, kMessageDeathCry);
  const uint8_t rating = acShipRating[ship];
  if (rating != kNoSlotByte && ship != kPlayerSlot) personality_killed(static_cast<int8_t>(rating));
  if (ship == nYourWingman) {
    nCurrentWingmanKilledThisMission = 1;
    // Only the first ship slot holding an ace rating sends the remark. Unrated slots are excluded
    // before the rating is compared.
    for (int16_t ace = 0; ace < kShipSlotCount; ++ace) {
      const uint8_t r = acShipRating[ace];
      if (r != kNoSlotByte && r >= kFirstAceRating) {
        send_message(ace, kMessageKillRemark);
        break;
      }
    }
    // Cleared so that later code no longer takes this slot for the wingman's.
    nYourWingman = kNoSlot;
  }
  set_special(ship, kSpecialBreakingUp);
  asObjectCounterArray[ship] = kBreakUpCounter;
  if (IsMissionShipIndex(nShipMissionIndices[ship])) {
    SetMissionShipField(&aMissionShips[nShipMissionIndices[ship]], kMsStatus, 0,
                        kMissionShipDestroyed);
  }
  // The type is read before ShipExplosion, which may turn this very slot into the explosion; the
  // shock wave below needs the ship type's strength.
  const int32_t type = aeObjectTypeList[ship];
  if (aeObjectClass[ship] == kClassCapitalShip) {
    for (int32_t blast = 0; blast < kCapitalBlasts; ++blast) onboard_explosion(ship);
    // Replaces the fixed counter set above with one that grows with the type's damage points: 400
    // points give 400 / 4 + 8 = 108. A capital ship returns here without a separate sprite or a
    // shock wave.
    asObjectCounterArray[ship] =
        static_cast<int16_t>(GetObjectTypeField(type, kOtDamagePoints) / 4 + kBreakUpCounter);
    return ship;
  }
  const int16_t sprite = ShipExplosion(ship);
  explosion_shock_wave(ship, static_cast<int16_t>(GetObjectTypeField(type, kOtShockWave)));
  return sprite;
}

}  // namespace

int16_t Explosion(int16_t slot) {
  if (!IsObjectSlot(slot) || aeObjectClass[slot] == kClassFree) return kNoSlot;
  const int32_t objectClass = aeObjectClass[slot];
  int16_t sprite = slot;
  if (objectClass < kClassFighter) {
    const int32_t type = aeObjectTypeList[slot];
    const bool wreck = SdlNrvFlightActive() && type >= kFirstNrvWreckType;
    const int32_t blast = objectClass == kClassAsteroid || type == kTypeFlakShell || wreck
                              ? kTypeLargeExplosion
                              : kTypeSmallExplosion;
    const uint32_t scale = awObjectScales[slot];
    // The scale was saved first because this call rebuilds the slot. The owner is passed on so
    // that the shock wave can still be credited through RootOwner.
    set_objects_data(slot, blast, static_cast<int8_t>(acObjOwnersTable[slot]));
    // Scales count in 256ths, so this squares the wreck's scale: 512 (double size) becomes 1024,
    // while 128 (half size) becomes 64.
    if (wreck) awObjectScales[slot] = static_cast<uint16_t>(scale * scale / 256);
    if (aeObjectClass[slot] != kClassFree) {
      explosion_shock_wave(
          slot, static_cast<int16_t>(GetObjectTypeField(aeObjectTypeList[slot], kOtShockWave)));
    }
  } else if (IsShipSlot(slot)) {
    sprite = ShipDies(slot);
  }
  if (OnScreen(slot)) PlaySfxWaveFileByNumber(kExplosionSound, slot, 0);
  return sprite;
}

int16_t ShipExplosion(int16_t ship) {
  if (!IsShipSlot(ship)) return kNoSlot;
  const int32_t type = SdlNrvFlightActive() && aeObjectClass[ship] == kClassFighter
                           ? kTypeSmallExplosion
                           : kTypeBreakUpExplosion;
  // Scale, position and velocity are copied now because the sprite may end up in the ship's own
  // slot, where set_objects_data would overwrite them.
  const uint32_t shipScale = awObjectScales[ship];
  const FixedVector position = aShipPositionsArray[ship];
  const FixedVector velocity = aShipVelocity[ship];
  int16_t sprite = find_vacant_3d_object();
  if (sprite == kNoSlot) {
    // No slot left: the ship itself becomes its explosion.
    if (aeObjectClass[ship] == kClassCapitalShip) {
      release_slot_shape(ship);
      asCapitalShipViewFramesTable[ship] = -1;
    }
    sprite = ship;
  }
  set_objects_data(sprite, type, ship);
  copy_frame(ship, sprite);
  aShipPositionsArray[sprite] = position;
  aShipVelocity[sprite] = velocity;
  // Multiplies the explosion type's own scale by the ship's, in 256ths: 256 with a ship at 512
  // gives 512.
  awObjectScales[sprite] = static_cast<uint16_t>(awObjectScales[sprite] * shipScale / 256);
  return sprite;
}

void explosion_shock_wave(int16_t source, int16_t strength) {
  if (!IsObjectSlot(source)) return;
  for (int16_t ship = 0; ship < kShipSlotCount; ++ship) {
    const int32_t objectClass = aeObjectClass[ship];
    if (ship == source || (objectClass != kClassFighter && objectClass != kClassCapitalShip)) {
      continue;
    }
    // Distance is measured from the edge of the ship's collision radius, and a source inside that
    // radius counts as 0.
    const int32_t dist = MaxInt(
        0, distance_between_points(&aShipPositionsArray[source], &aShipPositionsArray[ship]) -
               asObjectCollisionRadius[ship]);
    if (dist > kShockReach) continue;
    // The divisor is applied twice, so the effect falls with its square. At distance 600, strength
    // 4500 gives 4500 / 30 / 30 = 5. Exactly 750 still uses 30, and exactly 500 still uses
    // find_ratio.
    const int32_t q = dist > 750 ? 40 : dist > 500 ? 30 : find_ratio(0, 500, dist, 8, 25);
    int32_t e = strength / q / q;
    // The player takes three quarters, rounded down: 5 becomes 3. A 2 becomes 1 and is then
    // dropped by the next test, so the player feels nothing below 3.
    if (ship == kPlayerSlot) e = MaxInt(1, e * 3 / 4);
    if (e < 2) continue;
    FixedVector direction;
    SubtractFixedVectors(&aShipPositionsArray[ship], &aShipPositionsArray[source], &direction);
    NormalizeFixedVector(&direction);
    FixedVector force;
    // The push uses the full effect, while the damage below is capped at 100.
    ScaleFixedVector(&direction, e * 256, &force);
    apply_force_to_objects_center(&force, ship);
    inflict_damage(RootOwner(source), ship, MinInt(100, e), &direction);
  }
}

int onboard_explosion(int16_t ship) {
  if (!IsShipSlot(ship)) return 0;
  const int16_t blast = find_vacant_3d_object();
  if (blast == kNoSlot) return 0;
  set_objects_data(blast, kTypeSmallExplosion, ship);
  awObjectScales[blast] = static_cast<uint16_t>(awObjectScales[blast] * kBlastScaleFactor);
  // Sharing the ship's velocity keeps the blast moving along with the hull.
  aShipVelocity[blast] = aShipVelocity[ship];
  asObjectCounterArray[blast] = kBlastCounter;
  const int32_t radius = asObjectCollisionRadius[ship];
  FixedVector offset;
  // The offset is requested between a quarter and half of the collision radius: 200 to 400 for a
  // radius of 800.
  MakeRandomVectorFixed(radius / 4, radius / 2, &offset);
  AddFixedVectors(&aShipPositionsArray[ship], &offset, &aShipPositionsArray[blast]);
  return 1;
}

void Create_ship_hit_debris(int16_t hitter, int32_t count) {
  if (!IsObjectSlot(hitter)) return;
  // Debris starts at the hitter's position, so the hitter must still occupy its slot when this is
  // called.
  const FixedVector at = aShipPositionsArray[hitter];
  const FixedVector still{0, 0, 0};
  for (int32_t piece = 0; piece < count; ++piece) {
    // The slot is found before the type is drawn: without one no draw is spent.
    if (find_vacant_3d_object() == kNoSlot) return;
    const int32_t type = aeShipHitDebrisTypes[RandomBelowOrEqual(kHitDebrisTypeCount - 1)];
    if (!ScatterPiece(type, at, still, kHitDebrisSpread, kHitDebrisSpeed)) return;
  }
}

void Create_explosion_debris(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  const int32_t type = aeObjectTypeList[ship];
  const FixedVector at = aShipPositionsArray[ship];
  const FixedVector velocity = aShipVelocity[ship];
  // Type, position and velocity are copied above because the slot is given up here. Removal must
  // come before check_next_wave, or the dead fighter would still count as an enemy present.
  remove_object(ship);
  check_next_wave();
  const bool nrv = SdlNrvFlightActive() != 0;
  if (nrv && type >= 0 && type < kShipTypeCount) {
    FixedVector wreckDrift;
    ScaleFixedVector(&velocity, kWreckVelocityFactor, &wreckDrift);
    ScatterPiece(type + kFirstNrvWreckType, at, wreckDrift, kWreckSpread, kWreckSpeed);
  }
  FixedVector drift;
  // The divisor is 2 in 256ths, so pieces and dust drift at half the ship's velocity, plus their
  // own random motion.
  divide_vector(&velocity, 2 * 256, &drift);
  // NRV flight draws from the first three rows only; otherwise all four can come up.
  const int32_t* row = aaeExplosionDebris[RandomBelowOrEqual(nrv ? 2 : kExplosionDebrisRows - 1)];
  for (int32_t piece = 0; piece < kExplosionDebrisPieces; ++piece) {
    // A full pool ends the whole scatter, dust included. A complete one takes seven slots for
    // pieces and eight for dust, besides any wreck.
    if (!ScatterPiece(row[piece], at, drift, kBreakUpSpread, kBreakUpSpeed)) return;
  }
  for (int32_t dust = 0; dust < kBreakUpDust; ++dust) {
    if (!ScatterDust(at, drift)) return;
  }
}

void check_next_wave() {
  // A current wave of -1 disables the check. Otherwise a single enemy fighter in any ship slot
  // holds the next wave back; enemy capital ships do not.
  if (nCurrentWave == -1) return;
  for (int16_t ship = 0; ship < kShipSlotCount; ++ship) {
    if (aeObjectClass[ship] == kClassFighter && aeShipSide[ship] == kSideEnemy) return;
  }
  set_up_next_wave();
}
