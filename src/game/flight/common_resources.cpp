// The common 3-D resources of every flight (shots, mines, explosions, sparks, debris, the jump
// flash) and the shapes several object types share.
#include <cstdint>

#include "game/flight/object_types.h"
#include "game/flight/ship_shapes.h"
#include "game/runtime/packet_load.h"

namespace {

// Nothing in the data says which section of the common shapes file holds which object type's
// shape; this is the engine's own assignment around the asteroid field's sections 13, 16
// and 17, kept in these two parallel lists.
constexpr int kCommonShapeCount = 16;
constexpr int32_t kCommonShapeTypes[kCommonShapeCount] = {24, 25, 26, 33, 48, 49, 50, 51,
                                                          52, 53, 54, 55, 56, 57, 47, 43};
void* apCommonShapes[kCommonShapeCount] = {};

constexpr int32_t kDebrisShareSource = 47;
constexpr int32_t kDebrisShares[] = {41, 42, 45, 46};
constexpr int32_t kSheetSource = 43;
constexpr int32_t kWingDebris = 44;
constexpr int32_t kLaserCannon = 24;
constexpr int32_t kFlakShell = 27;
constexpr int32_t kHeatSeeker = 29;
constexpr int32_t kMissileShares[] = {28, 30, 31};
constexpr int16_t kMissileResourceSlot = 3;

void ShareShape(int32_t from, int32_t to) { SetObjectTypeShape(to, GetObjectTypeShape(from)); }

}  // namespace

PacketResourceDescriptor aCommonKelvraResources[] = {
    {&apCommonShapes[0], kCommonShapesFile, 0},   {&apCommonShapes[1], kCommonShapesFile, 1},
    {&apCommonShapes[2], kCommonShapesFile, 2},   {&apCommonShapes[3], kCommonShapesFile, 3},
    {&apCommonShapes[4], kCommonShapesFile, 4},   {&apCommonShapes[5], kCommonShapesFile, 5},
    {&apCommonShapes[6], kCommonShapesFile, 6},   {&apCommonShapes[7], kCommonShapesFile, 7},
    {&apCommonShapes[8], kCommonShapesFile, 8},   {&apCommonShapes[9], kCommonShapesFile, 9},
    {&apCommonShapes[10], kCommonShapesFile, 10}, {&apCommonShapes[11], kCommonShapesFile, 11},
    {&apCommonShapes[12], kCommonShapesFile, 12}, {&apCommonShapes[13], kCommonShapesFile, 14},
    {&apCommonShapes[14], kCommonShapesFile, 15}, {&apCommonShapes[15], kCommonShapesFile, 18},
    {nullptr, 0, 0}};
// The mission's own packets: none are named by the data this engine reads.
PacketResourceDescriptor aMissionResourceDescriptors[] = {{nullptr, 0, 0}};

void load_common_Kelvra_objects() {
  LoadShapeSet(aCommonKelvraResources, kShapeLoadFlags, -1);
  for (int i = 0; i < kCommonShapeCount; ++i) {
    if (apCommonShapes[i] != nullptr) SetObjectTypeShape(kCommonShapeTypes[i], apCommonShapes[i]);
  }
  for (int32_t type : kDebrisShares) ShareShape(kDebrisShareSource, type);
  ShareShape(kLaserCannon, kFlakShell);
  SetObjectTypeAnimTable(kFlakShell, GetObjectTypeAnimTable(kLaserCannon));
  load_ship(kHeatSeeker, kMissileResourceSlot);
  for (int32_t type : kMissileShares) {
    ShareShape(kHeatSeeker, type);
    SetObjectTypeAnimTable(type, GetObjectTypeAnimTable(kHeatSeeker));
  }
}

void free_Kelvra_objects() {
  FreeShapeSet(aCommonKelvraResources, 0);
  for (int32_t type : kCommonShapeTypes) SetObjectTypeShape(type, nullptr);
  SetObjectTypeShape(kFlakShell, nullptr);
  FreeShapeSet(aMissionResourceDescriptors, 0);
  free_ship(kMissileResourceSlot);
  aObjectResourceSlotsArray[kMissileResourceSlot].cObjectType = 255;
  for (int32_t type : kMissileShares) {
    SetObjectTypeShape(type, nullptr);
    SetObjectTypeAnimTable(type, nullptr);
  }
  for (int32_t type : kDebrisShares) ShareShape(kDebrisShareSource, type);
  ShareShape(kSheetSource, kWingDebris);
}
