// Orientation frames: the three rotations, the re-orthonormalisation that follows each of them
// (whose order decides the drift the game has always had), and placements along a frame.
#include "game/flight/orientation.h"

#include <cstdint>

#include "game/flight/object_world.h"
#include "game/flight/vectors.h"
#include "game/runtime/fixed_math.h"

namespace {

int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t WrapSubtract(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// u' = u cos - v sin, v' = u sin + v cos, per component.
void RotatePair(int32_t d, FixedVector* u, FixedVector* v) {
  const int32_t c = CosFixed(d);
  const int32_t s = SinFixed(d);
  const FixedVector oldU = *u;
  const FixedVector oldV = *v;
  u->x = WrapSubtract(MultiplyFixed(oldU.x, c), MultiplyFixed(oldV.x, s));
  u->y = WrapSubtract(MultiplyFixed(oldU.y, c), MultiplyFixed(oldV.y, s));
  u->z = WrapSubtract(MultiplyFixed(oldU.z, c), MultiplyFixed(oldV.z, s));
  v->x = WrapAdd(MultiplyFixed(oldU.x, s), MultiplyFixed(oldV.x, c));
  v->y = WrapAdd(MultiplyFixed(oldU.y, s), MultiplyFixed(oldV.y, c));
  v->z = WrapAdd(MultiplyFixed(oldU.z, s), MultiplyFixed(oldV.z, c));
}

}  // namespace

void init_ijk(int16_t slot) {
  aShipRightVector[slot] = FixedVector{256, 0, 0};
  aShipUpVector[slot] = FixedVector{0, 256, 0};
  aShipFwdVec[slot] = FixedVector{0, 0, 256};
  anObjPitchRot[slot] = 0;
  anObjectYawRotation[slot] = 0;
  anObjectRollRotationList[slot] = 0;
}

void copy_frame(int16_t from, int16_t to) {
  aShipRightVector[to] = aShipRightVector[from];
  aShipUpVector[to] = aShipUpVector[from];
  aShipFwdVec[to] = aShipFwdVec[from];
}

void rotate_about_i(int32_t d, FixedVector* u, FixedVector* v) { RotatePair(d, u, v); }

// u' = u cos + v sin, v' = v cos - u sin: the same turn with the opposite sense of sin.
void rotate_about_j(int32_t d, FixedVector* u, FixedVector* v) {
  const int32_t c = CosFixed(d);
  const int32_t s = SinFixed(d);
  const FixedVector oldU = *u;
  const FixedVector oldV = *v;
  u->x = WrapAdd(MultiplyFixed(oldU.x, c), MultiplyFixed(oldV.x, s));
  u->y = WrapAdd(MultiplyFixed(oldU.y, c), MultiplyFixed(oldV.y, s));
  u->z = WrapAdd(MultiplyFixed(oldU.z, c), MultiplyFixed(oldV.z, s));
  v->x = WrapSubtract(MultiplyFixed(oldV.x, c), MultiplyFixed(oldU.x, s));
  v->y = WrapSubtract(MultiplyFixed(oldV.y, c), MultiplyFixed(oldU.y, s));
  v->z = WrapSubtract(MultiplyFixed(oldV.z, c), MultiplyFixed(oldU.z, s));
}

void rotate_about_k(int32_t d, FixedVector* u, FixedVector* v) { RotatePair(d, u, v); }

void alter_pitch(int32_t d, int16_t slot) {
  rotate_about_i(d, &aShipUpVector[slot], &aShipFwdVec[slot]);
  fix_objects_ijk(slot);
}

void alter_yaw(int32_t d, int16_t slot) {
  rotate_about_j(d, &aShipRightVector[slot], &aShipFwdVec[slot]);
  fix_objects_ijk(slot);
}

void alter_roll(int32_t d, int16_t slot) {
  rotate_about_k(d, &aShipRightVector[slot], &aShipUpVector[slot]);
  fix_objects_ijk(slot);
}

// i is built from the old j, and j from the new i before it is normalised: the order is kept
// so that frames drift exactly as they always did.
void fix_objects_ijk(int16_t slot) {
  vector_cross_product(&aShipUpVector[slot], &aShipFwdVec[slot], &aShipRightVector[slot]);
  vector_cross_product(&aShipFwdVec[slot], &aShipRightVector[slot], &aShipUpVector[slot]);
  NormalizeFixedVector(&aShipRightVector[slot]);
  NormalizeFixedVector(&aShipUpVector[slot]);
  NormalizeFixedVector(&aShipFwdVec[slot]);
}

void transform_to_objects_frame(const FixedVector* v, FixedVector* out, int16_t slot) {
  const FixedVector result{dot_product(v, &aShipRightVector[slot]),
                           dot_product(v, &aShipUpVector[slot]),
                           dot_product(v, &aShipFwdVec[slot])};
  *out = result;
}

// A point on (or within 1/128 unit of) the object's own position has no direction: the
// halving leaves a zero forward vector, from which the re-orthonormalisation would build a
// zero frame that no later rotation can repair. The frame is then kept as it is.
void point_at(int16_t slot, const FixedVector* p) {
  FixedVector forward;
  SubtractFixedVectors(p, &aShipPositionsArray[slot], &forward);
  shrink_vector(&forward);
  if (forward.x == 0 && forward.y == 0 && forward.z == 0) return;
  aShipFwdVec[slot] = forward;
  fix_objects_ijk(slot);
}

void look_at(int16_t slot) {
  const FixedVector target = aShipPositionsArray[slot];
  point_at(kEyeSlot, &target);
}

void position_relative(FixedVector* out, const FixedVector* dir, int32_t n) {
  if (n == 0) return;
  FixedVector step = *dir;
  SetVectorFixedPoint(&step, n);
  AddFixedVectors(out, &step, out);
}

void position_relative_ijk(FixedVector* out, int16_t slot, int32_t r, int32_t u, int32_t f) {
  const FixedVector right = aShipRightVector[slot];
  const FixedVector up = aShipUpVector[slot];
  const FixedVector forward = aShipFwdVec[slot];
  *out = aShipPositionsArray[slot];
  position_relative(out, &right, r);
  position_relative(out, &up, u);
  position_relative(out, &forward, f);
}
