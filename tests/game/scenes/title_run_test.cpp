// The player's path through the scenes in the real program: started on the synthetic
// installation with its default switches, it plays the title sequence (the opening's caption,
// the logo, the menu) and, once the scripted player chose a new campaign and has been through its
// staged simulator run, the bar and the barracks, the first briefing with its talking head, then
// flies the mission. The frames are written as PNG artefacts.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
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
                                      steps, nullptr, std::chrono::seconds(480));
  ASSERT_EQ(run.steps, steps.size())
      << "the run did not get past " << steps[run.steps].what << ": " << run.run.err;
  EXPECT_EQ(run.run.status, 0) << run.run.err;
}

// The scripted player may take its time over a frame: the program stands at the frame it presented
// until the test has looked at it, so that a key given then lands in the scene that frame shows,
// however busy the machine. Here the look at the caption lasts two seconds, in which the opening
// would otherwise have gone on by some thirty frames; Escape then ends the opening during its
// caption, and the menu follows without the logo.
TEST(TitleRun, TheOpeningWaitsAtTheFrameThePlayerIsLookingAt) {
  zv_fixtures::TempDir dir;
  zv_fixtures::TempDir home;
  const std::string root = zv_fixtures::WriteInstallation(dir, "zv", zv_fixtures::Edition::kDos);
  const auto framesSaved = [&root] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/GAMEDAT")) {
      count += entry.path().extension() == ".bmp" ? 1 : 0;
    }
    return count;
  };
  int presentedMeanwhile = -1;
  bool logo = false;
  const std::vector<KeyStep> steps = {
      {"the opening's caption",
       [&](const SavedFrame& f) {
         if (!zv_fixtures::ShowsTheCaption(f)) return false;
         const int before = framesSaved();
         std::this_thread::sleep_for(std::chrono::seconds(2));
         presentedMeanwhile = framesSaved() - before;
         return true;
       },
       {"Escape"},
       ""},
      {"the title menu",
       [&logo](const SavedFrame& f) {
         logo = logo || f.CountIndex(zv_fixtures::kLogoColour) > 15000;
         return zv_fixtures::ShowsTheMenu(f);
       },
       {},
       ""},
  };
  const zv_fixtures::ScriptedRun run =
      zv_fixtures::RunProgramWithKeys(root, {"--autosave"},
                                      {{"HOME", home.path()},
                                       {"XDG_DATA_HOME", home.Join("data")},
                                       {"XDG_CONFIG_HOME", home.Join("config")}},
                                      steps, nullptr, std::chrono::seconds(240));
  ASSERT_EQ(run.steps, steps.size())
      << "the run did not get past " << steps[run.steps].what << ": " << run.run.err;
  EXPECT_EQ(presentedMeanwhile, 0) << "the program went on while the frame was looked at";
  EXPECT_FALSE(logo) << "Escape reached the opening after its caption";
  EXPECT_EQ(run.run.status, 0) << run.run.err;
}

}  // namespace
