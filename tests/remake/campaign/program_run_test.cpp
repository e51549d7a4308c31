// The real program on the synthetic remake installation, started as a player starts it and
// driven by scripted keys: the start-up's splash and films, the title, a new campaign's opening
// and launch, a flight ended by the ejection, its scene and the retry prompt, and back at the
// title; on the full game a bunk saved and loaded, the ejection's office talk and medal, then a
// second mission landed on the carrier, its debriefing and the carrier again; the start-up left
// untouched, its films' sound heard whole on SDL's disk audio driver, and with a damaged file of
// its dialogue; and the credits-only run, a line too wide for the screen broken. Each screen is
// kept as a PNG artefact.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/key_script.h"
#include "fixtures/nrv_film_data.h"
#include "fixtures/nrv_installation.h"
#include "fixtures/nrv_room_data.h"
#include "fixtures/temp_dir.h"

namespace {

using zv_fixtures::KeyStep;
using zv_fixtures::SavedFrame;

constexpr std::chrono::minutes kRunLimit{8};

// The window is 960 x 720, three pixels a logical pixel.
constexpr int kScale = 3;

uint32_t At(const SavedFrame& f, int x, int y) {
  const size_t i = 3 * (static_cast<size_t>(y * kScale + 1) * f.width + x * kScale + 1);
  if (f.width != 320 * kScale || i + 2 >= f.rgb.size()) return 0xFFFFFFFFu;
  return uint32_t{f.rgb[i]} << 16 | uint32_t{f.rgb[i + 1]} << 8 | f.rgb[i + 2];
}

// Logical pixels of the flight palette's index (i, 3i, 255 - i) in a rectangle, in either order
// of its components (the flight's textures take it as blue, green, red).
int CountFlightIndexIn(const SavedFrame& f, int index, int left, int top, int right, int bottom) {
  const uint32_t r = static_cast<uint32_t>(index), g = static_cast<uint32_t>((index * 3) & 0xFF),
                 b = static_cast<uint32_t>(255 - index);
  const uint32_t rgb = r << 16 | g << 8 | b, bgr = b << 16 | g << 8 | r;
  int n = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const uint32_t c = At(f, x, y);
      n += c == rgb || c == bgr ? 1 : 0;
    }
  }
  return n;
}
int CountFlightIndex(const SavedFrame& f, int index, int top = 0, int bottom = 239) {
  return CountFlightIndexIn(f, index, 0, top, 319, bottom);
}

bool ShowsFilm(const SavedFrame& f, const std::string& stem) { return At(f, 160, 120) == zv_fixtures::RemakeFilmColour(stem); }
// One of the films of a sequence: its first frames may go by while the program is still taking
// the key that started it.
bool ShowsOneOf(const SavedFrame& f, const std::vector<std::string>& stems) {
  for (const std::string& stem : stems) {
    if (ShowsFilm(f, stem)) return true;
  }
  return false;
}

// The fixture's splash: index 1 + x / 20 in the top half.
bool ShowsSplash(const SavedFrame& f) { return At(f, 5, 5) == 0x0103FEu && At(f, 319, 50) == 0x1030EFu; }

// The title's highlight of its chosen line (60 x 12 at row 200: index 48 the new campaign, 49 the
// continue, which a campaign saved before offers first), shown four frames in six.
bool ShowsTitle(const SavedFrame& f) { return CountFlightIndex(f, 48, 200, 211) > 600; }
bool ShowsTitleWithContinue(const SavedFrame& f) { return CountFlightIndex(f, 49, 200, 211) > 600; }

// The cockpit picture, opaque from row 130 in the panel colour of its model (20 + model).
bool ShowsCockpit(const SavedFrame& f) {
  int panel = 0;
  for (int model = 0; model <= 5; ++model) panel += CountFlightIndex(f, 20 + model, 130, 239);
  return panel > 320 * 60;
}

// The cockpit's message of an objective reached, in the status column left of the cross-hair
// (index 132, the messages' own).
bool ShowsObjectiveReached(const SavedFrame& f) { return ShowsCockpit(f) && CountFlightIndexIn(f, 132, 0, 60, 150, 100) > 20; }

