// The remake's projection of the object slots into the eye's view, its star and dust field
// and its cameras (the chase view, the group view and the game's own eye placement).
#include "remake/flight/nrv_flight_view.h"

#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/cockpit/hud_display.h"
#include "game/combat/hazards.h"
#include "game/flight/camera.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/pointing.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/render/projection.h"
#include "game/runtime/fixed_math.h"
#include "game/runtime/random.h"
#include "remake/flight/nrv_cockpit.h"
#include "remake/flight/nrv_flight.h"

// Places the eye for the current view, keeps dust and stars around it, and projects object slots
// to screen offsets, scales and sort distances. The cameras write the position and frame of the
// eye slot, which the projection and the star field then read. Slots that fail projection are
// marked kOffScreen, and NrvUpdateStarField uses those marks to choose what to place again. The
// scratch slot is overwritten by star placement and by the group camera, so its frame holds
// nothing between calls. Positions use 256 to the unit.
int32_t nrvObjectDistances[64] = {};
int32_t nrvExhaustFrame = -1;
int32_t nrvExhaustOffsets[64][3] = {};

namespace {

constexpr int16_t kEye = kEyeSlot;
constexpr int16_t kScratch = kScratchFrameSlot;
constexpr int16_t kFirstStarSlot = 42;
constexpr int16_t kLastStarSlot = 48;
constexpr int32_t kFarDust = 1280000;
constexpr int32_t kConeLimit = 147;               // z / d in 1/256: about 55 degrees off axis
constexpr int64_t kScaleNumerator = 2684354560;   // 160 pixels x 2^24
constexpr int64_t kFocalLength = 40960;           // 160 pixels x 256
constexpr int32_t kLargestScale = 8192;
constexpr int32_t kSmallestScale = 5;
constexpr int32_t kStarDistance = 3840000;
constexpr int16_t kFirstStarFrame = 32;
constexpr int32_t kStarSpread = 45;
constexpr int32_t kChaseStart = 307200;            // 1200 units
constexpr int32_t kAxisLimit = 3839;
constexpr int32_t kMinimumEyeRadius = 10;

int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }

// Halves the vector (all three components together, at least once) until none exceeds 3839.
void HalveIntoRange(FixedVector* v) {
  do {
    v->x /= 2;
    v->y /= 2;
    v->z /= 2;
  } while (AbsInt(v->x) > kAxisLimit || AbsInt(v->y) > kAxisLimit || AbsInt(v->z) > kAxisLimit);
}

// Points the slot's forward axis along the vector and rebuilds its frame; a vector that halves
// to nothing leaves the frame as it was.
void AimAlong(int16_t slot, FixedVector v) {
  // The halving cuts small parts to zero: 20000, 800, -4 becomes 2500, 100, 0 after three rounds.
  // A vector with no component beyond 1 either way vanishes entirely.
  HalveIntoRange(&v);
  if (v.x == 0 && v.y == 0 && v.z == 0) return;
  aShipFwdVec[slot] = v;
  fix_objects_ijk(slot);
}

void ScaledAdd(FixedVector* to, const FixedVector& direction, int32_t scale) {
  FixedVector step;
  ScaleFixedVector(&direction, scale, &step);
  AddFixedVectors(to, &step, to);
}

