// Stand-in for the objectives and radio messages until they are built: a radio message is
// queued as the ship's pending message under the queue's rules and never spoken; an
// objective's flags are kept, the first path position is always the destination, the enemy-near
// question is answered as the navigation display will, a reached objective other than a ship
// objective is marked visited, and the autopilot is refused (without a reason shown) without
// objectives, near the destination, near an enemy and in a hazard field.
#include <cstdint>

#include "game/ai/autopilot.h"
#include "game/cockpit/objectives.h"
#include "game/combat/hazards.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"
#include "game/rooms/training_simulator.h"

int mazrukai_near(int16_t slot, int32_t range) {
  if (!IsObjectSlot(slot)) return 0;
  for (int16_t ship = 0; ship < kShipSlotCount; ++ship) {
    const int32_t objectClass = aeObjectClass[ship];
    if ((objectClass != kClassFighter && objectClass != kClassCapitalShip) ||
        aeShipSide[ship] != kSideEnemy) {
      continue;
    }
    if (IsPointWithinRange(&aShipPositionsArray[slot], &aShipPositionsArray[ship], range)) return 1;
  }
  return 0;
}

// Anonymous own-side pilots stay silent; radio silence clears the wingman's pending message.
void send_message(int16_t ship, int16_t number) {
  if (nTrainSimActive != 0 || bScriptedView != 0 || !IsShipSlot(ship) ||
      aeObjectClass[ship] == kClassFree) {
    return;
  }
  if (ship == nYourWingman && bRadioSilence != 0) {
    acWingmanMessageStatesArray[ship] = kNoSlotByte;
    return;
  }
  const int32_t objectClass = aeObjectClass[ship];
  if (objectClass != kClassFighter && objectClass != kClassCapitalShip) return;
  const bool speaks = acShipRating[ship] != kNoSlotByte || aeObjectTypeList[ship] == kTypeCarrier ||
                      nShipMissionIndices[ship] == anShipMissionShips[kPlayerSlot] ||
                      aeShipSide[ship] == kSideEnemy;
  if (speaks) acWingmanMessageStatesArray[ship] = static_cast<uint8_t>(number);
}

int visited(int32_t objective) {
  if (!IsObjectiveIndex(objective)) return 0;
  const int32_t flags = GetObjectiveField(&aMissionObjectivesArray[objective], kObFlags);
  return (flags & kObjectiveVisited) != 0 ? 1 : 0;
}

int set_new_objective(int32_t position) {
  if (position < 0 || position >= kFlightPathLength) return 0;
  const uint8_t objective = abFlightPathList[position];
  if (!IsObjectiveIndex(objective)) return 0;
  cCurrentObjective = objective;
  return 1;
}

void LocateMobileObjective(int32_t) {}

void flag_objective(int32_t objective, int32_t flags) {
  if (!IsObjectiveIndex(objective)) return;
  ObjectiveRecord* record = &aMissionObjectivesArray[objective];
  SetObjectiveField(record, kObFlags, 0, GetObjectiveField(record, kObFlags) | flags);
}

void set_next_destination() {}

void flag_reached(int32_t objective, int32_t) {
  if (!IsObjectiveIndex(objective)) return;
  if (GetObjectiveField(&aMissionObjectivesArray[objective], kObKind) == 1) return;
  flag_objective(objective, kObjectiveVisited);
  if (objective == cCurrentObjective) set_next_destination();
}

int auto_pilot_valid(int32_t) {
  if (cMissionObjectiveCountValue == 0 || !IsObjectiveIndex(cCurrentObjective)) return 0;
  FixedVector destination;
  GetObjectivePosition(&aMissionObjectivesArray[cCurrentObjective], &destination);
  if (distance_from_point(kPlayerSlot, &destination) <= 7999) return 0;
  if (mazrukai_near(kPlayerSlot, 16000)) return 0;
  return pActiveHazardField == nullptr ? 1 : 0;
}
