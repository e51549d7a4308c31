// What a hit does: shields and armour absorb it, the rest reaches the systems inside an AI ship,
// and a destroying blow is credited and remarked on over the radio.
#include "game/combat/damage.h"

#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/cockpit/objectives.h"
#include "game/flight/camera.h"
#include "game/flight/flight_model.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/music/wave_effects.h"
#include "game/runtime/random.h"
#include "port/expansion_rules.h"
#include "port/input/joystick_flight.h"
#include "port/program_entry.h"

// Carries a hit from the outermost shield to the destruction of the object. inflict_damage is the
// entry: missiles just add up damage, while ships pass through ShieldAndArmour, which reduces the
// damage in place and reports whether some is left. That rest goes to internal_damage, which picks
// the player's, the capital ship's or the fighter's handling. Destruction runs through explode,
// which can still refuse, so a return of 1 means destroyed and 0 that the victim remains. Only
// after a 1 does inflict_damage consider a radio remark.
int8_t acPlayerComponentDamageList[kPlayerComponentCount] = {};
uint8_t acShipDestroyedWeaponCountArray[kShipSlotCount] = {};
uint8_t acShipCommunicatorArray[kShipSlotCount] = {};
int32_t bCurrentPlayerDestroyed = 0;

namespace {

constexpr int32_t kShieldHitSound = 10;
constexpr int32_t kHullHitSound = 9;
constexpr int32_t kSideBoundary = 182;  // the right-vector dot product of a side hit
constexpr int32_t kLuckyKillOdds = 99;
constexpr int32_t kTargetHitterOdds = 49;
constexpr int32_t kCapitalHitReportOdds = 34;
constexpr int32_t kLoneHitterRange = 10000;
constexpr uint8_t kEscapedAceStress = 0xE7;  // -25 as the signed byte
constexpr int32_t kEscapeManeuver = 21;
constexpr int32_t kOutOfControlBase = 30;
constexpr int32_t kPilotSkillDifficulty = 9;
constexpr uint8_t kRadioDestroyed = 255;
constexpr int32_t kRemarkOdds = 49;

enum Side { kFront = 0, kRear = 1, kRight = 2, kLeft = 3 };

bool IsObject(int16_t slot) { return IsObjectSlot(slot) && aeObjectClass[slot] != kClassFree; }

// An index outside the object slots counts as a free object, so callers can test the class of a
// hitter that is no object without a check of their own.
int32_t ClassOf(int16_t slot) { return IsObjectSlot(slot) ? aeObjectClass[slot] : kClassFree; }

// Indexes the ship array directly, so the caller must already have checked for a ship slot.
bool IsNamed(int16_t ship) { return acShipRating[ship] != kNoSlotByte; }

int32_t DamagePoints(int16_t slot) {
  return GetObjectTypeField(aeObjectTypeList[slot], kOtDamagePoints);
}

// -1 in the record means the object cannot be destroyed by damage.
bool Reached(int32_t measure, int32_t points) { return points != -1 && measure >= points; }

// Named pilots may get away; an enemy ace once more, with its internal hits halved.
bool NamedPilotEscapes(int16_t victim) {
  if (!IsShipSlot(victim)) return false;
  const uint8_t rating = acShipRating[victim];
  if (rating == kPlayerRating || rating == kNoSlotByte) return false;
  if (rating >= kFirstAceRating && rating <= kLastAceRating &&
      ace_status(rating - kFirstAceRating, kAceMayEscape)) {
    // The flag is spent here, so this certain escape works once; later calls for the same ace come
    // down to the even chance at the end.
    unflag_ace(rating - kFirstAceRating, kAceMayEscape);
    acShipStressList[victim] = kEscapedAceStress;
    reset_maneuver(victim, kEscapeManeuver);
    // Halving moves the ship away from its limit in FighterDamage, for example from 9 internal
    // hits to 4, so the next one need not destroy it at once.
    acShipDmg[victim] = static_cast<uint8_t>(acShipDmg[victim] / 2);
    send_message(victim, kMessageTaunt);
    return true;
  }
  return RandomBelowOrEqual(1) == 0;
}

int ShieldAndArmour(int16_t hitter, int16_t victim, int32_t* damage, int32_t* side,
                    const FixedVector& direction) {
  const bool shot = ClassOf(hitter) == kClassGunShot;
  // A hit travelling the same way as the ship points comes from behind. A zero vector gives a dot
  // product of 0 and counts as the front.
  const int facing = dot_product(&direction, &aShipFwdVec[victim]) > 0 ? kRear : kFront;
  *damage -= aasShipShield[victim][facing];
  if (*damage <= 0) {
    // The negative remainder is the shield left over: 20 damage on a shield of 30 gives -10,
    // stored as 10. Damage equal to the shield leaves 0 and does not touch the armour.
    aasShipShield[victim][facing] = static_cast<int16_t>(-*damage);
    if (shot) PlaySfxWaveFileByNumber(kShieldHitSound, victim, 0);
    return 0;
  }
  aasShipShield[victim][facing] = 0;
  if (shot) PlaySfxWaveFileByNumber(kHullHitSound, victim, 0);
  // A hit moving towards the ship's right strikes its left side: 200 means left, -200 right, and
  // 100 stays with the front or rear found above. With 100 damage, a shield of 30 and armour of
  // 50, 20 goes on inside.
  const int32_t across = dot_product(&direction, &aShipRightVector[victim]);
  *side = across >= kSideBoundary ? kLeft : across <= -kSideBoundary ? kRight : facing;
  *damage -= aasShipArmor[victim][*side];
  if (*damage <= 0) {
    aasShipArmor[victim][*side] = static_cast<int16_t>(-*damage);
    return 0;
  }
  aasShipArmor[victim][*side] = 0;
  return 1;
}

int CapitalShipDamage(int16_t hitter, int16_t victim, int32_t d) {
  if (aeShipSide[victim] == kSideEnemy) {
    // Enemy capital ships take an eighth of the damage and others a tenth, so 100 points count as
    // 12 or 10. Small hits still count as 1, so no hit is lost to the division.
    asShipAccumulatedDmg[victim] =
        static_cast<int16_t>(asShipAccumulatedDmg[victim] + MaxInt(1, d / 8));
    // An attacker alone out here draws every ship of the other sides onto itself.
    if (IsShipSlot(hitter) && !any_enemy(hitter, kLoneHitterRange)) {
      for (int16_t ship = 0; ship < kShipSlotCount; ++ship) {
        const int32_t c = aeObjectClass[ship];
        if ((c != kClassFighter && c != kClassCapitalShip) ||
            aeSpecialManeuvers[ship] == kSpecialBreakingUp ||
            aeShipSide[ship] == aeShipSide[hitter] || SdlDw2Overlooks(ship, hitter)) {
          continue;
        }
        // Each ship that passes the filter rolls for itself, so about half of them turn on the
        // hitter and the rest keep their targets.
        if (RandomBelowOrEqual(99) <= kTargetHitterOdds) {
          acShipTargetTable[ship] = static_cast<uint8_t>(hitter);
        }
      }
    }
  } else {
    asShipAccumulatedDmg[victim] =
        static_cast<int16_t>(asShipAccumulatedDmg[victim] + MaxInt(1, d / 10));
    if (hitter != kPlayerSlot && RandomBelowOrEqual(1000) <= kCapitalHitReportOdds) {
      send_message(victim, kMessageCapitalShipHit);
    }
  }
  // explode may refuse when a named pilot escapes. The accumulated damage stays, so the next hit
  // that gets this far asks again.
  if (Reached(asShipAccumulatedDmg[victim], DamagePoints(victim))) return explode(hitter, victim);
  onboard_explosion(victim);
  return 0;
}

int FighterDamage(int16_t hitter, int16_t victim, int32_t d, int32_t side) {
  const int32_t points = DamagePoints(victim);
  const bool named = IsNamed(victim);
  // The damage becomes a number of internal hits. At 60 points a named pilot's ship takes 1 and
  // any other 10; at 200 the named one is held to 3 or 4 while the other takes 33.
  int32_t n = named ? MinInt(RandomInRange(3, 4), MaxInt(1, d / 40)) : MaxInt(1, d / 6);
  asShipAccumulatedDmg[victim] = static_cast<int16_t>(asShipAccumulatedDmg[victim] + n);
  const bool front = side == kFront;
  const bool behind = side == kRear;
  while (n >= 1) {
    // A roll that does not suit the struck side, or has no effect, uses up no hit and is simply
    // repeated. The last hit on a named pilot's ship is fixed at 4, the plain internal hit, so a
    // single hit cannot set off one of the special failures.
    const int32_t roll = n == 1 && named ? 4 : RandomBelowOrEqual(9);
    switch (roll) {
      case 0:
        --n;
        if (acPilotHitPointsArray[victim] > 0) --acPilotHitPointsArray[victim];
        // A surviving pilot who fails the skill check loses control, with the counter set between
        // 30 and 50.
        if (acPilotHitPointsArray[victim] > 0 && !skill_check(victim, kPilotSkillDifficulty)) {
          asObjectCounterArray[victim] =
              static_cast<int16_t>(kOutOfControlBase + RandomBelowOrEqual(20));
          set_special(victim, kSpecialOutOfControl);
        }
        break;
      case 1:
        if (!behind) break;
        --n;
        damage_ion_drive(victim, 1, 3);
        break;
      case 2:
        // Returning ends the whole series even when explode refuses, so a pilot who escapes is
        // spared the remaining hits as well.
        if (behind) return explode(hitter, victim);
        break;
      case 3:
        // Both facings lose their maximum along with the present shield. This uses up no hit, so
        // the loop rolls again.
        for (int facing = 0; facing < 2; ++facing) {
          aasShipShield[victim][facing] = 0;
          aasShipMaximumShieldTable[victim][facing] = 0;
        }
        break;
      case 4:
        acShipDmg[victim] = static_cast<uint8_t>(acShipDmg[victim] + 1);
        // The count must exceed the points, not just reach them: with 5 points the sixth internal
        // hit destroys the ship. A value of -1 rules this out.
        if (points != -1 && acShipDmg[victim] > points) return explode(hitter, victim);
        --n;
        break;
      case 5:
        // The empty loadout is excluded first because the random mount below is drawn from the
        // count.
        if (!front || aShipWeaponsTable[victim].cCount == 0) break;
        --n;
        remove_weapon(victim, static_cast<int16_t>(RandomBelow(aShipWeaponsTable[victim].cCount)));
        break;
      case 6:
        if (!front || acShipDestroyedWeaponCountArray[victim] >= kMostDestroyedGuns) break;
        --n;
        ++acShipDestroyedWeaponCountArray[victim];
        break;
      case 7: {
        if (!behind) break;
        // A quarter of the type's full load is lost, not of what is left. With a full load of 400,
        // a ship holding 90 drops to -10 and explodes; one with fuel to spare still explodes half
        // the time.
        anShipFuelsTable[victim] -= GetObjectTypeField(aeObjectTypeList[victim], kOtFuel) / 4;
        if (RandomBelowOrEqual(1) == 0 || anShipFuelsTable[victim] < 0) {
          return explode(hitter, victim);
        }
        --n;
        break;
      }
      case 8:
        if (!front || acShipCommunicatorArray[victim] == kRadioDestroyed) break;
        acShipCommunicatorArray[victim] = kRadioDestroyed;
        --n;
        break;
      default:
        break;
    }
  }
  return 0;
}

}  // namespace

