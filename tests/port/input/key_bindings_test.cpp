// The key binding text: the parser as one table of cases, the resolution of names under SDL's
// default US layout with its standard-error lines, and the translation of keys, the polled
// state and the mouse in flight.
#include "port/input/key_bindings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixtures/input_events.h"
#include "port/input/event_pump.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Index of an action's record in g_aSdlChangedActions. It has to match the slot the parser fills
// for that id, as do kFireGuns and the bare 18, 10 and 17 used further down for next-gun,
// full-turn-rate and fire-missile.
constexpr int kStop = 14;
constexpr int kFireGuns = 16;

// GoogleTest builds a new fixture object per test, but the parsed bindings live in globals such as
// g_aSdlChangedActions. A test therefore sets its own text before it reads them, and calls
// EnterFlight where it needs keys to be translated.
class KeyBindingsTest : public ::testing::Test {
 protected:
  // Parses the text, resolves it and hands back what went to standard error.
  std::string Load(const char* text) {
    // The capture opens before the parse because the parser already reports unreadable items,
    // before any name is resolved. GoogleTest allows one stderr capture at a time, so a caller
    // must not have one open here.
    CaptureStderr();
    SdlSetKeyBindings(text);
    SdlKeymapResolve();
    return GetCapturedStderr();
  }

  zv_fixtures::ScopedInput input_;
};

// Only SdlSetKeyBindings runs here, so the rows check what was parsed, not whether the names exist
// on the keyboard. The rows share stop's record, so each one also checks that the previous row's
// result is gone.
TEST_F(KeyBindingsTest, TheParserReadsEveryKindOfValue) {
  // 23 characters is the longest name accepted and 24 the first refused. The limit counts decoded
  // characters: e23 is 69 characters of text, but every %61 decodes to one 'a', so it still fits.
  const std::string a23(23, 'a');
  const std::string a24(24, 'a');
  std::string e23;
  for (int i = 0; i < 23; ++i) e23 += "%61";
  // The text is a std::string because some rows are concatenated. The expected names are bare
  // pointers, some into a23, so a23 has to outlive the table.
  struct Case {
    std::string name;
    std::string text;
    int present;
    int count;
    const char* modifier0;
    const char* key0;
    const char* modifier1;
    const char* key1;
    // True when the parser must write something to standard error. Empty items, unknown ids and
    // bindings beyond the second are passed over silently.
    bool reported;
  };
  // Commas separate items and a raw plus separates modifier from key, so the plus key itself is
  // written %2b. For "stop=ctrl+x,x,y" the first two items fill aParsed[0] and aParsed[1], and y
  // is ignored. A carriage return is removed only at the end of the line: "x,y\r" yields x and y,
  // while in "x\r,y" the first item is refused.
  const Case cases[] = {
      {"a key name", "stop=f", 1, 1, "", "f", "", "", false},
      {"a named key", "stop=page-down", 1, 1, "", "page-down", "", "", false},
      {"a modifier", "stop=ctrl+f", 1, 1, "ctrl", "f", "", "", false},
      {"an escape", "stop=%2b", 1, 1, "", "+", "", "", false},
      {"an upper-case escape", "stop=%C3%BC", 1, 1, "", "\xC3\xBC", "", "", false},
      {"the plus key after a modifier", "stop=shift+%2b", 1, 1, "shift", "+", "", "", false},
      {"two bindings", "stop=ctrl+x,x", 1, 2, "ctrl", "x", "", "x", false},
      {"more than two", "stop=ctrl+x,x,y", 1, 2, "ctrl", "x", "", "x", false},
      {"invalid items skipped", "stop=X,y", 1, 1, "", "y", "", "", true},
      {"empty items skipped", "stop=,,y,", 1, 1, "", "y", "", "", false},
      {"23 characters", "stop=" + a23, 1, 1, "", a23.c_str(), "", "", false},
      {"23 escaped characters", "stop=" + e23, 1, 1, "", a23.c_str(), "", "", false},
      // A line without a usable item still stands for the action, which it unbinds.
      {"24 characters", "stop=" + a24, 1, 0, "", "", "", "", true},
      {"24 escaped characters", "stop=" + e23 + "%61", 1, 0, "", "", "", "", true},
      {"a bad hex digit", "stop=%zz", 1, 0, "", "", "", "", true},
      {"a cut escape", "stop=a%4", 1, 0, "", "", "", "", true},
      {"an escaped zero byte", "stop=%00", 1, 0, "", "", "", "", true},
      {"a second plus", "stop=a+b+c", 1, 0, "", "", "", "", true},
      {"an empty modifier", "stop=+x", 1, 0, "", "", "", "", true},
      {"an empty value unbinds", "stop=", 1, 0, "", "", "", "", false},
      {"no equals sign", "stop", 0, 0, "", "", "", "", false},
      {"an unknown id", "stopp=x", 0, 0, "", "", "", "", false},
      {"a carriage return in the id", "stop\r=x", 0, 0, "", "", "", "", false},
      {"a carriage return ending the line", "stop=x,y\r", 1, 2, "", "x", "", "y", false},
      {"a carriage return ending an empty value", "stop=\r", 1, 0, "", "", "", "", false},
      {"a carriage return inside the value", "stop=x\r,y", 1, 1, "", "y", "", "", true},
      {"a mouse name with a modifier", "stop=ctrl+mouse-left", 1, 0, "", "", "", "", true},
      {"a modifier named like the mouse", "stop=wheel-up+x", 1, 0, "", "", "", "", true},
      {"mouse-move", "stop=mouse-move", 1, 0, "", "", "", "", true},
      {"a wheel binding", "stop=wheel-down", 1, 1, "", "wheel-down", "", "", false},
      {"the later line wins", "stop=x,y\nstop=z", 1, 1, "", "z", "", "", false},
      {"a damaged later line replaces the earlier", "stop=x\nstop=%%", 1, 0, "", "", "", "", true},
  };
  for (const Case& c : cases) {
    CaptureStderr();
    SdlSetKeyBindings(c.text.c_str());
    // Closes the capture before the next row opens another.
    const std::string errors = GetCapturedStderr();
    const SdlChangedAction& r = g_aSdlChangedActions[kStop];
    EXPECT_EQ(r.bPresent, c.present) << c.name;
    EXPECT_EQ(r.nCount, c.count) << c.name;
    // stop is the only action the rows can name, so the global flag must equal its bPresent. A
    // line that merely unbinds counts as a change too: "stop=" gives present 1 with count 0.
    EXPECT_EQ(g_bSdlKeymapChanged, c.present) << c.name;
    // Unused slots are compared as well and must read as empty strings. The row "more than two"
    // leaves x in aParsed[1], and the next row, "stop=X,y", fails if that x survives.
    EXPECT_STREQ(r.aParsed[0].szModifier, c.modifier0) << c.name;
    EXPECT_STREQ(r.aParsed[0].szKey, c.key0) << c.name;
    EXPECT_STREQ(r.aParsed[1].szModifier, c.modifier1) << c.name;
    EXPECT_STREQ(r.aParsed[1].szKey, c.key1) << c.name;
    // Checks only whether anything was reported; the wording is pinned down in the next test.
    EXPECT_EQ(!errors.empty(), c.reported) << c.name << ": " << errors;
  }
}

