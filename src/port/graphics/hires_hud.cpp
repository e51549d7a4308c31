// Hi-res HUD text: recording every glyph of fonts 1 and 2 as the game draws it, following the
// glyphs of off-screen buffers onto the screen when those are copied there, and the flight
// pointer that the layer keeps above the text.
#include "port/graphics/hires_hud.h"

#include <algorithm>
#include <functional>
#include <cstring>

#include "game/flight/screen_services.h"
#include "game/input/mouse_cursor.h"
#include "game/render/palette_colours.h"
#include "game/render/shape_runs.h"
#include "game/render/viewport.h"
#include "port/editions/towns.h"
#include "port/graphics/gl_renderer.h"
#include "port/graphics/hires_hud_state.h"

namespace {

// Records each HUD glyph as the game draws it, so that it can be drawn again later at a higher
// resolution. SdlBeginHiResGlyph saves the pixels beneath a glyph and SdlEndHiResGlyph saves the
// result, then files it in one of two lists, for the screen or for off-screen buffers. When a
// buffer is copied to the screen, its glyphs are checked against its pixels and those inside the
// copied area enter the screen list at shifted positions. Recording and copying stop while
// HiResHudActive is false.
HiResGlyph aScreenGlyphs[kHiResScreenGlyphs];
HiResGlyph aOffscreenGlyphs[kHiResOffscreenGlyphs];

constexpr int32_t kLargeGlyphHeight = 8;
constexpr int32_t kCockpitGlyphHeight = 6;
constexpr int32_t kCentredViewRows = 61;
constexpr int32_t kCentredViewSpan = 319;  // left + right of a viewport centred on the screen
constexpr uint8_t kOffscreenMissLimit = 16;

const uint8_t* ScreenPixels() { return stScreenView.pPixels; }

HiResGlyphList* ListFor(const uint8_t* buffer) {
  return buffer == ScreenPixels() ? &g_stHiResGlyphs : &g_stHiResOffscreenGlyphs;
}

// The rectangles are half-open, so neighbours in a word do not overlap: columns 10 and 16 with
// width 6 give 16 < 16, which is false.
bool Overlap(const HiResGlyph& a, const HiResGlyph& b) {
  return a.pBuffer == b.pBuffer && a.nColumn < b.nColumn + b.nWidth &&
         b.nColumn < a.nColumn + a.nWidth && a.nRow < b.nRow + b.nHeight &&
         b.nRow < a.nRow + a.nHeight;
}

bool SamePlace(const HiResGlyph& a, const HiResGlyph& b) {
  return a.pBuffer == b.pBuffer && a.nColumn == b.nColumn && a.nRow == b.nRow &&
         a.nWidth == b.nWidth && a.nHeight == b.nHeight && a.cCharacter == b.cCharacter;
}

// Keeps the entries of a list from overlapping: the new glyph takes the slot of the first one it
// overlaps, and further ones get width 0, the mark that SweepHiResGlyphs removes. With no overlap
// it is appended.
void StoreHiResGlyph(HiResGlyphList* list, const HiResGlyph& glyph) {
  HiResGlyph stored = glyph;
  stored.nPresentCount = g_nHiResPresentCount;
  bool placed = false;
  for (int32_t i = 0; i < list->nCount; ++i) {
    HiResGlyph& old = list->pGlyphs[i];
    if (old.nWidth == 0 || !Overlap(old, stored)) continue;
    if (placed) {
      old.nWidth = 0;
      continue;
    }
    // The same character redrawn in place keeps its old stamp, so that it does not look newer than
    // the rest of its word when words are aged.
    if (SamePlace(old, stored) && old.cBackground == stored.cBackground) {
      stored.nPresentCount = old.nPresentCount;
    }
    old = stored;
    placed = true;
  }
  if (!placed) {
    // A full list loses all its entries, so the new glyph lands at index 0 and nothing is written
    // past the array.
    if (list->nCount == list->nCapacity) list->nCount = 0;  // the list starts over
    list->pGlyphs[list->nCount++] = stored;
  }
  SweepHiResGlyphs(list);
}

// A glyph drawn over itself keeps the true background: pixels that show the earlier copy's
// ink go back to what that copy covered.
void KeepTrueBackground(HiResGlyph* glyph) {
  const HiResGlyphList* list = ListFor(glyph->pBuffer);
  for (int32_t i = 0; i < list->nCount; ++i) {
    const HiResGlyph& old = list->pGlyphs[i];
    if (!SamePlace(old, *glyph) || old.cBackground != kHiResTransparent) continue;
    for (int32_t k = 0; k < glyph->nWidth * glyph->nHeight; ++k) {
      // Without this, a second print would save its own ink as background, and erasing the glyph
      // would leave that ink behind. A pixel that has changed since the old copy was drawn is
      // newer background and is kept.
      if (HiResInkPixel(old, k) && glyph->abBefore[k] == old.abAfter[k]) {
        glyph->abBefore[k] = old.abBefore[k];
      }
    }
    return;
  }
}

void CopyGlyphPixels(const HiResGlyph& glyph, uint8_t* out) {
  for (int32_t i = 0; i < glyph.nHeight; ++i) {
    std::memcpy(out + i * glyph.nWidth,
                glyph.pBuffer + (glyph.nRow + i) * glyph.nStride + glyph.nColumn, glyph.nWidth);
  }
}

// Where the glyph lies in its viewport's pixel block: false when its rows are not rows of one
// stride there, or (for the screen) not inside the 320x200 frame.
bool PlaceGlyph(const Viewport* viewport, int32_t x, int32_t y, int32_t width, int32_t height,
                HiResGlyph* glyph) {
  // The row offsets decide the position: with offset 3200 for row y, x = 5 and a stride of 320, p
  // is 3205, which gives column 5 and row 10.
  ViewportPixelArea area;
  if (!GetViewportPixelArea(viewport, &area)) return false;
  const int64_t o = GetViewportRowOffset(viewport, y);
  // Reading row y + 1 needs a glyph of at least two rows, which the caller has checked. The stride
  // must also fit the 16 bits of nStride.
  const int64_t s = GetViewportRowOffset(viewport, y + 1) - o;
  const int64_t p = o + x;
  if (p < 0 || s <= 0 || s > 0xFFFF) return false;
  const int64_t column = p % s;
  const int64_t row = p / s;
  if (column + width > s || width > s) return false;
  const bool screen = viewport->pPixels == ScreenPixels();
  if (screen && (s != kSdlFrameWidth || row + height > kSdlFrameHeight)) return false;
  for (int32_t i = 1; i < height; ++i) {
    if (GetViewportRowOffset(viewport, y + i) + x != p + i * s) return false;
  }
  // Every pixel of the glyph lies in the block.
  if (p + (height - 1) * s + width > int64_t{area.width} * area.height) return false;
  glyph->pBuffer = viewport->pPixels;
  glyph->nStride = static_cast<uint16_t>(s);
  glyph->nColumn = static_cast<int16_t>(column);
  glyph->nRow = static_cast<int16_t>(row);
  return true;
}

// The 8-row font is followed only where the HUD prints into the space view: the view's own
// viewport, or the centred 61-row text window over it.
bool LargeGlyphPlace(const Viewport* viewport) {
  if (viewport->pPixels != stSpaceBufferViewport.pPixels) return false;
  if (viewport == &stSpaceBufferViewport) return true;
  return viewport->bottom - viewport->top + 1 == kCentredViewRows &&
         viewport->left + viewport->right == kCentredViewSpan;
}

// Used when the HUD prints in the erasing colour: every 8-row glyph goes, whichever buffer it came
// from, while 6-row glyphs stay.
void DropLargeOffscreenGlyphs() {
  HiResGlyphList* list = &g_stHiResOffscreenGlyphs;
  for (int32_t i = 0; i < list->nCount; ++i) {
    if (list->pGlyphs[i].nHeight == kLargeGlyphHeight) list->pGlyphs[i].nWidth = 0;
  }
  SweepHiResGlyphs(list);
}

// The pointer shape's runs written as 255 into a zeroed mask, with its hot spot at (x, y).
void MarkCursorPixels(uint8_t* mask, int32_t x, int32_t y) {
  std::memset(mask, 0, kSdlFramePixels);
  ForEachPointerPixel(
      x, y,
      [](void* m, int32_t column, int32_t row) {
        static_cast<uint8_t*>(m)[row * kSdlFrameWidth + column] = 255;
      },
      mask);
}

// Rows of 320 bytes from row 0 of the block, which holds them all.
bool PlainRows(const Viewport* v) {
  // NoteFlightPointer copies the rows with one memcpy and indexes them like a 320-wide frame, so
  // the block must be long enough and its rows must start at multiples of 320.
  ViewportPixelArea area;
  return GetViewportPixelArea(v, &area) &&
         int64_t{area.width} * area.height >= int64_t{v->bottom + 1} * kSdlFrameWidth &&
         v->bottom <= kSdlFrameHeight - 1 && v->top >= 0 &&
         GetViewportRowOffset(v, v->top) == v->top * kSdlFrameWidth &&
         GetViewportRowOffset(v, v->top + 1) == (v->top + 1) * kSdlFrameWidth &&
         GetViewportRowOffset(v, v->bottom) == v->bottom * kSdlFrameWidth;
}

void NoteFlightPointer(const Viewport* source, int32_t offsetX, int32_t offsetY) {
  HiResPointerState& pointer = g_stHiResPointer;
  // The old pointer is dropped before any test, and a note is used up by one copy, so a copy
  // without a fresh note leaves no pointer to mask.
  pointer.bValid = false;
  if (!pointer.bNoted) return;
  pointer.bNoted = false;
  const Viewport* cursor = stMouseCursorState.pViewport;
  if (!HiResHudActive() || cursor == nullptr || cursor->pPixels != source->pPixels ||
      stMouseCursorState.pShape == nullptr || !PlainRows(source)) {
    return;
  }
  // The mask says which pixels the pointer covers; the copied rows keep the colours they showed,
  // for comparing with the screen at present time.
  MarkCursorPixels(pointer.abMask, stMouseCursorState.x, stMouseCursorState.y);
  std::memcpy(pointer.abSource, source->pPixels,
              static_cast<size_t>(source->bottom + 1) * kSdlFrameWidth);
  pointer.pSource = source->pPixels;
  pointer.nOffsetX = offsetX;
  pointer.nOffsetY = offsetY;
  pointer.bValid = true;
}

void CopyHiResGlyphsToScreen(const Viewport* source, int32_t x1, int32_t y1, int32_t x2,
                             int32_t y2, int32_t dx, int32_t dy) {
  ViewportPixelArea area;
  if (!HiResHudActive() || source->pPixels == ScreenPixels() || source->pRowOffsets == nullptr ||
      source->top < 0 || source->top >= source->bottom ||
      !GetViewportPixelArea(source, &area)) {
    return;
  }
  const auto stride = static_cast<uint16_t>(area.width);
  HiResGlyphList* list = &g_stHiResOffscreenGlyphs;
  // nColumn and nRow count from the corner of the pixel block, so area.left and area.top turn them
  // into viewport coordinates. A glyph only partly inside the copied area does not count.
  const auto inside = [&](const HiResGlyph& g) {
    const int32_t x = g.nColumn + area.left;
    const int32_t y = g.nRow + area.top;
    return g.pBuffer == source->pPixels && g.nStride == stride && x >= x1 &&
           x + g.nWidth - 1 <= x2 && y >= y1 && y + g.nHeight - 1 <= y2;
  };
  for (int32_t i = 0; i < list->nCount; ++i) {
    HiResGlyph& glyph = list->pGlyphs[i];
    if (!inside(glyph)) continue;
    if (HiResGlyphMatches(glyph, source->pPixels, stride, 1)) {
      // One match clears the count, so a glyph goes only after 16 misses in a row.
      glyph.nMissCount = 0;
    } else if (++glyph.nMissCount >= kOffscreenMissLimit) {
      glyph.nWidth = 0;
    }
  }
  SweepHiResGlyphs(list);
  DropHiResSpaceRuns(list);
  for (int32_t i = 0; i < list->nCount; ++i) {
    const HiResGlyph& glyph = list->pGlyphs[i];
    if (!inside(glyph)) continue;
    HiResGlyph copy = glyph;
    // For example, column 10 with area.left 8 and dx 32 lands in screen column 50.
    const int32_t column = glyph.nColumn + area.left + dx;
    const int32_t row = glyph.nRow + area.top + dy;
    if (column < 0 || column + glyph.nWidth > kSdlFrameWidth || row < 0 ||
        row + glyph.nHeight > kSdlFrameHeight) {
      continue;
    }
    copy.pBuffer = ScreenPixels();
    copy.nStride = kSdlFrameWidth;
    copy.nColumn = static_cast<int16_t>(column);
    copy.nRow = static_cast<int16_t>(row);
    StoreHiResGlyph(&g_stHiResGlyphs, copy);
  }
}

}  // namespace

