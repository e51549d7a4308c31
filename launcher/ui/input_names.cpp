// Key names, key-cap labels and the chord modifier of a captured key. The toolkit's key codes are
// matched in the order of the key names' table, so that a key with a name never falls through to
// the text it types (Space types " ", Return a line feed).
#include "launcher/ui/input_names.h"

#include <QList>
#include <QString>
#include <Qt>

#include <array>
#include <utility>

namespace zv1_launcher {
namespace {

struct NamedKey {
  std::array<int, 3> keys;  // the toolkit's codes of the key, 0 where unused
  const char* name;
};

constexpr NamedKey kNamedKeys[] = {
    {{Qt::Key_Up}, "up"},
    {{Qt::Key_Down}, "down"},
    {{Qt::Key_Left}, "left"},
    {{Qt::Key_Right}, "right"},
    {{Qt::Key_Home}, "home"},
    {{Qt::Key_End}, "end"},
    {{Qt::Key_PageUp}, "page-up"},
    {{Qt::Key_PageDown}, "page-down"},
    {{Qt::Key_Insert}, "insert"},
    {{Qt::Key_Delete}, "delete"},
    {{Qt::Key_Backspace}, "backspace"},
    // Shift+Tab arrives as back-tab; with the Shift it captures as "shift" with "tab".
    {{Qt::Key_Tab, Qt::Key_Backtab}, "tab"},
    {{Qt::Key_Space}, "space"},
    // The game's "enter" is Return or the keypad's Enter.
    {{Qt::Key_Return, Qt::Key_Enter}, "enter"},
    {{Qt::Key_Escape}, "escape"},
    {{Qt::Key_Shift}, "shift"},
    {{Qt::Key_Control}, "ctrl"},
    // X11 reports the Windows keys as Super.
    {{Qt::Key_Meta, Qt::Key_Super_L, Qt::Key_Super_R}, "meta"},
    {{Qt::Key_Alt}, "alt"},
    {{Qt::Key_AltGr}, "alt-gr"},
    {{Qt::Key_CapsLock}, "caps-lock"},
    {{Qt::Key_ScrollLock}, "scroll-lock"},
    {{Qt::Key_Pause}, "pause"},
    {{Qt::Key_Print}, "print-screen"},
    {{Qt::Key_Menu}, "menu"},
    {{Qt::Key_F1}, "f1"},
    {{Qt::Key_F2}, "f2"},
    {{Qt::Key_F3}, "f3"},
    {{Qt::Key_F4}, "f4"},
    {{Qt::Key_F5}, "f5"},
    {{Qt::Key_F6}, "f6"},
    {{Qt::Key_F7}, "f7"},
    {{Qt::Key_F8}, "f8"},
    {{Qt::Key_F9}, "f9"},
    {{Qt::Key_F10}, "f10"},
    {{Qt::Key_F11}, "f11"},
    {{Qt::Key_F12}, "f12"},
};

struct Label {
  const char* name;
  const char* text;
  bool translated;
};

constexpr Label kLabels[] = {
    {"up", "\u2191", false},
    {"down", "\u2193", false},
    {"left", "\u2190", false},
    {"right", "\u2192", false},
    {"home", "Home", true},
    {"end", "End", true},
    {"page-up", "PgUp", true},
    {"page-down", "PgDn", true},
    {"insert", "Ins", true},
    {"delete", "Del", true},
    {"backspace", "Backspace", true},
    {"tab", "Tab", true},
    {"space", "Space", true},
    {"enter", "Enter", true},
    {"escape", "Esc", true},
    {"shift", "Shift", true},
    {"ctrl", "Ctrl", true},
    {"alt", "Alt", true},
    {"alt-gr", "AltGr", false},
    {"meta", nullptr, false},  // "Win", or the command sign with apple_keys
    {"caps-lock", "Caps Lock", true},
    {"scroll-lock", "Scroll Lock", true},
    {"pause", "Pause", true},
    {"print-screen", "Print Screen", true},
    {"menu", "Menu", true},
    {"-", "\u2212", false},  // the minus sign, which reads better on a cap than the hyphen
    {"mouse-move", "Mouse movement", true},
    {"mouse-left", "Left mouse button", true},
    {"mouse-right", "Right mouse button", true},
    {"mouse-middle", "Middle mouse button", true},
    {"mouse-back", "Mouse button 4", true},
    {"mouse-forward", "Mouse button 5", true},
    {"wheel-up", "Mouse wheel up", true},
    {"wheel-down", "Mouse wheel down", true},
};

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text that shows something: the toolkit gives control characters for keys typed with Ctrl.
bool Printable(const QString& text) {
  if (text.isEmpty()) return false;
  for (const char32_t c : text.toUcs4()) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

std::string key_input(int key, std::string_view text, bool apple_keys) {
  for (const NamedKey& named : kNamedKeys) {
    for (const int code : named.keys) {
      if (code == 0 || code != key) continue;
      const std::string_view name = named.name;
      if (apple_keys && name == "ctrl") return "meta";
      if (apple_keys && name == "meta") return "ctrl";
      return std::string(name);
    }
  }
  const QString typed = FromUtf8(text);
  if (Printable(typed)) return typed.toLower().toStdString();
  // Ctrl with a letter types a control character; the key code still names the letter. Codes
  // from 0x01000000 on are the toolkit's own special keys.
  if (key > 0x20 && key < 0x01000000) {
    const char32_t code = static_cast<char32_t>(key);
    return QString::fromUcs4(&code, 1).toLower().toStdString();
  }
  return {};
}

std::string input_label(UiLanguage language, std::string_view name, bool apple_keys) {
  for (const Label& label : kLabels) {
    if (name != label.name) continue;
    if (label.text == nullptr) return apple_keys ? "\u2318" : "Win";
    return label.translated ? TranslateText(language, label.text) : std::string(label.text);
  }
  return FromUtf8(name).toUpper().toStdString();
}

bool is_modifier(std::string_view name) {
  return name == "shift" || name == "ctrl" || name == "alt" || name == "alt-gr" || name == "meta";
}

bool is_mouse(std::string_view name) {
  return StartsWith(name, "mouse-") || StartsWith(name, "wheel-");
}

std::string held_modifier(uint32_t modifiers, std::string_view name, bool apple_keys) {
  if (is_modifier(name)) return {};
  if ((modifiers & Qt::ControlModifier) != 0) return apple_keys ? "meta" : "ctrl";
  if ((modifiers & Qt::MetaModifier) != 0) return apple_keys ? "ctrl" : "meta";
  if ((modifiers & Qt::AltModifier) != 0) return "alt";
  if ((modifiers & Qt::ShiftModifier) != 0) {
    // A character without case already carries the Shift ("!" is Shift+1).
    const QString text = FromUtf8(name);
    if (text.toUcs4().size() > 1 || text.toUpper() != text) return "shift";
  }
  return {};
}

}  // namespace zv1_launcher
