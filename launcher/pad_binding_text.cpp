// The pad binding text and the window's 68 pad binding codes: the defaults of each source,
// axis layout and raw joystick, the reading of the text, and its writing on launch.
#include "launcher/pad_binding_text.h"

#include <vector>

namespace zv1_launcher {

namespace {

// Converts pad bindings between text and the window's list of integer codes. Default functions are
// chosen from the source, the axis layout and the shown device, turned into codes by pad_code, and
// then overridden by the lines of the text; encode_pad_codes goes the other way through
// pad_function. The window's list is the shared state: prepare_pad fills it and its handlers edit
// it until it is encoded. An action's code is a row of the window's key table, so that table must
// be set before prepare_pad runs, or the actions come out as none.
bool IsYawLayout(int32_t layout) { return layout == 1 || layout == 2 || layout == 5; }

// The four stick axes' functions in a layout (empty for none).
std::array<std::string, 4> StickFunctions(int32_t layout) {
  // Layout 1 gives roll, pitch, yaw, speed; layout 4 gives yaw, pitch, nothing, throttle; layout 5
  // gives roll, pitch, yaw, nothing.
  const bool yaw = IsYawLayout(layout);
  return {yaw ? "roll" : "yaw", "pitch", layout == 4 ? "" : (yaw ? "yaw" : "roll"),
          layout < 2 ? "speed" : layout < 5 ? "throttle" : ""};
}

// The functions of a raw joystick's axes by their kinds, the way the game would bind them; empty
// when the window shows no raw joystick or nothing is named.
std::vector<std::string> RawAxisFunctions(const LauncherWindow& window, int32_t layout) {
  const PadDevice device = window.get_pad_device();
  const Model<int32_t> kinds = window.get_pad_axis_kinds();
  // An empty result makes DefaultFunctions fall back to the stick functions for the first four raw
  // axes.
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
  // Scanned ahead of the main loop because a z axis may come before the slider that is preferred
  // to it as throttle.
  for (int32_t kind : kinds->rows()) has_throttle_axis |= is(kind, throttles);

  const bool yaw = IsYawLayout(layout);
  bool x_used = false, y_used = false, twist_used = false, throttle_taken = false;
  bool named = false;
  std::vector<std::string> functions;
  // Each function goes to the first axis of a fitting kind. A second slider, say, gets an empty
  // entry, which keeps list index and axis number equal.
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
      // In layout 0 an x axis at 0 gives "yaw" and a y axis at 1 gives "pitch"; a slider at 2
      // gives "-throttle" and a rudder at 3 gives "-roll".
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
  for (int c = 0; c < kSdlPadFirstRaw; ++c) {
    if (source == 2 || source == 4) {
      functions[c] = c == 0 && source == 4 ? "next-target" : SdlSteamDeckPadFunction(c);
    } else {
      functions[c] =
          c < kSdlPadLeftStickX ? SdlPadStandardButtonFunction(c) : sticks[c - kSdlPadLeftStickX];
    }
  }
  for (int c = kSdlPadFirstRaw; c < kSdlPadAxis1; ++c) {
    functions[c] = SdlPadStandardButtonFunction(c);
  }
  for (int a = 0; a < kSdlPadRawAxes; ++a) {
    if (!raw.empty()) {
      // Once a raw axis is named, entries past the device's last axis stay empty instead of taking
      // a stick function.
      functions[kSdlPadAxis1 + a] = static_cast<size_t>(a) < raw.size() ? raw[a] : "";
    } else {
      functions[kSdlPadAxis1 + a] = a < 4 ? sticks[a] : "";
    }
  }
  return functions;
}

int32_t CurrentAxisLayout(const LauncherWindow& window) { return window.get_joystick_axes_index(); }

}  // namespace

// The key table is searched only when the parser takes the text for an action id. The first row
// with that id wins; fixed and mouse-only rows are passed over, so they give no code.
std::optional<int32_t> pad_code(const LauncherWindow& window, int control, std::string_view text) {
  SdlPadBinding binding{};
  switch (SdlParsePadFunction(control, text.data(), text.size(), &binding)) {
    case SdlPadValue::kBound:
      return SdlPadBindingCode(binding);
    case SdlPadValue::kInvalid:
      return std::nullopt;
    case SdlPadValue::kActionId:
      break;
  }
  // Refused before the search, so it gets no code even if the table has a row for it.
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
  if (code >= 0) {
    const Model<InputRow> rows = window.get_keyboard_rows();
    const size_t row = static_cast<size_t>(code);
    // A fixed or mouse-only row still yields its id here; it is pad_code that refuses it on the
    // way back.
    if (!SdlPadControlIsDigital(control) || !rows || row >= rows->row_count()) return {};
    return rows->rows()[row].id;
  }
  SdlPadBinding binding{};
  if (!SdlPadBindingFromCode(code, &binding)) return {};
  return SdlPadFunctionText(control, binding);
}

Model<int32_t> pad_codes(const LauncherWindow& window, int32_t axis_layout, std::string_view text) {
  const std::array<std::string, kPadControlTotal> defaults = DefaultFunctions(window, axis_layout);
  std::vector<int32_t> codes(kPadControlTotal, kSdlPadCodeNone);
  for (int c = 0; c < kPadControlTotal; ++c) {
    codes[c] = pad_code(window, c, defaults[c]).value_or(kSdlPadCodeNone);
  }
  // Lines the game would report are passed over in silence: the window shows what is kept.
  const char* cursor = text.data();
  SdlPadLine line{};
  while (SdlNextPadLine(&cursor, text.data() + text.size(), &line)) {
    if (line.nCode < 0) continue;
    // A value without a code leaves the control as it was, and of two valid lines for one control
    // the later wins.
    if (std::optional<int32_t> code =
            pad_code(window, line.nCode, std::string_view(line.pszValue, line.nValueLength))) {
      codes[static_cast<size_t>(line.nCode)] = *code;
    }
  }
  return MakeModel<int32_t>(std::move(codes));
}

std::string encode_pad_codes(const LauncherWindow& window) {
  const Model<int32_t> codes = window.get_pad_codes();
  std::string text;
  for (int c = 0; codes && c < kPadControlTotal && static_cast<size_t>(c) < codes->row_count();
       ++c) {
    text += g_apszSdlPadControls[c];
    text += '=';
    // An unbound control still gets its line, ending at the "="; without the line, pad_codes would
    // bring the default back on the next reading.
    text += pad_function(window, c, codes->rows()[c]);
    text += '\n';
  }
  return text;
}

void prepare_pad(const std::shared_ptr<LauncherWindow>& window, std::string_view text,
                 const std::shared_ptr<bool>& custom) {
  window->set_pad_codes(pad_codes(*window, CurrentAxisLayout(*window), text));
  std::vector<int32_t> deck(kSdlPadFirstRaw, kSdlPadCodeNone);
  for (int c = 1; c < kSdlPadFirstRaw; ++c) {
    deck[c] = pad_code(*window, c, SdlSteamDeckPadFunction(c)).value_or(kSdlPadCodeNone);
  }
  // Copied before deck is moved into its model. The two lists differ only in control 0, which the
  // loop above leaves at none.
  std::vector<int32_t> controller = deck;
  controller[0] = pad_code(*window, 0, "next-target").value_or(kSdlPadCodeNone);
  window->set_steam_deck_codes(MakeModel<int32_t>(std::move(deck)));
  window->set_steam_controller_codes(MakeModel<int32_t>(std::move(controller)));

  // The window stores these handlers, so a shared pointer captured in them would keep it alive for
  // good.
  const std::weak_ptr<LauncherWindow> weak = window;
  window->on_custom_pad_requested([weak, custom] {
    const std::shared_ptr<LauncherWindow> w = weak.lock();
    // Only the first request loads the defaults; once the flag is set, bindings read from the text
    // or edited by the user are kept.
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
    if (code != kSdlPadCodeNone && pad_code(*w, control, pad_function(*w, control, code)) != code) {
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
    // Only one half of the list is reset: the raw controls for source 3, or for source 0 with an
    // unmapped device connected, otherwise the controls before kSdlPadFirstRaw. The other half
    // keeps its bindings.
    const bool raw = source == 3 || (source == 0 && device.connected && !device.mapped);
    const size_t first = raw ? kSdlPadFirstRaw : 0;
    const size_t last = raw ? kPadControlTotal : kSdlPadFirstRaw;
    for (size_t c = first; c < last && c < codes->row_count(); ++c) {
      codes->set_row_data(c, defaults->rows()[c]);
    }
  });
}

}  // namespace zv1_launcher
