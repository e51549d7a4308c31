// Input from SDL events in a real flight: the event pump's key and mouse bindings and the
// frame-rate keys, which act only while the flight's input runs, a game controller (an SDL
// virtual device) with the default joystick settings, fed through the flight loop, and the
// command keys of the chase and free cameras, the cockpit art and the volumes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/cockpit_flight.h"
#include "fixtures/cockpit_packets.h"
#include "fixtures/flight_world.h"
#include "fixtures/input_events.h"
#include "fixtures/installation.h"
#include "fixtures/scripted_flight.h"
#include "fixtures/temp_dir.h"
#include "fixtures/virtual_joysticks.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/camera.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/screen_services.h"
#include "game/input/joystick_input.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/render/projection.h"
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

// A key held for one frame, with Ctrl when asked, in a script of steps three frames apart: the
// key goes down on a step's first frame and up on its second, and the step's check looks on its
// third, after the frame that took the key. A held Ctrl is both an event and the keyboard's
// state (the snapshot that stands for it here), as a keyboard gives both.
struct KeyStep {
  const char* name;
  SDL_Scancode key;
  bool ctrl;
  std::function<void()> check;
};

void RunKeySteps(const std::vector<KeyStep>& steps, uint8_t* keyboard) {
  const int32_t result = zv_fixtures::FlyScripted([&](int frame) {
    const int step = (frame - 2) / 3;
    const int phase = (frame - 2) % 3;
    if (frame < 2) return;
    if (step >= static_cast<int>(steps.size())) {
      nArcadeState = kFlightAborted;
      return;
    }
    const KeyStep& s = steps[static_cast<size_t>(step)];
    if (phase == 0) {
      if (s.ctrl) {
        keyboard[SDL_SCANCODE_LCTRL] = 1;
        zv_fixtures::PushKey(SDL_SCANCODE_LCTRL, true);
      }
      zv_fixtures::PushKey(s.key, true, s.ctrl ? KMOD_LCTRL : 0);
    } else if (phase == 1) {
      zv_fixtures::PushKey(s.key, false, s.ctrl ? KMOD_LCTRL : 0);
      if (s.ctrl) {
        zv_fixtures::PushKey(SDL_SCANCODE_LCTRL, false);
        keyboard[SDL_SCANCODE_LCTRL] = 0;
      }
    } else {
      SCOPED_TRACE(s.name);
      s.check();
    }
  });
  EXPECT_EQ(result, kFlightAborted);
}

double Length(const FixedVector& v) { return std::hypot(double{1.0} * v.x, double{1.0} * v.y, double{1.0} * v.z); }

double Cosine(const FixedVector& a, const FixedVector& b) {
  return (double{1.0} * a.x * b.x + double{1.0} * a.y * b.y + double{1.0} * a.z * b.z) / (Length(a) * Length(b));
}

// The free camera's eye stands the camera distance back along its forward axis from the view
// object (the unit vector of the fixed point is good to about half a percent).
void ExpectEyeOrbits(int16_t object, int32_t units) {
  FixedVector fromObject;
  SubtractFixedVectors(&aShipPositionsArray[kEyeSlot], &aShipPositionsArray[object], &fromObject);
  EXPECT_NEAR(Length(fromObject) / 256, units, units * 0.006);
  EXPECT_LT(Cosine(fromObject, aShipFwdVec[kEyeSlot]), -0.9999) << "behind the eye's forward axis";
}

// Missiles fly in the ship slots 0-9.
int CountMissiles() {
  int missiles = 0;
  for (int slot = 0; slot < kShipSlotCount; ++slot) missiles += aeObjectClass[slot] == kClassMissile;
  return missiles;
}

