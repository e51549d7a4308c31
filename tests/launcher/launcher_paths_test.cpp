// Installation validation (every message code, each edition, the remake and GAMEDAT branches,
// mixed-case names, empty and unreadable files) and discovery on temporary home folders (each
// library root, a Steam library list, the folder-name keys, the depth of the search, links).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "fixtures/editions_data.h"
#include "fixtures/file_limits.h"
#include "fixtures/launcher_data.h"
#include "fixtures/run_program.h"
#include "fixtures/temp_dir.h"
#include "launcher/launcher_paths.h"

namespace {

namespace fs = std::filesystem;
using zv1_launcher::GameDirectoryCheck;
using zv1_launcher::GameInstallation;
using zv1_launcher::LauncherMessage;
using zv_fixtures::Edition;
using zv_fixtures::TempDir;

// Fakes of the other parts' probes: remake resources beside folders holding "Resources", German
// text in an executable of more than 4 bytes, voices for folders holding "VOICES".
int FakeNrvResources(const char* folder) { return fs::exists(fs::path(folder) / "Resources"); }
// "German" has 6 bytes and passes, "tiny" has 4 and does not. The size query throws for a file
// that is not there, so this fake may only be asked about an executable that exists.
int FakeGermanText(const char* path) { return fs::file_size(path) > 4 ? 187 : 0; }
// A plain file named "VOICES" counts as well as a folder, which lets a test add voices with a
// single write.
int FakeVoices(const char* folder) { return fs::exists(fs::path(folder) / "VOICES") ? 1 : 0; }

// The probes are shared by the whole program, so a test holds one of these as a local at its
// start: setting the fakes hands back the probes in use, and the destructor reinstalls them even
// when a failed assertion leaves the test early.
class ScopedFakeProbes {
 public:
  ScopedFakeProbes()
      : previous_(zv1_launcher::set_installation_probes({FakeNrvResources, FakeGermanText,
                                                         FakeVoices})) {}
  ~ScopedFakeProbes() { zv1_launcher::set_installation_probes(previous_); }

 private:
  zv1_launcher::InstallationProbes previous_;
};

// Points HOME at a temporary folder for the life of the object. The environment belongs to the
// whole process, so the old value has to come back before another test runs.
class ScopedHome {
 public:
  explicit ScopedHome(const std::string& home) {
    // The old value is copied into a string before setenv, because the pointer from getenv may no
    // longer be good once the variable changes.
    if (const char* previous = std::getenv("HOME")) previous_ = previous;
    setenv("HOME", home.c_str(), 1);
  }
  ~ScopedHome() { setenv("HOME", previous_.c_str(), 1); }

