// The FM Towns Japanese text on a synthetic FM Towns installation with its ZV.EXP: the switch and
// its refusals, the executable's text pairs, the Japanese data-file names, Shift-JIS measuring and
// drawing with the 8x8 font, and the modal text field fed with SDL text events under the dummy
// video driver.
#include "port/editions/towns.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/editions_data.h"
#include "fixtures/input_events.h"
#include "fixtures/installation.h"
#include "fixtures/screen.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "port/editions/data_editions.h"
#include "port/editions/towns_glyphs.h"
#include "port/input/event_pump.h"

namespace {

using zv_fixtures::AsString;
using zv_fixtures::Bytes;

class TownsText : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = zv_fixtures::WriteInstallation(dir_, "towns", zv_fixtures::Edition::kTowns);
    cwd_ = std::make_unique<zv_fixtures::ScopedCurrentDir>(root_);
    SdlResetDataEditions();
  }
  void TearDown() override {
    SdlSetTownsLanguage(0);
    nCampaignDataSet = 0;
    cwd_.reset();
    SdlResetDataEditions();
  }
  void WriteExecutable(const Bytes& bytes) { dir_.WriteFile("towns/ZV.EXP", AsString(bytes)); }
  bool TurnOn() {
    WriteExecutable(zv_fixtures::BuildTownsExecutable({}));
    return SdlSetTownsLanguage(1) == 1;
  }
  zv_fixtures::TempDir dir_;
  std::string root_;
  std::unique_ptr<zv_fixtures::ScopedCurrentDir> cwd_;
};

TEST_F(TownsText, TheSwitchNeedsTheEditionsDataAndItsExecutable) {
  EXPECT_EQ(SdlSetTownsLanguage(1), 0);
  EXPECT_STREQ(SDL_GetError(), "Japanese requires the FM Towns ZV.EXP");
  Bytes bytes = zv_fixtures::BuildTownsExecutable({});
  bytes.pop_back();
  WriteExecutable(bytes);
  EXPECT_EQ(SdlSetTownsLanguage(1), 0);
  EXPECT_STREQ(SDL_GetError(), "Unsupported FM Towns ZV.EXP (expected F1.0)");
  // A pair whose text is empty, or whose pointer leads out of the image, is a wrong revision.
  auto pairs = zv_fixtures::DefaultTownsPairs();
  pairs[20].second = "";
  WriteExecutable(zv_fixtures::BuildTownsExecutable({{}, {}, pairs}));
  EXPECT_EQ(SdlSetTownsLanguage(1), 0);
  EXPECT_STREQ(SDL_GetError(), "Unsupported FM Towns ZV.EXP (expected F1.0)");
  bytes = zv_fixtures::BuildTownsExecutable({});
  for (int i = 0; i < 4; ++i) bytes[512 + 438608 + 4 * 33 + i] = 0xFF;
  WriteExecutable(bytes);
  EXPECT_EQ(SdlSetTownsLanguage(1), 0);
  EXPECT_EQ(SdlUsingTownsJapanese(), 0);

  // From GAMEDAT the executable is found one folder up.
  WriteExecutable(zv_fixtures::BuildTownsExecutable({}));
  {
    zv_fixtures::ScopedCurrentDir gamedat(root_ + "/GAMEDAT");
    EXPECT_EQ(SdlSetTownsLanguage(1), 1) << SDL_GetError();
  }
  EXPECT_EQ(SdlUsingTownsJapanese(), 1);
  EXPECT_EQ(SdlSetTownsLanguage(0), 1);
  EXPECT_EQ(SdlUsingTownsJapanese(), 0);

  zv_fixtures::TempDir dos;
  zv_fixtures::ScopedCurrentDir other(
      zv_fixtures::WriteInstallation(dos, "dos", zv_fixtures::Edition::kDos));
  SdlResetDataEditions();
  EXPECT_EQ(SdlSetTownsLanguage(1), 0);
  EXPECT_STREQ(SDL_GetError(), "Japanese requires FM Towns game data");
}

TEST_F(TownsText, KnownEnglishTextsBecomeTheirJapaneseCounterparts) {
  const auto pairs = zv_fixtures::DefaultTownsPairs();
  EXPECT_STREQ(SdlTranslateTownsText("2ND LT."), "2ND LT.") << "off";
  ASSERT_TRUE(TurnOn()) << SDL_GetError();
  EXPECT_EQ(SdlTranslateTownsText("2nd Lt."), pairs[0].second)
      << "the rank names, without regard to case";
  EXPECT_EQ(SdlTranslateTownsText("LT. COL."), pairs[4].second);
  EXPECT_EQ(SdlTranslateTownsText("TOWNS TEXT 7"), pairs[7].second);
  EXPECT_EQ(SdlTranslateTownsText("towns text 33"), pairs[33].second);
  const char* other = "SOMETHING ELSE";
  EXPECT_EQ(SdlTranslateTownsText(other), other);
}

