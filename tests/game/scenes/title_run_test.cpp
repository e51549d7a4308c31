// The player's path through the scenes in the real program: started on the synthetic
// installation with its default switches, it plays the title sequence (the opening's caption,
// the logo, the menu) and, once the scripted player chose a new campaign, the first briefing
// with its talking head, then flies the mission. The frames are written as PNG artefacts.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "fixtures/installation.h"
#include "fixtures/key_script.h"
#include "fixtures/scene_data.h"
#include "fixtures/temp_dir.h"

namespace {

using zv_fixtures::KeyStep;
using zv_fixtures::SavedFrame;

// The flight seen from the front cockpit of the patrol's ship type 1 (cockpit 1).
bool ShowsTheSpaceView(const SavedFrame& frame) { return zv_fixtures::ShowsTheCockpitView(frame, 1); }

TEST(TitleRun, TheTitleAndTheFirstBriefingPlayBeforeTheFirstFlight) {
  zv_fixtures::TempDir dir;
  zv_fixtures::TempDir home;
  const std::string root =
      zv_fixtures::WriteFlyingInstallation(dir, "zv", zv_fixtures::PatrolSeries(), {1, 2, 8, 29});
  const std::vector<KeyStep> steps = {
      {"the opening's caption",
       [](const SavedFrame& f) { return f.CountIndex(zv_fixtures::kCaptionColour) > 400; },
       {},
       "title_caption.png"},
      {"the title logo",
       [](const SavedFrame& f) { return f.CountIndex(zv_fixtures::kLogoColour) > 15000; },
       {"Space"},
       "title_logo.png"},
      {"the title menu",
       [](const SavedFrame& f) { return f.CountIndex(zv_fixtures::kMenuColour) > 20000; },
       {"S"},
       "title_menu.png"},
      {"the briefing room",
       [](const SavedFrame& f) { return f.CountIndex(zv_fixtures::kBriefingRoomColour) > 40000; },
       {},
       "briefing_room.png"},
      {"a talking head speaking",
       [](const SavedFrame& f) {
         return f.CountIndex(zv_fixtures::kTalkingHeadColour) > 40000 &&
                f.CountIndexes(zv_fixtures::kMouthColour - 9, zv_fixtures::kMouthColour) > 100;
       },
       {},
       "briefing_talking_head.png"},
      {"the space view of the first flight", ShowsTheSpaceView, {}, ""},
  };
  const zv_fixtures::ScriptedRun run =
      zv_fixtures::RunProgramWithKeys(root, {"--autosave"},
                                      {{"HOME", home.path()},
                                       {"XDG_DATA_HOME", home.Join("data")},
                                       {"XDG_CONFIG_HOME", home.Join("config")}},
                                      steps, nullptr, std::chrono::seconds(120));
  ASSERT_EQ(run.steps, steps.size())
      << "the run did not get past " << steps[run.steps].what << ": " << run.run.err;
  EXPECT_EQ(run.run.status, 0) << run.run.err;
}

}  // namespace
