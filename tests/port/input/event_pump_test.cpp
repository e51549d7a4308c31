// The event pump under SDL's dummy video driver: real SDL events pushed through SdlPumpEvents
// come out as the game's input events and key state, or as shortcuts.
#include "port/input/event_pump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fixtures/input_events.h"
#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "game/input/input_queue.h"
#include "game/input/key_wait.h"
#include "game/render/frame_layer.h"
#include "game/render/modal_panel.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/debug_console.h"
#include "port/graphics/screenshot.h"
#include "port/graphics/video.h"
#include "port/input/key_bindings.h"

namespace {

using zv_fixtures::PushButton;
using zv_fixtures::PushKey;
using zv_fixtures::PushMotion;
using zv_fixtures::PushWheel;
using zv_fixtures::QueuedEvent;
using zv_fixtures::TakeKeyEvents;
using zv_fixtures::TakeQueuedEvents;
using KeyList = std::vector<std::pair<uint16_t, int32_t>>;

constexpr uint16_t kDown = kInputKeyDown;
constexpr uint16_t kUp = kInputKeyUp;

std::vector<uint32_t> aSavedRates;
void RecordSavedRate(uint32_t halves) { aSavedRates.push_back(halves); }

class EventPumpTest : public ::testing::Test {
 protected:
  zv_fixtures::ScopedInput input_;
};

TEST_F(EventPumpTest, KeysReachTheQueueAsDosScanCodesAndTheKeyStateFollows) {
  PushKey(SDL_SCANCODE_A, true);
  PushKey(SDL_SCANCODE_KP_8, true);
  SdlPumpEvents();
  EXPECT_EQ(abInputKeyStateArray[30], 1);
  EXPECT_EQ(abInputKeyStateArray[72], 1);
  PushKey(SDL_SCANCODE_A, false);
  PushKey(SDL_SCANCODE_PRINTSCREEN, true);  // no game key: nothing queued
  PushKey(SDL_SCANCODE_PRINTSCREEN, false);
  SdlPumpEvents();
  EXPECT_EQ(abInputKeyStateArray[30], 0);
  EXPECT_EQ(TakeKeyEvents(), (KeyList{{kDown, 30}, {kDown, 72}, {kUp, 30}}));
  // The key-wait console still wakes on the key that has no scan code.
  EXPECT_EQ(dwDebugOverlayKey, SdlVirtualKeyCode(SDLK_PRINTSCREEN));
}

TEST_F(EventPumpTest, VirtualKeyEventsComeFirstWhileTextWaitsAskForThem) {
  bKeyEventQueueEnabled = 1;
  PushKey(SDL_SCANCODE_Y, true);
  PushKey(SDL_SCANCODE_F3, true);
  PushKey(SDL_SCANCODE_COMMA, false);
  SdlPumpEvents();
  EXPECT_EQ(TakeKeyEvents(), (KeyList{{kDown, 89}, {kDown, 21}, {kDown, 114}, {kDown, 61},
                                      {kUp, 188}, {kUp, 51}}));
}

TEST_F(EventPumpTest, TheKeyTablesCoverTheirEdges) {
  struct Case {
    int32_t scancode;
    int32_t dos;
  };
  const Case scan[] = {{SDL_SCANCODE_A, 30},       {SDL_SCANCODE_F11, 87},   {SDL_SCANCODE_F12, 88},
                       {SDL_SCANCODE_KP_ENTER, 28}, {SDL_SCANCODE_RALT, 56}, {SDL_SCANCODE_RSHIFT, 54},
                       {SDL_SCANCODE_LGUI, 0},      {SDL_SCANCODE_NONUSHASH, 0}, {SDL_SCANCODE_KP_DIVIDE, 0},
                       {3, 0},                      {231, 0},                {-5, 0}};
  for (const Case& c : scan) EXPECT_EQ(SdlTranslateScanCode(c.scancode), c.dos) << c.scancode;
  struct VkCase {
    int32_t keycode;
    int32_t vk;
  };
  const VkCase vk[] = {{SDLK_a, 65},      {SDLK_z, 90},       {SDLK_KP_ENTER, 13}, {SDLK_DELETE, 46},
                       {SDLK_F12, 123},   {SDLK_RCTRL, 17},   {SDLK_EQUALS, 61},   {SDLK_KP_5, 0},
                       {SDLK_PERIOD, 190}, {SDLK_ESCAPE, 27}, {0x10000, 0},        {0xFFFF, 0xFFFF}};
  for (const VkCase& c : vk) EXPECT_EQ(SdlVirtualKeyCode(c.keycode), c.vk) << c.keycode;
}

TEST_F(EventPumpTest, AltAndF1KeepTheirFlagsAndEscapeIsRemembered) {
  PushKey(SDL_SCANCODE_LALT, true, KMOD_LALT);
  PushKey(SDL_SCANCODE_X, true, KMOD_LALT);
  SdlPumpEvents();
  EXPECT_EQ(nSystemKeyDown, 'X');
  PushKey(SDL_SCANCODE_LALT, false);
  PushKey(SDL_SCANCODE_F1, true);
  SdlPumpEvents();
  EXPECT_EQ(nSystemKeyDown, 0);
  EXPECT_EQ(bF1KeyLatch, 1);
  PushKey(SDL_SCANCODE_F1, true, 0, true);
  PushKey(SDL_SCANCODE_ESCAPE, true);
  SdlPumpEvents();
  EXPECT_EQ(bF1KeyLatch, 0);  // a repeat is no fresh press
  EXPECT_EQ(bEscapePressedFlag, 1);
}

TEST_F(EventPumpTest, HeldEscapeQueuesAtMostOneRepeatPerPumpWhileOneIsPending) {
  PushKey(SDL_SCANCODE_ESCAPE, true);
  for (int i = 0; i < 4; ++i) PushKey(SDL_SCANCODE_ESCAPE, true, 0, true);
  SdlPumpEvents();
  // The fresh press and the first repeat; the other repeats found one pending.
  EXPECT_EQ(TakeKeyEvents(), (KeyList{{kDown, 1}, {kDown, 1}}));
  bEscapePressedFlag = 0;
  PushKey(SDL_SCANCODE_ESCAPE, true, 0, true);
  PushKey(SDL_SCANCODE_ESCAPE, true, 0, true);
  SdlPumpEvents();
  EXPECT_EQ(bEscapePressedFlag, 1);  // every repeat sets it
  EXPECT_EQ(TakeKeyEvents(), (KeyList{{kDown, 1}}));
  // Taken by the game before the next repeat: the next one is queued in the same pump too.
  PushKey(SDL_SCANCODE_ESCAPE, true, 0, true);
  SdlPumpEventsWhileWaiting();  // a throttle pump is no new game pump
  EXPECT_EQ(TakeKeyEvents(), (KeyList{{kDown, 1}}));
  EXPECT_EQ(abInputKeyStateArray[1], 1);
}

TEST_F(EventPumpTest, TenMotionsInARowQueueOneEvent) {
  for (int i = 1; i <= 10; ++i) PushMotion(20 * i, 10 * i, i == 10 ? SDL_BUTTON_RMASK : 0);
  SdlPumpEvents();
  const std::vector<QueuedEvent> events = TakeQueuedEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, kInputPointerMoved);
  EXPECT_EQ(events[0].x, 100);  // the 640x480 window shows the frame 2 and 2.4 times its size
  EXPECT_EQ(events[0].y, 42);
  EXPECT_EQ(events[0].modifier & 6, 4);  // the last motion's buttons
  EXPECT_EQ(nHostMouseMessageX, 100);
  EXPECT_EQ(bHostSecondaryMouseButton, 1);
}

