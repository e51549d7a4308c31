// The pad binding text and the 68 binding codes: the defaults of each source, axis layout and
// raw joystick, the reading of the text's lines, its writing in the text's format, the Steam
// lists and the three handlers (the code handler refusing codes a control cannot take).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/launcher_data.h"
#include "launcher/pad_binding_text.h"
#include "launcher_test_support.h"

namespace {

using zv1_launcher::AxisKind;
using zv1_launcher::LauncherWindow;
using zv1_launcher::MakeModel;
using zv1_launcher::PadDevice;

// The keyboard rows are replaced by the game's key table, because a game action's code is its row
// index there and the binding text names actions by row id.
std::shared_ptr<LauncherWindow> Window() {
  auto window = zv_launcher_tests::MakeWindow();
  window->get_keyboard_rows()->set_rows(zv_fixtures::GameKeyTable()->rows());
  return window;
}

// The row index doubles as the binding code of that action. A missing id gives -100, which differs
// from -1 (unbound), so an equality check against it does not pass by mistaking a missing row for
// an unbound control.
int Row(const LauncherWindow& window, const std::string& id) {
  const auto rows = window.get_keyboard_rows()->rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].id == id) return static_cast<int>(i);
  }
  return -100;
}

// The function the text gives one control, after reading it into codes and writing them back.
std::string Function(LauncherWindow& window, int layout, const std::string& text,
                     const std::string& control) {
  // The codes go through the window because the writer reads them from there, so each call
  // overwrites the codes of the call before.
  window.set_pad_codes(zv1_launcher::pad_codes(window, layout, text));
  const std::string written = zv1_launcher::encode_pad_codes(window);
  // The newline put in front lets the first line match too, and the closing "=" keeps "button-1"
  // from matching "button-10". The shift by one also makes the match position in the longer string
  // the line's start in the written text: for "a=" it is 0, and the function starts at 2.
  const size_t at = ("\n" + written).find("\n" + control + "=");
  // A missing line must stay distinct from a line with an empty function, which gives "".
  if (at == std::string::npos) return "(no line)";
  const size_t start = at + control.size() + 1;
  return written.substr(start, written.find('\n', start) - start);
}

// Describes a connected joystick with one axis per kind; position 0 in the list is axis-1.
void ShowRawJoystick(LauncherWindow& window, const std::vector<AxisKind>& kinds) {
  std::vector<int32_t> codes;
  for (AxisKind kind : kinds) codes.push_back(static_cast<int32_t>(kind));
  window.set_pad_axis_kinds(MakeModel<int32_t>(codes));
  PadDevice device;
  device.connected = true;
  device.axes = static_cast<int32_t>(kinds.size());
  window.set_pad_device(device);
}

TEST(PadBindingText, TheDefaultsInTheTextsFormat) {
  auto window = Window();
  // The lines stand in code order: 20 game controller controls (0-19), 32 buttons (20-51), two
  // hats of four directions (52-59) and eight axes (60-67), 68 in all.
  std::string expected =
      "a=fire-guns\nb=fire-missile\nx=afterburner\ny=next-target\nleft-shoulder=next-gun\n"
      "right-shoulder=next-missile\nleft-trigger=fire-missile\nright-trigger=fire-guns\n"
      "back=cycle-views\nstart=pause\nleft-stick-click=navigation\n"
      "right-stick-click=autopilot\ndpad-up=full-speed\ndpad-down=stop\n"
      "dpad-left=communications\ndpad-right=lock-target\nleft-stick-x=yaw\nleft-stick-y=pitch\n"
      "right-stick-x=roll\nright-stick-y=speed\n"
      "button-1=fire-guns\nbutton-2=fire-missile\nbutton-3=afterburner\nbutton-4=next-target\n"
      "button-5=next-gun\nbutton-6=next-missile\nbutton-7=navigation\nbutton-8=autopilot\n"
      "button-9=cycle-views\nbutton-10=pause\nbutton-11=navigation\nbutton-12=autopilot\n"
      "button-13=full-speed\nbutton-14=stop\nbutton-15=communications\n"
      "button-16=lock-target\n";
  // Unbound controls still get a line, with nothing after the "=".
  for (int b = 17; b <= 32; ++b) expected += "button-" + std::to_string(b) + "=\n";
  // Hat 1 repeats the d-pad's functions and axes 1 to 4 repeat the two sticks.
  expected += "hat-1-up=full-speed\nhat-1-down=stop\nhat-1-left=communications\n"
              "hat-1-right=lock-target\nhat-2-up=\nhat-2-down=\nhat-2-left=\nhat-2-right=\n"
              "axis-1=yaw\naxis-2=pitch\naxis-3=roll\naxis-4=speed\n"
              "axis-5=\naxis-6=\naxis-7=\naxis-8=\n";
  window->set_pad_codes(zv1_launcher::pad_codes(*window, 0, ""));
  EXPECT_EQ(zv1_launcher::encode_pad_codes(*window), expected);
  // The whole text reads back to the same codes.
  window->set_pad_codes(zv1_launcher::pad_codes(*window, 3, expected));
  // The second reading passes axis layout 3 instead of 0. The result must not change, since the
  // text has a line for each control and an empty function counts as a choice, so no default shows
  // through.
  EXPECT_EQ(zv1_launcher::encode_pad_codes(*window), expected);
}

