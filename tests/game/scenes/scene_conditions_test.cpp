// Scene-record conditions as a table of cases against synthetic campaign states, and the
// director's bound on jumps that lead round in a circle.
#include "game/scenes/scene_conditions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/scene_data.h"
#include "fixtures/scene_stage.h"
#include "game/campaign/campaign_state.h"
#include "game/campaign/campaign_step.h"
#include "game/campaign/mission_scoring.h"
#include "game/combat/damage.h"
#include "game/flight/mission_records.h"
#include "game/flight/screen_services.h"
#include "game/scenes/scene_director.h"
#include "game/scenes/scene_shots.h"

namespace {

using zv_fixtures::Condition;
using zv_fixtures::SceneRecordSpec;

// A scene of ten records; record 0 carries the conditions, the others are there to be named.
class Conditions : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // The kill counts, the medal index and the previous ship type are globals apart from the
  // campaign state, so they are put back one by one. Besides running around each test, this runs
  // between the cases of the opcode table.
  static void Reset() {
    InitCampaignState();
    ResetCampaignStepFlags();
    ResetMissionRecords();
    nPreviousPlayerShipType = 0;
    nCurrentConversationMedalIndex = -1;
    nPlayerKillTotal = 0;
    nWingmanKillCount = 0;
  }
  // Puts the conditions on record 0 of a fresh packet and returns where ParseTests sends that
  // record. The records run from byte 8 for ten times kSceneRecordSize, so 0 to 9 lie inside the
  // scene and 10 is the first number outside it.
  int32_t Test(const std::string& conditions) {
    std::vector<SceneRecordSpec> records(10);
    for (SceneRecordSpec& record : records) record.code = 255;
    records[0].conditions = conditions;
    packet_ = zv_fixtures::BuildScenePacket({records});
    SceneScript scene{packet_.data(), static_cast<uint32_t>(packet_.size()), 8,
                      8 + 10 * static_cast<uint32_t>(kSceneRecordSize)};
    return ParseTests(scene, 0);
  }

  // The scene holds a pointer into these bytes, so they must stay in place while ParseTests reads
  // them.
  std::vector<uint8_t> packet_;
};

// The indexes count from 0, and -1 marks no objective. Flags are written to every slot, not just
// to the first count of them, which clears the marks of earlier cases and lets a case mark an
// objective the count leaves out: Objectives(1, 1, -1) marks index 1 while only index 0 is
// counted.
void Objectives(int count, int achieved, int sighted) {
  cMissionObjectiveCountValue = static_cast<uint8_t>(count);
  for (int o = 0; o < kMissionObjectiveCount; ++o) {
    int32_t flags = 0;
    if (o == achieved) flags |= kObjectiveAchieved;
    if (o == sighted) flags |= kObjectiveSighted;
    SetObjectiveField(&aMissionObjectivesArray[o], kObFlags, 0, flags);
  }
}

