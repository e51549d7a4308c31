// Flight from the sticks: step readings through the dead zones, mouse-like turning, the four-
// button modes through every axes layout, the custom mode's axis bindings and throttles, the
// stick read again for in-between frames and the remake's flight sample. The flight frames go
// through the game's own flight input (its pump, then player_input) on SDL virtual devices.
#include "port/input/joystick_flight.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "fixtures/flight_world.h"
#include "fixtures/input_events.h"
#include "fixtures/virtual_joysticks.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/input/joystick_input.h"
#include "port/input/joystick_buttons.h"
#include "port/input/joystick_devices.h"
#include "port/input/joystick_slots.h"
#include "port/input/pad_bindings.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

namespace {

using zv_fixtures::VirtualDevice;

constexpr int32_t kFighter = 1;
constexpr int32_t kStep = 3639;  // raw units of a step with the default calibration

// An SDL axis value that reads n steps (its raw position lies just past the n-th step).
int16_t Steps(int n) { return static_cast<int16_t>(n >= 0 ? n * kStep + 1 : n * kStep - 1); }

struct NormalizeCase {
  int32_t deadZone;
  int32_t value;
  int32_t steps;
};

TEST(JoystickSteps, StepReadingsThroughTheDeadZones) {
  zv_fixtures::ScopedJoysticks joysticks;
  // c = value + 32768 against the centre 32767 (so a value of 0 lies 1 above it); a step is
  // 3639, 32751 to either end, and a reshaping dead zone of z percent is z x 32751 / 100.
  const NormalizeCase cases[] = {
      {22, 0, 0},        {22, -1, 0},      {22, kStep, 0},      {22, 2 * kStep, 2},  // band of 1
      {22, -2 * kStep - 1, -2},             {22, 32767, 9},      {22, -32768, -9},
      {11, kStep - 1, 1}, {11, kStep - 2, 0},  {33, 3 * kStep - 1, 3}, {33, 3 * kStep - 2, 0},
      {15, 3275, 0},     // 10 % of the travel, inside a dead zone of 15 (4912)
      {15, 4911, 0},     {15, 4912, 1},      // just past it: one step out
      {15, -4913, 0},    {15, -4914, -1},    {15, 32767, 9},
      {30, 9824, 0},     {30, 9825, 2},      // leaves at two steps; the band is one
      {0, 0, 0},         {0, 1, 1},          // no dead zone: any deflection leaves at one step
  };
  for (const NormalizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "dead zone " << c.deadZone << ", value " << c.value);
    ASSERT_EQ(SdlSetJoystickDeadZone(c.deadZone), 1);
    EXPECT_EQ(SdlNormalizeFlightAxis(c.value), c.steps);
  }
  struct Band {
    int32_t deadZone;
    int32_t steps;
  };
  for (const Band band : {Band{0, 0}, Band{11, 0}, Band{15, 0}, Band{22, 1}, Band{23, 1}, Band{30, 1},
                          Band{33, 2}}) {
    ASSERT_EQ(SdlSetJoystickDeadZone(band.deadZone), 1);
    EXPECT_EQ(SdlGetJoystickDeadZoneSteps(), band.steps) << band.deadZone;
  }
}

TEST(JoystickSteps, MouseTurningScalesTurns) {
  zv_fixtures::ScopedJoysticks joysticks;
  const int32_t turns[][2] = {{9, 5}, {4, 2}, {-1, -1}, {0, 0}, {-9, -5}, {1, 1}, {2, 1}};
  for (const auto& turn : turns) EXPECT_EQ(SdlScaleJoystickTurn(turn[0]), turn[0]);
  SdlSetJoystickMouseTurning(1);
  for (const auto& turn : turns) EXPECT_EQ(SdlScaleJoystickTurn(turn[0]), turn[1]) << turn[0];
}

