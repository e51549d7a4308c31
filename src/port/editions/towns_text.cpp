// The FM Towns Japanese text: the switch with the executable's 34 text pairs, the Japanese data
// files, and Shift-JIS text measured and drawn with the built-in 8x8 font.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/campaign/campaign_state.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "port/editions/towns.h"
#include "port/editions/towns_executable.h"
#include "port/editions/towns_glyphs.h"
#include "port/editions/towns_text_draw.h"
#include "port/le_bytes.h"
#include "port/paths.h"

namespace {

// Turns Japanese text on or off and, while it is on, translates, renames files, measures and
// draws. SdlSetTownsLanguage loads the executable, ReadTextPairs fills townsNames with pointers
// into it, and townsJapanese is set only when both succeed. The translating, file name, measuring
// and text drawing calls test that flag first; when it is off they return their input, -1 or 0,
// which leaves the work to the caller. Whole strings and single characters both end in
// TownsDrawGlyph, which writes the pixels and moves the cursor.
constexpr int32_t kTownsTextPairs = 34;
constexpr int32_t kMeasureLimit = 319;
constexpr int32_t kLineAdvance = 10;

// Owns neither text: the Japanese one lies in townsTextImage and is gone once that is cleared.
struct TownsTextPair {
  const char* english;
  const char* japanese;
};

std::vector<uint8_t> townsTextImage;           // the loaded executable
TownsTextPair townsNames[kTownsTextPairs] = {};
uint8_t townsJapanese = 0;
// The lead byte held back by the one-character output, with where it was to be drawn.
int32_t pendingLead = -1;
const TextContext* pendingContext = nullptr;
int32_t pendingX = 0;
int32_t pendingY = 0;
// Overwritten by the next renamed file, so a caller that keeps the name must copy it.
char szTownsFilename[kSdlPathSize];

// The text a pointer of the program image leads to: valid when the pointer lies inside the
// image and a NUL follows inside it; null otherwise.
const char* ImageText(uint32_t pointer) {
  if (pointer >= kTownsImageSize) return nullptr;
  const char* image = reinterpret_cast<const char*>(townsTextImage.data() + kTownsImageOffset);
  if (std::memchr(image + pointer, 0, kTownsImageSize - pointer) == nullptr) return nullptr;
  return image + pointer;
}

// The offset counts from the program image, 512 bytes into the file, as do the pointers read
// there.
uint32_t ImagePointer(size_t offset) {
  return SdlReadLe32(townsTextImage.data() + kTownsImageOffset, kTownsImageSize, offset);
}

// The English and Japanese texts of each pair, or false when one of them is invalid or empty.
bool ReadTextPairs() {
  for (int32_t i = 0; i < kTownsTextPairs; ++i) {
    const char* english;
    uint32_t japanese;
    // The pairs come from three layouts: ranks take their English from the game's own table and a
    // Japanese pointer every 16 bytes; the next ones, up to 9, have both pointers side by side;
    // those from 10 on use two separate pointer arrays. Pair 9 reads 438640 and 438644, pair 10
    // reads 438648 and 438748.
    if (i < kRankCount) {
      english = apszPilotRankNames[i];
      japanese = ImagePointer(68152 + 16u * i);
    } else if (i < 10) {
      english = ImageText(ImagePointer(438568 + 8u * i));
      japanese = ImagePointer(438568 + 8u * i + 4);
    } else {
      english = ImageText(ImagePointer(438608 + 4u * i));
      japanese = ImagePointer(438708 + 4u * i);
    }
    const char* text = ImageText(japanese);
    // One bad pair refuses the whole executable. Pairs already stored do no harm, since
    // townsJapanese stays 0.
    if (english == nullptr || english[0] == '\0' || text == nullptr || text[0] == '\0')
      return false;
    townsNames[i] = {english, text};
  }
  return true;
}

bool HasHighByte(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    if (static_cast<uint8_t>(*p) >= 0x80) return true;
  }
  return false;
}

// True for prefix plus one digit in the given range, with length counting both. Only name is
// folded to capitals, so prefix must be given in capitals.
bool NameIs(const char* name, size_t length, const char* prefix, char lowestDigit,
            char highestDigit) {
  const size_t prefixLength = std::strlen(prefix);
  if (std::strlen(name) != length || prefixLength + 1 != length) return false;
  for (size_t i = 0; i < prefixLength; ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != prefix[i]) return false;
  }
  return name[prefixLength] >= lowestDigit && name[prefixLength] <= highestDigit;
}

}  // namespace

