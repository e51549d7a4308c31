// The scramble actors' scripts, the launch tube's doors, the launch from the carrier and the
// boarding scene, on the fixtures' hangar pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures/cockpit_flight.h"
#include "fixtures/cockpit_packets.h"
#include "fixtures/flight_world.h"
#include "fixtures/frame_recorder.h"
#include "fixtures/mission_builder.h"
#include "fixtures/raster_data.h"
#include "fixtures/room_data.h"
#include "fixtures/scene_stage.h"
#include "game/ai/autopilot.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/camera.h"
#include "game/flight/space_flight.h"
#include "game/render/projection.h"
#include "game/render/viewport.h"
#include "game/rooms/scramble.h"
#include "port/input/event_pump.h"

namespace {

TEST(ScrambleActors, ScriptsStepFramesJumpsAndRepeats) {
  ResetScramble();
  // Actor 0 shows 1 to 5 once, then 0, 2, 3, 4, 5 over and over: after the jump the word at 0
  // is shown and the next step reads word 2.
  ConfigureScrambleActor(0, 0, 1, 0, nullptr, 256, 0, 0, 0);
  std::vector<int32_t> frames;
  const auto step = [](int actor) {
    DrawScrambleActor(actor);
    return static_cast<int32_t>(aScrambleAnimationActors[actor].cFrame);
  };
  for (int i = 0; i < 12; ++i) frames.push_back(step(0));
  EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 3, 4, 5, 0, 2, 3, 4, 5, 0, 2}));
  EXPECT_EQ(aScrambleAnimationActors[0].x, 12) << "a step of 1 per pass";
  // Actor 1's script: 0, 1, 2 x 5, 1, 1, then from word 0 again.
  ConfigureScrambleActor(0, 0, 0, -2, nullptr, 256, 0, 0, 1);
  frames.clear();
  for (int i = 0; i < 12; ++i) frames.push_back(step(1));
  EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 2, 2, 2, 2, 2, 1, 1, 0, 1, 2}));
  EXPECT_EQ(aScrambleAnimationActors[1].y, -24);
  // A repeat word shows the frame before it again and moves the position past itself.
  static const uint16_t repeat[] = {5, 7, 64, 128};
  aScrambleAnimationActors[3].pScript = repeat;
  aScrambleAnimationActors[3].cScriptPosition = 0;
  frames.clear();
  for (int i = 0; i < 5; ++i) frames.push_back(step(3));
  EXPECT_EQ(frames, (std::vector<int32_t>{7, 7, 5, 7, 5}));
  ResetScramble();
  EXPECT_EQ(step(4), 0) << "no script: frame 0";
}

