// Installation validation and discovery. Data copied from case-insensitive media keeps whatever
// letter case it had, so every name is looked up with the letters folded; an unreadable file or
// folder only ever counts as absent.
#include "launcher/launcher_paths.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "port/editions/data_editions.h"
#include "port/editions/german_text.h"
#include "port/editions/voices.h"
#include "port/whole_file.h"

namespace zv1_launcher {
namespace fs = std::filesystem;

namespace {

// The limit is applied to the text as it was given and again to the canonical path in
// add_game_installation, because resolving links can make a short path longer.
constexpr size_t kMaxPathBytes = 4095;
// The starting folder has depth 0, so folders at depths 0 to 3 are validated and those at depth 3
// are not searched further. The bound also ends the recursion when a link leads back to a folder
// above it.
constexpr int kDeepestScan = 3;
constexpr size_t kMaxLibraryListBytes = size_t{16} << 20;

// ValidateRemake walks this list in order and stops at the first absent or malformed file, so the
// order decides which name the user is shown.
constexpr std::array<const char*, 15> kNrvChunkFiles = {
    "Data.CMF",      "Spaceflight.CMF",    "PCShipV00.CMF",     "RecRoomScene.CMF",
    "Barracks.CMF",  "ViewMedals.CMF",     "Head10.CMF",        "RRTalkingHeads.CMF",
    "Briefing.CMF",  "BriefingCommander.CMF", "BRTH1.CMF",      "BRInterface.CMF",
    "DeBriefing.CMF", "DeBriefingHeads.CMF", "Funeral.CMF"};
constexpr std::array<const char*, 4> kTownsFiles = {"CAMP.000", "BRIEFING.000", "FONTS.FNT",
                                                    "TITLES.VGA"};
constexpr std::array<const char*, 2> kGameFiles = {"CAMP.000", "INSTALL.DAT"};
constexpr std::array<const char*, 3> kStreamFiles = {"PREFLITE.STR", "POSFLITE.STR",
                                                     "MISSION.STR"};
constexpr std::array<const char*, 5> kDw1Files = {"CAMP.001", "MODULE.001", "BRIEFING.001",
                                                  "MIDGAME.V04", "MIDGAME.V05"};
constexpr std::array<const char*, 11> kDw2Files = {
    "CAMP.002",     "MODULE.002",   "BRIEFING.002", "MIDGAME.V06", "MIDGAME.V07", "MIDGAME.V08",
    "TALKING1.VGA", "WINGMEN1.VGA", "PCSHIP.V05",   "COMMDW2.DAT", "TITLE1.VGA"};
constexpr std::array<const char*, 11> kDw15Files = {
    "CAMP.015",    "MODULE.015",   "BRIEFING.015", "TITL15.VGA", "MIDGAME.V06", "MIDGAME.V07",
    "MIDGAME.V08", "TALKING1.VGA", "WINGMEN1.VGA", "PCSHIP.V05", "COMMDW2.DAT"};
constexpr std::array<const char*, 7> kGameFolderNames = {"Mazrukai_Yorn", "Mazrukai Yorn", "DOS",
                                                         "ZV", "ZV1", "ZERV", "Games"};
// These are compared with what LibraryKey returns, so an entry has to be lower-case letters and
// digits; one with a space or a capital could not match.
constexpr std::array<const char*, 6> kLibraryKeys = {"zv",           "zerv",
                                                     "zvmy",         "zvorlith",
                                                     "mazrukaiyorn", "themazrukaiyorn"};
// A prefix is accepted alone or with exactly one of the endings after it. "ZV1 - Legacy" becomes
// "zv1legacy" and passes; "zerovane2" leaves "2", which is not an ending, and is refused.
constexpr std::array<const char*, 2> kLibraryPrefixes = {"zerovane", "zv1"};
constexpr std::array<const char*, 14> kLibraryEndings = {
    "1",      "i",          "12",           "dos",             "1990",      "1and2",
    "iandii", "legacy",     "dosversion",   "mazrukaiyorn",    "themazrukaiyorn",
    "quorvelle", "iquorvelle", "1quorvelle"};
// Below the home folder; the last two lie in the Steam client's Flatpak data folder.
constexpr std::array<const char*, 4> kSteamRoots = {
    ".steam/steam", ".local/share/Steam", ".var/app/com.valvesoftware.Steam/.local/share/Steam",
    ".var/app/com.valvesoftware.Steam/data/Steam"};

// Shared by the validation functions and replaced as a whole by set_installation_probes. There is
// no lock, so the probes must not be exchanged while another thread validates a folder.
InstallationProbes gProbes = {SdlHasNrvResources, SdlCountGermanText, SdlInstalledVoicesPlayable};

// Works on A-Z alone and does not depend on the locale; the bytes of multi-byte UTF-8 characters
// pass unchanged, so accented letters have to match exactly.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

bool IsFolder(const fs::path& path) {
  std::error_code error;
  // The overload with an error code reports a failure as false instead of throwing, which is how
  // an unreadable folder comes to count as absent.
  return fs::is_directory(path, error);
}

// Up to count bytes from the start of the file; fewer when it is shorter or unreadable.
std::string ReadStart(const fs::path& path, size_t count) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes(count, '\0');
  if (!file) return {};
  file.read(bytes.data(), static_cast<std::streamsize>(count));
  // A short file makes read fail, yet the bytes it did deliver are in the buffer; gcount gives
  // their number, and the zero filling behind them is cut off.
  bytes.resize(static_cast<size_t>(file.gcount()));
  return bytes;
}

// A regular file (through links) with at least one readable byte: an empty file counts as
// missing.
bool HasReadableFile(const fs::path& folder, std::string_view name) {
  const std::optional<fs::path> found = find_child_case_insensitive(folder, name);
  if (!found) return false;
  std::error_code error;
  if (!fs::is_regular_file(*found, error)) return false;
  // Reading one byte tests the read permission and the emptiness together.
  return !ReadStart(*found, 1).empty();
}

// Returns the table's own string, which lives as long as the program, or nullptr when the whole
// list is readable.
template <size_t N>
const char* FirstMissing(const fs::path& folder, const std::array<const char*, N>& names) {
  for (const char* name : names) {
    if (!HasReadableFile(folder, name)) return name;
  }
  return nullptr;
}

template <size_t N>
bool AllReadable(const fs::path& folder, const std::array<const char*, N>& names) {
  return FirstMissing(folder, names) == nullptr;
}

// Callers pass the first 156 bytes: the 128-byte header of a MacBinary copy plus the 28 bytes a
// plain chunk file must have. A plain file is accepted from 28 bytes on, while the wrapped form
// needs the full 156. The size tests come first because compare throws when its start lies beyond
// the end of the string.
bool IsChunkFile(const std::string& start) {
  if (start.size() >= 28 && start.compare(0, 4, "CMF1") == 0) return true;
  // A MacBinary copy: its 128-byte header (first byte zero) comes before the chunk file.
  return start.size() == 156 && start[0] == '\0' && start.compare(128, 4, "CMF1") == 0;
}

// Takes the check by value and returns it, so flags set before the failure, such as nrv, stay in
// the verdict.
GameDirectoryCheck Fail(GameDirectoryCheck check, LauncherMessage message,
                        std::string detail = {}) {
  check.valid = false;
  check.message = message;
  check.detail = std::move(detail);
  return check;
}

GameDirectoryCheck ValidateRemake(std::string_view path, const fs::path& cmfs) {
  GameDirectoryCheck check;
  check.nrv = true;
  for (const char* name : kNrvChunkFiles) {
    if (!HasReadableFile(cmfs, name)) return Fail(check, LauncherMessage::NrvFileMissing, name);
    if (!IsChunkFile(ReadStart(*find_child_case_insensitive(cmfs, name), 156))) {
      return Fail(check, LauncherMessage::NrvArchiveInvalid, name);
    }
  }
  // The path is copied into a string because a string_view need not end in a zero byte. A result
  // of 0 is what rejects the folder; other values pass.
  if (gProbes.has_nrv_resources(std::string(path).c_str()) == 0) {
    return Fail(check, LauncherMessage::NrvResourcesMissing);
  }
  check.valid = true;
  // Simulator.CMF is not in the required list: without it the data is still valid but is reported
  // as the demo.
  check.message = HasReadableFile(cmfs, "Simulator.CMF") ? LauncherMessage::EditionNrv
                                                         : LauncherMessage::EditionNrvDemo;
  check.nrv_credits = HasReadableFile(cmfs, "credits.nrv");
  return check;
}

// Tells the editions apart by a type byte in MODULE.000: 2 together with COMMUNIC.JAT is the Towns
// edition, 1 is DOS, and the rest is the re-release unless CAMP.000 says DOS. The edition then
// decides which other files are required.
GameDirectoryCheck ValidateGameData(const fs::path& folder,
                                    const std::optional<fs::path>& gamedat_entry) {
  GameDirectoryCheck check;
  if (!gamedat_entry || !IsFolder(*gamedat_entry)) return Fail(check, LauncherMessage::NoGameData);
  const fs::path& gamedat = *gamedat_entry;
  const std::optional<fs::path> module = find_child_case_insensitive(gamedat, "MODULE.000");
  std::error_code error;
  if (!module || !fs::is_regular_file(*module, error)) {
    return Fail(check, LauncherMessage::ModuleMissing);
  }
  // Eight bytes reach just far enough: four of size, three of offset, and the type at index 7.
  const std::string start = ReadStart(*module, 8);
  if (start.size() < 8) return Fail(check, LauncherMessage::ModuleUnreadable);
  // The type byte of the packet file's first section entry (after the 32-bit size, a 24-bit
  // offset and the 8-bit type).
  const auto type = static_cast<uint8_t>(start[7]);

  // Type 2 without COMMUNIC.JAT is not refused here but goes on to the tests below. The Towns
  // branch returns before the expansion checks, so its dw flags stay false.
  if (type == 2 && HasReadableFile(gamedat, "COMMUNIC.JAT")) {
    if (const char* missing = FirstMissing(gamedat, kTownsFiles)) {
      return Fail(check, LauncherMessage::GamedatFileMissing, missing);
    }
    check.valid = true;
    check.message = LauncherMessage::EditionTowns;
    return check;
  }

  if (const char* missing = FirstMissing(gamedat, kGameFiles)) {
    return Fail(check, LauncherMessage::GamedatFileMissing, missing);
  }
  // CAMP.000 has the second word. If the module's type is 0 but byte 7 of CAMP.000 is 1, the data
  // still counts as DOS and no STREAMS folder is demanded.
  bool dos = type == 1;
  if (!dos) {
    const std::string camp = ReadStart(*find_child_case_insensitive(gamedat, "CAMP.000"), 8);
    dos = camp.size() == 8 && camp[7] == 1;
  }
  if (!dos) {
    // STREAMS is looked up beside GAMEDAT, in the installation folder, not inside it.
    const std::optional<fs::path> streams = find_child_case_insensitive(folder, "STREAMS");
    if (!streams || !IsFolder(*streams)) return Fail(check, LauncherMessage::StreamsMissing);
    if (const char* missing = FirstMissing(*streams, kStreamFiles)) {
      return Fail(check, LauncherMessage::StreamsFileMissing, missing);
    }
  } else if (const std::optional<fs::path> exe = find_child_case_insensitive(folder, "ZV.EXE")) {
    // A folder without ZV.EXE stays valid as DOS data; german_text then keeps its default of
    // false.
    check.german_text = gProbes.count_german_text(path_to_utf8(*exe).c_str()) > 0;
  }
  // An incomplete expansion clears its own flag and does not make the folder invalid.
  check.dw1 = AllReadable(gamedat, kDw1Files);
  check.dw2 = AllReadable(gamedat, kDw2Files);
  check.dw15 = AllReadable(gamedat, kDw15Files);
  check.valid = true;
  check.message = dos ? LauncherMessage::EditionDos : LauncherMessage::EditionRerelease;
  return check;
}

// Enters the folder itself, then goes into the known subfolders whether or not the folder was
// valid. The result is the index of the first hit: if the folder is refused and its "DOS" child
// lands at index 4, 4 is returned, even if further children are added after it.
int ScanGameDirectory(std::vector<GameInstallation>& installations, const fs::path& folder,
                      int depth) {
  if (folder.empty()) return -1;
  int first = add_game_installation(installations, path_to_utf8(folder));
  if (depth != kDeepestScan) {
    for (const char* name : kGameFolderNames) {
      const std::optional<fs::path> child = find_child_case_insensitive(folder, name);
      if (!child) continue;
      const int found = ScanGameDirectory(installations, *child, depth + 1);
      if (first < 0) first = found;
    }
  }
  return first;
}

// A folder name's key: the letters lower-cased, everything but ASCII letters and digits dropped.
std::string LibraryKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    const char folded = FoldAscii(c);
    // "Mazrukai Yorn" and "Mazrukai_Yorn" both end up as "mazrukaiyorn", so one accepted key
    // covers the different spellings.
    if ((folded >= 'a' && folded <= 'z') || (folded >= '0' && folded <= '9')) key += folded;
  }
  return key;
}

