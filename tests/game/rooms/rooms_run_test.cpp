// The player's path through the rooms in the real program, on the synthetic installation with
// its default switches, driven by scripted keys: a new campaign with its staged simulator
// flight and name entry, the bar, the barracks saving and loading, an ejection and the next
// step; a mission flown to a landing (clearance asked through the communication menu, the
// carrier approach, the deck, the debriefing, scoring and the next step); a campaign ended by its
// last landing, with the victory picture and "The End"; a death with the player's funeral and the
// title after it; the simulator from the bar. The frames of each room
// are written as PNG artefacts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/campaign_data.h"
#include "fixtures/installation.h"
#include "fixtures/key_script.h"
#include "fixtures/room_data.h"
#include "fixtures/scene_data.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/campaign/saved_games.h"
#include "game/render/palette_colours.h"

namespace {

using zv_fixtures::KeyStep;
using zv_fixtures::SavedFrame;

int64_t Pixels(const SavedFrame& f) { return int64_t{f.width} * f.height; }

bool Shows(const SavedFrame& f, uint8_t colour, int percent) {
  return f.CountIndexEitherDepth(colour) * 100 > Pixels(f) * percent;
}

struct Player {
  explicit Player(const std::vector<zv_fixtures::SeriesSpec>& series = zv_fixtures::FixtureCampaignSeries())
      : root(zv_fixtures::WriteFlyingInstallation(dir, "zv", zv_fixtures::PatrolAndSimulatorSeries(),
                                                  {0, 1, 2, 8, 29}, series)) {}
  zv_fixtures::ScriptedRun Play(const std::vector<std::string>& arguments,
                                const std::vector<KeyStep>& steps, int seconds = 360) {
    return zv_fixtures::RunProgramWithKeys(root, arguments,
                                           {{"HOME", home.path()},
                                            {"XDG_DATA_HOME", home.Join("data")},
                                            {"XDG_CONFIG_HOME", home.Join("config")}},
                                           steps, nullptr, std::chrono::seconds(seconds));
  }
  zv_fixtures::TempDir dir;
  zv_fixtures::TempDir home;
  std::string root;
};

// A campaign flight seen from the front cockpit of the patrol's ship type 1 (cockpit 1).
bool ShowsTheSpaceView(const SavedFrame& f) { return zv_fixtures::ShowsTheCockpitView(f, 1); }
// The simulator's flights through its own cockpit, 4.
bool ShowsTheSimulatorFlight(const SavedFrame& f) { return zv_fixtures::ShowsTheCockpitView(f, 4); }
// The simulator's screens over its cockpit's picture (its window black).
bool ShowsTheSimulatorCockpit(const SavedFrame& f) { return Shows(f, zv_fixtures::kSimulatorCockpitColour, 20); }
// The caption of the intro font (the simulator's "Get Ready" and "Game Over").
bool ShowsACaption(const SavedFrame& f) { return f.CountIndex(zv_fixtures::kCaptionColour) > 300; }
// A message or question panel of the given width (blue, with its text below row 45) centred on
// row 43 of the screen.
bool ShowsAPanel(const SavedFrame& f, int least, int most) {
  const int span = f.GameRowSpan(37, 43);
  return span >= least && span <= most;
}
// Text in the simulator panel's rows first to last.
bool PanelText(const SavedFrame& f, int first, int last) {
  return f.CountIndexInGameRect(168, 50, first, 270, last) > 40;
}
// The high-score table: the simulator's cockpit with its sixth row of names.
bool ShowsTheTable(const SavedFrame& f) {
  return ShowsTheSimulatorCockpit(f) && PanelText(f, 96, 103);
}
bool InRoom(const SavedFrame& f, uint8_t colour) { return Shows(f, colour, 30) && f.GameRowSpan(37, 43) == 0; }

std::vector<std::string> Repeat(const std::string& key, int count, std::vector<std::string> then = {}) {
  std::vector<std::string> keys(static_cast<size_t>(count), key);
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

const KeyStep kSkipTheIntro = {"the intro", [](const SavedFrame& f) { return Shows(f, zv_fixtures::kIntroStageColour, 20); },
                               {"Space"}, ""};
const KeyStep kSkipTheOpening = {"the opening", [](const SavedFrame& f) { return f.CountIndex(zv_fixtures::kCaptionColour) > 400; },
                                 {"Escape"}, ""};
const KeyStep kNewCampaign = {"the title menu", [](const SavedFrame& f) { return f.CountIndex(zv_fixtures::kMenuColour) > 20000; },
                              {"S"}, ""};

std::vector<KeyStep> Joined(std::vector<KeyStep> first, const std::vector<KeyStep>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// A new campaign whose pilot keeps the names offered: the staged simulator flight, the surname's
// and call sign's lines and the closing table, which leads to the bar.
std::vector<KeyStep> ANewPilot() {
  return {
      kSkipTheIntro,
      kSkipTheOpening,
      kNewCampaign,
      {"the staged flight's captions", ShowsACaption, {}, ""},
      {"the surname's line", [](const SavedFrame& f) { return PanelText(f, 72, 81); }, {"Return"}, ""},
      {"the call sign's line", [](const SavedFrame& f) { return PanelText(f, 82, 92); }, {"Return"}, ""},
      {"the closing table", ShowsTheTable, {"Space"}, ""},
  };
}

// A new pilot, the bar's door to the barracks, the barracks' hangar door and the briefing left
// with Escape: the first mission's flight, where the keys are pressed.
std::vector<KeyStep> ANewCampaignToItsFirstFlight(const std::vector<std::string>& flightKeys) {
  return Joined(ANewPilot(), {
      {"the bar", [](const SavedFrame& f) { return InRoom(f, zv_fixtures::kBarColour); },
       Repeat("Up", 4, Repeat("Right", 16, {"Return"})), ""},
      {"the barracks", [](const SavedFrame& f) { return InRoom(f, zv_fixtures::kBarracksColour); },
       Repeat("Right", 17, Repeat("Up", 3, {"Return"})), ""},
      {"the briefing room", [](const SavedFrame& f) { return f.CountIndex(zv_fixtures::kBriefingRoomColour) > 40000; },
       {"Escape"}, ""},
      {"the flight", ShowsTheSpaceView, flightKeys, ""},
  });
}

// The autosave slot of the saved-game file in the installation, unpacked: false when the file is
// not whole.
bool ReadAutosave(const Player& run, SaveGameRecord* record) {
  const std::string file = zv_fixtures::ReadWholeFile(run.dir.Join("zv/GAMEDAT/SAVEGAME.WLD"));
  if (file.size() != kSaveGameFileSize) return false;
  UnpackSaveGameSlot(reinterpret_cast<const uint8_t*>(file.data()) + kAutosaveSlot * kSaveGameSlotSize, record);
  return true;
}

// A new campaign: the staged simulator flight ends in "Game Over", the player types a surname
// and keeps the call sign, the closing table shows; the bar and its kill board; the barracks,
// where the campaign is saved into bunk 1 and awakened from it again (the autosave slot then
// asks before it is overwritten); the hangar, the briefing, the flight, an ejection not retried,
// its scoring, the office and the medal, and the next step's bar; the barracks' way out.
TEST(RoomsRun, ACampaignStepRunsFromTheBarToTheNextStep) {
  Player run;
  const std::vector<KeyStep> steps = {
      kSkipTheIntro,
      kSkipTheOpening,
      kNewCampaign,
      {"the simulator's Get Ready", ShowsACaption, {}, "simulator_get_ready.png"},
      {"the staged flight", [](const SavedFrame& f) { return ShowsTheSimulatorFlight(f) && !ShowsACaption(f); }, {}, ""},
      {"Game Over", ShowsACaption, {}, "simulator_game_over.png"},
      {"the surname's line", [](const SavedFrame& f) { return ShowsTheSimulatorCockpit(f) && PanelText(f, 72, 81); },
       Repeat("Backspace", 5, {"R", "O", "W", "A", "N", "Return"}), "simulator_name_entry.png"},
      {"the call sign's line", [](const SavedFrame& f) { return PanelText(f, 82, 92); }, {"Return"}, ""},
      {"the closing table", [](const SavedFrame& f) { return ShowsTheSimulatorCockpit(f) && PanelText(f, 96, 103); },
       {"Space"}, "simulator_high_scores.png"},
      {"the bar", [](const SavedFrame& f) { return InRoom(f, zv_fixtures::kBarColour); },
       Repeat("Up", 4, Repeat("Right", 5, {"Return"})), "bar.png"},
      // The board with its last row, the player's (the text in colour 15).
      {"the kill board", [](const SavedFrame& f) {
         return Shows(f, zv_fixtures::kKillBoardColour, 40) && f.CountIndexInGameRect(15, 10, 174, 300, 182) > 40;
       }, {"Space"}, "kill_board.png"},
      {"the bar again", [](const SavedFrame& f) { return InRoom(f, zv_fixtures::kBarColour); }, Repeat("Right", 11, {"Return"}), ""},
      {"the barracks", [](const SavedFrame& f) { return InRoom(f, zv_fixtures::kBarracksColour); },
       Repeat("Left", 5, {"Up", "Return"}), "barracks.png"},
      {"the name prompt", [](const SavedFrame& f) { return f.CountIndexInGameRect(37, 42, 26, 100, 42) > 200; },
       {"A", "L", "P", "H", "A", "Return"}, "barracks_name_prompt.png"},
      {"bunk 1 occupied", [](const SavedFrame& f) {
         return InRoom(f, zv_fixtures::kBarracksColour) && f.CountIndexInGameRect(232, 110, 87, 129, 92) > 40;
       }, Repeat("Right", 3, {"Return"}), "barracks_saved.png"},
      {"the question to awaken", [](const SavedFrame& f) { return ShowsAPanel(f, 105, 128); }, {"Y"}, ""},
      {"the question to overwrite the autosave", [](const SavedFrame& f) { return ShowsAPanel(f, 140, 165); }, {"Y"}, ""},
      {"the barracks after the load", [](const SavedFrame& f) { return InRoom(f, zv_fixtures::kBarracksColour); },
       Repeat("Right", 19, {"Up", "Up", "Return"}), ""},
      {"the briefing room", [](const SavedFrame& f) { return f.CountIndex(zv_fixtures::kBriefingRoomColour) > 40000; }, {"Escape"}, ""},
      {"the flight", ShowsTheSpaceView, {"ctrl:E"}, ""},
      {"the ejection", [](const SavedFrame& f) { return f.CountIndex(30) > 1000; }, {}, "ejection.png"},
      {"the retry offer", [](const SavedFrame& f) { return ShowsAPanel(f, 200, 320); }, {"Escape"}, ""},
      {"the office", [](const SavedFrame& f) { return f.CountIndex(zv_fixtures::kTalkingHeadColour) > 40000; }, {}, "office.png"},
      {"the next step's bar", [](const SavedFrame& f) { return InRoom(f, zv_fixtures::kBarColour); },
       Repeat("Right", 15, {"Return"}), "bar_next_step.png"},
      {"the barracks of the next step", [](const SavedFrame& f) { return InRoom(f, zv_fixtures::kBarracksColour); },
       Repeat("Right", 9, Repeat("Up", 4, {"Return"})), ""},
      {"the question to quit", [](const SavedFrame& f) { return ShowsAPanel(f, 105, 140); }, {"Y"}, ""},
  };
  const zv_fixtures::ScriptedRun played = run.Play({"--autosave"}, steps, 600);
  ASSERT_EQ(played.steps, steps.size()) << "no frame showed " << steps[played.steps].what << "\n"
                                        << played.run.err;
  EXPECT_EQ(played.run.status, 0) << "quitting in the barracks ends the game normally";
  // Every key typed reached the prompts, however quickly they came: bunk 1 holds the game named
  // there, with the surname typed over the offered one and the call sign kept.
  const std::string file = zv_fixtures::ReadWholeFile(run.dir.Join("zv/GAMEDAT/SAVEGAME.WLD"));
  ASSERT_EQ(file.size(), static_cast<size_t>(kSaveGameFileSize));
  SaveGameRecord bunk1;
  UnpackSaveGameSlot(reinterpret_cast<const uint8_t*>(file.data()), &bunk1);
  EXPECT_STREQ(bunk1.szName, "ALPHA");
  const PilotEntry& pilot = bunk1.aPilots[kPlayerRosterEntry];
  EXPECT_EQ(std::string(pilot.szName, strnlen(pilot.szName, kPilotNameSize)), "rowan");
  EXPECT_EQ(std::string(pilot.szCallSign, strnlen(pilot.szCallSign, kPilotNameSize)), "Darvisco");
}

// A saved-game file cut short to 6,000 bytes still holds slots 0 to 6 whole. Continuing from the
// title leads to the barracks, which shows the game of bunk 3 and keeps it: the file is made
// whole again around the slots it held, and the old one is kept beside it. Then the way out.
TEST(RoomsRun, TheBarracksKeepsTheSlotsOfASavedGameFileOfTheWrongSize) {
  Player run;
  std::string file = zv_fixtures::AsString(zv_fixtures::EmptySaveFile());
  const std::string kept = zv_fixtures::AsString(zv_fixtures::SaveSlotInUse("KEPT GAME", 1, 0, 0, "KEPT"));
  file.replace(2 * kSaveGameSlotSize, kSaveGameSlotSize, kept);
  file.resize(6000);
  run.dir.WriteFile("zv/GAMEDAT/SAVEGAME.WLD", file);
  const std::vector<KeyStep> steps = {
      kSkipTheIntro,
      kSkipTheOpening,
      {"the title menu", [](const SavedFrame& f) { return f.CountIndex(zv_fixtures::kMenuColour) > 20000; }, {"C"}, ""},
      {"bunk 3 occupied", [](const SavedFrame& f) {
         return InRoom(f, zv_fixtures::kBarracksColour) && f.CountIndexInGameRect(232, 99, 96, 118, 101) > 40;
       }, Repeat("Right", 8, Repeat("Up", 4, {"Return"})), "barracks_kept_game.png"},
      {"the question to quit", [](const SavedFrame& f) { return ShowsAPanel(f, 105, 140); }, {"Y"}, ""},
  };
  const zv_fixtures::ScriptedRun played = run.Play({"--autosave"}, steps, 600);
  ASSERT_EQ(played.steps, steps.size()) << "no frame showed " << steps[played.steps].what << "\n"
                                        << played.run.err;
  EXPECT_EQ(played.run.status, 0);
  const std::string now = zv_fixtures::ReadWholeFile(run.dir.Join("zv/GAMEDAT/SAVEGAME.WLD"));
  ASSERT_EQ(now.size(), static_cast<size_t>(kSaveGameFileSize));
  EXPECT_EQ(now.substr(2 * kSaveGameSlotSize, kSaveGameSlotSize), kept);
  EXPECT_EQ(zv_fixtures::ReadWholeFile(run.dir.Join("zv/GAMEDAT/SAVEGAME.WLD.bak")), file);
}

// From the bar to the simulator cabinet: the high-score table, the enemy menu, a mission picked
// with the keys, its "Get Ready", Escape in flight ending the run with "Game Over", the panel of a
// score that does not enter the table, the table again, and the bar once more.
TEST(RoomsRun, TheSimulatorFromTheBar) {
  Player run;
  const std::vector<KeyStep> steps = Joined(ANewPilot(), {
      {"the bar", [](const SavedFrame& f) { return InRoom(f, zv_fixtures::kBarColour); },
       Repeat("Left", 10, Repeat("Down", 5, {"Return"})), ""},
      {"the simulator's table", ShowsTheTable,
       {"Space"}, "simulator_table_from_bar.png"},
      {"the enemy menu", [](const SavedFrame& f) { return f.CountIndex(zv_fixtures::kEnemyPictureColour) > 400; },
       Repeat("Right", 12, {"Down", "Return"}), "simulator_menu.png"},
      {"the simulator's Get Ready", ShowsACaption, {}, ""},
      {"the simulator's flight", [](const SavedFrame& f) { return ShowsTheSimulatorFlight(f) && !ShowsACaption(f); },
       {"Escape"}, "simulator_flight.png"},
      {"Game Over", ShowsACaption, {}, ""},
      // The panel of the score is drawn over the flight's last frame.
      {"the score that is not enough", [](const SavedFrame& f) {
         return PanelText(f, 31, 40) && !ShowsTheTable(f);
       },
       {"Space"}, "simulator_sorry.png"},
      {"the closing table", ShowsTheTable, {"Space"}, ""},
      {"the bar again", [](const SavedFrame& f) { return InRoom(f, zv_fixtures::kBarColour); }, {}, ""},
  });
  const zv_fixtures::ScriptedRun played = run.Play({"--autosave"}, steps, 420);
  ASSERT_EQ(played.steps, steps.size()) << "no frame showed " << steps[played.steps].what << "\n"
                                        << played.run.err;
}

// The first mission flown to a landing. The launch leaves the fighter some 1,430 units behind the
// carrier's nav point, within the 1,500 at which the "Return" objective there counts as reached;
// no enemy is within 20,000 units, and the carrier lies ahead within landing range. The player
// stops, opens the communication menu ("C"), picks the carrier (line 2: the wingman, the
// carrier, "Never mind...") and asks for landing ("1", the carrier's first command): the
// clearance ends the flight landed. Then the carrier approach, the deck with the deck officer's
// remark (in the game's blue, below the picture), the debriefing and the next step's bar; the
// autosave holds the next mission and the pilot's first sortie.
TEST(RoomsRun, AMissionFlownToALandingIsDebriefedAndScored) {
  Player run;
  const std::vector<KeyStep> steps = Joined(ANewCampaignToItsFirstFlight({"Backspace", "C", "2", "1"}), {
      {"the carrier approach", [](const SavedFrame& f) { return f.CountIndex(zv_fixtures::kApproachColour) > 4000; },
       {}, "landing_approach.png"},
      {"the deck with the deck officer's remark", [](const SavedFrame& f) {
         return f.CountIndexEitherDepth(zv_fixtures::kHangarDeckColour) > 2000 &&
                f.CountIndexInGameRect(cBlueColour, 0, 160, 319, 175) > 40;
       }, {}, "landing_deck_campaign.png"},
      {"the debriefing", [](const SavedFrame& f) { return f.CountIndexEitherDepth(zv_fixtures::kDebriefingRoomColour) > 40000; },
       {}, ""},
      {"the next step's bar", [](const SavedFrame& f) { return InRoom(f, zv_fixtures::kBarColour); }, {}, ""},
  });
  const zv_fixtures::ScriptedRun played = run.Play({"--autosave"}, steps, 420);
  ASSERT_EQ(played.steps, steps.size()) << "no frame showed " << steps[played.steps].what << "\n"
                                        << played.run.err;
  SaveGameRecord saved;
  ASSERT_TRUE(ReadAutosave(run, &saved));
  EXPECT_EQ(saved.bInUse, 1);
  EXPECT_EQ(saved.stState.cSeries, 1);
  EXPECT_EQ(saved.stState.cMission, 1) << "the landing completed mission 0";
  EXPECT_EQ(saved.aPilots[kPlayerRosterEntry].nSorties, 1);
}

// A campaign whose first series is its last: one mission, won or lost the campaign ends, with the
// victory after it. The mission flown to a landing as above and debriefed, the carrier's passes
// lead to the victory picture: frame 0 over the whole screen, then its animation, whose last
// frame is the 16 after the fourth 17 (1 to 17, then three rounds of 12 to 17). The medal case
// waits for a key; then "The End".
TEST(RoomsRun, ACampaignEndedByALandingEndsWithTheVictoryAndTheEnd) {
  std::vector<zv_fixtures::SeriesSpec> series = zv_fixtures::FixtureCampaignSeries();
  series[0].missions = 1;
  series[0].scoreNeeded = 0;
  series[0].postSeries = 64;
  series[0].wonSeries = -1;
  series[0].lostSeries = -1;
  Player run(series);
  // The victory picture's frame at the screen's middle, -1 for another picture.
  const auto victoryFrame = [](const SavedFrame& f) {
    for (int frame = 0; frame < 18; ++frame) {
      if (f.ShowsIndex(160, 100, static_cast<uint8_t>(zv_fixtures::kVictoryPictureColour + frame))) return frame;
    }
    return -1;
  };
  int roundsEnded = 0;  // the times frame 17 showed
  int previous = -1;
  std::vector<int> pictures;  // every change of the victory picture's frame
  const std::vector<KeyStep> steps = Joined(ANewCampaignToItsFirstFlight({"Backspace", "C", "2", "1"}), {
      {"the carrier approach", [](const SavedFrame& f) { return f.CountIndex(zv_fixtures::kApproachColour) > 4000; },
       {}, ""},
      {"the deck", [](const SavedFrame& f) { return f.CountIndexEitherDepth(zv_fixtures::kHangarDeckColour) > 2000; },
       {}, ""},
      {"the debriefing", [](const SavedFrame& f) { return f.CountIndexEitherDepth(zv_fixtures::kDebriefingRoomColour) > 40000; },
       {}, ""},
      {"the victory picture", [&](const SavedFrame& f) {
         if (victoryFrame(f) != 0 || !Shows(f, zv_fixtures::kVictoryPictureColour, 80)) return false;
         pictures.push_back(0);
         previous = 0;
         return true;
       }, {}, "victory_picture.png"},
      {"the victory picture's last frame", [&](const SavedFrame& f) {
         const int frame = victoryFrame(f);
         if (frame < 0 || frame == previous) return false;
         pictures.push_back(frame);
         previous = frame;
         if (frame == 17) ++roundsEnded;
         return roundsEnded == 4 && frame == 16;
       }, {}, "victory_picture_end.png"},
      {"the medal case", [](const SavedFrame& f) { return Shows(f, 230, 30); }, {"Space"}, ""},
      // Two words in the intro font's colour, as the palette is put back after the medal case
      // (the title's caption after it is a long line, with more).
      {"\"The End\"", [](const SavedFrame& f) {
         const int64_t ink = f.CountIndexEitherDepth(zv_fixtures::kCaptionColour);
         return ink > 300 && ink < 1000;
       }, {}, "the_end.png"},
  });
  const zv_fixtures::ScriptedRun played = run.Play({"--autosave"}, steps, 600);
  ASSERT_EQ(played.steps, steps.size()) << "no frame showed " << steps[played.steps].what << "\n"
                                        << played.run.err;
  const std::vector<int> expected = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                     14, 15, 16, 17, 12, 13, 14, 15, 16, 17, 12, 13, 14, 15,
                                     16, 17, 12, 13, 14, 15, 16, 17, 12, 13, 14, 15, 16};
  EXPECT_EQ(pictures, expected);
}

// A death in flight: at the launch the player lights the afterburner and rams the carrier, which
// an invulnerability-free fighter does not survive. The death scene, the retry offer declined,
// the player's funeral played to its end (its closing lasts until the music track, which leaves
// its loop after the volleys, has finished), and the title again. The campaign is over: the
// autosave still holds it as it began.
TEST(RoomsRun, ADeathInFlightEndsWithThePlayersFuneralAndTheTitle) {
  Player run;
  const std::vector<KeyStep> steps = Joined(ANewCampaignToItsFirstFlight({"Tab"}), {
      {"the death in flight", [](const SavedFrame& f) {
         return f.CountIndexEitherDepth(zv_fixtures::kDeathAnimationColour) > 1000;
       }, {}, "death_in_flight.png"},
      {"the retry offer", [](const SavedFrame& f) { return ShowsAPanel(f, 200, 320); }, {"Escape"}, ""},
      {"the player's funeral", [](const SavedFrame& f) { return f.CountIndex(zv_fixtures::kFuneralColour) > 2000; },
       {}, "funeral_campaign.png"},
      // The funeral's late frames show "THE END" in the caption's colour: the fade to black comes
      // between them and the title.
      {"the funeral's fade to black", [](const SavedFrame& f) { return f.CountRgb(0, 0, 0) == Pixels(f); }, {}, ""},
      {"the title's opening", zv_fixtures::ShowsTheCaption, {"Escape"}, ""},
      {"the title menu", zv_fixtures::ShowsTheMenu, {}, ""},
  });
  const zv_fixtures::ScriptedRun played = run.Play({"--autosave"}, steps, 420);
  ASSERT_EQ(played.steps, steps.size()) << "no frame showed " << steps[played.steps].what << "\n"
                                        << played.run.err;
  // The new campaign's own autosave stands: the death saved nothing over it.
  SaveGameRecord saved;
  ASSERT_TRUE(ReadAutosave(run, &saved));
  EXPECT_EQ(saved.stState.cMission, 0);
  EXPECT_EQ(saved.aPilots[kPlayerRosterEntry].nSorties, 0);
}

// The scenes that end a flight, played one at a time by the developer's animation demo: the
// player's and a wingman's funeral and the fighter on the deck; each leaves the program through
// its normal exit.
TEST(RoomsRun, TheFuneralsAndTheDeckSceneOfTheAnimationDemo) {
  struct Case {
    const char* demo;
    KeyStep step;
  };
  const auto funeral = [](const SavedFrame& f) { return f.CountIndex(zv_fixtures::kFuneralColour) > 2000; };
  const auto deck = [](const SavedFrame& f) { return f.CountIndex(zv_fixtures::kHangarDeckColour) > 2000; };
  const Case cases[] = {
      {"w11", {"the player's funeral", funeral, {"Escape", "Space"}, "funeral_player.png"}},
      {"w22", {"a wingman's funeral", funeral, {"Escape", "Space"}, "funeral_wingman.png"}},
      {"w6", {"the deck after heavy damage", deck, {"Escape", "Space"}, "landing_deck.png"}},
  };
  for (const Case& c : cases) {
    Player run;
    const zv_fixtures::ScriptedRun played = run.Play({"Pelmak", c.demo}, {c.step}, 90);
    EXPECT_EQ(played.steps, 1u) << "no frame showed " << c.step.what << "\n" << played.run.err;
    EXPECT_EQ(played.run.status, 0) << c.step.what << ": the demo ends through the game's exit";
  }
}

}  // namespace
