// The raw joystick inputs page's own rules: which inputs it offers for the shown device, how its
// buttons are spread over columns, the fill of an axis bar, and the texts of its device line.
#pragma once

#include <cstdint>
#include <string>

#include "launcher/ui/ui_records.h"
#include "launcher/ui/ui_texts.h"

namespace zv1_launcher {

// The raw inputs the game's pad bindings can name: axis-1..8, two hats, button-1..32.
constexpr int32_t kRawAxisLimit = 8;
constexpr int32_t kRawHatLimit = 2;
constexpr int32_t kRawButtonLimit = 32;

struct RawInputCounts {
  int32_t axes = 0;     // axis rows
  int32_t hats = 0;     // hat sections
  int32_t buttons = 0;  // button rows
  int32_t columns = 0;  // button columns
  int32_t rows = 0;     // button rows per column
};

// What the page lists for the shown device: its own counts, capped, or every raw input the game
// knows while no device is connected (so that bindings can be edited offline). A count below 0
// lists nothing.
RawInputCounts raw_input_counts(const PadDevice& device);
// The button rows of column 0, 1 or 2: buttons are numbered down the first column, then the next.
int32_t raw_column_rows(const RawInputCounts& counts, int32_t column);

// The accent fill of a 52 px axis bar: from the centre line at 26 px to the right for a positive
// value, to the left for a negative one; beyond -1 and 1 it is drawn as full.
struct AxisBarFill {
  double x = 26;
  double width = 0;
};
AxisBarFill axis_bar_fill(double value);

// The device line: the shown device's name, or that no joystick is connected; and its kind with
// its own (uncapped) counts, or the hint that bindings can be edited without it.
std::string raw_device_name(UiLanguage language, const PadDevice& device);
std::string raw_device_details(UiLanguage language, const PadDevice& device);

}  // namespace zv1_launcher
