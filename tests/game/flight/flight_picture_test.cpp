// Flight frames as pictures: synthetic missions flown headless, in the chase view and from the
// cockpit with the wing in formation ahead, presented frames read back from the renderer and
// written as PNG artefacts for a reviewer; from the cockpit the ships show the frames that
// their directions from the eye name.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/installation.h"
#include "fixtures/mission_builder.h"
#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/scripted_flight.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/camera.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/rooms/scramble.h"
#include "game/runtime/install_table.h"
#include "port/graphics/screenshot.h"
#include "port/graphics/video.h"
#include "port/program_entry.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 720;

std::string gPath;
bool gWritten = false;

std::string ArtefactPath(const char* name) {
  const char* folder = std::getenv("ZV_ARTEFACT_DIR");
  const std::string directory = folder != nullptr ? folder : "artefacts";
  std::filesystem::create_directories(directory);
  const std::string path = directory + "/" + name;
  std::filesystem::remove(path);
  return path;
}

// The fixtures' palette (the ships' colours in its red and orange ramps) on a dark blue space.
void UseFlightPalette() {
  DIBwholePaletteFromTriplets(zv_fixtures::DemoPaletteTriplets().data());
  const PaletteRgbWords space{0, 0, 40};
  SetPaletteEntry(cPrimaryViewBufferColour, &space);
}

// The presented frame as the window shows it.
void WritePresentedFrame() {
  std::vector<uint8_t> rgb(kWidth * kHeight * 3);
  if (SDL_RenderReadPixels(g_pSdlRenderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(),
                           kWidth * 3) == 0) {
    gWritten = SdlWritePng(gPath.c_str(), rgb.data(), kWidth, kHeight, 0) == 1;
  }
}

// Ejection with Ctrl held ends a scripted flight at the frame given.
void EjectAt(int frame, int at) {
  abInputKeyStateArray[kKeyCtrl] = frame >= at ? 1 : 0;
  if (frame == at + 1) QueueInputEvent(kInputKeyDown, 0, 0, kKeyE, 0, 0);
}

// The frame's script: the chase view, some speed, the picture, then the ejection that ends it.
void Script(int frame) {
  if (frame == 0) {
    UseFlightPalette();
    QueueInputEvent(kInputKeyDown, 0, 0, kKeyF5, 0, 0);
  }
  if (frame > 1 && frame < 10) QueueInputEvent(kInputKeyDown, 0, 0, kKeyEquals, 0, 0);
  if (frame == 45 && !gWritten) WritePresentedFrame();
  EjectAt(frame, 45);
}

TEST(FlightPicture, WritesAFlightFrameAsAPng) {
  gPath = ArtefactPath("flight_frame.png");
  gWritten = false;

  zv_fixtures::ScopedScreen screen(kWidth, kHeight);
  // The flight starts at the raiders' nav point, the wing in formation behind them.
  zv_fixtures::MissionSpec mission = zv_fixtures::PatrolMission();
  mission.header[0] = 1;
  mission.ships[4].offset[2] = 5000;
  mission.ships[5].offset[2] = 6500;
  zv_fixtures::ScopedFlightMission flight(mission);
  ASSERT_EQ(flight.SetUp(3), 0);
  LaunchPlayerShip();
  EXPECT_EQ(zv_fixtures::FlyScripted(Script), kFlightEjected);
  EXPECT_TRUE(gWritten);
  EXPECT_EQ(nCameraViewMode, kViewChase);
  std::printf("Flight frame: %s\n", std::filesystem::absolute(gPath).c_str());
}

// What the cockpit shows of one ship at a frame: its slot, where it is drawn and its sprite.
struct Seen {
  int16_t slot = -1;
  bool onScreen = false;
  int16_t frame = -1;
  int16_t flip = -1;
  int16_t angle = -1;
  uint8_t pixel = 0;  // the presented frame's pixel at the sprite's hot spot
};

