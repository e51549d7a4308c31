// Tests of the fighting missions on hand-placed worlds, one decision turn at a time: the patrol's
// legs, loitering and attack run, the formation burst, the escort, the strike's approach, streak
// and choice of target, the defence and the rendezvous, the cruise to a nav point before a jump
// and the enemy's wingmen, each at the edges of its ranges.
#include <gtest/gtest.h>

#include <cstdint>

#include "fixtures/flight_world.h"
#include "game/ai/ai_predicates.h"
#include "game/ai/mission_ai.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "pinned_draws.h"

namespace {

using zv_ai_tests::SeedDrawing;
using zv_fixtures::PlaceObject;
using zv_fixtures::Units;

constexpr int32_t kSkarel = 0;
constexpr int32_t kUlvarn = 1;    // radius 120, top speed 45, cruise 25, acceleration 1075
constexpr int32_t kQuillond = 2;  // radius 165
constexpr int16_t kShip = 1;
constexpr int16_t kEnemy = 2;
constexpr int16_t kOther = 3;  // the mission ship: escortee, strike target, defended, rendezvous
constexpr int32_t kOtherIndex = 6;
constexpr int32_t kNoTarget = 255;
constexpr int32_t kStart = 20 * 256;  // the ship's set speed before the turn
// A Quillond at this distance from the Ulvarn's centre is at distance_from_object d.
constexpr int32_t kPairRadii = 120 + 165;

class MissionHandlers : public ::testing::Test {
 protected:
  void SetUp() override { Reset(1); }

  // The player far away, and the Ulvarn of the player's side at the origin, nose along +z, at
  // 20 units a frame, on mission with mission ship kOtherIndex.
  static void Reset(unsigned seed) {
    zv_fixtures::ResetFlightKernel(seed);
    PlaceObject(kPlayerSlot, kSkarel, kSidePlayer, 0, 0, -30000);
    PlaceObject(kShip, kUlvarn, kSidePlayer, 0, 0, 0);
    anShipSpeed[kShip] = kStart;
    anShipMissionShips[kShip] = kOtherIndex;
  }

  // A Quillond of side at (x, 0, z); an enemy of the ship for side 1.
  static void PlaceQuillond(int16_t slot, int32_t side, int32_t x, int32_t z) {
    PlaceObject(slot, kQuillond, side, x, 0, z);
  }

  // The mission ship, a Quillond of side at (x, 0, z).
  static void PlaceOther(int32_t side, int32_t x, int32_t z) {
    PlaceQuillond(kOther, side, x, z);
    nShipMissionIndices[kOther] = kOtherIndex;
  }

