// Fuzz target of the launcher's installation validation: the input is a folder (the files of
// fuzz_archive.h), written afresh for each input, which the user adds in the launcher. The
// folder is validated as the installation handlers validate a chosen folder, and added with the
// search of the game folders and library folders below it. A verdict sets only the fields its
// message allows; every installation entered is a canonical folder that validates as the
// edition it was entered with, none is entered twice, and adding the folder again enters
// nothing new.
#include <sys/stat.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "fuzz/fuzz_archive.h"
#include "fuzz/fuzz_files.h"
#include "launcher/launcher_paths.h"

namespace {

using zv1_launcher::GameDirectoryCheck;
using zv1_launcher::GameInstallation;
using zv1_launcher::LauncherMessage;

std::string sFolder;

bool Is(LauncherMessage message, std::initializer_list<LauncherMessage> allowed) {
  for (LauncherMessage m : allowed) {
    if (m == message) return true;
  }
  return false;
}

void CheckVerdict(const GameDirectoryCheck& check) {
  const LauncherMessage m = check.message;
  const bool edition = Is(m, {LauncherMessage::EditionDos, LauncherMessage::EditionRerelease,
                              LauncherMessage::EditionNrvDemo, LauncherMessage::EditionNrv,
                              LauncherMessage::EditionTowns});
  if (check.valid != edition) std::abort();
  if (!check.detail.empty() != Is(m, {LauncherMessage::NrvFileMissing, LauncherMessage::NrvArchiveInvalid,
                                      LauncherMessage::GamedatFileMissing, LauncherMessage::StreamsFileMissing})) {
    std::abort();
  }
  if (check.nrv != Is(m, {LauncherMessage::NrvFileMissing, LauncherMessage::NrvArchiveInvalid,
                          LauncherMessage::NrvResourcesMissing, LauncherMessage::EditionNrvDemo,
                          LauncherMessage::EditionNrv})) {
    std::abort();
  }
  if ((check.dw1 || check.dw2 || check.dw15) &&
      !Is(m, {LauncherMessage::EditionDos, LauncherMessage::EditionRerelease})) {
    std::abort();
  }
  if (check.nrv_credits && !Is(m, {LauncherMessage::EditionNrvDemo, LauncherMessage::EditionNrv})) std::abort();
  if (check.german_text && m != LauncherMessage::EditionDos) std::abort();
}

void CheckInstallations(const std::vector<GameInstallation>& installations) {
  std::vector<std::pair<dev_t, ino_t>> seen;
  for (const GameInstallation& installation : installations) {
    struct stat status;
    if (installation.path.empty() || installation.path[0] != '/' || installation.path.size() > 4095 ||
        stat(installation.path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
      std::abort();
    }
    for (const auto& identity : seen) {
      if (identity == std::make_pair(status.st_dev, status.st_ino)) std::abort();
    }
    seen.emplace_back(status.st_dev, status.st_ino);
    const GameDirectoryCheck check = zv1_launcher::validate_game_directory(installation.path);
    if (!check.valid || check.message != installation.edition) std::abort();
    if (installation.has_voices && installation.edition == LauncherMessage::EditionNrv) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sFolder = zv_fixtures::EnterFuzzFolder("zv-install-validation-fuzz") + "/zv";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv_fixtures::WriteFuzzArchive("zv", zv_fixtures::ReadFuzzArchive(data, size));
  const GameDirectoryCheck check = zv1_launcher::validate_game_directory(sFolder);
  CheckVerdict(check);
  const GameDirectoryCheck again = zv1_launcher::validate_game_directory(sFolder + "/");
  CheckVerdict(again);
  if (again.message != check.message || again.detail != check.detail) std::abort();

  std::vector<GameInstallation> installations;
  const int first = zv1_launcher::add_game_installations(installations, sFolder);
  if (first < -1 || first >= static_cast<int>(installations.size()) || (first == -1) != installations.empty()) {
    std::abort();
  }
  CheckInstallations(installations);
  const std::vector<GameInstallation> before = installations;
  if (zv1_launcher::add_game_installations(installations, sFolder) != first ||
      installations.size() != before.size()) {
    std::abort();
  }
  return 0;
}
