// The remake's nav map: its markers (nav points, hazard fields, objectives, the player), the
// scale that fits them into the layout, and labels spread over seventeen rows.
#include <cstdio>
#include <cstring>

#include "game/ai/ai_predicates.h"
#include "game/cockpit/objectives.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "remake/data/nrv_mission_data.h"
#include "remake/flight/nrv_computer.h"

// Gathers the mission's points of interest into a map and works out where each one and its label
// go on the screen. SdlBuildNrvMap grows a box around the player, the objectives and the hazard
// fields while it adds markers, then turns world places into screen places at one scale for both
// axes. Label rows are handed out in marker order, so earlier markers get first choice. Building
// also writes the current places of moving objectives back into the shared mission records.
const NrvMapLayout kNrvComputerMapLayout = {137, 138, 41, 43, 0, 0};
const NrvMapLayout kNrvBriefingMapLayout = {125, 124, 40, 20, 54, 45};

namespace {

constexpr int kLabelRows = 17;
constexpr int32_t kMargin = 10000;

struct Box {
  int32_t minX, maxX, minZ, maxZ;
  // Drops the 8 fraction bits before comparing. The box must already hold a real point, which the
  // player's place supplies.
  void Widen(const FixedVector& p) {
    const int32_t x = p.x >> 8;
    const int32_t z = p.z >> 8;
    if (x < minX) minX = x;
    if (x > maxX) maxX = x;
    if (z < minZ) minZ = z;
    if (z > maxZ) maxZ = z;
  }
};

int32_t ObjectiveColour(int32_t objective, int32_t kind) {
  switch (kind) {
    case 0:
      return visited(objective) ? 248 : 249;
    case 1:
      return 250;
    case 4:
      return 251;
    default:
      return 252;
  }
}

// Drops the marker and returns null once the map is full; a null label becomes an empty one and a
// long one is cut.
NrvMapMarker* Add(NrvMap* map, const FixedVector& p, const char* label, int32_t kind, int32_t colour, int32_t objective) {
  if (map->nCount >= kNrvMapMarkers) return nullptr;
  NrvMapMarker& m = map->aMarkers[map->nCount++];
  m.x = p.x;
  m.y = p.y;
  m.z = p.z;
  std::snprintf(m.szLabel, sizeof m.szLabel, "%s", label != nullptr ? label : "");
  m.nKind = kind;
  m.nColour = colour;
  m.nObjective = objective;
  return &m;
}

// The mission ship's place at the nav point that lists it.
bool ListedPlace(int32_t ship, FixedVector* out) {
  const int16_t nav = find_ships_sphere(ship);
  if (!IsNavPointIndex(nav) || !IsMissionShipIndex(ship)) return false;
  GetMissionShipPosition(&aMissionShips[ship], nav, out);
  return true;
}

// Folds every index outside the ship slots into kNoSlot, so one comparison is enough before
// indexing the position array.
int16_t ShipSlotInSpace(int32_t ship) {
  const int16_t slot = find_ship_index(ship);
  return slot >= 0 && slot < kShipSlotCount ? slot : kNoSlot;
}

// Claims a row near d, clamped to 0-16. If row 5 is taken, d = 5 tries 6, 4, 7 and then 3; if
// those are taken too, it keeps row 5 and shares it.
int ChooseRow(bool* taken, int32_t d) {
  int r = d < 0 ? 0 : d > kLabelRows - 1 ? kLabelRows - 1 : d;
  const auto free = [taken](int row) { return row >= 0 && row < kLabelRows && !taken[row]; };
  if (taken[r]) {
    if (d < 16 && free(r + 1)) {
      r = r + 1;
    } else if (d > 0) {
      if (free(r - 1)) {
        r = r - 1;
      } else if (d >= 15) {
        if (free(r - 2)) r = r - 2;
      } else if (free(r + 2)) {
        r = r + 2;
      } else if (d >= 2 && free(r - 2)) {
        r = r - 2;
      }
    } else if (free(r + 2)) {
      r = r + 2;
    }
  }
  taken[r] = true;
  return r;
}

}  // namespace

