// Headless combat flights of a synthetic mission: the player's guns against a shield, the gun
// energy and shields over a volley, a locked missile, a minefield, fighters shot down into
// debris with the kill credited, and the same end state for the same seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/installation.h"
#include "fixtures/mission_builder.h"
#include "fixtures/screen.h"
#include "fixtures/scripted_flight.h"
#include "fixtures/temp_dir.h"
#include "game/ai/ai_predicates.h"
#include "game/campaign/campaign_state.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/missile_lock.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/damage.h"
#include "game/combat/hazards.h"
#include "game/combat/weapons.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/player_controls.h"
#include "game/flight/pointing.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/input/input_queue.h"
#include "game/rooms/scramble.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/install_table.h"
#include "port/program_entry.h"

namespace {

using zv_fixtures::MissionSpec;
using zv_fixtures::PlaceObject;

constexpr int32_t kSkarel = 0;    // the player's fighter: two lasers, missiles 28, 28, 29
constexpr int32_t kQuillond = 2;  // the targets: shields 60/50, armour 85/80/65/65
constexpr int kFrameLimit = 3000;

void Press(uint8_t key) { QueueInputEvent(kInputKeyDown, 0, 0, key, 0, 0); }

// The patrol without wingmen and with the carrier far below, so that only what a test places
// is in the way.
MissionSpec OpenRange() {
  MissionSpec mission = zv_fixtures::PatrolMission();
  mission.header[3] = -1;
  mission.header[4] = -1;
  mission.ships[1].offset[1] = -6000;
  return mission;
}

// The player stops where it is.
void Stop() {
  anShipSpeed[kPlayerSlot] = 0;
  zero_vector(&aShipVelocity[kPlayerSlot]);
}

// Keeps a ship out of the mission AI: a ship of mission type 8 waits for a canned sequence,
// and outside one it only forgets its objective on each decision turn.
void HoldStill(int16_t ship) { aeShipMissionType[ship] = kMissionTypeCanned; }

// A still enemy fighter of type at distance whole units ahead of the ship, turned as the ship
// is (so hits from the ship come from behind): its slot.
int16_t PlaceAhead(int16_t ship, int32_t type, int32_t distance) {
  const int16_t slot = get_ship_slot();
  PlaceObject(slot, type, kSideEnemy, 0, 0, 0);
  HoldStill(slot);
  copy_frame(ship, slot);
  aShipPositionsArray[slot] = aShipPositionsArray[ship];
  position_relative(&aShipPositionsArray[slot], &aShipFwdVec[ship], distance);
  anShipSpeed[slot] = 0;
  return slot;
}

// Only the player's first gun stays selected.
void OneGun() { aShipWeaponsTable[kPlayerSlot].aMounts[1].cState = 1; }

int CountOfClass(int32_t objectClass) {
  int count = 0;
  for (int16_t slot = 0; slot <= kLastObjectSlot; ++slot)
    count += aeObjectClass[slot] == objectClass;
  return count;
}

class CombatFlight : public ::testing::Test {
 protected:
  void SetUp() override { Install({{4, OpenRange()}}); }

  void Install(const std::map<int, MissionSpec>& missions) {
    gamedat_ =
        zv_fixtures::WriteFlightInstallation(dir_, "zv", missions, {kSkarel, 1, kQuillond, 8, 29});
  }

  int32_t Fly(std::function<void(int)> script, unsigned seed = 11) {
    zv_fixtures::ScopedCurrentDir here(gamedat_);
    LoadInstallDat();
    zv_fixtures::ResetFlightKernel(seed);
    *CampaignShipType() = kSkarel;
    EXPECT_EQ(init_mission(1, 0), 0);
    LaunchPlayerShip();
    return zv_fixtures::FlyScripted([&script](int frame) {
      if (frame >= kFrameLimit) nArcadeState = kFlightAborted;
      if (script) script(frame);
    });
  }

  void TearDown() override {
    free_Kelvra();
    zv_fixtures::ResetFlightKernel();
    ReleaseInstallTable();
  }