// The scenes' prompt and the retry question, in index 129: the ejection's at the foot of the
// flight, the retry prompt's alone in the middle of a black screen.
bool ShowsEjectionPrompt(const SavedFrame& f) { return !ShowsCockpit(f) && CountFlightIndex(f, 129, 185, 215) > 20; }
bool ShowsRetryPrompt(const SavedFrame& f) {
  int black = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) black += At(f, x, y) == 0 ? 1 : 0;
  }
  return CountFlightIndex(f, 129, 100, 130) > 20 && black > 320 * 200;
}

// The carrier by the fixture's room colours (nrv_room_data.h): the rec room and barracks by their
// pictures' corners, the briefing by the commander's backdrop and his head's mouth frame 1.
bool ShowsRoomIndex(const SavedFrame& f, int x, int y, int set, int index) {
  const std::array<uint8_t, 3> c = zv_fixtures::RoomColour(set, index);
  return At(f, x, y) == (uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2]);
}
// Entry index of art set 0's palette, the credits' and the endings' ink, as shown.
uint32_t Ink(int index) {
  const std::array<uint8_t, 3> c = zv_fixtures::RoomColour(0, index);
  return uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2];
}
bool ShowsRecRoom(const SavedFrame& f) { return ShowsRoomIndex(f, 319, 239, 0, 15); }
bool ShowsBarracks(const SavedFrame& f) { return ShowsRoomIndex(f, 319, 239, 1, 18); }
bool ShowsBriefing(const SavedFrame& f) { return ShowsRoomIndex(f, 0, 18, 6, zv_fixtures::SceneShapeIndex(6)); }
bool ShowsOpenMouth(const SavedFrame& f) { return ShowsRoomIndex(f, 3, 123, 6, zv_fixtures::HeadIndex(1)); }

// Every step of the script found its screen; otherwise the first one that did not, and what the
// program wrote.
void ExpectEveryStep(const zv_fixtures::ScriptedRun& run, const std::vector<KeyStep>& steps) {
  EXPECT_EQ(run.steps, steps.size()) << "stopped before " << (run.steps < steps.size() ? steps[run.steps].what : "")
                                     << "\n" << run.run.err;
}

std::map<std::string, std::string> Home(const zv_fixtures::TempDir& home) {
  return {{"HOME", home.path()},
          {"XDG_DATA_HOME", home.Join("data")},
          {"XDG_CONFIG_HOME", home.Join("config")},
          {"XDG_CACHE_HOME", home.Join("cache")}};
}

// Home, with SDL's disk audio driver keeping what the remake's device played in output.
std::map<std::string, std::string> HomeWithDiskAudio(const zv_fixtures::TempDir& home, const std::string& output) {
  std::map<std::string, std::string> environment = Home(home);
  environment["SDL_AUDIODRIVER"] = "disk";
  environment["SDL_DISKAUDIOFILE"] = output;
  return environment;
}

std::vector<zv_fixtures::HeardFilm> WholeSounds(const std::vector<std::string>& stems) {
  std::vector<zv_fixtures::HeardFilm> heard;
  for (const std::string& stem : stems) heard.push_back({stem, zv_fixtures::RemakeFilmSoundFrames()});
  return heard;
}

// The films' sounds heard in output from the first of stems on, as many as stems; stretches
// shorter than a device buffer are left out (the rooms' and the flight's effects may sum to a
// film's level for a frame or two).
std::vector<zv_fixtures::HeardFilm> HeardFrom(const std::string& output, const std::vector<std::string>& stems) {
  std::vector<zv_fixtures::HeardFilm> lasting;
  for (const zv_fixtures::HeardFilm& heard : zv_fixtures::RemakeFilmSoundsHeard(zv_fixtures::ReadWholeFile(output))) {
    if (heard.frames >= 512) lasting.push_back(heard);
  }
  const auto first = std::find_if(lasting.begin(), lasting.end(),
                                  [&](const zv_fixtures::HeardFilm& h) { return h.stem == stems.front(); });
  const size_t after = static_cast<size_t>(lasting.end() - first);
  return {first, first + static_cast<std::ptrdiff_t>(std::min(after, stems.size()))};
}

