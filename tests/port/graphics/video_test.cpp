// Video state: the letterbox rule, the maps between frame and window, the EGA look, the OpenGL
// hooks on SDL's 2-D renderer and thruster positions.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/screen.h"
#include "port/graphics/video.h"

namespace {

TEST(Letterbox, TheLargestCentredFourByThreeRectangle) {
  struct Case {
    int width, height, x, y, w, h;
  };
  // Window size first, then the expected rectangle. At 1920x1080 the height limits: 1080 * 4 / 3 =
  // 1440 wide, and (1920 - 1440) / 2 = 240 is the left edge. One spare pixel, as at 801x600,
  // halves to an offset of 0. Sizes too small for the ratio still give at least 1x1.
  const Case cases[] = {
      {960, 720, 0, 0, 960, 720},    {1920, 1080, 240, 0, 1440, 1080},
      {1000, 1000, 0, 125, 1000, 750}, {801, 600, 0, 0, 800, 600},
      {800, 601, 0, 0, 800, 600},    {0, 100, 0, 0, 1, 1},
      {1, 1, 0, 0, 1, 1},            {2, 1, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    // Starting at -1, a value no case expects, shows that all four outputs are written.
    int32_t x = -1, y = -1, w = -1, h = -1;
    SdlCalculateOutputViewport(c.width, c.height, &x, &y, &w, &h);
    EXPECT_EQ(x, c.x) << c.width << "x" << c.height;
    EXPECT_EQ(y, c.y) << c.width << "x" << c.height;
    EXPECT_EQ(w, c.w) << c.width << "x" << c.height;
    EXPECT_EQ(h, c.h) << c.width << "x" << c.height;
  }
}

class WindowMaps : public ::testing::Test {
 protected:
  // A square window puts a 1000x750 picture at y 125, so there are bars above and below and the
  // two axes scale differently.
  zv_fixtures::ScopedScreen screen_{1000, 1000};
};

TEST_F(WindowMaps, LogicalPointsRoundTripAndTheBarsLieOutside) {
  SDL_Window* window = screen_.window();
  int32_t wx = -1, wy = -1, x = -1, y = -1;
  ASSERT_EQ(SdlMapLogicalToWindow(window, 0, 0, &wx, &wy), 1);
  EXPECT_EQ(wx, 0);
  EXPECT_EQ(wy, 125);
  ASSERT_EQ(SdlMapWindowToLogical(window, wx, wy, &x, &y), 1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  SdlMapLogicalToWindow(window, 319, 199, &wx, &wy);
  EXPECT_EQ(wx, 997);   // 1000 x 319 / 320 = 996.9
  EXPECT_EQ(wy, 871);   // 125 + 750 x 199 / 200 = 871.25
  // Points in the bars are not clamped. Row 10 maps to (10 - 125) * 200 / 750, about -31, and row
  // 990 further down to about 231, past the last row, 199.
  SdlMapWindowToLogical(window, 500, 10, &x, &y);
  EXPECT_EQ(x, 160);
  EXPECT_LT(y, 0);
  SdlMapWindowToLogical(window, 500, 990, &x, &y);
  EXPECT_GT(y, 199);
  int32_t untouched = 42;
  EXPECT_EQ(SdlMapLogicalToWindow(nullptr, 0, 0, &untouched, &untouched), 0);
  // One missing output fails the whole call, and the valid one keeps its 42.
  EXPECT_EQ(SdlMapWindowToLogical(window, 0, 0, nullptr, &untouched), 0);
  EXPECT_EQ(untouched, 42);
}

TEST(EgaLook, IndexThreeAlternatesColoursZeroAndEight) {
  // An entry holds two colours, one in each half of the byte: 0x80 is 8 and 0, while 0x66 is
  // colour 6 twice and so shows no pattern.
  EXPECT_EQ(g_abEgaDitherTable[3], 0x80);
  EXPECT_EQ(g_abEgaDitherTable[0xE0], 0x80);
  EXPECT_EQ(g_abEgaDitherTable[0xFF], 0x66);
  // Colour 9 is light blue (85, 85, 255) as blue, green, red.
  EXPECT_EQ(g_abEgaDitherPalette[9 * 4], 255);
  EXPECT_EQ(g_abEgaDitherPalette[9 * 4 + 2], 85);
}

TEST(VideoHooks, SpritesAreNeverTakenOnTheTwoDRendererOrWithTheEgaLook) {
  SdlResetVideoState();
  EXPECT_EQ(SdlRecordSpaceSprite(nullptr, nullptr, 0, 0, 256, 0, 10, 10), 0);
  SdlSetVideoBackend(1);
  SdlEnableEgaDither();
  // The OpenGL backend is still chosen, so the refusal that follows comes from the EGA look alone.
  EXPECT_EQ(SdlUsingGlRenderer(), 1);
  EXPECT_EQ(SdlRecordSpaceSprite(nullptr, nullptr, 0, 0, 256, 0, 10, 10), 0);
  uint32_t flags = 0;
  EXPECT_EQ(SdlConfigureVideoWindow(nullptr), 0);
  EXPECT_EQ(SdlConfigureVideoWindow(&flags), 1);
  EXPECT_NE(flags & SDL_WINDOW_OPENGL, 0u);
  SdlResetVideoState();
  flags = 0;
  EXPECT_EQ(SdlConfigureVideoWindow(&flags), 1);
  EXPECT_EQ(flags, 0u);
  float x = 0, y = 0;
  SdlSetThrusterScreenPosition(63, 1.5f, -2.25f);
  // Writing to index 64 must not disturb 63. Both values read back are exact in binary, so plain
  // equality is enough.
  SdlSetThrusterScreenPosition(64, 9.0f, 9.0f);
  SdlGetThrusterScreenPosition(63, &x, &y);
  EXPECT_EQ(x, 1.5f);
  EXPECT_EQ(y, -2.25f);
}

}  // namespace
