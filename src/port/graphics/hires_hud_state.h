// The hi-res HUD text's state, shared by its files: the recorded glyphs, the layer, the flight
// pointer and the hi-res fonts.
#pragma once

#include <cstdint>

#include "port/graphics/video.h"

constexpr int32_t kHiResGlyphPixels = 128;  // 16 x 8
constexpr int32_t kHiResScreenGlyphs = 1024;
constexpr int32_t kHiResOffscreenGlyphs = 512;
constexpr int32_t kHiResLayerWidth = 640;
constexpr int32_t kHiResLayerHeight = 400;
constexpr int32_t kHiResLayerBytes = kHiResLayerWidth * kHiResLayerHeight * 2;
constexpr int32_t kHiResCockpitFonts = 4;
constexpr uint8_t kHiResTransparent = 255;

struct HiResGlyph {
  const uint8_t* pBuffer;  // the pixels it was drawn into
  uint16_t nStride;        // bytes per row of that buffer
  int16_t nColumn;         // its top-left pixel in that buffer
  int16_t nRow;
  uint8_t nWidth;  // 1..16; 0 marks a glyph to be removed
  uint8_t nHeight;  // 6 or 8
  uint8_t cCharacter;
  uint8_t cForeground;
  uint8_t cBackground;  // 255 transparent
  uint8_t bCentred;
  uint8_t nMissCount;  // presents in a row in which it was not found
  uint32_t nPresentCount;  // the layer build it was stored at
  uint8_t abBefore[kHiResGlyphPixels];  // the buffer's pixels under it before it was drawn
  uint8_t abAfter[kHiResGlyphPixels];   // and after
};

struct HiResGlyphList {
  HiResGlyph* pGlyphs;
  int32_t nCount;
  int32_t nCapacity;
};

struct HiResPointerState {
  uint8_t abMask[kSdlFramePixels];    // 255 where the pointer covers the source buffer
  uint8_t abSource[kSdlFramePixels];  // the source buffer's rows as the view was copied
  const uint8_t* pSource;
  int32_t nOffsetX;  // where the source lies on the screen
  int32_t nOffsetY;
  bool bValid;
  bool bNoted;  // the HUD drew its pointer this frame
};

// A font in the FontPacket format with its size.
struct HiResFont {
  const uint8_t* pBytes;
  int32_t nSize;
};

extern HiResGlyphList g_stHiResGlyphs;           // glyphs on the screen
extern HiResGlyphList g_stHiResOffscreenGlyphs;  // glyphs in off-screen buffers
extern HiResGlyph g_stPendingHiResGlyph;         // the glyph being drawn
extern bool g_bHiResGlyphPending;
extern bool g_bHiResHudFonts;            // the option
extern int32_t g_nHiResHudFlightDepth;   // flights entered minus left
extern uint32_t g_nHiResPresentCount;    // layer builds so far
extern uint8_t g_abHiResCheckFrame[kSdlFramePixels];
extern uint8_t g_abHiResLayer[kHiResLayerBytes];  // per texel: palette index, coverage 0/255
extern bool g_bHiResLayerVisible;
extern bool g_bHiResLayerDirty;
extern HiResPointerState g_stHiResPointer;
// The copy of the game's font 0 that serves as the generic hi-res font.
extern uint8_t* g_pHiResFont;
extern int32_t g_nHiResFontSize;
extern bool g_bHiResFontUnavailable;
// -2 before the first look at the game's font 2, -1 none of the four known ones, else 0..3.
extern int32_t g_nHiResCockpitFont;

// The hi-res text is recorded and shown: the option, a flight, the overlay, no FM Towns data.
bool HiResHudActive();
// The hi-res font for glyphs of the height: found, or false.
bool HiResFontFor(int32_t height, HiResFont* font);
// The built-in cockpit font of a row of the table (0 English, 1 German, 2 Spanish, 3 French).
HiResFont BuiltInHiResCockpitFont(int32_t row);
// Frees the generic font copy and forgets the look at font 2.
void ForgetHiResFonts();
// A character's bitmap in the font, when usable (width not 0, inside the font): its first byte.
const uint8_t* HiResBitmap(const HiResFont& font, uint8_t character, int32_t* width);
int32_t HiResLineHeight(const HiResFont& font);
// True when the bitmap shows nothing (only transparent and background-marker pixels).
bool HiResBitmapBlank(const HiResFont& font, const uint8_t* bitmap, int32_t width);

// A glyph pixel's expected background: its background colour, or with a transparent one what
// lay there before.
inline uint8_t HiResExpectedBackground(const HiResGlyph& glyph, int32_t i) {
  return glyph.cBackground != kHiResTransparent ? glyph.cBackground : glyph.abBefore[i];
}
inline bool HiResInkPixel(const HiResGlyph& glyph, int32_t i) {
  return glyph.abAfter[i] != HiResExpectedBackground(glyph, i);
}
bool HiResGlyphHasInk(const HiResGlyph& glyph);
// Matching modes: 0 without the pointer's mask, 1 an off-screen glyph (mask at its place in
// the pointer's source buffer), 2 a screen glyph (mask at its screen place less the offset).
bool HiResGlyphMatches(const HiResGlyph& glyph, const uint8_t* pixels, int32_t stride,
                       int32_t mode);
// Removes the glyphs marked removed, keeping the order.
void SweepHiResGlyphs(HiResGlyphList* list);
// Sorts by buffer, row and column and removes words (glyphs of one row and height that follow
// each other) in which no glyph has ink.
void DropHiResSpaceRuns(HiResGlyphList* list);
// Calls visit(first, end) for each word of the sorted list.
template <typename Visit>
void ForEachHiResWord(HiResGlyphList* list, Visit visit) {
  int32_t first = 0;
  while (first < list->nCount) {
    int32_t end = first + 1;
    while (end < list->nCount) {
      const HiResGlyph& a = list->pGlyphs[end - 1];
      const HiResGlyph& b = list->pGlyphs[end];
      if (b.pBuffer != a.pBuffer || b.nRow != a.nRow || b.nHeight != a.nHeight ||
          b.nColumn != a.nColumn + a.nWidth) {
        break;
      }
      ++end;
    }
    visit(first, end);
    first = end;
  }
}
void ClearHiResGlyphLists();
// Calls visit(context, column, row) for every screen pixel (inside 320 x 200) that the mouse
// pointer's shape covers with its hot spot at (x, y).
void ForEachPointerPixel(int32_t x, int32_t y, void (*visit)(void*, int32_t, int32_t),
                         void* context);
