// Data-file primitives: transfers at offsets, short transfers, opening, creating and seeking.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "fixtures/temp_dir.h"
#include "game/runtime/data_file.h"

namespace {

using zv_fixtures::ReadWholeFile;
using zv_fixtures::TempDir;

// Shared ground for the tests below: the primitives report why they failed through the global
// nPacketError, so it is zeroed before each test. GoogleTest builds a new fixture object per test,
// so each one also has its own TempDir.
class DataFile : public ::testing::Test {
 protected:
  void SetUp() override { nPacketError = 0; }
  TempDir temp;
};

TEST_F(DataFile, ReadsAndWritesAtAbsoluteOffsets) {
  std::string path = temp.WriteFile("data.bin", "0123456789");
  int fd = OpenDataFileOrDie(path.c_str());
  ASSERT_GE(fd, 0);
  char buffer[4] = {};
  // A seek elsewhere first: every transfer places itself.
  ASSERT_EQ(SeekDataFile(fd, 0, kSeekFromEnd), 10);
  ASSERT_EQ(ReadDataFileAtOffset(fd, 3, 4, buffer), 1);
  EXPECT_EQ(std::string(buffer, 4), "3456");
  EXPECT_EQ(nPacketError, 0);
  // Starting at 8 in a ten-byte file, this replaces the last two bytes and grows the file to 12.
  // The next write changes only offsets 1 and 2, which gives 0ab34567WXYZ.
  ASSERT_EQ(WriteDataFileAtOffset(fd, 8, 4, "WXYZ"), 1);
  ASSERT_EQ(WriteDataFileAtOffset(fd, 1, 2, "ab"), 1);
  // A length of zero is a complete transfer, so it returns 1 and not the short-read failure.
  EXPECT_EQ(ReadDataFileAtOffset(fd, 0, 0, buffer), 1);
  CloseDataFile(fd);
  EXPECT_EQ(nPacketError, 0);
  EXPECT_EQ(ReadWholeFile(path), "0ab34567WXYZ");
}

TEST_F(DataFile, ShortReadFailsWithEio) {
  std::string path = temp.WriteFile("short.bin", "0123456789");
  int fd = OpenDataFileOrDie(path.c_str());
  ASSERT_GE(fd, 0);
  struct Case {
    int64_t offset;
    int64_t length;
  };
  // The file holds ten bytes: offset 5 has five of the eight wanted, 10 is exactly the end and 100
  // lies past it. The host does not treat reaching the end as an error, so EIO has to come from
  // the primitive.
  for (Case c : {Case{5, 8}, Case{10, 1}, Case{100, 4}}) {
    char buffer[16];
    nPacketError = 0;
    EXPECT_EQ(ReadDataFileAtOffset(fd, c.offset, c.length, buffer), 0) << "offset " << c.offset;
    EXPECT_EQ(nPacketError, EIO) << "offset " << c.offset;
  }
  CloseDataFile(fd);
}

TEST_F(DataFile, ShortWriteFailsWithEio) {
  std::string path = temp.Join("limited.bin");
  int fd = CreateDataFile(path.c_str());
  ASSERT_GE(fd, 0);
  // A file-size limit makes the kernel write only the part below it.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 10;
  // A write that starts at the limit raises SIGXFSZ, which ends the process by default, so it is
  // ignored before the limit drops.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  int written = WriteDataFileAtOffset(fd, 0, 20, "abcdefghijklmnopqrst");
  // Copied before CloseDataFile, which can set nPacketError itself. The limit and handler are
  // process-wide, so they go back before anything is checked.
  int16_t error = nPacketError;
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  CloseDataFile(fd);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(error, EIO);
  // The part that fitted stays in the file; a failed write is not rolled back.
  EXPECT_EQ(ReadWholeFile(path), "abcdefghij");
}

TEST_F(DataFile, FailedTransfersKeepTheHostError) {
  char buffer[4];
  EXPECT_EQ(ReadDataFileAtOffset(-1, 0, 4, buffer), 0);
  EXPECT_EQ(nPacketError, EBADF);
  EXPECT_EQ(WriteDataFileAtOffset(-1, 0, 4, "abcd"), 0);
  EXPECT_EQ(nPacketError, EBADF);
  std::string path = temp.WriteFile("data.bin", "0123");
  int fd = OpenDataFileOrDie(path.c_str());
  ASSERT_GE(fd, 0);
  EXPECT_EQ(ReadDataFileAtOffset(fd, -1, 1, buffer), 0);
  EXPECT_EQ(nPacketError, EINVAL);
  EXPECT_EQ(ReadDataFileAtOffset(fd, 0, -1, buffer), 0);
  EXPECT_EQ(nPacketError, EINVAL);
  CloseDataFile(fd);
  // Closing a descriptor that is already closed reports -1 in nPacketError, not an errno value.
  CloseDataFile(fd);
  EXPECT_EQ(nPacketError, -1);
}

TEST_F(DataFile, OpenMatchesCaseAndClearsAStaleError) {
  temp.WriteFile("gamedat/module.000", "data");
  zv_fixtures::ScopedCurrentDir inside(temp.path());
  // The failing open comes first to leave ENOENT behind, which the successful open must then
  // clear.
  EXPECT_EQ(OpenDataFileOrDie("GAMEDAT/MISSING.000"), -1);
  EXPECT_EQ(nPacketError, ENOENT);
  int fd = OpenDataFileOrDie("GAMEDAT\\MODULE.000");
  ASSERT_GE(fd, 0);
  EXPECT_EQ(nPacketError, 0);
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_ACCMODE, O_RDWR);
  CloseDataFile(fd);
}

