// The carrier's furniture: the bunk dialog's buttons and questions, saving, loading and deleting
// through the remake's store, the bunks' animation programs, the bar's idle frames, the ranking
// board's order and its "KIA", the barracks' lamp and drip, and the medal case.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/nrv_campaign_data.h"
#include "fixtures/nrv_room_data.h"
#include "fixtures/nrv_stage.h"
#include "frame_script.h"
#include "game/campaign/campaign_state.h"
#include "remake/campaign/nrv_saves.h"
#include "remake/output/nrv_fonts.h"
#include "remake/rooms/nrv_bunks.h"
#include "remake/rooms/nrv_room.h"

namespace {

using namespace zv_fixtures;

// Checks the furniture in two ways: the dialog, the animations and the bar's frames are stepped as
// plain state, while the drawn parts are judged by single pixels read back from a stage. Dialog
// inputs go in one at a time through Key and Step, and the dialog keeps mode and focus between
// them, so the order of calls matters. BunkRoom runs the real modal dialog against a save store in
// a temporary data folder; Furniture draws straight into the room's texture. Packed puts the
// fixture's colours into the 0xRRGGBB form of those pixels, so that the two can be compared.
uint32_t Packed(const std::array<uint8_t, 3>& c) { return uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2]; }

// The input is zeroed and then one field is set through the member pointer, so a case triggers a
// single thing. The value matters for the step field, where 1 goes forward and -1 back.
RoomInput Key(int32_t RoomInput::*field, int32_t value = 1) {
  RoomInput in{};
  in.*field = value;
  return in;
}

// The position counts for the mouse cases; the keyboard cases pass 0, 0. In this namespace the
// name hides the fixtures' own Step, which is why the script in Manage spells out
// zv_fixtures::Step.
NrvBunkAction Step(NrvBunkDialog* d, const RoomInput& in, int32_t x, int32_t y) {
  return NrvBunkDialogStep(d, &in, x, y);
}

