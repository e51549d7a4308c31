// The pad binding text as tables of cases: every control name, the special and axis functions,
// bad lines with their standard-error line, the defaults of each mode, preset and axes layout,
// and the launcher's binding codes.
#include "port/input/pad_bindings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixtures/virtual_joysticks.h"
#include "port/input/joystick_devices.h"
#include "port/input/key_bindings.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Loads binding texts and compares the shared table g_aSdlPadBindings, indexed by control code,
// with expected bindings built by the small helpers here. Most tests go through Load, which sets
// the joystick mode before the text, because the mode decides which defaults apply and whether the
// text is read. Source and axes layout, where a test varies them, are set before Load too.
// Whatever the load writes to standard error is returned and compared as a whole, so an unexpected
// extra line also fails. The last test needs none of this state and converts bindings to launcher
// codes and back.
constexpr SdlPadBinding kNone = {kSdlPadBindNone, 0, 1};
constexpr SdlPadBinding Action(int32_t index) { return {kSdlPadBindAction, index, 1}; }
constexpr SdlPadBinding Axis(int32_t function, int32_t sign = 1) { return {kSdlPadBindAxis, function, sign}; }
constexpr SdlPadBinding kCycleViews = {kSdlPadBindCycleViews, 0, 1};
constexpr SdlPadBinding kRollAndSpeed = {kSdlPadBindRollAndSpeed, 0, 1};

// Searches the action table by id, so the expected values keep holding when actions are added or
// reordered. An unknown id gives -1, which is no index of the table.
int ActionIndex(const char* id) {
  for (int i = 0; i < kSdlKeyActionCount; ++i) {
    if (std::string(g_aSdlKeyActions[i].szId) == id) return i;
  }
  return -1;
}

// Passes the length without the terminating null, since the lookup takes a name as pointer and
// length.
int Code(const char* name) { return SdlPadControlCode(name, std::strlen(name)); }

// The joystick scope is a member, so googletest builds a new one for each test and destroys it
// afterwards.
class PadBindingsTest : public ::testing::Test {
 protected:
  // Sets the text under the mode and hands back what went to standard error.
  std::string Load(const char* text, const char* mode = "custom") {
    SdlSetJoystickMode(mode);
    // The capture starts after the mode is set, so the returned text holds only what loading the
    // bindings reports.
    CaptureStderr();
    SdlSetPadBindings(text);
    return GetCapturedStderr();
  }
  zv_fixtures::ScopedJoysticks joysticks_;
};

TEST_F(PadBindingsTest, EveryControlNameInItsPlace) {
  // The position in this array is the expected code: 0 to 19 are the controller controls, 20 to 51
  // the raw buttons, 52 to 59 the hat directions and 60 to 67 the raw axes. So button-n has code
  // 19 + n, button-32 being 51, and axis-n has 59 + n, axis-8 being 67. Inserting a name in the
  // middle shifts all codes after it.
  const char* const names[kSdlPadControlCount] = {
      "a", "b", "x", "y", "left-shoulder", "right-shoulder", "left-trigger", "right-trigger", "back",
      "start", "left-stick-click", "right-stick-click", "dpad-up", "dpad-down", "dpad-left",
      "dpad-right", "left-stick-x", "left-stick-y", "right-stick-x", "right-stick-y", "button-1",
      "button-2", "button-3", "button-4", "button-5", "button-6", "button-7", "button-8", "button-9",
      "button-10", "button-11", "button-12", "button-13", "button-14", "button-15", "button-16",
      "button-17", "button-18", "button-19", "button-20", "button-21", "button-22", "button-23",
      "button-24", "button-25", "button-26", "button-27", "button-28", "button-29", "button-30",
      "button-31", "button-32", "hat-1-up", "hat-1-down", "hat-1-left", "hat-1-right", "hat-2-up",
      "hat-2-down", "hat-2-left", "hat-2-right", "axis-1", "axis-2", "axis-3", "axis-4", "axis-5",
      "axis-6", "axis-7", "axis-8"};
  for (int code = 0; code < kSdlPadControlCount; ++code) {
    SCOPED_TRACE(names[code]);
    EXPECT_EQ(Code(names[code]), code);
    // The triggers are 6 and 7, the stick axes 16 to 19 and the raw axes start at 60.
    const bool analog = code == 6 || code == 7 || (code >= 16 && code <= 19) || code >= 60;
    EXPECT_EQ(SdlPadControlIsAnalog(code), analog);
    // Every control takes an empty value; the analog ones an axis function, the others an action.
    const std::string value = analog ? "-throttle" : "eject";
    EXPECT_EQ(Load((std::string(names[code]) + "=" + value + "\n").c_str()), "");
    // The leading minus of "-throttle" becomes sign -1, while the function stays the same.
    EXPECT_EQ(g_aSdlPadBindings[code], analog ? Axis(kSdlPadThrottle, -1) : Action(ActionIndex("eject")));
    // An empty value is valid and unbinds the control instead of leaving its default. This text
    // also lacks the line feed that the one before had.
    EXPECT_EQ(Load((std::string(names[code]) + "=").c_str()), "");
    EXPECT_EQ(g_aSdlPadBindings[code], kNone);
  }
}

