// The window refresh operations behind the launcher's installation and option handlers: they
// validate the chosen game folder and bring every property that depends on it up to date.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "launcher/launcher_paths.h"
#include "launcher/ui/launcher_window.h"

namespace zv1_launcher {

// Re-validates game_directory: installation rows and index, status line, edition flags, the
// music and sound rows and the language.
void refresh_window(LauncherWindow& window, std::vector<GameInstallation>& installations);
// Switches the window's texts and language_index to the code's effective language (0..3).
void set_language(LauncherWindow& window, std::vector<GameInstallation>& installations,
                  int32_t language);
// The MT-32 row's ready flag and description of the folder's ROM set.
void refresh_mt32_roms(LauncherWindow& window, const std::string& folder,
                       const std::string& model);
// Rebuilds the installation rows in the current language, keeping the selected row.
void refresh_installations(LauncherWindow& window,
                           const std::vector<GameInstallation>& installations);
// A status from the folder picker or the launch path.
void report_picker_error(LauncherWindow& window, LauncherMessage message,
                         std::optional<std::string> detail);
// Shows the folder picker (opening at start when it is a folder): the chosen folder, or empty
// when the user cancelled or the picker failed (then reported in the status line).
std::string pick_folder(LauncherWindow& window, const std::string& start);

// The music and sound choosers: with DOS data only the rows "AdLib" and "Roland MT-32".
int32_t DeviceRow(int32_t device, bool dos_data);
int32_t RowDevice(int32_t row, int32_t current, bool dos_data);

}  // namespace zv1_launcher
