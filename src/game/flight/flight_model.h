// The flight model: top speed, fuel, set speed, turning toward goals, lost control, forces, thrust.
#pragma once

#include <cstdint>

#include "game/flight/vector_types.h"

// The velocity change thrust gave the player in its last thrusting frame (read by the cockpit).
extern FixedVector vPlayerAccel;

// Puts the flight model's own global back to its program-start state.
void ResetFlightModel();

// The type's top speed with the ace bonus, whole units.
int16_t get_ship_max_velocity(int16_t s);
// Top speed from fuel, drive damage and type; clamps the set speed when it changed.
void recalc_max_velocity(int16_t s);
void damage_ion_drive(int16_t s, int32_t delta, int32_t limit);
void drain_fuel(int16_t s, int32_t n);
// The type's acceleration with the pilot bonuses, x 256 per frame.
int32_t GetShipAccelerationRate(int16_t s);
// Set speed += delta, held within 0..top speed x 256.
void celerate(int16_t s, int32_t delta);
// Set speed one acceleration step toward target (x 256).
void approach_speed(int16_t s, int32_t target);
void steady_object(int16_t s);
void fix_velocity(int16_t s);
// Length of the velocity in whole units, held at 32767.
int16_t real_velocity(int16_t s);
// The rate one degree toward zero.
int16_t ClampVectorTo30(int16_t rate);
// Applies the three rotation rates, each decaying by a degree.
void rotate_object(int16_t s);
void rotate_object_to_goal(int16_t s);
void match_rotation_goal(int16_t* rate, int16_t* goal, int32_t total, int32_t turn);
void check_for_lost_control(int16_t s);
// velocity += f / mass in world axes, without spin.
void apply_force_to_objects_center(const FixedVector* f, int16_t s);
// Impulse b at direction a from the centre: spin and velocity change.
void apply_force_to_object(const FixedVector* a, const FixedVector* b, int16_t s);
// The same spin, about 18 times harder, without the velocity change.
void rotational_acceleration(const FixedVector* a, const FixedVector* b, int16_t s);
// Thrust toward forward x set speed (classes 11-13), then position += velocity.
void accelerate_and_move_object(int16_t s);
