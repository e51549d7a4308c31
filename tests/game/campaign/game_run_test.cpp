// Whole runs of the real program on a synthetic DOS installation: the game's start-up, its
// entry and the ways a run ends, with the exit status each gives.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/campaign_data.h"
#include "fixtures/cockpit_packets.h"
#include "fixtures/installation.h"
#include "fixtures/key_script.h"
#include "fixtures/room_data.h"
#include "fixtures/room_steps.h"
#include "fixtures/run_program.h"
#include "fixtures/scene_data.h"
#include "fixtures/temp_dir.h"

namespace {

using zv_fixtures::ProgramRun;
using zv_fixtures::TempDir;

// The DOS audio driver's line that comes with every DOS run.
constexpr const char* kAudioLines =
    "DOS TarvexFX audio enabled: music on the AdLib, sound effects on the AdLib.\n";

struct Installation {
  explicit Installation(const std::vector<int>& expansions = {})
      : root(zv_fixtures::WriteInstallation(dir, "zv", zv_fixtures::Edition::kDos, expansions)) {}

  TempDir dir;
  TempDir home;
  std::string root;

  ProgramRun Run(const std::vector<std::string>& arguments) {
    return zv_fixtures::RunProgram(zv_fixtures::ProgramPath(), arguments, root,
                                   {{"HOME", home.path()},
                                    {"XDG_DATA_HOME", home.Join("data")},
                                    {"XDG_CONFIG_HOME", home.Join("config")}});
  }
  // A run that the scripted player drives through the steps; it ends with the system's quit
  // request once the last step was reached.
  zv_fixtures::ScriptedRun RunWithKeys(const std::vector<std::string>& arguments,
                                       const std::vector<zv_fixtures::KeyStep>& steps) {
    return zv_fixtures::RunProgramWithKeys(root, arguments,
                                           {{"HOME", home.path()},
                                            {"XDG_DATA_HOME", home.Join("data")},
                                            {"XDG_CONFIG_HOME", home.Join("config")}},
                                           steps, nullptr, std::chrono::seconds(360));
  }
  std::string GameDat(const std::string& name) const { return root + "/GAMEDAT/" + name; }
};

TEST(GameRun, StartupAndEntryEndWithThePartsStatus) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    const char* removed;  // a file of GAMEDAT taken away first, or null
    int status;
    std::string err;      // what follows the audio lines
  };
  const Case cases[] = {
      // The developer's animation demo starts after the whole start-up and leaves through the
      // game's normal exit (demo 9 plays nothing and needs no key).
      {"animation demo", {"Pelmak", "w9"}, nullptr, 0, ""},
      {"EGA switch", {"e"}, nullptr, 1, "Requested graphics display mode not available.\n"},
      {"Tandy switch", {"T"}, nullptr, 1, "Requested graphics display mode not available.\n"},
      {"second expansion missing", {"--campaign=dw2"}, nullptr, 1,
       "Darkwake 2 data is missing or unsupported.\n"},
      {"1.5 campaign missing", {"--campaign=dw15"}, nullptr, 1,
       "Darkwake 1.5 data is missing or unsupported.\n"},
      {"developer mission missing", {"Pelmak", "l", "s1", "m0"}, nullptr, 1,
       "Mission SERIES=1 MISSION=0 is absent or invalid.\n"},
      {"palette missing", {"Pelmak", "w9"}, "GAME.PAL", 1, "Cannot read the palette file game.pal.\n"},
  };
  for (const Case& c : cases) {
    Installation install;
    if (c.removed != nullptr) std::filesystem::remove(install.GameDat(c.removed));
    const ProgramRun run = install.Run(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
    if (c.status == 1 && std::string(c.what) == "developer mission missing") {
      // The mission reader says why first.
      EXPECT_NE(run.err.find(c.err), std::string::npos) << c.what << ": " << run.err;
    } else {
      EXPECT_EQ(run.err, kAudioLines + c.err) << c.what;
    }
  }
}

