// The pad binding text between the launcher's controller pages and the game: one line per pad
// control, its name, "=" and its function. The window holds the same as 68 binding codes:
// -1 none, -2 "cycle-views", -3 "roll-and-speed", -10 - 2k - r axis function k (reversed when r
// is 1), and 0 or more the row of the game's key table whose id is the action. The control names
// and the reading of the lines and of each function other than an action are the game's own
// (port/input/pad_bindings.h); only the actions go through the window's key table.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/launcher_joystick.h"
#include "launcher/ui/launcher_window.h"
#include "port/input/pad_bindings.h"

namespace zv1_launcher {

static_assert(kPadControlTotal == kSdlPadControlCount);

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