TEST_F(PadBindingsTest, ValuesAndBadLines) {
  struct Case {
    const char* line;
    // -1 where the line names no known control, so there is no table entry to compare.
    int code;
    SdlPadBinding binding;  // of the control after the line; for a refused line its default
    bool reported;
  };
  // Pause is also the default of start. In refused rows such as "start=Pause" the binding alone
  // could not tell a refusal from an accepted line; the reported message does.
  const int pause = ActionIndex("pause");
  const Case cases[] = {
      {"right-stick-x=-yaw", 18, Axis(kSdlPadYaw, -1), false},
      {"right-stick-x=fire-guns", 18, Axis(kSdlPadRoll), true},  // stick axes take no actions
      {"right-stick-y=-throttle", 19, Axis(kSdlPadThrottle, -1), false},
      {"left-trigger=speed", 6, Axis(kSdlPadSpeed), false},
      {"left-trigger=pause", 6, Action(pause), false},
      {"right-trigger=-pitch", 7, Axis(kSdlPadPitch, -1), false},
      {"a=roll-and-speed", 0, kRollAndSpeed, false},
      {"hat-2-left=cycle-views", 58, kCycleViews, false},
      {"button-32=sound", 51, Action(ActionIndex("sound")), false},
      {"axis-8=roll", 67, Axis(kSdlPadRoll), false},
      {"axis-3=cycle-views", 62, Axis(kSdlPadRoll), true},
      {"left-stick-y=roll-and-speed", 17, Axis(kSdlPadPitch), true},
      {"button-1=-pitch", 20, Action(ActionIndex("fire-guns")), true},  // a button has no axis
      {"b=yaw", 1, Action(ActionIndex("fire-missile")), true},
      {"hat-1-up=-", 52, Action(ActionIndex("full-speed")), true},
      {"axis-2=-", 61, Axis(kSdlPadPitch), true},
      {"axis-2=--pitch", 61, Axis(kSdlPadPitch), true},
      {"start=pause ", 9, Action(pause), true},
      {"start=Pause", 9, Action(pause), true},
      {"start=pause\r", 9, Action(pause), true},  // a carriage return is not removed
      {"START=eject", 9, Action(pause), true},     // names are case-sensitive
      {"start =eject", 9, Action(pause), true},
      {"dpad-up", 12, Action(ActionIndex("full-speed")), false},  // no "=": skipped silently
      {"button-33=pause", -1, kNone, true},
      {"=pause", -1, kNone, true},
  };
  // Each load must begin from the defaults again. The first row sets right-stick-x to -yaw, and
  // the second, refused on the same control, expects the default roll and not the yaw left from
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string errors = Load(c.line);
    // The message quotes the refused line as it stands, except that a carriage return is written
    // as %0d. Rows not reported must leave standard error empty.
    EXPECT_EQ(errors, c.reported ? std::string("Ignoring the game controller binding \"") +
                                       (std::string(c.line) == "start=pause\r" ? "start=pause%0d" : c.line) +
                                       "\".\n"
                                 : std::string());
    // Without this test, -1 would index before the start of the table.
    if (c.code >= 0) {
      EXPECT_EQ(g_aSdlPadBindings[c.code], c.binding);
    }
  }
  // The line "zz" has no "=", so it is passed over without a message and does not stop the lines
  // after it.
  EXPECT_EQ(Load("b=pause\nb=eject\nzz\nx=stop"), "");
  EXPECT_EQ(g_aSdlPadBindings[1], Action(ActionIndex("eject"))) << "a later line replaces an earlier";
  EXPECT_EQ(g_aSdlPadBindings[2], Action(ActionIndex("stop"))) << "the last line needs no line feed";
  EXPECT_EQ(g_nSdlPadFireGuns, ActionIndex("fire-guns"));
  EXPECT_EQ(g_nSdlPadAfterburner, ActionIndex("afterburner"));
}