void TownsDrawGlyph(TextContext* context, int32_t glyph, int32_t width) {
  const Viewport* viewport = context->pViewport;
  if (glyph >= 0 && glyph < kTownsGlyphCount && ViewportIsUsable(viewport)) {
    const int32_t x = context->nCursorX;
    const int32_t y = context->nCursorY;
    for (int32_t row = 0; row < kTownsGlyphRows; ++row) {
      const int32_t r = y + row;
      // The viewport's edges are inclusive, and clipping is done per pixel, so a glyph may be
      // partly visible.
      if (r < viewport->top || r > viewport->bottom) continue;
      const int64_t start = static_cast<int64_t>(GetViewportRowOffset(viewport, r)) + x;
      for (int32_t column = 0; column < width; ++column) {
        if (x + column < viewport->left || x + column > viewport->right) continue;
        // Bit 7 is the leftmost pixel, so a width of 4 reads bits 7 to 4.
        const bool set = (abTownsFont[glyph][row] & (0x80 >> column)) != 0;
        const uint8_t colour = set ? context->cForeground : context->cBackground;
        if (colour != kTransparentBackground) viewport->pPixels[start + column] = colour;
      }
    }
  }
  // Advances even when nothing was drawn, so the characters that follow keep their places.
  context->nCursorX = static_cast<int16_t>(context->nCursorX + width);
}

int SdlSetTownsLanguage(int enable) {
  // Switched off before the image is cleared, because townsNames points into it. A failure further
  // down therefore leaves Japanese off, with the reason in SDL's error text.
  townsJapanese = 0;
  pendingLead = -1;
  townsTextImage.clear();
  townsTextImage.shrink_to_fit();
  if (!enable) return 1;
  if (!SdlUsingTownsData()) {
    SDL_SetError("Japanese requires FM Towns game data");
    return 0;
  }
  TownsExecutableRead read = TownsExecutableRead::kMissing;
  for (const char* name : {"ZV.EXP", "../ZV.EXP"}) {
    char path[kSdlPathSize];
    if (!SdlResolvePath(name, path, sizeof path)) continue;
    read = SdlLoadTownsExecutable(path, &townsTextImage);
    // The first file that opens decides, even when it is unsupported; the parent folder is tried
    // only if none was found.
    if (read != TownsExecutableRead::kMissing) break;
  }
  if (read == TownsExecutableRead::kMissing) {
    SDL_SetError("Japanese requires the FM Towns ZV.EXP");
    return 0;
  }
  if (read != TownsExecutableRead::kLoaded || !ReadTextPairs()) {
    townsTextImage.clear();
    SDL_SetError("Unsupported FM Towns ZV.EXP (expected F1.0)");
    return 0;
  }
  townsJapanese = 1;
  return 1;
}

int SdlUsingTownsJapanese() { return townsJapanese; }

const char* SdlTranslateTownsText(const char* text) {
  if (!townsJapanese || text == nullptr) return text;
  for (const TownsTextPair& pair : townsNames) {
    // The whole text must match, regardless of case. The result stays valid until the language is
    // set again.
    if (SdlEqualIgnoringCase(pair.english, text)) return pair.japanese;
  }
  return text;
}

const char* SdlTownsFilename(const char* name) {
  if (!townsJapanese || name == nullptr || std::strlen(name) >= kSdlPathSize) return name;
  const char* base = SdlPathBaseName(name);
  const size_t at = static_cast<size_t>(base - name);
  if (NameIs(base, 12, "BRIEFING.00", '0', '2') || NameIs(base, 11, "MIDGAME.V0", '0', '8')) {
    std::snprintf(szTownsFilename, sizeof szTownsFilename, "%s", name);
    // Position 9 of the base name is the first digit in both families: BRIEFING.001 becomes
    // BRIEFING.J01 and MIDGAME.V01 becomes MIDGAME.VJ1.
    szTownsFilename[at + 9] = 'J';
    return szTownsFilename;
  }
  if (SdlEqualIgnoringCase(base, "COMMUNIC.DAT")) {
    // Keeps the folder, the first at characters of name, and replaces the rest.
    std::snprintf(szTownsFilename, sizeof szTownsFilename, "%.*s%s", static_cast<int>(at), name,
                  nCampaignDataSet == 2 ? "COMMDW2.JAT" : "COMMUNIC.JAT");
    return szTownsFilename;
  }
  return name;
}

