// The remake's film playback: one film to its end, skipped, held past its end, quit and failed;
// the sequences' films in their order with the ship and damage numbers; the start-up's films,
// narration and its skip, and a dialogue that fails ending it for the title. Which film shows is
// told by its colour (fixtures/nrv_film_data.*).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/nrv_chunk_data.h"
#include "fixtures/nrv_film_data.h"
#include "fixtures/nrv_room_data.h"
#include "fixtures/nrv_stage.h"
#include "frame_script.h"
#include "remake/rooms/nrv_films.h"

namespace {

using namespace zv_fixtures;

uint32_t Grey(uint8_t g) { return uint32_t{g} << 16 | uint32_t{g} << 8 | g; }

// The films the frames show, in order, each once however many frames it showed; a darkened
// last frame shows as "<stem>/2", a frame of no film as "?".
std::vector<std::string> FilmsShown(const std::vector<std::vector<uint32_t>>& frames) {
  std::vector<std::string> shown;
  for (const auto& frame : frames) {
    const uint32_t centre = frame[120 * 320 + 160];
    std::string name = "?";
    for (const std::string& stem : RemakeFilmStems()) {
      if (centre == RemakeFilmColour(stem)) name = stem;
      if (centre == HalfColour(RemakeFilmColour(stem))) name = stem + "/2";
    }
    if (shown.empty() || shown.back() != name) shown.push_back(name);
  }
  return shown;
}

std::string Film(const RemakeStage& stage, const std::string& stem) {
  return stage.root() + "/Movies/" + stem + ".dcMov";
}

TEST(FilmPlayback, ShipAndDamageNumbers) {
  const std::pair<int32_t, int32_t> ships[] = {{0, 0}, {3, 3}, {4, -1}, {5, 5}, {6, -1}, {9, -1}, {10, 5}, {11, -1},
                                               {-1, -1}};
  for (const auto& [type, number] : ships) EXPECT_EQ(NrvCinematicShip(type), number) << "ship type " << type;
  const std::pair<int32_t, int32_t> damage[] = {{100, 0}, {150, 0}, {99, 1}, {50, 1}, {49, 2}, {0, 2}, {-20, 2}};
  for (const auto& [condition, number] : damage) {
    EXPECT_EQ(NrvLandingDamageNumber(condition), number) << "condition " << condition;
  }
  static char paths[9][4096];
  ASSERT_EQ(NrvMovieSequencePaths(kNrvLaunchFilms, 10, 100, paths), 9);
  EXPECT_STREQ(paths[0], "Movies/ARMOR.dcMov");
  EXPECT_STREQ(paths[5], "Movies/LAUNCH04.05.dcMov");
  EXPECT_STREQ(paths[8], "Movies/LAUNCH08.05.dcMov");
  ASSERT_EQ(NrvMovieSequencePaths(kNrvLandingFilms, 2, 50, paths), 7);
  EXPECT_STREQ(paths[2], "Movies/LANDING1.dcMov");
  EXPECT_STREQ(paths[5], "Movies/LANDING6.02.dcMov");
  EXPECT_STREQ(paths[6], "Movies/LANDING7.01.dcMov");
  ASSERT_EQ(NrvMovieSequencePaths(kNrvLandingFilms, 0, 100, paths), 7);
  EXPECT_STREQ(paths[6], "Movies/LANDING7.00.dcMov");
  EXPECT_EQ(NrvMovieSequencePaths(kNrvLaunchFilms, 4, 100, paths), -1);
  EXPECT_STREQ(SDL_GetError(), "Unsupported NRV cinematic ship 4");
}

TEST(FilmPlayback, AFilmPlaysItsLengthAndFadesOnlyWhenAsked) {
  RemakeStage stage;
  stage.dir().WriteFile("Nyrovane/Movies/Long.dcMov", AsString(BuildPlainFilm(100, 6, 15)));
  stage.RecordFrames();
  const uint32_t start = SDL_GetTicks();
  ASSERT_EQ(SdlPlayNrvMovie(stage.window(), stage.renderer(), Film(stage, "Long").c_str(), 0), 0) << SDL_GetError();
  EXPECT_GE(SDL_GetTicks() - start, 400u) << "six frames at fifteen a second";
  std::vector<std::vector<uint32_t>> frames = stage.TakeFrames();
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.back()[0], Grey(100));
  EXPECT_EQ(frames.back()[239 * 320 + 319], Grey(100)) << "stretched over the whole target";

  ASSERT_EQ(SdlPlayNrvMovie(stage.window(), stage.renderer(), Film(stage, "Long").c_str(), 1), 0) << SDL_GetError();
  frames = stage.TakeFrames();
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frames[frames.size() - 2][0], Grey(100));
  EXPECT_EQ(frames.back()[0], Grey(50)) << "the last frame once more at half";
}

