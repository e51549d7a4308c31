// The help footer's paragraph, put together from the texts that fit the page, the game, the
// control mode and the device shown, and the notes on how actions behave on a pad button.
#include "launcher/ui/controls_texts.h"

#include <algorithm>

namespace zv1_launcher {
namespace {

// The footer's texts by their number.
constexpr const char* kHelp[] = {
    nullptr,
    "The keypad works too: 8, 2, 4 and 6 act as the arrows, 7, 9, 1 and 3 as the diagonals, 0 "
    "and . roll, 5 stops turning, * is the afterburner and + and \u2212 change speed. This port "
    "adds Escape to pause and the mouse wheel for speed. Two inputs at most per action; Escape "
    "cannot be changed.",
    "The digit keys 8, 2, 4 and 6 and the keypad steer too; keypad . rolls right, + and \u2212 "
    "change speed and Enter fires a missile. Two inputs at most per action; the menus' shortcuts "
    "and the in-flight computer's keys cannot be changed.",
    "This device has no gamepad mapping. Choose Joystick to bind its numbered inputs.",
    "Press an input on the controller, or click it, to change it; changes apply when the game "
    "starts.",
    "Original joystick: buttons 1 and 2 together fire a missile; double-click button 2 and hold "
    "it for the afterburner.",
    "Original joystick: A and B together fire a missile; double-click B and hold it for the "
    "afterburner.",
    "In the communications display, hat 1's up and down choose, right sends and left closes.",
    "In the communications display, the D-pad's up and down choose, right sends and left closes.",
    "Button 4 answers Yes in prompts; button 9 is Escape outside flight.",
    "Y answers Yes in prompts; Back is Escape outside flight.",
    "Click a binding or press its control to change it. The grips mirror the left pad's \u2190 "
    "and \u2192.",
    "Without Steam, the game reads the controller itself; with Steam Input, assign the left grip "
    "to \u2190 and the right grip to \u2192. The right pad's click (R3) reaches the game only "
    "through Steam Input. In communications, \u2191/\u2193 choose, \u2192 sends and \u2190 "
    "closes. Y answers Yes; Back is Escape outside flight.",
    "Click a binding or press its control to change it. Rear buttons mirror the D-pad.",
    "Steam Input: assign L4 to \u2191, L5 to \u2193, R4 to \u2190 and R5 to \u2192. In "
    "communications, \u2191/\u2193 choose, \u2192 sends and \u2190 closes. L3/R3 are stick "
    "clicks. Y answers Yes; View is Escape outside flight.",
    "NRV has no keys for button 11 or for hat 1's up, down and right.",
    "NRV has no keys for the left stick's click or for D-pad up, down and right.",
    "In menus, button 1 selects, buttons 2 and 9 go back, button 3 presses Space and hat 1 moves.",
    "In menus, A selects, B and Back go back, X presses Space and the D-pad moves.",
    "NRV keeps the ZVRK four-axis layout in the Custom mode.",
    "NRV keeps the ZVRK four-axis layout in the Steam Deck mode.",
    "NRV keeps the ZVRK four-axis layout in the Steam Controller mode.",
};

// Tests a prefix without risk of overrun: substr cuts the count to the text's length, so a text
// shorter than the start compares unequal.
bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

// Picks numbered texts and joins them with single spaces. The key and mouse page is settled first,
// then the remake, then the Steam devices, and what is left falls to the ordinary controller
// pages.
std::string help_text(UiLanguage language, const HelpInputs& in) {
  // The number indexes kHelp directly, so 0, the null entry, must not be asked for. Inserting a
  // text in the middle shifts every number used below.
  const auto h = [language](int number) { return TranslateText(language, kHelp[number]); };
  if (in.controls_page != 0) return h(in.controls_game == 1 ? 2 : 1);
  const int32_t m = in.joystick_mode_index;
  const bool r = in.raw_joystick;
  if (in.controls_game == 1) {
    // The minimum is 0 exactly when the mode index is 0, so mode 0 gets the original joystick note
    // and other modes the list of inputs without keys. In each pair the first number words it for
    // numbered buttons, the second for named ones.
    std::string text = std::min(m, int32_t{2}) == 0 ? h(r ? 5 : 6) : h(r ? 15 : 16);
    text += " " + h(r ? 17 : 18);
    // Modes 3, 4 and 5 map to texts 19, 20 and 21, the Custom, Steam Deck and Steam Controller
    // layout notes, so those three must stay in this order.
    if (m >= 3 && m <= 5) text += " " + h(16 + m);
    return text;
  }
  // A disconnected device does not count as unmapped, so the note waits until a device is there.
  const bool unmapped = in.custom_pad && in.connected && !in.mapped;
  std::string text;
  if (in.steam_deck || in.steam_controller) {
    if (unmapped) text += h(3) + " ";
    if (in.custom_pad) text += h(in.steam_deck ? 13 : 11) + " ";
    // Returns here because texts 12 and 14 already say how prompts are answered. With both device
    // flags set, the Steam Deck wins.
    return text + h(in.steam_deck ? 14 : 12);
  }
  // The note on an unmapped device stands only where the diagram shows it, not the raw page.
  if (unmapped && !r) text += h(3) + " ";
  if (in.custom_pad) text += h(4) + " ";
  // For example, a connected unmapped pad with custom_pad set, mode 3 and no raw page gives texts
  // 3, 4, 8 and 10.
  text += m == 0 ? h(r ? 5 : 6) : h(r ? 7 : 8);
  return text + " " + h(r ? 9 : 10);
}

// Matches ids exactly, or by prefix for steering, so "pitch-down-yaw-left" steers while held. An
// id such as "nrv-pitch-up" matches nothing here and keeps the default note.
std::string action_behaviour(UiLanguage language, std::string_view id) {
  const char* note = "Once per press.";
  if (id == "fire-guns") {
    note = "Fires while held.";
  } else if (id == "afterburner") {
    note = "Burns while held.";
  } else if (id == "full-turn-rate") {
    note = "Turns at the full rate while held, with a turn button or key.";
  } else if (id == "speed-up" || id == "slow-down") {
    note = "Changes speed while held.";
  } else if (StartsWith(id, "pitch-") || StartsWith(id, "yaw-") || StartsWith(id, "roll-")) {
    note = "Steers while held.";
  }
  // The English note is itself the key of the translation, so a changed wording needs its bundle
  // changed too.
  return TranslateText(language, note);
}

}  // namespace zv1_launcher
