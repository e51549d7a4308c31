// The scramble actors' scripts, the launch tube's doors, the launch from the carrier and the
// boarding scene, on the fixtures' hangar pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures/cockpit_flight.h"
#include "fixtures/cockpit_packets.h"
#include "fixtures/flight_world.h"
#include "fixtures/mission_builder.h"
#include "fixtures/raster_data.h"
#include "fixtures/room_data.h"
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