  zv_fixtures::ScopedScreen screen_;
  zv_fixtures::TempDir dir_;
  std::string gamedat_;
};

// A laser shot carries its full 25 points when it hits in the last frames of its life: fired
// at a fighter 4600 units ahead it arrives after 28 frames of flight. Its rear shield of 14
// takes 14 and the remaining 11 come off the rear armour.
TEST_F(CombatFlight, AShotOf25AgainstAShieldOf14Does11) {
  int16_t target = kNoSlot;
  int hitFrame = -1;
  int16_t shield = -1;
  int16_t armour = -1;
  int16_t update = -1;
  const int32_t result = Fly([&](int frame) {
    if (frame == 0) {
      Stop();
      OneGun();
      target = PlaceAhead(kPlayerSlot, kQuillond, 4600);
      for (int facing = 0; facing < 2; ++facing) {
        aasShipShield[target][facing] = 14;
        aasShipMaximumShieldTable[target][facing] = 14;
      }
    }
    if (frame == 2) Press(kKeySpace);
    if (hitFrame < 0 && frame > 2 && aasShipShield[target][1] != 14) {
      hitFrame = frame;
      shield = aasShipShield[target][1];
      armour = aasShipArmor[target][1];
      update = static_cast<int16_t>(nCurrentSpaceFrameValue - 1);
    }
    if (frame == 60) nArcadeState = kFlightAborted;
  });
  EXPECT_EQ(result, kFlightAborted);
  EXPECT_EQ(hitFrame, 2 + 29) << "the 29th update after the shot brings the hit";
  // The same update's upkeep gives a point back when its frame falls on the recharge of 6.
  EXPECT_EQ(shield, update % 6 == 0 ? 1 : 0);
  EXPECT_EQ(armour, 80 - 11);
  EXPECT_EQ(aasShipShield[target][0], 14) << "the front shield saw nothing";
  EXPECT_EQ(aasShipArmor[target][0], 85);
  EXPECT_EQ(acShipDmg[target], 0) << "nothing got inside";
}

// Each volley of the Skarel's two lasers costs 2 x 7 points of energy and comes every seventh
// frame while the trigger is held (a refire delay of 6); the bank regains 2 a frame while both
// shields are full, 1 while one is down, never above 100. The rear shield, knocked down to 10,
// gains a point on every fifth frame (the type's recharge of 5).
TEST_F(CombatFlight, GunsDrainAndRecoverEnergyAtTheirRates) {
  struct Sample {
    int16_t energy;
    int16_t shield;
    int16_t frame;
  };
  std::vector<Sample> samples;
  const int32_t result = Fly([&](int frame) {
    if (frame == 0) Stop();
    samples.push_back(
        {asShipWpnEnergyList[kPlayerSlot], aasShipShield[kPlayerSlot][1], nCurrentSpaceFrameValue});
    if (frame >= 10 && frame < 40) Press(kKeySpace);
    if (frame == 60) aasShipShield[kPlayerSlot][1] = 10;
    if (frame == 61) Press(kKeySpace);
    if (frame == 140) nArcadeState = kFlightAborted;
  });
  EXPECT_EQ(result, kFlightAborted);
  ASSERT_EQ(samples.size(), 141u);
  std::vector<int> volleys;
  for (int t = 10; t < 40; ++t) {
    if (samples[t + 1].energy < samples[t].energy) volleys.push_back(t);
  }
  EXPECT_EQ(volleys, (std::vector<int>{10, 17, 24, 31, 38}));
  for (int t : volleys) EXPECT_EQ(samples[t + 1].energy, 100 - 14 + 2) << "volley at " << t;
  EXPECT_EQ(samples[17].energy, 100) << "seven frames of 2 made up for the volley";
  EXPECT_EQ(samples[62].energy, 100 - 14 + 1) << "one point a frame while a shield is down";
  for (int t = 62; t < 75; ++t)
    EXPECT_EQ(samples[t + 1].energy, MinInt(100, samples[t].energy + 1));
  for (int t = 61; t < 140; ++t) {
    const int16_t gained = static_cast<int16_t>(samples[t + 1].shield - samples[t].shield);
    ASSERT_EQ(gained, samples[t].frame % 5 == 0 ? 1 : 0) << "frame " << t;
  }
}

// Enter with the heat-seeker selected and no lock fires nothing and says so on the weapons
// display; the lock, taken by the cockpit over the 18 drawn frames a heat-seeker needs on the
// fighter's tail, lets it fire. The missile starts inside its own ship, which it ignores
// for its 20 grace frames, drifts through its 5-frame launch phase and then homes into the
// fighter 3000 units ahead, well after its grace frames.
TEST_F(CombatFlight, AMissileLocksFliesAndHitsAfterItsGraceTime) {
  int16_t target = kNoSlot;
  int16_t missile = kNoSlot;
  int lockedFrame = -1;
  int launchFrame = -1;
  int hitFrame = -1;
  int32_t burst = kClassFree;
  int16_t shield = -1;
  int16_t armour = -1;
  std::string refusal;
  const int32_t result = Fly([&](int frame) {
    if (frame == 0) {
      Stop();
      target = PlaceAhead(kPlayerSlot, kQuillond, 3000);
      acShipTargetTable[kPlayerSlot] = static_cast<uint8_t>(target);
      ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
      loadout.aMounts[2].cState = 1;
      loadout.aMounts[4].cState = 0;
      nSelectedReleaseWeaponIndex = 4;
      set_mode(kLeftVdu, kVduModeWeapons);
    }
    if (frame == 2) Press(kKeyEnter);
    if (frame == 4) {
      refusal = szComponentHitMessage;
      EXPECT_EQ(find_child_ship(kPlayerSlot, kClassMissile, -1), kNoSlot);
      EXPECT_EQ(aShipWeaponsTable[kPlayerSlot].cCount, 5) << "the mount stays";
    }
    if (frame > 4 && lockedFrame < 0 && nTargetLockCountdown == 0) {
      lockedFrame = frame;
      Press(kKeyEnter);
    }
    if (lockedFrame >= 0 && frame == lockedFrame + 1) {
      missile = find_child_ship(kPlayerSlot, kClassMissile, target);
      launchFrame = frame;
    }
    if (missile != kNoSlot && launchFrame >= 0 && hitFrame < 0) {
      if (aeObjectClass[missile] != kClassMissile) {
        hitFrame = frame;
        burst = aeObjectClass[missile];
        shield = aasShipShield[target][1];
        armour = aasShipArmor[target][1];
      }
    }
    if (frame == 120) nArcadeState = kFlightAborted;
  });
  EXPECT_EQ(result, kFlightAborted);
  EXPECT_EQ(refusal, "Need Lock");
  EXPECT_GE(lockedFrame, 18) << "a heat-seeker's lock counts 18 drawn frames";
  EXPECT_LT(lockedFrame, 30);
  ASSERT_NE(missile, kNoSlot) << "the lock let it go";
  EXPECT_EQ(aShipWeaponsTable[kPlayerSlot].cCount, 4) << "its mount left the loadout";
  ASSERT_GT(hitFrame, 0) << "it reached the target";
  EXPECT_GT(hitFrame - launchFrame, 20) << "after its grace frames";
  EXPECT_EQ(burst, kClassExplosion) << "it burst into an explosion";
  EXPECT_LE(shield, 1) << "the blast took the rear shield";
  EXPECT_LT(armour, 80) << "and reached the armour";
  EXPECT_EQ(aasShipShield[kPlayerSlot][0], 40) << "the player was far from the blast";
}

// Fighters destroyed by the player's lasers and by the wingman's neutron guns (its own firing
// decision, played each frame by the script while its mission AI is held) break up into debris, and each kill counts for
// its killer: 7 points for the enemy type, the player's own score and kill count, and the
// wingman's kill count.
TEST_F(CombatFlight, DestroyedFightersBreakUpIntoDebrisAndCreditTheirKillers) {
  int16_t target = kNoSlot;
  int brokeUp = -1;
  int debris = 0;
  const int32_t result = Fly([&](int frame) {
    if (frame == 0) {
      Stop();
      target = PlaceAhead(kPlayerSlot, kQuillond, 4600);
    }
    if (brokeUp < 0) {
      Press(kKeySpace);
      if (aeSpecialManeuvers[target] == kSpecialBreakingUp) brokeUp = frame;
    } else if (frame == brokeUp + 9) {
      debris = CountOfClass(kClassDebris);
      nArcadeState = kFlightAborted;
    }
  });
  EXPECT_EQ(result, kFlightAborted);
  ASSERT_GT(brokeUp, 0) << "the target was destroyed";
  EXPECT_EQ(aeObjectClass[target], kClassFree) << "its break-up freed the slot";
  EXPECT_GE(debris, 7) << "a row of seven pieces";
  EXPECT_GE(CountOfClass(kClassDust), 8);
  EXPECT_EQ(nPlayerKillTotal, 1);
  EXPECT_EQ(nWingmanKillCount, 0);
  EXPECT_EQ(*CampaignMissionScore(), 7);
  EXPECT_EQ(nMissionMedalScoreValue, 7);
  EXPECT_EQ(nCurrentArcadeScore, 70);

  // The wing with the carrier far below, out of its turrets' reach.
  MissionSpec wing = zv_fixtures::PatrolMission();
  wing.ships[1].offset[1] = -8000;
  Install({{4, wing}});
  int16_t wingman = kNoSlot;
  brokeUp = -1;
  const int32_t second = Fly([&](int frame) {
    if (frame == 0) {
      wingman = nYourWingman;
      ASSERT_NE(wingman, kNoSlot);
      HoldStill(wingman);
      anShipSpeed[wingman] = 0;
      zero_vector(&aShipVelocity[wingman]);
      target = PlaceAhead(wingman, kQuillond, 800);
      acShipTargetTable[wingman] = static_cast<uint8_t>(target);
    }
    if (brokeUp < 0) {
      acShipTargetTable[wingman] = static_cast<uint8_t>(target);
      fire_when_ready(wingman);
      if (aeSpecialManeuvers[target] == kSpecialBreakingUp) brokeUp = frame;
    } else if (frame == brokeUp + 9) {
      nArcadeState = kFlightAborted;
    }
  });
  EXPECT_EQ(second, kFlightAborted);
  ASSERT_GT(brokeUp, 0) << "the wingman's target was destroyed";
  EXPECT_EQ(nWingmanKillCount, 1);
  EXPECT_EQ(nPlayerKillTotal, 0);
  EXPECT_EQ(*CampaignMissionScore(), 7) << "the wing's score";
  EXPECT_EQ(nMissionMedalScoreValue, 0) << "but not the player's own";
}

// The nearest mine, or -1.
int16_t NearestMine() {
  int16_t nearest = kNoSlot;
  int32_t best = 0;
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    if (aeObjectClass[slot] != kClassMine) continue;
    const int32_t d =
        distance_between_points(&aShipPositionsArray[kPlayerSlot], &aShipPositionsArray[slot]);
    if (nearest == kNoSlot || d < best) {
      nearest = slot;
      best = d;
    }
  }
  return nearest;
}

