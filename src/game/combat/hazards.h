// Hazard fields: the declared asteroid and mine fields of a mission, the one the player is in,
// and the asteroids and mines created on the fly ahead of the player and retired behind.
#pragma once

#include <cstdint>

#include "game/flight/vector_types.h"

constexpr int kHazardFieldLimit = 7;
constexpr int32_t kHazardKindAsteroids = 22;  // any other kind (in practice 23) is a minefield
constexpr int kHazardCockpitViews = 4;        // cockpit views 0-3 have their own aiming figures
constexpr int32_t kHazardPlacementDistance = 3050;  // whole units ahead of the player
constexpr int32_t kHazardKeepDistance = 4300;       // on screen, and the field's margin
constexpr int32_t kHazardFastKeepDistance = 3100;   // off screen at 20 units per frame and more

// One declared field (22 bytes in the game's data).
struct HazardField {
  int32_t eKind;         // 22 asteroids, else mines
  FixedVector vCentre;   // world units x 256
  int16_t sRadius;       // whole units
  int16_t sRadiusCopy;   // a second copy, not read
  int16_t sObjectCount;  // from the mission data, not read
};

extern HazardField aHazardFields[kHazardFieldLimit];  // in declaration order
extern int16_t nCurrentHazardFieldTotal;              // declared fields 0..7
extern HazardField* pActiveHazardField;               // the field the player is in, null none
extern int16_t nActiveHazards;         // hazard objects created and not yet retired, >= 0
extern int16_t nHazardReferenceSpeed;  // the player's speed this frame, whole units
// The open pitch interval (degrees) in which a new hazard counts as in view, by cockpit view.
extern const int8_t acHazardPitchRange[kHazardCockpitViews][2];
// Frames ahead at which an in-view asteroid is aimed, by cockpit view (65 for other views).
extern const int8_t acHazardTravelTimeByView[kHazardCockpitViews];

// Back to the program-start state (the hazard objects' slots belong to the world).
void ResetHazards();

// Declares a field of kind (object type 22 asteroids, 23 mines); ignored when 7 are declared.
void add_hazard_field(int32_t kind, const FixedVector* centre, int32_t radius, int32_t count);
// Enters or leaves a field.
void check_hazards();
// Makes declared field index active and seeds it with three hazards.
void start_hazard_field(int16_t index);
// Retires every hazard object and clears the active field.
void remove_all_hazards();
// Frees a dust slot (class 4) so that a hazard can take it.
void extra_hazard(int16_t slot);
// Per drawn frame while a field is active: retires far hazards and creates new ones.
void update_hazards();

// The steps of the upkeep, each on its own.
void manage_hazard(int16_t slot, int16_t entry);
void approach(int16_t slot);
// A spot ahead of the player inside the active field: 1 with out and inView set, else 0.
int try_far_spot(FixedVector* out, int* inView);
void init_hazard(int16_t slot, const FixedVector* position, int inView);
// One shard flying off a hit asteroid along direction.
void make_shard(int16_t asteroid, const FixedVector* direction);
// Non-zero when the object is on screen and its sprite meets the space view.
int easy2see(int16_t slot);
