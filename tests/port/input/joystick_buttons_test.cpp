// Buttons, hats and triggers of SDL virtual devices through the event pump: game keys in each
// mode with the latches and repeat timings, the prompts outside flight, trigger hysteresis, the
// communication menu's d-pad, the Steam paddles, the retry prompt and the remake's translation.
#include "port/input/joystick_buttons.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/input_events.h"
#include "fixtures/virtual_joysticks.h"
#include "game/campaign/campaign_state.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/camera.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/input/input_queue.h"
#include "game/input/joystick_input.h"
#include "port/input/event_pump.h"
#include "port/input/joystick_devices.h"
#include "port/input/joystick_flight.h"
#include "port/program_entry.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;
using zv_fixtures::TakeKeyEvents;
using zv_fixtures::VirtualDevice;
using KeyEvents = std::vector<std::pair<uint16_t, int32_t>>;

constexpr uint16_t kUp = kInputKeyUp;
constexpr uint16_t kDown = kInputKeyDown;

// A tap of a DOS scan code as the pad queues it: a release, then a press.
KeyEvents Tap(int32_t dos) { return {{kUp, dos}, {kDown, dos}}; }

class JoystickButtons : public ::testing::Test {
 protected:
  // Gives the flight code a known world: a player object of type 1 at the origin and view 0, from
  // which the view-cycle tests count.
  void SetUp() override {
    zv_fixtures::ResetFlightKernel();
    *CampaignShipType() = 1;
    zv_fixtures::PlaceObject(kPlayerSlot, 1, 0, 0, 0, 0);
    nCameraViewMode = 0;
  }
  // The flight state, the display mode and the menu counts are globals, so they are put back here
  // or the next test would start in this one's menu or flight.
  void TearDown() override {
    input_.LeaveFlight();
    set_mode(kRightVdu, kVduModeStatic);
    nCommMenuChoiceCount = 0;
    nCommMenuReuseMode = 0;
    zv_fixtures::ResetFlightKernel();
  }

  // The mode, its bindings and the start-up's calibration; flight input on when asked.
  void Start(const char* mode, bool flight, const char* bindings = "") {
    // The mode comes first, then the bindings and the calibration, and only then is flight entered
    // or left. A failed assertion here ends this helper but not the test that called it.
    ASSERT_EQ(SdlSetJoystickMode(mode), 1);
    SdlSetPadBindings(bindings);
    ASSERT_EQ(LoadJoystickCalibrationFile(9, 9, 1, 1), 1);
    if (flight) {
      input_.EnterFlight();
    } else {
      input_.LeaveFlight();
    }
    // Takes the events left from attaching devices or from an earlier case and throws their keys
    // away, so that the test sees only what it causes itself. Tests that call Start again in a
    // loop depend on this.
    SdlPumpEvents();
    FlushInputEvents();
  }

  // The button goes down (and up again when asked) and the pump takes SDL's events.
  static void Press(VirtualDevice& device, int button, bool release = false) {
    device.SetButton(button, true);
    if (release) {
      // Setting a button changes the virtual device's state, and SDL makes events from the
      // differences it finds on an update. Without this update the release would overwrite the
      // press and neither would be seen; with it, both reach the same pump.
      VirtualDevice::Update();
      device.SetButton(button, false);
    }
    SdlPumpEvents();
  }
  static void Release(VirtualDevice& device, int button) {
    device.SetButton(button, false);
    SdlPumpEvents();
  }

  zv_fixtures::ScopedInput input_;
  // Declared after input_, so it is destroyed first, while the input set-up still exists.
  zv_fixtures::ScopedJoysticks joysticks_;
};

