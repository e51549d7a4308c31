// The damage that gets inside the player's ship, the slow self-repair, and a ship's condition.
#include <cstdint>
#include <cstdio>

#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/hud_messages.h"
#include "game/combat/damage.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/render/palette_colours.h"
#include "game/runtime/random.h"
#include "port/editions/translations.h"
#include "port/program_entry.h"
#include "remake/flight/nrv_flight.h"

// Works out what a hit does once it gets inside the player's ship. your_internal_damage turns the
// damage into a number of hits and draws a system code for each from a row of this table, chosen
// by what struck and from where; codes that do not fit the side are drawn again.
// repair_internal_damage now and then takes back a step of that damage. Both work on the player's
// slot and the component damage list, whereas evaluate_damage rates any ship from its armour and
// internal damage.
const int16_t asPlayerDamageSystemTable[kPlayerDamageRows][kPlayerDamageColumns] = {
    {0, 8, 6, 5, 0, 3, 5, 5, 7, 6},  // gun shot, not from behind
    {0, 8, 6, 5, 4, 3, 4, 0, 4, 4},  // missile, mine or other object, not from behind
    {1, 2, 5, 2, 7, 3, 4, 7, 5, 1},  // gun shot from behind
    {1, 4, 1, 5, 2, 3, 4, 7, 2, 1},  // missile, mine or other object from behind
    {4, 4, 4, 4, 0, 8, 6, 5, 4, 0},  // asteroid or ship
};

namespace {

constexpr int32_t kFromBehind = 1;
constexpr int32_t kFromFront = 0;
constexpr int16_t kHitMessageTime = 8;
constexpr int32_t kRepairOdds = 2;
constexpr int32_t kRepairedDriveLevel = 3;

int32_t HitterClass(int16_t hitter) {
  // A hitter without a valid slot counts as kClassFree and so is handled like a missile or other
  // object.
  return IsObjectSlot(hitter) ? aeObjectClass[hitter] : kClassFree;
}

int32_t PlayerType() { return aeObjectTypeList[kPlayerSlot]; }

void ShowHit(const char* text) {
  ShowComponentHitHudMessage(SdlTranslateText("", text), cRedColour, kHitMessageTime);
}

void ShowFixed(int component) {
  char text[kComponentHitMessageSize];
  std::snprintf(text, sizeof text, SdlTranslateFormat("", "%s FIXD"),
                SdlTranslateText("", apszComponentNames[component]));
  ShowComponentHitHudMessage(text, cRedColour, kHitMessageTime);
}

// The points stop at zero. An invulnerable player can reach zero and fly on, and each later hit
// tests the flag again.
void HitPilot() {
  if (acPilotHitPointsArray[kPlayerSlot] > 0) --acPilotHitPointsArray[kPlayerSlot];
  if (acPilotHitPointsArray[kPlayerSlot] == 0 && bPlayerVulnerable) nArcadeState = kFlightKilled;
}

// Outside the remake any mount may go; the remake spares the last gun.
void DestroyWeapon() {
  ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  const int32_t count = LoadoutMountCount(loadout);
  if (count == 0) return;
  if (!SdlNrvFlightActive()) {
    remove_weapon(kPlayerSlot, static_cast<int16_t>(RandomBelow(count)));
    ShowHit("Weapon destroyed");
    return;
  }
  // With two or more mounts the last is left out of the draw: four mounts give 0 to 2. A single
  // mount gives 0.
  const int16_t mount = static_cast<int16_t>(RandomBelowOrEqual(MaxInt(0, count - 2)));
  const auto isGun = [&](int m) {
    return GetObjectTypeField(loadout.aMounts[m].eWeaponType, kOtClass) == kClassGunShot;
  };
  // If the drawn mount holds the only gun, nothing is removed, yet the caller still spends the
  // hit.
  if (isGun(mount)) {
    bool another = false;
    for (int m = 0; m < count; ++m) another = another || (m != mount && isGun(m));
    if (!another) return;
  }
  remove_weapon(kPlayerSlot, mount);
  ShowHit("Weapon destroyed");
}

void WeakenShieldGenerator() {
  damage_your_component(kComponentShieldGenerator, 1, 4);
  for (int facing = 0; facing < 2; ++facing) {
    // Each call takes a quarter of the type's figure, not of what is left: a maximum of 100 goes
    // to 75, 50, 25 and 0. The current shield is not touched here; replenish_shields trims it to
    // the new maximum.
    const int32_t loss = GetObjectTypeFieldAt(PlayerType(), kOtShield, facing) / 4;
    aasShipMaximumShieldTable[kPlayerSlot][facing] =
        static_cast<int16_t>(MaxInt(0, aasShipMaximumShieldTable[kPlayerSlot][facing] - loss));
  }
}

// The term of one figure of the condition; a zero figure of the type (nothing to lose there)
// counts as intact instead of dividing by zero.
int32_t ArmourTerm(int32_t weight, int32_t armour, int32_t full) {
  return full != 0 ? weight * armour / full : weight;
}

}  // namespace

