// The campaign state and roster: the reset and its pointers, a new campaign of each data set,
// and the developer's series and mission in the template.
#include "game/campaign/campaign_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "fixtures/installation.h"
#include "fixtures/screen.h"
#include "fixtures/temp_dir.h"
#include "game/flight/ship_shapes.h"
#include "game/render/modal_panel.h"
#include "game/render/viewport.h"
#include "game/runtime/install_table.h"
#include "game/runtime/packet_bytes.h"
#include "game/runtime/packet_load.h"
#include "port/autosave.h"
#include "port/editions/data_editions.h"
#include "port/program_entry.h"

namespace {

class CampaignStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCampaignState();
    SdlResetAutosaveState();
    SdlResetDataEditions();
    root_ = zv_fixtures::WriteInstallation(dir_, "zv", zv_fixtures::Edition::kReRelease, {2});
    inside_ = std::make_unique<zv_fixtures::ScopedCurrentDir>(root_ + "/GAMEDAT");
    LoadInstallDat();
    // A new campaign opens with the simulator's staged run and its name entry, drawn on the
    // screen; with no window to wait in, each of its waits ends at once.
    screen_ = std::make_unique<zv_fixtures::ScopedScreen>();
    stModalSrcViewport = stScreenView;
    bMainWindowAlive = 0;
  }
  void TearDown() override {
    ReleasePacketHandle(pMissionCampaignInfo);
    ReleasePacketHandle(pConstellationDefinitionsPtr);
    pConstellationDefinitionsPtr = nullptr;
    InitCampaignState();
    SdlResetAutosaveState();
    inside_.reset();
    ReleaseInstallTable();
    SdlResetDataEditions();
    screen_.reset();
  }

  zv_fixtures::TempDir dir_;
  std::unique_ptr<zv_fixtures::ScopedScreen> screen_;
  std::string root_;
  std::unique_ptr<zv_fixtures::ScopedCurrentDir> inside_;
};

TEST_F(CampaignStateTest, ResetPointsIntoTheRosterAndStartsOnDay110Of2654) {
  stCampaignState.cSeries = 5;
  aPilotEntriesList[3].nKills = 1;
  ResetCampaignData();
  EXPECT_EQ(stCampaignState.pPlayer, &aPilotEntriesList[kPlayerRosterEntry]);
  for (int i = 0; i < kWingmanCount; ++i) EXPECT_EQ(apWingmanPilotsList[i], &aPilotEntriesList[i]);
  char date[16];
  std::snprintf(date, sizeof date, "%03d.%03d", pCurrentCampaignDate[1], pCurrentCampaignDate[0]);
  EXPECT_STREQ(date, "2654.110");
  char clock[8];
  std::snprintf(clock, sizeof clock, "%02d:%02d", pElapsedCampaignDatePtr[0], pElapsedCampaignDatePtr[1]);
  EXPECT_STREQ(clock, "06:00");
  EXPECT_EQ(stCampaignState.cSeries, 1);
  EXPECT_EQ(stCampaignState.acRibbons[0] + stCampaignState.acRibbons[1], 2);
  EXPECT_EQ(stCampaignState.acAceStatus[3], 1);
  EXPECT_EQ(aPilotEntriesList[3].nKills, 43);
  EXPECT_STREQ(aPilotEntriesList[1].szName, "VO.TERN");
  EXPECT_STREQ(aPilotEntriesList[7].szCallSign, "DOMRAX");
}

// The start-up has loaded the base campaign's smaller sections first; the second expansion's
// larger ones are read whole, and the base campaign's again after them.
TEST_F(CampaignStateTest, NewCampaignsOfEachDataSet) {
  LoadCampaignFile(0);
  ASSERT_EQ(nMissionCampaignInfoBytes, 90u * zv_fixtures::kBaseCampaignSeriesRecords);
  StartNewCampaign(2);
  EXPECT_EQ(bCampaignActive, 1);
  EXPECT_EQ(bCampaignStartupMode, 0);
  EXPECT_EQ(nCampaignDataSet, 2);
  EXPECT_EQ(stCampaignState.nDataSet, 2);
  EXPECT_STREQ(aPilotEntriesList[2].szName, "PRAVEK");
  EXPECT_STREQ(aPilotEntriesList[2].szCallSign, "VYKE");
  EXPECT_STREQ(aPilotEntriesList[5].szName, "FORTHALEN");
  EXPECT_EQ(aPilotEntriesList[5].nKills, 23);
  EXPECT_EQ(nMissionCampaignInfoBytes, 1170u);
  EXPECT_EQ(GetPacketByteSize(pConstellationDefinitionsPtr),
            32u * zv_fixtures::kExpansionCampaignBackdrops[1]);
  SeriesRecord record;
  ASSERT_EQ(GetCurrentSeriesRecord(&record), 1);
  EXPECT_EQ(record.cMissionCount, 4);
  EXPECT_EQ(GetSeriesRecord(13, &record), 1) << "the last of the 13 records";
  EXPECT_EQ(nQueuedCampaignIndex, -1);

  StartNewCampaign(0);
  EXPECT_EQ(nMissionCampaignInfoBytes, 90u * zv_fixtures::kBaseCampaignSeriesRecords);
  EXPECT_EQ(GetSeriesRecord(13, &record), 0) << "past the base campaign's table";
  EXPECT_EQ(nCampaignDataSet, 0);
  EXPECT_STREQ(aPilotEntriesList[2].szName, "ZHEV");
  EXPECT_STREQ(aPilotEntriesList[5].szName, "HOLLVIK");
}

TEST_F(CampaignStateTest, TheTemplateCarriesTheDevelopersSeriesToEveryNewCampaign) {
  stInitialCampaignState.cSeries = 3;
  stInitialCampaignState.cMission = 1;
  StartNewCampaign(0);
  EXPECT_EQ(stCampaignState.cSeries, 3);
  EXPECT_EQ(stCampaignState.cMission, 1);
  StartNewCampaign(0);
  EXPECT_EQ(stCampaignState.cSeries, 3);
  SeriesRecord record;
  EXPECT_EQ(GetCurrentSeriesRecord(&record), 0);  // series 3 has no record in the fixture
  EXPECT_EQ(GetSeriesRecord(2, &record), 1);
  EXPECT_EQ(record.cWonSeries, -1);
  EXPECT_EQ(GetSeriesRecord(14, &record), 0);
}

}  // namespace