// Runs the body without the power to open files whose permissions refuse it: as root, with a
// non-root effective user for the duration.
class WithoutFileOverride {
 public:
  // Only the effective user changes, so the destructor can still switch back to root. For a caller
  // who is not root, seteuid is not tried at all.
  WithoutFileOverride() : dropped_(geteuid() == 0 && seteuid(65534) == 0) {}
  ~WithoutFileOverride() {
    if (dropped_) {
      EXPECT_EQ(seteuid(0), 0);
    }
  }
  WithoutFileOverride(const WithoutFileOverride&) = delete;
  WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;
  // False only when the process is root and could not drop it.
  bool usable() const { return dropped_ || geteuid() != 0; }

 private:
  bool dropped_;
};

TEST_F(DataFile, ReadOnlyFileOpensReadOnly) {
  std::string path = temp.WriteFile("readonly.dat", "abc");
  // The substitute user must be able to search the folder, or the open would fail before reaching
  // the file's own mode.
  ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // A stale error, so the zero expected later proves that the read-only open cleared it.
  nPacketError = 5;
  int fd;
  int accessMode;
  {
    // Permissions are checked at open, so only that needs the plain user; the scope's end, or the
    // skip's return, restores root.
    WithoutFileOverride plainUser;
    if (!plainUser.usable()) {
      GTEST_SKIP() << "cannot drop the root override";
    }
    fd = OpenDataFileOrDie(path.c_str());
    accessMode = fd >= 0 ? fcntl(fd, F_GETFL) & O_ACCMODE : -1;
  }
  ASSERT_GE(fd, 0);
  EXPECT_EQ(accessMode, O_RDONLY);
  EXPECT_EQ(nPacketError, 0);
  char buffer[3];
  EXPECT_EQ(ReadDataFileAtOffset(fd, 0, 3, buffer), 1);
  EXPECT_EQ(WriteDataFileAtOffset(fd, 0, 1, "x"), 0);
  EXPECT_EQ(nPacketError, EBADF);
  CloseDataFile(fd);
}

TEST_F(DataFile, CreateTruncatesAndGivesOwnerReadWrite) {
  std::string fresh = temp.Join("fresh.wld");
  int fd = CreateDataFile(fresh.c_str());
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_ACCMODE, O_WRONLY);
  CloseDataFile(fd);
  struct stat info {};
  ASSERT_EQ(stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // Longer than the new content, so without truncation its tail would follow "new".
  std::string old = temp.WriteFile("old.wld", "a much longer previous content");
  fd = CreateDataFile(old.c_str());
  ASSERT_GE(fd, 0);
  ASSERT_EQ(WriteDataFileAtOffset(fd, 0, 3, "new"), 1);
  CloseDataFile(fd);
  EXPECT_EQ(ReadWholeFile(old), "new");

  EXPECT_EQ(CreateDataFile(temp.Join("no/such/folder/x").c_str()), -1);
  EXPECT_EQ(nPacketError, ENOENT);
}

TEST_F(DataFile, SeekModes) {
  std::string path = temp.WriteFile("seek.bin", "0123456789");
  int fd = OpenDataFileOrDie(path.c_str());
  ASSERT_GE(fd, 0);
  struct Case {
    int64_t offset;
    int mode;
    int64_t expected;
  };
  const Case cases[] = {
      {4, kSeekFromStart, 4},  {2, kSeekFromCurrent, 6}, {-1, kSeekFromCurrent, 5},
      {-3, kSeekFromEnd, 7},   {5, kSeekFromEnd, 15},    {0, kSeekFromStart, 0},
  };
  // The order matters, as all cases share one descriptor: 4, then 4 + 2 = 6, then 6 - 1 = 5. From
  // the end, 10 - 3 = 7, and 10 + 5 = 15 shows that seeking past the end is allowed.
  for (const Case& c : cases) {
    EXPECT_EQ(SeekDataFile(fd, c.offset, c.mode), c.expected) << c.offset << " mode " << c.mode;
  }
  nPacketError = 0;
  EXPECT_EQ(SeekDataFile(fd, -1, kSeekFromStart), -1);
  EXPECT_EQ(nPacketError, EINVAL);
  // 7 is not a seek mode, so it is refused with EINVAL like the negative position above.
  EXPECT_EQ(SeekDataFile(fd, 0, 7), -1);
  EXPECT_EQ(nPacketError, EINVAL);
  EXPECT_EQ(SeekDataFile(-1, 0, kSeekFromStart), -1);
  EXPECT_EQ(nPacketError, EBADF);
  CloseDataFile(fd);
}

}  // namespace