 private:
  std::string previous_;
};

// One row of the validation table: an installation of the edition is written, changed, and then
// validated against the expected message, detail and remake flag.
struct ValidationCase {
  const char* what;
  Edition edition;
  // May be empty, in which case the installation stays as written; the loop tests for that, since
  // calling an empty std::function throws.
  std::function<void(const TempDir&, const std::string&)> change;  // applied to the folder
  LauncherMessage message;
  std::string detail;
  bool nrv = false;
};

TEST(InstallationValidation, EveryMessageOfTheTable) {
  ScopedFakeProbes probes;
  // Returns a function that holds copies of the name and the bytes, because the change runs later
  // in the loop, when the arguments given in the table are gone.
  const auto write = [](const std::string& name, const std::string& bytes) {
    return [name, bytes](const TempDir& d, const std::string& f) { d.WriteFile(f + "/" + name, bytes); };
  };
  // Uses remove_all so that the same helper takes away a single file and a folder with its
  // contents, such as GAMEDAT.
  const auto remove = [](const std::string& name) {
    return [name](const TempDir& d, const std::string& f) { fs::remove_all(d.Join(f + "/" + name)); };
  };
  // Runs the first change and then the second. The order counts where a name changes its kind:
  // MODULE.000 must be removed as a file before "MODULE.000/x" can be written below it.
  const auto both = [](auto a, auto b) {
    return [a, b](const TempDir& d, const std::string& f) { a(d, f); b(d, f); };
  };
  const auto resources = write("Resources", "fork");
  // 4 bytes of magic and 24 more make 28, the length that passes. The case with the first 27 bytes
  // is one short and must be reported as invalid.
  const std::string chunk = "CMF1" + std::string(24, '\0');
  // The same chunk behind a header of 128 bytes, 156 in all; the case cut to 155 bytes lacks just
  // the last one.
  const std::string mac = std::string(128, '\0') + "CMF1" + std::string(24, '\0');
  // Each row breaks one thing, so the message points at one check. The row with "CMF2" puts it
  // before the whole chunk, 32 bytes, so that the magic fails and not the length. MODULE.000
  // passes with 8 bytes and is unreadable with 7. The nrv flag tells which branch was taken, not
  // whether the folder is valid: a remake with a missing Barracks.CMF has it set, a folder without
  // data does not.
  const ValidationCase cases[] = {
      {"DOS", Edition::kDos, {}, LauncherMessage::EditionDos, ""},
      {"DOS by its compressed campaign", Edition::kDos,
       write("GAMEDAT/MODULE.000", std::string(7, '\0') + '\0'), LauncherMessage::EditionDos, ""},
      {"re-release", Edition::kReRelease, {}, LauncherMessage::EditionRerelease, ""},
      {"FM Towns", Edition::kTowns, {}, LauncherMessage::EditionTowns, ""},
      {"remake demo", Edition::kRemake, resources, LauncherMessage::EditionNrvDemo, "", true},
      {"full remake", Edition::kRemake, both(resources, write("CMFs/simulator.cmf", "x")),
       LauncherMessage::EditionNrv, "", true},
      {"remake in a MacBinary copy", Edition::kRemake,
       both(resources, write("CMFs/Funeral.CMF", mac)), LauncherMessage::EditionNrvDemo, "", true},
      {"no data", Edition::kDos, remove("GAMEDAT"), LauncherMessage::NoGameData, ""},
      {"CMFs a file", Edition::kDos, both(remove("GAMEDAT"), write("CMFs", "file")),
       LauncherMessage::NoGameData, ""},
      {"chunk file missing", Edition::kRemake, remove("CMFs/Barracks.CMF"),
       LauncherMessage::NrvFileMissing, "Barracks.CMF", true},
      {"chunk file empty", Edition::kRemake, write("CMFs/Data.CMF", ""),
       LauncherMessage::NrvFileMissing, "Data.CMF", true},
      {"chunk file of 27 bytes", Edition::kRemake, write("CMFs/Head10.CMF", chunk.substr(0, 27)),
       LauncherMessage::NrvArchiveInvalid, "Head10.CMF", true},
      {"MacBinary copy cut short", Edition::kRemake, write("CMFs/BRTH1.CMF", mac.substr(0, 155)),
       LauncherMessage::NrvArchiveInvalid, "BRTH1.CMF", true},
      {"chunk file without its magic", Edition::kRemake, write("CMFs/Funeral.CMF", "CMF2" + chunk),
       LauncherMessage::NrvArchiveInvalid, "Funeral.CMF", true},
      {"remake without its resources", Edition::kRemake, {}, LauncherMessage::NrvResourcesMissing,
       "", true},
      {"MODULE.000 missing", Edition::kDos, remove("GAMEDAT/MODULE.000"),
       LauncherMessage::ModuleMissing, ""},
      {"MODULE.000 a folder", Edition::kDos,
       both(remove("GAMEDAT/MODULE.000"), write("GAMEDAT/MODULE.000/x", "x")),
       LauncherMessage::ModuleMissing, ""},
      {"MODULE.000 of 7 bytes", Edition::kDos, write("GAMEDAT/MODULE.000", "1234567"),
       LauncherMessage::ModuleUnreadable, ""},
      {"INSTALL.DAT missing", Edition::kDos, remove("GAMEDAT/INSTALL.DAT"),
       LauncherMessage::GamedatFileMissing, "INSTALL.DAT"},
      {"CAMP.000 empty", Edition::kReRelease, write("GAMEDAT/CAMP.000", ""),
       LauncherMessage::GamedatFileMissing, "CAMP.000"},
      {"FONTS.FNT empty", Edition::kTowns, write("GAMEDAT/FONTS.FNT", ""),
       LauncherMessage::GamedatFileMissing, "FONTS.FNT"},
      // A type byte 2 without COMMUNIC.JAT follows the DOS and re-release rules.
      {"type 2 without COMMUNIC.JAT", Edition::kTowns,
       both(remove("GAMEDAT/COMMUNIC.JAT"), write("GAMEDAT/INSTALL.DAT", "x")),
       LauncherMessage::StreamsMissing, ""},
      {"no STREAMS", Edition::kReRelease, remove("STREAMS"), LauncherMessage::StreamsMissing, ""},
      {"STREAMS a file", Edition::kReRelease, both(remove("STREAMS"), write("STREAMS", "x")),
       LauncherMessage::StreamsMissing, ""},
      {"MISSION.STR missing", Edition::kReRelease, remove("STREAMS/MISSION.STR"),
       LauncherMessage::StreamsFileMissing, "MISSION.STR"},
      // GAMEDAT with a readable MODULE.000 wins over a CMFs folder; an empty one does not.
      {"GAMEDAT beside CMFs", Edition::kDos, write("CMFs/Data.CMF", chunk),
       LauncherMessage::EditionDos, ""},
      {"empty MODULE.000 beside CMFs", Edition::kDos,
       both(write("GAMEDAT/MODULE.000", ""), write("CMFs/Data.CMF", chunk)),
       LauncherMessage::NrvFileMissing, "Spaceflight.CMF", true},
  };
  for (const ValidationCase& c : cases) {
    // A new temporary folder for each case, so that no change carries over into the next one.
    TempDir dir;
    const std::string folder = zv_fixtures::WriteValidationInstallation(dir, "zv", c.edition);
    // The change gets the folder's name relative to the temporary folder, as its helpers join
    // names to that root themselves.
    if (c.change) c.change(dir, "zv");
    const GameDirectoryCheck check = zv1_launcher::validate_game_directory(folder);
    EXPECT_EQ(check.message, c.message) << c.what;
    // The codes from 16 up are the editions and the ones below are failures, so a new failure
    // message must be numbered below 16 to keep this rule.
    EXPECT_EQ(check.valid, static_cast<int>(c.message) >= 16) << c.what;
    EXPECT_EQ(check.detail, c.detail) << c.what;
    EXPECT_EQ(check.nrv, c.nrv) << c.what;
  }
}

TEST(InstallationValidation, PathsThatNameNoFolder) {
  TempDir dir;
  EXPECT_EQ(zv1_launcher::validate_game_directory("").message, LauncherMessage::ChooseDirectory);
  // The slash and 4,095 letters make 4,096 bytes, one more than the longest path that is looked
  // at.
  EXPECT_EQ(zv1_launcher::validate_game_directory("/" + std::string(4095, 'a')).message,
            LauncherMessage::PathTooLong);
  // 4,095 bytes are looked at (and name no folder here).
  EXPECT_EQ(zv1_launcher::validate_game_directory("/" + std::string(4094, 'a')).message,
            LauncherMessage::NotADirectory);
  EXPECT_EQ(zv1_launcher::validate_game_directory(dir.WriteFile("file", "x")).message,
            LauncherMessage::NotADirectory);
  EXPECT_EQ(zv1_launcher::validate_game_directory(dir.Join("missing")).message,
            LauncherMessage::NotADirectory);
  // An existing but empty folder passes the checks of the path and fails only for its lack of
  // data.
  EXPECT_EQ(zv1_launcher::validate_game_directory(dir.path()).message, LauncherMessage::NoGameData);
}

TEST(InstallationValidation, NamesInAnyLetterCaseAndFilesThatCountAsAbsent) {
  ScopedFakeProbes probes;
  TempDir dir;
  const std::string folder = dir.Join("zv");
  // The length is given because the bytes contain zeros: without it the string would end after the
  // first byte, and the file would be too short to be read as a module.
  dir.WriteFile("zv/gamedat/module.000", std::string("\x10\0\0\0\x08\0\0\x01", 8));
  dir.WriteFile("zv/gamedat/Camp.000", "campaign");
  dir.WriteFile("zv/gamedat/install.DAT", "install");
  // Six bytes are enough for the fake German probe, so the flag also shows that the executable was
  // found under its lower-case name.
  dir.WriteFile("zv/zv.exe", "German");
  GameDirectoryCheck check = zv1_launcher::validate_game_directory(folder);
  EXPECT_EQ(check.message, LauncherMessage::EditionDos);
  EXPECT_TRUE(check.german_text);

  // A data file through a link counts; an empty one, a dangling link or one that cannot be read
  // does not.
  fs::rename(dir.Join("zv/gamedat/install.DAT"), dir.Join("install.dat"));
  // The real file has moved out of the folder, so the link is the only INSTALL.DAT that validation
  // can find there.
  fs::create_symlink(dir.Join("install.dat"), dir.Join("zv/gamedat/INSTALL.DAT"));
  EXPECT_EQ(zv1_launcher::validate_game_directory(folder).message, LauncherMessage::EditionDos);
  // Removing the target leaves the link in place but dangling.
  fs::remove(dir.Join("install.dat"));
  EXPECT_EQ(zv1_launcher::validate_game_directory(folder).detail, "INSTALL.DAT");
  // Removes the link itself, so that the file written next is a regular one in the folder and not
  // one reached through the link.
  fs::remove(dir.Join("zv/gamedat/INSTALL.DAT"));
  dir.WriteFile("zv/gamedat/INSTALL.DAT", "install");
  // Root reads files whatever their mode, so mode 0 would prove nothing; the test is skipped when
  // that override cannot be dropped.
  zv_fixtures::ScopedPermissionChecks checks;
  if (!checks.active()) GTEST_SKIP() << "root's permission override could not be dropped";
  chmod(dir.Join("zv/gamedat/INSTALL.DAT").c_str(), 0);
  check = zv1_launcher::validate_game_directory(folder);
  // The mode is put back before the expectations, so that the unreadable file exists for one call
  // only.
  chmod(dir.Join("zv/gamedat/INSTALL.DAT").c_str(), 0644);
  EXPECT_EQ(check.message, LauncherMessage::GamedatFileMissing);
  EXPECT_EQ(check.detail, "INSTALL.DAT");
}

TEST(InstallationValidation, ExpansionsGermanTextAndCredits) {
  ScopedFakeProbes probes;
  struct Case {
    std::vector<int> expansions;
    bool dw1, dw2, dw15;
  };
  // Each expansion is tried alone and then all three together, which shows that the flags do not
  // depend on each other: 15 by itself sets dw15 and leaves the other two unset.
  for (const Case& c : {Case{{}, false, false, false}, Case{{1}, true, false, false},
                        Case{{2}, false, true, false}, Case{{15}, false, false, true},
                        Case{{1, 2, 15}, true, true, true}}) {
    for (Edition edition : {Edition::kDos, Edition::kReRelease}) {
      TempDir dir;
      const std::string folder = zv_fixtures::WriteValidationInstallation(dir, "zv", edition);
      for (int e : c.expansions) zv_fixtures::AddValidationExpansion(dir, "zv", e);
      const GameDirectoryCheck check = zv1_launcher::validate_game_directory(folder);
      EXPECT_TRUE(check.valid);
      EXPECT_EQ(check.dw1, c.dw1);
      EXPECT_EQ(check.dw2, c.dw2);
      EXPECT_EQ(check.dw15, c.dw15);
    }
  }
  // One file short of the second expansion: valid, without it.
  TempDir dir;
  const std::string folder = zv_fixtures::WriteValidationInstallation(dir, "zv", Edition::kDos);
  zv_fixtures::AddValidationExpansion(dir, "zv", 2);
  // A gap in an expansion costs only its own flag; the base game stays valid, unlike a missing
  // file of the game itself.
  fs::remove(dir.Join("zv/GAMEDAT/TITLE1.VGA"));
  GameDirectoryCheck check = zv1_launcher::validate_game_directory(folder);
  EXPECT_TRUE(check.valid);
  EXPECT_FALSE(check.dw2);
  EXPECT_FALSE(check.german_text) << "no ZV.EXE";
  dir.WriteFile("zv/ZV.EXE", "tiny");
  EXPECT_FALSE(zv1_launcher::validate_game_directory(folder).german_text) << "no German texts";

  // The German text only counts on DOS data; the credits only on the remake's.
  TempDir remake;
  // This remake folder has its resources and an executable that the fake probe would call German,
  // so the edition is the only reason left for german_text to stay false.
  const std::string nrv = zv_fixtures::WriteValidationInstallation(remake, "nrv", Edition::kRemake);
  remake.WriteFile("nrv/Resources", "fork");
  remake.WriteFile("nrv/ZV.EXE", "German");
  EXPECT_FALSE(zv1_launcher::validate_game_directory(nrv).nrv_credits);
  remake.WriteFile("nrv/CMFs/CREDITS.NRV", "credits");
  check = zv1_launcher::validate_game_directory(nrv);
  EXPECT_TRUE(check.nrv_credits);
  EXPECT_FALSE(check.german_text);
}

// The editions' own probes, not the fakes: a German executable of the German build sets the
// German-text flag; a voice pack's probe recording under "Data/Voice" (in any letter case) is
// found, but this test binary has no voice catalog beside it, so the voices cannot play and the
// installation is not marked as having them.
TEST(InstallationValidation, TheEditionsProbesFindTheGermanTextAndTheVoicePack) {
  // No fake probes are installed in this test, so the files written below have to satisfy the real
  // ones.
  TempDir dir;
  const std::string folder = zv_fixtures::WriteValidationInstallation(dir, "zv", Edition::kDos);
  zv_fixtures::Bytes exe = zv_fixtures::GermanExecutable();
  dir.WriteFile("zv/ZV.EXE", zv_fixtures::AsString(exe));
  EXPECT_FALSE(zv1_launcher::validate_game_directory(folder).german_text)
      << "the German build without German texts at their places";
  // The texts count only at these offsets. The literal is split before the last "e" because a hex
  // escape takes all the hex digits that follow, and "e" is one; the "r" in the text below is not,
  // so that one needs no split.
  zv_fixtures::PutText(&exe, 86507, "Gr\x81\xE1""e");
  zv_fixtures::PutText(&exe, 91671, "F\x81r");
  dir.WriteFile("zv/ZV.EXE", zv_fixtures::AsString(exe));
  EXPECT_TRUE(zv1_launcher::validate_game_directory(folder).german_text);

  std::vector<GameInstallation> list;
  // The result is the entry's index in the list. It is asserted, not just expected, because the
  // next line reads entry 0.
  ASSERT_EQ(zv1_launcher::add_game_installation(list, folder), 0);
  EXPECT_FALSE(list[0].has_voices);
  dir.WriteFile("zv/data/VOICE/Elvan/RIG0000.WAV",
                zv_fixtures::AsString(zv_fixtures::BuildWav(zv_fixtures::WavSamples::kSigned16, 1,
                                                            22050, 441)));
  // Adding the same folder again gives index 0 once more and looks at its voices anew, so this
  // tests the state with the recording in place.
  ASSERT_EQ(zv1_launcher::add_game_installation(list, folder), 0);
  EXPECT_FALSE(list[0].has_voices) << "a voice pack without the program's voice catalog";
}

// The two variables carry the folder and the expected mark from the parent test to the child
// process. The first also tells a test which of the two processes it runs in.
constexpr const char* kVoicesChildFolder = "ZV_VOICES_CHILD_FOLDER";
constexpr const char* kVoicesChildExpected = "ZV_VOICES_CHILD_EXPECTED";

// An installation with a voice pack is marked as having voices only when the program's voice
// catalog "voices/segacd.dat" beside it reads: this test binary runs again from a folder of its
// own, without that file, with a damaged one and with a catalog, as the program would.
TEST(InstallationValidation, TheVoicesMarkNeedsTheProgramsVoiceCatalog) {
  // The child's filter already leaves this test out; the check also keeps a process that has the
  // variable set from starting children of its own.
  if (std::getenv(kVoicesChildFolder) != nullptr) GTEST_SKIP() << "the child asks the probe itself";
  TempDir dir;
  const std::string folder = zv_fixtures::WriteValidationInstallation(dir, "zv", Edition::kDos);
  dir.WriteFile("zv/Data/Voice/Elvan/rig0000.wav",
                zv_fixtures::AsString(zv_fixtures::BuildWav(zv_fixtures::WavSamples::kSigned16, 1,
                                                            22050, 441)));
  // On Linux this link names the binary that is running now, wherever the tests were started from.
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  struct Case {
    const char* name;
    // A pointer, so that a missing catalog (null) differs from one with no content. The strings it
    // points to are locals that outlive the table.
    const std::string* catalog;  // none: no file
    const char* expected;
  };
  // The record names its recording by the path below the voice folder, matching the file written
  // above under "Data/Voice".
  const std::string catalog = zv_fixtures::AsString(zv_fixtures::BuildVoiceCatalog(
      "/voices", {{"zv1/BRIEFING.000/packet/4/scene/0/record/1", "Rigel here.",
                   "Elvan/rig0000.wav"}}));
  // The first 16 bytes only, so the file exists and opens but does not read as a catalog.
  const std::string damaged = catalog.substr(0, 16);
  const Case cases[] = {{"missing", nullptr, "0"}, {"damaged", &damaged, "0"},
                        {"catalog", &catalog, "1"}};
  for (const Case& c : cases) {
    const std::string bin = dir.MakeDir(c.name);
    const std::string copy = bin + "/zv_tests_launcher";
    // A hard link avoids copying the binary, and the copy is the way out where a link cannot be
    // made, as between two file systems. A symbolic link would not do the same: /proc/self/exe of
    // a program started through one names the target and not the link's folder.
    if (link(self.c_str(), copy.c_str()) != 0) fs::copy_file(self, copy);
    if (c.catalog != nullptr) dir.WriteFile(std::string(c.name) + "/voices/segacd.dat", *c.catalog);
    // The child runs just the one test below. It reports through its exit status, and its output
    // is shown when that is not 0.
    const zv_fixtures::ProgramRun run = zv_fixtures::RunProgram(
        copy, {"--gtest_filter=InstallationVoicesChild.*"}, dir.path(),
        {{kVoicesChildFolder, folder}, {kVoicesChildExpected, c.expected}});
    EXPECT_EQ(run.status, 0) << c.name << ":\n" << run.out << run.err;
  }
}

// The other half of the test above: it runs the real voice probe in a process whose binary stands
// beside the catalog of the case.
TEST(InstallationVoicesChild, MarksTheInstallationAsItsCaseExpects) {
  const char* folder = std::getenv(kVoicesChildFolder);
  // In an ordinary run of the whole suite the variable is not set and there is nothing to check.
  if (folder == nullptr) GTEST_SKIP() << "runs in the child of TheVoicesMarkNeedsTheProgramsVoiceCatalog";
  std::vector<GameInstallation> list;
  ASSERT_EQ(zv1_launcher::add_game_installation(list, folder), 0);
  // The parent sets both variables together. The second one is read without a test for null, so a
  // run by hand needs both as well.
  EXPECT_EQ(list[0].has_voices, std::string(std::getenv(kVoicesChildExpected)) == "1");
}

TEST(InstallationList, EachFolderOnceByIdentityWithItsLatestVoices) {
  ScopedFakeProbes probes;
  TempDir dir;
  const std::string folder = zv_fixtures::WriteValidationInstallation(dir, "games/zv", Edition::kDos);
  // A second name for the same folder, to show that entries are told apart by the folder they
  // reach and not by the path they were given.
  fs::create_directory_symlink(folder, dir.Join("link"));
  std::vector<GameInstallation> list;
  EXPECT_EQ(zv1_launcher::add_game_installation(list, dir.Join("link")), 0);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].path, fs::canonical(folder).string()) << "the canonical path is kept";
  EXPECT_EQ(list[0].edition, LauncherMessage::EditionDos);
  EXPECT_FALSE(list[0].has_voices);

  // The voices appear after the folder was first listed, so only a fresh look by the next call can
  // set the mark.
  dir.WriteFile("games/zv/VOICES", "pack");
  // The same folder a third way, with a "." in the middle and a slash at the end: still index 0,
  // and the list does not grow.
  EXPECT_EQ(zv1_launcher::add_game_installation(list, dir.Join("games/./zv/")), 0);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list[0].has_voices);
  // The parent folder holds an installation but is not one. This call does not search below it,
  // returns -1 and leaves the list as it was.
  EXPECT_EQ(zv1_launcher::add_game_installation(list, dir.Join("games")), -1);
  EXPECT_EQ(list.size(), 1u);
}

