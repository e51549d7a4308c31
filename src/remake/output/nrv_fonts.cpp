// The remake's fonts and text. A missing or damaged Mac font only changes the look of the text:
// the proportional font then takes the HUD font's glyphs, so text always shows.
#include "remake/output/nrv_fonts.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "port/paths.h"
#include "remake/data/nrv_bytes.h"
#include "remake/data/nrv_mac_fork.h"

namespace {

// Turns glyph bitmaps into SDL textures and draws text from them one character at a time, moving a
// pen by each glyph's advance. A proportional font is looked up in a Mac resource file, checked
// and laid out, then expanded to pixels; if a step fails, the built-in HUD glyphs fill the same
// record, so the measuring and drawing code need not know which one it has. Subtitles are first
// copied and broken into lines by those advances, and both the drawing and the row calculation
// start from that same line list. A font record must be created before it is measured or drawn
// with, and its owner must destroy it to release the texture.
constexpr int kHudTextureWidth = 128;
constexpr int kHudTextureHeight = 72;
// Sixteen 8-pixel cells fill the 128-pixel width, and 95 glyphs need six 12-pixel rows, hence the
// height of 72.
constexpr int kHudColumns = 16;
constexpr int kHudBaseline = 9;
constexpr int kHudLastPen = 314;
constexpr int kScreenWidth = 320;
constexpr int kQuestionMark = '?' - 32;
constexpr int kFamilyId = 21;
constexpr int kSubtitleLineGap = 15;
constexpr int kSubtitleCentre = 160;

// Lower lines for fewer of them, so that a short subtitle sits near the bottom and a long one
// still ends on the screen.
int FirstSubtitleBaseline(int lines) {
  // The smaller value wins. Up to three lines use 220 - 7n: one line sits at 213, three start at
  // 199. From four lines on 249 - 15n is smaller, so four start at 189 and, at 15 pixels a line,
  // the last baseline stays at 234 however many there are.
  return 220 - 7 * lines < 249 - 15 * lines ? 220 - 7 * lines : 249 - 15 * lines;
}

// The result is an index within the 95-glyph tables for any byte, so callers need no range check;
// control characters and bytes above 126 show as a question mark.
int GlyphOf(unsigned char c) { return c >= 32 && c <= 126 ? c - 32 : kQuestionMark; }

// Red is the lowest byte and the top byte is ignored. The colour stays on the texture, so each
// drawing call sets its own first; white glyph pixels take it exactly.
int SetColour(SDL_Texture* texture, uint32_t colour) {
  return SDL_SetTextureColorMod(texture, static_cast<Uint8>(colour), static_cast<Uint8>(colour >> 8),
                                static_cast<Uint8>(colour >> 16));
}

// A texture of the white-on-transparent pixels, alpha blended; null with SDL's error text.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, const std::vector<uint32_t>& pixels, int width, int height) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture == nullptr) return nullptr;
  // The pitch is in bytes, four to an ARGB pixel. If either call fails the texture is destroyed
  // here, so the caller owns one only when it gets a non-null result.
  if (SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4) != 0 ||
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  return texture;
}

void HudGlyphGrid(NrvTextFont* font) {
  for (int g = 0; g < kNrvGlyphCount; ++g) {
    // Column times 8 and row times 12 must match the way SdlCreateNrvFont places the glyphs. 'A'
    // is glyph 33, so column 1, row 2, at pixel 8, 24.
    font->aGlyphs[g] = {g % kHudColumns * kNrvHudGlyphWidth, g / kHudColumns * kNrvHudGlyphHeight,
                        kNrvHudGlyphWidth, kNrvHudGlyphHeight};
    font->anAdvances[g] = kNrvHudAdvance;
    // The same one pixel left of the pen that SdlDrawNrvText uses, so HUD glyphs land alike
    // through either route.
    font->anLeftOffsets[g] = 1;
  }
  font->nAscent = kHudBaseline;
}