// A player's first flight of the demo: the splash and the start-up's films skipped with Escape,
// Return on the title's new campaign, the opening film watched, the carrier visited (from the rec
// room, Left three times reaches the barracks door, and Tab there the briefing room's), the
// briefing watched with its commander speaking, the launch films watched, then in the
// cockpit the computer opened, four pages down to the ejection handle and Return pulls it; Space
// past the ejection, Escape at the retry prompt goes on with the story, which in the demo ends at
// the title.
TEST(RemakeProgramRun, ANewCampaignFliesToItsEjectionAndBackToTheTitle) {
  zv_fixtures::TempDir dir;
  zv_fixtures::TempDir home;
  const std::string root = zv_fixtures::WriteRemakeInstallation(dir, "Nyrovane");
  bool mouth = false;
  const std::vector<KeyStep> steps = {
      {"the splash", ShowsSplash, {"Escape"}, "nrv_run_splash.png"},
      {"the start-up film", [](const SavedFrame& f) { return ShowsFilm(f, "INTRO00"); }, {"Escape"},
       "nrv_run_startup.png"},
      {"the title", ShowsTitle, {"Return"}, "nrv_run_title.png"},
      {"the opening", [](const SavedFrame& f) { return ShowsOneOf(f, {"OPEN0", "OPEN1", "OPEN2", "OPEN3"}); }, {}, "nrv_run_opening.png"},
      {"the rec room", ShowsRecRoom, {"Left", "Left", "Left", "Return"}, "nrv_run_rec_room.png"},
      {"the barracks", ShowsBarracks, {"Tab", "Return"}, "nrv_run_barracks.png"},
      {"the briefing", ShowsBriefing, {}, "nrv_run_briefing.png"},
      // Should the open mouth go by unseen, the launch ends the wait and the check below fails.
      {"the commander speaking", [&](const SavedFrame& f) {
         mouth = ShowsBriefing(f) && ShowsOpenMouth(f);
         return mouth || ShowsOneOf(f, {"ARMOR", "HALL", "LAUNCH01", "LAUNCH02", "LAUNCH03"});
       }, {}, "nrv_run_briefing_mouth.png"},
      {"the launch", [](const SavedFrame& f) {
         return ShowsOneOf(f, {"ARMOR", "HALL", "LAUNCH01", "LAUNCH02", "LAUNCH03"});
       }, {}, "nrv_run_launch.png"},
      {"the cockpit", ShowsCockpit, {"C", "Down", "Down", "Down", "Down", "Return"}, "nrv_run_flight.png"},
      {"the ejection", ShowsEjectionPrompt, {"Space"}, "nrv_run_ejection.png"},
      {"the retry prompt", ShowsRetryPrompt, {"Escape"}, "nrv_run_retry.png"},
      // The autosave before the visit made the campaign one to continue.
      {"the title again", ShowsTitleWithContinue, {}, "nrv_run_title_again.png"},
  };
  const std::string output = home.Join("output.raw");
  const zv_fixtures::ScriptedRun run =
      zv_fixtures::RunProgramWithKeys(root, {"--autosave"}, HomeWithDiskAudio(home, output), steps, {}, kRunLimit);
  ExpectEveryStep(run, steps);
  EXPECT_TRUE(mouth) << "the briefing's recording opened the commander's mouth";
  // The quit request at the title ends the run normally.
  EXPECT_EQ(run.run.status, 0) << run.run.err;
  EXPECT_EQ(run.run.err.find("Cannot start NRV"), std::string::npos) << run.run.err;
  // The opening and the launch of ship type 0, watched, each film with its sound whole (but the
  // first, whose start sounds together with the title's confirming sound).
  const std::vector<std::string> films = {"OPEN1",       "OPEN2",       "OPEN3",      "ARMOR",
                                          "HALL",        "LAUNCH01",    "LAUNCH02",   "LAUNCH03",
                                          "LAUNCH04.00", "LAUNCH06.00", "LAUNCH07.00", "LAUNCH08.00"};
  EXPECT_EQ(HeardFrom(output, films), WholeSounds(films));
}