TEST_F(TownsText, TheJapaneseDataFilesTakeThePlaceOfTheEnglishOnes) {
  struct Case {
    const char* name;
    const char* japanese;
  };
  const Case cases[] = {
      {"BRIEFING.000", "BRIEFING.J00"},  {"gamedat\\briefing.002", "gamedat\\briefing.J02"},
      {"BRIEFING.003", "BRIEFING.003"},  {"MIDGAME.V05", "MIDGAME.VJ5"},
      {"MIDGAME.V09", "MIDGAME.V09"},    {"MIDGAME.V10", "MIDGAME.V10"},
      {"GAMEDAT/COMMUNIC.DAT", "GAMEDAT/COMMUNIC.JAT"}, {"MODULE.000", "MODULE.000"},
  };
  for (const Case& c : cases) EXPECT_STREQ(SdlTownsFilename(c.name), c.name) << "off: " << c.name;
  ASSERT_TRUE(TurnOn()) << SDL_GetError();
  for (const Case& c : cases) EXPECT_STREQ(SdlTownsFilename(c.name), c.japanese) << c.name;
  nCampaignDataSet = 2;
  EXPECT_STREQ(SdlTownsFilename("communic.dat"), "COMMDW2.JAT");
}

TEST_F(TownsText, ShiftJisTextIsMeasuredEightPixelsADoubleByteCharacter) {
  EXPECT_EQ(SdlMeasureTownsText("\x82\xA0"), -1) << "off";
  ASSERT_TRUE(TurnOn()) << SDL_GetError();
  struct Case {
    std::string text;
    int width;
  };
  const Case cases[] = {
      {"PLAIN ASCII", -1},  // the game's font measures it
      {"\x82\xA0", 8},
      {"A\x82\xA0\xB1", 16},               // a letter, a double-byte character, a half-width one
      {"\x82\xA0\n\x82\xA0\x82\xA0", 16},  // the widest line
      {"\x82", 8},                         // a lead byte at the end
      {"\x82 ", 12},                       // a lead byte whose trail is not valid, then a blank
      {std::string(80, '\x81'), 312},      // 40 lead bytes reach 320: the 40th is not counted
  };
  for (const Case& c : cases) EXPECT_EQ(SdlMeasureTownsText(c.text.c_str()), c.width) << c.text;
}

class TownsDrawing : public TownsText {
 protected:
  void SetUp() override {
    TownsText::SetUp();
    ASSERT_TRUE(TurnOn()) << SDL_GetError();
    view_ = std::make_unique<zv_fixtures::ScopedOffscreenView>(32, 24);
    context_.pViewport = view_->view();
    context_.cForeground = 5;
    context_.cBackground = 255;
    pCurTextContext = &context_;
  }
  void TearDown() override {
    pCurTextContext = nullptr;
    view_.reset();
    TownsText::TearDown();
  }
  // The glyph's row as drawn at (x, y): a mark for each foreground pixel of its 8 columns.
  std::string Row(int x, int y) const {
    std::string row;
    for (int c = 0; c < 8; ++c) row += x + c < 32 && view_->At(x + c, y) == 5 ? '#' : '.';
    return row;
  }
  static std::string GlyphRow(int glyph, int row) {
    std::string bits;
    for (int c = 0; c < 8; ++c) bits += abTownsFont[glyph][row] & (0x80 >> c) ? '#' : '.';
    return bits;
  }
  std::unique_ptr<zv_fixtures::ScopedOffscreenView> view_;
  TextContext context_{};
};

TEST_F(TownsDrawing, TextIsDrawnWithTheFontAndTheBoxForAMalformedCharacter) {
  ASSERT_EQ(SdlDrawTownsText("PLAIN"), 0) << "ASCII is the game font's";
  context_.nCursorX = 2;
  ASSERT_EQ(SdlDrawTownsText("\x82\xA0\x82"), 1);
  const int hiragana = SdlTownsDoubleGlyph(0x82, 0xA0);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(Row(2, r), GlyphRow(hiragana, r)) << "row " << r;
  // The lead byte at the end is the box: rows 254, 130 x 5, 254, 0.
  const char* box[8] = {"#######.", "#.....#.", "#.....#.", "#.....#.",
                        "#.....#.", "#.....#.", "#######.", "........"};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(Row(10, r), box[r]) << "row " << r;
  EXPECT_EQ(context_.nCursorY, 10) << "each line moves the cursor 10 pixels down";
  EXPECT_EQ(context_.nCursorX, 0);
  EXPECT_EQ(view_->At(10, 7), 0) << "the background 255 is not drawn";
}

