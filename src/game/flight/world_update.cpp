// The two walks of a world update over slots 0-60, and the house-keeping of lifetimes,
// countdowns, jump completion and landing.
#include "game/flight/world_update.h"

#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/ai/mission_ai.h"
#include "game/cockpit/objectives.h"
#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/flight/flight_model.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/runtime/random.h"
#include "port/program_entry.h"
#include "remake/flight/nrv_flight.h"

// Advances the object slots by one step and ends those whose time is up. update_objects_in_space
// first lets objects animate, collide, turn and decide, and only its second walk calls
// accelerate_and_move_object, so nothing is moved by that call before the first walk is over.
// house_keep_objects is a walk of its own over the shared counters, where -1 generally means that
// no countdown runs. The class constants are compared by size, so their numeric order matters, and
// a slot's class is read again after calls that may change it.
uint8_t acShipAiCooldowns[kShipSlotCount];

namespace {

constexpr int32_t kNrvExplodingShotType = 61;
constexpr int32_t kMissileLaunchTactic = 1;
constexpr int32_t kMissileFlightTactic = 4;
constexpr int32_t kJumpManeuver = 1;
constexpr int32_t kDormantTactic = 7;
constexpr int16_t kBurstCounter = 7;
constexpr int32_t kOnboardBlastOdds = 49;
constexpr int32_t kWingmanPraiseOdds = 9;
constexpr int16_t kWingmanPraiseMessage = 6;
constexpr int16_t kLandingRange = 699;
constexpr int16_t kLandingFacing = 76;

// Counts the slot's counter down when it is running: true when it reached value.
bool RunsOutTo(int16_t slot, int16_t value) {
  // A counter of 1 becomes 0 and reports for value 0; one already at 0 drops to -1 and stops
  // without reporting.
  if (asObjectCounterArray[slot] == -1) return false;
  asObjectCounterArray[slot] = static_cast<int16_t>(asObjectCounterArray[slot] - 1);
  return asObjectCounterArray[slot] == value;
}

void HouseKeepShot(int16_t shot) {
  if (!RunsOutTo(shot, 0)) return;
  const int32_t type = aeObjectTypeList[shot];
  // In this flight mode the type number alone decides on an explosion, and -1 is passed where the
  // other branch passes the shot's owner. Shots of other types just vanish.
  if (SdlNrvFlightActive()) {
    if (type >= kNrvExplodingShotType) {
      explode(-1, shot);
      return;
    }
  } else if (type == kTypeFlakShell) {
    explode(static_cast<int8_t>(acObjOwnersTable[shot]), shot);
    return;
  }
  remove_object(shot);
}

void HouseKeepMissile(int16_t missile) {
  // A missile may sit outside the ship slots, so the arrays kept per ship are touched only after
  // this test.
  if (IsShipSlot(missile)) abShipExhaustHeatList[missile] = 0;
  if (acObjCollisionGraceTicks[missile] > 0) --acObjCollisionGraceTicks[missile];
  const bool launching = IsShipSlot(missile) && aeShipTacticArray[missile] == kMissileLaunchTactic;
  // Unlike a shot's, a missile's counter of -1 counts as run out, so it acts at once.
  bool runOut = asObjectCounterArray[missile] == -1;
  if (!runOut) {
    asObjectCounterArray[missile] = static_cast<int16_t>(asObjectCounterArray[missile] - 1);
    runOut = asObjectCounterArray[missile] <= 0;
  }
  if (!runOut) return;
  // The counter serves two stages. When it runs out during launch, the missile changes to the
  // flight tactic and its fuel becomes the new counter; when it runs out in any other tactic, the
  // missile explodes.
  if (!launching) {
    explode(missile, missile);
    return;
  }
  aeShipTacticArray[missile] = kMissileFlightTactic;
  asObjectCounterArray[missile] =
      static_cast<int16_t>(GetObjectTypeField(aeObjectTypeList[missile], kOtFuel) & 0xFFFF);
  // A dumb-fire missile loses its sideways drift at ignition.
  if (aeObjectTypeList[missile] == kTypeDumbFire) {
    // Velocity may be both input and output because the length is computed before anything is
    // written. A velocity of (3, 0, 4) with forward (0, 0, 1) becomes (0, 0, 4).
    vector_component_in_dir(&aShipVelocity[missile], &aShipFwdVec[missile], &aShipVelocity[missile]);
  }
}

// The wingman praises a kill of the player's now and then.
void MaybePraiseKill(int16_t ship) {
  if (!IsShipSlot(nYourWingman) || aeShipSide[ship] != kSideEnemy ||
      acPreviousAttackers[ship] != kPlayerSlot) {
    return;
  }
  if (RandomBelowOrEqual(100) <= kWingmanPraiseOdds) send_message(nYourWingman, kWingmanPraiseMessage);
}

void TryLanding(int16_t carrier) {
  if (!bPlayerCollisionResponse || !bLandingAuthorized || !normal_speed(kPlayerSlot)) return;
  // This call fills in nTgtRange and nFacingToTargetValue, so it must come before the test below.
  get_facing_range_from_object(kPlayerSlot, carrier);
  if (nTgtRange <= kLandingRange && (SdlNrvFlightActive() || nFacingToTargetValue >= kLandingFacing)) {
    // Leaving kFlightRunning is what ends the loop in RunSpaceFlight.
    nArcadeState = kFlightLanded;
    nPlayerCollisionObject = carrier;
  }
}

// Returns true when the ship's slot was removed.
bool HouseKeepShip(int16_t ship) {
  abShipExhaustHeatList[ship] = 0;
  // One counter times both a jump and a break-up, and the manoeuvre fields tell which of them is
  // running.
  if (asObjectCounterArray[ship] != -1) {
    asObjectCounterArray[ship] = static_cast<int16_t>(asObjectCounterArray[ship] - 1);
    const int16_t counter = asObjectCounterArray[ship];
    if (counter > 0) {
      if (aeShipManeuversTable[ship] == kJumpManeuver) {
        // The scale halves on each step of the jump: 256, 128, 64.
        awObjectScales[ship] = static_cast<uint16_t>(awObjectScales[ship] >> 1);
      }
      if (aeObjectClass[ship] == kClassCapitalShip &&
                 aeSpecialManeuvers[ship] == kSpecialBreakingUp) {
        // The great burst and its shock wave come once, when the counter passes 7. On the other
        // steps small blasts repeat while a draw of 0-100 is at most 49, which averages about one
        // per step.
        if (counter == kBurstCounter) {
          ShipExplosion(ship);
          explosion_shock_wave(ship, static_cast<int16_t>(GetObjectTypeField(
                                         aeObjectTypeList[ship], kOtShockWave)));
        } else {
          while (RandomInRange(0, 100) <= kOnboardBlastOdds) onboard_explosion(ship);
        }
      }
    } else if (counter == 0) {
      if (aeSpecialManeuvers[ship] == kSpecialBreakingUp) {
        // The praise test reads the side and last attacker from this slot, so it must come before
        // the slot is given up to debris.
        MaybePraiseKill(ship);
        Create_explosion_debris(ship);
        return true;
      }
      if (aeShipManeuversTable[ship] == kJumpManeuver) {
        if (aeShipSide[ship] != kSideNone) {
          // The mission record is marked before the removal because its index is read from the
          // slot.
          if (IsMissionShipIndex(nShipMissionIndices[ship])) {
            SetMissionShipField(&aMissionShips[nShipMissionIndices[ship]], kMsStatus, 0,
                                kMissionShipGone);
          }
          remove_object(ship);
          return true;
        }
      } else if (aeShipManeuversTable[ship] == 0 && aeShipTacticArray[ship] != kDormantTactic) {
        // A ship that owns itself is not removed: it is set up again with the type held in
        // abShipNavPtIdx, and its manoeuvre is reset.
        if (acObjOwnersTable[ship] == ship) {
          set_objects_data(ship, abShipNavPtIdx[ship], -1);
          reset_maneuver(ship, -1);
        } else {
          remove_object(ship);
          return true;
        }
      }
    }
  }
  if (aeObjectTypeList[ship] == kTypeCarrier) TryLanding(ship);
  return false;
}

}  // namespace

