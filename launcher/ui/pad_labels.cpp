// The controller pages' labels: the fixed tables of the diagram controls and the pad codes, the
// texts of the binding codes and of the game's own joystick layouts, and the chooser's help.
#include "launcher/ui/pad_labels.h"

#include <QString>

#include <algorithm>
#include <array>

namespace zv1_launcher {
namespace {

// Turns the controls of the pad diagram and the codes of pad inputs into translated labels,
// titles, glyph names and help. Under a custom pad a control goes through control_code to its pad
// code, then through the list of assigned bindings to code_label; otherwise a fixed layout chosen
// by the joystick mode answers. Raw joysticks enter from the other side, with a pad code that
// code_control maps back to a control. The functions keep no state: results depend on the
// arguments alone, and an empty string stands for nothing to show.
constexpr std::array<int32_t, 22> kControlCodes = {6,  4,  -1, 10, 12, 13, 14, 15, 7,  5,  3,
                                                   2,  1,  0,  -1, 11, 8,  9,  16, 17, 18, 19};
// The inverse of kControlCodes: control 0 has code 6, and code 6 leads back to control 0. Controls
// 2 and 14, the whole sticks, have no code and so don't occur here. A change to one table must be
// mirrored in the other.
constexpr std::array<int32_t, 20> kCodeControls = {13, 12, 11, 10, 1, 9, 0,  8,  16, 17,
                                                   3,  15, 4,  5,  6, 7, 18, 19, 20, 21};
// The position is the pad code, in the same order that control_title and control_glyph number
// their cases.
constexpr std::array<const char*, 20> kControllerCodeNames = {
    "a",           "b",          "x",          "y",           "left-shoulder",
    "right-shoulder", "left-trigger", "right-trigger", "back",  "start",
    "left-stick-click", "right-stick-click", "dpad-up", "dpad-down", "dpad-left",
    "dpad-right",  "left-stick-x", "left-stick-y", "right-stick-x", "right-stick-y"};
// Up, down, left, right is the order of the four codes of a hat and also of the D-pad codes 12 to
// 15, so one offset serves both kinds.
constexpr std::array<const char*, 4> kHatDirections = {"up", "down", "left", "right"};
constexpr std::array<const char*, 4> kDirectionGlyphs = {"UP.svg", "DOWN.svg", "DPAD_LEFT.svg",
                                                         "DPAD_RIGHT.svg"};

std::string T(UiLanguage language, const char* english) { return TranslateText(language, english); }

// Full Unicode lower-casing of a translated text.
std::string Lower(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
}

// Gives the fallback for a negative index or one past the end, so lists that are short or still
// empty need no check by the caller.
template <typename T>
T EntryOr(const std::vector<T>& list, int32_t i, T fallback) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : fallback;
}

// The column of the fixed layouts: the Steam modes and the remake's Custom mode use the
// four-axis one.
int32_t LayoutColumn(const PadLabelInputs& inputs) {
  // Mode indexes above 2 share column 2, so 4 becomes 2, and a negative index becomes 0.
  return std::clamp(inputs.joystick_mode_index, int32_t{0}, int32_t{2});
}

bool AxesAreOneOf(const PadLabelInputs& inputs, std::initializer_list<int32_t> layouts) {
  return std::find(layouts.begin(), layouts.end(), inputs.joystick_axes_index) != layouts.end();
}

// Names what the right stick does in each four-axis layout, sideways movement first.
// raw_axis_fixed_label spells out the same layouts axis by axis and has to agree: layout 3 reads
// "roll, throttle position" here, and there axis 2 gives roll and axis 3 throttle position.
std::string RightStickText(UiLanguage language, int32_t axes) {
  constexpr std::array<const char*, 7> kTexts = {
      "roll, speed", "yaw, speed", "yaw, throttle position", "roll, throttle position",
      "throttle position", "yaw", "roll"};
  return axes >= 0 && axes < 7 ? T(language, kTexts[static_cast<size_t>(axes)]) : std::string();
}

// What a control does under the game's own layouts, by the column m.
std::string FixedBinding(UiLanguage language, const PadLabelInputs& inputs, int32_t control) {
  const int32_t m = LayoutColumn(inputs);
  // Picks the first text for column 0 and the second for columns 1 and 2.
  const auto either = [&](const char* original, const char* zvrk) {
    return T(language, m == 0 ? original : zvrk);
  };
  switch (control) {
    case 0: case 12: return either("hold to roll and change speed", "fire missile");
    case 1: return m == 0 ? "" : T(language, "cycle guns");
    case 2:
      // Layouts 1, 2 and 5 put yaw on the right stick, so the left stick rolls instead of yawing.
      return T(language, m == 2 && AxesAreOneOf(inputs, {1, 2, 5}) ? "roll and pitch"
                                                                    : "pitch and yaw");
    case 3: return m == 0 ? "" : T(language, "navigation display");
    case 4: return m == 0 ? "" : T(language, "full speed");
    case 5: return m == 0 ? "" : T(language, "stop");
    case 6: return m == 0 ? "" : T(language, "communications");
    case 7: return m == 0 ? "" : T(language, "lock target");
    case 8: case 13: return T(language, "fire guns");
    case 9: return m == 0 ? "" : T(language, "cycle missiles");
    case 10:
      if (m == 0) return "";
      // Column 1 keeps the hold-to-roll function on this control; column 0 has it on controls 0
      // and 12.
      return T(language, m == 1 ? "hold to roll and change speed" : "cycle targets");
    case 11: return m == 0 ? "" : T(language, "afterburner");
    // The right stick has a function only in column 2. The single stick axes, controls 18 to 21,
    // get no text from this switch.
    case 14: return m == 2 ? RightStickText(language, inputs.joystick_axes_index) : "";
    case 15: return m == 0 ? "" : T(language, "autopilot");
    case 16: return T(language, "cycle views");
    case 17: return T(language, "pause");
    default: return "";
  }
}

}  // namespace

