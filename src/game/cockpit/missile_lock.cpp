// The missile lock: the countdown the heat-seeking and image-recognition missiles need before
// they may be fired, run while the target sits near the view's centre and broken by damage to
// the target tracker.
#include <cstdint>
#include <cstring>

#include "game/cockpit/hud_messages.h"
#include "game/cockpit/missile_lock.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/pointing.h"
#include "game/music/wave_effects.h"
#include "game/render/palette_colours.h"
#include "game/runtime/random.h"
#include "port/editions/translations.h"

// Steps a missile lock on each target_locking call, with the countdown itself as the state: -1
// idle, above 0 counting, 0 locked, -2 and below locked out. A suitable target near the view's
// centre starts the count, and losing the conditions returns it to -1 through lock_off. A tracker
// malfunction at the end of the count starts a lock-out that climbs back to -1.
int16_t nTargetLockCountdown = -1;
int32_t bTargetLockAcquired = 0;
int16_t bTargetLockReadoutDirty = 0;
int16_t nTargetLockMarkerAngle = 0;

namespace {

constexpr int32_t kTrackerWreckedAbove = 3;
constexpr int16_t kLockOutBase = -10;
constexpr int32_t kLockOutSpread = 30;
constexpr int16_t kLockedBlinks = 2;
constexpr int32_t kMarkerAngles = 359;

const char* LockedText() { return SdlTranslateText("", "MISSILE LOCKED "); }

// "MISSILE LOCKED " leaves the right VDU's slot when it is there.
void TakeLockedMessageOff() {
  const char* shown = aCockpitHudMessageSlotsTable[1].pText;
  // Compared by content, so another message in the slot is left alone.
  if (shown != nullptr && std::strcmp(shown, LockedText()) == 0) ClearHudMessageSlot(1);
}

void MarkLockLineWhenRunning() {
  if (nTargetLockCountdown >= 0) bTargetLockReadoutDirty = 1;
}

// The type of the player's selected missile or mine, -1 without one.
int32_t SelectedReleaseType() {
  const ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  const int32_t mount = nSelectedReleaseWeaponIndex;
  if (mount < 0 || mount >= LoadoutMountCount(loadout)) return -1;
  return loadout.aMounts[mount].eWeaponType;
}

}  // namespace

void lock_off() {
  // Must run before the countdown is overwritten, since it marks the readout only for a count of 0
  // or more.
  MarkLockLineWhenRunning();
  TakeLockedMessageOff();
  nTargetLockCountdown = -1;
}

int CheckTargetLockMalfunction() {
  if (!malf(kComponentTargetTrack)) return 0;
  MarkLockLineWhenRunning();
  TakeLockedMessageOff();
  // A draw of 12 gives -22, which takes 21 target_locking steps to reach -1 before a new count can
  // start.
  nTargetLockCountdown = static_cast<int16_t>(kLockOutBase - RandomInRange(0, kLockOutSpread));
  PlaySfxWaveFileByNumber(kLockOutSound, -1, 0);
  return 1;
}

void decrement_lock_time() {
  // A finished lock stays at 0, so its sound and message are not repeated.
  if (nTargetLockCountdown <= 0) return;
  // A malfunction here only holds the count for this step.
  if (malf(kComponentTargetTrack)) return;
  --nTargetLockCountdown;
  if (nTargetLockCountdown > 0) {
    PlaySfxWaveFileByNumber(kLockToneSound, -1, 0);
    return;
  }
  bTargetLockAcquired = 1;
  if (CheckTargetLockMalfunction()) return;
  PlaySfxWaveFileByNumber(kLockedSound, -1, 0);
  CockpitMessage(LockedText(), cRedColour, kLockedBlinks);
}

void target_locking(int16_t target) {
  if (!IsShipSlot(target) || aeShipSide[target] == kSidePlayer ||
      acPlayerComponentDamageList[kComponentTargetTrack] > kTrackerWreckedAbove) {
    lock_off();
    return;
  }
  // Off the screen everything pauses: neither a count nor a lock-out moves.
  if (!OnScreen(target)) return;
  if (nTargetLockCountdown <= -2) {
    ++nTargetLockCountdown;
    return;
  }
  const int32_t x = asObjectScreenXList[target];
  const int32_t y = asObjectScreenYArray[target];
  // Squared distance from the view's centre, which avoids a square root; a target exactly on the
  // circle already breaks the lock.
  if (x * x + y * y >= kLockCircleRadiusSquared) {
    lock_off();
    return;
  }
  const int32_t type = SelectedReleaseType();
  if (type != kTypeHeatSeeker && type != kTypeImageRecognition) {
    lock_off();
    return;
  }
  if (type == kTypeHeatSeeker) {
    // Called for the facing value tested next; only the heat seeker depends on it.
    get_facing_range_from_object(kPlayerSlot, target);
    if (nTargetFacingValue >= kHeatSeekerFacingLimit) {
      lock_off();
      return;
    }
  }
  // This step only sets the full count and a random marker angle; counting down begins with the
  // next call.
  if (nTargetLockCountdown == -1) {
    nTargetLockCountdown = type == kTypeHeatSeeker ? kHeatSeekerLockFrames
                                                   : kImageRecognitionLockFrames;
    bTargetLockReadoutDirty = 0;
    nTargetLockMarkerAngle = static_cast<int16_t>(RandomInRange(0, kMarkerAngles));
    return;
  }
  decrement_lock_time();
}

void ResetMissileLock() {
  ResetScannerContacts();
  nScannerCursorX = 0;
  nScannerCursorY = 0;
  for (int16_t& colour : asScannerBackgroundColour) colour = 0;
  // Idle is -1, because 0 would read as a completed lock.
  nTargetLockCountdown = -1;
  bTargetLockAcquired = 0;
  bTargetLockReadoutDirty = 0;
  nTargetLockMarkerAngle = 0;
}
