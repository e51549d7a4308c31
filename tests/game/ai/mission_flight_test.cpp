// Headless flights of synthetic missions with the AI flying them: a patrol that finds an enemy,
// bursts and dogfights; an escort holding and catching up; the wingman's answers to the
// player's keys by pilot; dormant ships; heat-seekers; who the autopilot takes along and where
// it stops; a friendly ship flying the route from its first entry; an enemy cruising to its jump
// point and jumping out; an enemy wing following its leader and taking over when it falls; and a
// long dogfight fought by the rules of the maneuver choice and replayed from its seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/mission_builder.h"
#include "fixtures/installation.h"
#include "fixtures/mission_flight.h"
#include "game/cockpit/comm_menu.h"
#include "game/flight/screen_services.h"
#include "game/ai/maneuver_choice.h"
#include "game/ai/mission_ai.h"
#include "game/combat/damage.h"
#include "game/combat/hazards.h"
#include "game/combat/weapons.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/player_controls.h"
#include "game/flight/pointing.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "port/program_entry.h"

namespace {

using zv_fixtures::MissionFlight;
using zv_fixtures::MissionShipSpec;
using zv_fixtures::MissionSpec;
using zv_fixtures::NavPointSpec;

constexpr int16_t kSkarel = 0;
constexpr int16_t kUlvarn = 1;
constexpr int16_t kQuillond = 2;
constexpr int16_t kMorrovant = 5;
constexpr int16_t kMineField = 23;
constexpr int16_t kHeldStill = 8;  // mission type 8 outside a canned sequence: no mission AI
const std::vector<int32_t> kShipTypes = {kSkarel, kUlvarn, kQuillond, kMorrovant, 8, 28, 29};

// The player alone at nav 0 (radius 6000 at the origin), 2000 units behind its centre, still;
// no home base; one nav-point objective at nav 0.
MissionSpec Alone() {
  MissionSpec mission;
  const int16_t header[12] = {0, -1, 0, -1, -1, -1, -1, -1, -1, -1, -1, 0};
  std::memcpy(mission.header, header, sizeof header);
  NavPointSpec start;
  start.name = "Nav 0";
  start.radius = 6000;
  start.shipTypes[0] = kQuillond;
  mission.navPoints = {start};
  mission.objectives = {{0, 0, "Nav 0"}};
  MissionShipSpec player;
  player.type = kSkarel;
  player.pilot = 13;
  player.offset[2] = -2000;
  mission.ships = {player};
  return mission;
}

MissionShipSpec Ship(int16_t type, int16_t side, int16_t missionType, int32_t x, int32_t z) {
  MissionShipSpec ship;
  ship.type = type;
  ship.side = side;
  ship.missionType = missionType;
  ship.offset[0] = x;
  ship.offset[2] = z;
  return ship;
}

// Adds a ship listed in nav point n's sphere: its mission-ship index.
int16_t AddShip(MissionSpec* mission, const MissionShipSpec& ship, int n = 0) {
  mission->ships.push_back(ship);
  const auto index = static_cast<int16_t>(mission->ships.size() - 1);
  mission->navPoints[n].ships.push_back(index);
  return index;
}

// The player's wingman in formation 0, place 1, behind the player: its mission-ship index.
int16_t AddWingman(MissionSpec* mission, int16_t pilot) {
  MissionShipSpec wingman = Ship(kUlvarn, 0, kMissionTypeWingman, 0, -2000);
  wingman.pilot = pilot;
  wingman.leader = 0;
  wingman.formation = 0;
  wingman.place = 1;
  mission->ships[0].formation = 0;
  mission->ships.push_back(wingman);
  const auto index = static_cast<int16_t>(mission->ships.size() - 1);
  mission->header[3] = index;
  return index;
}

// The slot of mission ship m in flight, -1 none.
int16_t SlotOf(int16_t m) {
  for (int16_t slot = 0; slot < kShipSlotCount; ++slot) {
    if (aeObjectClass[slot] != kClassFree && nShipMissionIndices[slot] == m) return slot;
  }
  return kNoSlot;
}

void Press(uint8_t key) { QueueInputEvent(kInputKeyDown, 0, 0, key, 0, 0); }

// The objectives a ship went through, each run of one objective noted once.
struct ObjectiveTrace {
  std::vector<int32_t> objectives;
  void Note(int16_t ship) {
    if (objectives.empty() || objectives.back() != aeShipObjectiveList[ship]) {
      objectives.push_back(aeShipObjectiveList[ship]);
    }
  }
};

int ShotsOf(int16_t owner) {
  int shots = 0;
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    shots += aeObjectClass[slot] == kClassGunShot && acObjOwnersTable[slot] == owner;
  }
  return shots;
}

int16_t Distance(int16_t a, int16_t b) { return distance_from_object(a, b); }

