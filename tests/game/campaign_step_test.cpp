// Whole campaign steps around a real flight of a synthetic mission whose outcome a frame hook
// decides: scoring and the date after a landing, an ejection that is not retried, the player's
// death, an aborted flight and the end of the campaign.
#include "game/campaign_step.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/campaign_data.h"
#include "fixtures/flight_world.h"
#include "fixtures/installation.h"
#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/scripted_flight.h"
#include "fixtures/temp_dir.h"
#include "game/campaign_state.h"
#include "game/damage.h"
#include "game/install_table.h"
#include "game/mission_scoring.h"
#include "game/modal_panel.h"
#include "game/object_world.h"
#include "game/memory_stack.h"
#include "game/packet_load.h"
#include "game/saved_games.h"
#include "game/ship_shapes.h"
#include "game/space_flight.h"
#include "game/text_fonts.h"
#include "port/autosave.h"
#include "port/program_entry.h"

namespace {

using zv_fixtures::SeriesSpec;

int32_t gOutcome = kFlightLanded;
int gFrames = 0;

// Ends the flight with the wanted outcome on its third frame.
void EndFlight() {
  if (++gFrames == 3) nArcadeState = gOutcome;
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

TEST_F(CampaignStep, AStateOutsideTheSeriesTableEndsTheStep) {
  UseTable(zv_fixtures::FixtureCampaignSeries());
  stCampaignState.cSeries = 12;  // a zero record: no missions
  testing::internal::CaptureStderr();
  EXPECT_EQ(Step(kFlightLanded), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "The campaign's series table holds no series 12, mission 0.\n");
  EXPECT_EQ(gFrames, 0);  // nothing was flown
}

}  // namespace
