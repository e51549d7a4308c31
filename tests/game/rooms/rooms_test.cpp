// The rules of the rooms worked by hand: the menu regions, who stands at the bar, the
// bartender's lists, the kill board's order, the barracks' default save name and its drip, the
// text input line, the simulator's clock, bonus and high-score table, the landing's damage
// marks and the ejection's sprites, and the intro's fixed frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

#include "game/campaign/campaign_state.h"
#include "game/campaign/game_entry.h"
#include "game/campaign/saved_games.h"
#include "fixtures/campaign_data.h"
#include "fixtures/cockpit_flight.h"
#include "fixtures/cockpit_packets.h"
#include "fixtures/editions_data.h"
#include "fixtures/file_limits.h"
#include "fixtures/frame_recorder.h"
#include "fixtures/input_events.h"
#include "fixtures/mission_builder.h"
#include "fixtures/music_data.h"
#include "fixtures/packet_builder.h"
#include "fixtures/raster_data.h"
#include "fixtures/room_data.h"
#include "fixtures/scene_stage.h"
#include "fixtures/screen.h"
#include "fixtures/temp_dir.h"
#include "game/music/music_scripts.h"
#include "game/render/frame_layer.h"
#include "game/render/modal_panel.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "game/runtime/debug_console.h"
#include "game/runtime/event_manager.h"
#include "game/rooms/barracks.h"
#include "game/rooms/landing.h"
#include "game/rooms/rec_room.h"
#include "game/rooms/room_menus.h"
#include "game/rooms/text_input.h"
#include "game/rooms/training_simulator.h"
#include "game/scenes/startup_intro.h"
#include "port/audio/audio_devices.h"
#include "port/editions/data_editions.h"
#include "port/editions/translations.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"
#include "port/tarvex_lzw.h"

namespace {

TEST(RoomMenus, TheFirstRegionInListOrderTakesAPointAndTheListEndsAtItsEndMark) {
  const MenuRegion regions[] = {{1, 10, 10, 20, 20},
                                {1, 15, 15, 30, 30},
                                {-1, 0, 0, 319, 199},
                                {1, 0, 0, 319, 199}};
  struct Case {
    int16_t x, y, region;
  };
  for (const Case& c : {Case{10, 10, 0}, Case{20, 20, 0}, Case{16, 16, 0}, Case{21, 21, 1},
                        Case{30, 30, 1}, Case{31, 30, -1}, Case{100, 100, -1}}) {
    EXPECT_EQ(FindMenuRegionAtPoint(c.x, c.y, regions), c.region) << c.x << "," << c.y;
  }
  EXPECT_EQ(FindMenuRegionAtPoint(0, 0, nullptr), -1);

  ShortRect joined;
  const ShortRect a = {10, 40, 20, 50};
  const ShortRect b = {-5, 45, 15, 60};
  UnionRectBounds(&joined, &a, &b);
  EXPECT_EQ(joined.left, -5);
  EXPECT_EQ(joined.top, 40);
  EXPECT_EQ(joined.right, 20);
  EXPECT_EQ(joined.bottom, 60);
}

TEST(RecRoom, WhoStandsAtTheBarIsReadWithinTheRosterSection) {
  // Two series of four missions, two places each.
  std::vector<uint8_t> roster(16);
  for (size_t i = 0; i < roster.size(); ++i) roster[i] = static_cast<uint8_t>(i % 8);
  roster[1] = 0xFF;  // nobody
  roster[14] = 11;   // an extra character of the second expansion
  struct Case {
    int32_t series, mission, place;
    int16_t who;
  };
  for (const Case& c : {Case{1, 0, 0, 0}, Case{1, 0, 1, -1}, Case{1, 3, 1, 7}, Case{2, 0, 0, 0},
                        Case{2, 3, 0, 11}, Case{2, 3, 1, 7},
                        // Past the section's end (series 3 of a section of two): nobody.
                        Case{3, 0, 0, -1}, Case{9, 3, 1, -1}, Case{0, 0, 0, -1}}) {
    EXPECT_EQ(ReadBarRosterEntry(roster.data(), static_cast<uint32_t>(roster.size()), c.series,
                                 c.mission, c.place),
              c.who)
        << "series " << c.series << " mission " << c.mission << " place " << c.place;
  }
  EXPECT_EQ(ReadBarRosterEntry(nullptr, 0, 1, 0, 0), -1);
}

TEST(RecRoom, TheBartenderPoursOnlyWhenTheSecondDrawIsZero) {
  int counts[13] = {};
  for (int first = 0; first < 4; ++first) {
    for (int second = 0; second < 4; ++second) ++counts[PickBartenderList(first, second)];
  }
  // Of sixteen equally likely pairs: idle 4, glass 4 + 3, pour 1, wipe 4.
  EXPECT_EQ(counts[9], 4);
  EXPECT_EQ(counts[10], 7);
  EXPECT_EQ(counts[11], 1);
  EXPECT_EQ(counts[12], 4);
  EXPECT_EQ(PickBartenderList(2, 0), 11);
  EXPECT_EQ(PickBartenderList(2, 3), 10);
}

TEST(RecRoom, TheKillBoardSortsByKillsThenFewerSortiesAndKeepsThePlayerLast) {
  PilotEntry roster[kRosterSize] = {};
  roster[2].nKills = 3;
  roster[2].nSorties = 5;
  roster[5].nKills = 3;
  roster[5].nSorties = 5;
  roster[6].nKills = 3;
  roster[6].nSorties = 4;
  roster[8].nKills = 10;  // the player
  int16_t order[kRosterSize] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  SortChalkBoardOrder(order, roster);
  // Worked through the exchanges by hand: entry 6 (3 kills in 4 sorties) first; the two of 3
  // kills in 5 sorties as the exchanges left them, 5 before 2.
  const int16_t expected[kRosterSize] = {6, 5, 2, 3, 4, 1, 0, 7, 8};
  EXPECT_TRUE(std::equal(order, order + kRosterSize, expected));
}

// The board is drawn whole before each present: every frame it shows has the title, the
// headings and the last row (the player's), so that it never flickers through a bare board.
TEST(RecRoom, EveryFrameOfTheKillBoardShowsTheWholeBoard) {
  zv_fixtures::SceneStage stage;
  zv_fixtures::ScopedFrameRecorder recorder;
  const std::function<void()> wait = [] {};
  const std::function<void()> press = [] {
    zv_fixtures::PushKey(SDL_SCANCODE_SPACE, true);
    zv_fixtures::PushKey(SDL_SCANCODE_SPACE, false);
  };
  {
    zv_fixtures::ScriptedPump pump({wait, wait, press});
    ShowChalkBoard();
  }
  const std::vector<zv_fixtures::GameFrame> frames = recorder.Take();
  // Three passes before the key and the one that sees it.
  EXPECT_EQ(frames.size(), 4u);
  for (size_t f = 0; f < frames.size(); ++f) {
    const zv_fixtures::GameFrame& frame = frames[f];
    EXPECT_GT(zv_fixtures::CountIndexInRect(frame, zv_fixtures::kKillBoardColour, 0, 0, 319, 199), 30000) << f;
    EXPECT_GT(zv_fixtures::CountIndexInRect(frame, 15, 0, 10, 319, 18), 20) << "the title, frame " << f;
    EXPECT_GT(zv_fixtures::CountIndexInRect(frame, 15, 0, 24, 319, 32), 20) << "the headings, frame " << f;
    EXPECT_GT(zv_fixtures::CountIndexInRect(frame, 15, 10, 174, 300, 182), 20) << "the last row, frame " << f;
  }
}

TEST(Barracks, TheDefaultSaveNameIsTheAwakenLabelsNameUpToItsFullStop) {
  struct Case {
    const char* label;
    const char* name;
  };
  for (const Case& c : {Case{"Awaken GAME 3.", "GAME 3"}, Case{"Save this campaign  ", ""},
                        Case{"Awaken A.B.", "A"}, Case{"Awaken SEVENTEEN CHARACTERS.", "SEVENTEEN CHARAC"},
                        Case{"Autosave", ""}, Case{nullptr, ""}}) {
    char name[kSaveNameSize];
    std::memset(name, 'x', sizeof name);
    DefaultSaveNameFromLabel(c.label, name);
    EXPECT_STREQ(name, c.name) << (c.label != nullptr ? c.label : "(none)");
  }
}

// A bunk's label takes its translated format only when that format takes the English one's
// arguments: a catalog that asks for more than the saved name is given the English label.
TEST(Barracks, ABunkLabelTakesOnlyATranslationWithTheEnglishArguments) {
  zv_fixtures::SceneStage stage;
  std::string file = zv_fixtures::AsString(zv_fixtures::EmptySaveFile());
  file.replace(0, kSaveGameSlotSize,
               zv_fixtures::AsString(zv_fixtures::SaveSlotInUse("OLD PILOT", 1, 0, 0, "OLD")));
  stage.dir().WriteFile("zv/GAMEDAT/SAVEGAME.WLD", file);
  struct Case {
    const char* translation;
    const char* label;
  };
  for (const Case& c : {Case{"Despertar a %s.", "Despertar a OLD PILOT."},
                        Case{"Despertar %s %s %n", "Awaken OLD PILOT."},
                        Case{"Despertar %d.", "Awaken OLD PILOT."}}) {
    const std::string path = stage.dir().Join("es.dat");
    const zv_fixtures::Bytes catalog = zv_fixtures::BuildTranslationCatalog(
        {{{"font0", "Awaken %s.", c.translation}}, {}, {}});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(catalog.data()), static_cast<std::streamsize>(catalog.size()));
    ASSERT_EQ(SdlLoadTranslationCatalog(path.c_str()), 1) << SDL_GetError();
    GetBunkInfo();
    EXPECT_STREQ(apszBarracksMenuLabels[0], c.label) << c.translation;
    SdlShutdownTranslations();
  }
}

