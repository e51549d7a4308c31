// The geometric questions the AI, the weapons, the camera and the cockpit ask about objects.
#include "game/flight/pointing.h"

#include <cstdint>

#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/vectors.h"
#include "game/runtime/fixed_math.h"

// Measures ranges, facings and collisions between slots and points, and works out the turn a ship
// needs. Several range and facing functions leave their results in the globals below, and the next
// such call overwrites them, so they must be read at once. The pointing functions build a
// direction and pass it through point_ship to set_ship_rotation_goals, which writes the slot's yaw
// and pitch goals. They return 0 on success and 1, with the goals unchanged, when there is no
// direction.
FixedVector vToTgt;
FixedVector vNormalizedToTarget;
int16_t nTgtRange = 0;
int16_t nFacingToTargetValue = 0;
int16_t nTargetFacingValue = 0;
FixedVector vCollisionDelta;

namespace {

// A length beyond 32 bits comes back from the magnitude as the most negative value; it is as
// far as anything can be.
int16_t WholeUnitLength(const FixedVector* v) {
  const int32_t length = Vector_magnitude(v);
  if (length < 0) return 32767;
  return FixedToShortSaturating(length);
}

// dot x 100 / 256 rounded down, not toward zero: a facing just behind reads -1, not 0.
int16_t FacingValue(const FixedVector* unit, const FixedVector* forward) {
  // Widened to 64 bits before the multiplication so it cannot overflow. A dot product of 256,
  // straight ahead, gives 100, and one of -1 gives -1.
  const int64_t scaled = static_cast<int64_t>(dot_product(unit, forward)) * 100;
  return static_cast<int16_t>(scaled >= 0 ? scaled / 256 : -((-scaled + 255) / 256));
}

int32_t TowardZeroBy(int32_t angle, int32_t tolerance) {
  return angle > 0 ? angle - tolerance : angle + tolerance;
}

int16_t WrapGoal(int32_t angle) {
  // The remainder keeps its sign, so both sides need a correction: 270 becomes -90 and -200
  // becomes 160, while 180 and -180 stay.
  int32_t r = angle % 360;
  if (r < -180) r += 360;
  if (r > 180) r -= 360;
  return static_cast<int16_t>(r);
}

int PointAlong(int16_t s, const FixedVector* v) { return point_ship(s, 0, v); }

int PointAtPoint(int16_t s, const FixedVector* p) {
  FixedVector direction;
  SubtractFixedVectors(p, &aShipPositionsArray[s], &direction);
  return PointAlong(s, &direction);
}

// Moves the yaw goal 90 degrees through zero, so the target ends up abeam: 30 becomes -60, -30
// becomes 60 and 0 becomes -90. Pitch keeps its goal.
void TurnAbeam(int16_t s) {
  anYawTarget[s] =
      static_cast<int16_t>(anYawTarget[s] < 0 ? anYawTarget[s] + 90 : anYawTarget[s] - 90);
}

}  // namespace

void ResetPointingResults() {
  vToTgt = FixedVector{0, 0, 0};
  vNormalizedToTarget = FixedVector{0, 0, 0};
  nTgtRange = 0;
  nFacingToTargetValue = 0;
  nTargetFacingValue = 0;
  vCollisionDelta = FixedVector{0, 0, 0};
}

int16_t distance_between_points(const FixedVector* a, const FixedVector* b) {
  FixedVector delta;
  ComputeVectorDelta(a, b, &delta);
  return WholeUnitLength(&delta);
}

int16_t distance_from_point(int16_t s, const FixedVector* p) {
  SubtractFixedVectors(p, &aShipPositionsArray[s], &vToTgt);
  // Measured from the ship's surface, so a point inside its radius gives a negative range.
  return static_cast<int16_t>(WholeUnitLength(&vToTgt) - asObjectCollisionRadius[s]);
}

