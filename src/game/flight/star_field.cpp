// The star field around the eye: eight dust particles close by and seven far stars, placed at a
// view change and re-placed one at a time as they leave the view.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/combat/hazards.h"
#include "game/flight/camera.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/vectors.h"
#include "game/runtime/random.h"

// Keeps dust and far stars in front of the eye slot. generate_stars fills the whole set at once;
// update_star_field then looks at slots whose screen x is kOffScreen and re-places at most one
// star or particle per call, so it depends on the drawing code keeping that mark current. Dust
// gets a real position near the eye, while a far star is stored as a direction of fixed length.
// With an active hazard field the off-screen dust slots are offered to extra_hazard first.
FixedVector vStarFieldMotion = {0, 0, 0};
FixedVector vPreviousStarFieldMotion = {0, 0, 0};
int16_t nStarFieldIRotValue = 0;
int16_t nCurrentStarFieldJRotationValue = 0;

namespace {

constexpr int16_t kEye = kEyeSlot;
constexpr int16_t kScratch = kScratchFrameSlot;
constexpr int16_t kFirstFarStar = 42;
constexpr int16_t kLastFarStar = 48;
constexpr int32_t kUnit = 256;
constexpr int32_t kFarStarDistance = 15000;
constexpr int16_t kFirstStarFrame = 32;
constexpr int32_t kStarFrameChoices = 5;  // frames 32-37
constexpr int32_t kStarSpread = 45;
constexpr int32_t kDustReach = 1400;
constexpr int32_t kMotionAhead = 200;
constexpr int32_t kMotionVelocityFactor = 20;

int32_t WrapMultiply(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

void ScaledAdd(FixedVector* to, const FixedVector& direction, int32_t scale) {
  FixedVector step;
  ScaleFixedVector(&direction, scale, &step);
  AddFixedVectors(to, &step, to);
}

// A far star on the forward vector of the scratch frame, turned from the eye's frame.
void PlaceFarStar(int16_t slot, int32_t pitch, int32_t yaw) {
  // The turn starts from a fresh copy of the eye's frame, or the angles of earlier stars would add
  // up. The scratch slot is overwritten, so no caller may keep a frame there across this call.
  copy_frame(kEye, kScratch);
  alter_pitch(pitch, kScratch);
  alter_yaw(yaw, kScratch);
  nStarFieldIRotValue = static_cast<int16_t>(pitch);
  nCurrentStarFieldJRotationValue = static_cast<int16_t>(yaw);
  aeObjectClass[slot] = kClassFarStar;
  // The eye's position is not added. A forward vector of length 256 gives a length of 15000 x 256
  // = 3840000.
  ScaleFixedVector(&aShipFwdVec[kScratch], kFarStarDistance * kUnit, &aShipPositionsArray[slot]);
  asObjectViewFrames[slot] =
      static_cast<int16_t>(kFirstStarFrame + RandomBelowOrEqual(kStarFrameChoices));
}

// The eye's velocity in its own frame, times 10.
FixedVector EyeMotionInOwnFrame() {
  FixedVector local;
  transform_to_objects_frame(&aShipVelocity[kEye], &local, kEye);
  MultiplyFixedVectorByInt(&local, 10, &local);
  return local;
}

void ReplaceDust(int16_t slot, const FixedVector& change) {
  const FixedVector l = EyeMotionInOwnFrame();
  const int32_t radius = asObjectCollisionRadius[kEye];
  int32_t e = 0;
  // Flying backward, the particle starts just beyond the eye's radius. Otherwise the reach grows
  // with speed: radius 20 and l.z of 50 x 256 give 0-100 + 40 + 0-350, so 40 to 490 units.
  if (l.z < 0) {
    e = radius + RandomBelowOrEqual(40);
  } else {
    e = RandomBelowOrEqual(l.z / kUnit) * 2 + radius * 2 + RandomBelowOrEqual(350);
  }
  // The doubled scale widens the sideways spread when there is no forward motion: for e = 100 the
  // half, 50, becomes 100 units instead of 50. An l.z of exactly 0 takes the forward distance
  // above but the wide scale here.
  const int32_t scale = l.z <= 0 ? 512 : 256;
  const int32_t g = WrapMultiply(signed_random(e / 2), scale);
  const int32_t h = WrapMultiply(signed_random(e / 2), scale);
  start_dust(slot, &change, e, g + l.x, h + l.y);
}

// While the player turns, a far star that left the view comes back on the side the view turns
// toward.
bool ReplaceFarStar(int16_t slot) {
  const int16_t pitchRate = anObjPitchRot[kPlayerSlot];
  const int16_t yawRate = anObjectYawRotation[kPlayerSlot];
  const bool pitching = pitchRate != 0;
  const bool yawing = yawRate != 0;
  // Without a turn the star stays where it is, and false lets the caller try the next slot.
  if (!pitching && !yawing) return false;
  // When the player both pitches and yaws, a coin toss picks the axis whose edge the star enters
  // by; the other angle is random.
  const bool byYaw = yawing && (!pitching || RandomBelowOrEqual(1) == 0);
  int32_t pitch = 0;
  int32_t yaw = 0;
  if (byYaw) {
    yaw = yawRate < 0 ? -kStarSpread : kStarSpread;
    pitch = signed_random(kStarSpread);
  } else {
    pitch = pitchRate < 0 ? -kStarSpread : kStarSpread;
    yaw = signed_random(kStarSpread);
  }
  PlaceFarStar(slot, pitch, yaw);
  return true;
}

}  // namespace

// Distance is in whole units and is multiplied by 256 here, while right and up must already be
// fixed point. The offsets follow the eye's own axes, but base is added in world axes.
void start_dust(int16_t slot, const FixedVector* base, int32_t distance, int32_t right,
                int32_t up) {
  set_objects_data(slot, kTypeDustParticle, kNoSlotByte);
  FixedVector& position = aShipPositionsArray[slot];
  position = aShipPositionsArray[kEye];
  AddFixedVectors(&position, base, &position);
  ScaledAdd(&position, aShipFwdVec[kEye], WrapMultiply(distance, kUnit));
  ScaledAdd(&position, aShipRightVector[kEye], right);
  ScaledAdd(&position, aShipUpVector[kEye], up);
  MakeRandomVectorFixed(0, 2, &aShipVelocity[slot]);
  // Only a draw of 0 makes near positive, so one particle in four gets 16-19 and the others get
  // 0-3.
  const int32_t near = 1 - RandomBelowOrEqual(3);
  asObjScreenAngles[slot] = static_cast<int16_t>((near > 0 ? near : 0) * 16 + RandomBelowOrEqual(3));
}

void generate_stars() {
  const FixedVector none{0, 0, 0};
  for (int16_t slot = kFirstDustSlot; slot <= kLastDustSlot; ++slot) {
    const int32_t distance = RandomBelowOrEqual(kDustReach);
    // The sideways offsets are drawn from the particle's own distance, so the field widens with
    // range.
    const int32_t right = signed_random(distance);
    const int32_t up = signed_random(distance);
    start_dust(slot, &none, distance, WrapMultiply(right, kUnit), WrapMultiply(up, kUnit));
  }
  for (int16_t slot = kFirstFarStar; slot <= kLastFarStar; ++slot) {
    const int32_t yaw = signed_random(kStarSpread);
    const int32_t pitch = signed_random(kStarSpread);
    PlaceFarStar(slot, pitch, yaw);
  }
}

void update_star_field() {
  // The old value must be saved before the new one is computed: their difference shifts re-placed
  // dust, and it is zero while course and speed hold steady.
  vPreviousStarFieldMotion = vStarFieldMotion;
  FixedVector motion;
  ScaleFixedVector(&aShipFwdVec[kEye], kMotionAhead * kUnit, &motion);
  FixedVector drift;
  MultiplyFixedVectorByInt(&aShipVelocity[kEye], kMotionVelocityFactor, &drift);
  AddFixedVectors(&motion, &drift, &vStarFieldMotion);
  FixedVector change;
  SubtractFixedVectors(&vStarFieldMotion, &vPreviousStarFieldMotion, &change);

  for (int16_t slot = kFirstDustSlot; slot <= kLastFarStar; ++slot) {
    if (asObjectScreenXList[slot] != kOffScreen) continue;
    // One draw of 0-7 per off-screen slot sets the odds: a far star needs 0, one in eight, and
    // dust needs 0 or 1, one in four.
    int32_t b = RandomBelowOrEqual(7);
    if (pActiveHazardField == nullptr) {
      if (aeObjectClass[slot] == kClassFree || aeObjectClass[slot] == kClassAsteroid) {
        set_objects_data(slot, kTypeDustParticle, kNoSlotByte);
        // A slot just turned into dust skips the odds and is placed in this same call.
        b = 0;
      }
    } else if (slot <= kLastDustSlot) {
      extra_hazard(slot);
    }
    if (aeObjectClass[slot] == kClassFarStar && b == 0) {
      if (ReplaceFarStar(slot)) break;
    } else if (aeObjectClass[slot] == kClassDust && b <= 1) {
      ReplaceDust(slot, change);
      break;
    }
  }
  if (pActiveHazardField != nullptr) update_hazards();
}
