// RLE shapes: the game's sprite packets, their prepared form and the sprite primitives.
#pragma once

#include <cstdint>

#include "game/render/raster.h"
#include "game/runtime/fixed_math.h"

struct Viewport;

// A shape packet (u32 not read, u32 frame offsets from the shape's start, the frames), held
// behind a TaggedBlockHeader whose prepared-data pointer receives its RLEPreparedShape.
struct RLEShape;
// The prepared form: "1.00", int32 frame count, per frame a u32 offset and 4 zero bytes, then
// per frame int16 height, width, top, left, int32 first and last column and row, and rows of
// codes (0 ends a row, 1 n skips n, odd c draws c >> 1 literals, even c repeats a byte c >> 1).
struct RLEPreparedShape;

struct ShortPoint {
  int16_t x;
  int16_t y;
};

constexpr int32_t kShapeRleBufferBytes = 1048576;    // largest prepared form
constexpr int32_t kShapeTransformPixelBytes = 64000;  // largest frame that turns or scales
constexpr int32_t kRleQuarterCosineEntries = 901;
constexpr int32_t kAbsoluteTrigEntries = 720;
constexpr int32_t kShapeFrameBoundsFound = 0xFFFF;

// Sprite flips.
constexpr int32_t kFlipNone = 0;
constexpr int32_t kFlipLeftRight = 16;
constexpr int32_t kFlipTopBottom = 32;
constexpr int32_t kFlipBoth = 48;

extern uint8_t abShapeRLEBuffer[kShapeRleBufferBytes];          // the preparer's work area
extern uint8_t abShapeTransformPixels[kShapeTransformPixelBytes];  // a frame being turned
extern uint8_t abSolidColourLookup[256];                           // colour table of one-colour sprites
// 65,536 x cos(i / 10 degrees), i = 0..900.
extern int32_t anRLEQuarterCosine[kRleQuarterCosineEntries];
// 256 x |cos a| (capped at 255, with the game's own entries) for a = 0..359, then |sin a|.
extern int16_t aawAbsoluteTrig[kAbsoluteTrigEntries];
// Damaged frames met since the start (each draws nothing).
extern int32_t nDamagedShapeFrames;

int32_t GetShapeFrameCount(const RLEShape* shape);
// The frame's box size and hot-spot extents: 1, or 0 (outputs untouched) when it does not exist.
int GetShapeFrameExtents(const RLEShape* shape, int32_t frame, int16_t* width, int16_t* height,
                         int16_t* left, int16_t* top);
// Writes the frame's run pixels into a buffer the caller filled with 255, hot spot at (hx, hy),
// clipped to the buffer.
void DecodeShapeFrame(const RLEShape* shape, int32_t frame, uint8_t* buffer, int32_t bufferWidth,
                      int32_t bufferHeight, int32_t hotSpotX, int32_t hotSpotY);
// Builds the prepared form unless it exists. A block without the shape tag ends the game, and
// so does a prepared form over 1 MiB ("qq copy overflow").
void PrepareShapeRLEData(RLEShape* shape);
// Frees the prepared form kept in the header of a tagged packet handle and clears the pointer,
// so that whatever the block holds next is prepared afresh; nothing for any other block. The
// OpenGL renderer forgets the frames it cached for the handle (any handle).
void ReleasePreparedShape(void* handle);
// The shape's prepared form, or null when it has none yet.
const RLEPreparedShape* GetPreparedShape(const RLEShape* shape);
// The frame's screen rectangle with its hot spot at (x, y): kShapeFrameBoundsFound, or 0 (rect
// untouched) when the frame does not exist.
int32_t GetShapeFrameBounds(ShortRect* rect, int32_t x, int32_t y, const RLEShape* shape,
                            int32_t frame);
// Pixels held by the frame's runs (0 for a null shape, a negative or missing frame).
int32_t MeasureShapeFrameStorage(const RLEShape* shape, int32_t frame);

// Raster-layer draws of a prepared frame with its hot spot at (x, y) of the window.
int32_t DrawRLEImage(RasterClip* clip, const RLEPreparedShape* shape, int32_t frame, int32_t x,
                     int32_t y);
// The same with every value through abRasterPaletteTranslation.
int32_t DrawRLEImageColor(RasterClip* clip, const RLEPreparedShape* shape, int32_t frame,
                          int32_t x, int32_t y);
// Cosine and sine x 65,536 of an angle in tenths of a degree.
void GetRLETransformTrig(int32_t angle, int32_t* cosine, int32_t* sine);
// Turned (tenths of a degree, clockwise on screen) and scaled (16.16, negative mirrors) draw
// through scratch (64,000 bytes); flag bit 0 draws through the colour table.
int32_t RotateRLEImage(RasterClip* clip, const RLEPreparedShape* shape, int32_t frame, int32_t x,
                       int32_t y, uint8_t* scratch, int32_t angle, int32_t scaleX,
                       int32_t scaleY, int32_t flags);

// Sprites on viewports (absolute coordinates; rotation in degrees; scale 256 = 1:1). Each
// answers the raster result of the draw (0 when nothing was asked for).
int32_t DrawSpriteTransformed(Viewport* viewport, int32_t x, int32_t y, RLEShape* shape,
                              int32_t frame, int32_t rotation, int32_t scaleX, int32_t scaleY,
                              int32_t flip, int32_t oneColour);
int32_t DrawSpriteDefault(Viewport* viewport, int32_t x, int32_t y, RLEShape* shape,
                          int32_t frame);
int32_t DrawSpriteScaled(Viewport* viewport, int32_t x, int32_t y, RLEShape* shape, int32_t frame,
                         int32_t rotation, int32_t scale, int32_t flip);
int32_t DrawSolidColourSprite(Viewport* viewport, int32_t x, int32_t y, RLEShape* shape,
                              int32_t frame, int32_t colour);
int32_t DrawSolidColourSpriteScaled(Viewport* viewport, int32_t x, int32_t y, RLEShape* shape,
                                    int32_t frame, int32_t rotation, int32_t scale, int32_t flip,
                                    int32_t colour);
// 1 with rect = {x1, y1, x2, y2} when the turned and scaled sprite may meet the viewport, else 0
// (rect is written whenever the frame exists). Rotation in whole degrees, reduced into 0..359.
int GetTransformedShapeBounds(const Viewport* viewport, int32_t x, int32_t y, RLEShape* shape,
                              int32_t frame, int32_t rotation, int32_t scale, int32_t ignored,
                              ShortRect* rect);
// Saves (restores) the viewport pixels under the frame's runs with the hot spot at (x, y), in run
// order, at most size bytes.
void CaptureSpriteBackground(Viewport* viewport, uint8_t* buffer, uint32_t size, int32_t x,
                             int32_t y, const RLEShape* shape, int32_t frame);
void RestoreSpriteBackground(Viewport* viewport, const uint8_t* buffer, uint32_t size, int32_t x,
                             int32_t y, const RLEShape* shape, int32_t frame);
// Moves the hot spot so that the frame's box has the corner (0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right) on the rectangle's; the GetShapeFrameBounds result.
int32_t AlignSpriteFrameToRectCorner(const ShortRect* rect, ShortPoint* hotSpot, int32_t corner,
                                     const RLEShape* shape, int32_t frame);

// Builds the trigonometry tables and empties the scratch areas.
void ResetShapeState();
