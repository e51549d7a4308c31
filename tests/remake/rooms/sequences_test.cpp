// The remake's full-screen sequences: the splash, the spoken intro with its head, mouth and ships,
// the campaign transitions and their "Meanwhile..." card, the endings and their frozen flight
// without focus, the end shards' projection, and the credits' lines and their scrolling.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/nrv_film_data.h"
#include "fixtures/nrv_room_data.h"
#include "fixtures/nrv_stage.h"
#include "frame_script.h"
#include "remake/output/nrv_fonts.h"
#include "remake/rooms/nrv_sequences.h"

namespace {

using namespace zv_fixtures;
using Frames = std::vector<std::vector<uint32_t>>;

// Gives the 0xRRGGBB form of the recorded pixels: {1, 3, 254} becomes 0x0103FE.
uint32_t Packed(const std::array<uint8_t, 3>& c) { return uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2]; }

// For something that shows at a moment the test cannot name, such as a mouth shape: one matching
// frame is enough. The point must lie inside the 320 by 240 frame.
bool AnyFrameHas(const Frames& frames, int x, int y, uint32_t colour) {
  return std::any_of(frames.begin(), frames.end(),
                     [&](const std::vector<uint32_t>& f) { return f[static_cast<size_t>(y) * 320 + x] == colour; });
}

// Counts matching pixels in the rows from top to bottom, both included. Comparing a band's count
// with that of the whole frame shows whether the colour appears anywhere else.
int CountColour(const std::vector<uint32_t>& frame, uint32_t colour, int top = 0, int bottom = 239) {
  int n = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < 320; ++x) n += frame[static_cast<size_t>(y) * 320 + x] == colour ? 1 : 0;
  }
  return n;
}

