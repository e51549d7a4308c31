// The remake's bindings: SDL events rewritten in place into its own keys, the polled state and
// mouse buttons it sees, and its shared event filter.
#include "port/input/nrv_key_bindings.h"
#include "remake/output/nrv_options.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "fixtures/input_events.h"
#include "port/input/event_pump.h"

namespace {

SDL_Event Key(SDL_Scancode scancode, bool pressed, uint16_t modifiers = 0) {
  SDL_Event event = {};
  event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.timestamp = 1234;
  event.key.windowID = 7;
  event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  event.key.keysym.mod = modifiers;
  return event;
}

SDL_Event Button(uint8_t button, bool pressed) {
  SDL_Event event = {};
  event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.timestamp = 99;
  event.button.windowID = 7;
  event.button.button = button;
  event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  return event;
}

SDL_Event Wheel(int32_t amount) {
  SDL_Event event = {};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = 7;
  event.wheel.y = amount;
  return event;
}

SDL_Event Translated(SDL_Event event) {
  SdlNrvKeymapTranslateEvent(&event);
  return event;
}

class NrvKeyBindingsTest : public ::testing::Test {
 protected:
  zv_fixtures::ScopedInput input_;
};

TEST_F(NrvKeyBindingsTest, ABoundKeyArrivesAsTheActionsOwnKeyAndItsDefaultIsDropped) {
  SdlSetKeyBindings("nrv-fire-guns=f\n");
  ASSERT_EQ(g_bSdlNrvChanged, 1);
  ASSERT_EQ(g_bSdlKeymapChanged, 0);  // remake lines change nothing of the game's
  SDL_Event event = Translated(Key(SDL_SCANCODE_F, true));
  EXPECT_EQ(event.type, SDL_KEYDOWN);
  EXPECT_EQ(event.key.keysym.scancode, SDL_SCANCODE_SPACE);
  EXPECT_EQ(event.key.keysym.sym, SDLK_SPACE);
  EXPECT_EQ(event.key.timestamp, 1234u);
  EXPECT_EQ(event.key.windowID, 7u);
  event = Translated(Key(SDL_SCANCODE_F, false));
  EXPECT_EQ(event.type, SDL_KEYUP);
  EXPECT_EQ(event.key.keysym.scancode, SDL_SCANCODE_SPACE);
  EXPECT_EQ(Translated(Key(SDL_SCANCODE_SPACE, true)).type, 0u);
  EXPECT_EQ(Translated(Key(SDL_SCANCODE_SPACE, false)).type, 0u);
  // With Ctrl held the plain binding and the plain default do not apply.
  event = Translated(Key(SDL_SCANCODE_F, true, KMOD_LCTRL));
  EXPECT_EQ(event.key.keysym.scancode, SDL_SCANCODE_F);
  event = Translated(Key(SDL_SCANCODE_SPACE, true, KMOD_LCTRL));
  EXPECT_EQ(event.type, SDL_KEYDOWN);
  EXPECT_EQ(Translated(Key(SDL_SCANCODE_ESCAPE, true)).key.keysym.scancode, SDL_SCANCODE_ESCAPE);
}

TEST_F(NrvKeyBindingsTest, ALineWithoutAUsableItemUnbindsTheActionAndCrlfEndsAreStripped) {
  ::testing::internal::CaptureStderr();
  SdlSetKeyBindings("nrv-fire-guns=%zz\r\nnrv-autopilot=q\r\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Key binding for nrv-fire-guns: \"%zz\" is not a valid binding and is left out.\n");
  EXPECT_EQ(Translated(Key(SDL_SCANCODE_SPACE, true)).type, 0u);  // its default is dropped
  EXPECT_EQ(Translated(Key(SDL_SCANCODE_Q, true)).key.keysym.scancode, SDL_SCANCODE_A);
  EXPECT_EQ(Translated(Key(SDL_SCANCODE_A, true)).type, 0u);
}

TEST_F(NrvKeyBindingsTest, ACtrlBindingFiresOnlyWithCtrl) {
  SdlSetKeyBindings("nrv-autopilot=ctrl+q\n");
  EXPECT_EQ(Translated(Key(SDL_SCANCODE_Q, true, KMOD_RCTRL)).key.keysym.scancode, SDL_SCANCODE_A);
  EXPECT_EQ(Translated(Key(SDL_SCANCODE_Q, true)).key.keysym.scancode, SDL_SCANCODE_Q);
  EXPECT_EQ(Translated(Key(SDL_SCANCODE_A, true)).type, 0u);  // the rebound default
}

TEST_F(NrvKeyBindingsTest, TheProxyKeyFollowsTheLayoutAndRollLeftKeepsTheCommaKey) {
  SdlSetKeyBindings("nrv-roll-left=q\n");
  SdlNrvResolve();
  EXPECT_EQ(g_aSdlNrvStandIns[8], SDL_SCANCODE_COMMA);  // the key that types "," on US keys
  EXPECT_EQ(g_aSdlNrvStandIns[9], SDL_SCANCODE_KP_PERIOD);
  EXPECT_EQ(g_aSdlNrvStandIns[15], SDL_SCANCODE_G);
  SDL_Event event = Translated(Key(SDL_SCANCODE_Q, true));
  EXPECT_EQ(event.key.keysym.scancode, SDL_SCANCODE_COMMA);
  EXPECT_EQ(event.key.keysym.sym, SDLK_COMMA);
  // Its defaults "," and "<" (the comma key with Shift) are dropped.
  EXPECT_EQ(Translated(Key(SDL_SCANCODE_COMMA, true)).type, 0u);
  EXPECT_EQ(Translated(Key(SDL_SCANCODE_COMMA, true, KMOD_LSHIFT)).type, 0u);
}

// A wheel step bound to an action becomes one press and no release. Nothing then reads the
// action's key as held: the remake acts on presses, its polled state comes from the keyboard
// itself, and SDL's own state never saw the rewritten event.
TEST_F(NrvKeyBindingsTest, AWheelStepBoundToAnActionIsOnePressAndLeavesNothingHeld) {
  SdlSetKeyBindings("nrv-autopilot=wheel-down\n");
  ASSERT_EQ(g_bSdlNrvMouseChanged, 1);
  SDL_Event event = Translated(Wheel(-2));
  EXPECT_EQ(event.type, SDL_KEYDOWN);
  EXPECT_EQ(event.key.keysym.scancode, SDL_SCANCODE_A);
  EXPECT_EQ(event.key.keysym.sym, SDLK_a);
  EXPECT_EQ(event.key.windowID, 7u);
  uint8_t keys[512] = {};
  EXPECT_EQ(SdlNrvKeymapKeyboardStateWithButtons(keys, 0)[SDL_SCANCODE_A], 0);
  EXPECT_EQ(SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_A], 0);
  for (int32_t action : g_aSdlNrvKeyActions) ASSERT_EQ(action, kSdlNrvUnchanged);
  // Wheel-up still speeds up as a plain wheel event; speed-up's wheel is a default.
  event = Translated(Wheel(3));
  EXPECT_EQ(event.type, SDL_MOUSEWHEEL);
  EXPECT_EQ(event.wheel.y, 1);
}

