// The simulator's high scores: the file's checks, the default filling, the stable sort and the
// insertion, name typing, the table screen writing the file whole (a write cut short keeps the old
// table) and the CHOOSE ENEMY screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/file_limits.h"
#include "fixtures/nrv_installation.h"
#include "fixtures/nrv_room_data.h"
#include "fixtures/nrv_stage.h"
#include "fixtures/temp_dir.h"
#include "frame_script.h"
#include "game/campaign/campaign_state.h"
#include "game/rooms/training_simulator.h"
#include "remake/rooms/nrv_room.h"
#include "remake/rooms/nrv_scores.h"

namespace {

using namespace zv_fixtures;

// Packs red, green and blue into 0xRRGGBB, the form of the recorded pixels, so red comes back as
// colour >> 16.
uint32_t Packed3(const std::array<uint8_t, 3>& c) { return uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2]; }

// Builds a score file by hand rather than with NrvEncodeScores, so the decoder is checked against
// an independent layout: 28 bytes an entry, 24 for the name and 4 for the score. The zero filling
// supplies the NUL after a name and makes unused entries empty. Names must stay under 24 bytes and
// entries within six, since nothing here checks either.
std::string ScoreFile(const std::vector<std::pair<std::string, uint32_t>>& entries) {
  std::string bytes(kNrvScoreFileBytes, '\0');
  for (size_t k = 0; k < entries.size(); ++k) {
    std::memcpy(&bytes[28 * k], entries[k].first.data(), entries[k].first.size());
    // The score is stored high byte first whatever the machine's own order: 900 is 0x384, so its
    // bytes are 00 00 03 84.
    const uint32_t s = entries[k].second;
    bytes[28 * k + 24] = static_cast<char>(s >> 24);
    bytes[28 * k + 25] = static_cast<char>(s >> 16);
    bytes[28 * k + 26] = static_cast<char>(s >> 8);
    bytes[28 * k + 27] = static_cast<char>(s);
  }
  return bytes;
}

// Copies the entries into values gtest can compare and print whole. Names are read up to their
// NUL, so the table must have been decoded or filled first.
std::vector<std::pair<std::string, uint32_t>> Table(const NrvScoreEntry* table) {
  std::vector<std::pair<std::string, uint32_t>> rows;
  for (int k = 0; k < kNrvScoreEntries; ++k) rows.emplace_back(table[k].name, table[k].score);
  return rows;
}

// Falling scores with gaps of 100, so a test can place a new score exactly: 650 belongs at index
// 3, 901 at index 0, and 400 merely ties the lowest.
const std::vector<std::pair<std::string, uint32_t>> kSix = {{"ALPHA", 900}, {"BRAVO", 800},   {"CHARLIE", 700},
                                                            {"DELTA", 600}, {"ECHO", 500},    {"FOXTROT", 400}};

TEST(Scores, OnlyAFileOfExactlyItsSizeWithSoundEntriesIsRead) {
  const std::string good = ScoreFile(kSix);
  NrvScoreEntry table[kNrvScoreEntries];
  // The same table is decoded into again and again, so the empty results below also show that a
  // refused file clears what an earlier read left there.
  const auto read = [&](const std::string& bytes) {
    NrvDecodeScores(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), table);
    return Table(table);
  };
  EXPECT_EQ(read(good), kSix);
  const std::vector<std::pair<std::string, uint32_t>> empty(6, {"", 0});
  EXPECT_EQ(read(good.substr(0, 167)), empty) << "167 bytes";
  EXPECT_EQ(read(good + std::string(1, '\0')), empty) << "169 bytes";
  // Overwrites the whole name field of entry 1, bytes 28 to 51, leaving no NUL in it while its
  // score stays good.
  std::string unterminated = good;
  std::memset(&unterminated[28], 'X', 24);
  std::string topBit = good;
  // Sets the high byte of entry 2's score, turning 700 into 0x800002BC. In both cases the damaged
  // entry alone becomes empty; the others keep their places rather than moving up.
  topBit[28 * 2 + 24] = static_cast<char>(0x80);
  auto expected = kSix;
  expected[1] = {"", 0};
  EXPECT_EQ(read(unterminated), expected) << "a name without its NUL";
  expected = kSix;
  expected[2] = {"", 0};
  EXPECT_EQ(read(topBit), expected) << "a score with its top bit";

  // The round trip must match byte for byte, so the encoder has to write zeros after each name as
  // ScoreFile does, not leave what the buffer held.
  uint8_t bytes[kNrvScoreFileBytes];
  NrvDecodeScores(reinterpret_cast<const uint8_t*>(good.data()), good.size(), table);
  NrvEncodeScores(table, bytes);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), sizeof bytes), good);
}

