// One flight frame on each renderer (on Mesa, in the child of GlRendererXvfb): the same
// scripted flight from the cockpit with the wing in formation ahead and HUD text over the view,
// read back through the screenshot key's path and written as PNG artefacts, with and without
// hi-res HUD text. Both renderers agree outside the sprites; hi-res text replaces the HUD's
// low-resolution text; with interpolation every held frame is shown on OpenGL too.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "fixtures/hud_fonts.h"
#include "fixtures/mission_builder.h"
#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/screenshot_capture.h"
#include "fixtures/scripted_flight.h"
#include "game/flight/object_world.h"
#include "game/cockpit/hud_messages.h"
#include "game/flight/space_flight.h"
#include "game/flight/player_controls.h"
#include "game/input/input_queue.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/rooms/scramble.h"
#include "gl_test_support.h"
#include "port/graphics/gl_renderer_state.h"
#include "port/graphics/hires_hud.h"
#include "port/graphics/hires_hud_state.h"
#include "port/graphics/interpolation.h"
#include "port/graphics/interpolation_state.h"

namespace {

using zv_fixtures::RgbPicture;
using zv_fixtures::ScreenRenderer;

constexpr int kWidth = 960;
constexpr int kHeight = 720;
constexpr int kPictureFrame = 3;
constexpr uint8_t kMessageColour = 80;   // the HUD message's red
constexpr uint8_t kReadoutColour = 170;  // a readout's green
// The HUD's text in the space view's rows: the message's eight and the readout's six.
constexpr int kMessageRow = 20;
constexpr int kReadoutRow = 50;

struct Flown {
  RgbPicture picture;
  std::vector<uint8_t> frame;  // the indexed frame the renderer drew
  int screenGlyphs = 0;
  int viewTop = 0;   // the screen row of the space view's first row
  int shown = 0;     // frames whose held step the window showed (with interpolation)
  int compared = 0;
};

// The HUD's text as the cockpit will print it into the space view: a message in font 1 and a
// readout in font 2, both with a transparent background.
void PrintHud() {
  TextContext message{};
  message.pViewport = &stSpaceBufferViewport;
  InitializeTextContextFromFont(&message, 1, kMessageColour, 255);
  DrawTextAt(&message, 64, kMessageRow, "Space Flight Max FPS : 20.0", 0);
  TextContext readout{};
  readout.pViewport = &stSpaceBufferViewport;
  InitializeTextContextFromFont(&readout, 2, kReadoutColour, 255);
  DrawTextAt(&readout, 8, kReadoutRow, "SPEED 250  SET 250", 0);
}

// The flight of flight_picture_test's formation: from the cockpit as the flight starts, the
// wingmen ahead left and right and the raiders coming head on.
Flown Fly(ScreenRenderer renderer, bool hiRes, bool interpolate) {
  Flown flown;
  zv_fixtures::ScreenshotCapture capture;
  zv_fixtures::ScopedScreen screen(kWidth, kHeight, renderer);
  const zv_fixtures::MissionSpec mission = zv_fixtures::FormationAheadPatrol();
  const zv_fixtures::Bytes fonts =
      zv_fixtures::BuildHudFontFile(zv_fixtures::KnownCockpitFont());
  zv_fixtures::ScopedFlightMission flight(mission, &fonts);
  EXPECT_EQ(flight.SetUp(3), 0);
  LaunchPlayerShip();
  SdlSetHiResHudFonts(hiRes ? 1 : 0);
  SdlSetFrameInterpolation(interpolate ? 1 : 0);
  int16_t lastNoticeTimer = 0;
  const int32_t result = zv_fixtures::FlyScripted([&](int frame) {
    if (frame == 0) {
      DIBwholePaletteFromTriplets(zv_fixtures::DemoPaletteTriplets().data());
      const PaletteRgbWords space{0, 0, 40};
      SetPaletteEntry(cPrimaryViewBufferColour, &space);
    }
    // A step whose cockpit update began a space-view message (a radio line) shows it, and its
    // speaker's brackets, from the next drawing of the head-up display on, in-between frames of
    // that same step included: such a step is not compared with its held frame.
    const bool messageBegan = nCurrentNoticeTimer > lastNoticeTimer;
    lastNoticeTimer = nCurrentNoticeTimer;
    if (interpolate && frame >= 2 && !messageBegan) {
      ++flown.compared;
      const uint8_t* drawn = renderer == ScreenRenderer::kOpenGl ? g_renderer.abFrame
                                                                 : g_abSdlLastFrame;
      flown.shown += std::memcmp(drawn, g_abFlightStepScreen, kSdlFramePixels) == 0;
    }
    if (frame == kPictureFrame + 1) {
      const uint8_t* drawn = renderer == ScreenRenderer::kOpenGl ? g_renderer.abFrame
                                                                 : g_abSdlLastFrame;
      flown.frame.assign(drawn, drawn + kSdlFramePixels);
      flown.screenGlyphs = g_stHiResGlyphs.nCount;
      flown.viewTop = nScreenViewCornerY;
    }
    PrintHud();
    if (frame == kPictureFrame) capture.Request();
    abInputKeyStateArray[kKeyCtrl] = frame >= kPictureFrame + 2 ? 1 : 0;
    if (frame == kPictureFrame + 3) QueueInputEvent(kInputKeyDown, 0, 0, kKeyE, 0, 0);
  });
  SdlSetHiResHudFonts(0);
  SdlSetFrameInterpolation(0);
  EXPECT_EQ(result, kFlightEjected);
  flown.picture = capture.Collect();
  return flown;
}

// The logical pixel under a window pixel, as each renderer samples it: SDL's scaled blit steps
// in 16.16 from half a step in, OpenGL takes the pixel under the window pixel's centre.
int TwoDSource(int x, int size, int logical) {
  const int64_t step = (int64_t{logical} << 16) / size;
  return static_cast<int>((step / 2 + step * x) >> 16);
}
int GlSource(int x, int size, int logical) { return (2 * x + 1) * logical / (2 * size); }

TEST(FlightOnMesa, OneFlightFrameOnEachRendererWithAndWithoutHiResText) {
  SKIP_UNLESS_ON_MESA();
  struct Run {
    const char* artefact;
    ScreenRenderer renderer;
    bool hiRes;
  };
  const Run runs[] = {{"flight_frame_2d.png", ScreenRenderer::kSoftware, false},
                      {"flight_frame_2d_hires.png", ScreenRenderer::kSoftware, true},
                      {"flight_frame_opengl.png", ScreenRenderer::kOpenGl, false},
                      {"flight_frame_opengl_hires.png", ScreenRenderer::kOpenGl, true}};
  Flown flown[4];
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(runs[i].artefact);
    flown[i] = Fly(runs[i].renderer, runs[i].hiRes, false);
    ASSERT_EQ(flown[i].picture.width, kWidth);
    ASSERT_EQ(flown[i].frame.size(), static_cast<size_t>(kSdlFramePixels));
    const std::string path = zv_fixtures::WriteArtefactPicture(runs[i].artefact, flown[i].picture);
    EXPECT_FALSE(path.empty());
    std::printf("Flight frame: %s\n", path.c_str());
  }
  const std::vector<uint8_t>& twoD = flown[0].frame;
  const std::vector<uint8_t>& gl = flown[2].frame;
  // Hi-res text needs the OpenGL renderer: on SDL's 2-D renderer the option changes nothing.
  EXPECT_EQ(flown[1].picture.rgb, flown[0].picture.rgb);
  EXPECT_EQ(flown[0].screenGlyphs, 0);
  // The OpenGL frame holds no sprites: where the frames differ it shows the view's background.
  std::vector<uint8_t> sprite(kSdlFramePixels, 0);
  int spritePixels = 0;
  for (int i = 0; i < kSdlFramePixels; ++i) {
    if (twoD[static_cast<size_t>(i)] == gl[static_cast<size_t>(i)]) continue;
    ++spritePixels;
    EXPECT_EQ(gl[static_cast<size_t>(i)], cPrimaryViewBufferColour) << "pixel " << i;
    // The sprite's place, widened by two pixels for the renderer's finer edges.
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const int x = i % 320 + dx;
        const int y = i / 320 + dy;
        if (x >= 0 && x < 320 && y >= 0 && y < 200) sprite[static_cast<size_t>(y * 320 + x)] = 1;
      }
    }
  }
  EXPECT_GT(spritePixels, 40) << "the wing and the raiders";
  // Outside the sprites, every window pixel that both renderers take from the same frame pixel
  // shows the same colour.
  int compared = 0;
  int differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    const int row = TwoDSource(y, kHeight, 200);
    if (row != GlSource(y, kHeight, 200)) continue;
    for (int x = 0; x < kWidth; ++x) {
      const int column = TwoDSource(x, kWidth, 320);
      if (column != GlSource(x, kWidth, 320) || sprite[static_cast<size_t>(row * 320 + column)]) {
        continue;
      }
      ++compared;
      differing += zv_tests_graphics::Rgb(flown[0].picture, x, y) !=
                   zv_tests_graphics::Rgb(flown[2].picture, x, y);
    }
  }
  EXPECT_GT(compared, kWidth * kHeight / 2);
  EXPECT_EQ(differing, 0);
  // With hi-res text the HUD's glyphs are on record, their low-resolution pixels are gone
  // from the frame drawn, and the window shows them anew.
  EXPECT_GE(flown[3].screenGlyphs, 30);
  const auto textInk = [](const Flown& f) {
    int ink = 0;
    for (const auto& [row, rows, colour] :
         {std::tuple{kMessageRow, 8, kMessageColour}, std::tuple{kReadoutRow, 6, kReadoutColour}}) {
      for (int y = f.viewTop + row; y < f.viewTop + row + rows; ++y) {
        for (int x = 0; x < 320; ++x) ink += f.frame[static_cast<size_t>(y * 320 + x)] == colour;
      }
    }
    return ink;
  };
  EXPECT_GT(textInk(flown[2]), 100) << "the HUD's text shows on the view";
  EXPECT_EQ(textInk(flown[3]), 0);
  EXPECT_NE(flown[3].picture.rgb, flown[2].picture.rgb);
}

// Interpolation on the OpenGL renderer: every held step is drawn (at its end, the flight being
// unpaced), and with hi-res text as well the HUD's glyphs still reach the layer.
TEST(FlightOnMesa, EveryHeldFrameIsShownOnOpenGl) {
  SKIP_UNLESS_ON_MESA();
  const Flown flown = Fly(ScreenRenderer::kOpenGl, false, true);
  ASSERT_GT(flown.compared, 0);
  EXPECT_EQ(flown.shown, flown.compared);
  EXPECT_GE(Fly(ScreenRenderer::kOpenGl, true, true).screenGlyphs, 30);
}

}  // namespace
