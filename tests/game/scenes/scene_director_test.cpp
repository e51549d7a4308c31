// The scene director on the fixture installation's pictures: what each shot code selects, the
// records that play nothing, jumps before a record shows, an Escape during a shot, and the
// briefing packets a mission has or lacks.
#include "game/scenes/scene_director.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/input_events.h"
#include "fixtures/scene_data.h"
#include "fixtures/scene_stage.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/mission_records.h"
#include "game/flight/screen_services.h"
#include "game/input/input_queue.h"
#include "game/render/viewport.h"
#include "game/runtime/memory_stack.h"
#include "game/runtime/packet_load.h"
#include "game/scenes/scene_shots.h"
#include "game/scenes/talking_heads.h"
#include "port/input/event_pump.h"

namespace {

using zv_fixtures::Condition;
using zv_fixtures::SceneRecordSpec;

// stage_ is a member, so it stands before SetUp runs and is still there through TearDown. packet_
// owns the bytes that a SceneScript points into: a script from Scene() holds good until the next
// call of Scene() or the end of the test.
class Director : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeConversationViewport();
    InitializeConversationText();
    // Both shapes are held in globals for the whole test; TearDown frees them through the
    // addresses of those same pointers.
    pCurrentConversationBackdropShapePtr = LoadSceneShape(4, 0);
    pBriefingRoomAnimShape = LoadSceneShape(4, 1);
  }
  void TearDown() override {
    FreeSceneShape(&pCurrentConversationBackdropShapePtr);
    FreeSceneShape(&pBriefingRoomAnimShape);
    ResetScreenClipToFullHeight();
  }
  // Builds a packet of one scene and the script that reads it. The records start at byte 8 and the
  // texts follow the last record, the end record included: two records put the texts at 8 + 2 *
  // kSceneRecordSize.
  SceneScript Scene(const std::vector<SceneRecordSpec>& records) {
    packet_ = zv_fixtures::BuildScenePacket({records});
    return SceneScript{packet_.data(), static_cast<uint32_t>(packet_.size()), 8,
                       8 + static_cast<uint32_t>(records.size() * kSceneRecordSize)};
  }
  // Looks at all 320 x 128 pixels for colour index 0 and stops at the first other one. It can show
  // that nothing was drawn because the buffer holds 0 beforehand.
  bool SceneBufferIsBlack() const {
    for (int y = 0; y < 128; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (GetViewportPixel(&stSceneBuffer, x, y) != 0) return false;
      }
    }
    return true;
  }

  zv_fixtures::SceneStage stage_;
  std::vector<uint8_t> packet_;
};

// From a talking head of face 2 in force (shot 22), what each code selects and whether the next
// talking head is loaded afresh.
TEST_F(Director, EachCodeSelectsItsShotAndClearsTheFaceOrKeepsIt) {
  struct Case {
    uint8_t code;
    int16_t shot;  // in force afterwards
    int16_t face;  // loaded afterwards
  };
  // Shot 22 with face 2 in a row means that the code changed nothing. A head's face is its code
  // less 20, so 23 loads face 3; -1 means the head was given up. Code 57 gives shot 50, its last
  // digit being a number for the shot.
  const Case cases[] = {
      {22, 22, 2},  {23, 23, 3},  {0, 0, -1},   {1, 1, -1},   {2, 2, -1},   {3, 3, -1},
      {4, 4, -1},   {5, 5, -1},   {6, 6, -1},   {7, 7, -1},   {8, 8, -1},   {9, 9, -1},
      {10, 10, -1}, {11, 11, -1}, {12, 12, -1}, {15, 15, -1}, {16, 16, -1}, {17, 17, -1},
      {18, 22, 2},  {19, 22, 2},  {33, 22, 2},  {49, 22, 2},  {50, 50, -1}, {57, 50, -1},
      {60, 22, 2},  {63, 22, 2},
  };
  for (const Case& c : cases) {
    // Each case starts from no shot, so what the case before it selected can't decide whether 22
    // loads its face.
    nCurrentSceneShot = kShotNone;
    SelectSceneShot(22);
    ASSERT_EQ(nTalkingHeadFace, 2);
    SelectSceneShot(c.code);
    EXPECT_EQ(nCurrentSceneShot, c.shot) << "code " << int{c.code};
    EXPECT_EQ(nTalkingHeadFace, c.face) << "code " << int{c.code};
  }
  // Codes 1, 2 and 12-15 keep the face when they are already in force.
  nTalkingHeadFace = 4;
  // The shot is set directly, without a selection, so face 4 is a mere marker that survives only
  // if SelectSceneShot leaves the face alone.
  nCurrentSceneShot = 13;
  SelectSceneShot(13);
  EXPECT_EQ(nTalkingHeadFace, 4);
  nCurrentSceneShot = kShotLongShot;
  SelectSceneShot(kShotLongShot);
  EXPECT_EQ(nTalkingHeadFace, 4);
  // The map shot makes the record's character the current objective.
  nConversationCharacter = -3;
  // The character is negative here and its sign is dropped: -3 makes objective 3 current.
  SelectSceneShot(kShotMap);
  EXPECT_EQ(cCurrentObjective, 3);
  // 57 is shot 50 with animation 57 - 50 = 7.
  SelectSceneShot(57);
  EXPECT_EQ(nSceneAnimationNumber, 7);
}