// F9 chases the next ship after the one followed among slots 0-9 of class 12 or more: the two
// wingmen in slots 1 and 2, then the carrier in slot 3, a capital ship, which the free camera
// orbits (view 8) from below, 2,000 units out. Its keys: End takes it 50 units farther, Home 50
// nearer; Up pitches it 7 degrees nose down and Down back, Left yaws it 7 degrees to the left and
// Right back; Insert sets it looking along the world's +y from below; Return steps the view
// object down by one and fires nothing.
TEST_F(FlightInput, F9ChasesTheNextShipAndTheFreeCameraTurnsAndZoomsAroundTheCarrier) {
  Launch();
  FixedVector right{};
  FixedVector up{};
  FixedVector forward{};
  int missiles = -1;
  const auto keep = [&] {
    right = aShipRightVector[kEyeSlot];
    up = aShipUpVector[kEyeSlot];
    forward = aShipFwdVec[kEyeSlot];
  };
  const auto view = [](int32_t mode, int16_t object) {
    EXPECT_EQ(nCameraViewMode, mode);
    EXPECT_EQ(cViewObject, object);
  };
  const std::vector<KeyStep> steps = {
      {"F9: the first wingman", SDL_SCANCODE_F9, false, [&] { view(kViewChase, 1); }},
      {"F9: the second wingman", SDL_SCANCODE_F9, false, [&] { view(kViewChase, 2); }},
      {"F9: the carrier", SDL_SCANCODE_F9, false,
       [&] {
         view(kViewOrbit, 3);
         EXPECT_EQ(aeObjectClass[3], kClassCapitalShip);
         EXPECT_EQ(nCapitalShipViewDistance, 512000);
         ExpectEyeOrbits(3, 2000);
       }},
      {"End", SDL_SCANCODE_END, false, [&] { ExpectEyeOrbits(3, 2050); }},
      {"Home", SDL_SCANCODE_HOME, false, [&] { ExpectEyeOrbits(3, 2000); }},
      {"Home again", SDL_SCANCODE_HOME, false,
       [&] {
         ExpectEyeOrbits(3, 1950);
         keep();
       }},
      {"Up", SDL_SCANCODE_UP, false,
       [&] {
         EXPECT_NEAR(Cosine(aShipFwdVec[kEyeSlot], forward), std::cos(7 * M_PI / 180), 0.0005);
         EXPECT_LT(Cosine(aShipFwdVec[kEyeSlot], up), 0.0) << "nose down";
         EXPECT_NEAR(Cosine(aShipFwdVec[kEyeSlot], right), 0.0, 0.005) << "about the right axis";
         ExpectEyeOrbits(3, 1950);
       }},
      {"Down", SDL_SCANCODE_DOWN, false,
       [&] { EXPECT_GT(Cosine(aShipFwdVec[kEyeSlot], forward), 0.99995) << "back where it was"; }},
      {"Left", SDL_SCANCODE_LEFT, false,
       [&] {
         EXPECT_NEAR(Cosine(aShipFwdVec[kEyeSlot], forward), std::cos(7 * M_PI / 180), 0.0005);
         EXPECT_LT(Cosine(aShipFwdVec[kEyeSlot], right), 0.0) << "to the left";
         EXPECT_NEAR(Cosine(aShipFwdVec[kEyeSlot], up), 0.0, 0.005) << "about the up axis";
       }},
      {"Right", SDL_SCANCODE_RIGHT, false,
       [&] { EXPECT_GT(Cosine(aShipFwdVec[kEyeSlot], forward), 0.99995) << "back where it was"; }},
      {"Insert", SDL_SCANCODE_INSERT, false,
       [&] {
         EXPECT_EQ(aShipFwdVec[kEyeSlot].y, 256);
         EXPECT_EQ(aShipRightVector[kEyeSlot].x, 256);
         EXPECT_EQ(aShipUpVector[kEyeSlot].z, -256);
         FixedVector fromCarrier;
         SubtractFixedVectors(&aShipPositionsArray[kEyeSlot], &aShipPositionsArray[3], &fromCarrier);
         EXPECT_EQ(fromCarrier.x, 0);
         EXPECT_EQ(fromCarrier.y, -1950 * 256);
         EXPECT_EQ(fromCarrier.z, 0);
         missiles = CountMissiles();
       }},
      {"Return", SDL_SCANCODE_RETURN, false,
       [&] {
         view(kViewOrbit, 2);
         EXPECT_EQ(CountMissiles(), missiles) << "no missile fired";
         ExpectEyeOrbits(2, 1950);
       }},
  };
  ASSERT_GE(nSelectedReleaseWeaponIndex, 0) << "a missile is selected that Return would fire";
  RunKeySteps(steps, input_.snapshot());
}