TEST_F(NrvKeyBindingsTest, TheGunsButtonMovesAndAnUnboundLeftButtonIsDropped) {
  SdlSetKeyBindings("nrv-mouse-guns=mouse-middle\nnrv-computer=mouse-back\n");
  SDL_Event event = Translated(Button(SDL_BUTTON_MIDDLE, true));
  EXPECT_EQ(event.type, SDL_MOUSEBUTTONDOWN);
  EXPECT_EQ(event.button.button, SDL_BUTTON_LEFT);
  EXPECT_EQ(Translated(Button(SDL_BUTTON_LEFT, true)).type, 0u);
  EXPECT_EQ(Translated(Button(SDL_BUTTON_RIGHT, true)).button.button, SDL_BUTTON_RIGHT);
  event = Translated(Button(SDL_BUTTON_X1, true));
  EXPECT_EQ(event.type, SDL_KEYDOWN);
  EXPECT_EQ(event.key.keysym.scancode, SDL_SCANCODE_C);
  event = Translated(Button(SDL_BUTTON_X1, false));
  EXPECT_EQ(event.type, SDL_KEYUP);
  EXPECT_EQ(event.key.keysym.scancode, SDL_SCANCODE_C);
  EXPECT_EQ(SdlNrvKeymapMouseButtons(SDL_BUTTON_MMASK | SDL_BUTTON_RMASK),
            static_cast<uint32_t>(SDL_BUTTON_LMASK | SDL_BUTTON_RMASK));
  EXPECT_EQ(SdlNrvKeymapMouseButtons(SDL_BUTTON_LMASK), 0u);
  uint8_t keys[512] = {};
  EXPECT_EQ(SdlNrvKeymapKeyboardStateWithButtons(keys, SDL_BUTTON_X1MASK)[SDL_SCANCODE_C], 1);
}

