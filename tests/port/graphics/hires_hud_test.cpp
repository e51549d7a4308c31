// Hi-res HUD text. The cockpit font's known versions are told apart by size and CRC-32 without
// a trace in the packet loader; on the OpenGL renderer (on Mesa, in the child of
// GlRendererXvfb) the text that the game draws with fonts 1 and 2 is recorded glyph by glyph,
// erased from the frame the renderer draws and drawn again at twice the resolution, and the
// glyphs age and vanish with what the screen shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/crc_forge.h"
#include "fixtures/hud_fonts.h"
#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/screenshot_capture.h"
#include "fixtures/temp_dir.h"
#include "game/flight/screen_services.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/data_file.h"
#include "game/runtime/install_table.h"
#include "game/runtime/packet_file.h"
#include "gl_test_support.h"
#include "port/graphics/gl_renderer_state.h"
#include "port/graphics/hires_hud.h"
#include "port/graphics/hires_hud_state.h"

namespace {

using zv_fixtures::ScreenRenderer;

// The four known versions, and fonts that differ from them in size or CRC only.
TEST(HiResFonts, TheCockpitFontIsKnownBySizeAndCrcAndTheLookLeavesNoTrace) {
  struct Case {
    const char* name;
    int size;
    bool force;
    uint32_t crc;
    int32_t row;
  };
  const Case cases[] = {{"English", 4342, true, 0xB2F668C0u, 0},
                        {"German", 4474, true, 0x56D9AEBCu, 1},
                        {"Spanish", 4612, true, 0x2D9AA4FAu, 2},
                        {"French", 4672, true, 0x229354B3u, 3},
                        {"the English size, another CRC", 4342, false, 0, -1},
                        {"the English CRC, another size", 4474, true, 0xB2F668C0u, -1}};
  const int builtInSizes[] = {14944, 15488, 15232, 15968};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zv_fixtures::TempDir dir;
    const std::vector<uint8_t> font = zv_fixtures::CockpitFontPacket(c.size, c.force, c.crc);
    ASSERT_EQ(font.size(), static_cast<size_t>(c.size));
    if (c.force) {
      ASSERT_EQ(zv_fixtures::Crc32(font), c.crc);
    }
    zv_fixtures::ScopedCurrentDir here(zv_fixtures::WriteHudFontGamedat(dir, "zv", font));
    ASSERT_EQ(LoadInstallDat(), 0);
    SdlResetHiResHudFont();
    nPacketError = 77;
    void* const last = &dir;
    pLastPacketAllocation = last;
    HiResFont chosen;
    ASSERT_TRUE(HiResFontFor(6, &chosen));
    EXPECT_EQ(g_nHiResCockpitFont, c.row);
    EXPECT_EQ(nPacketError, 77);
    EXPECT_EQ(pLastPacketAllocation, last);
    if (c.row >= 0) {
      EXPECT_EQ(chosen.pBytes, BuiltInHiResCockpitFont(c.row).pBytes);
      EXPECT_EQ(chosen.nSize, builtInSizes[c.row]);
      EXPECT_EQ(HiResLineHeight(chosen), 12);
      EXPECT_EQ(chosen.pBytes[2], 198);
      EXPECT_EQ(chosen.pBytes[3], 0);
    } else {
      EXPECT_EQ(HiResLineHeight(chosen), 16) << "the copy of the game's font 0";
    }
    HiResFont large;
    ASSERT_TRUE(HiResFontFor(8, &large));
    EXPECT_EQ(HiResLineHeight(large), 16);
    pLastPacketAllocation = nullptr;
    nPacketError = 0;
    SdlResetHiResHudFont();
    ReleaseInstallTable();
  }
}

// Every built-in font draws the letters, digits and signs; each language version its own
// accented letters (in the DOS code page).
TEST(HiResFonts, TheBuiltInFontsHoldEveryCharacterOfTheirLanguage) {
  const std::vector<std::vector<uint8_t>> accents = {
      {}, {0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1}, {0xA0, 0x82, 0xA4, 0xA5, 0xA8, 0xAD},
      {0x85, 0x83, 0x87, 0x82, 0x8A, 0x88, 0x93, 0x90}};
  for (int32_t row = 0; row < 4; ++row) {
    const HiResFont font = BuiltInHiResCockpitFont(row);
    for (int c = 33; c < 127; ++c) {
      int32_t width = 0;
      const uint8_t* bitmap = HiResBitmap(font, static_cast<uint8_t>(c), &width);
      ASSERT_NE(bitmap, nullptr) << "row " << row << " character " << c;
      EXPECT_FALSE(HiResBitmapBlank(font, bitmap, width)) << c;
    }
    for (uint8_t c : accents[static_cast<size_t>(row)]) {
      int32_t width = 0;
      EXPECT_NE(HiResBitmap(font, c, &width), nullptr) << "row " << row << " character " << +c;
    }
    int32_t width = 0;
    EXPECT_EQ(HiResBitmap(font, 0x8E, &width) != nullptr, row == 1) << "row " << row;
  }
}