// A player who touches nothing, on an open audio device: the splash's time, the start-up's films
// with the narration between them and the title. Every film's sound is longer than its pictures:
// the device's output holds each film's sound whole, in the films' order, before the title.
TEST(RemakeProgramRun, TheStartUpUntouchedPlaysEachFilmWithItsSoundToTheTitle) {
  zv_fixtures::TempDir dir;
  zv_fixtures::TempDir home;
  const std::string root = zv_fixtures::WriteRemakeInstallation(dir, "Nyrovane");
  const std::string output = home.Join("output.raw");
  const std::vector<KeyStep> steps = {{"the title", ShowsTitle, {}, "nrv_run_untouched_title.png"}};
  const zv_fixtures::ScriptedRun run =
      zv_fixtures::RunProgramWithKeys(root, {"--autosave"}, HomeWithDiskAudio(home, output), steps, {}, kRunLimit);
  ExpectEveryStep(run, steps);
  EXPECT_EQ(run.run.status, 0) << run.run.err;
  std::vector<std::string> films = {"Lion"};
  for (int k = 0; k <= 10; ++k) films.push_back("INTRO" + std::string(k < 10 ? "0" : "") + std::to_string(k));
  EXPECT_EQ(zv_fixtures::RemakeFilmSoundsHeard(zv_fixtures::ReadWholeFile(output)), WholeSounds(films));
}

// A damaged file of the start-up's intro dialogue (its chunk table cut off) skips the start-up
// before it begins, as a start-up film that cannot be opened does: the program names the file
// and the cause, and the title comes with no input.
TEST(RemakeProgramRun, ADamagedIntroDialogueFileSkipsTheStartUpForTheTitle) {
  zv_fixtures::TempDir dir;
  zv_fixtures::TempDir home;
  const std::string root = zv_fixtures::WriteRemakeInstallation(dir, "Nyrovane");
  std::string header = zv_fixtures::ReadWholeFile(root + "/CMFs/IntroFilm1.CMF");
  header.resize(28);
  dir.WriteFile("Nyrovane/CMFs/IntroFilm1.CMF", header);
  bool startup = false;
  const std::vector<KeyStep> steps = {{"the title",
                                       [&](const SavedFrame& f) {
                                         startup = startup || ShowsSplash(f) || ShowsFilm(f, "Lion");
                                         return ShowsTitle(f);
                                       },
                                       {},
                                       ""}};
  const zv_fixtures::ScriptedRun run =
      zv_fixtures::RunProgramWithKeys(root, {"--autosave"}, Home(home), steps, {}, kRunLimit);
  ExpectEveryStep(run, steps);
  EXPECT_EQ(run.run.status, 0) << run.run.err;
  EXPECT_FALSE(startup) << "nothing of the start-up shows";
  EXPECT_NE(run.run.err.find("Skipping NRV startup: cannot read "), std::string::npos) << run.run.err;
  EXPECT_NE(run.run.err.find("IntroFilm1.CMF (CMF table is outside the file: "), std::string::npos) << run.run.err;
}

// The demo's first mission with three enemy fighters striking at the player, who stays at rest,
// and no carrier.
zv_fixtures::RemakeInstallOptions Ambush() {
  zv_fixtures::RemakeInstallOptions o;
  zv_fixtures::NrvMissionSource m = zv_fixtures::FixtureNrvFlightMission();
  m.header[1] = -1;
  m.navs[0].ships = {1, 2, 3, -1, -1, -1, -1, -1, -1, -1};
  m.navs[0].shipTypes = {9, -1};
  for (int s = 1; s <= 3; ++s) {
    m.ships[s] = m.ships[2];
    m.ships[s].values[6] = (s - 2) * 150 * 256;
    m.ships[s].values[zv_fixtures::kNrvShipMissionType] = 2;  // a strike on mission ship 0, the player
    m.ships[s].bytes[zv_fixtures::kNrvShipTarget] = 0;
  }
  o.missions[{1, 0}] = m;
  return o;
}

