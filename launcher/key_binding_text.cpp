// The key binding text and the editing of the window's key and mouse tables. The text holds
// only the rows that differ from their defaults; the launcher reads it back more leniently than
// the game does (up to the row's limit, part by part), and only ever writes what both read alike.
#include "launcher/key_binding_text.h"

#include <vector>

namespace zv1_launcher {
namespace {

// Turns the key binding text into the window's two tables and back. prepare_controls fills both
// tables from their defaults, applies the text line by line, derives the chord rows and then
// installs the edit handlers; changed_key_bindings writes out the rows whose encoding differs from
// their defaults. A BindingTable only holds handles to the window's models, so editing through one
// changes what the window holds. After a change or removal the derived mouse rows are rebuilt, and
// an edit of the full-screen row is mirrored into the other table.
constexpr std::string_view kFullScreen = "full-screen";
constexpr char kHexDigits[] = "0123456789abcdef";

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool IsMouseOrWheel(std::string_view name) {
  return StartsWith(name, "mouse-") || StartsWith(name, "wheel-");
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%" and two hexadecimal digits give that byte, every other byte stands for itself; false for
// a "%" without two digits behind it in the part.
bool DecodePart(std::string_view part, std::string* name) {
  name->clear();
  for (size_t i = 0; i < part.size(); ++i) {
    if (part[i] != '%') {
      *name += part[i];
      continue;
    }
    // Digits past the end count as invalid: in "a%4" the second digit would be at index 3 of a
    // three-byte part, so the part is rejected. A complete "%2b" gives 2 << 4 | 11 = 43, which is
    // "+".
    const int high = i + 1 < part.size() ? HexValue(part[i + 1]) : -1;
    const int low = i + 2 < part.size() ? HexValue(part[i + 2]) : -1;
    if (high < 0 || low < 0) return false;
    *name += static_cast<char>(high << 4 | low);
    // Skips the two digits; the loop's own step passes the "%".
    i += 2;
  }
  return true;
}

// Keeps empty parts: "a,,b" gives "a", "" and "b", and an empty text gives one empty part, so
// callers must skip empties themselves. The parts are views into the text, which has to outlive
// them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                     : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

InputBinding MakeBinding(std::vector<std::string> names) {
  InputBinding binding;
  // The count has to be read before the next line moves the names away. Only a pair gets a "+"
  // between its inputs.
  binding.separator = names.size() == 2 ? "+" : "";
  binding.inputs = MakeModel<std::string>(std::move(names));
  return binding;
}

// The new list can be edited without touching the source list, though each binding still shares
// its inputs. A null source gives an empty list, not null, so the row stays editable.
Model<InputBinding> CopyBindings(const Model<InputBinding>& bindings) {
  std::vector<InputBinding> copies;
  if (bindings) {
    for (const InputBinding& binding : bindings->rows()) copies.push_back(binding);
  }
  return MakeModel<InputBinding>(std::move(copies));
}

// The first name of the row's first binding, when it has one.
std::optional<std::string> FirstInput(const BindingTable& table, std::string_view id) {
  const Model<InputBinding> bindings = table_bindings(table, table_row(table, id));
  if (!bindings || bindings->row_count() == 0) return std::nullopt;
  const InputBinding& first = bindings->rows().front();
  if (!first.inputs || first.inputs->row_count() == 0) return std::nullopt;
  return first.inputs->rows().front();
}

InputBinding DerivedBinding(const std::string& first, const std::string& second) {
  InputBinding binding = MakeBinding({first, second});
  binding.locked = true;
  return binding;
}

// One line of the text applied to the table (the launcher's reading).
void ApplyLine(const BindingTable& table, int32_t max_bindings, std::string_view line) {
  // Splitting at the first "=" is enough for written text, because encode_input escapes any "="
  // inside an input name.
  const size_t equals = line.find('=');
  if (line.empty() || equals == std::string_view::npos) return;
  const std::string_view id = line.substr(0, equals);
  const std::string_view value = line.substr(equals + 1);
  if (!table.bindings) return;
  // The two models are indexed in parallel, so only positions present in both are searched.
  const size_t rows = std::min(table.rows->row_count(), table.bindings->row_count());
  int found = -1;
  for (size_t i = 0; i < rows && found < 0; ++i) {
    const InputRow& row = table.rows->rows()[i];
    if (table.bindings->rows()[i] && !row.fixed && row.id == id) found = static_cast<int>(i);
  }
  if (found < 0) return;
  const InputRow& row = table.rows->rows()[static_cast<size_t>(found)];
  // "id=" with nothing behind it is a real setting: the row was left without bindings, so its
  // defaults are replaced by an empty list.
  if (value.empty()) {
    table.bindings->set_row_data(static_cast<size_t>(found), MakeModel<InputBinding>());
    return;
  }
  const int32_t limit = RowBindingLimit(row, max_bindings);
  std::vector<InputBinding> accepted;
  for (std::string_view element : Split(value, ',')) {
    // Only accepted elements count towards the limit. With a limit of 2, "%zz,a,b" still yields
    // both "a" and "b", since the malformed first element takes no place.
    if (static_cast<int32_t>(accepted.size()) >= limit) break;
    if (element.empty()) continue;
    std::vector<std::string> names;
    for (std::string_view part : Split(element, '+')) {
      std::string name;
      // A malformed part is dropped on its own, not the whole element: "a+%zz" is read as the
      // single input "a".
      if (!part.empty() && DecodePart(part, &name) && !name.empty()) names.push_back(name);
    }
    if (names.empty() || names.size() > 2) continue;
    if (row.mouse_only && (names.size() != 1 || !StartsWith(names[0], "mouse-"))) continue;
    // Pairs are for keys only; a mouse button or wheel input must stand alone. The missile and
    // roll chords are exempt because refresh_mouse_rows builds them directly.
    if (names.size() == 2 && (IsMouseOrWheel(names[0]) || IsMouseOrWheel(names[1]))) continue;
    InputBinding binding = MakeBinding(std::move(names));
    // A locked default read back stays the locked default.
    if (row.defaults) {
      // The text has no mark for locked bindings, so the flag is regained by comparing encodings
      // with the row's locked defaults.
      const std::string encoded = encode_binding(binding);
      for (const InputBinding& preset : row.defaults->rows()) {
        if (preset.locked && encode_binding(preset) == encoded) {
          binding = preset;
          break;
        }
      }
    }
    accepted.push_back(std::move(binding));
  }
  // When every element was rejected the row keeps what it had, which after prepare_controls is its
  // defaults. Only an explicitly empty value clears a row.
  if (!accepted.empty()) {
    table.bindings->set_row_data(static_cast<size_t>(found),
                                 MakeModel<InputBinding>(std::move(accepted)));
  }
}

// An index inside the list replaces that binding; any larger index appends at the end, and only
// while the row is below its limit. A negative or unknown row ends the call early, because
// table_bindings returns null for it.
void BindingChanged(LauncherWindow& window, int32_t row_index, int32_t index,
                    const InputBinding& binding) {
  const int shown = window.get_controls_game();
  const BindingTable table = binding_table(window, shown);
  const Model<InputBinding> bindings = table_bindings(table, row_index);
  if (!bindings || index < 0) return;
  const std::optional<InputRow> row = table.rows->row_data(static_cast<size_t>(row_index));
  if (!row) return;

  const std::string guns = table.prefix + "mouse-guns";
  const std::string afterburner = table.prefix + "mouse-afterburner";
  if (row->id == guns || row->id == afterburner) {
    // A mouse button bound to the other button row changes places with this row's button.
    const Model<InputBinding> other =
        table_bindings(table, table_row(table, row->id == guns ? afterburner : guns));
    // This has to run before the row's own binding is overwritten, since the old one is handed
    // over. If guns holds A and afterburner holds B, binding guns to B first gives afterburner A,
    // then stores B in guns.
    if (other && other->row_count() > 0 &&
        encode_binding(other->rows().front()) == encode_binding(binding)) {
      if (bindings->row_count() > 0) {
        other->set_row_data(0, bindings->rows().front());
      } else {
        // This row has nothing to give in exchange, so the other row just loses the input;
        // otherwise both would hold it.
        other->remove(0);
      }
    }
  }
  if (static_cast<size_t>(index) < bindings->row_count()) {
    bindings->set_row_data(static_cast<size_t>(index), binding);
  } else if (static_cast<int32_t>(bindings->row_count()) <
             RowBindingLimit(*row, window.get_max_bindings())) {
    bindings->push(binding);
  }
  // The chords are built from the two button rows, so they are refreshed only after those rows
  // have their final values.
  refresh_mouse_rows(table);
  if (row->id == kFullScreen) copy_full_screen_row(window, shown);
}

void BindingRemoved(LauncherWindow& window, int32_t row_index, int32_t index) {
  const int shown = window.get_controls_game();
  const BindingTable table = binding_table(window, shown);
  const Model<InputBinding> bindings = table_bindings(table, row_index);
  if (bindings && index >= 0 && static_cast<size_t>(index) < bindings->row_count()) {
    bindings->remove(static_cast<size_t>(index));
  }
  refresh_mouse_rows(table);
  // The sign test comes before the cast, which would turn -1 into a huge index.
  const std::optional<InputRow> row =
      row_index >= 0 ? table.rows->row_data(static_cast<size_t>(row_index)) : std::nullopt;
  if (row && row->id == kFullScreen) copy_full_screen_row(window, shown);
}

// Only the table on display is reset. The other table is touched solely through its full-screen
// row, which must stay equal to this one's.
void BindingsReset(LauncherWindow& window) {
  const int shown = window.get_controls_game();
  if (shown == 1) {
    window.set_nrv_bindings(default_bindings(window.get_nrv_rows()));
  } else {
    window.set_keyboard_bindings(default_bindings(window.get_keyboard_rows()));
  }
  copy_full_screen_row(window, shown);
}

}  // namespace

// Escaping everything outside the small set keeps "+", ",", "=" and line breaks out of encoded
// names, and that is what lets the reader split on them. For example, "+" is byte 0x2b and becomes
// "%2b".
std::string encode_input(std::string_view name) {
  std::string encoded;
  for (char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
      encoded += c;
    } else {
      // Where char is signed, a byte from 0x80 up would be negative and index outside kHexDigits;
      // the cast keeps both halves within 0 to 15.
      const auto byte = static_cast<unsigned char>(c);
      encoded += '%';
      encoded += kHexDigits[byte >> 4];
      encoded += kHexDigits[byte & 0xF];
    }
  }
  return encoded;
}

std::string encode_binding(const InputBinding& binding) {
  std::string encoded;
  if (!binding.inputs) return encoded;
  for (size_t i = 0; i < binding.inputs->row_count(); ++i) {
    if (i > 0) encoded += '+';
    encoded += encode_input(binding.inputs->rows()[i]);
  }
  return encoded;
}

std::string encode_bindings(const Model<InputBinding>& bindings) {
  std::string encoded;
  if (!bindings) return encoded;
  for (size_t i = 0; i < bindings->row_count(); ++i) {
    if (i > 0) encoded += ',';
    encoded += encode_binding(bindings->rows()[i]);
  }
  return encoded;
}

// A row without defaults still gets an empty list, so that entry i of the result belongs to row i.
Model<Model<InputBinding>> default_bindings(const Model<InputRow>& rows) {
  std::vector<Model<InputBinding>> lists;
  if (rows) {
    for (const InputRow& row : rows->rows()) lists.push_back(CopyBindings(row.defaults));
  }
  return MakeModel<Model<InputBinding>>(std::move(lists));
}

BindingTable binding_table(const LauncherWindow& window, int game) {
  if (game == 1) return {window.get_nrv_rows(), window.get_nrv_bindings(), "nrv-"};
  return {window.get_keyboard_rows(), window.get_keyboard_bindings(), ""};
}

int table_row(const BindingTable& table, std::string_view id) {
  if (!table.rows) return -1;
  for (size_t i = 0; i < table.rows->row_count(); ++i) {
    if (table.rows->rows()[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// Accepts the -1 that table_row gives for an unknown id, so the two calls can be chained and only
// the result tested for null.
Model<InputBinding> table_bindings(const BindingTable& table, int row) {
  if (row < 0 || !table.bindings || static_cast<size_t>(row) >= table.bindings->row_count()) {
    return nullptr;
  }
  return table.bindings->rows()[static_cast<size_t>(row)];
}

// Nothing is written unless both derived rows exist. They are replaced whole, so a chord
// disappears once a button it depends on is unbound.
void refresh_mouse_rows(const BindingTable& table) {
  const std::optional<std::string> guns = FirstInput(table, table.prefix + "mouse-guns");
  const std::optional<std::string> afterburner =
      FirstInput(table, table.prefix + "mouse-afterburner");
  const int missile = table_row(table, table.prefix + "mouse-missile");
  const int roll = table_row(table, table.prefix + "mouse-roll");
  if (missile < 0 || roll < 0 || !table.bindings) return;
  std::vector<InputBinding> missile_chord;
  // The missile chord needs both buttons, while the roll chord below needs only the afterburner
  // button together with mouse movement.
  if (guns && afterburner) missile_chord.push_back(DerivedBinding(*guns, *afterburner));
  std::vector<InputBinding> roll_chord;
  if (afterburner) roll_chord.push_back(DerivedBinding(*afterburner, "mouse-move"));
  table.bindings->set_row_data(static_cast<size_t>(missile),
                               MakeModel<InputBinding>(std::move(missile_chord)));
  table.bindings->set_row_data(static_cast<size_t>(roll),
                               MakeModel<InputBinding>(std::move(roll_chord)));
}

void copy_full_screen_row(LauncherWindow& window, int table) {
  const BindingTable from = binding_table(window, table);
  const BindingTable to = binding_table(window, 1 - table);
  const int source = table_row(from, kFullScreen);
  const int target = table_row(to, kFullScreen);
  const Model<InputBinding> bindings = table_bindings(from, source);
  if (source < 0 || target < 0 || !bindings || !to.bindings) return;
  // The target gets its own list; sharing the source's would tie the two tables to one model.
  to.bindings->set_row_data(static_cast<size_t>(target), CopyBindings(bindings));
}

std::string changed_key_bindings(const LauncherWindow& window) {
  std::string text;
  for (int game = 0; game < 2; ++game) {
    const BindingTable table = binding_table(window, game);
    if (!table.bindings || !table.rows) continue;
    const size_t rows = std::min(table.rows->row_count(), table.bindings->row_count());
    for (size_t i = 0; i < rows; ++i) {
      const InputRow& row = table.rows->rows()[i];
      const Model<InputBinding>& bindings = table.bindings->rows()[i];
      if (row.id.empty() || row.fixed || !row.defaults || !bindings) continue;
      // The remake's full-screen row mirrors the game's and is written once, from it.
      if (game == 1 && row.id == kFullScreen) continue;
      // A row with all bindings removed encodes to nothing and is written as "id=", which
      // ApplyLine reads back as deliberately empty. The comparison works on the encoded text, so a
      // difference in the locked flag alone does not count as a change.
      const std::string current = encode_bindings(bindings);
      if (current == encode_bindings(row.defaults)) continue;
      text += row.id + "=" + current + "\n";
    }
  }
  return text;
}

void prepare_controls(const std::shared_ptr<LauncherWindow>& window, std::string_view keys) {
  // Both tables must be set before the loop, because binding_table picks up the models the window
  // holds at that moment. Starting from defaults also means that rows the text does not name end
  // up at their defaults.
  window->set_keyboard_bindings(default_bindings(window->get_keyboard_rows()));
  window->set_nrv_bindings(default_bindings(window->get_nrv_rows()));
  const int32_t max_bindings = window->get_max_bindings();
  for (int game = 0; game < 2; ++game) {
    const BindingTable table = binding_table(*window, game);
    if (!keys.empty() && table.bindings) {
      // Every line is tried on both tables, and one without a matching editable row ignores it.
      // This is how the full-screen line, written once, can reach the row of that id in each
      // table.
      for (std::string_view line : Split(keys, '\n')) ApplyLine(table, max_bindings, line);
    }
    refresh_mouse_rows(table);
  }
  // The window keeps these handlers, so holding it strongly in them would form a cycle and it
  // would never be freed.
  const std::weak_ptr<LauncherWindow> weak = window;
  window->on_binding_changed([weak](int32_t row, int32_t index, InputBinding binding) {
    if (auto w = weak.lock()) BindingChanged(*w, row, index, binding);
  });
  window->on_binding_removed([weak](int32_t row, int32_t index) {
    if (auto w = weak.lock()) BindingRemoved(*w, row, index);
  });
  window->on_bindings_reset([weak] {
    if (auto w = weak.lock()) BindingsReset(*w);
  });
}

}  // namespace zv1_launcher
