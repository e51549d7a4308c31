// Steering: the decision gate with its collision avoidance, target choice, speed control toward
// points, chasing a moving point and formation flying.
#pragma once

#include <cstdint>

#include "game/flight/vector_types.h"

// 0 when the ship makes a decision this frame, 1 when it must not (it is breaking up, avoiding
// a collision, or its decision interval has not run out).
int regulate_turn(int16_t ship);
// One frame of collision avoidance while the ship's alert is in force.
void prevent_collision(int16_t ship);
// A single turn of amount degrees away from where object will be next frame.
void steer_away_from_object(int16_t ship, int16_t object, int32_t amount);
// A random yaw or pitch goal of amount degrees either way; the other goals are kept.
void veer_random(int16_t ship, int32_t amount);
// Picks and stores the ship's target (255 when there is none).
void select_target(int16_t ship);
// out = the ship's position moved by offsets (right, up, forward; whole units) along its own
// right, up and forward vectors.
void offset_location(int16_t ship, const int16_t offsets[3], FixedVector* out);
// Speed control toward a point range whole units away that should be reached at speed (x 256).
void control_speed(int16_t ship, int32_t range, int32_t speed);
// Steering onto point, which moves with leader.
void chase_location(int16_t ship, const FixedVector* point, int16_t leader);
// Flying to formation place point of leader.
void goto_formation(int16_t ship, const FixedVector* point, int16_t leader);
// Keeps the ship on its formation place behind its wing leader.
void maintain_formation(int16_t ship);
// Holds the range of the last facing test at distance whole units from the ship's target.
void chase_speed(int16_t ship, int32_t distance);