// Every character 10 pixels wide but the digit 4, 50: a panel's width tells whether it names
// bunk 4.
zv_fixtures::FontGlyphs WideFourFont() {
  zv_fixtures::FontGlyphs font{};
  font.lineHeight = 3;
  font.foregroundMarker = 1;
  font.backgroundMarker = 2;
  for (int c = 1; c < 256; ++c) {
    const int width = c == '4' ? 50 : 10;
    font.widths[c] = static_cast<uint8_t>(width);
    font.glyphs[c].assign(static_cast<size_t>(3 * width), 2);
  }
  return font;
}

TEST(Barracks, AGameThatCannotBeLoadedIsNamedByItsBunkNumber) {
  zv_fixtures::ScopedInput input;
  zv_fixtures::TempDir noSaves;
  zv_fixtures::ScopedCurrentDir inside(noSaves.path());
  zv_fixtures::UseModalPanelFont(WideFourFont());
  apTextFonts[0] = apTextFonts[1];
  nEventManagerActive = 1;
  std::vector<int> widths;
  const std::function<void()> answer = [&widths] {
    if (pModalTextPanel == nullptr) return;
    widths.push_back(pModalTextPanel->x2 - pModalTextPanel->x1);
    zv_fixtures::PushKey(SDL_SCANCODE_RETURN, true);
    zv_fixtures::PushKey(SDL_SCANCODE_RETURN, false);
  };
  // The message waits for its key on the game's key-wait console.
  CreateDebugOverlayConsole(nullptr, input.window(), 60, 20);
  {
    zv_fixtures::ScriptedPump pump(std::vector<std::function<void()>>(400, answer));
    EXPECT_EQ(LoadGameFromSlot(3), 0);
  }
  DestroyGlobalDebugOverlayConsole();
  nEventManagerActive = 0;
  apTextFonts[0] = nullptr;
  ASSERT_FALSE(widths.empty());
  // "Error: Game 4 not loaded.": 24 narrow characters and the 4, and a pixel each side.
  EXPECT_EQ(widths.back(), 24 * 10 + 50 + 2);
}