// One dialog object serves all the cases. Opening it again puts it back to the four buttons even
// from an open question, and some cases set the focus by hand to skip the keys that would lead
// there.
TEST(BunkDialog, ButtonsQuestionsAndFocus) {
  NrvBunkDialog d;
  // The autosave bunk: Save is grey; an empty one opens on Back, and Tab finds nothing else.
  NrvOpenBunkDialog(&d, kNrvAutosaveBunk, 0);
  // An empty bunk has nothing to load or delete, and the autosave bunk cannot be saved into by
  // hand, so Back is the one button left.
  EXPECT_EQ(d.focus, kNrvBunkBack);
  EXPECT_EQ(NrvBunkButtonAvailable(&d, kNrvBunkSave), 0);
  Step(&d, Key(&RoomInput::step), 0, 0);
  EXPECT_EQ(d.focus, kNrvBunkBack);
  NrvOpenBunkDialog(&d, kNrvAutosaveBunk, 1);
  EXPECT_EQ(d.focus, kNrvBunkLoad);
  Step(&d, Key(&RoomInput::step), 0, 0);
  EXPECT_EQ(d.focus, kNrvBunkDelete) << "Tab steps over the grey Save";
  // Going backwards also passes over the grey Save, from Delete to Load, before the next step
  // wraps round to Back.
  Step(&d, Key(&RoomInput::step, -1), 0, 0);
  EXPECT_EQ(d.focus, kNrvBunkLoad);
  Step(&d, Key(&RoomInput::step, -1), 0, 0);
  EXPECT_EQ(d.focus, kNrvBunkBack) << "round to the last";

  // An empty bunk opens on Save, which saves at once.
  NrvOpenBunkDialog(&d, 3, 0);
  EXPECT_EQ(d.focus, kNrvBunkSave);
  EXPECT_EQ(Step(&d, Key(&RoomInput::confirm), 0, 0), NrvBunkAction::kSave);

  // An occupied one asks first, focusing "No"; Escape goes back to the four buttons on Back.
  NrvOpenBunkDialog(&d, 2, 1);
  // An occupied bunk opens on Load, so the focus is moved here. The confirm returns no action
  // because it merely turns the dialog into the question; nothing is overwritten until "Yes".
  d.focus = kNrvBunkSave;
  EXPECT_EQ(Step(&d, Key(&RoomInput::confirm), 0, 0), NrvBunkAction::kNone);
  EXPECT_EQ(d.mode, kNrvBunkQuestion);
  EXPECT_EQ(d.focus, kNrvBunkNo);
  EXPECT_EQ(Step(&d, Key(&RoomInput::cancel), 0, 0), NrvBunkAction::kNone);
  EXPECT_EQ(d.mode, kNrvBunkNormal);
  EXPECT_EQ(d.focus, kNrvBunkBack);
  d.focus = kNrvBunkDelete;
  Step(&d, Key(&RoomInput::confirm), 0, 0);
  EXPECT_EQ(d.mode, kNrvBunkQuestion);
  // The question is the same mode for Save and Delete, so the dialog has to remember which button
  // raised it for "Yes" to return the right action.
  EXPECT_EQ(d.asked, kNrvBunkDelete);
  EXPECT_EQ(Step(&d, Key(&RoomInput::confirm), 0, 0), NrvBunkAction::kNone) << "No";
  EXPECT_EQ(d.focus, kNrvBunkBack);
  d.focus = kNrvBunkDelete;
  Step(&d, Key(&RoomInput::confirm), 0, 0);
  // "Yes" and "No" are the two choices here, so one step from "No" reaches "Yes", whichever way it
  // goes.
  Step(&d, Key(&RoomInput::step), 0, 0);
  EXPECT_EQ(d.focus, kNrvBunkYes);
  EXPECT_EQ(Step(&d, Key(&RoomInput::confirm), 0, 0), NrvBunkAction::kDelete);

  // The mouse: a button's right and bottom edges are outside it; a grey button does not count.
  NrvOpenBunkDialog(&d, 4, 1);
  // A focus of -1 stands for none. Buttons are 68 by 26 pixels, 72 apart: the first covers x 16 to
  // 83 and y 144 to 169, so 84 falls in the gap, 88 (16 + 72) starts Save and 232 (16 + 3 x 72)
  // starts Back, which ends at 299.
  const struct {
    int32_t x, y, focus;
  } points[] = {{16, 144, 0}, {83, 169, 0}, {84, 150, -1}, {30, 170, -1}, {88, 150, 1}, {232, 150, 3}, {300, 150, -1}};
  // The points run on the same dialog, so a miss has to clear the focus that the point before it
  // gave.
  for (const auto& p : points) {
    Step(&d, Key(&RoomInput::moved), p.x, p.y);
    EXPECT_EQ(d.focus, p.focus) << p.x << "," << p.y;
  }
  NrvOpenBunkDialog(&d, kNrvAutosaveBunk, 1);
  Step(&d, Key(&RoomInput::moved), 100, 150);
  EXPECT_EQ(d.focus, -1) << "over the grey Save";
  EXPECT_EQ(Step(&d, Key(&RoomInput::click), 100, 150), NrvBunkAction::kNone);
  EXPECT_EQ(Step(&d, Key(&RoomInput::step), 0, 0), NrvBunkAction::kNone);
  EXPECT_EQ(d.focus, kNrvBunkLoad) << "from no focus, Tab gives the first";
  // A click goes by its own position: the focus is still on Load here and no move came before, yet
  // Back is what acts.
  EXPECT_EQ(Step(&d, Key(&RoomInput::click), 232, 150), NrvBunkAction::kClose) << "Back";

  // The error mode is set by hand; BunkRoom reaches it through a save that really fails. It has
  // one button, number 0, and both ways out of it close the dialog.
  d.mode = kNrvBunkError;
  d.focus = 0;
  EXPECT_EQ(Step(&d, Key(&RoomInput::confirm), 0, 0), NrvBunkAction::kClose);
  EXPECT_EQ(Step(&d, Key(&RoomInput::cancel), 0, 0), NrvBunkAction::kClose);
}