TEST_F(EventPumpTest, ButtonsQueuePressAndReleaseAtTheClampedPosition) {
  PushButton(SDL_BUTTON_LEFT, true, 9000, -50);
  PushMotion(10, 10, SDL_BUTTON_LMASK);
  PushButton(SDL_BUTTON_LEFT, false, 10, 10);
  SdlPumpEvents();
  const std::vector<QueuedEvent> events = TakeQueuedEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, kInputButtonDown);
  EXPECT_EQ(events[0].x, 319);
  EXPECT_EQ(events[0].y, 0);
  EXPECT_EQ(events[0].code, 1);  // primary held
  EXPECT_EQ(events[1].type, kInputPointerMoved);
  EXPECT_EQ(events[2].type, kInputButtonUp);
  EXPECT_EQ(bHostPrimaryMouseButton, 0);
}

TEST_F(EventPumpTest, AMotionRightAfterAKeyboardPointerMoveIsDroppedWithItsPosition) {
  QueueInputEvent(kInputKeyDown, 0, 0, 77, 0, 0);  // keypad 6
  InputEventRecord record;
  ASSERT_EQ(GetNextInputEvent(&record), kInputKeyDown);
  nHostMouseMessageX = 5;
  ASSERT_EQ(MoveMenuPointerFromKeyboard(&record), 0);
  ASSERT_EQ(bPtrMovedByKeyboardState, 1);
  PushMotion(300, 300);  // the warp's own motion
  SdlPumpEvents();
  EXPECT_EQ(bPtrMovedByKeyboardState, 0);
  EXPECT_EQ(nHostMouseMessageX, 5);
  std::vector<QueuedEvent> events = TakeQueuedEvents();
  ASSERT_EQ(events.size(), 1u);  // only the keyboard's move
  EXPECT_EQ(events[0].type, kInputPointerMoved);
  EXPECT_EQ(events[0].x, 8);
  PushMotion(302, 302);
  SdlPumpEvents();
  events = TakeQueuedEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].x, 151);
}

