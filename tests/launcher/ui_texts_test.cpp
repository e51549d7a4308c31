// The window's texts: every status message in the three languages with and without its detail,
// the edition labels, the dead-zone texts, the count texts' plural rules, the language switch
// and the decimal separators.
#include <gtest/gtest.h>

#include <string>

#include "launcher_test_support.h"

using zv1_launcher::LauncherMessage;

namespace {

// The status texts as the three languages word them; "{}" marks where the detail goes.
struct MessageCase {
  // Kept as a plain number and cast to LauncherMessage at the call, which lets the tests also pass
  // numbers that have no text, such as 99.
  int code;
  // In the order English, Spanish, French, the same as kLanguages.
  const char* forms[3];
};
// Codes 16 to 19 have no entry because they are edition codes, with labels instead of status
// messages. Code 20 has both: a sentence here and the label "FM Towns" in the edition test.
const MessageCase kMessages[] = {
  {0, {"Choose a Zerovane directory.", "Elige una carpeta de Zerovane.", "Choisissez un dossier Zerovane."}},
  {1, {"The directory path is too long.", "La ruta de la carpeta es demasiado larga.", "Le chemin du dossier est trop long."}},
  {2, {"The selected path is not a directory.", "La ruta seleccionada no es una carpeta.", "Le chemin choisi n'est pas un dossier."}},
  {3, {"NRV needs CMFs/{}.", "NRV necesita CMFs/{}.", "NRV nécessite CMFs/{}."}},
  {4, {"Invalid NRV archive: {}.", "Archivo de NRV no válido: {}.", "Archive NRV incorrecte : {}."}},
  {5, {"NRV resources missing: keep the application with its resource fork (a MacBinary copy also works) beside the CMFs directory.", "Faltan recursos de NRV: conserva la aplicación con su archivo de recursos (también sirve una copia MacBinary) junto a la carpeta CMFs.", "Ressources NRV manquantes : conservez l’application et sa fourche de ressources (une copie MacBinary convient aussi) à côté du dossier CMFs."}},
  {6, {"Choose a ZV1 directory containing GAMEDAT or an NRV directory containing CMFs.", "Elige una carpeta de ZV1 que contenga GAMEDAT o una carpeta de NRV que contenga CMFs.", "Choisissez un dossier ZV1 contenant GAMEDAT ou un dossier NRV contenant CMFs."}},
  {7, {"GAMEDAT/MODULE.000 is missing. Select a ZV1 installation.", "Falta GAMEDAT/MODULE.000. Selecciona una instalación de ZV1.", "GAMEDAT/MODULE.000 est absent. Sélectionnez une installation ZV1."}},
  {8, {"GAMEDAT/MODULE.000 is unreadable or too small to identify.", "GAMEDAT/MODULE.000 no se puede leer o es demasiado pequeño para identificarlo.", "GAMEDAT/MODULE.000 est illisible ou trop petit pour être identifié."}},
  {9, {"GAMEDAT/{} is missing or unreadable.", "GAMEDAT/{} no existe o no se puede leer.", "GAMEDAT/{} est absent ou illisible."}},
  {10, {"Mazrukai Yorn data needs a sibling STREAMS directory.", "Los datos de Mazrukai Yorn necesitan una carpeta STREAMS junto a GAMEDAT.", "Les données Mazrukai Yorn nécessitent un dossier STREAMS à côté de GAMEDAT."}},
  {11, {"STREAMS/{} is missing or unreadable.", "STREAMS/{} no existe o no se puede leer.", "STREAMS/{} est absent ou illisible."}},
  {12, {"The folder picker failed", "Falló el selector de carpetas", "Échec du sélecteur de dossiers"}},
  {13, {"The folder picker could not be initialized", "No se pudo iniciar el selector de carpetas", "Impossible d’initialiser le sélecteur de dossiers"}},
  {14, {"Cannot resolve the game directory", "No se pudo resolver la ruta del juego", "Impossible de résoudre le chemin du jeu"}},
  {15, {"Cannot open the game directory", "No se pudo abrir la carpeta del juego", "Impossible d’ouvrir le dossier du jeu"}},
  {20, {"FM Towns: English/Japanese text.", "FM Towns: texto en inglés/japonés.", "FM Towns : textes anglais/japonais."}},
};
// The index into this array is also the index into each forms array, so the orders must stay the
// same: 1 is Spanish and 2 is French.
const char* const kLanguages[] = {"", "es", "fr"};

// Works out the wording a window should return. A placeholder takes the detail even when it is
// empty; without one, only codes 12 to 15 make use of the detail. Code 3 with SPRITES.CMF gives
// "NRV needs CMFs/SPRITES.CMF.", and code 12 gives "The folder picker failed: SPRITES.CMF".
std::string Expected(const MessageCase& c, int language, const std::string& detail) {
  std::string text = c.forms[language];
  // Finds the first placeholder only, so a text in the table may hold just one.
  const size_t braces = text.find("{}");
  if (braces != std::string::npos) return text.replace(braces, 2, detail);
  // The picker and launch-path messages add their detail after a colon, in every language.
  if (c.code >= 12 && c.code <= 15 && !detail.empty()) return text + ": " + detail;
  // The remaining messages drop the detail: code 7 names its file in the sentence itself and reads
  // the same with or without SPRITES.CMF.
  return text;
}

}  // namespace

