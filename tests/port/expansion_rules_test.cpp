// The expansion rules: save names and files per campaign, the second expansion's files, ships,
// pilots and disguise, the check of an expansion's saved game and a pilot transfer.
#include "port/expansion_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "fixtures/campaign_data.h"
#include "fixtures/installation.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/campaign/saved_games.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/runtime/install_table.h"
#include "port/autosave.h"
#include "port/editions/data_editions.h"
#include "port/program_entry.h"

namespace {

using zv_fixtures::AsString;
using zv_fixtures::Edition;

// The launch choice lives in globals shared by every test in the program, so a test that sets one
// must zero them again or the next test would start in the wrong campaign.
void ResetLaunch() {
  nPilotTransferState = 0;
  bLaunchDw15 = 0;
  nLaunchCampaign = 0;
  nCampaignDataSet = 0;
}

TEST(ExpansionRules, SaveNamePerCampaign) {
  struct Case {
    int32_t transfer, dw15, campaign;
    bool dosData;
    const char* name;
  };
  // Columns are transfer state, dw15 flag, campaign and DOS data. Transfer state 1 gives
  // SAVEGAME.WLD even with the flag set, the flag gives HALBEK.WLD on both editions, and campaign
  // 2 without the flag gets TROMVEL.WLD only on DOS data.
  const Case cases[] = {
      {0, 0, 0, true, "SAVEGAME.WLD"},  {0, 0, 1, true, "SAVEGAME.WLD"},
      {0, 0, 2, true, "TROMVEL.WLD"},   {0, 0, 2, false, "SAVEGAME.WLD"},
      {0, 1, 2, true, "HALBEK.WLD"},    {0, 1, 2, false, "HALBEK.WLD"},
      {1, 1, 2, true, "SAVEGAME.WLD"},  {1, 0, 2, true, "SAVEGAME.WLD"},
      {2, 0, 2, true, "TROMVEL.WLD"},
  };
  zv_fixtures::TempDir dir;
  const std::string dos = zv_fixtures::WriteInstallation(dir, "dos", Edition::kDos);
  const std::string rerelease = zv_fixtures::WriteInstallation(dir, "rerelease", Edition::kReRelease);
  for (const Case& c : cases) {
    // The directory is changed first and the editions reset after it, so that the name is worked
    // out from this case's data and not from the previous one's.
    zv_fixtures::ScopedCurrentDir inside(c.dosData ? dos : rerelease);
    SdlResetDataEditions();
    nPilotTransferState = c.transfer;
    bLaunchDw15 = c.dw15;
    nLaunchCampaign = c.campaign;
    EXPECT_STREQ(SdlSaveGameFileName(), c.name)
        << c.transfer << " " << c.dw15 << " " << c.campaign << " " << c.dosData;
  }
  // By now the last case's directory has been left again, so no edition found in the temporary
  // installations carries over into later tests.
  SdlResetDataEditions();
  ResetLaunch();
}

TEST(ExpansionRules, SecondExpansionSlotsOfTheInstallTable) {
  DiskFileRecord table[80] = {};
  // A slot's own record has an id one above its index, so slot 72 holds 73 and slot 75 would hold
  // 76.
  for (int i = 72; i <= 75; ++i) {
    std::strcpy(table[i].szFileName, "OLD");
    table[i].bFileId = static_cast<uint8_t>(i + 1);
  }
  table[75].bFileId = 9;  // not the slot's own record: left alone
  bLaunchDw15 = 1;
  SdlSelectDw2Files(table);
  EXPECT_STREQ(table[72].szFileName, "MODULE.015");
  EXPECT_STREQ(table[73].szFileName, "BRIEFING.015");
  EXPECT_STREQ(table[74].szFileName, "CAMP.015");
  EXPECT_STREQ(table[75].szFileName, "OLD");
  // The second call runs on the names the first one wrote: CAMP.015 has to become CAMP.002, so the
  // choice must work from either set of names and not just from the initial one.
  bLaunchDw15 = 0;
  SdlSelectDw2Files(table);
  EXPECT_STREQ(table[72].szFileName, "MODULE.002");
  EXPECT_STREQ(table[74].szFileName, "CAMP.002");
  ResetLaunch();
}

TEST(ExpansionRules, SecondExpansionShipsGoInOnceAndComeOutWhole) {
  ResetObjectTypes();
  SdlResetExpansionRules();
  InitCampaignState();
  // Static, because the object type table keeps the address and not a copy of the numbers; the
  // later check compares pointers.
  static const int32_t kAnimation[4] = {1, 2, 3, 4};
  SetObjectTypeAnimTable(14, kAnimation);
  // Both records are copied after the animation table is set, so the byte comparison at the end
  // also covers that pointer.
  const ObjectTypeRecord record14 = aObjectTypeData[14];
  const ObjectTypeRecord record10 = aObjectTypeData[10];
  // The pointer is kept, not the text: at the end the very same string address must be back in the
  // ace list.
  const char* aceName = apszMazrukaiAceNames[2];

  nCampaignDataSet = 2;
  SdlSetCampaignShips();
  EXPECT_STREQ(GetObjectTypeName(14), "Thova");
  EXPECT_EQ(GetObjectTypeField(14, kOtClass), 12);
  EXPECT_EQ(GetObjectTypeField(14, kOtFuel), 200000);
  EXPECT_EQ(GetObjectTypeField(14, kOtAcceleration), 716);
  EXPECT_EQ(GetObjectTypeField(14, kOtSpinResistance), 1200);
  EXPECT_EQ(GetObjectTypeField(14, kOtMountCount), 6);
  EXPECT_EQ(GetObjectTypeFieldAt(14, kOtMountHardpoint, 1), 44);
  EXPECT_EQ(GetObjectTypeFieldAt(14, kOtMountState, 5), 1);
  // With six mounts the valid indexes are 0 to 5, so index 6 is the first one past the end and has
  // to read as zero.
  EXPECT_EQ(GetObjectTypeFieldAt(14, kOtMountType, 6), 0);
  EXPECT_EQ(GetObjectTypeFieldAt(14, kOtArmour, 3), 150);
  EXPECT_EQ(GetObjectTypeAnimTable(14), kAnimation);  // the kept pointer
  // Type 10 is altered as well as type 14, which is why both records were copied beforehand.
  EXPECT_EQ(GetObjectTypeFieldAt(10, kOtMountType, 2), 28);
  EXPECT_EQ(GetObjectTypeFieldAt(10, kOtMountHardpoint, 5), 58);
  EXPECT_STREQ(apszMazrukaiAceNames[2], "Vhessir");
  const ObjectTypeRecord active14 = aObjectTypeData[14];
  SdlSetCampaignShips();  // already in: nothing changes
  EXPECT_EQ(0, std::memcmp(&active14, &aObjectTypeData[14], sizeof active14));

  // Leaving data set 2 must undo the whole change. Had the repeated call above saved the altered
  // records as the originals, these comparisons would fail.
  nCampaignDataSet = 0;
  SdlSetCampaignShips();
  EXPECT_EQ(0, std::memcmp(&record14, &aObjectTypeData[14], sizeof record14));
  EXPECT_EQ(0, std::memcmp(&record10, &aObjectTypeData[10], sizeof record10));
  EXPECT_EQ(apszMazrukaiAceNames[2], aceName);
  ResetObjectTypes();
  ResetLaunch();
}

TEST(ExpansionRules, SecondExpansionPilots) {
  InitCampaignState();
  // A marker value: it must survive the call with 0, which writes names and call signs only, and
  // give way to 23 in the call with 1, which writes the numbers too.
  aPilotEntriesList[2].nKills = 99;
  SdlSetDw2Pilots(aPilotEntriesList, 0);  // a loaded game keeps its records' numbers
  EXPECT_STREQ(aPilotEntriesList[2].szName, "PRAVEK");
  EXPECT_STREQ(aPilotEntriesList[2].szCallSign, "VYKE");
  EXPECT_EQ(aPilotEntriesList[2].nKills, 99);
  SdlSetDw2Pilots(aPilotEntriesList, 1);
  EXPECT_STREQ(aPilotEntriesList[5].szName, "FORTHALEN");
  EXPECT_STREQ(aPilotEntriesList[5].szCallSign, "KARNASHE");
  EXPECT_EQ(aPilotEntriesList[2].nKills, 23);
  EXPECT_EQ(aPilotEntriesList[5].nRank, 2);
  EXPECT_EQ(aPilotEntriesList[5].nSorties, 18);
  EXPECT_STREQ(aPilotEntriesList[4].szName, "BELLORIAN");
  InitCampaignState();
}

TEST(ExpansionRules, DisguiseHoldsUntilTheDisguisedShipFightsTheEnemy) {
  InitCampaignState();
  ResetMissionRecords();
  SdlResetExpansionRules();
  nCampaignDataSet = 2;
  // The mission's player ship is entry 4, and that entry is given object type 10 before a disguise
  // is asked for.
  stCurrentMissionHeader.asWords[kHeaderPlayerShip] = 4;
  SetMissionShipField(&aMissionShips[4], kMsObjectType, 0, 10);
  EXPECT_EQ(SdlDw2StartDisguise(3, 4, 1), 0);  // not the same nav point
  EXPECT_EQ(SdlDw2StartDisguise(3, 3, 0), 0);  // no flag
  EXPECT_EQ(SdlDw2StartDisguise(3, 3, 2), 1);
  EXPECT_EQ(SdlDw2Disguised(), 1);

  // Object 0 is the disguised ship, object 1 an enemy and object 2 a friend. In the overlook calls
  // the onlooker comes first and the ship looked at second.
  aeObjectTypeList[0] = 10;
  aeShipSide[0] = kSidePlayer;
  aeShipSide[1] = kSideEnemy;
  aeShipSide[2] = kSidePlayer;
  EXPECT_EQ(SdlDw2Overlooks(1, 0), 1);
  EXPECT_EQ(SdlDw2Overlooks(2, 0), 0);  // an own-side ship sees it
  SdlDw2DisguiseHit(2, 0);              // a hit among friends changes nothing
  EXPECT_EQ(SdlDw2Disguised(), 1);
  // Object 0 and an enemy are now the two parties, which ends the disguise, so the enemy that
  // overlooked it before no longer does.
  SdlDw2DisguiseHit(0, 1);
  EXPECT_EQ(SdlDw2Disguised(), 0);
  EXPECT_EQ(SdlDw2Overlooks(1, 0), 0);

  nCampaignDataSet = 0;  // the base game has no disguise
  EXPECT_EQ(SdlDw2StartDisguise(3, 3, 2), 0);
  aeObjectTypeList[0] = 0;
  aeShipSide[1] = aeShipSide[2] = 0;
  ResetMissionRecords();
  ResetLaunch();
}

// An installation with both expansions, entered in its GAMEDAT with the table loaded.
class ExpansionInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLaunch();
    SdlResetDataEditions();
    SdlResetAutosaveState();
    InitCampaignState();
    root_ = zv_fixtures::WriteInstallation(dir_, "zv", Edition::kReRelease, {1, 2});
    // The directory must be entered before the install table is loaded. The guard sits behind a
    // pointer because its path is known only once the installation has been written.
    inside_ = std::make_unique<zv_fixtures::ScopedCurrentDir>(root_ + "/GAMEDAT");
    LoadInstallDat();
  }
  void TearDown() override {
    // The temporary directory is left first, since it is removed with the fixture's members after
    // this method returns.
    inside_.reset();
    ReleaseInstallTable();
    SdlResetDataEditions();
    SdlResetAutosaveState();
    InitCampaignState();
    ResetLaunch();
  }

  zv_fixtures::TempDir dir_;
  std::string root_;
  std::unique_ptr<zv_fixtures::ScopedCurrentDir> inside_;
};

