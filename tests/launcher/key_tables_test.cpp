// The two built-in key and mouse tables, row by row against the rows written out here: kind, id,
// texts in English, Spanish and French, flags, limit and every default binding, and what the
// Apple-keys setting changes (the full-screen chord and the remake's shortcut chords, nothing
// else).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "launcher/ui/key_tables.h"

namespace {

using zv1_launcher::InputBinding;
using zv1_launcher::InputRow;
using zv1_launcher::Model;
using zv1_launcher::UiLanguage;

// One row as it is written out below. Kind: 'H' heading, 'A' action, 'R' reference. Defaults:
// bindings parted by " ; ", each its inputs with the separator between them ("ctrl + e",
// "1 – 9"), " (locked)" after a locked one; "@alt" and "@short" stand for the alternate and the
// shortcut modifier. Flags: "fixed", "mouse" (mouse only, limit 1).
struct Expected {
  // 'H' sends the text to the row's section and expects an empty caption; the other kinds do the
  // reverse. 'R' also makes the row fixed whatever its flags say.
  char kind;
  // Empty for headings and references, which are therefore told apart only by their position and
  // text. The id "full-screen" stands in both tables, and Written needs it to know which chord may
  // use @alt.
  const char* id;
  // The English text, which is also the key into kForms, so a changed wording has to be changed
  // there as well.
  const char* text;
  // An empty string means that the row has no note; Form hands it back as it is, so it needs no
  // entry in kForms.
  const char* hint;
  // Compared as one whole string and never split, so order and spaces count, and inputs that are
  // punctuation cause no confusion: ", ; insert" is the binding "," followed by the binding
  // "insert". Empty for headings.
  const char* defaults;
  // One word or nothing. ExpectTable compares the whole string, so two flags in one field would
  // match neither.
  const char* flags;
};

// The order is part of what is checked, since ExpectTable pairs rows by position. Locked belongs
// to a single binding and fixed to the whole row: "pause" has a locked escape beside a free p and
// is not fixed, while "choose-message" is fixed and its only binding is locked.
const std::vector<Expected> kKeyboard = {
    {'H', "", "Flight", "", "", ""},
    {'A', "pitch-down", "Pitch down", "", "up", ""},
    {'A', "pitch-up", "Pitch up", "", "down", ""},
    {'A', "yaw-left", "Yaw left", "", "left", ""},
    {'A', "yaw-right", "Yaw right", "", "right", ""},
    {'A', "pitch-down-yaw-left", "Pitch down and yaw left", "", "home", ""},
    {'A', "pitch-down-yaw-right", "Pitch down and yaw right", "", "page-up", ""},
    {'A', "pitch-up-yaw-left", "Pitch up and yaw left", "", "end", ""},
    {'A', "pitch-up-yaw-right", "Pitch up and yaw right", "", "page-down", ""},
    {'A', "roll-left", "Roll left", "", ", ; insert", ""},
    {'A', "roll-right", "Roll right", "", ". ; delete", ""},
    {'A', "full-turn-rate", "Full turn rate", "hold with a turn key", "shift", ""},
    {'A', "speed-up", "Speed up", "", "+ ; wheel-up", ""},
    {'A', "slow-down", "Slow down", "", "- ; wheel-down", ""},
    {'A', "full-speed", "Full speed", "", "\\", ""},
    {'A', "stop", "Stop", "", "backspace", ""},
    {'A', "afterburner", "Afterburner", "hold", "tab", ""},
    {'H', "", "Weapons", "", "", ""},
    {'A', "fire-guns", "Fire guns", "", "space", ""},
    {'A', "fire-missile", "Fire missile or drop mine", "", "enter", ""},
    {'A', "next-gun", "Weapons display, next gun", "", "g", ""},
    {'A', "next-missile", "Weapons display, next missile", "", "w", ""},
    {'H', "", "Mouse", "", "", ""},
    {'A', "mouse-guns", "Fire guns", "", "mouse-left", "mouse"},
    {'A', "mouse-afterburner", "Afterburner", "double-click and hold", "mouse-right", "mouse"},
    {'A', "mouse-missile", "Fire missile or drop mine", "both buttons",
     "mouse-left + mouse-right (locked)", "fixed"},
    {'A', "mouse-roll", "Roll and change speed", "hold and move", "mouse-right + mouse-move (locked)",
     "fixed"},
    {'H', "", "Cockpit", "", "", ""},
    {'A', "next-target", "Target display, next target", "", "t", ""},
    {'A', "lock-target", "Lock target", "", "l", ""},
    {'A', "damage-display", "Damage display", "", "d", ""},
    {'A', "navigation", "Navigation display, then map", "", "n", ""},
    {'A', "autopilot", "Autopilot", "", "a", ""},
    {'A', "eject", "Eject", "", "ctrl + e", ""},
    {'H', "", "Wingman", "", "", ""},
    {'A', "communications", "Communications", "", "c", ""},
    {'A', "choose-message", "Choose a message", "", "1 \u2013 9 (locked)", "fixed"},
    {'A', "break-and-attack", "Break and attack", "", "b", ""},
    {'A', "form-on-wing", "Form on my wing", "", "h", ""},
    {'H', "", "Views", "", "", ""},
    {'A', "front-view", "Front view; again: cockpit on/off", "", "f1", ""},
    {'A', "left-view", "Left view", "", "f2", ""},
    {'A', "right-view", "Right view", "", "f3", ""},
    {'A', "rear-view", "Rear view", "", "f4", ""},
    {'A', "chase-view", "Chase view", "", "f5", ""},
    {'A', "battle-view", "Battle view", "", "f6", ""},
    {'A', "tactical-view", "Tactical view, with a target", "", "f7", ""},
    {'A', "missile-camera", "Missile camera on/off", "", "f8", ""},
    {'A', "other-ships", "Other ships", "", "f9", ""},
    {'H', "", "Game", "", "", ""},
    {'A', "pause", "Pause", "", "p ; escape (locked)", ""},
    {'A', "message-speed", "Message speed", "", "m", ""},
    {'A', "comm-videos", "Comm videos on/off", "", "v", ""},
    {'A', "music", "Music on/off", "", "ctrl + m", ""},
    {'A', "sound", "Sound on/off", "", "ctrl + s", ""},
    {'A', "full-screen", "Full screen", "", "@alt + enter", ""},
};

// Two placeholders work differently here. "@short" is handed to the build as the modifier text and
// comes back unchanged inside the chords, while "@alt" is put in by Written in place of the built
// "alt". The Apple-keys test finds the cockpit toggle by its position in this table, 37 counted
// from 0 with headings included, so a row added or removed above it moves that index.
const std::vector<Expected> kNrv = {
    {'H', "", "Flight", "", "", ""},
    {'A', "nrv-pitch-down", "Pitch down", "", "up ; i", ""},
    {'A', "nrv-pitch-up", "Pitch up", "", "down ; k", ""},
    {'A', "nrv-yaw-left", "Yaw left", "", "left ; j", ""},
    {'A', "nrv-yaw-right", "Yaw right", "", "right ; l", ""},
    {'A', "nrv-pitch-down-yaw-left", "Pitch down and yaw left", "", "7", ""},
    {'A', "nrv-pitch-down-yaw-right", "Pitch down and yaw right", "", "9", ""},
    {'A', "nrv-pitch-up-yaw-left", "Pitch up and yaw left", "", "1", ""},
    {'A', "nrv-pitch-up-yaw-right", "Pitch up and yaw right", "", "3", ""},
    {'A', "nrv-roll-left", "Roll left", "", ", ; <", ""},
    {'A', "nrv-roll-right", "Roll right", "", ". ; >", ""},
    {'A', "nrv-speed-up", "Speed up", "", "+ ; wheel-up", ""},
    {'A', "nrv-slow-down", "Slow down", "", "- ; wheel-down", ""},
    {'A', "nrv-afterburner", "Afterburner", "hold", "tab", ""},
    {'H', "", "Weapons", "", "", ""},
    {'A', "nrv-fire-guns", "Fire guns", "", "space", ""},
    {'A', "nrv-fire-missile", "Fire missile or drop mine", "", "enter", ""},
    {'A', "nrv-next-gun", "Next gun", "", "g", ""},
    {'A', "nrv-next-missile", "Next missile", "", "w", ""},
    {'A', "nrv-next-target", "Next target", "", "t", ""},
    {'H', "", "Mouse", "", "", ""},
    {'A', "nrv-mouse-guns", "Fire guns", "", "mouse-left", "mouse"},
    {'A', "nrv-mouse-afterburner", "Afterburner", "double-click and hold", "mouse-right", "mouse"},
    {'A', "nrv-mouse-missile", "Fire missile or drop mine", "both buttons",
     "mouse-left + mouse-right (locked)", "fixed"},
    {'A', "nrv-mouse-roll", "Roll and change speed", "hold and move",
     "mouse-right + mouse-move (locked)", "fixed"},
    {'H', "", "Cockpit", "", "", ""},
    {'A', "nrv-autopilot", "Autopilot", "not in the simulator", "a", ""},
    {'A', "nrv-computer", "In-flight computer", "", "c", ""},
    {'H', "", "Messages", "", "", ""},
    {'A', "nrv-break-and-attack", "Break and attack", "", "b", ""},
    {'A', "nrv-request-landing", "Request landing, or form on my wing", "", "r", ""},
    {'A', "nrv-help", "Help me out here", "", "h", ""},
    {'A', "nrv-taunt", "Taunt the targeted enemy", "", "e", ""},
    {'H', "", "Views", "", "", ""},
    {'A', "nrv-cockpit-view", "Cockpit view", "", "f1", ""},
    {'A', "nrv-battle-view", "Battle view; again: cockpit", "", "f2", ""},
    {'A', "nrv-chase-view", "Chase view; again: cockpit", "", "f3", ""},
    {'A', "nrv-cockpitless", "Cockpit on/off", "this port", "ctrl + f1", ""},
    {'H', "", "Game", "", "", ""},
    {'A', "nrv-pause", "Pause", "", "@short + p ; escape (locked)", ""},
    {'A', "nrv-music", "Music on/off", "", "@short + u", ""},
    {'A', "nrv-sound", "Sound on/off", "", "@short + n", ""},
    {'A', "nrv-text", "Text on/off", "", "@short + b", ""},
    {'A', "nrv-volume", "Volume", "", "@short + v", ""},
    {'A', "full-screen", "Full screen", "", "@alt + enter", ""},
    {'H', "", "Menu shortcuts", "", "", ""},
    {'R', "", "Next gun", "", "@short + g (locked)", "fixed"},
    {'R', "", "Next missile", "", "@short + w (locked)", "fixed"},
    {'R', "", "Next target", "", "@short + t (locked)", "fixed"},
    {'R', "", "Autopilot", "", "@short + a (locked)", "fixed"},
    {'R', "", "Speed up", "", "@short + = (locked)", "fixed"},
    {'R', "", "Slow down", "", "@short + - (locked)", "fixed"},
    {'R', "", "Cockpit view", "", "@short + y (locked)", "fixed"},
    {'R', "", "Battle view; again: cockpit", "", "@short + d (locked)", "fixed"},
    {'R', "", "Chase view; again: cockpit", "", "@short + f (locked)", "fixed"},
    {'H', "", "In-flight computer", "", "", ""},
    {'R', "", "Previous or next page", "", "up (locked) ; down (locked)", "fixed"},
    {'R', "", "Previous or next choice", "", "left (locked) ; right (locked)", "fixed"},
    {'R', "", "Next gun or missile", "", "right (locked) ; tab (locked)", "fixed"},
    {'R', "", "Select", "", "enter (locked) ; mouse-left (locked)", "fixed"},
    {'R', "", "Close, or back to the recipients", "",
     "escape (locked) ; space (locked) ; @short + . (locked)", "fixed"},
    {'R', "", "Close", "", "c (locked)", "fixed"},
};

// The Spanish and French forms of every heading, title and note of the two tables.
const std::map<std::string, std::pair<std::string, std::string>> kForms = {
    {"Flight", {"Vuelo", "Vol"}},
    {"Pitch down", {"Cabeceo abajo", "Piquer"}},
    {"Pitch up", {"Cabeceo arriba", "Cabrer"}},
    {"Yaw left", {"Guiñada a la izquierda", "Lacet à gauche"}},
    {"Yaw right", {"Guiñada a la derecha", "Lacet à droite"}},
    {"Pitch down and yaw left", {"Cabeceo abajo y guiñada a la izquierda", "Piquer et lacet à gauche"}},
    {"Pitch down and yaw right", {"Cabeceo abajo y guiñada a la derecha", "Piquer et lacet à droite"}},
    {"Pitch up and yaw left", {"Cabeceo arriba y guiñada a la izquierda", "Cabrer et lacet à gauche"}},
    {"Pitch up and yaw right", {"Cabeceo arriba y guiñada a la derecha", "Cabrer et lacet à droite"}},
    {"Roll left", {"Alabeo a la izquierda", "Roulis à gauche"}},
    {"Roll right", {"Alabeo a la derecha", "Roulis à droite"}},
    {"Full turn rate", {"Giro máximo", "Virage maximal"}},
    {"hold with a turn key", {"mantener con una tecla de giro", "maintenir avec une touche de virage"}},
    {"Speed up", {"Acelerar", "Accélérer"}},
    {"Slow down", {"Frenar", "Ralentir"}},
    {"Full speed", {"Velocidad máxima", "Pleine vitesse"}},
    {"Stop", {"Parar", "Arrêt"}},
    {"Afterburner", {"Postquemador", "Postcombustion"}},
    {"hold", {"mantener", "maintenir"}},
    {"Weapons", {"Armas", "Armes"}},
    {"Fire guns", {"Disparar cañones", "Tirer au canon"}},
    {"Fire missile or drop mine", {"Lanzar misil o soltar mina", "Tirer un missile ou larguer une mine"}},
    {"Weapons display, next gun", {"Pantalla de armas, siguiente cañón", "Écran des armes, canon suivant"}},
    {"Weapons display, next missile", {"Pantalla de armas, siguiente misil", "Écran des armes, missile suivant"}},
    {"Mouse", {"Ratón", "Souris"}},
    {"double-click and hold", {"doble clic y mantener", "double-clic maintenu"}},
    {"both buttons", {"ambos botones", "les deux boutons"}},
    {"Roll and change speed", {"Alabeo y cambio de velocidad", "Roulis et changement de vitesse"}},
    {"hold and move", {"mantener y mover", "maintenir et déplacer"}},
    {"Cockpit", {"Cabina", "Cockpit"}},
    {"Target display, next target", {"Pantalla de objetivo, siguiente objetivo", "Écran de cible, cible suivante"}},
    {"Lock target", {"Fijar objetivo", "Verrouiller la cible"}},
    {"Damage display", {"Pantalla de daños", "Écran des dégâts"}},
    {"Navigation display, then map", {"Pantalla de navegación, luego mapa", "Écran de navigation, puis carte"}},
    {"Autopilot", {"Piloto automático", "Pilote automatique"}},
    {"Eject", {"Eyectarse", "S\u2019éjecter"}},
    {"Wingman", {"Compañero", "Ailier"}},
    {"Communications", {"Comunicaciones", "Communications"}},
    {"Choose a message", {"Elegir mensaje", "Choisir un message"}},
    {"Break and attack", {"Romper y atacar", "Rompre et attaquer"}},
    {"Form on my wing", {"Formar en mi ala", "Former sur mon aile"}},
    {"Views", {"Vistas", "Vues"}},
    {"Front view; again: cockpit on/off", {"Vista frontal; otra vez: con/sin cabina", "Vue avant ; à nouveau : avec/sans cockpit"}},
    {"Left view", {"Vista izquierda", "Vue gauche"}},
    {"Right view", {"Vista derecha", "Vue droite"}},
    {"Rear view", {"Vista trasera", "Vue arrière"}},
    {"Chase view", {"Vista de persecución", "Vue de poursuite"}},
    {"Battle view", {"Vista de batalla", "Vue de bataille"}},
    {"Tactical view, with a target", {"Vista táctica, con objetivo", "Vue tactique, avec une cible"}},
    {"Missile camera on/off", {"Activar/desactivar cámara de misil", "Activer/désactiver la caméra de missile"}},
    {"Other ships", {"Otras naves", "Autres vaisseaux"}},
    {"Game", {"Juego", "Jeu"}},
    {"Pause", {"Pausa", "Pause"}},
    {"Message speed", {"Velocidad de mensajes", "Vitesse des messages"}},
    {"Comm videos on/off", {"Activar/desactivar vídeos de comunicación", "Activer/désactiver les vidéos de communication"}},
    {"Music on/off", {"Activar/desactivar música", "Activer/désactiver la musique"}},
    {"Sound on/off", {"Activar/desactivar sonido", "Activer/désactiver le son"}},
    {"Full screen", {"Pantalla completa", "Plein écran"}},
    {"Next gun", {"Siguiente cañón", "Canon suivant"}},
    {"Next missile", {"Siguiente misil", "Missile suivant"}},
    {"Next target", {"Siguiente objetivo", "Cible suivante"}},
    {"not in the simulator", {"no en el simulador", "pas dans le simulateur"}},
    {"In-flight computer", {"Ordenador de vuelo", "Ordinateur de bord"}},
    {"Messages", {"Mensajes", "Messages"}},
    {"Request landing, or form on my wing", {"Pedir aterrizaje, o formar en mi ala", "Demander l\u2019atterrissage, ou former sur mon aile"}},
    {"Help me out here", {"Ayúdame aquí", "Aide-moi"}},
    {"Taunt the targeted enemy", {"Provocar al enemigo fijado", "Provoquer l\u2019ennemi ciblé"}},
    {"Cockpit view", {"Vista de cabina", "Vue du cockpit"}},
    {"Battle view; again: cockpit", {"Vista de batalla; otra vez: cabina", "Vue de bataille ; à nouveau : cockpit"}},
    {"Chase view; again: cockpit", {"Vista de persecución; otra vez: cabina", "Vue de poursuite ; à nouveau : cockpit"}},
    {"Cockpit on/off", {"Con/sin cabina", "Avec/sans cockpit"}},
    {"this port", {"esta versión", "ce portage"}},
    {"Text on/off", {"Activar/desactivar texto", "Activer/désactiver le texte"}},
    {"Volume", {"Volumen", "Volume"}},
    {"Menu shortcuts", {"Atajos de menú", "Raccourcis de menu"}},
    {"Previous or next page", {"Página anterior o siguiente", "Page précédente ou suivante"}},
    {"Previous or next choice", {"Opción anterior o siguiente", "Choix précédent ou suivant"}},
    {"Next gun or missile", {"Siguiente cañón o misil", "Canon ou missile suivant"}},
    {"Select", {"Seleccionar", "Sélectionner"}},
    {"Close, or back to the recipients", {"Cerrar, o volver a los destinatarios", "Fermer, ou revenir aux destinataires"}},
    {"Close", {"Cerrar", "Fermer"}},
};

// Gives the text a built row should carry in the language, looked up by its English form.
std::string Form(const std::string& english, UiLanguage language) {
  // Blank notes must leave here, because kForms has no entry for an empty string. English never
  // reaches the map, so an entry missing from it shows up only in the Spanish and French passes.
  if (english.empty() || language == UiLanguage::English) return english;
  const auto found = kForms.find(english);
  // A missing entry becomes a text that names the English form, so the comparison in ExpectTable
  // fails with a readable message instead of the code reading past the end of the map.
  if (found == kForms.end()) return "(no form of " + english + ")";
  // The pair holds Spanish first and French second; whatever is neither English nor Spanish takes
  // the second.
  return language == UiLanguage::Spanish ? found->second.first : found->second.second;
}

// A built binding in the notation of Expected; the full-screen chord's "alt" is written @alt.
std::string Written(const InputBinding& binding, bool full_screen) {
  // Builds the same notation that the expected tables use, so that a binding can be compared as
  // plain text: the inputs "1" and "9" with an en dash as separator and the lock set give "1 – 9
  // (locked)".
  std::string text;
  const std::vector<std::string>& names = binding.inputs->rows();
  for (size_t i = 0; i < names.size(); ++i) {
    // The separator goes only between inputs, so a binding of one input never shows it;
    // ExpectTable checks that case separately.
    if (i > 0) text += " " + binding.separator + " ";
    // Only a leading "alt" in the full-screen row is replaced: "alt", "enter" becomes "@alt +
    // enter". An "alt" in another row, or a different modifier here, stays as built and fails the
    // comparison.
    text += i == 0 && full_screen && names[i] == "alt" ? "@alt" : names[i];
  }
  // Added once after the last input, since the lock covers the whole chord and not one of its
  // inputs.
  if (binding.locked) text += " (locked)";
  return text;
}

// Joins the row's bindings in model order, so a swapped pair of defaults counts as a difference. A
// row without bindings gives an empty string, which is what headings expect.
std::string WrittenDefaults(const InputRow& row) {
  std::string text;
  for (const InputBinding& binding : row.defaults->rows()) {
    // Text already written means that an earlier binding came before this one, so the list neither
    // starts nor ends with a separator.
    if (!text.empty()) text += " ; ";
    // The id decides whether @alt applies, and it is the same in both tables, so one rule serves
    // both.
    text += Written(binding, row.id == "full-screen");
  }
  return text;
}

// Walks the built table and the expected one side by side. The ASSERT lines leave only this
// function, so after a failure in one language the calling loop still goes on to the next.
void ExpectTable(const Model<InputRow>& table, const std::vector<Expected>& expected,
                 UiLanguage language) {
  // Has to come first and has to stop the function: the loop runs to the expected size and indexes
  // the built rows with the same number, so a shorter table would be read past its end.
  ASSERT_EQ(table->row_count(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    const InputRow& row = table->rows()[i];
    // Puts the position and English text into each failure message of this round; without it a
    // mismatch in an id or flag would not say which row it belongs to.
    SCOPED_TRACE("position " + std::to_string(i) + " (" + e.text + ")");
    const std::string flags = e.flags;
    EXPECT_EQ(row.id, e.id);
    // This and the next check are a pair: a heading fills the section and leaves the caption
    // empty, and every other row does the opposite, so a text in the wrong field fails both.
    EXPECT_EQ(row.section, e.kind == 'H' ? Form(e.text, language) : "");
    EXPECT_EQ(row.caption, e.kind == 'H' ? "" : Form(e.text, language));
    EXPECT_EQ(row.hint, Form(e.hint, language));
    // The kind alone is enough for a reference, even if its flags field were left empty.
    EXPECT_EQ(row.fixed, flags == "fixed" || e.kind == 'R');
    EXPECT_EQ(row.mouse_only, flags == "mouse");
    // A limit of 1 goes with the mouse flag; every other row, fixed ones included, is expected to
    // hold 0.
    EXPECT_EQ(row.limit, flags == "mouse" ? 1 : 0);
    // Stops before the lines below follow the pointer.
    ASSERT_NE(row.defaults, nullptr) << "every row has a defaults model, headings an empty one";
    EXPECT_EQ(WrittenDefaults(row), e.defaults);
    for (const InputBinding& binding : row.defaults->rows()) {
      // The detail has no place in the written notation, so the comparison of defaults above could
      // not notice one.
      EXPECT_EQ(binding.detail, "");
      // Written leaves out the separator of a single input, so a stray one would pass the text
      // comparison; this check catches it.
      if (binding.inputs->row_count() == 1) {
        EXPECT_EQ(binding.separator, "");
      }
    }
  }
}

// Pairs the language with a printable name, which SCOPED_TRACE shows when a row fails.
struct LanguageCase {
  UiLanguage language;
  const char* name;
};
// Both table tests run through this list, so a language added here also needs its own forms in
// kForms and its own branch in Form.
constexpr LanguageCase kLanguages[] = {
    {UiLanguage::English, "English"}, {UiLanguage::Spanish, "Spanish"}, {UiLanguage::French, "French"}};

// One expected table serves all three languages: ids, flags and defaults are compared as they
// stand, and only the texts go through Form. The Apple keys are off, so the full-screen chord is
// built with the "alt" that Written turns into @alt.
TEST(KeyTables, TheFirstGamesRowsInEachLanguage) {
  for (const LanguageCase& c : kLanguages) {
    SCOPED_TRACE(c.name);
    ExpectTable(zv1_launcher::default_keyboard_rows(c.language, false), kKeyboard, c.language);
  }
}

// Passing the placeholder itself as the modifier means that the chords come out as "@short + p",
// exactly as in the expected table, with nothing to replace afterwards.
TEST(KeyTables, TheRemakesRowsInEachLanguage) {
  for (const LanguageCase& c : kLanguages) {
    SCOPED_TRACE(c.name);
    // The shortcut modifier's text goes into the chords as the build is given it.
    ExpectTable(zv1_launcher::default_nrv_rows(c.language, false, "@short"), kNrv, c.language);
  }
}

// The inputs of every binding in table order, chords first-input first.
std::vector<std::vector<std::string>> AllInputs(const Model<InputRow>& table) {
  // A flat list without ids, separators or locks. A row with two bindings adds two entries and a
  // heading adds none, so an index here is the position of a binding and not of a row.
  std::vector<std::vector<std::string>> inputs;
  for (const InputRow& row : table->rows()) {
    // push_back stores its own copy of the names, so the result outlives the table, which the
    // callers pass as a temporary.
    for (const InputBinding& binding : row.defaults->rows()) inputs.push_back(binding.inputs->rows());
  }
  return inputs;
}

// With the Apple keys the full-screen chord begins with "meta", and the remake's fifteen
// shortcut chords take the one modifier text the build was given; every other input, and every
// flag and count, stays.
TEST(KeyTables, TheAppleKeysChangeOnlyTheFullScreenAndShortcutChords) {
  // Both builds differ only in the Apple-keys argument, so each difference found below comes from
  // that setting.
  const auto plain = AllInputs(zv1_launcher::default_keyboard_rows(UiLanguage::English, false));
  const auto apple = AllInputs(zv1_launcher::default_keyboard_rows(UiLanguage::English, true));
  // Ends the test when the counts differ, because the loop uses one index for both lists, and one
  // extra binding would shift all the pairs after it.
  ASSERT_EQ(plain.size(), apple.size());
  int changed = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    // Entries that agree are passed over; one that differs must be the full-screen chord, going
    // from "alt", "enter" to "meta", "enter".
    if (plain[i] == apple[i]) continue;
    ++changed;
    EXPECT_EQ(plain[i], (std::vector<std::string>{"alt", "enter"}));
    EXPECT_EQ(apple[i], (std::vector<std::string>{"meta", "enter"}));
  }
  // Rules out both no change at all and a second row that changes in the same way.
  EXPECT_EQ(changed, 1);

  // The plain build gets "ctrl" and the other one the Apple modifier, so that the shortcut chords
  // really differ and can be counted.
  const auto nrv_plain = AllInputs(zv1_launcher::default_nrv_rows(UiLanguage::English, false, "ctrl"));
  const auto nrv_apple = AllInputs(zv1_launcher::default_nrv_rows(
      UiLanguage::English, true, zv1_launcher::shortcut_modifier_of(true)));
  ASSERT_EQ(nrv_plain.size(), nrv_apple.size());
  int shortcuts = 0;
  for (size_t i = 0; i < nrv_plain.size(); ++i) {
    // Sixteen entries are expected to get past this line: the fifteen shortcut chords and the
    // full-screen chord.
    if (nrv_plain[i] == nrv_apple[i]) continue;
    // Both names are read below, so an entry of any other length has to end the test here.
    ASSERT_EQ(nrv_plain[i].size(), 2u);
    // Only the modifier may change; the key that goes with it must be the same in both builds.
    EXPECT_EQ(nrv_plain[i][1], nrv_apple[i][1]);
    // The second input tells the two sorts of chord apart: full screen is the only chord of this
    // table that ends in "enter". Its modifier is "alt" rather than the shortcut text, so it is
    // checked here and left out of the count.
    if (nrv_plain[i][1] == "enter") {
      EXPECT_EQ(nrv_plain[i][0], "alt");
      EXPECT_EQ(nrv_apple[i][0], "meta");
    } else {
      EXPECT_EQ(nrv_plain[i][0], "ctrl");
      EXPECT_EQ(nrv_apple[i][0], "meta");
      ++shortcuts;
    }
  }
  // Five chords in the Game section (p, u, n, b, v), nine under the menu shortcuts, and the one
  // with "." that closes the in-flight computer: 5 + 9 + 1 = 15.
  EXPECT_EQ(shortcuts, 15);
  // The literal "ctrl" of the cockpit toggle does not follow.
  const auto rows = zv1_launcher::default_nrv_rows(UiLanguage::English, true, "meta");
  // Row 37, counted from 0 with headings included, is "nrv-cockpitless". Its "ctrl" must stay
  // although this build was given "meta".
  EXPECT_EQ(rows->rows()[37].defaults->rows()[0].inputs->rows(),
            (std::vector<std::string>{"ctrl", "f1"}));
  // The same text that the plain build above was given by hand, which ties that comparison to the
  // modifier used without Apple keys.
  EXPECT_EQ(zv1_launcher::shortcut_modifier_of(false), "ctrl");
  // One build takes one text for all fifteen: what the caller read once.
  int odd = 0;
  // No default chord begins with "x" by itself, so a chord that does can only have taken it from
  // the argument.
  for (const auto& inputs : AllInputs(zv1_launcher::default_nrv_rows(UiLanguage::English, false, "x"))) {
    // The size is tested first, so the first name is read only from a chord of two. The
    // full-screen chord keeps its "alt" and adds nothing.
    odd += inputs.size() == 2 && inputs[0] == "x" ? 1 : 0;
  }
  EXPECT_EQ(odd, 15);
}

// Every build makes its own models, so that one table is never changed through another.
TEST(KeyTables, EachBuildMakesEveryModelAnew) {
  // The arguments are the same, so the two tables have equal contents and can differ only in which
  // models they hold.
  const auto first = zv1_launcher::default_keyboard_rows(UiLanguage::English, false);
  const auto second = zv1_launcher::default_keyboard_rows(UiLanguage::English, false);
  EXPECT_NE(first, second);
  // A set keeps each address once, so a model used in two places is counted once here but twice in
  // "made". Both tables stay alive to the end of the test, so no address can be freed and handed
  // out again in between.
  std::set<const void*> models;
  size_t made = 0;
  for (const auto& table : {first, second}) {
    for (const InputRow& row : table->rows()) {
      // Headings are included, so one empty model shared between several headings would be noticed
      // too.
      models.insert(row.defaults.get());
      ++made;
      for (const InputBinding& binding : row.defaults->rows()) {
        // Goes one level deeper: two bindings with separate defaults models could still share a
        // list of inputs, and a change to one would then show in the other.
        models.insert(binding.inputs.get());
        ++made;
      }
    }
  }
  // Equal only if nothing is shared, within one table or between the two. If two headings used the
  // same empty model, "made" would count 2 for them and the set 1.
  EXPECT_EQ(models.size(), made);
  // Row 0 is the "Flight" heading.
  EXPECT_EQ(first->rows()[0].defaults->row_count(), 0u) << "a heading's defaults: empty, not missing";
}

}  // namespace