bool IsLibraryKey(const std::string& key) {
  for (const char* accepted : kLibraryKeys) {
    if (key == accepted) return true;
  }
  for (const char* prefix : kLibraryPrefixes) {
    const std::string_view start(prefix);
    // For a key shorter than the prefix, compare uses what is there and finds it unequal, so short
    // and empty keys need no test of their own.
    if (key.compare(0, start.size(), start) != 0) continue;
    const std::string_view rest = std::string_view(key).substr(start.size());
    if (rest.empty()) return true;
    for (const char* ending : kLibraryEndings) {
      if (rest == ending) return true;
    }
  }
  return false;
}

// Looks at the direct children of a library and scans those whose names pass the key test, so
// unrelated games' folders are not searched. A library that does not exist yields no entries and
// the result -1.
int ScanGameLibrary(std::vector<GameInstallation>& installations, const fs::path& folder) {
  std::vector<fs::path> kept;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const fs::path& entry = entries->path();
    if (IsLibraryKey(LibraryKey(entry.filename().string()))) kept.push_back(entry);
  }
  // The order of a directory listing is unspecified. Sorting keeps the installation list, and with
  // it the one chosen at start-up, the same from run to run.
  std::sort(kept.begin(), kept.end());
  int first = -1;
  for (const fs::path& entry : kept) {
    const int found = ScanGameDirectory(installations, entry, 0);
    if (first < 0) first = found;
  }
  return first;
}

