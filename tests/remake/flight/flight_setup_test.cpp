// The remake's ship definitions, its mission start and the cockpit model of each ship type.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "fixtures/flight_world.h"
#include "fixtures/nrv_campaign_data.h"
#include "fixtures/nrv_flight_stage.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/camera.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/world_update.h"
#include "remake/data/nrv_mission_data.h"
#include "remake/flight/nrv_cockpit.h"
#include "remake/flight/nrv_flight.h"
#include "remake/flight/nrv_mission_start.h"
#include "remake/flight/nrv_session.h"
#include "remake/flight/nrv_ship_definitions.h"

namespace {

using zv_fixtures::AsString;
using zv_fixtures::NrvMissionSource;
using zv_fixtures::NrvShipSource;

// The remake's table installed and its flight mode on, as its start-up leaves them.
class RemakeTable : public testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel(1);
    nrvFlightActive = 1;
    NrvInstallObjectDefinitions();
  }
  void TearDown() override {
    nrvFlightActive = 0;
    ResetObjectTypes();
  }
};

TEST_F(RemakeTable, ShipRowsCarryTheRemakesFiguresAndFuel) {
  struct Row {
    int32_t type;
    int32_t scale, fuel, maxSpeed, yaw, pitch, roll, afterburner, rearShield, leftArmour;
  } rows[] = {
      {0, 768, 200000, 42, 8, 9, 8, 900, 40, 30},      {2, 1152, 280000, 36, 8, 8, 9, 1200, 50, 65},
      {9, 896, 200000, 48, 14, 12, 22, 1000, 35, 15},  {10, 896, 280000, 40, 10, 14, 10, 1200, 50, 55},
      {14, 1024, 280000, 38, 12, 10, 15, 1400, 180, 170}, {19, 4096, 200000, 15, 1, 1, 1, 15000, 370, 360},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    EXPECT_EQ(GetObjectTypeField(r.type, kOtScale), r.scale);
    EXPECT_EQ(GetObjectTypeField(r.type, kOtFuel), r.fuel);
    EXPECT_EQ(GetObjectTypeField(r.type, kOtMaxSpeed), r.maxSpeed);
    EXPECT_EQ(GetObjectTypeField(r.type, kOtYawRate), r.yaw);
    EXPECT_EQ(GetObjectTypeField(r.type, kOtPitchRate), r.pitch);
    EXPECT_EQ(GetObjectTypeField(r.type, kOtRollRate), r.roll);
    EXPECT_EQ(GetObjectTypeField(r.type, kOtSpinResistance), r.afterburner);
    EXPECT_EQ(GetObjectTypeFieldAt(r.type, kOtShield, 1), r.rearShield);
    EXPECT_EQ(GetObjectTypeFieldAt(r.type, kOtArmour, 3), r.leftArmour);
  }
  EXPECT_STREQ(GetObjectTypeName(14), "Tthova");
  EXPECT_EQ(GetObjectTypeField(22, kOtClass), 0);
  EXPECT_EQ(GetObjectTypeField(55, kOtClass), kClassExhaust);
  EXPECT_EQ(GetObjectTypeField(33, kOtShockWave), 18000);
}

// The count entry of type 14 was 8 with six mounts filled: its ships armed two empty mounts
// (weapon type 0 at hardpoint 0).
TEST_F(RemakeTable, ATthovaIsArmedWithItsSixMountsOnly) {
  set_objects_data(3, 14, 255);
  const ShipWeaponLoadout& loadout = aShipWeaponsTable[3];
  EXPECT_EQ(LoadoutMountCount(loadout), 6);
  for (int m = 0; m < LoadoutMountCount(loadout); ++m) EXPECT_GE(loadout.aMounts[m].eWeaponType, 24) << m;
  // Every row's count is the number of its filled mounts.
  for (int type = 0; type < kNrvShipTypes; ++type) {
    int filled = 0;
    while (filled < kWeaponMountCount && nrvWeaponLoadouts[type][filled].eWeaponType != 0) ++filled;
    EXPECT_EQ(nrvWeaponCounts[type], filled) << type;
  }
}

// The animation tables run frame by frame: the glass splinter's forward run, its mirrored run
// back and its last frame before the loop; the laser bolt's loop; the jump flash's doubled
// frames up to its end.
TEST_F(RemakeTable, AnimationTablesStepThroughTheirFrames) {
  const auto run = [](int32_t type, int steps, std::string* out) {
    set_objects_data(20, type, 255);
    asObjectAnimIndexes[20] = 0;
    asObjectAnimationDelay[20] = 0;
    for (int i = 0; i < steps && aeObjectClass[20] != kClassFree; ++i) {
      animate_shape(20);
      if (aeObjectClass[20] == kClassFree) {
        *out += "end";
        break;
      }
      *out += std::to_string(asObjectViewFrames[20]) + (asObjectFlipArray[20] ? "m" : "") + " ";
      // One entry per step at every pitch rate.
      asObjectAnimationDelay[20] = 0;
    }
  };
  std::string glass;
  run(45, 18, &glass);
  EXPECT_EQ(glass, "12 13 14 15 16 17 18 19 18m 17m 16m 15m 14m 13m 12m 20 12 13 ");
  std::string laser;
  run(24, 6, &laser);
  EXPECT_EQ(laser, "0 1 2 3 0 1 ");
  std::string flash;
  run(57, 30, &flash);
  EXPECT_EQ(flash, "0 0 1 1 2 2 3 3 4 4 5 5 6 6 7 7 8 8 9 9 end");
}

