// Sprites on viewports: transformed draws through the prepared form, one-colour draws, screen
// bounds, the pixels under a sprite, and corner alignment.
#include <algorithm>

#include "game/render/frame_layer.h"
#include "game/render/rle_shape.h"
#include "game/render/shape_runs.h"
#include "game/render/viewport.h"
#include "game/runtime/game_exit.h"
#include "game/runtime/tagged_block.h"

namespace {

// Scale x 256 must stay a 32-bit 16.16 value.
constexpr int32_t kLargestScale = INT32_MAX / 256;

// The limit is symmetric, so a clamped scale times 256 fits 32 bits with either sign: 8,388,607 x
// 256 = 2,147,483,392. The flips in DrawSpriteTransformed can therefore negate it without
// overflow.
int32_t ClampScale(int32_t scale) { return std::clamp(scale, -kLargestScale, kLargestScale); }

void RequireShapeTag(RLEShape* shape) {
  if (!HasTaggedBlockHeader(shape)) exit_squadron("Shape block without its ZVPK tag");
}

// The frame count of a shape already prepared comes from its prepared form, so that drawing a
// prepared shape never walks the raw packet again.
int32_t FrameCountForDrawing(RLEShape* shape) {
  const auto* prepared = reinterpret_cast<const uint8_t*>(GetPreparedShape(shape));
  if (prepared != nullptr) {
    // The count follows the four bytes "1.00", low byte first. The top byte is widened as unsigned
    // because shifting it by 24 could otherwise reach the sign bit.
    return static_cast<int32_t>(prepared[4] | prepared[5] << 8 | prepared[6] << 16 |
                                static_cast<uint32_t>(prepared[7]) << 24);
  }
  return GetShapeFrameCount(shape);
}

// The right shift rounds down, so negating before and after it rounds up: 256 gives 1, 257 gives
// 2.
int64_t CeilDiv256(int64_t value) { return -((-value) >> 8); }

// State carried from piece to piece of one walk. Exactly one of pSave and pRestore is set, and
// that selects the direction; nUsed is the position in the buffer and never passes nSize.
struct BackgroundCopy {
  Viewport* pViewport;
  uint8_t* pSave;          // capture
  const uint8_t* pRestore; // restore
  uint32_t nSize;
  uint32_t nUsed;
  int32_t nHotSpotX;
  int32_t nHotSpotY;
};

// Copies the visible part of one piece. Clipped pixels take no room in the buffer, so a restore
// must use the same frame, hot spot and viewport edges as its capture, or the saved bytes land on
// other pixels. Positions are summed in 64 bits so that a far-off hot spot cannot overflow before
// clipping.
void CopyUnderPiece(void* context, const ShapeRunPiece& piece) {
  auto* copy = static_cast<BackgroundCopy*>(context);
  const Viewport* v = copy->pViewport;
  const int64_t row = static_cast<int64_t>(copy->nHotSpotY) + piece.y;
  if (row < v->top || row > v->bottom) return;
  const int64_t first = std::max<int64_t>(static_cast<int64_t>(copy->nHotSpotX) + piece.x, v->left);
  const int64_t last =
      std::min<int64_t>(static_cast<int64_t>(copy->nHotSpotX) + piece.x + piece.nCount - 1, v->right);
  if (first > last) return;
  // The caller's buffer bounds the copy: the game assumed it always held the frame's pixels.
  const int64_t count = std::min<int64_t>(last - first + 1, copy->nSize - copy->nUsed);
  uint8_t* pixels = v->pPixels + GetViewportRowOffset(v, static_cast<int32_t>(row)) + first;
  // Once the buffer is full count is 0, so later pieces leave both the buffer and the viewport
  // alone.
  for (int64_t i = 0; i < count; ++i) {
    if (copy->pSave != nullptr) {
      copy->pSave[copy->nUsed++] = pixels[i];
    } else {
      pixels[i] = copy->pRestore[copy->nUsed++];
    }
  }
}

// The walker checks the whole frame before handing over its first piece, so a damaged or missing
// frame copies nothing instead of part of itself.
void WalkBackground(BackgroundCopy* copy, const RLEShape* shape, int32_t frame) {
  if (!ViewportIsUsable(copy->pViewport)) return;
  ShapeFrameHeader header;
  WalkShapeFrameRuns(shape, frame, &header, CopyUnderPiece, copy);
}

}  // namespace

