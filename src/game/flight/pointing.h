// Distances, facing, rotation goals and the collision test between objects.
#pragma once

#include <cstdint>

#include "game/flight/vector_types.h"

// Answers of the last question, read by the caller right after it asks.
extern FixedVector vToTgt;  // from the asking object to the point or object asked about
extern FixedVector vNormalizedToTarget;  // that vector at length 256 (after an object test: back)
extern int16_t nTgtRange;                // range in whole units less radii
extern int16_t nFacingToTargetValue;     // -100 away .. 100 dead ahead: the asker toward the target
extern int16_t nTargetFacingValue;       // the same for the target back toward the asker
extern FixedVector vCollisionDelta;      // from the object tested to the one it touches

// Puts the answer globals back to their program-start state (all zero).
void ResetPointingResults();

// Whole world units, held at 32767.
int16_t distance_between_points(const FixedVector* a, const FixedVector* b);
// Length of p - position of s, less the radius of s; leaves vToTgt.
int16_t distance_from_point(int16_t s, const FixedVector* p);
// Length from a to b less both radii; leaves vToTgt.
int16_t distance_from_object(int16_t a, int16_t b);
// 1 when the length of b - a is at most abs(r) whole units.
int IsPointWithinRange(const FixedVector* a, const FixedVector* b, int32_t r);

void get_facing_range_from_point(int16_t s, const FixedVector* p);
void get_facing_range_from_object(int16_t s, int16_t t);
void ship_vs_ship(int16_t s, int16_t t);
void ship_vs_point(int16_t s, const FixedVector* p);
// nFacingToTargetValue alone, for point p; also returned.
int16_t facing_to_object(int16_t s, const FixedVector* p);
// The roll in degrees (-180..180) that brings a's up vector onto b's.
int32_t match_roll_orientation(int16_t a, int16_t b);

// Writes yaw_out and pitch_out for aiming ship s along v in pointing mode mode, with an aim
// tolerance in degrees: 0, or 1 for a zero direction (goals unchanged).
int set_ship_rotation_goals(int16_t s, int32_t tolerance, const FixedVector* v, int32_t mode,
                            int16_t* yaw_out, int16_t* pitch_out);
// The pointing orders: each sets the ship's yaw and pitch goals; 0, or 1 for a zero direction.
int point_ship(int16_t s, int32_t tolerance, const FixedVector* v);
int point_ship_at_point(int16_t s, const FixedVector* p);
int point_ship_at_object(int16_t s, int16_t t);
int point_capital_ship_at_object(int16_t s, int16_t t);
int point_ship_behind_object(int16_t s, int16_t t);
int point_ship_below_object(int16_t s, int16_t t);
int point_perpendicular_to_point(int16_t s, const FixedVector* p);
int point_perpendicular(int16_t s, int16_t t);
// Along t's forward vector; t = -1 does nothing (1).
int point_parallel(int16_t s, int16_t t);

// The lowest slot 0-60 other than s, of class above 7, that touches s; -1 when none.
int16_t check_for_collision(int16_t s);