void ResetWorldUpdate() {
  for (uint8_t& cooldown : acShipAiCooldowns) cooldown = 0;
}

void house_keep_objects() {
  for (int16_t slot = 0; slot <= kLastObjectSlot; ++slot) {
    switch (aeObjectClass[slot]) {
      case kClassDust:
        if (aeObjectTypeList[slot] != kTypeBreakUpDust) break;
        if (asObjectCounterArray[slot] != -1) --asObjectCounterArray[slot];
        // The dust goes only when its time is up and it is off screen, so it does not vanish in
        // view.
        if (asObjectCounterArray[slot] == -1 && asObjectScreenXList[slot] == kOffScreen) {
          remove_object(slot);
        }
        break;
      case kClassDebris:
        // A counter of 2 lasts three passes: 1, 0, then -1 and removal.
        if (asObjectCounterArray[slot] == -1) {
          remove_object(slot);
        } else if (--asObjectCounterArray[slot] == -1) {
          remove_object(slot);
        }
        break;
      case kClassExhaust:
        // These two types have no countdown here and go at the next house-keeping pass.
        if (aeObjectTypeList[slot] == kTypeExhaustFlame || aeObjectTypeList[slot] == kTypeFlakShell) {
          remove_object(slot);
        }
        break;
      case kClassGunShot:
        HouseKeepShot(slot);
        break;
      case kClassMine:
        if (acObjCollisionGraceTicks[slot] > 0) --acObjCollisionGraceTicks[slot];
        if (RunsOutTo(slot, 0)) explode(slot, slot);
        break;
      case kClassMissile:
        HouseKeepMissile(slot);
        break;
      case kClassFighter:
      case kClassCapitalShip:
        if (IsShipSlot(slot)) HouseKeepShip(slot);
        break;
      default:
        break;
    }
  }
}