constexpr uint8_t kText = 80;
constexpr uint8_t kPaper = 0;

// The OpenGL screen in flight with the option on, the fonts of a GAMEDAT folder, and a context
// of font 2 (transparent background) on the screen.
class HiResScreen {
 public:
  explicit HiResScreen(const std::vector<uint8_t>& cockpitFont = zv_fixtures::KnownCockpitFont())
      : here_(zv_fixtures::WriteHudFontGamedat(dir_, "zv", cockpitFont)),
        screen_(640, 480, ScreenRenderer::kOpenGl) {
    EXPECT_EQ(LoadInstallDat(), 0);
    DIBwholePaletteFromTriplets(zv_fixtures::DemoPaletteTriplets().data());
    SdlSetHiResHudFonts(1);
    SdlBeginHiResHudFlight();
    std::memset(&context_, 0, sizeof context_);
    context_.pViewport = &stScreenView;
    InitializeTextContextFromFont(&context_, 2, kText, 255);
  }
  ~HiResScreen() {
    SdlEndHiResHudFlight();
    SdlSetHiResHudFonts(0);
    ReleaseInstallTable();
  }

  TextContext* context() { return &context_; }

  void Print(int x, int y, const char* text) { DrawTextAt(&context_, x, y, text, 0); }
  void Present() {
    DIBslam();
    DIBslamReal();
  }
  // Covers a rectangle of the screen in the paper colour, as the game erases a message.
  void Erase(int x1, int y1, int x2, int y2) {
    DrawFilledViewportRect(&stScreenView, x1, y1, x2, y2, kPaper);
  }

  zv_fixtures::ScreenshotCapture capture;

 private:
  zv_fixtures::TempDir dir_;
  zv_fixtures::ScopedCurrentDir here_;
  zv_fixtures::ScopedScreen screen_;
  TextContext context_{};
};

// Layer texels of the index in a rectangle of layer pixels.
int LayerTexels(int x1, int y1, int x2, int y2, uint8_t index) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const uint8_t* t = g_abHiResLayer + (y * 640 + x) * 2;
      count += t[1] == 255 && t[0] == index;
    }
  }
  return count;
}

int ScreenGlyphs() { return g_stHiResGlyphs.nCount; }

// "SPEED 250" in font 2: nine glyphs, the low-resolution text gone from the frame the renderer
// draws and the built-in font's glyphs at twice the resolution in the layer and the window.
TEST(HiResOnMesa, CockpitTextIsDrawnAgainFromTheBuiltInFont) {
  SKIP_UNLESS_ON_MESA();
  HiResScreen screen;
  ASSERT_TRUE(SdlGlOverlayReady());
  screen.Erase(0, 0, 319, 199);
  screen.Print(10, 20, "SPEED 250");
  int frameInk = 0;
  for (int y = 20; y < 26; ++y) {
    for (int x = 10; x < 46; ++x) frameInk += pDIBImage[y * 320 + x] == kText;
  }
  ASSERT_GT(frameInk, 20);
  screen.capture.Request();
  screen.Present();
  EXPECT_EQ(ScreenGlyphs(), 9);
  EXPECT_EQ(g_nHiResCockpitFont, 0);
  int shownInk = 0;
  for (int y = 20; y < 26; ++y) {
    for (int x = 10; x < 46; ++x) shownInk += g_renderer.abFrame[y * 320 + x] == kText;
  }
  EXPECT_EQ(shownInk, 0) << "the low-resolution text is erased from what is shown";
  EXPECT_GT(LayerTexels(20, 40, 91, 51, kText), 4 * frameInk / 2);
  EXPECT_EQ(LayerTexels(0, 0, 639, 39, kText), 0);
  const zv_fixtures::RgbPicture picture = screen.capture.Collect();
  ASSERT_FALSE(picture.empty());
  zv_fixtures::WriteArtefactPicture("hires_text.png", picture);
  const std::vector<uint8_t> triplets = zv_fixtures::DemoPaletteTriplets();
  const uint32_t ink = static_cast<uint32_t>(triplets[3 * kText]) << 16 |
                       triplets[3 * kText + 1] << 8 | triplets[3 * kText + 2];
  int windowInk = 0;
  for (int y = 40; y < 70; ++y) {
    for (int x = 0; x < 120; ++x) windowInk += zv_tests_graphics::Rgb(picture, x, y) == ink;
  }
  EXPECT_GT(windowInk, frameInk * 4);
}