// Turns a recording into the list of films it shows, judged by the centre pixel, since each
// fixture film has its own colour. A run of frames with the same name gives one entry, "/2" marks
// a film at half brightness, and "?" a frame of no known film. Two showings of a film in a row
// would count as one.
std::vector<std::string> FilmsShown(const Frames& frames) {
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

void Escape(const Pixels&) { PushRemakeKeyStroke(SDLK_ESCAPE); }

// A font whose every character advances the same (no texture: only widths are asked of it).
NrvTextFont EvenFont(int advance) {
  NrvTextFont font{};
  for (int& a : font.anAdvances) a = advance;
  return font;
}
// Accepts whatever frame comes, for steps that merely need the screen to be up.
bool Anything(const Pixels&) { return true; }

TEST(Splash, ShowsThePictureUntilSkippedOrQuit) {
  RemakeStage stage;
  stage.RecordFrames();
  {
    // The script lives in its own block so that it is gone before the later calls, which have no
    // steps to play.
    FrameScript script({{"the splash", Anything, Escape}});
    // The results tell the ways out apart: 1 for a skip, 2 for a quit, -1 for a failure with its
    // reason in SDL_GetError.
    EXPECT_EQ(SdlShowNrvSplash(stage.window(), stage.renderer(), stage.resources().c_str()), 1) << SDL_GetError();
    EXPECT_TRUE(script.done()) << script.Describe();
  }
  const Frames frames = stage.TakeFrames();
  ASSERT_FALSE(frames.empty());
  // The fixture's splash: index 1 + x / 20 in the top half, 100 + y / 10 below, index i of the
  // palette (i, 3i, 255 - i).
  EXPECT_EQ(frames[0][0], 0x0103FEu);
  EXPECT_EQ(frames[0][50 * 320 + 319], 0x1030EFu);
  // Row 239 gives index 100 + 23 = 123, so the colour is (123, 369, 132); 369 wraps in a byte to
  // 113, which makes 0x7B7184.
  EXPECT_EQ(frames[0][239 * 320 + 0], 0x7B7184u);
  PushRemakeQuit();
  EXPECT_EQ(SdlShowNrvSplash(stage.window(), stage.renderer(), stage.resources().c_str()), 2);
  EXPECT_EQ(SdlShowNrvSplash(stage.window(), stage.renderer(), (stage.root() + "/none.rsrc").c_str()), -1);
  // Finding the prefix at position 0 means the message starts with it. The rest is left open, as
  // it can depend on the system.
  EXPECT_EQ(std::string(SDL_GetError()).rfind("NRV splash: ", 0), 0u) << SDL_GetError();
}

TEST(IntroSpeech, TheHeadSpeaksWithItsMouthBetweenTheTwoShips) {
  RemakeStage stage;
  stage.RecordFrames();
  // Makes the random choices repeatable. The eye check below still accepts any of the ten frames,
  // so it does not depend on what this seed yields.
  std::srand(3);
  ASSERT_EQ(SdlPlayNrvIntroSpeech(stage.window(), stage.renderer(), stage.resources().c_str(), 0), 0)
      << SDL_GetError();
  const Frames frames = stage.TakeFrames();
  ASSERT_FALSE(frames.empty());
  // Pixel (5, 15) lies just inside the head's top left corner; a head drawn elsewhere would likely
  // miss this colour.
  EXPECT_EQ(frames[0][15 * 320 + 5], Packed(RoomColour(21, 30))) << "the head at (0, 10)";
  // Each line's marker opens the mouth with its own shape: "A" 0 (frame 1), "M" 6 (frame 7).
  EXPECT_TRUE(AnyFrameHas(frames, 25, 52, Packed(RoomColour(21, 40))));
  // A mouth shape is index 40 plus its number, so shape 6 is 46. Both shapes are looked for in the
  // whole recording, because when they show depends on the speech.
  EXPECT_TRUE(AnyFrameHas(frames, 25, 52, Packed(RoomColour(21, 46))));
  // The eyes at (15, 25) in one of their ten frames.
  const uint32_t eyes = frames[0][27 * 320 + 20];
  bool eyesFound = false;
  for (int k = 0; k < 10; ++k) eyesFound |= eyes == Packed(RoomColour(21, 60 + k));
  EXPECT_TRUE(eyesFound) << std::hex << eyes;
  // Ship 2 near (250, 50) mirrored left to right (ship 1 near (50, 50) lies behind the head).
  EXPECT_EQ(frames[0][49 * 320 + 254], Packed(RoomColour(21, 80)));
  // Index 80 to the right of x = 250 and 81 to the left is what shows the mirroring; unmirrored,
  // the two would change places.
  EXPECT_EQ(frames[0][49 * 320 + 246], Packed(RoomColour(21, 81)));

  // Queued before the call, so the speech is skipped with 1. The same part is then played to its
  // end, which gives 0.
  PushRemakeKeyStroke(SDLK_SPACE);
  EXPECT_EQ(SdlPlayNrvIntroSpeech(stage.window(), stage.renderer(), stage.resources().c_str(), 1), 1);
  // Throws away the skipped run's frames; otherwise second[0] would come from that run and not
  // from the full one.
  stage.TakeFrames();
  ASSERT_EQ(SdlPlayNrvIntroSpeech(stage.window(), stage.renderer(), stage.resources().c_str(), 1), 0);
  const Frames second = stage.TakeFrames();
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second[0][15 * 320 + 5], Packed(RoomColour(22, 30))) << "part 1 from art set 22";
  EXPECT_EQ(CountColour(second[0], Packed(RoomColour(22, 80))), 0) << "no ships in part 1";
}

