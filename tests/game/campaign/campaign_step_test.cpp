// Whole campaign steps around a real flight of a synthetic mission whose outcome a frame hook
// decides: scoring and the date after a landing, an ejection that is not retried, the player's
// death, an aborted flight and the end of the campaign.
#include "game/campaign/campaign_step.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/campaign_data.h"
#include "fixtures/flight_world.h"
#include "fixtures/installation.h"
#include "fixtures/mission_builder.h"
#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/scripted_flight.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/campaign/mission_scoring.h"
#include "game/campaign/saved_games.h"
#include "game/combat/damage.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/render/modal_panel.h"
#include "game/render/text_fonts.h"
#include "game/runtime/install_table.h"
#include "game/runtime/memory_stack.h"
#include "game/runtime/packet_load.h"
#include "port/autosave.h"
#include "port/program_entry.h"

namespace {

using zv_fixtures::SeriesSpec;

int32_t gOutcome = kFlightLanded;
int gFrames = 0;
std::function<void(int)> gLook;  // called on every flight frame with its number from 1

// Ends the flight with the wanted outcome on its third frame.
void EndFlight() {
  ++gFrames;
  if (gLook) gLook(gFrames);
  if (gFrames == 3) nArcadeState = gOutcome;
}

// The patrol with the player's wing flying type wing against raiders of type raiders, which
// wait at the start nav point so that both types are in the world from the first frame.
zv_fixtures::MissionSpec PatrolAgainst(int16_t wing, int16_t raiders) {
  zv_fixtures::MissionSpec mission = zv_fixtures::PatrolMission();
  for (int ship : {0, 2, 3}) mission.ships[ship].type = wing;
  for (int ship : {4, 5, 6, 7}) mission.ships[ship].type = raiders;
  mission.navPoints[0].ships = {1, 4, 5};
  mission.navPoints[0].shipTypes[1] = raiders;
  mission.navPoints[1].ships = {};
  for (int nav : {1, 2, 3}) mission.navPoints[nav].shipTypes[0] = raiders;
  return mission;
}

class CampaignStep : public ::testing::Test {
 protected:
  void SetUp() override {
    gamedat_ = zv_fixtures::WriteFlightInstallation(dir_, "zv", zv_fixtures::PatrolSeries(), {1, 2, 8, 29});
    inside_ = std::make_unique<zv_fixtures::ScopedCurrentDir>(gamedat_);
    LoadInstallDat();
    zv_fixtures::ResetFlightKernel(7);
    zv_fixtures::UseModalPanelFont(zv_fixtures::TypefaceFont(1, 1, 0, 255));
    InitCampaignState();
    ResetCampaignStepFlags();
    SdlResetAutosaveState();
    nPilotTransferState = 0;
    bCampaignActive = 1;
    flight_.emplace(EndFlight);
    gFrames = 0;
    std::srand(3);
  }
  void TearDown() override {
    gLook = nullptr;
    flight_.reset();
    free_all_slots();
    free_Kelvra();
    zv_fixtures::ResetFlightKernel();
    ReleaseInstallTable();
    inside_.reset();
    SdlResetAutosaveState();
    InitCampaignState();
    // A flight leaves one shape packet registered after free_Kelvra (the flight code's, not the
    // step's); it is released here so that later tests start with an empty memory stack.
    while (nPacketHandleTotal > 0) ReleasePacketHandle(apPacketHandlesList[nPacketHandleTotal - 1]);
  }
  // Another installation in place of the set-up's, with these missions and ship types.
  void Reinstall(const std::map<int, zv_fixtures::MissionSpec>& missions,
                 const std::vector<int32_t>& types) {
    inside_.reset();
    ReleaseInstallTable();
    gamedat_ = zv_fixtures::WriteFlightInstallation(dir_, "other", missions, types);
    inside_ = std::make_unique<zv_fixtures::ScopedCurrentDir>(gamedat_);
    LoadInstallDat();
  }
  void UseTable(const std::vector<SeriesSpec>& series) {
    table_ = zv_fixtures::BuildSeriesTable(series);
    pMissionCampaignInfo = table_.data();
    nMissionCampaignInfoBytes = static_cast<uint32_t>(table_.size());
  }
  int16_t Step(int32_t outcome) {
    gOutcome = outcome;
    gFrames = 0;
    return GameFlow();
  }