TEST(FilmPlayback, OnlyAKeyPressedDuringTheFilmSkipsItOnItsRelease) {
  RemakeStage stage;
  // Palette entries 1-254 darken on a skip; 255 stays.
  stage.dir().WriteFile("Nyrovane/Movies/White.dcMov", AsString(BuildPlainFilm(255, 2, 15)));
  stage.dir().WriteFile("Nyrovane/Movies/Grey.dcMov", AsString(BuildPlainFilm(200, 2, 15)));
  stage.RecordFrames();
  PushRemakeKey(SDLK_SPACE, false);  // pressed before the film started
  EXPECT_EQ(SdlPlayNrvMovie(stage.window(), stage.renderer(), Film(stage, "Grey").c_str(), 0), 0);
  stage.TakeFrames();

  PushRemakeKeyStroke(SDLK_RETURN);
  EXPECT_EQ(SdlPlayNrvMovie(stage.window(), stage.renderer(), Film(stage, "Grey").c_str(), 0), 1);
  EXPECT_EQ(stage.TakeFrames().back()[0], Grey(100));
  PushRemakeButton(true, 5, 5);
  PushRemakeButton(false, 5, 5);
  EXPECT_EQ(SdlPlayNrvMovie(stage.window(), stage.renderer(), Film(stage, "White").c_str(), 1), 1);
  EXPECT_EQ(stage.TakeFrames().back()[0], Grey(255)) << "entry 255 is not darkened on a skip";

  PushRemakeKey(SDLK_RETURN, true);
  PushRemakeWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushRemakeWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushRemakeKey(SDLK_RETURN, false);
  EXPECT_EQ(SdlPlayNrvMovie(stage.window(), stage.renderer(), Film(stage, "Grey").c_str(), 0), 0)
      << "a press forgotten with the focus";
}

TEST(FilmPlayback, SpaceHeldPastTheEndKeepsTheLastFrameUntilItsReleaseSkips) {
  RemakeStage stage;
  stage.dir().WriteFile("Nyrovane/Movies/Short.dcMov", AsString(BuildPlainFilm(100, 2, 15)));
  PushRemakeKey(SDLK_SPACE, true);
  // A window event has the player draw its frame again, and each of its passes waits at least
  // 8 ms: redrawn from its own frames, 40 passes put the film's 133 ms well behind it, whatever
  // the machine's speed, before the release comes.
  int passes = 0;
  FrameScript script({{"the last frame held past the end",
                       [&](const Pixels&) {
                         PushRemakeWindowEvent(SDL_WINDOWEVENT_EXPOSED);
                         return ++passes > 40;
                       },
                       [](const Pixels&) { PushRemakeKey(SDLK_SPACE, false); }}},
                     0);
  EXPECT_EQ(SdlPlayNrvMovie(stage.window(), stage.renderer(), Film(stage, "Short").c_str(), 0), 1);
  EXPECT_TRUE(script.done()) << "the film ended while Space was held, after " << passes << " frames";
}

TEST(FilmPlayback, QuitAndFailures) {
  RemakeStage stage;
  PushRemakeQuit();
  EXPECT_EQ(SdlPlayNrvMovie(stage.window(), stage.renderer(), Film(stage, "HALL").c_str(), 0), 2);
  PushRemakeWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(SdlPlayNrvMovie(stage.window(), stage.renderer(), Film(stage, "HALL").c_str(), 0), 2);
  const std::string missing = Film(stage, "NOSUCH");
  EXPECT_EQ(SdlPlayNrvMovie(stage.window(), stage.renderer(), missing.c_str(), 0), -1);
  EXPECT_EQ(std::string(SDL_GetError()).rfind(missing + ": ", 0), 0u) << SDL_GetError();
}

TEST(FilmPlayback, ALandingPlaysItsFilmsInOrderWithTheDamageNumberAndLeavesOutMissingOnes) {
  RemakeStage stage;
  std::filesystem::remove(Film(stage, "LANDING5.03"));
  stage.RecordFrames();
  ASSERT_EQ(SdlPlayNrvLanding(stage.window(), stage.renderer(), 3, 50), 0) << SDL_GetError();
  const std::vector<std::string> expected = {"LANDING1.03", "LANDING2.03", "LANDING1",     "LANDING4.03",
                                             "LANDING6.03", "LANDING7.01", "LANDING7.01/2"};
  EXPECT_EQ(FilmsShown(stage.TakeFrames()), expected);

  ASSERT_EQ(SdlPlayNrvFuneralMovies(stage.window(), stage.renderer(), 0), 0) << SDL_GetError();
  EXPECT_EQ(FilmsShown(stage.TakeFrames()), (std::vector<std::string>{"FUNSERV0", "FUNSERVA"}))
      << "the funerals end without the fade";

  EXPECT_EQ(SdlPlayNrvLaunch(stage.window(), stage.renderer(), 7), -1);
  EXPECT_STREQ(SDL_GetError(), "Unsupported NRV cinematic ship 7");
  for (const char* stem : {"OPEN0", "OPEN1", "OPEN2", "OPEN3"}) std::filesystem::remove(Film(stage, stem));
  EXPECT_EQ(SdlPlayNrvOpening(stage.window(), stage.renderer()), 0) << "no film left";
  EXPECT_TRUE(stage.TakeFrames().empty());
}