// Returns false for a slot that should not be drawn, and the caller then marks it off screen. The
// argument b is the eye's radius in fixed point and serves as the near limit, both for the
// distance and for the depth along the view axis.
bool ProjectSlot(int16_t slot, int32_t objectClass, int32_t b) {
  FixedVector v = aShipPositionsArray[slot];
  // Far stars and backdrops store a direction from the eye, not a place in the world, so the eye's
  // position is not subtracted and flying never brings them nearer.
  if (objectClass != kClassFarStar && objectClass != kClassBackdrop) {
    SubtractFixedVectors(&v, &aShipPositionsArray[kEye], &v);
  }
  const int32_t d = Vector_magnitude(&v);
  if (d < b || d == 0 || (objectClass == kClassDust && d > kFarDust)) return false;
  FixedVector& view = aObjectViewPositionsList[slot];
  transform_to_objects_frame(&v, &view, kEye);
  // With d = 1000, a depth of 600 gives 153 and passes, while 570 gives 145 and is rejected. The
  // test also drops everything behind the eye, so the divisions by view.z below have a positive
  // divisor.
  if (view.z < b || view.z == 0 || (int64_t{view.z} * 256) / d <= kConeLimit) return false;

  const int32_t r = asObjectCollisionRadius[slot] * 256;
  // Keeps o at least one above r, so the scale division cannot be by zero when the eye is inside
  // the object's radius.
  const int32_t o = r < d ? d : r + 1;
  if (objectClass > kClassDust) {
    // 2,684,354,560 / (o - r) x the scale overflows 32 bits for near objects: 64-bit here.
    int64_t scale = (kScaleNumerator / (int64_t{o} - r)) * awObjectScales[slot] >> 16;
    if (scale < 0) scale = 0;
    if (scale > kLargestScale) scale = kLargestScale;
    asObjScreenScalesArray[slot] = static_cast<int16_t>(scale);
    // Too small to draw. Dust and the classes below it skip this block and are not dropped for
    // their scale.
    if (scale < kSmallestScale) return false;
  }
  int32_t sort = o / 256;
  // Works out as 160 * x / z, a pixel offset from the view centre and not a screen position: x at
  // half of z gives 80.
  asObjectScreenXList[slot] = static_cast<int16_t>((int64_t{view.x} * kFocalLength / view.z) / 256);
  asObjectScreenYArray[slot] = static_cast<int16_t>((int64_t{view.y} * kFocalLength / view.z) / 256);
  switch (objectClass) {
    case kClassFarStar:
      // Fixed sort distances put far stars just behind backdrops, whatever their stored vectors
      // measure.
      sort = 32766;
      break;
    case kClassBackdrop:
      sort = 32765;
      if (asObjScreenScalesArray[slot] == 255) set_background_objects_rotation(slot, &v);
      break;
    case kClassDust: {
      const int32_t near = MultiplyFixed(8448, DivideFixed(b, o)) / 256;
      const int32_t twinkle = (nCurrentSpaceFrameValue + asObjectCounterArray[slot]) & 3;
      // Each step of near, up to 3, moves back one group of four frames, and twinkle picks within
      // the group. With near 2 and twinkle 1 the frame is 1 - 8 + 12 = 5, or 21 when the angle bit
      // 0x10 is set.
      asObjectViewFrames[slot] =
          static_cast<int16_t>(((asObjScreenAngles[slot] & 0x10) | twinkle) - 4 * Min(3, near) + 12);
      break;
    }
    case kClassMissile:
    case kClassFighter:
    case kClassCapitalShip:
      get_right_shape(slot, &v);
      break;
    default:
      break;
  }
  nrvObjectDistances[slot] = sort;
  asObjDistancesTable[slot] = static_cast<int16_t>(Min(sort, 65535));
  return true;
}

// Turns a copy of the eye's frame, so the eye itself stays put, and stores the turned forward axis
// at star distance as the star's direction.
void PlaceStar(int16_t slot, int32_t yaw, int32_t pitch, int32_t frames) {
  copy_frame(kEye, kScratch);
  alter_yaw(yaw, kScratch);
  alter_pitch(pitch, kScratch);
  aeObjectClass[slot] = kClassFarStar;
  ScaleFixedVector(&aShipFwdVec[kScratch], kStarDistance, &aShipPositionsArray[slot]);
  asObjectViewFrames[slot] = static_cast<int16_t>(kFirstStarFrame + RandomBelowOrEqual(frames));
}

