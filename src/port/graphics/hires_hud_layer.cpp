// Building the hi-res HUD layer at every present: which recorded glyphs still show, their
// low-resolution pixels erased from the frame the renderer draws, and the glyphs drawn again
// from the hi-res fonts into the 640x400 layer, with the pointers copied above them.
#include <cstring>

#include "game/input/mouse_cursor.h"
#include "game/render/viewport.h"
#include "port/graphics/gl_renderer.h"
#include "port/graphics/hires_hud.h"
#include "port/graphics/hires_hud_state.h"

// Compares each recorded screen glyph with the presented frame and keeps a count of misses, on
// which the rest depends: a glyph with count 0 is erased from the frame and drawn in the layer,
// while the others wait until AgeWords drops them. Positions double on the way from frame to
// layer. SdlBuildHiResHudLayer runs first and sets the visible and dirty flags;
// SdlTakeHiResHudLayer then hands out the layer according to them.
uint8_t g_abHiResCheckFrame[kSdlFramePixels];
uint8_t g_abHiResLayer[kHiResLayerBytes];
bool g_bHiResLayerVisible = false;
bool g_bHiResLayerDirty = false;

namespace {

constexpr uint8_t kMissAgeLimit = 15;
constexpr uint8_t kCovered = 255;

void SetTexel(int32_t x, int32_t y, uint8_t index) {
  if (x < 0 || y < 0 || x >= kHiResLayerWidth || y >= kHiResLayerHeight) return;
  uint8_t* texel = g_abHiResLayer + (y * kHiResLayerWidth + x) * 2;
  texel[0] = index;
  texel[1] = kCovered;
}

// A frame pixel as a 2 x 2 block of the layer.
void CopyPixelToLayer(int32_t x, int32_t y, uint8_t index) {
  for (int32_t k = 0; k < 4; ++k) SetTexel(2 * x + (k & 1), 2 * y + (k >> 1), index);
}

// Bytes 2 and 3 of the font name two special values: the first is replaced by the glyph's
// foreground, the second is skipped like kHiResTransparent. Other values are drawn as they are.
void DrawBitmap(const HiResFont& font, const uint8_t* bitmap, int32_t width, int32_t x,
                int32_t y, uint8_t foreground) {
  const uint8_t* bytes = font.pBytes;
  const int32_t rows = HiResLineHeight(font);
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < width; ++j) {
      uint8_t value = bitmap[i * width + j];
      if (value == kHiResTransparent || value == bytes[3]) continue;
      if (value == bytes[2]) value = foreground;
      SetTexel(x + j, y + i, value);
    }
  }
}

// A wholly blank bitmap gives its full width, so spaces can give up columns in DrawWord too.
int32_t BlankLeadingColumns(const HiResFont& font, const uint8_t* bitmap, int32_t width) {
  const int32_t rows = HiResLineHeight(font);
  for (int32_t j = 0; j < width; ++j) {
    for (int32_t i = 0; i < rows; ++i) {
      const uint8_t value = bitmap[i * width + j];
      if (value != kHiResTransparent && value != font.pBytes[3]) return j;
    }
  }
  return width;
}

struct Bitmap {
  const uint8_t* pPixels = nullptr;
  int32_t nWidth = 0;
  bool bBlank = true;
};

Bitmap BitmapOf(const HiResFont& font, const HiResGlyph& glyph) {
  Bitmap bitmap;
  bitmap.pPixels = HiResBitmap(font, glyph.cCharacter, &bitmap.nWidth);
  if (bitmap.pPixels != nullptr) bitmap.bBlank = HiResBitmapBlank(font, bitmap.pPixels, bitmap.nWidth);
  return bitmap;
}

bool IsSpace(uint8_t character) { return character == 32 || character == 160; }

