// Files read and written whole: a bounded read takes the file it measured or nothing; writes go
// through a chain of links to the file they name, keeping its mode, in place where the folder
// takes no new file, and are never half-written when cut short.
#include "port/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fixtures/file_limits.h"
#include "fixtures/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using zv_fixtures::ReadWholeFile;
using zv_fixtures::TempDir;

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// A bounded read takes the file it measured, whole, or nothing: each outcome by its cause.
TEST(WholeFile, ABoundedReadTakesTheWholeFileItMeasuredOrNothing) {
  TempDir dir;
  const std::string five = dir.WriteFile("five.dat", "12345");
  std::vector<uint8_t> bytes{9};
  EXPECT_EQ(SdlReadBoundedFile(five.c_str(), 5, 5, &bytes), SdlBoundedRead::kRead);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "12345");
  EXPECT_EQ(SdlReadBoundedFile(five.c_str(), 6, 9, &bytes), SdlBoundedRead::kWrongSize);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(SdlReadBoundedFile(five.c_str(), 0, 4, &bytes), SdlBoundedRead::kWrongSize);
  errno = 0;
  EXPECT_EQ(SdlReadBoundedFile(dir.Join("none.dat").c_str(), 0, 9, &bytes), SdlBoundedRead::kCannotOpen);
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_EQ(SdlReadBoundedFile(dir.path().c_str(), 0, 9, &bytes), SdlBoundedRead::kCannotOpen);
  EXPECT_EQ(errno, EISDIR) << "a folder is no regular file";

  // A file that grows after it was measured is not the file that was measured.
  std::string given;
  const SdlBoundedRead grown = SdlReadBoundedFile(five.c_str(), 0, 9, [&](size_t size) {
    const int descriptor = open(five.c_str(), O_WRONLY | O_APPEND);
    EXPECT_EQ(write(descriptor, "6", 1), 1);
    close(descriptor);
    given.resize(size);
    return reinterpret_cast<uint8_t*>(given.data());
  });
  EXPECT_EQ(grown, SdlBoundedRead::kFailed);
  EXPECT_EQ(given, "12345") << "the measured five bytes were read into the room given";
  // No room for a file that has bytes fails; an empty file needs none.
  EXPECT_EQ(SdlReadBoundedFile(five.c_str(), 0, 9, [](size_t) { return static_cast<uint8_t*>(nullptr); }),
            SdlBoundedRead::kFailed);
  const std::string empty = dir.WriteFile("empty.dat", "");
  EXPECT_EQ(SdlReadBoundedFile(empty.c_str(), 0, 9, [](size_t) { return static_cast<uint8_t*>(nullptr); }),
            SdlBoundedRead::kRead);
}

TEST(WholeFile, AChainOfLinksIsWrittenThroughAndStaysLinks) {
  TempDir dir;
  const std::string real = dir.WriteFile("saves/real.dat", "old");
  // A relative link to an absolute one to the file.
  fs::create_symlink(real, dir.Join("saves/second"));
  fs::create_symlink("saves/second", dir.Join("first"));
  ASSERT_TRUE(SdlWriteWholeFile(dir.Join("first").c_str(), "new", 3));
  EXPECT_TRUE(fs::is_symlink(dir.Join("first")));
  EXPECT_TRUE(fs::is_symlink(dir.Join("saves/second")));
  EXPECT_EQ(ReadWholeFile(real), "new");
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"first", "saves"}));
  EXPECT_EQ(Names(dir.Join("saves")), (std::set<std::string>{"real.dat", "second"}));

  // A dangling link gets the file it names.
  fs::create_symlink("saves/made.dat", dir.Join("dangling"));
  ASSERT_TRUE(SdlWriteWholeFile(dir.Join("dangling").c_str(), "made", 4));
  EXPECT_TRUE(fs::is_symlink(dir.Join("dangling")));
  EXPECT_EQ(ReadWholeFile(dir.Join("saves/made.dat")), "made");

  // A loop names no file: nothing is written.
  fs::create_symlink("loop-b", dir.Join("loop-a"));
  fs::create_symlink("loop-a", dir.Join("loop-b"));
  EXPECT_FALSE(SdlWriteWholeFile(dir.Join("loop-a").c_str(), "x", 1));
  EXPECT_TRUE(fs::is_symlink(dir.Join("loop-a")));
  EXPECT_TRUE(fs::is_symlink(dir.Join("loop-b")));
}

