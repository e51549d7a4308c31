// The hazard objects themselves: where a new asteroid or mine appears ahead of the player, how
// it drifts or closes in, when it is retired, the shards of a hit asteroid, and whether an
// object is plainly in sight.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/objectives.h"
#include "game/combat/hazards.h"
#include "game/flight/camera.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/pointing.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/music/wave_effects.h"
#include "game/render/projection.h"
#include "game/render/rle_shape.h"
#include "game/runtime/fixed_math.h"
#include "game/runtime/random.h"
#include "game/scenes/title.h"

namespace {

// Places hazards ahead of the player, sets them moving and retires those left too far away.
// try_far_spot picks a point and decides whether it counts as in view; init_hazard then turns that
// into a mine, an asteroid aimed at the player, or one drifting across. Afterwards manage_hazard
// looks at each object on its own frame of the cycle and may send a mine after the player through
// approach. Placing and creating need pActiveHazardField, and the aiming and retiring distances
// depend on nHazardReferenceSpeed, so both must be current. make_shard and easy2see work without
// an active field.
constexpr int16_t kManagePeriod = 20;   // each entry is looked after once in 20 drawn frames
constexpr int32_t kRefusedSpot = 3000;  // a spot this close to the player is not used
constexpr int32_t kPitchSpread = 20;
constexpr int32_t kYawSpread = 35;
constexpr int32_t kInViewYaw = 18;
constexpr int32_t kInViewOdds = 60;
constexpr int32_t kOffViewLeast = 6;  // outside the cockpit: |a| and |b| within 6..19
constexpr int32_t kOffViewMost = 19;
constexpr int32_t kOffViewOdds = 30;
constexpr int32_t kTurnRateSpread = 15;  // the player's turn rate -15..15 leads by -150..150
constexpr int32_t kTurnLead = 150;
constexpr int32_t kHomingEyeDistance = 1500;
constexpr int32_t kHomingSpeed = 20;
constexpr int32_t kHomingLeadFrames = 20;
constexpr int32_t kMineSpeed = 2;
constexpr int32_t kLongestBackOff = 1000;
constexpr int32_t kOtherViewTravelTime = 65;
constexpr int32_t kShortestAim = 7;
constexpr int32_t kShortestTitleAim = 45;
constexpr int32_t kAimJitter = 15;
constexpr int32_t kCruisingSpeed = 25;
constexpr int32_t kShortestTravel = 3;
constexpr int32_t kStillOdds = 20;
constexpr int32_t kDriftBase = 10;
constexpr int32_t kMostDrift = 20;
constexpr int32_t kFightRange = 16000;
constexpr int16_t kShardLife = 40;
constexpr int32_t kShardTurn = 20;
constexpr int32_t kMineGrid = 200;

bool Within(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// The player's position h frames ahead.
FixedVector PlayerAhead(int32_t h) {
  // The lead assumes an unchanged velocity, so a player who turns or changes speed will not be at
  // this point.
  FixedVector lead;
  MultiplyFixedVectorByInt(&aShipVelocity[kPlayerSlot], h, &lead);
  FixedVector aim;
  AddFixedVectors(&aShipPositionsArray[kPlayerSlot], &lead, &aim);
  return aim;
}

// A quarter turn of the frame about one of two axes, chosen at random, and then at random
// the forward vector reversed; the frame is left as these steps make it.
void QuarterTurn(int16_t slot) {
  // The old axes are copied first because each assignment overwrites one that a later line needs.
  // The new forward is the old up or the old right, so a hazard that was pointed at something ends
  // up moving across that line.
  const FixedVector right = aShipRightVector[slot];
  const FixedVector up = aShipUpVector[slot];
  const FixedVector forward = aShipFwdVec[slot];
  if (RandomBelowOrEqual(99) < 50) {
    aShipRightVector[slot] = forward;
    aShipFwdVec[slot] = up;
    aShipUpVector[slot] = right;
  } else {
    aShipUpVector[slot] = forward;
    aShipFwdVec[slot] = right;
    aShipRightVector[slot] = up;
  }
  if (RandomBelowOrEqual(99) < 50) negate_vector(&aShipFwdVec[slot]);
}

// Starts the hazard up to 1000 units behind its spot, so that its drift carries it towards and
// through the spot instead of straight away from it.
void BackOff(int16_t slot) {
  position_relative(&aShipPositionsArray[slot], &aShipFwdVec[slot],
                    -RandomBelowOrEqual(kLongestBackOff));
}

// The game rounds the low 16 bits of each coordinate of a new mine, read as a signed value,
// toward zero to a multiple of 200; it moves the mine by less than a world unit.
int32_t SnapToMineGrid(int32_t c) {
  // The low half is signed, so rounding toward zero can raise a coordinate: 70000 has low half
  // 4464 and becomes 69936, but 40000 reads as -25536, snaps to -25400 and becomes 40136.
  const int16_t low = static_cast<int16_t>(c & 0xFFFF);
  const int16_t snapped = static_cast<int16_t>(low / kMineGrid * kMineGrid);
  return static_cast<int32_t>((static_cast<uint32_t>(c) & 0xFFFF0000u) |
                              static_cast<uint16_t>(snapped));
}

int32_t TravelTime() {
  const uint8_t view = cCurrentCockpitView;
  return view < kHazardCockpitViews ? acHazardTravelTimeByView[view] : kOtherViewTravelTime;
}

void AimAsteroidAtPlayer(int16_t slot, int32_t* speed) {
  // The lead time is the view's figure plus 0 to 15 frames, less a slack that widens as the
  // player's speed departs from 25. With a figure of 56, speed 25 gives 56 to 71 frames; at speed
  // 100 the slack reaches 150, so the lower limit often decides.
  const int32_t least = bIntroSecondaryScene != 0 ? kShortestTitleAim : kShortestAim;
  const int32_t jitter = RandomBelowOrEqual(kAimJitter);
  const int32_t slack = RandomBelowOrEqual(2 * AbsInt(kCruisingSpeed - nHazardReferenceSpeed));
  const int32_t h = MaxInt(least, TravelTime() + jitter - slack);
  const FixedVector aim = PlayerAhead(h);
  point_at(slot, &aim);
  // The speed brings the asteroid to the aim point at about the same time as the player, or up to
  // four frames sooner. For a distance of 3000 and h of 60 it is 50 to 53 units per frame.
  const int32_t distance = distance_between_points(&aShipPositionsArray[slot], &aim);
  *speed = distance / MaxInt(kShortestTravel, h - RandomBelowOrEqual(4));
}

}  // namespace

void manage_hazard(int16_t slot, int16_t entry) {
  if (!IsObjectSlot(slot)) return;
  // The drawn-frame counter is taken as the 16-bit count it is, so its wrap keeps the turns.
  if (static_cast<uint16_t>(nRenderedSpaceFrame) % kManagePeriod != entry) return;
  // Off screen the limit falls from 4300 for a player at rest to 3100 at speed 20. Both exceed the
  // placement distance of 3050, so a hazard is not dropped merely for where try_far_spot put it.
  const int32_t keep = OnScreen(slot) ? kHazardKeepDistance
                                      : find_ratio(0, 20, nHazardReferenceSpeed,
                                                   kHazardKeepDistance, kHazardFastKeepDistance);
  if (!IsPointWithinRange(&aShipPositionsArray[kPlayerSlot], &aShipPositionsArray[slot], keep)) {
    aiSoundEffectSourceActiveArray[slot] = 0;
    remove_object(slot);
    if (nActiveHazards > 0) --nActiveHazards;
    return;
  }
  // A visible mine starts to close in while it is still more than 1500 units from the eye. One
  // already moving at 20 or more keeps its course and is not aimed again.
  if (aeObjectClass[slot] == kClassMine && OnScreen(slot) &&
      !IsPointWithinRange(&aShipPositionsArray[kEyeSlot], &aShipPositionsArray[slot],
                          kHomingEyeDistance) &&
      real_velocity(slot) < kHomingSpeed) {
    approach(slot);
  }
}

void approach(int16_t slot) {
  if (!IsObjectSlot(slot)) return;
  const FixedVector aim = PlayerAhead(kHomingLeadFrames);
  point_at(slot, &aim);
  // The push is added to the velocity the mine already has: with a drift of 2 the result lies
  // between 18 and 22, depending on the direction.
  position_relative(&aShipVelocity[slot], &aShipFwdVec[slot], kHomingSpeed);
}

// Once a field is active, out and inView are written even when the spot is refused, so callers
// must go by the return value.
int try_far_spot(FixedVector* out, int* inView) {
  if (pActiveHazardField == nullptr) return 0;
  // The turning is done on a scratch copy, so the player's own orientation stays as it is.
  copy_frame(kPlayerSlot, kScratchFrameSlot);
  aShipPositionsArray[kScratchFrameSlot] = aShipPositionsArray[kPlayerSlot];
  const int32_t a = signed_random(kPitchSpread);
  const int32_t b = signed_random(kYawSpread);
  const uint8_t view = cCurrentCockpitView;
  bool seen = false;
  if (nCameraViewMode == kViewFront && view < kHazardCockpitViews) {
    // Both offsets are tested before the turn lead is added. A spot that fits still counts as in
    // view in just 60 of 100 draws; the others get a drifting asteroid.
    seen = a > acHazardPitchRange[view][0] && a < acHazardPitchRange[view][1] &&
           AbsInt(b) <= kInViewYaw && RandomBelowOrEqual(99) < kInViewOdds;
  } else {
    // Each offset must be at least 6 degrees, which keeps aimed asteroids off the centre line in
    // these views.
    seen = Within(AbsInt(a), kOffViewLeast, kOffViewMost) &&
           Within(AbsInt(b), kOffViewLeast, kOffViewMost) && RandomBelowOrEqual(99) < kOffViewOdds;
  }
  // The lead puts the hazard where a turning player will soon be looking: at turn rate 15 a yaw
  // offset of 10 becomes 160, and without a turn it stays 10.
  alter_yaw(b + find_ratio(-kTurnRateSpread, kTurnRateSpread, anObjectYawRotation[kPlayerSlot],
                           -kTurnLead, kTurnLead),
            kScratchFrameSlot);
  alter_pitch(a + find_ratio(-kTurnRateSpread, kTurnRateSpread, anObjPitchRot[kPlayerSlot],
                             -kTurnLead, kTurnLead),
              kScratchFrameSlot);
  FixedVector spot = aShipPositionsArray[kPlayerSlot];
  position_relative(&spot, &aShipFwdVec[kScratchFrameSlot], kHazardPlacementDistance);
  *out = spot;
  *inView = seen ? 1 : 0;
  const HazardField& field = *pActiveHazardField;
  // Near the edge of a field, facing outward, spots fall outside the radius and are refused, so
  // new hazards thin out there.
  return IsPointWithinRange(&field.vCentre, &spot, field.sRadius) &&
                 !IsPointWithinRange(&aShipPositionsArray[kPlayerSlot], &spot, kRefusedSpot)
             ? 1
             : 0;
}

// The position must not be null. The early return leaves the slot untouched and the count
// unchanged.
void init_hazard(int16_t slot, const FixedVector* position, int inView) {
  if (!IsObjectSlot(slot) || pActiveHazardField == nullptr) return;
  const bool asteroids = pActiveHazardField->eKind == kHazardKindAsteroids;
  const int32_t type = asteroids ? kTypeAsteroid + RandomBelowOrEqual(5) : kTypeMine;
  set_objects_data(slot, type, kNoSlotByte);
  aShipPositionsArray[slot] = *position;
  int32_t speed = 0;
  if (!asteroids) {
    // Aimed at the player and then turned across, a new mine creeps past instead of closing in;
    // the homing comes later from manage_hazard. inView plays no part for mines.
    point_at(slot, &aShipPositionsArray[kPlayerSlot]);
    QuarterTurn(slot);
    speed = kMineSpeed;
    BackOff(slot);
    FixedVector& p = aShipPositionsArray[slot];
    // Snapping comes after the step back, which would otherwise move the mine off the grid again.
    p = FixedVector{SnapToMineGrid(p.x), SnapToMineGrid(p.y), SnapToMineGrid(p.z)};
  } else if (inView) {
    AimAsteroidAtPlayer(slot, &speed);
  } else {
    point_at(slot, &pActiveHazardField->vCentre);
    QuarterTurn(slot);
    // One in five of these asteroids stands still; the others drift at 10 to 17 units per frame.
    speed = RandomBelowOrEqual(99) < kStillOdds
                ? 0
                : MinInt(kMostDrift, kDriftBase + RandomBelowOrEqual(7));
    BackOff(slot);
  }
  // Hazards hold still during a fight.
  if (mazrukai_near(kPlayerSlot, kFightRange)) speed = 0;
  // The velocity is built last, once the forward vector and the speed are final.
  MultiplyFixedVectorByInt(&aShipFwdVec[slot], speed, &aShipVelocity[slot]);
  asObjectCounterArray[slot] = 0;
  acObjCollisionGraceTicks[slot] = 0;
  // Balanced by the count-down in RetireAll and manage_hazard.
  ++nActiveHazards;
}

// A shard needs a direction: along none it keeps the fresh object's frame.
void make_shard(int16_t asteroid, const FixedVector* direction) {
  // Shards are not entered in abHazardObjects or counted in nActiveHazards, so the hazard upkeep
  // does not retire them; they carry their own counter instead. With no free slot the shard is
  // simply left out.
  if (!IsObjectSlot(asteroid) || direction == nullptr) return;
  const int16_t shard = find_vacant_3d_object();
  if (shard == kNoSlot) return;
  set_objects_data(shard, kTypeAsteroidShard, asteroid);
  asObjectCounterArray[shard] = kShardLife;
  FixedVector out = *direction;
  // The shard starts half a collision radius from the asteroid's centre.
  SetVectorFixedPoint(&out, asObjectCollisionRadius[asteroid] / 2);
  AddFixedVectors(&aShipPositionsArray[asteroid], &out, &aShipPositionsArray[shard]);
  FixedVector forward = *direction;
  if (NormalizeFixedVector(&forward)) {
    aShipFwdVec[shard] = forward;
    // Only the forward vector was replaced, so the other two axes must be brought into line before
    // the turns below.
    fix_objects_ijk(shard);
  }
  // The random turns spread shards thrown along the same direction. The velocity is taken from the
  // turned frame, so each shard flies the way it points.
  alter_yaw(signed_random(kShardTurn), shard);
  alter_pitch(signed_random(kShardTurn), shard);
  aShipVelocity[shard] = aShipFwdVec[shard];
  SetVectorFixedPoint(&aShipVelocity[shard], real_velocity(asteroid) + RandomBelowOrEqual(5));
}

int easy2see(int16_t slot) {
  if (!IsObjectSlot(slot) || !OnScreen(slot)) return 0;
  ShortRect bounds{0, 0, 0, 0};
  // The stored screen position is relative to the view centre, which is added here. The bounds are
  // a required output that is dropped; the result alone matters.
  const int32_t x = nCurrentViewCenterPosX + asObjectScreenXList[slot];
  const int32_t y = nCurrentViewCenterPosY + asObjectScreenYArray[slot];
  return GetTransformedShapeBounds(&stSpaceBufferViewport, x, y,
                                   static_cast<RLEShape*>(apObjShapeArray[slot]),
                                   asObjectViewFrames[slot], asObjScreenAngles[slot],
                                   asObjScreenScalesArray[slot], asObjectFlipArray[slot], &bounds);
}
