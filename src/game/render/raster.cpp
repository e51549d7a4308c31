// The raster layer: clipped pixels, lines, fills, copies and ellipses on a raster target.
#include "game/render/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

// Writes pixels, lines, ellipse outlines, fills and rectangle copies into 8-bit pixel memory,
// touching only the overlap of a clip and its target. Each drawing or reading call first has
// GetRasterWindow turn the clip into an inclusive range of target columns and rows, and hands back
// its negative result when there is none. Coordinates are then shifted by the clip's x0 and y0;
// points are tested one by one, while fills and copies are cut to the range beforehand. Mode 1
// lines also depend on the shared colour table, which is the identity from program start until
// SetPaletteTranslationTable replaces it.
RasterTarget stRasterTarget = {};
RasterClip stRasterClip = {};
uint8_t abRasterPaletteTranslation[256];

namespace {

void SetIdentityTranslation() {
  for (int i = 0; i < 256; ++i) abRasterPaletteTranslation[i] = static_cast<uint8_t>(i);
}

// The constructor runs during static initialisation. Without it the table would start as all zeros
// and a mode 1 line would turn the pixels it crosses into 0.
struct IdentityTable {
  IdentityTable() { SetIdentityTranslation(); }
} stIdentityAtStart;

bool Inside(const RasterWindow& w, int32_t column, int32_t row) {
  return column >= w.nColumnFirst && column <= w.nColumnLast && row >= w.nRowFirst &&
         row <= w.nRowLast;
}

// One point of a line or ellipse, already in target coordinates.
void PlotPoint(const RasterWindow& w, int32_t column, int32_t row, int32_t mode, uint8_t colour) {
  if (!Inside(w, column, row)) return;
  uint8_t* pixel = w.pPixels + static_cast<int64_t>(row) * w.nStride + column;
  if (mode == 0) {
    *pixel = colour;
  } else if (mode == 1) {
    *pixel = abRasterPaletteTranslation[*pixel];
  }
}

// Bresenham's line for all directions, both end points included. From (0, 0) to (3, 1) the error
// starts at 3 - 1 = 2, and the points are (0, 0), (1, 0), (2, 1) and (3, 1).
void PlotLine(const RasterWindow& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t mode,
              uint8_t colour) {
  // 64-bit error terms: coordinates may come from anywhere in the int32 range.
  const int64_t dx = std::llabs(static_cast<int64_t>(x2) - x1);
  const int64_t dy = std::llabs(static_cast<int64_t>(y2) - y1);
  const int32_t stepX = x1 < x2 ? 1 : -1;
  const int32_t stepY = y1 < y2 ? 1 : -1;
  int64_t error = dx - dy;
  int32_t x = x1;
  int32_t y = y1;
  for (;;) {
    PlotPoint(w, x, y, mode, colour);
    // Tested after plotting, so a line whose ends coincide still draws its one point.
    if (x == x2 && y == y2) break;
    // Taken once before either step, so that both tests judge the same error; a diagonal move
    // passes both.
    const int64_t e2 = 2 * error;
    if (e2 > -dy) {
      error -= dy;
      x += stepX;
    }
    if (e2 < dx) {
      error += dx;
      y += stepY;
    }
  }
}

}  // namespace

// An invalid target leaves the window untouched; an empty one leaves it filled in with a first
// column or row beyond the last, so callers must check the result before using it.
int32_t GetRasterWindow(const RasterClip* clip, RasterWindow* window) {
  if (clip == nullptr || clip->pTarget == nullptr) return kRasterInvalidTarget;
  const RasterTarget* target = clip->pTarget;
  if (target->pPixels == nullptr || target->nMaxX < 0 || target->nMaxY < 0) {
    return kRasterInvalidTarget;
  }
  window->pPixels = target->pPixels;
  // Rows follow each other without padding, so the stride is simply the width.
  window->nStride = target->nMaxX + 1;
  window->nColumnFirst = std::max(clip->x0, 0);
  window->nColumnLast = std::min(clip->x1, target->nMaxX);
  window->nRowFirst = std::max(clip->y0, 0);
  window->nRowLast = std::min(clip->y1, target->nMaxY);
  // A clip right of the target ends up inverted: x0 = 400, x1 = 500 and max x = 319 give columns
  // 400 to 319.
  if (window->nColumnFirst > window->nColumnLast || window->nRowFirst > window->nRowLast) {
    return kRasterEmptyWindow;
  }
  return kRasterDone;
}

