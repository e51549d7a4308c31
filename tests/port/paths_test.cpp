// Case-insensitive path resolution and the game's open() on mixed-case installation trees.
#include "port/paths.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/temp_dir.h"
#include "port/folder_listings.h"

namespace {

using zv_fixtures::TempDir;

std::string Resolve(const std::string& path) {
  char result[kSdlPathSize];
  if (!SdlResolvePath(path.c_str(), result, sizeof result)) return "<failed>";
  return result;
}

// The rule walked afresh, every folder read for every component: what each lookup must give.
std::string ResolveByReadingFolders(const std::string& path) {
  std::string input = path;
  for (char& c : input) {
    if (c == '\\') c = '/';
  }
  std::string resolved = !input.empty() && input[0] == '/' ? "/" : ".";
  size_t position = 0;
  while (position < input.size()) {
    size_t end = input.find('/', position);
    if (end == std::string::npos) end = input.size();
    std::string name = input.substr(position, end - position);
    position = end + 1;
    if (name.empty()) continue;
    if (name != "." && name != "..") {
      if (DIR* folder = opendir(resolved.c_str())) {
        while (dirent* entry = readdir(folder)) {
          if (SdlEqualIgnoringCase(entry->d_name, name.c_str())) {
            name = entry->d_name;
            break;
          }
        }
        closedir(folder);
      }
    }
    if (resolved != "/") resolved += '/';
    resolved += name;
  }
  return resolved;
}

TEST(Paths, RelativePathsResolveToTheNamesOnDisk) {
  TempDir dir;
  dir.WriteFile("gamedat/module.000", "x");
  dir.WriteFile("CMFs/Data.CMF", "x");
  zv_fixtures::ScopedCurrentDir inside(dir.path());
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"GAMEDAT/MODULE.000", "./gamedat/module.000"},
      {"gamedat\\MODULE.000", "./gamedat/module.000"},
      {"cmfs//data.cmf", "./CMFs/Data.CMF"},
      {"./cmfs/./DATA.CMF", "././CMFs/./Data.CMF"},  // "." and ".." are kept as written
      {"gamedat/../CMFS/data.cmf", "./gamedat/../CMFs/Data.CMF"},
      {"gamedat/missing.dat", "./gamedat/missing.dat"},
      {"Missing/Module.000", "./Missing/Module.000"},  // unknown components keep their letters
      {"", "."},
      {"gamedat/", "./gamedat"},
  };
  for (const Case& c : cases) EXPECT_EQ(Resolve(c.path), c.expected) << c.path;
}

TEST(Paths, BackslashedAbsolutePathsStartAtTheRoot) {
  TempDir dir;
  dir.WriteFile("Zv/GameDat/Ship.V19", "x");
  std::string windows = dir.path();
  for (char& c : windows) {
    if (c == '/') c = '\\';
  }
  EXPECT_EQ(Resolve(windows + "\\zv\\\\GAMEDAT\\ship.v19"), dir.path() + "/Zv/GameDat/Ship.V19");
  EXPECT_EQ(Resolve("\\"), "/");
  EXPECT_EQ(Resolve("//"), "/");
}

TEST(Paths, FirstCaseVariantInDirectoryOrderWins) {
  TempDir dir;
  dir.MakeDir("Data");
  dir.MakeDir("DATA");
  std::string first;
  DIR* folder = opendir(dir.path().c_str());
  ASSERT_NE(folder, nullptr);
  while (dirent* entry = readdir(folder)) {
    std::string name = entry->d_name;
    if (name == "Data" || name == "DATA") {
      first = name;
      break;
    }
  }
  closedir(folder);
  // Asked as one of them, still the first: the name as asked does not jump the order.
  for (const char* asked : {"data", "Data", "DATA"}) {
    EXPECT_EQ(Resolve(dir.path() + "/" + asked), dir.path() + "/" + first) << asked;
  }
}