// Builds the untranslated name of a pad code. The range tests run upwards, so each needs only its
// upper bound, and codes outside the known range give an empty name.
std::string pad_code_name(int32_t pad) {
  if (pad < 0 || pad >= kPadCodeTotal) return "";
  if (pad < kPadFirstButton) return kControllerCodeNames[static_cast<size_t>(pad)];
  if (pad < kPadFirstHat) return "button-" + std::to_string(pad - kPadFirstButton + 1);
  if (pad < kPadFirstAxis) {
    // Each hat takes four codes in a row: an offset of 5 gives hat 5 / 4 + 1 = 2 and direction 5 %
    // 4 = 1, so "hat-2-down".
    const int32_t hat = (pad - kPadFirstHat) / 4 + 1;
    return "hat-" + std::to_string(hat) + "-" + kHatDirections[static_cast<size_t>((pad - kPadFirstHat) % 4)];
  }
  return "axis-" + std::to_string(pad - kPadFirstAxis + 1);
}

// Returns -1 for numbers outside the table as well as for the whole sticks, so callers test for a
// negative result once.
int32_t control_code(int32_t control) {
  return control >= 0 && control < 22 ? kControlCodes[static_cast<size_t>(control)] : -1;
}

// Unknown codes have no control: an earlier table gave them the right stick's up-and-down axis.
int32_t code_control(int32_t pad) {
  return pad >= 0 && pad < 20 ? kCodeControls[static_cast<size_t>(pad)] : -1;
}

// Axis codes come in pairs, the even one plain and the odd one below it reversed; this returns the
// plain one. For -11 the remainder is 1, giving -10; for -12 it is 0 and the code stays.
int32_t axis_base(int32_t code) {
  int32_t r = (-10 - code) % 2;
  // The remainder takes the sign of the dividend in C++, so it can be -1 for codes above -10.
  if (r < 0) r += 2;
  return code + r;
}

// The bound is needed because codes above -10 are not axis codes, yet odd ones among them would
// also differ from their axis_base.
bool code_reversed(int32_t code) { return code <= -10 && code != axis_base(code); }

