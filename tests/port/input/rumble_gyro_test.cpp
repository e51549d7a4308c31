// Rumble requests as a virtual controller's motors receive them (the weapon, damage and
// collision tables, merging, the afterburner, a refusing device, the end of flight), and gyro
// aiming from synthetic sensor events (virtual devices have no sensors): the soft dead band, the
// drift learnt from a still controller, whole degrees applied with the fractions carried.
#include "port/input/rumble_gyro.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/input_events.h"
#include "fixtures/virtual_joysticks.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/object_world.h"
#include "game/input/joystick_input.h"
#include "port/input/joystick_devices.h"
#include "port/input/joystick_flight.h"
#include "port/input/joystick_slots.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;
using zv_fixtures::RumbleRequest;
using zv_fixtures::VirtualDevice;
using Rumbles = std::vector<RumbleRequest>;

constexpr int32_t kFighter = 1;  // pitch and yaw rate 10

class RumbleAndGyro : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel();
    *CampaignShipType() = kFighter;
    zv_fixtures::PlaceObject(kPlayerSlot, kFighter, 0, 0, 0, 0);
  }
  void TearDown() override {
    input_.LeaveFlight();
    zv_fixtures::ResetFlightKernel();
  }

  // Rumble on, the device in slot 0 as the active one, flight input running.
  void Fly() {
    SdlEnableJoystickRumble();
    ASSERT_EQ(LoadJoystickCalibrationFile(9, 9, 1, 1), 1);
    input_.EnterFlight();
  }

  zv_fixtures::ScopedInput input_;
  zv_fixtures::ScopedJoysticks joysticks_;
};

struct RequestCase {
  const char* name;
  void (*queue)(int32_t);
  int32_t argument;
  RumbleRequest rumble;  // {0, 0}: none
  int32_t milliseconds;
};

TEST_F(RumbleAndGyro, EachRequestRumblesByItsTable) {
  const RequestCase cases[] = {
      {"weapon 24", SdlQueueJoystickWeaponRumble, 24, {0, 0}, 0},
      {"weapon 25", SdlQueueJoystickWeaponRumble, 25, {24576, 30720}, 75},
      {"weapon 26", SdlQueueJoystickWeaponRumble, 26, {30720, 24576}, 90},
      {"weapon 28", SdlQueueJoystickWeaponRumble, 28, {36864, 24576}, 150},
      {"weapon 29", SdlQueueJoystickWeaponRumble, 29, {34816, 22528}, 170},
      {"weapon 30", SdlQueueJoystickWeaponRumble, 30, {32768, 26624}, 180},
      {"weapon 31", SdlQueueJoystickWeaponRumble, 31, {36864, 22528}, 170},
      {"weapon 32", SdlQueueJoystickWeaponRumble, 32, {40960, 26624}, 200},
      {"weapon 33", SdlQueueJoystickWeaponRumble, 33, {0, 0}, 0},
      {"damage 0", SdlQueueJoystickDamageRumble, 0, {0, 0}, 0},
      {"damage 1", SdlQueueJoystickDamageRumble, 1, {22528, 28672}, 90},
      {"damage 15", SdlQueueJoystickDamageRumble, 15, {22528, 28672}, 90},
      {"damage 16", SdlQueueJoystickDamageRumble, 16, {30720, 32768}, 130},
      {"damage 63", SdlQueueJoystickDamageRumble, 63, {30720, 32768}, 130},
      {"damage 64", SdlQueueJoystickDamageRumble, 64, {40960, 36864}, 180},
      {"collision -3", SdlQueueJoystickCollisionRumble, -3, {0, 0}, 0},
      {"collision 9", SdlQueueJoystickCollisionRumble, 9, {26624, 20480}, 110},
      {"collision 10", SdlQueueJoystickCollisionRumble, 10, {34816, 26624}, 160},
      {"collision 30", SdlQueueJoystickCollisionRumble, 30, {45056, 30720}, 220},
  };
  VirtualDevice pad = VirtualDevice::Pad();
  Fly();
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The deadline is a time after the tick of the request, which lies between the ticks read
    // around it, however long the machine took.
    const uint32_t before = SDL_GetTicks();
    c.queue(c.argument);
    const uint32_t after = SDL_GetTicks();
    if (c.milliseconds == 0) {
      EXPECT_EQ(g_dwSdlRumbleDeadline, 0u);
      EXPECT_TRUE(pad.rumbles().empty() || pad.rumbles().back() == (RumbleRequest{0, 0}));
      continue;
    }
    EXPECT_EQ(pad.rumbles().back(), c.rumble);
    EXPECT_GE(static_cast<int32_t>(g_dwSdlRumbleDeadline - before), c.milliseconds);
    EXPECT_LE(static_cast<int32_t>(g_dwSdlRumbleDeadline - after), c.milliseconds);
    // As when it has run out: the next step stops the motors.
    g_dwSdlRumbleDeadline = SDL_GetTicks() - 1;
    SdlUpdateJoystickRumble();
    EXPECT_EQ(pad.rumbles().back(), (RumbleRequest{0, 0}));
  }
}