// A minefield declared ahead of the player: once the player is within its radius and 4300
// units, mines appear 3050 units ahead, drift and close in; the player, flying at the nearest
// one as a pilot who cannot steer clear would, is struck by its blast.
TEST_F(CombatFlight, AMinefieldStrikesTheShipThatCrossesIt) {
  MissionSpec mission = OpenRange();
  zv_fixtures::MissionShipSpec field;
  field.type = 23;
  field.offset[2] = 4000;
  field.speed = 3000;  // radius 3000 + 3000
  field.pilot = 20;    // the field's object count
  mission.ships.push_back(field);
  mission.navPoints[0].ships.push_back(static_cast<int16_t>(mission.ships.size() - 1));
  Install({{4, mission}});
  int entered = -1;
  int firstMine = -1;
  int struck = -1;
  const int32_t result = Fly([&](int frame) {
    if (frame == 0) anShipSpeed[kPlayerSlot] = 15 * 256;
    if (entered < 0 && pActiveHazardField != nullptr) entered = frame;
    const int16_t mine = NearestMine();
    if (mine != kNoSlot) {
      if (firstMine < 0) firstMine = frame;
      point_at(kPlayerSlot, &aShipPositionsArray[mine]);
    }
    if (struck < 0 && (aasShipShield[kPlayerSlot][0] < 40 || aasShipShield[kPlayerSlot][1] < 40)) {
      struck = frame;
      nArcadeState = kFlightAborted;
    }
  });
  EXPECT_EQ(result, kFlightAborted);
  EXPECT_EQ(nCurrentHazardFieldTotal, 1);
  ASSERT_GE(entered, 0) << "the field was entered";
  EXPECT_LE(entered, 17) << "at the first test of the fields";
  EXPECT_GE(firstMine, entered) << "mines appeared in it";
  ASSERT_GT(struck, firstMine) << "a mine struck the player";
  EXPECT_EQ(aasShipShield[kPlayerSlot][0], 0) << "its blast took the front shield";
  EXPECT_GE(CountOfClass(kClassExplosion), 1);
}