  // Front and rear armour gone: condition 50.
  static void Damage(int16_t slot) {
    aasShipArmor[slot][0] = 0;
    aasShipArmor[slot][1] = 0;
  }
};

// The patrol, one turn from each tactic (the centre is the mission spot; scans reach 14000 of
// the enemy's distance less its radius 165; the leg ends within 3000 of range less twice the
// radius 120; loitering strays beyond 8000 of distance less 120; the attack run bursts within
// 9999 of the enemy). A leg toward a centre to the right turns at most 7 degrees.
TEST_F(MissionHandlers, APatrolFliesItsLegsAndAttacks) {
  const struct {
    const char* name;
    int32_t tactic;
    int32_t centreX, centreZ;
    int32_t enemyZ;  // 0: none
    bool targeted;   // the enemy is already the target
    int32_t objective, nextTactic, target;
    int16_t yaw;
  } cases[] = {
      {"leg, far from the centre", 8, 5000, 0, 0, false, 5, 8, kNoTarget, -7},
      {"leg, 2999 short", 8, 0, 3239, 0, false, 5, 10, kNoTarget, 0},
      {"leg, 3000 short", 8, 0, 3240, 0, false, 5, 8, kNoTarget, 0},
      {"leg, an enemy within 14000", 8, 0, 3240, 14164, false, 5, 11, kEnemy, 0},
      {"leg, an enemy at 14000", 8, 0, 3240, 14165, false, 5, 8, kNoTarget, 0},
      {"loitering 8001 out", 10, 0, 8121, 0, false, 5, 8, kNoTarget, 0},
      {"loitering 8000 out", 10, 0, 8120, 0, false, 5, 10, kNoTarget, 0},
      {"loitering, an enemy", 10, 0, 0, 10000, false, 5, 11, kEnemy, 0},
      {"attack run within 9999", 11, 0, 0, 9999 + 120 + kPairRadii, true, 9, -1, kNoTarget, 0},
      {"attack run at 10000", 11, 0, 0, 10000 + 120 + kPairRadii, true, 5, 11, kEnemy, 0},
      {"attack run, nothing left", 11, 0, 0, 0, false, 5, 10, kNoTarget, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    aeShipMissionType[kShip] = kMissionTypePatrol;
    reset_objective(kShip, kAiObjectiveHold);
    aeShipTacticArray[kShip] = c.tactic;
    aShipMissionSpotArray[kShip] = Units(c.centreX, 0, c.centreZ);
    if (c.enemyZ != 0) PlaceQuillond(kEnemy, kSideEnemy, 0, c.enemyZ);
    if (c.targeted) acShipTargetTable[kShip] = kEnemy;
    mazrukai_patrol(kShip);
    EXPECT_EQ(aeShipObjectiveList[kShip], c.objective) << c.name;
    EXPECT_EQ(aeShipTacticArray[kShip], c.nextTactic) << c.name;
    EXPECT_EQ(acShipTargetTable[kShip], c.target) << c.name;
    EXPECT_EQ(anYawTarget[kShip], c.yaw) << c.name;
  }
  SetUp();
  aeShipMissionType[kShip] = kMissionTypePatrol;
  reset_objective(kShip, kAiObjectiveToChoose);
  mazrukai_patrol(kShip);
  EXPECT_EQ(aeShipObjectiveList[kShip], kAiObjectiveHold);
  EXPECT_EQ(aeShipTacticArray[kShip], 11) << "a fresh patrol starts with its attack run";
}

// The burst flies out at full speed for nine turns and engages the target on the tenth: as a
// dogfight (6), or for a strike as the attack on the mission target (4).
TEST_F(MissionHandlers, TheBurstEngagesOnItsTenthTurn) {
  for (const int32_t mission : {kMissionTypePatrol, kMissionTypeStrike}) {
    SetUp();
    PlaceOther(kSideEnemy, 0, 20000);
    PlaceQuillond(kEnemy, kSideEnemy, 0, 9000);
    aeShipMissionType[kShip] = mission;
    reset_objective(kShip, kAiObjectiveBurst);
    acShipTargetTable[kShip] = kEnemy;
    aShipDestinationsArray[kShip] = Units(4000, 0, 0);
    int engagedOn = -1;
    for (int turn = 1; turn <= 12 && engagedOn < 0; ++turn) {
      if (mission == kMissionTypePatrol) {
        mazrukai_patrol(kShip);
      } else {
        strike_mission(kShip);
      }
      if (turn == 1) {
        EXPECT_EQ(anShipSpeed[kShip], kStart + 1075) << "full speed";
        EXPECT_EQ(anYawTarget[kShip], -90) << "toward the burst's destination";
      }
      if (aeShipObjectiveList[kShip] != kAiObjectiveBurst) engagedOn = turn;
    }
    EXPECT_EQ(engagedOn, 10) << "mission " << mission;
    EXPECT_EQ(aeShipObjectiveList[kShip],
              mission == kMissionTypeStrike ? kAiObjectiveAttack : kAiObjectiveDogfight);
    EXPECT_EQ(acShipTargetTable[kShip], kEnemy);
  }
}

// The escort: caught up within 1000 (distance less radii) it holds station parallel to the
// escortee; holding, it goes back to catching up on turn phase 4 beyond 5000; on turns that
// are a multiple of 4 it engages an attacker of the escortee nearer than 3000 to it.
TEST_F(MissionHandlers, AnEscortHoldsCatchesUpAndDefends) {
  const struct {
    const char* name;
    int32_t objective;
    int32_t distance;  // from the escortee (distance less radii)
    uint8_t turn;
    int32_t attacker;  // the attacker's distance from the escortee, 0: none
    int32_t nextObjective;
    int32_t target;
  } cases[] = {
      {"catching up, 999", kAiObjectiveApproach, 999, 1, 0, kAiObjectiveHold, kNoTarget},
      {"catching up, 1000", kAiObjectiveApproach, 1000, 1, 0, kAiObjectiveApproach, kNoTarget},
      {"holding, 5001 on phase 4", kAiObjectiveHold, 5001, 4, 0, kAiObjectiveApproach, kNoTarget},
      {"holding, 5000 on phase 4", kAiObjectiveHold, 5000, 4, 0, kAiObjectiveHold, kNoTarget},
      {"holding, 5001 on phase 3", kAiObjectiveHold, 5001, 3, 0, kAiObjectiveHold, kNoTarget},
      {"an attacker at 2999", kAiObjectiveHold, 2000, 8, 2999, kAiObjectiveDogfight, kEnemy},
      {"an attacker at 3000", kAiObjectiveHold, 2000, 8, 3000, kAiObjectiveHold, kNoTarget},
      {"an attacker on turn 9", kAiObjectiveHold, 2000, 9, 2999, kAiObjectiveHold, kNoTarget},
  };
  for (const auto& c : cases) {
    SetUp();
    aeShipMissionType[kShip] = kMissionTypeEscort;
    reset_objective(kShip, c.objective);
    abShipTurnList[kShip] = c.turn;
    PlaceOther(kSidePlayer, 0, c.distance + kPairRadii);
    alter_yaw(-90, kOther);  // the escortee flies along +x
    if (c.attacker != 0) {
      PlaceQuillond(kEnemy, kSideEnemy, -(c.attacker + 2 * 165), c.distance + kPairRadii);
      acShipTargetTable[kEnemy] = kOther;
    }
    escort_mission(kShip);
    EXPECT_EQ(aeShipObjectiveList[kShip], c.nextObjective) << c.name;
    EXPECT_EQ(acShipTargetTable[kShip], c.target) << c.name;
    if (c.objective == kAiObjectiveApproach && c.nextObjective == kAiObjectiveHold) {
      EXPECT_EQ(anYawTarget[kShip], -90) << "parallel to the escortee";
    }
  }
}

// The strike's approach (pilot 0, condition threshold 70): a sound ship streaks at a target
// farther than 5000 (afterburner beyond 2000); within 4999 it attacks (objective 4). Nearer,
// or damaged (condition 50), it first looks round within 10000: an enemy whose range x 3 is
// below the distance to the target draws the squad off in a burst, as does any enemy when the
// target is dormant.
TEST_F(MissionHandlers, TheStrikeApproachesStreaksOrIsDrawnOff) {
  const struct {
    const char* name;
    bool damaged;
    bool dormant;
    int32_t distance;  // to the target
    int32_t enemy;     // another enemy's range, 0: none
    int32_t objective;
    int32_t target;
    int32_t special;
  } cases[] = {
      {"sound, 5001", false, false, 5001, 0, kAiObjectiveApproach, kNoTarget, kSpecialAfterburner},
      {"sound, 4999", false, false, 4999, 0, kAiObjectiveAttack, kOther, kSpecialNone},
      {"sound, 5001, an enemy near", false, false, 5001, 1000, kAiObjectiveApproach, kNoTarget,
       kSpecialAfterburner},
      {"sound, 5000, an enemy near", false, false, 5000, 1000, kAiObjectiveBurst, kEnemy,
       kSpecialNone},
      {"damaged, an enemy at 2666", true, false, 8000, 2666, kAiObjectiveBurst, kEnemy,
       kSpecialNone},
      {"damaged, an enemy at 2667", true, false, 8000, 2667, kAiObjectiveApproach, kNoTarget,
       kSpecialAfterburner},
      {"dormant, an enemy at 5000", false, true, 8000, 5000, kAiObjectiveBurst, kEnemy,
       kSpecialNone},
  };
  for (const auto& c : cases) {
    SetUp();
    aeShipMissionType[kShip] = kMissionTypeStrike;
    reset_objective(kShip, kAiObjectiveApproach);
    if (c.damaged) Damage(kShip);
    PlaceOther(kSideEnemy, 0, c.distance + kPairRadii);
    if (c.dormant) aeObjectClass[kOther] = kClassDormantShip;
    if (c.enemy != 0) PlaceQuillond(kEnemy, kSideEnemy, c.enemy + kPairRadii, 0);
    strike_mission(kShip);
    EXPECT_EQ(aeShipObjectiveList[kShip], c.objective) << c.name;
    EXPECT_EQ(acShipTargetTable[kShip], c.target) << c.name;
    EXPECT_EQ(aeSpecialManeuvers[kShip], c.special) << c.name;
  }
  const int32_t thresholds[] = {70, 55, 40, 25, 10, 10};
  for (int pilot = 0; pilot < 6; ++pilot) {
    aiPilotLevel[kShip] = pilot;
    EXPECT_EQ(StrikeConditionThreshold(kShip), thresholds[pilot]) << "pilot " << pilot;
  }
}

// The streak: with no goals a draw 0..99 below 95 points at the target (here to the right),
// else a veer of 20 (the next draw 0..3: 0 yaw 20); beyond 2000 at normal speed an afterburner
// burst, else full speed.
TEST_F(MissionHandlers, TheStreakAimsOrVeersAndBurnsBeyond2000) {
  const struct {
    int aim;  // the draw 0..99
    int32_t range;
    int16_t yaw;
    int32_t special;
    int32_t speed;
  } cases[] = {
      {94, 2001, -90, kSpecialAfterburner, kStart},
      {95, 2001, 20, kSpecialAfterburner, kStart},
      {94, 2000, -90, kSpecialNone, kStart + 1075},
      {94, 200, -90, kSpecialNone, kStart + 1075},
  };
  for (const auto& c : cases) {
    Reset(SeedDrawing({{100, c.aim}, {4, 0}}));
    PlaceOther(kSideEnemy, 4000, 0);
    streak_toward(kShip, kOther, c.range);
    EXPECT_EQ(anYawTarget[kShip], c.yaw) << "draw " << c.aim << " at " << c.range;
    EXPECT_EQ(aeSpecialManeuvers[kShip], c.special) << "draw " << c.aim << " at " << c.range;
    EXPECT_EQ(anShipSpeed[kShip], c.speed) << "draw " << c.aim << " at " << c.range;
  }
}

// The dogfight's target in a strike: a ship above its condition threshold goes for the strike
// target (none when that is a friend); below it, it keeps a valid target on a draw 0..99 above
// 3 and else turns to the strike target. A dormant strike target leaves the ordinary choice.
TEST_F(MissionHandlers, TheStrikeTargetIsKeptInSightByCondition) {
  const struct {
    const char* name;
    int32_t pilot;  // thresholds 70, 55, 40 for pilots 0, 1, 2; the condition is 50
    int32_t side;   // of the strike target
    int draw;
    bool dormant;
    int32_t target;
  } cases[] = {
      {"pilot 2 presses on", 2, kSideEnemy, -1, false, kOther},
      {"pilot 2, a friendly strike target", 2, kSidePlayer, -1, false, kNoTarget},
      {"pilot 1 keeps its target on 4", 1, kSideEnemy, 4, false, kEnemy},
      {"pilot 0 keeps its target on 99", 0, kSideEnemy, 99, false, kEnemy},
      {"pilot 0 turns to the strike target on 3", 0, kSideEnemy, 3, false, kOther},
      {"pilot 0 turns to it on 0", 0, kSideEnemy, 0, false, kOther},
      {"a dormant strike target", 2, kSideEnemy, -1, true, kEnemy},
  };
  for (const auto& c : cases) {
    Reset(SeedDrawing({{100, c.draw}}));
    Damage(kShip);
    aiPilotLevel[kShip] = c.pilot;
    PlaceOther(c.side, 0, 6000);
    if (c.dormant) aeObjectClass[kOther] = kClassDormantShip;
    PlaceQuillond(kEnemy, kSideEnemy, 3000, 0);
    acShipTargetTable[kShip] = kEnemy;
    EXPECT_EQ(check_destroy_target(kShip), c.target) << c.name;
    EXPECT_EQ(acShipTargetTable[kShip], c.target) << c.name;
  }
}

// The defender streaks to the defended ship and holds within 4999, across its course
// (perpendicular); holding, it goes back beyond 10000 on turn phase 4, engages an enemy within
// 7000 of it (its distance less the enemy's radius), and otherwise keeps half its cruise speed
// (12 units); on turns that are a multiple of 10 it engages an attacker within 5999 of the
// defended ship.
TEST_F(MissionHandlers, ADefenderHoldsAcrossAndEngages) {
  constexpr int32_t kUnchecked = -1;  // the dogfight's first turn follows the engagement
  const struct {
    const char* name;
    int32_t objective;
    int32_t distance;  // from the defended ship, straight ahead
    uint8_t turn;
    int32_t enemyX, enemyZ;  // 0, 0: none
    bool attacksOther;       // the enemy targets the defended ship
    int32_t nextObjective;
    int32_t target;
    int32_t speed;
  } cases[] = {
      {"joining at 4999", kAiObjectiveApproach, 4999, 1, 0, 0, false, kAiObjectiveHold, kNoTarget,
       kStart},
      {"joining at 5000", kAiObjectiveApproach, 5000, 1, 0, 0, false, kAiObjectiveApproach,
       kNoTarget, kStart},
      {"holding 10001 out", kAiObjectiveHold, 10001, 4, 0, 0, false, kAiObjectiveApproach,
       kNoTarget, kStart},
      {"holding 10000 out", kAiObjectiveHold, 10000, 4, 0, 0, false, kAiObjectiveHold, kNoTarget,
       kStart - 1075},
      {"an enemy at 6999", kAiObjectiveHold, 3000, 1, 6999 + 165, 0, false, kAiObjectiveDogfight,
       kEnemy, kStart},
      {"an enemy at 7000", kAiObjectiveHold, 3000, 1, 7000 + 165, 0, false, kAiObjectiveHold,
       kNoTarget, kStart - 1075},
      {"an attacker at 5999", kAiObjectiveHold, 9000, 10, 0, 9000 + kPairRadii + 5999 + 330, true,
       kAiObjectiveDogfight, kEnemy, kUnchecked},
      {"an attacker at 6000", kAiObjectiveHold, 9000, 10, 0, 9000 + kPairRadii + 6000 + 330, true,
       kAiObjectiveHold, kNoTarget, kStart - 1075},
      {"an attacker on turn 11", kAiObjectiveHold, 9000, 11, 0, 9000 + kPairRadii + 5999 + 330,
       true, kAiObjectiveHold, kNoTarget, kStart - 1075},
  };
  for (const auto& c : cases) {
    SetUp();
    aeShipMissionType[kShip] = kMissionTypeDefend;
    reset_objective(kShip, c.objective);
    abShipTurnList[kShip] = c.turn;
    PlaceOther(kSidePlayer, 0, c.distance + kPairRadii);
    if (c.enemyX != 0 || c.enemyZ != 0) {
      PlaceQuillond(kEnemy, kSideEnemy, c.enemyX, c.enemyZ);
      if (c.attacksOther) acShipTargetTable[kEnemy] = kOther;
    }
    defend_mission(kShip);
    EXPECT_EQ(aeShipObjectiveList[kShip], c.nextObjective) << c.name;
    EXPECT_EQ(acShipTargetTable[kShip], c.target) << c.name;
    if (c.speed != kUnchecked) {
      EXPECT_EQ(anShipSpeed[kShip], c.speed) << c.name;
    }
    if (c.objective == kAiObjectiveApproach) {
      EXPECT_EQ(aeSpecialManeuvers[kShip], kSpecialAfterburner) << c.name << ": the streak";
    }
    if (c.objective == kAiObjectiveApproach && c.nextObjective == kAiObjectiveHold) {
      EXPECT_EQ(anYawTarget[kShip], -90) << "the defended ship abeam";
    }
  }
}

// The rendezvous: an attacker within 3500 of the ship is engaged; nearer than 2500 to the
// rendezvous ship the ship turns to defending it; on the way it flies at full speed (45) while
// an attacker is within 9000 of the rendezvous ship, else at cruise speed (25).
TEST_F(MissionHandlers, ARendezvousTurnsIntoADefence) {
  constexpr int32_t kFrom = 30 * 256;
  const struct {
    const char* name;
    int32_t distance;  // to the rendezvous ship, straight ahead
    int32_t enemyX, enemyZ;
    int16_t victim;  // the enemy's target
    int32_t mission;
    int32_t objective;
    int32_t speed;
  } cases[] = {
      {"on the way", 6000, 0, 0, kNoSlot, 9, kAiObjectiveRendezvous, kFrom - 1075},
      {"an attacker at 3499", 6000, 3499 + kPairRadii, 0, kShip, 9, kAiObjectiveDogfight, kFrom},
      {"an attacker at 3500", 6000, 3500 + kPairRadii, 0, kShip, 9, kAiObjectiveRendezvous,
       kFrom - 1075},
      {"the other attacked at 8999", 6000, 0, 6000 + kPairRadii + 8999 + 330, kOther, 9,
       kAiObjectiveRendezvous, kFrom + 1075},
      {"the other attacked at 9000", 6000, 0, 6000 + kPairRadii + 9000 + 330, kOther, 9,
       kAiObjectiveRendezvous, kFrom - 1075},
      {"nearer than 2500", 2499, 0, 0, kNoSlot, kMissionTypeDefend, -1, kFrom},
      {"at 2500", 2500, 0, 0, kNoSlot, 9, kAiObjectiveRendezvous, kFrom - 1075},
  };
  for (const auto& c : cases) {
    SetUp();
    anShipSpeed[kShip] = kFrom;
    aeShipMissionType[kShip] = 9;
    reset_objective(kShip, kAiObjectiveRendezvous);
    PlaceOther(kSidePlayer, 0, c.distance + kPairRadii);
    if (c.victim != kNoSlot) {
      PlaceQuillond(kEnemy, kSideEnemy, c.enemyX, c.enemyZ);
      acShipTargetTable[kEnemy] = static_cast<uint8_t>(c.victim);
    }
    rendezvous_mission(kShip);
    EXPECT_EQ(aeShipMissionType[kShip], c.mission) << c.name;
    EXPECT_EQ(aeShipObjectiveList[kShip], c.objective) << c.name;
    EXPECT_EQ(anShipSpeed[kShip], c.speed) << c.name;
  }
}

// The cruise of a ship that jumps out, on the two turn phases that act (speeds from 25 units, its
// cruise speed; full 45, half 12; the Ulvarn changes speed by 1075 a turn). On phase 6 it looks
// for an enemy within 15000 (the enemy's distance less its radius 165): with none it cruises,
// with one it takes it as its target, and slows to half speed while facing it at 66 or more
// (100 x the cosine: 100 ahead, 70 at 45 degrees) or speeds up to full speed below that (60 at
// 53 degrees, 0 abeam). On phase 2 it steers for its destination; within 1500 of it (less its
// own radius 120) a destination that is its mission spot makes it coast into the wait before
// the jump (tactic 1), another one makes it take the next point of its route.
TEST_F(MissionHandlers, TheCruiseToTheJumpPointLooksOutAndSteers) {
  constexpr int32_t kCruise = 25 * 256;
  constexpr int32_t kSpotZ = 12000;
  constexpr int32_t kNextZ = 20000;  // the route's next nav point, objective 1
  const struct {
    const char* name;
    uint8_t turn;
    int32_t side;
    int32_t enemyX, enemyZ;  // 0, 0: none
    int32_t destinationX, destinationZ;
    bool atSpot;  // the destination is the mission spot
    int32_t speed, target, tactic, special;
    int16_t yaw;
    int32_t nextZ;    // the destination afterwards
    bool flagged;     // objective 0 of the route is flagged visited
  } cases[] = {
      {"phase 6, nobody near", 6, kSidePlayer, 0, 0, 0, kSpotZ, true, kCruise, kNoTarget, 0, -1, 0,
       kSpotZ, false},
      {"phase 6, an enemy ahead within 15000", 6, kSidePlayer, 0, 14999 + 165, 0, kSpotZ, true,
       kCruise - 1075, kEnemy, 0, -1, 0, kSpotZ, false},
      {"phase 6, an enemy ahead at 15000", 6, kSidePlayer, 0, 15000 + 165, 0, kSpotZ, true, kCruise,
       kNoTarget, 0, -1, 0, kSpotZ, false},
      {"phase 6, an enemy at 45 degrees", 6, kSidePlayer, 7000, 7000, 0, kSpotZ, true,
       kCruise - 1075, kEnemy, 0, -1, 0, kSpotZ, false},
      {"phase 6, an enemy at 53 degrees", 6, kSidePlayer, 8000, 6000, 0, kSpotZ, true,
       kCruise + 1075, kEnemy, 0, -1, 0, kSpotZ, false},
      {"phase 6, an enemy abeam", 6, kSidePlayer, 10000, 0, 0, kSpotZ, true, kCruise + 1075, kEnemy,
       0, -1, 0, kSpotZ, false},
      {"phase 2, the spot to the right", 2, kSidePlayer, 0, 0, 5000, 0, true, kCruise, kNoTarget, 0,
       -1, -90, 0, false},
      {"phase 2, the spot 1499 ahead", 2, kSidePlayer, 0, 0, 0, 1499 + 120, true, kCruise, kNoTarget,
       1, kSpecialCoasting, 0, 1499 + 120, true},
      {"phase 2, the spot 1500 ahead", 2, kSidePlayer, 0, 0, 0, 1500 + 120, true, kCruise, kNoTarget,
       0, -1, 0, 1500 + 120, false},
      {"phase 2, a route point 1499 ahead", 2, kSidePlayer, 0, 0, 0, 1499 + 120, false, kCruise,
       kNoTarget, 0, -1, 0, kNextZ, true},
      {"phase 2, an enemy's route point", 2, kSideEnemy, 0, 0, 0, 1499 + 120, false, kCruise,
       kNoTarget, 0, -1, 0, kNextZ, false},
      {"phase 3, an enemy near and the spot reached", 3, kSidePlayer, 0, 2000, 0, 1000, true, kCruise,
       kNoTarget, 0, -1, 0, 1000, false},
  };
  for (const auto& c : cases) {
    SetUp();
    aeShipSide[kShip] = c.side;
    anShipSpeed[kShip] = kCruise;
    aeShipMissionType[kShip] = kMissionTypeJumpOut;
    reset_tactic(kShip, 0);
    abShipTurnList[kShip] = c.turn;
    // The route: objective 0 here, objective 1 at nav point 1 farther on; the enemy's next point
    // is the nav point its mission-ship entry names.
    cMissionObjectiveCountValue = 2;
    for (int o = 0; o < 2; ++o) {
      SetObjectiveField(&aMissionObjectivesArray[o], kObKind, 0, 0);
      SetObjectiveField(&aMissionObjectivesArray[o], kObPosition, 2, (o == 0 ? 1000 : kNextZ) * 256);
    }
    abFlightPathList[0] = 0;
    abFlightPathList[1] = 1;
    abFlightPathList[2] = kEndOfList;
    abShipNavPtIdx[kShip] = 0;
    cCurrentObjective = 1;
    SetNavPointField(&aMissionNavPoints[1], kNpPosition, 2, kNextZ * 256);
    anShipMissionShips[kShip] = 1;
    aShipDestinationsArray[kShip] = Units(c.destinationX, 0, c.destinationZ);
    aShipMissionSpotArray[kShip] = c.atSpot ? aShipDestinationsArray[kShip] : Units(0, 0, kSpotZ);
    if (c.enemyX != 0 || c.enemyZ != 0) {
      PlaceQuillond(kEnemy, c.side == kSideEnemy ? kSidePlayer : kSideEnemy, c.enemyX, c.enemyZ);
    }
    cruise_to_destination(kShip);
    EXPECT_EQ(anShipSpeed[kShip], c.speed) << c.name;
    EXPECT_EQ(acShipTargetTable[kShip], c.target) << c.name;
    EXPECT_EQ(aeShipTacticArray[kShip], c.tactic) << c.name;
    EXPECT_EQ(aeSpecialManeuvers[kShip], c.special) << c.name;
    EXPECT_EQ(anYawTarget[kShip], c.yaw) << c.name;
    EXPECT_EQ(aShipDestinationsArray[kShip].z, c.nextZ * 256) << c.name;
    EXPECT_EQ((GetObjectiveField(&aMissionObjectivesArray[0], kObFlags) & kObjectiveVisited) != 0,
              c.flagged)
        << c.name;
  }
}

// An enemy wingman (side 1) follows its leader (slot 3): with no leader it goes on patrol on its
// own; when the leader is shot (breaking up, maneuver 9) it takes over the leader's mission and
// place at the head of the wing, and the leader's other wingman (slot 4) now follows it. When the
// leader attacks (4) or dogfights (6) and the wingman does not, it joins in with the leader's
// objective and picks its own target, the player's wingman (slot 2); in formation it keeps its
// place 750 behind the leader; the burst runs at full speed; an objective to choose becomes
// formation, any other objective one to choose.
TEST_F(MissionHandlers, AnEnemyWingmanFollowsItsLeaderIntoTheFight) {
  constexpr int16_t kLeader = kOther;
  constexpr int16_t kSecond = 4;  // another wingman of the same leader
  constexpr int32_t kLeaderZ = 2000;
  const struct {
    const char* name;
    bool led;
    bool leaderShot;
    int32_t leaderObjective;
    int32_t objective;
    int32_t mission, nextObjective;
    int16_t leader, secondsLeader;
    int32_t target;
    int32_t speed;
    int32_t destinationZ;  // 0: not looked at
  } cases[] = {
      {"no leader", false, false, kAiObjectiveHold, kAiObjectiveFormation, kMissionTypePatrol,
       kAiObjectiveToChoose, kNoSlot, kLeader, kNoTarget, kStart, 0},
      {"no leader, dogfighting", false, false, kAiObjectiveHold, kAiObjectiveDogfight,
       kMissionTypePatrol, kAiObjectiveDogfight, kNoSlot, kLeader, kNoTarget, kStart, 0},
      {"the leader shot", true, true, kAiObjectiveDogfight, kAiObjectiveFormation, kMissionTypePatrol,
       kAiObjectiveFormation, kNoSlot, kShip, kNoTarget, kStart, 0},
      {"the leader dogfights", true, false, kAiObjectiveDogfight, kAiObjectiveFormation,
       kMissionTypeWingman, kAiObjectiveDogfight, kLeader, kLeader, kEnemy, -1, 0},
      {"the leader attacks", true, false, kAiObjectiveAttack, kAiObjectiveFormation,
       kMissionTypeWingman, kAiObjectiveAttack, kLeader, kLeader, kEnemy, -1, 0},
      {"in formation", true, false, kAiObjectiveHold, kAiObjectiveFormation, kMissionTypeWingman,
       kAiObjectiveFormation, kLeader, kLeader, kNoTarget, -1, kLeaderZ - 750},
      {"the burst", true, false, kAiObjectiveHold, kAiObjectiveBurst, kMissionTypeWingman,
       kAiObjectiveBurst, kLeader, kLeader, kNoTarget, kStart + 1075, 0},
      {"an objective to choose", true, false, kAiObjectiveHold, kAiObjectiveToChoose,
       kMissionTypeWingman, kAiObjectiveFormation, kLeader, kLeader, kNoTarget, kStart, 0},
      {"holding", true, false, kAiObjectiveHold, kAiObjectiveHold, kMissionTypeWingman,
       kAiObjectiveToChoose, kLeader, kLeader, kNoTarget, kStart, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    aeShipSide[kShip] = kSideEnemy;
    aeShipMissionType[kShip] = kMissionTypeWingman;
    reset_objective(kShip, c.objective);
    PlaceOther(kSideEnemy, 0, kLeaderZ);
    aeShipMissionType[kLeader] = kMissionTypePatrol;
    anShipMissionShips[kLeader] = 9;
    aShipMissionSpotArray[kLeader] = Units(0, 0, 40000);
    reset_objective(kLeader, c.leaderObjective);
    if (c.leaderShot) aeShipManeuversTable[kLeader] = 9;
    PlaceQuillond(kSecond, kSideEnemy, 750, kLeaderZ - 750);
    asShipWingLeaderArray[kShip] = c.led ? kLeader : kNoSlot;
    asShipWingLeaderArray[kSecond] = kLeader;
    aShipFormationDeltaList[kShip][0] = 0;
    aShipFormationDeltaList[kShip][1] = 0;
    aShipFormationDeltaList[kShip][2] = -750;
    PlaceQuillond(kEnemy, kSidePlayer, 0, 6000);
    mazrukai_wingman(kShip);
    EXPECT_EQ(aeShipMissionType[kShip], c.mission) << c.name;
    EXPECT_EQ(aeShipObjectiveList[kShip], c.nextObjective) << c.name;
    EXPECT_EQ(asShipWingLeaderArray[kShip], c.leader) << c.name;
    EXPECT_EQ(asShipWingLeaderArray[kSecond], c.secondsLeader) << c.name;
    EXPECT_EQ(acShipTargetTable[kShip], c.target) << c.name;
    if (c.speed >= 0) {
      EXPECT_EQ(anShipSpeed[kShip], c.speed) << c.name;
    }
    if (c.destinationZ != 0) {
      EXPECT_EQ(aShipDestinationsArray[kShip].z, c.destinationZ * 256) << c.name;
      EXPECT_EQ(aShipDestinationsArray[kShip].x, 0) << c.name;
    }
    if (c.leaderShot) {
      EXPECT_EQ(anShipMissionShips[kShip], 9) << "the leader's mission ship";
      EXPECT_EQ(aShipMissionSpotArray[kShip].z, 40000 * 256) << "the leader's mission spot";
    }
  }
}

}  // namespace