TEST(LauncherTexts, EveryStatusMessageInEachLanguageWithAndWithoutItsDetail) {
  // One window serves all three languages, so it has to follow each switch without being built
  // again.
  auto window = zv_launcher_tests::MakeWindow();
  for (int language = 0; language < 3; ++language) {
    // Stops the test if the switch is refused, since each comparison after it would then fail for
    // the wrong language and hide the cause.
    ASSERT_TRUE(zv1_launcher::SelectUiTranslation(kLanguages[language]));
    for (const MessageCase& c : kMessages) {
      for (const std::string detail : {"SPRITES.CMF", ""}) {
        EXPECT_EQ(window->invoke_message_text(static_cast<LauncherMessage>(c.code), detail),
                  Expected(c, language, detail))
            << "code " << c.code << " in \"" << kLanguages[language] << "\", detail \"" << detail
            << "\"";
      }
    }
    // None of these has an entry in kMessages: 16 to 19 belong to the edition labels, and 21 and
    // 99 lie past the last code.
    for (int code : {16, 17, 18, 19, 21, 99}) {
      EXPECT_EQ(window->invoke_message_text(static_cast<LauncherMessage>(code), "x"), "")
          << "code " << code;
    }
  }
  // The chosen language is not part of the window and outlasts it, so each test that switches it
  // puts it back; the next test expects English without choosing it.
  zv1_launcher::SelectUiTranslation("");
  // The cases the texts call out: no colon without a detail, an empty place for a missing name.
  EXPECT_EQ(window->invoke_message_text(LauncherMessage::PickerFailed, ""), "The folder picker failed");
  // Written out in full instead of through Expected, so that the colon rule is also checked apart
  // from the helper that repeats it.
  EXPECT_EQ(window->invoke_message_text(LauncherMessage::PickerFailed, "No portal"),
            "The folder picker failed: No portal");
  EXPECT_EQ(window->invoke_message_text(LauncherMessage::GamedatFileMissing, ""),
            "GAMEDAT/ is missing or unreadable.");
}

TEST(LauncherTexts, StatusTextFollowsTheStatusItsDetailAndTheLanguage) {
  auto window = zv_launcher_tests::MakeWindow();
  // A new window already has a status, the one with code 0, before any setter is called.
  EXPECT_EQ(window->get_status_text(), "Choose a Zerovane directory.");
  // The status and its detail are set separately and joined in the text: code 11 is worded
  // "STREAMS/{}", so MISSION.STR lands after the slash.
  window->set_status(LauncherMessage::StreamsFileMissing);
  window->set_status_detail("MISSION.STR");
  EXPECT_EQ(window->get_status_text(), "STREAMS/MISSION.STR is missing or unreadable.");
  // Neither setter is called again after the switch, so the window must keep the status and detail
  // themselves and word them anew, not hold on to the finished English text.
  zv1_launcher::SelectUiTranslation("fr");
  EXPECT_EQ(window->get_status_text(), "STREAMS/MISSION.STR est absent ou illisible.");
  zv1_launcher::SelectUiTranslation("");
  zv_launcher_tests::ExpectNoMarkupWarnings(*window);
}

TEST(LauncherTexts, EditionLabels) {
  auto window = zv_launcher_tests::MakeWindow();
  struct Case {
    int code;
    const char* forms[3];
  };
  // Codes 16, 18, 19 and 20 have labels of their own. The others tried here share the label of 17,
  // even 0 and 5, which are status messages, and 25, which is past the table; a code without its
  // own label therefore still yields a name.
  const Case cases[] = {
      {16, {"DOS", "DOS", "DOS"}},
      {17, {"Mazrukai Yorn", "Mazrukai Yorn", "Mazrukai Yorn"}},
      {18, {"NRV Mac demo", "Demo de NRV para Mac", "Démo NRV pour Mac"}},
      {19, {"NRV Mac", "NRV Mac", "NRV Mac"}},
      {20, {"FM Towns", "FM Towns", "FM Towns"}},
      {5, {"Mazrukai Yorn", "Mazrukai Yorn", "Mazrukai Yorn"}},
      {0, {"Mazrukai Yorn", "Mazrukai Yorn", "Mazrukai Yorn"}},
      {25, {"Mazrukai Yorn", "Mazrukai Yorn", "Mazrukai Yorn"}},
  };
  for (int language = 0; language < 3; ++language) {
    zv1_launcher::SelectUiTranslation(kLanguages[language]);
    for (const Case& c : cases) {
      EXPECT_EQ(window->invoke_edition_text(static_cast<LauncherMessage>(c.code)), c.forms[language])
          << "code " << c.code << " in \"" << kLanguages[language] << "\"";
    }
  }
  zv1_launcher::SelectUiTranslation("");
}