// An enemy on patrol 11000 ahead of the player finds it at once (the attack run, tactic 11),
// bursts out of formation within 9999 (objective 9) and engages from the burst's tenth turn
// (objective 6), then dogfights: it chooses maneuvers and fires at the player.
TEST(MissionFlight, APatrolFindsTheEnemyBurstsAndDogfights) {
  MissionSpec mission = Alone();
  MissionShipSpec raider = Ship(kQuillond, 1, kMissionTypePatrol, 0, 9000);
  raider.pilot = 2;
  raider.yaw = 180;
  raider.speed = 20;
  const int16_t m = AddShip(&mission, raider);
  MissionFlight flight({{4, mission}}, kShipTypes);
  int16_t slot = kNoSlot;
  ObjectiveTrace trace;
  bool attackRun = false;
  bool maneuvered = false;
  bool fired = false;
  flight.Fly(
      [&](int frame) {
        if (frame == 0) slot = SlotOf(m);
        trace.Note(slot);
        attackRun = attackRun || (aeShipObjectiveList[slot] == kAiObjectiveHold &&
                                  aeShipTacticArray[slot] == 11);
        maneuvered = maneuvered || aeShipManeuversTable[slot] >= 2;
        fired = fired || ShotsOf(slot) > 0;
        if (fired && maneuvered) nArcadeState = kFlightAborted;
      },
      3, 1500);
  ASSERT_NE(slot, kNoSlot);
  EXPECT_TRUE(attackRun);
  EXPECT_EQ(trace.objectives, (std::vector<int32_t>{-1, kAiObjectiveHold, kAiObjectiveBurst,
                                                    kAiObjectiveDogfight}));
  EXPECT_EQ(acShipTargetTable[slot], kPlayerSlot);
  EXPECT_TRUE(maneuvered) << "it flew maneuvers";
  EXPECT_TRUE(fired) << "and fired at the player";
}

// An escort 8000 behind a slow transport holds first (objective 5), finds itself more than
// 5000 away on turn phase 4 and catches up at cruise speed (objective 1), then holds station
// within 1000, matching the transport's speed.
TEST(MissionFlight, AnEscortHoldsCatchesUpAndHoldsAgain) {
  MissionSpec mission = Alone();
  MissionShipSpec transport = Ship(kMorrovant, 0, kMissionTypePatrol, 3000, 4000);
  transport.pilot = 2;
  const int16_t t = AddShip(&mission, transport);
  MissionShipSpec escort = Ship(kUlvarn, 0, kMissionTypeEscort, 3000, -4000);
  escort.pilot = 2;
  escort.target = static_cast<uint8_t>(t);
  const int16_t e = AddShip(&mission, escort);
  MissionFlight flight({{4, mission}}, kShipTypes);
  int16_t escortSlot = kNoSlot;
  int16_t transportSlot = kNoSlot;
  ObjectiveTrace trace;
  flight.Fly(
      [&](int frame) {
        if (frame == 0) {
          escortSlot = SlotOf(e);
          transportSlot = SlotOf(t);
        }
        trace.Note(escortSlot);
      },
      5, 1200);
  ASSERT_NE(escortSlot, kNoSlot);
  EXPECT_EQ(trace.objectives, (std::vector<int32_t>{-1, kAiObjectiveHold, kAiObjectiveApproach,
                                                    kAiObjectiveHold}));
  EXPECT_LT(Distance(escortSlot, transportSlot), 1500) << "holding station";
  EXPECT_GT(anShipSpeed[transportSlot], 0) << "the transport cruises";
  EXPECT_NEAR(anShipSpeed[escortSlot], anShipSpeed[transportSlot], 2 * 256);
}

struct RequestCase {
  int16_t pilot;
  int16_t formReply;       // the answer to "Form on my wing." with an enemy present
  int32_t formObjective;   // the objective afterwards
};

// The wingman's answer: the message it still has queued, or the one it is speaking now on the
// radio (its speech set's line, "Set s line n"), -1 for none.
int16_t Answer(int16_t wingman) {
  if (acWingmanMessageStatesArray[wingman] != kNoSlotByte) return acWingmanMessageStatesArray[wingman];
  if (nCommSpeakerObject != wingman) return -1;
  const char* line = std::strstr(szHudMessageBuf, " line ");
  return line != nullptr ? static_cast<int16_t>(std::atoi(line + 6)) : -1;
}

// The player's keys: B ("Break and attack.") sends the wingman in formation out (yes, the
// burst), answered on the radio at once with its own speech set's yes (line 0); H ("Form on my
// wing.") then brings pilot 5 back (yes, formation, the engage timer at -150) while pilot 11
// refuses as long as an enemy is present (no, and it fights on).
TEST(MissionFlight, TheWingmanAnswersTheKeysByItsPilot) {
  const RequestCase cases[] = {{5, 0, kAiObjectiveFormation}, {11, 1, kAiObjectiveDogfight}};
  for (const RequestCase& c : cases) {
    MissionSpec mission = Alone();
    const int16_t w = AddWingman(&mission, c.pilot);
    MissionShipSpec raider = Ship(kQuillond, 1, kHeldStill, 0, 7000);
    raider.pilot = 0;
    AddShip(&mission, raider);
    MissionFlight flight({{4, mission}}, kShipTypes);
    int16_t wingman = kNoSlot;
    int16_t breakReply = -2;
    int16_t formReply = -2;
    int32_t burst = -2;
    int32_t formObjective = -2;
    int16_t timer = 0;
    std::string heard;
    int16_t speaker = kNoSlot;
    flight.Fly(
        [&](int frame) {
          if (frame == 0) wingman = SlotOf(w);
          if (frame == 10) {
            acWingmanMessageStatesArray[wingman] = kNoSlotByte;
            Press(kKeyB);
          }
          if (frame == 11) {
            breakReply = Answer(wingman);
            heard = szHudMessageBuf;
            speaker = nCommSpeakerObject;
            burst = aeShipObjectiveList[wingman];
          }
          if (frame == 60) {
            acWingmanMessageStatesArray[wingman] = kNoSlotByte;
            Press(kKeyH);
          }
          if (frame == 61) {
            formReply = Answer(wingman);
            formObjective = aeShipObjectiveList[wingman];
            timer = nAutoEngageTimer;
            nArcadeState = kFlightAborted;
          }
        },
        7, 100);
    ASSERT_NE(wingman, kNoSlot);
    EXPECT_EQ(breakReply, 0) << "pilot " << c.pilot << " breaks";
    EXPECT_EQ(speaker, wingman) << "pilot " << c.pilot << " answers on the radio";
    const std::string yes = zv_fixtures::SpeechLine(c.pilot - 5, 0);
    EXPECT_EQ(heard.substr(heard.size() - std::min(heard.size(), yes.size())), yes) << heard;
    EXPECT_EQ(burst, kAiObjectiveBurst) << "pilot " << c.pilot;
    EXPECT_EQ(formReply, c.formReply) << "pilot " << c.pilot;
    EXPECT_EQ(formObjective, c.formObjective) << "pilot " << c.pilot;
    if (c.formReply == 0) {
      EXPECT_EQ(timer, -150);
    }
  }
}