// The combat flight replayed from the same seed ends in the same state, field by field.
TEST_F(CombatFlight, TheSameSeedFightsToTheSameEndState) {
  struct Field {
    const char* name;
    const void* data;
    size_t size;
  };
  const Field fields[] = {
      {"class", aeObjectClass, sizeof aeObjectClass},
      {"type", aeObjectTypeList, sizeof aeObjectTypeList},
      {"position", aShipPositionsArray, sizeof aShipPositionsArray},
      {"velocity", aShipVelocity, sizeof aShipVelocity},
      {"forward", aShipFwdVec, sizeof aShipFwdVec},
      {"counter", asObjectCounterArray, sizeof asObjectCounterArray},
      {"owner", acObjOwnersTable, sizeof acObjOwnersTable},
      {"scale", awObjectScales, sizeof awObjectScales},
      {"shield", aasShipShield, sizeof aasShipShield},
      {"armour", aasShipArmor, sizeof aasShipArmor},
      {"internal", acShipDmg, sizeof acShipDmg},
      {"accumulated", asShipAccumulatedDmg, sizeof asShipAccumulatedDmg},
      {"energy", asShipWpnEnergyList, sizeof asShipWpnEnergyList},
      {"loadout", aShipWeaponsTable, sizeof aShipWeaponsTable},
      {"special", aeSpecialManeuvers, sizeof aeSpecialManeuvers},
      {"components", acPlayerComponentDamageList, sizeof acPlayerComponentDamageList},
      {"hazards", abHazardObjects, sizeof abHazardObjects},
      {"kills", &nPlayerKillTotal, sizeof nPlayerKillTotal},
      {"frame", &nCurrentSpaceFrameValue, sizeof nCurrentSpaceFrameValue},
  };
  const auto script = [](int frame) {
    static int16_t target = kNoSlot;
    if (frame == 0) target = PlaceAhead(kPlayerSlot, kQuillond, 2500);
    if (frame % 3 == 0) Press(kKeySpace);
    if (frame == 50) Press(kKeyTab);
    if (frame == 90) {
      for (int facing = 0; facing < 2; ++facing) aasShipShield[target][facing] = 0;
    }
    if (frame == 400) {
      EXPECT_LT(aasShipArmor[target][1], 80) << "the fight had hits";
      nArcadeState = kFlightAborted;
    }
  };
  std::vector<std::vector<uint8_t>> first;
  EXPECT_EQ(Fly(script, 5), kFlightAborted);
  for (const Field& field : fields) {
    const auto* bytes = static_cast<const uint8_t*>(field.data);
    first.emplace_back(bytes, bytes + field.size);
  }
  EXPECT_EQ(Fly(script, 5), kFlightAborted);
  for (size_t f = 0; f < std::size(fields); ++f) {
    EXPECT_EQ(std::memcmp(first[f].data(), fields[f].data, fields[f].size), 0) << fields[f].name;
  }
}

}  // namespace
