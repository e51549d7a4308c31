// The words and pictures of the controller pages: pad codes and diagram controls, the binding
// codes of the pad binding text, the fixed texts of the game's joystick layouts, the controls'
// titles and glyphs, and the binding chooser's help lines. Every input is an argument, so that
// a markup binding calling one follows all of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/ui/ui_texts.h"

namespace zv1_launcher {

// Pad codes, in the order of the pad binding text: 0..19 a game controller's controls (16..19
// its stick axes), then a joystick's 32 buttons, two hats of four directions and eight axes.
constexpr int32_t kPadCodeTotal = 68;
constexpr int32_t kPadFirstButton = 20;
constexpr int32_t kPadFirstHat = 52;
constexpr int32_t kPadFirstAxis = 60;
// The name of a pad code in the pad binding text ("a", "left-stick-x", "hat-2-up", "axis-8");
// empty outside 0..67.
std::string pad_code_name(int32_t pad);

// The diagram control (PadControl 0..21) to its pad code; -1 for the two whole sticks and any
// value outside 0..21.
int32_t control_code(int32_t control);
// The pad code 0..19 to its diagram control; -1 (no control) for every other value.
int32_t code_control(int32_t pad);

// Binding codes: -1 none, -2 cycle views, -3 hold to roll and change speed, -10 - 2k and
// -11 - 2k axis function k (pitch, yaw, roll, speed, throttle position) plain and reversed, 0 or
// more a row of the first game's key table.
constexpr int32_t kBindingNone = -1;
constexpr int32_t kBindingCycleViews = -2;
constexpr int32_t kBindingRollAndSpeed = -3;
bool code_reversed(int32_t code);
int32_t axis_base(int32_t code);
// The capitalised name of the axis function of code, or with half the direction it stands for
// on a trigger.
std::string axis_choice_label(UiLanguage language, int32_t code, bool half);

// What the controller pages read of the controls view.
struct PadLabelInputs {
  int32_t controls_game = 0;        // 1 the remake's data
  int32_t joystick_mode_index = 0;  // 0 Original .. 3 Custom, 4 Steam Deck, 5 Steam Controller
  int32_t joystick_axes_index = 0;  // the axis layout 0..6
  bool custom_pad = false;          // the Custom mode of the first game
  bool steam_deck = false;          // the Steam Deck's button names
  std::vector<int32_t> pad_codes;   // binding code by pad code; missing entries read 0
  std::vector<int32_t> pad_axis_kinds;  // kind of each raw axis; missing entries read 0
  std::vector<std::string> row_captions;  // captions of the first game's key table's rows
};

// The lower-case text of a binding code on the control with pad code pad (pad may be -1). Codes
// of 0 or more name a row of the first game's table, whichever game is shown.
std::string code_label(UiLanguage language, const PadLabelInputs& inputs, int32_t code,
                       int32_t pad);
// What a diagram control does, for the first game, for the remake, and for the game shown.
std::string zv1_binding(UiLanguage language, const PadLabelInputs& inputs, int32_t control);
std::string nrv_binding(UiLanguage language, const PadLabelInputs& inputs, int32_t control);
std::string pad_binding(UiLanguage language, const PadLabelInputs& inputs, int32_t control);

// The title of a pad code's control ("A", "Left stick, click", "Axis 3 · Throttle").
std::string control_title(UiLanguage language, const PadLabelInputs& inputs, int32_t pad);
// The file name of a pad code's glyph ("A.svg", "STICK.svg"); empty for the raw buttons.
std::string control_glyph(int32_t pad);
// The name of an axis kind 1..13; empty for any other value.
std::string axis_kind_name(UiLanguage language, int32_t kind);

// The binding chooser's help line of a choice code for the control pad. For a game action (code
// 0 or more) the caller gives the row's note on how it behaves and the text of its current keys.
std::string choice_help(UiLanguage language, int32_t code, int32_t pad,
                        std::string_view action_behaviour, std::string_view keys_text);
// The help of a plain axis function on an up-and-down or a left-and-right stick axis.
std::string stick_help(UiLanguage language, int32_t code, bool horizontal);
bool axis_horizontal(int32_t pad);

// A raw joystick input's text: its own binding in the Custom mode, else its fixed meaning.
std::string raw_label(UiLanguage language, const PadLabelInputs& inputs, int32_t pad);
std::string raw_fixed_label(UiLanguage language, const PadLabelInputs& inputs, int32_t pad);
// The fixed meaning of raw axis axis + 1 (axis 0..7).
std::string raw_axis_fixed_label(UiLanguage language, const PadLabelInputs& inputs, int32_t axis);

}  // namespace zv1_launcher
