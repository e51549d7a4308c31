// The camera's view modes: setting a view up and placing the eye each frame.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/cockpit/cockpit.h"
#include "game/flight/camera.h"
#include "game/flight/flight_model.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/pointing.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/render/projection.h"
#include "game/runtime/fixed_math.h"
#include "game/scenes/scripted_views.h"

// Keeps the eye, itself an object slot with a position, axes and a velocity, placed and turned for
// the current view mode. A change of view runs through new_view: it records the mode and object,
// sets up the cockpit layout, gives the eye a starting frame, places it once and scatters new
// stars. From then on set_eye_direction_and_position does the per-frame work. Cockpit views copy a
// ship's frame outright, while outside views steer the eye by its velocity or aim it with look_at.
// The camera globals carry state from frame to frame, so a mode needs its set-up before its
// per-frame step.
int32_t nCameraViewMode = -1;
uint8_t cViewObject = kNoSlotByte;
int16_t nExternalViewShip = -1;
int16_t nExternalViewAngle = 0;
int16_t nCurrentExternalViewDistance = 32;
int32_t bAlternateChaseView = 0;
int32_t nCapitalShipViewDistance = kInitialCapitalShipViewDistance;
int16_t nEyePitchTargetValue = 0;
int16_t nEyeYawGoalValue = 0;
int16_t nEyeRollTargetValue = 0;
int16_t nEyePitchRate = 1;
int16_t nEyeYawRate = 1;
int16_t nEyeRollRate = 1;
int32_t bScriptedView = 0;