Seen Look(int16_t slot) {
  Seen seen;
  seen.slot = slot;
  seen.onScreen = OnScreen(slot);
  seen.frame = asObjectViewFrames[slot];
  seen.flip = asObjectFlipArray[slot];
  seen.angle = asObjScreenAngles[slot];
  // The sprite's place in the space view, which the cockpit's window puts at its corner.
  const int x = asObjectDrawPosX[slot] + nScreenViewCornerX;
  const int y = asObjectDrawPosY[slot] + nScreenViewCornerY;
  if (x >= 0 && x < 320 && y >= 0 && y < 200) seen.pixel = g_abSdlLastFrame[y * 320 + x];
  return seen;
}

// The ship slot whose pilot number is pilot.
int16_t SlotOfPilot(int32_t pilot) {
  for (int16_t slot = 1; slot < kShipSlotCount; ++slot) {
    if (aeObjectClass[slot] != kClassFree && aiPilotLevel[slot] == pilot) return slot;
  }
  return -1;
}

Seen gLeftWingman;
Seen gRightWingman;
Seen gRaiderAhead;
Seen gRaiderRight;

// From the cockpit as the flight starts (the front view, the cockpit on): the picture after two
// drawn frames, then the ejection.
void FormationScript(int frame) {
  if (frame == 0) UseFlightPalette();
  if (frame == 3) {
    gLeftWingman = Look(SlotOfPilot(5));
    gRightWingman = Look(SlotOfPilot(2));
    gRaiderAhead = Look(SlotOfPilot(1));
    gRaiderRight = Look(SlotOfPilot(3));
    WritePresentedFrame();
  }
  EjectAt(frame, 3);
}

// The player flies at place 3 of formation 2, 1,000 units behind the formation's centre, so the
// wingmen at places 1 and 2 of formation 0 fly 750 units to its left and right and 1,000 ahead;
// the raiders come head on, one 5,000 units dead ahead, one 1,500 to the right and 4,000 ahead.
// The frames, worked by hand from the view-direction tables: the left wingman sees the eye at
// heading +143 (column 7, frame 20 mirrored), the right one at -143 (column 5, frame 20); the
// raider ahead at heading 0 (frame 15), the one to the right at +20.6 (column 11, frame 16
// mirrored). All level, so no roll. Each ship's colours are 40 + its type + frame.
TEST(FlightPicture, TheWingInFormationAndTheEnemyAheadFromTheCockpit) {
  gPath = ArtefactPath("flight_formation.png");
  gWritten = false;
  zv_fixtures::ScopedScreen screen(kWidth, kHeight);
  zv_fixtures::MissionSpec mission = zv_fixtures::PatrolMission();
  mission.header[0] = 1;
  mission.ships[0].formation = 2;
  mission.ships[0].place = 3;
  mission.ships[4].offset[0] = 0;
  mission.ships[4].offset[2] = 3000;
  zv_fixtures::ScopedFlightMission flight(mission);
  ASSERT_EQ(flight.SetUp(3), 0);
  LaunchPlayerShip();
  EXPECT_EQ(zv_fixtures::FlyScripted(FormationScript), kFlightEjected);
  EXPECT_TRUE(gWritten);
  EXPECT_EQ(nCameraViewMode, kViewFront);
  const struct {
    const char* name;
    const Seen& seen;
    int16_t frame;
    int16_t flip;
    int32_t type;
  } expected[] = {{"left wingman", gLeftWingman, 20, 16, 1},
                  {"right wingman", gRightWingman, 20, 0, 1},
                  {"raider ahead", gRaiderAhead, 15, 0, 2},
                  {"raider to the right", gRaiderRight, 16, 16, 2}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    ASSERT_NE(e.seen.slot, -1);
    EXPECT_TRUE(e.seen.onScreen);
    EXPECT_EQ(e.seen.frame, e.frame);
    EXPECT_EQ(e.seen.flip, e.flip);
    EXPECT_EQ(e.seen.angle, 0);
    EXPECT_EQ(e.seen.pixel, 40 + e.type + e.frame) << "the frame's body is what the screen shows";
  }
  std::printf("Flight frame: %s\n", std::filesystem::absolute(gPath).c_str());
}

}  // namespace
