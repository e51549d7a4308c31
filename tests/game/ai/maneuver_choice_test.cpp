// Tests of maneuver selection: the choice tables value by value, the temperaments and defense
// lists, the classification of a decision turn, the stress rule (saturated at 127), the
// keep-or-choose rule, the anonymous enemies' codes, the own side's fixed rule draw by draw, the
// player's own row and the wingman's first call.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/flight_world.h"
#include "game/ai/ai_predicates.h"
#include "game/ai/maneuver_choice.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/world_update.h"
#include "pinned_draws.h"

namespace {

using zv_ai_tests::Draw;
using zv_ai_tests::SeedDrawing;
using zv_fixtures::PlaceObject;

constexpr int32_t kSkarel = 0;
constexpr int32_t kQuillond = 2;
constexpr int16_t kShip = 1;
constexpr int16_t kTarget = 2;

// The tables as text, one entry per event and stress column as T:A/B: the anonymous enemies by
// skill level 0-4, then the named pilots by roster index 0-7 and 9-12 (8, the player's own
// slot, follows a rule of its own).
const char* const kTableRows[] = {
    // level 0
    "e0 70:40/45 80:40/45 100:21/-1; e1 80:29/37 50:29/40 100:21/-1; "
    "e2 100:39/-1 100:39/-1 100:21/-1; e3 90:17/46 90:17/46 100:21/-1; "
    "e4 50:46/45 80:46/45 100:21/-1; e5 100:45/-1 100:45/-1 100:45/-1; "
    "e6 100:46/-1 20:17/46 100:21/-1; e7 100:46/-1 25:17/46 100:21/-1; "
    "e8 100:2/-1 100:2/-1 100:2/-1",
    // level 1
    "e0 40:40/45 70:40/45 100:21/-1; e1 80:29/37 50:29/30 100:21/-1; "
    "e2 100:39/-1 100:39/-1 100:21/-1; e3 50:8/46 50:14/46 100:21/-1; "
    "e4 70:45/46 60:45/46 100:21/-1; e5 100:45/-1 100:45/-1 100:45/-1; "
    "e6 100:46/-1 100:46/-1 100:21/-1; e7 50:38/46 100:46/-1 100:21/-1; "
    "e8 100:2/-1 100:2/-1 100:2/-1",
    // level 2
    "e0 80:40/29 80:40/29 100:21/-1; e1 80:29/37 50:29/40 100:21/-1; "
    "e2 100:39/-1 100:39/-1 100:21/-1; e3 60:46/45 60:46/45 100:21/-1; "
    "e4 30:41/45 30:41/45 100:21/-1; e5 100:29/-1 100:45/-1 100:45/-1; "
    "e6 100:46/-1 100:46/-1 100:46/-1; e7 50:29/46 100:46/-1 100:21/-1; "
    "e8 100:2/-1 100:2/-1 100:2/-1",
    // level 3
    "e0 50:40/29 50:40/29 100:21/-1; e1 100:18/-1 100:18/-1 100:21/-1; "
    "e2 100:39/-1 100:39/-1 100:39/-1; e3 30:12/29 98:46/22 100:21/-1; "
    "e4 90:29/31 100:29/-1 100:21/-1; e5 100:45/-1 100:45/-1 100:45/-1; "
    "e6 100:46/-1 100:46/-1 100:46/-1; e7 50:36/46 100:46/-1 100:21/-1; "
    "e8 100:2/-1 100:2/-1 100:2/-1",
    // level 4
    "e0 40:40/29 40:40/29 100:21/-1; e1 100:18/-1 100:18/-1 100:21/-1; "
    "e2 100:39/-1 100:39/-1 100:39/-1; e3 90:46/36 90:46/12 100:21/-1; "
    "e4 100:29/-1 100:29/-1 100:21/-1; e5 100:45/-1 100:45/-1 100:45/-1; "
    "e6 100:46/-1 100:46/-1 100:21/-1; e7 10:11/46 100:46/-1 100:46/-1; "
    "e8 100:2/-1 100:2/-1 100:2/-1",
    // roster index 0
    "e0 70:40/30 80:40/30 100:21/-1; e1 80:29/37 80:29/37 100:21/-1; "
    "e2 100:39/-1 100:39/-1 100:21/-1; e3 50:7/8 75:14/17 100:21/-1; "
    "e4 80:41/29 80:41/24 100:21/-1; e5 60:26/29 70:26/29 90:26/29; "
    "e6 50:16/12 50:13/20 100:21/-1; e7 100:19/-1 50:9/20 100:21/-1; "
    "e8 100:2/-1 100:2/-1 100:2/-1",
    // roster index 1
    "e0 40:40/30 80:40/30 100:21/-1; e1 80:29/37 50:31/40 100:21/-1; "
    "e2 100:39/-1 100:39/-1 100:21/-1; e3 55:12/19 70:11/12 100:21/-1; "
    "e4 60:29/41 80:29/41 100:33/-1; e5 80:26/29 50:26/29 100:29/-1; "
    "e6 50:15/16 50:16/32 100:21/-1; e7 50:7/10 50:14/9 100:21/-1; "
    "e8 50:25/2 50:25/2 100:2/-1",
    // roster index 2
    "e0 40:40/30 60:40/30 100:21/-1; e1 80:29/37 50:29/40 100:21/-1; "
    "e2 100:39/-1 100:39/-1 100:21/-1; e3 60:15/17 50:12/17 100:21/-1; "
    "e4 20:41/30 30:41/17 40:41/21; e5 100:26/-1 100:26/-1 100:26/-1; "
    "e6 40:32/17 20:32/16 100:21/-1; e7 50:17/20 50:23/36 100:20/-1; "
    "e8 100:2/-1 100:2/-1 100:21/-1",
    // roster index 3
    "e0 50:40/30 90:40/30 100:21/-1; e1 80:29/37 80:30/37 100:21/-1; "
    "e2 100:39/-1 100:44/-1 100:44/-1; e3 70:7/16 100:44/-1 100:44/-1; "
    "e4 20:31/41 100:44/-1 100:44/-1; e5 80:26/31 100:44/-1 100:44/-1; "
    "e6 75:16/15 75:16/15 100:44/-1; e7 50:12/16 100:44/-1 100:44/-1; "
    "e8 100:2/-1 100:2/-1 100:2/-1",
    // roster index 4
    "e0 60:40/30 100:40/-1 100:21/-1; e1 80:29/37 50:29/40 100:21/-1; "
    "e2 100:39/-1 100:39/-1 100:39/-1; e3 50:15/16 60:15/7 70:20/16; "
    "e4 70:41/17 80:41/20 100:20/-1; e5 100:26/-1 100:26/-1 100:26/-1; "
    "e6 50:16/13 50:16/20 100:21/-1; e7 50:20/36 50:11/10 100:20/-1; "
    "e8 25:25/2 100:2/-1 100:2/-1",
    // roster index 5
    "e0 40:40/30 80:40/30 100:21/-1; e1 80:29/37 20:29/40 100:21/-1; "
    "e2 100:39/-1 100:39/-1 100:39/-1; e3 50:7/8 50:9/24 100:12/-1; "
    "e4 80:41/29 80:41/20 100:41/-1; e5 100:26/-1 100:26/-1 100:26/-1; "
    "e6 20:32/16 50:16/20 100:21/-1; e7 50:19/14 50:14/12 100:8/-1; "
    "e8 50:17/23 50:17/23 30:25/2",
    // roster index 6
    "e0 50:30/31 60:40/31 100:39/-1; e1 80:29/37 80:29/37 100:21/-1; "
    "e2 100:39/-1 100:39/-1 100:39/-1; e3 50:9/10 60:7/11 100:20/-1; "
    "e4 50:31/41 80:31/23 100:33/-1; e5 80:26/29 70:26/29 100:26/-1; "
    "e6 50:32/16 50:20/16 100:21/-1; e7 50:36/12 50:20/8 50:19/20; "
    "e8 80:25/2 50:25/17 100:2/-1",
    // roster index 7
    "e0 50:40/30 80:40/30 100:21/-1; e1 80:29/37 50:29/40 100:21/-1; "
    "e2 100:39/-1 100:39/-1 100:21/-1; e3 60:15/8 70:19/14 100:21/-1; "
    "e4 70:29/20 50:29/20 100:41/-1; e5 100:26/-1 100:26/-1 100:26/-1; "
    "e6 50:16/19 50:16/8 100:21/-1; e7 50:36/12 50:19/20 100:21/-1; "
    "e8 100:2/-1 100:2/-1 100:2/-1",
    // roster index 9
    "e0 60:40/29 60:40/29 100:21/-1; e1 80:29/37 50:29/40 100:21/-1; "
    "e2 100:39/-1 100:39/-1 100:21/-1; e3 50:16/38 75:7/20 100:21/-1; "
    "e4 60:41/31 60:41/31 100:21/-1; e5 100:26/-1 100:26/-1 100:26/-1; "
    "e6 50:32/20 50:32/20 100:21/-1; e7 50:19/20 50:9/20 100:21/-1; "
    "e8 100:25/-1 100:2/-1 100:2/-1",
    // roster index 10
    "e0 50:40/31 70:40/31 100:21/-1; e1 80:29/37 50:29/40 100:21/-1; "
    "e2 100:39/-1 100:39/-1 100:21/-1; e3 97:12/22 95:20/22 100:21/-1; "
    "e4 40:41/31 20:41/31 100:21/-1; e5 50:26/31 100:31/-1 100:26/-1; "
    "e6 50:16/20 50:19/20 100:21/-1; e7 100:20/36 50:12/20 100:21/-1; "
    "e8 100:25/-1 100:25/-1 100:2/-1",
    // roster index 11
    "e0 70:40/30 70:16/30 100:21/-1; e1 100:18/-1 100:18/-1 100:21/-1; "
    "e2 100:39/-1 100:39/-1 100:21/-1; e3 50:23/20 75:12/17 100:21/-1; "
    "e4 30:41/29 50:41/20 100:21/-1; e5 100:26/-1 100:26/-1 100:26/-1; "
    "e6 20:32/20 50:16/20 100:21/-1; e7 50:16/19 50:12/20 100:21/-1; "
    "e8 100:25/-1 100:2/-1 100:2/-1",
    // roster index 12
    "e0 80:40/31 90:40/31 100:21/-1; e1 100:18/-1 100:18/-1 100:21/-1; "
    "e2 100:39/-1 100:39/-1 100:21/-1; e3 50:15/20 75:16/19 100:21/-1; "
    "e4 50:41/31 50:41/31 100:21/-1; e5 80:26/31 100:26/-1 100:26/-1; "
    "e6 50:16/20 50:32/20 100:21/-1; e7 70:19/17 50:11/20 100:21/-1; "
    "e8 100:25/-1 100:2/-1 100:2/-1",
};

// The 27 entries of a row of text, in event and column order.
std::vector<ManeuverChoice> ParseRow(const std::string& row) {
  std::vector<ManeuverChoice> entries;
  size_t at = 0;
  while ((at = row.find(':', at)) != std::string::npos) {
    size_t start = row.rfind(' ', at) + 1;
    int t = 0;
    int a = 0;
    int b = 0;
    EXPECT_EQ(std::sscanf(row.c_str() + start, "%d:%d/%d", &t, &a, &b), 3) << row;
    entries.push_back({static_cast<int8_t>(t), static_cast<int8_t>(a), static_cast<int8_t>(b)});
    ++at;
  }
  return entries;
}

void ExpectRow(const ManeuverChoice (&table)[kEventCount][kStressColumnCount],
               const std::vector<ManeuverChoice>& expected, const std::string& name) {
  ASSERT_EQ(expected.size(), 27u) << name;
  for (int e = 0; e < kEventCount; ++e) {
    for (int c = 0; c < kStressColumnCount; ++c) {
      const ManeuverChoice& want = expected[e * 3 + c];
      const ManeuverChoice& got = table[e][c];
      EXPECT_EQ(got.cThreshold, want.cThreshold) << name << " event " << e << " column " << c;
      EXPECT_EQ(got.cFirst, want.cFirst) << name << " event " << e << " column " << c;
      EXPECT_EQ(got.cSecond, want.cSecond) << name << " event " << e << " column " << c;
    }
  }
}

TEST(ChoiceTables, EveryEntryIsTheTablesValue) {
  for (int level = 0; level < kSkillLevelCount; ++level) {
    ExpectRow(aMazrukaiManeuverChoices[level], ParseRow(kTableRows[level]),
              "level " + std::to_string(level));
  }
  int row = kSkillLevelCount;
  for (int rating = 0; rating < kRatedPilotCount; ++rating) {
    if (rating == 8) continue;
    ExpectRow(aRatedManeuverChoices[rating], ParseRow(kTableRows[row++]),
              "roster index " + std::to_string(rating));
  }
  for (int e = 0; e < kEventCount; ++e) {
    for (int c = 0; c < kStressColumnCount; ++c) {
      const ManeuverChoice& own = aRatedManeuverChoices[8][e][c];
      EXPECT_EQ(own.cThreshold, e <= 6 ? 100 : 0) << "event " << e;
      EXPECT_EQ(own.cFirst, -1);
      EXPECT_EQ(own.cSecond, -1);
    }
  }
  ExpectRow(aNrvTthovaManeuvers, ParseRow(kTableRows[kSkillLevelCount + 8]), "the remake's row");
}

TEST(ChoiceTables, TemperamentsAndDefenseLists) {
  const int8_t aggression[] = {3, 3, 3, 2, 2, 3, 2, 3, 0, 3, 2, 5, 4, 3, 3, 3, 3, 3};
  const int8_t recovery[] = {6, 7, 8, 8, 9, 8, 6, 8, 10, 7, 8, 9, 7, 0, 7, 7, 8, 8};
  for (int pilot = 0; pilot < kPilotConstantCount; ++pilot) {
    EXPECT_EQ(acPilotAggression[pilot], aggression[pilot]) << "pilot " << pilot;
    EXPECT_EQ(acPilotRecovery[pilot], recovery[pilot]) << "pilot " << pilot;
  }
  const std::vector<std::vector<int8_t>> lists = {{24, 34, 13, 14},
                                                  {8, 13, 15, 14, 19, 24},
                                                  {8, 15, 17, 23, 19, 9, 20, 34, 14},
                                                  {17, 23, 15, 19, 9, 14, 20, 12},
                                                  {15, 19, 12, 11, 17, 23, 7, 35}};
  for (int level = 0; level < kSkillLevelCount; ++level) {
    const int8_t* list = apDefenseManeuvers[level];
    for (size_t n = 0; n < lists[level].size(); ++n) {
      EXPECT_EQ(list[n], lists[level][n]) << "level " << level << " entry " << n;
    }
    EXPECT_EQ(list[lists[level].size()], -1) << "level " << level << " ends";
  }
}

class ManeuverChoosing : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel(9);
    PlaceObject(kPlayerSlot, kSkarel, kSidePlayer, 0, 0, -20000);
    PlaceObject(kShip, kQuillond, kSideEnemy, 0, 0, 0);
    PlaceObject(kTarget, kSkarel, kSidePlayer, 0, 0, 3000);
    acShipTargetTable[kShip] = kTarget;
    anShipSpeed[kTarget] = 30 * 256;
  }
};