// After a warp of the host pointer, the first motion tells whether it was the warp's: at the
// warp's spot in its window it is dropped; anywhere else it is the player's. Either way the next
// motion counts.
TEST_F(EventPumpTest, TheFirstMotionAtAWarpsSpotIsTheWarpsOwnAndDropped) {
  struct Case {
    const char* name;
    int32_t x, y;
    bool queued;
  };
  const Case cases[] = {{"at the spot", 320, 240, false},
                        {"one pixel off", 321, 240, true},
                        {"elsewhere", 10, 10, true}};
  const uint32_t window = SDL_GetWindowID(input_.window());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SdlNoteHostPointerWarp(window, 320, 240);
    PushMotion(c.x, c.y);
    SdlPumpEvents();
    EXPECT_EQ(TakeQueuedEvents().size(), c.queued ? 1u : 0u);
    PushMotion(320, 240);
    SdlPumpEvents();
    EXPECT_EQ(TakeQueuedEvents().size(), 1u) << "the motion after it";
  }
  SdlNoteHostPointerWarp(window + 1, 320, 240);
  PushMotion(320, 240);
  SdlPumpEvents();
  EXPECT_EQ(TakeQueuedEvents().size(), 1u) << "the spot in another window";
}

TEST_F(EventPumpTest, TheWheelTapsSpeedUpAndSlowDownWithoutTouchingTheKeyState) {
  PushWheel(1);
  PushWheel(-2);
  PushWheel(3, true);  // flipped: down
  PushWheel(0);
  SdlPumpEvents();
  EXPECT_EQ(TakeKeyEvents(), (KeyList{{kUp, 13}, {kDown, 13}, {kUp, 12}, {kDown, 12},
                                      {kUp, 12}, {kDown, 12}}));
  EXPECT_EQ(abInputKeyStateArray[12], 0);
  EXPECT_EQ(abInputKeyStateArray[13], 0);
}

TEST_F(EventPumpTest, AltEnterTogglesFullScreenOnItsFirstPressOnly) {
  SDL_Window* window = input_.window();
  ASSERT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  PushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  PushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT, true);
  PushKey(SDL_SCANCODE_RETURN, false, KMOD_LALT);
  SdlPumpEvents();
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  EXPECT_EQ(CountQueuedInputEvents(), 0);
  EXPECT_EQ(abInputKeyStateArray[28], 0);
  // The game's own Alt entry counts too (Alt pressed before the window had focus).
  abInputKeyStateArray[56] = 1;
  PushKey(SDL_SCANCODE_KP_ENTER, true);
  SdlPumpEvents();
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  EXPECT_EQ(CountQueuedInputEvents(), 0);
}

