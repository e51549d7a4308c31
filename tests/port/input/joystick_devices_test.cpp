// The joystick device slots on SDL virtual devices: which device takes which slot, hot-plug
// through the event pump, the control modes with their presets and the Steam hint, the game's
// joystick read in each mode, the retry prompt's mode and the "--joystick-debug" lines.
#include "port/input/joystick_devices.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "fixtures/input_events.h"
#include "fixtures/virtual_joysticks.h"
#include "game/input/joystick_input.h"
#include "port/input/event_pump.h"
#include "port/input/joystick_slots.h"
#include "port/input/pad_bindings.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;
using zv_fixtures::VirtualDevice;

// Reads the slot table directly, without starting input or refilling slots. The value is SDL's
// instance id, which stays with a device while it is attached, or -1 for an empty slot.
int32_t SlotInstance(int slot) { return g_aSdlJoystickDevices[slot].nInstance; }

class JoystickDevicesTest : public ::testing::Test {
 protected:
  // SDL hints belong to the whole process, so the Steam hint is cleared on both sides of a test.
  // Otherwise a test that selects steam-controller would change what the next one finds.
  JoystickDevicesTest() { SDL_ResetHint(SDL_HINT_JOYSTICK_HIDAPI_STEAM); }
  ~JoystickDevicesTest() override { SDL_ResetHint(SDL_HINT_JOYSTICK_HIDAPI_STEAM); }

  // The game's first read, which starts joystick input and fills the slots.
  SdlJoystickReading Read(int slot = 0) {
    // Zeroed first, because the return value of the read is dropped here; tests that care whether
    // the read succeeded call SdlReadJoystick themselves.
    SdlJoystickReading reading{};
    SdlReadJoystick(slot, &reading);
    return reading;
  }

  // Members are destroyed in reverse order, so the joystick scope ends before the input scope.
  // Devices created inside a test body are gone before either of them.
  zv_fixtures::ScopedInput input_;
  zv_fixtures::ScopedJoysticks joysticks_;
};

TEST_F(JoystickDevicesTest, PadsAndSticksComeBeforeWheels) {
  // Attached first on purpose: if slots were filled in order of arrival, the wheel would take slot
  // 0. The three numbers are axes, buttons and hats.
  VirtualDevice wheel = VirtualDevice::Stick(2, 4, 0, SDL_JOYSTICK_TYPE_WHEEL, "wheel");
  VirtualDevice pad = VirtualDevice::Pad();
  VirtualDevice stick = VirtualDevice::Stick(4, 8, 2, SDL_JOYSTICK_TYPE_FLIGHT_STICK, "stick");
  EXPECT_EQ(SlotInstance(0), -1) << "the slots stay empty until the first read";
  Read();
  EXPECT_EQ(SlotInstance(0), pad.instance()) << "the first preferred device SDL lists";
  EXPECT_TRUE(SdlSlotIsController(0));
  EXPECT_EQ(SlotInstance(1), stick.instance());
  EXPECT_FALSE(SdlSlotIsController(1));

  // Both preferred devices held a slot until now, which kept the wheel out. Freeing slot 1 lets
  // the next read fall back to it.
  stick.Detach();
  Read();
  EXPECT_EQ(SlotInstance(0), pad.instance()) << "the other slot keeps its device";
  EXPECT_EQ(SlotInstance(1), wheel.instance()) << "a wheel only when no preferred device is left";

  pad.Detach();
  // An arcade stick is preferred over the wheel, yet it does not push the wheel out of slot 1: a
  // refill touches empty slots and leaves occupied ones alone.
  VirtualDevice another = VirtualDevice::Stick(2, 2, 0, SDL_JOYSTICK_TYPE_ARCADE_STICK, "arcade");
  Read();
  EXPECT_EQ(SlotInstance(0), another.instance()) << "the freed slot 0 takes the new device";
  EXPECT_EQ(SlotInstance(1), wheel.instance());
  another.Detach();
  wheel.Detach();
}