// Flight frames of the game's own input with a virtual device in slot 0.
class JoystickFlight : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel();
    *CampaignShipType() = kFighter;
    zv_fixtures::PlaceObject(kPlayerSlot, kFighter, 0, 0, 0, 0);
    SetTopSpeed(100);
    ASSERT_EQ(SdlSetJoystickDeadZone(11), 1);  // no step band: every step counts
  }
  void TearDown() override {
    input_.LeaveFlight();
    zv_fixtures::ResetFlightKernel();
  }

  static void SetTopSpeed(int32_t top) {
    SetObjectTypeField(kFighter, kOtMaxSpeed, top);
    asShipMaximumSpeedArray[kPlayerSlot] = static_cast<int16_t>(top);
  }

  // The mode and bindings, the calibration the start-up loads, and flight input on.
  void Start(const char* mode, const char* bindings = "") {
    ASSERT_EQ(SdlSetJoystickMode(mode), 1);
    SdlSetPadBindings(bindings);
    ASSERT_EQ(LoadJoystickCalibrationFile(9, 9, SdlGetJoystickDeadZoneSteps(), SdlGetJoystickDeadZoneSteps()), 1);
    input_.EnterFlight();
  }

  // One frame's input from the given speed: the flight's pump, then its controls.
  static void Frame(int32_t speed = 10 * 256) {
    anShipSpeed[kPlayerSlot] = speed;
    PumpWindowMessages();
    player_input();
  }

  zv_fixtures::ScopedInput input_;
  zv_fixtures::ScopedJoysticks joysticks_;
};

struct LayoutCase {
  const char* layout;
  int16_t pitch;
  int16_t yaw;
  int16_t roll;
  int32_t speed;
};

// Left stick 3 steps right; right stick 5 steps right and 4 steps up (pushed forward).
TEST_F(JoystickFlight, FourAxisModeThroughEveryLayout) {
  constexpr int32_t kThrottle = 100 * (32767 + 4 * kStep + 1) * 256 / 65535;  // from the right y
  const LayoutCase cases[] = {
      {"twin-stick-roll", 0, 3, 5, 12 * 256},  // roll from the right x, speed + 4 / 2
      {"twin-stick-yaw", 0, 5, 3, 12 * 256},
      {"hotas-yaw", 0, 5, 3, kThrottle},
      {"hotas-roll", 0, 3, 5, kThrottle},
      {"linear-throttle", 0, 3, 0, kThrottle},  // a controller's throttle is its right y
      {"rudder-yaw", 0, 5, 3, 10 * 256},
      {"rudder-roll", 0, 3, 5, 10 * 256},
  };
  VirtualDevice pad = VirtualDevice::Pad();
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, Steps(3));
  pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, Steps(5));
  pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, Steps(-4));
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.layout);
    ASSERT_EQ(SdlSetJoystickAxesMode(c.layout), 1);
    Start("4button-4axis");
    Frame();
    EXPECT_EQ(stRotationInput.pitch, c.pitch);
    EXPECT_EQ(stRotationInput.yaw, c.yaw);
    EXPECT_EQ(stRotationInput.roll, c.roll);
    EXPECT_EQ(anShipSpeed[kPlayerSlot], c.speed);
  }
}

// A throttle at full forward gives the ship type's top speed; a top speed above 128 once made
// the 32-bit product overflow.
TEST_F(JoystickFlight, AThrottleAxisReachesEveryTopSpeed) {
  VirtualDevice stick = VirtualDevice::Stick(3, 4, 0);
  ASSERT_EQ(SdlSetJoystickAxesMode("linear-throttle"), 1);
  for (int32_t top : {100, 129, 200, 1000}) {
    SCOPED_TRACE(top);
    SetTopSpeed(top);
    Start("4button-4axis");
    stick.SetAxis(2, -32768);  // a raw stick's throttle is its third axis
    Frame(0);
    EXPECT_EQ(anShipSpeed[kPlayerSlot], top * 256);
    stick.SetAxis(2, 0);
    Frame(0);
    EXPECT_EQ(anShipSpeed[kPlayerSlot], static_cast<int32_t>(int64_t{top} * 32767 * 256 / 65535));
  }
}

