// The talking head's animation lists: the mouth and face strings as parsed, and the stepping
// that shows each pair for twice its count and one steps and skips the first pair on the first
// pass; and the head's shot returning with or without the record's duration.
#include "game/scenes/talking_heads.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/scene_stage.h"
#include "game/flight/screen_services.h"
#include "game/runtime/frame_timer.h"

namespace {

std::vector<int16_t> Pairs(const SceneAnimationList& list) {
  std::vector<int16_t> pairs;
  for (int p = 0; p < kSceneAnimationPairs; ++p) {
    pairs.push_back(list.asPairs[2 * p]);
    if (list.asPairs[2 * p] == kAnimationListEnd) break;
    pairs.push_back(list.asPairs[2 * p + 1]);
  }
  return pairs;
}

std::vector<int16_t> Steps(const SceneAnimationList& list, int count) {
  SceneAnimationCursor cursor;
  StartAnimationList(&cursor);
  std::vector<int16_t> frames;
  for (int s = 0; s < count; ++s) frames.push_back(StepAnimationList(list, &cursor));
  return frames;
}

TEST(AnimationStrings, MouthStringsGiveTheirPhonemesFrames) {
  struct Case {
    const char* text;
    std::vector<int16_t> pairs;
  };
  const Case cases[] = {
      {"a3e2", {0, 3, 1, 2, -1}},
      {"$bqw", {9, 1, 5, 1, 6, 1, 6, 1, -1}},
      {"m12345", {5, 1234, -1}} /* at most four digits; the fifth is skipped */,
      {"A-7 o!", {2, 1, -1}} /* other characters are skipped */,
      {"", {-1}},
  };
  for (const Case& c : cases) {
    SceneAnimationList list;
    ParseMouthAnimation(c.text, &list);
    EXPECT_EQ(Pairs(list), c.pairs) << c.text;
  }
  // The 320-byte list holds 79 pairs and its end marker.
  SceneAnimationList list;
  ParseMouthAnimation(std::string(200, 'a').c_str(), &list);
  EXPECT_EQ(Pairs(list).size(), 79u * 2 + 1);
}

TEST(AnimationStrings, FaceStringsGiveFramesCountsAndRestarts) {
  struct Case {
    const char* text;
    std::vector<int16_t> pairs;
  };
  const Case cases[] = {
      {"14,32,R", {1, 4, 3, 2, -2, 2, -1}},
      {"A3,F12,", {10, 3, 15, 12, -1}},
      {"5,", {5, 0, -1}} /* no digits read 0 */,
      {"R7", {-2, 0, 7, 0, -1}},
  };
  for (const Case& c : cases) {
    SceneAnimationList list;
    ParseFaceAnimation(c.text, &list);
    EXPECT_EQ(Pairs(list), c.pairs) << c.text;
  }
}

TEST(AnimationStrings, SteppingSkipsTheFirstPairUntilAJumpBack) {
  SceneAnimationList mouth;
  ParseMouthAnimation("a3e2", &mouth);
  // Frame 1 for 2 x 2 + 1 steps after the start, then the end.
  EXPECT_EQ(Steps(mouth, 8), (std::vector<int16_t>{1, 1, 1, 1, 1, -1, -1, -1}));
  SceneAnimationList face;
  ParseFaceAnimation("10,22,R", &face);
  EXPECT_EQ(Steps(face, 12), (std::vector<int16_t>{2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 1}));
  SceneAnimationList empty;
  ParseFaceAnimation("", &empty);
  SceneAnimationCursor cursor;
  StartAnimationList(&cursor);
  EXPECT_TRUE(AnimationListAtEnd(empty, cursor));
  EXPECT_EQ(StepAnimationList(empty, &cursor), -1);
}

class TalkingHead : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeConversationViewport();
    InitializeConversationText();
    nTalkSceneType = kSceneBriefing;
    LoadFace(2);
  }
  void TearDown() override { ResetScreenClipToFullHeight(); }

  zv_fixtures::SceneStage stage_;
};

// Without an "R" the head returns once its lists have ended, without the record's duration;
// with one it loops its expressions until the duration runs out.
TEST_F(TalkingHead, ReturnsAfterItsListsOrAfterTheDurationOfALoopingFace) {
  SceneAnimationList mouth;
  SceneAnimationList face;
  ParseMouthAnimation("a1", &mouth);
  ParseFaceAnimation("12,", &face);
  LongTalk(pTalkHeadShape, "Short.", mouth, face, 6000);
  EXPECT_EQ(bFrameTickPendingFlag.load(), 1) << "the duration's timer had not run out";
  ParseFaceAnimation("12,R", &face);
  LongTalk(pTalkHeadShape, "Looping.", mouth, face, 12);
  EXPECT_EQ(bFrameTickPendingFlag.load(), 0) << "the looping head waited for its timer";
  SetMultimediaTimerCallback(0);
}

TEST_F(TalkingHead, FacesAboveTenBelongToTheSecondExpansion) {
  LoadFace(11);
  EXPECT_EQ(nTalkingHeadFace, 2) << "refused in the base campaign";
  LoadFace(-1);
  EXPECT_EQ(nTalkingHeadFace, 2);
  nConversationCharacter = 4;
  LoadFace(7);
  EXPECT_EQ(nTalkingHeadFace, 7);
  EXPECT_EQ(nConversationBackdropFrame, 2);
  EXPECT_EQ(nTalkingHeadMouthY, 90);
}

}  // namespace