namespace {

constexpr int16_t kEye = kEyeSlot;
constexpr int16_t kMinimumEyeRadius = 10;
constexpr int32_t kUnit = 256;
constexpr int32_t kChaseSetUpDistance = 1200;
constexpr int32_t kChaseDistance = 700;
constexpr int32_t kCloseChaseDistance = 500;
// The divisors are in 256ths: 6400 stands for 25 and 1792 for 7, so each frame the eye covers a
// twenty-fifth of the gap to its goal, or a seventh in the close variant.
constexpr int32_t kChaseDivisor = 6400;
constexpr int32_t kCloseChaseDivisor = 1792;
constexpr int32_t kCinematicBack = -74800;  // 292 units back along the direction of travel
constexpr int32_t kCinematicRange = 2000;
constexpr int32_t kFollowSide = 600;
constexpr int32_t kFollowNearest = 250;
constexpr int16_t kFollowStartDivisor = 32;
constexpr int16_t kFollowLeastDivisor = 8;
constexpr int16_t kLostFrames = 20;
constexpr int32_t kTargetSide = 300;
constexpr int32_t kTargetBack = 600;
constexpr int32_t kFollowNearRange = 600;
constexpr int32_t kFlyBySlide = 10;
constexpr int32_t kFlyByDrift = -8960;  // 35 units a frame backwards
constexpr int16_t kRollSnapDegrees = 5;
constexpr int16_t kChaseRollRate = 4;

// The screen layout each view mode sets up.
int32_t LayoutOf(int32_t mode) {
  // The four cockpit directions return their own mode number, so the values 0 to 3 of those
  // constants double as layout numbers and can't be renumbered alone. Outside views share layout
  // 4.
  switch (mode) {
    case kViewFront:
    case kViewRight:
    case kViewLeft:
    case kViewRear:
      return mode;
    case kViewRearAlternate:
    case kViewFleetOverview:
      return 6;
    case kViewInside:
      return 7;
    default:
      return 4;
  }
}

// The slot range is tested first, so a "no object" value never indexes the class array.
bool IsLive(int16_t slot) { return IsObjectSlot(slot) && aeObjectClass[slot] != kClassFree; }

void MoveEye() {
  AddFixedVectors(&aShipPositionsArray[kEye], &aShipVelocity[kEye], &aShipPositionsArray[kEye]);
}

void TakeFrameOf(int16_t slot) {
  copy_frame(slot, kEye);
  aShipVelocity[kEye] = aShipVelocity[slot];
  aShipPositionsArray[kEye] = aShipPositionsArray[slot];
}

void ScaledAdd(FixedVector* to, const FixedVector& direction, int32_t scale) {
  FixedVector step;
  ScaleFixedVector(&direction, scale, &step);
  AddFixedVectors(to, &step, to);
}

void PlaceCinematicEye(int16_t object) {
  FixedVector d = aShipVelocity[object];
  // An object standing still has no direction of travel, so its forward axis stands in.
  if (!NormalizeFixedVector(&d)) d = aShipFwdVec[object];
  FixedVector up = aShipUpVector[object];
  // An up axis equal to the viewing direction could not span a frame with it, so the right axis
  // takes its place.
  if (equ_vector(&up, &d)) up = aShipRightVector[object];
  aShipPositionsArray[kEye] = aShipPositionsArray[object];
  ScaledAdd(&aShipPositionsArray[kEye], d, kCinematicBack);
  aShipUpVector[kEye] = up;
  aShipFwdVec[kEye] = d;
  fix_objects_ijk(kEye);
  // Together with the 292 units back this puts the eye about 505 units from the object, well
  // inside the 2000 units at which the per-frame step places it anew.
  position_relative_ijk(&aShipPositionsArray[kEye], kEye, 400, 100, 0);
  look_at(object);
  zero_vector(&aShipVelocity[kEye]);
}

void ResetEyeGoals() {
  nEyePitchTargetValue = 0;
  nEyeYawGoalValue = 0;
  nEyeRollTargetValue = 0;
  nEyePitchRate = 1;
  nEyeYawRate = 1;
  nEyeRollRate = 1;
}

void SetUpView(int32_t mode, int16_t object) {
  const int16_t player = kPlayerSlot;
  switch (mode) {
    case kViewChase:
      // During a scripted view the eye keeps the place it already has instead of jumping behind
      // the object.
      if (bScriptedView || !IsLive(object)) break;
      copy_frame(object, kEye);
      aShipPositionsArray[kEye] = aShipPositionsArray[object];
      ScaledAdd(&aShipPositionsArray[kEye], aShipFwdVec[object], -kChaseSetUpDistance * kUnit);
      zero_vector(&aShipVelocity[kEye]);
      break;
    case kViewCinematic:
      if (IsLive(object)) PlaceCinematicEye(object);
      break;
    case kViewFollowMissile:
      // The slot is used unchecked because new_view refuses this mode unless nExternalViewShip is
      // live.
      aShipPositionsArray[kEye] = aShipPositionsArray[nExternalViewShip];
      ScaledAdd(&aShipPositionsArray[kEye], aShipRightVector[nExternalViewShip],
                kFollowSide * kUnit);
      aShipUpVector[kEye] = aShipUpVector[player];
      look_at(nExternalViewShip);
      zero_vector(&aShipVelocity[kEye]);
      nCurrentExternalViewDistance = kFollowStartDivisor;
      nExternalViewAngle = 0;
      break;
    case kViewTarget:
      copy_frame(player, kEye);
      zero_vector(&aShipVelocity[kEye]);
      break;
    case kViewOrbit:
      if (!IsLive(object)) break;
      // The object's frame given a quarter turn about its right axis: the eye looks along the
      // object's up axis with the object's nose towards the bottom of the picture. The axes set
      // here persist, as the per-frame step changes only the position.
      aShipRightVector[kEye] = aShipRightVector[object];
      aShipUpVector[kEye] = aShipFwdVec[object];
      negate_vector(&aShipUpVector[kEye]);
      aShipFwdVec[kEye] = aShipUpVector[object];
      zero_vector(&aShipVelocity[kEye]);
      break;
    case kViewFlyByAhead:
      copy_frame(player, kEye);
      position_relative_ijk(&aShipPositionsArray[kEye], player, 0, 500, 2000);
      zero_vector(&aShipVelocity[kEye]);
      look_at(player);
      break;
    case kViewFlyBy: {
      // The player and the wingman are stopped, so the motion seen in this view comes from the
      // eye's own drift.
      zero_vector(&aShipVelocity[player]);
      if (IsShipSlot(nYourWingman)) zero_vector(&aShipVelocity[nYourWingman]);
      if (!IsLive(object)) break;
      copy_frame(object, kEye);
      aShipPositionsArray[kEye] = aShipPositionsArray[object];
      const int16_t carrier = find_ship_index(nCarrierMissionShipIndexValue);
      if (carrier != kNoSlot) look_at(carrier);
      position_relative_ijk(&aShipPositionsArray[kEye], kEye, 0, -10, -400);
      // The drift is fixed here along the first viewing direction. Later frames turn the eye
      // towards the player, but its path stays a straight line.
      ScaleFixedVector(&aShipFwdVec[kEye], kFlyByDrift, &aShipVelocity[kEye]);
      break;
    }
    case kViewFleetOverview:
      SetFleetOverviewView(1);
      break;
    default:
      // These modes need no starting place. The eye keeps its last one, and only the rotation
      // goals and rates are cleared so that nothing from an earlier view goes on turning it.
      ResetEyeGoals();
      break;
  }
}

// Back to the front view, the space buffer made full size first without a cockpit; the target
// view holds the cockpit-less flag at 0 while the front view is set up.
void ReturnToFront(bool holdCockpitless) {
  // Runs inside set_eye_direction_and_position, which new_view then enters a second time. The
  // nesting ends there, since placing the front view never leads back here. The caller must return
  // at once afterwards, as the mode has changed under it.
  const int32_t cockpitless = bCockpitlessView;
  if (cockpitless) MakeSpaceBufferFullSize();
  if (holdCockpitless) bCockpitlessView = 0;
  new_view(kViewFront, 0);
  bCockpitlessView = cockpitless;
}

}  // namespace

