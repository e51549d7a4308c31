// The player's path through the scenes in the real program: started on the synthetic
// installation with its default switches, it plays the title sequence (the opening's caption,
// the logo, the menu) and, once the scripted player chose a new campaign and has been through its
// staged simulator run, the bar and the barracks, the first briefing to its end (the room, the
// talking head, the map, the dismissal), flies the mission to a landing and plays what follows a
// landing that ends a series: the debriefing, the office, the medal ceremony and the "Meanwhile"
// transition, then the next step's bar. Each scene is checked where its shot draws it, and its
// frames are written as PNG artefacts.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/campaign_data.h"
#include "fixtures/cockpit_packets.h"
#include "fixtures/installation.h"
#include "fixtures/key_script.h"
#include "fixtures/room_data.h"
#include "fixtures/scene_data.h"
#include "fixtures/temp_dir.h"
#include "game/render/palette_colours.h"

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

// The game's pixels of rows first to last that do not show the palette index.
int NotShowing(const SavedFrame& frame, uint8_t index, int first, int last) {
  int others = 0;
  for (int y = first; y <= last; ++y) {
    for (int x = 0; x < 320; ++x) others += frame.ShowsIndex(x, y, index) ? 0 : 1;
  }
  return others;
}

// Columns of row y that show one of the podium's sixteen frames.
int PodiumColumns(const SavedFrame& frame, int y) {
  int columns = 0;
  for (int x = 0; x < 320; ++x) {
    for (int f = 0; f < 16; ++f) {
      if (frame.ShowsIndex(x, y, static_cast<uint8_t>(zv_fixtures::kPodiumColour + f))) {
        ++columns;
        break;
      }
    }
  }
  return columns;
}

// The scene buffer is shown from row 24 of the screen: a point (x, y) of a scene is (x, y + 24).
bool SceneShows(const SavedFrame& frame, int x, int y, uint8_t index) {
  return frame.ShowsIndex(x, y + 24, index);
}

// Series 1 of one mission, the patrol, whose end moves the player into another ship (type 2)
// and on to series 2 whether it was won or lost; the mission's medal (the second star) needs a
// score of 0, and the series is followed by the "Meanwhile" transition of sequence 1. A landing
// therefore brings the debriefing, the commanding officer (the new ship), the medal ceremony
// and the transition.
std::vector<zv_fixtures::SeriesSpec> ASeriesOfOneMission() {
  std::vector<zv_fixtures::SeriesSpec> series = zv_fixtures::FixtureCampaignSeries();
  zv_fixtures::SeriesSpec& first = series[0];
  first.missions = 1;
  first.scoreNeeded = 0;
  first.postSeries = 1;
  first.wonShip = 2;
  first.lostShip = 2;
  first.mission[0].medal = 1;
  first.mission[0].medalScore = 0;
  return series;
}

std::vector<std::string> Keys(const std::string& key, int count, const std::string& last) {
  std::vector<std::string> keys(static_cast<size_t>(count), key);
  keys.push_back(last);
  return keys;
}

// What the player sees of a scene, noted by the step that finds it, for the checks after the run.
struct Seen {
  bool mapTopClear = false;     // the map's rows above the scene buffer are black again
  bool tableBeside = false;     // the debriefing officer's side table stands below him
};