TEST_F(JoystickDevicesTest, HotPlugThroughThePump) {
  SdlJoystickReading reading{};
  // The failed read matters for the rest of the test. It marks input as started, so the pump below
  // can fill a slot without another read.
  EXPECT_EQ(SdlReadJoystick(0, &reading), 0) << "no device: the read fails, input has started";
  // With no device the load reports 0 and leaves the active device at -1, which is the state the
  // plug-in step needs.
  EXPECT_EQ(LoadJoystickCalibrationFile(9, 9, 1, 1), 0);
  ASSERT_EQ(nCurrentActiveInputDevice, -1);
  VirtualDevice stick = VirtualDevice::Stick(2, 2, 0);
  SdlPumpEvents();
  EXPECT_EQ(SlotInstance(0), stick.instance());
  EXPECT_EQ(nCurrentActiveInputDevice, 0) << "plugging in while none was active loads the calibration";
  // The calibration has 9 steps to a side over a travel of 32751 raw units: 32751 / 9 = 3639 units
  // a step.
  EXPECT_EQ(nCurrentJoystickLeftScale, 3639);
  stick.Detach();
  SdlPumpEvents();
  EXPECT_EQ(SlotInstance(0), -1) << "the removal closes its slot";
}

TEST_F(JoystickDevicesTest, ModesPresetsAndTheSteamHint) {
  struct Case {
    const char* text;
    int32_t mode;
    int32_t preset;
  };
  // The two Steam names are the custom mode (3) with a preset on top. steam-controller has to stay
  // last: the checks after the loop rely on mode 3 and on the hint it leaves set.
  const Case cases[] = {{"original", 0, 0},   {"4button-2axis", 1, 0},   {"4button-4axis", 2, 0},
                        {"custom", 3, 0},     {"steam-deck", 3, 2},      {"steam-controller", 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(SdlSetJoystickMode(c.text), 1);
    EXPECT_EQ(g_eSdlJoystickMode, c.mode);
    EXPECT_EQ(g_nSdlPadPreset, c.preset);
  }
  // The text must match a whole name exactly: a capital letter, a bare prefix or a trailing space
  // is enough to be refused with 0.
  for (const char* bad : {"Custom", "", "steam", "custom "}) {
    EXPECT_EQ(SdlSetJoystickMode(bad), 0) << bad;
    EXPECT_EQ(g_eSdlJoystickMode, 3) << "a refused text changes nothing";
  }
  EXPECT_EQ(SdlSetJoystickMode(nullptr), 0);
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_JOYSTICK_HIDAPI_STEAM), "1") << "set by steam-controller";

  // Clears what steam-controller left, so that the null checks below show that neither plain
  // custom nor source 2 sets the hint. Source 4 then sets it while the mode is still custom.
  SDL_ResetHint(SDL_HINT_JOYSTICK_HIDAPI_STEAM);
  ASSERT_EQ(SdlSetJoystickMode("custom"), 1);
  EXPECT_EQ(SDL_GetHint(SDL_HINT_JOYSTICK_HIDAPI_STEAM), nullptr);
  ASSERT_EQ(SdlSetJoystickSource(2), 1);
  EXPECT_EQ(SDL_GetHint(SDL_HINT_JOYSTICK_HIDAPI_STEAM), nullptr);
  ASSERT_EQ(SdlSetJoystickSource(4), 1);
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_JOYSTICK_HIDAPI_STEAM), "1") << "custom with the Steam Controller";
}

TEST_F(JoystickDevicesTest, RefusedSettingsChangeNothing) {
  ASSERT_EQ(SdlSetJoystickSource(2), 1);
  // The sources run from 0 to 4, so 5 and -1 lie just outside. The last value is the smallest
  // int32_t, written as a subtraction because 2147483648 does not fit an int.
  for (int32_t bad : {5, -1, -2147483647 - 1}) EXPECT_EQ(SdlSetJoystickSource(bad), 0) << bad;
  EXPECT_EQ(g_nSdlJoystickSource, 2);
  ASSERT_EQ(SdlSetJoystickDeadZone(0), 1);
  // Both ends of the range, 0 and 33, are accepted. Setting 33 last gives the refused values
  // something to leave untouched.
  ASSERT_EQ(SdlSetJoystickDeadZone(33), 1);
  for (int32_t bad : {34, -1, -100}) EXPECT_EQ(SdlSetJoystickDeadZone(bad), 0) << bad;
  EXPECT_EQ(g_nSdlJoystickDeadZone, 33);
  EXPECT_EQ(SdlSetJoystickAxesMode("rudder-roll"), 1);
  EXPECT_EQ(g_eSdlJoystickAxesMode, 6);
  EXPECT_EQ(SdlSetJoystickAxesMode("rudder"), 0);
  EXPECT_EQ(g_eSdlJoystickAxesMode, 6);
}