HiResGlyphList g_stHiResGlyphs = {aScreenGlyphs, 0, kHiResScreenGlyphs};
HiResGlyphList g_stHiResOffscreenGlyphs = {aOffscreenGlyphs, 0, kHiResOffscreenGlyphs};
HiResGlyph g_stPendingHiResGlyph = {};
bool g_bHiResGlyphPending = false;
bool g_bHiResHudFonts = false;
int32_t g_nHiResHudFlightDepth = 0;
// Goes up by one at each active layer build; glyphs are stamped with it to tell older from newer.
uint32_t g_nHiResPresentCount = 0;
HiResPointerState g_stHiResPointer = {};

bool HiResHudActive() {
  return g_bHiResHudFonts && g_nHiResHudFlightDepth > 0 && SdlGlOverlayReady() &&
         !SdlUsingTownsData();
}

bool HiResGlyphHasInk(const HiResGlyph& glyph) {
  for (int32_t k = 0; k < glyph.nWidth * glyph.nHeight; ++k) {
    if (HiResInkPixel(glyph, k)) return true;
  }
  return false;
}

// Decides whether a glyph still shows by comparing its ink pixels with the given ones. Mode 0
// ignores the pointer, mode 1 looks up the glyph's own position in the pointer mask when both lie
// in the same buffer, and mode 2 first takes the copy offset off a screen position.
bool HiResGlyphMatches(const HiResGlyph& glyph, const uint8_t* pixels, int32_t stride,
                       int32_t mode) {
  const HiResPointerState& pointer = g_stHiResPointer;
  const bool masked = pointer.bValid && mode != 0 && (mode == 2 || glyph.pBuffer == pointer.pSource);
  int32_t ink = 0;
  int32_t background = 0;
  for (int32_t i = 0; i < glyph.nHeight; ++i) {
    for (int32_t j = 0; j < glyph.nWidth; ++j) {
      const int32_t k = i * glyph.nWidth + j;
      if (!HiResInkPixel(glyph, k)) continue;
      const int32_t column = glyph.nColumn + j;
      const int32_t row = glyph.nRow + i;
      // Pixels under the pointer are left out of both counts, so that a pointer resting on text
      // does not make it look erased.
      if (masked) {
        const int32_t mx = mode == 2 ? column - pointer.nOffsetX : column;
        const int32_t my = mode == 2 ? row - pointer.nOffsetY : row;
        if (mx >= 0 && mx < kSdlFrameWidth && my >= 0 && my < kSdlFrameHeight &&
            pointer.abMask[my * kSdlFrameWidth + mx] != 0) {
          continue;
        }
      }
      ++ink;
      const uint8_t shown = pixels[row * stride + column];
      if (shown == glyph.abAfter[k]) continue;
      if (shown != HiResExpectedBackground(glyph, k)) return false;
      ++background;
    }
  }
  // Up to a third of the counted pixels may show background: of 12, 4 pass and 5 fail. With none
  // counted, as for a space or a glyph wholly under the pointer, 0 >= 0 makes it a match.
  return ink >= 3 * background;
}