NrvShipSource Ship(int32_t type, int32_t side, int32_t nav, int32_t pilot) {
  NrvShipSource s;
  s.values[zv_fixtures::kNrvShipType] = type;
  s.values[zv_fixtures::kNrvShipSide] = side;
  s.values[zv_fixtures::kNrvShipNav] = nav;
  s.values[zv_fixtures::kNrvShipPilot] = pilot;
  s.values[zv_fixtures::kNrvShipMissionType] = 0;
  s.values[6] = 256000 * (pilot % 4 + 1);
  s.bytes = {0, 255, 255, 255};
  return s;
}

class MissionStart : public RemakeTable {
 protected:
  int Start(const NrvMissionSource& mission) {
    const std::string data = dir_.WriteFile("Data.CMF", AsString(zv_fixtures::BuildNrvDataCmf({{{1, 0}, mission}})));
    if (SdlLoadNrvMissionData(data.c_str(), 1, 0) != 0) return -2;
    return NrvStartMissionShips();
  }
  zv_fixtures::TempDir dir_;
};

// The start list: the player, then the flight group ships that live, that no nav point lists
// and that are not listed already; a dead wingman and a nav point's ship stay out.
TEST_F(MissionStart, TheStartListLeavesOutTheDeadTheListedAndTheRepeated) {
  NrvMissionSource m = zv_fixtures::FixtureNrvMission(1, 0);
  m.header = {0, -1, 0, 1, 3, 4, 1, -1, -1, -1, -1, 7};
  m.navs[0].ships = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  m.navs[1].ships = {4, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  m.ships[0] = Ship(1, 0, 0, 13);
  m.ships[1] = Ship(0, 0, 0, 5);
  m.ships[2] = Ship(8, 0, 1, 0);
  m.ships[3] = Ship(0, 0, 0, 6);
  m.ships[4] = Ship(9, 1, 1, 1);
  *CampaignWingmanDeath(1) = 5;  // pilot 6 died in series 1, mission 1
  EXPECT_EQ(Start(m), 2);
  EXPECT_EQ(aeObjectTypeList[0], 1);
  EXPECT_EQ(*CampaignShipType(), 1);
  EXPECT_EQ(nShipMissionIndices[1], 1);
  for (int s = 2; s < kShipSlotCount; ++s) EXPECT_EQ(aeObjectClass[s], kClassFree) << s;
  EXPECT_EQ(nYourWingman, 1);
  EXPECT_EQ(nCarrierMissionShipIndexValue, 2);  // the first carrier among the mission ships
  EXPECT_EQ(nCameraViewMode, 0);
  for (int s = 42; s <= 48; ++s) EXPECT_EQ(aeObjectClass[s], kClassFarStar) << s;
  for (int s = 34; s <= 41; ++s) EXPECT_EQ(aeObjectClass[s], kClassDust) << s;
}

// A flight group word naming an empty mission ship (object type -1) is refused.
TEST_F(MissionStart, AStartShipThatIsNoShipIsRefused) {
  NrvMissionSource m = zv_fixtures::FixtureNrvMission(1, 0);
  m.header = {0, -1, 0, 5, -1, -1, -1, -1, -1, -1, -1, 7};
  m.navs[0].ships = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  m.ships[5] = NrvShipSource{};
  EXPECT_EQ(Start(m), -1);
  EXPECT_STREQ(SDL_GetError(), "Unsupported NRV entry-nav object");
}

// The cockpit of each ship type: 0-4 their own model, type 10 model 5 (the six-lever pictures),
// and no other type. Type 5 is a capital ship whose model number 5 belongs to type 10.
TEST(NrvCockpitModel, TypesZeroToFourAndTenHaveACockpit) {
  const int32_t models[] = {0, 1, 2, 3, 4, -1, -1, -1, -1, -1, 5, -1, -1};
  for (int32_t type = 0; type <= 12; ++type) EXPECT_EQ(NrvCockpitModelOf(type), models[type]) << type;
}

TEST(NrvCockpitModel, TypeTenFliesWithModelFiveAndTypeSixIsRefused) {
  zv_fixtures::NrvFlightStage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  ASSERT_EQ(NrvInitializeCockpit(10, nrvResourcePath), 0) << SDL_GetError();
  EXPECT_EQ(nrvFlightCockpitModel, 5);
  EXPECT_EQ(nrvCockpitShapes[13].nCount, 24u);  // the hand and the speed lever
  EXPECT_EQ(nrvCockpitShapes[1].nCount, 11u);   // the energy gauge
  EXPECT_EQ(nrvCockpitViewCenter[1], 100);
  EXPECT_EQ(stNrvCockpitScanner.nCentreY, 190);
  EXPECT_EQ(NrvInitializeCockpit(6, nrvResourcePath), -1);
  EXPECT_STREQ(SDL_GetError(), "Unsupported NRV cockpit model 6");
  // Model 4 draws model 0's pictures at model 4's table rows.
  ASSERT_EQ(NrvInitializeCockpit(4, nrvResourcePath), 0) << SDL_GetError();
  EXPECT_EQ(nrvFlightCockpitModel, 4);
  EXPECT_EQ(nrvCockpitShapes[10].nCount, 2u);
}

}  // namespace