TEST_F(KeyBindingsTest, ALineOfUnreadableItemsUnbindsTheActionAndNamesEachItem) {
  const std::string errors = Load("fire-guns=%zz,ctrl+mouse-left\nstop=x\n");
  EXPECT_EQ(errors,
            "Key binding for fire-guns: \"%zz\" is not a valid binding and is left out.\n"
            "Key binding for fire-guns: \"ctrl+mouse-left\" is not a valid binding and is left "
            "out.\n");
  input_.EnterFlight();
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_SPACE, 0, 1), 0);  // fire-guns' default
  // A bound key is translated to the action's own key in the game, Backspace for stop. The good
  // line after the damaged one has therefore still taken effect.
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_X, 0, 1), SDL_SCANCODE_BACKSPACE);
  // A damaged text of any bytes never breaks the parser, and its report stays printable.
  std::string noise;
  // Starts at 1 because a zero byte would end the C string. The run contains a line feed at 10, so
  // the value stop receives is bytes 1 to 9, none of them usable; the remainder is read as further
  // lines.
  for (int i = 1; i < 256; ++i) noise += static_cast<char>(i);
  CaptureStderr();
  SdlSetKeyBindings(("stop=" + noise + "\n=\n\n,=,\nfire-guns=" + noise).c_str());
  SdlKeymapResolve();
  const std::string report = GetCapturedStderr();
  EXPECT_EQ(g_aSdlChangedActions[kStop].bPresent, 1);
  EXPECT_EQ(g_aSdlChangedActions[kStop].nCount, 0);
  // Bytes from 0x80 up fail this test whether char is signed or not: as signed values they are
  // negative and below 0x20, as unsigned ones they are above 0x7F.
  for (char c : report) ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << report;
}