int32_t DrawSpriteTransformed(Viewport* viewport, int32_t x, int32_t y, RLEShape* shape,
                              int32_t frame, int32_t rotation, int32_t scaleX, int32_t scaleY,
                              int32_t flip, int32_t oneColour) {
  if (shape == nullptr || frame < 0 || viewport == nullptr || viewport->pPixels == nullptr ||
      viewport->pRowOffsets == nullptr) {
    return kRasterDone;
  }
  if (frame >= FrameCountForDrawing(shape)) return kRasterDone;
  PrepareShapeRLEData(shape);  // ends the game for a block without the shape tag
  const RLEPreparedShape* prepared = GetPreparedShape(shape);
  // Still null when no memory could be had for the prepared form; this draw is skipped and the
  // next one tries again.
  if (prepared == nullptr) return kRasterDone;
  ValidateViewportBounds(viewport, &stRasterTarget, &stRasterClip);
  // Scale 256 becomes 65,536, which is 1.0 in 16.16; 128 becomes 32,768, half size.
  int64_t sx = static_cast<int64_t>(ClampScale(scaleX)) * 256;
  int64_t sy = static_cast<int64_t>(ClampScale(scaleY)) * 256;
  // A flip is a negated scale, so a caller's negative scale combined with a flip on the same axis
  // cancels out.
  switch (flip) {
    case kFlipNone: break;
    case kFlipLeftRight: sx = -sx; break;
    case kFlipTopBottom: sy = -sy; break;
    case kFlipBoth:
      sx = -sx;
      sy = -sy;
      break;
    default: exit_squadron("bad flip");
  }
  // The raster layer counts from the window's corner: x = 110 in a viewport whose left is 100
  // becomes 10. Degrees become tenths.
  return RotateRLEImage(&stRasterClip, prepared, frame, x - viewport->left, y - viewport->top,
                        abShapeTransformPixels, rotation * 10, static_cast<int32_t>(sx),
                        static_cast<int32_t>(sy), oneColour ? 1 : 0);
}

int32_t DrawSpriteDefault(Viewport* viewport, int32_t x, int32_t y, RLEShape* shape,
                          int32_t frame) {
  if (shape == nullptr || frame < 0) return kRasterDone;
  return DrawSpriteTransformed(viewport, x, y, shape, frame, 0, 256, 256, kFlipNone, 0);
}

int32_t DrawSpriteScaled(Viewport* viewport, int32_t x, int32_t y, RLEShape* shape, int32_t frame,
                         int32_t rotation, int32_t scale, int32_t flip) {
  return DrawSpriteTransformed(viewport, x, y, shape, frame, rotation, scale, scale, flip, 0);
}

int32_t DrawSolidColourSpriteScaled(Viewport* viewport, int32_t x, int32_t y, RLEShape* shape,
                                    int32_t frame, int32_t rotation, int32_t scale, int32_t flip,
                                    int32_t colour) {
  // Every value maps to the one colour except 255, the transparent value, which must stay itself.
  // The table remains selected after the draw.
  for (int i = 0; i < 255; ++i) abSolidColourLookup[i] = static_cast<uint8_t>(colour);
  abSolidColourLookup[255] = 255;
  SetPaletteTranslationTable(abSolidColourLookup);
  return DrawSpriteTransformed(viewport, x, y, shape, frame, rotation, scale, scale, flip, 1);
}

int32_t DrawSolidColourSprite(Viewport* viewport, int32_t x, int32_t y, RLEShape* shape,
                              int32_t frame, int32_t colour) {
  return DrawSolidColourSpriteScaled(viewport, x, y, shape, frame, 0, 256, kFlipNone, colour);
}