TEST_F(TownsDrawing, LinesBreakByCharactersAndFollowTheAlignment) {
  // Four double-byte characters in a 32-pixel viewport from x 8: three fit (8 + 24 = 32).
  context_.nCursorX = 8;
  const std::string text = "\x82\xA0\x82\xA0\x82\xA0\x82\xA0";
  ASSERT_EQ(SdlDrawTownsText(text.c_str()), 1);
  const int glyph = SdlTownsDoubleGlyph(0x82, 0xA0);
  EXPECT_EQ(Row(24, 1), GlyphRow(glyph, 1));
  EXPECT_EQ(Row(0, 11), GlyphRow(glyph, 1)) << "the fourth starts the second line at the left edge";
  EXPECT_EQ(context_.nCursorY, 20);

  struct Case {
    uint8_t alignment;
    int x;
  };
  for (const Case& c :
       {Case{2, 12}, Case{1, 24}}) {  // centred: (31 - 8 + 1) / 2; right: 31 - 8 + 1
    view_.reset();  // each view resets the drawing state, so one at a time
    view_ = std::make_unique<zv_fixtures::ScopedOffscreenView>(32, 24);
    pCurTextContext = &context_;
    context_.pViewport = view_->view();
    context_.cAlignment = c.alignment;
    context_.nCursorX = 0;
    context_.nCursorY = 0;
    context_.cBackground = 7;
    SdlDrawTownsText("\x82\xA0");
    EXPECT_EQ(Row(c.x, 1), GlyphRow(glyph, 1)) << "alignment " << int{c.alignment};
    EXPECT_EQ(view_->At(c.x + 7, 0), 7) << "a clear bit takes the background colour";
  }
}

TEST_F(TownsDrawing, TheOneCharacterOutputHoldsALeadByteForItsTrail) {
  context_.nCursorX = 0;
  EXPECT_EQ(SdlDrawTownsCharacter(0x82), 1);
  EXPECT_EQ(context_.nCursorX, 0) << "nothing drawn for the lead yet";
  EXPECT_EQ(SdlDrawTownsCharacter(0xA0), 1);
  EXPECT_EQ(context_.nCursorX, 8);
  EXPECT_EQ(Row(0, 1), GlyphRow(SdlTownsDoubleGlyph(0x82, 0xA0), 1));
  // A lead whose trail comes after the cursor moved draws nothing; the trail is a byte of its own.
  EXPECT_EQ(SdlDrawTownsCharacter(0x83), 1);
  context_.nCursorX = 20;
  EXPECT_EQ(SdlDrawTownsCharacter(0x41), 0) << "an ASCII trail goes to the game's font";
  EXPECT_EQ(SdlDrawTownsCharacter(0xB1), 1) << "a half-width character";
  EXPECT_EQ(context_.nCursorX, 24);
  EXPECT_EQ(SdlDrawTownsCharacter('A'), 0);
  SdlSetTownsLanguage(0);
  EXPECT_EQ(SdlDrawTownsCharacter(0x82), 0);
}

// Runs the text field with SDL events pushed from SDL's timer thread once the field started text
// input, in batches (split by Pump()): a batch follows once the field has taken the one before and
// pumped again.
class TownsTextField : public TownsText {
 protected:
  void SetUp() override {
    TownsText::SetUp();
    ASSERT_TRUE(TurnOn()) << SDL_GetError();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    input_ = std::make_unique<zv_fixtures::ScopedInput>();
    context_.pViewport = &stScreenView;
    context_.cForeground = 5;
    context_.cBackground = 255;
    context_.nCursorY = 50;
    pCurTextContext = &context_;
  }
  void TearDown() override {
    pCurTextContext = nullptr;
    input_.reset();
    TownsText::TearDown();
  }
  int Run(char* buffer, int maxLength, int mode, std::vector<SDL_Event> events, int width = 20) {
    context_.nCursorX = static_cast<int16_t>(stScreenView.right - width);
    events_ = std::move(events);
    next_ = 0;
    pushed_ = false;
    SDL_StopTextInput();
    const SDL_TimerID timer = SDL_AddTimer(5, PushWhenReady, this);
    const int result = SdlReadTownsTextInput(buffer, maxLength, mode);
    SDL_RemoveTimer(timer);
    return result;
  }
  static SDL_Event Text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return event;
  }
  static SDL_Event Editing(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTEDITING;
    std::strncpy(event.edit.text, utf8, sizeof event.edit.text - 1);
    return event;
  }
  static SDL_Event Key(SDL_Keycode key, uint16_t modifiers = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    return event;
  }
  static SDL_Event Pump() { return SDL_Event{}; }
  static Uint32 PushWhenReady(Uint32 interval, void* self) {
    auto* field = static_cast<TownsTextField*>(self);
    if (!SDL_IsTextInputActive()) return interval;
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 0) return interval;
    // The pump counts itself before it takes the queue: once the count is two past the one at
    // the push, the pump that took the batch has ended and another has begun, whatever the speed.
    const int32_t pumps = __atomic_load_n(&g_nSdlGamePumpCount, __ATOMIC_ACQUIRE);
    if (field->pushed_ && pumps - field->pushedAt_ < 2) return interval;
    while (field->next_ < field->events_.size()) {
      SDL_Event& event = field->events_[field->next_++];
      if (event.type == 0) break;
      SDL_PushEvent(&event);
    }
    field->pushed_ = true;
    field->pushedAt_ = pumps;
    return field->next_ < field->events_.size() ? interval : 0;
  }
  std::unique_ptr<zv_fixtures::ScopedInput> input_;
  TextContext context_{};
  std::vector<SDL_Event> events_;
  std::atomic<size_t> next_{0};
  std::atomic<bool> pushed_{false};
  std::atomic<int32_t> pushedAt_{0};
};