// A dormant ship 800 units from the player never wakes; one 5000 away, out of the player's
// sight, wakes after 1000 frames asleep and arrives through a jump into its mission (patrol).
TEST(MissionFlight, DormantShipsWakeOnlyAwayFromThePlayer) {
  MissionSpec mission = Alone();
  const int16_t near = AddShip(&mission, Ship(kQuillond, 1, kMissionTypeDormant, 0, -1200));
  const int16_t far = AddShip(&mission, Ship(kQuillond, 1, kMissionTypeDormant, 5000, -2000));
  MissionFlight flight({{4, mission}}, kShipTypes);
  int16_t nearSlot = kNoSlot;
  int16_t farSlot = kNoSlot;
  int woke = -1;
  flight.Fly(
      [&](int frame) {
        if (frame == 0) {
          nearSlot = SlotOf(near);
          farSlot = SlotOf(far);
        }
        if (woke < 0 && aeObjectClass[farSlot] != kClassDormantShip) woke = frame;
      },
      1, 1300);
  ASSERT_NE(nearSlot, kNoSlot);
  EXPECT_EQ(aeObjectClass[nearSlot], kClassDormantShip) << "next to the player it sleeps on";
  EXPECT_GT(asActionCounts[nearSlot], 1200);
  EXPECT_GE(woke, 1000);
  EXPECT_LE(woke, 1002);
  EXPECT_EQ(aeObjectClass[farSlot], kClassFighter);
  EXPECT_EQ(aeShipMissionType[farSlot], kMissionTypePatrol) << "it arrived from its jump";
}

// The player's heat-seeker aimed at a ship behind it drops that target at its first homing
// step: it takes the capital ship ahead that shows it its tail (a capital ship counts as the
// hottest), and with none explodes. (A fighter's exhaust heat is cleared by the house-keeping
// before the AI runs and set again by its thrust after it, so the seeker never sees a fighter's
// heat.)
TEST(MissionFlight, AHeatSeekerReacquiresOrExplodes) {
  for (const bool withTail : {true, false}) {
    MissionSpec mission = Alone();
    const int16_t behind = AddShip(&mission, Ship(kQuillond, 1, kHeldStill, 0, -5000));
    int16_t ahead = -1;
    if (withTail) ahead = AddShip(&mission, Ship(kMorrovant, 1, -1, 0, 4000));
    MissionFlight flight({{4, mission}}, kShipTypes);
    int16_t missile = kNoSlot;
    int16_t target = -2;
    int32_t missileClass = -1;
    flight.Fly(
        [&](int frame) {
          if (frame == 1) {
            acShipTargetTable[kPlayerSlot] = static_cast<uint8_t>(SlotOf(behind));
            missile = fire_weapon(kPlayerSlot, find_weapon(kPlayerSlot, kTypeHeatSeeker));
          }
          if (frame == 8) {
            target = static_cast<int8_t>(acShipTargetTable[missile]);
            missileClass = aeObjectClass[missile];
            nArcadeState = kFlightAborted;
          }
        },
        4, 20);
    ASSERT_NE(missile, kNoSlot);
    if (withTail) {
      EXPECT_EQ(missileClass, kClassMissile);
      EXPECT_EQ(target, SlotOf(ahead)) << "the tail ahead";
    } else {
      EXPECT_NE(missileClass, kClassMissile) << "nothing ahead: it exploded";
    }
  }
}

// The autopilot from nav 0 toward nav 1 (30000 ahead): the player's distance to nav 1 and to
// the first enemy or ship left behind after the jump.
struct JumpEnd {
  int16_t toNav1 = 0;
  bool hazard = false;
  bool enemy = false;
  int16_t nearestOther = 32767;
};