// Gives the modal dialog a room to draw in and a data folder of its own, so that saves and
// deletions never touch the user's.
class BunkRoom : public ::testing::Test {
 protected:
  // The data folder is redirected before the store is reset, so that what the store opens
  // afterwards lies in the temporary folder. The store is left unloaded: a test that needs saves
  // calls WriteSaves.
  void SetUp() override {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied before setenv, which may invalidate the pointer from getenv; a null one
    // becomes an empty string, since std::string cannot be built from null.
    oldData_ = old ? old : "";
    setenv("XDG_DATA_HOME", home_.path().c_str(), 1);
    InitCampaignState();
    NrvResetSaves();
    nNrvDrumlokDeath = 0;
    NrvInitRoomContext(&room_, stage_.window(), stage_.renderer(), stage_.resources().c_str());
    ASSERT_EQ(NrvCreateRoomSurfaces(&room_), 0) << SDL_GetError();
  }
  // This runs before the members are destroyed, so the room's surfaces are freed while their
  // renderer still exists.
  void TearDown() override {
    NrvFreeRoomContext(&room_);
    NrvResetSaves();
    setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
  }
  // Puts a prepared file where the store looks for it under the data folder and loads it. A failed
  // ASSERT here returns from this helper alone, not from the calling test.
  void WriteSaves(const Bytes& file) {
    const std::string folder = home_.Join("Tarvex Systems/ZV Mazrukai Yorn");
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the load reads it.
    std::ofstream(folder + "/nrv-saves.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    ASSERT_EQ(SdlLoadNrvSaves((stage_.root() + "/CMFs/Data.CMF").c_str(), 1), 0) << SDL_GetError();
  }
  // NrvManageBunk blocks until its dialog closes, so the strokes have to come from a script hooked
  // to the frames. It returns 0 to stay in the barracks, 5 after a load and 2 on a quit.
  int Manage(int32_t slot, std::vector<std::pair<SDL_Keycode, uint16_t>> keys) {
    // One stroke per shown dialog, each a few frames after the one before was taken.
    std::vector<zv_fixtures::Step> steps;
    for (const auto& [key, modifiers] : keys) {
      // The names are captured with initialisers because C++17 lambdas cannot capture structured
      // bindings directly.
      steps.push_back({"the dialog", [](const Pixels&) { return true; },
                       [key = key, modifiers = modifiers](const Pixels&) { PushRemakeKeyStroke(key, modifiers); }});
    }
    FrameScript script(std::move(steps));
    const int result = NrvManageBunk(&room_, slot);
    // A stroke left over means the dialog closed earlier than the test believes, which the result
    // alone would not show.
    EXPECT_TRUE(script.done()) << "slot " << slot << ": " << script.Describe();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return result;
  }
  // A result other than 1 counts as unused, so a failed read looks like an empty slot.
  static bool Used(int slot) {
    uint8_t bytes[828];
    return SdlReadNrvSaveGame(slot, bytes) == 1;
  }

  RemakeStage stage_{FullRemakeInstall()};
  TempDir home_;
  std::string oldData_;
  RoomContext room_{};
};

TEST_F(BunkRoom, LoadSaveAndDeleteGoThroughTheRemakesStore) {
  // With the store unavailable, saving fails and shows the error until OK.
  stage_.RecordFrames();
  // Bunk 3 is empty and opens on Save: the first Return tries to save, the second presses OK on
  // the error.
  EXPECT_EQ(Manage(3, {{SDLK_RETURN, 0}, {SDLK_RETURN, 0}}), 0);
  const auto frames = stage_.TakeFrames();
  ASSERT_GE(frames.size(), 2u) << "the error stayed up for the second Return";
  EXPECT_EQ(frames.back()[62 * 320 + 12], 0x080C10u) << "the dialog's box";
  EXPECT_EQ(frames.back()[60 * 320 + 10], 0xF5E187u) << "its outline";
  EXPECT_EQ(frames.back()[144 * 320 + 16], 0xF5E187u) << "one button, OK, focused";
  EXPECT_EQ(frames.front()[144 * 320 + 16 + 72], 0xF5E187u) << "before: Save focused";
  EXPECT_EQ(frames.front()[144 * 320 + 16], 0x5F6469u) << "before: Load grey";
  EXPECT_EQ(frames.back()[144 * 320 + 16 + 72], 0x080C10u) << "no Save button";

  // From here on the store works and holds one game, in bunk 0.
  WriteSaves(BuildNrvSaveFile({{1, 0, NrvSaveRecord("first", 0, 1, 0)}}));
  uint8_t occupied[kNrvBunks];
  NrvReadBunkOccupants(occupied);
  EXPECT_EQ(std::vector<uint8_t>(occupied, occupied + kNrvBunks), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));

