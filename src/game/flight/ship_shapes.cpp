// Ship shapes in the four resource slots: loading a type's packets, releasing them, and making
// the slots match the types an action sphere needs.
#include "game/flight/ship_shapes.h"

#include <cstdint>

#include "game/flight/mission_records.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_resources.h"
#include "game/runtime/packet_load.h"
#include "remake/flight/nrv_flight.h"

// Shares each ship type's packets among all objects of that type through four resource slots.
// load_ship fetches packets into a slot and hands the pointers to the object type tables and to
// objects already in the world; free_ship frees them and clears those borrowed pointers. Capital
// ships differ: their objects hold view frames that are either their own or from the preloaded
// row, and release_slot_shape tells the two apart. free_ship leaves the slot's type in place, so
// load_all_slots can reload after free_all_slots, and code that gives a slot up must write 255
// itself.
ShipResourceSlot aObjectResourceSlotsArray[kShipResourceSlotCount] = {
    {255, {nullptr, nullptr, nullptr}},
    {255, {nullptr, nullptr, nullptr}},
    {255, {nullptr, nullptr, nullptr}},
    {255, {nullptr, nullptr, nullptr}}};
int16_t bCurrentExpandedMemoryAvail = 0;
int32_t nMemoryConfig = 0;
uint8_t cCurrentObjResourceLogicalFile = 0;

namespace {

constexpr uint8_t kEmpty = 255;
constexpr int32_t kAsteroidField = 22;
constexpr int32_t kMineField = 23;
constexpr int32_t kRockDebris = 40;
constexpr int16_t kRockDebrisSection = 13;
constexpr int16_t kAsteroidSection = 16;
constexpr int16_t kOptionalAsteroidSection = 17;
constexpr int32_t kAllGraphics = 2;
constexpr int16_t kShapeSection = 0;
constexpr int16_t kTargetPictureSection = 1;
constexpr int16_t kAnimationSection = 2;
constexpr int16_t kCapitalPictureSection = 37;
constexpr uint32_t kPreloadFlags = 4;
constexpr int32_t kPrimaryAsteroids[] = {34, 36, 38};
constexpr int32_t kOptionalAsteroids[] = {35, 37, 39};

bool IsShipType(int32_t type) { return type >= 0 && type < kObjectTypeCount; }
int32_t ClassOf(int32_t type) { return GetObjectTypeField(type, kOtClass); }
bool IsCapitalType(int32_t type) { return ClassOf(type) == kClassCapitalShip; }

void* Fetch(int32_t file, int32_t section) {
  return FetchDiskPacketRetrying(file, section, kShapeLoadFlags);
}

// For packets that no resource slot records: the type table holds the pointer needed to release
// them.
void ReleaseTypeShape(int32_t type) {
  ReleasePacketHandle(GetObjectTypeShape(type));
  SetObjectTypeShape(type, nullptr);
}

void LoadAsteroidField(ShipResourceSlot* slot) {
  // The rock debris packet, like the optional asteroid packet below, is kept in the type table
  // alone; free_ship has to release both from there.
  SetObjectTypeShape(kRockDebris, Fetch(kCommonShapesFile, kRockDebrisSection));
  slot->apPackets[0] = Fetch(kCommonShapesFile, kAsteroidSection);
  // Three types share one packet, owned by the slot, so it must be freed once and not per type.
  for (int32_t type : kPrimaryAsteroids) SetObjectTypeShape(type, slot->apPackets[0]);
  if (nMemoryConfig == kAllGraphics) {
    void* optional = Fetch(kCommonShapesFile, kOptionalAsteroidSection);
    for (int32_t type : kOptionalAsteroids) SetObjectTypeShape(type, optional);
  }
  // Asteroids that already exist were given no shape or lost it in free_ship, so they are pointed
  // at the new packets here.
  for (int16_t s = kFirstObjectSlot; s <= kLastObjectSlot; ++s) {
    if (aeObjectClass[s] == kClassAsteroid) apObjShapeArray[s] = GetObjectTypeShape(aeObjectTypeList[s]);
  }
}

void LoadFighterOrMissile(ShipResourceSlot* slot, int32_t type, int32_t file) {
  slot->apPackets[0] = Fetch(file, kShapeSection);
  SetObjectTypeShape(type, slot->apPackets[0]);
  // Slot order and file order differ: apPackets[1] comes from section 2 and apPackets[2] from
  // section 1.
  slot->apPackets[1] = Fetch(file, kAnimationSection);
  SetObjectTypeAnimTable(type, static_cast<const int32_t*>(slot->apPackets[1]));
  slot->apPackets[2] = Fetch(file, kTargetPictureSection);
  SetObjectTypeTargetPicture(type, slot->apPackets[2]);
  for (int16_t s = 0; s < kShipSlotCount; ++s) {
    if (aeObjectClass[s] > kClassMine && aeObjectTypeList[s] == type) {
      apObjShapeArray[s] = slot->apPackets[0];
    }
  }
}

// Leaves apPackets[0] null, which load_ship and free_ship both rely on to treat capital ships
// separately.
void LoadCapitalShip(int16_t r, ShipResourceSlot* slot, int32_t type, int32_t file) {
  if (bCurrentExpandedMemoryAvail == 1) {
    for (int16_t section = 0; section < kShipResourcePackets; ++section) {
      aapPacketReferences[r][section] = FetchDiskPacketRetrying(file, section, kPreloadFlags);
      // The first section that gives no packet ends the preload, leaving the rest of the row as it
      // was. The row covers sections 0 to 36; the target picture is section 37, just past it.
      if (aapPacketReferences[r][section] == nullptr) break;
    }
  }
  slot->apPackets[2] = Fetch(file, kCapitalPictureSection);
  SetObjectTypeTargetPicture(type, slot->apPackets[2]);
  // Makes existing ships of this type drop their current view frame and marks it as -1, so none
  // goes on with a frame from before the load.
  release_capital_ship_shapes(type);
}

// Compares pointers across all four rows. A null packet also counts as preloaded whenever some
// entry is empty.
bool IsPreloaded(const void* packet) {
  for (const auto& row : aapPacketReferences) {
    for (const void* entry : row) {
      if (entry == packet) return true;
    }
  }
  return false;
}

bool SlotHolds(int32_t type, int16_t first, int16_t last) {
  for (int16_t r = first; r <= last; ++r) {
    if (aObjectResourceSlotsArray[r].cObjectType == type) return true;
  }
  return false;
}

}  // namespace