TEST_F(JoystickDevicesTest, TheJoystickSourceReopensControllersAsRawJoysticks) {
  VirtualDevice pad = VirtualDevice::Pad();
  ASSERT_EQ(SdlSetJoystickMode("custom"), 1);
  Read();
  ASSERT_TRUE(SdlSlotIsController(0));
  // Reopening is observed through the debug lines printed when a device is opened, so empty output
  // means the slot kept its device open as it was. Debugging starts after the first read, whose
  // opening is of no interest here.
  SdlEnableJoystickDebug();
  CaptureStdout();
  ASSERT_EQ(SdlSetJoystickSource(1), 1);
  ASSERT_EQ(SdlSetJoystickSource(2), 1);
  ASSERT_EQ(SdlSetJoystickSource(4), 1);
  ASSERT_EQ(SdlSetJoystickSource(0), 1);
  EXPECT_EQ(GetCapturedStdout(), "") << "among sources 0, 1, 2 and 4 nothing is reopened";
  CaptureStdout();
  // Source 3 is the one that wants raw joysticks. The setter reopens the slot itself: there is no
  // read between this call and the checks, and going back to source 1 restores the mapped
  // controller in the same way.
  ASSERT_EQ(SdlSetJoystickSource(3), 1);
  std::string opened = GetCapturedStdout();
  EXPECT_FALSE(SdlSlotIsController(0));
  EXPECT_NE(opened.find("raw joystick"), std::string::npos) << opened;
  CaptureStdout();
  ASSERT_EQ(SdlSetJoystickSource(1), 1);
  opened = GetCapturedStdout();
  EXPECT_TRUE(SdlSlotIsController(0));
  EXPECT_NE(opened.find("mapped controller"), std::string::npos) << opened;
  pad.Detach();
}

TEST_F(JoystickDevicesTest, TheDebugLines) {
  VirtualDevice pad = VirtualDevice::Pad();
  VirtualDevice stick = VirtualDevice::Stick(3, 5, 1, SDL_JOYSTICK_TYPE_UNKNOWN, "plain");
  // Both switches must be on before the read, since the lines are printed while the slots are
  // being opened.
  SdlEnableJoystickDebug();
  SdlEnableJoystickRumble();
  CaptureStdout();
  Read();
  const std::string pad_id = std::to_string(pad.instance());
  const std::string stick_id = std::to_string(stick.instance());
  // Each slot prints its rumble line before its opened line. The pad has preference 0 and comes
  // first; the stick of unknown type has preference 1. Instance ids are spliced in because SDL
  // hands out new ones for each attached device.
  EXPECT_EQ(GetCapturedStdout(),
            "SDL joystick slot 0 exposes rumble support\n"
            "SDL joystick slot 0 opened: Virtual pad, instance " + pad_id +
                ", mapped controller, SDL type 1 (preference 0), 6 axes, 21 buttons, 0 hats\n"
            "SDL joystick slot 1 does not expose rumble support\n"
            "SDL joystick slot 1 opened: plain, instance " + stick_id +
                ", raw joystick, SDL type 0 (preference 1), 3 axes, 5 buttons, 1 hats\n");
  EXPECT_EQ(g_aSdlJoystickDevices[1].nRumbleState, -1);

  // These events go straight to the logger and not through the queue. The initialisers follow
  // SDL's field order, padding included: type, timestamp, device id, control, then the value or
  // state.
  SDL_Event events[7] = {};
  events[0].jaxis = {SDL_JOYAXISMOTION, 0, 7, 2, 0, 0, 0, -1234, 0};
  // SDL_HAT_LEFTUP is left (0x08) combined with up (0x01), hence 0x09 in the output.
  events[1].jhat = {SDL_JOYHATMOTION, 0, 7, 1, SDL_HAT_LEFTUP, 0, 0};
  events[2].jbutton = {SDL_JOYBUTTONDOWN, 0, 7, 3, SDL_PRESSED, 0, 0};
  events[3].jbutton = {SDL_JOYBUTTONUP, 0, 7, 3, SDL_RELEASED, 0, 0};
  events[4].caxis = {SDL_CONTROLLERAXISMOTION, 0, 8, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0, 0, 0, 500, 0};
  events[5].cbutton = {SDL_CONTROLLERBUTTONDOWN, 0, 8, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED, 0, 0};
  // No SDL button has number 200, so the name lookup has no answer and the line falls back to
  // "unknown" with the number.
  events[6].cbutton = {SDL_CONTROLLERBUTTONUP, 0, 8, 200, SDL_RELEASED, 0, 0};
  CaptureStdout();
  for (const SDL_Event& event : events) SdlLogJoystickEvent(&event);
  // A keyboard event must add nothing: the expected text has seven lines, one for each joystick or
  // controller event above.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  SdlLogJoystickEvent(&key);
  EXPECT_EQ(GetCapturedStdout(),
            "SDL joystick 7 axis 2 = -1234\n"
            "SDL joystick 7 hat 1 = 0x09\n"
            "SDL joystick 7 button 3 down\n"
            "SDL joystick 7 button 3 up\n"
            "SDL controller 8 axis lefttrigger (4) = 500\n"
            "SDL controller 8 button start (6) down\n"
            "SDL controller 8 button unknown (200) up\n");
  pad.Detach();
  stick.Detach();
}