std::string axis_choice_label(UiLanguage language, int32_t code, bool half) {
  // With half set, each code of a pair names its own direction: -13 gives index 3, "Yaw left".
  // Codes -18 and -19 have no halves and fall through to the throttle text.
  if (half && code <= -10 && code >= -17) {
    constexpr std::array<const char*, 8> kHalves = {"Pitch down", "Pitch up",  "Yaw right",
                                                    "Yaw left",   "Roll right", "Roll left",
                                                    "Speed up",   "Slow down"};
    return T(language, kHalves[static_cast<size_t>(-10 - code)]);
  }
  // The thresholds descend two at a time, so both codes of a pair share a name: -12 and -13 are
  // the first to pass > -14. The order of these tests matters. Codes above -10 would also come out
  // as "Pitch", so callers sort those out first.
  if (code > -12) return T(language, "Pitch");
  if (code > -14) return T(language, "Yaw");
  if (code > -16) return T(language, "Roll");
  if (code > -18) return T(language, "Speed");
  return T(language, "Throttle position");
}

std::string code_label(UiLanguage language, const PadLabelInputs& inputs, int32_t code,
                       int32_t pad) {
  if (code == kBindingCycleViews) return T(language, "cycle views");
  if (code == kBindingRollAndSpeed) return T(language, "hold to roll and change speed");
  // Past the two named codes, only -10 to -19 are valid negative codes.
  if (code < 0 && (code < -19 || code > -10)) return "";
  // Must come before the test for reversed codes. Code -17 on pad 6 reads "slow down (analog)",
  // not "speed, reversed".
  if (code < 0 && (pad == 6 || pad == 7)) {
    // A trigger pulls one way only: a reversed code names its own direction.
    return FillText(T(language, "{} (analog)"), Lower(axis_choice_label(language, code, true)));
  }
  if (code < 0 && code_reversed(code)) {
    return FillText(T(language, "{}, reversed"), Lower(axis_choice_label(language, code, false)));
  }
  if (code < 0) return Lower(axis_choice_label(language, code, false));
  // Codes from 0 up are positions in row_captions; one past its end gives an empty label.
  return Lower(EntryOr(inputs.row_captions, code, std::string()));
}

std::string zv1_binding(UiLanguage language, const PadLabelInputs& inputs, int32_t control) {
  if (!inputs.custom_pad) return FixedBinding(language, inputs, control);
  // The whole sticks carry no binding of their own; each axis is its own row.
  const int32_t pad = control_code(control);
  if (pad < 0) return "";
  // A pad without an entry in pad_codes is treated as having binding code 0.
  return code_label(language, inputs, EntryOr(inputs.pad_codes, pad, 0), pad);
}

std::string nrv_binding(UiLanguage language, const PadLabelInputs& inputs, int32_t control) {
  // These cases are decided before zv1_binding looks at custom_pad, so they hold for custom pads
  // too: the left stick click and D-pad up, down and right stay blank, and D-pad left has a text
  // of its own outside column 0.
  switch (control) {
    case 3: case 4: case 5: case 7: return "";
    case 6: return LayoutColumn(inputs) == 0 ? "" : T(language, "in-flight computer");
    default: return zv1_binding(language, inputs, control);
  }
}

std::string pad_binding(UiLanguage language, const PadLabelInputs& inputs, int32_t control) {
  return inputs.controls_game == 1 ? nrv_binding(language, inputs, control)
                                   : zv1_binding(language, inputs, control);
}

std::string control_title(UiLanguage language, const PadLabelInputs& inputs, int32_t pad) {
  // The ranges are tested from the top down. The literals 59, 56 and 19 in this function fit first
  // codes of 60 for axes, 52 for hats and 20 for buttons, and must move with those constants. Axis
  // code 62 then reads "Axis 3".
  if (pad >= kPadFirstAxis) {
    std::string title = FillText(T(language, "Axis {}"), std::to_string(pad - 59));
    const std::string kind =
        axis_kind_name(language, EntryOr(inputs.pad_axis_kinds, pad - kPadFirstAxis, 0));
    // An unknown kind, or an axis without an entry, leaves the title at the bare number.
    if (!kind.empty()) title += " \u00B7 " + kind;
    return title;
  }
  // The four directions of a hat share one title, as do those of the D-pad; control_glyph tells
  // them apart.
  if (pad >= kPadFirstHat) return FillText(T(language, "Hat {}"), pad < 56 ? "1" : "2");
  if (pad >= kPadFirstButton) return FillText(T(language, "Button {}"), std::to_string(pad - 19));
  const std::string left = T(language, "Left stick");
  const std::string right = T(language, "Right stick");
  switch (pad) {
    case 10: return left + ", " + T(language, "click");
    case 11: return right + ", " + T(language, "click");
    case 12: case 13: case 14: case 15: return T(language, "D-pad");
    case 16: return left + ", " + T(language, "left and right");
    case 17: return left + ", " + T(language, "up and down");
    case 18: return right + ", " + T(language, "left and right");
    case 19: return right + ", " + T(language, "up and down");
    case 0: return "A";
    case 1: return "B";
    case 2: return "X";
    case 3: return "Y";
    case 4: return inputs.steam_deck ? "L1" : "LB";
    case 5: return inputs.steam_deck ? "R1" : "RB";
    case 6: return inputs.steam_deck ? "L2" : "LT";
    case 7: return inputs.steam_deck ? "R2" : "RT";
    case 8: return inputs.steam_deck ? T(language, "View") : "Back";
    default: return inputs.steam_deck ? T(language, "Menu") : "Start";
  }
}