void MatchChaseRoll(int16_t object) {
  nEyeRollTargetValue = static_cast<int16_t>(match_roll_orientation(kEye, object));
  if (nEyeRollTargetValue == 0) return;
  // A difference of 1 to 4 degrees is closed in one go; from 5 degrees up the eye turns gradually
  // at rate 4.
  if (AbsInt(nEyeRollTargetValue) < kRollSnapDegrees) {
    aShipUpVector[kEye] = aShipUpVector[kPlayerSlot];
    fix_objects_ijk(kEye);
    nEyeRollTargetValue = 0;
  } else {
    nEyeRollRate = kChaseRollRate;
    rotate_eye_to_goal();
    rotate_object(kEye);
  }
}

namespace {

void FollowChase(int16_t object) {
  // With its object gone the eye coasts on at its last velocity and keeps its direction.
  if (!IsLive(object)) {
    MoveEye();
    return;
  }
  // The goal lies behind the object along the player's forward axis, not the object's own. When
  // the player is followed and stands still, set-up leaves the eye 1200 units back and the goal is
  // at 700, so the first step is 500 / 25 = 20 units and later ones shrink with the gap.
  FixedVector target = aShipPositionsArray[object];
  ScaledAdd(&target, aShipFwdVec[kPlayerSlot],
            -(bAlternateChaseView ? kCloseChaseDistance : kChaseDistance) * kUnit);
  FixedVector towards;
  SubtractFixedVectors(&target, &aShipPositionsArray[kEye], &towards);
  divide_vector(&towards, bAlternateChaseView ? kCloseChaseDivisor : kChaseDivisor,
                &aShipVelocity[kEye]);
  // Aim and roll are worked out from where the eye stands before this frame's step, so the move
  // comes last.
  look_at(object);
  MatchChaseRoll(object);
  MoveEye();
}

void FollowMissile() {
  const int16_t followed = nExternalViewShip;
  if (!IsLive(followed)) {
    zero_vector(&aShipVelocity[kEye]);
    // The eye hangs still where the object vanished. The count passes 20 on the 21st such frame,
    // and the front view returns.
    nExternalViewAngle = static_cast<int16_t>(nExternalViewAngle + 1);
    if (nExternalViewAngle > kLostFrames) ReturnToFront(false);
    return;
  }
  FixedVector v;
  SubtractFixedVectors(&aShipPositionsArray[followed], &aShipPositionsArray[kEye], &v);
  // For a ship whose tactic is 0 the eye stays in place and only turns to watch it.
  if (IsShipSlot(followed) && aeShipTacticArray[followed] == 0) {
    look_at(followed);
    return;
  }
  if (IsVectorWithinRange(&v, kFollowNearest)) {
    // Too close: the step is the offset less 250 units along the same line. At 200 units that
    // gives -50, so the eye backs off to 250.
    FixedVector back = v;
    NormalizeAndScaleVector(&back, kFollowNearest * kUnit);
    SubtractFixedVectors(&v, &back, &aShipVelocity[kEye]);
  } else {
    // The divisor falls by one a frame from 32 to 8 and is halved as an integer, so the step grows
    // from a sixteenth of the gap to a quarter. The eye starts gently and then keeps up with a
    // fast object.
    divide_vector(&v, (nCurrentExternalViewDistance / 2) * kUnit, &aShipVelocity[kEye]);
    if (nCurrentExternalViewDistance > kFollowLeastDivisor) --nCurrentExternalViewDistance;
  }
  look_at(followed);
  MoveEye();
}

void LookFromTarget() {
  const int16_t target = acShipTargetTable[kPlayerSlot];
  // Tested every frame, so losing or clearing the player's target ends this view.
  if (target == kNoSlotByte || !IsLive(target)) {
    ReturnToFront(true);
    return;
  }
  // Built afresh each frame from the player's position: 300 units to the right, aimed at the
  // target, then 600 back along that aim. The aim has to come before the step back, which uses the
  // eye's new forward axis.
  aShipPositionsArray[kEye] = aShipPositionsArray[kPlayerSlot];
  ScaledAdd(&aShipPositionsArray[kEye], aShipRightVector[kPlayerSlot], kTargetSide * kUnit);
  look_at(target);
  ScaledAdd(&aShipPositionsArray[kEye], aShipFwdVec[kEye], -kTargetBack * kUnit);
}

void FollowNear(int16_t object) {
  if (!IsLive(object)) {
    MoveEye();
    return;
  }
  FixedVector v;
  SubtractFixedVectors(&aShipPositionsArray[object], &aShipPositionsArray[kEye], &v);
  // An eye nearer than 600 units is pushed out to 600 along the line it is already on; a farther
  // one is left alone and moves only by its own velocity.
  if (IsVectorWithinRange(&v, kFollowNearRange)) {
    NormalizeAndScaleVector(&v, kFollowNearRange * kUnit);
    SubtractFixedVectors(&aShipPositionsArray[object], &v, &aShipPositionsArray[kEye]);
  }
  look_at(object);
  MoveEye();
}

}  // namespace

