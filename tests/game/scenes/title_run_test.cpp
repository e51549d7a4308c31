// The player's path through the scenes in the real program: started on the synthetic
// installation with its default switches, it plays the title sequence (the opening's caption,
// the logo, the menu) and, once the scripted player chose a new campaign and has been through its
// staged simulator run, the bar and the barracks, the first briefing with its talking head, then
// flies the mission. The frames are written as PNG artefacts.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "fixtures/installation.h"
#include "fixtures/key_script.h"
#include "fixtures/room_data.h"
#include "fixtures/scene_data.h"
#include "fixtures/temp_dir.h"

namespace {

using zv_fixtures::KeyStep;
using zv_fixtures::SavedFrame;

// The flight seen from the front cockpit of the patrol's ship type 1 (cockpit 1).
bool ShowsTheSpaceView(const SavedFrame& frame) { return zv_fixtures::ShowsTheCockpitView(frame, 1); }

bool Covers(const SavedFrame& frame, uint8_t colour, int percent = 30) {
  return frame.CountIndexEitherDepth(colour) * 100 > int64_t{frame.width} * frame.height * percent;
}

// Text in the simulator panel's rows first to last.
bool PanelText(const SavedFrame& frame, int first, int last) {
  return frame.CountIndexInGameRect(168, 50, first, 270, last) > 40;
}

std::vector<std::string> Keys(const std::string& key, int count, const std::string& last) {
  std::vector<std::string> keys(static_cast<size_t>(count), key);
  keys.push_back(last);
  return keys;
}

TEST(TitleRun, TheTitleAndTheFirstBriefingPlayBeforeTheFirstFlight) {
  zv_fixtures::TempDir dir;
  zv_fixtures::TempDir home;
  const std::string root =
      zv_fixtures::WriteFlyingInstallation(dir, "zv", zv_fixtures::PatrolAndSimulatorSeries(),
                                           {0, 1, 2, 8, 29});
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
      {"the name entry of the new campaign",
       [](const SavedFrame& f) { return Covers(f, zv_fixtures::kSimulatorCockpitColour, 20) && PanelText(f, 72, 81); },
       {"Return"},
       ""},
      {"the call sign", [](const SavedFrame& f) { return PanelText(f, 82, 92); }, {"Return"}, ""},
      {"the simulator's table",
       [](const SavedFrame& f) { return Covers(f, zv_fixtures::kSimulatorCockpitColour, 20) && PanelText(f, 96, 103); },
       {"Space"},
       ""},
      {"the bar", [](const SavedFrame& f) { return Covers(f, zv_fixtures::kBarColour); },
       Keys("Right", 15, "Return"), ""},
      {"the barracks",
       [](const SavedFrame& f) { return Covers(f, zv_fixtures::kBarracksColour); },
       [] {
         std::vector<std::string> keys = Keys("Right", 17, "Up");
         keys.insert(keys.end(), {"Up", "Up", "Return"});
         return keys;
       }(),
       ""},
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
                                      steps, nullptr, std::chrono::seconds(180));
  ASSERT_EQ(run.steps, steps.size())
      << "the run did not get past " << steps[run.steps].what << ": " << run.run.err;
  EXPECT_EQ(run.run.status, 0) << run.run.err;
}

}  // namespace
