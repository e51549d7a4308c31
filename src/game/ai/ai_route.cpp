// The AI's mission ships and route: finding mission ships in space and in spheres, follow points.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/combat/damage.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/pointing.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/runtime/random.h"

namespace {

constexpr int32_t kObjectiveKindNavPoint = 0;
constexpr int32_t kObjectiveKindShip = 1;
constexpr int32_t kAbandonRange = 10000;

int32_t MissionShipStatus(int32_t m) { return GetMissionShipField(&aMissionShips[m], kMsStatus); }

bool NavPointLists(int32_t n, int32_t m) {
  for (int entry = 0; entry < kNavPointShipCount; ++entry) {
    if (GetNavPointField(&aMissionNavPoints[n], kNpMissionShip, entry) == m) return true;
  }
  return false;
}

int32_t NavPointKind(int32_t n) { return GetNavPointField(&aMissionNavPoints[n], kNpKind); }

// The nav point with this number, whatever the number came from. The route code hands it
// mission-ship indices (0-47) as well as nav-point numbers; a number past the 20 nav points is
// no follow point at all, and out is then left as it was.
bool NavPointPosition(int32_t n, FixedVector* out) {
  if (!IsNavPointIndex(n)) return false;
  GetNavPointPosition(&aMissionNavPoints[n], out);
  return true;
}

// Walks the route on from position start (-1: before its first entry) to the next nav-point
// objective or ship objective; the position is stored only with a point found.
void WalkRoute(int16_t ship, int32_t start, FixedVector* out) {
  int32_t i = start;
  while (i >= -1 && i <= kFlightPathLength - 2 && abFlightPathList[i + 1] != kEndOfList) {
    ++i;
    const int32_t objective = abFlightPathList[i];
    if (!IsObjectiveIndex(objective)) continue;
    const ObjectiveRecord* record = &aMissionObjectivesArray[objective];
    const int32_t kind = GetObjectiveField(record, kObKind);
    if (kind == kObjectiveKindShip) {
      const int32_t m = GetObjectiveField(record, kObTarget);
      const int16_t slot = find_ship_index(m);
      if (slot != kNoSlot) {
        *out = aShipPositionsArray[slot];
      } else if (!NavPointPosition(m, out)) {
        return;
      }
    } else if (kind == kObjectiveKindNavPoint) {
      GetObjectivePosition(record, out);
    } else {
      continue;
    }
    abShipNavPtIdx[ship] = static_cast<uint8_t>(i);
    return;
  }
}

}  // namespace

int16_t find_ship_index(int32_t m) {
  nLogicLastFoundShipValue = kNoSlot;
  if (m == -1) return kNoSlot;
  for (int16_t slot = 0; slot < kShipSlotCount; ++slot) {
    if (nShipMissionIndices[slot] != m) continue;
    const int32_t objectClass = aeObjectClass[slot];
    if (objectClass == kClassDormantShip ||
        (objectClass > kClassMissile && aeSpecialManeuvers[slot] != kSpecialBreakingUp)) {
      nLogicLastFoundShipValue = slot;
      break;
    }
  }
  return nLogicLastFoundShipValue;
}

// An index outside the 48 records is as gone as -1.
int gone_ship(int32_t m) {
  if (!IsMissionShipIndex(m)) return 1;
  const int32_t status = MissionShipStatus(m);
  return status == kMissionShipGone || status == kMissionShipDestroyed ? 1 : 0;
}

// -1 names no ship: it would otherwise match the first empty entry of a sphere.
int16_t find_ships_sphere(int32_t m) {
  if (!IsMissionShipIndex(m)) return kNoSlot;
  for (int16_t n = 0; n < kFileNavPointCount; ++n) {
    if (NavPointKind(n) == kNavPointKindNavPoint && NavPointLists(n, m)) return n;
  }
  for (int16_t n = 0; n < kFileNavPointCount; ++n) {
    if (!NavPointLists(n, m)) continue;
    // A wave record belongs to the nav point before it.
    while (n > 0 && NavPointKind(n) > kNavPointKindNavPoint) --n;
    return n;
  }
  return kNoSlot;
}

int locate_ship(int32_t m, FixedVector* out) {
  const int16_t slot = find_ship_index(m);
  if (slot != kNoSlot) {
    *out = aShipPositionsArray[slot];
    return 1;
  }
  if (!IsMissionShipIndex(m) || MissionShipStatus(m) == kMissionShipDestroyed) return 0;
  const int16_t sphere = find_ships_sphere(m);
  if (sphere == kNoSlot) {
    zero_vector(out);
    return 0;
  }
  GetMissionShipPosition(&aMissionShips[m], sphere, out);
  return 1;
}

int hostile_sphere(int16_t ship, int32_t n) {
  if (!IsNavPointIndex(n) || !IsShipSlot(ship)) return 0;
  for (int entry = 0; entry < kNavPointShipCount; ++entry) {
    const int32_t m = GetNavPointField(&aMissionNavPoints[n], kNpMissionShip, entry);
    if (IsMissionShipIndex(m) &&
        GetMissionShipField(&aMissionShips[m], kMsSide) != aeShipSide[ship]) {
      return 1;
    }
  }
  return 0;
}

// One chance in nine on every eighth decision turn: a friendly ship left near a hostile nav
// point far from the watcher is lost there.
int abandoned(int16_t ship, int16_t watcher) {
  if (!IsShipSlot(ship) || (abShipTurnList[ship] & 7) != 0 || aeShipSide[ship] == kSideEnemy) {
    return 0;
  }
  if (RandomBelowOrEqual(8) != 0) return 0;
  const int16_t nearest = FindNearestNavPoint(ship);
  if (nearest == nCurrentNavigationPoint || !hostile_sphere(ship, nearest) ||
      distance_from_object(ship, watcher) <= kAbandonRange) {
    return 0;
  }
  explode(-1, ship);
  return 1;
}

void get_follow_point(int16_t ship, FixedVector* out) {
  if (!IsShipSlot(ship)) return;
  if (aeShipSide[ship] == kSideEnemy) {
    NavPointPosition(anShipMissionShips[ship], out);
    return;
  }
  WalkRoute(ship, abShipNavPtIdx[ship], out);
}

// A friendly ship starts on the route where the player stands: the walk's first look is at
// the player's own route position. Mended: at the route's first entry the position less one
// was stored as 255, so that the walk never started (or indexed the route with 255); a ship now
// walks from before entry 0, which is its first point, and the route index never holds 255.
void get_first_follow_point(int16_t ship, FixedVector* out) {
  if (!IsShipSlot(ship)) return;
  if (aeShipSide[ship] == kSideEnemy) {
    NavPointPosition(anShipMissionShips[ship], out);
    return;
  }
  int32_t start = abShipNavPtIdx[ship];
  if (aeShipSide[ship] == kSidePlayer) {
    start = cCurrentNavPtIdx - 1;
    if (start >= kFlightPathLength) return;
    if (start >= 0) abShipNavPtIdx[ship] = static_cast<uint8_t>(start);
  }
  WalkRoute(ship, start, out);
}

void get_front_spot(int16_t ship, int32_t d, FixedVector* out) {
  position_relative_ijk(out, ship, 0, 0, d);
}
