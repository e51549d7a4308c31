// Tests of the maneuvers on a hand-placed world: step traces of the tight loop, the hard break
// and the zig-zag against a target 3000 ahead, the veer away inside the danger distance, what
// goes on once the target is gone, the hand-overs between maneuvers and the spontaneous ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fixtures/flight_world.h"
#include "game/ai/ai_predicates.h"
#include "game/ai/maneuvers.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"

namespace {

using zv_fixtures::PlaceObject;

constexpr int32_t kSkarel = 0;
constexpr int32_t kQuillond = 2;
constexpr int16_t kShip = 1;
constexpr int16_t kTarget = 2;

// One turn as the trace records it: the step the turn started at, and what it left.
struct TurnRecord {
  int step;
  int16_t total;
  int16_t yaw;
  int16_t pitch;
  int32_t special;
  int32_t maneuver;
};

class Maneuvers : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel(3);
    PlaceObject(kShip, kQuillond, kSideEnemy, 0, 0, 0);
    PlaceObject(kTarget, kSkarel, kSidePlayer, 0, 0, 3000);
    acShipTargetTable[kShip] = kTarget;
  }

  // Runs turns of maneuver m until it ends (at most limit turns). Before each turn the flight
  // model is taken to have carried out the goals, unless keepGoals names that turn.
  std::vector<TurnRecord> Trace(int32_t m, int limit, const std::vector<int>& keepGoals = {}) {
    reset_maneuver(kShip, m);
    std::vector<TurnRecord> turns;
    for (int turn = 0; turn < limit && aeShipManeuversTable[kShip] == m; ++turn) {
      bool keep = false;
      for (int k : keepGoals) keep = keep || k == turn;
      if (!keep) steady_object(kShip);
      const int step = acShipSequence[kShip];
      perform_maneuver(kShip);
      turns.push_back({step, asShipTotal[kShip], anYawTarget[kShip], anPitchGoal[kShip],
                       aeSpecialManeuvers[kShip], aeShipManeuversTable[kShip]});
    }
    return turns;
  }
};

std::vector<int> Steps(const std::vector<TurnRecord>& turns) {
  std::vector<int> steps;
  for (const TurnRecord& turn : turns) steps.push_back(turn.step);
  return steps;
}

// Pitch 180, wait for it (here one turn with the goal still pending), pitch 180 again, wait,
// end.
TEST_F(Maneuvers, TheTightLoopPitchesTwiceAndEnds) {
  const std::vector<TurnRecord> turns = Trace(8, 20, {1});
  EXPECT_EQ(Steps(turns), (std::vector<int>{0, 1, 1, 2, 3}));
  EXPECT_EQ(turns[0].pitch, 180);
  EXPECT_EQ(turns[1].maneuver, 8) << "a goal still pending holds step 1";
  EXPECT_EQ(turns[3].pitch, 180);
  EXPECT_EQ(turns.back().maneuver, -1);
}

// Coast, four turns, the super brake, four turns, end with the special state cleared.
TEST_F(Maneuvers, TheHardBreakCoastsBrakesAndEnds) {
  const std::vector<TurnRecord> turns = Trace(9, 20);
  EXPECT_EQ(Steps(turns), (std::vector<int>{0, 1, 1, 1, 1, 2, 3, 3, 3, 3}));
  EXPECT_EQ(turns[0].special, kSpecialCoasting);
  EXPECT_EQ(turns[4].total, 0) << "the counter starts again for the brake";
  EXPECT_EQ(turns[5].special, kSpecialBrake);
  EXPECT_EQ(turns[8].total, 3);
  EXPECT_EQ(turns.back().maneuver, -1);
  EXPECT_EQ(turns.back().special, kSpecialNone);
  EXPECT_EQ(unactive(kShip), 0) << "no longer out of the fight";
}

// Swings of 35 degrees right, left, right, left, each followed by a wait for the goal and four
// counted turns; on step 12 the first swing is set once more and the maneuver ends.
TEST_F(Maneuvers, TheZigZagSwingsFourTimesAndEndsAtStepTwelve) {
  const std::vector<TurnRecord> turns = Trace(24, 40);
  EXPECT_EQ(Steps(turns), (std::vector<int>{0, 1, 2, 2, 2, 2, 3, 4, 5, 5, 5, 5, 6, 7, 8, 8,
                                            8, 8, 9, 10, 11, 11, 11, 11, 12}));
  const int swings[] = {0, 6, 12, 18, 24};
  int16_t way = -35;
  for (int turn : swings) {
    EXPECT_EQ(turns[turn].yaw, way) << "turn " << turn;
    EXPECT_EQ(turns[turn].pitch, 0);
    way = static_cast<int16_t>(-way);
  }
  EXPECT_EQ(turns.back().maneuver, -1);
  EXPECT_EQ(acShipSequence[kShip], 0);
  const std::vector<TurnRecord> pitched = Trace(34, 40);
  EXPECT_EQ(pitched[0].pitch, 35) << "the pitched zig-zag";
  EXPECT_EQ(pitched[6].pitch, -35);
  EXPECT_EQ(pitched.size(), 25u);
}