// The event of a turn against a target 3000 ahead (or beside), as the target is turned, moves,
// breaks up, hits or sends a missile; a lost target gives -1.
TEST_F(ManeuverChoosing, EachSituationGivesItsEvent) {
  const struct {
    const char* name;
    int32_t x, z, yaw;  // the target's place and turn
    int32_t speed;
    int32_t event;
  } cases[] = {
      {"far", 0, 9000, 0, 30, kEventFar},
      {"behind it", 0, 3000, 0, 30, kEventOnItsTail},
      {"head-on", 0, 3000, 180, 30, kEventHeadOn},
      {"on my tail", 0, -3000, 0, 30, kEventOnMyTail},
      {"beside, still", 3000, 0, 90, 0, kEventTargetStill},
      {"beside, flying", 3000, 0, 90, 30, kEventNone},
  };
  for (const auto& c : cases) {
    SetUp();
    aShipPositionsArray[kTarget] = zv_fixtures::Units(c.x, 0, c.z);
    alter_yaw(c.yaw, kTarget);
    anShipSpeed[kTarget] = c.speed * 256;
    intelligence_events(kShip);
    EXPECT_EQ(aiIntelligenceEvent[kShip], c.event) << c.name;
  }
  SetUp();
  acShipAiCooldowns[kShip] = 4;
  intelligence_events(kShip);
  EXPECT_EQ(aiIntelligenceEvent[kShip], kEventHit);
  aeSpecialManeuvers[kTarget] = kSpecialBreakingUp;
  intelligence_events(kShip);
  EXPECT_EQ(aiIntelligenceEvent[kShip], kEventTargetBreakingUp) << "before range and hits";
  PlaceObject(3, 29, kSidePlayer, 0, 0, -500);
  acShipTargetTable[3] = kShip;
  intelligence_events(kShip);
  EXPECT_EQ(aiIntelligenceEvent[kShip], kEventMissile) << "before everything";
}

