// Ship shapes in their four resource slots, the common 3-D resources of every flight and the
// mission's backdrop of planets and nebulae.
#pragma once

#include <cstdint>

#include "game/runtime/packet_load.h"

constexpr int kShipResourceSlotCount = 4;
constexpr int kBackdropObjectCount = 4;
constexpr int32_t kShipFileBase = 22;      // the packet file of object type t is t + 22
constexpr int16_t kCommonShapesFile = 3;   // the asteroid field's and the common shapes
constexpr int16_t kBackdropFile = 12;      // the backdrop shape and the planets below 12
constexpr int32_t kBackdropDefinitionBytes = 32;  // four entries of four int16 per backdrop
constexpr uint32_t kShapeLoadFlags = kLoadFlagQuiet;

// Packets of one ship type: 0 the player's type, 1-2 the sphere's, 3 the missiles'.
struct ShipResourceSlot {
  uint8_t cObjectType;  // 255 = empty
  void* apPackets[3];   // shape, animation and exhaust table, target picture
};

extern ShipResourceSlot aObjectResourceSlotsArray[kShipResourceSlotCount];
extern int16_t bCurrentExpandedMemoryAvail;  // 1: capital ships' view frames are preloaded
extern int32_t nMemoryConfig;                // 0-2; 2 loads all optional graphics
extern uint8_t cCurrentObjResourceLogicalFile;  // the ship packet file being loaded
// The shapes every flight needs, and the mission's own list (ended by a null target).
extern PacketResourceDescriptor aCommonKelvraResources[];
extern PacketResourceDescriptor aMissionResourceDescriptors[];
// The campaign's backdrop definitions (per backdrop four entries of shape, yaw, pitch, roll as
// int16; shape -1 none), the backdrop shape and the slots of the backdrop objects.
extern void* pConstellationDefinitionsPtr;
extern void* pCurrentConstellationShape;
extern int16_t asConstellationObjectIndices[kBackdropObjectCount];

// Releases what is loaded and puts the slots back to the program-start state.
void ResetShipShapes();

void load_ship(int32_t type, int16_t slot);
void free_ship(int16_t slot);
void new_sphere_shapes(int16_t navPoint);
void release_all_capital_ship_shapes();
void release_capital_ship_shapes(int32_t type);
void free_all_slots();
void load_all_slots();
void remove_nav_point_objects();
// Releases the shape packet that a capital ship in slot 0-9 loaded for itself.
void release_slot_shape(int16_t slot);

void load_common_Kelvra_objects();
void free_Kelvra_objects();

// Builds the backdrop of backdrop number n (the series).
void init_constellation(int16_t constellation);
void InitializeConstellationObject(const uint8_t* definition, int16_t slot);
void free_constellation();