namespace {

// The target pixel at (x, y) of the clip: kRasterDone with *pixel set, or the raster result.
int32_t LocateClipPixel(const RasterClip* clip, int32_t x, int32_t y, uint8_t** pixel) {
  RasterWindow w;
  // kRasterDone is 0, so the condition holds just for the negative results.
  if (int32_t result = GetRasterWindow(clip, &w)) return result;
  // Summed in 64 bits, so that a far coordinate cannot wrap round and land inside the window.
  const int64_t column = static_cast<int64_t>(clip->x0) + x;
  const int64_t row = static_cast<int64_t>(clip->y0) + y;
  if (column < w.nColumnFirst || column > w.nColumnLast || row < w.nRowFirst ||
      row > w.nRowLast) {
    return kRasterOutside;
  }
  *pixel = w.pPixels + row * w.nStride + column;
  return kRasterDone;
}

}  // namespace

int32_t SetRasterClipPixel(RasterClip* clip, int32_t x, int32_t y, uint8_t colour) {
  uint8_t* pixel = nullptr;
  if (int32_t result = LocateClipPixel(clip, x, y, &pixel)) return result;
  // A pixel value is 0 to 255 and the raster results are negative, so one return value can carry
  // either.
  const uint8_t previous = *pixel;
  *pixel = colour;
  return previous;
}

int32_t ReadRasterClipPixel(const RasterClip* clip, int32_t x, int32_t y) {
  uint8_t* pixel = nullptr;
  if (int32_t result = LocateClipPixel(clip, x, y, &pixel)) return result;
  return *pixel;
}

int32_t DrawClippedLine(RasterClip* clip, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        int32_t mode, uint8_t colour) {
  RasterWindow w;
  if (int32_t result = GetRasterWindow(clip, &w)) return result;
  // The mode is looked at after the window, so a bad clip is reported whatever the mode.
  if (mode != 0 && mode != 1) return kRasterDone;
  PlotLine(w, clip->x0 + x1, clip->y0 + y1, clip->x0 + x2, clip->y0 + y2, mode, colour);
  return kRasterDone;
}

int32_t FillRasterClip(RasterClip* clip, uint8_t colour) {
  RasterWindow w;
  if (int32_t result = GetRasterWindow(clip, &w)) return result;
  const size_t count = static_cast<size_t>(w.nColumnLast - w.nColumnFirst + 1);
  for (int32_t row = w.nRowFirst; row <= w.nRowLast; ++row) {
    std::memset(w.pPixels + static_cast<int64_t>(row) * w.nStride + w.nColumnFirst, colour, count);
  }
  return kRasterDone;
}

int32_t BlitRasterClip(const RasterClip* source, int32_t sx, int32_t sy, RasterClip* destination,
                       int32_t dx, int32_t dy, int32_t) {
  RasterWindow s;
  RasterWindow d;
  if (int32_t result = GetRasterWindow(source, &s)) return result;
  if (int32_t result = GetRasterWindow(destination, &d)) return result;
  int64_t sc = static_cast<int64_t>(source->x0) + sx;
  int64_t sr = static_cast<int64_t>(source->y0) + sy;
  int64_t dc = static_cast<int64_t>(destination->x0) + dx;
  int64_t dr = static_cast<int64_t>(destination->y0) + dy;
  // Each start moves inwards by what the other side clips away.
  if (sc < s.nColumnFirst) {
    // With a source window starting at column 0 and sx = -5, both starts move right by 5, so the
    // remaining pixels keep their intended places.
    dc += s.nColumnFirst - sc;
    sc = s.nColumnFirst;
  }
  if (dc < d.nColumnFirst) {
    // Starts only ever move right or down, so this second adjustment cannot undo the first.
    sc += d.nColumnFirst - dc;
    dc = d.nColumnFirst;
  }
  if (sr < s.nRowFirst) {
    dr += s.nRowFirst - sr;
    sr = s.nRowFirst;
  }
  if (dr < d.nRowFirst) {
    sr += d.nRowFirst - dr;
    dr = d.nRowFirst;
  }
  // The left and top are settled by now; the right and bottom are cut by taking the smaller
  // remainder of the two windows. A start already past its last column gives zero or less.
  const int64_t width = std::min(s.nColumnLast - sc, d.nColumnLast - dc) + 1;
  const int64_t height = std::min(s.nRowLast - sr, d.nRowLast - dr) + 1;
  if (width <= 0 || height <= 0) return kRasterOutside;
  const uint8_t* from = s.pPixels + sr * s.nStride + sc;
  uint8_t* to = d.pPixels + dr * d.nStride + dc;
  // Rows go bottom-up when the source lies above the destination in shared pixels, so that no
  // row is overwritten before it was copied; memmove takes care of overlap within a row.
  const bool bottomUp = std::less<const uint8_t*>()(from, to);
  for (int64_t i = 0; i < height; ++i) {
    const int64_t row = bottomUp ? height - 1 - i : i;
    std::memmove(to + row * d.nStride, from + row * s.nStride, static_cast<size_t>(width));
  }
  return kRasterDone;
}

