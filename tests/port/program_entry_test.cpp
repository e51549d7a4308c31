// The program entry: whole runs of the real program for the start-up checks and endings, and
// the entry's own helpers (switch words, the configuration file, the window size, the pump).
#include "port/program_entry.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fixtures/installation.h"
#include "fixtures/run_program.h"
#include "fixtures/temp_dir.h"
#include "game/render/frame_layer.h"
#include "game/runtime/debug_console.h"

namespace {

using zv_fixtures::ProgramRun;
using zv_fixtures::RunProgram;
using zv_fixtures::TempDir;

// A run in an installation folder with its own HOME and preference folders.
struct Sandbox {
  // The program runs inside install while its home folders lie under home, so files a test plants
  // never count as something the run wrote.
  TempDir install;
  TempDir home;

  ProgramRun Run(const std::vector<std::string>& arguments) {
    return RunProgram(zv_fixtures::ProgramPath(), arguments, install.path(),
                      {{"HOME", home.path()},
                       {"XDG_DATA_HOME", home.Join("data")},
                       {"XDG_CONFIG_HOME", home.Join("config")}});
  }

  // Both XDG folders are paths under home that Run names but does not create, so this one check
  // covers all three locations. Even an empty folder left by the program makes it false.
  bool HomeIsEmpty() const { return std::filesystem::is_empty(home.path()); }
};

// The switches are globals shared by the tests in this process, so a test sets this baseline
// before applying words and again when done. In the order of the SwitchWords columns it reads 1,
// 1, 0, 1, 0.
void ResetSwitches() {
  bPlayerCollisionResponse = 1;
  bCockpitEnabled = 1;
  bShowFrameRate = 0;
  bPlayerVulnerable = 1;
  bShowMazrukaiYornCredits = 0;
  nTarvexDevUnlock = 0;
}

TEST(ProgramRun, StartupRefusalsWriteOneLineAndNothingToDisk) {
  struct Case {
    std::vector<std::string> arguments;
    bool remakeData;
    std::string line;
  };
  // Each refusal needs its own trigger: 33 lies just past the upper frame rate bound of 32, and
  // --check is refused even when a valid option comes before it.
  const std::vector<Case> cases = {
      {{"--check"}, false, "The --check runtime mode has been removed.\n"},
      {{"--music=adlib", "--check"}, false, "The --check runtime mode has been removed.\n"},
      {{"--flight-fps=33"}, false, "Invalid spaceflight frame rate: 33 (8 to 32, in half steps)\n"},
      {{"--campaign=dw1"}, true, "Invalid campaign for the selected game.\n"},
      {{"--transfer-pilot"}, false, "Invalid campaign for the selected game.\n"},
      {{"--credits"}, false, "Credits are available only for Nyrovane.\n"},
      {{"--language=ja"}, false, "Cannot load game language: Japanese requires FM Towns game data\n"},
  };
  for (const Case& c : cases) {
    // A new sandbox for each case keeps the remake file planted for one from changing which game
    // the next detects.
    Sandbox box;
    if (c.remakeData) box.install.WriteFile("CMFs/Data.CMF", "CMF1");
    ProgramRun run = box.Run(c.arguments);
    EXPECT_EQ(run.status, 1) << c.line;
    // Comparing the whole stream, not a part of it, is what proves that no second line is written.
    EXPECT_EQ(run.err, c.line);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(box.HomeIsEmpty()) << c.line;
  }
}

TEST(ProgramRun, Mt32CheckPrintsTheDescriptionAndEnds) {
  Sandbox box;
  // The trailing --check would write its refusal to the error stream; the empty stream expected
  // below shows that --mt32-check is answered first.
  ProgramRun run = box.Run({"--mt32-roms=/nonexistent", "--mt32-check", "--check"});
  EXPECT_EQ(run.status, 1);  // no ROM set found
  ASSERT_FALSE(run.out.empty());
  EXPECT_EQ(run.out.back(), '\n');
  EXPECT_EQ(run.err, "");
}

// Without options the launcher opens; where there is no display to open it on, the program says
// so in one line and ends with status 1 instead of the toolkit ending it.
TEST(ProgramRun, ALauncherWithoutADisplayEndsWithStatusOne) {
  Sandbox box;
  // Sandbox::Run cannot be used here because the display variables must be overridden too;
  // emptying them keeps a desktop session of the machine running the tests from giving the
  // launcher a display.
  ProgramRun run = RunProgram(zv_fixtures::ProgramPath(), {}, box.install.path(),
                              {{"HOME", box.home.path()},
                               {"XDG_DATA_HOME", box.home.Join("data")},
                               {"DISPLAY", ""},
                               {"WAYLAND_DISPLAY", ""},
                               {"QT_QPA_PLATFORM", ""}});
  EXPECT_EQ(run.status, 1);
  // rfind with position 0 can match only at the start, so this tests a prefix and leaves the rest
  // of the line free.
  EXPECT_EQ(run.err.rfind("Cannot open the launcher: no display", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(ProgramRun, RemakeDataTakesTheRemakePath) {
  Sandbox box;
  // The file names differ in case from the CMFs/Data.CMF used above, so detection must ignore case
  // as well.
  box.install.WriteFile("cmfs/DATA.cmf", "CMF1");
  box.install.WriteFile("gamedat/module.000", "");
  ProgramRun run = box.Run({"-x"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("Cannot start NRV: ", 0), 0u) << run.err;
}

// The game's entry returns (with 1) only when the chosen expansion's data is missing, so these
// runs need an installation of the base game.
struct ReturningGame {
  // The constructor body runs after the member initializers, so the installation already stands
  // when its configuration file is written.
  ReturningGame() { dir.WriteFile("zv/zerovane.cfg", "f  $#YORN.EXE\n"); }

  // Members are initialized in declaration order: dir and home must stay above root and
  // environment, whose initializers use them.
  TempDir dir;
  TempDir home;
  const std::string root = zv_fixtures::WriteInstallation(dir, "zv", zv_fixtures::Edition::kDos);
  const std::vector<std::string> arguments = {"-k", "--flight-fps=8.5", "--campaign=dw2"};
  const std::map<std::string, std::string> environment = {
      {"HOME", home.path()}, {"XDG_DATA_HOME", home.Join("data")},
      {"XDG_CONFIG_HOME", home.Join("config")}};
};

TEST(ProgramRun, GameStartsInAWindowAndTheEntryShutsDownWhenTheGameReturns) {
  ReturningGame game;
  const ProgramRun run = RunProgram(zv_fixtures::ProgramPath(), game.arguments, game.root,
                                    game.environment);
  EXPECT_EQ(run.status, 1) << run.err;
  const std::string last = "\nDarkwake 2 data is missing or unsupported.\n";
  // Without this guard a shorter output would make the unsigned subtraction below wrap, and substr
  // would throw instead of the test reporting the text.
  ASSERT_GE(run.err.size(), last.size()) << run.err;
  EXPECT_EQ(run.err.substr(run.err.size() - last.size()), last) << run.err;
}

// The same entry in a child of this test, which looks at what the entry's own shut-down left.
TEST(ProgramEntryDeathTest, TheShutDownAfterTheGameReturnsClosesWhatTheStartUpOpened) {
  ReturningGame game;
  // EXPECT_EXIT runs this in a child process, so the changed environment, current folder and
  // globals never reach the other tests.
  auto runEntry = [&game] {
    for (const auto& [name, value] : game.environment) setenv(name.c_str(), value.c_str(), 1);
    // Status 126 differs from the expected 1, so a failed folder change cannot pass for the game's
    // own ending.
    if (chdir(game.root.c_str()) != 0) std::exit(126);
    std::vector<std::string> words = {"zerovane"};
    words.insert(words.end(), game.arguments.begin(), game.arguments.end());
    // The pointers refer into the strings of words, so words must be complete before this loop.
    // The closing null is not part of the count passed on.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int status = SdlProgramMain(static_cast<int>(words.size()), argv.data());
    // SDL_WasInit(0) returns the mask of all initialized subsystems, so 0 here means that none was
    // left running.
    std::fprintf(stderr, "returned %d: window %d, console %d, frame %d, SDL %d\n", status,
                 hMainWindow != nullptr, pDebugOverlay != nullptr, pDIBImage != nullptr,
                 SDL_WasInit(0) != 0);
    std::exit(status);
  };
  // The pattern ends in $, so the line of zeros must be the last output: anything printed during
  // exit would fail the match.
  EXPECT_EXIT(runEntry(), ::testing::ExitedWithCode(1),
              "Darkwake 2 data is missing or unsupported\\.\n"
              "returned 1: window 0, console 0, frame 0, SDL 0\n$");
}

TEST(ProgramEntry, WindowWidthFollowsTheUsableDisplayHeight) {
  // 783 and 784 pin both sides of the height at which the wider window is chosen. With 0 as the
  // first argument the width is 960 even for a height of 0.
  EXPECT_EQ(SdlChooseWindowWidth(1, 783), 640);
  EXPECT_EQ(SdlChooseWindowWidth(1, 784), 960);
  EXPECT_EQ(SdlChooseWindowWidth(1, 2160), 960);
  EXPECT_EQ(SdlChooseWindowWidth(0, 0), 960);
}

TEST(ProgramEntry, SwitchWords) {
  struct Case {
    const char* word;
    int32_t collision, cockpit, frameRate, vulnerable, credits;
  };
  // One leading dash is optional, but two make the word unknown. The letter switches accept a
  // longer word such as fast, while the credits word must match to its end, so a trailing 2
  // disables it.
  const Case cases[] = {
      {"b", 0, 1, 0, 1, 0},      {"-c", 1, 0, 0, 1, 0},         {"fast", 1, 1, 1, 1, 0},
      {"-k", 1, 1, 0, 0, 0},     {"$#YORN.EXE", 1, 1, 0, 1, 1}, {"$#YORN.EXE2", 1, 1, 0, 1, 0},
      {"--c", 1, 1, 0, 1, 0},    {"x", 1, 1, 0, 1, 0},          {"", 1, 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    ResetSwitches();
    SdlApplyGameSwitchWord(c.word);
    EXPECT_EQ(bPlayerCollisionResponse, c.collision) << c.word;
    EXPECT_EQ(bCockpitEnabled, c.cockpit) << c.word;
    EXPECT_EQ(bShowFrameRate, c.frameRate) << c.word;
    EXPECT_EQ(bPlayerVulnerable, c.vulnerable) << c.word;
    EXPECT_EQ(bShowMazrukaiYornCredits, c.credits) << c.word;
  }
  ResetSwitches();
}

TEST(ProgramEntry, ConfigurationWordsApplyTheirSwitches) {
  TempDir install;
  // Leading blanks, an empty line and a tab separate the words here, so splitting must not depend
  // on single spaces or on one word a line.
  install.WriteFile("ZeroVane.Cfg", "  k\n\n\t-b " + std::string(200, 'c') + "\n");
  zv_fixtures::ScopedCurrentDir inside(install.path());
  ResetSwitches();
  CheckLauncherAndConfig();
  EXPECT_EQ(bPlayerVulnerable, 0);
  EXPECT_EQ(bPlayerCollisionResponse, 0);
  EXPECT_EQ(bCockpitEnabled, 0);  // a word longer than 111 characters still counts, cut
  ResetSwitches();
}

TEST(ProgramEntry, StartupArgumentListPutsConfigurationWordsFirstAndStaysBounded) {
  TempDir install;
  install.WriteFile("ZEROVANE.CFG", "alpha beta\n");
  zv_fixtures::ScopedCurrentDir inside(install.path());
  std::vector<std::string> storage = {"zerovane", "-d", "gamma"};
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  // The count passed in and the one returned are both the index of the last word: 2 for three argv
  // entries, 3 for the four words stored. The program name at index 0 is not copied.
  EXPECT_EQ(LoadZerovaneCfgFile(2, argv.data()), 3);
  EXPECT_STREQ(pCurrentStartupArgumentsPtr[0], "alpha");
  EXPECT_STREQ(pCurrentStartupArgumentsPtr[1], "beta");
  EXPECT_STREQ(pCurrentStartupArgumentsPtr[2], "-d");
  EXPECT_STREQ(pCurrentStartupArgumentsPtr[3], "gamma");
  EXPECT_EQ(pCurrentStartupArgumentsPtr[4], nullptr);

  // 40 words of 9 bytes each after the 11 bytes of the file's words: the 256-byte area holds 27
  // of them, the rest are dropped.
  std::vector<std::string> many(41, "abcdefgh");
  many[0] = "zerovane";
  argv.clear();
  for (std::string& s : many) argv.push_back(s.data());
  argv.push_back(nullptr);
  int last = LoadZerovaneCfgFile(40, argv.data());
  // The file's words take 6 + 5 = 11 bytes with their terminators, leaving 245; 245 / 9 gives 27
  // whole words, which occupy indices 2 to 28.
  EXPECT_EQ(last, 2 + 27 - 1);
  // Each stored word must be complete: one that does not fit is left out, not cut.
  for (int i = 2; i <= last; ++i) EXPECT_STREQ(pCurrentStartupArgumentsPtr[i], "abcdefgh");

  std::filesystem::remove(install.Join("ZEROVANE.CFG"));
  EXPECT_EQ(LoadZerovaneCfgFile(0, argv.data()), -1);  // no file and no arguments: no words
  // 30 one-letter words fit the area but not more than 30 pointers.
  std::vector<std::string> letters(36, "x");
  argv.clear();
  for (std::string& s : letters) argv.push_back(s.data());
  argv.push_back(nullptr);
  // The 35 letters need only 70 of the 256 bytes, so the limit on pointers is the one reached
  // here.
  EXPECT_EQ(LoadZerovaneCfgFile(35, argv.data()), kStartupArgumentWords - 1);
}

// The pump returns 0 or 1 in this test, so -1 remains only if the hook was never called.
int nNestedPumpResult = -1;
void PumpFromWithinThePump() { nNestedPumpResult = PumpWindowMessages(); }

TEST(ProgramEntry, PumpCalledFromWithinThePumpReturnsOneAtOnce) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  bMainWindowAlive = 0;
  // The hook runs while the outer pump is active. The dead window makes the outer call return 0,
  // which keeps its result distinct from the nested call's 1.
  pCurrentEventManagerPump = PumpFromWithinThePump;
  EXPECT_EQ(PumpWindowMessages(), 0);  // the window is not alive
  EXPECT_EQ(nNestedPumpResult, 1);
  EXPECT_EQ(bWindowMessagePumpActive, 0);
  // The hook must go before the next pump, or that call would nest again and later tests would
  // inherit it.
  pCurrentEventManagerPump = nullptr;
  // Multiplying first keeps the fraction of a second: 50 ms gives 3 ticks, where dividing first
  // would give 0. Since the time is read before the pump, the tick count the pump sets cannot be
  // lower.
  const uint64_t before = SDL_GetTicks64() * 60 / 1000;
  PumpWindowMessages();
  EXPECT_GE(static_cast<uint64_t>(nTickCount60Hz), before);
  SDL_Quit();
}

}  // namespace