TEST_F(TownsTextField, ATwentyPixelFieldHoldsFourBytes) {
  char buffer[40] = "";
  ASSERT_EQ(Run(buffer, 39, kTownsInputAnyText, {Text("ABCDEFG"), Key(SDLK_RETURN)}), 1);
  EXPECT_STREQ(buffer, "ABCD");
  EXPECT_EQ(context_.nCursorX, stScreenView.right - 20 + 16) << "after the text, 4 pixels a byte";
  // Two double-byte characters fill it too; the third is dropped.
  char japanese[40] = "";
  ASSERT_EQ(Run(japanese, 39, kTownsInputAnyText, {Text("あいう"), Key(SDLK_RETURN)}), 1);
  EXPECT_STREQ(japanese, "\x82\xA0\x82\xA2");
  EXPECT_FALSE(SDL_IsTextInputActive()) << "text input was off before the field";
}

TEST_F(TownsTextField, TypedTextFollowsTheModeAndDropsALeadingBlank) {
  struct Case {
    const char* what;
    int mode;
    std::vector<SDL_Event> events;
    const char* result;
  };
  const Case cases[] = {
      {"a leading blank", kTownsInputAnyText, {Text(" X Y"), Key(SDLK_RETURN)}, "X Y"},
      {"a leading ideographic blank", kTownsInputAnyText, {Text("\u3000Z"), Key(SDLK_RETURN)}, "Z"},
      {"digits only", kTownsInputDigits, {Text("1\uFF12a3"), Key(SDLK_RETURN)}, "13"},
      {"upper case", kTownsInputUpperCase, {Text("ab!c"), Key(SDLK_RETURN)}, "ABC"},
      {"a half-width katakana", kTownsInputAnyText, {Text("\uFF71"), Key(SDLK_RETURN)}, "\xB1"},
      {"backspace takes a whole character",
       kTownsInputAnyText,
       {Text("Aあ"), Key(SDLK_BACKSPACE), Text("B"), Key(SDLK_RETURN)},
       "AB"},
      {"home, then delete",
       kTownsInputAnyText,
       {Text("ABC"), Key(SDLK_HOME), Key(SDLK_DELETE), Key(SDLK_END), Text("D"), Key(SDLK_RETURN)},
       "BCD"},
      {"select all and replace",
       kTownsInputAnyText,
       {Text("OLD"), Key(SDLK_a, KMOD_LCTRL), Text("NEW"), Key(SDLK_RETURN)},
       "NEW"},
      {"a composition holds the keys back",
       kTownsInputAnyText,
       {Editing("かな"), Key(SDLK_RETURN), Text("か"), Key(SDLK_RETURN), Pump(),
        Key(SDLK_RETURN)},
       "\x82\xA9"},
  };
  for (const Case& c : cases) {
    char buffer[40] = "";
    EXPECT_EQ(Run(buffer, 39, c.mode, c.events, 100), 1) << c.what;
    EXPECT_STREQ(buffer, c.result) << c.what;
  }
}

TEST_F(TownsTextField, EscapeCancelsAndLeavesTheBuffer) {
  char buffer[40] = "KEEP";
  EXPECT_EQ(
      Run(buffer, 39, kTownsInputAnyText, {Key(SDLK_BACKSPACE), Text("X"), Key(SDLK_ESCAPE)}, 100),
      0);
  EXPECT_STREQ(buffer, "KEEP");
  // An empty text is not accepted by Return; a field with no room is refused at once.
  char empty[40] = "";
  EXPECT_EQ(Run(empty, 39, kTownsInputAnyText, {Key(SDLK_RETURN), Key(SDLK_ESCAPE)}, 100), 0);
  context_.nCursorX = static_cast<int16_t>(stScreenView.right - 6);
  EXPECT_EQ(SdlReadTownsTextInput(empty, 39, kTownsInputAnyText), 0);
}

}  // namespace