TEST_F(Conditions, EachOpcodeAgainstTheCampaign) {
  struct Case {
    const char* what;
    std::function<void()> state;
    std::string conditions;
    int32_t expected;  // 0 plays the record, else the record jumped to
  };
  // The helpers return a state change instead of making it, because the table is built before the
  // loop resets the campaign for each case. Values are captured by copy, as the parameters are
  // gone by the time the loop runs the change.
  auto score = [](int16_t s) { return [s] { stCampaignState.nMissionScore = s; }; };
  // Conditions 24 and 25 compare the type with the previous one, but not purely by number: 3 after
  // 2 passes 24 and fails 25, and so does 1 after 3, while 2 after 3 fails 24. A previous type of
  // -1 reads as a large unsigned number, so 2 counts as below it.
  auto ship = [](int32_t type, int16_t previous) {
    return [type, previous] {
      stCampaignState.nShipType = type;
      nPreviousPlayerShipType = previous;
    };
  };
  // Conditions 18 and 26 split on the count: with 1 ejection 26 holds and 18 jumps, with 2 it is
  // the other way round.
  auto ejected = [](int16_t ejections) {
    return [ejections] {
      bPlayerEjectedThisMission = 1;
      stCampaignState.nEjections = ejections;
    };
  };
  // A wingman killed in series 2, mission 1 has death code 9; the debriefing of that mission
  // has N = 9, the next mission's N = 10.
  auto deadAt = [](int8_t series, int8_t mission) {
    // Index 2 is the wingman the conditions name in their first argument. Condition 29 still holds
    // while the death code equals N (9 and 9) and jumps once N is 10; condition 30 does the
    // opposite.
    return [series, mission] {
      stCampaignState.anWingmanDeaths[2] = 9;
      stCampaignState.cSeries = series;
      stCampaignState.cMission = mission;
    };
  };
  auto ace = [](uint8_t status) { return [status] { stCampaignState.acAceStatus[1] = status; }; };
  auto medal = [](int16_t m) { return [m] { nCurrentConversationMedalIndex = m; }; };
  auto none = [] {};
  // A condition that holds passes control to the next one; one that fails jumps to the record in
  // its last argument, and a list that runs out gives 0. Where a case has two conditions and
  // expects the second's target, the first must hold and the second must fail: with one objective
  // achieved, 37 passes and 38 jumps to 5. The raw strings at the end are joined from two literals
  // where digits follow the opcode, since a hex escape would otherwise take those digits into
  // itself.
  const std::vector<Case> cases = {
      {"an empty list", none, "", 0},
      {"jump", none, Condition(1, {7}) + Condition(2, {-30000, 4}), 7},
      {"score 100 of 100", score(100), Condition(2, {100, 4}), 0},
      {"score 99 of 100", score(99), Condition(2, {100, 4}), 4},
      {"score 100 is not below 100", score(100), Condition(3, {100, 5}), 5},
      {"a living wingman", none, Condition(4, {2, 6}) + Condition(5, {2, 3}), 3},
      {"killed in this mission, alive test", deadAt(2, 1), Condition(29, {2, 6}), 0},
      {"killed in this mission, not this mission", deadAt(2, 1), Condition(30, {2, 6}), 6},
      {"killed a mission ago, alive test", deadAt(2, 2), Condition(29, {2, 6}), 6},
      {"killed a mission ago, not this mission", deadAt(2, 2), Condition(30, {2, 6}), 0},
      {"killed: dead", deadAt(2, 2), Condition(5, {2, 6}), 0},
      {"a wingman past the roster lives", deadAt(2, 2), Condition(5, {12, 6}), 6},
      {"no kill", none, Condition(6, {2}), 2},
      {"a kill", [] { nPlayerKillTotal = 1; }, Condition(6, {2}) + Condition(7, {3}), 3},
      {"the wingman's kill", [] { nWingmanKillCount = 2; }, Condition(9, {4}), 4},
      {"no office visit", none, Condition(10, {8}), 8},
      {"objective 1 achieved", [] { Objectives(3, 1, -1); },
       Condition(11, {1, 5}) + Condition(12, {1, 6}), 6},
      {"objective 2 not sighted", [] { Objectives(3, -1, 1); },
       Condition(27, {2, 5}) + Condition(28, {2, 6}), 6},
      {"an objective past the list", none, Condition(11, {40, 5}), 5},
      {"medal 4", medal(4), Condition(13, {3}), 3},
      {"medal 3", medal(3), Condition(14, {2}) + Condition(15, {4}), 4},
      {"promotion", [] { bPromotionPending = 1; }, Condition(16, {5}) + Condition(17, {6}), 6},
      {"the first ejection", ejected(1), Condition(26, {4}) + Condition(18, {5}), 5},
      {"the second ejection", ejected(2), Condition(18, {4}) + Condition(26, {5}), 5},
      {"ship type changed",
       [] {
         // The expected 0 needs both conditions to hold, since either one failing would give 4 or
         // 6.
         bPlayerShipTypeChanged = 1;
         stCampaignState.nShipType = 0;
       },
       Condition(19, {4}) + Condition(20, {6}), 0},
      {"ship type 2", ship(2, 0), Condition(21, {4}) + Condition(22, {6}), 6},
      {"ship type 1", ship(1, 3), Condition(23, {4}) + Condition(24, {5}) + Condition(25, {6}), 6},
      {"a better ship", ship(3, 2), Condition(24, {4}) + Condition(25, {5}), 5},
      {"a lesser ship", ship(2, 3), Condition(24, {4}), 4},
      {"below a ship type of -1 (unsigned)", ship(2, -1), Condition(25, {4}) + Condition(24, {7}),
       7},
      {"an ace alive", ace(1), Condition(31, {1, 4}) + Condition(32, {1, 5}), 5},
      {"an ace killed", ace(2), Condition(33, {1, 4}) + Condition(34, {1, 5}), 5},
      {"an ace gone", ace(0), Condition(33, {1, 4}), 4},
      {"the full score", none, Condition(36, {4}) + Condition(35, {5}), 5},
      {"no objectives", [] { Objectives(0, -1, -1); }, Condition(38, {4}) + Condition(37, {5}), 5},
      {"one achieved", [] { Objectives(2, 1, -1); }, Condition(37, {4}) + Condition(38, {5}), 5},
      {"an achieved objective past the count", [] { Objectives(1, 1, -1); }, Condition(37, {4}), 4},
      {"bytes of 39 and up skipped", none, std::string("\x27\xFF", 2) + Condition(1, {3}), 3},
      {"a blank before the sign", none, std::string("\x01 -1)", 5), kSceneEndRecord},
      {"a record outside the scene ends it", none, Condition(1, {10}), kSceneEndRecord},
      {"an argument longer than seven characters", none, std::string("\x01") + "12345678)", 0},
      {"a list cut before its terminator", none, std::string("\x01") + "12", 0},
  };
  for (const Case& c : cases) {
    // The reset must come before the state change, or a case would inherit the kills, medals or
    // deaths of the one before it.
    Reset();
    c.state();
    EXPECT_EQ(Test(c.conditions), c.expected) << c.what;
  }
}

