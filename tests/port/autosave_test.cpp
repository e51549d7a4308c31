// The autosave into slot 8 and the retry of a lost mission: the question before another game's
// autosave is replaced, a refusal, a failed write, the rights a loaded game brings, and the
// retry offer with its checkpoint.
#include "port/autosave.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixtures/campaign_data.h"
#include "fixtures/file_limits.h"
#include "fixtures/input_events.h"
#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_step.h"
#include "game/campaign/saved_games.h"
#include "game/flight/space_flight.h"
#include "game/render/modal_panel.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/debug_console.h"
#include "game/runtime/event_manager.h"
#include "port/program_entry.h"

namespace {

using zv_fixtures::AsString;
using zv_fixtures::PushKey;
using zv_fixtures::ScriptedPump;

class Autosave : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlResetAutosaveState();
    InitCampaignState();
    ResetCampaignStepFlags();
    nPilotTransferState = 0;
    nLaunchCampaign = 0;
    bLaunchDw15 = 0;
    nTrainSimActive = 0;
    nEventManagerActive = 1;
    zv_fixtures::UseModalPanelFont(zv_fixtures::TypefaceFont(1, 1, 0, 255));
    SdlConfigureAutosave(1);
    bCampaignActive = 1;
  }
  void TearDown() override {
    nEventManagerActive = 0;
    SdlResetAutosaveState();
    InitCampaignState();
  }

  std::string Save() const { return zv_fixtures::ReadWholeFile(dir_.Join("SAVEGAME.WLD")); }
  std::string Slot8() const { return Save().substr(5796, 828); }
  void WriteWithSlot8InUse() const {
    std::string file = AsString(zv_fixtures::EmptySaveFile());
    file.replace(5796, 828, AsString(zv_fixtures::SaveSlotInUse("autosave", 2, 1, 0, "OTHER")));
    dir_.WriteFile("SAVEGAME.WLD", file);
  }
  // Runs the autosave while the pump answers the question with key (0: no question expected).
  int AutosaveAnswering(SDL_Scancode key) {
    ScriptedPump pump({[key] {
      if (key != SDL_SCANCODE_UNKNOWN) PushKey(key, true);
    }});
    SdlAutosaveCampaign();
    return pump.Count();
  }

  zv_fixtures::ScopedInput input_;
  zv_fixtures::TempDir dir_;
  zv_fixtures::ScopedCurrentDir inside_{dir_.path()};
};