// before runs just ahead of the key's press, after on the frame after the jump.
JumpEnd Autopilot(MissionSpec mission, const std::function<void()>& before = {},
                  const std::function<void()>& after = {}) {
  NavPointSpec nav1;
  nav1.name = "Nav 1";
  nav1.position[2] = 30000;
  nav1.radius = 4000;
  mission.navPoints.push_back(nav1);
  const auto n1 = static_cast<int16_t>(mission.navPoints.size() - 1);
  mission.objectives = {{0, n1, "Nav 1"}};
  MissionFlight flight({{4, mission}}, {kSkarel, kQuillond});
  JumpEnd end;
  flight.Fly(
      [&](int frame) {
        if (frame == 3) {
          if (before) before();
          Press(kKeyA);
        }
        if (frame == 4) {
          if (after) after();
          FixedVector nav;
          GetNavPointPosition(&aMissionNavPoints[n1], &nav);
          end.toNav1 = distance_between_points(&aShipPositionsArray[kPlayerSlot], &nav);
          end.hazard = pActiveHazardField != nullptr;
          for (int16_t slot = 1; slot < kShipSlotCount; ++slot) {
            if (aeObjectClass[slot] <= kClassMissile) continue;
            end.enemy = end.enemy || aeShipSide[slot] == kSideEnemy;
            end.nearestOther = std::min(end.nearestOther, Distance(kPlayerSlot, slot));
          }
          nArcadeState = kFlightAborted;
        }
      },
      2, 10);
  return end;
}

// The jump ends 1000 short of the nav point (the last 400-unit step taken back, one flight
// frame flown after it).
TEST(MissionFlight, TheAutopilotStopsAThousandShort) {
  const JumpEnd end = Autopilot(Alone());
  EXPECT_GE(end.toNav1, 1000 - 60);
  EXPECT_LT(end.toNav1, 1400);
}

// A minefield on the way (centre 15000 ahead, radius 4000) stops the jump on the step that
// brings the player within its reach (its radius and 4300), then the step is taken back.
TEST(MissionFlight, TheAutopilotStopsInAHazardField) {
  MissionSpec mission = Alone();
  MissionShipSpec field = Ship(kMineField, 0, 0, 0, 15000);
  field.speed = 1000;  // radius 1000 + 3000
  field.pilot = 10;
  AddShip(&mission, field);
  const JumpEnd end = Autopilot(mission);
  EXPECT_TRUE(end.hazard);
  EXPECT_GT(end.toNav1, 15000 + 8300 - 60);
  EXPECT_LE(end.toNav1, 15000 + 8300 + 400);
}

// A neutral ship on the way does not come along: the jump stops within 4000 of it.
TEST(MissionFlight, TheAutopilotStopsNearAShipLeftBehind) {
  MissionSpec mission = Alone();
  AddShip(&mission, Ship(kQuillond, 2, kHeldStill, 0, 16000));
  const JumpEnd end = Autopilot(mission);
  EXPECT_LT(end.nearestOther, 4000 + 400 + 60);
  EXPECT_GE(end.nearestOther, 3000);
  EXPECT_FALSE(end.enemy);
}

// Who comes along leaving nav 0's sphere (radius 6000) for nav 1. A ship of the player's group
// with an enemy within 10000 of it (8000) stays behind where it is, in the world: the
// wingman in a fight is not lost. A friendly ship outside the group is removed. A group ship
// within 20000 of the player (15000, not led by the player, heading for nav 1) is placed in
// the queue at the departure, taking the player's frame, and arrives 1800 behind the player.
TEST(MissionFlight, TheAutopilotLeavesAGroupShipInAFightBehind) {
  MissionSpec mission = Alone();
  const int16_t fighting = AddShip(&mission, Ship(kQuillond, 0, kHeldStill, -14000, -2000));
  AddShip(&mission, Ship(kQuillond, 1, kHeldStill, -22000, -2000));
  const int16_t outsider = AddShip(&mission, Ship(kQuillond, 0, kHeldStill, 5000, -2000));
  MissionShipSpec queued = Ship(kQuillond, 0, kHeldStill, 15000, -2000);
  queued.yaw = 90;
  const int16_t follower = AddShip(&mission, queued);
  mission.header[4] = fighting;
  mission.header[5] = follower;
  int16_t fightingSlot = kNoSlot;
  int16_t outsiderSlot = kNoSlot;
  int16_t followerSlot = kNoSlot;
  FixedVector fightingAt{};
  FixedVector playerForward{};
  int32_t fightingClass = -1;
  int32_t outsiderClass = -1;
  int16_t followerDistance = -1;
  int32_t alignment = 0;
  const JumpEnd end = Autopilot(
      mission,
      [&] {
        fightingSlot = SlotOf(fighting);
        outsiderSlot = SlotOf(outsider);
        followerSlot = SlotOf(follower);
        fightingAt = aShipPositionsArray[fightingSlot];
        GetObjectivePosition(&aMissionObjectivesArray[abFlightPathList[cCurrentNavPtIdx]],
                             &aShipDestinationsArray[followerSlot]);
      },
      [&] {
        fightingClass = aeObjectClass[fightingSlot];
        fightingAt.x -= aShipPositionsArray[fightingSlot].x;
        fightingAt.z -= aShipPositionsArray[fightingSlot].z;
        outsiderClass = aeObjectClass[outsiderSlot];
        followerDistance = Distance(kPlayerSlot, followerSlot);
        playerForward = aShipFwdVec[kPlayerSlot];
        const FixedVector& forward = aShipFwdVec[followerSlot];
        alignment = (forward.x * playerForward.x + forward.y * playerForward.y +
                     forward.z * playerForward.z) / 256;
      });
  ASSERT_NE(fightingSlot, kNoSlot);
  ASSERT_NE(followerSlot, kNoSlot);
  EXPECT_LT(end.toNav1, 1400) << "the jump went through";
  EXPECT_EQ(fightingClass, kClassFighter) << "the ship in a fight is still in the world";
  EXPECT_EQ(fightingAt.x, 0) << "where it was";
  EXPECT_EQ(fightingAt.z, 0) << "where it was";
  EXPECT_EQ(outsiderClass, kClassFree) << "the ship outside the group stays in the old sphere";
  EXPECT_NEAR(followerDistance, 1800 - 100 - 165, 2) << "in the queue behind the player";
  EXPECT_GT(playerForward.z, 250) << "the player flew toward nav 1";
  EXPECT_GE(alignment, 255) << "the queue ship took the player's frame at the departure";
}