// The shape and the packet total are noted after the first selection, which may load; the second
// must change neither.
TEST_F(Director, TwoRecordsOfTheSameHeadLoadItOnce) {
  SelectSceneShot(25);
  RLEShape* head = pTalkHeadShape;
  const int32_t packets = nPacketHandleTotal;
  SelectSceneShot(25);
  EXPECT_EQ(pTalkHeadShape, head);
  EXPECT_EQ(nPacketHandleTotal, packets);
}

TEST_F(Director, AnEndRecordFirstShowsNothing) {
  SceneDirector(kSceneBriefing, Scene({zv_fixtures::EndRecord()}));
  EXPECT_TRUE(SceneBufferIsBlack());
  EXPECT_EQ(nCurrentSceneShot, kShotNone);
}

// A record's fields run shot, colour index, character, duration, then its strings, the spoken text
// first and the condition last. Selection, colour and character take effect before the empty text
// is found to leave nothing to play.
TEST_F(Director, ARecordWithAnEmptyTextSelectsButPlaysNothing) {
  nConversationCharacter = 0;
  SceneDirector(kSceneFuneral,
                Scene({{kShotFuneralStill, 3, 5, 600, "", "", "", ""}, zv_fixtures::EndRecord()}));
  EXPECT_EQ(nCurrentSceneShot, kShotFuneralStill);
  EXPECT_EQ(nConvTextColorValue, 80) << "colour index 3";
  EXPECT_EQ(nConversationCharacter, 5);
  EXPECT_TRUE(SceneBufferIsBlack()) << "the funeral still was not drawn";
}

// Record 0's condition names record 2, so record 1 is passed over. Record 2 has code 255, which
// selects no shot, and colour -1, which sets none; its character 7 is the proof that it was
// reached.
TEST_F(Director, AJumpGoesToTheNamedRecordBeforeAnythingOfTheFirstShows) {
  nConversationCharacter = 0;
  // A known colour is put in force first: index 3 of record 0 would turn it into 80.
  nConvTextColorValue = 166;
  SceneDirector(kSceneFuneral, Scene({{kShotFuneralStill, 3, 5, 600, "", "", "", Condition(1, {2})},
                                      {kShotFuneralStill, 4, 6, 600, "", "", "", ""},
                                      {255, -1, 7, 0, "", "", "", ""},
                                      zv_fixtures::EndRecord()}));
  EXPECT_EQ(nConversationCharacter, 7);
  EXPECT_EQ(nConvTextColorValue, 166) << "neither record 0's nor record 1's colour was set";
  EXPECT_EQ(nCurrentSceneShot, kShotNone);
}