TEST(CampaignTransition, EachSequencePlaysItsFilms) {
  struct Case {
    // The meaning of value depends on the sequence: for 2 and 4 it picks the system, for 3 it
    // decides whether films play.
    int32_t sequence, value, dataSet;
    int result;
    std::vector<std::string> films;
    // nullptr where the sequence succeeds, as SDL_GetError may then still hold the text of an
    // earlier failure.
    const char* message;
  };
  // In the system rows the film number is the value plus 0, 12 or 20 for data sets 0, 1 and 2:
  // value 3 in set 1 gives 15, value 13 in set 2 gives 33. The half-bright entry at the end of a
  // list is the last film fading. The "?" before SIDE is the card, which is no film. The first
  // three rows succeed without showing anything.
  const Case cases[] = {
      {3, 1, 0, 0, {}, nullptr},
      {64, 0, 0, 0, {}, nullptr},
      {65, 9, 2, 0, {}, nullptr},
      {2, 3, 1, 0, {"WARP", "WARPIN.15", "WARPIN.15/2"}, nullptr},
      {4, 13, 2, 0, {"WARP", "WARPIN.33", "WARPIN.33/2"}, nullptr},
      {2, 1, 0, 0, {"WARP", "WARPIN.01", "WARPIN.01/2"}, nullptr},
      {3, 0, 0, 0, {"LASTCAMP", "LFLEET", "LFLEET/2"}, nullptr},
      {-1, 0, 1, 0, {"LASTCAMP", "LFLEET", "LFLEET/2"}, nullptr},
      {-1, 0, 2, 0, {"WARP", "WARPGALE", "WARPGALE/2"}, nullptr},
      {0, 1, 0, 0, {"?", "SIDE", "SIDE2", "SIDEBGS", "SIDEFIN", "SIDEXP", "SIDEXP/2"}, nullptr},
      {5, 0, 0, -1, {}, "Unsupported NRV campaign sequence 5"},
      {-2, 0, 0, -1, {}, "Unsupported NRV campaign sequence -2"},
      {2, 14, 0, -1, {}, "Invalid NRV system transition"},
      {4, 0, 0, -1, {}, "Invalid NRV system transition"},
      {2, 1, 3, -1, {}, "Invalid NRV system transition"},
  };
  RemakeStage stage;
  stage.RecordFrames();
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.sequence) + "/" + std::to_string(c.value) + "/" +
                             std::to_string(c.dataSet);
    EXPECT_EQ(SdlPlayNrvCampaignTransition(stage.window(), stage.renderer(), c.sequence, c.value, c.dataSet), c.result)
        << name << ": " << SDL_GetError();
    if (c.message != nullptr) {
      EXPECT_STREQ(SDL_GetError(), c.message) << name;
    }
    // Taking the frames for each case keeps the recordings apart. In the failing rows the empty
    // list also shows that the arguments are refused before anything is drawn.
    EXPECT_EQ(FilmsShown(stage.TakeFrames()), c.films) << name;
  }
}

TEST(CampaignTransition, TheMeanwhileCardShowsItsWordAndSkippingItSkipsTheFilms) {
  RemakeStage stage;
  stage.RecordFrames();
  // The word in entry 4 of the application's 'clut' 135 around baseline 120, nowhere else.
  const uint32_t ink = Packed(RoomColour(0, 4));
  {
    // More than 20 pixels of ink in rows 105 to 123 counts as the word showing; an exact number
    // would tie the test to the shapes of the letters. Escape goes in then, so the skip happens
    // during the card.
    FrameScript script({{"the word", [&](const Pixels& p) { return CountColour(p, ink, 105, 123) > 20; }, Escape}});
    EXPECT_EQ(SdlPlayNrvCampaignTransition(stage.window(), stage.renderer(), 1, 0, 0), 1);
    EXPECT_TRUE(script.done()) << script.Describe();
  }
  const Frames frames = stage.TakeFrames();
  ASSERT_FALSE(frames.empty());
  // The list holds a single "?", so no frame had a film at its centre: the skip ended the whole
  // sequence and not just the card.
  EXPECT_EQ(FilmsShown(frames), (std::vector<std::string>{"?"})) << "no film";
  EXPECT_GT(CountColour(frames.back(), ink, 105, 123), 20);
  // Equal counts for the frame and the band mean that no ink lies outside the word's rows.
  EXPECT_EQ(CountColour(frames.back(), ink), CountColour(frames.back(), ink, 105, 123));
}