int GetTransformedShapeBounds(const Viewport* viewport, int32_t x, int32_t y, RLEShape* shape,
                              int32_t frame, int32_t rotation, int32_t scale, int32_t,
                              ShortRect* rect) {
  if (viewport == nullptr) return 0;
  // Without a shape the position is tested as a single point and rect is not written.
  if (shape == nullptr) {
    return x >= viewport->left && x <= viewport->right && y >= viewport->top &&
                   y <= viewport->bottom
               ? 1
               : 0;
  }
  RequireShapeTag(shape);
  ShapeFrameHeader h;
  if (ReadShapeFrameHeader(shape, frame, &h) != kShapeFrameGood) return 0;
  // The table has 360 entries a half; the game indexed it with the caller's angle as it came.
  int32_t a = rotation % 360;
  // The remainder keeps the sign of the angle: -90 becomes 270.
  if (a < 0) a += 360;
  const int64_t s64 = scale;
  int64_t cosine = aawAbsoluteTrig[a] * s64;
  int64_t sine = aawAbsoluteTrig[360 + a] * s64;
  // Brings the product back to 256 = 1:1: a table value of 128 at scale 512 gives 256. Anything
  // smaller than one unit, including a negative scale's product, becomes 1.
  cosine = cosine < 256 ? 1 : cosine >> 8;
  sine = sine < 256 ? 1 : sine >> 8;
  const int64_t left = h.left;
  const int64_t right = h.right;
  const int64_t top = h.top;
  const int64_t bottom = h.bottom;
  // The two sine terms together move the edge left by about sine x bottom. With cosine 222, sine
  // 128, left and right 10, top and bottom 20, x1 = x - 1 - 8 + 10 - 20 = x - 19; the width 9,560
  // / 256 rounds up to 38, so x2 = x + 19.
  const int64_t x1 = x - 1 - ((cosine * left) >> 8) + ((sine * top) >> 8) -
                     ((sine * (top + bottom)) >> 8);
  const int64_t x2 = x1 + CeilDiv256(cosine * (left + right) + sine * (top + bottom));
  const int64_t y1 = y - ((cosine * top) >> 8) - ((sine * left) >> 8);
  const int64_t y2 = y1 + CeilDiv256(sine * (left + right) + cosine * (top + bottom));
  rect->left = static_cast<int16_t>(x1);
  rect->top = static_cast<int16_t>(y1);
  rect->right = static_cast<int16_t>(x2);
  rect->bottom = static_cast<int16_t>(y2);
  // Edges are inclusive, so a box that only touches the viewport's border counts as meeting it.
  return rect->right >= viewport->left && rect->left <= viewport->right &&
                 rect->bottom >= viewport->top && rect->top <= viewport->bottom
             ? 1
             : 0;
}

void CaptureSpriteBackground(Viewport* viewport, uint8_t* buffer, uint32_t size, int32_t x,
                             int32_t y, const RLEShape* shape, int32_t frame) {
  if (buffer == nullptr || shape == nullptr) return;
  BackgroundCopy copy{viewport, buffer, nullptr, size, 0, x, y};
  WalkBackground(&copy, shape, frame);
}

void RestoreSpriteBackground(Viewport* viewport, const uint8_t* buffer, uint32_t size, int32_t x,
                             int32_t y, const RLEShape* shape, int32_t frame) {
  if (buffer == nullptr || shape == nullptr) return;
  BackgroundCopy copy{viewport, nullptr, buffer, size, 0, x, y};
  WalkBackground(&copy, shape, frame);
  // Restoring changes pixels, unlike capturing, so a viewport on the screen needs this extra call.
  if (ViewportIsOnScreen(viewport)) DIBslam();
}

int32_t AlignSpriteFrameToRectCorner(const ShortRect* rect, ShortPoint* hotSpot, int32_t corner,
                                     const RLEShape* shape, int32_t frame) {
  ShortRect bounds;
  // An unknown corner moves nothing; the result only tells whether the frame exists.
  if (corner < 0 || corner > 3) return GetShapeFrameBounds(&bounds, 0, 0, shape, frame);
  const bool right = corner == 1 || corner == 3;
  const bool bottom = corner == 2 || corner == 3;
  const int32_t cx = right ? rect->right : rect->left;
  const int32_t cy = bottom ? rect->bottom : rect->top;
  // The frame is first measured with its hot spot on the target corner itself, which shows how far
  // its own corner lies from there.
  const int32_t result = GetShapeFrameBounds(&bounds, cx, cy, shape, frame);
  if (result == 0) return 0;
  // Takes that distance off the target: with cx = 100 and a measured left of 90, the hot spot goes
  // to 200 - 90 = 110, which puts the frame's left edge on 100.
  hotSpot->x = static_cast<int16_t>(2 * cx - (right ? bounds.right : bounds.left));
  hotSpot->y = static_cast<int16_t>(2 * cy - (bottom ? bounds.bottom : bounds.top));
  return result;
}