// Moves the survivors down in place and keeps their order. Indexes change, so callers run it after
// their loops have ended.
void SweepHiResGlyphs(HiResGlyphList* list) {
  int32_t kept = 0;
  for (int32_t i = 0; i < list->nCount; ++i) {
    if (list->pGlyphs[i].nWidth == 0) continue;
    if (kept != i) list->pGlyphs[kept] = list->pGlyphs[i];
    ++kept;
  }
  list->nCount = kept;
}

void DropHiResSpaceRuns(HiResGlyphList* list) {
  // A word is a range of neighbouring entries, so the glyphs are first sorted by buffer, row and
  // column. std::less orders even pointers into different arrays, which a plain < does not
  // promise.
  std::stable_sort(list->pGlyphs, list->pGlyphs + list->nCount,
                   [](const HiResGlyph& a, const HiResGlyph& b) {
                     if (a.pBuffer != b.pBuffer) return std::less<>()(a.pBuffer, b.pBuffer);
                     if (a.nRow != b.nRow) return a.nRow < b.nRow;
                     return a.nColumn < b.nColumn;
                   });
  ForEachHiResWord(list, [list](int32_t first, int32_t end) {
    bool ink = false;
    for (int32_t i = first; i < end && !ink; ++i) ink = HiResGlyphHasInk(list->pGlyphs[i]);
    // A run of blanks alone would match for ever, having no ink to compare; blanks beside inked
    // glyphs stay as part of their word.
    if (ink) return;
    for (int32_t i = first; i < end; ++i) list->pGlyphs[i].nWidth = 0;
  });
  SweepHiResGlyphs(list);
}