std::string control_glyph(int32_t pad) {
  // Axes have to be caught here, because the hat test further down has no upper bound and would
  // give them a direction glyph.
  if (pad == 10 || pad == 11 || (pad >= 16 && pad <= 19) || pad >= kPadFirstAxis) return "STICK.svg";
  // Plain buttons have no glyph; their number is in the title.
  if (pad >= kPadFirstButton && pad < kPadFirstHat) return "";
  if (pad >= kPadFirstHat) return kDirectionGlyphs[static_cast<size_t>((pad - kPadFirstHat) % 4)];
  if (pad >= 12 && pad <= 15) return kDirectionGlyphs[static_cast<size_t>(pad - 12)];
  constexpr std::array<const char*, 9> kButtonGlyphs = {"A.svg",  "B.svg",  "X.svg",
                                                        "Y.svg",  "LB.svg", "RB.svg",
                                                        "lt.svg", "rt.svg", "BACK.svg"};
  if (pad >= 0 && pad <= 8) return kButtonGlyphs[static_cast<size_t>(pad)];
  return "START.svg";
}

std::string axis_kind_name(UiLanguage language, int32_t kind) {
  constexpr std::array<const char*, 13> kKinds = {
      "X axis", "Y axis", "Z axis", "X rotation", "Y rotation", "Z rotation", "Slider",
      "Dial",   "Wheel",  "Rudder", "Throttle",   "Accelerator", "Brake"};
  // Kinds count from 1, so 0, the fallback for a missing entry, gives no name.
  return kind >= 1 && kind <= 13 ? T(language, kKinds[static_cast<size_t>(kind - 1)]) : "";
}

bool axis_horizontal(int32_t pad) {
  if (pad < kPadFirstAxis) return pad == 16 || pad == 18;
  // Raw axes are taken as pairs, sideways first: axes 1 and 3 count as horizontal, 2 and 4 as
  // vertical.
  return (pad - kPadFirstAxis) % 2 == 0;
}

std::string stick_help(UiLanguage language, int32_t code, bool horizontal) {
  const auto pick = [&](const char* up_and_down, const char* left_and_right) {
    return T(language, horizontal ? left_and_right : up_and_down);
  };
  // Expects the plain code of a pair. A reversed code such as -11 would land in the default case
  // and get the throttle text, so choice_help passes axis_base(code).
  switch (code) {
    case -10:
      return pick("Up dives and down climbs, as with the original joystick.",
                  "Right dives and left climbs.");
    case -12:
      return pick("Up turns right and down turns left.", "Right turns right and left turns left.");
    case -14:
      return pick("Up rolls right and down rolls left.", "Right rolls right and left rolls left.");
    case -16:
      return pick("Up speeds up and down slows down, faster the further it goes.",
                  "Right speeds up and left slows down, faster the further it goes.");
    default:
      return pick("Sets the speed like a throttle lever: fully up is full speed and fully down stops.",
                  "Sets the speed like a throttle lever: fully right is full speed and fully left "
                  "stops.");
  }
}

