// Fonts and text contexts: loading fonts into contexts, one glyph at the cursor, strings at a
// place and the clamped measure.
#include "game/render/text_fonts.h"

#include <algorithm>
#include <cstring>

#include "game/render/frame_layer.h"
#include "game/render/text_draw.h"
#include "game/render/viewport.h"
#include "game/runtime/packet_bytes.h"
#include "game/runtime/packet_load.h"
#include "port/editions/towns.h"
#include "port/graphics/hires_hud.h"
#include "port/win32_calls.h"

// Keeps the loaded fonts and the current context, reads metrics and glyphs out of raw font packets
// and copies glyph pixels into viewports. InitializeTextContextFromFont loads a font on first use,
// binds it and makes the context current. DrawTextAt then sets the cursor and calls
// DrawTextString, which comes back to DrawFontGlyph for each character it draws. The readers check
// the packet's size, so a missing or short font measures 0 and draws nothing. The palette
// translation table is shared by all drawing and must be the identity again after each glyph.
TextContext* pCurTextContext = nullptr;
TextContext stDefaultTxtContext = {};
FontPacket* apTextFonts[kTextFontCount] = {};
FontWorkspace* apFontWorkspaces[kTextFontCount] = {};
uint8_t abPaletteTranslation[256];
char szDefaultTxtBuf[kDefaultTextBufferBytes] = {};
char szTxtWorkspaceBuffer[kTextWorkspaceBytes] = {};

namespace {

constexpr int16_t kFontDataFile = 0;
constexpr int32_t kPermanentFont = 1;
constexpr int32_t kFontLoadFlagsPermanent = 16;
constexpr int32_t kMeasureLimit = 320;

void ResetTranslation() {
  for (int i = 0; i < 256; ++i) abPaletteTranslation[i] = static_cast<uint8_t>(i);
}

// Its constructor fills the table during static initialisation; until then every entry is 0 and
// would turn each pixel into colour 0.
struct TranslationAtStart {
  TranslationAtStart() { ResetTranslation(); }
} stTranslationAtStart;

const uint8_t* FontBytes(const FontPacket* font) { return reinterpret_cast<const uint8_t*>(font); }

// Clears only the shared slots, so that the next initialisation loads the font again. A context
// bound to the font keeps its old pointers and must be bound anew before it draws.
void ReleaseFontSlot(int32_t font) {
  ReleasePacketHandle(apTextFonts[font]);
  FreeFontWorkspace(apFontWorkspaces[font]);
  apTextFonts[font] = nullptr;
  apFontWorkspaces[font] = nullptr;
}

// Fonts are read only when their packet holds the whole header.
bool HasHeader(const FontPacket* font) {
  return font != nullptr && GetPacketByteSize(font) >= static_cast<uint32_t>(kFontHeaderBytes);
}

}  // namespace

int16_t GetFontLineHeight(const FontPacket* font) {
  if (!HasHeader(font)) return 0;
  // The height is stored low byte first: bytes 12 and 0 give 12.
  return static_cast<int16_t>(FontBytes(font)[0] | FontBytes(font)[1] << 8);
}

uint8_t GetFontCharacterWidth(const FontPacket* font, uint8_t character) {
  return HasHeader(font) ? FontBytes(font)[4 + character] : 0;
}

uint8_t GetFontForegroundMarker(const FontPacket* font) {
  return HasHeader(font) ? FontBytes(font)[2] : 0;
}

uint8_t GetFontBackgroundMarker(const FontPacket* font) {
  return HasHeader(font) ? FontBytes(font)[3] : 0;
}

// The glyph offsets come from the font file: a glyph whose rows would run past the packet is
// not drawn (the game read whatever lay there).
const uint8_t* GetFontGlyph(const FontPacket* font, uint8_t character, int32_t rows,
                            int32_t width) {
  // Negative counts must be refused here, because the unsigned size check below would read them as
  // huge values.
  if (font == nullptr || rows < 0 || width < 0) return nullptr;
  const uint32_t size = GetPacketByteSize(font);
  if (size < static_cast<uint32_t>(kFontHeaderBytes)) return nullptr;
  const uint8_t* bytes = FontBytes(font);
  // Low and high offset bytes lie in separate tables. For 'A', code 65, they are bytes 325 and
  // 581; values 4 and 3 give 4 + 3 * 256 = 772, the first byte after the header.
  const uint32_t offset = bytes[260 + character] | bytes[516 + character] << 8;
  // Summed in 64 bits so that large counts cannot wrap past the check; a glyph ending exactly at
  // the packet's end is accepted.
  if (static_cast<uint64_t>(offset) + static_cast<uint64_t>(rows) * width > size) return nullptr;
  return bytes + offset;
}

void InitializeTextContextFromFont(TextContext* context, int32_t font, uint8_t foreground,
                                   uint8_t background) {
  if (context == nullptr || font < 0 || font >= kTextFontCount) return;
  if (apTextFonts[font] == nullptr) {
    apTextFonts[font] = static_cast<FontPacket*>(FetchDiskPacketRetrying(
        kFontDataFile, static_cast<int16_t>(font),
        font == kPermanentFont ? kFontLoadFlagsPermanent : 0));
  }
  if (apTextFonts[font] != nullptr && apFontWorkspaces[font] == nullptr) {
    apFontWorkspaces[font] = AllocateFontWorkspace(apTextFonts[font]);
  }
  // If loading failed, this binds null and the context still becomes current. Viewport, cursor,
  // alignment and text buffer are left as the caller set them.
  context->pFont = apTextFonts[font];
  context->cForeground = foreground;
  context->cBackground = background;
  context->pFontWorkspace = apFontWorkspaces[font];
  pCurTextContext = context;
}

