// Installations of the game's data: whether a folder holds one (and which edition, expansions
// and extras), and the search of the disk for them. File-system code only, free of window code;
// paths travel as UTF-8 strings and every name is matched without regard to ASCII case.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/ui/ui_records.h"

namespace zv1_launcher {

// On Linux both copy the bytes unchanged.
std::string path_to_utf8(const std::filesystem::path& path);
std::filesystem::path path_from_utf8(std::string_view text);

// The first entry of the folder, in listing order, whose name equals name with the letters A-Z
// folded; none when nothing matches or the folder cannot be listed.
std::optional<std::filesystem::path> find_child_case_insensitive(
    const std::filesystem::path& folder, std::string_view name);

// An entry of the installation list the window's chooser shows.
struct GameInstallation {
  std::string path;  // canonical absolute path, at most 4,095 bytes
  LauncherMessage edition = LauncherMessage::EditionDos;  // 16..20
  bool has_voices = false;
};

// The verdict on a folder.
struct GameDirectoryCheck {
  bool valid = false;
  LauncherMessage message = LauncherMessage::ChooseDirectory;  // 0..11, or 16..20 when valid
  bool nrv = false;        // recognised as the remake's data, even when the check then failed
  std::string detail;      // the file messages 3, 4, 9 and 11 name
  bool dw1 = false;        // expansion data complete (DOS and re-release only)
  bool dw2 = false;
  bool dw15 = false;
  bool nrv_credits = false;  // the remake's credits file is there
  bool german_text = false;  // the DOS executable carries the German texts
};

GameDirectoryCheck validate_game_directory(std::string_view path);

// Validates the folder and, when valid, enters it into the list (once per file-system object):
// its index, or -1.
int add_game_installation(std::vector<GameInstallation>& installations, std::string_view path);
// The folder the user added: the folder and the game folders below it, else the library folders
// in it. The index of the first installation found, or -1.
int add_game_installations(std::vector<GameInstallation>& installations, std::string_view path);
// The start-up search: the working folder, the program's folder, and the library folders below
// the home folder (Heroic, GOG, the Steam libraries).
std::vector<GameInstallation> discover_game_installations();

// The library folders ("steamapps/common" of each) that a "libraryfolders.vdf" text names.
std::vector<std::filesystem::path> steam_library_folders(std::string_view vdf_text);

// What validation asks other parts of the program: the remake's resources beside its data, the
// German texts in a DOS executable, whether an installation's voices can play (a voice pack
// found and the program's voice catalog for it readable).
struct InstallationProbes {
  int (*has_nrv_resources)(const char* folder);
  int (*count_german_text)(const char* executable);
  int (*voices_playable)(const char* folder);
};
// Puts other probes in (tests do); returns the set that was in force.
InstallationProbes set_installation_probes(const InstallationProbes& probes);

}  // namespace zv1_launcher
