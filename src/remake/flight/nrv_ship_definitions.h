// The remake's own ship, weapon and effect definitions, which take the place of the shared
// object-type table while the remake runs.
#pragma once

#include <cstdint>

#include "game/flight/object_types.h"

constexpr int kNrvShipTypes = 22;  // ship types 0-21

// The 83 records the remake flies with: the ship rows' fuel is 0 and their mounts empty (the
// three tables below fill them in when the table is installed).
extern ObjectTypeRecord nrvObjectDefinitions[kObjectTypeCount];
// Fuel of ship types 0-21.
extern const int32_t nrvShipFuel[kNrvShipTypes];
// Mounts in use of ship types 0-21 and the mounts themselves (the rest zero).
extern const uint8_t nrvWeaponCounts[kNrvShipTypes];
extern const WeaponMount nrvWeaponLoadouts[kNrvShipTypes][kWeaponMountCount];

// Builds nrvObjectDefinitions (once) and replaces aObjectTypeData with it, then writes the
// fuel, weapon count and mounts of ship types 0-21 from the tables above. The caller keeps a
// copy of the table it replaces.
void NrvInstallObjectDefinitions();
