// The title inside a test: the menu's entries and regions with and without a saved game, its
// keys and clicks, the logo's sizes, and the endings played on the same stage until Escape.
#include "game/scenes/title.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "fixtures/campaign_data.h"
#include "fixtures/input_events.h"
#include "fixtures/scene_data.h"
#include "fixtures/scene_stage.h"
#include "fixtures/virtual_joysticks.h"
#include "game/ai/autopilot.h"
#include "game/campaign/saved_games.h"
#include "game/flight/camera.h"
#include "game/flight/object_world.h"
#include "game/flight/screen_services.h"
#include "game/input/joystick_input.h"
#include "game/input/mouse_cursor.h"
#include "game/render/viewport.h"
#include "game/scenes/endings.h"
#include "game/scenes/scene_director.h"
#include "game/scenes/scripted_views.h"
#include "port/input/event_pump.h"
#include "port/input/joystick_flight.h"

namespace {

class Title : public ::testing::Test {
 protected:
  void SaveAGame() {
    zv_fixtures::Bytes file = zv_fixtures::EmptySaveFile();
    const zv_fixtures::Bytes slot = zv_fixtures::SaveSlotInUse("kept", 1, 2, 0, "MARK");
    std::copy(slot.begin(), slot.end(), file.begin() + 828);
    stage_.dir().WriteFile("zv/GAMEDAT/SAVEGAME.WLD", zv_fixtures::AsString(file));
  }
  // The title with the escape flag set skips its opening and shows the menu at once.
  int16_t Menu() {
    bEscapePressedFlag = 1;
    return Title_Sequence();
  }
  void Press(SDL_Scancode key) {
    zv_fixtures::PushKey(key, true);
    zv_fixtures::PushKey(key, false);
  }

