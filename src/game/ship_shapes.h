// Ship shapes, common 3-D resources and the backdrop, as the world's start and end use them.
#pragma once

#include <cstdint>

constexpr int kShipResourceSlotCount = 4;

// Packets of one ship type: 0 the player's type, 1-2 the sphere's, 3 the missiles'.
struct ShipResourceSlot {
  uint8_t cObjectType;  // 255 = empty
  void* apPackets[3];
};

extern ShipResourceSlot aObjectResourceSlotsArray[kShipResourceSlotCount];

// Builds the backdrop of constellation n.
void init_constellation(int16_t constellation);
// Releases the backdrop shape and its objects.
void free_constellation();
// Loads the shapes every flight needs; releases them with the mission packets.
void load_common_Kelvra_objects();
void free_Kelvra_objects();
// Releases the shape packet that a capital ship in slot 0-9 loaded for itself.
void release_slot_shape(int16_t slot);