TEST_F(ExpansionInstall, ExpansionSavesAreCheckedAgainstTheirSeriesTable) {
  struct Case {
    const char* what;
    int16_t dataSet;
    int8_t series, mission, history;
    int32_t shipType;
    int valid;
  };
  // Missions count from 0: series 1 of the first expansion accepts 3 and refuses 4, so it has
  // four. A history of 7 passes and 8 fails, and ship 10 and series 9 pass only with data set 2.
  const Case cases[] = {
      {"first expansion", 1, 1, 3, 0, 2, 1},
      {"second expansion in series 9", 2, 9, 0, 0, 0, 1},
      {"a negative mission", 2, 9, -1, 0, 0, 0},
      {"mission past the series' count", 1, 1, 4, 0, 0, 0},
      {"series 2 has one mission", 2, 2, 0, 7, 10, 1},
      {"first expansion in series 9", 1, 9, 0, 0, 0, 0},
      {"ship 10 outside the second expansion", 1, 1, 0, 0, 10, 0},
      {"history of eight", 2, 1, 0, 8, 0, 0},
      {"series 0", 2, 0, 0, 0, 0, 0},
      {"the base game", 0, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy of the initial state, so only the five fields set below
    // can decide the result.
    CampaignState state = stInitialCampaignState;
    state.nDataSet = c.dataSet;
    state.cSeries = c.series;
    state.cMission = c.mission;
    state.cHistoryCount = c.history;
    state.nShipType = c.shipType;
    EXPECT_EQ(SdlValidateExpansionSave(&state), c.valid) << c.what;
  }
}

TEST_F(ExpansionInstall, ASecondExpansionSlotAlwaysLoadsItsTwoWingmen) {
  std::string slot = AsString(zv_fixtures::SaveSlotInUse("dw2", 1, 0, 2, "MARK"));
  for (int entry : {2, 5}) {
    // Pilot records start at byte 18 of the slot and take 38 bytes each, so entry 2 begins at 94
    // and entry 5 at 208.
    const size_t at = 18 + 38 * static_cast<size_t>(entry);
    // The explicit length of 14 keeps the zero bytes, which a plain literal would lose; a shorter
    // replacement would shift everything after it in the slot.
    slot.replace(at, 14, std::string("STORED\0\0\0\0\0\0\0\0", 14));
    slot.replace(at + 14, 14, std::string("OTHER\0\0\0\0\0\0\0\0\0", 14));
    slot[at + 30] = 4;   // rank
    slot[at + 34] = 77;  // kills
  }
  std::string file = AsString(zv_fixtures::EmptySaveFile());
  file.replace(0, 828, slot);
  dir_.WriteFile("zv/GAMEDAT/SAVEGAME.WLD", file);
  SaveGameRecord loaded;
  ASSERT_EQ(LoadGame(0, &loaded), 1);
  EXPECT_STREQ(loaded.aPilots[2].szName, "PRAVEK");
  EXPECT_STREQ(loaded.aPilots[2].szCallSign, "VYKE");
  EXPECT_STREQ(loaded.aPilots[5].szName, "FORTHALEN");
  EXPECT_STREQ(loaded.aPilots[5].szCallSign, "KARNASHE");
  for (int entry : {2, 5}) {
    EXPECT_EQ(loaded.aPilots[entry].nRank, 4) << entry;  // the numbers are the slot's own
    EXPECT_EQ(loaded.aPilots[entry].nKills, 77) << entry;
  }
  // Entry 0 is the player's own record, and its stored name must not be replaced along with the
  // wingmen's.
  EXPECT_STREQ(loaded.aPilots[0].szName, "MARK");
}

TEST_F(ExpansionInstall, PilotTransferCarriesTheBasePilotIntoAnExpansion) {
  std::string file = AsString(zv_fixtures::EmptySaveFile());
  std::string base = AsString(zv_fixtures::SaveSlotInUse("veteran", 5, 2, 0, "VETERAN"));
  // Byte 364 is the first medal count and the ribbons start at 369, so the next line sets ribbon
  // 6. Both are looked for in the new campaign below.
  base[364] = 3;  // three Bronze Stars
  base[369 + 6] = 1;
  // Slots are 828 bytes apart and count from 0, so the veteran's game goes in at byte 1656 as slot
  // 2 and the other game at 2484 as slot 3.
  file.replace(2 * 828, 828, base);
  file.replace(3 * 828, 828, AsString(zv_fixtures::SaveSlotInUse("dw2", 1, 0, 2, "LATER")));
  dir_.WriteFile("zv/GAMEDAT/SAVEGAME.WLD", file);
  // Autosaving has to be on before the transfer, because the transfer itself writes the save that
  // is loaded at the end.
  SdlConfigureAutosave(1);

  nLaunchCampaign = 2;
  nPilotTransferState = 1;  // the base game's file is read
  EXPECT_EQ(SdlTransferPilot(3, 2), 0);  // already a second-expansion game
  // The refusal just before must leave the transfer state usable, as this second attempt follows
  // without setting it again.
  EXPECT_EQ(SdlTransferPilot(2, 2), 1);
  EXPECT_EQ(nPilotTransferState, 2);
  EXPECT_EQ(nCampaignDataSet, 2);
  EXPECT_EQ(stCampaignState.nDataSet, 2);
  EXPECT_EQ(stCampaignState.cSeries, 1);  // a new campaign, with the veteran's decorations
  EXPECT_EQ(stCampaignState.acMedals[0], 3);
  EXPECT_EQ(stCampaignState.acRibbons[6], 1);
  EXPECT_STREQ(aPilotEntriesList[0].szName, "VETERAN");
  EXPECT_STREQ(aPilotEntriesList[2].szName, "PRAVEK");
  EXPECT_EQ(bCampaignActive, 1);
  // The player pointer must lead into the live pilot list, not into the record that was loaded for
  // the transfer.
  EXPECT_EQ(stCampaignState.pPlayer, &aPilotEntriesList[8]);
  EXPECT_EQ(nMissionCampaignInfoBytes, 1170u);

  // The transferred campaign was autosaved at once into the second expansion's file.
  SaveGameRecord saved;
  ASSERT_EQ(LoadGame(7, &saved), 1);
  EXPECT_STREQ(saved.szName, "autosave");
  EXPECT_EQ(saved.stState.nDataSet, 2);
  EXPECT_STREQ(saved.aPilots[0].szName, "VETERAN");
}

}  // namespace
