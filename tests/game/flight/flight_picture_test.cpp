// A flight frame as a picture: a synthetic mission flown headless in the chase view, one
// presented frame read back from the renderer and written as a PNG artefact for a reviewer.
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

void SetColour(uint8_t index, int16_t red, int16_t green, int16_t blue) {
  const PaletteRgbWords words{red, green, blue};
  SetPaletteEntry(index, &words);
}

// The frame's script: the chase view, some speed, the picture, then the ejection that ends it.
void Script(int frame) {
  if (frame == 0) {
    SetColour(cPrimaryViewBufferColour, 0, 0, 40);
    SetColour(cLightGreyColour, 200, 200, 200);
    SetColour(cBlueColour, 80, 160, 255);
    SetColour(cRedColour, 255, 60, 40);
    SetColour(cYellowColour, 255, 230, 60);
    SetColour(cOrangeColour, 255, 150, 0);
    SetColour(cMagentaColour, 220, 80, 220);
    QueueInputEvent(kInputKeyDown, 0, 0, kKeyF5, 0, 0);
  }
  if (frame > 1 && frame < 10) QueueInputEvent(kInputKeyDown, 0, 0, kKeyEquals, 0, 0);
  if (frame == 45 && !gWritten) {
    std::vector<uint8_t> rgb(kWidth * kHeight * 3);
    if (SDL_RenderReadPixels(g_pSdlRenderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(),
                             kWidth * 3) == 0) {
      gWritten = SdlWritePng(gPath.c_str(), rgb.data(), kWidth, kHeight, 0) == 1;
    }
  }
  abInputKeyStateArray[kKeyCtrl] = frame >= 45 ? 1 : 0;
  if (frame == 46) QueueInputEvent(kInputKeyDown, 0, 0, kKeyE, 0, 0);
}

TEST(FlightPicture, WritesAFlightFrameAsAPng) {
  const char* folder = std::getenv("ZV_ARTEFACT_DIR");
  const std::string directory = folder != nullptr ? folder : "artefacts";
  std::filesystem::create_directories(directory);
  gPath = directory + "/flight_frame.png";
  std::filesystem::remove(gPath);

  zv_fixtures::ScopedScreen screen(kWidth, kHeight);
  zv_fixtures::TempDir dir;
  // The flight starts at the raiders' nav point, the wing in formation behind them.
  zv_fixtures::MissionSpec mission = zv_fixtures::PatrolMission();
  mission.header[0] = 1;
  mission.ships[4].offset[2] = 5000;
  mission.ships[5].offset[2] = 6500;
  const std::string gamedat = zv_fixtures::WriteFlightInstallation(dir, "zv", {{4, mission}}, {1, 2, 8, 29});
  zv_fixtures::ScopedCurrentDir here(gamedat);
  LoadInstallDat();
  zv_fixtures::ResetFlightKernel(3);
  *CampaignShipType() = 1;
  ASSERT_EQ(init_mission(1, 0), 0);
  LaunchPlayerShip();
  EXPECT_EQ(zv_fixtures::FlyScripted(Script), kFlightEjected);
  EXPECT_TRUE(gWritten);
  EXPECT_EQ(nCameraViewMode, kViewChase);
  std::printf("Flight frame: %s\n", std::filesystem::absolute(gPath).c_str());
  free_Kelvra();
  zv_fixtures::ResetFlightKernel();
  ReleaseInstallTable();
}

}  // namespace
