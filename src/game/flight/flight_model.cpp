// The flight model: speeds, fuel, the thrust law, turning toward goals, lost control and forces.
#include "game/flight/flight_model.h"

#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/vectors.h"
#include "game/music/wave_effects.h"
#include "game/runtime/fixed_math.h"
#include "game/runtime/random.h"
#include "port/editions/towns.h"
#include "remake/flight/nrv_flight.h"

FixedVector vPlayerAccel;

namespace {

constexpr int32_t kOutOfFuelTopSpeed = 5;
constexpr int32_t kAlertAcceleration = 1280;  // at least 5 units a frame while avoiding
constexpr int32_t kRimOffset = 362;           // 256 x the square root of 2
constexpr int32_t kSpinLeverage = 4668;       // rotational_acceleration's radius factor
constexpr int32_t kImpactSpinLimit = 30;
constexpr int32_t kBrakeFuel = 140;
constexpr int32_t kAfterburnerFuel = 200;

int32_t TypeOf(int16_t s) { return aeObjectTypeList[s]; }

// acShipRating is a signed roster index: 9-12 are the enemy aces, 255 (-1) anonymous.
int32_t RosterIndex(int16_t s) { return static_cast<int8_t>(acShipRating[s]); }

int32_t WithThird(int32_t x) { return x + x / 3; }

int16_t AddToShort(int16_t a, int32_t b) { return static_cast<int16_t>(a + b); }

int32_t WrapDifference(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int16_t ClampRate(int16_t rate) {
  if (rate < -kImpactSpinLimit) return -kImpactSpinLimit;
  return rate > kImpactSpinLimit ? kImpactSpinLimit : rate;
}

int16_t TopSpeedFor(int16_t s) {
  if (anShipFuelsTable[s] <= 0) return kOutOfFuelTopSpeed;
  return static_cast<int16_t>((4 - acShipIonDriveDmg[s]) * get_ship_max_velocity(s) / 4);
}

void SetTopSpeed(int16_t s, int16_t top) {
  if (asShipMaximumSpeedArray[s] == top) return;
  asShipMaximumSpeedArray[s] = top;
  celerate(s, 0);
}

// Roll, yaw and pitch of an impulse in the object's frame, each step kept to int16, then held
// within -30..30 in the order pitch, yaw, roll.
void SpinFromImpulse(const FixedVector* f, const FixedVector* p, int32_t d, int16_t s) {
  const int32_t roll = WrapDifference(MultiplyFixed(f->x, p->y), MultiplyFixed(f->y, p->x));
  const int32_t yaw = WrapDifference(MultiplyFixed(f->x, p->z), MultiplyFixed(f->z, p->x));
  const int32_t pitch = WrapDifference(MultiplyFixed(f->z, p->y), MultiplyFixed(f->y, p->z));
  anObjectRollRotationList[s] = AddToShort(anObjectRollRotationList[s], DivideFixed(roll, d) >> 8);
  anObjectYawRotation[s] = AddToShort(anObjectYawRotation[s], DivideFixed(yaw, d) >> 8);
  anObjPitchRot[s] = AddToShort(anObjPitchRot[s], DivideFixed(pitch, d) >> 8);
  anObjPitchRot[s] = ClampRate(anObjPitchRot[s]);
  anObjectYawRotation[s] = ClampRate(anObjectYawRotation[s]);
  anObjectRollRotationList[s] = ClampRate(anObjectRollRotationList[s]);
}

int32_t SpinResistance(int16_t s) {
  return static_cast<int32_t>(asObjAfterburnerVelocities[s]) * 256;
}

void DesiredVelocity(int16_t s, FixedVector* w) {
  const int32_t state = aeSpecialManeuvers[s];
  if (state == kSpecialBrake) {
    --asShipAfterburnerTimer[s];
    if (asShipAfterburnerTimer[s] != 0) {
      zero_vector(w);
      drain_fuel(s, kBrakeFuel);
      return;
    }
    set_special(s, kSpecialNone);
  } else if (state == kSpecialAfterburner) {
    --asShipAfterburnerTimer[s];
    if (asShipAfterburnerTimer[s] != 0) {
      const int32_t burst = GetObjectTypeField(TypeOf(s), kOtMaxSpeed) * 512 + 10240;
      ScaleFixedVector(&aShipFwdVec[s], burst, w);
      drain_fuel(s, kAfterburnerFuel);
      abShipExhaustHeatList[s] = 3;
      return;
    }
    set_special(s, kSpecialNone);
    // On FM Towns data only the player's own burst stops the sound. The afterburner sound
    // keeps no handle, so the call (with none) stops every effect.
    if (bAfterburnerSfxEnabled != 0 && (s == kPlayerSlot || !SdlUsingTownsData())) {
      FlushSoundEffectsAndLog(0, 0);
      bAfterburnerSfxEnabled = 0;
    }
  }
  ScaleFixedVector(&aShipFwdVec[s], anShipSpeed[s], w);
}

void Thrust(int16_t s) {
  if (aeSpecialManeuvers[s] == kSpecialStopping) {
    approach_zero_speed(s);
    NormalizeAndScaleVector(&aShipVelocity[s], anShipSpeed[s]);
    if (anShipSpeed[s] == 0) set_special(s, kSpecialNone);
  }
  if (aeSpecialManeuvers[s] == kSpecialCoasting) {
    abShipExhaustHeatList[s] = 0;
    if (RandomBelowOrEqual(100) < 10) set_special(s, kSpecialNone);
  }
  // A missile's tactic 1 is its launch phase: it drifts before its motor lights.
  if (aeSpecialManeuvers[s] > 4 || aeShipTacticArray[s] == 1) return;
  FixedVector wanted;
  DesiredVelocity(s, &wanted);
  FixedVector delta;
  SubtractFixedVectors(&wanted, &aShipVelocity[s], &delta);
  const int32_t d = Vector_magnitude(&delta);
  if (d <= 0) return;
  int32_t a = GetShipAccelerationRate(s);
  if (alert_flag(s, kAlertAvoiding)) a = MaxInt(a, kAlertAcceleration);
  const int32_t state = aeSpecialManeuvers[s];
  if (state == kSpecialAfterburner || state == kSpecialBrake) a *= 2;
  // The change per frame runs from half the acceleration (against the nose) to one and a half
  // times it (along the nose).
  const int32_t c = DivideFixed(dot_product(&delta, &aShipFwdVec[s]), d);
  const int32_t fraction = MinInt(DivideFixed(MultiplyFixed(a, c + 512) >> 1, d), 256);
  FixedVector change;
  ScaleFixedVector(&delta, fraction, &change);
  AddFixedVectors(&aShipVelocity[s], &change, &aShipVelocity[s]);
  if (state != kSpecialAfterburner) abShipExhaustHeatList[s] = 2;
  if (s == kPlayerSlot) vPlayerAccel = change;
}

}  // namespace

void ResetFlightModel() { vPlayerAccel = FixedVector{0, 0, 0}; }

int16_t get_ship_max_velocity(int16_t s) {
  const int32_t top = GetObjectTypeField(TypeOf(s), kOtMaxSpeed);
  if (IsShipSlot(s) && RosterIndex(s) >= kFirstAceRating) {
    return static_cast<int16_t>(WithThird(top));
  }
  return static_cast<int16_t>(top);
}

void recalc_max_velocity(int16_t s) {
  if (!IsShipSlot(s)) return;
  SetTopSpeed(s, TopSpeedFor(s));
}

void damage_ion_drive(int16_t s, int32_t delta, int32_t limit) {
  if (!IsShipSlot(s)) return;
  const int32_t damage = MaxInt(MinInt(acShipIonDriveDmg[s] + delta, limit), 0);
  acShipIonDriveDmg[s] = static_cast<uint8_t>(damage);
  recalc_max_velocity(s);
}

void drain_fuel(int16_t s, int32_t n) {
  if (!IsShipSlot(s)) return;
  anShipFuelsTable[s] -= n;
  if (SdlNrvFlightActive() && anShipFuelsTable[s] <= 0) SetTopSpeed(s, kOutOfFuelTopSpeed);
}

int32_t GetShipAccelerationRate(int16_t s) {
  const int32_t rate = GetObjectTypeField(TypeOf(s), kOtAcceleration);
  if (!IsShipSlot(s)) return rate;
  const int32_t roster = RosterIndex(s);
  // The remake also favours the wingmen 1-7 (not 0, and not the player's roster entry 8).
  if (roster >= kFirstAceRating ||
      (SdlNrvFlightActive() && roster >= 1 && roster <= kLastWingmanRating)) {
    return WithThird(rate);
  }
  return rate;
}

void celerate(int16_t s, int32_t delta) {
  if (!IsShipSlot(s)) return;
  const int32_t top = asShipMaximumSpeedArray[s] * 256;
  anShipSpeed[s] = MinInt(MaxInt(anShipSpeed[s] + delta, 0), top);
}

void approach_speed(int16_t s, int32_t target) {
  if (!IsShipSlot(s)) return;
  int32_t step = GetShipAccelerationRate(s);
  if (alert_flag(s, kAlertAvoiding)) step *= 2;
  int32_t diff = target - anShipSpeed[s];
  if (AbsInt(diff) > step) diff = diff < 0 ? -step : step;
  const int32_t top = asShipMaximumSpeedArray[s] * 256;
  anShipSpeed[s] = MinInt(MaxInt(anShipSpeed[s] + diff, 0), top);
}

void steady_object(int16_t s) {
  if (!IsShipSlot(s)) return;
  anYawTarget[s] = 0;
  anPitchGoal[s] = 0;
  anRollGoal[s] = 0;
}

void fix_velocity(int16_t s) {
  ScaleFixedVector(&aShipFwdVec[s], anShipSpeed[s], &aShipVelocity[s]);
}

int16_t real_velocity(int16_t s) {
  const int32_t length = Vector_magnitude(&aShipVelocity[s]);
  return length < 0 ? 32767 : FixedToShortSaturating(length);
}

int16_t ClampVectorTo30(int16_t rate) {
  if (rate < 0) return static_cast<int16_t>(rate + 1);
  return rate > 0 ? static_cast<int16_t>(rate - 1) : rate;
}

void rotate_object(int16_t s) {
  if (anObjPitchRot[s] != 0) {
    alter_pitch(anObjPitchRot[s], s);
    anObjPitchRot[s] = ClampVectorTo30(anObjPitchRot[s]);
  }
  if (anObjectYawRotation[s] != 0) {
    alter_yaw(anObjectYawRotation[s], s);
    anObjectYawRotation[s] = ClampVectorTo30(anObjectYawRotation[s]);
  }
  if (anObjectRollRotationList[s] != 0) {
    alter_roll(anObjectRollRotationList[s], s);
    anObjectRollRotationList[s] = ClampVectorTo30(anObjectRollRotationList[s]);
  }
}

void rotate_object_to_goal(int16_t s) {
  if (!IsShipSlot(s)) return;
  if (aeSpecialManeuvers[s] == kSpecialOutOfControl) {
    if (!alert_flag(s, kAlertAvoiding)) {
      if (asObjectCounterArray[s] == -1 && skill_check(s, 7)) aeSpecialManeuvers[s] = kSpecialNone;
      return;
    }
    set_special(s, kSpecialNone);
  }
  const int32_t total = AbsInt(anObjectYawRotation[s] - anYawTarget[s]) +
                        AbsInt(anObjPitchRot[s] - anPitchGoal[s]) +
                        AbsInt(anObjectRollRotationList[s] - anRollGoal[s]);
  const int32_t type = TypeOf(s);
  match_rotation_goal(&anObjPitchRot[s], &anPitchGoal[s], total,
                      GetObjectTypeField(type, kOtPitchRate));
  match_rotation_goal(&anObjectYawRotation[s], &anYawTarget[s], total,
                      GetObjectTypeField(type, kOtYawRate));
  match_rotation_goal(&anObjectRollRotationList[s], &anRollGoal[s], total,
                      GetObjectTypeField(type, kOtRollRate));
}

// The type's turning capacity is shared among the three axes in proportion to how far each is
// from its goal.
void match_rotation_goal(int16_t* rate, int16_t* goal, int32_t total, int32_t turn) {
  if (total != 0) {
    int32_t g = *goal;
    if (g > 180) g -= 360;
    if (g <= -181) g += 360;
    *goal = static_cast<int16_t>(g);
    const int32_t r = *rate;
    const int32_t step = MaxInt(1, turn * AbsInt(r - g) / total);
    if (!(r == g && step >= AbsInt(g))) {
      int32_t change = 0;
      if (g > 0) {
        change = MaxInt(MinInt(MinInt(g, step) - r, step), -step);
      } else {
        change = MinInt(MaxInt(MaxInt(g, -step) - r, -step), step);
      }
      *rate = static_cast<int16_t>(r + change);
    }
  }
  if (*goal > 0) {
    *goal = static_cast<int16_t>(MaxInt(*goal - *rate, 0));
  } else if (*goal < 0) {
    *goal = static_cast<int16_t>(MinInt(*goal - *rate, 0));
  }
}

// A type whose three rates sum to 0 (one that cannot turn, as a station's) would divide by
// zero; its ratio counts as 0, which always passes.
void check_for_lost_control(int16_t s) {
  if (s == kPlayerSlot || !IsShipSlot(s) || aeSpecialManeuvers[s] == kSpecialBreakingUp) return;
  const int32_t type = TypeOf(s);
  const int32_t capacity = GetObjectTypeField(type, kOtPitchRate) +
                           GetObjectTypeField(type, kOtYawRate) +
                           GetObjectTypeField(type, kOtRollRate);
  const int32_t spin = AbsInt(anObjPitchRot[s]) + AbsInt(anObjectRollRotationList[s]) +
                       AbsInt(anObjectYawRotation[s]);
  const int32_t ratio = capacity == 0 ? 0 : spin / capacity;
  if (skill_check(s, ratio)) return;
  set_special(s, kSpecialOutOfControl);
  asObjectCounterArray[s] = static_cast<int16_t>(5 + RandomBelowOrEqual(6));
}

void apply_force_to_objects_center(const FixedVector* f, int16_t s) {
  const int32_t mass = static_cast<int32_t>(awObjMassArray[s]) * 256;
  FixedVector change;
  divide_vector(f, mass, &change);
  AddFixedVectors(&aShipVelocity[s], &change, &aShipVelocity[s]);
}

// The velocity change is worked out in the object's frame and then added to the world velocity
// component by component, without turning it back to world axes. This is how the game has
// always flown (a blow on a turned ship pushes it along the wrong world axes), so it is kept.
void apply_force_to_object(const FixedVector* a, const FixedVector* b, int16_t s) {
  FixedVector f;
  FixedVector p;
  transform_to_objects_frame(a, &f, s);
  transform_to_objects_frame(b, &p, s);
  const int32_t radius = static_cast<int32_t>(asObjectCollisionRadius[s]) * 256;
  SpinFromImpulse(&f, &p, DivideFixed(SpinResistance(s), radius), s);
  const int32_t inertia = MultiplyFixed(kRimOffset, static_cast<int32_t>(awObjMassArray[s]) * 256);
  const FixedVector change{
      DivideFixed(MultiplyFixed(kRimOffset - PlanarMagnitude(f.y, f.z), p.x), inertia),
      DivideFixed(MultiplyFixed(kRimOffset - PlanarMagnitude(f.x, f.z), p.y), inertia),
      DivideFixed(MultiplyFixed(kRimOffset - PlanarMagnitude(f.x, f.y), p.z), inertia)};
  AddFixedVectors(&aShipVelocity[s], &change, &aShipVelocity[s]);
  if (aeObjectClass[s] == kClassFighter) check_for_lost_control(s);
}

void rotational_acceleration(const FixedVector* a, const FixedVector* b, int16_t s) {
  FixedVector f;
  FixedVector p;
  transform_to_objects_frame(a, &f, s);
  transform_to_objects_frame(b, &p, s);
  const int32_t radius = static_cast<int32_t>(asObjectCollisionRadius[s]) * 256;
  SpinFromImpulse(&f, &p, DivideFixed(SpinResistance(s), MultiplyFixed(radius, kSpinLeverage)), s);
  if (aeObjectClass[s] == kClassFighter) check_for_lost_control(s);
}

void accelerate_and_move_object(int16_t s) {
  const int32_t objectClass = aeObjectClass[s];
  if (objectClass <= kClassBackdrop) return;
  // Only the ship slots carry the thrusting arrays; a thrusting class elsewhere only drifts.
  if (objectClass >= kClassMissile && objectClass <= kClassCapitalShip && IsShipSlot(s)) Thrust(s);
  AddFixedVectors(&aShipPositionsArray[s], &aShipVelocity[s], &aShipPositionsArray[s]);
}