// A lost target chooses no maneuver and records -1 (so the next event never repeats it).
TEST_F(ManeuverChoosing, ALostTargetLeavesTheManeuver) {
  reset_maneuver(kShip, 29);
  remove_object(kTarget);
  intelligence_events(kShip);
  EXPECT_EQ(aiIntelligenceEvent[kShip], kEventTargetLost);
  EXPECT_EQ(aeShipManeuversTable[kShip], -1) << "no enemy left near: the objective is reset";
  PlaceObject(kTarget, kSkarel, kSidePlayer, 0, 0, 3000);
  acShipTargetTable[kShip] = 5;
  reset_maneuver(kShip, 29);
  aeShipObjectiveList[kShip] = 6;
  intelligence_events(kShip);
  EXPECT_EQ(aiIntelligenceEvent[kShip], kEventTargetLost);
  EXPECT_EQ(aeShipManeuversTable[kShip], 29) << "unchanged";
  EXPECT_EQ(acShipTargetTable[kShip], kTarget) << "an enemy within 16000 is chosen instead";
}

// Stress by event, then by condition (below 40 +2A, 40-74 +A at most 28, 75 and up at most 7);
// a missile caps it at 29, anything below 0 becomes 0. Mended: a badly damaged pilot's stress
// stops at 127 instead of wrapping round to a negative (calm) value.
TEST_F(ManeuverChoosing, StressFollowsEventAndCondition) {
  const struct {
    int32_t pilot;
    int32_t event;
    int frontAndRearArmour;  // 0 takes both: condition 50; -1 all four: 26; else intact (100)
    int32_t before;
    int32_t after;
  } cases[] = {
      {0, kEventOnMyTail, 1, 0, 3},          // +3, at most 7
      {0, kEventOnMyTail, 1, 10, 7},         // 13 held at 7
      {11, kEventMissile, 1, 0, 7},          // +10 held at 7
      {0, kEventOnItsTail, 1, 2, 0},         // -3 below 0
      {0, kEventTargetBreakingUp, 0, 9, 7},  // halved to 4, then +3
      {0, kEventFar, 0, 20, 17},             // -6, then +3
      {0, kEventNone, -1, 20, 26},           // +6 badly damaged
      {0, kEventHeadOn, 0, 27, 28},          // 30, +3 at most 28
      {11, kEventMissile, -1, 25, 29},       // 35, +10 = 45, a missile's cap
      {0, kEventNone, 1, -25, 0},            // an escaping ace calms down
      {11, kEventOnMyTail, -1, 120, 127},    // 125 + 10 saturates
  };
  for (const auto& c : cases) {
    SetUp();
    aiPilotLevel[kShip] = c.pilot;
    if (c.frontAndRearArmour <= 0) {
      aasShipArmor[kShip][0] = 0;
      aasShipArmor[kShip][1] = 0;
    }
    if (c.frontAndRearArmour < 0) {
      aasShipArmor[kShip][2] = 0;
      aasShipArmor[kShip][3] = 0;
    }
    acShipStressList[kShip] = static_cast<uint8_t>(c.before);
    handle_stress(kShip, c.event);
    EXPECT_EQ(static_cast<int8_t>(acShipStressList[kShip]), c.after)
        << "pilot " << c.pilot << " event " << c.event << " from " << c.before;
  }
  EXPECT_EQ(StressColumn(14), 0);
  EXPECT_EQ(StressColumn(15), 1);
  EXPECT_EQ(StressColumn(29), 1);
  EXPECT_EQ(StressColumn(30), 2);
}

