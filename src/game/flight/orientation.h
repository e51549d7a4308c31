// Orientation frames of the object slots: rotations, re-orthonormalisation, pointing, offsets.
#pragma once

#include <cstdint>

#include "game/flight/vector_types.h"

// Identity frame; the slot's three rotation rates become 0.
void init_ijk(int16_t slot);
void copy_frame(int16_t from, int16_t to);
// Elementary rotations of two frame vectors by d whole degrees.
void rotate_about_i(int32_t d, FixedVector* u, FixedVector* v);
void rotate_about_j(int32_t d, FixedVector* u, FixedVector* v);
void rotate_about_k(int32_t d, FixedVector* u, FixedVector* v);
// Positive pitch turns the nose up, positive yaw toward -i (left); each re-orthonormalises.
void alter_pitch(int32_t d, int16_t slot);
void alter_yaw(int32_t d, int16_t slot);
void alter_roll(int32_t d, int16_t slot);
// Rebuilds an orthonormal frame with k as the master axis.
void fix_objects_ijk(int16_t slot);
// v expressed in the slot's frame: (v.i, v.j, v.k).
void transform_to_objects_frame(const FixedVector* v, FixedVector* out, int16_t slot);
// The slot looks at world point p, keeping its up direction as far as possible.
void point_at(int16_t slot, const FixedVector* p);
// The eye (slot 61) looks at the position of slot.
void look_at(int16_t slot);
// out += unit(dir) x n whole world units; nothing for n = 0.
void position_relative(FixedVector* out, const FixedVector* dir, int32_t n);
// out = position of slot moved r along i, u along j and f along k (whole units).
void position_relative_ijk(FixedVector* out, int16_t slot, int32_t r, int32_t u, int32_t f);