TEST(WholeFile, TheFilesModeIsKeptAndANewFileTakesTheUmask) {
  TempDir dir;
  const zv_fixtures::ScopedUmask mask(022);
  struct Case {
    const char* what;
    bool exists;
    unsigned mode;  // of the old file, or asked for a new one
    unsigned expected;
  };
  const Case cases[] = {
      {"shared with everyone", true, 0666, 0666},
      {"private", true, 0600, 0600},
      {"group may read", true, 0640, 0640},
      {"new, the usual mode", false, 0666, 0644},
      {"new, for the owner only", false, 0600, 0600},
  };
  for (const Case& c : cases) {
    const std::string path = dir.Join(c.what);
    if (c.exists) {
      dir.WriteFile(c.what, "old");
      ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    }
    ASSERT_EQ(SdlReplaceWholeFile(path.c_str(), "new", 3, c.mode), SdlWholeFileWrite::kReplaced)
        << c.what;
    EXPECT_EQ(ReadWholeFile(path), "new") << c.what;
    EXPECT_EQ(zv_fixtures::FileModeOf(path), c.expected) << c.what;
  }
  // Through a link the mode is the target's, and the link's own is never looked at.
  fs::create_symlink(dir.Join("shared with everyone"), dir.Join("link"));
  ASSERT_TRUE(SdlWriteWholeFile(dir.Join("link").c_str(), "again", 5));
  EXPECT_EQ(zv_fixtures::FileModeOf(dir.Join("shared with everyone")), 0666u);
}

TEST(WholeFile, AFolderThatTakesNoNewFileHasItsFileRewrittenInPlace) {
  TempDir dir;
  const std::string folder = dir.MakeDir("locked");
  const std::string path = dir.WriteFile("locked/file", "the old, longer text");
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  {
    const zv_fixtures::ScopedPermissionChecks checks;
    if (!checks.active()) GTEST_SKIP() << "root's permission override cannot be dropped here";
    const zv_fixtures::ScopedReadOnlyFolder locked(folder);
    ASSERT_TRUE(locked.RefusesNewFiles());

    EXPECT_EQ(SdlReplaceWholeFile(path.c_str(), "new", 3), SdlWholeFileWrite::kNoTemporary);
    EXPECT_EQ(ReadWholeFile(path), "the old, longer text") << "a refused replace changes nothing";
    EXPECT_TRUE(SdlWriteWholeFile(path.c_str(), "new text", 8));
    EXPECT_FALSE(SdlWriteWholeFile((folder + "/missing").c_str(), "x", 1))
        << "nothing to write into";
    EXPECT_TRUE(SdlWriteIntoFile(path.c_str(), 4, "TEXT", 4, false));
  }
  EXPECT_EQ(ReadWholeFile(path), "new TEXT") << "cut after the new text";
  EXPECT_EQ(zv_fixtures::FileModeOf(path), 0666u);
  EXPECT_EQ(Names(folder), (std::set<std::string>{"file"}));
}

TEST(WholeFile, AWriteCutShortLeavesTheOldFileWholeBehindItsLink) {
  TempDir dir;
  const std::string old(100, 'o');
  const std::string real = dir.WriteFile("saves/real.dat", old);
  fs::create_symlink(real, dir.Join("link"));
  const std::string bigger(10000, 'n');
  bool written = true;
  const std::string link = dir.Join("link");
  ASSERT_TRUE(zv_fixtures::WithFileSizeLimit(
      5000, [&] { written = SdlWriteWholeFile(link.c_str(), bigger.data(), bigger.size()); }));
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadWholeFile(real), old);
  EXPECT_TRUE(fs::is_symlink(dir.Join("link")));
  EXPECT_EQ(Names(dir.Join("saves")), (std::set<std::string>{"real.dat"}))
      << "no temporary is left";
}

