// Mission scoring and series branching from series-record fixtures: ribbons, pilot records,
// mission and series scores, won and lost series, the campaign's end, medals, the promotion
// roll and the date advance.
#include "game/campaign/mission_scoring.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "fixtures/campaign_data.h"
#include "game/campaign/campaign_state.h"
#include "game/campaign/campaign_step.h"
#include "game/combat/damage.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_world.h"
#include "game/runtime/random.h"

namespace {

using zv_fixtures::SeriesSpec;

// Fixture over the game's global campaign, mission-record and scoring state. The tests set those
// globals directly, call a scoring function, then read the globals back, so anything a test leaves
// set can reach the next one unless SetUp or the test's own loop resets it.
class Scoring : public ::testing::Test {
 protected:
  // The resets come before the fixed seed, so the draws made during a test start from the same
  // point each run. A nYourWingman of -1 stands for no wingman flown with; a test that needs one
  // sets a slot afterwards.
  void SetUp() override {
    InitCampaignState();
    ResetCampaignStepFlags();
    ResetMissionRecords();
    nPlayerKillTotal = 0;
    nWingmanKillCount = 0;
    nMissionMedalScoreValue = 0;
    nCurrentWingmanKilledThisMission = 0;
    nYourWingman = -1;
    ResetMissionScoring();
    std::srand(7);
  }
  void TearDown() override { InitCampaignState(); }

  // The campaign pointer refers to the bytes held by table_, not to a copy, so the fixture keeps
  // them in a member. Each call replaces the bytes and must set pointer and size again, since the
  // assignment may move the storage.
  void UseTable(const std::vector<SeriesSpec>& series) {
    table_ = zv_fixtures::BuildSeriesTable(series);
    pMissionCampaignInfo = table_.data();
    nMissionCampaignInfoBytes = static_cast<uint32_t>(table_.size());
  }
  // The objective index matches the index into a mission's points in SeriesSpec: in
  // SeriesBranching, achieving 0 and 1 earns 5 + 3 = 8.
  void Achieve(int objective) {
    SetObjectiveField(&aMissionObjectivesArray[objective], kObFlags, 0, kObjectiveAchieved);
  }
  PilotEntry& Player() { return aPilotEntriesList[kPlayerRosterEntry]; }