void ResetDamage() {
  for (int8_t& level : acPlayerComponentDamageList) level = 0;
  for (uint8_t& count : acShipDestroyedWeaponCountArray) count = 0;
  for (uint8_t& radio : acShipCommunicatorArray) radio = 0;
  bCurrentPlayerDestroyed = 0;
}

int inflict_damage(int16_t hitter, int16_t victim, int32_t damage, const FixedVector* direction) {
  if (!IsObjectSlot(victim)) return 0;
  // A damage below 0 would raise the shield it meets: it is no hit, as 0 is.
  if ((victim == kPlayerSlot && !bPlayerVulnerable) || damage <= 0) return 0;
  // A ship already breaking up takes no more hits, so it cannot be destroyed or credited twice.
  if (IsShipSlot(victim) && aeSpecialManeuvers[victim] == kSpecialBreakingUp) return 0;
  const int32_t victimClass = aeObjectClass[victim];
  if (victimClass < kClassMissile) return 0;
  // Missiles have neither shields nor armour here; their damage adds up until it reaches the
  // type's points.
  if (victimClass == kClassMissile) {
    asShipAccumulatedDmg[victim] = static_cast<int16_t>(asShipAccumulatedDmg[victim] + damage);
    return Reached(asShipAccumulatedDmg[victim], DamagePoints(victim)) ? explode(hitter, victim)
                                                                       : 0;
  }
  // The ship arrays cover slots 0-9 only.
  if (!IsShipSlot(victim)) return 0;
  if (victim == kPlayerSlot) {
    TriggerPlayerHitPaletteFlash();
    SdlQueueJoystickDamageRumble(damage);
  }
  // This comes before the shields are consulted, so the wingman complains even about a shot that
  // does no harm. The owner is tested because the hitter is usually the shot and not the ship that
  // fired it.
  if (victim == nYourWingman && IsObjectSlot(hitter) && acObjOwnersTable[hitter] == kPlayerSlot) {
    send_message(victim, kMessageFriendlyFire);
  }
  // Without a direction the zero vector makes the hit count as one on the front.
  const FixedVector way = direction != nullptr ? *direction : FixedVector{0, 0, 0};
  int32_t side = kFront;
  if (!ShieldAndArmour(hitter, victim, &damage, &side, way)) return 0;
  if (asObjectScreenXList[victim] != kOffScreen && victimClass != kClassCapitalShip &&
      RandomBelowOrEqual(1) == 0) {
    Create_ship_hit_debris(hitter, 1);
  }
  int result = 0;
  // One roll in a hundred skips the internal damage. The victim then explodes outright only if the
  // hitter is itself a fighter other than the player and the wingman.
  if (RandomBelowOrEqual(kLuckyKillOdds) != 0) {
    result = internal_damage(hitter, victim, damage, side);
  } else if (ClassOf(hitter) == kClassFighter && hitter != kPlayerSlot && hitter != nYourWingman) {
    if (IsShipSlot(hitter) && aeShipSide[hitter] == kSideEnemy) send_message(hitter, kMessageTaunt);
    result = explode(hitter, victim);
  }
  if (result == 1) send_appropriate_message(hitter, victim);
  return result;
}