// Killed and the retry declined (after the carrier's rooms and the briefing): the death scene, the
// prompt, the player's funeral with its films and scenes and "THE END" (in entry 4 of art set 0),
// then the title.
TEST(RemakeProgramRun, AKillWithTheRetryDeclinedEndsAtTheFuneralAndTheTitle) {
  zv_fixtures::TempDir dir;
  zv_fixtures::TempDir home;
  const std::string root = zv_fixtures::WriteRemakeInstallation(dir, "Nyrovane", Ambush());
  const uint32_t words = Ink(4);
  const std::vector<KeyStep> steps = {
      {"the splash", ShowsSplash, {"Escape"}, ""},
      {"the start-up film", [](const SavedFrame& f) { return ShowsFilm(f, "INTRO00"); }, {"Escape"}, ""},
      {"the title", ShowsTitle, {"Return"}, ""},
      {"the rec room", ShowsRecRoom, {"Left", "Left", "Left", "Return"}, ""},
      {"the barracks", ShowsBarracks, {"Tab", "Return"}, ""},
      {"the cockpit", ShowsCockpit, {}, ""},
      {"the death scene", ShowsEjectionPrompt, {"Space"}, "nrv_run_death.png"},
      {"the retry prompt", ShowsRetryPrompt, {"Escape"}, ""},
      {"the funeral", [](const SavedFrame& f) { return ShowsOneOf(f, {"FUNSERV0", "FUNSERVA", "FUNSERVB"}); }, {},
       "nrv_run_funeral.png"},
      {"THE END",
       [&](const SavedFrame& f) {
         int n = 0;
         for (int y = 95; y <= 113; ++y) {
           for (int x = 0; x < 320; ++x) n += At(f, x, y) == words ? 1 : 0;
         }
         return n > 20;
       },
       {"Escape"},
       "nrv_run_the_end.png"},
      {"the title again", ShowsTitleWithContinue, {}, ""},
  };
  const zv_fixtures::ScriptedRun run =
      zv_fixtures::RunProgramWithKeys(root, {"--autosave"}, Home(home), steps, {}, kRunLimit);
  ExpectEveryStep(run, steps);
  EXPECT_EQ(run.run.status, 0) << run.run.err;
}

// The barracks' bunk 1 (Tab chooses the briefing room's door, the rec room's, the medal case,
// then bunk 1; nothing is chosen back from a bunk's dialog): its dialog by its face, and the bunk
// as the saved campaign shows it. The office by its backdrop, the medal's pinning by its shot.
bool ShowsBunkDialog(const SavedFrame& f) { return At(f, 12, 62) == 0x080C10u; }
bool ShowsBunkOneTaken(const SavedFrame& f) { return ShowsBarracks(f) && !ShowsRoomIndex(f, 5, 58, 1, 18); }
bool ShowsOffice(const SavedFrame& f) { return ShowsRoomIndex(f, 0, 24, 13, zv_fixtures::SceneShapeIndex(8)); }
bool ShowsPinning(const SavedFrame& f) { return ShowsRoomIndex(f, 0, 33, 16, zv_fixtures::SceneShapeIndex(11)); }
// The landing by its films, the debriefing by its desk shot.
bool ShowsLanding(const SavedFrame& f) {
  for (const std::string& stem : zv_fixtures::RemakeFilmStems()) {
    if (stem.rfind("LANDING", 0) == 0 && ShowsFilm(f, stem)) return true;
  }
  return false;
}
bool ShowsDebriefing(const SavedFrame& f) { return ShowsRoomIndex(f, 0, 33, 9, zv_fixtures::SceneShapeIndex(11)); }

