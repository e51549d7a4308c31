// Presentation under SDL's dummy video driver and software renderer: every window size shows
// the palette-converted frame in its letterbox, scaled nearest-neighbour, with black bars.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "game/render/frame_layer.h"
#include "port/graphics/video.h"

namespace {

// The frame through the palette, scaled by SDL's own nearest-neighbour blit: what the renderer
// must show inside the letterbox.
std::vector<uint32_t> ExpectedPicture(const uint8_t* frame, const std::vector<uint8_t>& quads,
                                      int w, int h) {
  std::vector<uint32_t> argb(kSdlFramePixels);
  for (int i = 0; i < kSdlFramePixels; ++i) {
    const uint8_t* e = &quads[frame[i] * 4];
    argb[i] = 0xFF000000u | e[2] << 16 | e[1] << 8 | e[0];
  }
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), 320, 200, 32, 1280,
                                                           SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_BlitScaled(source, nullptr, target, nullptr);
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    std::memcpy(&out[static_cast<size_t>(y) * w],
                static_cast<uint8_t*>(target->pixels) + y * target->pitch, w * 4u);
  }
  SDL_FreeSurface(source);
  SDL_FreeSurface(target);
  return out;
}

// The pixels of the renderer's output that differ from the frame through the palette in the
// letterbox of a width x height output, with black bars around it.
int WrongPixels(const std::vector<uint8_t>& quads, int width, int height) {
  int32_t x, y, w, h;
  SdlCalculateOutputViewport(width, height, &x, &y, &w, &h);
  const int top = height - h - y;  // where SDL's renderer places the picture
  std::vector<uint32_t> output(static_cast<size_t>(width) * height);
  if (SDL_RenderReadPixels(g_pSdlRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, output.data(),
                           width * 4) != 0) {
    ADD_FAILURE() << SDL_GetError();
    return -1;
  }
  const std::vector<uint32_t> expected = ExpectedPicture(pDIBImage, quads, w, h);
  int wrong = 0;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const bool inside = column >= x && column < x + w && row >= top && row < top + h;
      const uint32_t want =
          inside ? expected[static_cast<size_t>(row - top) * w + (column - x)] : 0xFF000000u;
      wrong += (output[static_cast<size_t>(row) * width + column] | 0xFF000000u) != want;
    }
  }
  return wrong;
}

std::vector<uint8_t> StripedFrameOnTheScreen() {
  const std::vector<uint8_t> quads =
      zv_fixtures::PaletteQuadsFromTriplets(zv_fixtures::DemoPaletteTriplets());
  std::memcpy(abDIBPaletteQuads, quads.data(), quads.size());
  for (int i = 0; i < kSdlFramePixels; ++i) {
    pDIBImage[i] = static_cast<uint8_t>((i % 320) ^ (i / 320) * 3);
  }
  return quads;
}

TEST(Present, TheFrameFillsTheLetterboxPixelForPixel) {
  struct Size {
    int width, height;
  };
  for (const Size& size : {Size{960, 720}, Size{1920, 1080}, Size{1000, 1000}, Size{801, 600},
                           Size{800, 601}}) {
    zv_fixtures::ScopedScreen screen(size.width, size.height);
    const std::vector<uint8_t> quads = StripedFrameOnTheScreen();
    DIBslam();
    ASSERT_EQ(DIBslamReal(), 1) << size.width << "x" << size.height;
    EXPECT_EQ(WrongPixels(quads, size.width, size.height), 0) << size.width << "x" << size.height;
    if (size.height == 601) {
      int32_t x, y, w, h;
      SdlCalculateOutputViewport(size.width, size.height, &x, &y, &w, &h);
      EXPECT_EQ(size.height - h - y, 1);  // the odd row goes above the picture
    }
  }
}

