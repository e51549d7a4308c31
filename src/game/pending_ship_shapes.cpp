// Stand-in for ship shapes and the backdrop until they are built: nothing is loaded, so
// nothing is released.
#include <cstdint>

#include "game/ship_shapes.h"

ShipResourceSlot aObjectResourceSlotsArray[kShipResourceSlotCount] = {
    {255, {nullptr, nullptr, nullptr}},
    {255, {nullptr, nullptr, nullptr}},
    {255, {nullptr, nullptr, nullptr}},
    {255, {nullptr, nullptr, nullptr}}};

void init_constellation(int16_t) {}
void free_constellation() {}
void load_common_Kelvra_objects() {}
void free_Kelvra_objects() {}
void release_slot_shape(int16_t) {}