  EXPECT_EQ(Manage(0, {{SDLK_RETURN, 0}}), 5) << "Load has the focus: " << SDL_GetError();
  EXPECT_EQ(Manage(3, {{SDLK_RETURN, 0}}), 0) << SDL_GetError();
  EXPECT_TRUE(Used(3)) << "saved into the empty bunk";

  // Delete: Tab twice, then "Yes" (Shift+Tab from "No") confirms the question.
  EXPECT_EQ(Manage(3, {{SDLK_TAB, 0}, {SDLK_TAB, 0}, {SDLK_RETURN, 0}, {SDLK_TAB, KMOD_LSHIFT}, {SDLK_RETURN, 0}}), 0);
  // From Load the two Tabs pass Save, which is available in this bunk, and stop on Delete. Bunk 0
  // is checked as well, to show that the other game was left alone.
  EXPECT_FALSE(Used(3));
  EXPECT_TRUE(Used(0));

  // The quit is queued before the dialog opens, so no script is needed to end it.
  PushRemakeQuit();
  EXPECT_EQ(NrvManageBunk(&room_, 0), 2);
}

TEST(BunkAnimation, EachSlotRunsItsProgram) {
  NrvBunkAnimation bunks[kNrvBunks] = {};
  std::vector<int32_t> sleeper, blinking, watched;
  // The sleeper and the watched bunk are recorded when their frame changes, which hides how long a
  // frame lasts; the blinking one is recorded on each step, so its timing shows.
  for (int step = 0; step < 260; ++step) {
    NrvAdvanceBunks(bunks, kNrvBunkHotSpotBase);
    if (sleeper.empty() || sleeper.back() != bunks[5].frame) sleeper.push_back(bunks[5].frame);
    blinking.push_back(bunks[7].frame);
    if (watched.empty() || watched.back() != bunks[0].frame) watched.push_back(bunks[0].frame);
  }
  EXPECT_EQ(std::vector<int32_t>(blinking.begin(), blinking.begin() + 9), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 6, 0}))
      << "the go-to takes a step of its own";
  EXPECT_EQ(watched, (std::vector<int32_t>{0, 1, 2})) << "watched: frames 1 and 2 after 20 steps each, then 2 stays";
  EXPECT_EQ(std::vector<int32_t>(sleeper.begin(), sleeper.begin() + 8), (std::vector<int32_t>{0, 1, 0, 1, 2, 1, 0, 1}));
  EXPECT_EQ(bunks[2].frame, 0);
  // Waits: the sleeper shows frame 1 from step 53 (frame 0, 50 waits + the wait itself, then frame 1).
  NrvBunkAnimation one[kNrvBunks] = {};
  // Starts from fresh bunks with none watched. If frame 1 never comes within 60 steps, -1 remains
  // and the check fails.
  int firstOne = -1;
  for (int step = 1; step <= 60 && firstOne < 0; ++step) {
    NrvAdvanceBunks(one, -1);
    if (one[5].frame == 1) firstOne = step;
  }
  EXPECT_EQ(firstOne, 53);
}

