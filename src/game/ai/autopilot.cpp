// The autopilot: the player's group carried to the next route point in one jump, with the
// outside view of its departure and the placement of the group on arrival.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/cockpit/objectives.h"
#include "game/combat/hazards.h"
#include "game/flight/camera.h"
#include "game/flight/flight_model.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/pointing.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/input/mouse_cursor.h"
#include "game/music/wave_effects.h"
#include "game/render/frame_layer.h"
#include "game/render/projection.h"
#include "port/graphics/interpolation.h"
#include "port/program_entry.h"
#include "remake/flight/nrv_flight.h"

int16_t nAutopilotFormationShipCount = 0;

namespace {

// Travel marks of one jump, per ship slot.
constexpr uint8_t kStaysBehind = 0;
constexpr uint8_t kPlaced = 1;
constexpr uint8_t kJoinsThere = 2;
constexpr uint8_t kHeadsElsewhere = 3;
constexpr uint8_t kComesAlong = 255;

constexpr int32_t kSphereMargin = 25;
constexpr int32_t kGroupEnemyRange = 10000;
constexpr int32_t kJumpSpeed = 15360;  // 60 units
constexpr int32_t kFarGroupRange = 20000;
constexpr int32_t kDepartureView = kViewFlyByAhead;
constexpr int32_t kDepartureFrames = 120;
constexpr int32_t kCinemaFrameMs = 50;
constexpr int32_t kJumpStep = 400;
constexpr int32_t kArrivalRange = 1000;
constexpr int32_t kLeftBehindRange = 4000;
constexpr int32_t kQueueSide = 650;
constexpr int32_t kQueueSpacing = 1800;
constexpr int32_t kQueueLift = 500;
constexpr int16_t kScreenWidthFull = 320;
constexpr int16_t kScreenHeightFull = 200;

uint8_t abTravelMarks[kShipSlotCount];

bool IsGroupCandidate(int16_t slot) {
  return aeObjectClass[slot] > kClassMissile && aeSpecialManeuvers[slot] != kSpecialBreakingUp &&
         aeShipSide[slot] == kSidePlayer;
}

void Still(int16_t slot) {
  anShipSpeed[slot] = 0;
  zero_vector(&aShipVelocity[slot]);
}

void ComeAlong(int16_t slot) {
  abTravelMarks[slot] = kComesAlong;
  aeSpecialManeuvers[slot] = kSpecialNone;
  steady_object(slot);
  anObjPitchRot[slot] = 0;
  anObjectYawRotation[slot] = 0;
  anObjectRollRotationList[slot] = 0;
  if (slot != kPlayerSlot && slot != nYourWingman) ++nAutopilotFormationShipCount;
  if (slot == kPlayerSlot && SdlNrvFlightActive()) asObjectCounterArray[kPlayerSlot] = -1;
}

void PlaceWithPlayer(int16_t slot, int16_t* counter) {
  auto_position(slot, counter);
  copy_frame(kPlayerSlot, slot);
  anShipSpeed[slot] = anShipSpeed[kPlayerSlot];
  aShipVelocity[slot] = aShipVelocity[kPlayerSlot];
  abTravelMarks[slot] = kPlaced;
}

bool HeadsFor(int16_t slot, const FixedVector& point) {
  return equ_vector(&aShipDestinationsArray[slot], &point) != 0;
}

// Who comes along is placed now; the rest head for the point on their own or elsewhere.
void SortTheGroup(const FixedVector& destination, int16_t* counter) {
  for (int16_t slot = kFirstShipSlot; slot <= kLastShipSlot; ++slot) {
    if (abTravelMarks[slot] != kComesAlong) continue;
    const bool ledByPlayer = asShipWingLeaderArray[slot] == kPlayerSlot;
    const bool sameWay = HeadsFor(slot, destination);
    if (distance_from_object(slot, kPlayerSlot) <= kFarGroupRange) {
      if (ledByPlayer || sameWay) {
        PlaceWithPlayer(slot, counter);
      } else {
        abTravelMarks[slot] = kHeadsElsewhere;
      }
    } else if (ledByPlayer) {
      PlaceWithPlayer(slot, counter);
    } else {
      abTravelMarks[slot] = sameWay ? kJoinsThere : kHeadsElsewhere;
    }
  }
}

// The smallest distance from the player to a ship left behind.
int32_t NearestLeftBehind() {
  int32_t nearest = 32767;
  for (int16_t slot = 0; slot < kShipSlotCount; ++slot) {
    if (aeObjectClass[slot] <= kClassMissile || abTravelMarks[slot] != kStaysBehind) continue;
    nearest = MinInt(nearest, distance_from_object(kPlayerSlot, slot));
  }
  return nearest;
}

// One 400-unit step straight toward the destination: the step taken.
FixedVector StepToward(const FixedVector& destination) {
  FixedVector step;
  SubtractFixedVectors(&destination, &aShipPositionsArray[kPlayerSlot], &step);
  SetVectorFixedPoint(&step, kJumpStep);
  AddFixedVectors(&aShipPositionsArray[kPlayerSlot], &step, &aShipPositionsArray[kPlayerSlot]);
  return step;
}

// The jump itself: the player moves on until it is near the destination, a hazard field or a
// ship left behind is near, or enemies come in (the rout check also brings the next wave).
void Jump(const FixedVector& destination) {
  FixedVector step{0, 0, 0};
  for (;;) {
    step = StepToward(destination);
    ReleaseStaleNavTarget();
    check_hazards();
    const int32_t h = distance_between_points(&aShipPositionsArray[kPlayerSlot], &destination);
    if (h < kArrivalRange || pActiveHazardField != nullptr || NearestLeftBehind() < kLeftBehindRange ||
        report_mazrukai_rout(1)) {
      break;
    }
  }
  SubtractFixedVectors(&aShipPositionsArray[kPlayerSlot], &step, &aShipPositionsArray[kPlayerSlot]);
  if (SdlNrvFlightActive() && FindNearestNavPoint(kPlayerSlot) != nCurrentNavigationPoint) {
    AddFixedVectors(&aShipPositionsArray[kPlayerSlot], &step, &aShipPositionsArray[kPlayerSlot]);
  }
}

int32_t TypeCruiseSpeed(int16_t slot) {
  return GetObjectTypeField(aeObjectTypeList[slot], kOtCruiseSpeed);
}

// The group arrives at the speed of its slowest member's cruise, in formation again.
void Arrive(int32_t r0) {
  int32_t v = asShipMaximumSpeedArray[kPlayerSlot];
  for (int16_t slot = 0; slot < kShipSlotCount; ++slot) {
    if (abTravelMarks[slot] != kStaysBehind) v = MinInt(v, TypeCruiseSpeed(slot));
  }
  int16_t counter = 0;
  if (abTravelMarks[kPlayerSlot] != kStaysBehind) {
    anShipSpeed[kPlayerSlot] = v * 256;
    fix_velocity(kPlayerSlot);
  }
  for (int16_t slot = kFirstShipSlot; slot <= kLastShipSlot; ++slot) {
    const uint8_t mark = abTravelMarks[slot];
    if (mark == kStaysBehind) continue;
    anShipSpeed[slot] = v * 256;
    fix_velocity(slot);
    if (mark == kPlaced || mark == kJoinsThere) {
      auto_position(slot, &counter);
    } else if (distance_from_point(slot, &aShipDestinationsArray[slot]) < r0) {
      aShipPositionsArray[slot] = aShipDestinationsArray[slot];
    }
  }
}

void RestoreCockpitView() {
  if (bCockpitlessView) {
    SetSpaceViewBufferSize(nScreenWidth, nScreenHeight);
    initialize_view_buffer();
    force_view(kViewFront, 0);
    SetSpaceViewBufferSize(kScreenWidthFull, kScreenHeightFull);
    initialize_view_buffer();
  } else {
    force_view(kViewFront, 0);
  }
  SetMousePosition(nCurrentViewCenterPosX, nCurrentViewCenterPosY);
}

}  // namespace