// The player at the barracks' panels, one step per pump: Enter pressed for a name prompt; when a
// panel opens, the release of the key that led to it, and only many pumps later a fresh key
// (or N for a question after it).
struct PanelPlayer {
  int panels = 0;         // panels seen opening
  bool up = false;
  int pumpsUp = 0;        // pumps the first panel stood after the release
  bool pressed = false;   // the fresh key for the first panel
  bool early = false;     // the first panel closed before it
  bool entered = false;
  int pumps = 0;
  int lastWidth = 0;

  void Step() {
    ++pumps;
    const bool open = pModalTextPanel != nullptr;
    // Another panel in the place of the last one, with nothing closed in between that a pump saw.
    const int width = open ? pModalTextPanel->x2 - pModalTextPanel->x1 : 0;
    if (open && up && width != lastWidth) {
      if (panels == 1 && !pressed) early = true;
      up = false;
    }
    lastWidth = width;
    if (open && !up) {
      ++panels;
      if (panels == 1) zv_fixtures::PushKey(SDL_SCANCODE_RETURN, false);
      if (panels == 2) Press(SDL_SCANCODE_N);
    }
    if (!open && up && panels == 1 && !pressed) early = true;
    up = open;
    if (open && panels == 1 && !pressed && ++pumpsUp >= 50) {
      Press(SDL_SCANCODE_A);
      pressed = true;
    }
    if (!open && panels == 0 && !entered) {
      zv_fixtures::PushKey(SDL_SCANCODE_RETURN, true);
      entered = true;
    }
    if (pumps > 20000) Press(SDL_SCANCODE_ESCAPE);  // never stuck
  }
  static void Press(SDL_Scancode key) {
    zv_fixtures::PushKey(key, true);
    zv_fixtures::PushKey(key, false);
  }
};

// A panel that reports a failure waits for a key pressed after it appears: the release of the
// Enter or Y that led to it leaves it up. A save into the occupied bunk 1 of a read-only file,
// an empty bunk awakened and one whose data went bad.
TEST(Barracks, AFailurePanelStaysUntilAKeyPressedAfterIt) {
  zv_fixtures::SceneStage stage;
  std::string file = zv_fixtures::AsString(zv_fixtures::EmptySaveFile());
  file.replace(0, kSaveGameSlotSize, zv_fixtures::AsString(zv_fixtures::SaveSlotInUse("OLD PILOT", 1, 0, 0, "OLD")));
  stage.dir().WriteFile("zv/GAMEDAT/SAVEGAME.WLD", file);
  CreateDebugOverlayConsole(nullptr, hDIBParentWindow, 60, 20);
  bCampaignActive = 1;
  GetBunkInfo();
  struct Case {
    const char* what;
    bool readOnly;
    std::function<int()> act;
    int panels;
  };
  const Case cases[] = {
      {"Error: Game OLD PILOT not saved.", true, [] { return SaveGameWithNamePrompt(0); }, 1},
      {"Error: Game 3 not loaded.", false, [] { return LoadGameFromSlot(2); }, 1},
      {"Error: data may be bad.", false, [] { return ConfirmAwakenAfterBadData(3); }, 2},
  };
  for (const Case& c : cases) {
    const zv_fixtures::ScopedPermissionChecks checks;
    if (c.readOnly && !checks.active()) {
      ADD_FAILURE() << "root's permission override cannot be dropped here: " << c.what;
      continue;
    }
    std::unique_ptr<zv_fixtures::ScopedReadOnlyFolder> locked;
    if (c.readOnly) {
      chmod("SAVEGAME.WLD", 0444);
      locked = std::make_unique<zv_fixtures::ScopedReadOnlyFolder>(stage.gamedat());
    }
    PanelPlayer player;
    int result = -1;
    {
      zv_fixtures::ScriptedPump pump(std::vector<std::function<void()>>(30000, [&player] { player.Step(); }));
      testing::internal::CaptureStderr();
      result = c.act();
      testing::internal::GetCapturedStderr();
    }
    locked.reset();
    chmod("SAVEGAME.WLD", 0644);
    EXPECT_EQ(result, 0) << c.what;
    EXPECT_EQ(player.panels, c.panels) << c.what;
    EXPECT_FALSE(player.early) << c.what << ": closed by the release";
    EXPECT_TRUE(player.pressed) << c.what << ": closed before a key was pressed after it";
    EXPECT_EQ(pModalTextPanel, nullptr) << c.what;
  }
  static SaveGameRecord record;
  ASSERT_EQ(LoadGame(0, &record), 1);
  EXPECT_STREQ(record.szName, "OLD PILOT") << "bunk 1 still holds its pilot";
  bCampaignActive = 0;
  DestroyGlobalDebugOverlayConsole();
}

TEST(Barracks, ADropFallsInThirteenHeightsThenSplashesAndTheNextComesTwentyStepsLater) {
  InitializeBarracksAnimation();
  const BarracksAnimation& a = stBarracksAnimation;
  std::vector<int32_t> heights(61, kNoDrop);  // after each twentieth of a second, from 1
  std::vector<int16_t> splashes;
  for (int32_t twentieth = 1; twentieth <= 60; ++twentieth) {
    AnimateBarracks(twentieth * 3);
    heights[static_cast<size_t>(twentieth)] = a.nDropHeight;
    if (a.nSplashFrame != kNoSplash) splashes.push_back(a.nSplashFrame);
  }
  const std::vector<int32_t> expected = {-2, 2, 7, 13, 20, 28, 37, 47, 58, 70, 83, 97, 112};
  EXPECT_EQ(heights[19], kNoDrop);
  EXPECT_EQ(std::vector<int32_t>(heights.begin() + 20, heights.begin() + 33), expected);
  for (size_t t = 33; t < 53; ++t) EXPECT_EQ(heights[t], kNoDrop) << t;
  EXPECT_EQ(heights[53], -2) << "the next drop on the twentieth step after the splash";
  // Frames 37 to 48 are drawn, one a step; what stays after each step is the next one.
  ASSERT_EQ(splashes.size(), 11u);
  EXPECT_EQ(splashes.front(), 38);
  EXPECT_EQ(splashes.back(), 48);
}