TEST(Endings, EachKindShowsItsWordsOverTheShardsUntilThePlayerLeaves) {
  RemakeStage stage;
  stage.RecordFrames();
  const uint32_t ink = Packed(RoomColour(0, 4));
  struct Case {
    int32_t kind;
    int top, bottom;  // where the words lie
  };
  // The first two kinds have one band of 19 rows, 10 rows higher for the second; the stranded
  // ending's words spread over 51 rows.
  for (const Case& c : {Case{kNrvEndingGameOver, 105, 123}, Case{kNrvEndingTheEnd, 95, 113},
                        Case{kNrvEndingStranded, 87, 137}}) {
    {
      // The player leaves once the words have shown.
      FrameScript script(
          {{"the words", [&](const Pixels& p) { return CountColour(p, ink, c.top, c.bottom) > 20; }, Escape}});
      // Leaving with Escape is the normal end of an ending and gives 0, unlike the splash, where
      // it gives 1.
      EXPECT_EQ(SdlShowNrvEnding(stage.window(), stage.renderer(), stage.resources().c_str(), c.kind), 0)
          << c.kind << ": " << SDL_GetError();
      EXPECT_TRUE(script.done()) << c.kind << ": " << script.Describe();
    }
    Frames frames = stage.TakeFrames();
    if (c.kind == kNrvEndingStranded) {
      // The stranded pilot's film comes first, and ends when the player leaves it.
      ASSERT_FALSE(frames.empty());
      EXPECT_EQ(FilmsShown({frames[0]})[0], "BUC");
      // Drops the film's frames, at full and at half brightness, so that what remains belongs to
      // the ending itself. The check below then fails if the words never followed the film.
      frames.erase(std::remove_if(frames.begin(), frames.end(),
                                  [](const std::vector<uint32_t>& f) {
                                    return f[120 * 320 + 160] == RemakeFilmColour("BUC") ||
                                           f[120 * 320 + 160] == HalfColour(RemakeFilmColour("BUC"));
                                  }),
                   frames.end());
    }
    ASSERT_FALSE(frames.empty()) << c.kind;
    const int words = CountColour(frames.back(), ink, c.top, c.bottom);
    EXPECT_GT(words, 20) << c.kind;
    EXPECT_EQ(CountColour(frames.back(), ink), words) << c.kind << ": the words only where they belong";
    // The quit is tried after each kind, on the game over ending, and must give 2. Its frames are
    // thrown away so that the next kind's recording starts empty.
    PushRemakeQuit();
    EXPECT_EQ(SdlShowNrvEnding(stage.window(), stage.renderer(), stage.resources().c_str(), kNrvEndingGameOver), 2);
    stage.TakeFrames();
  }
}

TEST(Endings, WithoutFocusTheFlightStandsStill) {
  RemakeStage stage;
  stage.RecordFrames();
  // Queued in this order, the Escape arrives without focus and is not seen: the quit after it
  // ends the ending instead.
  PushRemakeWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushRemakeKeyStroke(SDLK_ESCAPE);
  PushRemakeQuit();
  // The Escape alone would have ended this with 0, so the 2 shows that it was passed over while a
  // quit is still heeded without focus.
  EXPECT_EQ(SdlShowNrvEnding(stage.window(), stage.renderer(), stage.resources().c_str(), kNrvEndingGameOver), 2);
  EXPECT_TRUE(stage.TakeFrames().empty()) << "no update ran";
}

