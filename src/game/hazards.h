// Hazard fields (asteroids and mines around the player) as mission set-up, the world update
// and the star field use them.
#pragma once

#include <cstdint>

#include "game/vector_types.h"

struct HazardField;

constexpr int kHazardFieldLimit = 7;

extern int16_t nCurrentHazardFieldTotal;  // declared fields 0..7
extern HazardField* pActiveHazardField;   // the field the player is in, null none

// Declares a field of kind (object type 22 asteroids, 23 mines); ignored when 7 are declared.
void add_hazard_field(int32_t kind, const FixedVector* centre, int32_t radius, int32_t count);
// Retires every hazard object and clears the active field.
void remove_all_hazards();
// Enters or leaves a field.
void check_hazards();
// Frees a dust slot (class 4) so that a hazard can take it.
void extra_hazard(int16_t slot);
// Keeps the active field's objects around the player.
void update_hazards();
// One shard flying off a hit asteroid along direction.
void make_shard(int16_t asteroid, const FixedVector* direction);
// Non-zero when the object is on screen and its sprite meets the space view.
int easy2see(int16_t slot);
