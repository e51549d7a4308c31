// The campaign's victory played on the stage as a won campaign ends: the carrier's passes, then
// the victory picture's animation frame by frame, cut short by a key, and left out after Escape.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fixtures/cockpit_flight.h"
#include "fixtures/input_events.h"
#include "fixtures/scene_data.h"
#include "fixtures/scene_stage.h"
#include "game/scenes/endings.h"
#include "port/program_entry.h"

namespace {

// The victory picture's frames as the window's message pumps saw the screen, one entry for each
// run of pumps that saw the same frame; pictures are told by the colour at the screen's middle.
// A key can be pushed when a given frame first shows.
std::vector<int> gShown;
int gKeyAt = -1;   // the frame at which a key is pushed, -1 none
int gKeyTimes = 0;  // how many frames a key has been pushed at

int PictureFrame() {
  const int colour = zv_fixtures::ScreenPixel(160, 100);
  const int frame = colour - zv_fixtures::kVictoryPictureColour;
  return frame >= 0 && frame < 18 ? frame : -1;
}

void WatchThePicture() {
  const int frame = PictureFrame();
  if (frame < 0 || (!gShown.empty() && gShown.back() == frame)) return;
  gShown.push_back(frame);
  if (frame == gKeyAt && gKeyTimes == 0) {
    ++gKeyTimes;
    zv_fixtures::PushKey(SDL_SCANCODE_SPACE, true);
    zv_fixtures::PushKey(SDL_SCANCODE_SPACE, false);
  }
}

class Victory : public ::testing::Test {
 protected:
  void SetUp() override {
    gShown.clear();
    gKeyAt = -1;
    gKeyTimes = 0;
  }
  void TearDown() override { pCurrentEventManagerPump = nullptr; }
  // Plays the victory with the picture watched at every pump of the window's messages; the
  // screen's middle afterwards.
  static int Play() {
    pCurrentEventManagerPump = WatchThePicture;
    ShowCampaignVictorySequence();
    pCurrentEventManagerPump = nullptr;
    return zv_fixtures::ScreenPixel(160, 100);
  }
  zv_fixtures::SceneStage stage_;
};

// Frame 0, then 40 frames from frame 1: up to 17, then back to 12 after each 17.
std::vector<int> TheWholeAnimation() {
  std::vector<int> frames = {0};
  int g = 1;
  for (int f = 0; f < 40; ++f) {
    frames.push_back(g);
    g = g + 1 > 17 ? 12 : g + 1;
  }
  return frames;
}

// Untouched, the victory's passes end in the picture: frame 0, then frames 1 to 17 and three
// rounds of 12 to 17 and 12 to 16, 41 pictures in all; then the screen is faded to black.
TEST_F(Victory, UntouchedThePictureAnimatesToItsEnd) {
  EXPECT_EQ(Play(), 0) << "faded to black";
  const std::vector<int> expected = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                     14, 15, 16, 17, 12, 13, 14, 15, 16, 17, 12, 13, 14, 15,
                                     16, 17, 12, 13, 14, 15, 16, 17, 12, 13, 14, 15, 16};
  EXPECT_EQ(expected, TheWholeAnimation());
  EXPECT_EQ(gShown, expected);
}

// A key while frame 0 waits cuts only the wait; a key while an animation frame shows ends the
// picture at once.
TEST_F(Victory, AKeyCutsTheFirstWaitOrEndsTheAnimation) {
  gKeyAt = 0;
  Play();
  EXPECT_EQ(gKeyTimes, 1);
  EXPECT_EQ(gShown, TheWholeAnimation()) << "the key on frame 0 cut its wait only";

  SetUp();
  gKeyAt = 5;
  EXPECT_EQ(Play(), 0);
  EXPECT_EQ(gKeyTimes, 1);
  EXPECT_EQ(gShown, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// Escape during the carrier's passes leaves the picture out.
TEST_F(Victory, EscapeDuringThePassesLeavesThePictureOut) {
  zv_fixtures::PushKey(SDL_SCANCODE_ESCAPE, true);
  zv_fixtures::PushKey(SDL_SCANCODE_ESCAPE, false);
  EXPECT_EQ(Play(), 0);
  EXPECT_TRUE(gShown.empty());
}

}  // namespace