int SdlMeasureTownsText(const char* text) {
  // -1 means not measured here, which includes text with no byte of 80 hex or above.
  if (!townsJapanese || text == nullptr || !HasHighByte(text)) return -1;
  int32_t widest = 0;
  int32_t line = 0;
  for (const char* p = text; *p != '\0';) {
    if (*p == '\n' || *p == '\r') {
      widest = std::max(widest, line);
      line = 0;
      ++p;
      continue;
    }
    const TownsCharacter c = TownsGlyph(p);
    // Ends the whole measurement, later lines included: of 40 double-byte characters 39 are
    // counted, giving 312.
    if (line + c.width > kMeasureLimit) break;
    line += c.width;
    p += c.bytes;
  }
  return std::max(widest, line);
}

int SdlDrawTownsText(const char* text) {
  if (!townsJapanese || text == nullptr || !HasHighByte(text)) return 0;
  TextContext* context = pCurTextContext;
  // Still reports the text as handled, though there is nowhere to draw it.
  if (context == nullptr || context->pViewport == nullptr) return 1;
  const Viewport* viewport = context->pViewport;
  const char* p = text;
  bool firstLine = true;
  while (*p != '\0' && context->nCursorY >= viewport->top &&
         context->nCursorY <= viewport->bottom) {
    const int32_t startX = firstLine ? context->nCursorX : viewport->left;
    // The line's characters: as many as fit up to the right edge, at least one.
    const char* end = p;
    int32_t width = 0;
    while (*end != '\0' && *end != '\n' && *end != '\r') {
      const TownsCharacter c = TownsGlyph(end);
      // The first character is taken even if it is too wide, so each pass moves on and the loop
      // ends. The + 1 is there because right is inclusive: from 0 to 319, 40 double-byte
      // characters fit.
      if (end != p && startX + width + c.width > viewport->right + 1) break;
      width += c.width;
      end += c.bytes;
    }
    int32_t x = startX;
    // With left 0, right 319 and width 40, alignment 1 starts at 280 and ends on the right edge,
    // while centring starts at 140.
    if (context->cAlignment == 1) {
      x = viewport->right - width + 1;
    } else if (context->cAlignment == kCentredAlignment) {
      x = viewport->left + (viewport->right - width - viewport->left + 1) / 2;
    }
    context->nCursorX = static_cast<int16_t>(x);
    for (const char* q = p; q < end;) {
      const TownsCharacter c = TownsGlyph(q);
      TownsDrawGlyph(context, c.glyph, c.width);
      q += c.bytes;
    }
    // A CR LF pair counts as one line break.
    if (*end == '\r' && end[1] == '\n') {
      end += 2;
    } else if (*end == '\n' || *end == '\r') {
      ++end;
    }
    p = end;
    firstLine = false;
    // Done after the last line too, so the cursor ends at the left edge, 10 rows below it.
    context->nCursorX = viewport->left;
    context->nCursorY = static_cast<int16_t>(context->nCursorY + kLineAdvance);
  }
  return 1;
}

int SdlDrawTownsCharacter(int character) {
  if (!townsJapanese) return 0;
  TextContext* context = pCurTextContext;
  if (context == nullptr) return 0;
  const auto byte = static_cast<uint8_t>(character);
  if (pendingLead >= 0) {
    const auto lead = static_cast<uint8_t>(pendingLead);
    // Holding a lead byte does not move the cursor, so an unchanged context and position mean that
    // this byte directly follows it.
    const bool samePlace =
        pendingContext == context && pendingX == context->nCursorX && pendingY == context->nCursorY;
    // Forgotten whatever comes next: a lead byte without its trail is dropped, and the new byte is
    // then handled on its own. For 82 followed by A0, the glyph is 256 + 188 + 95 = 539.
    pendingLead = -1;
    if (samePlace && SdlIsTownsTrailByte(byte)) {
      TownsDrawGlyph(context, SdlTownsDoubleGlyph(lead, byte), kTownsDoubleWidth);
      return 1;
    }
  }
  if (SdlIsTownsLeadByte(byte)) {
    // Nothing is drawn yet, but 1 is returned so that the caller does not draw the half character
    // itself.
    pendingLead = byte;
    pendingContext = context;
    pendingX = context->nCursorX;
    pendingY = context->nCursorY;
    return 1;
  }
  // Plain ASCII goes back to the caller; other single bytes are their own glyph number.
  if (byte < 0x80) return 0;
  TownsDrawGlyph(context, byte, kTownsSingleWidth);
  return 1;
}