// A frame takes its own tick plus its hold: 0 lasts from tick 0 to 6, 1 from 7 to 9, 2 from 10 to
// 13, 3 from 14 to 18, 4 from 19 to 22, and 5 from 23 through the extra tick 24. Tick 25 starts
// again at 0.
TEST(BarCharacters, IdleFramesFollowTheirProgramAndTheHoverFrame) {
  // Row 1: 0, hold 6, 1, hold 2, 2, hold 3, 3, hold 4, 4, hold 3, 5: 24 ticks, and the extra 25th.
  const std::pair<uint32_t, int32_t> ticks[] = {{0, 0}, {6, 0},  {7, 1},  {9, 1},  {10, 2}, {13, 2},
                                                {14, 3}, {19, 4}, {22, 4}, {23, 5}, {24, 5}, {25, 0}};
  for (const auto& [tick, frame] : ticks) {
    EXPECT_EQ(NrvBarIdleFrame(1, tick, 0), frame) << "tick " << tick;
    EXPECT_EQ(NrvBarIdleFrame(15, tick, 0), frame) << "seat 15 plays row 1, tick " << tick;
  }
  // With the last argument set, the seat's hover frame replaces whatever the program would show at
  // that tick.
  EXPECT_EQ(NrvBarIdleFrame(1, 3, 1), 7) << "selected";
  EXPECT_EQ(NrvBarIdleFrame(13, 0, 1), 5) << "seat 13 is row 4";
  EXPECT_EQ(NrvBarIdleFrame(14, 0, 1), 3) << "seat 14 is row 7";
  EXPECT_EQ(NrvBarIdleFrame(8, 40, 0), 0) << "an empty program";
}

// A room to draw in without the save store, so no data folder needs redirecting. Tests read the
// room's texture itself, and nothing has to be presented.
class Furniture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCampaignState();
    NrvInitRoomContext(&room_, stage_.window(), stage_.renderer(), stage_.resources().c_str());
    ASSERT_EQ(NrvCreateRoomSurfaces(&room_), 0) << SDL_GetError();
  }
  void TearDown() override { NrvFreeRoomContext(&room_); }
  std::vector<uint32_t> Room() const { return stage_.ReadTexture(room_.room); }
  static uint32_t At(const std::vector<uint32_t>& p, int x, int y) { return p[static_cast<size_t>(y) * 320 + x]; }

  RemakeStage stage_;
  RoomContext room_{};
};

TEST_F(Furniture, TheRankingBoardOrdersByKillsThenFewerSortiesAndShowsTheDead) {
  // Pilots 4 and 1 both have 5 kills, and 11 sorties against 12 put 4 first. Among those without
  // kills, 3 and 6 with 2 sorties come before 7 with 9.
  const int16_t kills[kRosterSize] = {3, 5, 3, 0, 5, 1, 0, 0, 4};
  const int16_t sorties[kRosterSize] = {10, 12, 10, 2, 11, 1, 2, 9, 6};
  for (int i = 0; i < kRosterSize; ++i) {
    aPilotEntriesList[i].nKills = kills[i];
    aPilotEntriesList[i].nSorties = sorties[i];
  }
  int32_t order[kRosterSize];
  NrvRankingOrder(order);
  EXPECT_EQ(std::vector<int32_t>(order, order + kRosterSize), (std::vector<int32_t>{4, 1, 8, 0, 2, 5, 3, 6, 7}))
      << "0 and 2, and 3 and 6, tie and keep the roster's order";

  // Wingman 4 tops the board; dead, his row's tally reads "KIA".
  stCampaignState.anWingmanDeaths[4] = 6;
  ASSERT_EQ(NrvDrawRankings(&room_), 0) << SDL_GetError();
  // Kept as a copy, because the same texture is cleared next to draw the reference "KIA" alone.
  const std::vector<uint32_t> board = Room();
  SDL_SetRenderTarget(stage_.renderer(), room_.room);
  SDL_SetRenderDrawColor(stage_.renderer(), 0, 0, 0, 255);
  SDL_RenderClear(stage_.renderer());
  // The text colour has red in its lowest byte: 0xFFC7DCD7 is red D7, green DC and blue C7, which
  // reads back as 0xD7DCC7.
  ASSERT_EQ(SdlDrawNrvText(stage_.renderer(), room_.hudFont, 212, 54, 0xFFC7DCD7, "KIA"), 0);
  const std::vector<uint32_t> kia = Room();
  int inked = 0;
  // The top row's tally is compared both ways, so a number drawn there in place of "KIA", or on
  // top of it, would fail too.
  for (int y = 40; y < 58; ++y) {
    for (int x = 212; x < 280; ++x) {
      if (At(kia, x, y) == 0xD7DCC7u) {
        ++inked;
        EXPECT_EQ(At(board, x, y), 0xD7DCC7u) << x << "," << y;
      } else {
        EXPECT_NE(At(board, x, y), 0xD7DCC7u) << x << "," << y;
      }
    }
  }
  EXPECT_GT(inked, 10);
}