TEST_F(JoystickFlight, TheTwoAxisModifierRollsAndChangesSpeed) {
  VirtualDevice pad = VirtualDevice::Pad();
  Start("4button-2axis");
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, Steps(3));
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, Steps(2));  // pulled back
  pad.SetButton(SDL_CONTROLLER_BUTTON_Y, true);
  Frame();
  EXPECT_EQ(stRotationInput.pitch, 0);
  EXPECT_EQ(stRotationInput.yaw, 0);
  EXPECT_EQ(stRotationInput.roll, 3);
  EXPECT_EQ(anShipSpeed[kPlayerSlot], 9 * 256) << "speed - 2 / 2";
  EXPECT_EQ(g_bSdlTwoAxisModifierActive, 1);
  pad.SetButton(SDL_CONTROLLER_BUTTON_Y, false);
  Frame();
  EXPECT_EQ(stRotationInput.pitch, -2) << "pitch and yaw come back on the frame of the release";
  EXPECT_EQ(stRotationInput.yaw, 3);
  EXPECT_EQ(stRotationInput.roll, 0);
  EXPECT_EQ(g_bSdlTwoAxisModifierActive, 0);
}

TEST_F(JoystickFlight, CustomAxesTurnsAndThrottles) {
  VirtualDevice pad = VirtualDevice::Pad();
  Start("custom", "right-stick-x=-yaw\nleft-trigger=throttle\n");
  pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, Steps(5));
  Frame();
  EXPECT_EQ(stRotationInput.yaw, -5) << "right-stick-x=-yaw";
  EXPECT_EQ(anShipSpeed[kPlayerSlot], 0) << "a released trigger as throttle: speed 0";
  pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  Frame();
  EXPECT_EQ(anShipSpeed[kPlayerSlot], 65534 * 100 * 256 / 65535) << "fully pressed: (nearly) full";
  pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  Frame();
  EXPECT_EQ(stRotationInput.yaw, 0) << "back at the centre the yaw is cleared once";

  Start("custom", "left-trigger=-throttle\n");
  pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
  Frame(0);
  EXPECT_EQ(anShipSpeed[kPlayerSlot], 100 * 256) << "reversed: released is full speed";
}

TEST_F(JoystickFlight, RollAndSpeedTurnsTheStickAxes) {
  VirtualDevice pad = VirtualDevice::Pad();
  Start("custom", "a=roll-and-speed\n");
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, Steps(3));
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, Steps(2));
  Frame();
  EXPECT_EQ(stRotationInput.yaw, 3);
  EXPECT_EQ(stRotationInput.pitch, -2);
  EXPECT_EQ(stRotationInput.roll, 0);
  pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  EXPECT_EQ(stRotationInput.roll, 3) << "yaw rolls while it is held";
  EXPECT_EQ(stRotationInput.yaw, 0);
  EXPECT_EQ(stRotationInput.pitch, 0);
  EXPECT_EQ(anShipSpeed[kPlayerSlot], 9 * 256) << "pitch -2 changes speed by -2 / 2";
}

TEST_F(JoystickFlight, ExtraAxesComeFromTheRightStickTheRawAxesOrTheOtherSlot) {
  int32_t first = 0;
  int32_t second = 0;
  {
    VirtualDevice pad = VirtualDevice::PadWithoutRightY();
    Start("4button-4axis");
    pad.SetAxis(2, 1234);
    VirtualDevice::Update();
    EXPECT_EQ(SdlReadExtraJoystickAxes(&first, &second), 1);
    EXPECT_EQ(first, 1234);
  }
  VirtualDevice stick = VirtualDevice::Stick(2, 4, 0, SDL_JOYSTICK_TYPE_FLIGHT_STICK, "stick");
  Start("4button-4axis");
  EXPECT_EQ(SdlReadExtraJoystickAxes(&first, &second), 0);
  VirtualDevice pedals = VirtualDevice::Stick(2, 0, 0, SDL_JOYSTICK_TYPE_THROTTLE, "pedals");
  pedals.SetAxis(0, -500);
  pedals.SetAxis(1, 600);
  Start("4button-4axis");
  EXPECT_EQ(SdlReadExtraJoystickAxes(&first, &second), 2) << "the other slot lends its axes";
  EXPECT_EQ(first, -500);
  EXPECT_EQ(second, 600);
}