void ResetCamera() {
  nCameraViewMode = -1;
  cViewObject = kNoSlotByte;
  nExternalViewShip = -1;
  nExternalViewAngle = 0;
  nCurrentExternalViewDistance = kFollowStartDivisor;
  bAlternateChaseView = 0;
  nCapitalShipViewDistance = kInitialCapitalShipViewDistance;
  ResetEyeGoals();
  bScriptedView = 0;
  vStarFieldMotion = FixedVector{0, 0, 0};
  vPreviousStarFieldMotion = FixedVector{0, 0, 0};
  nStarFieldIRotValue = 0;
  nCurrentStarFieldJRotationValue = 0;
}

void new_view(int32_t mode, int16_t object) {
  // Asking for the current mode changes nothing, even with another object; force_view exists for
  // that. In the chase view the repeat switches between the normal and the close variant.
  if (mode == nCameraViewMode) {
    if (mode == kViewChase) bAlternateChaseView = bAlternateChaseView ? 0 : 1;
    return;
  }
  // Refused before any state is touched, so the present view carries on.
  if (mode == kViewFollowMissile && !IsLive(nExternalViewShip)) return;
  cViewObject = static_cast<uint8_t>(object);
  // A capital ship gets the orbit camera instead of the chase. The stored mode is then the orbit,
  // so asking for the chase again sets the view up anew rather than switching the variant.
  if (mode == kViewChase && IsObjectSlot(object) && aeObjectClass[object] == kClassCapitalShip) {
    mode = kViewOrbit;
  }
  nCameraViewMode = mode;
  // The eye takes on the radius of the object it follows, but at least 10.
  asObjectCollisionRadius[kEye] =
      IsObjectSlot(object) ? MaxShort(kMinimumEyeRadius, asObjectCollisionRadius[object])
                           : kMinimumEyeRadius;
  initialize_cockpit(LayoutOf(mode));
  SetUpView(mode, object);
  // The script is held off for this one placement, so the eye gets the plain position of the new
  // mode and no extra script step is run.
  const int32_t scripted = bScriptedView;
  bScriptedView = 0;
  set_eye_direction_and_position();
  bScriptedView = scripted;
  // Last, because the stars are laid out around the eye's final position.
  generate_stars();
}

void force_view(int32_t mode, int16_t object) {
  nCameraViewMode = -1;
  new_view(mode, object);
}

