// Stand-in for the 3-D projection until it is built: objects are projected as the projection
// will do it, but drawn as dots (larger for ships) in slot order, so that motion shows.
#include <cstdint>

#include "game/flight/camera.h"
#include "game/flight/screen_services.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/viewport.h"
#include "game/runtime/fixed_math.h"

uint8_t cScreenViewMode = 255;
int16_t nClosestVisibleObject = -1;
int16_t nScreenWidth = 320;
int16_t nScreenHeight = 200;
int16_t nCurrentViewCenterPosX = 160;
int16_t nCurrentViewCenterPosY = 100;

namespace {

// The built-in geometries: 320x128 at row 24 in one run, and the whole screen in one run.
constexpr uint8_t kLetterboxGeometry[] = {64, 1, 128, 0, 0, 0, 24, 0, 0, 0, 24, 0, 0, 160, 255, 255};
constexpr uint8_t kFullGeometry[] = {64, 1, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 250, 255, 255};
// 1,400 units in 8-bit fixed point plus one, so dust at exactly 1,400 units still passes the test.
constexpr int32_t kFarDust = 358401;
// A ratio of depth to distance with 256 as one: 147 / 256 is about 0.574, the cosine of roughly 55
// degrees off the view axis.
constexpr int32_t kAxisLimit = 147;

// Low byte first: 44 followed by 1 gives 44 + 256 = 300.
int16_t ReadWord(const uint8_t* bytes) {
  return static_cast<int16_t>(bytes[0] | bytes[1] << 8);
}

// Whether slot shows, and where (relative to the view centre).
bool Project(int16_t slot, int16_t* x, int16_t* y) {
  const int32_t objectClass = aeObjectClass[slot];
  FixedVector v = aShipPositionsArray[slot];
  // Classes up to kClassBackdrop hold directions from the eye, so subtracting the eye's position
  // would make them shift as it moves.
  if (objectClass > kClassBackdrop) SubtractFixedVectors(&v, &aShipPositionsArray[kEyeSlot], &v);
  const int32_t d = Vector_magnitude(&v);
  const int32_t eye = asObjectCollisionRadius[kEyeSlot] * 256;
  if (d < eye || (objectClass == kClassDust && d >= kFarDust)) return false;
  FixedVector local;
  transform_to_objects_frame(&v, &local, kEyeSlot);
  // The depth tests come before the division: with an eye radius of 0, an object at the eye itself
  // would otherwise divide by a distance of 0.
  if (local.z < eye || local.z <= 0 || DivideFixed(local.z, d) <= kAxisLimit) return false;
  // Half the width scales both axes, so shapes are not stretched. At width 320, a point whose
  // sideways offset is half its depth lands 80 pixels from the centre.
  const int32_t half = nScreenWidth / 2;
  *x = static_cast<int16_t>(DivideFixed(MultiplyFixed(half * 256, local.x), local.z) >> 8);
  *y = static_cast<int16_t>(DivideFixed(MultiplyFixed(half * 256, local.y), local.z) >> 8);
  // Stored in whole units. A slot that fails above keeps the 0 its caller wrote.
  asObjDistancesTable[slot] = static_cast<int16_t>(d >> 8);
  return true;
}

uint8_t DotColour(int16_t slot) {
  switch (aeObjectClass[slot]) {
    case kClassFighter:
      // The slot test comes first so that aeShipSide is read only for ship slots; a fighter
      // outside them is drawn blue.
      return IsShipSlot(slot) && aeShipSide[slot] == kSideEnemy ? cRedColour : cBlueColour;
    case kClassCapitalShip:
      return cYellowColour;
    case kClassGunShot:
    case kClassMissile:
    case kClassExplosion:
      return cOrangeColour;
    case kClassAsteroid:
      return cAsteroidColour;
    case kClassBackdrop:
      return cMagentaColour;
    default:
      return cLightGreyColour;
  }
}

// Reach on each side of the centre: 4 spans x - 4 to x + 4, and 0 leaves the smallest dot.
int32_t DotRadius(int16_t slot) {
  switch (aeObjectClass[slot]) {
    case kClassCapitalShip:
      return 4;
    case kClassFighter:
    case kClassBackdrop:
      return 2;
    case kClassMissile:
    case kClassAsteroid:
    case kClassExplosion:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

const uint8_t* pScreenViewGeometry = kFullGeometry;

// Mode 4 takes the letterbox and every other mode the full screen. The projection scales by
// nScreenWidth and drawing adds the centre, so call this before either.
void set_up_screen_viewport(int32_t mode) {
  pScreenViewGeometry = mode == 4 ? kLetterboxGeometry : kFullGeometry;
  const int16_t width = ReadWord(pScreenViewGeometry);
  const int16_t height = ReadWord(pScreenViewGeometry + 2);
  // Any value but 0 and -2 forces the full 320x200 size, while the centre below still comes from
  // the chosen geometry.
  if (bCockpitlessView != 0 && bCockpitlessView != -2) {
    nScreenWidth = 320;
    nScreenHeight = 200;
  } else {
    nScreenWidth = width;
    nScreenHeight = height;
  }
  nCurrentViewCenterPosX = static_cast<int16_t>(width / 2);
  nCurrentViewCenterPosY = static_cast<int16_t>(height / 2);
}

// Refreshes positions and distances for the drawing pass. Free and exhaust slots are skipped
// entirely and keep their old values.
void transform_objects_to_your_view() {
  nClosestVisibleObject = kNoSlot;
  for (int16_t slot = 0; slot <= kLastObjectSlot; ++slot) {
    const int32_t objectClass = aeObjectClass[slot];
    if (objectClass == kClassFree || objectClass == kClassExhaust) continue;
    // The old distance must be saved before it is zeroed, since Project writes a new one only for
    // objects that show.
    asPreviousObjectDistance[slot] = asObjDistancesTable[slot];
    asObjDistancesTable[slot] = 0;
    int16_t x = 0;
    int16_t y = 0;
    if (objectClass == kClassDormantShip || !Project(slot, &x, &y)) {
      // Only the x list carries the off-screen mark; y keeps its old value, so readers must test x
      // first.
      asObjectScreenXList[slot] = kOffScreen;
      continue;
    }
    asObjectScreenXList[slot] = x;
    asObjectScreenYArray[slot] = y;
  }
}

// Nothing to order here, because the dots are drawn by slot number.
void sort_object_depth() {}

void draw_sorted_objects_to_buffer() {
  Viewport* buffer = &stSpaceBufferViewport;
  if (buffer->pPixels == nullptr) return;
  for (int16_t slot = 0; slot <= kLastObjectSlot; ++slot) {
    if (aeObjectClass[slot] == kClassFree || asObjectScreenXList[slot] == kOffScreen) continue;
    const int32_t x = nCurrentViewCenterPosX + asObjectScreenXList[slot];
    // Projected y grows upwards while screen rows grow downwards, hence the subtraction.
    const int32_t y = nCurrentViewCenterPosY - asObjectScreenYArray[slot];
    const int32_t r = DotRadius(slot);
    // A dot that would cross an edge is dropped whole rather than clipped: with left at 0, a
    // radius of 4 at x = 3 is not drawn.
    if (x - r < buffer->left || x + r > buffer->right || y - r < buffer->top ||
        y + r > buffer->bottom) {
      continue;
    }
    DrawFilledViewportRect(buffer, x - r, y - r, x + r, y + r, DotColour(slot));
  }
}

// The stand-in draws no sprites to erase one by one; clearing the buffer erases its dots.
void intro_drawbackgroundships() { clear_view_buffer(); }