// The rout check of the first step brings nav 0's waiting wave; the next step finds it and the
// jump ends at once.
TEST(MissionFlight, TheAutopilotStopsWhenAWaveArrives) {
  MissionSpec mission = Alone();
  NavPointSpec wave;
  wave.name = "";
  wave.kind = 2;
  wave.shipTypes[0] = kQuillond;
  mission.navPoints.push_back(wave);
  AddShip(&mission, Ship(kQuillond, 1, kMissionTypePatrol, 0, -9000), 1);
  const JumpEnd end = Autopilot(mission);
  EXPECT_TRUE(end.enemy) << "the wave came in";
  EXPECT_GT(end.toNav1, 32000 - 7200 - 2 * 400 - 100) << "right after the departure's flight";
}

// Decided: the first follow point of a friendly ship is the player's own route position, so at
// the route's start it is entry 0. A friendly ship returning home flies to nav 1 (entry 0),
// marks that objective visited, then makes for its home spot (entry 1, nav 0) and stops there.
TEST(MissionFlight, AFriendlyShipFliesTheRouteFromItsFirstEntry) {
  MissionSpec mission = Alone();
  NavPointSpec nav1;
  nav1.name = "Nav 1";
  nav1.position[2] = 9000;
  nav1.radius = 2000;
  mission.navPoints.push_back(nav1);
  mission.objectives = {{0, 1, "Nav 1"}, {0, 0, "Nav 0"}};
  MissionShipSpec homer = Ship(kUlvarn, 0, kMissionTypeReturnHome, 1500, 0);
  homer.pilot = 2;
  const int16_t h = AddShip(&mission, homer);
  MissionFlight flight({{4, mission}}, kShipTypes);
  int16_t slot = kNoSlot;
  int visitedAt = -1;
  flight.Fly(
      [&](int frame) {
        if (frame == 0) slot = SlotOf(h);
        if (visitedAt < 0 && (GetObjectiveField(&aMissionObjectivesArray[0], kObFlags) &
                              kObjectiveVisited) != 0) {
          visitedAt = frame;
        }
        if (visitedAt >= 0 && aeShipTacticArray[slot] == 8) nArcadeState = kFlightAborted;
      },
      6, 3000);
  ASSERT_NE(slot, kNoSlot);
  EXPECT_GT(visitedAt, 0) << "nav 1 was reached";
  EXPECT_EQ(abShipNavPtIdx[slot], 1);
  EXPECT_EQ(aeShipTacticArray[slot], 8) << "home";
  EXPECT_LT(distance_from_point(slot, &aShipMissionSpotArray[slot]), 5000);
}

