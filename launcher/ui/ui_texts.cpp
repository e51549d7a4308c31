// The current language, the lookup of a text's form in it, the plural rules and the window's three
// pure text functions.
#include "launcher/ui/ui_texts.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "launcher/ui/ui_text_table.h"

namespace zv1_launcher {
namespace {

// Finds launcher texts by their English wording and context and returns the form for the language
// asked for. Status messages are picked by code instead, and count texts by their English
// singular. SelectUiTranslation changes the shared current language and then tells the observers;
// the lookups take their language as a parameter, and only DeadZoneText::describe reads the
// current one itself.
struct RegisteredLanguage {
  const char* name;
  char decimal_separator;
};
// Indexed by the UiLanguage value, so the rows must stay in the order of the enum.
constexpr RegisteredLanguage kLanguages[kUiLanguageCount] = {{"", '.'}, {"es", ','}, {"fr", ','}};

UiLanguage currentLanguage = UiLanguage::English;
int nextObserverId = 1;

// Built on first use, so an observer can register even during static initialisation. The order by
// id tells observers in order of registration.
std::map<int, std::function<void()>>& Observers() {
  static std::map<int, std::function<void()>> observers;
  return observers;
}

const char* FormOf(const TextBundle& bundle, UiLanguage language) {
  switch (language) {
    case UiLanguage::Spanish: return bundle.spanish;
    case UiLanguage::French: return bundle.french;
    case UiLanguage::English: break;
  }
  return bundle.english;
}

const std::array<const char*, 2>& FormsOf(const PluralBundle& bundle, UiLanguage language) {
  switch (language) {
    case UiLanguage::Spanish: return bundle.spanish;
    case UiLanguage::French: return bundle.french;
    case UiLanguage::English: break;
  }
  return bundle.english;
}

bool TakesPlural(UiLanguage language, int count) {
  return language == UiLanguage::French ? count >= 2 : count != 1;
}

// The search resumes behind each mark in the source text, so an inserted value that itself
// contains the mark is not expanded again. The mark must not be empty, or the search would never
// advance.
std::string ReplaceAll(std::string_view text, std::string_view mark, std::string_view by) {
  std::string result;
  size_t start = 0;
  for (size_t found = text.find(mark); found != std::string_view::npos;
       found = text.find(mark, start)) {
    result.append(text.substr(start, found - start));
    result.append(by);
    start = found + mark.size();
  }
  result.append(text.substr(start));
  return result;
}

}  // namespace

bool SelectUiTranslation(std::string_view name) {
  UiLanguage chosen;
  if (name.empty() || name == "en") {
    chosen = UiLanguage::English;
  } else if (name == "es") {
    chosen = UiLanguage::Spanish;
  } else if (name == "fr") {
    chosen = UiLanguage::French;
  } else {
    return false;
  }
  if (chosen != currentLanguage) {
    // Set before the calls, so observers that ask for the current language get the new one.
    currentLanguage = chosen;
    // Copied, so that an observer may remove itself while it is told.
    const std::map<int, std::function<void()>> observers = Observers();
    for (const auto& [id, observer] : observers) {
      // Skips an observer that an earlier one removed during this round. One added during the
      // round is not in the copy and is not told of this switch.
      if (Observers().count(id) != 0) observer();
    }
  }
  return true;
}

UiLanguage CurrentUiLanguage() { return currentLanguage; }

std::string_view UiLanguageName(UiLanguage language) {
  return kLanguages[static_cast<int>(language)].name;
}

char UiDecimalSeparator(UiLanguage language) {
  return kLanguages[static_cast<int>(language)].decimal_separator;
}

int AddUiLanguageObserver(std::function<void()> observer) {
  const int id = nextObserverId++;
  Observers().emplace(id, std::move(observer));
  return id;
}

void RemoveUiLanguageObserver(int id) { Observers().erase(id); }

std::string TranslateText(UiLanguage language, std::string_view english,
                          std::string_view context) {
  // Built once, on the first call. Keys and values point into the tables, whose entries must
  // therefore stay in place for the life of the program.
  static const std::map<std::pair<std::string_view, std::string_view>, const TextBundle*> index =
      [] {
        std::map<std::pair<std::string_view, std::string_view>, const TextBundle*> built;
        auto add = [&built](const TextBundle& bundle) {
          // Message codes without a text have null forms, and a string_view made from a null
          // pointer is undefined.
          if (bundle.english == nullptr) return;
          // emplace keeps the first entry of a key, so where two tables share a context and
          // wording, the one added earlier wins.
          built.emplace(std::make_pair(std::string_view(bundle.context),
                                       std::string_view(bundle.english)),
                        &bundle);
        };
        for (const TextBundle& bundle : UiTextBundles()) add(bundle);
        for (const TextBundle& bundle : ControlsTextBundles()) add(bundle);
        for (const TextBundle& bundle : PadTextBundles()) add(bundle);
        for (const TextBundle& bundle : CalibrationTextBundles()) add(bundle);
        for (const TextBundle& bundle : UiMessageBundles()) add(bundle);
        return built;
      }();
  const auto found = index.find({context, english});
  if (found == index.end()) return std::string(english);
  return FormOf(*found->second, language);
}

std::string FillText(std::string_view text, std::string_view argument) {
  return ReplaceAll(text, "{}", argument);
}

std::string CountText(UiLanguage language, std::string_view english_singular, int count) {
  std::string form(english_singular);
  for (const PluralBundle& bundle : UiPluralBundles()) {
    if (english_singular == bundle.english[0]) {
      form = FormsOf(bundle, language)[TakesPlural(language, count) ? 1 : 0];
      break;
    }
  }
  // Runs without a table match too: "{n} button" with 3 would then give "3 button".
  return ReplaceAll(form, "{n}", std::to_string(count));
}

std::string FormatUiNumber(UiLanguage language, double value) {
  char text[64];
  // Six significant digits without trailing zeros: 0.25 becomes "0,25" in French, 2.0 becomes "2"
  // and 1234567 becomes "1,23457e+06".
  std::snprintf(text, sizeof text, "%.6g", value);
  std::string result(text);
  for (char& c : result) {
    if (c == '.') c = UiDecimalSeparator(language);
  }
  return result;
}

std::string MessageText(UiLanguage language, LauncherMessage message, std::string_view detail) {
  const int code = static_cast<int>(message);
  if (code < 0 || code >= kMessageCount) return {};
  const TextBundle& bundle = UiMessageBundles()[static_cast<size_t>(code)];
  if (bundle.english == nullptr) return {};
  const std::string text = FormOf(bundle, language);
  // The first group puts the detail in place of "{}"; the second appends it after a colon unless
  // it is empty; the rest ignore it.
  switch (message) {
    case LauncherMessage::NrvFileMissing:
    case LauncherMessage::NrvArchiveInvalid:
    case LauncherMessage::GamedatFileMissing:
    case LauncherMessage::StreamsFileMissing:
      return FillText(text, detail);
    case LauncherMessage::PickerFailed:
    case LauncherMessage::PickerUnavailable:
    case LauncherMessage::CannotResolve:
    case LauncherMessage::CannotOpen:
      return detail.empty() ? text : text + ": " + std::string(detail);
    default:
      return text;
  }
}

std::string EditionText(UiLanguage language, LauncherMessage message) {
  switch (message) {
    case LauncherMessage::EditionDos: return "DOS";
    case LauncherMessage::EditionNrvDemo: return TranslateText(language, "NRV Mac demo");
    case LauncherMessage::EditionNrv: return TranslateText(language, "NRV Mac");
    case LauncherMessage::EditionTowns: return "FM Towns";
    default: return "Mazrukai Yorn";
  }
}

// The number is filled in after the lookup, so the table needs only two patterns: in English 22
// gives "22% (original)" and 10 gives "10%".
std::string DescribeDeadZone(UiLanguage language, int percent) {
  // 22 is the option block's default dead zone, the only value with a form of its own.
  const std::string form = TranslateText(language, percent == 22 ? "{}% (original)" : "{}%");
  return FillText(form, std::to_string(percent));
}

std::string DeadZoneText::describe(int percent) const {
  return DescribeDeadZone(CurrentUiLanguage(), percent);
}

}  // namespace zv1_launcher