// The player's own row never yields a maneuver, whatever the event and stress.
TEST_F(ManeuverChoosing, ThePlayersRowNeverYieldsAManeuver) {
  acShipRating[kShip] = 8;
  for (int event = 0; event < kEventCount; ++event) {
    for (const int stress : {0, 20, 40}) {
      for (int draw = 0; draw < 20; ++draw) {
        acShipStressList[kShip] = static_cast<uint8_t>(stress);
        process_maneuver_node(kShip, event);
        ASSERT_EQ(aeShipManeuversTable[kShip], -1) << "event " << event << " stress " << stress;
      }
    }
  }
}

// Without a current maneuver A comes when the draw 0..100 is below T: with T = 100 the draw of
// 100 still gives B (about 1 in 101). A current maneuver that is A or B stays 96 times in 101.
TEST_F(ManeuverChoosing, KeepOrChooseDrawsOutsideTheRemakesRange) {
  const ManeuverChoice entry{100, 7, 9};
  int seconds = 0;
  int stays = 0;
  constexpr int kDraws = 10100;
  for (int draw = 0; draw < kDraws; ++draw) {
    reset_maneuver(kShip, -1);
    const int32_t m = pick_from_list(entry, kShip);
    ASSERT_TRUE(m == 7 || m == 9);
    seconds += m == 9;
    reset_maneuver(kShip, 9);
    stays += pick_from_list(entry, kShip) == 9;
  }
  EXPECT_GT(seconds, 60);
  EXPECT_LT(seconds, 140);
  EXPECT_GT(stays, kDraws * 96 / 101 - 200);
  EXPECT_LT(stays, kDraws * 96 / 101 + 200) << "else A, as the draw is below T";
}

