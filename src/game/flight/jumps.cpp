// Ships jumping out of the sphere and arriving from a jump, with their flash.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/cockpit/objectives.h"
#include "game/flight/flight_model.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/world_update.h"
#include "game/render/palette_colours.h"
#include "game/render/viewport.h"

int32_t bViewportDirty = 0;

namespace {

constexpr int32_t kJumpManeuver = 1;
constexpr int16_t kJumpFrames = 6;
constexpr int32_t kObjectiveNavPoint = 0;

void BlankView() {
  if (stSpaceBufferViewport.pPixels != nullptr) {
    ClearViewport(&stSpaceBufferViewport, cViewportClearColour);
  }
  bViewportDirty = 1;
}

// The flash at the ship's place, when a slot is free for it.
void Flash(int16_t ship, int16_t owner) {
  const int16_t flash = find_vacant_3d_object();
  if (flash == kNoSlot) return;
  set_objects_data(flash, kTypeJumpFlash, owner);
  aShipPositionsArray[flash] = aShipPositionsArray[ship];
  aShipVelocity[flash] = aShipVelocity[ship];
}

}  // namespace

// Without a free slot for the flash the ship still jumps, unseen: turning the ship itself into
// the flash would end it without its mission record being marked gone.
void warp(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  BlankView();
  Flash(ship, static_cast<int8_t>(acObjOwnersTable[ship]));
  aeShipManeuversTable[ship] = kJumpManeuver;
  asObjectCounterArray[ship] = kJumpFrames;
}

// Without a free slot for the flash the ship arrives without one: turning the ship itself into
// the flash would make it vanish when the flash ends.
void unwarp(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  BlankView();
  Flash(ship, ship);
  aeShipManeuversTable[ship] = -1;
  asObjectCounterArray[ship] = kJumpFrames;
}

// The nav-point objective of the arrival is marked visited by its own kind, as the reporting of
// a reached objective tests it.
void arrive_from_warp(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  for (int32_t i = 0; i < cMissionObjectiveCountValue && i < kMissionObjectiveCount; ++i) {
    const ObjectiveRecord* objective = &aMissionObjectivesArray[i];
    if (GetObjectiveField(objective, kObKind) != kObjectiveNavPoint) continue;
    if (nCurrentNavigationPoint != -1 &&
        GetObjectiveField(objective, kObTarget) != nCurrentNavigationPoint) {
      continue;
    }
    flag_objective(i, kObjectiveVisited);
    if (i == cCurrentObjective) set_next_destination();
    break;
  }
  approve_xyz(ship, 2000, 5000);
  unwarp(ship);
  anShipSpeed[ship] = asShipMaximumSpeedArray[ship] * 256;
  fix_velocity(ship);
  reset_mission_type(ship,
                     aeShipSide[ship] == kSidePlayer ? kMissionTypeReturnHome : kMissionTypePatrol);
}