TEST_F(KeyBindingsTest, ATextWithCrlfLineEndsBindsLikeOneWithLineFeeds) {
  // If the carriage returns stayed, the last name on each line would be "f\r", "ctrl+y\r" or
  // "f11\r" and would be reported, so the empty output matters as much as the bindings below.
  EXPECT_EQ(Load("fire-guns=f\r\nstop=x,ctrl+y\r\nfull-screen=f11\r\n"), "");
  input_.EnterFlight();
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_F, 0, 1), SDL_SCANCODE_SPACE);
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_Y, KMOD_LCTRL, 1), SDL_SCANCODE_BACKSPACE);
  // Space is the default of fire-guns. Once the action has a line, its default key yields 0,
  // meaning nothing is delivered.
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_SPACE, 0, 1), 0);
  EXPECT_EQ(SdlKeymapFullscreenShortcut(SDL_SCANCODE_F11, 0), 1);
}

TEST_F(KeyBindingsTest, NamesResolveThroughTheLayoutTheFallbacksAndShiftedSymbols) {
  // The escapes are "!", "+" and "_", which US keys type only with Shift. They must resolve to the
  // key beneath plus a Shift requirement: "!" becomes the 1 key with kSdlModShift.
  EXPECT_EQ(Load("fire-guns=%21\nstop=%2b\nnext-gun=%5f\nfull-turn-rate=shift\nfire-missile=enter"),
            "");
  const SdlResolvedBinding& guns = g_aSdlChangedActions[kFireGuns].aResolved[0];
  EXPECT_EQ(guns.nScancode, SDL_SCANCODE_1);
  EXPECT_EQ(guns.wModifierMask, kSdlModShift);
  EXPECT_EQ(g_aSdlChangedActions[kStop].aResolved[0].nScancode, SDL_SCANCODE_EQUALS);
  EXPECT_EQ(g_aSdlChangedActions[18].aResolved[0].nScancode, SDL_SCANCODE_MINUS);
  EXPECT_EQ(g_aSdlChangedActions[18].aResolved[0].wModifierMask, kSdlModShift);
  // A name that stands for two physical keys keeps the other one in nSecondScancode: right Shift
  // for shift, keypad Enter for enter.
  EXPECT_EQ(g_aSdlChangedActions[10].aResolved[0].nSecondScancode, SDL_SCANCODE_RSHIFT);
  EXPECT_EQ(g_aSdlChangedActions[17].aResolved[0].nSecondScancode, SDL_SCANCODE_KP_ENTER);
}

TEST_F(KeyBindingsTest, ABindingThatDoesNotResolveIsDroppedAndItsActionKeepsTheOtherOrNone) {
  // The report follows the action index, not the text: stop is 14 and next-gun 18, so stop comes
  // first although its line is second. The escape binding for pause is dropped without a message.
  EXPECT_EQ(Load("next-gun=%c3%bc\nstop=x+y,b\npause=escape\n"),
            "Key binding for stop: x is not a modifier.\n"
            "Key binding for next-gun: no key types \"\xC3\xBC\" on this keyboard.\n");
  input_.EnterFlight();
  // next-gun and pause are left without a binding: their default keys do nothing in flight.
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_G, 0, 1), 0);
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_P, 0, 1), 0);
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_ESCAPE, 0, 1), SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_B, 0, 1), SDL_SCANCODE_BACKSPACE);  // b still binds
  // Backspace is the default of stop, and the surviving b binding is enough to replace it.
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_BACKSPACE, 0, 1), 0);
  // Resolved once per layout: a layout change reports again.
  CaptureStderr();
  // Load has already resolved the names, so translating a key must not repeat the messages.
  SdlKeymapTranslateKey(SDL_SCANCODE_B, 0, 1);
  EXPECT_EQ(GetCapturedStderr(), "");
  SDL_Event changed = {};
  changed.type = SDL_KEYMAPCHANGED;
  // Pushing only queues the event; the layout change is noticed once SdlPumpEvents handles it. The
  // capture spans the pump and the next translation, so the repeated report is caught in either
  // call.
  SDL_PushEvent(&changed);
  CaptureStderr();
  SdlPumpEvents();
  SdlKeymapTranslateKey(SDL_SCANCODE_B, 0, 1);
  EXPECT_NE(GetCapturedStderr().find("next-gun"), std::string::npos);
}