int32_t DrawRasterEllipse(RasterClip* clip, int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                          uint8_t colour) {
  RasterWindow w;
  if (int32_t result = GetRasterWindow(clip, &w)) return result;
  if (rx < 0 || ry < 0) return kRasterOutside;
  const int32_t centreX = clip->x0 + cx;
  const int32_t centreY = clip->y0 + cy;
  // A flat ellipse is a horizontal or vertical line through the centre, and a single point when
  // both radii are 0.
  if (rx == 0 || ry == 0) {
    PlotLine(w, centreX - rx, centreY - ry, centreX + rx, centreY + ry, 0, colour);
    return kRasterDone;
  }
  // One quadrant is computed and mirrored. Points on an axis are written twice, which does no harm
  // because mode 0 writes the same colour again.
  auto plot4 = [&](int64_t x, int64_t y) {
    const int32_t px = static_cast<int32_t>(x);
    const int32_t py = static_cast<int32_t>(y);
    PlotPoint(w, centreX + px, centreY + py, 0, colour);
    PlotPoint(w, centreX - px, centreY + py, 0, colour);
    PlotPoint(w, centreX - px, centreY - py, 0, colour);
    PlotPoint(w, centreX + px, centreY - py, 0, colour);
  };
  // Kennedy's two-region integer ellipse: region 1 steps y from (rx, 0), region 2 steps x from
  // (0, ry), each while its slope condition holds.
  const int64_t twoASquare = 2 * static_cast<int64_t>(rx) * rx;
  const int64_t twoBSquare = 2 * static_cast<int64_t>(ry) * ry;
  int64_t x = rx;
  int64_t y = 0;
  int64_t xChange = static_cast<int64_t>(ry) * ry * (1 - 2 * static_cast<int64_t>(rx));
  int64_t yChange = static_cast<int64_t>(rx) * rx;
  int64_t error = 0;
  int64_t stoppingX = twoBSquare * rx;
  int64_t stoppingY = 0;
  // The stopping values are 2 x ry² x and 2 x rx² y, so this loop covers the steep sides. With
  // both radii 2 it plots (2, 0) and (2, 1), and the second loop (0, 2) and (1, 2).
  while (stoppingX >= stoppingY) {
    plot4(x, y);
    ++y;
    stoppingY += twoASquare;
    error += yChange;
    yChange += twoASquare;
    // The error is ry² x² + rx² y² - rx² ry² at the current point; x moves inwards when that
    // brings it closer to zero.
    if (2 * error + xChange > 0) {
      --x;
      stoppingX -= twoBSquare;
      error += xChange;
      xChange += twoBSquare;
    }
  }
  x = 0;
  y = ry;
  xChange = static_cast<int64_t>(ry) * ry;
  yChange = static_cast<int64_t>(rx) * rx * (1 - 2 * static_cast<int64_t>(ry));
  error = 0;
  stoppingX = 0;
  stoppingY = twoASquare * ry;
  while (stoppingX <= stoppingY) {
    plot4(x, y);
    ++x;
    stoppingX += twoBSquare;
    error += xChange;
    xChange += twoBSquare;
    if (2 * error + yChange > 0) {
      --y;
      stoppingY -= twoASquare;
      error += yChange;
      yChange += twoASquare;
    }
  }
  return kRasterDone;
}

// The 256 entries are copied, so the caller's table need not outlive the call; null keeps the
// current one.
void SetPaletteTranslationTable(const uint8_t* table) {
  if (table != nullptr) std::memcpy(abRasterPaletteTranslation, table, 256);
}

// The cleared clip has no target, so drawing through it answers kRasterInvalidTarget until it is
// set up again.
void ResetRasterLayer() {
  stRasterTarget = {};
  stRasterClip = {};
  SetIdentityTranslation();
}