// What a write cut off before its rename left is removed when the file's store opens: only the
// writer's own names for that file, never a link (nor what it names), a folder, another file's
// temporary, nor the temporary of a write that is under way.
TEST(WholeFile, OnlyTheWritersOwnStaleTemporariesOfTheFileAreRemoved) {
  TempDir dir;
  const std::string kept = dir.WriteFile("elsewhere/kept.dat", "the user's");
  const std::string path = dir.WriteFile("store/nrv-saves.dat", "whole");
  enum Kind { kFile, kLink, kFolder };
  const struct {
    const char* name;
    Kind kind;
    bool removed;
  } cases[] = {
      {"nrv-saves.dat.1a2b3c", kFile, true},
      {"nrv-saves.dat.000000", kFile, true},
      {"nrv-saves.dat.ffffff", kFile, true},
      {"nrv-saves.dat.1A2B3C", kFile, false},
      {"nrv-saves.dat.1a2b3", kFile, false},
      {"nrv-saves.dat.1a2b3c4", kFile, false},
      {"nrv-saves.dat.1a2b3g", kFile, false},
      {"nrv-saves.dat.1a2b3c.bak", kFile, false},
      {"nrv-saves.dat..1a2b3c", kFile, false},
      {"nrv-saves.dat-1a2b3c", kFile, false},
      {"nrv-saves.dat.bak", kFile, false},
      {"nrv-saves.dat.tmp", kFile, false},
      {"nrv-saves.da.1a2b3c", kFile, false},
      {"xnrv-saves.dat.1a2b3c", kFile, false},
      {"nrv-demo-saves.dat.1a2b3c", kFile, false},
      {"nrv-saves.dat.abcdef", kLink, false},
      {"nrv-saves.dat.fedcba", kFolder, false},
  };
  for (const auto& c : cases) {
    const std::string at = dir.Join(std::string("store/") + c.name);
    if (c.kind == kFile) dir.WriteFile(std::string("store/") + c.name, "part");
    if (c.kind == kLink) fs::create_symlink(kept, at);
    if (c.kind == kFolder) fs::create_directory(at);
  }
  // A write under way holds its temporary's lock until the rename.
  const std::string live = dir.WriteFile("store/nrv-saves.dat.5e5e5e", "being written");
  const int held = open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  SdlRemoveStaleTemporaries(path.c_str());
  for (const auto& c : cases) {
    EXPECT_EQ(!fs::exists(fs::symlink_status(dir.Join(std::string("store/") + c.name))), c.removed) << c.name;
  }
  EXPECT_TRUE(fs::exists(live)) << "a live write's temporary";
  close(held);
  EXPECT_EQ(ReadWholeFile(path), "whole");
  EXPECT_EQ(ReadWholeFile(kept), "the user's") << "what a link of that name points at";

  // Through a link to the file, the temporaries beside the file it names go, and those beside the
  // link stay: the writer never makes any there.
  const std::string real = dir.WriteFile("real/options.cfg", "old");
  dir.WriteFile("real/options.cfg.0a0b0c", "part");
  dir.WriteFile("store/options.cfg.0a0b0c", "not the writer's");
  fs::create_symlink(real, dir.Join("store/options.cfg"));
  SdlRemoveStaleTemporaries(dir.Join("store/options.cfg").c_str());
  EXPECT_EQ(Names(dir.Join("real")), (std::set<std::string>{"options.cfg"}));
  EXPECT_TRUE(fs::exists(dir.Join("store/options.cfg.0a0b0c")));

  // A file that does not exist yet may still have a temporary of its first write.
  dir.WriteFile("new/first.dat.123abc", "part");
  SdlRemoveStaleTemporaries(dir.Join("new/first.dat").c_str());
  EXPECT_TRUE(Names(dir.Join("new")).empty());
}

// The name a write gives its temporary is the one the clean-up takes for a stale one: a write
// killed before its rename leaves it.
TEST(WholeFile, TheWritersTemporaryMatchesWhatTheCleanUpRemoves) {
  TempDir dir;
  const std::string path = dir.WriteFile("store/scores.dat", "old");
  const std::string bigger(10000, 'n');
  ASSERT_TRUE(zv_fixtures::KilledMidWrite(5000, [&] { SdlReplaceWholeFile(path.c_str(), bigger.data(), bigger.size()); }));
  ASSERT_EQ(Names(dir.Join("store")).size(), 2u) << "the file and the killed write's temporary";
  SdlRemoveStaleTemporaries(path.c_str());
  EXPECT_EQ(Names(dir.Join("store")), (std::set<std::string>{"scores.dat"}));
  EXPECT_EQ(ReadWholeFile(path), "old");
}

}  // namespace