TEST(EndShards, AShardAheadIsProjectedAndTheCameraComesBackToZero) {
  NrvEndShards s;
  NrvInitEndShards(&s);
  // A fresh set is hidden throughout, so nothing is drawn from positions that have not been
  // generated yet.
  for (const NrvEndShard& shard : s.shards) ASSERT_EQ(shard.x, kNrvShardHidden);
  // Makes a failure repeatable; the bounds below should hold for any seed.
  std::srand(1);
  for (int i = 0; i < kNrvEndShards; ++i) NrvGenerateEndShard(&s, i);
  for (const NrvEndShard& shard : s.shards) {
    // 2,880 units ahead (velocity x 5,120 / 256), within 4,095 units each way.
    EXPECT_LE(std::abs(shard.position.x), 4095 * 256);
    // Positions are in 256ths of a unit. The camera moves 36,864 a step, and 36,864 x 5,120 / 256
    // = 737,280 = 2,880 x 256, so new shards are spread around the point it reaches twenty steps
    // later.
    EXPECT_LE(std::abs(shard.position.z - 2880 * 256), 4095 * 256);
  }
  // One shard by hand; the others far behind, out of sight.
  for (NrvEndShard& shard : s.shards) {
    // Far behind the camera with one step of life left, so the next update hides these shards and
    // leaves shard 0 as the one to follow.
    shard.position = {0, 0, -100000000};
    shard.life = 1;
  }
  // The extra 36,864 makes up for the camera's own step, so the distance is exactly 256,000 when
  // the shard is projected. Projecting before the camera moved would use 292,864 and give x = 13
  // instead of 16.
  s.shards[0].position = {100 * 256, 50 * 256, 36864 + 1000 * 256};
  s.shards[0].life = 0;
  NrvUpdateEndShards(&s, 0);
  EXPECT_EQ(s.camera.z, 36864);
  // d = (25,600, 12,800, 256,000): x = (25,600 x 40,960 / 256,000) / 256 = 16, y = 8.
  EXPECT_EQ(s.shards[0].x, 16);
  EXPECT_EQ(s.shards[0].y, 8);
  // The life rose from 0 to 1: a shard in view gains life, where one out of sight loses it.
  EXPECT_EQ(s.shards[0].life, 1);
  EXPECT_EQ(s.shards[1].x, kNrvShardHidden) << "far away its life ran out";

  // Puts the camera at 2^29 with the shard 256,000 beyond. After the update both have come down by
  // 2^29, so what the player sees does not jump while the coordinates stay bounded. Moving the
  // camera back without the shards would lose them from view.
  s.camera.z = 536870912;
  s.shards[0].position.z = 536870912 + 256000;
  NrvUpdateEndShards(&s, 0);
  EXPECT_EQ(s.camera.z, 36864);
  EXPECT_EQ(s.shards[0].position.z, 256000);
}

TEST(Credits, LinesEndAtCrLfOrAfterFiftyNineCharacters) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string seventy(70, 'x');
  // A CR directly followed by LF is one end, but LF then CR is two and gives an empty line. An end
  // after the last line adds no further line. A line of exactly 59 characters takes its end with
  // it; if the end were left for the next read, an empty line would come before "z".
  const Case cases[] = {
      {"LF", "one\ntwo\n", {"one", "two"}},
      {"CR", "one\rtwo", {"one", "two"}},
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"LF CR is two ends", "one\n\rtwo", {"one", "", "two"}},
      {"blank lines", "a\n\n\nb", {"a", "", "", "b"}},
      {"70 characters", seventy, {std::string(59, 'x'), std::string(11, 'x')}},
      {"59 and its end", std::string(59, 'y') + "\nz", {std::string(59, 'y'), "z"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    // The reader moves this position on with each call, so it is set to 0 once per text and must
    // not be touched between lines.
    size_t at = 0;
    // Room for the 59 characters of the longest line and the NUL after them.
    char line[kNrvCreditsLineLength + 1];
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.text.data());
    while (NrvReadCreditsLine(bytes, c.text.size(), &at, line) == 1) got.emplace_back(line);
    EXPECT_EQ(got, c.lines) << c.name;
  }
  // The length 3 is needed: without it the string would stop at its NUL and hold a plain "a". A
  // NUL is refused because lines are handed on as C strings and would end early there.
  for (const std::string& bad : {std::string(), std::string("a\0b", 3)}) {
    EXPECT_EQ(NrvCheckCreditsText(reinterpret_cast<const uint8_t*>(bad.data()), bad.size()), -1);
    EXPECT_STREQ(SDL_GetError(), "Invalid NRV credits text");
  }
}