// HOME wins when set and not empty; otherwise the user database is asked. The entry's strings lie
// in the local buffer, so pw_dir is copied into the returned path before the buffer goes. With
// neither source the path is empty and the caller skips the home libraries.
fs::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::string path_to_utf8(const fs::path& path) { return path.native(); }
fs::path path_from_utf8(std::string_view text) { return fs::path(std::string(text)); }

std::optional<fs::path> find_child_case_insensitive(const fs::path& folder, std::string_view name) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    if (EqualFolded(entries->path().filename().native(), name)) return entries->path();
  }
  return std::nullopt;
}

GameDirectoryCheck validate_game_directory(std::string_view path) {
  GameDirectoryCheck check;
  if (path.empty()) return Fail(check, LauncherMessage::ChooseDirectory);
  if (path.size() > kMaxPathBytes) return Fail(check, LauncherMessage::PathTooLong);
  const fs::path folder = path_from_utf8(path);
  if (!IsFolder(folder)) return Fail(check, LauncherMessage::NotADirectory);

  const std::optional<fs::path> gamedat = find_child_case_insensitive(folder, "GAMEDAT");
  const std::optional<fs::path> cmfs = find_child_case_insensitive(folder, "CMFs");
  // When both kinds of data are present, a readable MODULE.000 decides for the original game. A
  // GAMEDAT folder without one does not stop the folder from being checked as the remake.
  const bool game_data =
      gamedat && IsFolder(*gamedat) && HasReadableFile(*gamedat, "MODULE.000");
  if (cmfs && IsFolder(*cmfs) && !game_data) return ValidateRemake(path, *cmfs);
  return ValidateGameData(folder, gamedat);
}

