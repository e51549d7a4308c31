// The remake HUD's per-step logic: the player's target and its missile lock with the lock
// tones, the glare of hits and explosions, the lead pip for the guns, and the cockpit damage
// spark.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/hud_display.h"
#include "game/cockpit/missile_lock.h"
#include "game/combat/damage.h"
#include "game/flight/camera.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/player_controls.h"
#include "game/flight/pointing.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/fixed_math.h"
#include "game/runtime/random.h"
#include "remake/flight/nrv_cockpit_state.h"
#include "remake/flight/nrv_flight.h"
#include "remake/output/nrv_sound.h"

// Runs the HUD's per-step logic and leaves its results in stNrvCockpit and the shared lock
// variables for the drawing code. NrvUpdateTargetAndLock settles the player's target first and
// only then works on the lock, because Lock reads the slot that KeepTarget stores. The lead pip
// and lock both need a valid enemy target and the front view. nTargetLockCountdown carries the
// lock between steps: below -1 is a delay, -1 is idle, above 0 is counting and 0 is a finished
// count.
int32_t bNrvExplosionGlare = 0;
int32_t nNrvSpaceGlareTicks = 0;

namespace {

constexpr uint8_t kNoTarget = 255;
constexpr int32_t kCountingTone = 21;
constexpr int32_t kLockedTone = 22;
constexpr int32_t kSparkSound = 24;
constexpr int32_t kTargeting = 5;
constexpr int32_t kLockRadiusSquared = 3600;
constexpr int32_t kInfraRed = 31;
constexpr int32_t kHeatSeeker = 29;
constexpr int16_t kInfraRedSteps = 32;
constexpr int16_t kHeatSeekerSteps = 18;
constexpr int16_t kFacingAway = -64;
constexpr int32_t kNoPip = 32767;
constexpr int32_t kCountingToneVolume = 160;
// Indexed by the glare ticks left. Entry 0 is not reached, because NrvUpdateGlare returns when no
// ticks remain, and longer glares hold the last entry until they count down into the table.
constexpr int32_t kHitGlare[5] = {0, 253, 236, 212, 191};
constexpr int32_t kExplosionGlare[9] = {0, 237, 192, 176, 161, 144, 140, 131, 129};

bool OwnSide(int32_t slot) { return aeShipSide[slot] == aeShipSide[kPlayerSlot]; }

bool InList(uint8_t slot) {
  for (int i = 0; i < cViableTargetCount; ++i) {
    if (acViableTargetList[i] == slot) return true;
  }
  return false;
}

// A valid target is kept without a search while nTargetLockMode is set. Otherwise it must be on
// screen and hostile, or the list from build_your_target_list decides.
void KeepTarget() {
  const uint8_t before = acShipTargetTable[kPlayerSlot];
  uint8_t target = before;
  if (target != kNoTarget && !NrvValidTarget(target)) {
    target = kNoTarget;
    nTargetLockCountdown = -1;
  }
  const bool valid = NrvValidTarget(target);
  if (!valid || (nTargetLockMode == 0 && (!OnScreen(target) || OwnSide(target)))) {
    bool enemy = false;
    build_your_target_list(&enemy);
    if (cViableTargetCount == 0) {
      // The dropped target is still valid, so it is handed to nScannerEnemy before target is
      // cleared.
      if (valid) stNrvCockpit.nScannerEnemy = target;
      // A valid friend on screen stays the target when the list build reports no enemy. In the
      // other cases a target already in the list is preferred to the first entry, which avoids
      // needless switching.
      target = kNoTarget;
    } else if (!valid || enemy || !OwnSide(target) || (!OnScreen(target) && nTargetLockMode == 0)) {
      target = InList(target) ? target : acViableTargetList[0];
      nTargetLockMode = 1;
    }
  }
  // A count belongs to one target, so a change of target sends it back to idle.
  if (target != before) {
    nTargetLockCountdown = -1;
    if (target == kNoTarget) nTargetLockMode = 0;
  }
  acShipTargetTable[kPlayerSlot] = target;
  if (target == kNoTarget || OwnSide(target)) {
    nTargetLockMode = 0;
    stNrvCockpit.bLeadPipActive = 0;
  }
}

int32_t SelectedReleaseType() {
  const int32_t mount = nSelectedReleaseWeaponIndex;
  const ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  if (mount < 0 || mount >= LoadoutMountCount(loadout)) return -1;
  return loadout.aMounts[mount].eWeaponType;
}

// Advances the missile lock by one step. Losing the target's validity or hostility, or targeting
// damage of 4 or more, cancels it, while a target off screen merely freezes the count where it is.
void Lock() {
  const int32_t target = acShipTargetTable[kPlayerSlot];
  if (!NrvValidTarget(target) || OwnSide(target) || acPlayerComponentDamageList[kTargeting] >= 4) {
    stNrvCockpit.bLeadPipActive = 0;
    SdlNrvLockOff();
    return;
  }
  if (!OnScreen(static_cast<int16_t>(target))) return;
  // A count below -1 is a delay that rises by one each step: from -4 it takes three steps to reach
  // -1, and a lock can start on the next.
  if (nTargetLockCountdown < -1) {
    ++nTargetLockCountdown;
    return;
  }
  const int32_t x = asObjectScreenXList[target];
  const int32_t y = asObjectScreenYArray[target];
  const int32_t type = SelectedReleaseType();
  int16_t steps = 0;
  // Screen positions are relative to the view centre, so this is a circle of 60 pixels. A target
  // at 36, 48 gives 1296 + 2304 = 3600 and is just inside.
  if (x * x + y * y <= kLockRadiusSquared) {
    if (type == kInfraRed) {
      steps = kInfraRedSteps;
    } else if (type == kHeatSeeker) {
      // The call leaves its answer in nTargetFacingValue, so it must come before the test. A value
      // of exactly -64 gives no lock.
      get_facing_range_from_object(kPlayerSlot, static_cast<int16_t>(target));
      if (nTargetFacingValue < kFacingAway) steps = kHeatSeekerSteps;
    }
  }
  if (steps == 0) {
    SdlNrvLockOff();
    return;
  }
  // The starting step only sets the count. With 32 steps and no malfunction, the next 32 steps
  // bring it to 0 and the lock is acquired on the 33rd.
  if (nTargetLockCountdown == -1) {
    nTargetLockCountdown = steps;
    bTargetLockReadoutDirty = 0;
  } else if (nTargetLockCountdown > 0) {
    SdlStopNrvSound(kCountingTone);
    SdlPlayNrvSound(kCountingTone, NrvLockCountingToneVolume(x));
    // A malfunction holds the count for this step, though the tone still sounds.
    if (!SdlNrvComponentMalfunction(kTargeting)) --nTargetLockCountdown;
    if (nTargetLockCountdown == 0) bTargetLockAcquired = 1;
  }
  if (bTargetLockAcquired) SdlPlayNrvSound(kLockedTone, 255);
}

bool ReadyGun(const WeaponMount& mount) {
  return mount.cState == 0 && GetObjectTypeField(mount.eWeaponType, kOtClass) == kClassGunShot;
}

// Speed times fuel is compared directly with a range; the product is widened first so that it
// can't overflow 32 bits.
int64_t Reach(const WeaponMount& mount) {
  return int64_t{GetObjectTypeField(mount.eWeaponType, kOtMaxSpeed)} * GetObjectTypeField(mount.eWeaponType, kOtFuel);
}

int32_t RangeTo(const FixedVector& point) {
  return distance_between_points(&aShipPositionsArray[kPlayerSlot], &point);
}

// Predicts where the target will be when a shot arrives and projects that point on the screen. The
// pip is cleared first, so each early return leaves none to draw.
void LeadPip() {
  stNrvCockpit.anLeadPip[0] = kNoPip;
  stNrvCockpit.anLeadPip[1] = kNoPip;
  const int32_t target = acShipTargetTable[kPlayerSlot];
  if (!NrvValidTarget(target) || OwnSide(target) || aeObjectClass[target] != kClassFighter || nTargetLockMode == 0 ||
      acPlayerComponentDamageList[kTargeting] > 3) {
    stNrvCockpit.bLeadPipActive = 0;
    return;
  }
  const ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  const int count = LoadoutMountCount(loadout);
  const int32_t range = RangeTo(aShipPositionsArray[target]);
  // Switching on needs a ready gun that reaches the target's present range. Once on, the pip is
  // judged by the predicted point instead.
  if (!stNrvCockpit.bLeadPipActive) {
    bool reaches = false;
    for (int m = 0; m < count; ++m) reaches = reaches || (ReadyGun(loadout.aMounts[m]) && Reach(loadout.aMounts[m]) > range);
    if (!reaches) return;
    stNrvCockpit.bLeadPipActive = 1;
  }
  int32_t fastest = 100;
  for (int m = 0; m < count; ++m) {
    if (!ReadyGun(loadout.aMounts[m])) continue;
    const int32_t speed = GetObjectTypeField(loadout.aMounts[m].eWeaponType, kOtMaxSpeed);
    if (speed > fastest) fastest = speed;
  }
  FixedVector shot;
  // Only the part of the ship's velocity along its nose is added to the muzzle speed. The factor
  // 256 brings the table speed to the scale of the velocity vectors.
  vector_component_in_dir(&aShipVelocity[kPlayerSlot], &aShipFwdVec[kPlayerSlot], &shot);
  FixedVector muzzle;
  ScaleFixedVector(&aShipFwdVec[kPlayerSlot], fastest * 256, &muzzle);
  AddFixedVectors(&shot, &muzzle, &shot);
  const int32_t l = Vector_magnitude(&shot);
  // The added 1 prevents a division by zero. For a range of 5000 and a shot magnitude of 256000
  // this is 5000 / 1001, so t is 4; at t = 0 the target's own position is used.
  const int32_t t = range / (l / 256 + 1);
  FixedVector point = aShipPositionsArray[target];
  if (t != 0) {
    FixedVector lead;
    MultiplyFixedVectorByInt(&aShipVelocity[target], t, &lead);
    AddFixedVectors(&point, &lead, &point);
  }
  const int32_t pointRange = RangeTo(point);
  // The first ready gun from the last mount down that reaches the point ends the search, even when
  // the point is outside the view and no pip is placed. If none reaches it, the pip switches off
  // below.
  for (int m = count - 1; m >= 0; --m) {
    if (!ReadyGun(loadout.aMounts[m]) || Reach(loadout.aMounts[m]) <= pointRange) continue;
    FixedVector v;
    SubtractFixedVectors(&point, &aShipPositionsArray[kPlayerSlot], &v);
    const int32_t length = Vector_magnitude(&v);
    if (length > asObjectCollisionRadius[kEyeSlot] * 256) {
      FixedVector view;
      transform_to_objects_frame(&v, &view, kEyeSlot);
      // The point must lie ahead, with a depth above 147/256 of its distance, which is roughly 55
      // degrees from the view axis.
      if (view.z >= asObjectCollisionRadius[kPlayerSlot] * 256 && view.z > 0 &&
          int64_t{view.z} * 256 / length > 147) {
        // The scale is 160 pixels at x equal to z: x = 100 and z = 1000 give 16, stored as 161.
        // The limits keep the stored pip within 10 to 310 across and 5 to 230 down.
        const int64_t px = int64_t{view.x} * 40960 / view.z / 256;
        const int64_t py = int64_t{view.y} * 40960 / view.z / 256;
        if (px >= -135 && px <= 165 && py >= -80 && py <= 145) {
          stNrvCockpit.anLeadPip[0] = static_cast<int32_t>(px + 145);
          stNrvCockpit.anLeadPip[1] = static_cast<int32_t>(py + 85);
        }
      }
    }
    return;
  }
  stNrvCockpit.bLeadPipActive = 0;
}

// Plays frames 0 to 7, then either ends the spark or restarts it nearby. The step that started it
// does not advance it.
void Spark() {
  if (stNrvCockpit.nSparkFrame < 0 || nCurrentSpaceFrameValue == stNrvCockpit.nSparkStart) return;
  if (++stNrvCockpit.nSparkFrame <= 7) return;
  if (RandomBelowOrEqual(9) > 2) {
    stNrvCockpit.nSparkFrame = -1;
    return;
  }
  const int32_t* at = nrvModelLayouts[stNrvCockpit.nModel < 0 ? 0 : stNrvCockpit.nModel].aanDamage[stNrvCockpit.nSparkRegion];
  const int32_t left = RandomBelowOrEqual(9);
  const int32_t right = RandomBelowOrEqual(19);
  const int32_t down = RandomBelowOrEqual(6);
  const int32_t up = RandomBelowOrEqual(14);
  stNrvCockpit.nSparkFrame = 0;
  // The scatter is taken from the region's fixed position, not the last spark, so repeated
  // restarts can't drift away.
  stNrvCockpit.anSpark[0] = at[0] + right - left;
  stNrvCockpit.anSpark[1] = at[1] + up - down;
}

}  // namespace

