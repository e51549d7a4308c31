// The input names of the key and mouse page: the name of a captured key, the label its key cap
// shows, the two classes of names, and the one modifier that forms a chord with a key. These are
// the names the key binding text carries to the game's key map.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "launcher/ui/ui_texts.h"

namespace zv1_launcher {

// The name of a key event given by the toolkit's key code (a Qt::Key value) and the text the key
// types: one of the 37 key names, else the text in lower case (without a printable text, the
// character of the key code). With apple_keys the Control and Meta keys change names. A key that
// types nothing and has no name gives the empty name.
std::string key_input(int key, std::string_view text, bool apple_keys);
// The text of the name's key cap in the language: a fixed or translated label, else the name in
// upper case.
std::string input_label(UiLanguage language, std::string_view name, bool apple_keys);
// "shift", "ctrl", "alt", "alt-gr" and "meta".
bool is_modifier(std::string_view name);
// A name beginning with "mouse-" or "wheel-".
bool is_mouse(std::string_view name);
// Of the modifiers held (Qt::KeyboardModifiers flags), the one that forms a chord with the key
// named: Control, then Meta, then Alt, then Shift for named keys and letters only; empty for a
// modifier key itself or with none held.
std::string held_modifier(uint32_t modifiers, std::string_view name, bool apple_keys);

}  // namespace zv1_launcher