TEST(Paths, OverlongPathsAndSmallBuffersFail) {
  char small[8];
  EXPECT_EQ(SdlResolvePath("abcdefgh", small, sizeof small), 0);  // "./abcdefgh" does not fit
  EXPECT_EQ(SdlResolvePath("abcd", small, sizeof small), 1);
  EXPECT_STREQ(small, "./abcd");
  EXPECT_EQ(SdlResolvePath(nullptr, small, sizeof small), 0);
  EXPECT_EQ(SdlResolvePath("a", nullptr, 8), 0);
  EXPECT_EQ(SdlResolvePath("a", small, 0), 0);
  std::string longest(kSdlPathSize - 1, 'a');
  std::string tooLong(kSdlPathSize, 'a');
  char result[kSdlPathSize];
  EXPECT_EQ(SdlResolvePath(tooLong.c_str(), result, sizeof result), 0);
  // 4,095 characters are accepted, but "./" in front makes the result too long.
  EXPECT_EQ(SdlResolvePath(longest.c_str(), result, sizeof result), 0);
  EXPECT_EQ(SdlResolvePath(("/" + std::string(kSdlPathSize - 2, 'a')).c_str(), result, sizeof result), 1);
}

// The probe of a file whose presence decides what runs: it resolves the name as every lookup
// does, and holds only for what opens for reading.
TEST(Paths, AReadableFileIsFoundWhateverTheCaseOfItsName) {
  TempDir dir;
  dir.WriteFile("CMFs/Office.CMF", "x");
  char path[kSdlPathSize];
  EXPECT_EQ(SdlResolveReadable(dir.Join("cmfs/office.cmf").c_str(), path, sizeof path), 1);
  EXPECT_EQ(std::string(path), dir.Join("CMFs/Office.CMF"));
  EXPECT_EQ(SdlResolveReadable(dir.Join("cmfs/simulator.cmf").c_str(), path, sizeof path), 0);
  EXPECT_EQ(SdlResolveReadable(dir.Join("cmfs/office.cmf").c_str(), path, 8), 0) << "a result that does not fit";
  EXPECT_EQ(SdlFileReadable(dir.Join("CMFs/Office.CMF").c_str()), 1);
  EXPECT_EQ(SdlFileReadable(dir.Join("CMFs/office.cmf").c_str()), 0) << "a host path is taken as it is";
  // A pipe of that name answers at once instead of waiting for a writer.
  ASSERT_EQ(mkfifo(dir.Join("CMFs/Pipe.CMF").c_str(), 0644), 0);
  EXPECT_EQ(SdlFileReadable(dir.Join("CMFs/Pipe.CMF").c_str()), 1);
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(dir.Join("CMFs/Office.CMF").c_str(), 0), 0);
    EXPECT_EQ(SdlFileReadable(dir.Join("CMFs/Office.CMF").c_str()), 0) << "a file that may not be read";
  }
}

TEST(Paths, ChangeDirectoryResolvesFirst) {
  TempDir dir;
  dir.MakeDir("GameDat");
  zv_fixtures::ScopedCurrentDir inside(dir.path());
  EXPECT_EQ(SdlChangeDirectory("GAMEDAT"), 0);
  char cwd[kSdlPathSize];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd).substr(std::string(cwd).size() - 8), "/GameDat");
  EXPECT_EQ(SdlChangeDirectory("nowhere"), -1);
}