// Entries are appended and not reordered or removed here, so indices returned earlier stay
// correct. For a folder already in the list, has_voices is refreshed while its path and edition
// are kept.
int add_game_installation(std::vector<GameInstallation>& installations, std::string_view path) {
  const GameDirectoryCheck check = validate_game_directory(path);
  if (!check.valid) return -1;
  std::error_code error;
  const fs::path canonical = fs::canonical(path_from_utf8(path), error);
  if (error) return -1;
  const std::string text = path_to_utf8(canonical);
  if (text.size() > kMaxPathBytes) return -1;
  // A voice pack alone is not enough: without the program's catalog for it no voice plays, so
  // the installation is not marked as having voices then.
  const bool has_voices = !check.nrv && gProbes.voices_playable(text.c_str()) == 1;
  for (size_t i = 0; i < installations.size(); ++i) {
    std::error_code compare_error;
    // Compares the file-system objects rather than the texts, so two spellings of one folder give
    // one entry. If a listed folder has since disappeared, the comparison fails and counts as
    // different.
    if (fs::equivalent(canonical, path_from_utf8(installations[i].path), compare_error)) {
      installations[i].has_voices = has_voices;
      return static_cast<int>(i);
    }
  }
  installations.push_back({text, check.message, has_voices});
  return static_cast<int>(installations.size() - 1);
}