// An enemy fighter with orders to jump out (mission 6 to nav point 1, 8000 units ahead of its
// start) cruises there, coasts to a stop within 1500 of the point (less its radius 165), waits
// past 270 decision turns (the player, 10000 away, does not watch it), makes its run on full
// speed and jumps on the run's fifth turn; six passes later the jump is complete and the ship
// has left the world, gone from the sphere.
TEST(MissionFlight, AnEnemyCruisesToItsJumpPointAndJumpsOut) {
  MissionSpec mission = Alone();
  NavPointSpec nav1;
  nav1.name = "Nav 1";
  nav1.position[2] = 8000;
  mission.navPoints.push_back(nav1);
  MissionShipSpec jumper = Ship(kQuillond, 1, kMissionTypeJumpOut, 0, 0);
  jumper.pilot = 9;  // a decision every frame
  jumper.speed = 10;
  jumper.target = 1;
  const int16_t j = AddShip(&mission, jumper);
  MissionFlight flight({{4, mission}}, kShipTypes);
  int16_t slot = kNoSlot;
  std::vector<int32_t> tactics;
  int32_t reachedAt = -1;     // the distance (less radii) where the cruise ended
  int32_t specialThen = -2;
  int stoppedTurns = 0;       // decision turns at rest before the run
  uint8_t turn = 0;
  int32_t runSpeed = -1;
  int runTurns = 0;  // decision turns of the run, from the first after the one that began it
  int32_t previous = -2;
  int jumpedFrame = -1;
  int goneFrame = -1;
  FixedVector spot{};
  flight.Fly(
      [&](int frame) {
        if (frame == 0) {
          slot = SlotOf(j);
          turn = abShipTurnList[slot];
          spot = aShipMissionSpotArray[slot];
        }
        if (goneFrame >= 0) return;
        if (aeObjectClass[slot] == kClassFree) {
          goneFrame = frame;
          nArcadeState = kFlightAborted;
          return;
        }
        const int32_t tactic = aeShipTacticArray[slot];
        if (tactics.empty() || tactics.back() != tactic) {
          tactics.push_back(tactic);
          if (tactic == 1) {
            reachedAt = distance_from_point(slot, &spot);
            specialThen = aeSpecialManeuvers[slot];
          }
        }
        const bool decided = abShipTurnList[slot] != turn;
        turn = abShipTurnList[slot];
        if (decided && tactic == 1 && anShipSpeed[slot] == 0) ++stoppedTurns;
        if (decided && tactic == 6 && previous == 6 && jumpedFrame < 0) {
          ++runTurns;
          runSpeed = anShipSpeed[slot];
        }
        if (jumpedFrame < 0 && aeShipManeuversTable[slot] == 1) jumpedFrame = frame;
        previous = tactic;
      },
      8, 3000);
  ASSERT_NE(slot, kNoSlot);
  EXPECT_EQ(spot.z, 8000 * 256) << "the mission spot is nav point 1";
  EXPECT_EQ(tactics, (std::vector<int32_t>{-1, 0, 1, 6}));
  EXPECT_LT(reachedAt, 1500) << "the cruise ends within 1500";
  EXPECT_GT(reachedAt, 1000) << "on the turn it came within 1500";
  EXPECT_EQ(specialThen, kSpecialCoasting);
  EXPECT_EQ(stoppedTurns, 271);
  EXPECT_EQ(runTurns, 5) << "the jump comes on the run's fifth turn";
  EXPECT_GT(runSpeed, 0);
  ASSERT_GT(jumpedFrame, 0) << "it jumped";
  EXPECT_EQ(goneFrame, jumpedFrame + 6) << "the jump completes on the sixth pass";
  EXPECT_EQ(GetMissionShipField(&aMissionShips[j], kMsStatus), kMissionShipGone)
      << "gone from the sphere";
}

// An enemy wing: a leader on patrol 9000 ahead of the player and two wingmen in formation
// behind it. The wingmen keep their places until the leader's attack run bursts the squad out
// (objective 9), and engage from the burst's tenth turn. When the leader is shot down before
// that, one of its wingmen takes over its patrol and leads the other.
TEST(MissionFlight, AnEnemyWingFollowsItsLeaderAndTakesOverWhenItFalls) {
  for (const bool leaderShot : {false, true}) {
    MissionSpec mission = Alone();
    MissionShipSpec leader = Ship(kQuillond, 1, kMissionTypePatrol, 0, 9000);
    leader.pilot = 2;
    leader.yaw = 180;
    leader.speed = 15;
    leader.formation = 0;
    const int16_t l = AddShip(&mission, leader);
    int16_t wing[2];
    for (int w = 0; w < 2; ++w) {
      MissionShipSpec wingman = Ship(kQuillond, 1, kMissionTypeWingman, 0, 9000);
      wingman.pilot = 3;
      wingman.leader = static_cast<uint8_t>(l);
      wingman.formation = 0;
      wingman.place = static_cast<uint8_t>(w + 1);
      wing[w] = AddShip(&mission, wingman);
    }
    MissionFlight flight({{4, mission}}, kShipTypes);
    int16_t leaderSlot = kNoSlot;
    int16_t slots[2] = {kNoSlot, kNoSlot};
    ObjectiveTrace traces[2];
    int32_t formationGap = -1;  // the first wingman's largest distance from its place in formation
    flight.Fly(
        [&](int frame) {
          if (frame == 0) {
            leaderSlot = SlotOf(l);
            for (int w = 0; w < 2; ++w) slots[w] = SlotOf(wing[w]);
          }
          for (int w = 0; w < 2; ++w) traces[w].Note(slots[w]);
          if (aeShipObjectiveList[slots[0]] == kAiObjectiveFormation && aeObjectClass[leaderSlot] != kClassFree) {
            FixedVector place;
            const int16_t* offset = aShipFormationDeltaList[slots[0]];
            position_relative_ijk(&place, leaderSlot, offset[0], offset[1], offset[2]);
            const int32_t gap = distance_between_points(&place, &aShipPositionsArray[slots[0]]);
            formationGap = std::max(formationGap, gap);
          }
          if (leaderShot && frame == 20) explode(-1, leaderSlot);
          if (frame == 60 && leaderShot) nArcadeState = kFlightAborted;
          if (!leaderShot && traces[0].objectives.back() == kAiObjectiveDogfight &&
              traces[1].objectives.back() == kAiObjectiveDogfight) {
            nArcadeState = kFlightAborted;
          }
        },
        9, 1500);
    ASSERT_NE(slots[1], kNoSlot);
    if (!leaderShot) {
      for (int w = 0; w < 2; ++w) {
        EXPECT_EQ(traces[w].objectives, (std::vector<int32_t>{-1, kAiObjectiveFormation,
                                                              kAiObjectiveBurst, kAiObjectiveDogfight}))
            << "wingman " << w;
      }
      EXPECT_GE(formationGap, 0) << "it flew in formation";
      EXPECT_LT(formationGap, 50) << "within 50 units of its place beside the leader";
      continue;
    }
    // The first of the two to decide after the fall leads.
    const int first = aeShipMissionType[slots[0]] == kMissionTypePatrol ? 0 : 1;
    const int16_t head = slots[first];
    const int16_t other = slots[1 - first];
    EXPECT_EQ(aeShipMissionType[head], kMissionTypePatrol) << "it took over the patrol";
    EXPECT_EQ(asShipWingLeaderArray[head], kNoSlot);
    EXPECT_EQ(aeShipMissionType[other], kMissionTypeWingman);
    EXPECT_EQ(asShipWingLeaderArray[other], head) << "the other wingman follows it";
  }
}

