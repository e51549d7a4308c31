// The remake's fonts: the built-in HUD font, the Mac bitmap font and its fallback, text widths and
// the room subtitles, drawn on SDL's software renderer and compared pixel for pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/golden_picture.h"
#include "fixtures/nrv_mac_data.h"
#include "fixtures/temp_dir.h"
#include "remake/output/nrv_fonts.h"

namespace {

using zv_fixtures::AsString;
using zv_fixtures::Bytes;
using zv_fixtures::MacFontSpec;
using zv_fixtures::TempDir;

// A 320 x 240 picture drawn by SDL's software renderer.
class Canvas {
 public:
  // The software renderer draws straight into this surface's memory, so the tests can read pixels
  // back without a window or a read call.
  Canvas() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // A new surface is all zeros, and black differs from the background that Lit compares with, so
    // without this step every untouched pixel would count as drawn.
    Clear();
  }
  ~Canvas() {
    // The renderer goes first because it still points at the surface it draws on.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  SDL_Renderer* renderer() const { return renderer_; }
  void Clear() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 40, 255);
    SDL_RenderClear(renderer_);
  }
  // The pitch is in bytes and the pixels are 32 bits wide, hence the division by 4 to step a row.
  // The mask drops alpha, so results compare as 0xRRGGBB. There is no range check: x must be 0 to
  // 319 and y 0 to 239.
  uint32_t At(int x, int y) const {
    return static_cast<const uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x] & 0xFFFFFF;
  }
  // 0x000028 is Clear's colour (0, 0, 40), so the two must change together. Text drawn in exactly
  // that colour would go unnoticed.
  bool Lit(int x, int y) const { return At(x, y) != 0x000028; }
  // Packs the picture row by row from the top, three bytes a pixel in the order red, green, blue:
  // 320 x 240 x 3 = 230,400 bytes. Alpha is left out, so it plays no part in picture comparisons.
  std::vector<uint8_t> Rgb() const {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 320; ++x) {
        const uint32_t p = At(x, y);
        rgb.push_back(static_cast<uint8_t>(p >> 16));
        rgb.push_back(static_cast<uint8_t>(p >> 8));
        rgb.push_back(static_cast<uint8_t>(p));
      }
    }
    return rgb;
  }
  // The lit rows and columns' extent: left, top, right, bottom (-1 when nothing is lit).
  std::vector<int> Extent() const {
    // Each bound starts beyond the opposite side, so the first lit pixel sets all four. The bounds
    // are inclusive: a single lit pixel at (5, 7) gives 5, 7, 5, 7.
    int left = 320, top = 240, right = -1, bottom = -1;
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (!Lit(x, y)) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    // With nothing lit, left and top still hold 320 and 240; they are turned into -1 so that a
    // test need only look at the first element.
    return {right < 0 ? -1 : left, right < 0 ? -1 : top, right, bottom};
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// A font file holding the fixture typeface as 'NFNT' id, and a family naming it for size 10.
Bytes FontFile(int id, bool family = true, const char* type = "NFNT", const Bytes& record = {}) {
  std::vector<zv_fixtures::MacResource> resources;
  // Each entry is size, style, font id. The size 9 and the bold size 10 entries are decoys whose
  // fonts are not in the file, so a loader that picks either of them finds nothing.
  if (family) resources.push_back({"FOND", 21, zv_fixtures::BuildFond({{9, 0, 300}, {10, 1, 301}, {10, 0, static_cast<uint16_t>(id)}})});
  // An empty record stands for the well-formed fixture typeface; the malformed-font test passes
  // its own bytes here.
  resources.push_back({type, static_cast<int16_t>(id),
                       record.empty() ? zv_fixtures::BuildMacFont(zv_fixtures::FixtureProportionalFont()) : record});
  return zv_fixtures::BuildResourceFork(resources);
}

// Points the font variable at a path for the length of a scope and then puts back what was there,
// so that one test's font file does not leak into the next. An unset variable and an empty one are
// told apart by had_.
class ScopedFontVariable {
 public:
  explicit ScopedFontVariable(const std::string& value) {
    const char* old = std::getenv("NRV_MAC_FONT_RESOURCE");
    had_ = old != nullptr;
    // The value is copied now because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    if (had_) old_ = old;
    setenv("NRV_MAC_FONT_RESOURCE", value.c_str(), 1);
  }
  ~ScopedFontVariable() {
    if (had_) {
      setenv("NRV_MAC_FONT_RESOURCE", old_.c_str(), 1);
    } else {
      unsetenv("NRV_MAC_FONT_RESOURCE");
    }
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(NrvFonts, TheHudFontDrawsEachCharacterFivePixelsOn) {
  Canvas canvas;
  SDL_Texture* hud = SdlCreateNrvFont(canvas.renderer());
  ASSERT_NE(hud, nullptr) << SDL_GetError();
  ASSERT_EQ(SdlDrawNrvText(canvas.renderer(), hud, 10, 30, 0xFF00FFFF, "I"), 0) << SDL_GetError();
  // 'I': a bar of three on its top row, the cell drawn one pixel left of the pen, its top row
  // seven above the baseline; yellow from 0xAABBGGRR.
  EXPECT_EQ(canvas.At(10, 23), 0xFFFF00u);
  EXPECT_EQ(canvas.At(12, 23), 0xFFFF00u);
  EXPECT_FALSE(canvas.Lit(13, 23));
  EXPECT_FALSE(canvas.Lit(9, 23));
  // The middle column three rows down is the stem of the 'I'; with the baseline at 30, the
  // letter's seven rows run from 23 to 29.
  EXPECT_EQ(canvas.At(11, 26), 0xFFFF00u);
  EXPECT_FALSE(canvas.Lit(11, 22));
  EXPECT_EQ(canvas.Extent(), (std::vector<int>{10, 23, 12, 29}));
  canvas.Clear();
  // Both calls must still return 0: text that leaves no mark is not an error.
  ASSERT_EQ(SdlDrawNrvText(canvas.renderer(), hud, 321, 30, 0xFFFFFFFF, "I"), 0);
  ASSERT_EQ(SdlDrawNrvText(canvas.renderer(), hud, 10, 30, 0xFFFFFFFF, ""), 0);
  EXPECT_EQ(canvas.Extent()[0], -1) << "past the right edge or empty: nothing";
  canvas.Clear();
  ASSERT_EQ(SdlDrawNrvText(canvas.renderer(), hud, 4, 20, 0xFF80FF80, "The quick brown fox, 0123456789!"), 0);
  ASSERT_EQ(SdlDrawNrvText(canvas.renderer(), hud, 4, 40, 0xFFFFFFFF, "JUMPS OVER THE LAZY DOG @#$%&*(){}[]<>"), 0);
  // Colours have red in the low byte, so 0xFF4040FF is red 255, green 64, blue 64. The string
  // mixes descenders with bytes outside printable ASCII, which puts the replacement glyph in the
  // golden picture too.
  ASSERT_EQ(SdlDrawNrvText(canvas.renderer(), hud, 4, 60, 0xFF4040FF, "gjpqy; \x80\xFF\x7F ~^_|\\/"), 0);
  EXPECT_TRUE(zv_fixtures::MatchesGoldenPicture("remake/output", "nrv_hud_font", canvas.Rgb(), 320, 240));
  SDL_DestroyTexture(hud);
}

// Covers both ends of the printable range: 0x1F lies just below the space and 0x7F just above '~'.
// Four bytes must give four question marks, so 0x80 and 0xC3 are not read as parts of a multi-byte
// character.
TEST(NrvFonts, BytesOutsideAsciiAreQuestionMarks) {
  Canvas a, b;
  // A texture belongs to the renderer that made it, so each canvas needs its own.
  SDL_Texture* hudA = SdlCreateNrvFont(a.renderer());
  SDL_Texture* hudB = SdlCreateNrvFont(b.renderer());
  ASSERT_EQ(SdlDrawNrvText(a.renderer(), hudA, 20, 20, 0xFFFFFFFF, "\x80\xC3\x7F\x1F"), 0);
  ASSERT_EQ(SdlDrawNrvText(b.renderer(), hudB, 20, 20, 0xFFFFFFFF, "????"), 0);
  EXPECT_EQ(a.Rgb(), b.Rgb());
  // Two blank pictures would also be equal; this makes sure that something was drawn.
  EXPECT_NE(a.Extent()[0], -1);
  SDL_DestroyTexture(hudA);
  SDL_DestroyTexture(hudB);
}

TEST(NrvFonts, TheMacFontOfTheSizeIsTheFamilysLastPlainEntry) {
  TempDir dir;
  // The family also names size 10 bold (301) and size 9 (300), which the file does not hold.
  dir.WriteFile("Fonts/Helvetica.rsrc", AsString(FontFile(2000)));
  // The font is looked for relative to the current directory, so the test moves to where it wrote
  // Fonts/Helvetica.rsrc.
  zv_fixtures::ScopedCurrentDir here(dir.path());
  Canvas canvas;
  NrvTextFont font{};
  ASSERT_EQ(SdlCreateNrvTextFont(canvas.renderer(), &font, 10), 0);
  EXPECT_EQ(font.nAscent, 9);
  // 'H' (72) is 2 wide with advance 3, 'i' (105) 3 wide with advance 4, a space advances 3.
  EXPECT_EQ(SdlNrvTextWidth(&font, "Hi"), 7);
  // A width is the sum of the advances, the last one included: 3 + 4 + 3 + 4 = 14.
  EXPECT_EQ(SdlNrvTextWidth(&font, "Hi i"), 14);
  // The glyph arrays start at the space, so a character's index is its code less 32.
  EXPECT_EQ(font.aGlyphs['i' - 32].w, 3);
  EXPECT_EQ(font.aGlyphs['i' - 32].h, 12);
  ASSERT_EQ(SdlDrawNrvProportionalText(canvas.renderer(), &font, 100, 50, 0xFFFFFFFF, "Hi"), 0);
  // 'H' is a box two wide from the pen, 'i' a box three wide three pixels on.
  EXPECT_EQ(canvas.Extent(), (std::vector<int>{100, 43, 105, 49}));
  EXPECT_TRUE(canvas.Lit(103, 46)) << "'i' has its middle bar";
  EXPECT_FALSE(canvas.Lit(104, 45));
  canvas.Clear();
  ASSERT_EQ(SdlDrawNrvProportionalText(canvas.renderer(), &font, 4, 20, 0xFF80FFFF, "The quick brown fox, 0123456789!"), 0);
  ASSERT_EQ(SdlDrawNrvProportionalText(canvas.renderer(), &font, 4, 40, 0xFFFFFFFF, "JUMPS OVER THE LAZY DOG @#$%&*"), 0);
  EXPECT_TRUE(zv_fixtures::MatchesGoldenPicture("remake/output", "nrv_mac_font", canvas.Rgb(), 320, 240));
  SdlDestroyNrvTextFont(&font);
  EXPECT_EQ(font.pTexture, nullptr);
}

// With no family to name the font, its id is worked out from the family number and the size: 21 x
// 128 + 10 = 2,698. The MacBinary case keeps its family, which names font 2001, and wraps the
// resource fork in another container.
TEST(NrvFonts, TheFontIsFoundByItsIdOrAsAFontAndThroughTheVariable) {
  TempDir dir;
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"no family: id 21 x 128 + size", FontFile(2698, false)},
      {"a FONT in place of an NFNT", FontFile(2698, false, "FONT")},
      {"a MacBinary copy", zv_fixtures::BuildMacBinary("Helvetica", {}, FontFile(2001))},
  };
  for (const Case& c : cases) {
    // The name has a space and no extension, and the directory is not the current one, so only the
    // variable can lead to this file.
    const std::string path = dir.WriteFile("elsewhere/font file", AsString(c.file));
    ScopedFontVariable variable(path);
    Canvas canvas;
    NrvTextFont font{};
    ASSERT_EQ(SdlCreateNrvTextFont(canvas.renderer(), &font, 10), 0);
    EXPECT_EQ(SdlNrvTextWidth(&font, "Hi"), 7) << c.what;
    SdlDestroyNrvTextFont(&font);
  }
}

// Loads the font at size 10 with the variable set to the given path, and returns what was written
// to stderr, so callers can tell a silent fallback from a reported one. Creation must succeed
// either way.
std::string FallbackOutput(const std::string& fontFile, NrvTextFont* font) {
  ScopedFontVariable variable(fontFile);
  Canvas canvas;
  testing::internal::CaptureStderr();
  EXPECT_EQ(SdlCreateNrvTextFont(canvas.renderer(), font, 10), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  // SDL keeps its last error until it is cleared, so an empty one means the fallback leaves no
  // stale message for a later caller to report.
  EXPECT_STREQ(SDL_GetError(), "");
  return err;
}

TEST(NrvFonts, WithoutTheFontTextShowsInTheHudFont) {
  TempDir dir;
  const std::string missing = dir.Join("no such file");
  NrvTextFont font{};
  EXPECT_EQ(FallbackOutput(missing, &font), "");
  // Three characters at the HUD font's fixed 5 pixels.
  EXPECT_EQ(SdlNrvTextWidth(&font, "abc"), 15);
  EXPECT_EQ(font.nAscent, 9);
  EXPECT_EQ(font.anLeftOffsets[5], 1);
  // Glyph 17 is '1' (49 - 32). A place of (8, 12) fits a sheet of 8 by 12 cells, sixteen to a row:
  // 17 is the second cell of the second row.
  EXPECT_EQ(font.aGlyphs[17].x, 8);
  EXPECT_EQ(font.aGlyphs[17].y, 12);
  SdlDestroyNrvTextFont(&font);
  // The same pixels as the HUD text: the same glyphs at the same places.
  ScopedFontVariable variable(missing);
  Canvas proportional, hud;
  ASSERT_EQ(SdlCreateNrvTextFont(proportional.renderer(), &font, 10), 0);
  ASSERT_EQ(SdlDrawNrvProportionalText(proportional.renderer(), &font, 7, 30, 0xFF00FF00, "Fallback 12!"), 0);
  SDL_Texture* texture = SdlCreateNrvFont(hud.renderer());
  ASSERT_EQ(SdlDrawNrvText(hud.renderer(), texture, 7, 30, 0xFF00FF00, "Fallback 12!"), 0);
  EXPECT_EQ(proportional.Rgb(), hud.Rgb());
  SDL_DestroyTexture(texture);
  SdlDestroyNrvTextFont(&font);
  // A family without size 10, or a file without the font, falls back in silence.
  const std::string other = dir.WriteFile("other", AsString(zv_fixtures::BuildResourceFork(
                                                      {{"FOND", 21, zv_fixtures::BuildFond({{12, 0, 2700}})}})));
  // The only size named here is 12 and the file holds no font at all. That counts as absent, not
  // malformed, so nothing is printed.
  EXPECT_EQ(FallbackOutput(other, &font), "");
  EXPECT_EQ(font.anAdvances[0], 5);
  SdlDestroyNrvTextFont(&font);
}

TEST(NrvFonts, AMalformedFontSaysSoOnceAndFallsBack) {
  // Most cases below change a single big-endian word of this sound record, so each one fails for
  // its own reason.
  const Bytes good = zv_fixtures::BuildMacFont(zv_fixtures::FixtureProportionalFont());
  MacFontSpec missingGlyph = zv_fixtures::FixtureProportionalFont();
  // Emptying 'A' makes it a missing character, and emptying the last glyph takes away the one
  // shown in its place. Both are needed for the last case.
  missingGlyph.glyphs['A' - 32] = {};
  missingGlyph.glyphs.back() = {};
  struct Case {
    const char* what;
    Bytes record;
  } cases[] = {
      {"25 bytes", Bytes(good.begin(), good.begin() + 25)},
      {"two bits a pixel", zv_fixtures::WithBe16(good, 0, 0x9004)},
      {"first after last", zv_fixtures::WithBe16(good, 2, 127)},
      {"last character 256", zv_fixtures::WithBe16(good, 4, 256)},
      {"a strike of height 0", zv_fixtures::WithBe16(good, 14, 0)},
      {"a strike of height 129", zv_fixtures::WithBe16(good, 14, 129)},
      {"an ascent above the strike", zv_fixtures::WithBe16(good, 18, 13)},
      {"rows of 0 words", zv_fixtures::WithBe16(good, 24, 0)},
      {"rows of 4,097 words", zv_fixtures::WithBe16(good, 24, 4097)},
      {"a width table inside the locations", zv_fixtures::WithBe16(good, 16, 20)},
      {"a width table past the end", zv_fixtures::WithBe16(good, 16, 0x7FFF)},
      {"a high word of the width table", zv_fixtures::WithBe16(good, 10, 1)},
      {"cut before its widths", Bytes(good.begin(), good.end() - 4)},
      {"no missing glyph for a missing character", zv_fixtures::BuildMacFont(missingGlyph)},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.WriteFile("bad.rsrc", AsString(FontFile(2000, true, "NFNT", c.record)));
    NrvTextFont font{};
    // Comparing the whole output, not searching in it, is what proves that the message appears
    // exactly once and names the file.
    EXPECT_EQ(FallbackOutput(path, &font), "NRV classic Helvetica 10: unsupported or malformed font in " + path + "\n")
        << c.what;
    // Index 40 is 'H', which advances 3 in the fixture typeface and 5 in the HUD font, so a 5
    // shows that the fallback is in use.
    EXPECT_EQ(font.anAdvances[40], 5) << c.what;
    SdlDestroyNrvTextFont(&font);
  }
}

TEST(NrvFonts, SubtitlesBreakAtSpacesWithinTheirWidth) {
  TempDir dir;
  NrvTextFont font{};
  FallbackOutput(dir.Join("none"), &font);  // 5 pixels a character: 55 to a line
  // Room for the 255 characters that are kept and a terminator. The lines are ranges into this
  // copy, so it has to outlive them; 255 of them are enough even at one character a line.
  char copy[256];
  NrvSubtitleLine lines[255];
  // Writes each line as its text in brackets followed by its width in pixels, so one string checks
  // the breaks, the trimming and the measuring together.
  const auto broken = [&](const std::string& text) {
    const int n = NrvBreakSubtitle(&font, text.c_str(), copy, lines);
    std::string out;
    for (int i = 0; i < n; ++i) {
      out += "[" + std::string(copy + lines[i].nStart, lines[i].nLength) + "]" + std::to_string(lines[i].nWidth);
    }
    return out;
  };
  const std::string word54(54, 'w');
  EXPECT_EQ(broken("one two"), "[one two]35");
  // The 54 letters and the space would fill all 55 places, yet the width is 54 x 5 = 270: the
  // space at a break is not counted.
  EXPECT_EQ(broken(word54 + " second"), "[" + word54 + "]270[second]30");
  EXPECT_EQ(broken(std::string(60, 'x')), "[" + std::string(55, 'x') + "]275[xxxxx]25") << "a word too wide is broken";
  EXPECT_EQ(broken("  lead\r\nand\nend  "), "[leadandend  ]60") << "no CR or LF; spaces at a line's start are passed over";
  // "ab " and 53 letters make 56 characters, one too many, so the line breaks after "ab". The rest
  // is 53 + 2 = 55 characters, exactly 275 pixels, and still fits.
  EXPECT_EQ(broken("ab " + std::string(53, 'c') + " d"), "[ab]10[" + std::string(53, 'c') + " d]275");
  // Of 300 letters 255 are kept: four lines of 55 and one of 35. Only the lengths of the two
  // strings are compared.
  EXPECT_EQ(broken(std::string(300, 'z')).size(), std::string("[" + std::string(55, 'z') + "]275").size() * 4 +
                                                       std::string("[" + std::string(35, 'z') + "]175").size())
      << "at most 255 characters are kept";
  SdlDestroyNrvTextFont(&font);
}

TEST(NrvFonts, SubtitleLinesAreCentredNearTheBottom) {
  TempDir dir;
  dir.WriteFile("Fonts/Helvetica.rsrc", AsString(FontFile(2000)));
  zv_fixtures::ScopedCurrentDir here(dir.path());
  Canvas canvas;
  NrvTextFont font{};
  ASSERT_EQ(SdlCreateNrvTextFont(canvas.renderer(), &font, 10), 0);
  // 'K' is 5 wide with advance 6: 45 of them make a line of 270, and the space after them fits.
  const std::string line(45, 'K');
  // Four lines: the first baseline at 189, the glyphs' tops seven above it, the last one's bottom
  // one above 189 + 45.
  ASSERT_EQ(SdlDrawNrvRoomSubtitle(canvas.renderer(), &font, (line + " " + line + " " + line + " KK").c_str()), 0);
  // The left edge is (320 - 270) / 2 = 25. The 45th 'K' starts at 25 + 44 x 6 = 289 and is 5 wide,
  // so the right edge is 293, one short of the line's full advance.
  EXPECT_EQ(canvas.Extent(), (std::vector<int>{25, 182, 293, 233}));
  EXPECT_EQ(canvas.At(25, 182), 0xFFFFFFu) << "white";
  EXPECT_TRUE(canvas.Lit(154, 233)) << "the last line, 12 wide, from 154";
  EXPECT_FALSE(canvas.Lit(153, 233));
  canvas.Clear();
  ASSERT_EQ(SdlDrawNrvRoomSubtitle(canvas.renderer(), &font, (line + " " + line + " KK").c_str()), 0);
  // Fewer lines start lower down: the first baseline moves from 189 to 199 when a line is dropped,
  // and the glyph tops are seven rows above it.
  EXPECT_EQ(canvas.Extent()[1], 199 - 7) << "three lines start at 199";
  canvas.Clear();
  ASSERT_EQ(SdlDrawNrvRoomSubtitle(canvas.renderer(), &font, "Welcome aboard the Tarvex, pilot. Your wing is waiting in the briefing room."), 0);
  EXPECT_TRUE(zv_fixtures::MatchesGoldenPicture("remake/output", "nrv_subtitle", canvas.Rgb(), 320, 240));
  SdlDestroyNrvTextFont(&font);
}

}  // namespace