// A star that left the view comes back ahead in the direction the eye turns: true when placed.
bool ReplaceStar(int16_t slot) {
  // The turn is read from the player's rotation, and pitch takes precedence over yaw. The star is
  // set the full spread along the turning axis and at random along the other. With no turn it
  // stays where it was.
  const int16_t pitch = anObjPitchRot[kPlayerSlot];
  const int16_t yaw = anObjectYawRotation[kPlayerSlot];
  if (pitch == 0 && yaw == 0) return false;
  copy_frame(kEye, kScratch);
  if (pitch != 0) {
    alter_pitch(pitch < 0 ? -kStarSpread : kStarSpread, kScratch);
    alter_yaw(signed_random(kStarSpread), kScratch);
  } else {
    alter_yaw(yaw < 0 ? -kStarSpread : kStarSpread, kScratch);
    alter_pitch(signed_random(kStarSpread), kScratch);
  }
  ScaleFixedVector(&aShipFwdVec[kScratch], kStarDistance, &aShipPositionsArray[slot]);
  asObjectViewFrames[slot] = static_cast<int16_t>(kFirstStarFrame + RandomBelowOrEqual(4));
  return true;
}

void ReplaceDust(int16_t slot, const FixedVector& change) {
  FixedVector drift;
  transform_to_objects_frame(&aShipVelocity[kEye], &drift, kEye);
  ScaleFixedVector(&drift, 2560, &drift);
  const int32_t radius = asObjectCollisionRadius[kEye];
  int32_t c = 0;
  // When the eye moves backwards, c is drawn from a short range beginning at its radius. Otherwise
  // the range grows with forward speed, and Max keeps the random limit at 1 or more when the eye
  // is nearly still.
  if (drift.z < 0) {
    c = radius + RandomBelowOrEqual(141);
  } else {
    const int32_t near = RandomBelowOrEqual(1249);
    c = near + 2 * (RandomBelowOrEqual(Max(1, drift.z / 256)) - 1 + radius);
  }
  const int shift = drift.z < 1 ? 9 : 8;
  // The shift is done on an unsigned value because shifting a negative number left is not
  // portable; -3 shifted by 8 still comes out as -768.
  const int32_t right = static_cast<int32_t>(static_cast<uint32_t>(signed_random(c / 2)) << shift) + drift.x;
  const int32_t up = static_cast<int32_t>(static_cast<uint32_t>(signed_random(c / 2)) << shift) + drift.y;
  start_dust(slot, &change, c, right, up);
}

// The eye does not jump to its place behind the object: its velocity is a fraction of the way
// left, so it eases in and lags behind turns. The alternate view uses a shorter distance and a
// smaller divisor, and so closes faster. If the object's slot is free, the eye keeps its frame and
// drifts on with its last velocity.
void ChaseCamera() {
  const int16_t object = cViewObject;
  if (IsObjectSlot(object) && aeObjectClass[object] != kClassFree) {
    FixedVector aim;
    SubtractFixedVectors(&aShipPositionsArray[object], &aShipPositionsArray[kEye], &aim);
    FixedVector wanted = aShipPositionsArray[object];
    position_relative(&wanted, &aShipFwdVec[kPlayerSlot], bAlternateChaseView ? -500 : -700);
    FixedVector towards;
    SubtractFixedVectors(&wanted, &aShipPositionsArray[kEye], &towards);
    divide_vector(&towards, bAlternateChaseView ? 1792 : 6400, &aShipVelocity[kEye]);
    AimAlong(kEye, aim);
    // The roll is matched after AimAlong, which rebuilds the eye's frame.
    MatchChaseRoll(object);
  }
  AddFixedVectors(&aShipPositionsArray[kEye], &aShipVelocity[kEye], &aShipPositionsArray[kEye]);
}

bool IsGroupShip(int16_t slot) { return aeObjectClass[slot] >= kClassFighter; }