// The font's resource id for the size from its family, 0 when it falls back.
int FontId(const char* path, int pointSize) {
  NrvBuffer family{};
  const NrvResourceRead read = NrvReadResourceFrom(path, "FOND", kFamilyId, &family);
  // With no family record the id follows the old Mac rule of family times 128 plus size: size 12
  // gives 2700. Other read failures give 0 and so the fallback.
  if (read == NrvResourceRead::kNotFound) return kFamilyId * 128 + pointSize;
  if (read != NrvResourceRead::kFound) return 0;
  int id = 0;
  if (family.nSize >= 54) {
    // The table stores its entry count less one. Each entry is six bytes: size, style and resource
    // id; only style 0, plain, is accepted, and a later match replaces an earlier one.
    const size_t entries = size_t{NrvReadBe16(family.pBytes, family.nSize, 52)} + 1;
    if (NrvFits(family.nSize, 54, entries * 6)) {
      for (size_t e = 0; e < entries; ++e) {
        const size_t at = 54 + 6 * e;
        if (NrvReadBe16(family.pBytes, family.nSize, at) == pointSize && NrvReadBe16(family.pBytes, family.nSize, at + 2) == 0) {
          id = NrvReadBeS16(family.pBytes, family.nSize, at + 4);
        }
      }
    }
  }
  SDL_free(family.pBytes);
  return id;
}

// The Mac font of the size as a texture and its glyphs: 1, or 0 to fall back.
int LoadMacFont(SDL_Renderer* renderer, NrvTextFont* font, int pointSize) {
  const char* variable = std::getenv("NRV_MAC_FONT_RESOURCE");
  char path[kSdlPathSize];
  // A non-empty environment variable names the font file and takes precedence over the resolved
  // default path.
  if (variable != nullptr && variable[0] != '\0') {
    SDL_strlcpy(path, variable, sizeof path);
  } else if (!SdlResolvePath("Fonts/Helvetica.rsrc", path, sizeof path)) {
    return 0;
  }
  const int id = FontId(path, pointSize);
  if (id == 0) return 0;
  NrvBuffer record{};
  NrvResourceRead read = NrvReadResourceFrom(path, "NFNT", id, &record);
  // The newer NFNT type is tried first; FONT is asked for only when no NFNT has the id, not when
  // reading one failed.
  if (read == NrvResourceRead::kNotFound) read = NrvReadResourceFrom(path, "FONT", id, &record);
  if (read != NrvResourceRead::kFound) return 0;
  NrvMacFontLayout layout{};
  int loaded = 0;
  if (!NrvLayoutMacFont(record.pBytes, record.nSize, &layout)) {
    std::fprintf(stderr, "NRV classic Helvetica %d: unsupported or malformed font in %s\n", pointSize, path);
  } else {
    const size_t rowBytes = static_cast<size_t>(layout.nStrikeWidth) / 8;
    std::vector<uint32_t> pixels(static_cast<size_t>(layout.nStrikeWidth) * layout.nStrikeHeight, 0);
    for (int y = 0; y < layout.nStrikeHeight; ++y) {
      for (int x = 0; x < layout.nStrikeWidth; ++x) {
        // NrvLayoutMacFont has already proved that the whole strike lies inside the record, so
        // this loop needs no bounds check. Bit 7 is the leftmost pixel: x = 10 reads byte 1 of the
        // row, shifted right by 5.
        const uint8_t byte = record.pBytes[layout.nStrikeOffset + y * rowBytes + x / 8];
        if (byte >> (7 - x % 8) & 1) pixels[static_cast<size_t>(y) * layout.nStrikeWidth + x] = 0xFFFFFFFF;
      }
    }
    font->pTexture = MakeTexture(renderer, pixels, layout.nStrikeWidth, layout.nStrikeHeight);
    // The metrics are copied only once the texture exists, so they never describe a strike that
    // could not be made.
    if (font->pTexture != nullptr) {
      std::memcpy(font->aGlyphs, layout.aGlyphs, sizeof font->aGlyphs);
      std::memcpy(font->anAdvances, layout.anAdvances, sizeof font->anAdvances);
      std::memcpy(font->anLeftOffsets, layout.anLeftOffsets, sizeof font->anLeftOffsets);
      font->nAscent = layout.nAscent;
      loaded = 1;
    }
  }
  SDL_free(record.pBytes);
  return loaded;
}