// The hangar walk as the campaign step plays it, on the fixtures' walkway whose frames show their
// numbers as colours, once for each walker pair (the pair is (rand() - 1) AND 3 of the seeded
// generator). Worked from the scene's rules: 24 steps of the walkway, 24 of the second room and
// 24 of the walkway again, each one frame; the walkway moves 12 columns left a step; the walkers
// move 2 and 3 columns right a step from 70 and 170 (90 and 200 in the room, going on from
// there after it); their frames count up from 7 and 10 and wrap from 20 to 7 (from 21 and 24,
// wrapping from 27 to 21, in the room); each wears its pair's overlay on the walkway.
TEST(HangarWalk, StepsWalkersAndOverlaysFollowTheScene) {
  zv_fixtures::SceneStage stage;
  const int16_t overlays[4][2] = {{3, 4}, {5, 3}, {4, 6}, {6, 3}};
  for (int pair = 0; pair < 4; ++pair) {
    SCOPED_TRACE(pair);
    unsigned seed = 1;
    for (;; ++seed) {
      std::srand(seed);
      if (((std::rand() - 1) & 3) == pair) break;
    }
    std::vector<zv_fixtures::GameFrame> frames;
    {
      zv_fixtures::ScopedFrameRecorder recorder;
      std::srand(seed);
      PlayScrambleHangarScene();
      // The wait for the vertical blank shows the last frame again: a frame like the one before
      // it is that.
      for (zv_fixtures::GameFrame& frame : recorder.Take()) {
        if (frames.empty() || frame != frames.back()) frames.push_back(std::move(frame));
      }
    }
    // The walk's frames show the scene buffer in screen rows 24-151, scene row r in row 24 + r.
    std::erase_if(frames, [](const zv_fixtures::GameFrame& f) {
      const uint8_t at = zv_fixtures::FrameAt(f, 0, 24 + 100);
      return at < zv_fixtures::kWalkwayColour || at > zv_fixtures::kWalkwayColour + 2;
    });
    ASSERT_EQ(frames.size(), 72u);
    const auto walker = [](int frame) { return static_cast<uint8_t>(zv_fixtures::kWalkerFrameColour + frame); };
    for (int step = 0; step < 72; ++step) {
      SCOPED_TRACE(step);
      const zv_fixtures::GameFrame& f = frames[static_cast<size_t>(step)];
      const bool room = step >= 24 && step < 48;
      const int offset = -12 * step;
      // The walkway's row 100, below the room's walkers and above the walkway's.
      for (int x = 0; x < 320; ++x) {
        const int piece = (x - offset) / 320;
        const uint8_t expected = room ? zv_fixtures::kWalkwayColour + 2 : zv_fixtures::kWalkwayColour + piece % 2;
        ASSERT_EQ(zv_fixtures::FrameAt(f, x, 24 + 100), expected) << "column " << x;
      }
      if (room) {
        const int k = step - 24;
        EXPECT_EQ(zv_fixtures::FrameAt(f, 90 + 2 * k + 5, 24 + 10), walker(21 + k % 6)) << "the left walker";
        EXPECT_EQ(zv_fixtures::FrameAt(f, 200 + 3 * k + 5, 24 + 10), walker(21 + (3 + k) % 6)) << "the right walker";
        EXPECT_EQ(zv_fixtures::FrameAt(f, 90 + 2 * k - 1, 24 + 10), zv_fixtures::kWalkwayColour + 2);
        continue;
      }
      const int walked = step < 24 ? step : step - 48;
      const int left = step < 24 ? 70 + 2 * step : 138 + 2 * walked;
      const int right = step < 24 ? 170 + 3 * step : 272 + 3 * walked;
      // Standing on scene rows 127 and 137 (the latter cut off by the buffer below row 127); the
      // overlay covers their top six rows.
      EXPECT_EQ(zv_fixtures::FrameAt(f, left, 24 + 120), walker(7 + walked % 13)) << "the left walker";
      EXPECT_EQ(zv_fixtures::FrameAt(f, left, 24 + 110), walker(overlays[pair][0])) << "the left overlay";
      EXPECT_EQ(zv_fixtures::FrameAt(f, left + 4, 24 + 120), zv_fixtures::kWalkwayColour + (left + 4 - offset) / 320 % 2);
      if (right + 3 < 320) {
        EXPECT_EQ(zv_fixtures::FrameAt(f, right, 24 + 126), walker(7 + (3 + walked) % 13)) << "the right walker";
        EXPECT_EQ(zv_fixtures::FrameAt(f, right, 24 + 120), walker(overlays[pair][1])) << "the right overlay";
      }
    }
    EXPECT_EQ(stSceneBuffer.pPixels, nullptr) << "the scene buffer is freed";
    EXPECT_EQ(stScreenView.top, 0);
    EXPECT_EQ(stScreenView.bottom, 199);
  }
}

TEST(LaunchDoors, ScaleWithTheirDistance) {
  const struct {
    int32_t distance;
    int32_t scale;
  } cases[] = {{20, 332}, {50, 133}, {40, 166}, {11, 605}, {10, 0}, {3, 0}};
  for (const auto& c : cases) EXPECT_EQ(LaunchDoorScale(c.distance), c.scale) << c.distance;
}