void ResetAutopilot() {
  nCannedSceneMode = kCannedModeNone;
  bLandingAuthorized = 0;
  bRadioSilence = 0;
  nAutopilotFormationShipCount = 0;
  for (uint8_t& mark : abTravelMarks) mark = kStaysBehind;
  for (int16_t ship = 0; ship < kShipSlotCount; ++ship) {
    apShipCannedSequences[ship] = nullptr;
    asCannedSequencePositions[ship] = 0;
    asCannedCommands[ship] = 0;
  }
}

// Mended: the destination was read from the route before the permission was asked, with the
// route's end mark (255) as an objective index when the route has none left; it is now read
// only from an objective the route really holds.
void auto_pilot_sequence() {
  const int32_t position = cCurrentNavPtIdx;
  const int32_t objective = position < kFlightPathLength ? abFlightPathList[position] : -1;
  const bool routed = IsObjectiveIndex(objective);
  FixedVector destination{0, 0, 0};
  if (routed) GetObjectivePosition(&aMissionObjectivesArray[objective], &destination);
  if (!auto_pilot_valid(1) || !routed) return;

  const int32_t mode = nCannedSceneMode;
  int32_t leaving = 0;
  int32_t sphereReach = 0;
  if (IsObjectiveIndex(cCurrentObjective) && IsNavPointIndex(nCurrentNavigationPoint)) {
    FixedVector current;
    GetObjectivePosition(&aMissionObjectivesArray[cCurrentObjective], &current);
    FixedVector centre;
    GetNavPointPosition(&aMissionNavPoints[nCurrentNavigationPoint], &centre);
    leaving = distance_between_points(&current, &centre);
    sphereReach =
        GetNavPointField(&aMissionNavPoints[nCurrentNavigationPoint], kNpRadius) + kSphereMargin;
  }

  clean_up_cockpit();
  ResetSoundState();
  nAutopilotFormationShipCount = 0;
  Still(kPlayerSlot);
  for (int16_t slot = 0; slot < kShipSlotCount; ++slot) {
    abTravelMarks[slot] = kStaysBehind;
    if (slot != kPlayerSlot) Still(slot);
    if (!IsGroupCandidate(slot)) continue;
    // Mended: a ship of the group with an enemy near was taken for one outside the group and
    // removed when the jump left the sphere, so a wingman in a fight vanished for the rest of
    // the mission; it now stays behind where it is.
    if (is_team_member(nShipMissionIndices[slot])) {
      if (!mazrukai_near(slot, kGroupEnemyRange)) ComeAlong(slot);
    } else if (slot != kPlayerSlot && leaving >= sphereReach) {
      remove_object(slot);
    }
  }

  const int32_t r0 = distance_between_points(&aShipPositionsArray[kPlayerSlot], &destination);
  point_at(kPlayerSlot, &destination);
  anShipSpeed[kPlayerSlot] = kJumpSpeed;
  fix_velocity(kPlayerSlot);
  abTravelMarks[kPlayerSlot] = kPlaced;
  int16_t counter = 0;
  SortTheGroup(destination, &counter);

  nCannedSceneMode = kCannedModeAutopilot;
  visit_the_cinema(kDepartureView, 0, kDepartureFrames);
  if (SdlNrvFlightActive() && nNrvCinemaResult != 0) {
    nCannedSceneMode = mode;
    return;
  }
  Jump(destination);
  nCannedSceneMode = mode;
  Arrive(r0);
  Update_Kelvra();
  if (!SdlNrvFlightActive()) RestoreCockpitView();
}

