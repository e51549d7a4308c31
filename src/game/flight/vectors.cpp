// Fixed-point vector operations: every component computed alone, products and quotients
// truncated toward zero by the fixed-point primitives.
#include "game/flight/vectors.h"

#include <cstdint>

#include "game/runtime/fixed_math.h"
#include "game/runtime/random.h"

namespace {

// Positions near the ends of the 32-bit range wrap as the game's registers did, without the
// undefined behaviour of a signed overflow.
int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t WrapSubtract(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The largest component bound that shrink_vector leaves alone.
constexpr int32_t kShrinkLimit = 7681;

bool OutsideShrinkLimit(int32_t c) { return c < -kShrinkLimit || c > kShrinkLimit; }

int32_t RandomSignedComponent(int32_t lo, int32_t hi) {
  int32_t value = RandomInRange(lo, hi);
  if (RandomBelowOrEqual(1) != 0) value = WrapSubtract(0, value);
  return static_cast<int32_t>(static_cast<int16_t>(value)) * 256;
}

}  // namespace

void zero_vector(FixedVector* v) { *v = FixedVector{0, 0, 0}; }

int equ_vector(const FixedVector* a, const FixedVector* b) {
  return a->x == b->x && a->y == b->y && a->z == b->z ? 1 : 0;
}

void negate_vector(FixedVector* v) {
  v->x = WrapSubtract(0, v->x);
  v->y = WrapSubtract(0, v->y);
  v->z = WrapSubtract(0, v->z);
}

void AddFixedVectors(const FixedVector* a, const FixedVector* b, FixedVector* out) {
  *out = FixedVector{WrapAdd(a->x, b->x), WrapAdd(a->y, b->y), WrapAdd(a->z, b->z)};
}

void SubtractFixedVectors(const FixedVector* a, const FixedVector* b, FixedVector* out) {
  *out = FixedVector{WrapSubtract(a->x, b->x), WrapSubtract(a->y, b->y), WrapSubtract(a->z, b->z)};
}

void ComputeVectorDelta(const FixedVector* a, const FixedVector* b, FixedVector* out) {
  SubtractFixedVectors(b, a, out);
}

void ScaleFixedVector(const FixedVector* v, int32_t s, FixedVector* out) {
  *out = FixedVector{MultiplyFixed(v->x, s), MultiplyFixed(v->y, s), MultiplyFixed(v->z, s)};
}

void MultiplyFixedVectorByInt(const FixedVector* v, int32_t n, FixedVector* out) {
  const uint32_t k = static_cast<uint32_t>(n);
  *out = FixedVector{static_cast<int32_t>(static_cast<uint32_t>(v->x) * k),
                     static_cast<int32_t>(static_cast<uint32_t>(v->y) * k),
                     static_cast<int32_t>(static_cast<uint32_t>(v->z) * k)};
}

void divide_vector(const FixedVector* v, int32_t s, FixedVector* out) {
  *out = FixedVector{DivideFixed(v->x, s), DivideFixed(v->y, s), DivideFixed(v->z, s)};
}

// The quotient by a zero length would return the components unchanged, so a zero vector is
// recognised here rather than left to the divisor rule.
int NormalizeFixedVector(FixedVector* v) {
  const int32_t length = Vector_magnitude(v);
  if (length == 0) return 0;
  divide_vector(v, length, v);
  return 1;
}

void NormalizeAndScaleVector(FixedVector* v, int32_t s) {
  NormalizeFixedVector(v);
  ScaleFixedVector(v, s, v);
}

void SetVectorFixedPoint(FixedVector* v, int32_t n) {
  NormalizeAndScaleVector(v, static_cast<int32_t>(static_cast<uint32_t>(n) * 256u));
}

int32_t dot_product(const FixedVector* a, const FixedVector* b) {
  return WrapAdd(WrapAdd(MultiplyFixed(a->x, b->x), MultiplyFixed(a->y, b->y)),
                 MultiplyFixed(a->z, b->z));
}

void vector_cross_product(const FixedVector* a, const FixedVector* b, FixedVector* out) {
  const FixedVector result{WrapSubtract(MultiplyFixed(a->y, b->z), MultiplyFixed(a->z, b->y)),
                           WrapSubtract(MultiplyFixed(a->z, b->x), MultiplyFixed(a->x, b->z)),
                           WrapSubtract(MultiplyFixed(a->x, b->y), MultiplyFixed(a->y, b->x))};
  *out = result;
}

// The callers' vectors are not normalised in place: only the directions are compared.
int32_t vector_angle(const FixedVector* a, const FixedVector* b) {
  FixedVector unitA = *a;
  FixedVector unitB = *b;
  NormalizeFixedVector(&unitA);
  NormalizeFixedVector(&unitB);
  return dot_product(&unitA, &unitB) * 100 / 256;
}

int32_t vector_length_in_dir(const FixedVector* v, const FixedVector* d) {
  FixedVector unit = *v;
  const int32_t length = Vector_magnitude(v);
  NormalizeFixedVector(&unit);
  return MultiplyFixed(length, dot_product(&unit, d));
}

void vector_component_in_dir(const FixedVector* v, const FixedVector* d, FixedVector* out) {
  const int32_t length = vector_length_in_dir(v, d);
  ScaleFixedVector(d, length, out);
}

void shrink_vector(FixedVector* v) {
  bool again = false;
  do {
    again = OutsideShrinkLimit(v->x) || OutsideShrinkLimit(v->y) || OutsideShrinkLimit(v->z);
    v->x /= 2;
    v->y /= 2;
    v->z /= 2;
  } while (again);
}

// A length beyond 32 bits comes back from the magnitude as the most negative value; such a
// vector is out of every range.
int IsVectorWithinRange(const FixedVector* v, int32_t r) {
  const int64_t limit = (r < 0 ? -static_cast<int64_t>(r) : static_cast<int64_t>(r)) * 256;
  const int32_t length = Vector_magnitude(v);
  return length >= 0 && length <= limit ? 1 : 0;
}

int16_t FixedToShortSaturating(int32_t x) {
  if (x < -kSaturatedShortLimit) return -32767;
  if (x > kSaturatedShortLimit) return 32767;
  return static_cast<int16_t>(x >> 8);
}

void MakeRandomVectorFixed(int32_t lo, int32_t hi, FixedVector* out) {
  out->x = RandomSignedComponent(lo, hi);
  out->y = RandomSignedComponent(lo, hi);
  out->z = RandomSignedComponent(lo, hi);
}

void FillFixedVectorWithRandomComponents(int32_t n, FixedVector* out) {
  MakeRandomVectorFixed(0, n, out);
}

// Straight up or down the planar length is 0, and the quotient rule turns 0 / 0 into 0: such
// a direction reads as 90 degrees to the right, as it always did.
void rectangular_to_spherical(const FixedVector* v, SphericalPosition* out) {
  const int32_t range = Vector_magnitude(v);
  out->nRange = range;
  if (range == 0) return;
  int32_t horizontal = ArcCos(DivideFixed(v->z, PlanarMagnitude(v->x, v->z)));
  if (v->x < 0) horizontal = -horizontal;
  out->sHorizontalAngle = static_cast<int16_t>(horizontal);
  out->sVerticalAngle = static_cast<int16_t>(ArcCos(DivideFixed(v->y, range)) - 90);
}

int32_t MinInt(int32_t a, int32_t b) { return a < b ? a : b; }

int32_t MaxInt(int32_t a, int32_t b) { return a > b ? a : b; }

int32_t AbsInt(int32_t x) { return x < 0 ? WrapSubtract(0, x) : x; }

int32_t SignFixed(int32_t x) {
  if (x < 0) return -256;
  return x > 0 ? 256 : 0;
}