TEST_F(JoystickButtons, ABoundButtonTappedWithinAFrameShowsHeldForTwoSteps) {
  VirtualDevice pad = VirtualDevice::Pad();
  Start("custom", true);  // y: next-target
  Press(pad, SDL_CONTROLLER_BUTTON_Y, true);
  EXPECT_EQ(TakeKeyEvents(), Tap(20)) << "one T tap";
  std::vector<int> shown;
  for (int step = 0; step < 3; ++step) {
    // Read before the step is applied: the key shows held at the start of the first and second
    // steps and is gone by the third, although the button was already up when the pump ran.
    shown.push_back(SdlPadKeyboardState(input_.snapshot())[SDL_SCANCODE_T]);
    SdlApplyJoystickFlightControls();
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(input_.snapshot()[SDL_SCANCODE_T], 0) << "the state is copied, never written";
}

TEST_F(JoystickButtons, HeldSpeedKeysRepeatAfterAQuarterSecond) {
  VirtualDevice pad = VirtualDevice::Pad();
  Start("custom", true, "b=speed-up\n");
  // The repeats are due a time after the tick of the press or repeat, which lies between the
  // ticks read around it, however long the machine took.
  uint32_t before = SDL_GetTicks();
  Press(pad, SDL_CONTROLLER_BUTTON_B);
  uint32_t after = SDL_GetTicks();
  EXPECT_EQ(TakeKeyEvents(), Tap(13)) << "the press taps =";
  // The time of the next repeat is kept per control, in SDL ticks.
  const uint32_t due = g_adwSdlPadRepeats[kSdlPadB];
  // The subtraction is unsigned and then read as signed, so it holds when the tick counter wraps.
  // If the press was handled at tick T, with before <= T <= after, then the due time is T + 250:
  // at least 250 past before and at most 250 past after.
  EXPECT_GE(static_cast<int32_t>(due - before), 250);
  EXPECT_LE(static_cast<int32_t>(due - after), 250);
  SdlApplyJoystickFlightControls();
  // Checked after the step: if the repeat is still not due now, it wasn't due during the step
  // either. On a slow machine the check is skipped, and the next take discards a repeat that did
  // come.
  if (static_cast<int32_t>(due - SDL_GetTicks()) > 0) {
    EXPECT_EQ(TakeKeyEvents(), KeyEvents{}) << "not yet due";
  }
  TakeKeyEvents();
  // Moves the due time into the past instead of waiting a quarter of a second.
  g_adwSdlPadRepeats[kSdlPadB] = SDL_GetTicks() - 1;  // as 250 ms later
  before = SDL_GetTicks();
  SdlApplyJoystickFlightControls();
  after = SDL_GetTicks();
  EXPECT_EQ(TakeKeyEvents(), Tap(13));
  // The next repeat counts from the tick of this one and not from the time it was due. Counting
  // from the old due time, which lay in the past, would give less than 33.
  EXPECT_GE(static_cast<int32_t>(g_adwSdlPadRepeats[kSdlPadB] - before), 33) << "then every 33 ms";
  EXPECT_LE(static_cast<int32_t>(g_adwSdlPadRepeats[kSdlPadB] - after), 33) << "then every 33 ms";
  Release(pad, SDL_CONTROLLER_BUTTON_B);
  // The repeat is made due again after the release, so silence shows that the button must still be
  // down for it to tap.
  g_adwSdlPadRepeats[kSdlPadB] = SDL_GetTicks() - 1;
  SdlApplyJoystickFlightControls();
  EXPECT_EQ(TakeKeyEvents(), KeyEvents{}) << "released: no more repeats";
}

// One button in one mode. An empty keys list means that neither the press nor the release may
// queue anything.
struct FixedKeyCase {
  const char* mode;
  SDL_GameControllerButton button;
  KeyEvents keys;
};

TEST_F(JoystickButtons, TheFourButtonModesTapFixedFlightKeys) {
  const FixedKeyCase cases[] = {
      {"4button-2axis", SDL_CONTROLLER_BUTTON_B, Tap(28)},
      {"4button-2axis", SDL_CONTROLLER_BUTTON_Y, {}},  // the modifier: no key
      {"4button-4axis", SDL_CONTROLLER_BUTTON_Y, Tap(20)},
      {"4button-2axis", SDL_CONTROLLER_BUTTON_A, {}},  // fire and afterburner are polled
      {"4button-2axis", SDL_CONTROLLER_BUTTON_X, {}},
      {"4button-2axis", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Tap(34)},
      {"4button-2axis", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Tap(17)},
      {"4button-2axis", SDL_CONTROLLER_BUTTON_LEFTSTICK, Tap(49)},
      {"4button-4axis", SDL_CONTROLLER_BUTTON_RIGHTSTICK, Tap(30)},
      {"4button-2axis", SDL_CONTROLLER_BUTTON_DPAD_UP, Tap(43)},
      {"4button-2axis", SDL_CONTROLLER_BUTTON_DPAD_DOWN, Tap(14)},
      {"4button-2axis", SDL_CONTROLLER_BUTTON_DPAD_LEFT, Tap(46)},
      {"4button-2axis", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Tap(38)},
      {"4button-2axis", SDL_CONTROLLER_BUTTON_BACK, Tap(60)},  // the view cycle from view 0: F2
      {"4button-2axis", SDL_CONTROLLER_BUTTON_START, Tap(25)},
      {"original", SDL_CONTROLLER_BUTTON_B, {}},  // the original mode's B is the game's button
      {"original", SDL_CONTROLLER_BUTTON_DPAD_UP, {}},
      {"original", SDL_CONTROLLER_BUTTON_START, Tap(25)},
  };
  VirtualDevice pad = VirtualDevice::Pad();
  for (const FixedKeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << SDL_GameControllerGetStringForButton(c.button));
    // Starting afresh for each case sets its mode and empties the queue, so one case's keys can't
    // appear in the next.
    Start(c.mode, true);
    Press(pad, c.button);
    // Released before the keys are compared, so the expected tap also shows that letting go adds
    // no key. It leaves the button up for the next case, which would otherwise see no new press.
    Release(pad, c.button);
    EXPECT_EQ(TakeKeyEvents(), c.keys);
  }
  // Turned on after the loop, and the capture begins after Start, so that the text holds the lines
  // of one press and nothing from the set-up.
  SdlEnableJoystickDebug();
  Start("4button-2axis", true);
  CaptureStdout();
  Press(pad, SDL_CONTROLLER_BUTTON_B);
  // SDL gives out the instance number when the device is attached, so the expected text is built
  // from it and not fixed.
  const std::string id = std::to_string(pad.instance());
  // One press arrives twice, as a controller event and as a raw joystick event. Both are logged,
  // but the single action line shows that just the first taps the key; 0x1c is 28, the Enter code
  // in the table above.
  EXPECT_EQ(GetCapturedStdout(), "SDL controller " + id + " button b (1) down\n"
                                 "SDL joystick action button 1 -> scan 0x1c\n"
                                 "SDL joystick " + id + " button 1 down\n")
      << "each event is logged before it is handled";
}

