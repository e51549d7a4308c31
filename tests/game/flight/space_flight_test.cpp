// Headless flights of a synthetic mission under SDL's dummy drivers: scripted key input frame
// by frame, the result codes, the flight model's positions and speeds, frame skipping, and the
// same end state for the same seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/installation.h"
#include "fixtures/mission_builder.h"
#include "fixtures/screen.h"
#include "fixtures/scripted_flight.h"
#include "fixtures/temp_dir.h"
#include "game/ai/autopilot.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/input/input_queue.h"
#include "game/render/frame_layer.h"
#include "game/rooms/scramble.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/fixed_math.h"
#include "game/runtime/install_table.h"
#include "port/program_entry.h"
#include "port/win32_calls.h"

namespace {

using zv_fixtures::MissionSpec;

void Press(uint8_t key) { QueueInputEvent(kInputKeyDown, 0, 0, key, 0, 0); }
void Hold(uint8_t key, bool down) { abInputKeyStateArray[key] = down ? 1 : 0; }

// The patrol with the carrier well below the player's path, so that nothing is touched unless
// a test says so.
MissionSpec OpenSpacePatrol() {
  MissionSpec mission = zv_fixtures::PatrolMission();
  mission.ships[1].offset[1] = -6000;
  return mission;
}

class SpaceFlight : public ::testing::Test {
 protected:
  void SetUp() override { Install({{4, OpenSpacePatrol()}}); }

  void Install(const std::map<int, MissionSpec>& missions) {
    gamedat_ = zv_fixtures::WriteFlightInstallation(dir_, "zv", missions, {1, 2, 8, 29});
  }

  // Sets the mission of series 1 up and flies it with the script; the result.
  int32_t Fly(std::function<void(int)> script, unsigned seed = 7, bool simulator = false) {
    zv_fixtures::ScopedCurrentDir here(gamedat_);
    LoadInstallDat();
    zv_fixtures::ResetFlightKernel(seed);
    *CampaignShipType() = 1;
    nTrainSimActive = simulator ? 1 : 0;
    // A simulator run gives each mission its time before it is set up.
    if (simulator) FigureArcadeTime();
    EXPECT_EQ(init_mission(1, 0), 0);
    // The campaign step launches the player (here as after a skipped scramble, so that the
    // start stays where the mission puts it); the simulator takes the front view itself.
    if (simulator) {
      force_view(kViewFront, 0);
    } else {
      zv_fixtures::LaunchAfterSkippedScramble();
    }
    return zv_fixtures::FlyScripted(std::move(script), &frames_);
  }

  void TearDown() override {
    free_Kelvra();
    zv_fixtures::ResetFlightKernel();
    ReleaseInstallTable();
  }

