// The pad binding text and the window's 68 pad binding codes: the defaults of each source,
// axis layout and raw joystick, the reading of the text, and its writing on launch.
#include "launcher/pad_binding_text.h"

#include <vector>

namespace zv1_launcher {

const std::array<const char*, kPadControlTotal> kPadControlNames = {
    "a",         "b",         "x",         "y",          "left-shoulder", "right-shoulder",
    "left-trigger", "right-trigger", "back",  "start",   "left-stick-click", "right-stick-click",
    "dpad-up",   "dpad-down", "dpad-left", "dpad-right", "left-stick-x",  "left-stick-y",
    "right-stick-x", "right-stick-y", "button-1", "button-2", "button-3", "button-4",
    "button-5",  "button-6",  "button-7",  "button-8",   "button-9",  "button-10",
    "button-11", "button-12", "button-13", "button-14",  "button-15", "button-16",
    "button-17", "button-18", "button-19", "button-20",  "button-21", "button-22",
    "button-23", "button-24", "button-25", "button-26",  "button-27", "button-28",
    "button-29", "button-30", "button-31", "button-32",  "hat-1-up",  "hat-1-down",
    "hat-1-left", "hat-1-right", "hat-2-up", "hat-2-down", "hat-2-left", "hat-2-right",
    "axis-1",    "axis-2",    "axis-3",    "axis-4",     "axis-5",    "axis-6",
    "axis-7",    "axis-8"};

const std::array<const char*, 5> kPadAxisFunctions = {"pitch", "yaw", "roll", "speed", "throttle"};

namespace {

constexpr int kStickAxes = 16;          // left-stick-x .. right-stick-y: 16..19
constexpr int kControllerControls = 20; // the game controller's 0..19
constexpr int kFirstButton = 20;
constexpr int kFirstHat = 52;
constexpr int kFirstAxis = 60;
constexpr int kRawAxes = 8;
constexpr int32_t kFirstAxisCode = -10;
constexpr int32_t kLastAxisCode = -19;

// The game controller's buttons 0..15 for every source but the Steam ones.
constexpr std::array<const char*, 16> kPadButtonDefaults = {
    "fire-guns", "fire-missile", "afterburner", "next-target", "next-gun", "next-missile",
    "fire-missile", "fire-guns", "cycle-views", "pause", "navigation", "autopilot",
    "full-speed", "stop", "communications", "lock-target"};
// The Steam preset of controls 0..19 (the Steam Controller's "a" is "next-target").
constexpr std::array<const char*, 20> kSteamPreset = {
    "", "", "", "cycle-views", "next-missile", "next-gun", "fire-missile", "fire-guns",
    "autopilot", "pause", "afterburner", "next-target", "navigation", "damage-display",
    "communications", "lock-target", "roll", "speed", "yaw", "pitch"};
constexpr std::array<const char*, 4> kHatDefaults = {"full-speed", "stop", "communications",
                                                     "lock-target"};

bool IsYawLayout(int32_t layout) { return layout == 1 || layout == 2 || layout == 5; }

// The four stick axes' functions in a layout (empty for none).
std::array<std::string, 4> StickFunctions(int32_t layout) {
  const bool yaw = IsYawLayout(layout);
  return {yaw ? "roll" : "yaw", "pitch", layout == 4 ? "" : (yaw ? "yaw" : "roll"),
          layout < 2 ? "speed" : layout < 5 ? "throttle" : ""};
}

// The functions of a raw joystick's axes by their kinds, the way the game would bind them; empty
// when the window shows no raw joystick or nothing is named.
std::vector<std::string> RawAxisFunctions(const LauncherWindow& window, int32_t layout) {
  const PadDevice device = window.get_pad_device();
  const Model<int32_t> kinds = window.get_pad_axis_kinds();
  if (!device.connected || device.mapped || !kinds || kinds->row_count() == 0) return {};
  const auto is = [](int32_t kind, std::initializer_list<AxisKind> set) {
    for (AxisKind k : set) {
      if (kind == static_cast<int32_t>(k)) return true;
    }
    return false;
  };
  const std::initializer_list<AxisKind> throttles = {AxisKind::slider, AxisKind::dial,
                                                     AxisKind::throttle, AxisKind::accelerator};
  bool has_throttle_axis = false;
  for (int32_t kind : kinds->rows()) has_throttle_axis |= is(kind, throttles);

  const bool yaw = IsYawLayout(layout);
  bool x_used = false, y_used = false, twist_used = false, throttle_taken = false;
  bool named = false;
  std::vector<std::string> functions;
  for (size_t axis = 0; axis < kinds->row_count(); ++axis) {
    const int32_t kind = kinds->rows()[axis];
    std::string function;
    bool inverted = false;
    if (is(kind, {AxisKind::x_axis}) && !x_used) {
      x_used = true;
      function = yaw ? "roll" : "yaw";
    } else if (is(kind, {AxisKind::y_axis}) && !y_used) {
      y_used = true;
      function = "pitch";
      inverted = true;
    } else if (is(kind, {AxisKind::z_rotation, AxisKind::wheel, AxisKind::rudder}) && !twist_used) {
      twist_used = true;
      function = yaw ? "yaw" : "roll";
    } else if (is(kind, throttles) && !throttle_taken) {
      throttle_taken = true;
      function = "throttle";
      inverted = true;
    } else if (is(kind, {AxisKind::z_axis}) && !has_throttle_axis && !throttle_taken) {
      throttle_taken = true;
      function = "throttle";
      inverted = true;
    }
    // The axes alternate in direction on most sticks: an inverted function on an even axis, or a
    // plain one on an odd axis, is written reversed.
    if (!function.empty()) {
      named = true;
      if (inverted != (axis % 2 == 1)) function = "-" + function;
    }
    functions.push_back(function);
  }
  if (!named) return {};
  return functions;
}

// The default function text of every control.
std::array<std::string, kPadControlTotal> DefaultFunctions(const LauncherWindow& window,
                                                           int32_t layout) {
  const int32_t source = window.get_joystick_source_index();
  const std::array<std::string, 4> sticks = StickFunctions(layout);
  const std::vector<std::string> raw = RawAxisFunctions(window, layout);
  std::array<std::string, kPadControlTotal> functions;
  for (int c = 0; c < kControllerControls; ++c) {
    if (source == 2 || source == 4) {
      functions[c] = c == 0 && source == 4 ? "next-target" : kSteamPreset[c];
    } else {
      functions[c] = c < kStickAxes ? kPadButtonDefaults[c] : sticks[c - kStickAxes];
    }
  }
  for (int b = 0; b < 32; ++b) {
    const int button = b + 1;
    functions[kFirstButton + b] = button == 7   ? "navigation"
                                  : button == 8 ? "autopilot"
                                  : button <= 16 ? kPadButtonDefaults[b]
                                                 : "";
  }
  for (int h = 0; h < 4; ++h) functions[kFirstHat + h] = kHatDefaults[h];
  for (int a = 0; a < kRawAxes; ++a) {
    if (!raw.empty()) {
      functions[kFirstAxis + a] = static_cast<size_t>(a) < raw.size() ? raw[a] : "";
    } else {
      functions[kFirstAxis + a] = a < 4 ? sticks[a] : "";
    }
  }
  return functions;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

int ControlOfName(std::string_view name) {
  for (int c = 0; c < kPadControlTotal; ++c) {
    if (name == kPadControlNames[c]) return c;
  }
  return -1;
}

int32_t CurrentAxisLayout(const LauncherWindow& window) { return window.get_joystick_axes_index(); }

}  // namespace

bool IsPadAxisControl(int control) {
  return control == 6 || control == 7 || (control >= kStickAxes && control < kControllerControls) ||
         (control >= kFirstAxis && control < kFirstAxis + kRawAxes);
}

bool IsPadDigitalControl(int control) {
  return (control >= 0 && control < kStickAxes) || (control >= kFirstButton && control < kFirstAxis);
}

std::optional<int32_t> pad_code(const LauncherWindow& window, int control, std::string_view text) {
  if (text.empty()) return kPadCodeNone;
  if (IsPadAxisControl(control)) {
    const bool reversed = text.front() == '-';
    const std::string_view function = reversed ? text.substr(1) : text;
    for (size_t k = 0; k < kPadAxisFunctions.size(); ++k) {
      if (function == kPadAxisFunctions[k]) {
        return kFirstAxisCode - 2 * static_cast<int32_t>(k) - (reversed ? 1 : 0);
      }
    }
  }
  if (!IsPadDigitalControl(control)) return std::nullopt;
  if (text == "roll-and-speed") return kPadCodeRollAndSpeed;
  if (text == "cycle-views") return kPadCodeCycleViews;
  if (text == "full-screen") return std::nullopt;
  const Model<InputRow> rows = window.get_keyboard_rows();
  if (!rows) return std::nullopt;
  for (size_t i = 0; i < rows->row_count(); ++i) {
    const InputRow& row = rows->rows()[i];
    if (!row.fixed && !row.mouse_only && row.id == text) return static_cast<int32_t>(i);
  }
  return std::nullopt;
}

std::string pad_function(const LauncherWindow& window, int control, int32_t code) {
  const bool digital = IsPadDigitalControl(control);
  if (digital && code == kPadCodeRollAndSpeed) return "roll-and-speed";
  if (digital && code == kPadCodeCycleViews) return "cycle-views";
  if (IsPadAxisControl(control) && code <= kFirstAxisCode && code >= kLastAxisCode) {
    const int32_t k = kFirstAxisCode - code;
    return std::string(k % 2 != 0 ? "-" : "") + kPadAxisFunctions[static_cast<size_t>(k / 2)];
  }
  const Model<InputRow> rows = window.get_keyboard_rows();
  if (digital && code >= 0 && rows && static_cast<size_t>(code) < rows->row_count()) {
    return rows->rows()[static_cast<size_t>(code)].id;
  }
  return {};
}

Model<int32_t> pad_codes(const LauncherWindow& window, int32_t axis_layout, std::string_view text) {
  const std::array<std::string, kPadControlTotal> defaults = DefaultFunctions(window, axis_layout);
  std::vector<int32_t> codes(kPadControlTotal, kPadCodeNone);
  for (int c = 0; c < kPadControlTotal; ++c) {
    codes[c] = pad_code(window, c, defaults[c]).value_or(kPadCodeNone);
  }
  for (std::string_view line : Lines(text)) {
    const size_t equals = line.find('=');
    if (line.empty() || equals == std::string_view::npos) continue;
    const int control = ControlOfName(line.substr(0, equals));
    if (control < 0) continue;
    if (std::optional<int32_t> code = pad_code(window, control, line.substr(equals + 1))) {
      codes[control] = *code;
    }
  }
  return MakeModel<int32_t>(std::move(codes));
}

std::string encode_pad_codes(const LauncherWindow& window) {
  const Model<int32_t> codes = window.get_pad_codes();
  std::string text;
  for (int c = 0; codes && c < kPadControlTotal && static_cast<size_t>(c) < codes->row_count();
       ++c) {
    text += kPadControlNames[c];
    text += '=';
    text += pad_function(window, c, codes->rows()[c]);
    text += '\n';
  }
  return text;
}

void prepare_pad(const std::shared_ptr<LauncherWindow>& window, std::string_view text,
                 const std::shared_ptr<bool>& custom) {
  window->set_pad_codes(pad_codes(*window, CurrentAxisLayout(*window), text));
  std::vector<int32_t> deck(kControllerControls, kPadCodeNone);
  for (int c = 1; c < kControllerControls; ++c) {
    deck[c] = pad_code(*window, c, kSteamPreset[c]).value_or(kPadCodeNone);
  }
  std::vector<int32_t> controller = deck;
  controller[0] = pad_code(*window, 0, "next-target").value_or(kPadCodeNone);
  window->set_steam_deck_codes(MakeModel<int32_t>(std::move(deck)));
  window->set_steam_controller_codes(MakeModel<int32_t>(std::move(controller)));

  const std::weak_ptr<LauncherWindow> weak = window;
  window->on_custom_pad_requested([weak, custom] {
    const std::shared_ptr<LauncherWindow> w = weak.lock();
    if (!w || *custom) return;
    w->set_pad_codes(pad_codes(*w, CurrentAxisLayout(*w), ""));
    *custom = true;
  });
  window->on_pad_code_changed([weak](int32_t control, int32_t code) {
    const std::shared_ptr<LauncherWindow> w = weak.lock();
    if (!w) return;
    const Model<int32_t> codes = w->get_pad_codes();
    if (!codes || control < 0 || static_cast<size_t>(control) >= codes->row_count()) return;
    // Only a code the control can take: any other would be written as an empty function and
    // leave the control without one in the game.
    if (code != kPadCodeNone && pad_code(*w, control, pad_function(*w, control, code)) != code) {
      return;
    }
    codes->set_row_data(static_cast<size_t>(control), code);
  });
  window->on_pad_reset([weak] {
    const std::shared_ptr<LauncherWindow> w = weak.lock();
    if (!w) return;
    const Model<int32_t> codes = w->get_pad_codes();
    if (!codes) return;
    const Model<int32_t> defaults = pad_codes(*w, CurrentAxisLayout(*w), "");
    const int32_t source = w->get_joystick_source_index();
    const PadDevice device = w->get_pad_device();
    const bool raw = source == 3 || (source == 0 && device.connected && !device.mapped);
    const size_t first = raw ? kFirstButton : 0;
    const size_t last = raw ? kPadControlTotal : kControllerControls;
    for (size_t c = first; c < last && c < codes->row_count(); ++c) {
      codes->set_row_data(c, defaults->rows()[c]);
    }
  });
}

}  // namespace zv1_launcher