// The three conditions make the parser read the score, an ace and the objectives before it leaves:
// 40 is at least 10, ace 0 has status 1, and no objective is achieved, so 37 jumps to 2. The
// comparison covers stCampaignState alone, not the globals beside it.
TEST_F(Conditions, ConditionsChangeNoState) {
  stCampaignState.nMissionScore = 40;
  stCampaignState.acAceStatus[0] = 1;
  const CampaignState before = stCampaignState;
  EXPECT_EQ(Test(Condition(2, {10, 3}) + Condition(31, {0, 1}) + Condition(37, {2})), 2);
  EXPECT_EQ(std::memcmp(&before, &stCampaignState, sizeof before), 0);
}

// Mended: two records whose conditions name each other made the director jump between them for
// ever; the chain now ends the scene, with a line on standard error.
TEST(SceneJumps, ACircleOfJumpsEndsTheScene) {
  zv_fixtures::SceneStage stage;
  InitializeConversationViewport();
  InitializeConversationText();
  // The jumps run from 0 to 1, from 1 to 2 and from 2 back to 0. The end record at 3 is named by
  // none of them, so the scene can't end by reaching it.
  std::vector<SceneRecordSpec> records(4);
  records[0] = {9, 3, 5, 60, "first", "", "", Condition(1, {1})};
  records[1] = {9, 4, 6, 60, "second", "", "", Condition(1, {2})};
  records[2] = {9, 5, 7, 60, "third", "", "", Condition(1, {0})};
  records[3] = zv_fixtures::EndRecord();
  const std::vector<uint8_t> packet = zv_fixtures::BuildScenePacket({records});
  const SceneScript scene{packet.data(), static_cast<uint32_t>(packet.size()), 8,
                          8 + 4 * static_cast<uint32_t>(kSceneRecordSize)};
  nConversationCharacter = 0;
  // Capture has to start before the director runs, as the message is the evidence that the circle
  // was noticed and not just left.
  testing::internal::CaptureStderr();
  SceneDirector(kSceneFuneral, scene);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "The conditions of scene record 0 jump between records without end; the scene "
            "ends.\n");
  EXPECT_EQ(nConversationCharacter, 0) << "nothing of the records was played";
  ResetScreenClipToFullHeight();
}

}  // namespace
