// The raw joystick inputs page's counts, button columns, axis-bar fill and device-line texts.
#include "launcher/ui/raw_inputs.h"

#include <algorithm>
#include <cmath>

namespace zv1_launcher {
namespace {

// Works out the raw inputs page's layout numbers and its two device texts from a PadDevice.
// raw_input_counts comes first, since raw_column_rows relies on the columns and rows it sets. The
// page's counts go through Capped and so stay between 0 and their limit, while the details line
// prints the device's own numbers.
int32_t Capped(int32_t count, int32_t limit) { return std::clamp(count, 0, limit); }

}  // namespace

RawInputCounts raw_input_counts(const PadDevice& device) {
  RawInputCounts counts;
  counts.axes = device.connected ? Capped(device.axes, kRawAxisLimit) : kRawAxisLimit;
  counts.hats = device.connected ? Capped(device.hats, kRawHatLimit) : kRawHatLimit;
  counts.buttons = device.connected ? Capped(device.buttons, kRawButtonLimit) : kRawButtonLimit;
  counts.columns = counts.buttons > 16 ? 3 : 2;
  // Rounds up so that no button is left over: 17 buttons in 3 columns give (17 + 2) / 3 = 6 rows.
  // No buttons give 0 rows, still in 2 columns.
  counts.rows = (counts.buttons + counts.columns - 1) / counts.columns;
  return counts;
}

int32_t raw_column_rows(const RawInputCounts& counts, int32_t column) {
  if (column < 0 || column >= counts.columns) return 0;
  // The last column takes the remainder: 17 - 2 * 6 = 5.
  return std::clamp(counts.buttons - column * counts.rows, 0, counts.rows);
}

AxisBarFill axis_bar_fill(double value) {
  // A value the device never gave (no entry, not a number) shows as the centre.
  if (!std::isfinite(value)) value = 0;
  const double magnitude = std::min(std::fabs(value), 1.0);
  AxisBarFill fill;
  fill.width = 26 * magnitude;
  // A negative fill ends at the centre line: -0.5 starts at 13 and is 13 wide. The limit of -1
  // keeps x from falling below 0.
  fill.x = value >= 0 ? 26 : 26 * (1 + std::max(value, -1.0));
  return fill;
}

std::string raw_device_name(UiLanguage language, const PadDevice& device) {
  return device.connected ? device.name : TranslateText(language, "Joystick \u2014 not connected");
}

std::string raw_device_details(UiLanguage language, const PadDevice& device) {
  if (!device.connected) {
    return TranslateText(language, "Connect a joystick to see its inputs, or edit bindings offline.");
  }
  // The separator is the same in every language.
  const std::string separator = " \u00b7 ";
  const std::string kind = device.joystick ? TranslateText(language, "Joystick", "DeviceKind")
                                           : TranslateText(language, "Game controller");
  return kind + separator + CountText(language, "{n} button", device.buttons) + separator +
         CountText(language, "{n} hat", device.hats) + separator +
         CountText(language, "{n} axis", device.axes);
}

}  // namespace zv1_launcher
