// The raster layer under the viewports: a pixel target, a clip window on it, and the primitives
// that write only inside that window.
#pragma once

#include <cstdint>

// Results of the raster layer (it never fails hard).
constexpr int32_t kRasterDone = 0;
constexpr int32_t kRasterInvalidTarget = -1;  // negative max x or max y, or no pixels
constexpr int32_t kRasterEmptyWindow = -2;    // the clip window has no pixel on the target
constexpr int32_t kRasterOutside = -3;        // point outside, negative radius, nothing to copy
constexpr int32_t kRasterBadFrame = -4;       // inverted or damaged frame, or too big to turn

// Pixel rows of width max x + 1, starting at the bound viewport's (left, top) pixel.
struct RasterTarget {
  uint8_t* pPixels;
  int32_t nMaxX;  // width - 1
  int32_t nMaxY;  // height - 1
};

// A window on a target: coordinates handed to the primitives are relative to (x0, y0), and
// pixels are written only where columns max(x0, 0)..min(x1, max x) meet rows
// max(y0, 0)..min(y1, max y).
struct RasterClip {
  RasterTarget* pTarget;
  int32_t x0;
  int32_t y0;
  int32_t x1;
  int32_t y1;
};

// The part of the target a clip may write, in target coordinates (inclusive).
struct RasterWindow {
  uint8_t* pPixels;  // the target's first pixel
  int32_t nStride;   // bytes per target row
  int32_t nColumnFirst;
  int32_t nColumnLast;
  int32_t nRowFirst;
  int32_t nRowLast;
};

extern RasterTarget stRasterTarget;              // scratch target of the viewport primitives
extern RasterClip stRasterClip;                  // scratch clip of the viewport primitives
extern uint8_t abRasterPaletteTranslation[256];  // colour table of mode 1 lines and colour draws

// kRasterDone with window filled in, kRasterInvalidTarget or kRasterEmptyWindow.
int32_t GetRasterWindow(const RasterClip* clip, RasterWindow* window);

// The previous pixel value, or a raster result.
int32_t SetRasterClipPixel(RasterClip* clip, int32_t x, int32_t y, uint8_t colour);
// The pixel value 0..255, or a raster result.
int32_t ReadRasterClipPixel(const RasterClip* clip, int32_t x, int32_t y);
// Mode 0 writes the colour, mode 1 replaces each pixel by its translation, other modes write
// nothing; every point is clipped on its own.
int32_t DrawClippedLine(RasterClip* clip, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        int32_t mode, uint8_t colour);
int32_t FillRasterClip(RasterClip* clip, uint8_t colour);
// Copies the largest rectangle both windows allow from (sx, sy) of the source window to (dx, dy)
// of the destination window. The fill argument is not read.
int32_t BlitRasterClip(const RasterClip* source, int32_t sx, int32_t sy, RasterClip* destination,
                       int32_t dx, int32_t dy, int32_t fill);
// Outline of an ellipse; a zero radius draws a line, a negative one answers kRasterOutside.
int32_t DrawRasterEllipse(RasterClip* clip, int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                          uint8_t colour);
void SetPaletteTranslationTable(const uint8_t* table);
// Puts the scratch target, clip and the identity colour table back.
void ResetRasterLayer();
