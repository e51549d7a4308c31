// Tests of damage, explosions and debris: shields and armour, named pilots' escapes, the
// invulnerable player, shock waves, the break-up of capital ships, explosions without a free
// slot, kill credit and mission points, the player's internal damage, debris and the condition.
#include "game/combat/damage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fixtures/flight_world.h"
#include "game/ai/ai_predicates.h"
#include "game/campaign/campaign_state.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/space_flight.h"
#include "game/flight/world_update.h"
#include "game/rooms/training_simulator.h"
#include "port/program_entry.h"

namespace {

using zv_fixtures::PlaceObject;
using zv_fixtures::Units;

constexpr int32_t kSkarel = 0;  // shields 40/40, armour 45/40/30/30, damage points 5
constexpr int32_t kUlvarn = 1;
constexpr int32_t kMorrovant = 5;  // a capital ship: damage points 60
constexpr int32_t kLaser = 24;
constexpr int32_t kExplosionType = 48;

class Damage : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel();
    for (int16_t slot = 0; slot < kShipSlotCount; ++slot) remove_object(slot);
  }
  void TearDown() override { zv_fixtures::ResetFlightKernel(); }

  // A laser shot of owner at the victim's position.
  static int16_t ShotAt(int16_t victim, int16_t owner) {
    const int16_t shot = new_object(kLaser, owner);
    aShipPositionsArray[shot] = aShipPositionsArray[victim];
    return shot;
  }
};

const FixedVector kFromAhead{0, 0, -256};  // travelling against the victim's nose
const FixedVector kFromBehind{0, 0, 256};

TEST_F(Damage, AShieldTakesAHitItCanHold) {
  PlaceObject(1, kSkarel, 1, 0, 0, 0);
  const int16_t shot = ShotAt(1, 5);
  EXPECT_EQ(inflict_damage(shot, 1, 30, &kFromAhead), 0);
  EXPECT_EQ(aasShipShield[1][0], 10);
  EXPECT_EQ(aasShipShield[1][1], 40);
  for (int side = 0; side < 4; ++side) {
    EXPECT_EQ(aasShipArmor[1][side], GetObjectTypeFieldAt(kSkarel, kOtArmour, side));
  }
  EXPECT_EQ(inflict_damage(shot, 1, 30, &kFromBehind), 0);
  EXPECT_EQ(aasShipShield[1][1], 10) << "from behind the rear shield";
  EXPECT_EQ(inflict_damage(shot, 1, 0, &kFromBehind), 0);
  EXPECT_EQ(aasShipShield[1][1], 10) << "nothing for no damage";
  EXPECT_EQ(inflict_damage(shot, 1, -9, &kFromBehind), 0);
  EXPECT_EQ(aasShipShield[1][1], 10) << "a negative damage does not raise the shield";
}

// The armour side comes from the hit's right-vector dot product: 182 or more the left, -182 or
// less the right, else the shield's facing.
TEST_F(Damage, TheArmourSideByTheHitsDirection) {
  const struct {
    FixedVector direction;
    int side;
  } cases[] = {{{182, 0, -100}, 3},
               {{-182, 0, -100}, 2},
               {{181, 0, -100}, 0},
               {{-181, 0, 100}, 1},
               {{200, 0, 100}, 3}};
  for (const auto& c : cases) {
    PlaceObject(1, kSkarel, 1, 0, 0, 0);
    aasShipShield[1][0] = aasShipShield[1][1] = 0;
    EXPECT_EQ(inflict_damage(ShotAt(1, 5), 1, 10, &c.direction), 0);
    for (int side = 0; side < 4; ++side) {
      const int32_t full = GetObjectTypeFieldAt(kSkarel, kOtArmour, side);
      EXPECT_EQ(aasShipArmor[1][side], side == c.side ? full - 10 : full)
          << "x " << c.direction.x << " side " << side;
    }
  }
}

// A named wingman dealt a lethal blow survives about every second time; an ace with flag 0x20
// survives once more, with halved internal hits and a taunt.
TEST_F(Damage, NamedPilotsMayEscape) {
  int survived = 0;
  for (int n = 0; n < 400; ++n) {
    PlaceObject(3, kUlvarn, 0, 0, 0, 0);
    acShipRating[3] = 2;
    survived += explode(-1, 3) == 0;
  }
  EXPECT_GT(survived, 160);
  EXPECT_LT(survived, 240);

  PlaceObject(4, kUlvarn, 1, 0, 0, 0);
  acShipRating[4] = 10;  // ace 1
  *CampaignAceStatus(1) = kAceAlive | kAceMayEscape;
  acShipDmg[4] = 5;
  EXPECT_EQ(explode(-1, 4), 0);
  EXPECT_EQ(*CampaignAceStatus(1), kAceAlive) << "the escape is used up";
  EXPECT_EQ(acShipDmg[4], 2);
  EXPECT_EQ(acShipStressList[4], 0xE7);
  EXPECT_EQ(aeShipManeuversTable[4], 21);
  EXPECT_EQ(aeObjectClass[4], kClassFighter);

  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) remove_object(slot);
  PlaceObject(5, kUlvarn, 1, 0, 0, 0);
  EXPECT_EQ(explode(-1, 5), 1) << "an anonymous pilot never escapes";
  EXPECT_EQ(aeSpecialManeuvers[5], kSpecialBreakingUp);
  EXPECT_EQ(asObjectCounterArray[5], kBreakUpCounter);
  EXPECT_EQ(explode(-1, 5), 0) << "nor is destroyed twice";
}

