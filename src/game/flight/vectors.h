// Fixed-point vector operations of the flight world, with the game's exact truncations.
#pragma once

#include <cstdint>

#include "game/flight/vector_types.h"

// A direction and range: range in world units x 256, angles in whole degrees. Horizontal 0 is
// ahead, positive to the right, up to +-180 behind; vertical is the negated elevation.
struct SphericalPosition {
  int32_t nRange;
  int16_t sHorizontalAngle;
  int16_t sVerticalAngle;
};

// The largest whole-unit value a fixed-point length keeps when it is saturated to int16.
constexpr int32_t kSaturatedShortLimit = 8388352;  // 32767 x 256

void zero_vector(FixedVector* v);
int equ_vector(const FixedVector* a, const FixedVector* b);
void negate_vector(FixedVector* v);
void AddFixedVectors(const FixedVector* a, const FixedVector* b, FixedVector* out);
void SubtractFixedVectors(const FixedVector* a, const FixedVector* b, FixedVector* out);  // a - b
void ComputeVectorDelta(const FixedVector* a, const FixedVector* b, FixedVector* out);    // b - a
void ScaleFixedVector(const FixedVector* v, int32_t s, FixedVector* out);
// Each component times the whole number n, wrapping at 32 bits as the game's registers did.
void MultiplyFixedVectorByInt(const FixedVector* v, int32_t n, FixedVector* out);
void divide_vector(const FixedVector* v, int32_t s, FixedVector* out);
// Normalises to length 256: 0 for a zero vector (left as it is), else 1.
int NormalizeFixedVector(FixedVector* v);
void NormalizeAndScaleVector(FixedVector* v, int32_t s);
// v gets the length of n whole world units.
void SetVectorFixedPoint(FixedVector* v, int32_t n);
int32_t dot_product(const FixedVector* a, const FixedVector* b);
void vector_cross_product(const FixedVector* a, const FixedVector* b, FixedVector* out);
// -100 (opposite) .. 100 (same direction) for the directions of a and b.
int32_t vector_angle(const FixedVector* a, const FixedVector* b);
// The signed length of v along the unit vector d.
int32_t vector_length_in_dir(const FixedVector* v, const FixedVector* d);
// The projection of v on the unit vector d.
void vector_component_in_dir(const FixedVector* v, const FixedVector* d, FixedVector* out);
// Halves v at least once, and again while a component lay outside -7681..7681.
void shrink_vector(FixedVector* v);
// 1 when the length of v is at most abs(r) whole units.
int IsVectorWithinRange(const FixedVector* v, int32_t r);
// x / 256 as int16, held at -32767 and 32767 beyond kSaturatedShortLimit.
int16_t FixedToShortSaturating(int32_t x);
// Each component a random whole number lo..hi with a random sign, as int16, x 256.
void MakeRandomVectorFixed(int32_t lo, int32_t hi, FixedVector* out);
void FillFixedVectorWithRandomComponents(int32_t n, FixedVector* out);
// A zero vector writes range 0 and leaves both angles as they were.
void rectangular_to_spherical(const FixedVector* v, SphericalPosition* out);

int32_t MinInt(int32_t a, int32_t b);
int32_t MaxInt(int32_t a, int32_t b);
int32_t AbsInt(int32_t x);
// -256, 0 or 256.
int32_t SignFixed(int32_t x);