TEST_F(JoystickButtons, CustomPressesWithTheirDebugLine) {
  VirtualDevice pad = VirtualDevice::Pad();
  // Rebinds three buttons; back isn't named here and keeps its default, which the last check of
  // this test uses.
  Start("custom", true, "x=front-view\nright-shoulder=cycle-views\nleft-shoulder=roll-and-speed\n");
  SdlEnableJoystickDebug();
  CaptureStdout();
  // Cleared first, so that the 1 seen later can only come from this press.
  bF1KeyLatch = 0;
  Press(pad, SDL_CONTROLLER_BUTTON_X);
  const std::string printed = GetCapturedStdout();
  // Switched off as soon as the text is taken, so the presses below print nothing.
  g_bSdlJoystickDebug = 0;
  EXPECT_NE(printed.find("SDL joystick button 2 -> front-view, scan 0x3b\n"), std::string::npos) << printed;
  EXPECT_EQ(bF1KeyLatch, 1) << "a pad tap of F1 sets its latch";
  EXPECT_EQ(TakeKeyEvents(), Tap(59));
  // The key depends on the view at the moment of the press: 2 gives F3 (61) and 7 gives F1 (59),
  // while the fixed-key table has 0 giving F2 (60).
  nCameraViewMode = 2;
  Press(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  EXPECT_EQ(TakeKeyEvents(), Tap(61)) << "cycle-views from view 2: F3";
  Press(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  EXPECT_EQ(TakeKeyEvents(), KeyEvents{}) << "roll-and-speed is only held";
  nCameraViewMode = 7;
  Press(pad, SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_EQ(TakeKeyEvents(), Tap(59)) << "back: cycle-views; from view 7 to the front, F1";
}

TEST_F(JoystickButtons, OutsideFlightBackIsEscapeAndYAnswersAPrompt) {
  VirtualDevice pad = VirtualDevice::Pad();
  Start("4button-4axis", false);
  bEscapePressedFlag = 0;
  Press(pad, SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_EQ(bEscapePressedFlag, 1);
  Release(pad, SDL_CONTROLLER_BUTTON_BACK);
  // Outside flight the button behaves like a held key, down on the press and up on the release,
  // unlike the release-then-press tap used in flight.
  EXPECT_EQ(TakeKeyEvents(), (KeyEvents{{kDown, 1}, {kUp, 1}}));
  Press(pad, SDL_CONTROLLER_BUTTON_Y);
  Press(pad, SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(TakeKeyEvents(), KeyEvents{}) << "no prompt waits, no scene plays";

  // With this flag set, a key queues its virtual code before its scan code: Y gives 89 then 21,
  // Escape gives 27 then 1.
  bKeyEventQueueEnabled = 1;  // a yes/no prompt
  // Y is still down from the check before. Without this release the next press would be no change
  // and would not answer the prompt.
  Release(pad, SDL_CONTROLLER_BUTTON_Y);
  Press(pad, SDL_CONTROLLER_BUTTON_Y);
  Press(pad, SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_EQ(TakeKeyEvents(), (KeyEvents{{kDown, 89}, {kDown, 21}, {kDown, 27}, {kDown, 1}}));
  // A global that the fixture's TearDown doesn't name, so it is cleared here.
  bKeyEventQueueEnabled = 0;
}

TEST_F(JoystickButtons, ATriggerBetweenItsThresholdsNeverToggles) {
  VirtualDevice pad = VirtualDevice::Pad();
  Start("4button-4axis", true);
  std::vector<KeyEvents> taps;
  // The trigger goes down at 16384 and comes up only below 8192. The first 12000 and 16383 are too
  // low, 16384 taps, 12000 and 8192 keep it held, 8191 lets go, the next 12000 does nothing and
  // the last 16384 taps again.
  for (int32_t value : {12000, 16383, 16384, 12000, 8192, 8191, 12000, 16384}) {
    pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, value);
    SdlPumpEvents();
    taps.push_back(TakeKeyEvents());
  }
  // The left trigger acts as B, which taps Enter here.
  EXPECT_EQ(taps, (std::vector<KeyEvents>{{}, {}, Tap(28), {}, {}, {}, {}, Tap(28)}));
  Start("custom", true, "left-trigger=damage-display\n");
  // The loop left the trigger pressed at 16384. It has to come up first, or the pull to 30000
  // would cross no threshold and tap nothing.
  pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
  SdlPumpEvents();
  pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
  SdlPumpEvents();
  EXPECT_EQ(TakeKeyEvents(), Tap(32)) << "in custom flight the trigger is its own control";
}

TEST_F(JoystickButtons, TheCommunicationMenuTakesTheDpad) {
  VirtualDevice pad = VirtualDevice::Pad();
  Start("4button-4axis", true);
  set_mode(kRightVdu, kVduModeCommMenu);
  nCommMenuChoiceCount = 3;
  // With 1 the stored selection is kept from one press to the next; the end of the test sets 0 and
  // the selection reads as the first line again.
  nCommMenuReuseMode = 1;
  g_nSdlCommunicationMenuSelection = 0;
  std::vector<int32_t> selections;
  // With three lines the selection goes from 0 to 1 and 2, wraps to 0, goes to 1, back to 0, and
  // up from there wraps to 2. Each button is released after its press so that the next press of
  // the same one counts.
  for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                     SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                     SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP}) {
    Press(pad, b);
    Release(pad, b);
    selections.push_back(SdlGetCommunicationMenuSelection());
  }
  EXPECT_EQ(selections, (std::vector<int32_t>{1, 2, 0, 1, 0, 2})) << "down from the third wraps";
  EXPECT_EQ(TakeKeyEvents(), KeyEvents{}) << "moving the highlight taps nothing";
  // Moves from line index 2 to 1. Right then picks that line, shown as number 2, whose digit key
  // has scan code 3: the index plus 2.
  Press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
  Release(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
  Press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  Release(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(TakeKeyEvents(), Tap(3)) << "the second line: its digit key, 2";
  Press(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  Release(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(TakeKeyEvents(), Tap(1)) << "left leaves the menu";

  nCommMenuReuseMode = 0;  // a different menu
  EXPECT_EQ(SdlGetCommunicationMenuSelection(), 0);
  // Without choices there is no valid line, and -1 says so; 0 would mean the first.
  nCommMenuChoiceCount = 0;
  EXPECT_EQ(SdlGetCommunicationMenuSelection(), -1);
  Press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(TakeKeyEvents(), KeyEvents{}) << "an empty menu takes the d-pad without effect";
}

TEST_F(JoystickButtons, TheSteamDeckPaddlesActAsTheDpad) {
  VirtualDevice pad = VirtualDevice::Pad();
  Start("steam-deck", true);
  Press(pad, SDL_CONTROLLER_BUTTON_PADDLE2);
  EXPECT_EQ(TakeKeyEvents(), Tap(49)) << "paddle 2 is dpad-up: navigation in the Steam layout";
  // The paddle is stored as the d-pad control it stands for, so code that asks whether d-pad up is
  // held needs to know nothing of paddles.
  EXPECT_EQ(SdlPadControlHeld(0, kSdlPadDpadUp), 1);
  Release(pad, SDL_CONTROLLER_BUTTON_PADDLE2);
  EXPECT_EQ(SdlPadControlHeld(0, kSdlPadDpadUp), 0);
  Press(pad, SDL_CONTROLLER_BUTTON_PADDLE4);
  EXPECT_EQ(TakeKeyEvents(), Tap(32)) << "paddle 4 is dpad-down: damage-display";
  // Start empties the queue but leaves the device alone, so paddle 4 is still down here; the check
  // rests on the new press of paddle 3.
  Start("steam-controller", true);
  Press(pad, SDL_CONTROLLER_BUTTON_PADDLE3);
  EXPECT_EQ(TakeKeyEvents(), KeyEvents{}) << "the Steam Controller has two back controls";
}

TEST_F(JoystickButtons, HatsPressTheirControlsOrTheDpad) {
  VirtualDevice stick = VirtualDevice::Stick(2, 16, 2);
  // Binding names count from 1 while SDL counts from 0: hat-2 is hat 1 and button-5 is raw button
  // 4.
  Start("custom", true, "hat-2-left=stop\nbutton-5=eject\n");
  stick.SetHat(0, SDL_HAT_UP);
  SdlPumpEvents();
  EXPECT_EQ(TakeKeyEvents(), Tap(43)) << "hat-1-up: full-speed";
  // The diagonal holds up and right together. Up was already set, so right is the only new
  // direction and full-speed isn't tapped again.
  stick.SetHat(0, SDL_HAT_RIGHTUP);
  SdlPumpEvents();
  EXPECT_EQ(TakeKeyEvents(), Tap(38)) << "only the newly set direction: hat-1-right, lock-target";
  stick.SetHat(1, SDL_HAT_LEFT);
  SdlPumpEvents();
  EXPECT_EQ(TakeKeyEvents(), Tap(14));
  Press(stick, 4);
  EXPECT_EQ(TakeKeyEvents(), Tap(18)) << "raw button 4 is button-5";
  const uint8_t* shown = SdlPadKeyboardState(input_.snapshot());
  EXPECT_EQ(shown[SDL_SCANCODE_E], 1);
  EXPECT_EQ(shown[SDL_SCANCODE_LCTRL], 1) << "eject shows Ctrl held too";

  // Both hats are centred before the mode changes, so that the directions set next are new
  // presses; Start then discards whatever the centring queued.
  stick.SetHat(0, SDL_HAT_CENTERED);
  stick.SetHat(1, SDL_HAT_CENTERED);
  Start("4button-4axis", true);
  stick.SetHat(0, SDL_HAT_DOWN);
  SdlPumpEvents();
  EXPECT_EQ(TakeKeyEvents(), Tap(14)) << "as the d-pad: down stops";
  stick.SetHat(1, SDL_HAT_UP);
  SdlPumpEvents();
  EXPECT_EQ(TakeKeyEvents(), KeyEvents{}) << "only the first hat outside custom flight";

  ASSERT_EQ(SdlSetJoystickSource(1), 1);
  Start("custom", true);
  Press(stick, 2);
  EXPECT_EQ(TakeKeyEvents(), KeyEvents{}) << "the gamepad source leaves raw joysticks out";
}

TEST_F(JoystickButtons, AHeldPadButtonSteersLikeItsKey) {
  VirtualDevice pad = VirtualDevice::Pad();
  Start("custom", true, "x=pitch-down\n");
  // Set without a pump, so the first frame of the loop takes the press itself, just as the game's
  // own frame would.
  pad.SetButton(SDL_CONTROLLER_BUTTON_X, true);
  std::vector<int16_t> pitch;
  for (int frame = 0; frame < 4; ++frame) {
    PumpWindowMessages();
    player_input();
    pitch.push_back(stRotationInput.pitch);
  }
  // The tap of the press moves it once more on the first frame, as a key's press does.
  EXPECT_EQ(pitch, (std::vector<int16_t>{2, 3, 4, 5}));
  // Opens the menu with the button still down. X is no d-pad direction, so it must go on holding
  // scan code 72.
  set_mode(kRightVdu, kVduModeCommMenu);
  EXPECT_EQ(SdlPadHoldsGameKey(72), 1) << "only the d-pad and first hat yield to the menu";
}

TEST_F(JoystickButtons, TheRetryPromptTakesAOrBFromEitherSlot) {
  VirtualDevice first = VirtualDevice::Stick(2, 4, 0, SDL_JOYSTICK_TYPE_FLIGHT_STICK, "first");
  VirtualDevice pad = VirtualDevice::Pad();
  Start("4button-4axis", false);
  // Confirms that the stick, attached first, is the active device. The pad's answers below
  // therefore show that the prompt also listens to the other slot.
  ASSERT_EQ(nCurrentActiveInputDevice, 0);
  SdlSetJoystickRetryMode(1);
  Press(pad, SDL_CONTROLLER_BUTTON_A);
  Release(pad, SDL_CONTROLLER_BUTTON_A);
  Press(pad, SDL_CONTROLLER_BUTTON_X);
  Press(pad, SDL_CONTROLLER_BUTTON_BACK);
  Press(first, 1);
  pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  SdlPumpEvents();
  // The prompt gets virtual codes without scan codes, so 13 is Enter here, not the = key that scan
  // code 13 means in the flight tests.
  EXPECT_EQ(TakeKeyEvents(), (KeyEvents{{kDown, 13}, {kDown, 27}, {kDown, 27}}))
      << "A Enter, Back and the raw B Escape; X and the trigger nothing";
  SdlSetJoystickRetryMode(0);
  // B has not been pressed before in this test, so this is a new press, and the silence is due to
  // the prompt mode being off.
  Press(pad, SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(TakeKeyEvents(), KeyEvents{}) << "slot 1 is not the active device";
}

struct RemakeCase {
  const char* name;
  const char* mode;
  // Passed on as the second argument: 1 selects the flight keys, 0 those of the screens.
  int32_t allow;
  int32_t view;
  bool menu;
  SDL_GameControllerButton button;
  bool pressed;
  SDL_Keycode key;  // SDLK_UNKNOWN: dropped
  uint16_t modifiers;
};

TEST_F(JoystickButtons, TheRemakesTranslation) {
  const RemakeCase cases[] = {
      {"A fires", "4button-4axis", 1, 0, false, SDL_CONTROLLER_BUTTON_A, true, SDLK_SPACE, 0},
      {"Start pauses", "4button-4axis", 1, 0, false, SDL_CONTROLLER_BUTTON_START, false, SDLK_p, KMOD_LCTRL},
      {"Back in view 0", "4button-4axis", 1, 0, false, SDL_CONTROLLER_BUTTON_BACK, true, SDLK_F2, 0},
      {"Back in view 14", "original", 1, 14, false, SDL_CONTROLLER_BUTTON_BACK, true, SDLK_F3, 0},
      {"Back in view 4", "original", 1, 4, false, SDL_CONTROLLER_BUTTON_BACK, true, SDLK_F1, 0},
      {"Back released", "original", 1, 4, false, SDL_CONTROLLER_BUTTON_BACK, false, SDLK_UNKNOWN, 0},
      {"original drops B", "original", 1, 0, false, SDL_CONTROLLER_BUTTON_B, true, SDLK_UNKNOWN, 0},
      {"B fires a missile", "4button-4axis", 1, 0, false, SDL_CONTROLLER_BUTTON_B, true, SDLK_RETURN, 0},
      {"Y targets", "custom", 1, 0, false, SDL_CONTROLLER_BUTTON_Y, true, SDLK_t, 0},
      {"d-pad up", "4button-2axis", 1, 0, false, SDL_CONTROLLER_BUTTON_DPAD_UP, true, SDLK_BACKSLASH, 0},
      {"d-pad down", "4button-2axis", 1, 0, false, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true, SDLK_BACKSPACE, 0},
      {"the menu: down moves", "4button-2axis", 1, 0, true, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true, SDLK_UNKNOWN, 0},
      {"the menu: left closes", "4button-2axis", 1, 0, true, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true, SDLK_c, 0},
      {"the menu: right chooses", "4button-2axis", 1, 0, true, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, SDLK_1, 0},
      {"screens: A", "original", 0, 0, false, SDL_CONTROLLER_BUTTON_A, true, SDLK_RETURN, 0},
      {"screens: B", "original", 0, 0, false, SDL_CONTROLLER_BUTTON_B, false, SDLK_ESCAPE, 0},
      {"screens: X", "original", 0, 0, false, SDL_CONTROLLER_BUTTON_X, true, SDLK_SPACE, 0},
      {"screens: left", "original", 0, 0, false, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true, SDLK_LEFT, 0},
      {"screens: Y", "original", 0, 0, false, SDL_CONTROLLER_BUTTON_Y, true, SDLK_UNKNOWN, 0},
  };
  VirtualDevice pad = VirtualDevice::Pad();
  for (const RemakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The pump's flight input stays off even for the flight cases, which shows that the
    // translation goes by its allow argument.
    Start(c.mode, false);
    nCameraViewMode = c.view;
    set_mode(kRightVdu, c.menu ? kVduModeCommMenu : kVduModeStatic);
    // Menu state is set again for each case because the down case moves the selection, and the
    // right case needs it at 0 to give the digit 1.
    nCommMenuChoiceCount = 3;
    nCommMenuReuseMode = 1;
    g_nSdlCommunicationMenuSelection = 0;
    SDL_Event event{};
    // The state field after the button is 0 for presses too, so the direction of the resulting key
    // has to come from the event type. The timestamp 4321 is there to show that it is carried
    // over.
    event.cbutton = {static_cast<uint32_t>(c.pressed ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP), 4321,
                     pad.instance(), static_cast<uint8_t>(c.button), 0, 0, 0};
    // Rewrites the event in place: a key event replaces the button event, or the type becomes 0
    // when the button has no key.
    SdlTranslateNrvJoystickEvent(&event, c.allow);
    if (c.key == SDLK_UNKNOWN) {
      EXPECT_EQ(event.type, 0u);
      EXPECT_EQ(g_nSdlCommunicationMenuSelection, c.menu ? 1 : 0) << "only the menu's down moves";
      continue;
    }
    EXPECT_EQ(event.type, static_cast<uint32_t>(c.pressed ? SDL_KEYDOWN : SDL_KEYUP));
    EXPECT_EQ(event.key.keysym.sym, c.key);
    EXPECT_EQ(event.key.keysym.scancode, SDL_GetScancodeFromKey(c.key));
    EXPECT_EQ(event.key.keysym.mod, c.modifiers);
    EXPECT_EQ(event.key.timestamp, 4321u);
  }
  // A trigger's change becomes a button: the right one as A.
  Start("4button-4axis", false);
  // The device is moved as well as the event, so that SDL's own reading of the trigger agrees with
  // the value in the event.
  pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  VirtualDevice::Update();
  SDL_Event trigger{};
  trigger.caxis = {SDL_CONTROLLERAXISMOTION, 1, pad.instance(), SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0, 0, 0, 30000, 0};
  SdlTranslateNrvJoystickEvent(&trigger, 1);
  EXPECT_EQ(trigger.type, static_cast<uint32_t>(SDL_KEYDOWN));
  EXPECT_EQ(trigger.key.keysym.sym, SDLK_SPACE);
  // Filled in again because the first translation turned the event into a key event. The trigger
  // already counts as pressed, so the same value crosses no threshold.
  trigger.caxis = {SDL_CONTROLLERAXISMOTION, 1, pad.instance(), SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0, 0, 0, 30000, 0};
  SdlTranslateNrvJoystickEvent(&trigger, 1);
  EXPECT_EQ(trigger.type, 0u) << "no change, no key";
  trigger.caxis = {SDL_CONTROLLERAXISMOTION, 1, pad.instance(), SDL_CONTROLLER_AXIS_LEFTX, 0, 0, 0, 30000, 0};
  SdlTranslateNrvJoystickEvent(&trigger, 1);
  EXPECT_EQ(trigger.type, static_cast<uint32_t>(SDL_CONTROLLERAXISMOTION)) << "other axes pass";
}

}  // namespace