TEST_F(Damage, TheInvulnerablePlayerTakesNothing) {
  PlaceObject(kPlayerSlot, kSkarel, 0, 0, 0, 0);
  bPlayerVulnerable = 0;
  EXPECT_EQ(inflict_damage(ShotAt(kPlayerSlot, 5), kPlayerSlot, 500, &kFromAhead), 0);
  EXPECT_EQ(aasShipShield[kPlayerSlot][0], 40);
  EXPECT_EQ(explode(-1, kPlayerSlot), 0);
  EXPECT_EQ(nArcadeState, kFlightRunning);
  bPlayerVulnerable = 1;
  EXPECT_EQ(explode(-1, kPlayerSlot), 1);
  EXPECT_EQ(nArcadeState, kFlightKilled);
  EXPECT_EQ(bCurrentPlayerDestroyed, 1);
}

// strength / q / q with q 8 at the ship's hull, 25 at 500 units, 30 beyond 500 and 40 beyond
// 750; three quarters of it for the player; nothing below 2, nothing beyond 1000.
TEST_F(Damage, ShockWavesWeakenWithDistance) {
  const struct {
    int32_t gap;  // from the blast to the ship's hull
    int16_t ship;
    int16_t damage;
  } cases[] = {{0, 2, 62},  {0, kPlayerSlot, 46}, {500, 2, 6},          {600, 2, 4},
               {800, 2, 2}, {1001, 2, 0},         {800, kPlayerSlot, 0}};
  for (const auto& c : cases) {
    const int16_t blast = new_object(kExplosionType, 255);
    PlaceObject(c.ship, kUlvarn, 1, 0, 0, 0);
    aasShipShield[c.ship][0] = 100;
    aShipPositionsArray[blast] = Units(0, 0, c.gap + 120);
    explosion_shock_wave(blast, 4000);
    EXPECT_EQ(aasShipShield[c.ship][0], 100 - c.damage) << "gap " << c.gap << " ship " << c.ship;
    remove_object(blast);
    remove_object(c.ship);
  }
}

// An enemy capital ship whose accumulated damage reaches its 60 damage points bursts and blasts
// for 60 / 4 + 8 = 23 frames before it breaks up into debris.
TEST_F(Damage, ADyingCapitalShipBurnsBeforeItBreaksUp) {
  PlaceObject(3, kMorrovant, 1, 0, 0, 0);
  asShipAccumulatedDmg[3] = 55;
  EXPECT_EQ(internal_damage(-1, 3, 39, 0), 0) << "max(1, 39 / 8) = 4: 59 of 60";
  EXPECT_EQ(internal_damage(-1, 3, 8, 0), 1);
  EXPECT_EQ(aeSpecialManeuvers[3], kSpecialBreakingUp);
  EXPECT_EQ(asObjectCounterArray[3], 23);
  for (int pass = 1; pass < 23; ++pass) {
    house_keep_objects();
    ASSERT_EQ(aeObjectClass[3], kClassCapitalShip) << "pass " << pass;
  }
  house_keep_objects();
  EXPECT_EQ(aeObjectClass[3], kClassFree);
  int debris = 0;
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    debris += aeObjectClass[slot] == kClassDebris;
  }
  EXPECT_GE(debris, 7);
}

TEST_F(Damage, WithEverySlotTakenTheExplosionReplacesTheShip) {
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    aeObjectClass[slot] = kClassDebris;
    asObjectCounterArray[slot] = -1;
  }
  PlaceObject(2, kUlvarn, 1, 0, 0, 0);
  EXPECT_EQ(explode(-1, 2), 1);
  EXPECT_EQ(aeObjectClass[2], kClassExplosion);
  EXPECT_EQ(aeObjectTypeList[2], kExplosionType) << "type 49, drawn as 48 without its shape";
}