TEST(Credits, HeadingsSitFortyLowerAndTheTextStartsAgainOnceAllHaveScrolledAway) {
  // The "#" line is a mark that makes the next line a heading and is not shown itself, so five
  // lines of text give four entries. The three kinds of line end are mixed on purpose.
  const std::string text = "#\r\nNyrovane\r\nDesign\rPeople\nTesting";
  const NrvTextFont font = EvenFont(5);
  NrvCredits k{};
  // The credits point into the text and do not own it, so the string must outlive them.
  k.text = reinterpret_cast<const uint8_t*>(text.data());
  k.size = text.size();
  ASSERT_EQ(NrvFillCredits(&k, &font), 0);
  ASSERT_EQ(k.count, 4);
  EXPECT_STREQ(k.lines[0].text, "Nyrovane");
  EXPECT_EQ(k.lines[0].heading, 1);
  // A first line normally starts at 195; the heading adds 40, and the lines after it follow 20
  // apart at 255, 275 and 295.
  EXPECT_EQ(k.lines[0].baseline, 235);
  EXPECT_STREQ(k.lines[1].text, "Design");
  EXPECT_EQ(k.lines[1].heading, 0);
  EXPECT_EQ(k.lines[1].baseline, 255);
  EXPECT_EQ(k.lines[3].baseline, 295);
  // 290 steps take the last line to baseline 5, and the next fill drops it and starts over.
  for (int step = 0; step < 290; ++step) {
    NrvScrollCredits(&k);
    ASSERT_EQ(NrvFillCredits(&k, &font), 0);
    // Until the last step a line must remain, so the screen does not go blank before the text
    // starts over.
    if (step < 289) {
      ASSERT_GT(k.count, 0) << step;
    }
  }
  ASSERT_EQ(k.count, 4);
  EXPECT_STREQ(k.lines[0].text, "Nyrovane");
  // This also pins the moment of the restart: one step earlier, and the heading would already have
  // scrolled to 234.
  EXPECT_EQ(k.lines[0].baseline, 235);

  // The text ends right after the mark, so there is no line to make a heading of. The fill fails
  // as a whole, even though "Team" before it is good.
  const std::string dangling = "Team\n#";
  NrvCredits d{};
  d.text = reinterpret_cast<const uint8_t*>(dangling.data());
  d.size = dangling.size();
  EXPECT_EQ(NrvFillCredits(&d, &font), -1);
  EXPECT_STREQ(SDL_GetError(), "NRV credits heading has no text");
}

