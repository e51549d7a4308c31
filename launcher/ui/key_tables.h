// The controls view's two built-in key and mouse tables: the first game's 56 rows and the
// remake's 62, each built anew as a list of InputRow values in a language. The view holds one
// pair per instance and the launcher logic reads the keyboard page's pair through the window.
#pragma once

#include <string>
#include <string_view>

#include "launcher/ui/ui_records.h"
#include "launcher/ui/ui_texts.h"

namespace zv1_launcher {

constexpr int kKeyboardRowCount = 56;
constexpr int kNrvRowCount = 62;

// The first input of the remake's shortcut chords: "meta" with the Apple keyboard's
// convention, else "ctrl".
std::string shortcut_modifier_of(bool apple_keys);

// The first game's table: a new model, with new defaults and inputs models in every row. The
// full-screen chord begins with "meta" under apple_keys, else "alt".
Model<InputRow> default_keyboard_rows(UiLanguage language, bool apple_keys);
// The remake's table; its fifteen shortcut chords begin with shortcut_modifier.
Model<InputRow> default_nrv_rows(UiLanguage language, bool apple_keys,
                                 std::string_view shortcut_modifier);

}  // namespace zv1_launcher
