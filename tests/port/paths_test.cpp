// Case-insensitive path resolution and the game's open() on mixed-case installation trees.
#include "port/paths.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "fixtures/temp_dir.h"

namespace {

using zv_fixtures::TempDir;

std::string Resolve(const std::string& path) {
  char result[kSdlPathSize];
  if (!SdlResolvePath(path.c_str(), result, sizeof result)) return "<failed>";
  return result;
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
  EXPECT_EQ(Resolve(dir.path() + "/data"), dir.path() + "/" + first);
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

}  // namespace