void ResetShipShapes() {
  free_Kelvra_objects();
  free_constellation();
  pConstellationDefinitionsPtr = nullptr;
  for (int16_t r = 0; r < kShipResourceSlotCount; ++r) {
    // Must come before the type is set to 255, because free_ship skips a slot marked empty and its
    // packets would be lost.
    free_ship(r);
    aObjectResourceSlotsArray[r].cObjectType = kEmpty;
  }
  bCurrentExpandedMemoryAvail = 0;
  nMemoryConfig = 0;
  cCurrentObjResourceLogicalFile = 0;
}

void load_ship(int32_t type, int16_t r) {
  if (!IsShipType(type) || r < 0 || r >= kShipResourceSlotCount) return;
  ShipResourceSlot* slot = &aObjectResourceSlotsArray[r];
  // An occupied slot is left alone even when another type is asked for; the caller has to free it
  // first.
  if (slot->apPackets[0] != nullptr) return;
  // A capital ship keeps only its target picture in the slot; a loaded one is not fetched
  // again on top of itself.
  if (IsCapitalType(type) && slot->cObjectType == type && slot->apPackets[2] != nullptr) return;
  slot->cObjectType = static_cast<uint8_t>(type);
  // Type 5, for example, reads packet file 27.
  const int32_t file = type + kShipFileBase;
  cCurrentObjResourceLogicalFile = static_cast<uint8_t>(file);
  // A mine field only claims the slot by its type number; no packets are fetched for it.
  if (type == kMineField) return;
  if (type == kAsteroidField) {
    LoadAsteroidField(slot);
  } else if (ClassOf(type) == kClassMissile || ClassOf(type) == kClassFighter) {
    LoadFighterOrMissile(slot, type, file);
  } else {
    LoadCapitalShip(r, slot, type, file);
  }
}

void free_ship(int16_t r) {
  if (r < 0 || r >= kShipResourceSlotCount) return;
  ShipResourceSlot* slot = &aObjectResourceSlotsArray[r];
  const int32_t type = slot->cObjectType;
  if (type == kEmpty) return;
  if (IsCapitalType(type)) {
    // Has to run before the preloaded row is cleared: release_slot_shape recognises shared frames
    // by finding them in that row, and would otherwise release a packet that the row also frees.
    release_capital_ship_shapes(type);
    for (void*& packet : aapPacketReferences[r]) FreePacketAndClear(&packet, 0);
    FreePacketAndClear(&slot->apPackets[2], 0);
    SetObjectTypeTargetPicture(type, nullptr);
  }
  // Capital ships are finished at this point, as are mine fields and slots already freed, since
  // none of them has a first packet.
  if (slot->apPackets[0] == nullptr) return;
  FreePacketAndClear(&slot->apPackets[0], 0);
  if (type == kMineField) return;
  if (type == kAsteroidField) {
    ReleaseTypeShape(kRockDebris);
    // The three optional types share one packet, so it is released once through the first of them;
    // the loops below then just clear the table entries.
    ReleaseTypeShape(kOptionalAsteroids[0]);
    for (int32_t asteroid : kPrimaryAsteroids) SetObjectTypeShape(asteroid, nullptr);
    for (int32_t asteroid : kOptionalAsteroids) SetObjectTypeShape(asteroid, nullptr);
    for (int16_t s = kFirstObjectSlot; s <= kLastObjectSlot; ++s) {
      // Debris is removed from the world along with its shape, while asteroids stay with a null
      // shape until LoadAsteroidField gives them a new one.
      if (aeObjectClass[s] == kClassFree) continue;
      if (aeObjectTypeList[s] == kRockDebris) {
        remove_object(s);
      } else if (aeObjectClass[s] == kClassAsteroid) {
        apObjShapeArray[s] = nullptr;
      }
    }
    return;
  }
  SetObjectTypeShape(type, nullptr);
  FreePacketAndClear(&slot->apPackets[1], 0);
  SetObjectTypeAnimTable(type, nullptr);
  FreePacketAndClear(&slot->apPackets[2], 0);
  SetObjectTypeTargetPicture(type, nullptr);
  // Matches by type alone, whatever the class, so no ship slot keeps a pointer to the freed shape.
  for (int16_t s = 0; s < kShipSlotCount; ++s) {
    if (aeObjectTypeList[s] == type) apObjShapeArray[s] = nullptr;
  }
}