int DrawRange(SDL_Renderer* renderer, const NrvTextFont* font, int x, int baseline, const char* text, size_t length) {
  int pen = x;
  // Drawing ends once the pen reaches the right edge at 320, as later characters could not be
  // seen.
  for (size_t i = 0; i < length && pen < kScreenWidth; ++i) {
    const int g = GlyphOf(static_cast<unsigned char>(text[i]));
    const NrvGlyphRect& r = font->aGlyphs[g];
    // A glyph without width, as a space may be, draws nothing but still moves the pen.
    if (r.w > 0) {
      const SDL_Rect from = {r.x, r.y, r.w, r.h};
      const SDL_Rect to = {pen - font->anLeftOffsets[g], baseline - font->nAscent, r.w, r.h};
      if (SDL_RenderCopy(renderer, font->pTexture, &from, &to) != 0) return -1;
    }
    pen += font->anAdvances[g];
  }
  return 0;
}

}  // namespace

// Reads the big-endian header, checks that the strike and both tables lie inside the record, then
// looks up each character in the tables. The layout may be partly written when it returns 0, so
// use it only on 1.
int NrvLayoutMacFont(const uint8_t* f, size_t size, NrvMacFontLayout* layout) {
  if (f == nullptr || size < 26) return 0;
  const uint16_t type = NrvReadBe16(f, size, 0);
  const int first = NrvReadBe16(f, size, 2);
  const int last = NrvReadBe16(f, size, 4);
  const int kernMax = NrvReadBeS16(f, size, 8);
  const int descent = NrvReadBeS16(f, size, 10);
  const int height = NrvReadBe16(f, size, 14);
  const int ascent = NrvReadBe16(f, size, 18);
  const int rowWords = NrvReadBe16(f, size, 24);
  // Only fonts of one bit a pixel: bits 2 and 3 give a deeper strike.
  if ((type & 0x000C) != 0 || first > last || last > 255 || height < 1 || height > 128 || ascent > height ||
      rowWords < 1 || rowWords > 4096) {
    return 0;
  }
  // The sizes are worked out in 64 bits so that large header values cannot wrap round and pass the
  // checks below.
  const uint64_t strike = uint64_t{static_cast<unsigned>(rowWords)} * 2 * static_cast<unsigned>(height);
  // One entry for each character, one for the missing glyph and a last one that closes it: a font
  // of 32-126 has 97.
  const uint64_t entries = static_cast<uint64_t>(last - first + 3);
  const uint64_t locations = 26 + strike;
  // A positive descent is the high word of the offset-width table's offset.
  const uint64_t words = (descent > 0 ? uint64_t{static_cast<unsigned>(descent)} << 16 : 0) | NrvReadBe16(f, size, 16);
  // The stored offset counts 16-bit words from its own field at byte 16, hence the doubling and
  // the added 16.
  const uint64_t widths = 16 + 2 * words;
  if (!NrvFits(size, 26, strike) || !NrvFits(size, locations, 2 * entries) || widths < locations + 2 * entries ||
      !NrvFits(size, widths, 2 * entries)) {
    return 0;
  }
  // The missing glyph comes straight after the last character in both tables.
  const int missing = last - first + 1;
  const int strikeWidth = rowWords * 16;
  for (int c = 32; c <= 126; ++c) {
    int i = c >= first && c <= last ? c - first : missing;
    uint16_t entry = NrvReadBe16(f, size, static_cast<size_t>(widths) + 2 * static_cast<size_t>(i));
    if (entry == 0xFFFF) {
      // A character the font lacks is drawn as its missing glyph, picture and width.
      i = missing;
      entry = NrvReadBe16(f, size, static_cast<size_t>(widths) + 2 * static_cast<size_t>(i));
    }
    // Still absent after the substitution means that the font has no missing glyph either, so the
    // record is refused.
    if (entry == 0xFFFF) return 0;
    const int left = NrvReadBe16(f, size, static_cast<size_t>(locations) + 2 * static_cast<size_t>(i));
    const int right = NrvReadBe16(f, size, static_cast<size_t>(locations) + 2 * static_cast<size_t>(i) + 2);
    // A glyph's width is the distance to the next location, so the locations must not run
    // backwards or past the strike.
    if (right < left || right > strikeWidth) return 0;
    const int g = c - 32;
    layout->aGlyphs[g] = {left, 0, right - left, height};
    layout->anAdvances[g] = entry & 0xFF;
    // The high byte is the glyph's offset from the kerning limit, negated because drawing
    // subtracts it from the pen. With a kernMax of -1, offset 0 gives 1, one pixel left of the
    // pen, and offset 1 gives 0.
    layout->anLeftOffsets[g] = -(entry >> 8) - kernMax;
  }
  layout->nStrikeWidth = strikeWidth;
  layout->nStrikeHeight = height;
  layout->nStrikeOffset = 26;
  layout->nAscent = ascent;
  return 1;
}

