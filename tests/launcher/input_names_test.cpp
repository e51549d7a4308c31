// The key and mouse page's input names: the name of a key as the toolkit reports it, the label
// of a name's key cap in three languages, the two classes of names, and the one modifier that
// makes a chord with a captured key.
#include <gtest/gtest.h>

#include <Qt>

#include <string>

#include "launcher/ui/input_names.h"

namespace {

using zv1_launcher::UiLanguage;

// Pins down the text names that stand for keys and mouse inputs. A key event is turned into a
// name, and the labels, the two class checks and the chord rule all work on such names. The larger
// tests are tables walked by one loop, and no state passes between tests. Names stay the same in
// every language, while labels follow it. The Apple flag swaps the names of Control and Meta both
// for a captured key and for a held modifier, and the two have to stay in step.
TEST(InputNames, KeysAreNamedByTheirCodeFirstAndOtherwiseByTheirText) {
  struct Case {
    int key;
    // What the key typed, in UTF-8. It may be empty or a control character, and neither can serve
    // as a name.
    const char* text;
    // Qt on Apple systems reports the Command key as Control and the Control key as Meta, so the
    // flag swaps the two names back.
    bool apple;
    // Empty when there is nothing to name the key by, as for key 0 without text.
    const char* name;
  };
  // Special keys go by their code even when they carry text: Tab has \t and Escape \x1b. For a
  // character key printable text wins and is lower-cased, so Q gives q. If the text is empty or a
  // control character, the key code supplies the letter, so K with \x0b is still k.
  const Case cases[] = {
      {Qt::Key_Up, "", false, "up"},
      {Qt::Key_Down, "", false, "down"},
      {Qt::Key_Left, "", false, "left"},
      {Qt::Key_Right, "", false, "right"},
      {Qt::Key_Home, "", false, "home"},
      {Qt::Key_End, "", false, "end"},
      {Qt::Key_PageUp, "", false, "page-up"},
      {Qt::Key_PageDown, "", false, "page-down"},
      {Qt::Key_Insert, "", false, "insert"},
      {Qt::Key_Delete, "\x7f", false, "delete"},
      {Qt::Key_Backspace, "\b", false, "backspace"},
      {Qt::Key_Tab, "\t", false, "tab"},
      {Qt::Key_Backtab, "\x19", false, "tab"},  // Shift+Tab
      {Qt::Key_Space, " ", false, "space"},    // its text is a blank, its name the word
      {Qt::Key_Return, "\r", false, "enter"},
      {Qt::Key_Enter, "\r", false, "enter"},  // the keypad's
      {Qt::Key_Escape, "\x1b", false, "escape"},
      {Qt::Key_Shift, "", false, "shift"},
      {Qt::Key_Control, "", false, "ctrl"},
      {Qt::Key_Control, "", true, "meta"},
      {Qt::Key_Meta, "", false, "meta"},
      {Qt::Key_Meta, "", true, "ctrl"},
      {Qt::Key_Super_L, "", false, "meta"},
      {Qt::Key_Super_R, "", true, "ctrl"},
      {Qt::Key_Alt, "", false, "alt"},
      {Qt::Key_AltGr, "", false, "alt-gr"},
      {Qt::Key_CapsLock, "", false, "caps-lock"},
      {Qt::Key_ScrollLock, "", false, "scroll-lock"},
      {Qt::Key_Pause, "", false, "pause"},
      {Qt::Key_Print, "", false, "print-screen"},
      {Qt::Key_Menu, "", false, "menu"},
      {Qt::Key_F1, "", false, "f1"},
      {Qt::Key_F12, "", false, "f12"},
      {Qt::Key_F13, "", false, ""},  // beyond F12, with no text: nothing to name it by
      {Qt::Key_Q, "Q", false, "q"},
      {Qt::Key_1, "!", false, "!"},  // Shift+1 types the character that is its name
      {Qt::Key_K, "\x0b", false, "k"},  // Ctrl+K types a control character
      {Qt::Key_K, "", false, "k"},
      {Qt::Key_Eacute, "\u00c9", false, "\u00e9"},
      {Qt::Key_Comma, ",", false, ","},
      {0, "", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zv1_launcher::key_input(c.key, c.text, c.apple), c.name)
        << "key 0x" << std::hex << c.key << (c.apple ? " with the Apple keys" : "");
  }
}

TEST(InputNames, KeyCapLabelsInEachLanguage) {
  struct Case {
    const char* name;
    // Of the two names tried with it, only meta changes its label, from Win to the Command sign.
    bool apple;
    const char* english;
    const char* spanish;
    const char* french;
  };
  // A name without a label of its own comes out in upper case in all three languages: f12 gives
  // F12, and / has no case to change. The bare word mouse is no listed input and ends as MOUSE in
  // the same way. An empty name gives an empty label.
  const Case cases[] = {
      {"up", false, "\u2191", "\u2191", "\u2191"},
      {"right", false, "\u2192", "\u2192", "\u2192"},
      {"home", false, "Home", "Inicio", "Début"},
      {"page-up", false, "PgUp", "RePág", "Pg préc"},
      {"page-down", false, "PgDn", "AvPág", "Pg suiv"},
      {"insert", false, "Ins", "Insert", "Inser"},
      {"delete", false, "Del", "Supr", "Suppr"},
      {"backspace", false, "Backspace", "Retroceso", "Retour arrière"},
      {"space", false, "Space", "Espacio", "Espace"},
      {"enter", false, "Enter", "Intro", "Entrée"},
      {"escape", false, "Esc", "Esc", "Échap"},
      {"shift", false, "Shift", "Mayús", "Maj"},
      {"ctrl", true, "Ctrl", "Ctrl", "Ctrl"},  // the Apple keys rename the key, not the label
      {"alt-gr", false, "AltGr", "AltGr", "AltGr"},
      {"meta", false, "Win", "Win", "Win"},
      {"meta", true, "\u2318", "\u2318", "\u2318"},
      {"caps-lock", false, "Caps Lock", "Bloq Mayús", "Verr Maj"},
      {"scroll-lock", false, "Scroll Lock", "Bloq Despl", "Arrêt défil"},
      {"pause", false, "Pause", "Pausa", "Pause"},
      {"print-screen", false, "Print Screen", "Impr Pant", "Impr écran"},
      {"menu", false, "Menu", "Menú", "Menu"},
      {"-", false, "\u2212", "\u2212", "\u2212"},  // the minus sign, not the hyphen
      {"mouse-move", false, "Mouse movement", "Movimiento del ratón", "Mouvement de la souris"},
      {"mouse-left", false, "Left mouse button", "Botón izquierdo del ratón", "Bouton gauche de la souris"},
      {"mouse-middle", false, "Middle mouse button", "Botón central del ratón", "Bouton du milieu de la souris"},
      {"mouse-back", false, "Mouse button 4", "Botón 4 del ratón", "Bouton 4 de la souris"},
      {"mouse-forward", false, "Mouse button 5", "Botón 5 del ratón", "Bouton 5 de la souris"},
      {"wheel-up", false, "Mouse wheel up", "Rueda del ratón hacia arriba", "Molette vers le haut"},
      {"wheel-down", false, "Mouse wheel down", "Rueda del ratón hacia abajo", "Molette vers le bas"},
      {"f12", false, "F12", "F12", "F12"},
      {"a", false, "A", "A", "A"},
      {"\u00e9", false, "\u00c9", "\u00c9", "\u00c9"},
      {"/", false, "/", "/", "/"},
      {"mouse", false, "MOUSE", "MOUSE", "MOUSE"},
      {"", false, "", "", ""},
  };
  // EXPECT goes on after a failure, so one run reports every wrong label, and the name in the
  // message tells which row it came from.
  for (const Case& c : cases) {
    EXPECT_EQ(zv1_launcher::input_label(UiLanguage::English, c.name, c.apple), c.english) << c.name;
    EXPECT_EQ(zv1_launcher::input_label(UiLanguage::Spanish, c.name, c.apple), c.spanish) << c.name;
    EXPECT_EQ(zv1_launcher::input_label(UiLanguage::French, c.name, c.apple), c.french) << c.name;
  }
}

TEST(InputNames, ModifiersAndMouseInputs) {
  // The names held_modifier refuses to pair with another modifier. alt-gr counts as one, though no
  // row of the chord table returns it as the held half.
  for (const char* name : {"shift", "ctrl", "alt", "alt-gr", "meta"}) {
    EXPECT_TRUE(zv1_launcher::is_modifier(name)) << name;
  }
  // The whole name has to match: shift-lock begins like a modifier and is still refused.
  for (const char* name : {"caps-lock", "menu", "a", "", "shift-lock"}) {
    EXPECT_FALSE(zv1_launcher::is_modifier(name)) << name;
  }
  // Membership goes by the prefix, mouse- or wheel-, and not by a list of known inputs: wheel-x
  // passes, and so does mouse- with nothing after it.
  for (const char* name : {"mouse-left", "mouse-move", "wheel-down", "mouse-", "wheel-x"}) {
    EXPECT_TRUE(zv1_launcher::is_mouse(name)) << name;
  }
  // The hyphen belongs to the prefix, so mousepad and the bare words fail.
  for (const char* name : {"mouse", "wheel", "mousepad", "left", ""}) {
    EXPECT_FALSE(zv1_launcher::is_mouse(name)) << name;
  }
}

TEST(InputNames, OnlyOneHeldModifierMakesAChordInItsOrder) {
  // Held as integers so that | gives a plain bit mask for the table.
  const uint32_t ctrl = Qt::ControlModifier;
  const uint32_t meta = Qt::MetaModifier;
  const uint32_t alt = Qt::AltModifier;
  const uint32_t shift = Qt::ShiftModifier;
  struct Case {
    uint32_t held;
    // The captured key, spelled as key_input returns it.
    const char* name;
    bool apple;
    // Empty when the key is stored on its own.
    const char* modifier;
  };
  // The flags are tried in the order Control, Meta, Alt, Shift, and the first one set wins: Meta
  // with Alt gives meta, Alt with Shift gives alt. Shift has a further condition: it counts for a
  // named key such as tab and for a letter, but not for other single characters, where ! already
  // differs from 1. The Apple flag renames the result after the choice, so Control and Meta
  // together give meta there. The keypad flag is no modifier here, so 8 stays alone.
  const Case cases[] = {
      {0, "k", false, ""},
      {ctrl | alt, "k", false, "ctrl"},  // Ctrl+Alt+K is stored as Ctrl+K
      {ctrl | meta | alt | shift, "k", false, "ctrl"},
      {meta | alt, "k", false, "meta"},
      {alt | shift, "k", false, "alt"},
      {ctrl | shift, "f1", false, "ctrl"},
      {shift, "a", false, "shift"},
      {shift, "tab", false, "shift"},
      {shift, "f1", false, "shift"},
      {shift, "\u00e9", false, "shift"},  // a letter has a case
      {shift, "!", false, ""},            // the character already carries the Shift
      {shift, "1", false, ""},
      {ctrl, "shift", false, ""},  // never a modifier with a modifier
      {ctrl, "alt-gr", false, ""},
      {shift, "ctrl", false, ""},
      {ctrl, "k", true, "meta"},
      {meta, "k", true, "ctrl"},
      {ctrl | meta, "k", true, "meta"},  // Control is looked at first, whatever its name
      {Qt::KeypadModifier, "8", false, ""},
  };
  for (const Case& c : cases) {
    // The mask is printed in hexadecimal because each flag is a single bit: Shift is 0x2000000 and
    // Control 0x4000000, so a row with both shows 0x6000000.
    EXPECT_EQ(zv1_launcher::held_modifier(c.held, c.name, c.apple), c.modifier)
        << c.name << " with 0x" << std::hex << c.held << (c.apple ? ", Apple keys" : "");
  }
}

}  // namespace