// Ships led by the player take their formation places. Queue ships line up behind the player
// in pairs 1800 apart, right then left, the last one centred and lifted where it would overlap
// the wingman. Mended: in a queue of four or more the third ship took the first one's spot
// (650 right, 1800 behind); it now takes the centre of the first row, where a queue of three
// puts its last ship.
void auto_position(int16_t slot, int16_t* counter) {
  if (!IsShipSlot(slot) || counter == nullptr) return;
  if (asShipWingLeaderArray[slot] == kPlayerSlot) {
    const int16_t* offset = aShipFormationDeltaList[slot];
    position_relative_ijk(&aShipPositionsArray[slot], kPlayerSlot, offset[0], offset[1],
                          offset[2]);
    return;
  }
  const int32_t c = *counter;
  const int32_t n = c + 1;
  *counter = static_cast<int16_t>(n);
  int32_t right = (c % 2 == 0) ? kQueueSide : -kQueueSide;
  if (n == nAutopilotFormationShipCount || n == 3) right = 0;
  const int32_t forward = -kQueueSpacing * MaxInt(1, n / 2);
  int32_t up = 0;
  if (IsShipSlot(nYourWingman) &&
      AbsInt(aShipFormationDeltaList[nYourWingman][2] - forward) <
          asObjectCollisionRadius[nYourWingman] + asObjectCollisionRadius[slot]) {
    up = kQueueLift;
  }
  position_relative_ijk(&aShipPositionsArray[slot], kPlayerSlot, right, up, forward);
}

// The player cannot be hurt or pushed while the view is away from the cockpit.
void visit_the_cinema(int32_t view, int16_t argument, int32_t frames) {
  if (SdlNrvFlightActive()) {
    nNrvCinemaResult = SdlNrvVisitCinema(view, argument, frames);
    return;
  }
  const int32_t unlock = nTarvexDevUnlock;
  const int32_t vulnerable = bPlayerVulnerable;
  const int32_t collisions = bPlayerCollisionResponse;
  const int32_t interval = nFrameIntervalMs;
  nTarvexDevUnlock = 1;
  bPlayerVulnerable = 0;
  bPlayerCollisionResponse = 0;
  force_view(view, argument);
  nFrameIntervalMs = kCinemaFrameMs;
  for (int32_t frame = 0; frame < frames; ++frame) {
    SdlCaptureFlightPoses();
    Update_Kelvra();
    if (RenderSpaceViewFrame()) SdlDeferFlightFrame(0);
    DIBslam();
    DIBslamReal();
  }
  nFrameIntervalMs = interval;
  nTarvexDevUnlock = unlock;
  bPlayerVulnerable = vulnerable;
  bPlayerCollisionResponse = collisions;
}