TEST_F(Director, EscapeDuringAShotEndsTheSceneAfterThatRecord) {
  // The press waits in SDL's queue: the director empties the game's queue before the shot,
  // whose first pump takes it.
  zv_fixtures::PushKey(SDL_SCANCODE_ESCAPE, true);
  zv_fixtures::PushKey(SDL_SCANCODE_ESCAPE, false);
  nConversationCharacter = 0;
  // The long durations belong to the test: Escape has to cut the first one short, and character 5
  // rather than 6 shows that the scene stopped there.
  SceneDirector(kSceneFuneral, Scene({{kShotFuneralStill, 3, 5, 6000, "first", "", "", ""},
                                      {kShotFuneralStill, 4, 6, 6000, "second", "", "", ""},
                                      zv_fixtures::EndRecord()}));
  EXPECT_EQ(nConversationCharacter, 5) << "the second record was not reached";
  EXPECT_EQ(bEscapePressedFlag, 1);
}

TEST_F(Director, RecordsAndTextsOutsideThePacketEndTheScene) {
  std::vector<SceneRecordSpec> records = {{kShotFuneralStill, 3, 5, 600, "", "", "", ""}};
  SceneScript scene = Scene(records);
  // Only the stated size shrinks while the bytes stay in packet_, so it is the bounds check that
  // must notice, not the memory.
  scene.nPacketSize -= 1;  // the text block's only byte is gone
  testing::internal::CaptureStderr();
  SceneDirector(kSceneFuneral, scene);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "The text of scene record 0 lies outside its scene packet; the scene ends.\n");
  SceneRecord record;
  // Record 1 would begin at 8 + kSceneRecordSize, exactly where the texts start, so one record is
  // all there is. A return of 0 means nothing was decoded.
  EXPECT_EQ(DecodeSceneRecord(scene, 1, &record), 0) << "the records run up to the texts";
  EXPECT_EQ(DecodeSceneRecord(scene, -1, &record), 0);
  SceneScript none;
  EXPECT_EQ(SceneFromPacket(nullptr, 0, &none), 0);
  EXPECT_EQ(none.pPacket, nullptr);
}

TEST_F(Director, TextColoursByIndex) {
  struct Case {
    int16_t dataSet;
    int32_t index;
    uint8_t colour;
  };
  const Case cases[] = {{0, 0, 37}, {0, 7, 166}, {0, 11, 11}, {0, 12, 166},
                        {2, 12, 9}, {2, 13, 13}, {2, 3, 80},  {0, -1, 166}};
  for (const Case& c : cases) {
    // Set anew for each case, so the 166 expected of index -1, or of index 12 outside data set 2,
    // is the colour from before the call.
    nConvTextColorValue = 166;
    nCampaignDataSet = c.dataSet;
    SetConversationTextColour(c.index);
    EXPECT_EQ(nConvTextColorValue, c.colour) << "data set " << c.dataSet << ", index " << c.index;
  }
  // The data set is a global that the cases leave at another value, so it goes back to the base
  // one for later tests.
  nCampaignDataSet = 0;
}

// A mission's number is d = series * 4 + mission, valid from 0 to 63. Series and mission need
// their own checks: (-1, 4) gives d = 0 and (1, -1) gives d = 3, both in range.
TEST_F(Director, BriefingPacketsOnlyForTheSixtyFourMissions) {
  EXPECT_EQ(LoadBriefingData(1, 0), 0);
  EXPECT_NE(stBriefingScene.pPacket, nullptr);
  EXPECT_NE(astRecRoomScenes[2].pPacket, nullptr);
  // Released before the refused loads, so the null packet at the end shows that none of them left
  // one behind.
  ReleaseBriefingData();
  EXPECT_EQ(LoadBriefingData(16, 0), 1) << "series 16, mission 0 is d = 64";
  EXPECT_EQ(LoadBriefingData(-1, 4), 1) << "a negative series";
  EXPECT_EQ(LoadBriefingData(1, -1), 1);
  EXPECT_EQ(pBriefingPacket, nullptr);
}

// Up to and including 70 percent gives track 34, above it 33. A full score of 0 has no share and
// gives 33; a negative score, here -50 percent, counts as low.
TEST(DebriefingMusic, TrackByTheShareOfTheFullScore) {
  EXPECT_EQ(DebriefingMusicTrack(0, 0), 33);
  EXPECT_EQ(DebriefingMusicTrack(7, 10), 34) << "70 percent";
  EXPECT_EQ(DebriefingMusicTrack(71, 100), 33) << "71 percent";
  EXPECT_EQ(DebriefingMusicTrack(-5, 10), 34);
}

}  // namespace
