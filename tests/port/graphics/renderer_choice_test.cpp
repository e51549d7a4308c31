// Which renderer SDL's 2-D path presents through (the DOS game's frame and the remake's pictures):
// on a display without hardware OpenGL (Mesa's llvmpipe on the tests' own X server, which offers
// no direct rendering) SDL's software renderer, with the window's surface kept off OpenGL as
// well, and no OpenGL loaded for it; where the display may have hardware OpenGL, SDL's
// accelerated renderer unless its OpenGL renderer string names a software rasteriser. The
// enhanced renderer stays on such a rasteriser and says once that it is slow there. The runs on
// Mesa are a child of their own: SDL decides how it puts a window's surface on the screen once a
// run, at the first surface.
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
#include "port/graphics/renderer_choice.h"
#include "port/graphics/video.h"
#include "remake/output/nrv_raster.h"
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

// An X server's extensions tell whether OpenGL may draw with hardware there: Mesa's drivers
// draw directly through DRI3 or DRI2, NVIDIA's through its own GLX; without any of them (Xvfb,
// a VNC or remote desktop's server) OpenGL is Mesa's software rasteriser.
TEST(RendererChoice, TheDisplaysExtensionsTellWhetherOpenGlMayBeHardware) {
  struct Case {
    const char* name;
    std::vector<const char*> extensions;
    SdlDisplayGl display;
    SdlTwoDRenderer renderer;
  };
  const Case cases[] = {
      {"Xvfb", {"BIG-REQUESTS", "GLX", "MIT-SHM", "RANDR", "RENDER", "XTEST"},
       SdlDisplayGl::kSoftwareOnly, SdlTwoDRenderer::kSoftware},
      {"a server without GLX", {"MIT-SHM", "XTEST"}, SdlDisplayGl::kSoftwareOnly,
       SdlTwoDRenderer::kSoftware},
      {"Xorg with a Mesa driver", {"DRI2", "DRI3", "GLX", "Present"},
       SdlDisplayGl::kMaybeHardware, SdlTwoDRenderer::kAcceleratedChecked},
      {"DRI2 alone", {"GLX", "DRI2"}, SdlDisplayGl::kMaybeHardware,
       SdlTwoDRenderer::kAcceleratedChecked},
      {"NVIDIA's driver", {"GLX", "NV-CONTROL", "NV-GLX"}, SdlDisplayGl::kMaybeHardware,
       SdlTwoDRenderer::kAcceleratedChecked},
      {"a name only beginning alike", {"DRI3X", "XDRI2"}, SdlDisplayGl::kSoftwareOnly,
       SdlTwoDRenderer::kSoftware},
  };
  for (const Case& c : cases) {
    const SdlDisplayGl display =
        SdlDisplayGlFromExtensions(c.extensions.data(), static_cast<int>(c.extensions.size()));
    EXPECT_EQ(display, c.display) << c.name;
    EXPECT_EQ(SdlChooseTwoDRenderer(display), c.renderer) << c.name;
  }
  EXPECT_EQ(SdlDisplayGlFromExtensions(nullptr, 0), SdlDisplayGl::kUnknown);
  // Not an X server (Wayland, the console, SDL's dummy driver): SDL's renderer is made and looked at.
  EXPECT_EQ(SdlChooseTwoDRenderer(SdlDisplayGl::kUnknown), SdlTwoDRenderer::kAcceleratedChecked);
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

// A probe of a display of the test's own, for the time of a scope.
class ScopedProbe {
 public:
  explicit ScopedProbe(const SdlRendererProbe& probe) : probe_(probe) {
    SdlSetRendererProbe(&probe_);
  }
  ~ScopedProbe() { SdlSetRendererProbe(nullptr); }
  ScopedProbe(const ScopedProbe&) = delete;
  ScopedProbe& operator=(const ScopedProbe&) = delete;

 private:
  SdlRendererProbe probe_;
};

SdlDisplayGl MaybeHardware(SDL_Window* /*window*/) { return SdlDisplayGl::kMaybeHardware; }
const char* AGpusRenderer() { return "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"; }

std::string Acceleration() {
  const char* acceleration = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  return acceleration != nullptr ? acceleration : "unset";
}

// Without options the tests' X server, which offers no direct rendering, gets SDL's software
// renderer from the start: the window never becomes an OpenGL one (SDL makes it one for its
// OpenGL renderer), its surface does not go through OpenGL either (SDL keeps the texture it
// would put the surface in as the window's data), and the X server's screen shows the frame
// through the palette, pixel for pixel in the 640x480 letterbox.
TEST(RendererChoiceOnMesaAlone, TheTwoDPathTakesTheSoftwareRendererWithoutTryingOpenGl) {
  SKIP_UNLESS_ON_MESA();
  SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  zv_fixtures::ScopedScreen screen(640, 480, zv_fixtures::ScreenRenderer::kProgramsChoice);
  EXPECT_EQ(SdlReadDisplayGl(screen.window()), SdlDisplayGl::kSoftwareOnly);
  ASSERT_NE(g_pSdlRenderer, nullptr);
  SDL_RendererInfo info;
  ASSERT_EQ(SDL_GetRendererInfo(g_pSdlRenderer, &info), 0);
  EXPECT_STREQ(info.name, "software");
  EXPECT_EQ(Acceleration(), "0");
  EXPECT_EQ(SDL_GetWindowFlags(screen.window()) & SDL_WINDOW_OPENGL, 0u)
      << "an OpenGL renderer was made for the window";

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

// Where the display may have hardware OpenGL, SDL's OpenGL renderer is made and its renderer
// string read: Mesa's llvmpipe there gives it up for the software renderer with the window's
// surface off OpenGL; a GPU's renderer string keeps it, and the window's surface is left to SDL.
TEST(RendererChoiceOnMesaAlone, AnAcceleratedRendererIsKeptUnlessItsOpenGlIsARasteriser) {
  SKIP_UNLESS_ON_MESA();
  struct Case {
    const char* name;
    const char* (*glRenderer)();
    const char* renderer;
    const char* acceleration;
  };
  const Case cases[] = {
      {"llvmpipe", SdlCurrentGlRenderer, "software", "0"},
      {"a GPU", AGpusRenderer, "opengl", "unset"},
  };
  for (const Case& c : cases) {
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    ScopedProbe probe({MaybeHardware, c.glRenderer});
    zv_fixtures::ScopedScreen screen(640, 480, zv_fixtures::ScreenRenderer::kProgramsChoice);
    ASSERT_NE(g_pSdlRenderer, nullptr) << c.name;
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(g_pSdlRenderer, &info), 0) << c.name;
    EXPECT_STREQ(info.name, c.renderer) << c.name;
    EXPECT_EQ(Acceleration(), c.acceleration) << c.name;
    EXPECT_NE(SDL_GetWindowFlags(screen.window()) & SDL_WINDOW_OPENGL, 0u)
        << c.name << ": OpenGL was tried";
    std::memset(pDIBImage, 7, kSdlFramePixels);
    DIBslam();
    EXPECT_EQ(DIBslamReal(), 1) << c.name;
  }
}

// The remake's renderer is the same choice: SDL's software renderer on the tests' X server,
// where SDL's own first choice would be its OpenGL renderer on llvmpipe.
TEST(RendererChoiceOnMesaAlone, TheRemakesRendererIsTheSameChoice) {
  SKIP_UNLESS_ON_MESA();
  SdlSetVideoBackend(0);
  SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  SDL_Window* window = SDL_CreateWindow("Nyrovane", 0, 0, 960, 720, SDL_WINDOW_SHOWN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Renderer* renderer = SdlCreateNrvRenderer(window);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  SDL_RendererInfo info;
  ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
  EXPECT_STREQ(info.name, "software");
  EXPECT_NE(info.flags & SDL_RENDERER_TARGETTEXTURE, 0u) << "the remake draws into a canvas";
  EXPECT_EQ(Acceleration(), "0");
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL, 0u);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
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