int16_t distance_from_object(int16_t a, int16_t b) {
  SubtractFixedVectors(&aShipPositionsArray[b], &aShipPositionsArray[a], &vToTgt);
  return static_cast<int16_t>(WholeUnitLength(&vToTgt) - asObjectCollisionRadius[a] -
                              asObjectCollisionRadius[b]);
}

int IsPointWithinRange(const FixedVector* a, const FixedVector* b, int32_t r) {
  FixedVector delta;
  ComputeVectorDelta(a, b, &delta);
  return IsVectorWithinRange(&delta, r);
}

// Twice the asker's radius comes off the range here, once in distance_from_point: the game's
// ranges for facing tests were always measured so.
void get_facing_range_from_point(int16_t s, const FixedVector* p) {
  SubtractFixedVectors(p, &aShipPositionsArray[s], &vToTgt);
  nTgtRange = static_cast<int16_t>(WholeUnitLength(&vToTgt) - 2 * asObjectCollisionRadius[s]);
  // vToTgt keeps its full length; only this copy is normalised for the facing.
  vNormalizedToTarget = vToTgt;
  NormalizeFixedVector(&vNormalizedToTarget);
  nFacingToTargetValue = FacingValue(&vNormalizedToTarget, &aShipFwdVec[s]);
}

void get_facing_range_from_object(int16_t s, int16_t t) {
  const FixedVector target = aShipPositionsArray[t];
  get_facing_range_from_point(s, &target);
  // At a distance of 1000 with radii 50 for s and 30 for t, the range is 1000 - 100 - 30 = 870.
  nTgtRange = static_cast<int16_t>(nTgtRange - asObjectCollisionRadius[t]);
  // Turned round to test how t faces s. It stays that way, so afterwards the global points from t
  // to s.
  negate_vector(&vNormalizedToTarget);
  nTargetFacingValue = FacingValue(&vNormalizedToTarget, &aShipFwdVec[t]);
}

void ship_vs_ship(int16_t s, int16_t t) { get_facing_range_from_object(s, t); }

void ship_vs_point(int16_t s, const FixedVector* p) { get_facing_range_from_point(s, p); }

// Updates only the facing global; the range and the vectors keep the values of an earlier call.
int16_t facing_to_object(int16_t s, const FixedVector* p) {
  FixedVector direction;
  SubtractFixedVectors(p, &aShipPositionsArray[s], &direction);
  NormalizeFixedVector(&direction);
  nFacingToTargetValue = FacingValue(&direction, &aShipFwdVec[s]);
  return nFacingToTargetValue;
}

int32_t match_roll_orientation(int16_t a, int16_t b) {
  // Projects a's up vector onto b's right and up axes, dropping the part along b's forward axis,
  // which says nothing about roll.
  FixedVector planar{dot_product(&aShipUpVector[a], &aShipRightVector[b]),
                     dot_product(&aShipUpVector[a], &aShipUpVector[b]), 0};
  NormalizeFixedVector(&planar);
  const int32_t angle = ArcCos(planar.y);
  // The cosine cannot tell left from right, so the sign of x decides. If a's up lies along b's
  // right, the angle 90 becomes 270 and then -90; equal up vectors give 360 and then 0.
  int32_t roll = planar.x < 0 ? angle : 360 - angle;
  if (roll > 180) roll -= 360;
  return roll;
}

int set_ship_rotation_goals(int16_t s, int32_t tolerance, const FixedVector* v, int32_t mode,
                            int16_t* yaw_out, int16_t* pitch_out) {
  FixedVector local;
  transform_to_objects_frame(v, &local, s);
  int32_t h = 0;
  int32_t p = 0;
  if (mode == 1) {
    SphericalPosition spherical{0, 0, 0};
    rectangular_to_spherical(&local, &spherical);
    if (spherical.nRange == 0) return 1;
    // In this mode the tolerance shortens the heading only; the other mode shortens the pitch
    // only.
    h = TowardZeroBy(spherical.sHorizontalAngle, tolerance);
    p = spherical.sVerticalAngle;
  } else {
    // This mode turns toward a target behind by pitching over (a loop), not by yawing round.
    const int32_t length = Vector_magnitude(&local);
    if (length == 0) return 1;
    h = ArcSin(DivideFixed(local.x, PlanarMagnitude(local.x, local.z)));
    const int32_t e = ArcSin(DivideFixed(local.y, length));
    p = -e;
    if (local.z < 0) {
      h = -h;
      p = -e > 0 ? 180 - e : -180 - e;
    }
    p = TowardZeroBy(p, tolerance);
  }
  *yaw_out = WrapGoal(-h);
  *pitch_out = WrapGoal(-p);
  return 0;
}

