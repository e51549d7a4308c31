// The remake's main loop run whole inside the test, on the synthetic installation, with its
// screens and the flight scripted through the loop's call table: each call is logged with what
// the loop handed it, answers from the test's script, and a flight ends with the outcome the
// script gives. The start-up, the mission set-up, the scoring and the shut-down are the real ones.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/nrv_installation.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/campaign/campaign_step.h"
#include "game/combat/damage.h"
#include "game/flight/object_types.h"
#include "game/flight/space_flight.h"
#include "game/input/mouse_cursor.h"
#include "game/render/viewport.h"
#include "game/rooms/training_simulator.h"
#include "game/scenes/scene_shots.h"
#include "port/paths.h"
#include "port/preference_folder.h"
#include "port/program_entry.h"
#include "remake/campaign/nrv_campaign.h"
#include "remake/campaign/nrv_entry.h"
#include "remake/campaign/nrv_saves.h"
#include "remake/flight/nrv_flight.h"
#include "remake/flight/nrv_flight_scenes.h"
#include "remake/flight/nrv_session.h"
#include "remake/rooms/nrv_sequences.h"

namespace {

using zv_fixtures::RemakeInstallOptions;

constexpr int kDestroyed = -4;  // a scripted flight in which the player's ship is destroyed
constexpr int kWindowClosed = -2;
constexpr int kFlightError = -3;

// What the scripted calls answer, in order; an empty queue answers its default (the title quits,
// a flight closes the window, everything else ends normally).
struct Script {
  std::map<std::string, std::deque<int>> answers;
  std::vector<std::string> log;
  // Called at a carrier visit before it answers (kind given), to change the campaign as the
  // visit would or to look at it.
  std::function<void(int32_t)> atVisit;
  std::function<void()> atFlight;

  int Answer(const std::string& call, int fallback) {
    std::deque<int>& q = answers[call];
    if (q.empty()) return fallback;
    const int a = q.front();
    q.pop_front();
    return a;
  }
};
Script* gScript = nullptr;

void Log(const std::string& line) { gScript->log.push_back(line); }

NrvRunCalls ScriptedCalls() {
  NrvRunCalls c{};
  c.credits = [](SDL_Window*, SDL_Renderer*, const char*) {
    Log("credits");
    return gScript->Answer("credits", 0);
  };
  c.startup = [](SDL_Window*, SDL_Renderer*, const char*, int replay) {
    Log("startup " + std::to_string(replay));
    return gScript->Answer("startup", 0);
  };
  c.flightScene = [](int32_t mode, int32_t offered) {
    if (mode == kNrvSceneTitle) {
      Log("title " + std::to_string(offered));
      return gScript->Answer("title", 2);
    }
    Log(mode == kNrvSceneDeath ? "death" : "ejection");
    return gScript->Answer("scene", 0);
  };
  c.opening = [](SDL_Window*, SDL_Renderer*) {
    Log("opening");
    return gScript->Answer("opening", 0);
  };
  c.carrier = [](SDL_Window*, SDL_Renderer*, const char*, const char*, int32_t kind) {
    std::string line = "visit " + std::to_string(kind);
    if (kind == kNrvVisitCeremony) line += " medal " + std::to_string(nCurrentConversationMedalIndex);
    Log(line);
    if (gScript->atVisit) gScript->atVisit(kind);
    return gScript->Answer("visit", 0);
  };
  c.launch = [](SDL_Window*, SDL_Renderer*, int32_t) {
    Log("launch");
    return gScript->Answer("launch", 0);
  };
  c.landing = [](SDL_Window*, SDL_Renderer*, int32_t, int32_t condition) {
    Log("landing " + std::to_string(condition));
    return gScript->Answer("landing", 0);
  };
  c.retry = [](SDL_Window*, SDL_Renderer*, const uint8_t*) {
    Log("retry");
    return gScript->Answer("retry", 1);
  };
  c.ending = [](SDL_Window*, SDL_Renderer*, const char*, int32_t kind) {
    Log("ending " + std::to_string(kind));
    return gScript->Answer("ending", 0);
  };
  c.transition = [](SDL_Window*, SDL_Renderer*, int32_t sequence, int32_t value, int32_t dataSet) {
    Log("transition " + std::to_string(sequence) + " " + std::to_string(value) + " " + std::to_string(dataSet));
    return gScript->Answer("transition", 0);
  };
  c.flight = [](int) {
    Log("flight " + std::to_string(stCampaignState.cSeries) + "/" + std::to_string(stCampaignState.cMission) +
        (nTrainSimActive ? " simulator" : ""));
    if (gScript->atFlight) gScript->atFlight();
    const int outcome = gScript->Answer("flight", kWindowClosed);
    if (outcome == kWindowClosed) return 0;
    if (outcome == kFlightError) {
      SDL_SetError("scripted flight failure");
      return -1;
    }
    if (outcome == kDestroyed) {
      bCurrentPlayerDestroyed = 1;
    } else {
      nArcadeState = outcome;
    }
    return 1;
  };
  return c;
}

// The installation as the current folder and the scripted calls in place for one test.
class MainLoop : public testing::Test {
 protected:
  void SetUpInstallation(const RemakeInstallOptions& options) {
    root_ = zv_fixtures::WriteRemakeInstallation(dir_, "Nyrovane", options);
    here_ = std::make_unique<zv_fixtures::ScopedCurrentDir>(root_);
    // No screen saver inhibition over D-Bus: the leak checker would take the library's own
    // allocations for leaks once SDL_Quit unloads it.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    gScript = &script_;
    nrvRunCalls = ScriptedCalls();
  }
  void TearDown() override {
    nrvRunCalls = NrvDefaultRunCalls();
    gScript = nullptr;
  }
  int Run(int credits = 0) {
    char data[kSdlPathSize];
    EXPECT_TRUE(SdlFindNrvMissionData(data, sizeof data));
    return SdlRunNrvMission(data, 0, 0, credits);
  }
  std::string Log() const {
    std::string all;
    for (const std::string& line : script_.log) all += line + "\n";
    return all;
  }
  static RemakeInstallOptions Full() {
    RemakeInstallOptions o;
    o.full = true;
    return o;
  }

