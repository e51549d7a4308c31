// The carrier screens' room context: art sets drawn through their palettes, the art's faults, the
// input poll's rules (release counts, focus, text entry), the fade and its held-back input, the
// dimmed picture and the star layers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/nrv_room_data.h"
#include "fixtures/nrv_stage.h"
#include "remake/rooms/nrv_room.h"

namespace {

using namespace zv_fixtures;

uint32_t Packed(const std::array<uint8_t, 3>& c) { return uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2]; }

// A room context with its surfaces already made, for tests that need no special resources.
// TearDown frees the room while stage_, and so the renderer its textures belong to, is still
// alive.
class RoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NrvInitRoomContext(&room_, stage_.window(), stage_.renderer(), stage_.resources().c_str());
    ASSERT_EQ(NrvCreateRoomSurfaces(&room_), 0) << SDL_GetError();
  }
  void TearDown() override { NrvFreeRoomContext(&room_); }
  // Reads the room's own texture rather than the window, so a draw can be checked without
  // presenting it. Every call reads the whole texture back; for many points, read it once and
  // index it.
  uint32_t RoomAt(int x, int y) { return stage_.ReadTexture(room_.room)[static_cast<size_t>(y) * 320 + x]; }
  RoomInput Poll() {
    RoomInput input{};
    NrvPollCarrier(&room_, &input);
    return input;
  }

  RemakeStage stage_;
  RoomContext room_{};
};

TEST_F(RoomTest, ShapesDrawAtTheirPlaceThroughTheirSetsPalette) {
  ASSERT_EQ(NrvDrawRoomArt(&room_, 1, "BKGD", 1, 0, 0, 0), 0) << SDL_GetError();
  // The offset is added to the place held by the shape: 5 and -2 bring this frame to x 105-144 and
  // y 78-107, so it is 40 x 30 with its own corner at (100, 80). The points below lie on its
  // corners and just outside its left, right and lower edges, where frame 0 must still show.
  ASSERT_EQ(NrvDrawRoomArt(&room_, 1, "BKGD", 1, 1, 5, -2), 0) << SDL_GetError();
  EXPECT_EQ(NrvDrawRoomArt(&room_, 1, "BKGD", 1, 2, 0, 0), 0) << "an empty frame draws nothing";
  const std::vector<uint32_t> pixels = stage_.ReadTexture(room_.room);
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 320 + x]; };
  EXPECT_EQ(at(0, 0), Packed(RoomColour(1, 10)));
  EXPECT_EQ(at(104, 78), Packed(RoomColour(1, 10)));
  EXPECT_EQ(at(105, 78), Packed(RoomColour(1, 20)));
  EXPECT_EQ(at(144, 107), Packed(RoomColour(1, 20)));
  EXPECT_EQ(at(145, 107), Packed(RoomColour(1, 10)));
  EXPECT_EQ(at(144, 108), Packed(RoomColour(1, 10)));
  EXPECT_EQ(room_.lastSet, 1);
  // The shape is loaded once and kept.
  EXPECT_EQ(NrvGetRoomArt(&room_, 1, "BKGD", 1), NrvGetRoomArt(&room_, 1, "BKGD", 1));
  // Three draws of different frames and the repeated lookups share one entry, since a shape is
  // kept by tag and id and not by frame. A set has room for only sixteen.
  EXPECT_EQ(room_.sets[1].shapeCount, 1);
}