void ReleaseTextFont(int32_t font) {
  if (font < 0 || font >= kTextFontCount || font == kPermanentFont) return;
  ReleaseFontSlot(font);
}

void DrawFontGlyph(uint8_t character, TextContext* context, int32_t rows, int32_t width,
                   int32_t y) {
  if (context == nullptr) return;
  const FontPacket* font = context->pFont;
  const uint8_t foregroundMarker = GetFontForegroundMarker(font);
  const uint8_t backgroundMarker = GetFontBackgroundMarker(font);
  // Glyph pixels holding a marker value take the context's colours through these two entries. If
  // both markers are equal, the background wins, being written last.
  abPaletteTranslation[foregroundMarker] = context->cForeground;
  abPaletteTranslation[backgroundMarker] = context->cBackground;
  const bool hiRes = font != nullptr && (font == apTextFonts[1] || font == apTextFonts[2]);
  const bool announced =
      hiRes && SdlBeginHiResGlyph(context->pViewport, context->nCursorX, y, width, rows, character,
                                  context->cForeground, context->cBackground,
                                  context->cAlignment == kCentredAlignment ? 1 : 0) != 0;
  const uint8_t* glyph = GetFontGlyph(font, character, rows, width);
  const Viewport* viewport = context->pViewport;
  if (glyph != nullptr && ViewportIsUsable(viewport)) {
    // Columns are clipped to the viewport too: the game left that to its callers, and a glyph at
    // the right edge of the screen wrote into the next row.
    const int32_t x = context->nCursorX;
    // Both are columns within the glyph. With right at 319, an 8-wide glyph at x 315 ends at
    // column 4; with left at 10, one at x 7 starts at column 3.
    const int32_t first = std::max<int32_t>(0, viewport->left - x);
    const int32_t last = std::min<int32_t>(width - 1, viewport->right - x);
    for (int32_t i = 0; i < rows; ++i) {
      const int32_t row = y + i;
      if (row < viewport->top || row > viewport->bottom) continue;
      // Row offsets already have the viewport's left subtracted, so the absolute x is added as it
      // is: with left 10, the top row's offset is -10 and x 10 lands on byte 0.
      const int64_t start = static_cast<int64_t>(GetViewportRowOffset(viewport, row)) + x;
      const uint8_t* in = glyph + static_cast<int64_t>(i) * width;
      for (int32_t column = first; column <= last; ++column) {
        const uint8_t value = abPaletteTranslation[in[column]];
        // Tested after translation, so a background colour of 255 leaves the pixels behind the
        // letter untouched.
        if (value != 255) viewport->pPixels[start + column] = value;
      }
    }
  }
  // The cursor advances even when the glyph was clipped or missing, which keeps the layout equal
  // to the measured widths.
  context->nCursorX = static_cast<int16_t>(context->nCursorX + width);
  if (announced) SdlEndHiResGlyph();
  // Writing each marker's own value back restores the identity.
  abPaletteTranslation[foregroundMarker] = foregroundMarker;
  abPaletteTranslation[backgroundMarker] = backgroundMarker;
}

void DrawTextAt(TextContext* context, int32_t x, int32_t y, const char* text, uint8_t alignment) {
  if (context == nullptr || text == nullptr) return;
  char* buffer = context->pTextBuffer;
  char* write = context->pTextWrite;
  const uint32_t size = context->nTextBufferSize;
  const uint8_t previousAlignment = context->cAlignment;
  pCurTextContext = context;
  context->nCursorX = static_cast<int16_t>(x);
  context->nCursorY = static_cast<int16_t>(y);
  // The buffer points at the text while it is drawn; nothing may be appended to it then.
  context->pTextBuffer = const_cast<char*>(text);
  context->pTextWrite = const_cast<char*>(text);
  // A size of 0 makes AppendTextCharacter refuse every character, so the caller's constant text is
  // never written to.
  context->nTextBufferSize = 0;
  context->cAlignment = alignment;
  DrawTextString(text);
  // Buffer and alignment are put back, but the context stays current and its cursor stays where
  // the drawing left it.
  context->pTextBuffer = buffer;
  context->pTextWrite = write;
  context->nTextBufferSize = size;
  context->cAlignment = previousAlignment;
  if (ViewportIsOnScreen(context->pViewport)) DIBslam();
}

int32_t MeasureTextPixelWidthClamped(const char* text) {
  if (text == nullptr) return 0;
  const int32_t towns = SdlMeasureTownsText(text);
  // A negative result means the text was not measured there, and the font's widths are used.
  if (towns >= 0) return towns;
  const FontPacket* font = pCurTextContext != nullptr ? pCurTextContext->pFont : nullptr;
  int32_t sum = 0;
  int32_t last = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    // Tested only when another character follows. At 8 pixels each, 40 characters return 320,
    // while 41 or more return 312.
    if (sum >= kMeasureLimit) return sum - last;
    last = GetFontCharacterWidth(font, static_cast<uint8_t>(*p));
    sum += last;
  }
  return sum;
}

char* DosStrcat(char* destination, const char* source) {
  // The copy starts at the destination's terminator; the caller must provide room for both
  // strings.
  DosStrcpy(const_cast<char*>(DosStrchr(destination, 0)), source);
  return destination;
}

void ResetTextFonts() {
  // Calls ReleaseFontSlot directly, so font 1, which ReleaseTextFont refuses to release, goes too.
  for (int32_t font = 0; font < kTextFontCount; ++font) ReleaseFontSlot(font);
  pCurTextContext = nullptr;
  stDefaultTxtContext = {};
  std::memset(szDefaultTxtBuf, 0, sizeof szDefaultTxtBuf);
  std::memset(szTxtWorkspaceBuffer, 0, sizeof szTxtWorkspaceBuffer);
  ResetTranslation();
}
