// The projection of the object slots into the eye's view (screen position, distance, scale,
// dust frames, background roll) and their depth order, far to near.
#include "game/render/projection.h"

#include <cstdint>

#include "game/cockpit/hud_display.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/runtime/fixed_math.h"
#include "port/graphics/video.h"

int16_t nClosestVisibleObject = -1;
int16_t asObjectDrawPosX[kSpaceObjectSlotCount];
int16_t asObjectDrawPosY[kSpaceObjectSlotCount];
int32_t anSortedObjects[kSortedObjectCount] = {kSortedListEnd};
int32_t anEventObjectDepthPlacedList[kSortedObjectCount];

namespace {

constexpr int32_t kFarDust = 358401;  // 1,400 units: dust beyond is not drawn
constexpr int32_t kConeLimit = 147;   // z / d at about 55 degrees off the view axis
constexpr int32_t kLargestScale = 8192;
constexpr int32_t kLargeScaleBits = 0x00E00000;  // bits 21-23 of the scale product
constexpr int32_t kSmallestScale = 4;
constexpr int32_t kDustNearFactor = 2304;
constexpr int32_t kDustNearestStep = 3;

// Screen offset from the view centre of a view-frame coordinate at depth z.
int16_t ProjectOnScreen(int32_t coordinate, int32_t z) {
  const int32_t half = nScreenWidth / 2;
  return static_cast<int16_t>(DivideFixed(MultiplyFixed(half * 256, coordinate), z) >> 8);
}

// Nearer dust draws smaller frame numbers; the screen angle's bit 16 picks the second set of
// sixteen, and the frame counter with the slot's counter twinkles through four.
int16_t DustFrame(int16_t slot, int32_t eyeRadius, int32_t a) {
  const int32_t near = MultiplyFixed(kDustNearFactor, DivideFixed(eyeRadius, a)) >> 8;
  const int32_t k = MinInt(kDustNearestStep, near);
  const int32_t twinkle = (nCurrentSpaceFrameValue + asObjectCounterArray[slot]) & 3;
  return static_cast<int16_t>(twinkle | (((asObjScreenAngles[slot] & 16) | 12) - 4 * k));
}

// Projects one slot; false when it is not on screen.
bool ProjectSlot(int16_t slot, int32_t objectClass, int32_t eyeRadius) {
  if (objectClass == kClassDormantShip) return false;
  // Stars and background objects are kept as directions from the eye.
  FixedVector v = aShipPositionsArray[slot];
  if (objectClass != kClassFarStar && objectClass != kClassBackdrop) {
    SubtractFixedVectors(&v, &aShipPositionsArray[kEyeSlot], &v);
  }
  const int32_t d = Vector_magnitude(&v);
  if (d < eyeRadius || (objectClass == kClassDust && d >= kFarDust)) return false;
  FixedVector* view = &aObjectViewPositionsList[slot];
  transform_to_objects_frame(&v, view, kEyeSlot);
  if (view->z < eyeRadius || DivideFixed(view->z, d) <= kConeLimit) return false;

  const int32_t radius = asObjectCollisionRadius[slot] * 256;
  const int32_t a = d > radius ? d : radius + 1;
  if (objectClass >= kClassExplosion) {
    const int32_t half = nScreenWidth / 2;
    const int32_t product =
        MultiplyFixed(awObjectScales[slot], DivideFixed(half * 65536, a - radius));
    const int32_t scale = (product & kLargeScaleBits) != 0 ? kLargestScale : product >> 8;
    if (scale <= kSmallestScale) return false;
    asObjScreenScalesArray[slot] = static_cast<int16_t>(scale);
  }
  asObjDistancesTable[slot] = static_cast<int16_t>(a >> 8);
  asObjectScreenXList[slot] = ProjectOnScreen(view->x, view->z);
  asObjectScreenYArray[slot] = ProjectOnScreen(view->y, view->z);

  if (objectClass >= kClassMissile && objectClass <= kClassCapitalShip) {
    get_right_shape(slot, &v);
  } else if (objectClass == kClassDust) {
    asObjectViewFrames[slot] = DustFrame(slot, eyeRadius, a);
  } else if (objectClass == kClassBackdrop &&
             asObjScreenScalesArray[slot] == kBackgroundScreenScale) {
    set_background_objects_rotation(slot, &v);
  }
  return true;
}

}  // namespace