// Each text is read over the defaults of layout 0, so a refused line shows as the control's
// default function.
TEST(PadBindingText, LinesAControlCannotTakeKeepItsDefault) {
  auto window = Window();
  struct Case {
    const char* text;
    const char* control;
    const char* function;
  };
  // Buttons refuse axis functions, sticks refuse actions, and triggers take both. A single "-"
  // reverses an axis function, while two are refused. An empty function unbinds: "a=" gives "" and
  // not fire-guns. Of two lines for one control the later wins, and unknown names, blank lines and
  // lines without a name are skipped.
  const Case cases[] = {
      {"right-stick-x=-yaw", "right-stick-x", "-yaw"},
      {"a=-yaw", "a", "fire-guns"},
      {"left-stick-x=fire-guns", "left-stick-x", "yaw"},
      {"left-trigger=fire-guns", "left-trigger", "fire-guns"},
      {"left-trigger=-throttle", "left-trigger", "-throttle"},
      {"back=full-screen", "back", "cycle-views"},
      {"back=mouse-missile", "back", "cycle-views"},
      {"back=mouse-guns", "back", "cycle-views"},
      {"back=roll-and-speed", "back", "roll-and-speed"},
      {"axis-8=--pitch", "axis-8", ""},
      {"a=", "a", ""},
      {"a=pause\na=eject", "a", "eject"},
      {"a=pause\nnot-a-control=eject\n\n=x", "a", "pause"},
      {"button-32=cycle-views", "button-32", "cycle-views"},
      {"hat-2-up=yaw", "hat-2-up", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Function(*window, 0, c.text, c.control), c.function) << c.text;
  }
  window->set_pad_codes(zv1_launcher::pad_codes(*window, 0, "right-stick-x=-yaw"));
  // Index 18 is right-stick-x. Axis functions start at -10 (pitch) and go down in steps of two, so
  // yaw is -12, and the reversed form is one less: -13.
  EXPECT_EQ(window->get_pad_codes()->rows()[18], -13);
  // The text has no line for the left trigger (index 6), so it holds its default, stored as a row
  // index.
  EXPECT_EQ(window->get_pad_codes()->rows()[6], Row(*window, "fire-missile"));
}

