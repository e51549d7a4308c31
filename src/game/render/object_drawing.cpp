// The depth-sorted drawing of the space view's sprites, each offered to the OpenGL renderer
// first, and the title sequence's erasing of the drawn objects.
#include <cstdint>

#include "game/flight/object_world.h"
#include "game/flight/ship_shapes.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/rle_shape.h"
#include "game/render/viewport.h"
#include "port/graphics/video.h"

namespace {

// Passed for stars and dust in place of the slot's own scale; their angle and flip are likewise
// fixed at 0 and kFlipNone.
constexpr int32_t kNaturalScale = 256;

// Stars and dust are frames of the star-field shape, drawn upright at their natural size.
bool IsStarField(int32_t slot) {
  return aeObjectClass[slot] == kClassFarStar || aeObjectClass[slot] == kClassDust;
}

// May return null when no shape is loaded for the slot, so both drawing loops test the result
// before using it.
RLEShape* ShapeOf(int32_t slot) {
  // The nav pointer brings its own shape whatever its class.
  if (IsStarField(slot) && slot != nNavPointerObject) {
    return static_cast<RLEShape*>(pCurrentConstellationShape);
  }
  return static_cast<RLEShape*>(apObjShapeArray[slot]);
}

}  // namespace

// Paints in list order, which sort_object_depth fills from far to near, so nearer sprites cover
// farther ones. The projection and then the sort must have run for this frame.
void draw_sorted_objects_to_buffer() {
  Viewport* buffer = &stSpaceBufferViewport;
  for (int32_t entry = 0; entry < kSortedObjectCount; ++entry) {
    const int32_t slot = anSortedObjects[entry];
    // Ends the whole walk, not just this entry: a shorter list is closed by kSortedListEnd, and
    // entries after it are left from earlier sorts.
    if (!IsObjectSlot(slot) || aeObjectTypeList[slot] < 0) break;
    if (aeObjectClass[slot] == kClassFree) continue;
    const int32_t x = asObjectScreenXList[slot] + nCurrentViewCenterPosX;
    const int32_t y = asObjectScreenYArray[slot] + nCurrentViewCenterPosY;
    // Kept for intro_drawbackgroundships, which erases at the position last drawn rather than the
    // one last projected.
    asObjectDrawPosX[slot] = static_cast<int16_t>(x);
    asObjectDrawPosY[slot] = static_cast<int16_t>(y);
    RLEShape* shape = ShapeOf(slot);
    if (shape == nullptr) continue;
    float exactX = 0.0f;
    float exactY = 0.0f;
    GetExactSpritePosition(static_cast<int16_t>(slot), x, y, &exactX, &exactY);
    const int32_t frame = asObjectViewFrames[slot];
    if (IsStarField(slot)) {
      // False means the renderer did not take the sprite, so it is drawn into the buffer at the
      // whole-pixel position instead.
      if (!SdlRecordSpaceSprite(buffer, shape, frame, 0, kNaturalScale, kFlipNone, exactX,
                                exactY)) {
        DrawSpriteDefault(buffer, x, y, shape, frame);
      }
      continue;
    }
    const int32_t angle = asObjScreenAngles[slot];
    const int32_t scale = asObjScreenScalesArray[slot];
    const int32_t flip = asObjectFlipArray[slot];
    if (!SdlRecordSpaceSprite(buffer, shape, frame, angle, scale, flip, exactX, exactY)) {
      DrawSpriteScaled(buffer, x, y, shape, frame, angle, scale, flip);
    }
  }
}

// Repaints each sprite's silhouette in the background colour; with one colour, slot order serves
// as well as depth order. Frame, angle, scale and flip are read as they stand now, so this must
// run before the next projection changes them, or the silhouette would not match what was drawn.
void intro_drawbackgroundships() {
  Viewport* buffer = &stSpaceBufferViewport;
  for (int32_t slot = 0; slot < kSpaceObjectSlotCount; ++slot) {
    if (aeObjectClass[slot] == kClassFree) continue;
    RLEShape* shape = ShapeOf(slot);
    if (shape == nullptr) continue;
    const int32_t x = asObjectDrawPosX[slot];
    const int32_t y = asObjectDrawPosY[slot];
    const int32_t frame = asObjectViewFrames[slot];
    if (IsStarField(slot)) {
      DrawSolidColourSprite(buffer, x, y, shape, frame, cPrimaryViewBufferColour);
    } else {
      DrawSolidColourSpriteScaled(buffer, x, y, shape, frame, asObjScreenAngles[slot],
                                  asObjScreenScalesArray[slot], asObjectFlipArray[slot],
                                  cPrimaryViewBufferColour);
    }
  }
}
