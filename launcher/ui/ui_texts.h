// The launcher's texts in English, Spanish and French, the current language, and the three text
// functions of the window: status messages, edition labels and the dead-zone percentage.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/ui/ui_records.h"

namespace zv1_launcher {

// The built-in languages in their registration order: the English source texts, then "es" and
// "fr".
enum class UiLanguage { English = 0, Spanish = 1, French = 2 };
constexpr int kUiLanguageCount = 3;

// Switches every window's texts at once: "es" and "fr", "en" or "" for the English source texts;
// any other name fails and changes nothing.
bool SelectUiTranslation(std::string_view name);
UiLanguage CurrentUiLanguage();
// The registered name of a language: "", "es" or "fr".
std::string_view UiLanguageName(UiLanguage language);
// "." for the source texts, "," for Spanish and French.
char UiDecimalSeparator(UiLanguage language);
// Told after each switch of the language.
int AddUiLanguageObserver(std::function<void()> observer);
void RemoveUiLanguageObserver(int id);

// The form of a text in a language; a text that is not in the table is its own translation.
std::string TranslateText(UiLanguage language, std::string_view english,
                          std::string_view context = {});
// Replaces the "{}" of a text by its argument.
std::string FillText(std::string_view text, std::string_view argument);
// A count text such as "{n} button": the language's singular or plural form with the count in
// place of "{n}". English and Spanish take the singular for 1 only, French for 0 and 1.
std::string CountText(UiLanguage language, std::string_view english_singular, int count);
// A number with the language's decimal separator, at most the digits it needs.
std::string FormatUiNumber(UiLanguage language, double value);

// The installation status line of a message code and its detail.
std::string MessageText(UiLanguage language, LauncherMessage message, std::string_view detail);
// The edition label of an installation.
std::string EditionText(UiLanguage language, LauncherMessage message);
// The dead-zone value text of a whole percentage.
std::string DescribeDeadZone(UiLanguage language, int percent);

// The markup's global behind the dead-zone texts of the Joystick tab and the calibration page.
class DeadZoneText {
 public:
  // In the current language.
  std::string describe(int percent) const;
};

}  // namespace zv1_launcher
