// Handing out and releasing object slots, child placement, and the world's start and end.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/combat/hazards.h"
#include "game/flight/camera.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/render/projection.h"
#include "remake/flight/nrv_flight.h"

namespace {

void RemoveAllSlots() {
  for (int16_t slot = 0; slot < kSpaceObjectSlotCount; ++slot) remove_object(slot);
}

int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// A frame vector (length 256) times a whole-unit offset gives world units x 256.
int32_t ScaledComponent(int32_t axis, int16_t offset) {
  return static_cast<int32_t>(static_cast<uint32_t>(axis) * static_cast<uint32_t>(offset));
}

}  // namespace

int16_t get_ship_slot() {
  nFreeShipSlot = kNoSlot;
  for (int16_t slot = kFirstShipSlot; slot <= kLastShipSlot; ++slot) {
    if (aeObjectClass[slot] == kClassFree) {
      nFreeShipSlot = slot;
      break;
    }
  }
  return nFreeShipSlot;
}

int16_t find_vacant_3d_object() {
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    if (aeObjectClass[slot] == kClassFree) {
      asObjectScreenXList[slot] = kOffScreen;
      return slot;
    }
  }
  return kNoSlot;
}

// Nothing else of the slot is cleared: its next user overwrites what it needs. A slot number
// outside the table is ignored like -1.
void remove_object(int16_t slot) {
  if (!IsObjectSlot(slot)) return;
  asObjectScreenXList[slot] = kOffScreen;
  asObjDistancesTable[slot] = 0;
  if (nNavPointerObject == slot) nNavPointerObject = kNoSlot;
  if (nYourWingman == slot) nYourWingman = kNoSlot;
  // Only the first entry goes; a slot listed twice keeps its later entries.
  for (uint8_t& entry : abHazardObjects) {
    if (entry == slot) {
      entry = kNoSlotByte;
      break;
    }
  }
  if (IsShipSlot(slot)) {
    if (aeObjectClass[slot] == kClassCapitalShip) release_slot_shape(slot);
    acShipRating[slot] = kNoSlotByte;
    acWingmanMessageStatesArray[slot] = kNoSlotByte;
    aeShipSide[slot] = kSideNone;
    aeShipManeuversTable[slot] = -1;
    clear_alert(slot);
    asCapitalShipViewFramesTable[slot] = -1;
  }
  aeObjectClass[slot] = kClassFree;
  apObjShapeArray[slot] = nullptr;
}

// An entry outside the table (a hardpoint number from damaged or swapped type data) places the
// child at the parent's centre instead of reading beside the table.
void position_child(int16_t parent, int16_t entry, FixedVector* out) {
  const int16_t(*table)[3] = SdlNrvFlightActive() ? aNrvChildOffsets : aChildOffsets;
  static const int16_t kCentre[3] = {0, 0, 0};
  const int16_t* offset = entry >= 0 && entry < kChildOffsetCount ? table[entry] : kCentre;
  const FixedVector& position = aShipPositionsArray[parent];
  const FixedVector& right = aShipRightVector[parent];
  const FixedVector& up = aShipUpVector[parent];
  const FixedVector& forward = aShipFwdVec[parent];
  out->x = WrapAdd(WrapAdd(WrapAdd(position.x, ScaledComponent(right.x, offset[0])),
                           ScaledComponent(up.x, offset[1])),
                   ScaledComponent(forward.x, offset[2]));
  out->y = WrapAdd(WrapAdd(WrapAdd(position.y, ScaledComponent(right.y, offset[0])),
                           ScaledComponent(up.y, offset[1])),
                   ScaledComponent(forward.y, offset[2]));
  out->z = WrapAdd(WrapAdd(WrapAdd(position.z, ScaledComponent(right.z, offset[0])),
                           ScaledComponent(up.z, offset[1])),
                   ScaledComponent(forward.z, offset[2]));
}

void child_object(int16_t entry, int16_t slot, int16_t parent) {
  position_child(parent, entry, &aShipPositionsArray[slot]);
  acObjOwnersTable[slot] = static_cast<uint8_t>(parent);
}

// Owners are slot numbers that are reused at once, so the walk is bounded against a loop of
// owners.
int16_t RootOwner(int16_t slot) {
  if (!IsObjectSlot(slot)) return kNoSlot;
  int16_t root = slot;
  for (int32_t step = 0; step < kSpaceObjectSlotCount; ++step) {
    const uint8_t owner = acObjOwnersTable[root];
    if (owner == kNoSlotByte || owner == root || !IsObjectSlot(owner)) break;
    root = owner;
  }
  return root;
}

void init_Kelvra_objects(int16_t constellation) {
  if (bKelvraObjectsActive == 1) return;
  bKelvraObjectsActive = 1;
  cScreenViewMode = 255;
  RemoveAllSlots();
  nExternalViewShip = kNoSlot;
  nRenderedSpaceFrame = 0;
  bScriptedView = 0;
  nCurrentSpaceFrameValue = 0;
  bMissileCameraEnabled = 0;
  nClosestVisibleObject = kNoSlot;
  nPlayerCollisionObject = kNoSlot;
  // The slots come back from a landing or an ejection still holding the last mission's
  // packets; marked empty without a release, the next mission would find their first pointer
  // set, load nothing for its own types and leak the old packets.
  for (int16_t r = 0; r < kShipResourceSlotCount; ++r) {
    free_ship(r);
    aObjectResourceSlotsArray[r].cObjectType = 255;
  }
  init_constellation(constellation);
  load_common_Kelvra_objects();
}

void free_Kelvra() {
  if (bKelvraObjectsActive != 1) return;
  bKelvraObjectsActive = 0;
  GetScreenUpdateFlag();
  bViewBufferEnabled = 0;
  free_constellation();
  remove_all_hazards();
  RemoveAllSlots();
  free_Kelvra_objects();
}