int explode(int16_t hitter, int16_t victim) {
  if (!IsObject(victim)) return 0;
  // This runs before anything is credited or changed for the kill, so an escape leaves no trace of
  // one.
  if (NamedPilotEscapes(victim)) return 0;
  if (IsShipSlot(victim) && aeSpecialManeuvers[victim] == kSpecialBreakingUp &&
      aeObjectClass[victim] > kClassMissile) {
    return 0;
  }
  if (victim == kPlayerSlot) {
    if (!bPlayerVulnerable) return 0;
    // The player's ship is not blown up here: the flags report the death, and neither credit nor
    // Explosion follows.
    bCurrentPlayerDestroyed = 1;
    nArcadeState = kFlightKilled;
    return 1;
  }
  // The external view lets go of the victim before it explodes, so it does not keep following a
  // slot that is being given up.
  if (nExternalViewShip == victim) nExternalViewShip = kNoSlot;
  // The kill is credited to the ship at the root of the ownership chain, not to the shot.
  // analyze_kill runs first, while Explosion has not yet touched the victim.
  const int16_t root = RootOwner(hitter);
  if (IsShipSlot(root) && aeObjectClass[victim] >= kClassFighter) analyze_kill(root, victim);
  Explosion(victim);
  return 1;
}

int internal_damage(int16_t hitter, int16_t victim, int32_t damage, int32_t side) {
  // The player is tested first, since the later branches would treat slot and class like those of
  // an AI ship.
  if (victim == kPlayerSlot) return your_internal_damage(hitter, damage, side);
  if (!IsShipSlot(victim)) return 0;
  if (aeObjectClass[victim] == kClassCapitalShip) return CapitalShipDamage(hitter, victim, damage);
  return FighterDamage(hitter, victim, damage, side);
}

void send_appropriate_message(int16_t hitter, int16_t victim) {
  const int32_t hitterClass = ClassOf(hitter);
  // Only a fighter or capital ship given as the hitter itself leads to a remark; a gun shot or
  // missile ends here.
  if (!IsShipSlot(hitter) || (hitterClass != kClassFighter && hitterClass != kClassCapitalShip)) {
    return;
  }
  const uint8_t owner = acObjOwnersTable[hitter];
  const bool victimEnemy = IsShipSlot(victim) && aeShipSide[victim] == kSideEnemy;
  if (IsShipSlot(nYourWingman) && nYourWingman != hitter && owner == nYourWingman && victimEnemy) {
    if (RandomBelowOrEqual(100) <= kRemarkOdds &&
        aeSpecialManeuvers[hitter] != kSpecialBreakingUp) {
      send_message(nYourWingman, kMessageKillRemark);
    }
    // Returns even when the roll fails, so a kill by the wingman's side is never also tested as an
    // enemy's kill.
    return;
  }
  if (owner != kNoSlotByte && victim == nYourWingman && IsShipSlot(owner) &&
      aeShipSide[owner] == kSideEnemy) {
    send_message(owner, kMessageKillRemark);
  }
}