void ForEachPointerPixel(int32_t x, int32_t y, void (*visit)(void*, int32_t, int32_t),
                         void* context) {
  struct Walk {
    int32_t x;
    int32_t y;
    void (*visit)(void*, int32_t, int32_t);
    void* context;
  } walk{x, y, visit, context};
  ShapeFrameHeader header;
  WalkShapeFrameRuns(
      stMouseCursorState.pShape, stMouseCursorState.nFrame, &header,
      [](void* w, const ShapeRunPiece& piece) {
        const auto* walk = static_cast<Walk*>(w);
        const int32_t row = walk->y + piece.y;
        // Clipping rows and columns here lets visitors index a 320x200 frame without tests of
        // their own.
        if (row < 0 || row >= kSdlFrameHeight) return;
        for (int32_t k = 0; k < piece.nCount; ++k) {
          const int32_t column = walk->x + piece.x + k;
          if (column >= 0 && column < kSdlFrameWidth) walk->visit(walk->context, column, row);
        }
      },
      &walk);
}

void ClearHiResGlyphLists() {
  g_stHiResGlyphs.nCount = 0;
  g_stHiResOffscreenGlyphs.nCount = 0;
  g_bHiResGlyphPending = false;
}

void SdlSetHiResHudFonts(int32_t enabled) {
  g_bHiResHudFonts = enabled != 0;
  if (!g_bHiResHudFonts) ClearHiResGlyphLists();
}