TEST_F(JoystickDevicesTest, TheRumbleLineNeedsNoDebugging) {
  // The false argument makes a pad without rumble. Debugging stays off, so the opened line is
  // absent and the rumble line stands alone.
  VirtualDevice pad = VirtualDevice::Pad(false);
  SdlEnableJoystickRumble();
  CaptureStdout();
  Read();
  EXPECT_EQ(GetCapturedStdout(), "SDL joystick slot 0 does not expose rumble support\n");
  pad.Detach();
}

// One row of the button table: the mode and bindings to set, what is held on the pad, and the
// nButtons value expected from the read. Bit 1 is the first button and bit 2 the second.
struct ReadCase {
  const char* name;
  const char* mode;
  bool flight;
  const char* bindings;
  SDL_GameControllerButton button;  // SDL_CONTROLLER_BUTTON_INVALID: none
  int32_t rightTrigger;
  int32_t leftTrigger;
  int32_t bits;
};

TEST_F(JoystickDevicesTest, TheGameReadsTwoButtonsByMode) {
  // In the "A unbound" row both controls are held: a=pause takes A away from firing and
  // "right-trigger=" leaves the trigger without an action, so the result is 0. The row with B and
  // the left trigger held shows that the four-button modes report no second button.
  const ReadCase cases[] = {
      {"A outside flight", "custom", false, "", SDL_CONTROLLER_BUTTON_A, 0, 0, 1},
      {"B outside flight", "custom", false, "", SDL_CONTROLLER_BUTTON_B, 0, 0, 2},
      {"the triggers count only in flight", "original", false, "", SDL_CONTROLLER_BUTTON_INVALID, 30000, 30000, 0},
      {"original: right trigger fires", "original", true, "", SDL_CONTROLLER_BUTTON_INVALID, 30000, 0, 1},
      {"original: left trigger is the second", "original", true, "", SDL_CONTROLLER_BUTTON_INVALID, 0, 30000, 2},
      {"original: B", "original", true, "", SDL_CONTROLLER_BUTTON_B, 0, 0, 2},
      {"four buttons: no second button", "4button-4axis", true, "", SDL_CONTROLLER_BUTTON_B, 0, 30000, 0},
      {"four buttons: A", "4button-2axis", true, "", SDL_CONTROLLER_BUTTON_A, 0, 0, 1},
      {"custom: A is fire-guns", "custom", true, "", SDL_CONTROLLER_BUTTON_A, 0, 0, 1},
      {"custom: the bound button fires", "custom", true, "y=fire-guns", SDL_CONTROLLER_BUTTON_Y, 0, 0, 1},
      {"custom: A unbound", "custom", true, "a=pause\nright-trigger=", SDL_CONTROLLER_BUTTON_A, 30000, 0, 0},
      {"custom: a trigger bound", "custom", true, "", SDL_CONTROLLER_BUTTON_INVALID, 30000, 0, 1},
  };
  VirtualDevice pad = VirtualDevice::Pad();
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(SdlSetJoystickMode(c.mode), 1);
    SdlSetPadBindings(c.bindings);
    ASSERT_EQ(LoadJoystickCalibrationFile(9, 9, 1, 1), 1);
    if (c.flight) input_.EnterFlight();
    // SDL_CONTROLLER_BUTTON_INVALID is -1, so the rows that use triggers alone must skip the
    // button call here and at the release.
    if (c.button != SDL_CONTROLLER_BUTTON_INVALID) pad.SetButton(c.button, true);
    pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, c.rightTrigger);
    pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, c.leftTrigger);
    EXPECT_EQ(Read().nButtons, c.bits);
    if (c.button != SDL_CONTROLLER_BUTTON_INVALID) pad.SetButton(c.button, false);
    pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    // One more read with everything released, still inside flight where the row had it, so that
    // the slot's state from this row does not carry over into the next.
    Read();
    input_.LeaveFlight();
  }
  pad.Detach();
}