TEST(Scores, EmptyEntriesTakeTheNextUnusedNameAndTheFallingScore) {
  NrvScoreEntry table[kNrvScoreEntries] = {};
  // Seed 1: x >> 16 runs 16,838, 38,526, 10,113, 50,283, 63,819, 38,395.
  ASSERT_EQ(NrvFillDefaultScores(table, 1), 1);
  // Each later score fits the one before it less 100 + x mod 1,500: 38,526 mod 1,500 is 1,026, so
  // 10,838 - 1,126 = 9,712. The fall is at least 100, which keeps the defaults strictly in order.
  const std::vector<std::pair<std::string, uint32_t>> defaults = {
      {apszNrvDefaultScoreNames[0], 10838}, {apszNrvDefaultScoreNames[1], 9712}, {apszNrvDefaultScoreNames[2], 8499},
      {apszNrvDefaultScoreNames[3], 7616},  {apszNrvDefaultScoreNames[4], 6697}, {apszNrvDefaultScoreNames[5], 5702}};
  EXPECT_EQ(Table(table), defaults);
  EXPECT_EQ(NrvFillDefaultScores(table, 1), 0) << "nothing left to fill";

  // Entries 0 and 3 are taken, and entry 0 holds the second default name. Names and scores then
  // part ways: names go to the empty entries in turn, skipping the one in use, while a score
  // belongs to its position. Entry 1 still gets 9,712 and entry 4 gets 6,697, as in the empty
  // table. Filling does not sort, so the 5 stays first.
  NrvScoreEntry some[kNrvScoreEntries] = {};
  SDL_strlcpy(some[0].name, apszNrvDefaultScoreNames[1], sizeof some[0].name);
  some[0].score = 5;
  SDL_strlcpy(some[3].name, "ME", sizeof some[3].name);
  some[3].score = 7;
  ASSERT_EQ(NrvFillDefaultScores(some, 1), 1);
  EXPECT_EQ(Table(some), (std::vector<std::pair<std::string, uint32_t>>{
                             {apszNrvDefaultScoreNames[1], 5},
                             {apszNrvDefaultScoreNames[0], 9712},
                             {apszNrvDefaultScoreNames[2], 8499},
                             {"ME", 7},
                             {apszNrvDefaultScoreNames[3], 6697},
                             {apszNrvDefaultScoreNames[4], 5702}}))
      << "a name already held is passed over";
}

TEST(Scores, TheSortKeepsTiesInOrderAndAScoreMustBeatTheLowest) {
  NrvScoreEntry table[kNrvScoreEntries] = {{"A", 5}, {"B", 9}, {"C", 5}, {"D", 9}, {"E", 1}, {"F", 5}};
  NrvSortScores(table);
  EXPECT_EQ(Table(table), (std::vector<std::pair<std::string, uint32_t>>{
                              {"B", 9}, {"D", 9}, {"A", 5}, {"C", 5}, {"F", 5}, {"E", 1}}))
      << "equal scores in the order they had";
  EXPECT_EQ(NrvInsertScore(table, 1, "LOW"), -1) << "equal to the lowest stays out";
  // The first entry below 5 is E at index 5, so MID goes after the three equal scores and pushes E
  // out. An insertion therefore needs a table that is already sorted.
  EXPECT_EQ(NrvInsertScore(table, 5, "MID"), 5);
  EXPECT_EQ(Table(table)[5], (std::pair<std::string, uint32_t>{"MID", 5}));
  // The new 9 goes behind B and D, MID falls off the end, and the name is cut to its first 12
  // characters.
  EXPECT_EQ(NrvInsertScore(table, 9, "THIRTEENCHARS"), 2) << "in front of the first lower entry";
  EXPECT_EQ(Table(table), (std::vector<std::pair<std::string, uint32_t>>{
                              {"B", 9}, {"D", 9}, {"THIRTEENCHAR", 9}, {"A", 5}, {"C", 5}, {"F", 5}}));
}