TEST(Barracks, AnOccupiedBunksLightDimsFromItsBrightestAndRestartsEachPeriod) {
  InitializeBarracksAnimation();
  BunkState& bunk = stBarracksAnimation.aBunks[0];
  bunk.bOccupied = 1;
  bunk.nPhase = 0;
  bunk.nPeriod = 13;
  bunk.nLastStep = 0;
  std::vector<int16_t> phases;
  for (int32_t step = 1; step <= 27; ++step) {
    AnimateBarracks(step * 12);
    phases.push_back(bunk.nPhase);
  }
  // Steps 1-12 count up, step 13 (a multiple of the period) restarts, then again up to 26.
  EXPECT_EQ(phases[11], 12);
  EXPECT_EQ(phases[12], 0);
  EXPECT_EQ(phases[24], 12);
  EXPECT_EQ(phases[25], 0);
  AnimateBarracks(27 * 12);  // the same step again: unchanged
  EXPECT_EQ(bunk.nPhase, phases[26]);
}

TEST(TextInput, WhatAKeyAddsByMode) {
  struct Case {
    int32_t key;
    int32_t length;
    int16_t mode;
    bool shift;
    char added;
  };
  for (const Case& c : {Case{'A', 0, kTextInputUpperCase, false, 'A'},
                        Case{'a', 0, kTextInputUpperCase, false, 'A'},
                        Case{'A', 0, kTextInputMixedCase, false, 'a'},
                        Case{'a', 3, kTextInputMixedCase, true, 'A'},
                        Case{'7', 0, kTextInputMixedCase, false, '7'},
                        Case{' ', 0, kTextInputUpperCase, false, 0},  // no leading blank
                        Case{' ', 2, kTextInputUpperCase, false, ' '},
                        Case{'-', 2, kTextInputUpperCase, false, 0},
                        Case{'A', 0, kTextInputDigits, false, 0},
                        Case{'5', 0, kTextInputDigits, false, '5'},
                        Case{' ', 2, kTextInputDigits, false, 0}}) {
    EXPECT_EQ(TextInputCharacter(c.key, c.length, c.mode, c.shift), c.added)
        << "key " << c.key << " mode " << c.mode;
  }
}

// Key events as the player types them, pushed in one pump.
struct TypedKey {
  SDL_Scancode code;
  bool pressed;
};
using KeyBatch = std::vector<TypedKey>;

// Letters a-z, "<" Backspace, "." Enter and "^" a tap of Shift around the next key.
KeyBatch Typed(const std::string& keys) {
  KeyBatch batch;
  bool shifted = false;
  for (char c : keys) {
    if (c == '^') {
      shifted = true;
      continue;
    }
    const SDL_Scancode code = c == '<'   ? SDL_SCANCODE_BACKSPACE
                              : c == '.' ? SDL_SCANCODE_RETURN
                                         : static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a'));
    if (shifted) batch.push_back({SDL_SCANCODE_LSHIFT, true});
    batch.push_back({code, true});
    batch.push_back({code, false});
    if (shifted) batch.push_back({SDL_SCANCODE_LSHIFT, false});
    shifted = false;
  }
  return batch;
}

// Runs the reader with one batch a pump; a reader that lost its Enter gets Escapes later on and
// at last finds the window gone, so that it ends either way.
template <typename Reader>
void TypeInto(const std::vector<KeyBatch>& batches, Reader read) {
  std::vector<std::function<void()>> steps;
  for (const KeyBatch& batch : batches) {
    steps.push_back([batch] {
      for (const TypedKey& k : batch) zv_fixtures::PushKey(k.code, k.pressed);
    });
  }
  steps.resize(steps.size() + 50, [] {});
  steps.resize(steps.size() + 200, [] {
    zv_fixtures::PushKey(SDL_SCANCODE_ESCAPE, true);
    zv_fixtures::PushKey(SDL_SCANCODE_ESCAPE, false);
  });
  steps.push_back([] { bMainWindowAlive = 0; });  // as a closed window leaves it, short of the exit
  zv_fixtures::ScriptedPump pump(steps);
  read();
  bMainWindowAlive = 1;
}

// What a text field takes from keys as the player types them: each batch of key events arrives
// in one pump, one batch a pump. Every key is kept in order, however fast, with Shift as it was
// when the key went down; function keys type nothing.
TEST(TextInput, EveryTypedKeyIsKept) {
  zv_fixtures::SceneStage stage;
  const auto key = [](SDL_Scancode code) { return KeyBatch{{code, true}, {code, false}}; };
  struct Case {
    const char* what;
    std::vector<KeyBatch> batches;
    int16_t mode;
    const char* text;
  };
  const Case cases[] = {
      {"eight letters in one pump", {Typed("abcdefgh.")}, kTextInputMixedCase, "abcdefgh"},
      {"a quick Shift+Q", {Typed("^quillon.")}, kTextInputMixedCase, "Quillon"},
      {"Shift held over two pumps",
       {{{SDL_SCANCODE_RSHIFT, true}}, Typed("ab"), {{SDL_SCANCODE_RSHIFT, false}}, Typed("c.")},
       kTextInputMixedCase, "ABc"},
      {"Backspace among fast keys", {Typed("abc<d.")}, kTextInputUpperCase, "ABD"},
      {"function keys, one a pump",
       {Typed("a"), key(SDL_SCANCODE_F1), key(SDL_SCANCODE_F5), key(SDL_SCANCODE_F11), key(SDL_SCANCODE_F12),
        Typed("b"), Typed(".")},
       kTextInputMixedCase, "ab"},
  };
  for (const Case& c : cases) {
    TextContext context = stDefaultTxtContext;
    char workspace[80] = {};
    SetTextContextBuffer(&context, workspace, sizeof workspace);
    context.pViewport = &stScreenView;
    InitializeTextContextFromFont(&context, 0, 15, 0);
    context.nCursorX = 20;
    context.nCursorY = 100;
    char text[16] = {};
    int accepted = 0;
    TypeInto(c.batches, [&] { accepted = ReadTextInput(text, 13, c.mode); });
    EXPECT_EQ(accepted, 1) << c.what;
    EXPECT_STREQ(text, c.text) << c.what;
    pCurTextContext = nullptr;
  }
}