void MakeSpaceBufferFullSize() {
  GetScreenUpdateFlag();
  SetSpaceViewBufferSize(nScreenWidth, nScreenHeight);
  initialize_view_buffer();
}

void ChangeView(int32_t mode, int16_t object) {
  if (bCockpitlessView) MakeSpaceBufferFullSize();
  new_view(mode, object);
}

void rotate_eye_to_goal() {
  // The sum is taken before any axis moves, so all three axes are matched against the same total
  // difference.
  const int32_t total = AbsInt(anObjPitchRot[kEye] - nEyePitchTargetValue) +
                        AbsInt(anObjectYawRotation[kEye] - nEyeYawGoalValue) +
                        AbsInt(anObjectRollRotationList[kEye] - nEyeRollTargetValue);
  match_rotation_goal(&anObjPitchRot[kEye], &nEyePitchTargetValue, total, nEyePitchRate);
  match_rotation_goal(&anObjectYawRotation[kEye], &nEyeYawGoalValue, total, nEyeYawRate);
  match_rotation_goal(&anObjectRollRotationList[kEye], &nEyeRollTargetValue, total, nEyeRollRate);
}

void set_eye_direction_and_position() {
  // The script goes first, so whatever it changes in the view mode or object already counts in
  // this frame.
  if (bScriptedView) update_scripted_view();
  const int16_t player = kPlayerSlot;
  const int16_t object = cViewObject;
  switch (nCameraViewMode) {
    case kViewFront:
      TakeFrameOf(player);
      break;
    case kViewRight:
      TakeFrameOf(player);
      // A quarter turn about the up axis, which stays the player's: the old forward axis, negated,
      // becomes the new right.
      aShipFwdVec[kEye] = aShipRightVector[player];
      aShipRightVector[kEye] = aShipFwdVec[player];
      negate_vector(&aShipRightVector[kEye]);
      break;
    case kViewLeft:
      TakeFrameOf(player);
      aShipFwdVec[kEye] = aShipRightVector[player];
      negate_vector(&aShipFwdVec[kEye]);
      aShipRightVector[kEye] = aShipFwdVec[player];
      break;
    case kViewRear:
    case kViewRearAlternate:
      TakeFrameOf(player);
      // Right and forward are both reversed, a half turn about the up axis; reversing only one
      // would mirror the picture.
      negate_vector(&aShipRightVector[kEye]);
      negate_vector(&aShipFwdVec[kEye]);
      break;
    case kViewChase:
      FollowChase(object);
      break;
    case kViewCinematic:
      zero_vector(&aShipVelocity[kEye]);
      if (!IsLive(object)) break;
      if (IsPointWithinRange(&aShipPositionsArray[kEye], &aShipPositionsArray[object],
                             kCinematicRange)) {
        // The eye stands still and only turns until the object is out of range. It is then placed
        // anew near the object, and since it has jumped, the stars are laid out again too.
        look_at(object);
      } else {
        PlaceCinematicEye(object);
        generate_stars();
      }
      break;
    case kViewFollowMissile:
      FollowMissile();
      break;
    case kViewTarget:
      LookFromTarget();
      break;
    case kViewOrbit:
      if (!IsLive(object)) break;
      aShipPositionsArray[kEye] = aShipPositionsArray[object];
      ScaledAdd(&aShipPositionsArray[kEye], aShipFwdVec[kEye], -nCapitalShipViewDistance);
      MoveEye();
      break;
    case kViewInside:
      if (IsLive(object)) TakeFrameOf(object);
      break;
    case kViewFollowNear:
      FollowNear(object);
      break;
    case kViewFlyByAhead:
      // The slide is along the eye's own right axis, which look_at turns afresh each frame, so the
      // small steps bend into an arc around the player.
      ScaledAdd(&aShipPositionsArray[kEye], aShipRightVector[kEye], -kFlyBySlide * kUnit);
      MoveEye();
      look_at(player);
      break;
    case kViewFlyBy:
      MoveEye();
      look_at(player);
      break;
    case kViewFleetOverview:
      SetFleetOverviewView(0);
      break;
    case kViewFreeRotation:
      MoveEye();
      rotate_object(kEye);
      rotate_eye_to_goal();
      break;
    default:
      break;
  }
}