void update_objects_in_space() {
  clear_crash_cache();
  for (int16_t slot = 0; slot <= kLastObjectSlot; ++slot) {
    const int32_t objectClass = aeObjectClass[slot];
    // A dormant ship gets only its own decision routine and skips the rest of this walk.
    if (objectClass == kClassDormantShip) {
      futurion_intelligence(slot);
      continue;
    }
    if (objectClass < kClassDust) continue;
    animate_object(slot);
    // animate_object may have changed or freed the slot, so the class is read afresh. Classes
    // below kClassGunShot are finished here, and the same test after object_collision drops what
    // the collision ended.
    if (aeObjectClass[slot] < kClassGunShot) continue;
    object_collision(slot);
    if (aeObjectClass[slot] < kClassGunShot) continue;
    rotate_object(slot);
    // The player's slot gets no decision routine and no turn toward a goal here.
    if (slot == kPlayerSlot) {
      if (aeSpecialManeuvers[slot] != kSpecialBreakingUp && aeObjectClass[slot] == kClassFighter) {
        replenish_weapon_energy_bank(slot);
      }
    } else if (slot > kLastShipSlot) {
      object_intelligence(slot);
    } else if (aeSpecialManeuvers[slot] != kSpecialBreakingUp) {
      object_intelligence(slot);
      // The turn follows the decision so that it can act on the goal just chosen.
      if (aeObjectClass[slot] >= kClassMissile) rotate_object_to_goal(slot);
      if (aeObjectClass[slot] == kClassFighter) replenish_weapon_energy_bank(slot);
    }
  }
  for (int16_t slot = 0; slot <= kLastObjectSlot; ++slot) {
    if (aeObjectClass[slot] < kClassDust) continue;
    accelerate_and_move_object(slot);
    // The class is tested again after the move. Shields and power are kept up for the player too,
    // and for ships that are breaking up.
    if (aeObjectClass[slot] >= kClassFighter && IsShipSlot(slot)) {
      replenish_shields(slot);
      housekeep_power_plant_and_fuel(slot);
    }
  }
}