  zv_fixtures::TempDir dir_;
  std::string root_;
  std::unique_ptr<zv_fixtures::ScopedCurrentDir> here_;
  Script script_;
};

// Without "CMFs/Office.CMF" every mission ends at the title: a landing is debriefed (and the
// office a promotion would bring is not visited), an accepted ejection is not even debriefed.
TEST_F(MainLoop, TheDemoEndsEachMissionAtTheTitle) {
  SetUpInstallation({});
  script_.answers["title"] = {0, 0, 2};
  script_.answers["flight"] = {kFlightLanded, kFlightEjected};
  script_.atFlight = [] { bOfficeVisitPending = 1; };
  EXPECT_EQ(Run(), 0) << SDL_GetError();
  EXPECT_EQ(Log(),
            "startup 0\ntitle 0\nopening\nvisit 0\nlaunch\nflight 1/0\nlanding 100\nvisit 1\n"
            "title 0\nopening\nvisit 0\nlaunch\nflight 1/0\nejection\nretry\ntitle 0\n");
}

// A kill: the death scene and the retry prompt; a retry flies the mission again from its
// launch film, a declined one holds the player's funeral and goes back to the title. Stranded,
// the ending comes before the prompt, and going on goes to the title too.
TEST_F(MainLoop, KillsAndStrandingsEndAtThePromptOrTheTitle) {
  SetUpInstallation({});
  script_.answers["title"] = {0, 0, 2};
  script_.answers["flight"] = {kDestroyed, kFlightKilled, kFlightStranded};
  script_.answers["retry"] = {0, 1, 1};
  EXPECT_EQ(Run(), 0) << SDL_GetError();
  EXPECT_EQ(Log(),
            "startup 0\ntitle 0\nopening\nvisit 0\nlaunch\nflight 1/0\ndeath\nretry\n"
            "launch\nflight 1/0\ndeath\nretry\nvisit 2\n"
            "title 0\nopening\nvisit 0\nlaunch\nflight 1/0\nending 1\nretry\ntitle 0\n");
}

// Each answer of the retry prompt and of the screens around a flight that ends the run: a quit
// ends it normally, an error ends it with the error's text, which survives the shut-down.
TEST_F(MainLoop, AQuitEndsTheRunNormallyAndAnErrorKeepsItsText) {
  SetUpInstallation({});
  const struct {
    const char* call;
    int answer;
    int flight;
    int result;
  } cases[] = {{"retry", 2, kDestroyed, 0},      {"retry", -1, kDestroyed, -1}, {"retry", 2, kFlightEjected, 0},
               {"scene", 2, kFlightEjected, 0},  {"scene", -1, kDestroyed, -1}, {"landing", 2, kFlightLanded, 0},
               {"launch", -1, kFlightLanded, -1}, {"opening", 2, kFlightLanded, 0}, {"flight", kFlightError, 0, -1}};
  for (const auto& c : cases) {
    script_ = Script{};
    script_.answers["title"] = {0};
    if (std::strcmp(c.call, "flight") != 0) script_.answers["flight"] = {c.flight};
    script_.answers[c.call] = {c.answer};
    SDL_ClearError();
    const int result = Run();
    EXPECT_EQ(result, c.result) << c.call << " " << c.answer << "\n" << Log();
    if (result == -1 && c.answer == kFlightError) {
      EXPECT_STREQ(SDL_GetError(), "scripted flight failure");
    }
    EXPECT_EQ(script_.log.back().rfind("title", 0), std::string::npos) << c.call << ": the run went on\n" << Log();
  }
}

// Back to the title from the carrier keeps the campaign, which the title offers and its continue
// puts back without the opening; a game loaded in the carrier also skips the opening.
TEST_F(MainLoop, TheTitlesContinueTakesTheKeptCampaign) {
  SetUpInstallation({});
  script_.answers["title"] = {0, 3, 2};
  script_.answers["visit"] = {kNrvCarrierToTitle, kNrvCarrierLoaded, 2};
  int16_t kills = -1;
  script_.atVisit = [&](int32_t) {
    if (kills == -1) aPilotEntriesList[kPlayerRosterEntry].nKills = 42;
    kills = aPilotEntriesList[kPlayerRosterEntry].nKills;
  };
  EXPECT_EQ(Run(), 0) << SDL_GetError();
  EXPECT_EQ(Log(), "startup 0\ntitle 0\nopening\nvisit 0\ntitle 1\nvisit 0\nvisit 0\n");
  EXPECT_EQ(kills, 42) << "the continue did not put the kept campaign back";
}

// The title's time-out replays the start-up without its logo; without a kept campaign or a save,
// the continue that fails shows its message and the title comes again.
TEST_F(MainLoop, TheTitleTimesOutIntoTheStartUpAgain) {
  SetUpInstallation({});
  script_.answers["title"] = {1, 3, 2};
  EXPECT_EQ(Run(), 0) << SDL_GetError();
  EXPECT_EQ(Log(), "startup 0\ntitle 0\nstartup 1\ntitle 0\ntitle 0\n");
}

// Full data, a whole campaign of the fixture's two one-mission series: series 1's end warps to
// series 2 (its stored "none" is the warp, sequence 4 with the next series), series 2's victory
// (64) brings the medal the mission earned before the office, and its campaign's end moves to the
// next data set at series 1 with the history emptied and five days on, past the year's end.
TEST_F(MainLoop, AFullCampaignMovesThroughItsSeriesAndDataSets) {
  SetUpInstallation(Full());
  script_.answers["title"] = {0};
  script_.answers["flight"] = {kFlightLanded, kFlightLanded};
  std::vector<std::string> seen;
  script_.atVisit = [&](int32_t kind) {
    if (kind != kNrvVisitBeforeMission) return;
    if (seen.empty()) {
      stCampaignState.asDate[0] = 361;
      stCampaignState.nShipType = 0;  // the ship each won series of the fixture gives
    }
    seen.push_back(std::to_string(nCampaignDataSet) + ":" + std::to_string(stCampaignState.cSeries) + "/" +
                   std::to_string(stCampaignState.cMission) + " day " + std::to_string(stCampaignState.asDate[0]) +
                   " year " + std::to_string(stCampaignState.asDate[1]) + " history " +
                   std::to_string(stCampaignState.cHistoryCount));
  };
  script_.atFlight = [&] {
    stCampaignState.nSeriesScore = 100;  // each series won
    if (seen.size() == 2) {
      // The mission's medal and a call to the office, as the game's scoring may leave them.
      nPendingMedalIndex = 2;
      bOfficeVisitPending = 1;
    }
  };
  EXPECT_EQ(Run(), 0) << SDL_GetError();
  ASSERT_EQ(seen.size(), 3u) << Log();
  const int year = stInitialCampaignState.asDate[1];
  EXPECT_EQ(seen[0], "0:1/0 day 361 year " + std::to_string(year) + " history 0");
  EXPECT_EQ(seen[1], "0:2/0 day 1 year " + std::to_string(year + 1) + " history 1");
  EXPECT_EQ(seen[2], "1:1/0 day 6 year " + std::to_string(year + 1) + " history 0");
  const std::string log = Log();
  EXPECT_NE(log.find("landing 100\nvisit 1\ntransition 4 2 0\nvisit 0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("visit 1\nvisit 5 medal 2\nvisit 4\ntransition 64 0 0\ntransition -1 0 1\nvisit 0\n"),
            std::string::npos)
      << log;
}

// Data set 2 begins with two pilots of its own in roster records 2 and 5, and its campaign's end
// is the final ending, after which the title comes.
TEST_F(MainLoop, DataSetTwoRewritesTheRosterAndEndsTheGame) {
  SetUpInstallation(Full());
  script_.answers["title"] = {0, 2};
  script_.answers["flight"] = {kFlightLanded, kFlightLanded, kFlightLanded};
  std::vector<std::string> roster;
  script_.atVisit = [&](int32_t kind) {
    if (kind != kNrvVisitBeforeMission) return;
    if (roster.empty()) {
      nCampaignDataSet = 1;
      stCampaignState.nDataSet = 1;
      stCampaignState.cSeries = 2;
      stCampaignState.nShipType = 0;
    }
    for (int entry : {2, 5}) {
      const PilotEntry& p = aPilotEntriesList[entry];
      roster.push_back(std::to_string(nCampaignDataSet) + " " + p.szName + " " + p.szCallSign + " " +
                       std::to_string(p.nCarried28) + " " + std::to_string(p.nRank) + " " +
                       std::to_string(p.nSorties) + " " + std::to_string(p.nKills) + " " +
                       std::to_string(p.nCarried36));
    }
  };
  script_.atFlight = [] { stCampaignState.nSeriesScore = 100; };
  EXPECT_EQ(Run(), 0) << SDL_GetError();
  ASSERT_EQ(roster.size(), 6u) << Log();
  EXPECT_NE(roster[0], "1 ZHEV DRUMLOK 1 2 73 94 2");
  EXPECT_EQ(roster[2], "2 ZHEV DRUMLOK 1 2 73 94 2");
  EXPECT_EQ(roster[3], "2 HOLLVIK GALMOTH 2 2 72 48 2");
  const std::string log = Log();
  EXPECT_NE(log.find("transition 64 0 1\ntransition -1 0 2\nvisit 0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("transition 64 0 2\nending 2\ntitle 0\n"), std::string::npos) << log;
}

// The roster records of data set 2's series 2 and 3, and the wingman-killed entry set aside for
// record 2.
TEST(NrvRoster, SeriesTwoAndThreeBringTheirPilots) {
  InitCampaignState();
  stCampaignState.anWingmanDeaths[2] = 9;
  stCampaignState.anWingmanDeaths[5] = 13;
  NrvRewriteRosterForSeries(3);
  EXPECT_STREQ(aPilotEntriesList[5].szName, "FORTHALEN");
  EXPECT_STREQ(aPilotEntriesList[5].szCallSign, "KARNASHE");
  EXPECT_EQ(aPilotEntriesList[5].nSorties, 7);
  EXPECT_EQ(aPilotEntriesList[5].nKills, 11);
  EXPECT_EQ(stCampaignState.anWingmanDeaths[5], 0);
  EXPECT_EQ(stCampaignState.anWingmanDeaths[2], 9);
  nNrvDrumlokDeath = 0;
  NrvRewriteRosterForSeries(2);
  EXPECT_EQ(nNrvDrumlokDeath, 9);
  EXPECT_STREQ(aPilotEntriesList[2].szName, "PRAVEK");
  EXPECT_STREQ(aPilotEntriesList[2].szCallSign, "VYKE");
  EXPECT_EQ(aPilotEntriesList[2].nCarried28, 1);
  EXPECT_EQ(aPilotEntriesList[2].nKills, 5);
  EXPECT_EQ(stCampaignState.anWingmanDeaths[2], 0);
  nNrvDrumlokDeath = 0;
  InitCampaignState();
}

TEST(NrvDate, ADayOrFiveDaysOnAndTheYearTurnsPastDay365) {
  const struct {
    int16_t day, year;
    int32_t nextMission;
    int16_t wantDay, wantYear;
  } cases[] = {{365, 2654, 1, 1, 2655}, {364, 2654, 2, 365, 2654}, {361, 2654, 0, 1, 2655},
               {360, 2654, 0, 365, 2654}, {100, 2654, 3, 101, 2654}};
  for (const auto& c : cases) {
    int16_t date[2] = {c.day, c.year};
    NrvAdvanceCampaignDate(date, c.nextMission);
    EXPECT_EQ(date[0], c.wantDay) << c.day << " + mission " << c.nextMission;
    EXPECT_EQ(date[1], c.wantYear) << c.day << " + mission " << c.nextMission;
  }
}

RemakeInstallOptions WithSimulatorMissions(bool full) {
  RemakeInstallOptions o;
  o.full = full;
  for (int m = 1; m <= 3; ++m) o.missions[{0, m}] = zv_fixtures::FixtureNrvMission(0, m);
  return o;
}

// The simulator flies from the chosen mission on, each won mission leading to the next, and
// stops after the fourth; the carrier then shows the scores with the campaign put back.
TEST_F(MainLoop, TheSimulatorStopsAfterFourMissions) {
  SetUpInstallation(WithSimulatorMissions(true));
  script_.answers["title"] = {0};
  script_.answers["visit"] = {kNrvCarrierSimulator, 2};
  script_.answers["flight"] = {kFlightLanded, kFlightLanded, kFlightLanded, kFlightLanded, kFlightLanded};
  std::string back;
  script_.atVisit = [&](int32_t kind) {
    if (kind == kNrvVisitBeforeMission) {
      nTrainSimMission = 1;
      stCampaignState.nEjections = 7;
    }
    if (kind == kNrvVisitFromSimulator) {
      back = std::to_string(nCampaignDataSet) + ":" + std::to_string(stCampaignState.cSeries) + "/" +
             std::to_string(stCampaignState.cMission) + " ejections " + std::to_string(stCampaignState.nEjections) +
             " simulator " + std::to_string(nTrainSimActive);
    }
  };
  EXPECT_EQ(Run(), 0) << SDL_GetError();
  EXPECT_EQ(Log(),
            "startup 0\ntitle 0\nopening\nvisit 0\nflight 0/1 simulator\nflight 0/2 simulator\n"
            "flight 0/3 simulator\nflight 0/0 simulator\nvisit 6\n");
  EXPECT_EQ(back, "0:1/0 ejections 7 simulator 0");
}

// A lost simulator mission leaves it at once (a destroyed ship after its death scene); an error
// or a closed window inside it still puts the campaign back before the run returns.
TEST_F(MainLoop, TheSimulatorsBackupIsPutBackOnEveryWayOut) {
  SetUpInstallation(WithSimulatorMissions(false));
  const struct {
    std::deque<int> flights;
    int result;
    const char* tail;
  } cases[] = {{{kFlightLanded, kDestroyed}, 0, "flight 0/1 simulator\ndeath\nvisit 6\n"},
               {{kFlightKilled}, 0, "flight 0/0 simulator\nvisit 6\n"},
               {{kFlightLanded, kFlightError}, -1, "flight 0/1 simulator\n"},
               {{kFlightLanded, kWindowClosed}, 0, "flight 0/1 simulator\n"}};
  for (const auto& c : cases) {
    script_ = Script{};
    script_.answers["title"] = {0};
    script_.answers["visit"] = {kNrvCarrierSimulator, 2};
    script_.answers["flight"] = c.flights;
    CampaignState before{};
    script_.atVisit = [&](int32_t kind) {
      if (kind != kNrvVisitBeforeMission) return;
      nTrainSimMission = 0;
      stCampaignState.nEjections = 3;
      before = stCampaignState;
    };
    EXPECT_EQ(Run(), c.result) << Log();
    const std::string log = Log();
    ASSERT_GE(log.size(), std::strlen(c.tail));
    EXPECT_EQ(log.substr(log.size() - std::strlen(c.tail)), c.tail) << log;
    EXPECT_EQ(std::memcmp(&before, &stCampaignState, sizeof before), 0) << log;
    EXPECT_EQ(nCampaignDataSet, 0);
    EXPECT_EQ(nTrainSimActive, 0);
  }
}

// A save file that fails its checks only disables saving: the game starts, and the title offers
// no continue.
TEST_F(MainLoop, AnUnreadableSaveFileStillLetsTheGameStart) {
  SetUpInstallation({});
  char folder[kSdlPathSize];
  ASSERT_TRUE(SdlGetPreferenceFolder(folder, sizeof folder));
  const std::string saves = std::string(folder) + "nrv-demo-saves.dat";
  std::ofstream(saves, std::ios::binary) << "NRVSAVE1 damaged";
  script_.answers["title"] = {2};
  EXPECT_EQ(Run(), 0) << SDL_GetError();
  std::remove(saves.c_str());
  EXPECT_EQ(Log(), "startup 0\ntitle 0\n");
  EXPECT_EQ(SdlNrvSavesReady(), 0);
}

// The credits-only run shows the credits and nothing else, and ends with an error only when
// they fail.
TEST_F(MainLoop, TheCreditsRunShowsOnlyTheCredits) {
  SetUpInstallation({});
  EXPECT_EQ(Run(1), 0) << SDL_GetError();
  EXPECT_EQ(Log(), "credits\n");
  script_ = Script{};
  script_.answers["credits"] = {-1};
  EXPECT_EQ(Run(1), -1);
  EXPECT_EQ(Log(), "credits\n");
}

// The shut-down puts back what the run changed of the shared game state: the series table
// pointer, the space viewport, the cursor's viewport, the event pump, the cockpitless flag and
// the object-type table; the remake's flight mode is off again.
TEST_F(MainLoop, TheShutDownRestoresTheSharedGameState) {
  SetUpInstallation(Full());
  void* const info = pMissionCampaignInfo;
  Viewport* const cursorViewport = stMouseCursorState.pViewport;
  const int32_t cockpitless = bCockpitlessView;
  int marker = 0;
  pMissionCampaignInfo = &marker;
  stSpaceBufferViewport.left = 3;
  stSpaceBufferViewport.right = 100;
  Viewport other{};
  stMouseCursorState.pViewport = &other;
  bCockpitlessView = 1;
  const EventManagerPump pump = pCurrentEventManagerPump;
  std::vector<uint8_t> types(reinterpret_cast<uint8_t*>(aObjectTypeData),
                             reinterpret_cast<uint8_t*>(aObjectTypeData) + sizeof aObjectTypeData);
  const Viewport space = stSpaceBufferViewport;
  script_.answers["title"] = {0};
  script_.answers["flight"] = {kFlightLanded};
  bool flying = false;
  script_.atFlight = [&] { flying = SdlNrvFlightActive() != 0 && bCockpitlessView == 0; };
  EXPECT_EQ(Run(), 0) << SDL_GetError();
  EXPECT_TRUE(flying);
  EXPECT_EQ(pMissionCampaignInfo, &marker);
  EXPECT_EQ(std::memcmp(&stSpaceBufferViewport, &space, sizeof space), 0);
  EXPECT_EQ(stMouseCursorState.pViewport, &other);
  EXPECT_EQ(pCurrentEventManagerPump, pump);
  EXPECT_EQ(bCockpitlessView, 1);
  EXPECT_EQ(std::memcmp(aObjectTypeData, types.data(), types.size()), 0);
  EXPECT_EQ(SdlNrvFlightActive(), 0);
  EXPECT_EQ(bCampaignActive, 0);
  pMissionCampaignInfo = info;
  bCockpitlessView = cockpitless;
  stMouseCursorState.pViewport = cursorViewport;
}

}  // namespace
