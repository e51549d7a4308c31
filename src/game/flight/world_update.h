// The world update: house-keeping of lifetimes and countdowns, the walk over the object slots
// with AI, animation, collisions, turning and movement, the animation interpreter, asteroid
// hits and the jumps of ships leaving and arriving.
#pragma once

#include <cstdint>

// Raised by 4 for each shot that hits the ship, per ship slot; the AI reads it.
extern uint8_t acShipAiCooldowns[10];
// Set when a jump blanks the space view; nothing in this system reads it.
extern int32_t bViewportDirty;

void ResetWorldUpdate();

// Lifetimes and countdowns of slots 0-60, jump completion and landing.
void house_keep_objects();
// AI, animation, collision, turning, movement and upkeep of slots 0-60.
void update_objects_in_space();
// The per-frame animation of one object.
void animate_object(int16_t slot);
// One tick of the slot's animation table; it may remove the object.
void animate_shape(int16_t slot);
// The collision response of one object.
void object_collision(int16_t slot);
// An asteroid is hit: odds 3 for a shot, 0 for another asteroid.
void hit_asteroid(int16_t asteroid, int32_t odds);
// The ship jumps out.
void warp(int16_t ship);
// The jump flash of an arriving ship.
void unwarp(int16_t ship);
// A ship arrives from a jump at the current nav point.
void arrive_from_warp(int16_t ship);