TEST_F(Furniture, TheMedalCaseShowsRibbonsAndAtMostThreeOfAMedal) {
  std::memset(stCampaignState.acRibbons, 0, sizeof stCampaignState.acRibbons);
  std::memset(stCampaignState.acMedals, 0, sizeof stCampaignState.acMedals);
  stCampaignState.acRibbons[0] = 1;
  stCampaignState.acRibbons[11] = 1;
  stCampaignState.acMedals[2] = 4;  // frames 19, 20, 21; 22 is medal 3's
  stCampaignState.acMedals[4] = 1;  // frame 23
  ASSERT_EQ(NrvDrawMedalCase(&room_), 0) << SDL_GetError();
  const std::vector<uint32_t> p = Room();
  // Picture f leaves its mark at x 6f + 1, so frame 19 is looked for at 115. The absent frames are
  // checked as well: the fourth of medal 2 would otherwise light frame 22.
  for (int f = 1; f <= 23; ++f) {
    const bool shown = f == 1 || f == 12 || f == 19 || f == 20 || f == 21 || f == 23;
    const uint32_t mark = Packed(RoomColour(2, 200 + f));
    EXPECT_EQ(At(p, 6 * f + 1, 101) == mark, shown) << "frame " << f;
  }
  EXPECT_EQ(At(p, 300, 10), Packed(RoomColour(2, 14))) << "the case";
}

TEST_F(Furniture, TheBarracksShowsOccupiedBunksTheSelectedLampAndTheDrip) {
  NrvBunkAnimation bunks[kNrvBunks] = {};
  bunks[5].frame = 2;
  const uint8_t occupied[kNrvBunks] = {0, 0, 0, 0, 0, 1, 0, 1};
  // Slot 6 is selected but empty, so its lamp does not depend on an occupant. The last argument is
  // one more than k: 5 gives k = 4 and a drop 4 x 8 = 32 rows below y 8.
  ASSERT_EQ(NrvDrawBarracksFurniture(&room_, bunks, occupied, 6, 1, 5), 0) << SDL_GetError();
  std::vector<uint32_t> p = Room();
  EXPECT_EQ(At(p, 240, 135), Packed(RoomColour(1, 172))) << "bunk 6 (slot 5) at (235, 130) in frame 2";
  EXPECT_EQ(At(p, 215, 115), Packed(RoomColour(1, 170))) << "slot 7";
  EXPECT_EQ(At(p, 5, 60), 0u) << "slot 0 is empty";
  EXPECT_EQ(At(p, 220, 78), Packed(RoomColour(1, 186))) << "the lamp of slot 6";
  EXPECT_EQ(At(p, 2, 7), Packed(RoomColour(1, 191))) << "the light in frame 1";
  EXPECT_EQ(At(p, 225, 40), Packed(RoomColour(1, 8))) << "k = 4: the drop at y 8 + 32";
  EXPECT_EQ(At(p, 221, 184), Packed(RoomColour(1, 195))) << "the pool at rest";
  ASSERT_EQ(NrvDrawBarracksFurniture(&room_, bunks, occupied, -1, 0, 30), 0);
  p = Room();
  // 287 - 90 is 197, two past the 195 of the pool at rest, hence frame 2.
  EXPECT_EQ(At(p, 221, 176), Packed(RoomColour(1, 287 - 90))) << "k = 29: the pool's frame 2";
}

}  // namespace