// The end state of a flight, field by field.
struct Field {
  const char* name;
  const void* data;
  size_t size;
};

std::vector<std::vector<uint8_t>> Snapshot(const std::vector<Field>& fields) {
  std::vector<std::vector<uint8_t>> bytes;
  for (const Field& field : fields) {
    const auto* data = static_cast<const uint8_t*>(field.data);
    bytes.emplace_back(data, data + field.size);
  }
  return bytes;
}

// The maneuvers one decision turn of a dogfighting ship can leave it in, by the rules of its
// choice and its maneuvers: a choice from its table's entry for the turn's event and stress
// column (for an anonymous enemy 45 is maneuver 29 and 46 one of its level's defense list, or
// the list's end: none), the maneuver it had, what the running step of either hands over to
// (35 to 26, 28 to 29, 10 to 43 and 14, 43 back to 10, 32 to 16 and 12), an end (-1) and the
// veer away inside the danger distance (2). A stress of 0 may have been cleared by the turn
// (maneuvers 21 and 44), so it stands for any column.
std::set<int32_t> TurnOutcomes(int16_t ship, int32_t previous) {
  const bool named = acShipRating[ship] != kNoSlotByte;
  const int32_t event = aiIntelligenceEvent[ship];
  const int stress = static_cast<int8_t>(acShipStressList[ship]);
  std::set<int32_t> kept = {previous};
  for (int column = 0; column < kStressColumnCount && event >= 0; ++column) {
    if (stress != 0 && column != StressColumn(stress)) continue;
    const ManeuverChoice& entry =
        named ? aRatedManeuverChoices[acShipRating[ship]][event][column]
              : aMazrukaiManeuverChoices[aiPilotLevel[ship]][event][column];
    for (const int32_t code : {int32_t{entry.cFirst}, int32_t{entry.cSecond}}) {
      if (!named && code == 45) {
        kept.insert(29);
      } else if (!named && code == 46) {
        for (const int8_t* m = apDefenseManeuvers[aiPilotLevel[ship]]; *m != -1; ++m) {
          kept.insert(*m);
        }
        kept.insert(-1);
      } else {
        kept.insert(code);
      }
    }
  }
  const std::map<int32_t, std::vector<int32_t>> handovers = {
      {35, {26}}, {28, {29}}, {10, {43, 14}}, {43, {10}}, {32, {16, 12}}};
  std::set<int32_t> outcomes = kept;
  for (const int32_t m : kept) {
    const auto found = handovers.find(m);
    if (found != handovers.end()) outcomes.insert(found->second.begin(), found->second.end());
  }
  outcomes.insert(-1);
  outcomes.insert(2);
  return outcomes;
}

// What a dogfight shows frame by frame, for the ships in slots 1-9: the objectives each went
// through, whether it fired, the maneuvers it took that no decision turn could give it, and the
// most stress a pilot in good condition (75 or more) showed, which the stress rule holds at 7.
struct DogfightWatch {
  ObjectiveTrace objectives[kShipSlotCount];
  bool fired[kShipSlotCount] = {};
  int32_t maneuver[kShipSlotCount];
  std::vector<std::string> strayChoices;
  int soundStress = 0;

  DogfightWatch() {
    for (int32_t& m : maneuver) m = -1;
  }

  void Note(int frame) {
    for (int16_t ship = 1; ship < kShipSlotCount; ++ship) {
      if (aeObjectClass[ship] != kClassFighter) continue;
      objectives[ship].Note(ship);
      if (!fired[ship]) fired[ship] = ShotsOf(ship) > 0;
      if (evaluate_damage(ship) >= 75) {
        soundStress = std::max<int>(soundStress, static_cast<int8_t>(acShipStressList[ship]));
      }
      const int32_t m = aeShipManeuversTable[ship];
      const bool fighting = aeShipObjectiveList[ship] == kAiObjectiveAttack ||
                            aeShipObjectiveList[ship] == kAiObjectiveDogfight;
      if (fighting && m != maneuver[ship] && TurnOutcomes(ship, maneuver[ship]).count(m) == 0) {
        strayChoices.push_back("frame " + std::to_string(frame) + " ship " +
                               std::to_string(ship) + ": " + std::to_string(maneuver[ship]) +
                               " to " + std::to_string(m) + " on event " +
                               std::to_string(aiIntelligenceEvent[ship]));
      }
      maneuver[ship] = m;
    }
  }
};

