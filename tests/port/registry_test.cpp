// Tests of the emulated registry key and its file "zv1-modern.cfg".
#include "port/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <array>
#include <optional>
#include <string>

#include "fixtures/file_limits.h"
#include "fixtures/temp_dir.h"

namespace {

// Checks that three 32-bit values survive as text in one small file, and how a key behaves when
// that file is missing, damaged, linked or not writable. The fixture points XDG_DATA_HOME at a
// temporary folder, and kAppFolder is the path below it where the file is expected. Tests write
// the file by hand or through Set, then compare its exact text with ReadConfig or read it through
// a new key with ReadAll. A key also holds values of its own, so what an open key answers and what
// the file says can differ. Result 0 is success and 2 is the failure code expected throughout.
const char kAppFolder[] = "Tarvex Systems/ZV Mazrukai Yorn";

// Points SDL's preference folder into a fresh temporary folder for each test.
class RegistryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An unset variable and an empty one are different states, so previous_ stays nullopt when
    // nothing was set and TearDown then unsets the variable. The text is copied before setenv,
    // which may invalidate the pointer from getenv.
    if (const char* previous = std::getenv("XDG_DATA_HOME")) previous_ = previous;
    setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
  }
  // Runs before data_ is destroyed, so the environment stops naming the temporary folder while it
  // still exists.
  void TearDown() override {
    if (previous_) {
      setenv("XDG_DATA_HOME", previous_->c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }

  std::string Folder() const { return data_.Join(kAppFolder); }
  std::string FilePath() const { return Folder() + "/zv1-modern.cfg"; }
  void WriteConfig(const std::string& contents) const {
    data_.WriteFile(std::string(kAppFolder) + "/zv1-modern.cfg", contents);
  }
  std::string ReadConfig() const { return zv_fixtures::ReadWholeFile(FilePath()); }
  // Counts files and folders alike, so a leftover temporary shows up as a second entry. The folder
  // must exist, since directory_iterator throws otherwise.
  size_t FolderEntryCount() const {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Folder())) {
      ++count;
    }
    return count;
  }

  // The caller owns the returned key and closes it with SdlRegCloseKey. The checks are EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  static SdlRegistryKey* Open() {
    SdlRegistryKey* key = nullptr;
    EXPECT_EQ(SdlRegOpenKeyExA(0x80000001u, "Software\\Tarvex", 0, 0xF003Fu, &key), 0);
    EXPECT_NE(key, nullptr);
    return key;
  }
  // Joins the four bytes lowest first, so 20, 0, 0, 0 gives 20. The top byte is widened to
  // uint32_t before its shift, because 128 or more shifted by 24 does not fit a signed int. On
  // failure *value keeps its old content, so callers check the result first.
  static int32_t Query(SdlRegistryKey* key, const char* name, uint32_t* value) {
    uint8_t data[4] = {};
    uint32_t size = sizeof data;
    const int32_t result = SdlRegQueryValueExA(key, name, nullptr, nullptr, data, &size);
    if (result == 0) {
      *value = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
    }
    return result;
  }
  // Mirrors Query by splitting the value lowest byte first, whatever the host's byte order:
  // 0x01020304 is passed as 4, 3, 2, 1.
  static int32_t Set(SdlRegistryKey* key, const char* name, uint32_t value) {
    const uint8_t data[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                             static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return SdlRegSetValueExA(key, name, 0, kSdlRegTypeDword, data, sizeof data);
  }
  // The three values as a new key reads them, or nullopt when none is present.
  static std::optional<std::array<uint32_t, 3>> ReadAll() {
    SdlRegistryKey* key = Open();
    std::array<uint32_t, 3> values{};
    const int32_t music = Query(key, "MusicVolume", &values[0]);
    const int32_t sfx = Query(key, "SFXVolume", &values[1]);
    const int32_t cheater = Query(key, "Cheater", &values[2]);
    SdlRegCloseKey(key);
    // The next line looks at music alone to choose between nullopt and the values. That relies on
    // this check that all three results agree.
    EXPECT_TRUE(music == sfx && sfx == cheater) << "the values are present all together or not";
    if (music != 0) return std::nullopt;
    return values;
  }

  zv_fixtures::TempDir data_;
  std::optional<std::string> previous_;
};