// One word of glyphs first .. end - 1 of the screen list.
void DrawWord(int32_t first, int32_t end) {
  const HiResGlyph* glyphs = g_stHiResGlyphs.pGlyphs;
  const HiResGlyph& lead = glyphs[first];
  HiResFont font;
  if (!HiResFontFor(lead.nHeight, &font)) return;
  const int32_t lineHeight = HiResLineHeight(font);
  // With lines exactly twice the game's height, each glyph goes to its own doubled position and no
  // layout is needed.
  if (lineHeight == 2 * lead.nHeight) {
    for (int32_t i = first; i < end; ++i) {
      const Bitmap bitmap = BitmapOf(font, glyphs[i]);
      if (glyphs[i].nMissCount != 0 || bitmap.pPixels == nullptr || bitmap.bBlank) continue;
      DrawBitmap(font, bitmap.pPixels, bitmap.nWidth, 2 * glyphs[i].nColumn, 2 * glyphs[i].nRow,
                 glyphs[i].cForeground);
    }
    return;
  }
  // The font's widths differ from twice the game's: the word is laid out anew, its excess
  // width taken first from the blank columns that the glyphs lead with.
  int32_t hiResWidth = 0;
  int32_t lowResWidth = 0;
  for (int32_t i = first; i < end; ++i) {
    lowResWidth += glyphs[i].nWidth;
    const Bitmap bitmap = BitmapOf(font, glyphs[i]);
    if (bitmap.pPixels != nullptr && (!bitmap.bBlank || IsSpace(glyphs[i].cCharacter))) {
      hiResWidth += bitmap.nWidth;
    }
  }
  // Glyphs totalling 30 frame columns have 60 layer columns; at a hi-res width of 70 the excess is
  // 10. A centred word moves 5 left. Otherwise a lead glyph with 3 blank columns moves the pen 3
  // left and leaves 7 for the loop below.
  int32_t excess = hiResWidth - 2 * lowResWidth;
  int32_t pen = 2 * lead.nColumn;
  if (lead.bCentred) {
    pen -= excess / 2;
    excess = 0;
  } else if (excess > 0) {
    const Bitmap bitmap = BitmapOf(font, lead);
    const int32_t blank =
        bitmap.pPixels != nullptr ? BlankLeadingColumns(font, bitmap.pPixels, bitmap.nWidth) : 0;
    const int32_t moved = excess < blank ? excess : blank;
    pen -= moved;
    excess -= moved;
  }
  int32_t top = 2 * lead.nRow;
  if (lineHeight < 2 * lead.nHeight) top += (2 * lead.nHeight - lineHeight) / 2;
  for (int32_t i = first; i < end; ++i) {
    const Bitmap bitmap = BitmapOf(font, glyphs[i]);
    if (bitmap.pPixels == nullptr || (bitmap.bBlank && !IsSpace(glyphs[i].cCharacter))) continue;
    // While excess remains, each later glyph with two or more blank columns in front gives up one,
    // so at least one stays as a gap.
    if (i != first && excess > 0 &&
        BlankLeadingColumns(font, bitmap.pPixels, bitmap.nWidth) >= 2) {
      --pen;
      --excess;
    }
    // A glyph that does not show is not drawn, yet the pen moves on so that the others keep their
    // places.
    if (glyphs[i].nMissCount == 0 && !bitmap.bBlank) {
      DrawBitmap(font, bitmap.pPixels, bitmap.nWidth, pen, top, glyphs[i].cForeground);
    }
    pen += bitmap.nWidth;
  }
}

// The mouse pointer drawn into the frame stays above the text.
void CopyMousePointer(const uint8_t* pixels) {
  // The pointer must have been drawn into this very frame, because its colours are read from there
  // and not from the shape.
  const Viewport* viewport = stMouseCursorState.pViewport;
  if (viewport == nullptr || viewport->pPixels != pixels || stMouseCursorState.pShape == nullptr ||
      bEventMouseCursorDrawnFlag == 0) {
    return;
  }
  ForEachPointerPixel(
      nMousePointerDrawnX, nMousePointerDrawnY,
      [](void* p, int32_t column, int32_t row) {
        CopyPixelToLayer(column, row, static_cast<const uint8_t*>(p)[row * kSdlFrameWidth + column]);
      },
      const_cast<uint8_t*>(pixels));
}

