// The OpenGL renderer for real: the test starts an X server (Xvfb) and runs this binary again on
// it with SDL's X11 driver and Mesa's software rasteriser (llvmpipe), where the suites named
// "...OnMesa" run. The renderer starts with its 43 entry points and three programs, presents
// the frame through the palette into the letterbox, and gives way to SDL's 2-D renderer when its
// start fails.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/screenshot_capture.h"
#include "fixtures/x_server.h"
#include "gl_test_support.h"
#include "game/render/frame_layer.h"
#include "port/graphics/gl_functions.h"
#include "port/graphics/gl_renderer.h"
#include "port/graphics/video.h"

namespace {

using zv_tests_graphics::InChild;
using zv_tests_graphics::kChildMark;
using zv_tests_graphics::Rgb;

TEST(GlRendererXvfb, TheOpenGlTestsRunOnMesaOnARealXServer) {
  if (InChild()) GTEST_SKIP() << "the child runs the tests itself";
  const std::string xvfb = zv_fixtures::FindXvfb();
  ASSERT_FALSE(xvfb.empty()) << "Xvfb is missing (the package xvfb)";
  zv_fixtures::XServer server(xvfb);
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  EXPECT_EQ(zv_fixtures::RunSelfOnDisplay(server.display(), "*OnMesa.*",
                                          {{kChildMark, "1"},
                                           {"SDL_VIDEODRIVER", "x11"},
                                           {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                           {"GALLIUM_DRIVER", "llvmpipe"}}),
            0);
}

// A frame of every palette index in stripes, through the demo palette.
struct StripedFrame {
  std::vector<uint8_t> quads =
      zv_fixtures::PaletteQuadsFromTriplets(zv_fixtures::DemoPaletteTriplets());
  StripedFrame() {
    std::memcpy(abDIBPaletteQuads, quads.data(), quads.size());
    for (int i = 0; i < kSdlFramePixels; ++i) {
      pDIBImage[i] = static_cast<uint8_t>((i % 320) ^ (i / 320) * 3);
    }
  }
  // The picture's colour at pixel (x, y) of a w x h letterbox: the frame pixel under its centre.
  uint32_t Expected(int x, int y, int w, int h) const {
    const int column = (2 * x + 1) * 320 / (2 * w);
    const int row = (2 * y + 1) * 200 / (2 * h);
    const uint8_t* e = &quads[pDIBImage[row * 320 + column] * 4];
    return static_cast<uint32_t>(e[2]) << 16 | e[1] << 8 | e[0];
  }
};

TEST(GlRendererOnMesa, TheRendererStartsWithAllItsEntryPointsAndPrograms) {
  SKIP_UNLESS_ON_MESA();
  zv_fixtures::ScopedScreen screen(640, 480, zv_fixtures::ScreenRenderer::kOpenGl);
  ASSERT_EQ(SdlUsingGlRenderer(), 1) << SDL_GetError();
  EXPECT_EQ(SdlGlFunctionsLoaded(), 1);
  for (const char* name : kSdlGlFunctionNames) {
    EXPECT_NE(SDL_GL_GetProcAddress(name), nullptr) << name;
  }
  EXPECT_TRUE(SdlGlOverlayReady());
  EXPECT_EQ(g_pSdlRenderer, nullptr) << "no 2-D renderer beside OpenGL";
}

// The frame read back from the window (the screenshot key's path, glReadPixels), pixel for
// pixel, scaled into the 640x480 letterbox; the re-presenting vertical-blank wait shows it
// again.
TEST(GlRendererOnMesa, TheFrameShowsThroughThePaletteInTheLetterbox) {
  SKIP_UNLESS_ON_MESA();
  zv_fixtures::ScreenshotCapture capture;
  zv_fixtures::ScopedScreen screen(640, 480, zv_fixtures::ScreenRenderer::kOpenGl);
  ASSERT_EQ(SdlUsingGlRenderer(), 1);
  StripedFrame frame;
  capture.Request();
  DIBslam();
  ASSERT_EQ(DIBslamReal(), 1);
  const zv_fixtures::RgbPicture picture = capture.Collect();
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  int wrong = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) wrong += Rgb(picture, x, y) != frame.Expected(x, y, 640, 480);
  }
  EXPECT_EQ(wrong, 0);
  capture.Request();
  SdlWaitForVerticalBlank();
  const zv_fixtures::RgbPicture again = capture.Collect();
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again.rgb, picture.rgb);
}

// A shader that does not compile: its log is printed, the renderer does not start, and the
// game goes on through SDL's 2-D renderer.
TEST(GlRendererOnMesa, ABrokenShaderIsReportedAndTheTwoDRendererTakesOver) {
  SKIP_UNLESS_ON_MESA();
  const char* kept = g_pszGlSpriteFragmentSource;
  g_pszGlSpriteFragmentSource = "#version 150\nvoid main() { this is not glsl; }\n";
  testing::internal::CaptureStderr();
  {
    zv_fixtures::ScopedScreen screen(640, 480, zv_fixtures::ScreenRenderer::kOpenGl);
    const std::string err = testing::internal::GetCapturedStderr();
    g_pszGlSpriteFragmentSource = kept;
    EXPECT_NE(err.find("OpenGL shader compilation failed: "), std::string::npos) << err;
    EXPECT_NE(err.find("Using SDL's 2-D renderer instead of OpenGL."), std::string::npos) << err;
    EXPECT_EQ(SdlUsingGlRenderer(), 0);
    EXPECT_FALSE(SdlGlOverlayReady());
    ASSERT_NE(g_pSdlRenderer, nullptr);
    StripedFrame frame;
    DIBslam();
    EXPECT_EQ(DIBslamReal(), 1);
  }
  g_pszGlSpriteFragmentSource = kept;
}

}  // namespace