// A player's first two missions of the full game: the new campaign, the rec room and barracks,
// bunk 1 saved and loaded again (which starts the visit again, without the opening), the briefing
// with the commander speaking, the launch, the computer's ejection, its scene and the retry prompt
// declined; the ejection owes the player a talk in the commander's office and the medal of a
// first ejection, after which the story goes on to the next visit of the carrier. There the second
// mission is briefed and flown to its launch point, where the carrier, asked from the computer's
// radio page, clears the player to land: the landing films, the debriefing, the office at the
// series' end, the transition's films and the carrier again, in the rec room.
TEST(RemakeProgramRun, AFullCampaignSavesABunkEjectsToTheMedalAndLandsForTheDebriefing) {
  zv_fixtures::TempDir dir;
  zv_fixtures::TempDir home;
  zv_fixtures::RemakeInstallOptions full;
  full.full = true;  // with "CMFs/Office.CMF"
  full.missions[{2, 0}] = zv_fixtures::FixtureNrvLandingMission();
  const std::string root = zv_fixtures::WriteRemakeInstallation(dir, "Nyrovane", full);
  bool mouth = false;
  const auto launch = [](const SavedFrame& f) {
    return ShowsOneOf(f, {"ARMOR", "HALL", "LAUNCH01", "LAUNCH02", "LAUNCH03"});
  };
  const std::vector<KeyStep> steps = {
      {"the splash", ShowsSplash, {"Escape"}, ""},
      {"the start-up film", [](const SavedFrame& f) { return ShowsFilm(f, "INTRO00"); }, {"Escape"}, ""},
      {"the title", ShowsTitle, {"Return"}, "nrv_full_title.png"},
      {"the opening", [](const SavedFrame& f) { return ShowsOneOf(f, {"OPEN0", "OPEN1", "OPEN2", "OPEN3"}); }, {},
       "nrv_full_opening.png"},
      {"the rec room", ShowsRecRoom, {"Left", "Left", "Left", "Return"}, "nrv_full_rec_room.png"},
      {"the barracks", [](const SavedFrame& f) { return ShowsBarracks(f) && !ShowsBunkOneTaken(f); },
       {"Tab", "Tab", "Tab", "Tab", "Return"}, "nrv_full_barracks.png"},
      {"bunk 1's dialog, Save", ShowsBunkDialog, {"Return"}, "nrv_full_bunk_save.png"},
      {"bunk 1 saved", ShowsBunkOneTaken, {"Tab", "Tab", "Tab", "Tab", "Return"}, "nrv_full_bunk_saved.png"},
      {"bunk 1's dialog, Load", ShowsBunkDialog, {"Return"}, "nrv_full_bunk_load.png"},
      // The loaded campaign starts its visit again, in the rec room.
      {"the rec room again", ShowsRecRoom, {"Left", "Left", "Left", "Return"}, "nrv_full_rec_room_loaded.png"},
      {"the barracks again", ShowsBunkOneTaken, {"Tab", "Return"}, ""},
      {"the briefing", ShowsBriefing, {}, "nrv_full_briefing.png"},
      {"the commander speaking", [&](const SavedFrame& f) {
         mouth = ShowsBriefing(f) && ShowsOpenMouth(f);
         return mouth || launch(f);
       }, {}, "nrv_full_briefing_mouth.png"},
      {"the launch", launch, {}, "nrv_full_launch.png"},
      {"the cockpit", ShowsCockpit, {"C", "Down", "Down", "Down", "Down", "Return"}, "nrv_full_flight.png"},
      {"the ejection", ShowsEjectionPrompt, {"Space"}, "nrv_full_ejection.png"},
      {"the retry prompt", ShowsRetryPrompt, {"Escape"}, "nrv_full_retry.png"},
      {"the office", ShowsOffice, {"Escape"}, "nrv_full_office.png"},
      {"the ceremony", ShowsPinning, {"Return"}, "nrv_full_ceremony.png"},
      {"the carrier again", ShowsRecRoom, {"Left", "Left", "Left", "Return"}, "nrv_full_rec_room_next.png"},
      {"the barracks before the second mission", ShowsBunkOneTaken, {"Tab", "Return"}, ""},
      {"the second briefing", ShowsBriefing, {}, ""},
      {"the second launch", launch, {}, ""},
      // The computer opens on the page it was left at, the ejection's: three pages up is the
      // radio's, whose first row is the carrier and its first command the landing request.
      {"the second cockpit", ShowsCockpit, {}, "nrv_full_second_flight.png"},
      {"the launch point reached", ShowsObjectiveReached, {"C", "Up", "Up", "Up", "Return", "Return"},
       "nrv_full_objective_reached.png"},
      {"the landing", ShowsLanding, {}, "nrv_full_landing.png"},
      {"the debriefing", ShowsDebriefing, {"Return"}, "nrv_full_debriefing.png"},
      // The series ends with the landing: the office's talk, the films of the transition to the
      // next series and its first visit of the carrier.
      {"the office after the series", ShowsOffice, {}, "nrv_full_office_series_end.png"},
      {"the transition", [](const SavedFrame& f) { return ShowsOneOf(f, {"LASTCAMP", "LFLEET"}); }, {},
       "nrv_full_transition.png"},
      {"the carrier of the next series", ShowsRecRoom, {}, "nrv_full_rec_room_next_series.png"},
  };
  const std::string output = home.Join("output.raw");
  const zv_fixtures::ScriptedRun run =
      zv_fixtures::RunProgramWithKeys(root, {"--autosave"}, HomeWithDiskAudio(home, output), steps, {}, kRunLimit);
  ExpectEveryStep(run, steps);
  EXPECT_TRUE(mouth) << "the briefing's recording opened the commander's mouth";
  EXPECT_EQ(run.run.status, 0) << run.run.err;
  EXPECT_EQ(run.run.err.find("Cannot start NRV"), std::string::npos) << run.run.err;
  // The landing of ship type 0, undamaged, and the transition's films, each with its sound whole.
  const std::vector<std::string> films = {"LANDING1.00", "LANDING2.00", "LANDING1",    "LANDING4.00", "LANDING5.00",
                                          "LANDING6.00", "LANDING7.00", "LASTCAMP",    "LFLEET"};
  EXPECT_EQ(HeardFrom(output, films), WholeSounds(films));
}

