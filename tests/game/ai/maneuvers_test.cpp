// Tests of the maneuvers on a hand-placed world: step traces of the tight loop, the hard break,
// the zig-zag, the splits, the burnout, the corkscrew, the counted maneuvers and maneuver 35
// against a target ahead, the turns their draws choose, the speeds they keep by range, the veer
// away inside the danger distance, what goes on once the target is gone, the hand-overs between
// maneuvers and the spontaneous ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/flight_world.h"
#include "game/ai/ai_predicates.h"
#include "game/ai/maneuvers.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "pinned_draws.h"
#include "remake/flight/nrv_session.h"

namespace {

using zv_ai_tests::SeedDrawing;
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
  int16_t roll;
};

class Maneuvers : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel(3);
    PlaceObject(kShip, kQuillond, kSideEnemy, 0, 0, 0);
    PlaceObject(kTarget, kSkarel, kSidePlayer, 0, 0, 3000);
    acShipTargetTable[kShip] = kTarget;
  }

  // Runs turns of maneuver m, started with its counter at counter, until it ends (at most
  // limit turns). Before each turn the flight model is taken to have carried out the goals,
  // unless keepGoals names that turn, and with endBursts to have ended an afterburner or brake
  // burst.
  std::vector<TurnRecord> Trace(int32_t m, int limit, const std::vector<int>& keepGoals = {},
                                bool endBursts = false, int16_t counter = 0) {
    reset_maneuver(kShip, m);
    asShipTotal[kShip] = counter;
    std::vector<TurnRecord> turns;
    for (int turn = 0; turn < limit && aeShipManeuversTable[kShip] == m; ++turn) {
      bool keep = false;
      for (int k : keepGoals) keep = keep || k == turn;
      if (!keep) steady_object(kShip);
      if (endBursts && (aeSpecialManeuvers[kShip] == kSpecialAfterburner ||
                        aeSpecialManeuvers[kShip] == kSpecialBrake)) {
        aeSpecialManeuvers[kShip] = kSpecialNone;
      }
      const int step = acShipSequence[kShip];
      perform_maneuver(kShip);
      turns.push_back({step, asShipTotal[kShip], anYawTarget[kShip], anPitchGoal[kShip],
                       aeSpecialManeuvers[kShip], aeShipManeuversTable[kShip], anRollGoal[kShip]});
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

// While the remake flies the wabble ends on its first turn (its counter, 1, is below 20), and
// maneuver 35 goes on from step 0 at once, from afar as from close by, and step 2 always falls
// back to step 0 (its counter below 5 on the first count): the ship veers and veers again and
// never creeps under the target.
TEST_F(Maneuvers, WhileTheRemakeFliesTheWabbleEndsAtOnceAndManeuver35NeverGetsPastStep2) {
  struct RemakeFlies {
    RemakeFlies() { nrvFlightActive = 1; }
    ~RemakeFlies() { nrvFlightActive = 0; }
  } remake;
  const std::vector<TurnRecord> wabble = Trace(13, 40);
  EXPECT_EQ(wabble.size(), 1u);
  EXPECT_EQ(wabble.back().maneuver, -1);
  const struct {
    const char* name;
    int32_t range;
    bool facesShip;
  } cases[] = {{"from afar, the target away", 1000, false},
               {"from afar, the target facing", 1000, true},
               {"from close, the target away", 720, false}};
  for (const auto& c : cases) {
    SetUp();
    aShipPositionsArray[kTarget].z = (c.range + 2 * 165 + 100) * 256;
    if (c.facesShip) alter_yaw(180, kTarget);
    const std::vector<TurnRecord> turns = Trace(35, 9);
    EXPECT_EQ(Steps(turns), (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2})) << c.name;
    EXPECT_EQ(turns.back().maneuver, 35) << c.name;
  }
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

// The goals a turn left, as yaw, pitch and roll.
struct Turned {
  int16_t yaw;
  int16_t pitch;
  int16_t roll;
};

// Step machines without draws, the flight model carrying out each turn's goals and ending the
// bursts in between: the splits turn 90 left or right and end once turned; the burnout burns,
// turns about (yaw 180) once the burst is over and ends; the kick burns and ends with the burst;
// the corkscrew turns on every fourth turn (yaw -20, roll 20, yaw 20, roll 20, ...) and ends
// at step 9; full ahead runs out its counter (4 turns from 3) and the think ends once its
// counter is down to 1 (3 turns from 4).
TEST_F(Maneuvers, StepMachinesWithoutDraws) {
  const struct {
    int32_t maneuver;
    int16_t counter;
    std::vector<int> steps;
    std::vector<std::pair<int, Turned>> goals;  // turn, goals it left
    int32_t special;                            // the first turn's special state
  } cases[] = {
      {17, 0, {0, 1}, {{0, {90, 0, 0}}}, kSpecialNone},
      {23, 0, {0, 1}, {{0, {-90, 0, 0}}}, kSpecialNone},
      {12, 0, {0, 1, 2}, {{0, {0, 0, 0}}, {1, {180, 0, 0}}}, kSpecialAfterburner},
      {19, 0, {0, 1}, {}, kSpecialAfterburner},
      {38, 0, {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7,
               7, 7, 8, 8, 8, 8, 9},
       {{0, {-20, 0, 0}}, {1, {0, 0, 0}}, {4, {0, 0, 20}}, {8, {20, 0, 0}}, {12, {0, 0, 20}},
        {16, {-20, 0, 0}}, {32, {-20, 0, 0}}},
       kSpecialNone},
      {4, 3, {0, 0, 0, 0}, {}, kSpecialNone},
      {5, 4, {0, 0, 0}, {}, kSpecialNone},
  };
  for (const auto& c : cases) {
    SetUp();
    const std::vector<TurnRecord> turns = Trace(c.maneuver, 60, {}, true, c.counter);
    EXPECT_EQ(Steps(turns), c.steps) << "maneuver " << c.maneuver;
    ASSERT_FALSE(turns.empty());
    EXPECT_EQ(turns.back().maneuver, -1) << "maneuver " << c.maneuver << " ends";
    EXPECT_EQ(turns.front().special, c.special) << "maneuver " << c.maneuver;
    for (const auto& [turn, goals] : c.goals) {
      ASSERT_LT(turn, static_cast<int>(turns.size())) << "maneuver " << c.maneuver;
      EXPECT_EQ(turns[turn].yaw, goals.yaw) << "maneuver " << c.maneuver << " turn " << turn;
      EXPECT_EQ(turns[turn].pitch, goals.pitch) << "maneuver " << c.maneuver << " turn " << turn;
      EXPECT_EQ(turns[turn].roll, goals.roll) << "maneuver " << c.maneuver << " turn " << turn;
    }
  }
}

// The first turn's draw chooses the turn: a draw 0..2 (r) gives r x 360 - 180 for the roll over
// (roll) and the hard turn (yaw), r x 240 - 120 for the fish hook (yaw, with a burst of 5); a
// draw 0..3 gives the veers of the turn-and-kick and the turn-and-spin (90) and of the buzz (10):
// yaw +, yaw -, pitch +, pitch -.
TEST_F(Maneuvers, TheFirstTurnsDrawChoosesTheTurn) {
  const struct {
    int32_t maneuver;
    int modulus;
    int draw;
    Turned goals;
  } cases[] = {
      {14, 3, 0, {0, 0, -180}},  {14, 3, 2, {0, 0, 540}},   {15, 3, 1, {180, 0, 0}},
      {15, 3, 0, {-180, 0, 0}},  {16, 3, 0, {-120, 0, 0}},  {16, 3, 1, {120, 0, 0}},
      {16, 3, 2, {360, 0, 0}},   {7, 4, 2, {0, 90, 0}},     {20, 4, 0, {90, 0, 0}},
      {11, 4, 1, {-90, 0, 0}},   {41, 4, 3, {0, -10, 0}},
  };
  for (const auto& c : cases) {
    SetUp();
    std::srand(SeedDrawing({{c.modulus, c.draw}}));
    reset_maneuver(kShip, c.maneuver);
    perform_maneuver(kShip);
    EXPECT_EQ(anYawTarget[kShip], c.goals.yaw) << "maneuver " << c.maneuver << " draw " << c.draw;
    EXPECT_EQ(anPitchGoal[kShip], c.goals.pitch) << "maneuver " << c.maneuver << " draw " << c.draw;
    EXPECT_EQ(anRollGoal[kShip], c.goals.roll) << "maneuver " << c.maneuver << " draw " << c.draw;
    EXPECT_EQ(acShipSequence[kShip], 1) << "maneuver " << c.maneuver;
  }
}

// The fish hook: the hook (yaw r x 240 - 120 and a burst of 5), full speed until turned, the
// super brake with a half turn of r x 90 - 45 (the fourth draw, after the end-of-turn draws of
// the first two turns), the wait for cruise speed, then a burst of 10 and the end once the ship
// is at normal speed again.
TEST_F(Maneuvers, TheFishHookHooksBrakesAndBurnsAway) {
  const struct {
    int hook;
    int brake;
    int16_t hookYaw;
    int16_t brakeYaw;
  } cases[] = {{0, 2, -120, 135}, {1, 0, 120, -45}, {2, 1, 360, 45}};
  for (const auto& c : cases) {
    SetUp();
    std::srand(SeedDrawing({{3, c.hook}, {101, -1}, {101, -1}, {3, c.brake}}));
    const std::vector<TurnRecord> turns = Trace(16, 20, {}, true);
    EXPECT_EQ(Steps(turns), (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << "draws " << c.hook;
    ASSERT_EQ(turns.size(), 7u);
    EXPECT_EQ(turns[0].yaw, c.hookYaw);
    EXPECT_EQ(turns[0].special, kSpecialAfterburner);
    EXPECT_EQ(turns[2].yaw, c.brakeYaw);
    EXPECT_EQ(turns[2].special, kSpecialBrake);
    EXPECT_EQ(turns[5].special, kSpecialAfterburner);
    EXPECT_EQ(turns.back().maneuver, -1);
  }
}

// Maneuver 35 waits up to ten turns for a target farther than 750 (here 1000 ahead), veers,
// and goes on to its approach once the target faces away (74 or less): it creeps up under the
// target and turns onto its tail (maneuver 26). A target that keeps facing it holds it at step
// 2, waiting; from close by (720) step 2 waits five turns and goes back to step 0 on the
// sixth.
TEST_F(Maneuvers, Maneuver35GoesOnFromAfarAndRetriesFromClose) {
  const struct {
    const char* name;
    int32_t range;
    bool facesShip;
    std::vector<int> steps;
    int32_t last;  // the maneuver after the last turn traced
  } cases[] = {
      {"from afar, the target away", 1000, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3}, 26},
      {"from afar, the target facing", 1000, true,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2}, 35},
      {"from close, the target facing", 720, true, {0, 1, 2, 2, 2, 2, 2, 2, 0, 1, 2, 2}, 35},
  };
  for (const auto& c : cases) {
    SetUp();
    aShipPositionsArray[kTarget].z = (c.range + 2 * 165 + 100) * 256;
    if (c.facesShip) alter_yaw(180, kTarget);
    const std::vector<TurnRecord> turns = Trace(35, static_cast<int>(c.steps.size()));
    EXPECT_EQ(Steps(turns), c.steps) << c.name;
    EXPECT_EQ(turns.back().maneuver, c.last) << c.name;
  }
}

// One turn at a range: the get-distance ends beyond 2000, burns within 699 and steers away by
// its facing held to 20; sitting and firing stops within 3000 and cruises (15) beyond; the tail
// fire holds (100 + 6 x 165) / 2 = 545 to its target: full speed beyond, zero inside.
TEST_F(Maneuvers, SpeedsByRange) {
  constexpr int32_t kFrom = 16 * 256;  // acceleration 614; cruise 15 is 256 below
  const struct {
    int32_t maneuver;
    int32_t range;
    int32_t speed;
    int32_t special;
    int32_t after;
  } cases[] = {
      {37, 2001, kFrom, kSpecialNone, -1},
      {37, 2000, kFrom + 614, kSpecialNone, 37},
      {37, 700, kFrom + 614, kSpecialNone, 37},
      {37, 699, kFrom, kSpecialAfterburner, 37},
      {18, 3000, kFrom - 614, kSpecialNone, 18},
      {18, 3001, kFrom - 256, kSpecialNone, 18},
      {26, 546, kFrom + 614, kSpecialNone, 26},
      {26, 544, kFrom - 614, kSpecialNone, 26},
  };
  for (const auto& c : cases) {
    SetUp();
    aShipPositionsArray[kTarget].z = (c.range + 2 * 165 + 100) * 256;
    anShipSpeed[kShip] = kFrom;
    reset_maneuver(kShip, c.maneuver);
    perform_maneuver(kShip);
    const std::string name = "maneuver " + std::to_string(c.maneuver) + " at " +
                             std::to_string(c.range);
    EXPECT_EQ(anShipSpeed[kShip], c.speed) << name;
    EXPECT_EQ(aeSpecialManeuvers[kShip], c.special) << name;
    EXPECT_EQ(aeShipManeuversTable[kShip], c.after) << name;
    if (c.maneuver == 37 && c.after == 37) {
      EXPECT_EQ(anPitchGoal[kShip], 20) << "away from the target dead ahead, by 20";
    }
  }
}

}  // namespace