TEST_F(RegistryFileTest, MissingFileIsCreatedByTheFirstWriteWithAllThreeLines) {
  SdlRegistryKey* key = Open();
  uint32_t value = 0;
  EXPECT_EQ(Query(key, "MusicVolume", &value), 2);
  EXPECT_EQ(Query(key, "SFXVolume", &value), 2);
  EXPECT_EQ(Query(key, "Cheater", &value), 2);

  // One value is set but the file gets three lines, with 0 for the two that were not. The full set
  // matters because a file with a line missing reads as empty.
  ASSERT_EQ(Set(key, "MusicVolume", 20), 0);
  EXPECT_EQ(ReadConfig(), "MusicVolume=20\nSFXVolume=0\nCheater=0\n");
  ASSERT_EQ(Set(key, "SFXVolume", 20), 0);
  EXPECT_EQ(ReadConfig(), "MusicVolume=20\nSFXVolume=20\nCheater=0\n");

  // Within the key only the written values are present; a new key finds all three.
  EXPECT_EQ(Query(key, "SFXVolume", &value), 0);
  EXPECT_EQ(value, 20u);
  // The file already says Cheater=0, yet this key still reports the value as missing: the 0 filled
  // in for the file does not make it present in the key.
  EXPECT_EQ(Query(key, "Cheater", &value), 2);
  EXPECT_EQ(SdlRegCloseKey(key), 0);
  EXPECT_EQ(ReadAll(), (std::array<uint32_t, 3>{20, 20, 0}));
  EXPECT_EQ(FolderEntryCount(), 1u) << "no temporary file is left beside the file";
}

TEST_F(RegistryFileTest, WrittenValuesAreReadBackByANewKey) {
  SdlRegistryKey* key = Open();
  ASSERT_EQ(Set(key, "MusicVolume", 0), 0);
  ASSERT_EQ(Set(key, "SFXVolume", 127), 0);
  // The largest value has to be written unsigned, as 4294967295. Written as -1 it would make the
  // whole file unreadable, since a signed number counts as damage.
  ASSERT_EQ(Set(key, "Cheater", 0xFFFFFFFFu), 0);
  SdlRegCloseKey(key);
  EXPECT_EQ(ReadConfig(), "MusicVolume=0\nSFXVolume=127\nCheater=4294967295\n");
  // A write killed before its rename left its temporary: the next key's opening removes it.
  data_.WriteFile(std::string(kAppFolder) + "/zv1-modern.cfg.e0e0e0", "MusicVolume=");
  EXPECT_EQ(ReadAll(), (std::array<uint32_t, 3>{0, 127, 0xFFFFFFFFu}));
  // ReadAll only opened, queried and closed a key, so the stray file is removed without any write
  // taking place.
  EXPECT_EQ(FolderEntryCount(), 1u);
}

// The file is taken whole or not at all. MusicVolume=7 is a complete line, but without a Cheater
// line it is dropped, and the later write puts 0 there instead of 7.
TEST_F(RegistryFileTest, FileOfTwoLinesActsAsEmptyAndTheFirstWriteRestoresAllLines) {
  WriteConfig("MusicVolume=7\nSFXVolume=9\n");
  SdlRegistryKey* key = Open();
  uint32_t value = 0;
  EXPECT_EQ(Query(key, "MusicVolume", &value), 2);
  ASSERT_EQ(Set(key, "SFXVolume", 5), 0);
  SdlRegCloseKey(key);
  EXPECT_EQ(ReadConfig(), "MusicVolume=0\nSFXVolume=5\nCheater=0\n");
}