// A home folder with installations below each root.
struct Home {
  // Three separate folders: one to serve as HOME, an empty one as the working folder, and one for
  // Steam libraries that lie outside the home folder and can be found only through a library list.
  TempDir home;
  TempDir elsewhere;
  TempDir libraries;
  std::string Install(const std::string& folder, Edition edition = Edition::kDos) {
    return InstallIn(home, folder, edition);
  }
  static std::string InstallIn(const TempDir& dir, const std::string& folder,
                               Edition edition = Edition::kDos) {
    // Discovery lists canonical paths, so the expected ones are made canonical too; otherwise a
    // temporary folder reached through a link would never compare equal.
    return fs::canonical(zv_fixtures::WriteValidationInstallation(dir, folder, edition)).string();
  }
};

// Keeps just the paths, in list order, so that one comparison checks the content, the order and
// the absence of duplicates.
std::vector<std::string> Paths(const std::vector<GameInstallation>& list) {
  std::vector<std::string> paths;
  for (const GameInstallation& i : list) paths.push_back(i.path);
  return paths;
}

TEST(InstallationDiscovery, EveryLibraryRootBelowTheHomeFolderInOrder) {
  ScopedFakeProbes probes;
  Home h;
  const std::string heroic = h.Install("Games/Heroic/Zerovane");
  const std::string gog = h.Install("GOG Games/Zerovane", Edition::kReRelease);
  const std::string steam = h.Install(".steam/steam/steamapps/common/ZV1");
  const std::string local = h.Install(".local/share/Steam/steamapps/common/Zerovane DOS");
  const std::string flatpak =
      h.Install(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/ZV");
  const std::string flatpak_data =
      h.Install(".var/app/com.valvesoftware.Steam/data/Steam/steamapps/common/ZERV");
  // Two more libraries named by the first root's list, one by "path", one by a number.
  const std::string first_library =
      Home::InstallIn(h.libraries, "library-a/steamapps/common/Zerovane");
  const std::string second_library =
      Home::InstallIn(h.libraries, "library-b/steamapps/common/Mazrukai Yorn");
  // The first library stands under a "path" key and the second directly under the key "1". The
  // entry "228980" has a number for its key as well, but its value "42" is no absolute path and
  // must not become a library.
  h.home.WriteFile(".steam/steam/steamapps/libraryfolders.vdf",
                   "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                       h.libraries.Join("library-a") +
                       "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"42\"\n"
                       "\t\t}\n\t}\n\t\"1\"\t\"" +
                       h.libraries.Join("library-b") + "\"\n}\n");
  ScopedHome scoped(h.home.path());
  // The working folder is searched too, so the test moves to an empty one; otherwise an
  // installation where the tests were started could enter the list.
  zv_fixtures::ScopedCurrentDir cwd(h.elsewhere.path());
  const std::vector<GameInstallation> found = zv1_launcher::discover_game_installations();
  // The libraries from the list come right after the root that names them and before the next
  // root, not at the end.
  EXPECT_EQ(Paths(found), (std::vector<std::string>{heroic, gog, steam, first_library,
                                                    second_library, local, flatpak, flatpak_data}));
  EXPECT_EQ(found[1].edition, LauncherMessage::EditionRerelease);

  // The working folder comes first.
  const std::string here = Home::InstallIn(h.elsewhere, "zv", Edition::kTowns);
  // Nested in the change of folder above; the two are undone in reverse order when the test ends.
  zv_fixtures::ScopedCurrentDir in_installation(here);
  EXPECT_EQ(Paths(zv1_launcher::discover_game_installations()).front(), here);
}

TEST(InstallationDiscovery, LibraryFolderKeysAndTheDepthOfTheSearch) {
  ScopedFakeProbes probes;
  Home h;
  const std::string gog = "GOG Games/";
  // These three names are taken by the search: the short name itself, one with a year in brackets
  // and one in lower case with a suffix.
  const std::string zv1 = h.Install(gog + "ZV1");
  const std::string year = h.Install(gog + "Zerovane (1990)");
  const std::string legacy = h.Install(gog + "zerovane-legacy");
  h.Install(gog + "Zerovane Deluxe");  // not a key the search takes
  h.Install(gog + "Other/ZV1");        // not below a game folder
  // Three named levels below a searched folder are looked at; a fourth is not.
  const std::string deep = h.Install(gog + "The Mazrukai Yorn/Games/ZV/ZV1");
  h.Install(gog + "The Mazrukai Yorn/Games/ZV/ZV1/DOS");
  // A folder reached by a link as well as by its name is listed once.
  fs::create_directory_symlink(h.home.Join(gog + "ZV1"), h.home.Join(gog + "zv"));
  ScopedHome scoped(h.home.path());
  zv_fixtures::ScopedCurrentDir cwd(h.elsewhere.path());
  // The order is that of the search, not of creation: the deep one was made last of the four and
  // comes first. The "zv" link adds nothing, as it leads to the ZV1 folder listed already.
  EXPECT_EQ(Paths(zv1_launcher::discover_game_installations()),
            (std::vector<std::string>{deep, zv1, year, legacy}));
}

TEST(InstallationDiscovery, AddingAFolderSearchesBelowItThenAsALibrary) {
  ScopedFakeProbes probes;
  Home h;
  const std::string inside = h.Install("disc/DOS");
  const std::string library = h.Install("library/Zerovane I and II");
  std::vector<GameInstallation> list;
  // Searching below the folder finds "DOS" there; the result is the index of the entry, here 0.
  EXPECT_EQ(zv1_launcher::add_game_installations(list, h.home.Join("disc")), 0);
  EXPECT_EQ(zv1_launcher::add_game_installations(list, h.home.Join("library")), 1);
  // A folder already listed gives its old index and no second entry, so the list still has two at
  // the end.
  EXPECT_EQ(zv1_launcher::add_game_installations(list, h.home.Join("disc/DOS")), 0);
  // A folder that does not exist gives -1 and adds nothing.
  EXPECT_EQ(zv1_launcher::add_game_installations(list, h.home.Join("nothing")), -1);
  EXPECT_EQ(Paths(list), (std::vector<std::string>{inside, library}));
}

// Tests the parser on its own, with text in place of files: the folders named here need not exist.
TEST(InstallationDiscovery, SteamLibraryLists) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> folders;
  };
  const Case cases[] = {
      {"path and numbered entries", "\"0\" { \"path\" \"/a\" } \"1\" \"/b\"",
       {"/a/steamapps/common", "/b/steamapps/common"}},
      {"the key's letter case", "\"PATH\" \"/a\"", {"/a/steamapps/common"}},
      {"relative value", "\"path\" \"lib\"", {}},
      {"a quoted value under label", "\"label\" \"/a\"", {}},
      {"numbers as values", "\"apps\" { \"228980\" \"1234\" }", {}},
      {"braces forget the key", "\"path\" { \"/a\" \"x\" }", {}},
      {"escapes", "\"path\" \"/a\\\"b\\\\c\"", {"/a\"b\\c/steamapps/common"}},
      {"unterminated token", "\"path\" \"/a", {"/a/steamapps/common"}},
      {"empty key", "\"\" \"/a\"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> folders;
    // The paths are turned into strings so that they compare as text, and a failure prints them
    // readably.
    for (const fs::path& p : zv1_launcher::steam_library_folders(c.text)) folders.push_back(p);
    EXPECT_EQ(folders, c.folders) << c.what;
  }
}

}  // namespace