// Returns 0 when the ship survives. A fatal result returns what explode gives at once and drops
// the remaining hits.
int your_internal_damage(int16_t hitter, int32_t damage, int32_t side) {
  const bool nrv = SdlNrvFlightActive() != 0;
  const bool behind = side == kFromBehind;
  const bool front = side == kFromFront;
  const int32_t hitterClass = HitterClass(hitter);
  int row = behind ? 3 : 1;
  // Damage of 100 makes 3 hits from a missile or mine, 6 from a gun shot and 1 from an asteroid or
  // ship; there is always at least one.
  int32_t hits = MaxInt(1, damage >> 5);
  if (hitterClass == kClassAsteroid || hitterClass == kClassFighter ||
      hitterClass == kClassCapitalShip) {
    row = 4;
    hits = MaxInt(1, damage >> 7);
  } else if (hitterClass == kClassGunShot) {
    row = behind ? 2 : 0;
    hits = MaxInt(1, damage >> 4);
  }
  // Drawn once for the whole call, so all its hits that land on codes 0, 3 or 8 go to the same
  // component.
  const int32_t l = RandomBelowOrEqual(nrv ? 9 : 10);
  asShipAccumulatedDmg[kPlayerSlot] =
      static_cast<int16_t>(asShipAccumulatedDmg[kPlayerSlot] + hits);
  if (hits >= 2) place_damage_on_cockpit(RandomBelowOrEqual(nrv ? 2 : 3));
  const int32_t points = GetObjectTypeField(PlayerType(), kOtDamagePoints);
  while (hits > 0) {
    // A code that does not fit the side leaves hits unchanged and is drawn again. The loop still
    // ends because each row holds codes that count from any side, such as 4 or 7 or 0. The remake
    // leaves out the last column.
    const int16_t code = asPlayerDamageSystemTable[row][RandomBelowOrEqual(nrv ? 8 : 9)];
    switch (code) {
      case 0:
        if (l <= 3) {
          HitPilot();
        } else if (l <= 6) {
          damage_your_component(kComponentEjector, 2, 4);
        } else {
          damage_your_component(kComponentAccelAbsorbers, 4, 4);
        }
        --hits;
        break;
      case 1:
        if (!behind) break;
        damage_your_component(kComponentIonDrive, 1, 3);
        damage_ion_drive(kPlayerSlot, 1, 3);
        --hits;
        break;
      case 2:
        if (!behind) break;
        // One chance in four, or one in three in the remake, ends the ship at once; otherwise it
        // goes when the power plant reaches level 4.
        if (RandomBelowOrEqual(nrv ? 2 : 3) == 0) return explode(hitter, kPlayerSlot);
        if (damage_your_component(kComponentPowerPlant, 1, 4) == 4) {
          return explode(hitter, kPlayerSlot);
        }
        --hits;
        break;
      case 3:
        if (l >= 9) {
          damage_your_component(kComponentRepair, 2, 4);
        } else {
          WeakenShieldGenerator();
        }
        --hits;
        break;
      case 4:
        acShipDmg[kPlayerSlot] = static_cast<uint8_t>(acShipDmg[kPlayerSlot] + 1);
        // The first point of ship damage also wounds the pilot and uses up two hits, which can
        // take the count to -1; hence the loop tests for more than zero. A type limit of -1 means
        // this damage alone does not destroy the ship.
        if (acShipDmg[kPlayerSlot] == 1) {
          HitPilot();
          hits -= 2;
        } else if (points != -1 && acShipDmg[kPlayerSlot] > points) {
          return explode(hitter, kPlayerSlot);
        } else {
          --hits;
        }
        break;
      case 5:
        if (!front) break;
        DestroyWeapon();
        --hits;
        break;
      case 6:
        if (!front) break;
        // Once the limit of destroyed guns is reached the hit is spent without effect.
        if (acShipDestroyedWeaponCountArray[kPlayerSlot] < kMostDestroyedGuns) {
          ++acShipDestroyedWeaponCountArray[kPlayerSlot];
          damage_your_component(kComponentComputer, 1, 3);
        }
        --hits;
        break;
      case 7:
        // Each hit costs a quarter of the type's full fuel. Exactly zero is survived and below
        // zero is not, so from full tanks of 100 the fifth hit is fatal, if an even chance outside
        // the remake has not ended the ship earlier.
        anShipFuelsTable[kPlayerSlot] -= GetObjectTypeField(PlayerType(), kOtFuel) / 4;
        if ((!nrv && RandomBelowOrEqual(1) == 0) || anShipFuelsTable[kPlayerSlot] < 0) {
          return explode(hitter, kPlayerSlot);
        }
        ShowHit("Fuel tanks hit");
        --hits;
        break;
      case 8:
        if (!front) break;
        if (l >= 7) {
          damage_your_component(kComponentTargetTrack, 4, 4);
        } else {
          damage_your_component(kComponentInterCom, 2, 3);
        }
        --hits;
        break;
      default:
        break;
    }
  }
  return 0;
}