// The launch from the carrier as the campaign step runs it: 25 passes of the world through the
// tube, then the front cockpit view with no scripted flight; a skipped scramble leaves only the
// view switch.
TEST(Launch, TheShipFliesTheTubeFor25PassesUnlessTheScrambleWasSkipped) {
  zv_fixtures::CockpitFlight flight(zv_fixtures::PatrolMission());
  ASSERT_EQ(flight.SetUp(5, 0), 0);  // set up and launched
  EXPECT_EQ(nCurrentSpaceFrameValue, kLaunchPasses);
  EXPECT_EQ(nCameraViewMode, kViewFront);
  EXPECT_EQ(nCannedSceneMode, 0);
  EXPECT_EQ(bEscapePressedFlag, 0);
  EXPECT_EQ(pLaunchDoorShape, nullptr) << "the doors are released";
  const int16_t frame = nCurrentSpaceFrameValue;
  zv_fixtures::LaunchAfterSkippedScramble();
  EXPECT_EQ(nCurrentSpaceFrameValue, frame);
  EXPECT_EQ(nCameraViewMode, kViewFront);
  EXPECT_EQ(bEscapePressedFlag, 0);
}

// A door at distance 20 (scale 332: the 20 x 40 frames 26 x 52) sits at the view's centre with
// its two halves beside it; at 10 nothing is drawn.
TEST(Launch, DoorsAreDrawnAroundTheViewsCentre) {
  zv_fixtures::CockpitFlight flight(zv_fixtures::PatrolMission());
  flight.LoadCockpit(0, 0);
  pLaunchDoorShape = zv_fixtures::LoadTaggedShape(zv_fixtures::BuildShapePacket(
      {zv_fixtures::FrameFromPicture(std::vector<uint8_t>(20 * 40, zv_fixtures::kDoorColours[0]), 20, 40, 19, 20, false),
       zv_fixtures::FrameFromPicture(std::vector<uint8_t>(20 * 40, zv_fixtures::kDoorColours[1]), 20, 40, 10, 20, false),
       zv_fixtures::FrameFromPicture(std::vector<uint8_t>(20 * 40, zv_fixtures::kDoorColours[2]), 20, 40, 0, 20, false)}));
  const int cx = nCurrentViewCenterPosX;
  const int cy = nCurrentViewCenterPosY;
  const auto at = [](int x, int y) { return GetViewportPixel(&stSpaceBufferViewport, x, y); };
  DrawLaunchDoorFrame(10);
  EXPECT_NE(at(cx, cy), zv_fixtures::kDoorColours[1]);
  DrawLaunchDoorFrame(20);
  EXPECT_EQ(at(cx, cy), zv_fixtures::kDoorColours[1]);
  EXPECT_EQ(at(cx - 20, cy), zv_fixtures::kDoorColours[0]);
  EXPECT_EQ(at(cx + 20, cy), zv_fixtures::kDoorColours[2]);
  zv_fixtures::ReleaseShape(pLaunchDoorShape);
  pLaunchDoorShape = nullptr;
}

// The boarding scene on the hangar pictures; with Escape pending (a skipped hangar walk) it does
// nothing at all.
TEST(Boarding, PlaysOnTheHangarPicturesUnlessTheWalkWasSkipped) {
  zv_fixtures::CockpitFlight flight(zv_fixtures::PatrolMission());
  ASSERT_EQ(flight.SetUp(5, 0), 0);
  bEscapePressedFlag = 1;
  scramble();
  EXPECT_EQ(bEscapePressedFlag, 1) << "left for the launch to skip too";
  EXPECT_EQ(pScrambleBackgroundShape, nullptr);
  bEscapePressedFlag = 0;
  stCampaignState.nShipType = 1;
  scramble();
  EXPECT_EQ(nSceneScrambleCanopyFrameValue, 35) << "the pilot figure climbed in";
  EXPECT_EQ(nScrambleBackgroundRightCoordX, 64 - 10 - 27);
  EXPECT_EQ(stScramblePlayerShipPos.x, -30 + 4 * 10 + 4 * 27);
  EXPECT_EQ(pScrambleBackgroundShape, nullptr) << "the pictures are released";
  const std::vector<uint8_t> frame = zv_fixtures::PresentedFrame();
  EXPECT_EQ(frame[static_cast<size_t>(60 * 320 + 300)], zv_fixtures::kHangarDeckColour);
  const std::string path = zv_fixtures::WritePresentedFrameArtefact("scramble_boarding");
  EXPECT_FALSE(path.empty());
  std::printf("Boarding frame: %s\n", path.c_str());
}

}  // namespace