TEST_F(RegistryFileTest, QueryChecksSizeAndReportsTypeAndSize) {
  WriteConfig("MusicVolume=20\nSFXVolume=30\nCheater=0\n");
  SdlRegistryKey* key = Open();

  // The buffer is twice the size of a value and filled with a marker, so both a refused query that
  // writes and a good query that writes too far can be seen.
  uint8_t data[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
  // Three bytes cannot hold a four-byte value. The refusal leaves size, type and buffer as they
  // were, so the needed size is not reported back.
  uint32_t size = 3;
  uint32_t type = 77;
  EXPECT_EQ(SdlRegQueryValueExA(key, "SFXVolume", nullptr, &type, data, &size), 2);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(type, 77u);
  for (uint8_t byte : data) EXPECT_EQ(byte, 0xAA) << "the buffer stays untouched";

  // With room for eight bytes the query succeeds and lowers size to the four bytes it used.
  size = sizeof data;
  EXPECT_EQ(SdlRegQueryValueExA(key, "SFXVolume", nullptr, &type, data, &size), 0);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(type, kSdlRegTypeDword);
  EXPECT_EQ(data[0], 30);
  EXPECT_EQ(data[1], 0);
  EXPECT_EQ(data[3], 0);
  EXPECT_EQ(data[4], 0xAA) << "only four bytes are written";
  SdlRegCloseKey(key);
}

TEST_F(RegistryFileTest, UnknownNamesAndWrongTypesAreRefusedWithoutTouchingTheFile) {
  SdlRegistryKey* key = Open();
  uint32_t value = 0;
  // Names are compared with their case, so a known name in lower case is as unknown as "Volume".
  EXPECT_EQ(Set(key, "musicvolume", 20), 2);
  EXPECT_EQ(Set(key, "Volume", 20), 2);
  EXPECT_EQ(Query(key, "cheater", &value), 2);

  const uint8_t data[4] = {20, 0, 0, 0};
  // The name is valid in these three calls, so the refusal comes from the type in the first two
  // and from the length of 3 in the last.
  EXPECT_EQ(SdlRegSetValueExA(key, "MusicVolume", 0, 3, data, 4), 2);  // binary
  EXPECT_EQ(SdlRegSetValueExA(key, "MusicVolume", 0, 1, data, 4), 2);  // string
  EXPECT_EQ(SdlRegSetValueExA(key, "MusicVolume", 0, kSdlRegTypeDword, data, 3), 2);
  // No write has been accepted yet, so the file must not have been created, not even with zeros.
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
  EXPECT_EQ(Query(key, "MusicVolume", &value), 2) << "a refused write stores nothing";
  SdlRegCloseKey(key);
}

TEST_F(RegistryFileTest, AcceptedLayoutsOfTheThreeLines) {
  struct Case {
    const char* name;
    std::string text;
    std::array<uint32_t, 3> values;
  };
  // The names must come in order, but line ends are optional: in "MusicVolume=1SFXVolume=2" the
  // first non-digit ends the number. Reading stops after the third number, which is why "3junk"
  // gives 3. Leading zeros do not count towards the 32-bit limit, so the long form of 42 is
  // accepted.
  const Case cases[] = {
      {"as written", "MusicVolume=20\nSFXVolume=30\nCheater=1\n", {20, 30, 1}},
      {"no line feeds", "MusicVolume=1SFXVolume=2Cheater=3", {1, 2, 3}},
      {"carriage returns and blanks", "MusicVolume=4\r\n \t\r\nSFXVolume=5\r\nCheater=6\r\n",
       {4, 5, 6}},
      {"text after the third number", "MusicVolume=1\nSFXVolume=2\nCheater=3junk\n\x01\xff",
       {1, 2, 3}},
      {"largest values and leading zeros",
       "MusicVolume=4294967295\nSFXVolume=0000000000000000042\nCheater=0\n",
       {4294967295u, 42, 0}},
  };
  for (const Case& c : cases) {
    WriteConfig(c.text);
    EXPECT_EQ(ReadAll(), c.values) << c.name;
  }
}

TEST_F(RegistryFileTest, DamagedFilesReadAsEmptyAndAreReplacedByTheFirstWrite) {
  // The length is given because the text holds a zero byte, where a plain C string would end: 12
  // characters of "MusicVolume=" and 5 bytes make 17.
  std::string binary("MusicVolume=\0\x01\x02\xff\xfe", 17);
  // The three lines are valid and trailing text is normally ignored, so only the extra 1,048,576
  // blanks can make this file count as damaged.
  std::string oversized = "MusicVolume=1\nSFXVolume=2\nCheater=3\n" + std::string(1 << 20, ' ');
  struct Case {
    const char* name;
    std::string text;
  };
  // Each text breaks one rule of the layout or the size. 4294967296 is one more than the largest
  // accepted number, and the thousand digits would overflow any integer type used to collect them.
  const Case cases[] = {
      {"empty", ""},
      {"garbage", "hello world\n"},
      {"truncated in a name", "MusicVolume=20\nSFXVol"},
      {"truncated after a name", "MusicVolume=20\nSFXVolume=20\nCheater="},
      {"number beyond 32 bits", "MusicVolume=4294967296\nSFXVolume=1\nCheater=0\n"},
      {"thousand digits", "MusicVolume=" + std::string(1000, '9') + "\nSFXVolume=1\nCheater=0\n"},
      {"binary bytes", binary},
      {"signed number", "MusicVolume=-1\nSFXVolume=1\nCheater=0\n"},
      {"blank after the equals sign", "MusicVolume= 1\nSFXVolume=1\nCheater=0\n"},
      {"leading blank", " MusicVolume=1\nSFXVolume=1\nCheater=0\n"},
      {"lines out of order", "SFXVolume=1\nMusicVolume=1\nCheater=0\n"},
      {"lower-case names", "musicvolume=1\nsfxvolume=1\ncheater=0\n"},
      {"very large file", oversized},
  };
  for (const Case& c : cases) {
    WriteConfig(c.text);
    EXPECT_FALSE(ReadAll().has_value()) << c.name;
    SdlRegistryKey* key = Open();
    EXPECT_EQ(Set(key, "Cheater", 1), 0) << c.name;
    SdlRegCloseKey(key);
    // Nothing is rescued from the damaged text: "truncated in a name" starts with MusicVolume=20,
    // but the new file says 0.
    EXPECT_EQ(ReadConfig(), "MusicVolume=0\nSFXVolume=0\nCheater=1\n") << c.name;
  }
}

TEST_F(RegistryFileTest, FolderInPlaceOfTheFileFailsEveryWriteAndLeavesNoStrayFile) {
  // A folder with the file's name can be neither read as a file nor replaced by one. Opening the
  // key still works and simply finds no values.
  data_.MakeDir(std::string(kAppFolder) + "/zv1-modern.cfg");
  SdlRegistryKey* key = Open();
  uint32_t value = 0;
  EXPECT_EQ(Query(key, "MusicVolume", &value), 2);
  EXPECT_EQ(Set(key, "MusicVolume", 20), 2);
  // Unlike a refused name or type, a failed save comes after the key has stored the value, so the
  // running program can go on using 20.
  EXPECT_EQ(Query(key, "MusicVolume", &value), 0) << "the key keeps the refused value";
  EXPECT_EQ(value, 20u);
  SdlRegCloseKey(key);
  EXPECT_TRUE(std::filesystem::is_directory(FilePath()));
  EXPECT_EQ(FolderEntryCount(), 1u);
}

TEST_F(RegistryFileTest, AWritableFileInAReadOnlyFolderIsRewrittenInPlace) {
  WriteConfig("MusicVolume=20\nSFXVolume=20\nCheater=0\n");
  // Root may write into read-only folders, which would defeat this test. The object stays alive to
  // the end because both halves depend on the permission checks.
  const zv_fixtures::ScopedPermissionChecks checks;
  if (!checks.active()) GTEST_SKIP() << "root's permission override cannot be dropped here";
  {
    // The lock ends with this block, since removing the file afterwards needs a writable folder.
    const zv_fixtures::ScopedReadOnlyFolder locked(Folder());
    ASSERT_TRUE(locked.RefusesNewFiles());
    SdlRegistryKey* key = Open();
    EXPECT_EQ(Set(key, "MusicVolume", 5), 0);
    SdlRegCloseKey(key);
    // No temporary can be created here, so the write goes into the existing file. The two values
    // that were not set keep what was read from it.
    EXPECT_EQ(ReadConfig(), "MusicVolume=5\nSFXVolume=20\nCheater=0\n");
    EXPECT_EQ(FolderEntryCount(), 1u);
  }
  // Without a file there is nothing to write into.
  std::filesystem::remove(FilePath());
  const zv_fixtures::ScopedReadOnlyFolder locked(Folder());
  SdlRegistryKey* key = Open();
  // With no file to overwrite and no right to create one, the write fails and the folder stays
  // empty.
  EXPECT_EQ(Set(key, "MusicVolume", 5), 2);
  SdlRegCloseKey(key);
  EXPECT_EQ(FolderEntryCount(), 0u);
}

TEST_F(RegistryFileTest, ALinkedFileIsWrittenThroughItsLinkAndKeepsItsMode) {
  // Fixes the mask so that the expected mode does not depend on the caller's environment: 0666
  // without the bits of 022 is 0644.
  const zv_fixtures::ScopedUmask mask(022);
  SdlRegistryKey* key = Open();
  ASSERT_EQ(Set(key, "MusicVolume", 20), 0);
  EXPECT_EQ(zv_fixtures::FileModeOf(FilePath()), 0644u) << "a new file takes the usual mode";

  const zv_fixtures::TempDir elsewhere;
  const std::string real =
      elsewhere.WriteFile("shared.cfg", "MusicVolume=1\nSFXVolume=2\nCheater=0\n");
  // 0666 differs from the 0644 a new file would get under this mask, so a target that was replaced
  // instead of rewritten would be noticed.
  ASSERT_EQ(chmod(real.c_str(), 0666), 0);
  std::filesystem::remove(FilePath());
  std::filesystem::create_symlink(real, FilePath());
  // The key was opened before the link existed and does not read the file again. Its own
  // MusicVolume of 20 therefore replaces the 1 in the linked file.
  ASSERT_EQ(Set(key, "SFXVolume", 30), 0);
  SdlRegCloseKey(key);
  EXPECT_TRUE(std::filesystem::is_symlink(FilePath()));
  EXPECT_EQ(zv_fixtures::ReadWholeFile(real), "MusicVolume=20\nSFXVolume=30\nCheater=0\n");
  EXPECT_EQ(zv_fixtures::FileModeOf(real), 0666u);
}

// The function takes no key and reads the file anew on each call, so every change made here is
// seen at once. A missing file gives 0, the same answer as Cheater=0.
TEST_F(RegistryFileTest, CheaterFlagIsReadFromTheFile) {
  EXPECT_EQ(ReadCheaterFlagFromRegistry(), 0u) << "no file";
  WriteConfig("MusicVolume=20\nSFXVolume=20\nCheater=1\n");
  EXPECT_EQ(ReadCheaterFlagFromRegistry(), 1u);
  WriteConfig("MusicVolume=20\nSFXVolume=20\nCheater=0\n");
  EXPECT_EQ(ReadCheaterFlagFromRegistry(), 0u);
}

// Closing a null key succeeds while the other calls fail on null, so cleanup code may close a key
// that was never opened.
TEST(RegistryKey, NullArgumentsFail) {
  EXPECT_EQ(SdlRegOpenKeyExA(0, nullptr, 0, 0, nullptr), 2);
  uint8_t data[4] = {};
  uint32_t size = 4;
  EXPECT_EQ(SdlRegQueryValueExA(nullptr, "Cheater", nullptr, nullptr, data, &size), 2);
  EXPECT_EQ(SdlRegSetValueExA(nullptr, "Cheater", 0, kSdlRegTypeDword, data, 4), 2);
  EXPECT_EQ(SdlRegCloseKey(nullptr), 0);
}

}  // namespace
