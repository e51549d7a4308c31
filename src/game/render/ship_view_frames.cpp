// Which pre-drawn frame shows a ship from the eye's direction: the 62 view directions, their
// frame and mirroring in three sets, the on-screen roll, a capital ship's view-frame sets, and
// the on-screen roll of background objects.
#include <cstdint>

#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_resources.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/vectors.h"
#include "game/render/projection.h"
#include "game/runtime/fixed_math.h"
#include "game/runtime/game_startup.h"
#include "game/runtime/packet_load.h"
#include "port/graphics/interpolation.h"
#include "remake/flight/nrv_flight.h"

uint8_t cCapitalShipLogicalFile = 0;

// Rows: 0 from straight above, 1-5 the pitch rows of twelve headings (0 seen from ahead), 6 from
// straight below. The views from the far side are the near side's frames mirrored left-right;
// a missile's views from below are its views from above mirrored top-bottom.
// clang-format off
const int8_t acDirectionShapeFrame[kViewDirectionSets * kViewDirectionCount] = {
    // Set 0: ships in general.
    0,
    1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2,
    14, 13, 12, 11, 10, 9, 8, 9, 10, 11, 12, 13,
    15, 16, 17, 18, 19, 20, 21, 20, 19, 18, 17, 16,
    28, 27, 26, 25, 24, 23, 22, 23, 24, 25, 26, 27,
    29, 30, 31, 32, 33, 34, 35, 34, 33, 32, 31, 30,
    36,
    // Set 1: missiles and object type 27.
    0,
    1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2,
    14, 13, 12, 11, 10, 9, 8, 9, 10, 11, 12, 13,
    15, 16, 17, 18, 19, 20, 21, 20, 19, 18, 17, 16,
    14, 13, 12, 11, 10, 9, 8, 9, 10, 11, 12, 13,
    1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2,
    0,
    // Set 2: object type 21, three frames a row.
    0,
    1, 2, 3, 1, 3, 2, 1, 2, 3, 1, 3, 2,
    4, 5, 6, 4, 6, 5, 4, 5, 6, 4, 6, 5,
    7, 8, 9, 7, 9, 8, 7, 8, 9, 7, 9, 8,
    10, 11, 12, 10, 12, 11, 10, 11, 12, 10, 12, 11,
    13, 14, 15, 13, 15, 14, 13, 14, 15, 13, 15, 14,
    16};

const int8_t acDirectionShapeFlip[kViewDirectionSets * kViewDirectionCount] = {
    0,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
    0,
    0,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
    2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3,
    2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3,
    2,
    0,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
    0};
// clang-format on

namespace {

constexpr int32_t kRowDegrees = 30;
constexpr int32_t kHeadings = 12;
constexpr int32_t kBelowRow = 6;
constexpr int32_t kBelowDirection = 61;
constexpr int32_t kMissileSet = 1;
constexpr int32_t kTwentyOneSet = 2;
constexpr int32_t kTypeThreeFrameShip = 21;
constexpr int8_t kTopFrame = 0;
constexpr int8_t kBottomFrame = 36;
constexpr int16_t kMirrorCodeStep = 16;
constexpr int16_t kNoSet = -1;

// The last view-frame set of each ship slot that could not be had, with the type it was asked
// for, so that a damaged or short ship file is not read again on every frame.
struct UnloadableSet {
  int32_t type = -1;
  int16_t set = kNoSet;
};
UnloadableSet aUnloadableSets[kShipSlotCount];

int32_t PitchRow(int32_t v) {
  const int32_t q = v / kRowDegrees;
  const int32_t r = v % kRowDegrees;
  if (r >= 16) return MinInt(q, 2) + 4;
  if (r > -16) return q + 3;
  return MaxInt(q, -2) + 2;
}

int32_t HeadingColumn(int32_t h) {
  int32_t l = (h / -kRowDegrees + kHeadings) % kHeadings;
  const int32_t r = h % kRowDegrees;
  if (r > 15) l = l == 0 ? kHeadings - 1 : l - 1;
  if (r <= -16) l = (l + 1) % kHeadings;
  return l;
}

int32_t SetOf(int16_t slot) {
  const int32_t type = aeObjectTypeList[slot];
  if (aeObjectClass[slot] == kClassMissile || type == kTypeFlakShell) return kMissileSet;
  if (type == kTypeThreeFrameShip) return kTwentyOneSet;
  return 0;
}

// The angles of the direction from an object at relative (from the eye) back to the eye.
SphericalPosition TowardEye(const FixedVector* relative) {
  FixedVector toEye = *relative;
  negate_vector(&toEye);
  SphericalPosition along{0, 0, 0};
  rectangular_to_spherical(&toEye, &along);
  return along;
}

// The roll, whole degrees 0..360, of the eye's up vector with the components across and along
// a view frame's right and up vectors.
int32_t RollOf(int32_t across, int32_t along) {
  const int32_t length = PlanarMagnitude(across, along);
  if (length != 0) {
    across = DivideFixed(across, length);
    along = DivideFixed(along, length);
  }
  const int32_t roll = ArcCos(along);
  return across < 0 ? roll : 360 - roll;
}

int16_t Degrees0To359(int32_t angle) {
  angle %= 360;
  if (angle < 0) angle += 360;
  return static_cast<int16_t>(angle);
}

// A preloaded view-frame set of the ship's type: from resource slot 1 or 2 when it holds the
// type, else from slot 3.
void* PreloadedSet(int32_t type, int32_t set) {
  int16_t r = kShipResourceRows - 1;
  for (int16_t slot = 1; slot <= 2; ++slot) {
    if (aObjectResourceSlotsArray[slot].cObjectType == type) r = slot;
  }
  if (set < 0 || set >= kShipResourcePackets) return nullptr;
  return aapPacketReferences[r][set];
}

// Loads the set from the type's ship file with the space buffer released meanwhile to make
// room; null when the file has no such section or the load failed.
void* LoadSet(int32_t type, int32_t set) {
  const int32_t file = type + kShipFileBase;
  cCapitalShipLogicalFile = static_cast<uint8_t>(file);
  GetScreenUpdateFlag();
  void* packet = FetchDiskPacketRetrying(file, set, kLoadFlagQuiet);
  initialize_view_buffer();
  return packet;
}

// A capital ship draws one frame of the packet of the set its direction names. A set that
// cannot be had leaves the ship with the set it had (or none), never with a released packet.
void ChangeCapitalShipSet(int16_t slot, int32_t set) {
  if (asCapitalShipViewFramesTable[slot] == set) return;
  // An in-between frame keeps the real frame's set: the world is put back after it, and a set
  // changed meanwhile would leave the slot naming the packet that the change released.
  if (SdlDrawingInterpolatedFrame()) return;
  const int32_t type = aeObjectTypeList[slot];
  UnloadableSet& unloadable = aUnloadableSets[slot];
  if (unloadable.set == set && unloadable.type == type) return;
  void* packet = PreloadedSet(type, set);
  if (packet == nullptr) packet = LoadSet(type, set);
  if (packet == nullptr) {
    unloadable = UnloadableSet{type, static_cast<int16_t>(set)};
    return;
  }
  unloadable = UnloadableSet{};
  release_slot_shape(slot);
  apObjShapeArray[slot] = packet;
  asCapitalShipViewFramesTable[slot] = static_cast<int16_t>(set);
  asObjectViewFrames[slot] = 0;
}

}  // namespace