  zv_fixtures::SceneStage stage_;
};

TEST_F(Title, TheMenuOffersToContinueOnlyWithASavedGame) {
  RLEShape* menu = LoadSceneShape(9, 4);
  BuildTitleMenu(menu);
  EXPECT_EQ(asTitleMenuValues[0], 0);
  EXPECT_EQ(asTitleMenuValues[1], -1);
  EXPECT_EQ(aTitleMenuRegions[0].nKind, 1);
  EXPECT_EQ(aTitleMenuRegions[0].left, 49);
  EXPECT_EQ(aTitleMenuRegions[0].top, 48);
  EXPECT_EQ(aTitleMenuRegions[0].right, 49 + 221);
  EXPECT_EQ(aTitleMenuRegions[0].bottom, 48 + 35);
  EXPECT_EQ(aTitleMenuRegions[1].nKind, -1) << "the absent entry ends the regions";
  SaveAGame();
  BuildTitleMenu(menu);
  EXPECT_EQ(asTitleMenuValues[1], 1);
  EXPECT_EQ(aTitleMenuRegions[1].nKind, 1);
  EXPECT_EQ(aTitleMenuRegions[1].top, 91);
  EXPECT_EQ(aTitleMenuRegions[2].nKind, -1);
  FreeSceneShape(&menu);
}

TEST_F(Title, KeysAndClicksChooseTheEntries) {
  // Without a saved game C does nothing, and Enter finds no entry under the pointer at
  // (160, 100); S starts a new campaign.
  Press(SDL_SCANCODE_C);
  Press(SDL_SCANCODE_RETURN);
  Press(SDL_SCANCODE_J);
  Press(SDL_SCANCODE_S);
  EXPECT_EQ(Menu(), kTitleNewCampaign);
  SaveAGame();
  Press(SDL_SCANCODE_C);
  EXPECT_EQ(Menu(), kTitleContinue);
  Press(SDL_SCANCODE_RETURN);
  EXPECT_EQ(Menu(), kTitleContinue) << "the pointer starts over the continue entry";
  // A click in the first entry (window coordinates, twice the game's).
  zv_fixtures::PushButton(SDL_BUTTON_LEFT, true, 2 * 60, 2 * 60);
  zv_fixtures::PushButton(SDL_BUTTON_LEFT, false, 2 * 60, 2 * 60);
  EXPECT_EQ(Menu(), kTitleNewCampaign);
  EXPECT_EQ(bEscapePressedFlag, 0);
}

// A player with only a joystick: the pointer starts over the continue entry, the stick pushes
// it up onto the new campaign's entry and the button chooses that.
TEST_F(Title, AJoystickMovesThePointerAndClicks) {
  zv_fixtures::ScopedJoysticks joysticks;
  zv_fixtures::VirtualDevice stick = zv_fixtures::VirtualDevice::Stick(2, 2, 0);
  const int32_t band = SdlGetJoystickDeadZoneSteps();
  ASSERT_EQ(LoadJoystickCalibrationFile(9, 9, band, band), 1);
  SaveAGame();
  // Up until the pointer is over the first entry (rows 48-83), then a press and a release; a
  // pointer that never gets there is clicked where it stands after a while.
  int updates = 0;
  bool pressed = false;
  stick.OnUpdate([&] {
    const bool there = stMouseCursorState.y <= 75 || ++updates > 3000;
    stick.SetAxis(1, there ? 0 : -32768);
    stick.SetButton(0, there && !pressed);
    if (there && stMouseCursorState.cPrimaryButton != 0) pressed = true;
  });
  EXPECT_EQ(Menu(), kTitleNewCampaign);
  EXPECT_LE(stMouseCursorState.y, 83);
  EXPECT_GE(stMouseCursorState.y, 48);
  stick.OnUpdate(nullptr);
}

TEST_F(Title, TheLogoGrowsToItsFullSize) {
  bViewBufferEnabled = 1;
  SetSpaceViewBufferSize(320, 200);
  initialize_view_buffer();
  pTitleShape = LoadSceneShape(9, 0);
  auto width = [](int32_t size) {
    ClearViewport(&stSpaceBufferViewport, 0);
    DrawTitleLogo(size, 94);
    int count = 0;
    for (int x = 0; x < 320; ++x) count += GetViewportPixel(&stSpaceBufferViewport, x, 94) != 0;
    return count;
  };
  // At scale 256 the middle (80 columns, hot spot at 40) covers 120-199 around x 160; the left
  // part ends at its left - 1 = 119 and covers 60-119, the right part starts at its right, 199,
  // and covers 199-258: 199 columns in all.
  EXPECT_EQ(width(16), 199) << "scale 256";
  EXPECT_LE(width(200), 16) << "scale 20";
  EXPECT_EQ(width(10), 0) << "nothing below size 11";
  FreeSceneShape(&pTitleShape);
  free_viewport(&stSpaceBufferViewport);
  bViewBufferEnabled = 0;
}

// The endings and the opening on the stage: Escape (or a key) ends each, which leaves no
// scripted view, no scripted flight and no 3-D world behind.
TEST_F(Title, ScenesEndedByThePlayerLeaveNothingBehind) {
  struct Case {
    const char* what;
    void (*play)();
  };
  const Case cases[] = {
      {"the victory", ShowCampaignVictorySequence},
      {"the carrier's escape", ShowArdentGaleEscapeScene},
      {"the end, won", [] { ShowTheEndScreen(1); }},
  };
  for (const Case& c : cases) {
    zv_fixtures::PushKey(SDL_SCANCODE_ESCAPE, true);
    zv_fixtures::PushKey(SDL_SCANCODE_ESCAPE, false);
    c.play();
    EXPECT_EQ(bScriptedView, 0) << c.what;
    EXPECT_EQ(nCannedSceneMode, 0) << c.what;
    EXPECT_EQ(bKelvraObjectsActive, 0) << c.what;
    EXPECT_EQ(bEscapePressedFlag, 0) << c.what;
    EXPECT_EQ(pFireworkShape, nullptr) << c.what;
    EXPECT_EQ(stSceneBuffer.pPixels, nullptr) << c.what;
  }
}

// Escape during the caption ends the opening and the menu follows; the player then keeps
// pressing S (from another thread, until the title returns) to start a campaign.
TEST_F(Title, EscapeDuringTheCaptionGoesStraightToTheMenu) {
  zv_fixtures::PushKey(SDL_SCANCODE_ESCAPE, true);
  zv_fixtures::PushKey(SDL_SCANCODE_ESCAPE, false);
  std::atomic<bool> chosen{false};
  std::thread player([&chosen] {
    while (!chosen) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      zv_fixtures::PushKey(SDL_SCANCODE_S, true);
      zv_fixtures::PushKey(SDL_SCANCODE_S, false);
    }
  });
  bEscapePressedFlag = 0;
  const int16_t choice = Title_Sequence();
  chosen = true;
  player.join();
  EXPECT_EQ(choice, kTitleNewCampaign);
  EXPECT_EQ(bKelvraObjectsActive, 0) << "the opening's world is gone";
  EXPECT_EQ(bIntroSceneResourcesActive, 1);
  EXPECT_EQ(bIntroSecondaryScene, 0);
  EXPECT_EQ(pTitleShape, nullptr);
}

}  // namespace