TEST(TitleRun, TheTitleTheFirstBriefingAndTheScenesAfterTheFirstLandingPlay) {
  zv_fixtures::TempDir dir;
  zv_fixtures::TempDir home;
  const std::string root =
      zv_fixtures::WriteFlyingInstallation(dir, "zv", zv_fixtures::PatrolAndSimulatorSeries(),
                                           {0, 1, 2, 8, 29}, ASeriesOfOneMission());
  Seen seen;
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
      // The map's top-left at row 4: its chart frame from (1, 5) to (153, 142), the title
      // "Briefing Nav Map" in the text column above the scene buffer's first row.
      {"the briefing map",
       [](const SavedFrame& f) {
         const uint8_t chart = zv_fixtures::kNavChartColour;
         return f.ShowsIndex(1, 5, chart) && f.ShowsIndex(zv_fixtures::kNavChartWidth, 142, chart) &&
                !f.ShowsIndex(1, 4, chart) && f.CountIndexInGameRect(cDefaultTextColour, 155, 4, 259, 23) > 20;
       },
       {},
       "briefing_map.png"},
      // The podium slides out over the room; nothing of the map is left above it.
      {"the dismissal",
       [&seen](const SavedFrame& f) {
         if (f.CountIndexInGameRect(zv_fixtures::kBriefingRoomColour, 0, 24, 319, 151) < 10000 ||
             PodiumColumns(f, 120) < 20) {
           return false;
         }
         seen.mapTopClear = NotShowing(f, cBlackColour, 0, 23) == 0;
         return true;
       },
       {},
       "briefing_dismissal.png"},
      // Stopped at the carrier's nav point, the player asks the carrier for landing through the
      // communication menu ("C", the carrier on line 2, its first command).
      {"the space view of the first flight", ShowsTheSpaceView, {"Backspace", "C", "2", "1"}, ""},
      {"the carrier approach",
       [](const SavedFrame& f) { return f.CountIndex(zv_fixtures::kApproachColour) > 4000; }, {}, ""},
      {"the deck", [](const SavedFrame& f) { return f.CountIndexEitherDepth(zv_fixtures::kHangarDeckColour) > 2000; },
       {}, ""},
      // At the end of its pan the debriefing room's officer (personality 0, frame 9) stands at
      // (34, 32) of the scene, his side table (frame 6) below him.
      {"the debriefing officer at the end of the pan",
       [&seen](const SavedFrame& f) {
         if (f.CountIndexInGameRect(zv_fixtures::kDebriefingRoomColour, 0, 24, 319, 151) < 10000 ||
             !SceneShows(f, 40, 30, zv_fixtures::DebriefingFrameColour(9))) {
           return false;
         }
         seen.tableBeside =
             SceneShows(f, 40, 46, zv_fixtures::DebriefingFrameColour(zv_fixtures::kDebriefingTableFrame));
         return true;
       },
       {},
       "debriefing.png"},
      // The commanding officer: talking head 1 over the whole scene, framed in its own colour.
      {"the office",
       [](const SavedFrame& f) {
         return SceneShows(f, 0, 0, 241) && SceneShows(f, 319, 127, 241) &&
                SceneShows(f, 60, 60, zv_fixtures::kTalkingHeadColour);
       },
       {},
       "scene_office.png"},
      // The presenter's block from column 96 over the ceremony's backdrop.
      {"the medal ceremony's presenter",
       [](const SavedFrame& f) {
         return SceneShows(f, 40, 60, zv_fixtures::kMedalBackdropColour) &&
                SceneShows(f, zv_fixtures::kPresenterLeft + 4, 60, zv_fixtures::MedalSceneColour(0)) &&
                SceneShows(f, zv_fixtures::kPinLeft + 8, zv_fixtures::kPinTop + 8, zv_fixtures::MedalSceneColour(0));
       },
       {},
       "medal_presenter.png"},
      {"the medal pinned",
       [](const SavedFrame& f) {
         bool hands = false;
         for (int frame = 38; frame <= 40; ++frame) {
           hands = hands || SceneShows(f, zv_fixtures::kPinLeft + 8, zv_fixtures::kPinTop + 8,
                                       zv_fixtures::MedalSceneColour(frame));
         }
         return hands && SceneShows(f, 40, 60, zv_fixtures::kMedalBackdropColour);
       },
       {},
       "medal_pinning.png"},
      {"the \"Meanwhile...\" caption",
       [](const SavedFrame& f) {
         return f.CountIndexInGameRect(zv_fixtures::kCaptionColour, 0, 24, 319, 151) > 100;
       },
       {},
       "meanwhile_caption.png"},
      // The first animated scene: the block that stays at (160, 20) of the scene.
      {"the \"Meanwhile\" scene", [](const SavedFrame& f) { return SceneShows(f, 160, 20, 140); }, {},
       "meanwhile_scene.png"},
      {"the next step's bar", [](const SavedFrame& f) { return Covers(f, zv_fixtures::kBarColour); }, {}, ""},
  };
  const zv_fixtures::ScriptedRun run =
      zv_fixtures::RunProgramWithKeys(root, {"--autosave"},
                                      {{"HOME", home.path()},
                                       {"XDG_DATA_HOME", home.Join("data")},
                                       {"XDG_CONFIG_HOME", home.Join("config")}},
                                      steps, nullptr, std::chrono::seconds(900));
  ASSERT_EQ(run.steps, steps.size())
      << "the run did not get past " << steps[run.steps].what << ": " << run.run.err;
  EXPECT_EQ(run.run.status, 0) << run.run.err;
  EXPECT_TRUE(seen.mapTopClear) << "the briefing map's top rows stayed on the screen";
  EXPECT_TRUE(seen.tableBeside) << "the debriefing officer stands without his side table";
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