void SdlResetHiResHudFont() {
  ForgetHiResFonts();
  ClearHiResGlyphLists();
  // Hidden until the next build, so SdlTakeHiResHudLayer does not hand out text in the old font.
  g_bHiResLayerVisible = false;
}

void SdlBeginHiResHudFlight() { ++g_nHiResHudFlightDepth; }

void SdlEndHiResHudFlight() {
  if (g_nHiResHudFlightDepth > 0) --g_nHiResHudFlightDepth;
  if (g_nHiResHudFlightDepth != 0) return;
  ClearHiResGlyphLists();
  g_stHiResPointer.bValid = false;
  g_stHiResPointer.bNoted = false;
}

void SdlNoteHiResFlightPointer() { g_stHiResPointer.bNoted = true; }

// Must run before the game draws the glyph, since it saves the pixels beneath it; a result of 1
// calls for SdlEndHiResGlyph once the drawing is done. A result of 0 leaves nothing pending, and
// the game's own glyph stays as drawn.
int SdlBeginHiResGlyph(const Viewport* viewport, int32_t x, int32_t y, int32_t width,
                       int32_t height, int32_t character, int32_t foreground, int32_t background,
                       int32_t centred) {
  g_bHiResGlyphPending = false;
  if (!HiResHudActive() || viewport == nullptr || viewport->pPixels == nullptr ||
      viewport->pRowOffsets == nullptr || ScreenPixels() == nullptr || y < 0 || height < 2 ||
      height > kLargeGlyphHeight || width < 1 || width > 16 || y < viewport->top ||
      y + height - 1 > viewport->bottom || !ViewportIsUsable(viewport)) {
    return 0;
  }
  if (height != kCockpitGlyphHeight && height != kLargeGlyphHeight) return 0;
  if (height == kLargeGlyphHeight) {
    if (background != kHiResTransparent || !LargeGlyphPlace(viewport)) return 0;
    // The HUD erases its text by printing it in the view's background colour.
    if (foreground == cPrimaryViewBufferColour) {
      DropLargeOffscreenGlyphs();
      return 0;
    }
  }
  HiResFont font;
  int32_t bitmapWidth = 0;
  const auto code = static_cast<uint8_t>(character);
  if (!HiResFontFor(height, &font)) return 0;
  const uint8_t* bitmap = HiResBitmap(font, code, &bitmapWidth);
  if (bitmap == nullptr) return 0;
  // Spaces may be blank and are recorded to hold their place in a word. Any other character with a
  // blank bitmap is left to the game's font, or it would vanish.
  if (code != 32 && code != 160 && HiResBitmapBlank(font, bitmap, bitmapWidth)) return 0;
  HiResGlyph& glyph = g_stPendingHiResGlyph;
  glyph = HiResGlyph{};
  if (!PlaceGlyph(viewport, x, y, width, height, &glyph)) return 0;
  glyph.nWidth = static_cast<uint8_t>(width);
  glyph.nHeight = static_cast<uint8_t>(height);
  glyph.cCharacter = code;
  glyph.cForeground = static_cast<uint8_t>(foreground);
  glyph.cBackground = static_cast<uint8_t>(background);
  glyph.bCentred = centred != 0 ? 1 : 0;
  CopyGlyphPixels(glyph, glyph.abBefore);
  if (glyph.cBackground == kHiResTransparent) KeepTrueBackground(&glyph);
  g_bHiResGlyphPending = true;
  return 1;
}