bool IsZero(const FixedVector& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// The group view takes its roll from the hint 255, 255, 255 as its up axis. Mended: along that
// hint the rebuilt frame has no right or up axis (the player alone in its start frame, whose
// framed point 400, 400, 400 out lies on it), and every object was drawn in the middle of the
// screen; the player's up axis, or else its forward axis, is then the hint.
void AimGroupFrame(int16_t slot, const FixedVector& v) {
  const FixedVector hints[] = {{255, 255, 255}, aShipUpVector[kPlayerSlot], aShipFwdVec[kPlayerSlot]};
  for (const FixedVector& hint : hints) {
    aShipRightVector[slot] = hint;
    aShipUpVector[slot] = hint;
    AimAlong(slot, v);
    // A zero right axis means that the hint lay along v, so the next hint is tried.
    if (!IsZero(aShipRightVector[slot])) return;
  }
}

// Finds a centre and a distance d, then sets the eye beyond the centre on the player's side,
// shifted right by d / 4 and up by 150 units, and looks back. With fewer than two ships the centre
// is a point offset from the player.
void GroupCamera() {
  int32_t n = 0;
  for (int16_t s = 0; s < kShipSlotCount; ++s) n += IsGroupShip(s) ? 1 : 0;
  FixedVector centre{0, 0, 0};
  int32_t d = 524800;
  bool atCentre = true;
  if (n < 2) {
    position_relative_ijk(&centre, kPlayerSlot, 400, 400, 400);
  } else {
    for (int16_t s = 0; s < kShipSlotCount; ++s) {
      if (!IsGroupShip(s)) continue;
      const FixedVector& p = aShipPositionsArray[s];
      // Each position is divided before it is added, so the sum cannot overflow the way a sum of
      // full positions could.
      centre = FixedVector{centre.x + p.x / n, centre.y + p.y / n, centre.z + p.z / n};
    }
    int32_t l = 307200;
    int32_t m = 307200;
    for (int16_t s = 0; s < kShipSlotCount; ++s) {
      if (!IsGroupShip(s)) continue;
      FixedVector from;
      SubtractFixedVectors(&aShipPositionsArray[s], &centre, &from);
      const int32_t length = Vector_magnitude(&from);
      if (length > l) l = length;
      if (s == kPlayerSlot) m = length;
    }
    // The smallest l, 307200, gives 38400 * 9 + 179200 = 524800, the same distance as for a lone
    // ship. Once the farthest ship is over 8000 units out, the player's own distance is used, so
    // one straggler does not pull the eye away.
    d = (l <= 2048000 ? l : m) / 8 * 9 + 179200;
    // From 10000 units on, the eye looks at the player instead of the centre.
    atCentre = l < 2560000;
  }
  aShipPositionsArray[kScratch] = centre;
  FixedVector toPlayer;
  SubtractFixedVectors(&aShipPositionsArray[kPlayerSlot], &centre, &toPlayer);
  AimGroupFrame(kScratch, toPlayer);
  FixedVector& eye = aShipPositionsArray[kEye];
  eye = centre;
  ScaledAdd(&eye, aShipRightVector[kScratch], d / 4);
  ScaledAdd(&eye, aShipUpVector[kScratch], 38400);
  ScaledAdd(&eye, aShipFwdVec[kScratch], d);
  FixedVector aim;
  SubtractFixedVectors(atCentre ? &centre : &aShipPositionsArray[kPlayerSlot], &eye, &aim);
  AimGroupFrame(kEye, aim);
}

}  // namespace

// The centre is 160, 100 unless a cockpit is shown in a mode below kNrvViewChase, when y comes
// from the cockpit. The screen offsets from ProjectSlot are relative to such a centre.
void NrvFlightViewCentre(int32_t cockpitless, int32_t* x, int32_t* y) {
  *x = 160;
  *y = !cockpitless && nCameraViewMode < kNrvViewChase ? nrvCockpitViewCenter[1] : 100;
}

void NrvTransformObjectsToView() {
  nClosestVisibleObject = -1;
  draw_nav_pointer();
  for (int32_t& d : nrvObjectDistances) d = 0;
  const int32_t b = asObjectCollisionRadius[kEye] * 256;
  for (int16_t slot = 0; slot <= kLastObjectSlot; ++slot) {
    const int32_t objectClass = aeObjectClass[slot];
    if (objectClass == kClassFree || objectClass == kClassExhaust || slot == nNavPointerObject) continue;
    // The old distance is saved before the table is cleared, so it must come ahead of the
    // projection that fills the table again.
    asPreviousObjectDistance[slot] = asObjDistancesTable[slot];
    asObjDistancesTable[slot] = 0;
    asObjectScreenXList[slot] = kOffScreen;
    if (objectClass == kClassDormantShip) continue;
    if (!ProjectSlot(slot, objectClass, b)) asObjectScreenXList[slot] = kOffScreen;
  }
}