int point_ship(int16_t s, int32_t tolerance, const FixedVector* v) {
  // Each slot has its own pointing mode, so the same direction can give different goals for two
  // ships.
  return set_ship_rotation_goals(s, tolerance, v, acShipPointingModeList[s], &anYawTarget[s],
                                 &anPitchGoal[s]);
}

int point_ship_at_point(int16_t s, const FixedVector* p) { return PointAtPoint(s, p); }

int point_ship_at_object(int16_t s, int16_t t) {
  const FixedVector target = aShipPositionsArray[t];
  return PointAtPoint(s, &target);
}

int point_capital_ship_at_object(int16_t s, int16_t t) {
  FixedVector away;
  // The difference runs from t to s, so the goals turn the forward axis away from t.
  SubtractFixedVectors(&aShipPositionsArray[s], &aShipPositionsArray[t], &away);
  return PointAlong(s, &away);
}

int point_ship_behind_object(int16_t s, int16_t t) {
  FixedVector point = aShipPositionsArray[t];
  // A radius of 40 puts the point 540 whole units behind t.
  position_relative(&point, &aShipFwdVec[t], -(500 + asObjectCollisionRadius[t]));
  return PointAtPoint(s, &point);
}

// The point lies along t's up vector, as the game placed it, whatever the name says.
int point_ship_below_object(int16_t s, int16_t t) {
  FixedVector point = aShipPositionsArray[t];
  position_relative(&point, &aShipUpVector[t], asObjectCollisionRadius[t] + 500);
  return PointAtPoint(s, &point);
}

int point_perpendicular_to_point(int16_t s, const FixedVector* p) {
  const int result = PointAtPoint(s, p);
  // Only fresh goals are shifted. After a failure the old yaw goal is still there, and every call
  // would move it again.
  if (result == 0) TurnAbeam(s);
  return result;
}

int point_perpendicular(int16_t s, int16_t t) {
  const FixedVector target = aShipPositionsArray[t];
  return point_perpendicular_to_point(s, &target);
}

int point_parallel(int16_t s, int16_t t) {
  // Checked before the slot is used as an index.
  if (t == kNoSlot) return 1;
  const FixedVector heading = aShipFwdVec[t];
  return PointAlong(s, &heading);
}

int16_t check_for_collision(int16_t s) {
  // Returns the lowest slot in contact, not the nearest one.
  for (int16_t i = 0; i <= kLastObjectSlot; ++i) {
    // Skipping by comparison relies on the order of the class values: everything up to
    // kClassExhaust cannot collide.
    if (i == s || aeObjectClass[i] <= kClassExhaust) continue;
    int32_t reach = static_cast<int16_t>(asObjectCollisionRadius[s] + asObjectCollisionRadius[i]);
    // Two fighters touch at half their summed radii.
    if (aeObjectClass[s] == kClassFighter && aeObjectClass[i] == kClassFighter) reach >>= 1;
    SubtractFixedVectors(&aShipPositionsArray[i], &aShipPositionsArray[s], &vCollisionDelta);
    const int32_t length = Vector_magnitude(&vCollisionDelta);
    // Lengths count 256 to a whole unit, so the reach is scaled to match: 27 becomes 6912. A
    // negative length means the distance overflowed and is no contact. On a hit vCollisionDelta
    // still points from s to the slot returned.
    if (length >= 0 && length <= static_cast<int64_t>(reach) * 256) return i;
  }
  return kNoSlot;
}