// The entry starts out holding the call sign, and the first accepted edit replaces it whole. A
// result left empty falls back to the call sign, so a table entry made this way has a name.
TEST(Scores, TypingANameStartsOverTheCallSign) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> typing;  // text and backspaces, in turn
    int cancelled;
    const char* result;
  };
  // Some rows depend on order. "backspaces" gives AB because the text of a call is applied before
  // its backspaces; the other way round it would be ABCD. In "backspace clears the call sign" one
  // backspace removes all of HAWK, where dropping just the K would leave HAWZ.
  const Case cases[] = {
      {"typed", {{"ace", 0}}, 0, "ACE"},
      {"kept untouched", {}, 0, "HAWK"},
      {"escape", {{"ace", 0}}, 1, "HAWK"},
      {"space first", {{" ", 0}}, 0, "HAWK"},
      {"all spaces", {{"x", 0}, {"", 1}, {"   ", 0}}, 0, "HAWK"},
      {"trailing spaces", {{"a b  ", 0}}, 0, "A B"},
      {"backspace clears the call sign", {{"", 1}, {"z", 0}}, 0, "Z"},
      {"backspaces", {{"abcd", 2}}, 0, "AB"},
      {"only capitals digits spaces", {{"r2-d2!", 0}}, 0, "R2D2"},
      {"twelve at most", {{"abcdefghijklmnop", 0}}, 0, "ABCDEFGHIJKL"},
  };
  for (const Case& c : cases) {
    NrvNameEntry entry;
    NrvStartNameEntry(&entry, "HAWK");
    for (const auto& [text, backspaces] : c.typing) NrvTypeName(&entry, text.c_str(), backspaces);
    char name[kNrvScoreNameBytes];
    NrvFinishNameEntry(&entry, c.cancelled, "HAWK", name);
    EXPECT_STREQ(name, c.result) << c.name;
  }
}

class ScoreScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing the field first supplies the NUL, since the copy below brings four letters without
    // one.
    std::memset(aPilotEntriesList[8].szCallSign, 0, kPilotNameSize);
    std::memcpy(aPilotEntriesList[8].szCallSign, "HAWK", 4);
    // The screen takes its call sign from this global campaign state rather than from an argument,
    // so it must be set before a table is shown.
    stCampaignState.pPlayer = &aPilotEntriesList[8];
    ASSERT_TRUE(NrvScoreFilePath(path_, sizeof path_));
    // A file left by an earlier run would make the copy_file calls in the tests fail, as they do
    // not ask to overwrite.
    std::filesystem::remove(path_);
    NrvInitRoomContext(&room_, stage_.window(), stage_.renderer(), stage_.resources().c_str());
    ASSERT_EQ(NrvCreateRoomSurfaces(&room_), 0) << SDL_GetError();
  }
  void TearDown() override {
    // The surfaces go while the stage's renderer still exists; the stage itself is destroyed after
    // TearDown. The score is a global and would otherwise carry over into the next test.
    NrvFreeRoomContext(&room_);
    std::filesystem::remove(path_);
    nCurrentArcadeScore = 0;
  }
  std::string FileBytes() const { return ReadWholeFile(path_); }
  // Shows the table, runs the steps from its frames, then leaves it with Escape.
  int Show(int32_t afterRun, std::vector<Step> steps = {}) {
    // The Escape goes in last, so steps given by the caller, such as typing a name, are played
    // before the table is left.
    steps.push_back({"the table to leave", [](const Pixels&) { return true; },
                     [](const Pixels&) { PushRemakeKeyStroke(SDLK_ESCAPE); }});
    FrameScript script(std::move(steps));
    const int result = NrvDisplayGameScores(&room_, afterRun);
    EXPECT_TRUE(script.done()) << script.Describe();
    // Drops input the screen did not consume, which the next screen in the same test would
    // otherwise take as its own.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return result;
  }

  RemakeStage stage_{FullRemakeInstall()};
  RoomContext room_{};
  char path_[4096] = {};
};

TEST_F(ScoreScreen, ANewScoreIsNamedAsTypedAndTheTableWrittenWhole) {
  std::filesystem::copy_file(stage_.dir().WriteFile("scores", ScoreFile(kSix)), path_);
  // 650 lies between CHARLIE's 700 and DELTA's 600, so the entry goes in at index 3 and FOXTROT
  // drops out. Had the early "zz" survived, the name would differ from ACE.
  nCurrentArcadeScore = 650;
  // Text typed before the screen is flushed; this arrives once it shows.
  PushRemakeText("zz");
  EXPECT_EQ(Show(1, {{"the name entry", [](const Pixels&) { return true; },
                      [](const Pixels&) {
                        PushRemakeText("ace");
                        PushRemakeKeyStroke(SDLK_RETURN);
                      }}}),
            0)
      << SDL_GetError();
  auto expected = kSix;
  expected.insert(expected.begin() + 3, {"ACE", 650});
  expected.pop_back();
  EXPECT_EQ(FileBytes(), ScoreFile(expected));
  EXPECT_EQ(room_.textInput, 0);
}