  zv_fixtures::ScopedScreen screen_;
  zv_fixtures::TempDir dir_;
  std::string gamedat_;
  std::unique_ptr<zv_fixtures::ScopedCurrentDir> inside_;
  zv_fixtures::Bytes table_;
  std::optional<zv_fixtures::ScopedFlightHook> flight_;
};

TEST_F(CampaignStep, ALandingIsScoredDatedAndAutosaved) {
  UseTable(zv_fixtures::FixtureCampaignSeries());
  SdlConfigureAutosave(1);
  CreateEmptySaveGameFile();
  EXPECT_EQ(Step(kFlightLanded), 1);
  EXPECT_EQ(stCampaignState.cSeries, 1);
  EXPECT_EQ(stCampaignState.cMission, 1);
  EXPECT_EQ(aPilotEntriesList[kPlayerRosterEntry].nSorties, 1);
  EXPECT_EQ(stCampaignState.acRibbons[2], 1);
  EXPECT_GE(stCampaignState.asDate[0], 110);
  EXPECT_LE(stCampaignState.asDate[0], 111);
  EXPECT_EQ(bPanRoomTransition, 1);
  EXPECT_EQ(nArcadeState, 0);
  SaveGameRecord saved;
  ASSERT_EQ(LoadGame(kAutosaveSlot, &saved), 1);
  EXPECT_EQ(saved.stState.cMission, 1);
  EXPECT_EQ(autosavePermission, 1);
}

TEST_F(CampaignStep, TheLastMissionOfASeriesBranchesAndAdvancesTheDateFiveDaysMore) {
  UseTable(zv_fixtures::FixtureCampaignSeries());
  stCampaignState.cMission = 3;  // the last of series 1's four
  EXPECT_EQ(Step(kFlightLanded), 1);
  EXPECT_EQ(stCampaignState.cSeries, 2);  // lost (no objective scored), and series 2 follows
  EXPECT_EQ(stCampaignState.cMission, 0);
  EXPECT_EQ(stCampaignState.cHistoryCount, 1);
  EXPECT_EQ(stCampaignState.acHistory[0], 1);
  EXPECT_GE(stCampaignState.asDate[0], 115);
  EXPECT_LE(stCampaignState.asDate[0], 116);
}

TEST_F(CampaignStep, AnEjectionNotRetriedCostsAPointAndEarnsTheAurivexOnce) {
  UseTable(zv_fixtures::FixtureCampaignSeries());
  stCampaignState.nPromotionPoints = 0;
  // No key-wait console answers the retry offer: it is declined at once.
  EXPECT_EQ(Step(kFlightEjected), 1);
  EXPECT_EQ(stCampaignState.nEjections, 1);
  EXPECT_EQ(stCampaignState.nPromotionPoints, 0);  // not below 0
  EXPECT_EQ(stCampaignState.acMedals[kMedalAurivex], 1);
  EXPECT_EQ(stCampaignState.cMission, 1);
  EXPECT_EQ(bOfficeVisitPending, 1);  // an ejection always leads to the office
  EXPECT_EQ(bPromotionPending, 0);    // and to no promotion roll
  EXPECT_EQ(Step(kFlightEjected), 1);
  EXPECT_EQ(stCampaignState.nEjections, 2);
  EXPECT_EQ(stCampaignState.acMedals[kMedalAurivex], 1);
}

TEST_F(CampaignStep, DeathAbortAndTheEndReturnToTheTitle) {
  struct Case {
    const char* what;
    int32_t outcome;
    std::vector<SeriesSpec> series;
    int32_t campaignActive;
  };
  SeriesSpec last;
  last.missions = 1;
  last.wonSeries = -1;
  last.lostSeries = -1;
  last.postSeries = 64;
  const Case cases[] = {
      {"killed", kFlightKilled, zv_fixtures::FixtureCampaignSeries(), 0},
      {"aborted", kFlightAborted, zv_fixtures::FixtureCampaignSeries(), 1},
      {"the campaign ends", kFlightLanded, {last}, 0},
  };
  for (const Case& c : cases) {
    InitCampaignState();
    bCampaignActive = 1;
    zv_fixtures::ResetFlightKernel(7);
    pSpaceFlightFrameHook = EndFlight;  // the reset forgets it
    UseTable(c.series);
    EXPECT_EQ(Step(c.outcome), 0) << c.what;
    EXPECT_EQ(bCampaignActive, c.campaignActive) << c.what;
    EXPECT_EQ(stCampaignState.asDate[0], 110) << c.what;  // no date advance
    free_Kelvra();
  }
}

// The step takes the ship type from the mission that the briefing loaded: the first mission of
// a campaign does not fly type 0, nor a later one the type the mission before it flew.
TEST_F(CampaignStep, ThePlayerFliesTheFighterOfTheMissionsPlayerShip) {
  for (const int32_t before : {0, 2}) {
    InitCampaignState();
    UseTable(zv_fixtures::FixtureCampaignSeries());
    bCampaignActive = 1;
    stCampaignState.nShipType = before;
    int32_t flown = -1;
    bool drawn = false;
    gLook = [&](int frame) {
      if (frame != 2) return;
      flown = aeObjectTypeList[kPlayerSlot];
      drawn = apObjShapeArray[kPlayerSlot] != nullptr &&
              apObjShapeArray[kPlayerSlot] == GetObjectTypeShape(flown);
    };
    EXPECT_EQ(Step(kFlightLanded), 1) << "type " << before << " before";
    EXPECT_EQ(flown, 1) << "type " << before << " before: the patrol's player ship is type 1";
    EXPECT_TRUE(drawn) << "type " << before << " before: the fighter has its shape";
    EXPECT_EQ(stCampaignState.nShipType, 1) << "type " << before << " before";
  }
}

// Two missions in a row, landed in between: the second flies other types for the player's wing
// and for the raiders, and each type it flies has its own packets loaded, while the first
// mission's types hold none any more.
TEST_F(CampaignStep, AfterALandingTheNextMissionLoadsItsOwnShipTypes) {
  Reinstall({{4, PatrolAgainst(1, 2)}, {5, PatrolAgainst(0, 3)}}, {0, 1, 2, 3, 8, 29});
  UseTable(zv_fixtures::FixtureCampaignSeries());
  struct Flight {
    std::vector<int32_t> flown;  // the types it flies, the player's first
    std::vector<int32_t> gone;   // the other mission's types
    int32_t packets = -1;        // live packets in the memory stack
  };
  Flight flights[2] = {{{1, 2, 8}, {0, 3}}, {{0, 3, 8}, {1, 2}}};
  for (Flight& flight : flights) {
    const int mission = &flight == &flights[0] ? 0 : 1;
    const auto at = [mission](const char* what, int32_t number) {
      return "mission " + std::to_string(mission) + ", " + what + " " + std::to_string(number);
    };
    gLook = [&](int frame) {
      if (frame != 2) return;
      flight.packets = nPacketHandleTotal;
      for (int32_t type : flight.flown) {
        EXPECT_NE(GetObjectTypeTargetPicture(type), nullptr) << at("type", type);
        if (GetObjectTypeField(type, kOtClass) == kClassCapitalShip) continue;
        EXPECT_NE(GetObjectTypeShape(type), nullptr) << at("type", type);
        EXPECT_NE(GetObjectTypeAnimTable(type), nullptr) << at("type", type);
      }
      for (int32_t type : flight.gone) {
        EXPECT_EQ(GetObjectTypeShape(type), nullptr) << at("type", type);
        EXPECT_EQ(GetObjectTypeTargetPicture(type), nullptr) << at("type", type);
      }
      for (int16_t slot = 0; slot <= kLastShipSlot; ++slot) {
        if (aeObjectClass[slot] != kClassFighter) continue;
        EXPECT_NE(apObjShapeArray[slot], nullptr) << at("slot", slot);
        EXPECT_EQ(apObjShapeArray[slot], GetObjectTypeShape(aeObjectTypeList[slot]))
            << at("slot", slot);
      }
    };
    EXPECT_EQ(Step(kFlightLanded), 1) << "mission " << mission;
    EXPECT_EQ(stCampaignState.nShipType, flight.flown[0]) << "mission " << mission;
  }
  EXPECT_EQ(flights[1].packets, flights[0].packets) << "as many packets live in both flights";
}

TEST_F(CampaignStep, AStateOutsideTheSeriesTableEndsTheStep) {
  UseTable(zv_fixtures::FixtureCampaignSeries());
  stCampaignState.cSeries = 12;  // a zero record: no missions
  // A saved game continued from the title goes straight to the barracks (the bar would load
  // the briefing packet of the series first, and there is none).
  bCampaignStartupMode = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Step(kFlightLanded), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "The campaign's series table holds no series 12, mission 0.\n");
  EXPECT_EQ(gFrames, 0);  // nothing was flown
}

}  // namespace