// F1 in the front view takes the cockpit art away (the space view takes the whole screen, no
// panel below it) and brings it back; in another view it goes back to the front view and leaves
// the art as it is.
TEST_F(FlightInput, F1TogglesTheCockpitArtOrReturnsToTheFrontView) {
  Launch();
  int32_t cockpitHeight = 0;
  const std::vector<KeyStep> steps = {
      {"F1 in the front view", SDL_SCANCODE_F1, false,
       [&] {
         EXPECT_EQ(bCockpitlessView, 1);
         EXPECT_EQ(nScreenHeight, 200);
         EXPECT_NE(zv_fixtures::PresentedPixel(5, 180), zv_fixtures::kPanelColour);
       }},
      {"F1 again", SDL_SCANCODE_F1, false,
       [&] {
         EXPECT_EQ(bCockpitlessView, 0);
         EXPECT_LT(nScreenHeight, 200);
         cockpitHeight = nScreenHeight;
         EXPECT_EQ(zv_fixtures::PresentedPixel(5, 180), zv_fixtures::kPanelColour);
       }},
      {"F2", SDL_SCANCODE_F2, false, [&] { EXPECT_EQ(nCameraViewMode, kViewLeft); }},
      {"F1 in the left view", SDL_SCANCODE_F1, false,
       [&] {
         EXPECT_EQ(nCameraViewMode, kViewFront);
         EXPECT_EQ(bCockpitlessView, 0);
         EXPECT_EQ(nScreenHeight, cockpitHeight);
         EXPECT_EQ(zv_fixtures::PresentedPixel(5, 180), zv_fixtures::kPanelColour);
       }},
  };
  EXPECT_EQ(zv_fixtures::PresentedPixel(5, 180), zv_fixtures::kPanelColour) << "the launch shows the cockpit";
  RunKeySteps(steps, input_.snapshot());
}

// Ctrl+M sets the music volume to 0 from 2 or more and to 20 from below 2, shows it halved
// ("MUSIC VOLUME: 0." or 10) and saves it; M alone changes the message speed. (The volume of 1
// or 2 before a press stands for one the settings gave: the arrows' volume chords, which would
// step it, do not reach the flight with Ctrl held.) In a campaign flight Ctrl+S switches the
// flight's sound effects off and on and leaves their volume.
TEST_F(FlightInput, CtrlMTogglesTheMusicVolumeAndCtrlSTheSoundEffects) {
  Launch();
  nMusicVolumeSetting = kVolumeSettingMax;
  nSfxVolumeSetting = kVolumeSettingMax;
  const int32_t effects = nFlightSoundEffectsEnabled;
  uint8_t speed = 0;
  const auto music = [](int32_t setting, const char* text) {
    EXPECT_EQ(nMusicVolumeSetting, setting);
    EXPECT_STREQ(szHudMessageBuf, text);
  };
  const std::vector<KeyStep> steps = {
      {"Ctrl+M from 20", SDL_SCANCODE_M, true,
       [&] {
         music(0, "MUSIC VOLUME: 0.");
         speed = bMessageSpeed;
       }},
      {"Ctrl+M from 0", SDL_SCANCODE_M, true,
       [&] {
         music(20, "MUSIC VOLUME: 10.");
         nMusicVolumeSetting = 1;
       }},
      {"Ctrl+M from 1", SDL_SCANCODE_M, true,
       [&] {
         music(20, "MUSIC VOLUME: 10.");
         nMusicVolumeSetting = 2;
       }},
      {"Ctrl+M from 2", SDL_SCANCODE_M, true, [&] { music(0, "MUSIC VOLUME: 0."); }},
      {"M", SDL_SCANCODE_M, false,
       [&] {
         EXPECT_EQ(nMusicVolumeSetting, 0);
         EXPECT_NE(bMessageSpeed, speed);
       }},
      {"Ctrl+S", SDL_SCANCODE_S, true,
       [&] {
         EXPECT_NE(nFlightSoundEffectsEnabled, effects);
         EXPECT_EQ(nSfxVolumeSetting, 20);
       }},
      {"Ctrl+S again", SDL_SCANCODE_S, true, [&] { EXPECT_EQ(nFlightSoundEffectsEnabled, effects); }},
  };
  RunKeySteps(steps, input_.snapshot());
  nMusicVolumeSetting = 7;
  LoadVolumeSettingsFromRegistry();
  EXPECT_EQ(nMusicVolumeSetting, 0) << "the last setting was saved";
  EXPECT_EQ(nSfxVolumeSetting, 20);
}

}  // namespace
