// The flight pointer on a real X server (run by GlRendererXvfb's child, like the suites on
// Mesa): the game window shown and focused, so that re-centring the pointer really warps it and
// the X server answers with a motion. Flown with the keyboard only, the pointer stays hidden and
// the arrow keys keep steering; a motion of the player's own still brings the pointer up.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/input_events.h"
#include "fixtures/installation.h"
#include "fixtures/scripted_flight.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/rooms/scramble.h"
#include "game/runtime/install_table.h"
#include "gl_test_support.h"

namespace {

void Tap(SDL_Scancode key) {
  zv_fixtures::PushKey(key, true);
  zv_fixtures::PushKey(key, false);
}

// The window shown and given the keyboard's focus by the X server (which it does as soon as the
// window is mapped under the pointer), as a player's window has it.
bool ShowAndFocus(SDL_Window* window) {
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  for (int pumps = 0; pumps < 5000 && SDL_GetKeyboardFocus() != window; ++pumps) {
    SDL_PumpEvents();
    SDL_Delay(1);
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  return SDL_GetKeyboardFocus() == window;
}

// T puts the right VDU on the target display, N back on the navigation display, which re-centres
// the pointer; Right is then held for five frames. A (the autopilot) ends with the same
// re-centring. At frame 22 the player moves the mouse.
TEST(PointerOnMesa, ReCentringThePointerForTheKeyboardLeavesItHiddenAndTheKeysSteering) {
  SKIP_UNLESS_ON_MESA();
  zv_fixtures::ScopedInput input;
  ASSERT_TRUE(ShowAndFocus(input.window())) << "the X server gave the window no focus";
  zv_fixtures::TempDir dir;
  const std::string gamedat = zv_fixtures::WriteFlightInstallation(
      dir, "zv", {{4, zv_fixtures::PatrolMission()}}, {1, 2, 8, 29});
  zv_fixtures::ScopedCurrentDir here(gamedat);
  LoadInstallDat();
  struct Cleanup {
    ~Cleanup() {
      free_Kelvra();
      zv_fixtures::ResetFlightKernel();
      ReleaseInstallTable();
    }
  } cleanup;
  zv_fixtures::ResetFlightKernel(5);
  *CampaignShipType() = 1;
  ASSERT_EQ(init_mission(1, 0), 0);
  LaunchPlayerShip();

  std::vector<int> shown;
  int rightVdu = -1;
  int16_t yaw = -1;
  const int32_t result = zv_fixtures::FlyScripted([&](int frame) {
    shown.push_back(bMouseCursorVisible);
    if (frame == 3) Tap(SDL_SCANCODE_T);
    if (frame == 5) Tap(SDL_SCANCODE_N);
    if (frame == 7) rightVdu = get_mode(1);
    if (frame == 8) zv_fixtures::PushKey(SDL_SCANCODE_RIGHT, true);
    if (frame == 13) {
      yaw = stRotationInput.yaw;
      zv_fixtures::PushKey(SDL_SCANCODE_RIGHT, false);
    }
    if (frame == 15) Tap(SDL_SCANCODE_A);
    if (frame == 22) zv_fixtures::PushMotion(400, 300);
    if (frame == 24) nArcadeState = kFlightAborted;
  });

  EXPECT_EQ(result, kFlightAborted);
  EXPECT_EQ(rightVdu, kVduModeNavigation) << "N took the navigation display";
  ASSERT_EQ(shown.size(), 25u);
  EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 23), std::vector<int>(23, 0))
      << "the pointer stays hidden after each re-centring";
  // The press's own frame steps twice (the held key, then its press event), frames 9 to 12
  // once each.
  EXPECT_EQ(yaw, 6) << "Right held for frames 8 to 12 steers";
  EXPECT_EQ(shown[24], 1) << "the player's own motion shows the pointer";
}

}  // namespace