std::string choice_help(UiLanguage language, int32_t code, int32_t pad,
                        std::string_view action_behaviour, std::string_view keys_text) {
  if (code == kBindingNone) return T(language, "The input does nothing in flight.");
  if (code == kBindingCycleViews) {
    return T(language, "Steps through the front, left, right, rear and chase views.");
  }
  if (code == kBindingRollAndSpeed) {
    return T(language,
             "While held, what yaws rolls instead and what pitches changes speed, as the "
             "original joystick's second button does.");
  }
  // Starts with a space so that it can be appended directly to a finished sentence.
  const std::string reversed =
      code_reversed(code) ? " " + T(language, "Reversed: the other way round.") : "";
  if (code < 0 && (pad == 6 || pad == 7)) {
    // Up to -17 the half's name already tells the direction, so the reversed sentence is left out:
    // -11 on a trigger starts with "Pitch up". The throttle codes -18 and -19 have no such names
    // and need it.
    if (code > -18) {
      return FillText(T(language, "{}, faster the further the trigger is pressed."),
                      axis_choice_label(language, code, true));
    }
    return T(language,
             "Sets the speed like a throttle lever: fully pressed is full speed and released "
             "stops.") +
           reversed;
  }
  if (code < 0) return stick_help(language, axis_base(code), axis_horizontal(pad)) + reversed;
  // For a code from 0 up, the caller supplies both the action's description and its keys; they
  // must belong to this same code.
  return std::string(action_behaviour) + " " +
         FillText(T(language, "Keyboard and mouse: {}."), keys_text);
}

// Takes the axis counted from 0: 0 and 1 have a text in each column, 2 and 3 only in column 2,
// further ones none.
std::string raw_axis_fixed_label(UiLanguage language, const PadLabelInputs& inputs, int32_t axis) {
  const bool four_axes = LayoutColumn(inputs) == 2;
  switch (axis) {
    case 0:
      return T(language, four_axes && AxesAreOneOf(inputs, {1, 2, 5}) ? "roll" : "yaw");
    case 1:
      return Lower(T(language, "Pitch"));
    case 2:
      if (!four_axes) return "";
      if (AxesAreOneOf(inputs, {0, 3, 6})) return T(language, "roll");
      // Layouts 0, 3 and 6 are gone by now, which leaves yaw for 1, 2 and 5.
      return T(language, inputs.joystick_axes_index == 4 ? "throttle position" : "yaw");
    case 3:
      if (!four_axes) return "";
      if (AxesAreOneOf(inputs, {0, 1})) return Lower(T(language, "Speed"));
      if (AxesAreOneOf(inputs, {2, 3})) return T(language, "throttle position");
      // Layouts 4 to 6 give the fourth axis no function.
      return "";
    default:
      return "";
  }
}

std::string raw_fixed_label(UiLanguage language, const PadLabelInputs& inputs, int32_t pad) {
  if (pad >= kPadFirstAxis) return raw_axis_fixed_label(language, inputs, pad - kPadFirstAxis);
  // Codes from the second hat on have no fixed function.
  if (pad >= 56) return "";
  if (pad >= kPadFirstHat) {
    // Hat 1 stands for the D-pad.
    const int32_t control = code_control(pad - 40);
    return inputs.controls_game == 1 ? nrv_binding(language, inputs, control)
                                     : zv1_binding(language, inputs, control);
  }
  // Buttons count from 1, so code 20 is button 1 and ends up as code_control(0), control 13, "fire
  // guns".
  const int32_t button = pad - 19;
  const int32_t m = LayoutColumn(inputs);
  if (button >= 17) return "";
  // Buttons 7 and 8 are handled apart because code_control(button - 1) would make them the
  // triggers. They repeat the functions of the left and right stick clicks instead.
  if (button == 7) {
    return m != 0 && inputs.controls_game != 1 ? T(language, "navigation display") : "";
  }
  if (button == 8) return m != 0 ? T(language, "autopilot") : "";
  // Buttons 1-6 act as A, B, X, Y and the shoulders, 9-12 as Back, Start and the stick clicks,
  // 13-16 as the D-pad.
  return pad_binding(language, inputs, code_control(button - 1));
}

std::string raw_label(UiLanguage language, const PadLabelInputs& inputs, int32_t pad) {
  if (!inputs.custom_pad) return raw_fixed_label(language, inputs, pad);
  // A custom binding is found by the pad code itself, without the detour through a diagram
  // control, so raw buttons, hats and axes need their own entries in pad_codes.
  return code_label(language, inputs, EntryOr(inputs.pad_codes, pad, 0), pad);
}

}  // namespace zv1_launcher
