// Input from SDL events in a real flight: the event pump's key and mouse bindings and the
// frame-rate keys, which act only while the flight's input runs, and a game controller (an SDL
// virtual device) with the default joystick settings, fed through the flight loop.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/input_events.h"
#include "fixtures/installation.h"
#include "fixtures/scripted_flight.h"
#include "fixtures/temp_dir.h"
#include "fixtures/virtual_joysticks.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/input/joystick_input.h"
#include "game/flight/space_flight.h"
#include "game/render/frame_layer.h"
#include "game/rooms/scramble.h"
#include "game/runtime/install_table.h"
#include "port/input/event_pump.h"
#include "port/input/joystick_devices.h"
#include "port/input/joystick_flight.h"
#include "port/input/key_bindings.h"

namespace {

std::vector<uint32_t> gSaved;  // what the flight frame-rate saver was handed, in half frames
void SaveRate(uint32_t halves) { gSaved.push_back(halves); }

void Tap(SDL_Scancode key) {
  zv_fixtures::PushKey(key, true);
  zv_fixtures::PushKey(key, false);
}

// The patrol of a flight installation set up and launched, as the campaign step launches it.
class FlightInput : public testing::Test {
 protected:
  FlightInput()
      : gamedat_(zv_fixtures::WriteFlightInstallation(dir_, "zv", {{4, zv_fixtures::PatrolMission()}},
                                                       {1, 2, 8, 29})),
        here_(gamedat_) {
    LoadInstallDat();
    zv_fixtures::ResetFlightKernel(5);
  }
  ~FlightInput() override {
    free_Kelvra();
    zv_fixtures::ResetFlightKernel();
    ReleaseInstallTable();
  }
  static void Launch() {
    *CampaignShipType() = 1;
    ASSERT_EQ(init_mission(1, 0), 0);
    LaunchPlayerShip();
  }

  zv_fixtures::ScopedInput input_;
  zv_fixtures::TempDir dir_;
  std::string gamedat_;
  zv_fixtures::ScopedCurrentDir here_;
};

TEST_F(FlightInput, ReboundKeysAMouseButtonAndTheFrameRateKeysActInFlight) {
  testing::internal::CaptureStderr();
  SdlSetKeyBindings("speed-up=j\nstop=mouse-middle\n");
  SdlSetFlightFpsSaver(SaveRate);
  gSaved.clear();
  Launch();

  std::vector<int32_t> speeds;
  float rate = 0.0f;
  std::string shown;
  int32_t flying = -1;
  const int32_t result = zv_fixtures::FlyScripted([&](int frame) {
    speeds.push_back(anShipSpeed[kPlayerSlot]);
    if (frame == 1) {
      flying = g_bSdlJoystickSpaceflightActive;
      // The program's own rate: the unpaced flight's would sit at the top of the range.
      fSpaceFlightFrameRate = 20.0f;
      Tap(SDL_SCANCODE_RIGHTBRACKET);
    }
    if (frame == 2) {
      rate = fSpaceFlightFrameRate;
      shown = szSpaceFlightFpsCapMessage;
    }
    if (frame >= 3 && frame < 8) Tap(SDL_SCANCODE_J);
    if (frame == 12) zv_fixtures::PushButton(SDL_BUTTON_MIDDLE, true, 320, 240);
    if (frame == 13) zv_fixtures::PushButton(SDL_BUTTON_MIDDLE, false, 320, 240);
    if (frame == 16) nArcadeState = kFlightAborted;
  });
  const std::string errors = testing::internal::GetCapturedStderr();
  SdlSetFlightFpsSaver(nullptr);
  SdlSetKeyBindings("");

  EXPECT_EQ(result, kFlightAborted);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(flying, 1) << "the first flight frame has marked flight input as running";
  EXPECT_EQ(rate, 20.5f) << "] raised the flight frame rate by half a frame";
  EXPECT_EQ(shown, "Space Flight Max FPS : 20.5");
  EXPECT_EQ(gSaved, std::vector<uint32_t>{41}) << "its release saved the rate in half frames";
  ASSERT_EQ(speeds.size(), 17u);
  EXPECT_EQ(speeds[3], 20 * 256);
  EXPECT_EQ(speeds[8], 25 * 256) << "five taps of J, bound to speed-up, as five of =";
  EXPECT_EQ(speeds[12], 25 * 256);
  EXPECT_EQ(speeds[13], 0) << "the middle button, bound to stop, as Backspace";
  EXPECT_EQ(g_bSdlJoystickSpaceflightActive, 0) << "the end of the flight ends flight input";
}

int CountGunShots() {
  int shots = 0;
  for (int slot = 10; slot <= 60; ++slot) shots += aeObjectClass[slot] == kClassGunShot ? 1 : 0;
  return shots;
}

// The player's path with a controller: the default settings (the original mode, dead zone 22),
// the calibration the game's start-up loads, then the stick steers and the right trigger fires;
// with rumble asked for, each shot rumbles the controller.
TEST_F(FlightInput, AGameControllerSteersAndFires) {
  zv_fixtures::ScopedJoysticks joysticks;
  Launch();
  SdlEnableJoystickRumble();
  zv_fixtures::VirtualDevice pad = zv_fixtures::VirtualDevice::Pad();
  const int32_t band = SdlGetJoystickDeadZoneSteps();
  ASSERT_EQ(LoadJoystickCalibrationFile(9, 9, band, band), 1);

  int16_t yawInput = 0;
  int16_t yawRate = 0;
  int shotsBefore = -1;
  int shotsAfter = -1;
  const int32_t result = zv_fixtures::FlyScripted([&](int frame) {
    if (frame == 1) pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    if (frame == 3) {
      yawInput = stRotationInput.yaw;
      yawRate = anObjectYawRotation[kPlayerSlot];
      pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
      shotsBefore = CountGunShots();
      pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    }
    if (frame == 5) {
      shotsAfter = CountGunShots();
      pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    }
    if (frame == 8) nArcadeState = kFlightAborted;
  });

  EXPECT_EQ(result, kFlightAborted);
  EXPECT_EQ(yawInput, 9) << "the stick full right: nine steps";
  EXPECT_EQ(yawRate, -(GetObjectTypeField(1, kOtYawRate) * 9 / 8) + 1)
      << "the yaw rate of nine steps, less the degree the world update takes off";
  EXPECT_EQ(shotsBefore, 0);
  EXPECT_GT(shotsAfter, 0) << "the right trigger is the game's first button in flight";
  EXPECT_FALSE(pad.rumbles().empty()) << "the shots rumbled the controller";
  EXPECT_EQ(pad.rumbles().back(), (zv_fixtures::RumbleRequest{0, 0})) << "stopped after the flight";
  EXPECT_EQ(g_bSdlJoystickSpaceflightActive, 0);
}

}  // namespace