// A new pilot's surname and call sign typed in one go: the keys after the surname's Enter go to
// the call sign.
TEST(TextInput, TheSimulatorsTwoLinesTakeOneRunOfKeys) {
  zv_fixtures::SceneStage stage;
  PilotEntry& player = aPilotEntriesList[kPlayerRosterEntry];
  TypeInto({Typed("<<<<<^rowan.<<<<<<<<^kite.")}, [] { EnterPilotNameAndCallsign(); });
  EXPECT_STREQ(player.szName, "Rowan");
  EXPECT_STREQ(player.szCallSign, "Kite");
}

TEST(TrainingSimulator, TheClockAndTheWaveBonus) {
  ResetTrainingSimulator();
  nArcadeWave = 0;
  FigureArcadeTime();
  EXPECT_EQ(nArcadeTimeRemaining, 2400);
  nArcadeWave = 3;
  FigureArcadeTime();
  EXPECT_EQ(nArcadeTimeRemaining, 3600);

  nArcadeWave = 2;
  nTrainSimMission = 1;
  nArcadeTimeRemaining = 1000;
  GetArcadeBonus();
  EXPECT_EQ(nArcadeWaveBonusValue, (2 * 500 + 50 + 1000 * 2) * 2 + 1000);  // 7100
  // The bonus takes the time left when the wave is cleared, and the clock is reset after it.
  ComputeArcadeWaveBonus();
  EXPECT_EQ(nArcadeWaveBonusValue, 7100);
  EXPECT_EQ(nArcadeTimeRemaining, 3200);
  ResetTrainingSimulator();
}

void SetTable(std::initializer_list<HighScoreEntry> rows) {
  std::copy(rows.begin(), rows.end(), aHighScoreEntriesArray);
}

TEST(TrainingSimulator, InsertingReplacesAListedScoreOrTheLastRowAndNeverSwapsEqualScores) {
  SetTable({{9, 500}, {10, 400}, {11, 300}, {12, 200}, {13, 100}, {8, 50}});
  EXPECT_EQ(InsertTrainSimHighScore(10, 150), 3) << "a listed name's score is replaced, even lower";
  EXPECT_EQ(aHighScoreEntriesArray[1].cName, 11);
  EXPECT_EQ(aHighScoreEntriesArray[2].cName, 12);
  EXPECT_EQ(aHighScoreEntriesArray[4].cName, 13);

  SetTable({{9, 500}, {10, 400}, {11, 300}, {12, 200}, {13, 100}, {8, 50}});
  EXPECT_EQ(InsertTrainSimHighScore(0, 10), 5) << "a new name takes the last row";
  for (const HighScoreEntry& row : aHighScoreEntriesArray) EXPECT_NE(row.cName, 8);

  SetTable({{9, 500}, {10, 400}, {11, 300}, {12, 200}, {13, 100}, {8, 50}});
  EXPECT_EQ(InsertTrainSimHighScore(14, 300), 3) << "an equal score stays below";
  EXPECT_EQ(aHighScoreEntriesArray[2].cName, 11);
  EXPECT_EQ(aHighScoreEntriesArray[4].cName, 12);
  EXPECT_EQ(aHighScoreEntriesArray[5].cName, 13);
  ResetTrainingSimulator();
}

TEST(TrainingSimulator, ReseedingListsDistinctRivalsFallingAboveThePlayersEmptyScore) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::srand(seed);
    InitializeTrainSimHighScores();
    std::set<int> names;
    for (int row = 0; row < kHighScoreRows - 1; ++row) {
      const HighScoreEntry& r = aHighScoreEntriesArray[row];
      EXPECT_NE(r.cName, kHighScorePlayer);
      EXPECT_GE(r.cName, 0);
      EXPECT_LE(r.cName, kHighScoreLastName);
      names.insert(r.cName);
      EXPECT_GE(r.nScore, 2000);
      EXPECT_LE(r.nScore, 11900);
      if (row > 0) {
        EXPECT_LT(r.nScore, aHighScoreEntriesArray[row - 1].nScore);
      }
    }
    EXPECT_EQ(names.size(), 5u) << "seed " << seed;
    EXPECT_EQ(aHighScoreEntriesArray[5].cName, kHighScorePlayer);
    EXPECT_EQ(aHighScoreEntriesArray[5].nScore, 0);
  }
  ResetTrainingSimulator();
}

TEST(TrainingSimulator, ADeadWingmanKeepsHisScoreWhileTheOthersGainAtLeastFifty) {
  InitCampaignState();
  stCampaignState.anWingmanDeaths[3] = 6;
  std::srand(7);
  for (int step = 0; step < 40; ++step) {
    SetTable({{9, 9000}, {3, 8000}, {10, 7000}, {11, 6000}, {12, 5000}, {8, 4000}});
    const HighScoreEntry before[kHighScoreRows] = {
        {9, 9000}, {3, 8000}, {10, 7000}, {11, 6000}, {12, 5000}, {8, 4000}};
    AddRandomTrainSimHighScores();
    for (const HighScoreEntry& row : aHighScoreEntriesArray) {
      if (row.cName == 3) {
        EXPECT_EQ(row.nScore, 8000);
      }
      for (const HighScoreEntry& old : before) {
        if (old.cName == row.cName && old.cName != 3 && row.nScore != old.nScore) {
          EXPECT_GE(row.nScore, old.nScore + 50) << "name " << int{row.cName};
        }
      }
    }
  }
  InitCampaignState();
  ResetTrainingSimulator();
}

TEST(Landing, DamageMarksAreDistinctAndHeavyDamageSharesTheCanopyList) {
  struct Case {
    int level;
    int16_t marks;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 8}, Case{2, 16}, Case{3, 24}}) {
    EXPECT_EQ(anLandingDamageDetailCounts[c.level], c.marks);
    std::srand(static_cast<unsigned>(c.level + 1));
    int8_t slots[24];
    std::fill(std::begin(slots), std::end(slots), static_cast<int8_t>(-1));
    ChooseLandingDamageMarks(c.marks, slots);
    const std::set<int8_t> distinct(slots, slots + c.marks);
    EXPECT_EQ(distinct.size(), static_cast<size_t>(c.marks));
    for (int8_t s : distinct) {
      EXPECT_GE(s, 0);
      EXPECT_LE(s, 31);
    }
  }
  EXPECT_EQ(apLandingCanopyFrames[2], apLandingCanopyFrames[3]);
  EXPECT_NE(apLandingCanopyFrames[0], apLandingCanopyFrames[2]);
  int light = 0;
  while (apLandingCanopyFrames[0][light] != kCanopyListEnd) ++light;
  EXPECT_EQ(light, 21);
}