TEST(RoomArt, EachFaultHasItsMessageAndStopsLaterDraws) {
  struct Case {
    const char* name;
    int32_t set;
    const char* tag;
    uint32_t id;
    int32_t frame;
    const char* message;
  };
  // The message is searched for as a part of the error text, so a case may give just the piece
  // that tells its fault from the others, such as the file name of the last one.
  const Case cases[] = {
      {"frame past the shape", 1, "BKGD", 1, 3, "Invalid NRV carrier frame BKGD/1:3"},
      {"negative frame", 1, "BKGD", 1, -1, "Invalid NRV carrier frame BKGD/1:-1"},
      {"no frames", 1, "ZERO", 1, 0, "Invalid NRV carrier frame count"},
      {"129 frames", 1, "LOTS", 1, 0, "Invalid NRV carrier frame count"},
      {"frame wider than 640", 1, "HUGE", 1, 0, "Oversized NRV carrier frame"},
      {"set without its file (demo)", 13, "BKGD", 1, 0, "Office.CMF"},
  };
  RemakeStage stage;
  for (const Case& c : cases) {
    // Each case takes a context of its own because the error stays in it: with a shared one, every
    // case after the first would fail with the first one's fault.
    RoomContext room;
    NrvInitRoomContext(&room, stage.window(), stage.renderer(), stage.resources().c_str());
    ASSERT_EQ(NrvCreateRoomSurfaces(&room), 0) << SDL_GetError();
    EXPECT_EQ(NrvDrawRoomArt(&room, c.set, c.tag, c.id, c.frame, 0, 0), -1) << c.name;
    EXPECT_NE(std::string(SDL_GetError()).find(c.message), std::string::npos) << c.name << ": " << SDL_GetError();
    EXPECT_EQ(room.error, -1) << c.name;
    // Sticky: a valid draw afterwards does nothing.
    EXPECT_EQ(NrvDrawRoomArt(&room, 1, "BKGD", 1, 0, 0, 0), -1) << c.name;
    EXPECT_EQ(NrvGetRoomArt(&room, 1, "BKGD", 1), nullptr) << c.name;
    // The pixel proves that the refused draw left the picture alone, which its return value by
    // itself would not show.
    EXPECT_NE(stage.ReadTexture(room.room)[0], Packed(RoomColour(1, 10))) << c.name;
    NrvFreeRoomContext(&room);
  }
}

TEST_F(RoomTest, TheSeventeenthShapeOfASetIsRefused) {
  // The ids must differ for this to fill the set, as a repeated id returns the shape already held.
  // The refusal names the file of set 2.
  for (uint32_t id = 1; id <= 16; ++id) ASSERT_NE(NrvGetRoomArt(&room_, 2, "MANY", id), nullptr) << id;
  EXPECT_EQ(NrvGetRoomArt(&room_, 2, "MANY", 17), nullptr);
  EXPECT_STREQ(SDL_GetError(), "Too many NRV carrier shapes in ViewMedals.CMF");
}

TEST(RoomArt, APaletteMissingFromTheResourcesFailsTheSet) {
  RemakeStage stage;
  RoomContext room;
  // The path given as the resources is a font's file, which lacks the palette of set 0. The art
  // file is there as usual, so the palette alone makes the draw fail.
  NrvInitRoomContext(&room, stage.window(), stage.renderer(), (stage.root() + "/Fonts/Helvetica.rsrc").c_str());
  ASSERT_EQ(NrvCreateRoomSurfaces(&room), 0) << SDL_GetError();
  EXPECT_EQ(NrvDrawRoomArt(&room, 0, "BKGD", 1, 0, 0, 0), -1);
  EXPECT_EQ(room.error, -1);
  EXPECT_EQ(room.sets[0].file.pImage, nullptr) << "a set that failed stays closed";
  NrvFreeRoomContext(&room);
}

// One frame's input from a script of events.
struct PollCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can't capture anything; each script has
  // to push its events from constants.
  void (*script)();
  bool textInput;
  RoomInput expected;
};

// Builds the whole expected input from just the fields that matter. All others start at zero, and
// so does the rest of the text buffer behind the copied string, because the test compares the
// structures byte by byte.
RoomInput Expect(std::initializer_list<std::pair<int32_t RoomInput::*, int32_t>> fields, const char* text = "") {
  RoomInput input{};
  for (const auto& [field, value] : fields) input.*field = value;
  SDL_strlcpy(input.text, text, sizeof input.text);
  return input;
}