// The player's wingman (pilot 6) and three enemies on patrol (pilots 1, 3, 4) dogfight over
// 10,000 frames; the player lets the wingman break and attack and flies with the
// invulnerability switch, so that the flight lasts. Each enemy finds the player's side, bursts
// and dogfights; the wingman breaks, dogfights and shoots all three down, then forms on the
// player's wing again and keeps its place. Every maneuver taken is one a decision turn can give,
// and sound pilots stay calm. The same seed gives the same end state, field by field.
TEST(MissionFlight, ALongDogfightIsFoughtByTheRulesAndEndsTheSameFromTheSameSeed) {
  MissionSpec mission = Alone();
  mission.ships[0].speed = 20;
  const int16_t w = AddWingman(&mission, 6);
  const int16_t pilots[3] = {1, 3, 4};
  std::vector<int16_t> raiders;
  for (int n = 0; n < 3; ++n) {
    MissionShipSpec raider = Ship(kQuillond, 1, kMissionTypePatrol, (n - 1) * 2500, 12000);
    raider.pilot = pilots[n];
    raider.yaw = 180;
    raider.speed = 25;
    raiders.push_back(AddShip(&mission, raider));
  }
  const std::vector<Field> fields = {
      {"class", aeObjectClass, sizeof aeObjectClass},
      {"type", aeObjectTypeList, sizeof aeObjectTypeList},
      {"position", aShipPositionsArray, sizeof aShipPositionsArray},
      {"velocity", aShipVelocity, sizeof aShipVelocity},
      {"forward", aShipFwdVec, sizeof aShipFwdVec},
      {"speed", anShipSpeed, sizeof anShipSpeed},
      {"counter", asObjectCounterArray, sizeof asObjectCounterArray},
      {"objective", aeShipObjectiveList, sizeof aeShipObjectiveList},
      {"tactic", aeShipTacticArray, sizeof aeShipTacticArray},
      {"maneuver", aeShipManeuversTable, sizeof aeShipManeuversTable},
      {"step", acShipSequence, sizeof acShipSequence},
      {"total", asShipTotal, sizeof asShipTotal},
      {"target", acShipTargetTable, sizeof acShipTargetTable},
      {"stress", acShipStressList, sizeof acShipStressList},
      {"event", aiIntelligenceEvent, sizeof aiIntelligenceEvent},
      {"special", aeSpecialManeuvers, sizeof aeSpecialManeuvers},
      {"turns", abShipTurnList, sizeof abShipTurnList},
      {"shield", aasShipShield, sizeof aasShipShield},
      {"armour", aasShipArmor, sizeof aasShipArmor},
      {"frame", &nCurrentSpaceFrameValue, sizeof nCurrentSpaceFrameValue},
  };
  MissionFlight flight({{4, mission}}, kShipTypes);
  std::vector<std::vector<uint8_t>> ends[2];
  int next[2] = {0, 0};
  for (int run = 0; run < 2; ++run) {
    DogfightWatch watch;
    int16_t wingman = kNoSlot;
    std::vector<int16_t> raiderSlots;
    const int32_t result = flight.Fly(
        [&](int frame) {
          if (frame == 0) {
            bPlayerVulnerable = 0;
            wingman = SlotOf(w);
            for (const int16_t m : raiders) raiderSlots.push_back(SlotOf(m));
          }
          if (frame == 40) Press(kKeyB);
          watch.Note(frame);
        },
        2024, 10000);
    EXPECT_EQ(result, kFlightAborted) << "run " << run;
    EXPECT_EQ(nCurrentSpaceFrameValue, 10000) << "run " << run;
    ASSERT_NE(wingman, kNoSlot);
    for (const int16_t slot : raiderSlots) {
      ASSERT_NE(slot, kNoSlot);
      const std::vector<int32_t>& trace = watch.objectives[slot].objectives;
      ASSERT_GE(trace.size(), 4u) << "raider in slot " << slot;
      EXPECT_EQ(std::vector<int32_t>(trace.begin(), trace.begin() + 4),
                (std::vector<int32_t>{-1, kAiObjectiveHold, kAiObjectiveBurst,
                                      kAiObjectiveDogfight}))
          << "raider in slot " << slot;
      EXPECT_TRUE(watch.fired[slot]) << "raider in slot " << slot;
    }
    const std::vector<int32_t>& wing = watch.objectives[wingman].objectives;
    ASSERT_GE(wing.size(), 3u);
    EXPECT_EQ(std::vector<int32_t>(wing.begin(), wing.begin() + 3),
              (std::vector<int32_t>{kAiObjectiveFormation, kAiObjectiveBurst,
                                    kAiObjectiveDogfight}));
    EXPECT_EQ(wing.back(), kAiObjectiveFormation) << "back in formation";
    EXPECT_TRUE(watch.fired[wingman]);
    EXPECT_EQ(nWingmanKillCount, 3) << "run " << run;
    ship_vs_point(wingman, &aShipDestinationsArray[wingman]);
    EXPECT_LT(nTgtRange, 200) << "at its place on the player's wing";
    EXPECT_EQ(watch.strayChoices, std::vector<std::string>{}) << "run " << run;
    EXPECT_LE(watch.soundStress, 7) << "run " << run;
    ends[run] = Snapshot(fields);
    next[run] = std::rand();
  }
  for (size_t f = 0; f < fields.size(); ++f) {
    EXPECT_EQ(ends[0][f], ends[1][f]) << fields[f].name;
  }
  EXPECT_EQ(next[0], next[1]) << "the generator's next value";
}

}  // namespace