TEST(LauncherTexts, DeadZoneTextsAndCountTextsInEachLanguage) {
  auto window = zv_launcher_tests::MakeWindow();
  struct Case {
    int percent;
    const char* forms[3];
  };
  // Only 22 carries the remark about the original value; its neighbour 21 shows that the match is
  // exact. French also sets a space before the percent sign.
  const Case dead_zones[] = {
      {22, {"22% (original)", "22% (original)", "22 % (d’origine)"}},
      {21, {"21%", "21%", "21 %"}},
      {0, {"0%", "0%", "0 %"}},
  };
  struct Count {
    // The English singular with {n} in place of the number. It is all that tells CountText which
    // noun is meant, in the other languages too.
    const char* singular;
    int count;
    // Whole forms are listed because a plural is not just an added s: axis becomes axes, chapeau
    // becomes chapeaux and eje becomes ejes.
    const char* forms[3];
  };
  // English and Spanish take the singular for one only, French for zero and one.
  const Count counts[] = {
      {"{n} button", 0, {"0 buttons", "0 botones", "0 bouton"}},
      {"{n} button", 1, {"1 button", "1 botón", "1 bouton"}},
      {"{n} button", 2, {"2 buttons", "2 botones", "2 boutons"}},
      {"{n} hat", 0, {"0 hats", "0 setas", "0 chapeau"}},
      {"{n} hat", 1, {"1 hat", "1 seta", "1 chapeau"}},
      {"{n} hat", 2, {"2 hats", "2 setas", "2 chapeaux"}},
      {"{n} axis", 0, {"0 axes", "0 ejes", "0 axe"}},
      {"{n} axis", 1, {"1 axis", "1 eje", "1 axe"}},
      {"{n} axis", 2, {"2 axes", "2 ejes", "2 axes"}},
  };
  for (int language = 0; language < 3; ++language) {
    zv1_launcher::SelectUiTranslation(kLanguages[language]);
    for (const Case& c : dead_zones) {
      // The dead-zone texts are fetched from the window anew for each check, after the language
      // switch, and not kept from before the loop.
      EXPECT_EQ(window->dead_zone_text().describe(c.percent), c.forms[language])
          << c.percent << " in \"" << kLanguages[language] << "\"";
    }
    for (const Count& c : counts) {
      // Takes the language from CurrentUiLanguage, so these checks also depend on the switch above
      // having taken effect.
      EXPECT_EQ(zv1_launcher::CountText(zv1_launcher::CurrentUiLanguage(), c.singular, c.count),
                c.forms[language])
          << c.singular << " " << c.count << " in \"" << kLanguages[language] << "\"";
    }
  }
  zv1_launcher::SelectUiTranslation("");
}

TEST(LauncherTexts, OnlyTheBuiltInLanguagesCanBeChosenAndEachHasItsDecimalSeparator) {
  using zv1_launcher::UiLanguage;
  struct Case {
    const char* name;
    bool accepted;
    // The language in force after the call. For a refused name that is the one chosen before it.
    UiLanguage language;
    const char* two_and_a_half;
  };
  // The order matters, because each case starts from the language the one before it left: "de" is
  // refused right after "es", so Spanish and "2,5" stay. The last case leaves English in force, so
  // there is nothing to put back at the end.
  const Case cases[] = {
      {"es", true, UiLanguage::Spanish, "2,5"}, {"de", false, UiLanguage::Spanish, "2,5"},
      {"fr", true, UiLanguage::French, "2,5"},  {"en", true, UiLanguage::English, "2.5"},
      {"fr", true, UiLanguage::French, "2,5"},  {"", true, UiLanguage::English, "2.5"},
      {"ja", false, UiLanguage::English, "2.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zv1_launcher::SelectUiTranslation(c.name), c.accepted) << c.name;
    EXPECT_EQ(zv1_launcher::CurrentUiLanguage(), c.language) << "after \"" << c.name << "\"";
    EXPECT_EQ(zv1_launcher::FormatUiNumber(zv1_launcher::CurrentUiLanguage(), 2.5), c.two_and_a_half);
  }
  // A whole number is written without a separator or decimals. French is passed directly here,
  // without being selected first.
  EXPECT_EQ(zv1_launcher::FormatUiNumber(zv1_launcher::UiLanguage::French, 20), "20");
}