// A novice's defense draw runs over its list with the end marker: -1 one time in five.
TEST_F(ManeuverChoosing, ANovicesDefenseDrawCanHitTheEndMarker) {
  aiPilotLevel[kShip] = 0;
  int none = 0;
  for (int draw = 0; draw < 5000; ++draw) none += any_defense(kShip) == -1;
  EXPECT_GT(none, 850);
  EXPECT_LT(none, 1150);
}

// Anonymous pilots of the player's side rout above stress 29 and chase a still target with a
// roll over; a named wingman's nerves giving way (stress crossing 15) is its first call.
TEST_F(ManeuverChoosing, OwnSidesRulesAndTheWingmansFirstCall) {
  aeShipSide[kShip] = kSidePlayer;
  aeShipSide[kTarget] = kSideEnemy;
  acShipStressList[kShip] = 30;
  EXPECT_EQ(pick_regular_maneuver(kShip, kEventNone), 21);
  acShipStressList[kShip] = 0;
  EXPECT_EQ(pick_regular_maneuver(kShip, kEventTargetStill), 14);
  EXPECT_EQ(pick_regular_maneuver(kShip, kEventFar), 39);
  EXPECT_EQ(pick_regular_maneuver(kShip, kEventOnItsTail), 26);

  PlaceObject(kPlayerSlot, kSkarel, kSidePlayer, 0, 0, -20000);
  nYourWingman = kShip;
  aiPilotLevel[kShip] = 5;
  acShipRating[kShip] = 0;
  acWingmanMessageStatesArray[kShip] = kNoSlotByte;
  aasShipArmor[kShip][0] = 0;  // condition 77: stress held at 7
  aasShipArmor[kShip][1] = 0;  // condition 50
  acShipStressList[kShip] = 12;
  acShipAiCooldowns[kShip] = 4;  // hit: +3, then +3 for the condition
  intelligence_events(kShip);
  EXPECT_EQ(acShipStressList[kShip], 18);
  EXPECT_EQ(acWingmanMessageStatesArray[kShip], 4) << "message 4 as the stress passes 15";
}