TEST_F(EventPumpTest, WithAFullScreenBindingAltEnterIsAnOrdinaryEnter) {
  SdlSetKeyBindings("full-screen=f11\n");
  SDL_Window* window = input_.window();
  PushKey(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  SdlPumpEvents();
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  EXPECT_EQ(TakeKeyEvents(), (KeyList{{kDown, 28}}));
  PushKey(SDL_SCANCODE_F11, true);
  PushKey(SDL_SCANCODE_F11, false);
  SdlPumpEvents();
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  EXPECT_EQ(CountQueuedInputEvents(), 0);
  SdlToggleFullscreen(SDL_GetWindowID(window));
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST_F(EventPumpTest, InFlightTheBracketsStepTheFrameRateAndTheReleaseSavesIt) {
  aSavedRates.clear();
  SdlSetFlightFpsSaver(RecordSavedRate);
  fSpaceFlightFrameRate = 20.0f;
  input_.EnterFlight();
  PushKey(SDL_SCANCODE_RIGHTBRACKET, true);
  for (int i = 0; i < 4; ++i) PushKey(SDL_SCANCODE_RIGHTBRACKET, true, KMOD_LSHIFT, true);
  PushKey(SDL_SCANCODE_RIGHTBRACKET, false);
  SdlPumpEvents();
  EXPECT_EQ(fSpaceFlightFrameRate, 22.5f);
  EXPECT_EQ(aSavedRates, std::vector<uint32_t>{45});
  EXPECT_STREQ(szSpaceFlightFpsCapMessage, "Space Flight Max FPS : 22.5");
  EXPECT_EQ(CountQueuedInputEvents(), 0);
  // With Ctrl held "[" is an ordinary key, and so is it outside flight.
  PushKey(SDL_SCANCODE_LEFTBRACKET, true, KMOD_LCTRL);
  SdlPumpEvents();
  input_.LeaveFlight();
  PushKey(SDL_SCANCODE_LEFTBRACKET, false);
  SdlPumpEvents();
  EXPECT_EQ(fSpaceFlightFrameRate, 22.5f);
  EXPECT_EQ(TakeKeyEvents(), (KeyList{{kDown, 26}, {kUp, 26}}));
  EXPECT_EQ(aSavedRates.size(), 1u);
  ResetFrameLayer();
}

TEST_F(EventPumpTest, AKeyTranslatedInFlightIsReleasedAsTranslatedAfterIt) {
  SdlSetKeyBindings("roll-left=q\n");
  input_.EnterFlight();
  PushKey(SDL_SCANCODE_Q, true);
  PushKey(SDL_SCANCODE_COMMA, true);   // the rebound default key is swallowed
  PushKey(SDL_SCANCODE_INSERT, true);  // and so is its second
  SdlPumpEvents();
  EXPECT_EQ(TakeKeyEvents(), (KeyList{{kDown, 51}}));
  EXPECT_EQ(abInputKeyStateArray[51], 1);
  input_.LeaveFlight();
  PushKey(SDL_SCANCODE_Q, false);
  PushKey(SDL_SCANCODE_COMMA, false);  // swallowed on its press, so on its release too
  PushKey(SDL_SCANCODE_Q, true);       // outside flight Q is Q
  SdlPumpEvents();
  EXPECT_EQ(TakeKeyEvents(), (KeyList{{kUp, 51}, {kDown, 16}}));
  EXPECT_EQ(abInputKeyStateArray[51], 0);
}

TEST_F(EventPumpTest, AMouseButtonBoundToAnActionPressesRepeatsAndReleasesItsKey) {
  SdlSetKeyBindings("autopilot=mouse-middle\nslow-down=wheel-up\n");
  input_.EnterFlight();
  PushButton(SDL_BUTTON_MIDDLE, true, 40, 40);
  SdlPumpEvents();
  EXPECT_EQ(g_aSdlMouseKeys[SDL_BUTTON_MIDDLE], SDL_SCANCODE_A);
  EXPECT_EQ(TakeQueuedEvents().size(), 1u);  // the key only, no pointer event
  g_adwSdlMouseKeyRepeat[SDL_BUTTON_MIDDLE] = SDL_GetTicks();  // the 250 ms have passed
  SdlPumpEvents();
  EXPECT_EQ(TakeKeyEvents(), (KeyList{{kDown, 30}}));
  PushWheel(1);   // now slow-down's
  PushWheel(-1);  // its default's action is rebound and no other takes it: nothing
  PushButton(SDL_BUTTON_MIDDLE, false, 40, 40);
  SdlPumpEvents();
  EXPECT_EQ(TakeKeyEvents(), (KeyList{{kUp, 12}, {kDown, 12}, {kUp, 30}}));
  EXPECT_EQ(g_aSdlMouseKeys[SDL_BUTTON_MIDDLE], 0);
  // The game's own buttons still make pointer events, with primary from the guns button.
  PushButton(SDL_BUTTON_LEFT, true, 40, 40);
  SdlPumpEvents();
  const std::vector<QueuedEvent> events = TakeQueuedEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, kInputButtonDown);
  EXPECT_EQ(events[0].code, 1);
}

TEST_F(EventPumpTest, TheScreenshotKeyNeedsAltWithoutCtrl) {
  SdlShutdownVideo();  // no output: the request stays pending instead of writing a picture
  PushKey(SDL_SCANCODE_S, true, KMOD_LCTRL | KMOD_LALT);
  SdlPumpEvents();
  EXPECT_EQ(SdlScreenshotRequested(), 0);
  EXPECT_EQ(TakeKeyEvents(), (KeyList{{kDown, 31}}));
  PushKey(SDL_SCANCODE_S, true, KMOD_RALT);
  PushKey(SDL_SCANCODE_S, false, KMOD_RALT);
  SdlPumpEvents();
  EXPECT_EQ(SdlScreenshotRequested(), 1);
  EXPECT_EQ(CountQueuedInputEvents(), 0);
  SdlResetScreenshotState();
}

TEST_F(EventPumpTest, TheGrabHoldsWhileRequestedUnsuspendedAndFocused) {
  SdlSetMouseGrab(1);
  EXPECT_EQ(SdlMouseGrabWanted(), 1);
  SdlSuspendMouseGrab();
  SdlSuspendMouseGrab();
  SdlResumeMouseGrab();
  EXPECT_EQ(SdlMouseGrabWanted(), 0);
  SdlResumeMouseGrab();
  SdlResumeMouseGrab();  // never below 0
  EXPECT_EQ(g_nSdlMouseGrabSuspendDepth, 0);
  EXPECT_EQ(SdlMouseGrabWanted(), 1);
  zv_fixtures::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  SdlPumpEvents();
  EXPECT_EQ(SdlMouseGrabWanted(), 0);
  zv_fixtures::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  SdlPumpEvents();
  EXPECT_EQ(SdlMouseGrabWanted(), 1);
  SdlSetMouseGrab(0);
  EXPECT_EQ(SdlMouseGrabWanted(), 0);
}

TEST_F(EventPumpTest, QuitRequestsEndTheProgramWithStatusZero) {
  EXPECT_EXIT(
      {
        PushKey(SDL_SCANCODE_Q, true, KMOD_LGUI);
        SdlPumpEvents();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        SDL_Event quit = {};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        SdlPumpEvents();
      },
      ::testing::ExitedWithCode(0), "");
  PushKey(SDL_SCANCODE_Q, true, KMOD_LGUI, true);  // a repeat does not quit
  SdlPumpEvents();
  EXPECT_EQ(TakeKeyEvents(), (KeyList{{kDown, 16}}));
}

// The end scenes' pause: P shows the panel until P is up and another key arrives.
class SceneInputTest : public EventPumpTest {
 protected:
  void SetUp() override {
    zv_fixtures::FontGlyphs font{};
    font.lineHeight = 3;
    font.foregroundMarker = 1;
    font.backgroundMarker = 2;
    for (int c = 1; c < 256; ++c) {
      font.widths[c] = 4;
      font.glyphs[c].assign(12, 1);
    }
    zv_fixtures::UseModalPanelFont(font);
  }
};

int nPanelOpenPumps = 0;
void CountPanelPumps() {
  if (pModalTextPanel != nullptr) ++nPanelOpenPumps;
}

TEST_F(SceneInputTest, PauseHoldsUntilPIsUpAndAnotherKeyIsPressed) {
  nPanelOpenPumps = 0;
  zv_fixtures::ScriptedPump pump({
      [] { PushKey(SDL_SCANCODE_P, true); },
      [] { CountPanelPumps(); PushKey(SDL_SCANCODE_X, true); },  // P still down
      [] { CountPanelPumps(); PushKey(SDL_SCANCODE_P, false); },
      [] { CountPanelPumps(); PushKey(SDL_SCANCODE_X, true); },
      [] { CountPanelPumps(); },
  });
  SdlServiceSceneInput();
  EXPECT_EQ(pump.Count(), 4);
  EXPECT_EQ(nPanelOpenPumps, 3);
  EXPECT_EQ(pModalTextPanel, nullptr);
  EXPECT_EQ(CountQueuedInputEvents(), 0);
  EXPECT_EQ(SdlScenePumpActive(), 0);
}

TEST_F(SceneInputTest, PauseReturnsAtOnceOnceEscapeWasPressed) {
  bEscapePressedFlag = 1;
  zv_fixtures::ScriptedPump pump({[] { PushKey(SDL_SCANCODE_P, true); }});
  SdlServiceSceneInput();
  EXPECT_EQ(pump.Count(), 1);
  EXPECT_EQ(pModalTextPanel, nullptr);
  SdlServiceSceneInput();  // no P: nothing to hold
  EXPECT_EQ(pump.Count(), 2);
}

}  // namespace