TEST(HiResOnMesa, AGlyphDrawnAgainInItsPlaceKeepsItsAgeAndIsNotDuplicated) {
  SKIP_UNLESS_ON_MESA();
  HiResScreen screen;
  screen.Print(50, 50, "A");
  screen.Present();
  ASSERT_EQ(ScreenGlyphs(), 1);
  const uint32_t age = g_stHiResGlyphs.pGlyphs[0].nPresentCount;
  screen.Present();
  screen.Print(50, 50, "A");
  ASSERT_EQ(ScreenGlyphs(), 1);
  EXPECT_EQ(g_stHiResGlyphs.pGlyphs[0].nPresentCount, age);
  // Drawn over itself the glyph still knows the true background under its ink.
  EXPECT_EQ(g_stHiResGlyphs.pGlyphs[0].abBefore[1], 0);
  screen.Print(50, 50, "B");
  ASSERT_EQ(ScreenGlyphs(), 1);
  EXPECT_EQ(g_stHiResGlyphs.pGlyphs[0].cCharacter, 'B');
  EXPECT_GT(g_stHiResGlyphs.pGlyphs[0].nPresentCount, age);
}

// Mended: a glyph knows whether its text context centres (alignment 2), which moves a word laid
// out anew in a wider hi-res font by half its excess; text that is not centred is not moved so.
TEST(HiResOnMesa, AGlyphTellsWhetherItsTextIsCentred) {
  SKIP_UNLESS_ON_MESA();
  HiResScreen screen;
  DrawTextAt(screen.context(), 50, 50, "A", 0);
  DrawTextAt(screen.context(), 50, 80, "B", kCentredAlignment);
  ASSERT_EQ(ScreenGlyphs(), 2);
  EXPECT_EQ(g_stHiResGlyphs.pGlyphs[0].bCentred, 0);
  EXPECT_EQ(g_stHiResGlyphs.pGlyphs[1].bCentred, 1);
}

// Spaces drawn on an opaque background leave no ink: such a word is never shown.
TEST(HiResOnMesa, AWordOfSpacesIsNeverShown) {
  SKIP_UNLESS_ON_MESA();
  HiResScreen screen;
  TextContext* context = screen.context();
  context->cBackground = kPaper;
  context->nCursorX = 40;
  for (int i = 0; i < 3; ++i) DrawFontGlyph(' ', context, 6, 4, 60);
  EXPECT_EQ(ScreenGlyphs(), 3);
  screen.Present();
  EXPECT_EQ(ScreenGlyphs(), 0);
  bool changed = false;
  EXPECT_EQ(SdlTakeHiResHudLayer(&changed), nullptr);
}

// An erased message is no longer drawn at the next present and is forgotten after 16 presents;
// one hidden for fewer, with nothing newer of its word on screen, is drawn again when it shows.
TEST(HiResOnMesa, AnErasedMessageVanishesAndIsForgottenAfterSixteenPresents) {
  SKIP_UNLESS_ON_MESA();
  HiResScreen screen;
  screen.Erase(0, 0, 319, 199);
  screen.Print(100, 100, "ALERT");
  screen.Present();
  ASSERT_EQ(ScreenGlyphs(), 5);
  std::vector<uint8_t> shown(pDIBImage, pDIBImage + kSdlFramePixels);
  screen.Erase(100, 100, 119, 105);
  for (int present = 1; present <= 10; ++present) screen.Present();
  EXPECT_EQ(ScreenGlyphs(), 5);
  EXPECT_EQ(LayerTexels(200, 200, 239, 211, kText), 0);
  // The same pixels again (not drawn anew): the glyphs match and show.
  std::memcpy(pDIBImage, shown.data(), shown.size());
  screen.Present();
  EXPECT_GT(LayerTexels(200, 200, 239, 211, kText), 50);
  screen.Erase(100, 100, 119, 105);
  for (int present = 1; present <= 15; ++present) screen.Present();
  EXPECT_EQ(ScreenGlyphs(), 5) << "15 presents missed";
  screen.Present();
  EXPECT_EQ(ScreenGlyphs(), 0) << "the 16th";
}

// A glyph that no longer shows goes at once when a newer glyph of its word shows.
TEST(HiResOnMesa, ANewerGlyphOfItsWordRetiresAHiddenOne) {
  SKIP_UNLESS_ON_MESA();
  HiResScreen screen;
  screen.Erase(0, 0, 319, 199);
  screen.Print(100, 100, "AB");
  screen.Present();
  screen.Print(108, 100, "C");
  screen.Erase(100, 100, 103, 105);
  screen.Present();
  ASSERT_EQ(ScreenGlyphs(), 2);
  EXPECT_EQ(g_stHiResGlyphs.pGlyphs[0].cCharacter, 'B');
  EXPECT_EQ(g_stHiResGlyphs.pGlyphs[1].cCharacter, 'C');
}

