// Filling object slots from object types, and taking weapon mounts out of a ship's loadout.
#pragma once

#include <cstdint>

// Fills slot as a fresh object of type owned by owner (a slot, or 255 / -1 for none); also
// turns an existing object into another type in place.
void set_objects_data(int16_t slot, int32_t type, int16_t owner);
// A free slot 10-60 filled from type with zero position and velocity, or -1. A player's object
// may take over a star-field dust slot when none is free.
int16_t new_object(int32_t type, int16_t owner);
// The same for slots 1-9, with no side yet (2); -1 when they are full.
int16_t initialize_ship(int32_t type, int16_t owner);
// Removes mount from the ship's loadout; 0.
int16_t remove_weapon(int16_t ship, int16_t mount);
