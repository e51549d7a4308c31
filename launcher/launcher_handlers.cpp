// The refresh operations of the launcher's installation and option handlers. Every change of the
// game folder goes through refresh_window, so the installations list only grows.
#include "launcher/launcher_handlers.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "launcher/folder_picker.h"
#include "port/audio/audio_devices.h"

namespace zv1_launcher {
namespace {

// The window itself holds the state these functions share: they read the chosen folder, devices
// and language from its properties and write the results back. refresh_window validates the
// folder, records it in the list and derives the edition flags, device rows and language from the
// check. set_language later relies on the German and Towns flags stored that way, so the folder
// must have been refreshed before it. Both rebuild the installation rows, whose texts depend on
// the language.
constexpr int32_t kJapanese = 2;

// Code 2 shares "en" with code 0, so choosing it leaves the launcher's own texts in English.
const char* TranslationName(int32_t language) {
  switch (language) {
    case 1: return "es";
    case 3: return "fr";
    default: return "en";
  }
}

}  // namespace

// With DOS data devices 0 and 1 share row 0, and device 2 is row 1.
int32_t DeviceRow(int32_t device, bool dos_data) {
  if (dos_data) return device >= 2 ? 1 : 0;
  return std::clamp(device, int32_t{0}, int32_t{2});
}

int32_t RowDevice(int32_t row, int32_t current, bool dos_data) {
  if (!dos_data) return std::clamp(row, int32_t{0}, int32_t{2});
  // The first row stands for the default device and for the AdLib alike.
  if (row == 1) return 2;
  // Row 0 keeps a current device of 0 or 1, so the distinction between them is not lost while DOS
  // data is chosen; only 2 falls back to 0.
  return current == 2 ? 0 : current;
}

void refresh_installations(LauncherWindow& window,
                           const std::vector<GameInstallation>& installations) {
  const int32_t selected = window.get_installation_index();
  window.set_has_installations(!installations.empty());
  // The prompt takes row 0, so installation n of the list stands in row n + 1.
  std::vector<std::string> rows = {window.get_installation_prompt()};
  for (const GameInstallation& installation : installations) {
    std::string row = window.invoke_edition_text(installation.edition);
    if (installation.has_voices) row += " \u00B7 " + window.get_voice_label();
    row += " \u2014 " + installation.path;
    rows.push_back(std::move(row));
  }
  window.set_installations(MakeModel<std::string>(std::move(rows)));
  window.set_installation_index(selected);
}

void refresh_window(LauncherWindow& window, std::vector<GameInstallation>& installations) {
  const std::string directory = window.get_game_directory();
  const GameDirectoryCheck check = validate_game_directory(directory);
  // The index must be set before the rows are rebuilt, because refresh_installations reads it and
  // puts it back. The 1 skips the prompt row.
  window.set_installation_index(add_game_installation(installations, directory) + 1);
  refresh_installations(window, installations);
  window.set_picker_error(false);
  window.set_path_valid(check.valid);
  window.set_nrv_demo(check.nrv);
  window.set_dw1_data(check.dw1);
  window.set_dw2_data(check.dw2);
  window.set_dw15_data(check.dw15);
  window.set_nrv_credits(check.nrv_credits);
  const bool towns = check.valid && check.message == LauncherMessage::EditionTowns;
  const bool dos = check.valid && check.message == LauncherMessage::EditionDos;
  window.set_towns_data(towns);
  window.set_dos_data(dos);
  window.set_music_available(check.valid && !check.nrv && !towns);
  // The rows are worked out from the stored devices, which stay unchanged here.
  window.set_music_index(DeviceRow(window.get_music_device(), dos));
  window.set_sound_index(DeviceRow(window.get_sound_device(), dos));
  // Codes 2 and 0 use the same translation, so resetting the index is enough and no texts need
  // switching.
  if (!towns && window.get_language_index() == kJapanese) window.set_language_index(0);
  const bool german = check.valid && check.german_text;
  window.set_german_text(german);
  // The index moves only if the translation could be selected. The rows were built above in the
  // former language and are built again.
  if (german && window.get_language_index() != 0 && SelectUiTranslation("en")) {
    window.set_language_index(0);
    refresh_installations(window, installations);
  }
  window.set_status(check.message);
  window.set_status_detail(check.detail);
}

void set_language(LauncherWindow& window, std::vector<GameInstallation>& installations,
                  int32_t language) {
  const bool german = window.get_german_text();
  int32_t effective = language;
  if (german || (language == kJapanese && !window.get_towns_data())) effective = 0;
  // A failed switch leaves index and rows untouched, in step with the texts still shown.
  if (!SelectUiTranslation(TranslationName(effective))) return;
  window.set_language_index(std::clamp(effective, int32_t{0}, int32_t{3}));
  refresh_installations(window, installations);
}

void refresh_mt32_roms(LauncherWindow& window, const std::string& folder,
                       const std::string& model) {
  window.set_mt32_roms_set(!folder.empty());
  // The zero-filled buffer gives an empty description when no folder is set. The last byte is
  // forced to zero below, and c_str() drops the padding after the text.
  std::string text(kSdlMt32DescriptionSize, '\0');
  bool ready = false;
  if (!folder.empty()) {
    ready = SdlDescribeMt32Roms(folder.c_str(), model.c_str(), text.data(), text.size()) != 0;
    text.back() = '\0';
  }
  window.set_mt32_ready(ready);
  window.set_mt32_detail(text.c_str());
}

void report_picker_error(LauncherWindow& window, LauncherMessage message,
                         std::optional<std::string> detail) {
  window.set_picker_error(true);
  window.set_status(message);
  window.set_status_detail(detail.value_or(std::string()));
}

std::string pick_folder(LauncherWindow& window, const std::string& start) {
  std::string default_folder;
  std::error_code error;
  // The error_code overloads report failure without throwing; a start folder that cannot be used
  // just leaves the picker without a default.
  if (!start.empty() && std::filesystem::is_directory(path_from_utf8(start), error)) {
    const std::filesystem::path absolute = std::filesystem::absolute(path_from_utf8(start), error);
    if (!error) default_folder = path_to_utf8(absolute);
  }
  char* chosen = nullptr;
  const PickerResult result =
      FolderPickerPickFolder(&chosen, default_folder.empty() ? nullptr : default_folder.c_str());
  if (result == PickerResult::Cancel) return {};
  if (result == PickerResult::Okay && chosen != nullptr) {
    // Copied before the picker's own buffer is freed.
    std::string path = chosen;
    FolderPickerFreePath(chosen);
    return path;
  }
  FolderPickerFreePath(chosen);
  report_picker_error(window, LauncherMessage::PickerFailed, std::string(FolderPickerError()));
  return {};
}

}  // namespace zv1_launcher