// One control's expected binding when no text is given. The control is held by name and turned
// into its code when the case runs.
struct DefaultCase {
  const char* mode;
  int32_t source;
  const char* layout;
  const char* control;
  SdlPadBinding binding;
};

TEST_F(PadBindingsTest, DefaultsFollowModeSourceAndLayout) {
  const int nextTarget = ActionIndex("next-target");
  // The axes layout moves functions between axes: twin-stick-roll has yaw on left-stick-x and roll
  // on right-stick-x, while twin-stick-yaw has roll on left-stick-x and yaw on axis-3.
  const DefaultCase cases[] = {
      {"original", 0, "twin-stick-roll", "a", Action(ActionIndex("fire-guns"))},
      {"original", 0, "twin-stick-roll", "left-trigger", Action(ActionIndex("fire-missile"))},
      {"original", 0, "twin-stick-roll", "back", kCycleViews},
      {"original", 0, "twin-stick-roll", "dpad-left", Action(ActionIndex("communications"))},
      {"original", 0, "twin-stick-roll", "left-stick-x", Axis(kSdlPadYaw)},
      {"original", 0, "twin-stick-roll", "axis-2", Axis(kSdlPadPitch)},
      {"original", 0, "twin-stick-roll", "right-stick-x", Axis(kSdlPadRoll)},
      {"original", 0, "twin-stick-roll", "axis-4", Axis(kSdlPadSpeed)},
      {"original", 0, "twin-stick-roll", "axis-5", kNone},
      {"original", 0, "twin-stick-roll", "button-7", Action(ActionIndex("navigation"))},
      {"original", 0, "twin-stick-roll", "button-16", Action(ActionIndex("lock-target"))},
      {"original", 0, "twin-stick-roll", "button-17", kNone},
      {"original", 0, "twin-stick-roll", "hat-1-right", Action(ActionIndex("lock-target"))},
      {"original", 0, "twin-stick-roll", "hat-2-up", kNone},
      {"custom", 0, "twin-stick-yaw", "left-stick-x", Axis(kSdlPadRoll)},
      {"custom", 0, "twin-stick-yaw", "axis-3", Axis(kSdlPadYaw)},
      {"custom", 0, "hotas-yaw", "right-stick-y", Axis(kSdlPadThrottle)},
      {"custom", 0, "hotas-roll", "right-stick-y", kNone},
      {"custom", 0, "linear-throttle", "axis-3", kNone},
      {"custom", 0, "rudder-yaw", "axis-3", Axis(kSdlPadYaw)},
      {"custom", 0, "rudder-roll", "axis-1", Axis(kSdlPadYaw)},
      // The Steam layout of the controller controls; the raw ones keep the standard defaults.
      {"custom", 2, "twin-stick-roll", "a", kNone},
      {"custom", 4, "twin-stick-roll", "a", Action(nextTarget)},
      {"custom", 2, "twin-stick-roll", "y", kCycleViews},
      {"custom", 2, "twin-stick-roll", "left-stick-click", Action(ActionIndex("afterburner"))},
      {"custom", 2, "twin-stick-roll", "dpad-down", Action(ActionIndex("damage-display"))},
      {"custom", 2, "twin-stick-roll", "left-stick-y", Axis(kSdlPadSpeed)},
      {"custom", 2, "twin-stick-roll", "right-stick-y", Axis(kSdlPadPitch)},
      {"custom", 2, "twin-stick-roll", "button-1", Action(ActionIndex("fire-guns"))},
      {"custom", 3, "twin-stick-roll", "a", Action(ActionIndex("fire-guns"))},
      // The presets: the Steam layout, and nothing from control 20 on.
      {"steam-deck", 0, "twin-stick-roll", "a", kNone},
      {"steam-deck", 0, "twin-stick-roll", "back", Action(ActionIndex("autopilot"))},
      {"steam-controller", 1, "twin-stick-roll", "a", Action(nextTarget)},
      {"steam-controller", 0, "twin-stick-roll", "right-stick-x", Axis(kSdlPadYaw)},
      {"steam-deck", 0, "twin-stick-roll", "button-1", kNone},
      {"steam-deck", 0, "twin-stick-roll", "hat-1-up", kNone},
      {"steam-deck", 0, "twin-stick-roll", "axis-1", kNone},
  };
  for (const DefaultCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << ", source " << c.source << ", " << c.layout << ": "
                                    << c.control);
    // Both setters return 1 for a value they accept. A refusal ends the test here, since the
    // remaining rows would be judged under a setting left from an earlier case.
    ASSERT_EQ(SdlSetJoystickSource(c.source), 1);
    ASSERT_EQ(SdlSetJoystickAxesMode(c.layout), 1);
    // A null text brings no lines, so the table holds the defaults alone.
    EXPECT_EQ(Load(nullptr, c.mode), "");
    EXPECT_EQ(g_aSdlPadBindings[Code(c.control)], c.binding);
  }
}