void ResetProjection() {
  cScreenViewMode = 255;
  pScreenViewGeometry = aScreenViewportGeometry[1];
  nScreenWidth = 320;
  nScreenHeight = 200;
  nCurrentViewCenterPosX = 160;
  nCurrentViewCenterPosY = 100;
  nScreenViewCornerX = 0;
  nScreenViewCornerY = 0;
  nClosestVisibleObject = -1;
  for (int16_t& x : asObjectDrawPosX) x = 0;
  for (int16_t& y : asObjectDrawPosY) y = 0;
  for (int32_t& slot : anSortedObjects) slot = kSortedListEnd;
  for (int32_t& placed : anEventObjectDepthPlacedList) placed = 0;
  ResetShipViewFrames();
}

void transform_objects_to_your_view() {
  draw_nav_pointer();
  const int32_t eyeRadius = asObjectCollisionRadius[kEyeSlot] * 256;
  for (int16_t slot = 0; slot <= kLastObjectSlot; ++slot) {
    const int32_t objectClass = aeObjectClass[slot];
    // Child objects are placed by their parents, the nav pointer by its own update.
    if (objectClass == kClassFree || objectClass == kClassExhaust || slot == nNavPointerObject) {
      continue;
    }
    asPreviousObjectDistance[slot] = asObjDistancesTable[slot];
    asObjDistancesTable[slot] = 0;
    if (!ProjectSlot(slot, objectClass, eyeRadius)) asObjectScreenXList[slot] = kOffScreen;
  }
}

// A free or off-screen slot never enters the list: once the first pick took the largest
// distance of all 64 slots as it stood, so with nothing else on screen the player's own slot
// was drawn, and handed to the OpenGL renderer, at x = -32,767.
void sort_object_depth() {
  for (int32_t& placed : anEventObjectDepthPlacedList) placed = 0;
  int count = 0;
  while (count < kSortedObjectCount) {
    int32_t nearest = kSortedListEnd;
    uint16_t farthest = 0;
    for (int32_t slot = 0; slot < kSpaceObjectSlotCount; ++slot) {
      if (anEventObjectDepthPlacedList[slot] != 0 || aeObjectClass[slot] == kClassFree ||
          !OnScreen(static_cast<int16_t>(slot))) {
        continue;
      }
      const auto distance = static_cast<uint16_t>(asObjDistancesTable[slot]);
      if (nearest == kSortedListEnd || distance > farthest) {
        nearest = slot;
        farthest = distance;
      }
    }
    if (nearest == kSortedListEnd) break;
    anEventObjectDepthPlacedList[nearest] = 1;
    anSortedObjects[count++] = nearest;
  }
  if (count < kSortedObjectCount) anSortedObjects[count] = kSortedListEnd;
}

void GetExactSpritePosition(int16_t slot, int32_t x, int32_t y, float* exactX, float* exactY) {
  if (exactX == nullptr || exactY == nullptr) return;
  *exactX = static_cast<float>(x);
  *exactY = static_cast<float>(y);
  if (!IsObjectSlot(slot)) return;
  const FixedVector& view = aObjectViewPositionsList[slot];
  // Only a position that still is its own projection is refined: children and the nav pointer
  // were placed by other code.
  if (slot != nNavPointerObject && view.z != 0 &&
      ProjectOnScreen(view.x, view.z) == asObjectScreenXList[slot] &&
      ProjectOnScreen(view.y, view.z) == asObjectScreenYArray[slot]) {
    const double half = (nScreenWidth & ~1) * 0.5;
    *exactX = static_cast<float>(view.x * half / view.z + nCurrentViewCenterPosX);
    *exactY = static_cast<float>(view.y * half / view.z + nCurrentViewCenterPosY);
  }
  if (aeObjectClass[slot] == kClassExhaust && aeObjectTypeList[slot] == kTypeExhaustFlame) {
    SdlGetThrusterScreenPosition(slot, exactX, exactY);
  }
}