TEST_F(RumbleAndGyro, ARequestDuringARunningOneTakesTheStrongerMotors) {
  VirtualDevice pad = VirtualDevice::Pad();
  Fly();
  SdlQueueJoystickWeaponRumble(25);
  const uint32_t first = g_dwSdlRumbleDeadline;
  SdlQueueJoystickWeaponRumble(28);
  EXPECT_EQ(pad.rumbles().back(), (RumbleRequest{36864, 30720}));
  EXPECT_GE(static_cast<int32_t>(g_dwSdlRumbleDeadline - first), 150 - 75) << "the later deadline";
  // A longer rumble still running, whatever time the machine took since.
  const uint32_t later = SDL_GetTicks() + 60000;
  g_dwSdlRumbleDeadline = later;
  SdlQueueJoystickWeaponRumble(25);
  EXPECT_EQ(g_dwSdlRumbleDeadline, later) << "a shorter request keeps the later deadline";

  g_dwSdlRumbleDeadline = SDL_GetTicks() - 1;  // as after it ran out
  SdlUpdateJoystickRumble();
  EXPECT_EQ(pad.rumbles().back(), (RumbleRequest{0, 0})) << "nothing due: the motors stop";
  EXPECT_EQ(g_dwSdlRumbleDeadline, 0u);
  EXPECT_EQ(g_nSdlRumblingJoystick, -1);
}

TEST_F(RumbleAndGyro, TheAfterburnerRumblesWhileItBurns) {
  VirtualDevice pad = VirtualDevice::Pad();
  Fly();
  aeSpecialManeuvers[kPlayerSlot] = kSpecialAfterburner;
  asShipAfterburnerTimer[kPlayerSlot] = 10;
  anShipFuelsTable[kPlayerSlot] = 100;
  SdlApplyJoystickFlightControls();
  EXPECT_EQ(pad.rumbles(), (Rumbles{{24576, 12288}}));
  EXPECT_EQ(g_nSdlRumblingJoystick, 0);
  SdlQueueJoystickDamageRumble(20);
  EXPECT_EQ(pad.rumbles().back(), (RumbleRequest{30720, 32768})) << "each motor the stronger";
  anShipFuelsTable[kPlayerSlot] = 0;
  SdlResetRumbleQueue();
  SdlApplyJoystickFlightControls();
  EXPECT_EQ(pad.rumbles().back(), (RumbleRequest{0, 0})) << "out of fuel: no afterburner";

  SdlQueueJoystickWeaponRumble(32);
  input_.LeaveFlight();
  EXPECT_EQ(pad.rumbles().back(), (RumbleRequest{0, 0})) << "leaving flight stops the motors";
  EXPECT_EQ(g_dwSdlRumbleDeadline, 0u);
  SdlQueueJoystickWeaponRumble(32);
  EXPECT_EQ(pad.rumbles().back(), (RumbleRequest{0, 0})) << "outside flight nothing rumbles";
}

