// Which renderer SDL's 2-D path presents through: on an OpenGL that a software rasteriser draws
// (Mesa's llvmpipe on the tests' own X server) SDL's software renderer, with the window's
// surface kept off OpenGL as well; elsewhere what SDL gives. The enhanced renderer stays on such
// a rasteriser and says once that it is slow there. The runs on Mesa are a child of their own:
// SDL decides how it puts a window's surface on the screen once a run, at the first surface.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/x_server.h"
#include "game/render/frame_layer.h"
#include "gl_test_support.h"
#include "port/graphics/video.h"
#include "x_screen.h"

namespace {

TEST(RendererChoice, SoftwareRasterisersAreKnownByTheirRendererString) {
  struct Case {
    const char* renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa DRI swrast", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"SVGA3D; build: RELEASE;  LLVM;", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SdlIsSoftwareRasteriser(c.renderer), c.software) << c.renderer;
  }
  EXPECT_FALSE(SdlIsSoftwareRasteriser(nullptr));
}

// SDL's dummy driver has no OpenGL: its software renderer is kept as it is, and the window's
// surface is left to SDL.
TEST(RendererChoice, ARendererThatIsNotOpenGlIsKept) {
  zv_fixtures::ScopedScreen screen(640, 480, zv_fixtures::ScreenRenderer::kProgramsChoice);
  ASSERT_NE(g_pSdlRenderer, nullptr);
  SDL_RendererInfo info;
  ASSERT_EQ(SDL_GetRendererInfo(g_pSdlRenderer, &info), 0);
  EXPECT_STREQ(info.name, "software");
  EXPECT_EQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), nullptr);
}

TEST(RendererChoiceXvfb, TheChoiceOnMesaRunsInAChildOfItsOwn) {
  if (zv_tests_graphics::InChild()) GTEST_SKIP() << "the child runs the tests itself";
  const std::string xvfb = zv_fixtures::FindXvfb();
  ASSERT_FALSE(xvfb.empty()) << "Xvfb is missing (the package xvfb)";
  zv_fixtures::XServer server(xvfb);
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  EXPECT_EQ(zv_fixtures::RunSelfOnDisplay(server.display(), "RendererChoiceOnMesaAlone.*",
                                          {{zv_tests_graphics::kChildMark, "1"},
                                           {"SDL_VIDEODRIVER", "x11"},
                                           {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                           {"GALLIUM_DRIVER", "llvmpipe"}}),
            0);
}

// Without options SDL first offers its OpenGL renderer, which Mesa's llvmpipe draws: the frame
// goes through SDL's software renderer instead, its window surface not through OpenGL either (SDL
// keeps the texture it would put the surface in as the window's data), and the X server's screen
// shows the frame through the palette, pixel for pixel in the 640x480 letterbox.
TEST(RendererChoiceOnMesaAlone, TheTwoDPathLeavesTheSoftwareRasteriserForTheSoftwareRenderer) {
  SKIP_UNLESS_ON_MESA();
  zv_fixtures::ScopedScreen screen(640, 480, zv_fixtures::ScreenRenderer::kProgramsChoice);
  ASSERT_NE(g_pSdlRenderer, nullptr);
  SDL_RendererInfo info;
  ASSERT_EQ(SDL_GetRendererInfo(g_pSdlRenderer, &info), 0);
  EXPECT_STREQ(info.name, "software");
  const char* acceleration = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  EXPECT_STREQ(acceleration != nullptr ? acceleration : "unset", "0");

  const std::vector<uint8_t> quads =
      zv_fixtures::PaletteQuadsFromTriplets(zv_fixtures::DemoPaletteTriplets());
  std::memcpy(abDIBPaletteQuads, quads.data(), quads.size());
  for (int i = 0; i < kSdlFramePixels; ++i) {
    pDIBImage[i] = static_cast<uint8_t>((i % 320) ^ (i / 320) * 3);
  }
  DIBslam();
  ASSERT_EQ(DIBslamReal(), 1);
  EXPECT_EQ(SDL_GetWindowData(screen.window(), "_SDL_WindowTextureData"), nullptr)
      << "the window's surface goes through an OpenGL texture";
  zv_fixtures::SavedFrame shown;
  ASSERT_TRUE(zv_tests_graphics::XScreenFrame(&shown));
  ASSERT_EQ(shown.width, 640);
  ASSERT_EQ(shown.height, 480);
  // Nearest-neighbour as SDL's scaled blit walks it: 16.16 steps from half a step in.
  const auto source = [](int at, int from, int to) {
    const int64_t step = (int64_t{from} << 16) / to;
    return static_cast<int>((step / 2 + at * step) >> 16);
  };
  int wrong = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint8_t index = pDIBImage[source(y, 200, 480) * 320 + source(x, 320, 640)];
      const uint8_t* p = &shown.rgb[(static_cast<size_t>(y) * 640 + x) * 3];
      const uint32_t rgb = static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
      wrong += rgb != zv_tests_graphics::PaletteRgb(quads.data(), index);
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(RendererChoiceOnMesaAlone, TheEnhancedRendererStaysThereAndSaysOnceThatItIsSlow) {
  SKIP_UNLESS_ON_MESA();
  testing::internal::CaptureStderr();
  for (int start = 0; start < 2; ++start) {
    zv_fixtures::ScopedScreen screen(640, 480, zv_fixtures::ScreenRenderer::kOpenGl);
    EXPECT_EQ(SdlUsingGlRenderer(), 1) << "start " << start;
  }
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string line = "OpenGL draws on a software rasteriser here (llvmpipe";
  const size_t first = err.find(line);
  EXPECT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find(line, first + 1), std::string::npos) << "said twice: " << err;
}

}  // namespace