TEST_F(RoomTest, PollTurnsEventsIntoOneFramesInput) {
  const PollCase cases[] = {
      {"Return", [] { PushRemakeKeyStroke(SDLK_RETURN); }, false, Expect({{&RoomInput::confirm, 1}})},
      {"keypad Enter", [] { PushRemakeKeyStroke(SDLK_KP_ENTER); }, false, Expect({{&RoomInput::confirm, 1}})},
      {"Space", [] { PushRemakeKeyStroke(SDLK_SPACE); }, false,
       Expect({{&RoomInput::confirm, 1}, {&RoomInput::space, 1}})},
      {"Escape", [] { PushRemakeKeyStroke(SDLK_ESCAPE); }, false, Expect({{&RoomInput::cancel, 1}})},
      {"Backspace", [] { PushRemakeKeyStroke(SDLK_BACKSPACE); }, false, Expect({{&RoomInput::cancel, 1}})},
      {"press alone", [] { PushRemakeKey(SDLK_RETURN, true); }, false, Expect({})},
      {"release without its press", [] { PushRemakeKey(SDLK_RETURN, false); }, false, Expect({})},
      {"release of another key", [] {
         // A release counts only for the key that is held, so Escape coming up while Return is
         // down gives neither cancel nor confirm.
         PushRemakeKey(SDLK_RETURN, true);
         PushRemakeKey(SDLK_ESCAPE, false);
       }, false, Expect({})},
      {"focus lost between press and release", [] {
         // Losing the focus forgets the held key. Return comes up after the focus is back, yet its
         // release no longer has a press to match.
         PushRemakeKey(SDLK_RETURN, true);
         PushRemakeWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
         PushRemakeWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
         PushRemakeKey(SDLK_RETURN, false);
       }, false, Expect({})},
      {"keys while unfocused", [] {
         // Both strokes made without the focus are dropped, with no confirm and no step, while
         // Escape counts again in the same poll once the focus is back.
         PushRemakeWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
         PushRemakeKeyStroke(SDLK_RETURN);
         PushRemakeKeyStroke(SDLK_TAB);
         PushRemakeWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
         PushRemakeKeyStroke(SDLK_ESCAPE);
       }, false, Expect({{&RoomInput::cancel, 1}})},
      {"Tab", [] { PushRemakeKeyStroke(SDLK_TAB); }, false, Expect({{&RoomInput::step, 1}})},
      {"Shift+Tab", [] { PushRemakeKeyStroke(SDLK_TAB, KMOD_LSHIFT); }, false, Expect({{&RoomInput::step, -1}})},
      {"Left", [] { PushRemakeKeyStroke(SDLK_LEFT); }, false,
       Expect({{&RoomInput::step, -1}, {&RoomInput::arrow, SDLK_LEFT}})},
      {"Down", [] { PushRemakeKeyStroke(SDLK_DOWN); }, false,
       Expect({{&RoomInput::step, 1}, {&RoomInput::arrow, SDLK_DOWN}})},
      {"a repeat is no step", [] { PushRemakeKey(SDLK_RIGHT, true, 0, true); }, false, Expect({})},
      {"@", [] { PushRemakeKeyStroke(SDLK_AT); }, false, Expect({{&RoomInput::flyBy, 1}})},
      {"Shift+2", [] { PushRemakeKeyStroke(SDLK_2, KMOD_RSHIFT); }, false, Expect({{&RoomInput::flyBy, 1}})},
      {"2 alone", [] { PushRemakeKeyStroke(SDLK_2); }, false, Expect({})},
      {"click", [] {
         // The press and the release are at different places and still make a click; only the
         // button has to match.
         PushRemakeButton(true, 10, 20);
         PushRemakeButton(false, 30, 40);
       }, false, Expect({{&RoomInput::click, 1}})},
      {"release of a press made elsewhere", [] { PushRemakeButton(false, 30, 40); }, false, Expect({})},
      {"right button", [] {
         PushRemakeButton(true, 1, 1, SDL_BUTTON_RIGHT);
         PushRemakeButton(false, 1, 1, SDL_BUTTON_RIGHT);
       }, false, Expect({})},
      {"motion", [] { PushRemakeMotion(7, 9); }, false, Expect({{&RoomInput::moved, 1}})},
      {"quit", [] { PushRemakeQuit(); }, false, Expect({{&RoomInput::quit, 1}})},
      {"window closed", [] { PushRemakeWindowEvent(SDL_WINDOWEVENT_CLOSE); }, false, Expect({{&RoomInput::quit, 1}})},
      {"typing", [] {
         // Text events of one poll are joined in their order: "Ma" and "x" give "Max".
         PushRemakeText("Ma");
         PushRemakeText("x");
       }, true, Expect({}, "Max")},
      {"typing: Space and Backspace are letters' keys", [] {
         // While typing, Space sets neither confirm nor space, and no letter arrives either
         // because no text event is pushed. Backspace gives no cancel but is counted, and a key
         // repeat counts too: one for the stroke and one for the repeat make 2.
         PushRemakeKeyStroke(SDLK_SPACE);
         PushRemakeKeyStroke(SDLK_BACKSPACE);
         PushRemakeKey(SDLK_BACKSPACE, true, 0, true);
       }, true, Expect({{&RoomInput::backspaces, 2}})},
      {"typing: Return still confirms, Escape cancels", [] {
         PushRemakeKeyStroke(SDLK_RETURN);
         PushRemakeKeyStroke(SDLK_ESCAPE);
       }, true, Expect({{&RoomInput::confirm, 1}, {&RoomInput::cancel, 1}})},
      {"typing: at most 31 characters", [] {
         // Five times eight letters are 40. The first 31 are kept, three whole runs and seven
         // letters of the fourth, and the rest is dropped without an error.
         for (int i = 0; i < 5; ++i) PushRemakeText("abcdefgh");
       }, true, Expect({}, "abcdefghabcdefghabcdefghabcdefg")},
  };
  for (const PollCase& c : cases) {
    room_.textInput = c.textInput ? 1 : 0;
    // All cases share one room, so what is held must be cleared between them. "press alone" leaves
    // Return down, and the lone release in the case after it would otherwise confirm.
    room_.heldKey = 0;
    room_.heldButton = 0;
    c.script();
    const RoomInput got = Poll();
    // Comparing every byte also catches a field that was set although the case doesn't expect it.
    // A new field of RoomInput is covered at once, but the message below has to be extended by
    // hand to show it.
    EXPECT_EQ(std::memcmp(&got, &c.expected, sizeof got), 0)
        << c.name << ": quit " << got.quit << " cancel " << got.cancel << " confirm " << got.confirm << " click "
        << got.click << " moved " << got.moved << " step " << got.step << " flyBy " << got.flyBy << " arrow "
        << got.arrow << " space " << got.space << " text \"" << got.text << "\" backspaces " << got.backspaces;
    // Cases that lose the focus also give it back within their script; one that did not would have
    // the keys of all later cases ignored.
    EXPECT_EQ(room_.focus, 1) << c.name;
  }
}

