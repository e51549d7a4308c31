// The key binding text between the launcher's two key and mouse tables and the game: its
// encoder, the per-row default models, the writer of the changed rows, and the reader and
// editing handlers that keep the window's binding models consistent.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "launcher/ui/launcher_window.h"

namespace zv1_launcher {

// The encoded form of an input name: "a"-"z", "0"-"9" and "-" as themselves, every other byte
// as "%" and two lower-case hexadecimal digits.
std::string encode_input(std::string_view name);
// The names of the binding's inputs encoded and joined by "+"; empty without inputs.
std::string encode_binding(const InputBinding& binding);
// The bindings encoded and joined by ","; a missing entry counts as an empty binding.
std::string encode_bindings(const Model<InputBinding>& bindings);
// For every row a new list of copies of its defaults (the inputs shared): editing the result
// never touches the defaults.
Model<Model<InputBinding>> default_bindings(const Model<InputRow>& rows);

// One of the two tables as the launcher edits it.
struct BindingTable {
  Model<InputRow> rows;
  Model<Model<InputBinding>> bindings;  // none before the tables were prepared
  std::string prefix;                   // put before the mouse rows' ids: "" or "nrv-"
};
// Game 1: the remake's table; any other number: the game's.
BindingTable binding_table(const LauncherWindow& window, int game);
// The first row whose id equals the text, or -1.
int table_row(const BindingTable& table, std::string_view id);
// The row's binding list, or none.
Model<InputBinding> table_bindings(const BindingTable& table, int row);
// Rebuilds the two derived rows (missile and roll chords) from the two mouse button rows.
void refresh_mouse_rows(const BindingTable& table);
// Copies the full-screen bindings of table 0 or 1 into the other table.
void copy_full_screen_row(LauncherWindow& window, int table);

// One line per changed row of both tables (the game's first): "id=" and its bindings.
std::string changed_key_bindings(const LauncherWindow& window);

// Fills both tables from their defaults and the text, and installs the handlers of
// binding_changed, binding_removed and bindings_reset.
void prepare_controls(const std::shared_ptr<LauncherWindow>& window, std::string_view keys);

}  // namespace zv1_launcher