// Frees the space buffer first and makes it again last, so its memory is available while shapes
// load. Types that both the old and the new sphere use stay loaded.
void new_sphere_shapes(int16_t navPoint) {
  if (SdlNrvFlightActive() || !IsNavPointIndex(navPoint)) return;
  GetScreenUpdateFlag();
  release_all_capital_ship_shapes();
  const NavPointRecord* record = &aMissionNavPoints[navPoint];
  const int32_t wanted[2] = {GetNavPointField(record, kNpShipType, 0),
                             GetNavPointField(record, kNpShipType, 1)};
  // Only the two sphere slots are given up; slot 0 with the player's type and slot 3 with the
  // missiles are kept. If slots 1 and 2 hold types 4 and 7 and the sphere wants 7 and 9, slot 1 is
  // emptied and, with slot 0 in use, then receives 9.
  for (int16_t r = 1; r <= 2; ++r) {
    ShipResourceSlot* slot = &aObjectResourceSlotsArray[r];
    if (slot->cObjectType != kEmpty && slot->cObjectType != wanted[0] &&
        slot->cObjectType != wanted[1]) {
      free_ship(r);
      slot->cObjectType = kEmpty;
    }
  }
  for (int32_t type : wanted) {
    // Skips numbers outside the type table and types held by any of the four slots. When both
    // wanted types are equal, the second is skipped because the first load has already recorded
    // it.
    if (!IsShipType(type) || SlotHolds(type, 0, 2) || SlotHolds(type, 3, 3)) continue;
    // Takes the lowest empty slot; if there is none, the type stays unloaded.
    for (int16_t r = 0; r < kShipResourceSlotCount; ++r) {
      if (aObjectResourceSlotsArray[r].cObjectType == kEmpty) {
        load_ship(type, r);
        break;
      }
    }
  }
  initialize_view_buffer();
}

void release_slot_shape(int16_t slot) {
  if (!IsShipSlot(slot)) return;
  // A view-frame set taken from a resource slot's preloaded packets belongs to that slot.
  if (!IsPreloaded(apObjShapeArray[slot])) ReleasePacketHandle(apObjShapeArray[slot]);
  apObjShapeArray[slot] = nullptr;
}

void release_all_capital_ship_shapes() {
  for (int16_t s = 0; s < kShipSlotCount; ++s) {
    if (aeObjectClass[s] != kClassCapitalShip) continue;
    release_slot_shape(s);
    // Reset together with the shape, so the recorded view frame never outlives the packet it
    // described.
    asCapitalShipViewFramesTable[s] = -1;
  }
}

void release_capital_ship_shapes(int32_t type) {
  if (!IsCapitalType(type)) return;
  for (int16_t s = kFirstShipSlot; s <= kLastShipSlot; ++s) {
    if (aeObjectClass[s] != kClassCapitalShip || aeObjectTypeList[s] != type) continue;
    release_slot_shape(s);
    asCapitalShipViewFramesTable[s] = -1;
  }
}

void free_all_slots() {
  GetScreenUpdateFlag();
  release_all_capital_ship_shapes();
  // Stops at slot 2, so the missile shapes in slot 3 stay loaded.
  for (int16_t r = 0; r <= 2; ++r) free_ship(r);
  initialize_view_buffer();
}

// Refills slots from the types they still record; slots that already have their packets are passed
// over by load_ship. Unlike free_all_slots, it ends with the space buffer freed.
void load_all_slots() {
  GetScreenUpdateFlag();
  release_all_capital_ship_shapes();
  for (int16_t r = 0; r <= 2; ++r) {
    const uint8_t type = aObjectResourceSlotsArray[r].cObjectType;
    if (type != kEmpty) load_ship(type, r);
  }
}

void remove_nav_point_objects() {
  for (int16_t s = 0; s < kShipSlotCount; ++s) remove_object(s);
}