void SdlBuildNrvMap(NrvMap* map, const NrvTextFont* font, int32_t computerLayout) {
  std::memset(map, 0, sizeof *map);
  const NrvMapLayout& layout = computerLayout ? kNrvComputerMapLayout : kNrvBriefingMapLayout;
  const FixedVector& player = aShipPositionsArray[kPlayerSlot];
  Box box{player.x >> 8, player.x >> 8, player.z >> 8, player.z >> 8};
  const int32_t objectives = cMissionObjectiveCountValue;
  for (int32_t o = 0; o < objectives && o < kMissionObjectiveCount; ++o) {
    ObjectiveRecord* record = &aMissionObjectivesArray[o];
    // A moving objective whose ship is in space takes that ship's present place, before the box is
    // widened with it.
    if (mobile_objective(o)) {
      const int16_t slot = ShipSlotInSpace(GetObjectiveField(record, kObTarget));
      if (slot != kNoSlot) {
        for (int c = 0; c < 3; ++c) {
          SetObjectiveField(record, kObPosition, c, c == 0 ? aShipPositionsArray[slot].x
                                                     : c == 1 ? aShipPositionsArray[slot].y
                                                              : aShipPositionsArray[slot].z);
        }
      }
    }
    FixedVector p;
    GetObjectivePosition(record, &p);
    box.Widen(p);
  }
  for (int n = 0; n < kFileNavPointCount; ++n) {
    const NavPointRecord* nav = &aMissionNavPoints[n];
    if (GetNavPointField(nav, kNpKind) == 0) break;
    for (int i = 0; i < kNavPointShipCount; ++i) {
      const int32_t ship = GetNavPointField(nav, kNpMissionShip, i);
      if (ship < 0 || ship >= 32) continue;
      const int32_t type = GetMissionShipField(&aMissionShips[ship], kMsObjectType);
      if (type != kHazardFieldAsteroids && type != kHazardFieldMines) continue;
      FixedVector p;
      GetMissionShipPosition(&aMissionShips[ship], n, &p);
      const bool asteroids = type == kHazardFieldAsteroids;
      Add(map, p, asteroids ? "Asteroids" : "Mines", asteroids ? 3 : 4, asteroids ? 245 : 246, -1);
      box.Widen(p);
    }
  }
  for (int32_t o = 0; o < objectives && o < kMissionObjectiveCount; ++o) {
    ObjectiveRecord* record = &aMissionObjectivesArray[o];
    const int32_t kind = GetObjectiveField(record, kObKind);
    // These objectives get no marker, though the first loop has already widened the box for them.
    if (kind < 0 || kind > 4 || hidden_objective(o)) continue;
    if (mobile_objective(o)) {
      if (objective_lost(o)) continue;
      const int32_t ship = GetObjectiveField(record, kObTarget);
      FixedVector listed;
      // With its ship not in space, a moving objective is shown where a nav point lists that ship.
      if (ShipSlotInSpace(ship) == kNoSlot && ListedPlace(ship, &listed)) {
        SetObjectiveField(record, kObPosition, 0, listed.x);
        SetObjectiveField(record, kObPosition, 1, listed.y);
        SetObjectiveField(record, kObPosition, 2, listed.z);
      }
    }
    FixedVector p;
    GetObjectivePosition(record, &p);
    // Kinds 2 to 4 share marker kind 2, but the colour still comes from the unreduced kind.
    Add(map, p, objective_name(o), kind < 2 ? kind : 2, ObjectiveColour(o, kind), o);
  }
  if (computerLayout) {
    char location[48];
    Add(map, player, SdlNrvAuxText(abMissionAuxData, location, sizeof location), 2, 248, -1);
  }
  map->nMinX = box.minX;
  map->nMaxX = box.maxX;
  map->nMinZ = box.minZ;
  map->nMaxZ = box.maxZ;

  const int32_t u = box.maxX - box.minX + kMargin;
  const int32_t v = box.maxZ - box.minZ + kMargin;
  // The larger scale wins, so both axes fit. An extent of 200,000 plus the margin over a width of
  // 40 gives 5,250 units a pixel. The floor of 1 prevents a division by zero below.
  int32_t s = v / layout.nHeight > u / layout.nWidth ? v / layout.nHeight : u / layout.nWidth;
  if (s < 2) s = 1;
  const int32_t cx = layout.x + layout.nExtraX + layout.nWidth / 2;
  const int32_t cy = layout.y + layout.nHeight / 2 + layout.nExtraY;
  const int32_t right = layout.x + layout.nExtraX + layout.nWidth;
  const int32_t rowHeight = layout.nHeight / kLabelRows + 1;
  bool taken[kLabelRows] = {};
  // The box's own middle goes to the layout's centre. Taking half of u and v there (each with
  // the 10,000-unit margin in it) put the middle 5,000 units off on both axes, so that a map of
  // the player alone showed him at its top left corner; the margin now only sets the scale.
  const int32_t halfX = (u - kMargin) / 2;
  const int32_t halfZ = (v - kMargin) / 2;
  for (int i = 0; i < map->nCount; ++i) {
    NrvMapMarker& m = map->aMarkers[i];
    m.nScreenX = (m.x / 256 - box.minX - halfX) / s + cx;
    // World z grows upwards and screen y downwards: a marker at maxZ lands halfZ / s above the
    // centre, one at minZ the same distance below.
    m.nScreenY = cy - (m.z / 256 + halfZ - box.maxZ) / s;
    const int r = ChooseRow(taken, (m.nScreenY - layout.y) / rowHeight);
    m.nLabelY = r * rowHeight + layout.y + 8;
    const int32_t width = font != nullptr ? SdlNrvTextWidth(font, m.szLabel) : 0;
    // A label that would pass the right edge is pulled back inside. With the edge at 180, a marker
    // at 160 and a width of 30, it starts at 149 instead of 159.
    m.nLabelX = m.nScreenX - 1 + width > right ? right - width - 1 : m.nScreenX - 1;
  }
}