void ResetShipViewFrames() {
  cCapitalShipLogicalFile = 0;
  for (UnloadableSet& unloadable : aUnloadableSets) unloadable = UnloadableSet{};
}

int32_t ViewDirectionOfAngles(int32_t h, int32_t v) {
  const int32_t row = PitchRow(v);
  if (row <= 0) return 0;
  if (row >= kBelowRow) return kBelowDirection;
  return kHeadings * row + HeadingColumn(h) - 11;
}

void get_right_shape(int16_t slot, const FixedVector* relative) {
  if (!IsObjectSlot(slot) || relative == nullptr) return;
  const SphericalPosition along = TowardEye(relative);
  FixedVector right{256, 0, 0};
  FixedVector up{0, 256, 0};
  FixedVector forward{0, 0, 256};
  rotate_about_j(-along.sHorizontalAngle, &right, &forward);
  rotate_about_i(-along.sVerticalAngle, &up, &forward);
  NormalizeFixedVector(&forward);

  FixedVector seen;
  FixedVector eyeUp;
  transform_to_objects_frame(&forward, &seen, slot);
  transform_to_objects_frame(&aShipUpVector[kEyeSlot], &eyeUp, slot);
  SphericalPosition angles{0, 0, 0};
  rectangular_to_spherical(&seen, &angles);
  const int32_t m = ViewDirectionOfAngles(angles.sHorizontalAngle, angles.sVerticalAngle);

  const int32_t entry = SetOf(slot) * kViewDirectionCount + m;
  const int8_t frame = acDirectionShapeFrame[entry];
  int32_t roll = RollOf(dot_product(&eyeUp, &aDirectionViewRightVector[m]),
                        dot_product(&eyeUp, &aDirectionViewUpVectorArray[m]));
  // The frames from straight above and below are drawn a quarter turn from the others.
  if (frame == kTopFrame) roll += 90;
  if (frame == kBottomFrame && aeObjectClass[slot] != kClassMissile) roll -= 90;
  asObjScreenAngles[slot] = Degrees0To359(roll);
  asObjectFlipArray[slot] = static_cast<int16_t>(acDirectionShapeFlip[entry] * kMirrorCodeStep);

  if (aeObjectClass[slot] != kClassCapitalShip || SdlNrvFlightActive() || !IsShipSlot(slot)) {
    asObjectViewFrames[slot] = frame;
    return;
  }
  ChangeCapitalShipSet(slot, frame);
}

void set_background_objects_rotation(int16_t slot, const FixedVector* relative) {
  if (!IsObjectSlot(slot) || relative == nullptr) return;
  const SphericalPosition along = TowardEye(relative);
  init_ijk(kScratchFrameSlot);
  alter_yaw(-along.sHorizontalAngle, kScratchFrameSlot);
  alter_pitch(-along.sVerticalAngle, kScratchFrameSlot);
  const int32_t roll =
      RollOf(dot_product(&aShipUpVector[kEyeSlot], &aShipRightVector[kScratchFrameSlot]),
             dot_product(&aShipUpVector[kEyeSlot], &aShipUpVector[kScratchFrameSlot]));
  asObjScreenAngles[slot] = Degrees0To359(roll);
  asObjScreenScalesArray[slot] = kBackgroundScreenScale;
}