TEST_F(Autosave, EmptySlotIsSavedWithoutAQuestionAndSoIsEveryStepAfter) {
  EXPECT_EQ(AutosaveAnswering(SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(Save().size(), 6624u);  // created, as it did not exist
  EXPECT_EQ(Slot8().substr(0, 9), std::string("autosave\0", 9));
  EXPECT_EQ(autosavePermission, 1);
  stCampaignState.cSeries = 5;
  EXPECT_EQ(AutosaveAnswering(SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(Slot8()[382], 5);
}

TEST_F(Autosave, AnotherGamesAutosaveIsReplacedOnlyAfterYes) {
  WriteWithSlot8InUse();
  EXPECT_GT(AutosaveAnswering(SDL_SCANCODE_N), 0);
  EXPECT_EQ(autosavePermission, -1);
  EXPECT_EQ(Slot8().substr(18, 5), "OTHER");
  EXPECT_EQ(pModalTextPanel, nullptr);
  // Off until the next reset: no question, no save.
  EXPECT_EQ(AutosaveAnswering(SDL_SCANCODE_Y), 0);
  EXPECT_EQ(Slot8().substr(18, 5), "OTHER");

  SdlResetAutosave();
  EXPECT_GT(AutosaveAnswering(SDL_SCANCODE_Y), 0);
  EXPECT_EQ(autosavePermission, 1);
  EXPECT_EQ(Slot8().substr(18, 7), std::string("ORVESK\0", 7));
  EXPECT_EQ(AutosaveAnswering(SDL_SCANCODE_UNKNOWN), 0);  // later steps save silently
}

TEST_F(Autosave, LoadedGamesDecideWhetherToAsk) {
  WriteWithSlot8InUse();
  SdlResumeAutosave(1);  // slot 8 named "autosave" was loaded
  EXPECT_EQ(AutosaveAnswering(SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(autosavePermission, 1);

  WriteWithSlot8InUse();
  SdlResumeAutosave(0);  // slot 3 was loaded
  EXPECT_GT(AutosaveAnswering(SDL_SCANCODE_N), 0);
  SdlResumeAutosave(1);  // a refusal holds until the reset
  EXPECT_EQ(autosavePermission, -1);
}

TEST_F(Autosave, WrongLengthFailsWithItsLineAndTurnsAutosaveOff) {
  dir_.WriteFile("SAVEGAME.WLD", std::string(6000, '\0'));
  testing::internal::CaptureStderr();
  SdlAutosaveCampaign();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot autosave to slot 8 in SAVEGAME.WLD.\n");
  EXPECT_EQ(autosavePermission, -1);
  EXPECT_EQ(Save().size(), 6000u);  // the user's file is left as it was
}

TEST_F(Autosave, AFailedWriteIsReportedTurnsAutosaveOffAndKeepsTheFile) {
  CreateEmptySaveGameFile();
  // The old file cannot be kept beside the new one (a folder has its backup's name), so the
  // write is refused.
  std::filesystem::create_directory(dir_.Join("SAVEGAME.WLD.bak"));
  testing::internal::CaptureStderr();
  SdlAutosaveCampaign();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot autosave to slot 8 in SAVEGAME.WLD.\n");
  EXPECT_EQ(autosavePermission, -1);
  EXPECT_EQ(Save(), AsString(zv_fixtures::EmptySaveFile()));
  // Reported once: later steps of the game neither try nor report.
  std::filesystem::remove(dir_.Join("SAVEGAME.WLD.bak"));
  testing::internal::CaptureStderr();
  SdlAutosaveCampaign();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Save(), AsString(zv_fixtures::EmptySaveFile()));
}

TEST_F(Autosave, AWritableSaveInAReadOnlyFolderIsStillAutosaved) {
  CreateEmptySaveGameFile();
  const zv_fixtures::ScopedPermissionChecks checks;
  if (!checks.active()) GTEST_SKIP() << "root's permission override cannot be dropped here";
  const zv_fixtures::ScopedReadOnlyFolder locked(dir_.path());
  ASSERT_TRUE(locked.RefusesNewFiles());
  testing::internal::CaptureStderr();
  EXPECT_EQ(AutosaveAnswering(SDL_SCANCODE_UNKNOWN), 0);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors.find("Cannot autosave"), std::string::npos) << errors;
  EXPECT_NE(errors.find("No backup of"), std::string::npos) << errors;
  EXPECT_EQ(autosavePermission, 1);
  EXPECT_EQ(Slot8().substr(0, 9), std::string("autosave\0", 9));
  EXPECT_EQ(Save().substr(0, 5796), AsString(zv_fixtures::EmptySaveFile()).substr(0, 5796));
}

TEST_F(Autosave, NothingIsSavedOutsideARunningCampaign) {
  struct Case {
    const char* what;
    int32_t enabled, active, simulator;
    int8_t series;
  };
  const Case cases[] = {
      {"autosave off", 0, 1, 0, 1},
      {"no campaign", 1, 0, 0, 1},
      {"in the simulator", 1, 1, 1, 1},
      {"the campaign is over", 1, 1, 0, -1},
  };
  for (const Case& c : cases) {
    SdlConfigureAutosave(c.enabled);
    bCampaignActive = c.active;
    nTrainSimActive = c.simulator;
    stCampaignState.cSeries = c.series;
    SdlAutosaveCampaign();
    EXPECT_FALSE(std::filesystem::exists(dir_.Join("SAVEGAME.WLD"))) << c.what;
  }
  nTrainSimActive = 0;
}

TEST_F(Autosave, RetryRestoresTheCheckpointAndEscapeKeepsIt) {
  stCampaignState.cSeries = 2;
  stCampaignState.nPromotionPoints = 3;
  SdlCaptureMissionCheckpoint();
  ASSERT_EQ(missionCheckpointValid, 1);
  stCampaignState.nPromotionPoints = 0;
  std::snprintf(aPilotEntriesList[0].szName, kPilotNameSize, "CHANGED");
  nPendingMedalIndex = 2;
  nArcadeState = kFlightKilled;

  // The prompt runs without the game's pump, and presenting the panel takes what SDL's queue
  // holds into the game's queue, which the prompt then flushes; the key-wait console keeps the
  // last key released through that, so the keys wait on SDL's queue beforehand.
  nEventManagerActive = 0;
  CreateDebugOverlayConsole(nullptr, input_.window(), 60, 20);
  PushKey(SDL_SCANCODE_ESCAPE, true);
  PushKey(SDL_SCANCODE_ESCAPE, false);
  EXPECT_EQ(SdlRetryMission(), 0);
  EXPECT_EQ(missionCheckpointValid, 1);
  EXPECT_EQ(stCampaignState.nPromotionPoints, 0);
  EXPECT_EQ(pModalTextPanel, nullptr);

  PushKey(SDL_SCANCODE_RETURN, true);
  PushKey(SDL_SCANCODE_RETURN, false);
  EXPECT_EQ(SdlRetryMission(), 1);
  DestroyGlobalDebugOverlayConsole();
  EXPECT_EQ(stCampaignState.nPromotionPoints, 3);
  EXPECT_STREQ(aPilotEntriesList[0].szName, "ORVESK");
  EXPECT_EQ(stCampaignState.pPlayer, &aPilotEntriesList[kPlayerRosterEntry]);
  EXPECT_EQ(nPendingMedalIndex, -1);
  EXPECT_EQ(nArcadeState, 0);
}

TEST_F(Autosave, NoCheckpointInTheSimulatorOrBeforeTheFirstSeries) {
  nTrainSimActive = 1;
  SdlCaptureMissionCheckpoint();
  EXPECT_EQ(missionCheckpointValid, 0);
  EXPECT_EQ(SdlRetryMission(), 0);
  nTrainSimActive = 0;
  stCampaignState.cSeries = 0;
  SdlCaptureMissionCheckpoint();
  EXPECT_EQ(missionCheckpointValid, 0);
  stCampaignState.cSeries = 1;
  SdlCaptureMissionCheckpoint();
  SdlResetAutosave();
  EXPECT_EQ(missionCheckpointValid, 0);
}

}  // namespace