// In the anonymous enemies' table 45 is the strafe (maneuver 29) and 46 a draw from the level's
// defense list (a novice's 24, 34, 13, 14 and the end marker, by a draw 0..4). Here a novice
// without a maneuver, whose entries for events 5 and 6 are 100:45/-1 and 100:46/-1: the draw
// 0..100 below 100 takes A, 100 takes B.
TEST_F(ManeuverChoosing, TheAnonymousEnemiesCodesStandForStrafeAndDefense) {
  const struct {
    int32_t event;
    std::vector<Draw> draws;
    int32_t maneuver;
  } cases[] = {
      {kEventOnItsTail, {{101, 50}}, 29},
      {kEventOnItsTail, {{101, 100}}, -1},
      {kEventMissile, {{101, 0}, {5, 2}}, 13},
      {kEventMissile, {{101, 99}, {5, 4}}, -1},
  };
  for (const auto& c : cases) {
    SetUp();
    aiPilotLevel[kShip] = 0;
    std::srand(c.draws.size() == 1 ? SeedDrawing({c.draws[0]})
                                   : SeedDrawing({c.draws[0], c.draws[1]}));
    EXPECT_EQ(pick_mazrukai_maneuver(kShip, c.event), c.maneuver)
        << "event " << c.event << " draw " << c.draws[0].nLow;
  }
}