TEST(Landing, TheEjectionsSecondarySpriteIsDrawnOnSteps2And4Only) {
  for (int32_t step = 0; step < 10; ++step) {
    const int16_t expected = step == 2 ? 2 : step == 4 ? 4 : -1;
    EXPECT_EQ(EjectionSecondaryFrame(step), expected) << "step " << step;
  }
}

// The sections of a packet file, in order (stored as they load).
std::vector<zv_fixtures::Bytes> SectionsOf(const zv_fixtures::Bytes& file) {
  std::vector<zv_fixtures::Bytes> sections;
  for (uint32_t i = 0;; ++i) {
    uint8_t* copy = nullptr;
    uint32_t size = 0;
    if (!SdlExtractTarvexPacketSection(file.data(), file.size(), i, &copy, &size)) break;
    sections.emplace_back(copy, copy + size);
    std::free(copy);
  }
  return sections;
}

// Nothing draws from the view templates, section 8 of the cockpit's shared file: without them
// the ejection plays to its end and names what it could not load, where the game ended with
// the report of too little memory.
TEST(LandingDeathTest, AnEjectionGoesOnWithoutTheViewTemplates) {
  zv_fixtures::CockpitFlight flight(zv_fixtures::PatrolMission());
  ASSERT_EQ(flight.SetUp(5, 0), 0);
  std::vector<zv_fixtures::PacketSection> sections;
  for (const zv_fixtures::Bytes& section : SectionsOf(zv_fixtures::BuildCockpitCommonFile())) {
    sections.push_back(zv_fixtures::StoredSection(section));
  }
  ASSERT_EQ(sections.size(), 9u);
  sections.pop_back();
  std::ofstream("COCKPIT.000", std::ios::binary | std::ios::trunc)
      << zv_fixtures::AsString(zv_fixtures::BuildPacketFile(sections));
  EXPECT_EXIT(
      {
        SdlStartEventPump();  // the window is there
        ejection_sequence();
        std::fprintf(stderr, "the ejection ended\n");
        std::fflush(nullptr);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0),
      "Cannot load section 8 of COCKPIT\\.000: the file has only 8 sections\\. The ejection goes on "
      "without its view templates\\.\n.*the ejection ended");
}

// The startup intro played on the stage's DOS installation (its performers' heights tell their
// frames), frame by frame: each frame as it was shown, with the highest music position seen by
// then. Positions, frames and steps below are worked from the intro's rules.
class StartupIntroPlay : public ::testing::Test {
 protected:
  enum class Phase { kOther, kTuning, kCue, kSweep, kLogo, kFireworks };
  struct Shown {
    zv_fixtures::GameFrame frame;
    int32_t position;
    int phase;  // a Phase
  };
  using Performers = std::array<int, 4>;  // the frames of performers 6, 7, 8 and the conductor

  void SetUp() override { SdlResetDataEditions(); }
  void TearDown() override {
    SdlShutdownTarvexFxAudio();
    SdlResetDataEditions();
  }

  std::vector<Shown> Play() {
    std::vector<Shown> shown;
    {
      zv_fixtures::ScopedFrameRecorder recorder;
      int32_t highest = -1;
      static std::function<void()> watch;
      watch = [&] {
        highest = std::max(highest, SdlGetTarvexFxMusicSequencePosition());
        for (zv_fixtures::GameFrame& f : recorder.Take()) shown.push_back({std::move(f), highest, 0});
      };
      pCurrentEventManagerPump = [] { watch(); };
      SdlPlayDosStartupIntro();
      pCurrentEventManagerPump = nullptr;
      watch();
      watch = nullptr;
    }
    for (Shown& s : shown) s.phase = static_cast<int>(PhaseOf(s.frame));
    return shown;
  }

  static uint8_t At(const zv_fixtures::GameFrame& f, int x, int y) { return zv_fixtures::FrameAt(f, x, 24 + y); }
  static bool Shows(const zv_fixtures::GameFrame& f, int performer, int x, int y) {
    const int colour = At(f, x, y) - zv_fixtures::kIntroPerformerColour - 2 * performer;
    return colour == 0 || colour == 1;
  }
  // The lowest picture row of the performer's colours in column x, -1 for none.
  static int LowestRow(const zv_fixtures::GameFrame& f, int performer, int x) {
    for (int y = 127; y >= 0; --y) {
      if (Shows(f, performer, x, y)) return y;
    }
    return -1;
  }
  // The frame the performer shows standing at its place (x, y), from its height.
  static int FrameAtPlace(const zv_fixtures::GameFrame& f, int performer, int x, int y) {
    int height = 0;
    while (y - 1 - height >= 0 && Shows(f, performer, x, y - 1 - height)) ++height;
    return height - 4;
  }
  static Performers Seen(const zv_fixtures::GameFrame& f) {
    return {FrameAtPlace(f, 6, 58, 110), FrameAtPlace(f, 7, 186, 110), FrameAtPlace(f, 8, 278, 110),
            FrameAtPlace(f, 9, 158, 74)};
  }
  static Performers Tuning(int step) {
    static const char* const kFrames[4] = {"aabbcdbbbeaaaaaaeeaaaaaaaaaabaaa", "abbbaacccdeeaaeeddaaaaaaaaaadacc",
                                           "aaaaaaaaabbbccbbbbccddddddccaaaa", "abccdefgghiijjiihhkkllmmllkkhnnn"};
    Performers p;
    for (int i = 0; i < 4; ++i) p[static_cast<size_t>(i)] = kFrames[i][step] - 'a';
    return p;
  }
  static int Count(const zv_fixtures::GameFrame& f, uint8_t colour) {
    return zv_fixtures::CountIndexInRect(f, colour, 0, 24, 319, 151);
  }
  static Phase PhaseOf(const zv_fixtures::GameFrame& f) {
    if (At(f, 5, 5) != zv_fixtures::kIntroStageColour) return Phase::kOther;
    std::array<int, 256> counts{};
    for (size_t i = 24 * 320; i < 152 * 320; ++i) ++counts[f[i]];
    int performers = 0;
    for (int c = 0; c < 20; ++c) performers += counts[zv_fixtures::kIntroPerformerColour + c];
    if (counts[kLogo] > 0) return counts[kPlanet] > 0 ? Phase::kLogo : Phase::kFireworks;
    if (performers > 0 && LowestRow(f, 9, 158) == 73) {
      return FrameAtPlace(f, 9, 158, 74) >= 14 ? Phase::kCue : Phase::kTuning;
    }
    return Phase::kSweep;
  }
  // The phases in order with their frame counts.
  static std::vector<std::pair<Phase, int>> Phases(const std::vector<Shown>& shown) {
    std::vector<std::pair<Phase, int>> runs;
    for (const Shown& s : shown) {
      const auto phase = static_cast<Phase>(s.phase);
      if (phase == Phase::kOther) continue;
      if (runs.empty() || runs.back().first != phase) runs.emplace_back(phase, 0);
      ++runs.back().second;
    }
    return runs;
  }
  static std::vector<const Shown*> Of(const std::vector<Shown>& shown, Phase phase) {
    std::vector<const Shown*> frames;
    for (const Shown& s : shown) {
      if (static_cast<Phase>(s.phase) == phase) frames.push_back(&s);
    }
    return frames;
  }