namespace {

// Points slot at p with the overview's roll hint 255, 255, 255 as its right and up axes.
// Mended: along that hint the rebuilt frame has no right or up axis (the player alone in its
// start frame, whose framed point 400, 400, 400 out lies on it), and every object was drawn in
// the middle of the view; the player's up axis, or else its forward axis, is then the hint.
void PointOverviewFrame(int16_t slot, const FixedVector* p) {
  const FixedVector hints[] = {{255, 255, 255}, aShipUpVector[kPlayerSlot], aShipFwdVec[kPlayerSlot]};
  // A usable hint leaves a right axis that isn't zero, which is the test. The player's up and
  // forward axes are at right angles, so the aim can't lie along both.
  for (const FixedVector& hint : hints) {
    aShipRightVector[slot] = hint;
    aShipUpVector[slot] = hint;
    point_at(slot, p);
    const FixedVector& right = aShipRightVector[slot];
    if (right.x != 0 || right.y != 0 || right.z != 0) return;
  }
}

}  // namespace

// The overview camera frames the fighters and capital ships of slots 0-9 from beside their
// centre; with fewer than two it looks at a point near the player.
void SetFleetOverviewView(int32_t first) {
  if (first) {
    GetScreenUpdateFlag();
    initialize_cockpit(LayoutOf(kViewFleetOverview));
    zero_vector(&aShipVelocity[kEye]);
  }
  int32_t count = 0;
  for (int16_t slot = 0; slot < kShipSlotCount; ++slot) {
    if (aeObjectClass[slot] == kClassFighter || aeObjectClass[slot] == kClassCapitalShip) ++count;
  }
  FixedVector centre{0, 0, 0};
  // 2050 units, the same distance the formula below gives for its smallest spread.
  int32_t g = 524800;
  bool lookAtCentre = true;
  if (count < 2) {
    position_relative_ijk(&centre, kPlayerSlot, 400, 400, 400);
  } else {
    for (int16_t slot = 0; slot < kShipSlotCount; ++slot) {
      if (aeObjectClass[slot] != kClassFighter && aeObjectClass[slot] != kClassCapitalShip) continue;
      const FixedVector& p = aShipPositionsArray[slot];
      // Each position is divided before it is added, which keeps the sum within the range of a
      // single coordinate at the cost of a small rounding error.
      centre = FixedVector{centre.x + p.x / count, centre.y + p.y / count, centre.z + p.z / count};
    }
    // The spread starts at 1200 units, so a tight group is not framed from too near. The player's
    // own distance keeps the value 255 if the player isn't among the counted objects.
    int32_t r = 307200;
    int32_t t = 255;
    for (int16_t slot = 0; slot < kShipSlotCount; ++slot) {
      if (aeObjectClass[slot] != kClassFighter && aeObjectClass[slot] != kClassCapitalShip) continue;
      FixedVector d;
      SubtractFixedVectors(&aShipPositionsArray[slot], &centre, &d);
      const int32_t length = Vector_magnitude(&d);
      if (length > r) r = length;
      if (slot == kPlayerSlot) t = length;
    }
    // Nine eighths of the spread plus 700 units: at the smallest spread 307200 / 8 * 9 + 179200 =
    // 524800. Beyond 8000 units the player's distance from the centre replaces the spread, so one
    // far straggler doesn't push the eye away.
    g = ((r <= 2048000 ? r : t) >> 3) * 9 + 179200;
    // From a spread of 10000 units the centre may be empty space, so the eye looks at the player
    // instead.
    lookAtCentre = r < 2560000;
  }
  // The scratch slot sits at the centre and points at the player, which supplies axes for the
  // offsets. The eye goes out on the player's side, a quarter of that distance to the right and
  // 150 units up, then looks back.
  aShipPositionsArray[kScratchFrameSlot] = centre;
  PointOverviewFrame(kScratchFrameSlot, &aShipPositionsArray[kPlayerSlot]);
  aShipPositionsArray[kEye] = centre;
  ScaledAdd(&aShipPositionsArray[kEye], aShipRightVector[kScratchFrameSlot], g / 4);
  ScaledAdd(&aShipPositionsArray[kEye], aShipUpVector[kScratchFrameSlot], 150 * kUnit);
  ScaledAdd(&aShipPositionsArray[kEye], aShipFwdVec[kScratchFrameSlot], g);
  PointOverviewFrame(kEye, lookAtCentre ? &centre : &aShipPositionsArray[kPlayerSlot]);
}