TEST_F(RoomTest, PollKeepsTheMouseInRoomCoordinates) {
  // Before any mouse event the position is -1, outside the picture, so nothing at (0, 0) counts as
  // pointed at.
  EXPECT_EQ(room_.mouse[0], -1);
  EXPECT_EQ(room_.mouse[1], -1);
  PushRemakeMotion(12, 34);
  // Called for its effect on room_.mouse; the position changes when the motion is polled, not when
  // it is pushed.
  Poll();
  EXPECT_EQ(room_.mouse[0], 12);
  EXPECT_EQ(room_.mouse[1], 34);
  PushRemakeButton(true, 12, 34);
  PushRemakeButton(false, 50, 60);
  EXPECT_EQ(Poll().click, 1);
  // The position kept with a click is that of the release, (50, 60), not that of the press.
  EXPECT_EQ(room_.mouse[0], 50);
  EXPECT_EQ(room_.mouse[1], 60);
}

TEST_F(RoomTest, AKeyThatCutsAFadeShortIsDeliveredByTheNextPoll) {
  ASSERT_EQ(NrvDrawRoomArt(&room_, 0, "BKGD", 1, 0, 0, 0), 0) << SDL_GetError();
  // The picture has to be showing first, since a fade out of a dark room returns at once and would
  // never look at the key.
  ASSERT_EQ(NrvPresentRoom(&room_, 255), 0) << SDL_GetError();
  ASSERT_EQ(room_.shown, 1);
  PushRemakeKeyStroke(SDLK_RETURN);
  // The stroke is already on the queue, so it cuts the fade short. The fade still returns 0 and
  // leaves the room dark, and holds the key back for the poll below.
  ASSERT_EQ(NrvFadeRoom(&room_, 0), 0) << SDL_GetError();
  EXPECT_EQ(room_.shown, 0) << "the fade out ended dark";
  const RoomInput next = Poll();
  EXPECT_EQ(next.confirm, 1);
  EXPECT_EQ(Poll().confirm, 0) << "delivered once";

  // A fade out after a fade out returns at once: the quit waiting on the queue is not seen.
  PushRemakeQuit();
  EXPECT_EQ(NrvFadeRoom(&room_, 0), 0);
  EXPECT_EQ(Poll().quit, 1);

  // A fade in with a quit waiting ends with 2, and the quit is not put back.
  PushRemakeQuit();
  // The caller has to act on the 2 itself, because no later poll will report this quit.
  EXPECT_EQ(NrvFadeRoom(&room_, 1), 2);
  EXPECT_EQ(Poll().quit, 0);
}