TEST_F(PadBindingsTest, APresetDoesNotReadTheText) {
  EXPECT_EQ(Load("a=pause\nbogus\nbutton-1=eject", "steam-deck"), "") << "not even its bad lines";
  // The preset leaves this control unbound, so pause here would show that the text had been read.
  EXPECT_EQ(g_aSdlPadBindings[kSdlPadA], kNone);
  EXPECT_EQ(g_aSdlPadBindings[kSdlPadFirstRaw], kNone);
  // The same line under custom does take effect, which shows that the mode and not the line
  // decided the result above.
  EXPECT_EQ(Load("a=pause", "custom"), "");
  EXPECT_EQ(g_aSdlPadBindings[kSdlPadA], Action(ActionIndex("pause")));
}

TEST(PadBindingCodes, EachBindingHasItsCode) {
  struct Case {
    int32_t code;
    SdlPadBinding binding;
  };
  // Codes from 0 up are action indexes, -1 to -3 the bindings without an index, and -10 to -19 the
  // axis functions in pairs, the reversed one being one lower. Throttle is -18, so reversed
  // throttle is -19.
  const Case cases[] = {
      {-1, kNone},          {-2, kCycleViews},    {-3, kRollAndSpeed},  {-10, Axis(kSdlPadPitch)},
      {-11, Axis(kSdlPadPitch, -1)}, {-12, Axis(kSdlPadYaw)}, {-13, Axis(kSdlPadYaw, -1)},
      {-14, Axis(kSdlPadRoll)}, {-15, Axis(kSdlPadRoll, -1)}, {-16, Axis(kSdlPadSpeed)},
      {-17, Axis(kSdlPadSpeed, -1)}, {-18, Axis(kSdlPadThrottle)}, {-19, Axis(kSdlPadThrottle, -1)},
      {0, Action(0)},       {42, Action(42)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(SdlPadBindingCode(c.binding), c.code);
    SdlPadBinding back{};
    // Stops on failure, because the binding compared next is only filled in by a successful
    // conversion.
    ASSERT_TRUE(SdlPadBindingFromCode(c.code, &back));
    EXPECT_EQ(back, c.binding);
  }
  // These lie just outside the valid ranges: -4 and -9 bound the gap between the special and the
  // axis codes, -20 follows the last axis code and 43 the last action.
  for (int32_t bad : {-4, -9, -20, 43, -1000}) {
    SdlPadBinding back{};
    EXPECT_FALSE(SdlPadBindingFromCode(bad, &back)) << bad;
  }
}

}  // namespace