// Without the application's resource fork the run cannot read its palette: the program says so
// in one line with the remake's message and ends with status 1.
TEST(RemakeProgramRun, AnErrorOfTheRunIsReportedByTheProgramEntry) {
  zv_fixtures::TempDir dir;
  zv_fixtures::TempDir home;
  zv_fixtures::RemakeInstallOptions o;
  o.resources = false;
  const std::string root = zv_fixtures::WriteRemakeInstallation(dir, "Nyrovane", o);
  const zv_fixtures::ProgramRun run = zv_fixtures::RunProgram(zv_fixtures::ProgramPath(), {"--autosave"}, root, Home(home));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Cannot start NRV: Cannot read the NRV palette. Keep the application with its resource fork"),
            std::string::npos)
      << run.err;
}

// "--credits" shows the credits (their heading rising in entry 4 of art set 0, their lines in
// entry 25) and nothing of the start-up; Escape ends them and the program.
TEST(RemakeProgramRun, TheCreditsSwitchShowsTheCreditsOnly) {
  zv_fixtures::TempDir dir;
  zv_fixtures::TempDir home;
  const std::string root = zv_fixtures::WriteRemakeInstallation(dir, "Nyrovane");
  bool startup = false;
  const std::vector<KeyStep> steps = {
      {"the credits",
       [&](const SavedFrame& f) {
         startup = startup || ShowsSplash(f) || ShowsFilm(f, "Lion");
         int words = 0;
         for (int y = 0; y < 240; ++y) {
           for (int x = 0; x < 320; ++x) words += At(f, x, y) == Ink(25) || At(f, x, y) == Ink(4) ? 1 : 0;
         }
         return words > 20;
       },
       {"Escape"},
       "nrv_run_credits.png"},
  };
  const zv_fixtures::ScriptedRun run =
      zv_fixtures::RunProgramWithKeys(root, {"--credits"}, Home(home), steps, {}, kRunLimit);
  ExpectEveryStep(run, steps);
  EXPECT_EQ(run.run.status, 0) << run.run.err;
  EXPECT_FALSE(startup);
}