TEST_F(RoomTest, AFadeRunsToItsEndWithoutInput) {
  ASSERT_EQ(NrvDrawRoomArt(&room_, 0, "BKGD", 1, 0, 0, 0), 0) << SDL_GetError();
  const uint32_t start = SDL_GetTicks();
  ASSERT_EQ(NrvFadeRoom(&room_, 1), 0) << SDL_GetError();
  // Only the shortest time is checked, so a slow machine can't fail the test.
  EXPECT_GE(SDL_GetTicks() - start, static_cast<uint32_t>(kNrvFadeMilliseconds));
  EXPECT_EQ(room_.shown, 1);
}

TEST(RoomFade, TheDimmedPictureTakesTheFirstMatchingEntryElseScalesByEntryZero) {
  // 256 entries of four bytes each: red, green, blue and an unused zero.
  std::vector<uint8_t> palette(1024, 0), dimmed(1024, 0);
  auto set = [](std::vector<uint8_t>& p, int i, uint8_t r, uint8_t g, uint8_t b) {
    p[4 * i] = r;
    p[4 * i + 1] = g;
    p[4 * i + 2] = b;
    p[4 * i + 3] = 0;
  };
  // This has to come before the named entries, which overwrite it. Entry 0 keeps (1, 2, 3), so a
  // search for that colour stops there and never reaches the many later copies.
  for (int i = 0; i < 256; ++i) set(palette, i, 1, 2, 3);  // every unnamed entry the same colour
  set(palette, 5, 200, 100, 50);
  set(palette, 9, 200, 100, 50);  // a later duplicate of entry 5
  set(dimmed, 0, 128, 64, 255);
  set(dimmed, 5, 20, 10, 5);
  set(dimmed, 9, 99, 99, 99);
  // In turn: (200, 100, 50), which entries 5 and 9 both hold; (1, 2, 3); and two colours the
  // palette lacks. The top bytes differ on purpose: they play no part in the match, and each
  // result comes out with 0xFF.
  uint32_t pixels[] = {0x00C86432, 0x80010203, 0xFF102030, 0xFFFFFFFF};
  NrvDimRoomPixels(pixels, 4, palette.data(), dimmed.data());
  EXPECT_EQ(pixels[0], 0xFF140A05u) << "entry 5's dimmed colour, not entry 9's";
  EXPECT_EQ(pixels[1], 0xFF8040FFu) << "entry 0, named (1, 2, 3) first, dims to dimmed entry 0";
  // 0x10 x 128 / 255 = 8, 0x20 x 64 / 255 = 8, 0x30 x 255 / 255 = 0x30.
  EXPECT_EQ(pixels[2], 0xFF080830u);
  // White matches no entry and is scaled: 255 x 128 / 255 = 128, 255 x 64 / 255 = 64 and 255 x 255
  // / 255 = 255, the same colour as dimmed entry 0.
  EXPECT_EQ(pixels[3], 0xFF8040FFu);
}