TEST(PadBindingText, AxisLayoutsAndRawJoystickAxes) {
  auto window = Window();
  EXPECT_EQ(Function(*window, 1, "", "left-stick-x"), "roll");
  EXPECT_EQ(Function(*window, 1, "", "right-stick-x"), "yaw");
  EXPECT_EQ(Function(*window, 2, "", "right-stick-y"), "throttle");
  // Layout 4 leaves the right stick's left-and-right axis without a function and layout 5 its
  // up-and-down axis; raw axes 3 and 4 follow them.
  EXPECT_EQ(Function(*window, 4, "", "right-stick-x"), "");
  EXPECT_EQ(Function(*window, 4, "", "axis-3"), "");
  EXPECT_EQ(Function(*window, 5, "", "right-stick-y"), "");
  EXPECT_EQ(Function(*window, 5, "", "axis-4"), "");

  struct Case {
    std::vector<AxisKind> kinds;
    int layout;
    std::vector<std::string> axes;  // axis-1 .. axis-8
  };
  // A known kind picks the function wherever the axis sits, and the layout decides whether the x
  // axis or the rudder gets yaw or roll. In these rows the position decides the sign: x axis,
  // rudder and wheel are plain on odd axes, y axis and throttle kinds on even ones. So a throttle
  // is "-throttle" as axis-3 but "throttle" as axis-4. A z axis serves as throttle only where no
  // real one is present.
  const Case cases[] = {
      {{AxisKind::x_axis, AxisKind::y_axis, AxisKind::throttle, AxisKind::rudder}, 0,
       {"yaw", "pitch", "-throttle", "-roll", "", "", "", ""}},
      {{AxisKind::x_axis, AxisKind::y_axis, AxisKind::throttle, AxisKind::rudder}, 1,
       {"roll", "pitch", "-throttle", "-yaw", "", "", "", ""}},
      {{AxisKind::x_axis, AxisKind::y_axis, AxisKind::z_axis}, 0,
       {"yaw", "pitch", "-throttle", "", "", "", "", ""}},
      {{AxisKind::x_axis, AxisKind::y_axis, AxisKind::z_axis, AxisKind::throttle}, 0,
       {"yaw", "pitch", "", "throttle", "", "", "", ""}},
      // Later axes of a kind already used get nothing; a second throttle neither.
      {{AxisKind::y_axis, AxisKind::x_axis, AxisKind::x_axis, AxisKind::dial, AxisKind::slider,
        AxisKind::wheel, AxisKind::z_rotation, AxisKind::brake, AxisKind::unknown},
       0,
       {"-pitch", "-yaw", "", "throttle", "", "-roll", "", ""}},
  };
  // The last case has nine kinds, but there are codes for eight axes only, so the loop stops at
  // axis-8.
  for (const Case& c : cases) {
    ShowRawJoystick(*window, c.kinds);
    for (int a = 0; a < 8; ++a) {
      const std::string control = "axis-" + std::to_string(a + 1);
      EXPECT_EQ(Function(*window, c.layout, "", control), c.axes[a]) << control;
    }
  }
  // Kinds that name nothing leave the stick defaults; so does a mapped device.
  ShowRawJoystick(*window, {AxisKind::unknown, AxisKind::brake});
  EXPECT_EQ(Function(*window, 0, "", "axis-1"), "yaw");
  ShowRawJoystick(*window, {AxisKind::rudder});
  // Only the mapped flag changes; the rudder kind set just before stays in the window.
  PadDevice mapped = window->get_pad_device();
  mapped.mapped = true;
  window->set_pad_device(mapped);
  // A rudder gets roll under layout 0 in the cases above, so yaw here shows that the kinds were
  // not used for a mapped device.
  EXPECT_EQ(Function(*window, 0, "", "axis-1"), "yaw");
}

TEST(PadBindingText, SteamSourcesAndTheirLists) {
  auto window = Window();
  // Sources 2 and 4 differ in the default of "a": the first leaves it unbound and the second gives
  // it next-target, as the two Steam lists below do.
  window->set_joystick_source_index(2);
  EXPECT_EQ(Function(*window, 0, "", "a"), "");
  EXPECT_EQ(Function(*window, 0, "", "y"), "cycle-views");
  EXPECT_EQ(Function(*window, 0, "", "left-stick-y"), "speed");
  EXPECT_EQ(Function(*window, 0, "", "button-1"), "fire-guns") << "raw inputs keep their defaults";
  window->set_joystick_source_index(4);
  EXPECT_EQ(Function(*window, 0, "", "a"), "next-target");

  // Preparing the pages fills both Steam lists, whichever source is chosen at that moment.
  zv1_launcher::prepare_pad(window, "", std::make_shared<bool>(false));
  const auto deck = window->get_steam_deck_codes()->rows();
  const auto controller = window->get_steam_controller_codes()->rows();
  // The sizes are asserted because the lines below index into both lists.
  ASSERT_EQ(deck.size(), 20u);
  ASSERT_EQ(controller.size(), 20u);
  EXPECT_EQ(deck[0], -1);
  EXPECT_EQ(controller[0], Row(*window, "next-target"));
  // Apart from the first entry, "a", the two lists are the same.
  EXPECT_EQ(std::vector<int32_t>(deck.begin() + 1, deck.end()),
            std::vector<int32_t>(controller.begin() + 1, controller.end()));
  EXPECT_EQ(deck[3], -2);
  // The third axis function, counted from 0 as 2, in steps of two below -10: -14, roll.
  EXPECT_EQ(deck[16], -10 - 2 * 2) << "left-stick-x rolls";
}

// Setting the codes directly goes round the handler that refuses them, so the writer has to check
// each code against its control itself.
TEST(PadBindingText, WritingCodesAControlCannotTakeGivesAnEmptyFunction) {
  auto window = Window();
  std::vector<int32_t> codes(68, -1);
  codes[16] = -2;  // cycle views on a stick axis
  codes[60] = 5;   // an action on a raw axis
  codes[0] = -12;  // an axis function on a button
  codes[6] = -19;  // "-throttle" on a trigger
  codes[1] = 9999; // beyond the key table
  window->set_pad_codes(MakeModel<int32_t>(codes));
  const std::string text = zv1_launcher::encode_pad_codes(*window);
  // The newlines at both ends tie the match to a whole line, which proves that the function is
  // empty and that the line is still written.
  EXPECT_NE(text.find("\nleft-stick-x=\n"), std::string::npos);
  EXPECT_NE(text.find("\naxis-1=\n"), std::string::npos);
  // Searching backwards from position 0 can match only at the very start, so this means "begins
  // with". It covers codes 0 and 1 at once.
  EXPECT_EQ(text.rfind("a=\nb=\n", 0), 0u);
  EXPECT_NE(text.find("\nleft-trigger=-throttle\n"), std::string::npos);
}