void SdlEndHiResGlyph() {
  if (!g_bHiResGlyphPending) return;
  g_bHiResGlyphPending = false;
  HiResGlyph& glyph = g_stPendingHiResGlyph;
  // The buffer is read again here, so it must still exist when the glyph is ended.
  CopyGlyphPixels(glyph, glyph.abAfter);
  StoreHiResGlyph(ListFor(glyph.pBuffer), glyph);
}

// The two corners give the shift: a source at left 0 and a destination at left 40 move each glyph
// 40 columns right. Copies to anything but the screen are ignored.
void SdlCopyHiResGlyphs(const Viewport* source, const Viewport* destination) {
  if (source == nullptr || destination == nullptr || destination->pPixels != ScreenPixels() ||
      ScreenPixels() == nullptr) {
    return;
  }
  CopyHiResGlyphsToScreen(source, source->left, source->top, source->right, source->bottom,
                          destination->left - source->left, destination->top - source->top);
}

void SdlCopyHiResGlyphRuns(const Viewport* source, const Viewport* destination, int32_t offsetX,
                           int32_t offsetY) {
  if (source == nullptr || destination == nullptr || destination->pPixels != ScreenPixels() ||
      ScreenPixels() == nullptr || source->pRowOffsets == nullptr) {
    return;
  }
  // The pointer must be captured first: the glyph check that follows skips the pixels it covers,
  // and would otherwise compare text with the pointer's colours.
  NoteFlightPointer(source, offsetX, offsetY);
  CopyHiResGlyphsToScreen(source, source->left, source->top, source->right, source->bottom,
                          offsetX, offsetY);
}