TEST(RoomParallax, StarsStartInTheFieldAndNearStarsComeBackOnTheRight) {
  // A fixed seed repeats the run on one C library, but another may give other numbers, so the
  // stars are checked by range and not by value.
  std::srand(7);
  ParallaxField field{};
  NrvInitParallax(&field, 100, 50);
  EXPECT_EQ(field.count, 22);
  EXPECT_EQ(field.width, 320);
  EXPECT_EQ(field.height, 100);
  for (int i = 0; i < field.count; ++i) {
    EXPECT_LT(field.far[i][0], 320);
    EXPECT_LT(field.far[i][1], 100);
    EXPECT_GE(field.farFrames[i], 32);
    EXPECT_LE(field.farFrames[i], 41);
    int kind = -1;
    for (int r = 0; r < kNrvShardKinds; ++r) {
      // A near star must fit one row of the tables in both speed and frame. Its speed is the
      // table's negated, as it moves left, and it starts on one of the first three frames of its
      // kind.
      if (field.nearSpeeds[i] == -nrvShardSpeeds[r] && field.nearFrames[i] >= nrvShardFrames[r] &&
          field.nearFrames[i] <= nrvShardFrames[r] + 2) {
        kind = r;
      }
    }
    EXPECT_GE(kind, 0) << "near star " << i << " speed " << field.nearSpeeds[i] << " frame " << field.nearFrames[i];
  }
  NrvInitParallax(&field, 240, 100);
  EXPECT_EQ(field.count, 45);

  // From here two stars are set by hand, and the count keeps the step to them, so the random ones
  // can't matter.
  field.count = 2;
  field.near[0][0] = 100;
  field.nearSpeeds[0] = -3;
  field.nearFrames[0] = 23;
  field.near[1][0] = 2;
  field.nearSpeeds[1] = -3;
  field.nearFrames[1] = 21;
  NrvStepParallax(&field);
  EXPECT_EQ(field.near[0][0], 97);
  // 23 is the last frame of the group 20-23, so the step wraps to 20 instead of running on into
  // 24.
  EXPECT_EQ(field.nearFrames[0], 20) << "frames step within their group of four";
  EXPECT_LE(field.near[1][0], 320);
  // Star 1 goes from 2 to -1, past the left edge, and comes back on the right. The speed is read
  // after the step, so the bound also holds for a star that returns with another one; at -3 it
  // allows 318 to 320.
  EXPECT_GT(field.near[1][0], 320 + field.nearSpeeds[1]) << "back at the right edge, within one step";
  EXPECT_LT(field.nearSpeeds[1], 0);
}

TEST_F(RoomTest, TheStarLayersDrawTheirFramesAtTheirPlaces) {
  room_.parallax.count = 1;
  room_.parallax.far[0][0] = 10;
  room_.parallax.far[0][1] = 20;
  room_.parallax.farFrames[0] = 33;
  room_.parallax.near[0][0] = 200;
  room_.parallax.near[0][1] = 50;
  room_.parallax.nearFrames[0] = 4;
  ASSERT_EQ(NrvDrawParallax(&room_, 3), 0) << SDL_GetError();
  // The colour index tells which frame was drawn: in this set it is 100 plus the frame, so 133 is
  // far frame 33 and 104 is near frame 4.
  EXPECT_EQ(RoomAt(11, 21), Packed(RoomColour(3, 133)));
  EXPECT_EQ(RoomAt(200, 50), Packed(RoomColour(3, 104)));
  // One pixel further along the diagonal the far star has ended and the room is still empty.
  EXPECT_EQ(RoomAt(12, 22), 0u);
}

}  // namespace