TEST_F(Damage, MissilesAreDestroyedAtTheirDamagePoints) {
  PlaceObject(6, 29, 1, 0, 0, 0);
  EXPECT_EQ(inflict_damage(-1, 6, 3, &kFromAhead), 0);
  EXPECT_EQ(aeObjectClass[6], kClassMissile);
  EXPECT_EQ(inflict_damage(-1, 6, 1, &kFromAhead), 1);
  EXPECT_EQ(aeObjectClass[6], kClassExplosion);
}

// The kill points of the enemy type go to the wing; the player's kills also to its own score
// and the arcade score; the wingman's are counted; a kill on the own side earns nothing.
TEST_F(Damage, KillsAreCreditedToTheirKillers) {
  PlaceObject(kPlayerSlot, kSkarel, 0, 0, 0, 0);
  PlaceObject(2, kUlvarn, 0, 0, 0, 500);
  nYourWingman = 2;
  const struct {
    int32_t type;
    int32_t side;
    int16_t killer;
    int16_t points;
  } cases[] = {{10, 1, kPlayerSlot, 10}, {12, 1, kPlayerSlot, 15}, {18, 1, 2, 50},
               {21, 1, kPlayerSlot, 75}, {2, 1, kPlayerSlot, 7},   {11, 2, kPlayerSlot, 0},
               {11, 0, kPlayerSlot, 0}};
  int16_t score = 0;
  int16_t own = 0;
  int16_t playerKills = 0;
  int16_t wingmanKills = 0;
  for (const auto& c : cases) {
    PlaceObject(5, c.type, c.side, 0, 0, 2000);
    analyze_kill(c.killer, 5);
    score = static_cast<int16_t>(score + c.points);
    if (c.killer == kPlayerSlot) own = static_cast<int16_t>(own + c.points);
    const bool counted = c.side != 0;
    if (counted && c.killer == kPlayerSlot) ++playerKills;
    if (counted && c.killer == 2) ++wingmanKills;
    EXPECT_EQ(*CampaignMissionScore(), score) << "type " << c.type << " side " << c.side;
    EXPECT_EQ(nMissionMedalScoreValue, own) << "type " << c.type;
    EXPECT_EQ(nPlayerKillTotal, playerKills) << "type " << c.type;
    EXPECT_EQ(nWingmanKillCount, wingmanKills) << "type " << c.type;
  }
  EXPECT_EQ(nCurrentArcadeScore, 10 * own);
}

TEST_F(Damage, MissionEventPointsByKind) {
  const struct {
    int32_t kind;
    int32_t value;
    int16_t points;
  } cases[] = {{0, 4, 4},  {1, 0, 7},  {2, 0, 10},  {3, 0, 15},  {4, 0, 15}, {5, 0, 25},
               {7, 0, 50}, {8, 0, 75}, {11, 0, 25}, {12, 9, 18}, {13, 6, 6}};
  for (const auto& c : cases) {
    *CampaignMissionScore() = 0;
    nMissionMedalScoreValue = 0;
    affect_mission_score(3, c.kind, c.value);
    EXPECT_EQ(*CampaignMissionScore(), c.points) << "kind " << c.kind;
    EXPECT_EQ(nMissionMedalScoreValue, 0) << "not the player's";
    affect_mission_score(kPlayerSlot, c.kind, c.value);
    EXPECT_EQ(nMissionMedalScoreValue, c.points) << "kind " << c.kind;
  }
}

// How many internal hits a blow that passed the armour makes in the player's ship, by what
// hit it: an asteroid or ship 1 per 128, a gun shot 1 per 16, anything else 1 per 32.
TEST_F(Damage, ThePlayersInternalHitsByHitter) {
  bPlayerVulnerable = 0;  // so that no hit ends the ship before it is counted
  const struct {
    int32_t hitterType;
    int32_t damage;
    int16_t hits;
  } cases[] = {{kLaser, 40, 2},   {kLaser, 10, 1}, {34, 300, 2},
               {kUlvarn, 100, 1}, {29, 70, 2},     {33, 31, 1}};
  for (const auto& c : cases) {
    PlaceObject(kPlayerSlot, kSkarel, 0, 0, 0, 0);
    const int16_t hitter = new_object(c.hitterType, 255);
    const int16_t before = asShipAccumulatedDmg[kPlayerSlot];
    your_internal_damage(hitter, c.damage, 1);
    EXPECT_EQ(asShipAccumulatedDmg[kPlayerSlot] - before, c.hits) << "type " << c.hitterType;
    remove_object(hitter);
  }
}

// A named pilot takes at most 3 or 4 internal hits of a blow, an anonymous one one per 6.
TEST_F(Damage, AnAiFightersInternalHits) {
  PlaceObject(2, kUlvarn, 1, 0, 0, 0);
  internal_damage(-1, 2, 60, 2);
  EXPECT_EQ(asShipAccumulatedDmg[2], 10);
  PlaceObject(3, kUlvarn, 1, 0, 0, 0);
  acShipRating[3] = 4;
  internal_damage(-1, 3, 60, 2);
  EXPECT_EQ(asShipAccumulatedDmg[3], 1) << "60 / 40 rounds down to one hit";
  EXPECT_EQ(acShipDmg[3], 1) << "and a named pilot's last hit goes inside";
}

