// The raw joystick inputs page's own rules: the axis bar's fill, which inputs are listed for a
// device (and for none), how the buttons are spread over the columns, and the device line's
// texts in the three languages, with the count texts' plural forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/ui/raw_inputs.h"

namespace {

using namespace zv1_launcher;

// Feeds hand-built pad devices and axis values to the raw inputs page's helper functions and
// compares the results with tables of expected values, so no window or plugged-in device is
// needed. The builder makes a connected device; cases without one use a default PadDevice or clear
// the flag afterwards. raw_input_counts comes first in the chain, since raw_column_rows works on
// the counts it returns, and the column test checks the two together. The device line's texts are
// instead made straight from the device.
PadDevice Stick(int32_t buttons, int32_t hats, int32_t axes, bool joystick = true) {
  PadDevice device;
  device.connected = true;
  device.joystick = joystick;
  device.name = "Flight stick";
  device.buttons = buttons;
  device.hats = hats;
  device.axes = axes;
  return device;
}

// Asks for counts.columns columns, so the vector's length checks the column count too. A column
// with no rows still gets its entry: one button gives {1, 0}.
std::vector<int32_t> Columns(const RawInputCounts& counts) {
  std::vector<int32_t> rows;
  for (int32_t column = 0; column < counts.columns; ++column) {
    rows.push_back(raw_column_rows(counts, column));
  }
  return rows;
}

TEST(RawInputs, TheAxisBarFillsFromItsCentreAndNoFurtherThanItsEdges) {
  struct Case {
    double value;
    double x;
    double width;
  };
  // The bar runs from 0 to 52 with its centre at 26. A negative value moves the left edge and a
  // positive one only the width: -0.5 gives x = 26 - 13 = 13 and width 13, while 0.5 keeps x at
  // 26. Values past either end count as -1 or 1, so -3 fills no more than -1.
  const Case cases[] = {{-3, 0, 26},  {-1, 0, 26},  {-0.5, 13, 13}, {0, 26, 0},
                        {0.5, 26, 13}, {1, 26, 26}, {1.7, 26, 26}};
  for (const Case& c : cases) {
    const AxisBarFill fill = axis_bar_fill(c.value);
    EXPECT_DOUBLE_EQ(fill.x, c.x) << c.value;
    EXPECT_DOUBLE_EQ(fill.width, c.width) << c.value;
  }
}

TEST(RawInputs, TheInputsListedAndTheButtonColumns) {
  struct Case {
    const char* what;
    PadDevice device;
    // Filled by position as axes, hats, buttons, columns, rows, whereas Stick takes buttons, hats,
    // axes.
    RawInputCounts counts;
    std::vector<int32_t> columns;
  };
  PadDevice unplugged = Stick(3, 0, 1);
  // The device keeps its counts of 3 buttons and 1 axis, but they must not show: without a
  // connection the page lists its full 8 axes, 2 hats and 32 buttons.
  unplugged.connected = false;
  // Counts are held between zero and 8 axes, 2 hats and 32 buttons. Up to 16 buttons stand in two
  // columns, from 17 on in three, and the rows are the buttons divided by the columns, rounded up:
  // 17 over 3 gives 6 rows, filled as 6, 6 and 5.
  const Case cases[] = {
      {"no device", PadDevice{}, {8, 2, 32, 3, 11}, {11, 11, 10}},
      {"an unplugged device's counts", unplugged, {8, 2, 32, 3, 11}, {11, 11, 10}},
      {"32 buttons", Stick(32, 1, 4), {4, 1, 32, 3, 11}, {11, 11, 10}},
      {"40 buttons, 3 hats, 12 axes", Stick(40, 3, 12), {8, 2, 32, 3, 11}, {11, 11, 10}},
      {"20 buttons", Stick(20, 1, 4), {4, 1, 20, 3, 7}, {7, 7, 6}},
      {"17 buttons", Stick(17, 1, 4), {4, 1, 17, 3, 6}, {6, 6, 5}},
      {"16 buttons", Stick(16, 1, 4), {4, 1, 16, 2, 8}, {8, 8}},
      {"12 buttons", Stick(12, 1, 4), {4, 1, 12, 2, 6}, {6, 6}},
      {"3 buttons", Stick(3, 1, 4), {4, 1, 3, 2, 2}, {2, 1}},
      {"1 button", Stick(1, 0, 0), {0, 0, 1, 2, 1}, {1, 0}},
      {"no inputs", Stick(0, 0, 0), {0, 0, 0, 2, 0}, {0, 0}},
      {"counts below zero", Stick(-4, -1, -2), {0, 0, 0, 2, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    const RawInputCounts counts = raw_input_counts(c.device);
    EXPECT_EQ(counts.axes, c.counts.axes) << c.what;
    EXPECT_EQ(counts.hats, c.counts.hats) << c.what;
    EXPECT_EQ(counts.buttons, c.counts.buttons) << c.what;
    EXPECT_EQ(counts.columns, c.counts.columns) << c.what;
    EXPECT_EQ(counts.rows, c.counts.rows) << c.what;
    EXPECT_EQ(Columns(counts), c.columns) << c.what;
    // The index just past the last column must give 0, not a negative number: with 17 buttons in 6
    // rows, a fourth column would begin 18 buttons in.
    EXPECT_EQ(raw_column_rows(counts, c.counts.columns), 0) << c.what << ": no further column";
  }
}

// The connected flag decides between the device's own name with its counts and the fixed texts for
// no device; the joystick flag picks the first word of the counts line.
TEST(RawInputs, TheDeviceLineInEachLanguage) {
  // The names and details of each case are indexed in this same order, so a language added or
  // moved here needs the same change there and in the loop's bound.
  const UiLanguage languages[] = {UiLanguage::English, UiLanguage::Spanish, UiLanguage::French};
  struct Case {
    const char* what;
    PadDevice device;
    const char* names[3];
    const char* details[3];
  };
  // French takes the singular form for 0 and 1, English and Spanish for 1 only; the counts are
  // the device's own, not the page's.
  const Case cases[] = {
      {"no device",
       PadDevice{},
       {"Joystick \u2014 not connected", "Joystick \u2014 no conectado",
        "Joystick \u2014 non connecté"},
       {"Connect a joystick to see its inputs, or edit bindings offline.",
        "Conecta un joystick para ver sus entradas, o edita las asignaciones sin conectarlo.",
        "Branchez un joystick pour voir ses entrées, ou modifiez les affectations sans lui."}},
      {"nothing at all",
       Stick(0, 0, 0),
       {"Flight stick", "Flight stick", "Flight stick"},
       {"Joystick \u00b7 0 buttons \u00b7 0 hats \u00b7 0 axes",
        "Joystick \u00b7 0 botones \u00b7 0 setas \u00b7 0 ejes",
        "Joystick \u00b7 0 bouton \u00b7 0 chapeau \u00b7 0 axe"}},
      {"one of each",
       Stick(1, 1, 1),
       {"Flight stick", "Flight stick", "Flight stick"},
       {"Joystick \u00b7 1 button \u00b7 1 hat \u00b7 1 axis",
        "Joystick \u00b7 1 botón \u00b7 1 seta \u00b7 1 eje",
        "Joystick \u00b7 1 bouton \u00b7 1 chapeau \u00b7 1 axe"}},
      {"a pad read raw, more than the page lists",
       Stick(40, 3, 12, false),
       {"Flight stick", "Flight stick", "Flight stick"},
       {"Game controller \u00b7 40 buttons \u00b7 3 hats \u00b7 12 axes",
        "Mando \u00b7 40 botones \u00b7 3 setas \u00b7 12 ejes",
        "Manette \u00b7 40 boutons \u00b7 3 chapeaux \u00b7 12 axes"}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i) {
      // The language is passed with each call, so this test selects no translation and has none to
      // put back.
      EXPECT_EQ(raw_device_name(languages[i], c.device), c.names[i]) << c.what << ", " << i;
      EXPECT_EQ(raw_device_details(languages[i], c.device), c.details[i]) << c.what << ", " << i;
    }
  }
}

}  // namespace