// 1,024 places on the screen: the 1,025th glyph that overlaps none starts the list over.
TEST(HiResOnMesa, TheScreenListStartsOverAtIts1025thGlyph) {
  SKIP_UNLESS_ON_MESA();
  HiResScreen screen;
  // Lines of 79 glyphs (a line of 80 would reach the viewport's right edge and wrap).
  const std::string line(79, 'A');
  for (int row = 0; row < 12; ++row) screen.Print(0, row * 6, line.c_str());
  screen.Print(0, 72, std::string(1024 - 12 * 79, 'A').c_str());
  EXPECT_EQ(ScreenGlyphs(), 1024);
  screen.Print(0, 120, "Z");
  EXPECT_EQ(ScreenGlyphs(), 1);
}

// Text of a display drawn off screen comes onto the screen with the display's copy; a glyph
// that would land past the screen's edge is not copied.
TEST(HiResOnMesa, OffScreenGlyphsFollowTheirBufferOntoTheScreen) {
  SKIP_UNLESS_ON_MESA();
  HiResScreen screen;
  Viewport display{};
  display.right = 79;
  display.bottom = 9;
  ASSERT_EQ(AllocateViewport(&display, kPaper, 0), 1);
  TextContext* context = screen.context();
  context->pViewport = &display;
  screen.Print(0, 2, "AB");
  screen.Print(60, 2, "CD");
  EXPECT_EQ(g_stHiResOffscreenGlyphs.nCount, 4);
  EXPECT_EQ(ScreenGlyphs(), 0);
  Viewport right = stScreenView;
  right.left = 270;
  right.top = 150;
  CopyViewportContents(&display, &right);
  ASSERT_EQ(ScreenGlyphs(), 2);
  EXPECT_EQ(g_stHiResGlyphs.pGlyphs[0].nColumn, 270);
  EXPECT_EQ(g_stHiResGlyphs.pGlyphs[0].nRow, 152);
  screen.Present();
  EXPECT_GT(LayerTexels(540, 304, 555, 315, kText), 20);
  free_viewport(&display);
}

// The space view's 8-row text (font 1) is followed only with a transparent background; the HUD
// erases it by printing it in the view's background colour, which forgets all of it. Its
// hi-res font is the game's font 0, of twice the height, so each glyph lands at twice its
// place.
TEST(HiResOnMesa, TheSpaceViewsTextComesFromFontZeroAndIsForgottenWhenErased) {
  SKIP_UNLESS_ON_MESA();
  HiResScreen screen;
  bViewBufferEnabled = 1;
  SetSpaceViewBufferSize(320, 200);
  initialize_view_buffer();
  ASSERT_NE(stSpaceBufferViewport.pPixels, nullptr);
  TextContext space{};
  space.pViewport = &stSpaceBufferViewport;
  InitializeTextContextFromFont(&space, 1, kText, 255);
  DrawTextAt(&space, 20, 30, "Hello", 0);
  EXPECT_EQ(g_stHiResOffscreenGlyphs.nCount, 5);
  CopyViewportContents(&stSpaceBufferViewport, &stScreenView);
  EXPECT_EQ(ScreenGlyphs(), 5);
  screen.Present();
  EXPECT_GT(LayerTexels(40, 60, 99, 75, kText), 100);
  space.cForeground = cPrimaryViewBufferColour;
  DrawTextAt(&space, 20, 30, "Hello", 0);
  EXPECT_EQ(g_stHiResOffscreenGlyphs.nCount, 0);
  // An opaque background is not followed.
  space.cForeground = kText;
  space.cBackground = kPaper;
  DrawTextAt(&space, 20, 30, "Hello", 0);
  EXPECT_EQ(g_stHiResOffscreenGlyphs.nCount, 0);
  GetScreenUpdateFlag();
}

// Leaving the last flight forgets every glyph; without the option nothing is recorded.
TEST(HiResOnMesa, NothingIsRecordedOutsideFlightOrWithoutTheOption) {
  SKIP_UNLESS_ON_MESA();
  HiResScreen screen;
  screen.Print(10, 10, "A");
  EXPECT_EQ(ScreenGlyphs(), 1);
  SdlBeginHiResHudFlight();
  SdlEndHiResHudFlight();
  EXPECT_EQ(ScreenGlyphs(), 1) << "still in the outer flight";
  SdlEndHiResHudFlight();
  EXPECT_EQ(ScreenGlyphs(), 0);
  screen.Print(10, 10, "A");
  EXPECT_EQ(ScreenGlyphs(), 0);
  SdlBeginHiResHudFlight();
  SdlSetHiResHudFonts(0);
  screen.Print(10, 10, "A");
  EXPECT_EQ(ScreenGlyphs(), 0);
}

}  // namespace
