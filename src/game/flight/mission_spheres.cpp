// The objective list and flight path, and the action spheres and waves the nav points bring.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/cockpit/objectives.h"
#include "game/combat/damage.h"
#include "game/combat/hazards.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/music/music_scripts.h"
#include "game/rooms/training_simulator.h"
#include "port/expansion_rules.h"
#include "remake/flight/nrv_flight.h"

namespace {

// Turns the mission's records into what the player flies through. Build_objective_list copies the
// source objectives into the objective array, with a flight path of indexes into it, and looks for
// the first path entry that set_new_objective accepts. set_up_action_sphere clears the ships and
// hazards of the sphere left behind, creates those of the nav point reached and applies its
// triggers. It leaves nCurrentNavigationPoint and nCurrentWave for set_up_next_wave, which takes
// later waves from the records behind that nav point, so a sphere must be set up before its waves
// are called.
constexpr int32_t kObjectiveEnd = -1;
constexpr int32_t kObjectiveNavPoint = 0;
// Kinds 1 to 4 have a mission ship as their target. A kind above 4 still gets a place in the list
// but no step on the flight path.
constexpr int32_t kLastShipObjective = 4;
constexpr int16_t kNoEnemySighted = 32767;
// The list and the path keep their last place for the end mark.
constexpr int kObjectiveLimit = kMissionObjectiveCount - 1;
constexpr int32_t kWaveMusicCue = 21;
constexpr int16_t kLastWaveBonusFrames = 60;
constexpr int16_t kWaveBonusFrames = 30;

// Makes no range check itself: callers test IsNavPointIndex first, in the same condition, and rely
// on its short circuit.
int32_t NavKind(int32_t n) { return GetNavPointField(&aMissionNavPoints[n], kNpKind); }

// World units x 256 to the nav map's units: / 100 toward zero, then / 256 rounded down.
int16_t NavMapCoordinate(int32_t world) { return static_cast<int16_t>((world / 100) >> 8); }

// A target that is no mission ship gives the origin, so the objective still has defined
// coordinates.
void ShipObjectivePosition(int32_t ship, FixedVector* out) {
  if (!IsMissionShipIndex(ship)) {
    zero_vector(out);
    return;
  }
  const MissionShipRecord* record = &aMissionShips[ship];
  GetMissionShipPosition(record, GetMissionShipField(record, kMsNavPoint), out);
}

// The ships are read from record but belong to navPoint. The two differ for waves: wave 2 of nav
// point 5 is listed in record 6, yet its ships are created for nav point 5.
void CreateSphereShips(int32_t record, int32_t navPoint) {
  for (int s = 0; s < kNavPointShipCount; ++s) {
    const int32_t ship = GetNavPointField(&aMissionNavPoints[record], kNpMissionShip, s);
    if (ship != -1) init_ship(ship, navPoint);
  }
}

bool IsShip(int16_t slot) {
  const int32_t objectClass = aeObjectClass[slot];
  return objectClass == kClassDormantShip || objectClass == kClassFighter ||
         objectClass == kClassCapitalShip;
}

}  // namespace

void Build_objective_list() {
  int count = 0;
  int path = 0;
  // Name and position outlive each pass: an entry that sets neither, such as one of a kind above
  // 4, takes over those of the entry before it.
  const char* name = nullptr;
  FixedVector position{0, 0, 0};
  for (int o = 0; o < kObjectiveSourceCount && count < kObjectiveLimit; ++o) {
    const ObjectiveSourceRecord* source = &aMissionObjectiveSources[o];
    const int32_t kind = GetObjectiveSourceField(source, kOsKind);
    if (kind == kObjectiveEnd) break;
    const int32_t target = GetObjectiveSourceField(source, kOsTarget);
    if (kind >= 1 && kind <= kLastShipObjective) {
      const int32_t type = IsMissionShipIndex(target)
                               ? GetMissionShipField(&aMissionShips[target], kMsObjectType)
                               : -1;
      name = GetObjectTypeName(type);
      ShipObjectivePosition(target, &position);
      // The path holds places in the objective list, not targets. Source kinds 0, 5, 2 give three
      // objectives and the path 0, 2, end mark.
      abFlightPathList[path++] = static_cast<uint8_t>(count);
    } else if (kind == kObjectiveNavPoint) {
      if (IsNavPointIndex(target)) {
        name = reinterpret_cast<const char*>(aMissionNavPoints[target].abBytes);
        GetNavPointPosition(&aMissionNavPoints[target], &position);
      }
      abFlightPathList[path++] = static_cast<uint8_t>(count);
    }
    ObjectiveRecord* objective = &aMissionObjectivesArray[count];
    SetObjectiveField(objective, kObFlags, 0, 0);
    SetObjectiveField(objective, kObKind, 0, kind);
    // Only the low byte is kept, so a target of -1 is stored as 255.
    SetObjectiveField(objective, kObTarget, 0, target & 0xFF);
    SetObjectiveName(objective, name);
    SetObjectiveNote(objective, GetObjectiveSourceNote(source));
    const int32_t components[3] = {position.x, position.y, position.z};
    for (int axis = 0; axis < 3; ++axis) {
      SetObjectiveField(objective, kObPosition, axis, components[axis]);
    }
    // A world x of 2560000 becomes 25600 and then 100, while -2560100 becomes -25601 and then
    // -101. The map's second axis is world z; height is left out.
    SetObjectiveField(objective, kObNavMapX, 0, NavMapCoordinate(position.x));
    SetObjectiveField(objective, kObNavMapY, 0, NavMapCoordinate(position.z));
    ++count;
  }
  abFlightPathList[path] = kEndOfList;
  SetObjectiveField(&aMissionObjectivesArray[count], kObKind, 0, kObjectiveEnd);
  cMissionObjectiveCountValue = static_cast<uint8_t>(count);
  cCurrentNavPtIdx = 0;
  cCurrentObjective = 0;
  if (count == 0) return;
  while (cCurrentNavPtIdx < path && !set_new_objective(cCurrentNavPtIdx)) ++cCurrentNavPtIdx;
}