// The own side's fixed rule, draw by draw (all draws 0..100 unless said): the first draw lets
// a current maneuver stay (3 or more) on a repeated event or on a second draw below 20, for
// events 0, 3, 4 and 7; head-on a draw below 20 x level + 30 strafes (29), else a defense (the
// level's list by a draw 0..n); with no event a draw 0..99 below 5 x level + 60 zips past (40).
TEST_F(ManeuverChoosing, TheOwnSidesRuleDrawByDraw) {
  const struct {
    const char* name;
    int32_t level;
    int32_t event;
    int32_t current;
    int32_t lastEvent;
    std::vector<Draw> draws;
    int32_t maneuver;
  } cases[] = {
      {"novice head-on, 29", 0, kEventHeadOn, -1, 4, {{101, -1}, {101, 29}}, 29},
      {"novice head-on, 30", 0, kEventHeadOn, -1, 4, {{101, -1}, {101, 30}, {5, 0}}, 24},
      {"elite head-on, 69", 2, kEventHeadOn, -1, 4, {{101, -1}, {101, 69}}, 29},
      {"elite head-on, 70", 2, kEventHeadOn, -1, 4, {{101, -1}, {101, 70}, {10, 1}}, 15},
      {"boss head-on, 100", 4, kEventHeadOn, -1, 4, {{101, -1}, {101, 100}}, 29},
      {"veteran, nothing, 64", 1, kEventNone, -1, 0, {{101, -1}, {100, 64}}, 40},
      {"veteran, nothing, 65", 1, kEventNone, -1, 0, {{101, -1}, {100, 65}, {7, 2}}, 15},
      {"kept on a repeat by 3", 0, kEventHeadOn, 8, 4, {{101, 3}}, 8},
      {"not kept on 2", 0, kEventHeadOn, 8, 4, {{101, 2}, {101, 30, 100}, {5, 1}}, 34},
      {"kept on a new event by 19", 0, kEventHeadOn, 8, 0, {{101, 3, 100}, {101, 19}}, 8},
      {"not kept by 20", 0, kEventHeadOn, 8, 0, {{101, 3, 100}, {101, 20}, {101, 30, 100}, {5, 1}},
       34},
      {"never kept behind it", 0, kEventOnItsTail, 8, 5, {{101, 3, 100}}, 26},
  };
  for (const auto& c : cases) {
    SetUp();
    aeShipSide[kShip] = kSidePlayer;
    aeShipSide[kTarget] = kSideEnemy;
    aiPilotLevel[kShip] = c.level;
    reset_maneuver(kShip, c.current);
    aiIntelligenceEvent[kShip] = c.lastEvent;
    const Draw none{1, -1};
    const Draw at[4] = {c.draws[0], c.draws.size() > 1 ? c.draws[1] : none,
                        c.draws.size() > 2 ? c.draws[2] : none,
                        c.draws.size() > 3 ? c.draws[3] : none};
    std::srand(SeedDrawing({at[0], at[1], at[2], at[3]}));
    EXPECT_EQ(pick_regular_maneuver(kShip, c.event), c.maneuver) << c.name;
  }
}

}  // namespace