TEST_F(JoystickDevicesTest, SlotOneReadsItsAxesAndShiftedButtons) {
  VirtualDevice first = VirtualDevice::Stick(2, 2, 0, SDL_JOYSTICK_TYPE_FLIGHT_STICK, "first");
  VirtualDevice second = VirtualDevice::Stick(2, 2, 0, SDL_JOYSTICK_TYPE_FLIGHT_STICK, "second");
  Read();
  // Raw axis values are moved up by 32768: -32768 reads as 0 and 32767 as 65535. The stick has no
  // third axis, and z stays 0.
  second.SetAxis(0, -32768);
  second.SetAxis(1, 32767);
  second.SetButton(0, true);
  second.SetButton(1, true);
  const SdlJoystickReading reading = Read(1);
  EXPECT_EQ(reading.x, 0);
  EXPECT_EQ(reading.y, 65535);
  EXPECT_EQ(reading.z, 0);
  // Slot 1 reports its buttons two bits higher than slot 0: button 0 becomes 4 and button 1
  // becomes 8, together 12.
  EXPECT_EQ(reading.nButtons, 12);
  int32_t minimumX = -1;
  int32_t maximumX = -1;
  // The last two output pointers may be null when the caller does not need those limits.
  EXPECT_EQ(SdlReadJoystickAxisRange(1, &minimumX, &maximumX, nullptr, nullptr), 1);
  EXPECT_EQ(maximumX, 65535);
  first.Detach();
  second.Detach();
}

TEST_F(JoystickDevicesTest, TheRetryModeDropsPendingButtonsAndShutdownCloses) {
  VirtualDevice pad = VirtualDevice::Pad();
  Read();
  SDL_Event press{};
  press.cbutton = {SDL_CONTROLLERBUTTONDOWN, 0, pad.instance(), SDL_CONTROLLER_BUTTON_A, SDL_PRESSED, 0, 0};
  // SDL copies the event into its queue, so the same variable can be refilled for the raw joystick
  // press. Both kinds are queued because a mapped controller can report one press in both forms.
  SDL_PushEvent(&press);
  press.jbutton = {SDL_JOYBUTTONDOWN, 0, pad.instance(), 0, SDL_PRESSED, 0, 0};
  SDL_PushEvent(&press);
  // Entering retry mode flushes both event families, so a press made before the prompt cannot
  // answer it.
  SdlSetJoystickRetryMode(1);
  EXPECT_EQ(joystickRetryMode, 1);
  EXPECT_FALSE(SDL_HasEvents(SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP));
  EXPECT_FALSE(SDL_HasEvents(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP));
  // The pad is still attached at this point, so the empty slot checked below comes from the
  // shutdown and not from a removal. The shutdown also leaves retry mode and clears the started
  // flag.
  SdlShutdownJoysticks();
  EXPECT_EQ(joystickRetryMode, 0);
  EXPECT_EQ(g_bSdlJoystickInputStarted, 0);
  EXPECT_EQ(SlotInstance(0), -1);
  pad.Detach();
}

}  // namespace