  // The synchronised tuning's first steps: step 0, then from 0 one up a frame to 31, 31 twice,
  // one down a frame to the next low mark, the mark twice, up again, and so on.
  static std::vector<int> SynchronisedSteps(const std::vector<int>& lows, size_t count) {
    std::vector<int> steps = {0};
    int s = 0;
    bool up = true;
    size_t bounce = 0;
    while (steps.size() < count) {
      steps.push_back(s);
      if (up && s == 31) {
        up = false;
      } else if (up) {
        ++s;
      } else if (s == lows.at(bounce)) {
        up = true;
        ++bounce;
      } else {
        --s;
      }
    }
    return steps;
  }

  static constexpr uint8_t kLogo = 95;
  static constexpr uint8_t kPlanet = 150;
  static constexpr uint8_t kBurst = 100;
  zv_fixtures::SceneStage stage_;
};

// Without music: 1 + 32 + 20 + 20 tuning frames (step 0, then 0-31, 31-12, 12-31), the 20 cue
// frames, 17 sweeping the players away (J = 1, 2, 3, 4, 6, 8, 11, ...), the logo's 41 frames
// from K 5000 to 1000, and the fireworks: launched for 11 frames, the last one (into record 2
// at j = 10) gone after j = 17, then the finale's 8 frames of all thirty bursts.
TEST_F(StartupIntroPlay, WithoutMusicItShowsItsFixedFrames) {
  nMusicPlaybackMode = 0;
  nCurrentMusicTrack = 7;
  const std::vector<Shown> shown = Play();
  using P = Phase;
  const std::vector<std::pair<Phase, int>> expected = {
      {P::kTuning, 73}, {P::kCue, 20}, {P::kSweep, 17}, {P::kLogo, 41}, {P::kFireworks, 26}};
  ASSERT_EQ(Phases(shown), expected);
  EXPECT_EQ(nCurrentMusicTrack, 7);
  EXPECT_EQ(g_nSdlDosIntroFrames, 73 + 20 + 17 + 41 + 26);

  const std::vector<const Shown*> tuning = Of(shown, P::kTuning);
  std::vector<int> steps = {0};
  for (int s = 0; s <= 31; ++s) steps.push_back(s);
  for (int s = 31; s >= 12; --s) steps.push_back(s);
  for (int s = 12; s <= 31; ++s) steps.push_back(s);
  for (size_t i = 0; i < tuning.size(); ++i) EXPECT_EQ(Seen(tuning[i]->frame), Tuning(steps[i])) << "tuning frame " << i;

  const std::vector<const Shown*> cue = Of(shown, P::kCue);
  const char* conductor = "opoqopoqopoqopoqqrst";
  for (size_t i = 0; i < cue.size(); ++i) {
    EXPECT_EQ(Seen(cue[i]->frame), (Performers{0, 2, 0, conductor[i] - 'a'})) << "cue step " << i;
  }

  // The conductor stands on row 74 + 4J, scaled 256 + 16J from its hot spot: its last row one
  // above, give or take the scaling's rounding.
  const std::vector<const Shown*> sweep = Of(shown, P::kSweep);
  const int sweeps[] = {1, 2, 3, 4, 6, 8, 11};
  for (size_t i = 0; i < std::size(sweeps); ++i) {
    const int lowest = LowestRow(sweep[i]->frame, 9, 158);
    EXPECT_LE(lowest, 74 + 4 * sweeps[i] - 1) << "J " << sweeps[i];
    EXPECT_GE(lowest, 74 + 4 * sweeps[i] - 3) << "J " << sweeps[i];
  }
  EXPECT_EQ(LowestRow(sweep.back()->frame, 9, 158), -1) << "J 117: gone below";

  // The logo's middle piece at (162, L), scale 256000 / K; the planet at (160, 120000 / K),
  // drawn after the logo unless the logo's bottom L + 34M / 256 lies above the planet's row.
  const std::vector<const Shown*> logo = Of(shown, P::kLogo);
  int row = 59;
  for (int k = 5000, i = 0; k >= 1000; k -= 100, ++i) {
    row += k > 3000 ? -2 : 2;
    const int m = 256000 / k;
    const int n = 120000 / k;
    const bool planetOver = !(row + (34 * m) / 256 < n) && row >= n - 20 && row <= n + 19;
    EXPECT_EQ(At(logo[static_cast<size_t>(i)]->frame, 164, row), planetOver ? kPlanet : kLogo) << "K " << k;
  }
  EXPECT_EQ(row, 61);

  // At most five bursts while launching; all thirty in the finale.
  const std::vector<const Shown*> fireworks = Of(shown, P::kFireworks);
  for (size_t i = 0; i < fireworks.size(); ++i) {
    const int bursts = Count(fireworks[i]->frame, kBurst);
    if (i < 18) {
      EXPECT_LE(bursts, 5 * 36) << "fireworks frame " << i;
    } else {
      EXPECT_GT(bursts, 5 * 36) << "finale frame " << i;
    }
    EXPECT_GT(zv_fixtures::CountIndexInRect(fireworks[i]->frame, kLogo, 0, 24 + 61, 319, 24 + 61), 150) << "the logo on row 61";
  }
}

