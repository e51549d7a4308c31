// Fonts and text: glyph markers and clipping, font offsets checked against the packet, the
// clamped measure, word wrap and centring, the text buffer, subtitles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "game/render/rle_shape.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"

namespace {

using zv_fixtures::BuildFontPacket;
using zv_fixtures::FontGlyphs;
using zv_fixtures::LoadFont;

constexpr uint8_t kForegroundMarker = 1;
constexpr uint8_t kBackgroundMarker = 2;
constexpr uint8_t kPaper = 90;

// Every character 8 wide and 3 rows: row 0 foreground marker, row 1 background marker, row 2 a
// literal 40 with a transparent last column.
FontGlyphs BlockFont() {
  FontGlyphs font{};
  font.lineHeight = 3;
  font.foregroundMarker = kForegroundMarker;
  font.backgroundMarker = kBackgroundMarker;
  for (int c = 1; c < 256; ++c) {
    font.widths[c] = 8;
    std::vector<uint8_t>& g = font.glyphs[c];
    g.assign(24, 40);
    for (int x = 0; x < 8; ++x) {
      g[x] = kForegroundMarker;
      g[8 + x] = kBackgroundMarker;
    }
    g[23] = 255;
  }
  return font;
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetDrawingState();
    view_.left = 10;
    view_.top = 20;
    view_.right = 109;
    view_.bottom = 59;
    ASSERT_EQ(AllocateViewport(&view_, kPaper, 0), 1);
    apTextFonts[0] = LoadFont(BuildFontPacket(BlockFont()));
    context_.pViewport = &view_;
    SetTextContextBuffer(&context_, buffer_, sizeof buffer_);
    InitializeTextContextFromFont(&context_, 0, 7, 8);
  }
  void TearDown() override { zv_fixtures::ResetDrawingState(); }

  uint8_t At(int x, int y) const { return view_.pPixels[(y - 20) * 100 + (x - 10)]; }

  Viewport view_{};
  TextContext context_{};
  char buffer_[16] = {};
};

TEST_F(TextTest, GlyphMarkersTakeTheContextsColoursAndTransparentStaysUndrawn) {
  SetTextCursor(10, 20);
  DrawFontGlyph('A', &context_, 3, 8, 20);
  EXPECT_EQ(At(10, 20), 7);
  EXPECT_EQ(At(17, 21), 8);
  EXPECT_EQ(At(12, 22), 40);
  EXPECT_EQ(At(17, 22), kPaper);
  EXPECT_EQ(context_.nCursorX, 18);
  EXPECT_EQ(abPaletteTranslation[kForegroundMarker], kForegroundMarker);
  context_.cBackground = kTransparentBackground;
  DrawFontGlyph('A', &context_, 3, 8, 30);
  EXPECT_EQ(At(20, 31), kPaper);
  EXPECT_EQ(At(20, 30), 7);
}

TEST_F(TextTest, GlyphsAreClippedToTheViewportOnEverySide) {
  // Rows above the top are skipped and the cursor still advances; the first row of a viewport
  // whose left edge is not 0 lines up with the others.
  context_.nCursorX = 10;
  DrawFontGlyph('A', &context_, 3, 8, 19);
  EXPECT_EQ(At(10, 20), 8);
  EXPECT_EQ(At(10, 21), 40);
  EXPECT_EQ(context_.nCursorX, 18);
  // Columns past the right edge are not drawn (they used to land in the next row).
  ClearViewport(&view_, kPaper);
  context_.nCursorX = 105;
  DrawFontGlyph('A', &context_, 3, 8, 30);
  EXPECT_EQ(At(109, 30), 7);
  EXPECT_EQ(At(10, 31), kPaper);
  context_.nCursorX = 6;
  DrawFontGlyph('A', &context_, 3, 8, 40);
  EXPECT_EQ(At(10, 40), 7);
  EXPECT_EQ(At(109, 39), kPaper);
}

TEST_F(TextTest, GlyphOffsetsPastTheFontAreNotRead) {
  std::vector<uint8_t> packet = BuildFontPacket(BlockFont());
  packet[516 + 'B'] = 0xFF;  // offset far past the packet
  FontPacket* font = LoadFont(packet);
  context_.pFont = font;
  context_.nCursorX = 10;
  DrawFontGlyph('B', &context_, 3, 8, 20);
  EXPECT_EQ(At(10, 20), kPaper);
  EXPECT_EQ(context_.nCursorX, 18);
  EXPECT_EQ(GetFontGlyph(font, 'B', 3, 8), nullptr);
  EXPECT_NE(GetFontGlyph(font, 'A', 3, 8), nullptr);
  // A packet too short for its header has no widths and no height.
  FontPacket* stub = LoadFont(std::vector<uint8_t>(100, 9));
  EXPECT_EQ(GetFontLineHeight(stub), 0);
  EXPECT_EQ(GetFontCharacterWidth(stub, 'A'), 0);
  zv_fixtures::ResetDrawingState();
}