// The program as the build leaves it finds its music: the build links the packaged General MIDI
// SoundFont beside it as "nrv-music.sf2", which loads without a word. Named in ZV1_NRV_SOUNDFONT,
// a file that is not there is told as missing, with what to do (which also shows that the music
// was looked for on the run's open audio device).
TEST(RemakeProgramRun, TheBuildsSoundFontGivesTheMusicAndAMissingOneSaysWhatToDo) {
  if (std::string(ZV_NRV_SOUNDFONT).empty()) GTEST_SKIP() << "the build found no SoundFont to link";
  zv_fixtures::TempDir dir;
  zv_fixtures::TempDir home;
  const std::string root = zv_fixtures::WriteRemakeInstallation(dir, "Nyrovane");
  const std::vector<KeyStep> steps = {{"the credits", [](const SavedFrame&) { return true; }, {"Escape"}, ""}};
  const std::string missing = dir.Join("none.sf2");
  const struct {
    std::string soundFont;  // ZV1_NRV_SOUNDFONT, unset when empty
    std::string told;       // on standard error, empty for nothing about the music
  } cases[] = {
      {"", ""},
      {missing, "NRV music unavailable: No NRV SoundFont at " + missing +
                    ": place a General MIDI SoundFont 2 file (or a link to one) there, or name one in "
                    "ZV1_NRV_SOUNDFONT\n"},
  };
  for (const auto& c : cases) {
    std::map<std::string, std::string> environment = Home(home);
    environment["ZV1_NRV_SOUNDFONT"] = c.soundFont;
    const zv_fixtures::ScriptedRun run =
        zv_fixtures::RunProgramWithKeys(root, {"--credits"}, environment, steps, {}, kRunLimit);
    ExpectEveryStep(run, steps);
    EXPECT_EQ(run.run.status, 0) << run.run.err;
    if (c.told.empty()) {
      EXPECT_EQ(run.run.err.find("NRV music unavailable"), std::string::npos) << run.run.err;
    } else {
      EXPECT_NE(run.run.err.find(c.told), std::string::npos) << run.run.err;
    }
  }
}

// The columns, leftmost and rightmost, of the pixels of colour in rows top to bottom; (-1, -1)
// when there are none.
std::pair<int, int> InkColumns(const SavedFrame& f, uint32_t colour, int top, int bottom) {
  std::pair<int, int> columns = {-1, -1};
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (At(f, x, y) != colour) continue;
      if (columns.first < 0 || x < columns.first) columns.first = x;
      columns.second = std::max(columns.second, x);
    }
  }
  return columns;
}

// A credits line of 59 characters in a size-14 face of 8 pixels a character (472 pixels) breaks
// at its last space that fits in 320: "aaaaa ... fffff" (35 characters, 280 pixels) and, 20
// pixels lower, "ggggg ... jjjjj" (23, 184), each centred and whole: a character's box is 7
// pixels wide, so their ink runs from x 20 to 298 and from 68 to 250. Looked at once the heading
// (entry 4) has risen above row 100 and the lines (entry 25) follow it at 20 and 40 below.
TEST(RemakeProgramRun, ACreditsLineWiderThanTheScreenBreaksBetweenItsWords) {
  zv_fixtures::TempDir dir;
  zv_fixtures::TempDir home;
  zv_fixtures::RemakeInstallOptions o;
  o.wideFont14 = true;
  o.credits = "#\r\nNyrovane\r\naaaaa bbbbb ccccc ddddd eeeee fffff ggggg hhhhh iiiii jjjjj\r\n";
  const std::string root = zv_fixtures::WriteRemakeInstallation(dir, "Nyrovane", o);
  int heading = -1;  // the heading's lowest row of ink
  SavedFrame looked;
  const std::vector<KeyStep> steps = {
      {"the heading risen",
       [&](const SavedFrame& f) {
         heading = -1;
         for (int y = 0; y < 240; ++y) {
           if (InkColumns(f, Ink(4), y, y).first >= 0) heading = y;
         }
         looked = f;
         return heading >= 0 && heading <= 100;
       },
       {"Escape"},
       "nrv_run_credits_wrapped.png"},
  };
  const zv_fixtures::ScriptedRun run =
      zv_fixtures::RunProgramWithKeys(root, {"--credits"}, Home(home), steps, {}, kRunLimit);
  ExpectEveryStep(run, steps);
  EXPECT_EQ(run.run.status, 0) << run.run.err;
  // The heading's boxes end 1 pixel above its baseline, the lines' too.
  EXPECT_EQ(InkColumns(looked, Ink(25), heading + 2, heading + 20), std::make_pair(20, 298));
  EXPECT_EQ(InkColumns(looked, Ink(25), heading + 22, heading + 40), std::make_pair(68, 250));
  EXPECT_EQ(InkColumns(looked, Ink(25), heading + 42, 239), std::make_pair(-1, -1)) << "no third line";
}

}  // namespace