// The software renderer's picture lies in the window's surface, which a new window size
// replaces: the vertical-blank wait shows the last frame again in the new letterbox, and the
// next present draws there too.
TEST(Present, AfterTheWindowsSizeChangesTheFrameIsShownInItsNewLetterbox) {
  zv_fixtures::ScopedScreen screen(640, 480);
  const std::vector<uint8_t> quads = StripedFrameOnTheScreen();
  DIBslam();
  ASSERT_EQ(DIBslamReal(), 1);
  SdlWaitForVerticalBlank();
  EXPECT_EQ(WrongPixels(quads, 640, 480), 0) << "the same surface, shown again";
  SDL_SetWindowSize(screen.window(), 1000, 600);
  SDL_PumpEvents();
  SdlWaitForVerticalBlank();
  EXPECT_EQ(WrongPixels(quads, 1000, 600), 0) << "the new surface";
  SDL_SetWindowSize(screen.window(), 500, 700);
  SDL_PumpEvents();
  DIBslam();
  ASSERT_EQ(DIBslamReal(), 1);
  EXPECT_EQ(WrongPixels(quads, 500, 700), 0) << "presented again";
}

// The window's surface keeps the picture, so each present draws only the frame rows that
// changed: every present must still show its whole frame, whichever rows, palette entries or
// surface contents changed since the last.
TEST(Present, EachPresentShowsItsWholeFrameWhateverChangedSinceTheLast) {
  zv_fixtures::ScopedScreen screen(960, 720);
  std::vector<uint8_t> quads = StripedFrameOnTheScreen();
  DIBslam();
  ASSERT_EQ(DIBslamReal(), 1);
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"the same frame again", [] {}},
      {"ten rows in the middle, each from its last pixel",
       [] {
         for (int row = 95; row < 105; ++row) pDIBImage[row * 320 + 319] ^= 0x55;
       }},
      {"one pixel in the first and the last row",
       [] {
         pDIBImage[0] ^= 1;
         pDIBImage[kSdlFramePixels - 1] ^= 1;
       }},
      {"a palette entry the unchanged rows show",
       [&quads] {
         quads[4 * 7 + 1] ^= 0x80;
         std::memcpy(abDIBPaletteQuads, quads.data(), quads.size());
       }},
      {"the window's surface scribbled over and the window uncovered",
       [&screen] {
         SDL_Surface* surface = SDL_GetWindowSurface(screen.window());
         SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 1, 2, 3));
         SDL_Event exposed{};
         exposed.type = SDL_WINDOWEVENT;
         exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
         exposed.window.windowID = SDL_GetWindowID(screen.window());
         SDL_PushEvent(&exposed);
         SDL_PumpEvents();
       }},
  };
  for (const Step& step : steps) {
    step.change();
    DIBslam();
    ASSERT_EQ(DIBslamReal(), 1) << step.name;
    EXPECT_EQ(WrongPixels(quads, 960, 720), 0) << step.name;
  }
}

TEST(Present, TheEgaLookShowsTheCheckerboardAndTheLastFrameStaysUndithered) {
  zv_fixtures::ScopedScreen screen(320, 240);
  SdlEnableEgaDither();
  std::vector<uint8_t> quads(1024, 0);
  std::memset(pDIBImage, 3, kSdlFramePixels);
  ASSERT_EQ(SdlPresentIndexedFrame(pDIBImage, quads.data()), 1);
  EXPECT_EQ(g_abEgaDitherPixels[0], 0);
  EXPECT_EQ(g_abEgaDitherPixels[1], 8);
  EXPECT_EQ(g_abEgaDitherPixels[320], 8);
  EXPECT_EQ(g_abSdlLastFrame[1], 3);
  uint32_t pixel = 0;
  SDL_Rect one{1, 0, 1, 1};
  ASSERT_EQ(SDL_RenderReadPixels(g_pSdlRenderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0);
  EXPECT_EQ(pixel | 0xFF000000u, 0xFF555555u);  // colour 8, dark grey
  EXPECT_EQ(SdlPresentCurrentFrame(pDIBImage), 1);
  SdlWaitForVerticalBlank();
}

TEST(Present, MissingPiecesFailInsteadOfDrawing) {
  SdlResetVideoState();
  std::vector<uint8_t> frame(kSdlFramePixels), quads(1024);
  EXPECT_EQ(SdlPresentIndexedFrame(frame.data(), quads.data()), 0);
  EXPECT_EQ(SdlPresentCurrentFrame(frame.data()), 0);
  zv_fixtures::ScopedScreen screen(320, 240);
  EXPECT_EQ(SdlPresentIndexedFrame(nullptr, quads.data()), 0);
  EXPECT_EQ(SdlPresentIndexedFrame(frame.data(), nullptr), 0);
}

}  // namespace