TEST_F(NrvKeyBindingsTest, ThePolledStateShowsBoundKeysAsTheirActionsProxy) {
  uint8_t keys[512] = {};
  keys[SDL_SCANCODE_W] = 1;
  EXPECT_EQ(SdlNrvKeymapKeyboardState(keys), keys);  // nothing bound: SDL's own state
  SdlSetKeyBindings("nrv-pitch-down=w\nnrv-pause=ctrl+x\n");
  keys[SDL_SCANCODE_I] = 1;  // a default of pitch-down, hidden now
  keys[SDL_SCANCODE_UP] = 0;
  const uint8_t* seen = SdlNrvKeymapKeyboardState(keys);
  EXPECT_EQ(seen[SDL_SCANCODE_UP], 1);
  EXPECT_EQ(seen[SDL_SCANCODE_W], 0);
  EXPECT_EQ(seen[SDL_SCANCODE_I], 0);
  keys[SDL_SCANCODE_LCTRL] = 1;  // a plain binding does not hold under Ctrl
  keys[SDL_SCANCODE_X] = 1;
  seen = SdlNrvKeymapKeyboardState(keys);
  EXPECT_EQ(seen[SDL_SCANCODE_UP], 0);
  EXPECT_EQ(seen[SDL_SCANCODE_P], 1);
}

TEST_F(NrvKeyBindingsTest, OptionKeysAreRewrittenOrSwallowed) {
  SdlSetKeyBindings("nrv-music=ctrl+m\n");
  SDL_Event event = Key(SDL_SCANCODE_M, true, KMOD_LCTRL);
  EXPECT_EQ(SdlNrvKeymapTranslateOptionKey(&event), 1);
  EXPECT_EQ(event.key.keysym.scancode, SDL_SCANCODE_U);
  EXPECT_EQ(event.key.keysym.sym, SDLK_u);
  EXPECT_EQ(event.key.keysym.mod, KMOD_CTRL);
  event = Key(SDL_SCANCODE_U, true, KMOD_LCTRL);
  EXPECT_EQ(SdlNrvKeymapTranslateOptionKey(&event), -1);
  event = Key(SDL_SCANCODE_N, true, KMOD_LCTRL);
  EXPECT_EQ(SdlNrvKeymapTranslateOptionKey(&event), 0);
  // In the filter: the swallowed key is consumed; the rewritten one reaches the option keys as
  // Ctrl+U, which toggles the music.
  const NrvOptions options = nrvOptions;
  event = Key(SDL_SCANCODE_U, true, KMOD_LCTRL);
  EXPECT_EQ(SdlHandleNrvEvent(input_.window(), &event, 1), 1);
  EXPECT_EQ(nrvOptions.Music, options.Music);
  event = Key(SDL_SCANCODE_M, true, KMOD_LCTRL);
  EXPECT_EQ(SdlHandleNrvEvent(input_.window(), &event, 1), 1);
  EXPECT_EQ(event.key.keysym.scancode, SDL_SCANCODE_U);
  EXPECT_EQ(nrvOptions.Music, options.Music ? 0 : 1);
  nrvOptions = options;
  SdlFreeNrvOptions();
}

TEST_F(NrvKeyBindingsTest, TheFilterTurnsGuiQIntoAQuitAndTakesTheShortcuts) {
  SDL_Event event = Key(SDL_SCANCODE_Q, true, KMOD_RGUI);
  EXPECT_EQ(SdlHandleNrvEvent(input_.window(), &event, 1), 0);
  EXPECT_EQ(event.type, SDL_QUIT);
  EXPECT_EQ(event.quit.timestamp, 1234u);
  event = Key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  event.key.windowID = SDL_GetWindowID(input_.window());
  EXPECT_EQ(SdlHandleNrvEvent(input_.window(), &event, 1), 1);
  EXPECT_NE(SDL_GetWindowFlags(input_.window()) & SDL_WINDOW_FULLSCREEN, 0u);
  SdlToggleFullscreen(event.key.windowID);
  event = Key(SDL_SCANCODE_Q, true);
  EXPECT_EQ(SdlHandleNrvEvent(input_.window(), &event, 1), 0);
  EXPECT_EQ(event.type, SDL_KEYDOWN);
  // Controller buttons are consumed without effect while the window lacks focus.
  SDL_Event pad = {};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  EXPECT_EQ(SdlHandleNrvEvent(input_.window(), &pad, 1), 1);
  pad.type = SDL_JOYDEVICEADDED;
  EXPECT_EQ(SdlHandleNrvEvent(input_.window(), &pad, 1), 1);
  pad.type = SDL_MOUSEMOTION;
  EXPECT_EQ(SdlHandleNrvEvent(input_.window(), &pad, 1), 0);
}

}  // namespace