TEST_F(RumbleAndGyro, ADeviceThatRefusesIsAskedOnce) {
  VirtualDevice pad = VirtualDevice::Pad();
  SdlEnableJoystickDebug();
  Fly();
  pad.RefuseRumble("motor jammed");
  CaptureStdout();
  SdlQueueJoystickWeaponRumble(25);
  SdlQueueJoystickWeaponRumble(26);
  EXPECT_EQ(GetCapturedStdout(), "SDL joystick slot 0 does not support rumble: motor jammed\n");
  EXPECT_EQ(g_aSdlJoystickDevices[0].nRumbleState, -1);
  EXPECT_STREQ(SDL_GetError(), "") << "SDL's error is cleared";
  EXPECT_TRUE(pad.rumbles().empty());

  VirtualDevice other = VirtualDevice::Pad(true, "second");
  SdlCloseJoystickSlot(0);
  pad.Detach();
  SdlResetRumbleQueue();
  CaptureStdout();
  Fly();
  SdlQueueJoystickWeaponRumble(25);
  SdlQueueJoystickWeaponRumble(25);
  const std::string printed = GetCapturedStdout();
  EXPECT_NE(printed.find("SDL joystick slot 0 rumble enabled\n"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("rumble enabled"), printed.rfind("rumble enabled")) << "once";
  EXPECT_EQ(other.rumbles(), (Rumbles{{24576, 30720}}));
}

// A gyroscope sample of the controller: rates in degrees per second as the sensor gives them
// in radians, at the sensor's time in microseconds.
// The sensor's clock runs from the device's start, far from 0.
constexpr uint64_t kSensorClock = 10000000;

void Sample(SDL_JoystickID instance, uint64_t microseconds, float pitchDegrees, float yawDegrees) {
  SDL_Event event{};
  event.csensor.type = SDL_CONTROLLERSENSORUPDATE;
  event.csensor.which = instance;
  event.csensor.sensor = SDL_SENSOR_GYRO;
  event.csensor.data[0] = pitchDegrees / 57.29578f;
  event.csensor.data[1] = yawDegrees / 57.29578f;
  event.csensor.timestamp_us = kSensorClock + microseconds;
  SdlHandleGyroEvent(&event);
}

TEST_F(RumbleAndGyro, GyroSamplesTurnWithASoftDeadBand) {
  SdlSetGyroAiming(1);
  Sample(7, 1000, 40.0f, 0.0f);
  EXPECT_EQ(g_afSdlGyroTurn[0], 0.0f) << "the first sample only sets the time";
  Sample(7, 11000, 40.0f, -20.0f);
  EXPECT_NEAR(g_afSdlGyroTurn[0], 0.4f, 1e-4f);
  EXPECT_NEAR(g_afSdlGyroTurn[1], -0.2f, 1e-4f);
  Sample(7, 11000, 40.0f, 0.0f);
  Sample(7, 71001, 40.0f, 0.0f);
  EXPECT_NEAR(g_afSdlGyroTurn[0], 0.4f, 1e-4f) << "steps of 0 and above 50 ms turn nothing";
  // Below 2 degrees per second the step is scaled by half the rate: 1 deg/s over 20 ms turns
  // 1 x 0.02 x 0.5.
  g_afSdlGyroTurn[0] = 0.0f;
  Sample(7, 91001, 1.0f, 0.0f);
  EXPECT_NEAR(g_afSdlGyroTurn[0], 0.01f, 1e-5f);
  SdlSetGyroAiming(0);
  Sample(7, 101001, 40.0f, 0.0f);
  EXPECT_NEAR(g_afSdlGyroTurn[0], 0.01f, 1e-5f) << "without gyro aiming samples are ignored";
}

TEST_F(RumbleAndGyro, AStillControllerTeachesItsDrift) {
  SdlSetGyroAiming(1);
  constexpr uint64_t kStep = 15625;  // 1/64 s: 64 steps make a second exactly
  uint64_t now = 1000;
  Sample(3, now, 0.5f, -0.25f);
  for (int i = 0; i < 64; ++i) {
    now += kStep;
    Sample(3, now, i % 2 == 0 ? 0.5f : 1.0f, -0.25f);  // wandering within 1.5 deg/s
  }
  const SdlGyroRecord& record = g_aSdlGyros[g_nSdlLastGyro];
  EXPECT_EQ(record.nInstance, 3);
  EXPECT_NEAR(record.afDrift[0], 0.75f, 1e-4f);
  EXPECT_NEAR(record.afDrift[1], -0.25f, 1e-4f);
  EXPECT_EQ(record.nWindowCount, 0);
  g_afSdlGyroTurn[0] = 0.0f;
  now += kStep;
  Sample(3, now, 0.75f, -0.25f);
  EXPECT_NEAR(g_afSdlGyroTurn[0], 0.0f, 1e-5f) << "the drift no longer turns";
  for (int i = 0; i < 10; ++i) {
    now += kStep;
    Sample(3, now, 0.75f, -0.25f);
  }
  EXPECT_EQ(record.nWindowCount, 11);
  now += kStep;
  Sample(3, now, 2.5f, -0.25f);
  EXPECT_EQ(record.nWindowCount, 1) << "a motion above 1.5 deg/s restarts the window";

  // A second controller takes the other record; a third clears the one not used last.
  Sample(4, 50, 10.0f, 0.0f);
  EXPECT_EQ(g_aSdlGyros[g_nSdlLastGyro].nInstance, 4);
  Sample(3, now + kStep, 0.75f, -0.25f);
  EXPECT_NEAR(g_aSdlGyros[g_nSdlLastGyro].afDrift[0], 0.75f, 1e-4f);
  Sample(5, 50, 10.0f, 0.0f);
  EXPECT_EQ(g_aSdlGyros[g_nSdlLastGyro].nInstance, 5);
  EXPECT_EQ(g_aSdlGyros[1 - g_nSdlLastGyro].nInstance, 3);
}

TEST_F(RumbleAndGyro, WholeDegreesTurnTheShipAndTheFractionsCarry) {
  SdlSetGyroAiming(1);
  SdlApplyGyroAiming();  // the first step only starts the clock
  Sample(9, 1000, 0.0f, 0.0f);
  uint64_t now = 1000;
  std::vector<int16_t> pitch;
  std::vector<int16_t> yaw;
  for (int step = 0; step < 10; ++step) {
    now += 10000;
    Sample(9, now, 35.0f, -35.0f);  // 0.35 degrees a step
    anObjPitchRot[kPlayerSlot] = 0;
    anObjectYawRotation[kPlayerSlot] = 0;
    SdlApplyGyroAiming();
    pitch.push_back(anObjPitchRot[kPlayerSlot]);
    yaw.push_back(anObjectYawRotation[kPlayerSlot]);
  }
  EXPECT_EQ(pitch, (std::vector<int16_t>{0, 0, -1, 0, 0, -1, 0, 0, -1, 0}));
  EXPECT_EQ(yaw, (std::vector<int16_t>{0, 0, -1, 0, 0, -1, 0, 0, -1, 0}));
  EXPECT_EQ(g_bSdlJoystickGyros, 1) << "the step switches the gyroscopes on";

  // The rates are held within 9/8 of the ship type's: 10 x 9 / 8 = 11.
  g_afSdlGyroTurn[0] = -30.0f;
  g_afSdlGyroTurn[1] = 30.0f;
  anObjPitchRot[kPlayerSlot] = 5;
  anObjectYawRotation[kPlayerSlot] = 5;
  SdlApplyGyroAiming();
  EXPECT_EQ(anObjPitchRot[kPlayerSlot], 11);
  EXPECT_EQ(anObjectYawRotation[kPlayerSlot], 11);

  g_afSdlGyroTurn[0] = 4.0f;
  g_dwSdlGyroStep = SDL_GetTicks() - 600;
  anObjPitchRot[kPlayerSlot] = 0;
  SdlApplyGyroAiming();
  EXPECT_EQ(anObjPitchRot[kPlayerSlot], 0) << "a turn older than 500 ms is dropped";
  EXPECT_EQ(g_afSdlGyroTurn[0], 0.0f);
}

TEST_F(RumbleAndGyro, TheGyroscopesFollowFlightInput) {
  VirtualDevice pad = VirtualDevice::Pad();
  SdlSetGyroAiming(1);
  SdlEnableJoystickDebug();
  Fly();
  CaptureStdout();
  SdlApplyGyroAiming();
  SdlApplyGyroAiming();
  input_.LeaveFlight();
  const std::string id = std::to_string(pad.instance());
  EXPECT_EQ(GetCapturedStdout(), "SDL joystick instance " + id + " gyroscope missing\nSDL joystick instance " +
                                     id + " gyroscope missing\n")
      << "on once, off at the end of flight input; a virtual pad has no gyroscope";
  EXPECT_EQ(g_bSdlJoystickGyros, 0);
}

}  // namespace