TEST(GameRun, CampaignFileThatCannotBeReadEndsWithTheLoadReport) {
  Installation install;
  std::filesystem::remove(install.GameDat("CAMP.000"));
  const ProgramRun run = install.Run({"Pelmak", "w9"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Sorry, an error has occured while "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("CAMP.000 #0"), std::string::npos) << run.err;
}

TEST(GameRun, ADamagedOrEmptyStartupFileIsNamedWithWhatIsWrongWithIt) {
  using Damage = std::string (*)(std::string);
  struct Case {
    const char* file;  // in GAMEDAT
    Damage damage;
    std::string tail;  // the last lines of standard error
    bool loadReport;   // the game's own packet-load report comes first
  };
  const Damage empty = [](std::string) { return std::string(); };
  const std::string unpacked = std::to_string(zv_fixtures::BuildBackdropDefinitions(zv_fixtures::kBaseCampaignBackdrops).size());
  const Case cases[] = {
      {"INSTALL.DAT", empty,
       "Cannot load section 0 of file 15: INSTALL.DAT has no entry for that file.\n", true},
      // The name of the cursor shapes' record (the third) overwritten.
      {"INSTALL.DAT", [](std::string f) { return f.replace(32, 8, 8, '\xEE'); },
       "Cannot load section 0 of %ee%ee%ee%ee%ee%ee%ee%ee00: the file cannot be opened (No such "
       "file or directory).\n",
       true},
      {"MODULE.000", empty, "Cannot load section 1 of MODULE.000: the file is empty.\n", true},
      // The first entry of the section table overwritten.
      {"MODULE.000", [](std::string f) { return f.replace(4, 4, 4, '\xFF'); },
       "Cannot load section 1 of MODULE.000: its section table is damaged.\n", true},
      {"CURSOR.000", empty, "Cannot load section 0 of CURSOR.000: the file is empty.\n", true},
      {"CURSOR.000", [](std::string f) { return f.substr(0, f.size() / 2); },
       "Cannot load section 0 of CURSOR.000: the file is cut short (60 bytes; the section ends at "
       "byte 120).\n",
       true},
      {"CAMP.000", empty, "Cannot load section 0 of CAMP.000: the file is empty.\n", true},
      // The compressed stream of section 0 (behind the table of its three sections and the
      // unpacked size) no longer starts with a reset.
      {"CAMP.000", [](std::string f) { return f.replace(20, 2, 2, '\xFF'); },
       "Cannot load section 0 of CAMP.000: the compressed section is damaged and does not unpack "
       "to its " + unpacked + " bytes.\n",
       true},
      {"GAME.PAL", empty, "Cannot read the palette file game.pal.\n", false},
      {"GAME.PAL", [](std::string f) { return f.substr(0, f.size() - 1); },
       "Cannot read the palette file game.pal.\n", false},
  };
  for (const Case& c : cases) {
    Installation install;
    const std::string path = install.GameDat(c.file);
    const std::string damaged = c.damage(zv_fixtures::ReadWholeFile(path));
    install.dir.WriteFile("zv/GAMEDAT/" + std::string(c.file), damaged);
    const ProgramRun run = install.Run({"Pelmak", "w9"});
    const std::string what = std::string(c.file) + " of " + std::to_string(damaged.size()) + " bytes";
    EXPECT_EQ(run.status, 1) << what << ": " << run.err;
    ASSERT_GE(run.err.size(), c.tail.size()) << what << ": " << run.err;
    EXPECT_EQ(run.err.substr(run.err.size() - c.tail.size()), c.tail) << what << ": " << run.err;
    EXPECT_EQ(run.err.find("Sorry, an error has occured while ") != std::string::npos, c.loadReport)
        << what << ": " << run.err;
  }
}

TEST(GameRun, AFolderThatIsNoInstallationIsNamedWithWhereToStart) {
  // The folder itself, and a folder with an empty GAMEDAT, where the table is looked for there.
  for (const bool withGameDat : {false, true}) {
    TempDir folder;
    TempDir home;
    if (withGameDat) folder.MakeDir("GameDat");
    const ProgramRun run = zv_fixtures::RunProgram(
        zv_fixtures::ProgramPath(), {"Pelmak", "w9"}, folder.path(),
        {{"HOME", home.path()}, {"XDG_DATA_HOME", home.Join("data")},
         {"XDG_CONFIG_HOME", home.Join("config")}});
    const std::string looked =
        std::filesystem::canonical(withGameDat ? folder.Join("GameDat") : folder.path()).string();
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err,
              "Unable to open INSTALL.DAT\nThere is no INSTALL.DAT in " + looked +
                  ": start the program from the game's installation folder, the one that holds "
                  "the GAMEDAT folder.\n");
  }
}

using zv_fixtures::kChooseANewCampaign;
using zv_fixtures::kSkipTheOpening;
using zv_fixtures::ShowsTheCaption;
using zv_fixtures::ShowsTheMenu;
// A step that goes back to the title shows the opening again.
const zv_fixtures::KeyStep kBackAtTheTitle = {"the opening again", ShowsTheCaption, {}, ""};

// The opening skipped, a new campaign through its name entry and rooms, then the steps given.
std::vector<zv_fixtures::KeyStep> NewCampaignThen(std::vector<zv_fixtures::KeyStep> after,
                                                  bool opening = true) {
  std::vector<zv_fixtures::KeyStep> steps;
  if (opening) steps.push_back(kSkipTheOpening);
  steps.push_back(kChooseANewCampaign);
  const std::vector<zv_fixtures::KeyStep> rooms = zv_fixtures::NameEntryAndFirstRoomsSteps();
  steps.insert(steps.end(), rooms.begin(), rooms.end());
  steps.insert(steps.end(), after.begin(), after.end());
  return steps;
}

TEST(GameRun, NewCampaignAutosavesAndTheRunGoesBackToTheTitle) {
  Installation install;
  // The title offers a new campaign; its first step finds no mission data and goes back to
  // the title, which plays its opening again.
  const std::vector<zv_fixtures::KeyStep> steps = NewCampaignThen({kBackAtTheTitle});
  const zv_fixtures::ScriptedRun run = install.RunWithKeys({"--autosave"}, steps);
  ASSERT_EQ(run.steps, steps.size()) << "no frame showed " << steps[run.steps].what << ": " << run.run.err;
  EXPECT_EQ(run.run.status, 0) << run.run.err;
  const std::string save = zv_fixtures::ReadWholeFile(install.GameDat("SAVEGAME.WLD"));
  ASSERT_EQ(save.size(), 6624u);
  EXPECT_EQ(save.substr(0, 7), std::string("game 1\0", 7));
  EXPECT_EQ(save.substr(5796, 9), std::string("autosave\0", 9));
  EXPECT_EQ(save[5796 + 17], 1);
  EXPECT_EQ(save[5796 + 382], 1);  // series 1 of the new campaign

  // Without autosave slot 8 stays empty ("p" only silences the music; without any argument the
  // launcher would run): the file is the barracks' own, made with eight empty slots.
  Installation quiet;
  const zv_fixtures::ScriptedRun silent = quiet.RunWithKeys({"p"}, steps);
  EXPECT_EQ(silent.steps, steps.size()) << silent.run.err;
  EXPECT_EQ(silent.run.status, 0);
  EXPECT_EQ(zv_fixtures::ReadWholeFile(quiet.GameDat("SAVEGAME.WLD")),
            zv_fixtures::AsString(zv_fixtures::EmptySaveFile()));
}

// Mended: an expansion's campaign file has larger sections than the base campaign's that the
// start-up loaded; a new campaign of either expansion reads them whole instead of ending with
// the load report, and its first step and autosave follow.
TEST(GameRun, AnExpansionCampaignStartsOnItsOwnLargerTables) {
  for (int expansion : {1, 2}) {
    Installation install({expansion});
    const std::vector<zv_fixtures::KeyStep> steps = NewCampaignThen({kBackAtTheTitle});
    const zv_fixtures::ScriptedRun run =
        install.RunWithKeys({expansion == 1 ? "--campaign=dw1" : "--campaign=dw2", "--autosave"}, steps);
    ASSERT_EQ(run.steps, steps.size()) << "Darkwake " << expansion << ": no frame showed "
                                       << steps[run.steps].what << ": " << run.run.err;
    EXPECT_EQ(run.run.status, 0) << "Darkwake " << expansion << ": " << run.run.err;
    EXPECT_EQ(run.run.err.find("Sorry"), std::string::npos) << run.run.err;
    const std::string save = zv_fixtures::ReadWholeFile(install.GameDat(
        expansion == 1 ? "SAVEGAME.WLD" : "TROMVEL.WLD"));
    ASSERT_EQ(save.size(), 6624u) << "Darkwake " << expansion;
    EXPECT_EQ(save.substr(5796, 9), std::string("autosave\0", 9));
    EXPECT_EQ(save[5796 + 426], expansion) << "the expansion's data set";
  }
}

TEST(GameRun, APilotTransferNotTakenShowsTheTitleMenuWithoutTheOpening) {
  // The transfer visit of the barracks is left with Escape, so the title follows: its menu at
  // once, without the opening flight; the new campaign it opens is of the chosen expansion,
  // whose autosave shows it in slot 8. Back at the title, the opening plays.
  Installation install({1});
  bool openingFirst = false;
  const zv_fixtures::KeyStep transfer = {
      "the barracks of the pilot transfer",
      [&openingFirst](const zv_fixtures::SavedFrame& frame) {
        openingFirst = openingFirst || ShowsTheCaption(frame);
        return frame.CountIndexEitherDepth(zv_fixtures::kBarracksColour) * 10 > int64_t{frame.width} * frame.height * 3;
      },
      {"Escape"},
      ""};
  const zv_fixtures::KeyStep menuFirst = {
      "the title menu",
      [&openingFirst](const zv_fixtures::SavedFrame& frame) {
        openingFirst = openingFirst || ShowsTheCaption(frame);
        return ShowsTheMenu(frame);
      },
      {"S"},
      ""};
  std::vector<zv_fixtures::KeyStep> steps = NewCampaignThen({kBackAtTheTitle}, false);
  steps[0] = menuFirst;
  steps.insert(steps.begin(), transfer);
  const zv_fixtures::ScriptedRun run =
      install.RunWithKeys({"--campaign=dw1", "--transfer-pilot", "--autosave"}, steps);
  ASSERT_EQ(run.steps, steps.size()) << "no frame showed " << steps[run.steps].what << ": " << run.run.err;
  EXPECT_FALSE(openingFirst) << "the escape flag of the transfer skips the opening";
  EXPECT_EQ(run.run.status, 0) << run.run.err;
  const std::string save = zv_fixtures::ReadWholeFile(install.GameDat("SAVEGAME.WLD"));
  ASSERT_EQ(save.size(), 6624u);
  EXPECT_EQ(save.substr(5796, 9), std::string("autosave\0", 9));
  EXPECT_EQ(save[5796 + 426], 1);  // data set of the first expansion
}

// A frame shows the flight from the front cockpit of the player's ship (the patrol's ship type
// 1, cockpit 1) with the fuel gauge (96..134, 14..17 in cockpit 1) full.
bool ShowsTheCockpitView(const zv_fixtures::SavedFrame& frame) {
  return zv_fixtures::ShowsTheCockpitView(frame, 1) &&
         frame.ShowsIndex(115, 15, zv_fixtures::GaugeFullColour(0));
}

// The player's path: a new campaign (autosave on, as the launcher has it; the cockpit on) flies
// its first mission, and the window shows the space view through the cockpit loaded from the
// installation's cockpit files. Escape in the briefing room ends the briefing after the shot it
// came in, long before its last record, the dismissal from the podium. The flight does not end
// by itself, so the run ends with the system's quit request once a frame showed the view.
TEST(GameRun, TheFirstMissionOfANewCampaignShowsTheSpaceViewFromTheCockpit) {
  TempDir dir;
  TempDir home;
  const std::string root =
      zv_fixtures::WriteFlyingInstallation(dir, "zv", zv_fixtures::PatrolAndSimulatorSeries(),
                                           {0, 1, 2, 8, 29});
  bool dismissal = false;
  const std::vector<zv_fixtures::KeyStep> steps = NewCampaignThen({
      zv_fixtures::kLeaveTheBriefing,
      {"the space view from the cockpit",
       [&dismissal](const zv_fixtures::SavedFrame& f) {
         // The dismissal is the podium over the briefing room's backdrop (a fighter drawn
         // near in the space view, the scramble or the launch can show the podium's colours
         // too).
         if (ShowsTheCockpitView(f)) return true;
         dismissal = dismissal ||
                     (f.CountIndex(zv_fixtures::kBriefingRoomColour) > 20000 &&
                      f.CountIndexes(zv_fixtures::kPodiumColour, zv_fixtures::kPodiumColour + 15) > 2000);
         return false;
       },
       {},
       ""},
  });
  const zv_fixtures::ScriptedRun run = zv_fixtures::RunProgramWithKeys(
      root, {"--autosave"},
      {{"HOME", home.path()}, {"XDG_DATA_HOME", home.Join("data")},
       {"XDG_CONFIG_HOME", home.Join("config")}},
      steps, nullptr, std::chrono::seconds(360));
  ASSERT_EQ(run.steps, steps.size()) << "no frame showed " << steps[run.steps].what;
  EXPECT_FALSE(dismissal) << "Escape ended the briefing before its dismissal";
  EXPECT_EQ(run.run.status, 0) << "the quit request ends the game normally";
  EXPECT_EQ(run.run.err, kAudioLines) << "the mission was read without a complaint";
}

}  // namespace