TEST_F(KeyBindingsTest, AnUnboundActionSwallowsItsKeyInFlightOnPressAndRelease) {
  Load("fire-guns=\n");
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_SPACE, 0, 1), SDL_SCANCODE_SPACE);  // not in flight
  input_.EnterFlight();
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_SPACE, 0, 1), 0);
  // The release is swallowed like the press, so the game gets no release for a key it never saw go
  // down.
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_SPACE, 0, 0), 0);
  int32_t primary = 0;
  int32_t secondary = 0;
  SdlKeymapGameButtons(SDL_BUTTON_LMASK, &primary, &secondary);
  EXPECT_EQ(primary, 1);  // the pointer's guns button is no key binding
  EXPECT_EQ(secondary, 0);
}

TEST_F(KeyBindingsTest, OnlyTheFirstTwoBindingsOfALineTakeEffect) {
  Load("stop=ctrl+x,x,y\n");
  input_.EnterFlight();
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_X, KMOD_LCTRL, 1), SDL_SCANCODE_BACKSPACE);
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_X, 0, 1), SDL_SCANCODE_BACKSPACE);
  // The third item was ignored, so y is an ordinary key and passes through unchanged.
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_Y, 0, 1), SDL_SCANCODE_Y);
  EXPECT_EQ(SdlKeymapBindsKey(SDL_SCANCODE_X, 0), 1);
  EXPECT_EQ(SdlKeymapBindsKey(SDL_SCANCODE_Y, 0), 0);
}

TEST_F(KeyBindingsTest, AModifiedBindingWinsOverAPlainOneOfTheSameKey) {
  Load("eject=ctrl+j\npitch-down=j\n");
  input_.EnterFlight();
  // The text says ctrl without a side, so the right Ctrl key satisfies it here as the left one
  // does in the polled state below.
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_J, KMOD_RCTRL, 1), SDL_SCANCODE_E);
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_J, 0, 1), SDL_SCANCODE_UP);
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_E, KMOD_LCTRL, 1), 0);  // eject's default
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_E, 0, 1), SDL_SCANCODE_E);  // plain E is no default
  uint8_t keys[512] = {};
  keys[SDL_SCANCODE_J] = 1;
  keys[SDL_SCANCODE_LCTRL] = 1;
  keys[SDL_SCANCODE_UP] = 1;  // pitch-down's default key, rebound
  // With Ctrl and J held the game must see Ctrl+E, so E appears, Ctrl stays and J is hidden. The
  // physical Up key is hidden too, because pitch-down now belongs to J.
  const uint8_t* seen = SdlKeymapKeyboardStateWithButtons(keys, 0);
  EXPECT_EQ(seen[SDL_SCANCODE_E], 1);
  EXPECT_EQ(seen[SDL_SCANCODE_LCTRL], 1);  // the game's own Ctrl for eject
  EXPECT_EQ(seen[SDL_SCANCODE_J], 0);
  EXPECT_EQ(seen[SDL_SCANCODE_UP], 0);
  keys[SDL_SCANCODE_LCTRL] = 0;
  keys[SDL_SCANCODE_UP] = 0;
  // Without Ctrl the same J falls back to the plain binding and shows as Up.
  seen = SdlKeymapKeyboardStateWithButtons(keys, 0);
  EXPECT_EQ(seen[SDL_SCANCODE_UP], 1);
  EXPECT_EQ(seen[SDL_SCANCODE_E], 0);
  EXPECT_EQ(seen[SDL_SCANCODE_LCTRL], 0);
  input_.LeaveFlight();
  // This compares addresses, not contents: outside flight the caller's own array comes back.
  EXPECT_EQ(SdlKeymapKeyboardStateWithButtons(keys, 0), keys);  // outside flight: untouched
}