TEST_F(TextTest, MeasureStopsNearThreeHundredAndTwenty) {
  EXPECT_EQ(MeasureTextPixelWidthClamped(""), 0);
  EXPECT_EQ(MeasureTextPixelWidthClamped(std::string(40, 'x').c_str()), 320);
  EXPECT_EQ(MeasureTextPixelWidthClamped(std::string(41, 'x').c_str()), 312);
  EXPECT_EQ(MeasureTextPixelWidthClamped(std::string(90, 'x').c_str()), 312);
  EXPECT_EQ(MeasureTextPixelWidthClamped("abc"), 24);
}

TEST_F(TextTest, LinesWrapAtBlanksAndCentreBetweenCursorAndRightEdge) {
  // 100 columns from 10: "aaaa bbbb" fits (72 < 109), a third word does not.
  SetTextCursor(10, 20);
  DrawTextString("aaaa bbbb cccc");
  EXPECT_EQ(At(10, 20), 7);
  EXPECT_EQ(At(81, 20), 7);  // "bbbb" ends at 10 + 9 x 8
  EXPECT_EQ(At(82, 20), kPaper);
  EXPECT_EQ(At(10, 23), 7);   // "cccc" on the next line
  EXPECT_EQ(context_.nCursorX, 42);
  EXPECT_EQ(context_.nCursorY, 23);

  ClearViewport(&view_, kPaper);
  context_.cAlignment = kCentredAlignment;
  SetTextCursor(10, 30);
  DrawTextString("ab");  // left + (right - left - w + 1) / 2 = 10 + (99 - 16 + 1) / 2 = 52
  EXPECT_EQ(At(51, 30), kPaper);
  EXPECT_EQ(At(52, 30), 7);
  EXPECT_EQ(At(67, 30), 7);
  EXPECT_EQ(At(68, 30), kPaper);
  EXPECT_EQ(context_.nCursorX, 10);

  // A single word wider than the viewport at the left clip is not drawn; away from it, the word
  // moves to the next line first.
  ClearViewport(&view_, kPaper);
  context_.cAlignment = 0;
  SetTextCursor(10, 40);
  DrawTextString(std::string(13, 'w').c_str());
  for (int x = 10; x < 110; ++x) ASSERT_EQ(At(x, 40), kPaper) << x;
  SetTextCursor(60, 40);
  DrawTextString("zzzzzzz");
  EXPECT_EQ(At(60, 40), kPaper);
  EXPECT_EQ(At(10, 43), 7);
  // Line feeds break the line and carriage returns go back to the left clip.
  ClearViewport(&view_, kPaper);
  SetTextCursor(30, 20);
  DrawTextString("a\nb\rc");
  EXPECT_EQ(At(30, 20), 7);
  EXPECT_EQ(At(10, 23), 7);
  EXPECT_EQ(context_.nCursorX, 18);
}

TEST_F(TextTest, TheBufferIsFilledOnlyToItsEnd) {
  ResetStringBuilder(&context_);
  for (int i = 0; i < 40; ++i) AppendTextCharacter('a' + i % 26);
  EXPECT_EQ(std::string(buffer_), "abcdefghijklmno");
  ResetStringBuilder(&context_);
  EXPECT_EQ(buffer_[0], '\0');
  AppendTextCharacter('Q');
  EXPECT_EQ(std::string(buffer_), "Q");
  // DrawTextAt draws from the text and puts buffer and alignment back.
  DrawTextAt(&context_, 10, 50, "hi", kCentredAlignment);
  EXPECT_EQ(context_.pTextBuffer, buffer_);
  EXPECT_EQ(context_.cAlignment, 0);
  EXPECT_EQ(pCurTextContext, &context_);
}

TEST_F(TextTest, FontOneStaysLoaded) {
  apTextFonts[1] = LoadFont(BuildFontPacket(BlockFont()));
  FontPacket* one = apTextFonts[1];
  ReleaseTextFont(1);
  EXPECT_EQ(apTextFonts[1], one);
  ReleaseTextFont(0);
  EXPECT_EQ(apTextFonts[0], nullptr);
}

TEST_F(TextTest, SubtitlesAreCentredLineByLine) {
  pIntroFont = zv_fixtures::LoadTaggedShape(
      zv_fixtures::BuildShapePacket(zv_fixtures::IntroFontFrames(1, 33)));
  // Each letter is 5 wide (right extent 4): advance 6, like a blank.
  EXPECT_EQ(GetLineLength("AB C\nxyz"), 24);
  Viewport screen{};
  screen.right = 319;
  screen.bottom = 127;
  ASSERT_EQ(AllocateViewport(&screen, 0, 0), 1);
  print_subtitle(&screen, 999, "A\nB\nC");  // three lines start at (128 - 48) / 2 = 40
  const int x = (320 - 6) / 2;
  auto at = [&](int px, int py) { return screen.pPixels[py * 320 + px]; };
  EXPECT_EQ(at(x + 2, 40), 33);   // the top of "A"
  EXPECT_EQ(at(x, 56), 33);       // "B" 16 rows lower
  EXPECT_EQ(at(x + 2, 39), 0);
  zv_fixtures::ReleaseShape(pIntroFont);
  pIntroFont = nullptr;
}

}  // namespace
