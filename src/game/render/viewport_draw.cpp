// The viewport primitives: pixels, lines, rectangles, borders, ellipses, copies, the view
// window's scanline runs and static.
#include <algorithm>
#include <cstring>

#include "game/render/frame_layer.h"
#include "game/render/viewport.h"
#include "port/graphics/hires_hud.h"
#include "port/graphics/video.h"

namespace {

// Puts two little-endian bytes together without needing aligned data. The result is signed: FF FF
// gives -1, the start x that ends a run list.
int16_t ReadLe16(const uint8_t* bytes) {
  return static_cast<int16_t>(bytes[0] | bytes[1] << 8);
}

}  // namespace

// A viewport without pixels or a row table is answered with a result code here, before the bounds
// check, which would end the game over an unusable viewport.
int32_t ClearViewport(Viewport* viewport, int32_t colour) {
  if (viewport == nullptr || viewport->pPixels == nullptr || viewport->pRowOffsets == nullptr) {
    return kRasterInvalidTarget;
  }
  ValidateViewportBounds(viewport, &stRasterTarget, &stRasterClip);
  const int32_t result = FillRasterClip(&stRasterClip, static_cast<uint8_t>(colour));
  // The test is on the address, so clearing another viewport that lies on the same screen pixels
  // does not present them from here.
  if (viewport == &stScreenView) {
    DIBslam();
    DIBslamReal();
  }
  return result;
}

// The clip counts from the viewport's own corner, so the absolute point is shifted first: with
// left 10, x 12 becomes column 2. The line and read functions shift the same way.
int32_t DrawViewportPixel(Viewport* viewport, int32_t x, int32_t y, int32_t colour) {
  ValidateViewportBounds(viewport, &stRasterTarget, &stRasterClip);
  return SetRasterClipPixel(&stRasterClip, x - viewport->left, y - viewport->top,
                            static_cast<uint8_t>(colour));
}

int32_t GetViewportPixel(Viewport* viewport, int32_t x, int32_t y) {
  ValidateViewportBounds(viewport, &stRasterTarget, &stRasterClip);
  return ReadRasterClipPixel(&stRasterClip, x - viewport->left, y - viewport->top);
}

int32_t DrawViewportLine(Viewport* viewport, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         int32_t colour) {
  ValidateViewportBounds(viewport, &stRasterTarget, &stRasterClip);
  return DrawClippedLine(&stRasterClip, x1 - viewport->left, y1 - viewport->top,
                         x2 - viewport->left, y2 - viewport->top, 0, static_cast<uint8_t>(colour));
}

int32_t DrawFilledViewportRect(Viewport* viewport, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               int32_t colour) {
  ValidateViewportBounds(viewport, &stRasterTarget, &stRasterClip);
  // Rows given in reverse order draw nothing, while x1 and x2 may come either way round, because
  // the columns are sorted below.
  if (y2 < y1) return kRasterDone;
  // Rows and columns outside the viewport would only be clipped point by point; cutting them
  // first keeps a wild rectangle from taking billions of steps.
  const int32_t rowFirst = std::max<int32_t>(y1, viewport->top);
  const int32_t rowLast = std::min<int32_t>(y2, viewport->bottom);
  // The columns are cut to one beyond each edge, not to the edge. With right 319, a rectangle at
  // 400..500 becomes a line from 400 to 320, still wholly outside; cutting to 319 would light the
  // edge column.
  const int32_t columnFirst = std::max<int32_t>(std::min(x1, x2), viewport->left - 1);
  const int32_t columnLast = std::min<int32_t>(std::max(x1, x2), viewport->right + 1);
  int32_t result = kRasterDone;
  for (int32_t y = rowFirst; y <= rowLast; ++y) {
    result = DrawClippedLine(&stRasterClip, columnFirst - viewport->left, y - viewport->top,
                             columnLast - viewport->left, y - viewport->top, 0,
                             static_cast<uint8_t>(colour));
  }
  return result;
}

// The corners are drawn twice in the same colour, which does no harm. The answer is that of the
// right edge alone; the other three results are dropped.
int32_t DrawViewportBorder(Viewport* viewport, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           int32_t colour) {
  DrawViewportLine(viewport, x1, y1, x2, y1, colour);
  DrawViewportLine(viewport, x1, y2, x2, y2, colour);
  DrawViewportLine(viewport, x1, y1, x1, y2, colour);
  return DrawViewportLine(viewport, x2, y1, x2, y2, colour);
}