// The pointer that the HUD drew over the flight view, where the screen still shows it.
void CopyFlightPointer(const uint8_t* pixels) {
  const HiResPointerState& pointer = g_stHiResPointer;
  if (!pointer.bValid) return;
  for (int32_t i = 0; i < kSdlFramePixels; ++i) {
    if (pointer.abMask[i] == 0) continue;
    const int32_t x = i % kSdlFrameWidth + pointer.nOffsetX;
    const int32_t y = i / kSdlFrameWidth + pointer.nOffsetY;
    if (x < 0 || x >= kSdlFrameWidth || y < 0 || y >= kSdlFrameHeight) continue;
    const uint8_t shown = pixels[y * kSdlFrameWidth + x];
    // A different colour means that something else now shows there, so that pixel is left out.
    if (shown == pointer.abSource[i]) CopyPixelToLayer(x, y, shown);
  }
}

// Each word's glyphs that no longer show go once a newer one of the word shows, or after 16
// presents when none does.
void AgeWords(HiResGlyphList* list) {
  ForEachHiResWord(list, [list](int32_t first, int32_t end) {
    bool seen = false;
    uint32_t newest = 0;
    for (int32_t i = first; i < end; ++i) {
      const HiResGlyph& g = list->pGlyphs[i];
      if (g.nMissCount == 0 && (!seen || g.nPresentCount > newest)) newest = g.nPresentCount;
      seen = seen || g.nMissCount == 0;
    }
    for (int32_t i = first; i < end; ++i) {
      HiResGlyph& g = list->pGlyphs[i];
      if (g.nMissCount == 0) continue;
      // With a visible glyph stamped 40, a missing one stamped 38 goes at once, while a missing
      // one stamped 40 or later stays.
      if (seen ? g.nPresentCount < newest : g.nMissCount > kMissAgeLimit) g.nWidth = 0;
    }
  });
  SweepHiResGlyphs(list);
}

}  // namespace

void SdlBuildHiResHudLayer(const uint8_t* pixels, uint8_t* frameToDraw) {
  if (!HiResHudActive()) {
    ClearHiResGlyphLists();
    g_bHiResLayerVisible = false;
    return;
  }
  g_bHiResLayerVisible = false;
  ++g_nHiResPresentCount;
  // The comparison runs on a copy without the mouse, or a pointer over text would count as a miss;
  // mode 2 does the same for the flight pointer.
  SdlCopyFrameWithoutMouse(g_abHiResCheckFrame, pixels);
  HiResGlyphList* list = &g_stHiResGlyphs;
  for (int32_t i = 0; i < list->nCount; ++i) {
    HiResGlyph& g = list->pGlyphs[i];
    if (HiResGlyphMatches(g, g_abHiResCheckFrame, kSdlFrameWidth, 2)) {
      g.nMissCount = 0;
    } else if (g.nMissCount < 255) {
      // The count stops at 255, since wrapping to 0 would mark the glyph as showing.
      ++g.nMissCount;
    }
  }
  // This also sorts the list, which AgeWords and DrawWord need to find whole words.
  DropHiResSpaceRuns(list);
  AgeWords(list);
  if (list->nCount != 0) {
    std::memset(g_abHiResLayer, 0, sizeof g_abHiResLayer);
    for (int32_t i = 0; i < list->nCount; ++i) {
      const HiResGlyph& g = list->pGlyphs[i];
      if (g.nMissCount != 0) continue;
      for (int32_t r = 0; r < g.nHeight; ++r) {
        for (int32_t c = 0; c < g.nWidth; ++c) {
          const int32_t k = r * g.nWidth + c;
          if (HiResInkPixel(g, k)) {
            frameToDraw[(g.nRow + r) * kSdlFrameWidth + g.nColumn + c] =
                HiResExpectedBackground(g, k);
          }
        }
      }
    }
    ForEachHiResWord(list, DrawWord);
    CopyMousePointer(pixels);
    CopyFlightPointer(pixels);
    g_bHiResLayerVisible = true;
    g_bHiResLayerDirty = true;
  }
  // A captured pointer serves one present; the next needs a new note and a new copy.
  g_stHiResPointer.bValid = false;
}

// Returns null while the layer is hidden, and then leaves changed untouched. Otherwise the dirty
// flag is cleared, so a second call before the next build reports no change.
const uint8_t* SdlTakeHiResHudLayer(bool* changed) {
  if (!g_bHiResLayerVisible) return nullptr;
  if (changed != nullptr) *changed = g_bHiResLayerDirty;
  g_bHiResLayerDirty = false;
  return g_abHiResLayer;
}