void NrvGenerateStars() {
  const FixedVector none{0, 0, 0};
  for (int16_t slot = kFirstDustSlot; slot <= kLastDustSlot; ++slot) {
    // The draw c also limits both sideways draws, so the dust spreads wider as c grows.
    const int32_t c = RandomBelowOrEqual(4999);
    const int32_t right = signed_random(c) * 256;
    const int32_t up = signed_random(c) * 256;
    start_dust(slot, &none, c, right, up);
  }
  for (int16_t slot = kFirstStarSlot; slot <= kLastStarSlot; ++slot) {
    const int32_t yaw = signed_random(kStarSpread);
    const int32_t pitch = signed_random(kStarSpread);
    PlaceStar(slot, yaw, pitch, 9);
  }
}

// Handles few slots per step: the loop stops at the first off-screen slot it deals with, even when
// the random draw leaves that slot alone. Only a star that is due but cannot be placed, because
// the player is not turning, lets the search go on.
void NrvUpdateStarField() {
  vPreviousStarFieldMotion = vStarFieldMotion;
  FixedVector ahead;
  ScaleFixedVector(&aShipFwdVec[kEye], 51200, &ahead);
  FixedVector drift;
  ScaleFixedVector(&aShipVelocity[kEye], 5120, &drift);
  AddFixedVectors(&ahead, &drift, &vStarFieldMotion);
  FixedVector change;
  // This change in the point ahead of the eye is handed to start_dust with each new particle, so
  // it reflects turning and speeding up since the last step.
  SubtractFixedVectors(&vStarFieldMotion, &vPreviousStarFieldMotion, &change);

  for (int16_t slot = kFirstDustSlot; slot <= kLastStarSlot; ++slot) {
    if (asObjectScreenXList[slot] != kOffScreen) continue;
    int32_t v = RandomBelowOrEqual(6);
    if (pActiveHazardField == nullptr) {
      if (aeObjectClass[slot] == kClassFree || aeObjectClass[slot] == kClassAsteroid) {
        set_objects_data(slot, kTypeDustParticle, kNoSlotByte);
        // A slot just turned into dust gets a draw of 0, so it is placed at once instead of
        // waiting for a lucky step.
        v = 0;
      }
    } else if (slot <= kLastDustSlot) {
      extra_hazard(slot);
    }
    if (aeObjectClass[slot] == kClassFarStar && v == 0) {
      if (ReplaceStar(slot)) break;
      continue;
    }
    if (aeObjectClass[slot] == kClassDust && v <= 1) ReplaceDust(slot, change);
    break;
  }
  if (pActiveHazardField != nullptr) update_hazards();
}

void NrvSelectFlightView(int32_t mode) {
  nCameraViewMode = mode;
  cViewObject = 0;
  cScreenViewMode = mode == kNrvViewCockpit ? 0 : kNrvOutsideCockpitView;
  // The eye's radius is also the near limit of the projection and part of the dust distance, so it
  // is kept at 10 or more.
  asObjectCollisionRadius[kEye] = static_cast<int16_t>(Max(kMinimumEyeRadius, asObjectCollisionRadius[kPlayerSlot]));
  if (mode == kNrvViewChase) {
    copy_frame(kPlayerSlot, kEye);
    FixedVector back;
    ScaleFixedVector(&aShipFwdVec[kPlayerSlot], kChaseStart, &back);
    SubtractFixedVectors(&aShipPositionsArray[kPlayerSlot], &back, &aShipPositionsArray[kEye]);
  }
  zero_vector(&aShipVelocity[kEye]);
  remove_nav_pointer();
  SdlUpdateNrvFlightCamera();
  nrvExhaustFrame = -1;
  // Has to follow the camera update, because the stars are placed around the eye's new frame.
  NrvGenerateStars();
}

void SdlUpdateNrvFlightCamera() {
  switch (nCameraViewMode) {
    case kNrvViewChase:
      ChaseCamera();
      break;
    case kNrvViewGroup:
      GroupCamera();
      break;
    default:
      set_eye_direction_and_position();
      break;
  }
}