int32_t DrawViewportEllipse(Viewport* viewport, int32_t cx, int32_t cy, int32_t verticalRadius,
                            int32_t horizontalRadius, int32_t colour) {
  ValidateViewportBounds(viewport, &stRasterTarget, &stRasterClip);
  // The centre is taken as it comes, relative to the viewport's corner (the game's callers rely
  // on it); only the radii swap places.
  const int32_t result = DrawRasterEllipse(&stRasterClip, cx, cy, horizontalRadius,
                                           verticalRadius, static_cast<uint8_t>(colour));
  if (ViewportIsOnScreen(viewport)) DIBslam();
  return result;
}

// Both bindings must exist at once, so the source takes the shared target and clip and the
// destination gets local ones. The copy starts at 0, 0 in each clip, so the top-left corners meet
// wherever the rectangles lie.
int32_t CopyViewportContents(Viewport* source, Viewport* destination) {
  RasterTarget destinationTarget;
  RasterClip destinationClip;
  ValidateViewportBounds(source, &stRasterTarget, &stRasterClip);
  ValidateViewportBounds(destination, &destinationTarget, &destinationClip);
  const int32_t result = BlitRasterClip(&stRasterClip, 0, 0, &destinationClip, 0, 0, 0);
  SdlCopyHiResGlyphs(source, destination);
  return result;
}

void BlitViewportScanlineRuns(Viewport* source, Viewport* destination, const uint8_t* geometry) {
  if (source == nullptr || destination == nullptr || source->pPixels == nullptr ||
      destination->pPixels == nullptr || geometry == nullptr) {
    return;
  }
  ViewportPixelArea from;
  ViewportPixelArea to;
  // The limits are those of the whole pixel blocks, so the rectangle of a narrowed viewport does
  // not cut the runs.
  if (!GetViewportPixelArea(source, &from) || !GetViewportPixelArea(destination, &to)) return;
  const int32_t offsetX = ReadLe16(geometry + 4);
  const int32_t offsetY = ReadLe16(geometry + 6);
  const int64_t fromBytes = static_cast<int64_t>(from.width) * from.height;
  const int64_t toBytes = static_cast<int64_t>(to.width) * to.height;
  // Nothing but a start x of -1 ends the list, so the geometry must carry that mark. Each run
  // takes six bytes.
  for (const uint8_t* run = geometry + 8;; run += 6) {
    const int32_t startX = ReadLe16(run);
    if (startX == -1) break;
    const int32_t row = ReadLe16(run + 2);
    // The length is unsigned: 40,000 would otherwise read as -25,536 and the run would be dropped.
    int64_t length = static_cast<uint16_t>(ReadLe16(run + 4));
    // A run is a stretch of bytes that may span whole rows; it is cut to what both blocks hold
    // (a damaged view packet used to copy outside them).
    int64_t s = static_cast<int64_t>(row - offsetY - from.top) * from.width +
                (startX - offsetX - from.left);
    int64_t d = static_cast<int64_t>(row - to.top) * to.width + (startX - to.left);
    // A start before the block moves both offsets on and shortens the run: s -5, d 10, length 20
    // become s 0, d 15, length 15. The destination step below can only raise s, so it stays at 0
    // or above.
    if (s < 0) {
      d -= s;
      length += s;
      s = 0;
    }
    if (d < 0) {
      s -= d;
      length += d;
      d = 0;
    }
    length = std::min({length, fromBytes - s, toBytes - d});
    // The length is zero or negative when the run lies wholly outside a block. memmove allows for
    // source and destination sharing pixels.
    if (length > 0) {
      std::memmove(destination->pPixels + d, source->pPixels + s, static_cast<size_t>(length));
    }
  }
  SdlCopyHiResGlyphRuns(source, destination, offsetX, offsetY);
  if (ViewportIsOnScreen(destination)) DIBslam();
}

void snow_viewport(Viewport* viewport, int32_t density, int32_t colour) {
  SdlDrawViewportStatic(viewport, density, colour);
}