  zv_fixtures::Bytes table_;
};

// A point is earned when the kill total passes a multiple of five, and one mission earns one at
// most: 9 + 7 = 16 passes both 10 and 15 for a single point. Likewise 3 + 27 = 30 passes 5 and 25
// but sets ribbon 7 alone.
TEST_F(Scoring, KillAndSortieRibbonsAndThePointForEachFiveKills) {
  struct Case {
    int16_t killsBefore, killsNow, sortiesBefore;
    int32_t shipType;
    std::vector<int> ribbons;  // set besides 0 and 1
    int16_t points;
  };
  const Case cases[] = {
      {4, 1, 1, 9, {7}, 1},         // the fifth kill; ship type 9 has no ribbon
      {3, 27, 2, 9, {7}, 1},        // 3 to 30: ribbon 7 only, one point only
      {24, 1, 3, 9, {8}, 1},        // the twenty-fifth kill
      {9, 7, 5, 9, {}, 1},          // 9 to 16: one point
      {0, 0, 0, 2, {2, 5, 9}, 0},   // first sortie in ship type 2
      {0, 0, 4, 9, {9}, 0},         // fifth sortie
      {0, 0, 9, 0, {3, 10}, 0},     // tenth sortie in ship type 0
      {0, 0, 14, 8, {11}, 0},       // fifteenth sortie; ship type 8's ribbon is 11 too
      {25, 10, 20, 9, {}, 1},
  };
  for (const Case& c : cases) {
    // Clears the ribbons and points of the row before. It has to precede the row's own values,
    // which it would otherwise overwrite.
    InitCampaignState();
    Player().nKills = c.killsBefore;
    Player().nSorties = c.sortiesBefore;
    stCampaignState.nShipType = c.shipType;
    nPlayerKillTotal = c.killsNow;
    PostMission();
    std::vector<int> set;
    // Ribbons are collected in ascending order, so a row must list its expected ribbons in that
    // order for the vectors to compare equal.
    for (int r = 2; r < kRibbonCount; ++r) {
      if (stCampaignState.acRibbons[r]) set.push_back(r);
    }
    EXPECT_EQ(set, c.ribbons) << c.killsBefore << "+" << c.killsNow << " sorties " << c.sortiesBefore;
    EXPECT_EQ(stCampaignState.nPromotionPoints, c.points) << c.killsBefore << "+" << c.killsNow;
    EXPECT_EQ(Player().nKills, c.killsBefore + c.killsNow);
    EXPECT_EQ(Player().nSorties, c.sortiesBefore + 1);
  }
}

TEST_F(Scoring, TheWingmanFlownWithGetsTheWingsKillsAndTheDeadFlyNoMore) {
  // The wingman is named by ship slot, and acShipRating turns slot 3 into pilot entry 2. That
  // entry, not entry 3, receives the sortie and the four kills.
  nYourWingman = 3;
  acShipRating[3] = 2;
  nWingmanKillCount = 4;
  // A nonzero death entry marks pilot 5 as dead, so the mission must leave that record unchanged.
  stCampaignState.anWingmanDeaths[5] = 9;
  // Copies rather than references, because PostMission changes the list in place.
  const PilotEntry before5 = aPilotEntriesList[5];
  const PilotEntry before2 = aPilotEntriesList[2];
  PostMission();
  EXPECT_EQ(aPilotEntriesList[2].nSorties, before2.nSorties + 1);
  EXPECT_EQ(aPilotEntriesList[2].nKills, before2.nKills + 4);
  EXPECT_EQ(aPilotEntriesList[5].nSorties, before5.nSorties);
  EXPECT_EQ(aPilotEntriesList[5].nKills, before5.nKills);
  // The remaining pilots' gains are checked as bounds instead of exact values: up to two sorties
  // and one kill above their initial records.
  for (int i : {0, 1, 3, 4, 6, 7}) {
    EXPECT_GE(aPilotEntriesList[i].nSorties, aInitialPilotRecords[i].nSorties) << i;
    EXPECT_LE(aPilotEntriesList[i].nSorties, aInitialPilotRecords[i].nSorties + 2) << i;
    EXPECT_LE(aPilotEntriesList[i].nKills, aInitialPilotRecords[i].nKills + 1) << i;  // K is 0
  }
}

// Missions 0 to 2 move on within the series; mission 3 is the last and picks the branch. The
// series score carried in plus the mission's own is held against 10: 2 + 8 = 10 wins, 6 + 3 = 9
// loses. The promotion point is separate and needs the mission's full score.
TEST_F(Scoring, SeriesBranching) {
  struct Case {
    const char* what;
    SeriesSpec series;
    SeriesSpec following;
    int8_t mission;
    std::vector<int> achieved;
    int16_t seriesScoreBefore;
    // Expected:
    int8_t series_, mission_;
    int32_t shipType;
    int16_t points, seriesScore;
    int16_t postSeries;
    uint8_t won;
    // Also the expected bPlayerShipTypeChanged. It is 1 in the rows that move the player to ship
    // type 1, and 0 where the type stays 0.
    int32_t officeVisit;
  };
  SeriesSpec plain;  // 4 missions, score 10, won -> series 2 ship 0, lost -> series 2 ship 0
  for (auto& m : plain.mission) {
    m.points[0] = 5;
    m.points[1] = 3;
  }
  SeriesSpec branching = plain;
  branching.wonSeries = 3;
  branching.wonShip = 1;
  branching.lostSeries = 4;
  branching.lostShip = 0;
  branching.postSeries = 12;
  SeriesSpec zeroPoints = plain;
  // With no points on offer the full score is 0, so achieving nothing already equals it and earns
  // the promotion point.
  for (auto& m : zeroPoints.mission) m = {};
  SeriesSpec last = branching;
  // A next series of -1 ends the campaign: cSeries becomes -1, while the ship type and post-series
  // sequence of the record still apply.
  last.wonSeries = -1;
  last.lostSeries = -1;
  last.postSeries = 64;
  // Shares sequence 12 with the branching record, which makes the expected nPostSeriesSequence -1
  // instead of 12.
  SeriesSpec sameSequence = plain;
  sameSequence.postSeries = 12;

  const Case cases[] = {
      {"nothing achieved", plain, plain, 0, {}, 0, 1, 1, 0, 0, 0, -1, 0, 0},
      {"part of the score", plain, plain, 1, {0}, 2, 1, 2, 0, 0, 7, -1, 0, 0},
      {"the full score earns a point", plain, plain, 0, {0, 1}, 0, 1, 1, 0, 1, 8, -1, 0, 0},
      {"zero points count as full", zeroPoints, plain, 0, {}, 0, 1, 1, 0, 1, 0, -1, 0, 0},
      {"won at the threshold", branching, plain, 3, {0, 1}, 2, 3, 0, 1, 1, 0, 12, 1, 1},
      {"lost below it", branching, plain, 3, {1}, 6, 4, 0, 0, 0, 0, 12, 0, 0},
      {"sequence not played twice", branching, sameSequence, 3, {0, 1}, 2, 3, 0, 1, 1, 0, -1, 1, 1},
      {"the campaign ends", last, plain, 3, {0, 1}, 2, -1, 0, 1, 1, 0, 64, 1, 1},
  };
  for (const Case& c : cases) {
    InitCampaignState();
    ResetCampaignStepFlags();
    ResetMissionRecords();
    // Record index 3, the won series number, is the one the repeat test compares with.
    UseTable({c.series, plain, plain, c.following});
    stCampaignState.cMission = c.mission;
    stCampaignState.nSeriesScore = c.seriesScoreBefore;
    for (int o : c.achieved) Achieve(o);
    UpdateSeries();
    EXPECT_EQ(stCampaignState.cSeries, c.series_) << c.what;
    EXPECT_EQ(stCampaignState.cMission, c.mission_) << c.what;
    EXPECT_EQ(stCampaignState.nShipType, c.shipType) << c.what;
    EXPECT_EQ(stCampaignState.nPromotionPoints, c.points) << c.what;
    EXPECT_EQ(stCampaignState.nSeriesScore, c.seriesScore) << c.what;
    EXPECT_EQ(nPostSeriesSequence, c.postSeries) << c.what;
    EXPECT_EQ(bOfficeVisitPending, c.officeVisit) << c.what;
    EXPECT_EQ(bPlayerShipTypeChanged, c.officeVisit) << c.what;
    // Mission 0 is expected just in the rows that close a series, so it serves as the test for a
    // finished one.
    if (c.mission_ == 0) {
      // Read this flag against its name: it is 1 after a won series and 0 after a lost one.
      EXPECT_EQ(bSeriesFailed, c.won) << c.what;
      EXPECT_EQ(stCampaignState.cHistoryCount, 1) << c.what;
      // The history records the series just played, number 1, not the one branched to.
      EXPECT_EQ(stCampaignState.acHistory[0], 1) << c.what;
    } else {
      EXPECT_EQ(stCampaignState.cHistoryCount, 0) << c.what;
    }
  }
}

// A medal needs a score of at least 100 here and no medal already pending. When the wingman died,
// the wing score decides in place of the player's own: 500 of the player's earns nothing beside a
// wing score of 14, while 0 beside 115 earns the medal.
TEST_F(Scoring, MedalOfTheMission) {
  struct Case {
    const char* what;
    int16_t medalScore;  // the player's
    int16_t pending;
    int16_t wingScore;
    int16_t wingmanDied;
    int16_t expected;
  };
  const Case cases[] = {
      {"earned", 100, -1, 0, 0, 2},
      {"one short", 99, -1, 0, 0, -1},
      {"the Aurivex of a first ejection is already pending", 150, kMedalAurivex, 0, 0, kMedalAurivex},
      {"a wingman died: wing score 14 gives 0", 500, -1, 14, 1, -1},
      {"a wingman died: wing score 115 gives 100", 0, -1, 115, 1, 2},
  };
  SeriesSpec spec;
  spec.mission[1].medal = 2;
  spec.mission[1].medalScore = 100;
  for (const Case& c : cases) {
    InitCampaignState();
    UseTable({spec});
    stCampaignState.cMission = 1;
    stCampaignState.nMissionScore = c.wingScore;
    stCampaignState.asDate[0] = 200;
    nMissionMedalScoreValue = c.medalScore;
    nCurrentWingmanKilledThisMission = c.wingmanDied;
    // Set for each row, because the medal awarded in one row would otherwise still be pending in
    // the next and block it.
    nPendingMedalIndex = c.pending;
    UpdateSeries();
    EXPECT_EQ(nPendingMedalIndex, c.expected) << c.what;
    // UpdateSeries saves the campaign date as it stood at the call, whether or not a medal is
    // earned.
    EXPECT_EQ(stSavedCampaignDate[0], 200) << c.what;
  }
}

TEST_F(Scoring, SeriesOutsideTheTableScoresNothing) {
  UseTable({SeriesSpec{}});
  // The table holds one record, so series 14 lies beyond it, and the update must leave both series
  // and mission untouched.
  stCampaignState.cSeries = 14;
  UpdateSeries();
  EXPECT_EQ(stCampaignState.cSeries, 14);
  EXPECT_EQ(stCampaignState.cMission, 0);
  stCampaignState.cSeries = 1;
  stCampaignState.cMission = 4;  // past the record's four missions
  UpdateSeries();
  EXPECT_EQ(stCampaignState.cMission, 4);
  EXPECT_EQ(FullMissionScore(), 0);
}

// Points plus a draw of 0 to 5 must reach 8, so 8 points succeed on any draw and 2 reach 7 at
// best. Reaching the target spends the points even when rank bars the promotion; falling short
// keeps them.
TEST_F(Scoring, PromotionRoll) {
  struct Case {
    const char* what;
    int16_t points, rank, dataSet;
    int16_t pointsAfter;
    int32_t promoted;
  };
  const Case cases[] = {
      {"eight points always reach the target", 8, 0, 0, 0, 1},
      {"two points never do", 2, 0, 0, 2, 0},
      {"a major of the base campaign is not promoted", 9, 3, 0, 0, 0},
      {"an expansion promotes a major", 9, 3, 1, 0, 1},
      {"nobody passes lieutenant colonel", 9, 4, 2, 0, 0},
  };
  for (const Case& c : cases) {
    InitCampaignState();
    ResetCampaignStepFlags();
    stCampaignState.nPromotionPoints = c.points;
    stCampaignState.nDataSet = c.dataSet;
    Player().nRank = c.rank;
    EXPECT_EQ(RollForPromotion(), c.promoted) << c.what;
    EXPECT_EQ(stCampaignState.nPromotionPoints, c.pointsAfter) << c.what;
    EXPECT_EQ(bPromotionPending, c.promoted) << c.what;
    EXPECT_EQ(bOfficeVisitPending, c.promoted) << c.what;
  }
  // The roll is the game's draw of 0 to 5: with five points it decides.
  for (unsigned seed = 1; seed < 20; ++seed) {
    std::srand(seed);
    const int32_t roll = RandomInRange(0, 5);
    // Seeding again replays the draw just read, so the expected roll is the one RollForPromotion
    // gets. This holds as long as nothing between here and that roll, InitCampaignState included,
    // draws from the generator.
    std::srand(seed);
    InitCampaignState();
    stCampaignState.nPromotionPoints = 5;
    // Five points need a draw of 3 or more, since 5 + 3 = 8.
    EXPECT_EQ(RollForPromotion(), roll >= 3 ? 1 : 0) << seed;
  }
}

// Days run from 1 to 365 with no leap years: 364 + 5 = 369 becomes day 4 of the next year.
TEST_F(Scoring, DateAdvance) {
  struct Case {
    int16_t day, year;
    int32_t days;
    int16_t dayAfter, yearAfter;
  };
  const Case cases[] = {
      {110, 2654, 0, 110, 2654}, {365, 2654, 1, 1, 2655}, {360, 2654, 6, 1, 2655},
      {364, 2654, 5, 4, 2655},   {300, 2654, 1, 301, 2654},
  };
  for (const Case& c : cases) {
    int16_t date[2] = {c.day, c.year};
    AddCampaignDays(date, c.days);
    EXPECT_EQ(date[0], c.dayAfter) << c.day << "+" << c.days;
    EXPECT_EQ(date[1], c.yearAfter) << c.day << "+" << c.days;
  }
  for (unsigned seed = 1; seed < 10; ++seed) {
    std::srand(seed);
    InitCampaignState();
    const int32_t sameSeries = AdvanceCampaignDate(0);
    EXPECT_TRUE(sameSeries == 0 || sameSeries == 1);
    // A new campaign starts on day 110, and the returned value is the number of days actually
    // added. This check must come before the second call, which moves the same date on again.
    EXPECT_EQ(stCampaignState.asDate[0], 110 + sameSeries);
    const int32_t newSeries = AdvanceCampaignDate(1);
    EXPECT_TRUE(newSeries == 5 || newSeries == 6);
  }
}

}  // namespace