TEST(Paths, OpenMapsTheDosFlags) {
  TempDir dir;
  zv_fixtures::ScopedCurrentDir inside(dir.path());
  int created = SdlOpen("NEW.DAT", kDosOpenCreate | kDosOpenWrite | kDosOpenBinary, 0644);
  ASSERT_GE(created, 0);
  EXPECT_EQ(write(created, "abcdef", 6), 6);
  close(created);
  struct stat info;
  ASSERT_EQ(stat("NEW.DAT", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);  // the mode is masked with owner read and write

  EXPECT_LT(SdlOpen("new.dat", kDosOpenCreate | kDosOpenExclusive | kDosOpenWrite, 0600), 0);
  int appended = SdlOpen("new.dat", kDosOpenAppend | kDosOpenWrite, 0);
  ASSERT_GE(appended, 0);
  EXPECT_EQ(write(appended, "gh", 2), 2);
  EXPECT_EQ(SdlFileLength(appended), 8);
  close(appended);
  int truncated = SdlOpen("NeW.dAt", kDosOpenTruncate | kDosOpenReadWrite, 0);
  ASSERT_GE(truncated, 0);
  EXPECT_EQ(SdlFileLength(truncated), 0);
  close(truncated);
  EXPECT_LT(SdlOpen("absent.dat", kDosOpenRead, 0), 0);
  EXPECT_EQ(SdlFileLength(-1), -1);
}

// The resolver turns "" into the current folder; the open must still find no file there, or
// a file id past the install table would read the folder as data.
TEST(Paths, EmptyPathOpensNothing) {
  TempDir dir;
  zv_fixtures::ScopedCurrentDir inside(dir.path());
  for (int flags : {kDosOpenRead, kDosOpenReadWrite | kDosOpenBinary}) {
    errno = 0;
    EXPECT_EQ(SdlOpen("", flags, 0), -1) << "flags " << flags;
    EXPECT_EQ(errno, ENOENT) << "flags " << flags;
  }
}

TEST(Paths, ReadWriteOpenOfAReadOnlyFileFallsBackToReading) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from writing";
  TempDir dir;
  std::string path = dir.WriteFile("ro.dat", "data");
  ASSERT_EQ(chmod(path.c_str(), 0400), 0);
  int descriptor = SdlOpen(path.c_str(), kDosOpenReadWrite | kDosOpenBinary, 0);
  ASSERT_GE(descriptor, 0);
  char byte = 0;
  EXPECT_EQ(read(descriptor, &byte, 1), 1);
  EXPECT_LT(write(descriptor, "x", 1), 0);
  close(descriptor);
}

// The resolver keeps the folders' listings; every lookup after a change to a folder still gives
// what reading the folders gives. The folders settle first, as an installation's have, or the
// resolver would read them again anyway.
TEST(Paths, LookupsFollowChangesToTheirFolders) {
  TempDir dir;
  dir.WriteFile("GameDat/Module.000", "x");
  dir.WriteFile("Folder/x", "x");
  dir.MakeDir("added");
  dir.WriteFile("removed/Gone.Dat", "x");
  dir.WriteFile("renamed/Case.Dat", "x");
  dir.WriteFile("variants/Data", "x");
  dir.WriteFile("replaced/Old.Dat", "x");
  zv_fixtures::ScopedCurrentDir inside(dir.path());
  zv_fixtures::WaitUntilFoldersSettle(
      {".", "GameDat", "Folder", "added", "removed", "renamed", "variants", "replaced"});
  struct Case {
    const char* path;
    const char* before;
    const char* after;  // nullptr: the first of the case variants in directory order
  };
  const Case cases[] = {
      {"GAMEDAT/MODULE.000", "./GameDat/Module.000", "./GameDat/Module.000"},  // unchanged
      {"folder/X", "./Folder/x", "./FOLDER/x"},                               // folder renamed in case
      {"ADDED/NEW.DAT", "./added/NEW.DAT", "./added/New.Dat"},                // file added
      {"REMOVED/GONE.DAT", "./removed/Gone.Dat", "./removed/GONE.DAT"},      // file removed
      {"renamed/case.dat", "./renamed/Case.Dat", "./renamed/CASE.dat"},      // file renamed in case
      {"variants/data", "./variants/Data", nullptr},                         // a second case added
      {"replaced/OLD.DAT", "./replaced/Old.Dat", "./replaced/old.dat"},      // folder made anew
  };
  for (const Case& c : cases) EXPECT_EQ(Resolve(c.path), c.before) << c.path;
  ASSERT_EQ(std::rename("Folder", "FOLDER"), 0);
  dir.WriteFile("added/New.Dat", "x");
  ASSERT_EQ(std::remove("removed/Gone.Dat"), 0);
  ASSERT_EQ(std::rename("renamed/Case.Dat", "renamed/CASE.dat"), 0);
  dir.WriteFile("variants/DATA", "x");
  ASSERT_EQ(std::remove("replaced/Old.Dat"), 0);
  ASSERT_EQ(rmdir("replaced"), 0);
  dir.WriteFile("replaced/old.dat", "x");
  for (const Case& c : cases) {
    const std::string expected = c.after != nullptr ? c.after : ResolveByReadingFolders(c.path);
    EXPECT_EQ(Resolve(c.path), expected) << c.path;
    EXPECT_EQ(Resolve(c.path), ResolveByReadingFolders(c.path)) << c.path;
  }
}

