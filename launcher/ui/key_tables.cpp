// The rows of the two built-in key and mouse tables. The positions are fixed for a whole run
// (the window's binding lists and the pad binding codes address rows by position), so a build
// changes only the texts and the two inputs that follow the Apple-keys setting.
#include "launcher/ui/key_tables.h"

#include <array>
#include <utility>
#include <vector>

namespace zv1_launcher {
namespace {

// Stand-ins in the rows below for the two inputs that are not literals.
constexpr std::string_view kAltModifier = "\x01" "alt-modifier";
constexpr std::string_view kShortcutModifier = "\x01" "shortcut-modifier";
constexpr const char* kEnDash = "\u2013";

// One default of a row, either a single input or two shown together. The views do not own their
// text, and the tables live until the program ends, so they must point at literals or other static
// text.
struct DefaultBinding {
  std::string_view first;
  std::string_view second;  // empty for a single input
  const char* separator = "";
  // Belongs to this one binding, apart from the row's own fixed flag: "pause" is not a fixed row,
  // yet its second binding, Escape, is locked.
  bool locked = false;
};

// Build only tells headings from the rest. Action and Reference rows are filled alike and differ
// by what the helpers below put in them: a Reference has an empty id and is fixed.
enum class Kind { Heading, Action, Reference };

struct TableRow {
  Kind kind;
  const char* id;
  const char* text;  // the heading, or the title
  const char* hint;
  bool fixed;
  // Also makes Build set the row's limit to 1.
  bool mouse_only;
  std::vector<DefaultBinding> defaults;
};

DefaultBinding Key(std::string_view name) { return {name, {}, "", false}; }
DefaultBinding Locked(std::string_view name) { return {name, {}, "", true}; }
// The separator is "+", and the modifier comes first because Build keeps this order in the names.
// Unlike Locked, a chord is unlocked unless asked otherwise.
DefaultBinding Chord(std::string_view modifier, std::string_view key, bool locked = false) {
  return {modifier, key, "+", locked};
}

// A heading takes up a row of its own with no id and no defaults, so it counts in the positions of
// the rows after it.
TableRow Heading(const char* text) { return {Kind::Heading, "", text, "", false, false, {}}; }
// The hint comes last so that rows without one can leave it out; an empty hint stays empty in
// every language.
TableRow Action(const char* id, const char* title, std::vector<DefaultBinding> defaults,
               const char* hint = "") {
  return {Kind::Action, id, title, hint, false, false, std::move(defaults)};
}
// Takes one input name rather than a list, in keeping with the limit of 1 that a mouse_only row
// gets.
TableRow MouseButton(const char* id, const char* title, const char* name, const char* hint = "") {
  return {Kind::Action, id, title, hint, false, true, {Key(name)}};
}
// Marks only the row as fixed. The binding's own lock has to come from the caller, which is why
// the rows below pass true to Chord.
TableRow FixedAction(const char* id, const char* title, DefaultBinding binding, const char* hint = "") {
  return {Kind::Action, id, title, hint, true, false, {binding}};
}
// Has no id, so such a row can be told apart only by its position or title, and titles repeat:
// "Autopilot" is both an action and a reference in the remake's table.
TableRow Reference(const char* title, std::vector<DefaultBinding> defaults) {
  return {Kind::Reference, "", title, "", true, false, std::move(defaults)};
}

// Built on the first call and shared by later ones. Since positions matter, a row inserted in the
// middle moves every row after it, headings included: "Flight" is 0, "pitch-down" is 1. The ids
// matter as well, because action_behaviour chooses its notes by them.
const std::vector<TableRow>& KeyboardTable() {
  static const std::vector<TableRow> rows = {
      Heading("Flight"),
      Action("pitch-down", "Pitch down", {Key("up")}),
      Action("pitch-up", "Pitch up", {Key("down")}),
      Action("yaw-left", "Yaw left", {Key("left")}),
      Action("yaw-right", "Yaw right", {Key("right")}),
      Action("pitch-down-yaw-left", "Pitch down and yaw left", {Key("home")}),
      Action("pitch-down-yaw-right", "Pitch down and yaw right", {Key("page-up")}),
      Action("pitch-up-yaw-left", "Pitch up and yaw left", {Key("end")}),
      Action("pitch-up-yaw-right", "Pitch up and yaw right", {Key("page-down")}),
      Action("roll-left", "Roll left", {Key(","), Key("insert")}),
      Action("roll-right", "Roll right", {Key("."), Key("delete")}),
      Action("full-turn-rate", "Full turn rate", {Key("shift")}, "hold with a turn key"),
      Action("speed-up", "Speed up", {Key("+"), Key("wheel-up")}),
      Action("slow-down", "Slow down", {Key("-"), Key("wheel-down")}),
      Action("full-speed", "Full speed", {Key("\\")}),
      Action("stop", "Stop", {Key("backspace")}),
      Action("afterburner", "Afterburner", {Key("tab")}, "hold"),
      Heading("Weapons"),
      Action("fire-guns", "Fire guns", {Key("space")}),
      Action("fire-missile", "Fire missile or drop mine", {Key("enter")}),
      Action("next-gun", "Weapons display, next gun", {Key("g")}),
      Action("next-missile", "Weapons display, next missile", {Key("w")}),
      Heading("Mouse"),
      MouseButton("mouse-guns", "Fire guns", "mouse-left"),
      MouseButton("mouse-afterburner", "Afterburner", "mouse-right", "double-click and hold"),
      // The game's own handling of its two buttons, as the defaults of the two rows above give
      // it; the launcher logic works these chords out again when those rows change.
      FixedAction("mouse-missile", "Fire missile or drop mine",
                  Chord("mouse-left", "mouse-right", true), "both buttons"),
      FixedAction("mouse-roll", "Roll and change speed", Chord("mouse-right", "mouse-move", true),
                  "hold and move"),
      Heading("Cockpit"),
      Action("next-target", "Target display, next target", {Key("t")}),
      Action("lock-target", "Lock target", {Key("l")}),
      Action("damage-display", "Damage display", {Key("d")}),
      Action("navigation", "Navigation display, then map", {Key("n")}),
      Action("autopilot", "Autopilot", {Key("a")}),
      Action("eject", "Eject", {Chord("ctrl", "e")}),
      Heading("Wingman"),
      Action("communications", "Communications", {Key("c")}),
      // The digits pick a message while the communication menu is open.
      FixedAction("choose-message", "Choose a message", {"1", "9", kEnDash, true}),
      Action("break-and-attack", "Break and attack", {Key("b")}),
      Action("form-on-wing", "Form on my wing", {Key("h")}),
      Heading("Views"),
      Action("front-view", "Front view; again: cockpit on/off", {Key("f1")}),
      Action("left-view", "Left view", {Key("f2")}),
      Action("right-view", "Right view", {Key("f3")}),
      Action("rear-view", "Rear view", {Key("f4")}),
      Action("chase-view", "Chase view", {Key("f5")}),
      Action("battle-view", "Battle view", {Key("f6")}),
      Action("tactical-view", "Tactical view, with a target", {Key("f7")}),
      Action("missile-camera", "Missile camera on/off", {Key("f8")}),
      Action("other-ships", "Other ships", {Key("f9")}),
      Heading("Game"),
      // Escape pauses the game on its own and is never rebound.
      Action("pause", "Pause", {Key("p"), Locked("escape")}),
      Action("message-speed", "Message speed", {Key("m")}),
      Action("comm-videos", "Comm videos on/off", {Key("v")}),
      Action("music", "Music on/off", {Chord("ctrl", "m")}),
      Action("sound", "Sound on/off", {Chord("ctrl", "s")}),
      Action("full-screen", "Full screen", {Chord(kAltModifier, "enter")}),
  };
  return rows;
}

const std::vector<TableRow>& NrvTable() {
  static const std::vector<TableRow> rows = {
      Heading("Flight"),
      Action("nrv-pitch-down", "Pitch down", {Key("up"), Key("i")}),
      Action("nrv-pitch-up", "Pitch up", {Key("down"), Key("k")}),
      Action("nrv-yaw-left", "Yaw left", {Key("left"), Key("j")}),
      Action("nrv-yaw-right", "Yaw right", {Key("right"), Key("l")}),
      Action("nrv-pitch-down-yaw-left", "Pitch down and yaw left", {Key("7")}),
      Action("nrv-pitch-down-yaw-right", "Pitch down and yaw right", {Key("9")}),
      Action("nrv-pitch-up-yaw-left", "Pitch up and yaw left", {Key("1")}),
      Action("nrv-pitch-up-yaw-right", "Pitch up and yaw right", {Key("3")}),
      Action("nrv-roll-left", "Roll left", {Key(","), Key("<")}),
      Action("nrv-roll-right", "Roll right", {Key("."), Key(">")}),
      Action("nrv-speed-up", "Speed up", {Key("+"), Key("wheel-up")}),
      Action("nrv-slow-down", "Slow down", {Key("-"), Key("wheel-down")}),
      Action("nrv-afterburner", "Afterburner", {Key("tab")}, "hold"),
      Heading("Weapons"),
      Action("nrv-fire-guns", "Fire guns", {Key("space")}),
      Action("nrv-fire-missile", "Fire missile or drop mine", {Key("enter")}),
      Action("nrv-next-gun", "Next gun", {Key("g")}),
      Action("nrv-next-missile", "Next missile", {Key("w")}),
      Action("nrv-next-target", "Next target", {Key("t")}),
      Heading("Mouse"),
      MouseButton("nrv-mouse-guns", "Fire guns", "mouse-left"),
      MouseButton("nrv-mouse-afterburner", "Afterburner", "mouse-right", "double-click and hold"),
      FixedAction("nrv-mouse-missile", "Fire missile or drop mine",
                  Chord("mouse-left", "mouse-right", true), "both buttons"),
      FixedAction("nrv-mouse-roll", "Roll and change speed",
                  Chord("mouse-right", "mouse-move", true), "hold and move"),
      Heading("Cockpit"),
      Action("nrv-autopilot", "Autopilot", {Key("a")}, "not in the simulator"),
      Action("nrv-computer", "In-flight computer", {Key("c")}),
      Heading("Messages"),
      Action("nrv-break-and-attack", "Break and attack", {Key("b")}),
      Action("nrv-request-landing", "Request landing, or form on my wing", {Key("r")}),
      Action("nrv-help", "Help me out here", {Key("h")}),
      Action("nrv-taunt", "Taunt the targeted enemy", {Key("e")}),
      Heading("Views"),
      Action("nrv-cockpit-view", "Cockpit view", {Key("f1")}),
      Action("nrv-battle-view", "Battle view; again: cockpit", {Key("f2")}),
      Action("nrv-chase-view", "Chase view; again: cockpit", {Key("f3")}),
      Action("nrv-cockpitless", "Cockpit on/off", {Chord("ctrl", "f1")}, "this port"),
      Heading("Game"),
      Action("nrv-pause", "Pause", {Chord(kShortcutModifier, "p"), Locked("escape")}),
      Action("nrv-music", "Music on/off", {Chord(kShortcutModifier, "u")}),
      Action("nrv-sound", "Sound on/off", {Chord(kShortcutModifier, "n")}),
      Action("nrv-text", "Text on/off", {Chord(kShortcutModifier, "b")}),
      Action("nrv-volume", "Volume", {Chord(kShortcutModifier, "v")}),
      Action("full-screen", "Full screen", {Chord(kAltModifier, "enter")}),
      // What the remake handles itself: its menus' shortcuts in flight and the keys of its
      // in-flight computer, shown for reference and never written.
      Heading("Menu shortcuts"),
      Reference("Next gun", {Chord(kShortcutModifier, "g", true)}),
      Reference("Next missile", {Chord(kShortcutModifier, "w", true)}),
      Reference("Next target", {Chord(kShortcutModifier, "t", true)}),
      Reference("Autopilot", {Chord(kShortcutModifier, "a", true)}),
      Reference("Speed up", {Chord(kShortcutModifier, "=", true)}),
      Reference("Slow down", {Chord(kShortcutModifier, "-", true)}),
      Reference("Cockpit view", {Chord(kShortcutModifier, "y", true)}),
      Reference("Battle view; again: cockpit", {Chord(kShortcutModifier, "d", true)}),
      Reference("Chase view; again: cockpit", {Chord(kShortcutModifier, "f", true)}),
      Heading("In-flight computer"),
      Reference("Previous or next page", {Locked("up"), Locked("down")}),
      Reference("Previous or next choice", {Locked("left"), Locked("right")}),
      Reference("Next gun or missile", {Locked("right"), Locked("tab")}),
      Reference("Select", {Locked("enter"), Locked("mouse-left")}),
      Reference("Close, or back to the recipients",
                {Locked("escape"), Locked("space"), Chord(kShortcutModifier, ".", true)}),
      Reference("Close", {Locked("c")}),
  };
  return rows;
}

// An empty text is returned as it is, without a lookup, since many rows have no hint. The pointer
// is read at once and must not be null, so the helpers use "" for a missing text.
std::string Translated(UiLanguage language, const char* english) {
  return english[0] == '\0' ? std::string() : TranslateText(language, english);
}

Model<InputRow> Build(const std::vector<TableRow>& table, UiLanguage language, bool apple_keys,
                      std::string_view shortcut_modifier) {
  const auto input = [&](std::string_view name) {
    if (name == kAltModifier) return std::string(apple_keys ? "meta" : "alt");
    if (name == kShortcutModifier) return std::string(shortcut_modifier);
    return std::string(name);
  };
  std::vector<InputRow> rows;
  rows.reserve(table.size());
  // Gives exactly one output row per table row, in the same order, so an index into the result is
  // also an index into the table. Skipping a row here would break that.
  for (const TableRow& entry : table) {
    InputRow row;
    row.id = entry.id;
    // A heading fills only the section and the other kinds only the caption and hint, so the
    // unused fields keep their initial values.
    if (entry.kind == Kind::Heading) {
      row.section = Translated(language, entry.text);
    } else {
      row.caption = Translated(language, entry.text);
      row.hint = Translated(language, entry.hint);
    }
    row.fixed = entry.fixed;
    row.mouse_only = entry.mouse_only;
    // The limit follows the mouse_only flag, not the number of defaults: rows with one, two or
    // three bindings all get 0 unless they are mouse rows.
    row.limit = entry.mouse_only ? 1 : 0;
    std::vector<InputBinding> defaults;
    for (const DefaultBinding& b : entry.defaults) {
      // The names are copied into strings, so the finished row does not depend on the caller's
      // shortcut_modifier staying alive.
      std::vector<std::string> names = {input(b.first)};
      if (!b.second.empty()) names.push_back(input(b.second));
      InputBinding binding;
      binding.inputs = MakeModel<std::string>(std::move(names));
      // A separator is kept only between two inputs. "choose-message" gives "1" and "9" with the
      // en dash, while a single key gets an empty one.
      binding.separator = b.second.empty() ? "" : b.separator;
      binding.locked = b.locked;
      defaults.push_back(std::move(binding));
    }
    // Each row gets a model of its own, made from a vector built in this pass, so rows do not
    // share their defaults even when the bindings are equal.
    row.defaults = MakeModel<InputBinding>(std::move(defaults));
    rows.push_back(std::move(row));
  }
  return MakeModel<InputRow>(std::move(rows));
}

}  // namespace

// With apple_keys "meta" stands for the Command key, which input_label shows with the command sign
// and key_input returns for the toolkit's Control code.
std::string shortcut_modifier_of(bool apple_keys) { return apple_keys ? "meta" : "ctrl"; }

Model<InputRow> default_keyboard_rows(UiLanguage language, bool apple_keys) {
  return Build(KeyboardTable(), language, apple_keys, {});
}

// The two settings act separately: apple_keys decides the full-screen chord, and the argument
// decides the shortcuts. With "ctrl" given, "nrv-pause" becomes "ctrl" and "p", followed by the
// locked Escape, whatever apple_keys says.
Model<InputRow> default_nrv_rows(UiLanguage language, bool apple_keys,
                                 std::string_view shortcut_modifier) {
  return Build(NrvTable(), language, apple_keys, shortcut_modifier);
}

}  // namespace zv1_launcher