// With the DOS music, the intro follows the markers of track 19 (the fixtures' song gives 1, 2,
// 3 and 5 half a second apart): the orchestra tunes, up to 31 and down to a low mark of 9 or
// more and up again, for as long as the position is 0; the cue's last step waits for marker 2,
// the sweep follows it, the fireworks wait for marker 3 and are launched until the position is
// above 4; then the finale. The music is stopped at the end and the track put back.
TEST_F(StartupIntroPlay, WithMusicItFollowsTheMarkersOfItsTrack) {
  // Marker 1 two seconds in, for a tuning long enough to turn at its low mark.
  std::ofstream("MUSIC.MID", std::ios::binary | std::ios::trunc)
      << zv_fixtures::AsString(zv_fixtures::BuildMusicArchive({{19, zv_fixtures::BuildIntroSong(96, 4 * 96)}}));
  // The low marks 9 + rand() mod 14 of the seeded generator, the first one 9 itself. The tuning
  // bounces until marker 1 comes, so a busy machine sees more bounces: draw enough for any of them.
  unsigned seed = 1;
  for (;; ++seed) {
    std::srand(seed);
    if (std::rand() % 14 == 0) break;
  }
  std::srand(seed);
  std::vector<int> lows;
  for (int i = 0; i < 1000; ++i) lows.push_back(9 + std::rand() % 14);
  std::srand(seed);
  SdlSetMusicDevice(kSdlAudioDeviceDefault);
  SdlSetSoundDevice(kSdlAudioDeviceDefault);
  // The frame recorder below adds the dummy driver's variable to the environment; it goes there
  // before the audio thread starts, since adding it may move the environment from under that
  // thread's getenv.
  setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
  testing::internal::CaptureStderr();
  ASSERT_EQ(SdlInitializeTarvexFxAudio(1), 1);
  testing::internal::GetCapturedStderr();
  nMusicPlaybackMode = 4;
  nCurrentMusicTrack = 7;
  const std::vector<Shown> shown = Play();
  EXPECT_EQ(nCurrentMusicTrack, 7);
  EXPECT_EQ(SdlGetTarvexFxMusicSequencePosition(), -1) << "the music is stopped";
  nMusicPlaybackMode = 0;

  const std::vector<std::pair<Phase, int>> phases = Phases(shown);
  ASSERT_EQ(phases.size(), 5u);
  const Phase order[] = {Phase::kTuning, Phase::kCue, Phase::kSweep, Phase::kLogo, Phase::kFireworks};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(phases[i].first, order[i]) << i;
  EXPECT_GE(phases[0].second, 2);
  EXPECT_EQ(phases[1].second, 21) << "the cue with its last step";
  EXPECT_EQ(phases[2].second, 17);
  EXPECT_EQ(phases[3].second, 41);

  const std::vector<const Shown*> tuning = Of(shown, Phase::kTuning);
  const std::vector<int> steps = SynchronisedSteps(lows, tuning.size());
  for (size_t i = 0; i < tuning.size(); ++i) {
    EXPECT_EQ(Seen(tuning[i]->frame), Tuning(steps[i])) << "tuning frame " << i << " of " << tuning.size();
    if (i + 1 < tuning.size()) {
      EXPECT_EQ(tuning[i]->position, 0) << "tuning frame " << i;
    }
  }
  const std::vector<const Shown*> cue = Of(shown, Phase::kCue);
  EXPECT_GE(cue.front()->position, 1) << "the cue waits for marker 1";
  EXPECT_EQ(Seen(cue.back()->frame)[3], 'r' - 'a') << "cue step 20";
  EXPECT_GE(cue.back()->position, 2) << "cue step 20 waits for marker 2";
  EXPECT_GE(Of(shown, Phase::kSweep).front()->position, 2);
  const std::vector<const Shown*> fireworks = Of(shown, Phase::kFireworks);
  EXPECT_GE(fireworks.front()->position, 3) << "the fireworks wait for marker 3";
  const auto finale = std::find_if(fireworks.begin(), fireworks.end(),
                                   [](const Shown* f) { return Count(f->frame, kBurst) > 5 * 36; });
  ASSERT_NE(finale, fireworks.end());
  EXPECT_GE((*finale)->position, 5) << "launching goes on while the position is 4 or below";
  EXPECT_EQ(fireworks.end() - finale, 8) << "the finale's eight frames";
}

TEST(StartupIntro, WithoutMusicTheTuningRunsItsFixedSteps) {
  std::vector<int32_t> steps;
  for (int32_t i = 0; SdlDosIntroFixedTuningStep(i) >= 0; ++i) steps.push_back(SdlDosIntroFixedTuningStep(i));
  ASSERT_EQ(steps.size(), 72u);  // with the first frame of step 0: 1 + 32 + 20 + 20
  EXPECT_EQ(steps[31], 31);
  EXPECT_EQ(steps[32], 31);
  EXPECT_EQ(steps[51], 12);
  EXPECT_EQ(steps[52], 12);
  EXPECT_EQ(steps[71], 31);
  const int32_t held[kDosIntroActorCount] = {11, 7, 2, 0, 0, 2, 0, 2, 0, 16};
  for (int a = 0; a < kDosIntroActorCount; ++a) EXPECT_EQ(SdlDosIntroHeldFrame(a), held[a]) << a;
}

}  // namespace