TEST(FilmPlayback, ASkipInTheSequenceEndsIt) {
  RemakeStage stage;
  stage.RecordFrames();
  PushRemakeKeyStroke(SDLK_ESCAPE);
  EXPECT_EQ(SdlPlayNrvLaunch(stage.window(), stage.renderer(), 10), 1);
  // Taken on the first pass, before a frame was shown: the darkened frame alone.
  EXPECT_EQ(FilmsShown(stage.TakeFrames()), (std::vector<std::string>{"ARMOR/2"}));
}

TEST(FilmPlayback, TheReplayedStartUpPlaysTheIntroWithItsNarrationBetween) {
  RemakeStage stage;
  stage.RecordFrames();
  ASSERT_EQ(SdlPlayNrvStartup(stage.window(), stage.renderer(), stage.resources().c_str(), 1), 0) << SDL_GetError();
  std::vector<std::string> shown = FilmsShown(stage.TakeFrames());
  // The narration's frames (the talking head on black) show as "?".
  const std::vector<std::string> expected = {"INTRO00", "INTRO01", "INTRO02", "INTRO03", "INTRO04", "?",
                                             "INTRO05", "INTRO06", "INTRO07", "?",       "INTRO08", "INTRO09",
                                             "INTRO10/2"};
  // INTRO10 shows before its darkened copy.
  shown.erase(std::remove(shown.begin(), shown.end(), "INTRO10"), shown.end());
  EXPECT_EQ(shown, expected);
}

TEST(FilmPlayback, SkippingTheLogoFilmGoesOnWithTheIntro) {
  RemakeStage stage;
  stage.dir().WriteFile("Nyrovane/Movies/Lion.dcMov",
                        AsString(BuildPlainFilm(200, 150, 15, 0, RemakeFilmColour("Lion"))));
  stage.RecordFrames();
  PushRemakeKeyStroke(SDLK_ESCAPE);  // leaves the splash before it shows
  {
    // One Return stroke once the logo film shows.
    FrameScript script({{"the logo film",
                         [](const Pixels& p) { return p[120 * 320 + 160] == RemakeFilmColour("Lion"); },
                         [](const Pixels&) { PushRemakeKeyStroke(SDLK_RETURN); }}});
    EXPECT_EQ(SdlPlayNrvStartup(stage.window(), stage.renderer(), stage.resources().c_str(), 0), 0)
        << SDL_GetError();
    EXPECT_TRUE(script.done()) << script.Describe();
  }
  std::vector<std::string> shown = FilmsShown(stage.TakeFrames());
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0], "Lion");
  EXPECT_EQ(shown[1], "Lion/2");
  EXPECT_EQ(shown[2], "INTRO00");
  EXPECT_EQ(shown.back(), "INTRO10/2");
}

TEST(FilmPlayback, SkippingAnIntroFilmEndsTheStartUpAndAMissingFileSkipsItAll) {
  RemakeStage stage;
  stage.RecordFrames();
  PushRemakeKeyStroke(SDLK_RETURN);
  EXPECT_EQ(SdlPlayNrvStartup(stage.window(), stage.renderer(), stage.resources().c_str(), 1), 1);
  EXPECT_EQ(FilmsShown(stage.TakeFrames()), (std::vector<std::string>{"INTRO00/2"}));

  std::filesystem::remove(stage.root() + "/AIFF/intro.07");
  EXPECT_EQ(SdlPlayNrvStartup(stage.window(), stage.renderer(), stage.resources().c_str(), 1), 0);
  EXPECT_TRUE(stage.TakeFrames().empty());

  // A damaged recording is found before the start-up begins, as a missing one is.
  stage.dir().WriteFile("Nyrovane/AIFF/intro.07", "FORM");
  testing::internal::CaptureStderr();
  EXPECT_EQ(SdlPlayNrvStartup(stage.window(), stage.renderer(), stage.resources().c_str(), 1), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Skipping NRV startup: cannot read ./AIFF/intro.07 (Invalid NRV AIFF header"), std::string::npos)
      << err;
  EXPECT_TRUE(stage.TakeFrames().empty());
}

// A damaged file of the intro dialogue that the start-up's check cannot see (its second chunk
// file holds no shapes): the dialogue fails where it is due, before "INTRO08", and the start-up
// ends there with the cause on standard error and 0, so that the title comes.
TEST(FilmPlayback, ADialogueThatCannotBeShownEndsTheStartUpWithoutFailingIt) {
  RemakeStage stage;
  stage.dir().WriteFile("Nyrovane/CMFs/IntroFilm2.CMF", AsString(BuildCmf({})));
  stage.RecordFrames();
  testing::internal::CaptureStderr();
  const int result = SdlPlayNrvStartup(stage.window(), stage.renderer(), stage.resources().c_str(), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 0) << SDL_GetError();
  EXPECT_NE(err.find("Skipping NRV startup: NRV intro dialogue: "), std::string::npos) << err;
  const std::vector<std::string> expected = {"INTRO00", "INTRO01", "INTRO02", "INTRO03", "INTRO04",
                                             "?",       "INTRO05", "INTRO06", "INTRO07"};
  EXPECT_EQ(FilmsShown(stage.TakeFrames()), expected);
}

}  // namespace