void repair_internal_damage() {
  const bool nrv = SdlNrvFlightActive() != 0;
  // About one call in 250 gets through to a repair.
  if (RandomBelowOrEqual(nrv ? 499 : 500) >= kRepairOdds) return;
  switch (RandomBelowOrEqual(nrv ? 1 : 2)) {
    case 2:
      // Ship damage is taken back only near the limit: with a limit of 10, levels from 8 up fall
      // by one, while 7 and below stay. The remake does not draw this case.
      if (acShipDmg[kPlayerSlot] > GetObjectTypeField(PlayerType(), kOtDamagePoints) - 3) {
        --acShipDmg[kPlayerSlot];
      }
      break;
    case 1:
      // Only level 3 is repaired, and only to 2. The call with -1 takes the same step back in the
      // drive itself.
      if (acPlayerComponentDamageList[kComponentIonDrive] == kRepairedDriveLevel) {
        acPlayerComponentDamageList[kComponentIonDrive] = kRepairedDriveLevel - 1;
        ShowFixed(kComponentIonDrive);
        damage_ion_drive(kPlayerSlot, -1, 3);
      }
      break;
    default: {
      int8_t& level = acPlayerComponentDamageList[kComponentShieldGenerator];
      // The level can fall to 1 but not to 0, and the shield maximum lost in WeakenShieldGenerator
      // is not given back.
      if (level == 2 || level == 3) {
        --level;
        ShowFixed(kComponentShieldGenerator);
      }
      break;
    }
  }
}

int16_t evaluate_damage(int16_t ship) {
  // Anything that is not a ship of at least fighter class rates as fully intact.
  if (!IsObjectSlot(ship) || aeObjectClass[ship] < kClassFighter || !IsShipSlot(ship)) return 100;
  const int32_t type = aeObjectTypeList[ship];
  const int16_t* armour = aasShipArmor[ship];
  const auto full = [type](int side) { return GetObjectTypeFieldAt(type, kOtArmour, side); };
  const int32_t points = GetObjectTypeField(type, kOtDamagePoints);
  const int32_t internal = points != 0 ? 26 * acShipDmg[ship] / points : 0;
  // The weights 23, 27, 12, 12 and 26 add up to 100 for an intact ship. With armour[0] at half its
  // full figure that term is 11 and the result 88; ship damage of 5 out of 10 takes off another
  // 13, giving 75.
  return static_cast<int16_t>(
      ArmourTerm(23, armour[0], full(0)) + ArmourTerm(27, armour[1], full(1)) +
      ArmourTerm(12, armour[2], full(2)) + ArmourTerm(12, armour[3], full(3)) + 26 - internal);
}
