// The scenes' own part of the mission records: nav points 16-19 and mission ships 32-45, which
// the title's opening flight (16, 17), the victory battle (18) and the carrier's escape (19)
// bring in as action spheres. The data files hold only the missions' part, so the engine
// supplies these spheres itself.
#include "game/scenes/scene_world.h"

#include <cstring>

#include "game/ai/autopilot.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"

namespace {

// The ships fly a steady course and hold it: command 1 steers with no turn at a speed, command 0
// waits; at the end of its list a ship keeps what the last command set.
constexpr int16_t kCruiseWords[] = {1, 0, 0, 0, 22, 0, 600};
constexpr int16_t kFastCruiseWords[] = {1, 0, 0, 0, 30, 0, 600};
constexpr int16_t kTurningCruiseWords[] = {1, 20, 0, 30, 25, 0, 300, 1, -20, 0, -30, 25};
constexpr int16_t kDriftWords[] = {1, 0, 0, 0, 4};
constexpr CannedSequence kCruise[] = {{kCruiseWords, 7}};
constexpr CannedSequence kFastCruise[] = {{kFastCruiseWords, 7}};
constexpr CannedSequence kTurningCruise[] = {{kTurningCruiseWords, 12}};
constexpr CannedSequence kDrift[] = {{kDriftWords, 5}};

struct SceneShip {
  int16_t nMissionShip;
  int16_t nType;
  int16_t nSide;
  int32_t anOffset[3];  // whole units from the nav point
  int16_t anAngles[3];  // yaw, pitch, roll
  int16_t nSpeed;       // a hazard field: its radius less 3000
  int16_t nPilot;       // a hazard field: its object count
  const CannedSequence* pSequence;
};

struct SceneNavPoint {
  int16_t nNavPoint;
  int32_t anPosition[3];  // whole units
  int16_t nRadius;
  int16_t anShipTypes[2];
  int16_t anShips[kNavPointShipCount];
};

constexpr int16_t kSkarel = 0;
constexpr int16_t kUlvarn = 1;
constexpr int16_t kCorlan = 7;
constexpr int16_t kArdentGale = 8;
constexpr int16_t kMozhrin = 10;
constexpr int16_t kAsteroids = 22;
constexpr int16_t kNone = -1;

// clang-format off
const SceneShip kSceneShips[] = {
    // The opening: a patrol of the player's side meets two enemy fighters.
    {32, kUlvarn, 0, {-400, 60, 1200}, {20, 0, 0}, 22, 2, kCruise},
    {33, kUlvarn, 0, {-520, -40, 1050}, {20, 0, 0}, 22, 2, kCruise},
    {34, kMozhrin, 1, {700, 120, 2600}, {200, 0, 0}, 30, 2, kTurningCruise},
    {35, kMozhrin, 1, {820, 20, 2800}, {200, 0, 0}, 30, 2, kTurningCruise},
    // The credits: an asteroid field around the eye and a fighter passing it.
    {36, kAsteroids, 2, {0, 0, 0}, {0, 0, 0}, 2000, 12, nullptr},
    {37, kSkarel, 0, {300, -80, 1500}, {0, 0, 0}, 30, 2, kFastCruise},
    // The victory: the carrier's escort over the enemy's planet.
    {38, kUlvarn, 0, {-300, 80, 900}, {0, 0, 0}, 22, 2, kCruise},
    {39, kUlvarn, 0, {320, -60, 1000}, {0, 0, 0}, 22, 2, kCruise},
    {40, kCorlan, 1, {0, -400, 6000}, {180, 0, 0}, 4, 2, kDrift},
    {41, kMozhrin, 1, {900, 200, 5000}, {180, 0, 0}, 30, 2, kTurningCruise},
    // The escape: the carrier ahead of the eye with its fighters.
    {42, kArdentGale, 0, {0, -200, 3000}, {0, 0, 0}, 4, 2, kDrift},
    {43, kSkarel, 0, {-600, 100, 2500}, {0, 0, 0}, 22, 2, kCruise},
    {44, kMozhrin, 1, {800, 300, 5200}, {180, 0, 0}, 30, 2, kTurningCruise},
    {45, kMozhrin, 1, {-900, -100, 5600}, {180, 0, 0}, 30, 2, kTurningCruise},
};

const SceneNavPoint kSceneNavPoints[] = {
    {16, {0, 0, 0}, 30000, {kUlvarn, kMozhrin}, {32, 33, 34, 35, kNone, kNone, kNone, kNone, kNone, kNone}},
    {17, {0, 0, 0}, 30000, {kSkarel, kNone}, {36, 37, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
    {18, {0, 0, 0}, 30000, {kUlvarn, kMozhrin}, {38, 39, 40, 41, kNone, kNone, kNone, kNone, kNone, kNone}},
    {19, {0, 0, 0}, 30000, {kSkarel, kMozhrin}, {42, 43, 44, 45, kNone, kNone, kNone, kNone, kNone, kNone}},
};
// clang-format on

}  // namespace

void InstallSceneWorld() {
  for (const SceneNavPoint& point : kSceneNavPoints) {
    NavPointRecord* record = &aMissionNavPoints[point.nNavPoint];
    std::memset(record, 0, sizeof *record);
    // Kind 0: the house-keeping's nav-point test never takes a scene's sphere for a nav point.
    SetNavPointField(record, kNpKind, 0, 0);
    for (int axis = 0; axis < 3; ++axis) {
      SetNavPointField(record, kNpPosition, axis, point.anPosition[axis] * 256);
    }
    SetNavPointField(record, kNpRadius, 0, point.nRadius);
    for (int t = 0; t < kNavPointTriggerCount; ++t) SetNavPointField(record, kNpTriggerKind, t, -1);
    for (int t = 0; t < 2; ++t) SetNavPointField(record, kNpShipType, t, point.anShipTypes[t]);
    for (int s = 0; s < kNavPointShipCount; ++s) {
      SetNavPointField(record, kNpMissionShip, s, point.anShips[s]);
    }
  }
  for (const SceneShip& ship : kSceneShips) {
    MissionShipRecord* record = &aMissionShips[ship.nMissionShip];
    std::memset(record, 0, sizeof *record);
    SetMissionShipField(record, kMsObjectType, 0, ship.nType);
    SetMissionShipField(record, kMsSide, 0, ship.nSide);
    for (int axis = 0; axis < 3; ++axis) {
      SetMissionShipField(record, kMsOffset, axis, ship.anOffset[axis] * 256);
      SetMissionShipField(record, kMsAngles, axis, ship.anAngles[axis]);
    }
    SetMissionShipField(record, kMsSpeed, 0, ship.nSpeed);
    SetMissionShipField(record, kMsLeader, 0, kEndOfList);
    SetMissionShipField(record, kMsFormation, 0, kEndOfList);
    SetMissionShipField(record, kMsMissionTarget, 0, kEndOfList);
    SetMissionShipField(record, kMsStatus, 0, kMissionShipNotCreated);
    if (ship.pSequence != nullptr) {
      SetMissionShipField(record, kMsMissionType, 0, kMissionTypeCanned);
      SetMissionShipCannedSequence(record, ship.pSequence);
    } else {
      SetMissionShipField(record, kMsPilot, 0, ship.nPilot);
    }
  }
}

void ClearSceneShipStatus(int16_t first, int16_t last) {
  for (int16_t ship = first; ship <= last; ++ship) {
    if (IsMissionShipIndex(ship)) {
      SetMissionShipField(&aMissionShips[ship], kMsStatus, 0, kMissionShipNotCreated);
    }
  }
}
