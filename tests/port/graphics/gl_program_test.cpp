// The player's path on the OpenGL renderer (on Mesa, in the child of GlRendererXvfb, whose X
// server the program opens its window on): a new campaign started with "--enhanced", alone and
// with "--hires-hud" and "--interpolate", flies its first mission, and the screen shows the
// space view; the run ends normally on the system's quit request, with nothing to report.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/installation.h"
#include "fixtures/run_program.h"
#include "fixtures/temp_dir.h"
#include "gl_test_support.h"
#include "x_screen.h"

namespace {

constexpr const char* kEnhancedLine = "Experimental enhanced rendering enabled (GL sharp bilinear).\n";
constexpr const char* kAudioLines =
    "DOS TarvexFX audio enabled: music on the AdLib, sound effects on the AdLib.\n";

// The space view's background colour (0, 0, 32), which the flight starts with and no scene
// before it shows, on the X server's screen: the window shows the flight. (The synthetic
// mission starts beside the carrier, whose hull covers most of the view.)
bool ScreenShowsTheSpaceView() { return zv_tests_graphics::XScreenShareOfColour(0x000020) > 0.005; }

// The sanitizers' options of the test with one more: the preloaded library comes before the
// sanitizer's runtime, which then must not insist on coming first, and the suppressed leaks of
// the X11 libraries are not listed on standard error.
std::string WithOption(const char* variable, const char* option) {
  const char* options = std::getenv(variable);
  return std::string(options != nullptr ? options : "") + ":" + option;
}

TEST(ProgramOnMesa, ANewCampaignFliesItsFirstMissionOnTheOpenGlRenderer) {
  SKIP_UNLESS_ON_MESA();
  const std::vector<std::vector<std::string>> runs = {
      {"--autosave", "--enhanced"},
      {"--autosave", "--enhanced", "--hires-hud", "--interpolate"}};
  for (const std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(arguments.back());
    zv_fixtures::TempDir dir;
    zv_fixtures::TempDir home;
    const std::string root = zv_fixtures::WriteFlyingInstallation(
        dir, "zv", zv_fixtures::PatrolSeries(), {1, 2, 8, 29});
    const zv_fixtures::ProgramRun run = zv_fixtures::RunProgramUntil(
        zv_fixtures::ProgramPath(), arguments, root,
        {{"HOME", home.path()},
         {"XDG_DATA_HOME", home.Join("data")},
         {"XDG_CONFIG_HOME", home.Join("config")},
         {"LD_PRELOAD", ZV_KEEP_MODULES_LIBRARY},
         {"ASAN_OPTIONS", WithOption("ASAN_OPTIONS", "verify_asan_link_order=0")},
         {"LSAN_OPTIONS", WithOption("LSAN_OPTIONS", "print_suppressions=0")}},
        ScreenShowsTheSpaceView, std::chrono::seconds(60));
    EXPECT_TRUE(run.reached) << "the screen never showed the space view";
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, std::string(kEnhancedLine) + kAudioLines) << "no renderer fell back";
  }
}

}  // namespace