TEST_F(Damage, DebrisOfAHitAndOfABreakUp) {
  PlaceObject(2, kUlvarn, 1, 1000, 0, 0);
  aShipVelocity[2] = Units(0, 0, 40);
  Create_ship_hit_debris(2, 3);
  int pieces = 0;
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    if (aeObjectClass[slot] != kClassDebris) continue;
    ++pieces;
    const int32_t type = aeObjectTypeList[slot];
    EXPECT_TRUE(type == 41 || type == 42 || type == 46) << type;
    EXPECT_EQ(asObjectCounterArray[slot], 40);
    EXPECT_LE(std::abs(aShipPositionsArray[slot].x - 1000 * 256), 10 * 256);
    EXPECT_LE(std::abs(aShipVelocity[slot].z), 6 * 256);
    remove_object(slot);
  }
  EXPECT_EQ(pieces, 3);

  Create_explosion_debris(2);
  EXPECT_EQ(aeObjectClass[2], kClassFree);
  int dust = 0;
  pieces = 0;
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    if (aeObjectClass[slot] == kClassDebris) {
      ++pieces;
      EXPECT_NEAR(aShipVelocity[slot].z, 20 * 256, 25 * 256) << "half the ship's velocity";
    }
    if (aeObjectClass[slot] == kClassDust) {
      ++dust;
      EXPECT_EQ(aeObjectTypeList[slot], kTypeBreakUpDust);
      EXPECT_GE(asObjScreenAngles[slot], 16);
      EXPECT_LE(asObjScreenAngles[slot], 19);
    }
  }
  EXPECT_EQ(pieces, 7);
  EXPECT_EQ(dust, 8);

  // Without a free slot a hit throws nothing and spends no random draw on a type.
  PlaceObject(2, kUlvarn, 1, 1000, 0, 0);
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    aeObjectClass[slot] = kClassDebris;
    asObjectCounterArray[slot] = -1;
  }
  std::srand(77);
  const int expected = std::rand();
  std::srand(77);
  Create_ship_hit_debris(2, 3);
  EXPECT_EQ(std::rand(), expected);
}

TEST_F(Damage, TheNextWaveComesWhenNoEnemyFighterIsLeft) {
  nCurrentWave = 2;
  PlaceObject(4, kUlvarn, 1, 0, 0, 0);
  check_next_wave();
  EXPECT_EQ(nCurrentWave, 2) << "an enemy fighter is still there";
  remove_object(4);
  check_next_wave();
  EXPECT_EQ(nCurrentWave, -1) << "the wave was called (this sphere has none left)";
}

// Mended: a type with no armour on a side or no damage points has nothing to lose there, so
// that term counts as intact instead of dividing by zero.
TEST_F(Damage, TheConditionOfAShip) {
  PlaceObject(2, kSkarel, 1, 0, 0, 0);
  EXPECT_EQ(evaluate_damage(2), 100);
  aasShipArmor[2][0] = 0;
  EXPECT_EQ(evaluate_damage(2), 77);
  acShipDmg[2] = 5;
  EXPECT_EQ(evaluate_damage(2), 51);
  SetObjectTypeFieldAt(kSkarel, kOtArmour, 1, 0);
  SetObjectTypeField(kSkarel, kOtDamagePoints, 0);
  EXPECT_EQ(evaluate_damage(2), 23 * 0 / 45 + 27 + 12 + 12 + 26);
  ResetObjectTypes();
  const int16_t shot = new_object(kLaser, 255);
  EXPECT_EQ(evaluate_damage(shot), 100);
}

TEST_F(Damage, TheSelfRepairFixesTheDriveNowAndThen) {
  PlaceObject(kPlayerSlot, kSkarel, 0, 0, 0, 0);
  set_mode(kLeftVdu, kVduModeWeapons);
  acPlayerComponentDamageList[kComponentIonDrive] = 3;
  acShipIonDriveDmg[kPlayerSlot] = 3;
  int calls = 0;
  while (acPlayerComponentDamageList[kComponentIonDrive] == 3 && calls < 100000) {
    repair_internal_damage();
    ++calls;
  }
  EXPECT_EQ(acPlayerComponentDamageList[kComponentIonDrive], 2);
  EXPECT_GT(calls, 20) << "about one call in 750";
  EXPECT_EQ(acShipIonDriveDmg[kPlayerSlot], 2);
  EXPECT_EQ(std::string(szComponentHitMessage), "Ion drive FIXD");
}

}  // namespace