TEST(PadBindingText, TheHandlersOfTheControllerPages) {
  auto window = Window();
  // The flag is shared with the handlers, which record in it that the custom mode has been
  // started.
  auto custom = std::make_shared<bool>(false);
  zv1_launcher::prepare_pad(window, "a=pause\n", custom);
  // Reads the window's list anew at each call, so a check sees what the last handler left.
  const auto codes = [&] { return window->get_pad_codes()->rows(); };
  EXPECT_EQ(codes()[0], Row(*window, "pause"));

  // Choosing the custom mode starts from the defaults once; the player's codes then stay.
  window->invoke_custom_pad_requested();
  EXPECT_TRUE(*custom);
  // The first request replaces even the codes read from the text: "a" goes from pause to
  // fire-guns.
  EXPECT_EQ(codes()[0], Row(*window, "fire-guns"));
  window->invoke_pad_code_changed(0, Row(*window, "eject"));
  window->invoke_custom_pad_requested();
  // The flag is now set, so the second request leaves the changed code alone.
  EXPECT_EQ(codes()[0], Row(*window, "eject"));

  // Only codes the control can take are stored.
  struct Case {
    int control;
    int32_t code;
    bool stored;
  };
  // Control 1 is a button, 6 a trigger, 16 a stick axis, 59 the last hat direction, and 60 and 67
  // raw axes. Codes -4 and -20 lie just outside the special codes (-1 to -3) and the axis
  // functions (-10 to -19).
  const Case cases[] = {
      {1, -1, true},        {1, -2, true},        {1, -3, true},
      {1, Row(*window, "stop"), true},            {1, -4, false},
      {1, -10, false},      {1, -20, false},      {1, 9999, false},
      {1, Row(*window, "mouse-guns"), false},     {1, Row(*window, "full-screen"), false},
      {1, 0, false},  // the heading row
      {16, -19, true},      {16, -20, false},     {16, -2, false},
      {16, Row(*window, "stop"), false},          {6, -11, true},
      {6, Row(*window, "stop"), true},            {60, -3, false},
      {67, -15, true},      {59, -15, false},
  };
  for (const Case& c : cases) {
    // Unbinding first keeps a code from an earlier case from passing as stored; a refused code
    // then leaves -1.
    window->invoke_pad_code_changed(c.control, -1);
    window->invoke_pad_code_changed(c.control, c.code);
    EXPECT_EQ(codes()[c.control], c.stored ? c.code : -1) << c.control << " " << c.code;
  }
  // One past the last control and one before the first: neither may make the list grow.
  window->invoke_pad_code_changed(68, -2);
  window->invoke_pad_code_changed(-1, -2);
  EXPECT_EQ(codes().size(), 68u);

  // A reset with the gamepad source restores the game controller's half only.
  window->invoke_pad_code_changed(0, -1);
  // Index 20 is button-1, the first raw input. With both halves unbound at their first entry, the
  // reset shows which half it restored.
  window->invoke_pad_code_changed(20, -1);
  window->set_joystick_source_index(1);
  window->invoke_pad_reset();
  EXPECT_EQ(codes()[0], Row(*window, "fire-guns"));
  EXPECT_EQ(codes()[20], -1);
  // With the joystick source the raw half.
  window->invoke_pad_code_changed(0, -1);
  window->set_joystick_source_index(3);
  window->invoke_pad_reset();
  EXPECT_EQ(codes()[0], -1);
  EXPECT_EQ(codes()[20], Row(*window, "fire-guns"));
  // Automatic with a raw joystick shown: the raw half too.
  window->invoke_pad_code_changed(20, -1);
  window->set_joystick_source_index(0);
  // With the automatic source the device decides, and this one is connected with a single axis and
  // not marked as mapped.
  ShowRawJoystick(*window, {AxisKind::x_axis});
  window->invoke_pad_reset();
  EXPECT_EQ(codes()[20], Row(*window, "fire-guns"));
  EXPECT_EQ(codes()[0], -1);
}

}  // namespace