int32_t NrvLockCountingToneVolume(int32_t) {
  // The tone's volume was two fifths of the target's offset from the centre, so a target left
  // of centre counted in silence; the tone is heard alike wherever the target lies.
  return kCountingToneVolume;
}

// Also ends a delay below -1, since the count is set to -1 in either case.
void SdlNrvLockOff() {
  if (nTargetLockCountdown >= 0) {
    bTargetLockReadoutDirty = 1;
    SdlStopNrvSound(kCountingTone);
  } else {
    SdlStopNrvSound(kLockedTone);
  }
  bTargetLockAcquired = 0;
  nTargetLockCountdown = -1;
}

void NrvUpdateTargetAndLock() {
  KeepTarget();
  if (nCameraViewMode == kViewFront) Lock();
}

// The colour is cleared first, so outside the cockpit views there is no glare, and the ticks wait
// there without running down. A hit with 3 ticks gives 212, 236 and 253 on successive steps.
void NrvUpdateGlare() {
  stNrvCockpit.nGlareColour = 0;
  stNrvCockpit.anGlareOffset[0] = nrvCockpitOffset[0];
  stNrvCockpit.anGlareOffset[1] = nrvCockpitOffset[1];
  if (nCameraViewMode < kViewFront || nCameraViewMode > kViewRear || nNrvSpaceGlareTicks <= 0) return;
  const int32_t t = nNrvSpaceGlareTicks;
  stNrvCockpit.nGlareColour = bNrvExplosionGlare ? kExplosionGlare[t < 8 ? t : 8] : kHitGlare[t < 4 ? t : 4];
  // Dropping the flag with the last tick lets the next hit use its own table.
  if (--nNrvSpaceGlareTicks == 0) bNrvExplosionGlare = 0;
}

void NrvUpdateLeadPipAndSpark() {
  if (nCameraViewMode == kViewFront) LeadPip();
  Spark();
}

// One spark runs at a time: a hit during a spark, outside the front view or in the simulator
// changes nothing, not even the region's damage state.
void SdlNrvCockpitDamage(int32_t region) {
  if (region < 0 || region > 2 || nCameraViewMode != kViewFront || nTrainSimActive != 0 ||
      stNrvCockpit.nSparkFrame >= 0) {
    return;
  }
  anCockpitDamageState[region] = 1;
  const int32_t* at = nrvModelLayouts[stNrvCockpit.nModel < 0 ? 0 : stNrvCockpit.nModel].aanDamage[region];
  stNrvCockpit.nSparkFrame = 0;
  stNrvCockpit.nSparkRegion = region;
  stNrvCockpit.anSpark[0] = at[0];
  stNrvCockpit.anSpark[1] = at[1];
  stNrvCockpit.nSparkStart = nCurrentSpaceFrameValue;
  SdlPlayNrvSound(kSparkSound, 255);
}