SDL_Texture* SdlCreateNrvFont(SDL_Renderer* renderer) {
  std::vector<uint32_t> pixels(kHudTextureWidth * kHudTextureHeight, 0);
  for (int g = 0; g < kNrvGlyphCount; ++g) {
    const int x0 = g % kHudColumns * kNrvHudGlyphWidth;
    const int y0 = g / kHudColumns * kNrvHudGlyphHeight;
    for (int y = 0; y < kNrvHudGlyphHeight; ++y) {
      for (int x = 0; x < kNrvHudGlyphWidth; ++x) {
        if (kNrvHudGlyphs[g][y] >> (7 - x) & 1) pixels[(y0 + y) * kHudTextureWidth + x0 + x] = 0xFFFFFFFF;
      }
    }
  }
  return MakeTexture(renderer, pixels, kHudTextureWidth, kHudTextureHeight);
}

int SdlDrawNrvText(SDL_Renderer* renderer, SDL_Texture* font, int x, int baseline, uint32_t colour, const char* text) {
  if (SetColour(font, colour) != 0) return -1;
  if (text == nullptr || text[0] == '\0' || x > kScreenWidth) return 0;
  // The pen is tested after drawing, so the first character past 314 is still drawn: from x = 0
  // the last pen is 315, after 64 characters.
  for (int pen = x; *text != '\0'; ++text, pen += kNrvHudAdvance) {
    const int g = GlyphOf(static_cast<unsigned char>(*text));
    const SDL_Rect from = {g % kHudColumns * kNrvHudGlyphWidth, g / kHudColumns * kNrvHudGlyphHeight,
                           kNrvHudGlyphWidth, kNrvHudGlyphHeight};
    const SDL_Rect to = {pen - 1, baseline - kHudBaseline, kNrvHudGlyphWidth, kNrvHudGlyphHeight};
    if (SDL_RenderCopy(renderer, font, &from, &to) != 0) return -1;
    if (pen > kHudLastPen) break;
  }
  return 0;
}

int SdlCreateNrvTextFont(SDL_Renderer* renderer, NrvTextFont* font, int pointSize) {
  // The record is cleared without destroying a texture it may hold, so pass a new one or call
  // SdlDestroyNrvTextFont first.
  std::memset(font, 0, sizeof *font);
  if (!LoadMacFont(renderer, font, pointSize)) {
    // Falling back is not a failure, so SDL's error from the Mac font attempt is dropped before
    // the HUD texture is made.
    SDL_ClearError();
    std::memset(font, 0, sizeof *font);
    font->pTexture = SdlCreateNrvFont(renderer);
    if (font->pTexture == nullptr) return -1;
    HudGlyphGrid(font);
  }
  if (SDL_SetTextureBlendMode(font->pTexture, SDL_BLENDMODE_BLEND) != 0) {
    SdlDestroyNrvTextFont(font);
    return -1;
  }
  return 0;
}

void SdlDestroyNrvTextFont(NrvTextFont* font) {
  if (font == nullptr) return;
  if (font->pTexture != nullptr) SDL_DestroyTexture(font->pTexture);
  // Clearing the pointer makes a second call harmless.
  std::memset(font, 0, sizeof *font);
}

int SdlNrvTextWidth(const NrvTextFont* font, const char* text) {
  int width = 0;
  for (; text != nullptr && *text != '\0'; ++text) width += font->anAdvances[GlyphOf(static_cast<unsigned char>(*text))];
  return width;
}

int SdlDrawNrvProportionalText(SDL_Renderer* renderer, const NrvTextFont* font, int x, int baseline, uint32_t colour,
                               const char* text) {
  if (SetColour(font->pTexture, colour) != 0) return -1;
  return text == nullptr ? 0 : DrawRange(renderer, font, x, baseline, text, std::strlen(text));
}

