// The help footer's paragraph for each page, game, control mode, source and device, and the
// notes on how an action behaves when a pad button is bound to it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "launcher/ui/controls_texts.h"

namespace {

using zv1_launcher::HelpInputs;
using zv1_launcher::UiLanguage;

// The footer's texts by number, in English.
const std::map<int, std::string> kH = {
    {1, "The keypad works too: 8, 2, 4 and 6 act as the arrows, 7, 9, 1 and 3 as the diagonals, 0 and . roll, 5 stops turning, * is the afterburner and + and \u2212 change speed. This port adds Escape to pause and the mouse wheel for speed. Two inputs at most per action; Escape cannot be changed."},
    {2, "The digit keys 8, 2, 4 and 6 and the keypad steer too; keypad . rolls right, + and \u2212 change speed and Enter fires a missile. Two inputs at most per action; the menus' shortcuts and the in-flight computer's keys cannot be changed."},
    {3, "This device has no gamepad mapping. Choose Joystick to bind its numbered inputs."},
    {4, "Press an input on the controller, or click it, to change it; changes apply when the game starts."},
    {5, "Original joystick: buttons 1 and 2 together fire a missile; double-click button 2 and hold it for the afterburner."},
    {6, "Original joystick: A and B together fire a missile; double-click B and hold it for the afterburner."},
    {7, "In the communications display, hat 1's up and down choose, right sends and left closes."},
    {8, "In the communications display, the D-pad's up and down choose, right sends and left closes."},
    {9, "Button 4 answers Yes in prompts; button 9 is Escape outside flight."},
    {10, "Y answers Yes in prompts; Back is Escape outside flight."},
    {11, "Click a binding or press its control to change it. The grips mirror the left pad's \u2190 and \u2192."},
    {12, "Without Steam, the game reads the controller itself; with Steam Input, assign the left grip to \u2190 and the right grip to \u2192. The right pad's click (R3) reaches the game only through Steam Input. In communications, \u2191/\u2193 choose, \u2192 sends and \u2190 closes. Y answers Yes; Back is Escape outside flight."},
    {13, "Click a binding or press its control to change it. Rear buttons mirror the D-pad."},
    {14, "Steam Input: assign L4 to \u2191, L5 to \u2193, R4 to \u2190 and R5 to \u2192. In communications, \u2191/\u2193 choose, \u2192 sends and \u2190 closes. L3/R3 are stick clicks. Y answers Yes; View is Escape outside flight."},
    {15, "NRV has no keys for button 11 or for hat 1's up, down and right."},
    {16, "NRV has no keys for the left stick's click or for D-pad up, down and right."},
    {17, "In menus, button 1 selects, buttons 2 and 9 go back, button 3 presses Space and hat 1 moves."},
    {18, "In menus, A selects, B and Back go back, X presses Space and the D-pad moves."},
    {19, "NRV keeps the ZVRK four-axis layout in the Custom mode."},
    {20, "NRV keeps the ZVRK four-axis layout in the Steam Deck mode."},
    {21, "NRV keeps the ZVRK four-axis layout in the Steam Controller mode."},
};

// Builds an expected paragraph from kH's entries in the order given, with one space between them
// and none at either end: H({6, 10}) is text 6, a space, text 10. The tests compare whole strings,
// so the order of the numbers counts as much as the choice.
std::string H(std::initializer_list<int> numbers) {
  std::string text;
  // text is still empty on the first pass, which keeps a space off the front. at() throws for a
  // number that kH does not hold, so a mistyped number fails the test instead of adding an empty
  // text.
  for (const int n : numbers) text += (text.empty() ? "" : " ") + kH.at(n);
  return text;
}

// The inputs as the controls view derives them from its page, game, mode, source and device.
HelpInputs Controller(int game, int mode, int source, bool connected, bool mapped) {
  // The order of the assignments matters: custom_pad is read by the three flags set after it.
  HelpInputs in;
  in.controls_page = 0;
  in.controls_game = game;
  in.joystick_mode_index = mode;
  // Mode 3 counts as the custom pad in the first game alone. For game 1 the flag stays false, and
  // so source has no effect there on the flags below.
  in.custom_pad = mode == 3 && game == 0;
  // Either the mode itself (4) or the custom mode with source 2 sets this; the next flag does the
  // same with mode 5 and source 4. Both stay false for game 1, whatever the mode.
  in.steam_deck = game == 0 && (mode == 4 || (in.custom_pad && source == 2));
  in.steam_controller = game == 0 && (mode == 5 || (in.custom_pad && source == 4));
  // The condition of the ?: is the whole of custom_pad && source != 0. A source picked by hand
  // decides alone: source 3 is raw even with a mapped device, source 1 is not raw even with an
  // unmapped one. With source 0, or outside the custom pad, the device decides: connected without
  // a mapping is raw, no device is not.
  in.raw_joystick = in.custom_pad && source != 0 ? source == 3 : connected && !mapped;
  // Kept apart from mapped because "no device" and "a device without a mapping" both have mapped
  // false, yet expect different texts: with mode 3 and source 1 the unmapped device gets text 3 in
  // front, no device does not.
  in.connected = connected;
  in.mapped = mapped;
  return in;
}

TEST(ControlsHelp, TheFootersParagraphForEachPageGameModeAndDevice) {
  HelpInputs keyboard;
  keyboard.controls_page = 1;
  // Copied after the page is set, so the two keyboard inputs differ in the game alone.
  HelpInputs keyboard_nrv = keyboard;
  keyboard_nrv.controls_game = 1;
  // The joystick inputs do not matter on the key and mouse page.
  HelpInputs keyboard_odd = Controller(0, 3, 3, true, false);
  // Controller() sets page 0, so the page is changed afterwards. custom_pad and raw_joystick stay
  // true here, and the expected text is still the plain keyboard one.
  keyboard_odd.controls_page = 1;
  struct Case {
    const char* what;
    HelpInputs inputs;
    std::string text;
  };
  // For the first game, text 3 is expected where a connected, unmapped device meets a source
  // picked by hand other than 3. For NRV, mode 0 gives 5 or 6 and the other modes 15 or 16, then
  // 17 or 18 follows, raw first in each pair; modes 3, 4 and 5 add 19, 20 and 21. Mode 7 adds
  // nothing.
  const Case cases[] = {
      {"keyboard, first game", keyboard, H({1})},
      {"keyboard, NRV", keyboard_nrv, H({2})},
      {"keyboard, a joystick in the custom mode", keyboard_odd, H({1})},
      {"original mode, a mapped controller", Controller(0, 0, 0, true, true), H({6, 10})},
      {"original mode, a raw joystick", Controller(0, 0, 0, true, false), H({5, 9})},
      {"mode 1, a raw joystick", Controller(0, 1, 0, true, false), H({7, 9})},
      {"mode 2, a raw joystick", Controller(0, 2, 0, true, false), H({7, 9})},
      {"custom, gamepad source, unmapped", Controller(0, 3, 1, true, false), H({3, 4, 8, 10})},
      {"custom, automatic source, mapped", Controller(0, 3, 0, true, true), H({4, 8, 10})},
      {"custom, gamepad source, mapped", Controller(0, 3, 1, true, true), H({4, 8, 10})},
      {"custom, automatic source, unmapped: the raw page", Controller(0, 3, 0, true, false), H({4, 7, 9})},
      {"custom, joystick source", Controller(0, 3, 3, true, true), H({4, 7, 9})},
      {"custom, no device", Controller(0, 3, 1, false, false), H({4, 8, 10})},
      {"original, no device", Controller(0, 0, 0, false, false), H({6, 10})},
      {"Steam Deck mode", Controller(0, 4, 0, true, true), H({14})},
      {"Steam Deck mode, unmapped", Controller(0, 4, 0, true, false), H({14})},
      {"custom, Steam Deck source, mapped", Controller(0, 3, 2, true, true), H({13, 14})},
      {"custom, Steam Deck source, unmapped", Controller(0, 3, 2, true, false), H({3, 13, 14})},
      {"Steam Controller mode", Controller(0, 5, 0, true, true), H({12})},
      {"custom, Steam Controller source, unmapped", Controller(0, 3, 4, true, false), H({3, 11, 12})},
      {"NRV, original, mapped", Controller(1, 0, 0, true, true), H({6, 18})},
      {"NRV, original, raw", Controller(1, 0, 0, true, false), H({5, 17})},
      {"NRV, custom, a raw joystick", Controller(1, 3, 0, true, false), H({15, 17, 19})},
      {"NRV, mode 1, mapped", Controller(1, 1, 0, true, true), H({16, 18})},
      {"NRV, Steam Deck mode", Controller(1, 4, 0, true, true), H({16, 18, 20})},
      {"NRV, Steam Controller mode", Controller(1, 5, 0, false, false), H({16, 18, 21})},
      {"NRV, an unknown mode", Controller(1, 7, 0, true, true), H({16, 18})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zv1_launcher::help_text(UiLanguage::English, c.inputs), c.text) << c.what;
  }
}

TEST(ControlsHelp, TheParagraphIsPutTogetherInTheLanguage) {
  // The Spanish forms of texts 6 and 10, the pair the English table expects for the same inputs.
  EXPECT_EQ(zv1_launcher::help_text(UiLanguage::Spanish, Controller(0, 0, 0, true, true)),
            "Joystick original: A y B a la vez lanzan un misil; pulsa B dos veces y mantenlo para "
            "el postquemador. Y responde Sí en las preguntas; Back es Escape fuera del vuelo.");
  // Game 1 leaves custom_pad false, so the connected, unmapped device makes this raw: the French
  // forms of 15, 17 and 19, joined by single spaces as in English.
  EXPECT_EQ(zv1_launcher::help_text(UiLanguage::French, Controller(1, 3, 0, true, false)),
            "NRV n\u2019a pas de touche pour le bouton 11 ni pour le haut, le bas et la droite du "
            "chapeau 1. Dans les menus, le bouton 1 sélectionne, les boutons 2 et 9 reviennent, le "
            "bouton 3 appuie sur Espace et le chapeau 1 déplace. NRV garde l\u2019affectation ZVRK à "
            "quatre axes en mode personnalisé.");
  // Every paragraph has a form of its own in both translations.
  HelpInputs keyboard;
  keyboard.controls_page = 1;
  for (const UiLanguage language : {UiLanguage::Spanish, UiLanguage::French}) {
    EXPECT_NE(zv1_launcher::help_text(language, keyboard), kH.at(1));
    // Going by the English table, these inputs bring up the Steam texts 11 to 14, raw texts such
    // as 5, 7 and 9, and the NRV notes 20 and 21. A paragraph is checked here only if one of the
    // inputs brings it up, so a new one may need an input of its own.
    for (const auto& in : {Controller(0, 3, 4, true, false), Controller(0, 3, 2, true, false),
                           Controller(0, 1, 0, true, false), Controller(0, 0, 0, true, false),
                           Controller(1, 4, 0, true, true), Controller(1, 5, 0, true, false)}) {
      const std::string text = zv1_launcher::help_text(language, in);
      for (const auto& [number, english] : kH) {
        // Searches for each English paragraph inside the result, because one left untranslated
        // among translated neighbours would still make the whole string differ from the English
        // one.
        EXPECT_EQ(text.find(english), std::string::npos) << "H" << number << " left in English";
      }
    }
  }
}

TEST(ControlsHelp, HowAnActionBehavesOnAButton) {
  struct Case {
    const char* id;
    const char* note;
  };
  // The steering ids are told by how they begin, hyphen included: "roll-right" steers, the bare
  // "roll" does not. The nrv- ids show that a held action's name further along in the id does not
  // count. Other ids, the empty one too, get the once-per-press note.
  const Case cases[] = {
      {"fire-guns", "Fires while held."},
      {"afterburner", "Burns while held."},
      {"full-turn-rate", "Turns at the full rate while held, with a turn button or key."},
      {"speed-up", "Changes speed while held."},
      {"slow-down", "Changes speed while held."},
      {"yaw-left", "Steers while held."},
      {"pitch-down-yaw-right", "Steers while held."},
      {"roll-right", "Steers while held."},
      {"roll", "Once per press."},  // the bare word, without the hyphen
      {"nrv-fire-guns", "Once per press."},
      {"nrv-pitch-up", "Once per press."},
      {"eject", "Once per press."},
      {"", "Once per press."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zv1_launcher::action_behaviour(UiLanguage::English, c.id), c.note) << c.id;
  }
  EXPECT_EQ(zv1_launcher::action_behaviour(UiLanguage::Spanish, "fire-guns"),
            "Dispara mientras lo mantienes pulsado.");
  EXPECT_EQ(zv1_launcher::action_behaviour(UiLanguage::French, "yaw-left"),
            "Dirige le vaisseau tant que vous le maintenez.");
  // An id with no note of its own gets the once-per-press note in the chosen language as well, not
  // in English.
  EXPECT_EQ(zv1_launcher::action_behaviour(UiLanguage::French, "stop"), "Une fois par appui.");
}

}  // namespace