  zv_fixtures::ScopedScreen screen_;
  zv_fixtures::TempDir dir_;
  std::string gamedat_;
  int frames_ = 0;  // frames of the last flight
};

// Accelerate, turn both ways, afterburner, change views, slow down, stop and eject.
void LongFlight(int frame) {
  if (frame < 30) Press(kKeyEquals);
  Hold(kKeyRight, frame >= 100 && frame < 160);
  Hold(kKeyUp, frame >= 200 && frame < 260);
  if (frame >= 300 && frame < 310) Press(kKeyTab);
  const std::map<int, uint8_t> views = {{400, kKeyF5}, {500, kKeyF5}, {600, kKeyF3},
                                        {700, kKeyF4}, {800, kKeyF6}, {900, kKeyF2}};
  if (const auto view = views.find(frame); view != views.end()) Press(view->second);
  Hold(kKeyEnd, frame >= 1500 && frame < 1600);
  if (frame >= 2000 && frame < 2010) Press(kKeyMinus);
  if (frame == 2500) Press(kKeyBackspace);
  Hold(kKeyCtrl, frame >= 2990);
  if (frame == 2991) Press(kKeyE);
}

TEST_F(SpaceFlight, AScriptedFlightFollowsTheFlightModelAndEndsByEjecting) {
  std::vector<FixedVector> positions;
  std::vector<FixedVector> velocities;
  std::vector<int32_t> speeds;
  std::vector<int32_t> views;
  const int32_t result = Fly([&](int frame) {
    positions.push_back(aShipPositionsArray[kPlayerSlot]);
    velocities.push_back(aShipVelocity[kPlayerSlot]);
    speeds.push_back(anShipSpeed[kPlayerSlot]);
    views.push_back(nCameraViewMode);
    LongFlight(frame);
  });
  EXPECT_EQ(result, kFlightEjected);
  ASSERT_EQ(positions.size(), 2992u) << "the ejection ends the flight before the world update";
  EXPECT_EQ(nCurrentSpaceFrameValue, 2991);
  EXPECT_EQ(nRenderedSpaceFrame, 2991);

  int broken = 0;
  for (size_t t = 1; t < positions.size(); ++t) {
    FixedVector expected;
    AddFixedVectors(&positions[t - 1], &velocities[t], &expected);
    if (!equ_vector(&expected, &positions[t]) && broken++ == 0) {
      ADD_FAILURE() << "frame " << t << ": the position moved by other than the velocity";
    }
  }
  EXPECT_EQ(speeds[1], 21 * 256) << "the first = on the first frame";
  EXPECT_EQ(speeds[26], 45 * 256) << "the type's top speed holds it";
  EXPECT_EQ(speeds[2400], 35 * 256) << "ten - presses";
  EXPECT_EQ(speeds[2600], 0) << "Backspace stops";
  for (int32_t speed : speeds) ASSERT_LE(speed, 45 * 256);
  // Flying straight at its set speed the ship's velocity has caught up with its nose.
  EXPECT_NEAR(velocities[99].z, speeds[99], 256);
  EXPECT_NEAR(velocities[99].x, 0, 256);
  EXPECT_LT(velocities[170].z, speeds[99] - 256) << "the turn to the right took the nose off +z";
  EXPECT_GT(Vector_magnitude(&velocities[310]), 45 * 256) << "the afterburner burst passes top speed";
  EXPECT_LE(Vector_magnitude(&velocities[390]), 45 * 256 + 256) << "and ends";
  EXPECT_EQ(views[0], kViewFront);
  EXPECT_EQ(views[450], kViewChase);
  EXPECT_EQ(bAlternateChaseView, 1) << "the second chase key gave the close chase";
  EXPECT_EQ(views[650], kViewRight);
  EXPECT_EQ(views[750], kViewRear);
  EXPECT_EQ(views[850], kViewFleetOverview);
  EXPECT_EQ(views[950], kViewLeft);
}

TEST_F(SpaceFlight, TheSameSeedFliesToTheSameEndState) {
  struct Field {
    const char* name;
    const void* data;
    size_t size;
  };
  const Field fields[] = {
      {"class", aeObjectClass, sizeof aeObjectClass},
      {"type", aeObjectTypeList, sizeof aeObjectTypeList},
      {"position", aShipPositionsArray, sizeof aShipPositionsArray},
      {"velocity", aShipVelocity, sizeof aShipVelocity},
      {"right", aShipRightVector, sizeof aShipRightVector},
      {"up", aShipUpVector, sizeof aShipUpVector},
      {"forward", aShipFwdVec, sizeof aShipFwdVec},
      {"speed", anShipSpeed, sizeof anShipSpeed},
      {"counter", asObjectCounterArray, sizeof asObjectCounterArray},
      {"view frame", asObjectViewFrames, sizeof asObjectViewFrames},
      {"screen x", asObjectScreenXList, sizeof asObjectScreenXList},
      {"screen y", asObjectScreenYArray, sizeof asObjectScreenYArray},
      {"screen angle", asObjScreenAngles, sizeof asObjScreenAngles},
      {"fuel", anShipFuelsTable, sizeof anShipFuelsTable},
      {"frame", &nCurrentSpaceFrameValue, sizeof nCurrentSpaceFrameValue},
      {"drawn", &nRenderedSpaceFrame, sizeof nRenderedSpaceFrame},
      {"rotation input", &stRotationInput, sizeof stRotationInput},
      {"view", &nCameraViewMode, sizeof nCameraViewMode},
      {"nav point", &nCurrentNavigationPoint, sizeof nCurrentNavigationPoint},
  };
  std::vector<std::vector<uint8_t>> first;
  EXPECT_EQ(Fly(LongFlight, 99), kFlightEjected);
  for (const Field& field : fields) {
    const auto* bytes = static_cast<const uint8_t*>(field.data);
    first.emplace_back(bytes, bytes + field.size);
  }
  EXPECT_EQ(Fly(LongFlight, 99), kFlightEjected);
  for (size_t f = 0; f < std::size(fields); ++f) {
    EXPECT_EQ(std::memcmp(first[f].data(), fields[f].data, fields[f].size), 0) << fields[f].name;
  }
  EXPECT_EQ(Fly(LongFlight, 100), kFlightEjected);
  EXPECT_NE(std::memcmp(first[2].data(), aShipPositionsArray, sizeof aShipPositionsArray), 0)
      << "another seed scatters the star field differently";
}

TEST_F(SpaceFlight, LandingOnTheCarrierWithClearance) {
  MissionSpec mission = zv_fixtures::PatrolMission();
  mission.ships[1].offset[1] = -400;
  mission.ships[1].offset[2] = 200;
  Install({{4, mission}});
  const int32_t result = Fly([](int frame) {
    if (frame == 50) bLandingAuthorized = 1;
  });
  EXPECT_EQ(result, kFlightLanded);
  EXPECT_EQ(frames_, 51) << "no landing without clearance";
  EXPECT_EQ(aeObjectTypeList[nPlayerCollisionObject], kTypeCarrier);
  EXPECT_EQ(GetObjectiveField(&aMissionObjectivesArray[1], kObFlags) & kObjectiveAchieved,
            kObjectiveAchieved)
      << "the first ship objective is achieved by the landing";
}

TEST_F(SpaceFlight, StrandedWhenTheCarrierIsLostAndNoEnemyIsNear) {
  const int32_t result = Fly([](int frame) {
    if (frame == 10) SetMissionShipField(&aMissionShips[1], kMsStatus, 0, kMissionShipDestroyed);
  });
  EXPECT_EQ(result, kFlightStranded);
  EXPECT_EQ(frames_, 11);
}

// A fighter rams the player head on at 200 units a frame: the blow goes through shield and
// armour and its internal hits end the pilot or the ship.
TEST_F(SpaceFlight, KilledByRammingAnotherFighter) {
  const int32_t result = Fly([](int frame) {
    if (frame > 200) nArcadeState = kFlightAborted;
    if (frame != 100) return;
    zv_fixtures::PlaceObject(9, 2, kSideEnemy, 0, 0, 0);
    aShipPositionsArray[9] = aShipPositionsArray[kPlayerSlot];
    FixedVector ahead;
    ScaleFixedVector(&aShipFwdVec[kPlayerSlot], 100 * 256, &ahead);
    AddFixedVectors(&aShipPositionsArray[9], &ahead, &aShipPositionsArray[9]);
    ScaleFixedVector(&aShipFwdVec[kPlayerSlot], -200 * 256, &aShipVelocity[9]);
  });
  EXPECT_EQ(result, kFlightKilled);
  EXPECT_EQ(frames_, 101);
}

TEST_F(SpaceFlight, EscapeLeavesTheSimulatorsFlightAsAborted) {
  const int32_t result = Fly(
      [](int frame) {
        if (frame == 20) Press(kKeyEscape);
      },
      7, true);
  EXPECT_EQ(result, kFlightAborted);
  EXPECT_EQ(frames_, 21);
  EXPECT_EQ(nCurrentSpaceFrameValue, 20) << "the frame with Escape updates nothing";
}

// The launch presented just before with the scenes' 62 ms pacing, which left a deadline ahead
// (a long one here); the flight's own pacing starts at once, so its first frame does not wait
// for that deadline.
TEST_F(SpaceFlight, TheFirstFrameDoesNotWaitOutTheScenesDeadline) {
  zv_fixtures::ScopedCurrentDir here(gamedat_);
  LoadInstallDat();
  zv_fixtures::ResetFlightKernel(7);
  *CampaignShipType() = 1;
  ASSERT_EQ(init_mission(1, 0), 0);
  LaunchPlayerShip();
  SetCinematicFrameTiming();
  const uint32_t sceneDeadline = SdlGetTicks() + 3000;
  nFrameDeadlineMs = static_cast<int32_t>(sceneDeadline);
  uint32_t firstFrameTicks = 0;
  const int32_t result = zv_fixtures::FlyScripted([&](int frame) {
    if (frame == 0) firstFrameTicks = SdlGetTicks();
    Hold(kKeyCtrl, frame >= 1);
    if (frame == 2) Press(kKeyE);
  });
  EXPECT_EQ(result, kFlightEjected);
  EXPECT_LT(firstFrameTicks, sceneDeadline);
}

// With a frame skip of 3 the world updates every frame and the view is drawn on every third.
TEST_F(SpaceFlight, FrameSkipDrawsEveryThirdFrame) {
  const int32_t result = Fly([](int frame) {
    if (frame == 0) nFrameSkip = 3;
    Hold(kKeyCtrl, frame >= 299);
    if (frame == 300) Press(kKeyE);
  });
  EXPECT_EQ(result, kFlightEjected);
  EXPECT_EQ(nCurrentSpaceFrameValue, 300);
  EXPECT_EQ(nRenderedSpaceFrame, 100);
}

}  // namespace