TEST_F(JoystickFlight, TheStickReadAgainForAnInBetweenFrame) {
  VirtualDevice pad = VirtualDevice::Pad();
  ASSERT_EQ(SdlSetJoystickAxesMode("twin-stick-yaw"), 1);
  Start("4button-4axis");
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, Steps(3));
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, Steps(-2));
  int32_t pitch = 99;
  int32_t yaw = 99;
  EXPECT_EQ(SdlLiveJoystickSteering(&pitch, &yaw), 1);
  EXPECT_EQ(pitch, 2);
  EXPECT_EQ(yaw, 0) << "this layout yaws with the right stick";
  pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, Steps(-4));
  EXPECT_EQ(SdlLiveJoystickSteering(&pitch, &yaw), 1);
  EXPECT_EQ(yaw, -4);

  Start("original");
  pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
  pitch = 99;
  yaw = 99;
  EXPECT_EQ(SdlLiveJoystickSteering(&pitch, &yaw), 0) << "the second button holds the steering";
  EXPECT_EQ(pitch, 99);
  EXPECT_EQ(g_aSdlJoystickDevices[0].cTriggerPolled, 0) << "the extra read leaves the trigger state";
  pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
  EXPECT_EQ(SdlLiveJoystickSteering(&pitch, &yaw), 1);
  EXPECT_EQ(yaw, 3);
  input_.LeaveFlight();
  EXPECT_EQ(SdlLiveJoystickSteering(&pitch, &yaw), 0) << "only during flight input";
}

TEST_F(JoystickFlight, TheRemakesFlightSample) {
  InputDeviceSample sample{};
  EXPECT_EQ(SdlReadNrvJoystickFlightSample(&sample), 0) << "no device";
  VirtualDevice pad = VirtualDevice::Pad();
  ASSERT_EQ(SdlReadNrvJoystickFlightSample(&sample), 1);
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, Steps(4));
  pad.SetButton(SDL_CONTROLLER_BUTTON_X, true);
  pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000);
  ASSERT_EQ(SdlReadNrvJoystickFlightSample(&sample), 1);
  EXPECT_EQ(nCurrentActiveInputDevice, 0) << "the missing active device becomes slot 0";
  EXPECT_EQ(sample.x, -9);
  EXPECT_EQ(sample.y, 4);
  EXPECT_EQ(sample.nButtons, 1 | 4) << "the right trigger fires, X is bit 2";
  EXPECT_EQ(aInputDevSamples[0].nButtons, 5);
}

TEST_F(JoystickFlight, TheEndOfFlightInputClearsThePadState) {
  VirtualDevice pad = VirtualDevice::Pad();
  Start("custom", "y=next-target\n");
  pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, Steps(5));
  pad.SetButton(SDL_CONTROLLER_BUTTON_Y, true);
  SdlPumpEvents();
  Frame();
  ASSERT_NE(g_anSdlPadTurns[2], 0);
  ASSERT_GT(g_abSdlPadLatches[kSdlPadY], 0);
  SdlEndJoystickSpaceflight();
  EXPECT_EQ(g_bSdlJoystickSpaceflightActive, 0);
  EXPECT_EQ(g_anSdlPadTurns[2], 0);
  EXPECT_EQ(g_abSdlPadLatches[kSdlPadY], 0);
}

}  // namespace
