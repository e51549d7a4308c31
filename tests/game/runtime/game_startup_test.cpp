// The game's start-up pieces and its entry: the view-direction frames, the screen's row table,
// the exit statuses, the key-wait console and the start-up switches.
#include "game/runtime/game_startup.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/campaign_data.h"
#include "fixtures/input_events.h"
#include "fixtures/installation.h"
#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/campaign/game_entry.h"
#include "game/cockpit/cockpit.h"
#include "game/flight/mission_setup.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/input/joystick_input.h"
#include "game/input/mouse_cursor.h"
#include "game/render/frame_layer.h"
#include "game/render/modal_panel.h"
#include "game/render/palette_colours.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/debug_console.h"
#include "game/runtime/disk_prompt.h"
#include "game/runtime/event_manager.h"
#include "game/runtime/game_exit.h"
#include "game/runtime/install_table.h"
#include "game/runtime/packet_load.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

namespace {

// The table holds straight up at entry 0, then rows of twelve headings, 30 degrees apart, for
// elevations 60, 30, 0, -30 and -60, and straight down at entry 61. Entry 28 is therefore 25 + 3,
// the level row at heading 90.
TEST(DirectionFrames, RowsOfElevationAndHeading) {
  initialize_direction_view_frames();
  struct Case {
    int entry;
    FixedVector forward;
  };
  // Forward vectors: a heading turns toward -x (left, as the flight's yaw does), an elevation
  // toward +y.
  const Case cases[] = {
      {0, {0, 256, 0}},       // straight up
      {61, {0, -256, 0}},     // straight down
      {25, {0, 0, 256}},      // elevation 0, heading 0
      {1, {0, 222, 128}},     // elevation 60, heading 0
      {13, {0, 128, 222}},    // elevation 30, heading 0
      {28, {-256, 0, 0}},     // elevation 0, heading 90
  };
  for (const Case& c : cases) {
    const FixedVector f = aDirectionViewForwardVector[c.entry];
    // Components are in units of 256. Elevation 60 gives y = 256 x sin 60 = 221.7 and z = 256 x
    // cos 60 = 128; the tolerance of 2 takes up the rounding of the fixed-point sines.
    EXPECT_NEAR(f.x, c.forward.x, 2) << c.entry;
    EXPECT_NEAR(f.y, c.forward.y, 2) << c.entry;
    EXPECT_NEAR(f.z, c.forward.z, 2) << c.entry;
  }
  // Entry 60: elevation -60, heading 330 (below, and a little right of ahead).
  EXPECT_NEAR(aDirectionViewForwardVector[60].x, 64, 2);
  EXPECT_NEAR(aDirectionViewForwardVector[60].y, -222, 2);
  // Each frame stays orthonormal: up is perpendicular to forward.
  for (int n = 0; n < kDirectionViewFrameCount; ++n) {
    const FixedVector u = aDirectionViewUpVectorArray[n];
    const FixedVector f = aDirectionViewForwardVector[n];
    // Each product of two components carries the scale twice, so the sum is divided by 256 to
    // return to units where 256 is 1.0. The allowed 3 is about 0.012, for the rounding in both
    // vectors.
    EXPECT_NEAR((u.x * f.x + u.y * f.y + u.z * f.z) / 256, 0, 3) << n;
  }
}

// Initialising the screen viewport also has to fill the row table, which gives the byte offset of
// each row: row 199 starts at 199 x 320 = 63680.
TEST(ScreenView, RowTableStaysInsideTheFrame) {
  zv_fixtures::ScopedScreen screen;
  InitializeDIBScreenViewport(&stScreenView, 0);
  EXPECT_EQ(awScreenRowOffsets[1], 320);
  EXPECT_EQ(awScreenRowOffsets[199], 63680);
  // The two entries past the 200 rows pointed at 64,000 and 64,320, past the frame's bytes.
  for (int row = 0; row < kScreenRowOffsetCount; ++row) {
    // A whole row must fit from each offset. Row 199 ends at 63680 + 320 = 64000, exactly the
    // frame's end, which is why equality is allowed.
    EXPECT_LE(awScreenRowOffsets[row] + kScreenWidth, kScreenPixelBytes) << row;
  }
}

// The game's start-up on the synthetic DOS installation, in this process: what each step
// leaves behind.
TEST(GameStartup, LeavesGamedatCurrentAndTheScreenTextAndCampaignReady) {
  zv_fixtures::ScopedScreen screen;
  zv_fixtures::TempDir dir;
  const std::string root = zv_fixtures::WriteInstallation(dir, "zv", zv_fixtures::Edition::kDos);
  // Declared after dir and so destroyed before it: the hold on the current folder ends before the
  // temporary folder goes.
  zv_fixtures::ScopedCurrentDir inside(root);
  ASSERT_EQ(EnterGameDataFolder(), 1);
  // The install table is read while the data folder is current. The folder is then left again, so
  // that the start-up itself has to enter it, as the check on GAMEDAT below expects.
  LoadInstallDat();
  LeaveGameDataFolder();
  bCurrentRunningFromHardDiskFlag = 1;  // no disk prompts
  bCurrentExpandedMemoryAvail = 1;

  EXPECT_EQ(LoadTarvexFxDrivers(), 0);
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  EXPECT_EQ(std::filesystem::path(here).filename(), "GAMEDAT");
  // The available figure is 258000 below the start-up figure, 3838000 in all, while
  // nStartupFreeMemory keeps the full amount.
  EXPECT_EQ(nAvailableGameMemory, 4096000 - 258000);
  EXPECT_EQ(nStartupFreeMemory, 4096000);
  EXPECT_EQ(nMemoryConfig, 2);
  EXPECT_EQ(nFrameSkip, 1);
  EXPECT_EQ(bGraphicsActive, 1);
  EXPECT_EQ(nEventManagerActive, 1);
  EXPECT_EQ(pCurrentEventManagerPump, &PollJoystickButtonEvents);
  EXPECT_NE(pMouseCursorResource, nullptr);
  EXPECT_EQ(nInputDoubleClickInterval, 2);
  EXPECT_EQ(nMenuInputRepeatDelay, 6);
  // The default text context on the screen view is current; the HUD's is centred red on the
  // space view, with the same buffer.
  EXPECT_EQ(pCurTextContext, &stDefaultTxtContext);
  EXPECT_EQ(stDefaultTxtContext.pViewport, &stScreenView);
  EXPECT_EQ(stDefaultTxtContext.pFont, apTextFonts[1]);
  EXPECT_NE(apTextFonts[1], nullptr);
  EXPECT_EQ(stDefaultTxtContext.cForeground, cPrimaryTextColour);
  EXPECT_EQ(stDefaultTxtContext.cBackground, cBlackColour);
  EXPECT_EQ(stHudMessageTextContext.pViewport, &stSpaceBufferViewport);
  EXPECT_EQ(stHudMessageTextContext.pTextBuffer, szDefaultTxtBuf);
  EXPECT_EQ(stHudMessageTextContext.cAlignment, 2);
  EXPECT_EQ(stHudMessageTextContext.cForeground, cRedColour);
  EXPECT_EQ(stHudMessageTextContext.cBackground, 255);
  // The modal panel's source shares the screen's pixel memory instead of having a copy, so both
  // views see the same frame.
  EXPECT_EQ(stModalSrcViewport.pPixels, stScreenView.pPixels);
  // "game.pal" is the saved palette.
  bool lit = false;
  for (int i = 0; i < kPaletteEntries; ++i) {
    PaletteRgbWords live{};
    GetPaletteEntry(i, &live);
    EXPECT_EQ(awPaletteRgbWordsList[i].red, live.red) << i;
    EXPECT_EQ(awPaletteRgbWordsList[i].blue, live.blue) << i;
    lit = lit || live.red != 0;
  }
  EXPECT_TRUE(lit);
  // The base campaign's series table, whole.
  ASSERT_NE(pMissionCampaignInfo, nullptr);
  // A series record takes 90 bytes, so a table read only in part would show as a smaller byte
  // count.
  EXPECT_EQ(nMissionCampaignInfoBytes, 90u * zv_fixtures::kBaseCampaignSeriesRecords);
  EXPECT_NE(pConstellationDefinitionsPtr, nullptr);
  EXPECT_NEAR(aDirectionViewForwardVector[0].y, 256, 2);
  // The cockpit's shared shapes, down to the last portrait of the list.
  EXPECT_NE(pCurrentPilotHandShapePtr, nullptr);
  EXPECT_NE(apCommunicationPortraitShapesTable[7], nullptr);

  // Despite its name this call winds the game down: it switches the event manager off and makes
  // the installation folder current again.
  LogMemoryUsage();
  EXPECT_EQ(nEventManagerActive, 0);
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  EXPECT_EQ(std::filesystem::path(here).filename(), "zv");

  // The start-up leaves its results in globals that outlive this test. They are released and reset
  // here so that later tests in the same process start without its resources, pump or text
  // contexts.
  ReleasePacketHandle(pMissionCampaignInfo);
  ReleasePacketHandle(pConstellationDefinitionsPtr);
  pConstellationDefinitionsPtr = nullptr;
  ReleasePacketHandle(pMouseCursorResource);
  FreeShapeSet(aCockpitResourceDescriptors, kLoadFlagQuiet);
  pCurrentEventManagerPump = nullptr;
  stHudMessageTextContext = {};
  ResetShipShapes();
  ResetEventManager();
  ResetMouseCursor();
  ResetGameStartup();
  InitCampaignState();
  ReleaseInstallTable();
  // Left at 1, this would keep the disk prompts off for later tests in the same process.
  bCurrentRunningFromHardDiskFlag = 0;
}

TEST(MemoryStatus, DrawnOnlyWithItsSwitchAndLeavesTheTextContextsAsTheyWere) {
  zv_fixtures::ScopedScreen screen;
  apTextFonts[1] = zv_fixtures::LoadFont(zv_fixtures::BuildFontPacket(zv_fixtures::TypefaceFont(1, 1, 0, 255)));
  // The start-up does not run in this test, so the default context gets its viewport and text
  // buffer by hand before the font and colours are set.
  stDefaultTxtContext.pViewport = &stScreenView;
  stDefaultTxtContext.pTextBuffer = szDefaultTxtBuf;
  stDefaultTxtContext.pTextWrite = szDefaultTxtBuf;
  stDefaultTxtContext.nTextBufferSize = sizeof szDefaultTxtBuf;
  InitializeTextContextFromFont(&stDefaultTxtContext, 1, cPrimaryTextColour, cBlackColour);
  // A copy at another address, so that the pointer check at the end can tell the caller's context
  // from the default one.
  TextContext other = stDefaultTxtContext;
  pCurTextContext = &other;
  ClearViewport(&stScreenView, 0);
  const uint8_t* pixels = stScreenView.pPixels;
  // Counts the pixels in cViewportClearColour from row from to row to, both included. The screen
  // was just cleared to 0, so such pixels can only come from the status text.
  auto inkInRows = [pixels](int from, int to) {
    int ink = 0;
    for (int i = from * kScreenWidth; i < (to + 1) * kScreenWidth; ++i) ink += pixels[i] == cViewportClearColour;
    return ink;
  };

  nShowMemoryStatus = 0;
  // The result is 0 with the switch off or on, so only the pixels tell whether anything was drawn.
  EXPECT_EQ(ShowMemoryStatusDebug(), 0);
  EXPECT_EQ(inkInRows(0, 199), 0);

  nShowMemoryStatus = 1;
  EXPECT_EQ(ShowMemoryStatusDebug(), 0);
  EXPECT_GT(inkInRows(0, 7), 0);      // the start-up figure at the top
  EXPECT_GT(inkInRows(176, 183), 0);  // the near-memory line
  EXPECT_GT(inkInRows(184, 191), 0);  // the far-memory line
  // The three lines take eight rows each, and everything between the top one and the lower two has
  // to stay untouched.
  EXPECT_EQ(inkInRows(8, 175), 0);
  EXPECT_EQ(pCurTextContext, &other);
  EXPECT_EQ(stDefaultTxtContext.cForeground, cPrimaryTextColour);
  EXPECT_EQ(stDefaultTxtContext.pTextBuffer, szDefaultTxtBuf);
  ResetGameEntry();
}

using ExitDeathTest = ::testing::Test;

// EXPECT_EXIT runs each statement in a child process, so the exit does not end the test program.
// The patterns are anchored at both ends and so cover the whole of the error output, not just a
// part of it.
TEST(ExitDeathTest, FatalErrorsEndWithStatusOneAndTheirMessage) {
  EXPECT_EXIT(exit_squadron("qq mem push overflow"), ::testing::ExitedWithCode(1), "^qq mem push overflow\n$");
  EXPECT_EXIT(FatalErrorAndExit("Mission %d", 7), ::testing::ExitedWithCode(1), "^Mission 7\n$");
  const std::string longText(300, 'x');
  // The limit applies to the formatted text: 300 characters passed through %s come out as the
  // first 255, and the newline is still added after them.
  EXPECT_EXIT(FatalErrorAndExit("%s", longText.c_str()), ::testing::ExitedWithCode(1),
              "^" + std::string(255, 'x') + "\n$");
  // The game's normal end says nothing and succeeds.
  EXPECT_EXIT(QuitSquadron("You step out of the airlock and into..."), ::testing::ExitedWithCode(0), "^$");
}

// The folder is spelt GameDat here and GAMEDAT in the fixture installation; entering has to find
// either, and the current path keeps the spelling on disk.
TEST(GameDataFolder, TheExitRoutineGoesBackToTheInstallationFolder) {
  zv_fixtures::TempDir dir;
  dir.MakeDir("zv/GameDat");
  zv_fixtures::ScopedCurrentDir inside(dir.Join("zv"));
  char before[4096];
  // The starting path is taken from getcwd, not from dir, so that both sides of the comparisons
  // have symbolic links resolved in the same way.
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(EnterGameDataFolder(), 1);
  char now[4096];
  ASSERT_NE(getcwd(now, sizeof now), nullptr);
  EXPECT_EQ(std::string(now), std::string(before) + "/GameDat");
  LogMemoryUsage();
  ASSERT_NE(getcwd(now, sizeof now), nullptr);
  EXPECT_STREQ(now, before);
  LogMemoryUsage();  // a second time changes nothing (it does not climb further up)
  ASSERT_NE(getcwd(now, sizeof now), nullptr);
  EXPECT_STREQ(now, before);
  ResetGameStartup();
}

// The console is built on the window of input_, a member that exists before SetUp and until after
// TearDown, so the window outlasts the console. TearDown also runs after a test that has already
// destroyed the console, so destroying it twice must do no harm.
class KeyWaitConsole : public ::testing::Test {
 protected:
  void SetUp() override { CreateDebugOverlayConsole(nullptr, input_.window(), 60, 20); }
  void TearDown() override {
    DestroyGlobalDebugOverlayConsole();
    ClearDebugPauseFlags();
  }
  zv_fixtures::ScopedInput input_;
};

TEST_F(KeyWaitConsole, IsBuiltAsTheGameBuildsIt) {
  ASSERT_NE(pDebugOverlay, nullptr);
  EXPECT_EQ(nDebugOverlayConsoleCount, 1);
  EXPECT_EQ(pDebugOverlay->nColumns, 60);
  EXPECT_EQ(pDebugOverlay->nRows, 20);
  // The last cell, 60 x 20 - 1 = 1199, and the last row's dirty mark show that the whole grid was
  // filled and not just its start.
  EXPECT_EQ(pDebugOverlay->pGrid[60 * 20 - 1], ' ');
  EXPECT_EQ(pDebugOverlay->pDirtyRows[19], 1);
  EXPECT_EQ(pDebugOverlay->anSettings[1], 0x00FFFFFF);
  EXPECT_STREQ(pDebugOverlay->pSpinner, "-\\|/");
  DestroyGlobalDebugOverlayConsole();
  EXPECT_EQ(nDebugOverlayConsoleCount, 0);
  EXPECT_EQ(pDebugOverlay, nullptr);
}

TEST_F(KeyWaitConsole, AStoredKeyComesBackWithoutPumpingAndAReleasedKeyEndsTheWait) {
  // A key already stored is handed over at once; the unchanged pump count shows that no events
  // were handled for it.
  dwDebugOverlayKey = 'Q';
  const int32_t pumps = g_nSdlGamePumpCount;
  EXPECT_EQ(PumpMessagesDuringWait(), 'Q');
  // The stored key is used up by the wait. Otherwise the next wait would return 'Q' again instead
  // of the Return key's code, 13.
  EXPECT_EQ(dwDebugOverlayKey, 0);
  EXPECT_EQ(g_nSdlGamePumpCount, pumps);
  zv_fixtures::PushKey(SDL_SCANCODE_RETURN, true);
  zv_fixtures::PushKey(SDL_SCANCODE_RETURN, false);
  EXPECT_EQ(PumpMessagesDuringWait(), 13);
}

// With the window gone no key can arrive, so the wait has to end by itself; it answers 0x1B, the
// code of Escape.
TEST_F(KeyWaitConsole, AClosedWindowEndsTheWaitWithEscape) {
  bMainWindowAlive = 0;
  EXPECT_EQ(PumpMessagesDuringWait(), 0x1B);
}

TEST(GameSwitches, WordsInOrder) {
  // The state expected once all the words are read. The graphics column is compared with
  // bSlowSceneAnimation, which takes values up to 3 in spite of its prefix.
  struct Case {
    std::vector<const char*> words;
    int32_t vulnerable, collisions, frameRate;
    int8_t memory;
    int16_t navPoint, music, graphics;
    int32_t series, mission;
    bool single, demo;
    int32_t campaignActive;
  };
  // Words are read from left to right, and some count only after the exact word "Pelmak": "-k"
  // following it clears vulnerability, but "-k" before it does nothing. "s3" and "m1" after it
  // give series 3, mission 1 and an active campaign. Others, such as "-m", need no unlocking.
  // "aS7" sets navigation point 7, while "a7" selects music mode 2 instead.
  const Case cases[] = {
      {{"-k"}, 1, 1, 0, 0, -1, 4, 0, 1, 0, false, false, 0},
      {{"Pelmak", "-k"}, 0, 1, 0, 0, -1, 4, 0, 1, 0, false, false, 0},
      {{"-k", "Pelmak"}, 1, 1, 0, 0, -1, 4, 0, 1, 0, false, false, 0},
      {{"Pelmak", "?b", "-f"}, 1, 0, 1, 0, -1, 4, 0, 1, 0, false, false, 0},
      {{"-m"}, 1, 1, 0, 1, -1, 4, 0, 1, 0, false, false, 0},
      {{"aS7"}, 1, 1, 0, 0, 7, 4, 0, 1, 0, false, false, 0},
      {{"as7"}, 1, 1, 0, 0, 7, 4, 0, 1, 0, false, false, 0},
      {{"a7"}, 1, 1, 0, 0, -1, 2, 0, 1, 0, false, false, 0},
      {{"p"}, 1, 1, 0, 0, -1, 3, 0, 1, 0, false, false, 0},
      {{"R", "e"}, 1, 1, 0, 0, -1, 1, 1, 1, 0, false, false, 0},
      {{"t", "V"}, 1, 1, 0, 0, -1, 4, 0, 1, 0, false, false, 0},
      {{"T"}, 1, 1, 0, 0, -1, 4, 3, 1, 0, false, false, 0},
      {{"s3", "m1", "l"}, 1, 1, 0, 0, -1, 4, 0, 1, 0, false, false, 0},
      {{"Pelmak", "s3", "m1"}, 1, 1, 0, 0, -1, 4, 0, 3, 1, false, false, 1},
      {{"Pelmak", "l", "w2"}, 1, 1, 0, 0, -1, 4, 0, 1, 0, true, true, 0},
      {{"Pelmak", "m", "zzz"}, 1, 1, 0, 0, -1, 4, 0, 1, 0, false, false, 0},
      {{"pelmak", "-k"}, 1, 1, 0, 0, -1, 3, 0, 1, 0, false, false, 0},  // case matters: "p"
  };
  // The switches' globals at their start values, before each case and after the last.
  const auto resetSwitches = [] {
    // The unlock must not last beyond its row: "-k", "Pelmak" comes straight after "Pelmak", "-k"
    // and expects the player to stay vulnerable.
    nTarvexDevUnlock = 0;
    bPlayerVulnerable = 1;
    bPlayerCollisionResponse = 1;
    bShowFrameRate = 0;
    nShowMemoryStatus = 0;
    nStartNavPointOverride = -1;
    nMusicPlaybackMode = 4;
    bSlowSceneAnimation = 0;
    bCampaignActive = 0;
  };
  for (const Case& c : cases) {
    resetSwitches();
    // A new object for each row, so that series 1 and mission 0 are its own start values and not
    // left from the row before.
    GameSwitches switches;
    std::vector<char*> words;
    // The cast only gives the words the shape of a program's argument list. They still point at
    // string literals, so the reader must not write to them. There is no program name in front:
    // the first switch is at index 0.
    for (const char* w : c.words) words.push_back(const_cast<char*>(w));
    ReadGameSwitches(static_cast<int>(words.size()), words.data(), &switches);
    // Failures are labelled with the first two words at most, which is why each row needs at least
    // one word.
    const std::string what = std::string(c.words[0]) + (c.words.size() > 1 ? " " + std::string(c.words[1]) : "");
    EXPECT_EQ(bPlayerVulnerable, c.vulnerable) << what;
    EXPECT_EQ(bPlayerCollisionResponse, c.collisions) << what;
    EXPECT_EQ(bShowFrameRate, c.frameRate) << what;
    EXPECT_EQ(nShowMemoryStatus, c.memory) << what;
    EXPECT_EQ(nStartNavPointOverride, c.navPoint) << what;
    EXPECT_EQ(nMusicPlaybackMode, c.music) << what;
    EXPECT_EQ(bSlowSceneAnimation, c.graphics) << what;
    EXPECT_EQ(switches.series, c.series) << what;
    EXPECT_EQ(switches.mission, c.mission) << what;
    EXPECT_EQ(switches.singleMission, c.single) << what;
    EXPECT_EQ(switches.animationDemo, c.demo) << what;
    EXPECT_EQ(bCampaignActive, c.campaignActive) << what;
  }
  // The last row leaves its own settings behind, so the globals are put back once more for the
  // tests that follow.
  resetSwitches();
  ResetGameEntry();
}

}  // namespace