int add_game_installations(std::vector<GameInstallation>& installations, std::string_view path) {
  const fs::path folder = path_from_utf8(path);
  const int found = ScanGameDirectory(installations, folder, 0);
  // The library search runs when the direct one finds nothing. Choosing a folder that holds no
  // game data itself but contains "Zero Vane" is handled by this second step.
  return found >= 0 ? found : ScanGameLibrary(installations, folder);
}

// Quoted strings are taken alternately as key and value, and a brace drops a waiting key because
// that key named a block. In "0" { "path" "/data/steam" } the brace discards "0", then "path"
// pairs with its value and gives /data/steam/steamapps/common.
std::vector<fs::path> steam_library_folders(std::string_view text) {
  std::vector<fs::path> folders;
  std::optional<std::string> key;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i++];
    if (c == '{' || c == '}') {
      key.reset();
      continue;
    }
    if (c != '"') continue;
    std::string token;
    while (i < text.size() && text[i] != '"') {
      // The backslash is dropped and the next character taken as it is, so an escaped quote does
      // not end the token.
      if (text[i] == '\\' && i + 1 < text.size()) ++i;
      token += text[i++];
    }
    ++i;  // the closing quote, or past the end
    if (!key) {
      key = std::move(token);
      continue;
    }
    // A folder may stand directly under a numbered key, as in "1" "/mnt/games", or under "path".
    // The leading slash is required so that pairs of numbers, such as "10" "5000", are not taken
    // for folders. all_of is true for an empty key, hence the separate test.
    const bool numbered = !key->empty() && std::all_of(key->begin(), key->end(), [](char k) {
      return k >= '0' && k <= '9';
    });
    if ((numbered || EqualFolded(*key, "path")) && !token.empty() && token.front() == '/') {
      folders.push_back(fs::path(token) / "steamapps" / "common");
    }
    key.reset();
  }
  return folders;
}

// The order matters, as the session falls back to the first entry: the working folder and the
// program's folder come before the libraries. Several Steam roots may lead to the same place;
// add_game_installation merges such repeats.
std::vector<GameInstallation> discover_game_installations() {
  std::vector<fs::path> direct;
  std::error_code error;
  const fs::path working = fs::current_path(error);
  if (!error) direct.push_back(working);
  // SDL allocates this string, so it must be released with SDL_free; it is null where no base path
  // can be found.
  if (char* base = SDL_GetBasePath()) {
    direct.emplace_back(base);
    SDL_free(base);
  }

  std::vector<fs::path> libraries;
  const fs::path home = HomeFolder();
  if (!home.empty()) {
    libraries.push_back(home / "Games" / "Heroic");
    libraries.push_back(home / "GOG Games");
    for (const char* root : kSteamRoots) {
      const fs::path steamapps = home / root / "steamapps";
      libraries.push_back(steamapps / "common");
      std::string list;
      // A list that cannot be read adds nothing; the "common" folder beside it has already been
      // queued.
      if (SdlReadWholeFile((steamapps / "libraryfolders.vdf").c_str(), kMaxLibraryListBytes,
                           &list)) {
        for (fs::path& folder : steam_library_folders(list)) libraries.push_back(std::move(folder));
      }
    }
  }

  std::vector<GameInstallation> installations;
  for (const fs::path& root : direct) ScanGameDirectory(installations, root, 0);
  for (const fs::path& root : libraries) ScanGameLibrary(installations, root);
  return installations;
}

// The returned set can be passed back in to restore the state before the call.
InstallationProbes set_installation_probes(const InstallationProbes& probes) {
  const InstallationProbes previous = gProbes;
  gProbes = probes;
  return previous;
}

}  // namespace zv1_launcher
