// The pad binding text between the launcher's controller pages and the game: one line per pad
// control, its name, "=" and its function. The window holds the same as 68 binding codes:
// -1 none, -2 "cycle-views", -3 "roll-and-speed", -10 - 2k - r axis function k (reversed when r
// is 1), and 0 or more the row of the game's key table whose id is the action.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/launcher_joystick.h"
#include "launcher/ui/launcher_window.h"

namespace zv1_launcher {

// The 68 control names in code order, as the game reads them.
extern const std::array<const char*, kPadControlTotal> kPadControlNames;
// "pitch", "yaw", "roll", "speed", "throttle".
extern const std::array<const char*, 5> kPadAxisFunctions;

constexpr int32_t kPadCodeNone = -1;
constexpr int32_t kPadCodeCycleViews = -2;
constexpr int32_t kPadCodeRollAndSpeed = -3;

// The triggers, the stick axes and "axis-1" to "axis-8" take axis functions; 0..15 and 20..59
// take actions; the triggers take both.
bool IsPadAxisControl(int control);
bool IsPadDigitalControl(int control);

// The code of a function text for the control, or none when the control cannot take it.
std::optional<int32_t> pad_code(const LauncherWindow& window, int control, std::string_view text);
// The function text of a code on the control; empty for none and for codes it cannot take.
std::string pad_function(const LauncherWindow& window, int control, int32_t code);
// The 68 codes: the defaults of the window's source, the axis layout and the shown device,
// then the text's lines.
Model<int32_t> pad_codes(const LauncherWindow& window, int32_t axis_layout, std::string_view text);
// All 68 lines of the window's pad_codes in control order.
std::string encode_pad_codes(const LauncherWindow& window);
// Sets pad_codes and the two Steam lists, and installs the handlers of custom_pad_requested,
// pad_code_changed and pad_reset; the custom flag is the launch's to read.
void prepare_pad(const std::shared_ptr<LauncherWindow>& window, std::string_view text,
                 const std::shared_ptr<bool>& custom);

}  // namespace zv1_launcher