TEST_F(KeyBindingsTest, ChangingSpeedUpChangesTheWheelAndAButtonShowsItsKeyHeld) {
  Load("speed-up=mouse-middle\n");
  EXPECT_EQ(g_bSdlMouseChanged, 1);
  input_.EnterFlight();
  EXPECT_EQ(SdlKeymapMouseActive(), 1);
  EXPECT_EQ(SdlKeymapWheelKey(1), 0);  // speed-up is present and has no wheel
  // No line names the action on wheel-down, so it keeps its default. Three steps in one event
  // still give a single key.
  EXPECT_EQ(SdlKeymapWheelKey(-3), SDL_SCANCODE_MINUS);
  EXPECT_EQ(SdlKeymapMouseKey(SDL_BUTTON_MIDDLE), SDL_SCANCODE_EQUALS);
  EXPECT_EQ(SdlKeymapMouseKey(SDL_BUTTON_LEFT), 0);  // the guns button
  uint8_t keys[512] = {};
  const uint8_t* seen = SdlKeymapKeyboardStateWithButtons(keys, SDL_BUTTON_MMASK);
  EXPECT_EQ(seen[SDL_SCANCODE_EQUALS], 1);
  seen = SdlKeymapKeyboardStateWithButtons(keys, 0);
  EXPECT_EQ(seen[SDL_SCANCODE_EQUALS], 0);
}

TEST_F(KeyBindingsTest, GunsOnTheRightButtonWithoutAnAfterburnerLineMakesBothButtonsRight) {
  Load("mouse-guns=mouse-right\n");
  EXPECT_EQ(g_bSdlMouseChanged, 1);
  int32_t primary = 0;
  int32_t secondary = 0;
  // The afterburner has no line and keeps its default right button, which the guns now share. One
  // press therefore sets both outputs, and the left button sets neither.
  SdlKeymapGameButtons(SDL_BUTTON_RMASK, &primary, &secondary);
  EXPECT_EQ(primary, 1);
  EXPECT_EQ(secondary, 1);
  SdlKeymapGameButtons(SDL_BUTTON_LMASK, &primary, &secondary);
  EXPECT_EQ(primary, 0);
  EXPECT_EQ(secondary, 0);
  EXPECT_EQ(SdlKeymapIsGameButton(SDL_BUTTON_LEFT), 0);
  // A present line replaces the default even when it names no button; q is a key, so the answer is
  // 0 rather than the right button.
  Load("mouse-guns=\nmouse-afterburner=q\n");  // lines without a mouse button: no buttons
  EXPECT_EQ(SdlKeymapGunsButton(), 0);
  EXPECT_EQ(SdlKeymapAfterburnerButton(), 0);
  Load("mouse-guns=%zz\nmouse-afterburner=ctrl+mouse-left\n");  // nor lines without a usable item
  EXPECT_EQ(SdlKeymapGunsButton(), 0);
  EXPECT_EQ(SdlKeymapAfterburnerButton(), 0);
}

TEST_F(KeyBindingsTest, TheFullScreenShortcutAnswersInAndOutOfFlight) {
  Load("");
  // -1 means the text has no full-screen line. With a line present the answer is 1 for a match and
  // 0 otherwise, even for Alt+Enter.
  EXPECT_EQ(SdlKeymapFullscreenShortcut(SDL_SCANCODE_F11, 0), -1);
  Load("full-screen=f11,alt+f\n");
  EXPECT_EQ(SdlKeymapFullscreenShortcut(SDL_SCANCODE_F11, 0), 1);
  EXPECT_EQ(SdlKeymapFullscreenShortcut(SDL_SCANCODE_F, KMOD_RALT), 1);
  EXPECT_EQ(SdlKeymapFullscreenShortcut(SDL_SCANCODE_F, 0), 0);
  EXPECT_EQ(SdlKeymapFullscreenShortcut(SDL_SCANCODE_RETURN, KMOD_LALT), 0);
}

TEST_F(KeyBindingsTest, AKeyPressedInFlightIsReleasedAsWhatItWasDeliveredAs) {
  Load("roll-left=q\n");
  input_.EnterFlight();
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_Q, 0, 1), SDL_SCANCODE_COMMA);
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_INSERT, 0, 1), 0);
  input_.LeaveFlight();
  // The release repeats what the press was delivered as, although flight has ended in between.
  // Otherwise the game would keep Comma held and receive a stray Q release.
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_Q, 0, 0), SDL_SCANCODE_COMMA);
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_INSERT, 0, 0), 0);
  // The earlier release cleared the remembered key, so a new press outside flight is delivered as
  // plain Q.
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_Q, 0, 1), SDL_SCANCODE_Q);
  EXPECT_EQ(SdlKeymapTranslateKey(SDL_SCANCODE_Q, 0, 0), SDL_SCANCODE_Q);
  EXPECT_EQ(SdlKeymapTranslateKey(600, 0, 1), 600);  // outside the table: unchanged
}

}  // namespace