void set_up_action_sphere(int32_t n) {
  if (!IsNavPointIndex(n)) return;
  if (SdlNrvFlightActive()) {
    bNrvExplosionGlare = 0;
    nNrvSpaceGlareTicks = 0;
  }
  nCurrentNavigationPoint = static_cast<int16_t>(n);
  // The record after the last nav point lies past the records: no wave follows it.
  const int32_t next = n + 1;
  // Wave n + 1 counts from the nav point's own ships as the first group, so the first extra wave
  // is number 2 and sits in the next record; -1 means no wave is left.
  nCurrentWave = IsNavPointIndex(next) && NavKind(next) == kNavPointKindFirstWave ? 2 : -1;
  nEnemySighting = kNoEnemySighted;

  for (int16_t slot = kFirstShipSlot; slot <= kLastShipSlot; ++slot) {
    if (!IsShip(slot) || acShipSpawnNavPt[slot] == kNoSlotByte) continue;
    const int32_t objectClass = aeObjectClass[slot];
    // A ship under flee orders that is still present when the sphere changes is entered in its
    // mission record as destroyed.
    if (objectClass >= kClassFighter && aeShipMissionType[slot] == kMissionTypeFlee &&
        IsMissionShipIndex(nShipMissionIndices[slot])) {
      SetMissionShipField(&aMissionShips[nShipMissionIndices[slot]], kMsStatus, 0,
                          kMissionShipDestroyed);
    }
    if (objectClass == kClassCapitalShip) release_slot_shape(slot);
    // Ships out of view simply disappear; one on the screen goes in an explosion instead of
    // vanishing before the player.
    if (asObjectScreenXList[slot] == kOffScreen) {
      remove_object(slot);
    } else {
      explode(-1, slot);
    }
  }
  remove_all_hazards();
  nCurrentHazardFieldTotal = 0;
  // Shapes come before ships, because set_objects_data copies the type's shape pointer at the
  // moment it fills a slot.
  new_sphere_shapes(static_cast<int16_t>(n));
  CreateSphereShips(n, n);

  SdlDw2ClearDisguise();
  for (int t = 0; t < kNavPointTriggerCount; ++t) {
    const int32_t kind = GetNavPointField(&aMissionNavPoints[n], kNpTriggerKind, t);
    if (kind == -1) continue;
    const int32_t target = GetNavPointField(&aMissionNavPoints[n], kNpTriggerNavPoint, t);
    // A trigger taken up as a disguise leaves its target's kind alone; otherwise the target nav
    // point changes to the trigger's kind.
    if (SdlDw2StartDisguise(static_cast<int16_t>(n), static_cast<int16_t>(target), kind)) continue;
    if (IsNavPointIndex(target)) SetNavPointField(&aMissionNavPoints[target], kNpKind, 0, kind);
  }
  for (int o = 0; o < cMissionObjectiveCountValue; ++o) LocateMobileObjective(o);
  clean_up_cockpit();
  bLandingAuthorized = 0;
}

void set_up_next_wave() {
  if (nTrainSimActive != 0) {
    spacetrack(kWaveMusicCue, 2, 0);
    // This runs before the check for a remaining wave, so the simulator also pays a bonus after
    // the last one, with a countdown twice as long.
    nArcadeBonusCountdown = nCurrentWave == -1 ? kLastWaveBonusFrames : kWaveBonusFrames;
    ComputeArcadeWaveBonus();
  }
  // Only canned sequences hold the waves back: the autopilot's rout check brings the next wave
  // while it jumps (and stops the jump for it).
  const int32_t wave = nCurrentWave;
  if (wave == -1 || nCannedSceneMode == kCannedModeScripted) return;
  const int32_t n = nCurrentNavigationPoint;
  // Wave 2 of nav point 5 is record 6 and wave 3 is record 7. The record's kind must equal the
  // wave number, which stops the count at the next ordinary nav point.
  const int32_t record = n + wave - 1;
  nCurrentWave = static_cast<int16_t>(wave + 1);
  // Waves follow their nav point in the records; a count that runs past the last record ends
  // the waves instead of reading beyond them.
  if (!IsNavPointIndex(n) || !IsNavPointIndex(record) || NavKind(record) != wave) {
    nCurrentWave = -1;
    return;
  }
  new_sphere_shapes(static_cast<int16_t>(record));
  // The changed kind no longer matches a wave number, so a return to this nav point does not bring
  // the same wave again.
  SetNavPointField(&aMissionNavPoints[record], kNpKind, 0, kNavPointKindWaveUsed);
  CreateSphereShips(record, n);
}
