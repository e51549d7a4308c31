// The controller pages' labels: the diagram controls and pad codes, the binding codes' texts,
// the game's fixed joystick layouts for each game, mode and axis layout, the controls' titles
// and glyphs, the chooser's help lines and the raw joystick inputs' texts, in the three
// languages. Every expected text is written out as the player reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/ui/pad_labels.h"
#include "launcher/ui/ui_text_table.h"

namespace {

using namespace zv1_launcher;

constexpr UiLanguage kEn = UiLanguage::English;
constexpr UiLanguage kEs = UiLanguage::Spanish;
constexpr UiLanguage kFr = UiLanguage::French;

// Game 0 is the first game and 1 the remake. Codes and captions stay empty, since the fixed
// layouts take their texts from the mode and axis layout.
PadLabelInputs Fixed(int game, int mode, int axes) {
  PadLabelInputs in;
  in.controls_game = game;
  in.joystick_mode_index = mode;
  in.joystick_axes_index = axes;
  // Mode 3 is Custom in the first game only; in the remake the same index keeps a fixed layout, so
  // the flag must stay off there.
  in.custom_pad = mode == 3 && game == 0;
  return in;
}

// The Custom mode with the given codes (every other pad code unbound) over a table whose first
// row is a heading and whose later rows are actions.
PadLabelInputs Custom(std::vector<std::pair<int, int>> codes) {
  PadLabelInputs in = Fixed(0, 3, 0);
  // Unbound has to be filled in explicitly, because code 0 is a real value: it points at row 0 of
  // the table.
  in.pad_codes.assign(kPadCodeTotal, kBindingNone);
  for (const auto& [pad, code] : codes) in.pad_codes[static_cast<size_t>(pad)] = code;
  // The position is the binding code, so 2 means "Fire guns". The last caption begins with an
  // accented capital, to test lower-casing beyond ASCII.
  in.row_captions = {"", "Pitch down", "Fire guns", "\u00C9cran des d\u00E9g\u00E2ts"};
  return in;
}

TEST(PadLabels, DiagramControlsAndPadCodes) {
  // Indexed by diagram control, giving the pad code. Controls 2 and 14 are the whole sticks; each
  // stands for two axes, so neither has a single pad code.
  const int to_code[22] = {6, 4, -1, 10, 12, 13, 14, 15, 7, 5, 3, 2, 1, 0, -1, 11, 8, 9, 16, 17, 18, 19};
  for (int control = 0; control < 22; ++control)
    EXPECT_EQ(control_code(control), to_code[control]) << "control " << control;
  for (const int outside : {-1, 22, 100}) EXPECT_EQ(control_code(outside), -1) << outside;
  // The inverse as the table of pad codes 0-19 gives it.
  const int to_control[20] = {13, 12, 11, 10, 1, 9, 0, 8, 16, 17, 3, 15, 4, 5, 6, 7, 18, 19, 20, 21};
  for (int pad = 0; pad < 20; ++pad)
    EXPECT_EQ(code_control(pad), to_control[pad]) << "pad " << pad;
  // A code without a control has none, not the right stick's up-and-down axis.
  for (const int unknown : {-1, -20, 20, 52, 67, 68})
    EXPECT_EQ(code_control(unknown), -1) << unknown;

  // Takes the ends of each range: buttons 20-51, hats 52-59 with four directions each, axes 60-67.
  // Code 55 is 52 + 3, the fourth direction of hat 1. A code outside 0-67 has an empty name.
  const std::pair<int, const char*> names[] = {
      {0, "a"}, {3, "y"}, {4, "left-shoulder"}, {7, "right-trigger"}, {8, "back"},
      {11, "right-stick-click"}, {15, "dpad-right"}, {16, "left-stick-x"},
      {19, "right-stick-y"}, {20, "button-1"}, {51, "button-32"}, {52, "hat-1-up"},
      {55, "hat-1-right"}, {56, "hat-2-up"}, {58, "hat-2-left"}, {59, "hat-2-right"},
      {60, "axis-1"}, {67, "axis-8"}, {68, ""}, {-1, ""}};
  for (const auto& [pad, name] : names) EXPECT_EQ(pad_code_name(pad), name) << pad;
}

TEST(PadLabels, AxisFunctionCodes) {
  struct Case {
    int code;
    bool reversed;
    int base;
  };
  // Within the axis functions the odd code is the reversed one and its base is the even code above
  // it: -13 is -12 reversed. Odd codes above -10, such as -9, -1 and 7, are not reversed. Code -21
  // shows that the rule has no lower end.
  const Case cases[] = {{-10, false, -10}, {-11, true, -10}, {-12, false, -12}, {-13, true, -12},
                        {-18, false, -18}, {-19, true, -18}, {-21, true, -20}, {-20, false, -20},
                        {-9, false, -8},   {-3, false, -2},  {-1, false, -0},  {0, false, 0},
                        {7, false, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(code_reversed(c.code), c.reversed) << c.code;
    // The base has a meaning for axis functions only, so the base values in the rows above -10 are
    // not compared.
    if (c.code <= -10) {
      EXPECT_EQ(axis_base(c.code), c.base) << c.code;
    }
  }
  struct Label {
    int code;
    bool half;
    UiLanguage language;
    const char* text;
  };
  // A half axis, such as a trigger, moves one way only, so its label names a direction: -10 is
  // "Pitch down" and -11 "Pitch up". A full axis names just the function, the same for both codes.
  // The throttle is a position, so it reads the same in all four forms.
  const Label labels[] = {
      {-10, true, kEn, "Pitch down"}, {-11, true, kEn, "Pitch up"}, {-12, true, kEn, "Yaw right"},
      {-13, true, kEn, "Yaw left"},   {-14, true, kEn, "Roll right"}, {-15, true, kEn, "Roll left"},
      {-16, true, kEn, "Speed up"},   {-17, true, kEn, "Slow down"},
      {-18, true, kEn, "Throttle position"}, {-19, true, kEn, "Throttle position"},
      {-10, false, kEn, "Pitch"}, {-11, false, kEn, "Pitch"}, {-13, false, kEn, "Yaw"},
      {-14, false, kEn, "Roll"},  {-17, false, kEn, "Speed"}, {-18, false, kEn, "Throttle position"},
      {-11, true, kFr, "Cabrer"}, {-16, false, kEs, "Velocidad"}, {-19, false, kFr, "Position des gaz"}};
  for (const Label& l : labels)
    EXPECT_EQ(axis_choice_label(l.language, l.code, l.half), l.text) << l.code << " " << l.half;
}

TEST(PadLabels, BindingCodeTexts) {
  // The codes under test are passed in directly; these inputs are there for the row captions.
  const PadLabelInputs in = Custom({});
  struct Case {
    int code;
    int pad;
    UiLanguage language;
    const char* text;
  };
  // The control changes the wording of the same code: -15 is "roll, reversed" on a button but
  // "roll left (analog)" on a trigger (6 or 7). Codes in the gaps between the ranges (-4, -9, -20)
  // and a row past the four captions give an empty text.
  const Case cases[] = {
      {-1, 0, kEn, ""},
      {-2, 0, kEn, "cycle views"},
      {-3, -1, kEn, "hold to roll and change speed"},
      {-4, 0, kEn, ""}, {-9, 0, kEn, ""}, {-20, 0, kEn, ""},
      {-14, 16, kEn, "roll"},
      {-15, 0, kEn, "roll, reversed"},
      {-15, 6, kEn, "roll left (analog)"},
      {-11, 6, kEn, "pitch up (analog)"},
      {-19, 7, kEn, "throttle position (analog)"},
      {-18, 19, kEn, "throttle position"},
      {-13, 60, kEs, "gui\u00F1ada, invertido"},
      {-13, 60, kFr, "lacet, invers\u00E9"},
      {-10, 7, kFr, "piquer (analogique)"},
      {-2, 0, kEs, "cambiar de vista"},
      // Rows of the first game's table, lower-cased by full Unicode rules.
      {0, 0, kEn, ""},
      {1, 0, kEn, "pitch down"},
      {3, 5, kEn, "\u00E9cran des d\u00E9g\u00E2ts"},
      {4, 0, kEn, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(code_label(c.language, in, c.code, c.pad), c.text) << c.code << " on " << c.pad;
}

// The fixed texts of the first game's layouts: the columns Original, ZVRK two axes and ZVRK four
// axes (with the twin-stick roll layout).
TEST(PadLabels, FixedLayoutsOfTheFirstGame) {
  // The three texts belong to joystick modes 0, 1 and 2.
  struct Row {
    int control;
    const char* m0;
    const char* m1;
    const char* m2;
  };
  // Controls 18 to 21 are the single stick axes. They stay empty here because the fixed layouts
  // describe each stick as a whole, under controls 2 and 14. The values -1 and 22 lie just outside
  // the diagram.
  const Row rows[] = {
      {0, "hold to roll and change speed", "fire missile", "fire missile"},
      {1, "", "cycle guns", "cycle guns"},
      {2, "pitch and yaw", "pitch and yaw", "pitch and yaw"},
      {3, "", "navigation display", "navigation display"},
      {4, "", "full speed", "full speed"},
      {5, "", "stop", "stop"},
      {6, "", "communications", "communications"},
      {7, "", "lock target", "lock target"},
      {8, "fire guns", "fire guns", "fire guns"},
      {9, "", "cycle missiles", "cycle missiles"},
      {10, "", "hold to roll and change speed", "cycle targets"},
      {11, "", "afterburner", "afterburner"},
      {12, "hold to roll and change speed", "fire missile", "fire missile"},
      {13, "fire guns", "fire guns", "fire guns"},
      {14, "", "", "roll, speed"},
      {15, "", "autopilot", "autopilot"},
      {16, "cycle views", "cycle views", "cycle views"},
      {17, "pause", "pause", "pause"},
      {18, "", "", ""}, {19, "", "", ""}, {20, "", "", ""}, {21, "", "", ""},
      {-1, "", "", ""}, {22, "", "", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(zv1_binding(kEn, Fixed(0, 0, 0), row.control), row.m0) << row.control;
    EXPECT_EQ(zv1_binding(kEn, Fixed(0, 1, 0), row.control), row.m1) << row.control;
    EXPECT_EQ(zv1_binding(kEn, Fixed(0, 2, 0), row.control), row.m2) << row.control;
    // The Steam modes use the four-axis column.
    EXPECT_EQ(zv1_binding(kEn, Fixed(0, 4, 0), row.control), row.m2) << row.control;
    // Mode 3 is left out of this loop, since in the first game it reads the player's own codes and
    // not a column.
    EXPECT_EQ(zv1_binding(kEn, Fixed(0, 5, 0), row.control), row.m2) << row.control;
  }
  // The sticks by axis layout.
  const char* left[7] = {"pitch and yaw", "roll and pitch", "roll and pitch", "pitch and yaw",
                         "pitch and yaw", "roll and pitch", "pitch and yaw"};
  // The right stick lists its left-and-right function, then its up-and-down one. Where a layout
  // leaves one of them out, the comma goes too: layout 4 reads just "throttle position" and layout
  // 5 just "yaw".
  const char* right[7] = {"roll, speed", "yaw, speed", "yaw, throttle position",
                          "roll, throttle position", "throttle position", "yaw", "roll"};
  for (int axes = 0; axes < 7; ++axes) {
    EXPECT_EQ(zv1_binding(kEn, Fixed(0, 2, axes), 2), left[axes]) << axes;
    EXPECT_EQ(zv1_binding(kEn, Fixed(0, 2, axes), 14), right[axes]) << axes;
    // Modes 0 and 1 use two axes, so the axis layout changes neither stick there: the left one
    // keeps pitch and yaw and the right one stays empty.
    EXPECT_EQ(zv1_binding(kEn, Fixed(0, 0, axes), 2), "pitch and yaw") << axes;
    EXPECT_EQ(zv1_binding(kEn, Fixed(0, 1, axes), 14), "") << axes;
  }
  // Layout 7 is one past the last, and the right stick then has no text.
  EXPECT_EQ(zv1_binding(kEn, Fixed(0, 2, 7), 14), "");
  EXPECT_EQ(zv1_binding(kEs, Fixed(0, 1, 0), 10), "mantener: alabeo y velocidad");
  EXPECT_EQ(zv1_binding(kFr, Fixed(0, 2, 3), 14), "roulis, position des gaz");
}

TEST(PadLabels, FixedLayoutsOfTheRemake) {
  for (int mode = 0; mode < 6; ++mode) {
    // Layout 5 puts roll on the left stick, so control 2 tells the four-axis column ("roll and
    // pitch") from the two-axis ones ("pitch and yaw").
    const PadLabelInputs in = Fixed(1, mode, 5);
    const bool original = mode == 0;
    // These controls have texts in the first game's modes 1 and 2 but none in the remake in any
    // mode.
    for (const int quiet : {3, 4, 5, 7}) EXPECT_EQ(pad_binding(kEn, in, quiet), "") << mode;
    // Direction 6 is "communications" in the first game; the remake puts its computer there,
    // except in mode 0.
    EXPECT_EQ(pad_binding(kEn, in, 6), original ? "" : "in-flight computer") << mode;
    EXPECT_EQ(pad_binding(kEn, in, 13), "fire guns") << mode;
    EXPECT_EQ(pad_binding(kEn, in, 11), original ? "" : "afterburner") << mode;
    // The remake's Custom mode keeps the four-axis layout.
    EXPECT_EQ(pad_binding(kEn, in, 2), mode >= 2 ? "roll and pitch" : "pitch and yaw") << mode;
  }
  // Asks the remake's own table directly, without the choice by game.
  EXPECT_EQ(nrv_binding(kFr, Fixed(1, 1, 0), 6), "ordinateur de bord");
  // The first game's table where the remake's is not shown.
  EXPECT_EQ(pad_binding(kEn, Fixed(0, 1, 0), 4), "full speed");
}

TEST(PadLabels, CustomBindingsOfTheDiagramControls) {
  // The pairs are pad code and binding code, while the cases below use diagram controls, so each
  // goes through the control's pad code: control 0 has pad code 6, bound to -15, and reads "roll
  // left (analog)".
  PadLabelInputs in = Custom({{6, -15}, {0, 2}, {3, -3}, {16, -13}, {17, -10}, {4, -2}});
  // The table's first row has a caption here, so a whole stick that read row 0 would show it.
  in.row_captions[0] = "Flight";
  struct Case {
    int control;
    const char* text;
  };
  // Control 12 has pad code 1, which is not in the list and so unbound. The whole sticks, 2 and
  // 14, have no pad code and stay empty although their single axes 18 and 19 are bound.
  const Case cases[] = {
      {0, "roll left (analog)"}, {13, "fire guns"}, {10, "hold to roll and change speed"},
      {18, "yaw, reversed"},     {19, "pitch"},     {1, "cycle views"},
      {12, ""},                  {2, ""},           {14, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(zv1_binding(kEn, in, c.control), c.text) << c.control;
  // Before the launcher has filled its list every control reads binding code 0, row 0.
  in.pad_codes.clear();
  EXPECT_EQ(zv1_binding(kEn, in, 13), "flight");
  // A whole stick has no pad code to look up, so it stays empty even when the other controls fall
  // back to row 0.
  EXPECT_EQ(zv1_binding(kEn, in, 2), "");
}

TEST(PadLabels, ControlTitles) {
  PadLabelInputs in;
  // One kind per raw axis from axis 1 on: 1 is the X axis, 2 the Y axis and 0 no known kind.
  in.pad_axis_kinds = {1, 2, 0, 0};
  PadLabelInputs deck = in;
  deck.steam_deck = true;
  PadLabelInputs throttle = in;
  // Kind 11, the throttle, sits at index 3, which is axis 4 with pad code 63.
  throttle.pad_axis_kinds = {0, 0, 0, 11};
  struct Case {
    const PadLabelInputs* inputs;
    int pad;
    UiLanguage language;
    const char* title;
  };
  // The kind follows the axis number only when it is known, so axis 4 has none in the first
  // inputs, nor has axis 8, which lies past the end of the list. Hats and the d-pad are titled as
  // a whole, without the direction: 52 and 55 are both "Hat 1". The Steam Deck renames shoulders,
  // triggers, Back and Start. A negative code gives "Start".
  const Case cases[] = {
      {&in, 63, kEn, "Axis 4"},
      {&throttle, 63, kEn, "Axis 4 \u00B7 Throttle"},
      {&throttle, 63, kFr, "Axe 4 \u00B7 Gaz"},
      {&in, 60, kEn, "Axis 1 \u00B7 X axis"},
      {&in, 67, kEs, "Eje 8"},
      {&in, 57, kEn, "Hat 2"}, {&in, 52, kEn, "Hat 1"}, {&in, 55, kEn, "Hat 1"},
      {&in, 20, kEn, "Button 1"}, {&in, 51, kEn, "Button 32"}, {&in, 20, kFr, "Bouton 1"},
      {&in, 10, kEn, "Left stick, click"}, {&in, 11, kEs, "Palanca derecha, pulsar"},
      {&in, 12, kEn, "D-pad"}, {&in, 15, kFr, "Croix directionnelle"},
      {&in, 16, kEn, "Left stick, left and right"}, {&in, 17, kEn, "Left stick, up and down"},
      {&in, 18, kEn, "Right stick, left and right"}, {&in, 19, kFr, "Manche droit, haut et bas"},
      {&in, 0, kFr, "A"}, {&in, 1, kEn, "B"}, {&in, 2, kEn, "X"}, {&in, 3, kEs, "Y"},
      {&in, 4, kEn, "LB"}, {&in, 5, kEn, "RB"}, {&in, 6, kEn, "LT"}, {&in, 7, kEn, "RT"},
      {&deck, 4, kEn, "L1"}, {&deck, 5, kEn, "R1"}, {&deck, 6, kEn, "L2"}, {&deck, 7, kEn, "R2"},
      {&in, 8, kEs, "Back"}, {&deck, 8, kEs, "Vista"}, {&in, 9, kFr, "Start"},
      {&deck, 9, kEn, "Menu"}, {&deck, 9, kEs, "Men\u00FA"}, {&in, -4, kEn, "Start"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(control_title(c.language, *c.inputs, c.pad), c.title) << c.pad;
}

TEST(PadLabels, GlyphsAndAxisKinds) {
  // Hat directions share the d-pad's pictures, while stick clicks, stick axes and raw axes share
  // one stick picture. Raw buttons, 20 to 51, have none and give an empty name. A negative code
  // gives the Start picture, matching its title. The comparison is case-sensitive, so "lt.svg" and
  // "LB.svg" must be spelled just so.
  const std::pair<int, const char*> glyphs[] = {
      {0, "A.svg"}, {1, "B.svg"}, {2, "X.svg"}, {3, "Y.svg"}, {4, "LB.svg"}, {5, "RB.svg"},
      {6, "lt.svg"}, {7, "rt.svg"}, {8, "BACK.svg"}, {9, "START.svg"}, {10, "STICK.svg"},
      {11, "STICK.svg"}, {12, "UP.svg"}, {13, "DOWN.svg"}, {14, "DPAD_LEFT.svg"},
      {15, "DPAD_RIGHT.svg"}, {16, "STICK.svg"}, {19, "STICK.svg"}, {20, ""}, {30, ""},
      {51, ""}, {52, "UP.svg"}, {54, "DPAD_LEFT.svg"}, {55, "DPAD_RIGHT.svg"},
      {57, "DOWN.svg"}, {59, "DPAD_RIGHT.svg"}, {60, "STICK.svg"}, {67, "STICK.svg"},
      {-1, "START.svg"}};
  for (const auto& [pad, glyph] : glyphs) EXPECT_EQ(control_glyph(pad), glyph) << pad;

  // The index is the kind's number; kind 0 has an empty name, which is why a title leaves it out.
  const char* kinds[14] = {"", "X axis", "Y axis", "Z axis", "X rotation", "Y rotation",
                           "Z rotation", "Slider", "Dial", "Wheel", "Rudder", "Throttle",
                           "Accelerator", "Brake"};
  for (int kind = 0; kind < 14; ++kind) EXPECT_EQ(axis_kind_name(kEn, kind), kinds[kind]) << kind;
  // One past the last kind and one before the first give an empty name instead of reading outside
  // the table.
  EXPECT_EQ(axis_kind_name(kEn, 14), "");
  EXPECT_EQ(axis_kind_name(kEn, -1), "");
  EXPECT_EQ(axis_kind_name(kEs, 12), "Pedal del acelerador");
  EXPECT_EQ(axis_kind_name(kFr, 10), "Palonnier");
}

TEST(PadLabels, ChooserHelpLines) {
  // Begins with a blank because it is added after a complete sentence.
  const std::string reversed = " Reversed: the other way round.";
  const std::string throttle_trigger =
      "Sets the speed like a throttle lever: fully pressed is full speed and released stops.";
  struct Case {
    int code;
    int pad;
    UiLanguage language;
    std::string text;
  };
  // The sentence depends on the code and on how the control moves. A trigger has a sentence for
  // each direction, so -15 reads "Roll left" without the reversed note, but the throttle has one
  // sentence and -19 adds the note. Stick and raw axes differ by direction: -16 speaks of right
  // and left on 62, and of up and down on 63.
  const Case cases[] = {
      {-1, 3, kEn, "The input does nothing in flight."},
      {-2, 60, kEn, "Steps through the front, left, right, rear and chase views."},
      {-3, 0, kEn,
       "While held, what yaws rolls instead and what pitches changes speed, as the original "
       "joystick's second button does."},
      {-15, 6, kEn, "Roll left, faster the further the trigger is pressed."},
      {-10, 7, kEn, "Pitch down, faster the further the trigger is pressed."},
      {-18, 6, kEn, throttle_trigger},
      {-19, 7, kEn, throttle_trigger + reversed},
      {-13, 16, kEn, "Right turns right and left turns left." + reversed},
      {-10, 17, kEn, "Up dives and down climbs, as with the original joystick."},
      {-16, 62, kEn, "Right speeds up and left slows down, faster the further it goes."},
      {-16, 63, kEn, "Up speeds up and down slows down, faster the further it goes."},
      {-19, 19, kEn,
       "Sets the speed like a throttle lever: fully up is full speed and fully down stops." +
           reversed},
      {-15, 6, kEs, "Alabeo a la izquierda, m\u00E1s cuanto m\u00E1s pulses el gatillo."},
      {-11, 18, kFr, "Vers la droite, pique ; vers la gauche, cabre. Invers\u00E9 : dans l\u2019autre sens."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(choice_help(c.language, c.code, c.pad, "", ""), c.text) << c.code << " on " << c.pad;
  // A game action: its note, a blank, then its keys; the blank stands even without a note.
  EXPECT_EQ(choice_help(kEn, 21, 0, "Fires while held.", "Space / Ctrl + F"),
            "Fires while held. Keyboard and mouse: Space / Ctrl + F.");
  // With no note the blank that would follow it still opens the text, and a dash in place of keys
  // is passed on as it is.
  EXPECT_EQ(choice_help(kEn, 5, 0, "", "\u2014"), " Keyboard and mouse: \u2014.");
  EXPECT_EQ(choice_help(kFr, 5, 0, "Une fois par appui.", "P"),
            "Une fois par appui. Clavier et souris : P.");
}

TEST(PadLabels, StickHelpAndAxisDirections) {
  struct Case {
    int code;
    const char* up_and_down;
    const char* left_and_right;
  };
  // The last row is not an axis function: any such code falls through to the throttle sentence, so
  // -2 reads like -18.
  const Case cases[] = {
      {-10, "Up dives and down climbs, as with the original joystick.", "Right dives and left climbs."},
      {-12, "Up turns right and down turns left.", "Right turns right and left turns left."},
      {-14, "Up rolls right and down rolls left.", "Right rolls right and left rolls left."},
      {-16, "Up speeds up and down slows down, faster the further it goes.",
       "Right speeds up and left slows down, faster the further it goes."},
      {-18, "Sets the speed like a throttle lever: fully up is full speed and fully down stops.",
       "Sets the speed like a throttle lever: fully right is full speed and fully left stops."},
      {-2, "Sets the speed like a throttle lever: fully up is full speed and fully down stops.",
       "Sets the speed like a throttle lever: fully right is full speed and fully left stops."},
  };
  for (const Case& c : cases) {
    // The last argument is true for an axis that moves left and right, false for up and down.
    EXPECT_EQ(stick_help(kEn, c.code, false), c.up_and_down) << c.code;
    EXPECT_EQ(stick_help(kEn, c.code, true), c.left_and_right) << c.code;
  }
  EXPECT_EQ(stick_help(kEs, -12, true), "A la derecha gira a la derecha, y a la izquierda, a la izquierda.");
  // On the sticks 16 and 18 are horizontal. Raw axes alternate from 60, so axis 1 is horizontal
  // and axis 2 is not. Codes that are not axes give false, even 0.
  const std::pair<int, bool> directions[] = {{16, true}, {18, true}, {17, false}, {19, false},
                                             {0, false}, {59, false}, {60, true}, {61, false},
                                             {62, true}, {66, true}, {67, false}};
  for (const auto& [pad, horizontal] : directions) EXPECT_EQ(axis_horizontal(pad), horizontal) << pad;
}

// Raw buttons 1-16 and hat 1 under the fixed layouts, as the players' table of them reads.
TEST(PadLabels, RawInputsUnderTheFixedLayouts) {
  struct Row {
    int button;  // 1..16
    int hat;     // the hat 1 direction with the same text, or -1
    const char* m0;
    const char* m1;
    const char* m2;
  };
  // Buttons 11 and 12 repeat the texts of 7 and 8, and buttons 13 to 16 share theirs with the four
  // directions of hat 1, pad codes 52 to 55.
  const Row rows[] = {
      {1, -1, "fire guns", "fire guns", "fire guns"},
      {2, -1, "hold to roll and change speed", "fire missile", "fire missile"},
      {3, -1, "", "afterburner", "afterburner"},
      {4, -1, "", "hold to roll and change speed", "cycle targets"},
      {5, -1, "", "cycle guns", "cycle guns"},
      {6, -1, "", "cycle missiles", "cycle missiles"},
      {7, -1, "", "navigation display", "navigation display"},
      {8, -1, "", "autopilot", "autopilot"},
      {9, -1, "cycle views", "cycle views", "cycle views"},
      {10, -1, "pause", "pause", "pause"},
      {11, -1, "", "navigation display", "navigation display"},
      {12, -1, "", "autopilot", "autopilot"},
      {13, 52, "", "full speed", "full speed"},
      {14, 53, "", "stop", "stop"},
      {15, 54, "", "communications", "communications"},
      {16, 55, "", "lock target", "lock target"},
  };
  for (const Row& row : rows) {
    const char* expected[3] = {row.m0, row.m1, row.m2};
    // The mode number doubles as the index of the expected column.
    for (int m = 0; m < 3; ++m) {
      const PadLabelInputs in = Fixed(0, m, 0);
      // Raw buttons count from 1 and their pad codes from 20, so button 1 is 19 + 1 = 20.
      EXPECT_EQ(raw_label(kEn, in, 19 + row.button), expected[m]) << "button " << row.button;
      if (row.hat >= 0) {
        EXPECT_EQ(raw_label(kEn, in, row.hat), expected[m]) << "hat " << row.hat;
      }
      // The remake has no keys for buttons 7, 11, 13, 14, 16 and their hat directions; button
      // 15 and hat 1 left are its in-flight computer.
      const PadLabelInputs nrv = Fixed(1, m, 0);
      // The remake's text starts as the first game's and is replaced only for the buttons where
      // the two games differ.
      std::string remake = expected[m];
      if (row.button == 7 || row.button == 11 || row.button == 13 || row.button == 14 ||
          row.button == 16)
        remake = "";
      // Mode 0 has no text for this button in either game.
      if (row.button == 15) remake = m == 0 ? "" : "in-flight computer";
      // The same button under the remake; its hat direction, where there is one, must give the
      // same text below.
      EXPECT_EQ(raw_label(kEn, nrv, 19 + row.button), remake) << "remake, button " << row.button;
      if (row.hat >= 0) {
        EXPECT_EQ(raw_label(kEn, nrv, row.hat), remake) << "remake, hat " << row.hat;
      }
    }
  }
  for (int m = 0; m < 6; ++m) {
    for (const int game : {0, 1}) {
      const PadLabelInputs in = Fixed(game, m, 2);
      // Pad codes 36 to 51 are buttons 17 to 32, which no fixed layout uses. In the first game
      // mode 3 is the Custom mode, but these inputs hold neither codes nor captions, so it has no
      // text to show either.
      for (int pad = 36; pad < 52; ++pad) EXPECT_EQ(raw_label(kEn, in, pad), "") << pad;
      // Hat 2, all four directions.
      for (int pad = 56; pad < 60; ++pad) EXPECT_EQ(raw_label(kEn, in, pad), "") << pad;
    }
  }
  // Outside the raw codes the button rule reads no control.
  EXPECT_EQ(raw_fixed_label(kEn, Fixed(0, 2, 0), 5), "");
  // Pad code 26 is button 7.
  EXPECT_EQ(raw_label(kFr, Fixed(0, 1, 0), 26), "\u00E9cran de navigation");
}

TEST(PadLabels, RawAxesUnderTheFixedLayouts) {
  // Axes 1-4 by axis layout 0-6 in the four-axis column.
  const char* four[4][7] = {
      {"yaw", "roll", "roll", "yaw", "yaw", "roll", "yaw"},
      {"pitch", "pitch", "pitch", "pitch", "pitch", "pitch", "pitch"},
      {"roll", "yaw", "yaw", "roll", "throttle position", "yaw", "roll"},
      {"speed", "speed", "throttle position", "throttle position", "", "", ""},
  };
  for (int axes = 0; axes < 7; ++axes) {
    // The axis counts from 0 here, so its pad code is 60 + axis and the message adds one.
    for (int axis = 0; axis < 4; ++axis) {
      EXPECT_EQ(raw_axis_fixed_label(kEn, Fixed(0, 2, axes), axis), four[axis][axes])
          << "axis " << axis + 1 << ", layout " << axes;
      // The remake in mode 4, a Steam mode, gives the same texts through the general function,
      // which takes a pad code instead of an axis index.
      EXPECT_EQ(raw_label(kEn, Fixed(1, 4, axes), 60 + axis), four[axis][axes]) << "remake";
      for (const int m : {0, 1}) {
        // Modes 0 and 1 use two axes, with the same functions under each layout.
        const char* two[4] = {"yaw", "pitch", "", ""};
        EXPECT_EQ(raw_axis_fixed_label(kEn, Fixed(0, m, axes), axis), two[axis]) << m;
      }
    }
    // Axes 5 to 8 have no function in any fixed layout.
    for (int axis = 4; axis < 8; ++axis)
      EXPECT_EQ(raw_axis_fixed_label(kEn, Fixed(0, 2, axes), axis), "") << axis;
  }
  EXPECT_EQ(raw_axis_fixed_label(kEs, Fixed(0, 2, 0), 3), "velocidad");
  EXPECT_EQ(raw_axis_fixed_label(kFr, Fixed(0, 2, 4), 2), "position des gaz");
  EXPECT_EQ(raw_axis_fixed_label(kFr, Fixed(0, 0, 0), 1), "tangage");
}

TEST(PadLabels, RawInputsInTheCustomMode) {
  // Binds axis 3, button 2, button 6 and hat 1 down, one of each kind of raw input, by pad code.
  const PadLabelInputs in = Custom({{62, -13}, {21, -3}, {25, 2}, {53, -2}});
  // A raw axis is a full axis, so the reversed code adds "reversed" and names no direction, unlike
  // on a trigger.
  EXPECT_EQ(raw_label(kEn, in, 62), "yaw, reversed");
  EXPECT_EQ(raw_label(kEn, in, 21), "hold to roll and change speed");
  EXPECT_EQ(raw_label(kEn, in, 25), "fire guns");
  EXPECT_EQ(raw_label(kEn, in, 53), "cycle views");
  // Button 1 and axis 8 are not among the pairs, so they are unbound and show nothing, though the
  // fixed layouts give button 1 a text.
  EXPECT_EQ(raw_label(kEn, in, 20), "");
  EXPECT_EQ(raw_label(kEn, in, 67), "");
}

TEST(PadLabels, EveryTextHasItsOwnTranslations) {
  // Looks up each text by its English wording together with its context. Where the same English
  // has different translations in two places, only the context keeps them apart, and a lookup that
  // returned the other entry would fail here.
  for (const TextBundle& bundle : PadTextBundles()) {
    EXPECT_EQ(TranslateText(kEs, bundle.english, bundle.context), bundle.spanish) << bundle.english;
    EXPECT_EQ(TranslateText(kFr, bundle.english, bundle.context), bundle.french) << bundle.english;
  }
}

}  // namespace