TEST_F(ScoreScreen, EscapeWhileTypingKeepsTheCallSignAndALowScoreStaysOut) {
  std::filesystem::copy_file(stage_.dir().WriteFile("scores", ScoreFile(kSix)), path_);
  // One more than ALPHA, so the entry goes in first. Two Escapes follow: the first cancels the
  // typing without losing the score, the second, added by Show, leaves the table.
  nCurrentArcadeScore = 901;
  EXPECT_EQ(Show(1, {{"the name entry", [](const Pixels&) { return true; },
                      [](const Pixels&) {
                        PushRemakeText("zz");
                        PushRemakeKeyStroke(SDLK_ESCAPE);
                      }}}),
            0);
  auto expected = kSix;
  expected.insert(expected.begin(), {"HAWK", 901});
  expected.pop_back();
  EXPECT_EQ(FileBytes(), ScoreFile(expected));

  nCurrentArcadeScore = 400;  // the lowest is now 500
  // No name entry step is given here: a score that does not beat the lowest goes straight to the
  // table, and the single Escape leaves it.
  EXPECT_EQ(Show(1), 0);
  EXPECT_EQ(FileBytes(), ScoreFile(expected));
}

TEST_F(ScoreScreen, AWrongSizedFileGivesTheDefaultsAndAQuitEndsWithTwo) {
  std::filesystem::copy_file(stage_.dir().WriteFile("short", ScoreFile(kSix).substr(0, 167)), path_);
  EXPECT_EQ(Show(0), 0);
  const std::string bytes = FileBytes();
  ASSERT_EQ(bytes.size(), kNrvScoreFileBytes);
  NrvScoreEntry table[kNrvScoreEntries];
  NrvDecodeScores(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), table);
  // The seed the screen uses is not fixed here, so the exact scores are unknown. What must hold
  // for any seed is that the names come from the default list and the scores fall strictly.
  for (int k = 0; k < kNrvScoreEntries; ++k) {
    bool isDefault = false;
    for (const char* name : apszNrvDefaultScoreNames) isDefault |= std::strcmp(table[k].name, name) == 0;
    EXPECT_TRUE(isDefault) << table[k].name;
    if (k > 0) {
      EXPECT_LT(table[k].score, table[k - 1].score);
    }
  }
  PushRemakeQuit();
  // Called directly because Show would add an Escape step, and with the quit already queued that
  // step would have no table left to act on.
  EXPECT_EQ(NrvDisplayGameScores(&room_, 0), 2);
}

TEST_F(ScoreScreen, AWriteCutShortKeepsTheOldTable) {
  std::filesystem::copy_file(stage_.dir().WriteFile("scores", ScoreFile(kSix)), path_);
  nCurrentArcadeScore = 1000;
  PushRemakeKeyStroke(SDLK_RETURN);  // keeps the call sign
  int result = -9;
  // 100 bytes is less than the 168 of a full table, so the write fails partway. The screen still
  // ends with 0: a failed save does not count as a failure of the screen.
  ASSERT_TRUE(WithFileSizeLimit(100, [&] { result = Show(1); }));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(FileBytes(), ScoreFile(kSix)) << "every score of the old table is still there";
  // A write killed before its rename leaves its temporary; the table's next showing removes it.
  const std::string stale = std::string(path_) + ".d15ea5";
  std::filesystem::copy_file(stage_.dir().WriteFile("part", "SC"), stale);
  // The score is still 1,000, but with afterRun 0 it is not entered, so the file must come through
  // this showing unchanged.
  EXPECT_EQ(Show(0), 0);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_EQ(FileBytes(), ScoreFile(kSix));
}

