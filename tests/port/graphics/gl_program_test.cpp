// The player's path on Mesa (in the child of GlRendererXvfb, whose X server the program opens
// its window on): with "--enhanced", alone and with "--hires-hud" and "--interpolate", and with
// neither (SDL's 2-D path), the scripted player skips the title's opening, starts a new campaign
// and leaves the briefing, its first mission flies and the screen shows the space view; the run
// ends normally on the system's quit request, with nothing to report but that the enhanced
// renderer is slow on the software rasteriser.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/installation.h"
#include "fixtures/key_script.h"
#include "fixtures/room_steps.h"
#include "fixtures/run_program.h"
#include "fixtures/temp_dir.h"
#include "gl_test_support.h"
#include "x_screen.h"

namespace {

constexpr const char* kEnhancedLine = "Experimental enhanced rendering enabled (GL sharp bilinear).\n";
// Then, once, the enhanced renderer's word that Mesa's rasteriser makes it slow (its version
// in the parentheses).
constexpr const char* kSlowStart = "OpenGL draws on a software rasteriser here (llvmpipe";
constexpr const char* kSlowEnd =
    "): the enhanced renderer will be slow; SDL's 2-D renderer is much faster on this machine.\n";
constexpr const char* kAudioLines =
    "DOS TarvexFX audio enabled: music on the AdLib, sound effects on the AdLib.\n";

// The space view's background colour (0, 0, 32) on the X server's screen after the briefing:
// the window shows the flight. (The synthetic mission starts beside the carrier, whose hull
// covers most of the view.)
bool ShowsTheSpaceView(const zv_fixtures::SavedFrame& frame) {
  return frame.CountRgb(0, 0, 32) * 200 > int64_t{frame.width} * frame.height;
}

// The sanitizers' options of the test with one more: the suppressed leaks of the X11 libraries
// are not listed on standard error.
std::string WithOption(const char* variable, const char* option) {
  const char* options = std::getenv(variable);
  return std::string(options != nullptr ? options : "") + ":" + option;
}

// Runs the scripted player from the title to the first mission's space view on the X server,
// with arguments: the run, once every step's frame showed.
zv_fixtures::ScriptedRun FlyTheFirstMission(const std::vector<std::string>& arguments) {
  zv_fixtures::TempDir dir;
  zv_fixtures::TempDir home;
  const std::string root = zv_fixtures::WriteFlyingInstallation(
      dir, "zv", zv_fixtures::PatrolAndSimulatorSeries(), {0, 1, 2, 8, 29});
  // A new campaign opens with the simulator's staged flight, its name entry and the first
  // step's rooms before the briefing.
  std::vector<zv_fixtures::KeyStep> steps = {zv_fixtures::kSkipTheOpening,
                                             zv_fixtures::kChooseANewCampaign};
  const std::vector<zv_fixtures::KeyStep> rooms = zv_fixtures::NameEntryAndFirstRoomsSteps();
  steps.insert(steps.end(), rooms.begin(), rooms.end());
  steps.push_back(zv_fixtures::kLeaveTheBriefing);
  steps.push_back({"the space view", ShowsTheSpaceView, {}, ""});
  zv_fixtures::ScriptedRun scripted = zv_fixtures::RunProgramWithKeys(
      root, arguments,
      {{"HOME", home.path()},
       {"XDG_DATA_HOME", home.Join("data")},
       {"XDG_CONFIG_HOME", home.Join("config")},
       {"LD_PRELOAD", ZV_KEEP_MODULES_LIBRARY},
       {"LSAN_OPTIONS", WithOption("LSAN_OPTIONS", "print_suppressions=0")}},
      steps, nullptr, std::chrono::seconds(180), {}, zv_tests_graphics::XScreenFrame);
  EXPECT_EQ(scripted.steps, steps.size())
      << "no frame showed " << (scripted.steps < steps.size() ? steps[scripted.steps].what : "");
  return scripted;
}

TEST(ProgramOnMesa, ANewCampaignFliesItsFirstMissionOnTheOpenGlRenderer) {
  SKIP_UNLESS_ON_MESA();
  const std::vector<std::vector<std::string>> runs = {
      {"--autosave", "--enhanced"},
      {"--autosave", "--enhanced", "--hires-hud", "--interpolate"}};
  for (const std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(arguments.back());
    const zv_fixtures::ScriptedRun scripted = FlyTheFirstMission(arguments);
    const zv_fixtures::ProgramRun& run = scripted.run;
    EXPECT_EQ(run.status, 0) << run.err;
    std::string err = run.err;
    const size_t slow = err.find(kSlowStart);
    const size_t slowEnd = slow == std::string::npos ? slow : err.find(kSlowEnd, slow);
    ASSERT_NE(slowEnd, std::string::npos) << err;
    err.erase(slow, slowEnd + std::strlen(kSlowEnd) - slow);
    EXPECT_EQ(err, std::string(kEnhancedLine) + kAudioLines) << "no renderer fell back";
  }
}

// Without "--enhanced" SDL's 2-D path would present through its OpenGL renderer on Mesa's
// rasteriser; the program takes SDL's software renderer, whose frames reach the X server's
// screen just the same, and says nothing about it.
TEST(ProgramOnMesa, ANewCampaignFliesItsFirstMissionOnTheTwoDPath) {
  SKIP_UNLESS_ON_MESA();
  const zv_fixtures::ScriptedRun scripted = FlyTheFirstMission({"--autosave"});
  EXPECT_EQ(scripted.run.status, 0) << scripted.run.err;
  EXPECT_EQ(scripted.run.err, kAudioLines);
}

}  // namespace