// Lines wider than the screen's 320 pixels, in fonts of 5 and 8 pixels a character (64 and 40
// characters fit): each breaks where it fits, at its last space that fits when it has one, and
// the rest goes on as the next line, 20 pixels lower; past 59 characters a line that fits still
// goes on as the next line.
TEST(Credits, ALineWiderThanTheScreenBreaksWhereItFits) {
  struct Line {
    std::string text;
    int32_t baseline;
    int32_t heading;
  };
  struct Case {
    const char* name;
    int advance;
    std::string text;
    std::vector<Line> lines;
  };
  // Ten words of five letters with nine spaces. At 5 pixels a character that is 295 and fits; at 8
  // it is 472 and has to break.
  const std::string words = "aaaaa bbbbb ccccc ddddd eeeee fffff ggggg hhhhh iiiii jjjjj";  // 59
  // At 8 pixels the first 40 characters reach into "ggggg", so the line ends at the space before
  // it, after 35 characters, and that space is dropped. A word without spaces is cut at 40. A
  // width of exactly 320 still fits. When a heading breaks, its first part sits at 235 and the
  // rest goes on at 255 as an ordinary line.
  const Case cases[] = {
      {"59 characters that fit", 5, words, {{words, 195, 0}}},
      {"at the last space that fits", 8, words,
       {{"aaaaa bbbbb ccccc ddddd eeeee fffff", 195, 0}, {"ggggg hhhhh iiiii jjjjj", 215, 0}}},
      {"one word", 8, std::string(50, 'w'), {{std::string(40, 'w'), 195, 0}, {std::string(10, 'w'), 215, 0}}},
      // The first 59 do not fit either: 40 of them, then the other 30 as one line.
      {"70 characters", 8, std::string(70, 'x'), {{std::string(40, 'x'), 195, 0}, {std::string(30, 'x'), 215, 0}}},
      {"70 characters that fit", 5, std::string(70, 'x'),
       {{std::string(59, 'x'), 195, 0}, {std::string(11, 'x'), 215, 0}}},
      {"a heading", 8, "#\n" + words + "\nend",
       {{"aaaaa bbbbb ccccc ddddd eeeee fffff", 235, 1}, {"ggggg hhhhh iiiii jjjjj", 255, 0}, {"end", 275, 0}}},
      {"exactly the width", 8, std::string(40, 'e') + "\nf", {{std::string(40, 'e'), 195, 0}, {"f", 215, 0}}},
  };
  for (const Case& c : cases) {
    const NrvTextFont font = EvenFont(c.advance);
    NrvCredits k{};
    k.text = reinterpret_cast<const uint8_t*>(c.text.data());
    k.size = c.text.size();
    ASSERT_EQ(NrvFillCredits(&k, &font), 0) << c.name;
    std::vector<std::string> got;
    for (int32_t i = 0; i < k.count; ++i) {
      // Text, position and heading go into one string per line, so a mismatch prints readably and
      // a missing or extra line shows as well.
      got.push_back(std::string(k.lines[i].text) + " at " + std::to_string(k.lines[i].baseline) +
                    (k.lines[i].heading ? " heading" : ""));
    }
    std::vector<std::string> expected;
    for (const Line& line : c.lines) {
      expected.push_back(line.text + " at " + std::to_string(line.baseline) + (line.heading ? " heading" : ""));
    }
    EXPECT_EQ(got, expected) << c.name;
  }
}

TEST(Credits, TheCreditsScrollUntilThePlayerLeaves) {
  RemakeStage stage;
  stage.RecordFrames();
  // The heading starts below the screen (235 + its descent is off the bottom) and rises in entry 4.
  const uint32_t ink = Packed(RoomColour(0, 4));
  {
    // Waits until the heading has climbed into the bottom 60 rows. Escaping on the first frame
    // would end the credits before anything had scrolled into view.
    FrameScript script({{"the heading risen", [&](const Pixels& p) { return CountColour(p, ink, 180, 239) > 10; },
                         Escape}});
    EXPECT_EQ(SdlShowNrvCredits(stage.window(), stage.renderer(), stage.resources().c_str()), 0) << SDL_GetError();
    EXPECT_TRUE(script.done()) << script.Describe();
  }
  const Frames frames = stage.TakeFrames();
  ASSERT_FALSE(frames.empty());
  EXPECT_GT(CountColour(frames.back(), ink, 180, 239), 10);

  // Overwrites the credits in this stage's own installation with text that holds a NUL. The screen
  // must refuse it with the text check's message instead of showing a part of it.
  stage.dir().WriteFile("Nyrovane/CMFs/credits.nrv", std::string("a\0b", 3));
  EXPECT_EQ(SdlShowNrvCredits(stage.window(), stage.renderer(), stage.resources().c_str()), -1);
  EXPECT_STREQ(SDL_GetError(), "Invalid NRV credits text");
}

}  // namespace