// A kept listing answers only for the folder it was read from: a relative name asked in another
// current folder, or through a link pointed elsewhere, is looked up there.
TEST(Paths, LookupsFollowTheFolderTheirPathLeadsTo) {
  TempDir dir;
  dir.WriteFile("lower/gamedat/module.000", "x");
  dir.WriteFile("upper/GAMEDAT/MODULE.000", "x");
  ASSERT_EQ(symlink("lower", dir.Join("install").c_str()), 0);
  zv_fixtures::WaitUntilFoldersSettle({dir.path(), dir.Join("lower"), dir.Join("lower/gamedat"),
                                       dir.Join("upper"), dir.Join("upper/GAMEDAT")});
  {
    zv_fixtures::ScopedCurrentDir inside(dir.Join("lower"));
    EXPECT_EQ(Resolve("GameDat/Module.000"), "./gamedat/module.000");
  }
  {
    zv_fixtures::ScopedCurrentDir inside(dir.Join("upper"));
    EXPECT_EQ(Resolve("GameDat/Module.000"), "./GAMEDAT/MODULE.000");
  }
  zv_fixtures::ScopedCurrentDir inside(dir.path());
  EXPECT_EQ(Resolve("install/GameDat/Module.000"), "./install/gamedat/module.000");
  ASSERT_EQ(std::remove("install"), 0);
  ASSERT_EQ(symlink("upper", "install"), 0);
  EXPECT_EQ(Resolve("install/GameDat/Module.000"), "./install/GAMEDAT/MODULE.000");
}

// Whether a listing read at a moment may be kept until the folder's stamps change: only when
// both stamps lie far enough behind the read that any later change must stamp the folder anew.
TEST(Paths, AListingIsKeptOnlyWhenTheFolderSettledBeforeItsRead) {
  const timespec read = {1'000'000, 500'000'001};
  struct Case {
    const char* what;
    timespec modified;
    timespec changed;
    int kept;
  };
  const Case cases[] = {
      {"fine stamps 50 ms before the read", {1'000'000, 450'000'001}, {1'000'000, 450'000'001}, 0},
      {"fine stamps a nanosecond short of 100 ms", {1'000'000, 400'000'002}, {1'000'000, 400'000'002}, 0},
      {"fine stamps 100 ms before the read", {1'000'000, 400'000'001}, {1'000'000, 400'000'001}, 1},
      {"old modification, status changed 50 ms before", {10, 0}, {1'000'000, 450'000'001}, 0},
      {"modification time set ahead of the read", {1'000'001, 0}, {999'000, 123}, 0},
      {"whole-second stamps 2.5 s before (FAT, 1 s file systems)", {999'998, 0}, {999'998, 0}, 0},
      {"whole-second stamps 3.5 s before", {999'997, 0}, {999'997, 0}, 1},
      {"10 ms steps 1 s before (exFAT)", {999'999, 500'000'000}, {999'999, 500'000'000}, 0},
      {"10 ms steps 3 s before", {999'997, 500'000'000}, {999'997, 500'000'000}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SdlFolderListingSettled(c.modified, c.changed, read), c.kept) << c.what;
  }
}

// The sound system's streamer thread resolves its files while the main thread resolves others.
TEST(Paths, LookupsFromTwoThreadsAtOnce) {
  TempDir dir;
  for (int i = 0; i < 40; ++i) dir.WriteFile("Folder" + std::to_string(i) + "/File.Dat", "x");
  auto lookUp = [&dir](int first, int* wrong) {
    for (int round = 0; round < 50; ++round) {
      for (int i = first; i < 40; i += 2) {
        const std::string folder = "Folder" + std::to_string(i);
        dir.WriteFile(folder + "/Other" + std::to_string(round), "");  // the listing goes stale
        if (Resolve(dir.Join(folder + "/FILE.DAT")) != dir.Join(folder + "/File.Dat")) ++*wrong;
      }
    }
  };
  int wrongA = 0;
  int wrongB = 0;
  std::thread other(lookUp, 1, &wrongB);
  lookUp(0, &wrongA);
  other.join();
  EXPECT_EQ(wrongA + wrongB, 0);
}

}  // namespace