TEST_F(ScoreScreen, ChooseEnemyMovesInItsGridConfirmsAndStarts) {
  struct Case {
    const char* name;
    // The first stroke comes before the screen, each other one from a frame it shows.
    std::vector<void (*)()> strokes;
    // 1 means the player went back, 3 that a mission was started.
    int result;
    int16_t mission;
  };
  // Choice 0 is at the top left and choice 1 below it; Right then Down reaches 3. The first Return
  // or click confirms and the second starts. In the click row the second click is at (300, 5), far
  // from panel 1, yet mission 1 starts, so its position does not change the choice.
  const Case cases[] = {
      {"Space goes back", {[] { PushRemakeKeyStroke(SDLK_SPACE); }}, 1, -1},
      {"Escape goes back", {[] { PushRemakeKeyStroke(SDLK_ESCAPE); }}, 1, -1},
      {"Return twice starts the first",
       {[] { PushRemakeKeyStroke(SDLK_RETURN); }, [] { PushRemakeKeyStroke(SDLK_RETURN); }}, 3, 0},
      {"Right then Down",
       {[] { PushRemakeKeyStroke(SDLK_RIGHT); }, [] { PushRemakeKeyStroke(SDLK_DOWN); },
        [] { PushRemakeKeyStroke(SDLK_RETURN); }, [] { PushRemakeKeyStroke(SDLK_KP_ENTER); }},
       3, 3},
      {"a click on the bottom left panel, then another",
       {[] {
          PushRemakeButton(true, 30, 150);
          PushRemakeButton(false, 30, 150);
        },
        [] {
          PushRemakeButton(true, 300, 5);
          PushRemakeButton(false, 300, 5);
        }},
       3, 1},
  };
  for (const Case& c : cases) {
    // No panel has this number, so finding it again afterwards shows that going back leaves the
    // mission alone.
    nTrainSimMission = -1;
    std::vector<Step> steps;
    // Begins at 1 because stroke 0 is pushed just before the call below. With a single stroke the
    // script has no steps and is done at once.
    for (size_t k = 1; k < c.strokes.size(); ++k) {
      steps.push_back(
          {"the panels", [](const Pixels&) { return true; }, [push = c.strokes[k]](const Pixels&) { push(); }});
    }
    FrameScript script(std::move(steps));
    c.strokes[0]();
    EXPECT_EQ(NrvChooseArcadeMission(&room_), c.result) << c.name << ": " << SDL_GetError();
    EXPECT_EQ(nTrainSimMission, c.mission) << c.name;
    EXPECT_TRUE(script.done()) << c.name << ": " << script.Describe();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
}

TEST_F(ScoreScreen, AfterConfirmingOnlyTheChosenPanelAndItsInformationShow) {
  stage_.RecordFrames();
  PushRemakeKeyStroke(SDLK_TAB);
  {
    FrameScript script({{"the panels, Tab taken", [](const Pixels&) { return true; },
                         [](const Pixels&) { PushRemakeKeyStroke(SDLK_RETURN); }},
                        {"the chosen panel", [](const Pixels&) { return true; },
                         [](const Pixels&) { PushRemakeKeyStroke(SDLK_ESCAPE); }}});
    // Escape after confirming still goes back with 1, so a confirmed choice can be left without
    // starting it.
    EXPECT_EQ(NrvChooseArcadeMission(&room_), 1);
    EXPECT_TRUE(script.done()) << script.Describe();
  }
  const auto frames = stage_.TakeFrames();
  ASSERT_FALSE(frames.empty());
  const std::vector<uint32_t>& first = frames.front();
  const std::vector<uint32_t>& last = frames.back();
  // Frames are stored row by row, 320 pixels to a row, and the coordinates are not checked.
  auto at = [](const std::vector<uint32_t>& f, int x, int y) { return f[static_cast<size_t>(y) * 320 + x]; };
  auto panelIndex = [](uint32_t colour) { return static_cast<int>(colour >> 16); };  // (index, 120, 255 - index)
  // Before: every panel; the first frame already took the Tab: choice 1 (bottom left) in its
  // starting frame 10, the others at rest (frame 12, index 122).
  EXPECT_EQ(panelIndex(at(first, 30, 150)), 120);
  EXPECT_EQ(panelIndex(at(first, 30, 50)), 122);
  EXPECT_EQ(panelIndex(at(first, 200, 150)), 122);
  EXPECT_EQ(panelIndex(at(first, 200, 50)), 122);
  // Tab chose panel 1 (bottom left); confirmed, panel 1 shows with its information at (170, 15).
  EXPECT_EQ(at(last, 200, 50), Packed3(RoomColour(12, 151)));
  EXPECT_EQ(at(last, 200, 150), Packed3(RoomColour(12, 11))) << "the other panels are gone";
  EXPECT_EQ(at(last, 30, 50), Packed3(RoomColour(12, 11)));
  // The chosen panel keeps moving, and how far it has come depends on the frames that passed.
  // Indices 110 to 121 are its frames 0 to 11; the resting 122 would fail.
  EXPECT_GE(panelIndex(at(last, 30, 150)), 110);
  EXPECT_LE(panelIndex(at(last, 30, 150)), 121);
}

}  // namespace