// Outside the remake the wabble flies 20 turns and ends on the 21st, and maneuver 35 close
// under a target flying away (720 units) veers, waits for the target's facing and turns onto
// its tail (maneuver 26). While the remake flies the first ends on its first turn and the
// second falls back from step 2 to step 0 for good, as the remake has them.
TEST_F(Maneuvers, TheWabbleAndManeuver35RunOutsideTheRemake) {
  const std::vector<TurnRecord> wabble = Trace(13, 40);
  EXPECT_EQ(wabble.size(), 21u);
  EXPECT_EQ(wabble[19].maneuver, 13);
  EXPECT_EQ(wabble.back().maneuver, -1);

  aShipPositionsArray[kTarget].z = 1150 * 256;  // range 1150 - 2 x 165 - 100 = 720
  const std::vector<TurnRecord> under = Trace(35, 10);
  EXPECT_EQ(Steps(under), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(under.back().maneuver, 26);
}

// Nearer than the danger distance ((6 x 165 + 100) / 2 = 545 with the target facing the ship,
// (4 x 165 + 100) / 2 = 380 with it facing away) the turn ends in the veer away; a ship already
// veering away goes on with its steps.
TEST_F(Maneuvers, InsideTheDangerDistanceTheShipVeersAway) {
  aShipPositionsArray[kTarget].z = 900 * 256;  // range 900 - 2 x 165 - 100 = 470
  reset_maneuver(kShip, 29);
  perform_maneuver(kShip);
  EXPECT_EQ(nManeuverProximityRange, (4 * 165 + 100) / 2);
  EXPECT_EQ(aeShipManeuversTable[kShip], 29) << "outside the distance of a target flying away";
  alter_yaw(180, kTarget);
  perform_maneuver(kShip);
  EXPECT_EQ(nManeuverProximityRange, (6 * 165 + 100) / 2);
  EXPECT_EQ(aeShipManeuversTable[kShip], 2);
  EXPECT_EQ(acShipSequence[kShip], 0);
  perform_maneuver(kShip);
  EXPECT_EQ(aeShipManeuversTable[kShip], 2);
  EXPECT_EQ(acShipSequence[kShip], 1) << "its own step 0 ran";
}

// With the target destroyed only the veer away, the nod over the wreck and the lining up go on.
TEST_F(Maneuvers, OnlyThreeManeuversOutliveTheTarget) {
  remove_object(kTarget);
  const struct {
    int32_t maneuver;
    bool goesOn;
  } cases[] = {{2, true}, {25, true}, {42, true}, {29, false}, {8, false}, {40, false}};
  for (const auto& c : cases) {
    reset_maneuver(kShip, c.maneuver);
    perform_maneuver(kShip);
    EXPECT_EQ(aeShipManeuversTable[kShip], c.goesOn ? c.maneuver : -1) << "maneuver " << c.maneuver;
  }
}

// A ship with a missile of its own in flight strafes instead of firing a second one; the sit
// and spin's last step goes on as the roll over at its second step.
TEST_F(Maneuvers, ManeuversHandOverToEachOther) {
  PlaceObject(3, 28, kSideEnemy, 0, 0, 1000);
  acObjOwnersTable[3] = kShip;
  reset_maneuver(kShip, 28);
  perform_maneuver(kShip);
  EXPECT_EQ(aeShipManeuversTable[kShip], 29);

  reset_maneuver(kShip, 10);
  acShipSequence[kShip] = 10;
  perform_maneuver(kShip);
  EXPECT_EQ(aeShipManeuversTable[kShip], 14);
  EXPECT_EQ(acShipSequence[kShip], 1);
}

// Sitting and firing ends on its own 3 times in 101 turns outside the remake; strafing never.
TEST_F(Maneuvers, SomeManeuversAreGivenUpAtRandom) {
  const struct {
    int32_t maneuver;
    int lo;
    int hi;
  } cases[] = {{18, 80, 160}, {29, 0, 0}};
  constexpr int kTurns = 4040;
  for (const auto& c : cases) {
    int ended = 0;
    for (int turn = 0; turn < kTurns; ++turn) {
      reset_maneuver(kShip, c.maneuver);
      perform_maneuver(kShip);
      ended += aeShipManeuversTable[kShip] == -1;
    }
    EXPECT_GE(ended, c.lo) << "maneuver " << c.maneuver;
    EXPECT_LE(ended, c.hi) << "maneuver " << c.maneuver;
  }
}

}  // namespace