// Adds up advances until the next character would pass the width, remembering the last space that
// fitted. With advances of 5 and a width of 20, "ab cdef" overflows at 'd' and breaks at the
// space: it returns 2, with width 10 and the next line at 3.
size_t NrvFitLine(const NrvTextFont* font, const char* text, size_t length, int width, int* lineWidth, size_t* next) {
  const auto advance = [&](size_t i) { return font->anAdvances[GlyphOf(static_cast<unsigned char>(text[i]))]; };
  if (length == 0) {
    *lineWidth = 0;
    *next = 0;
    return 0;
  }
  // The first character goes on the line whatever its width, so that every line takes one.
  size_t at = 0;
  int used = advance(at++);
  // Zero means that no space has been found: the scan starts at index 1, so a leading space is
  // never a break.
  size_t space = 0;
  int widthBeforeSpace = 0;
  bool broken = false;
  for (; at < length; ++at) {
    if (used + advance(at) > width) {
      broken = true;
      break;
    }
    if (text[at] == ' ') {
      space = at;
      widthBeforeSpace = used;
    }
    used += advance(at);
  }
  if (broken && space > 0) {
    *lineWidth = widthBeforeSpace;
    *next = space + 1;
    return space;
  }
  *lineWidth = used;
  *next = at;
  return at;
}

// The caller's copy needs 256 bytes and lines needs 255 entries, the worst case of one character a
// line. Line starts are offsets into the copy, not into text.
int NrvBreakSubtitle(const NrvTextFont* font, const char* text, char* copy, NrvSubtitleLine* lines) {
  size_t length = 0;
  for (; text != nullptr && *text != '\0' && length < kNrvLongestSubtitle; ++text) {
    // Line ends are dropped, not turned into spaces, so words parted only by one run together.
    // They do not count towards the 255 characters.
    if (*text != '\r' && *text != '\n') copy[length++] = *text;
  }
  copy[length] = '\0';
  int count = 0;
  size_t at = 0;
  // Spaces before each line are skipped, so none starts with one and trailing spaces make no empty
  // line. It ends because NrvFitLine takes at least one character.
  while (true) {
    while (at < length && copy[at] == ' ') ++at;
    if (at >= length) break;
    int width = 0;
    size_t next = 0;
    const size_t taken = NrvFitLine(font, copy + at, length - at, kNrvSubtitleWidth, &width, &next);
    lines[count++] = {at, taken, width};
    at += next;
  }
  return count;
}

void NrvRoomSubtitleRows(const NrvTextFont* font, const char* text, int* top, int* bottom) {
  char copy[kNrvLongestSubtitle + 1];
  NrvSubtitleLine lines[kNrvLongestSubtitle];
  const int count = NrvBreakSubtitle(font, text, copy, lines);
  const int first = FirstSubtitleBaseline(count);
  int height = 0;
  // The tallest glyph of the font is used, not those in the text, so the rows cover any wording.
  // Two lines in the HUD font start at baseline 206 and give rows 197 to 224.
  for (const NrvGlyphRect& glyph : font->aGlyphs) height = glyph.h > height ? glyph.h : height;
  *top = count > 0 ? first - font->nAscent : first;
  *bottom = count > 0 ? first + kSubtitleLineGap * (count - 1) - font->nAscent + height : first;
}

int SdlDrawNrvRoomSubtitle(SDL_Renderer* renderer, const NrvTextFont* font, const char* text) {
  char copy[kNrvLongestSubtitle + 1];
  NrvSubtitleLine lines[kNrvLongestSubtitle];
  const int count = NrvBreakSubtitle(font, text, copy, lines);
  if (SetColour(font->pTexture, 0xFFFFFFFF) != 0) return -1;
  int baseline = FirstSubtitleBaseline(count);
  for (int i = 0; i < count; ++i, baseline += kSubtitleLineGap) {
    // Each line is centred by its own width: one of 275 pixels starts at 160 - 137 = 23.
    if (DrawRange(renderer, font, kSubtitleCentre - lines[i].nWidth / 2, baseline, copy + lines[i].nStart,
                  lines[i].nLength) != 0) {
      return -1;
    }
  }
  return 0;
}
