// Win32-style calls: number formatting, upper-casing, overlapping copies and directories.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "fixtures/temp_dir.h"
#include "port/win32_calls.h"

namespace {

// Only radix 10 and 16 give digits; the radix 8, 2 and 0 rows expect an empty string. The minus
// sign belongs to radix 10, while radix 16 shows a negative value as its two's complement bits.
TEST(Win32Itoa, RadixTenSixteenAndOthers) {
  struct Case {
    int32_t value;
    int radix;
    const char* expected;
  };
  const Case cases[] = {
      {0, 10, "0"},
      {42, 10, "42"},
      {-42, 10, "-42"},
      {INT_MAX, 10, "2147483647"},
      {INT_MIN, 10, "-2147483648"},
      {255, 16, "ff"},
      {0, 16, "0"},
      {-1, 16, "ffffffffffffffff"},  // widened with its sign to 64 bits first
      {INT_MIN, 16, "ffffffff80000000"},
      {-1, 8, ""},
      {10, 2, ""},
      {10, 0, ""},
  };
  for (const Case& c : cases) {
    char buffer[32];
    // The fill leaves no zero byte behind, so an expected empty string passes only if the call
    // wrote the terminator itself.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(SdlItoa(c.value, buffer, sizeof buffer, c.radix), buffer);
    EXPECT_STREQ(buffer, c.expected) << c.value << " radix " << c.radix;
  }
}

TEST(Win32Itoa, LongAndUnsignedLong) {
  char buffer[32];
  // The lowest 64-bit value has no positive counterpart in its own type, so its digits cannot be
  // had by plainly negating it.
  EXPECT_STREQ(SdlLtoa(INT64_MIN, buffer, sizeof buffer, 10), "-9223372036854775808");
  EXPECT_STREQ(SdlLtoa(-2, buffer, sizeof buffer, 16), "fffffffffffffffe");
  EXPECT_STREQ(SdlLtoa(5, buffer, sizeof buffer, 8), "");
  EXPECT_STREQ(SdlUltoa(UINT64_MAX, buffer, sizeof buffer, 10), "18446744073709551615");
  EXPECT_STREQ(SdlUltoa(0xABCDEFu, buffer, sizeof buffer, 16), "abcdef");
}

TEST(Win32Itoa, SmallBuffersAreCutAndNeverOverrun) {
  struct Case {
    // The size counts the terminator: 4 leaves room for the three characters "-21", and 12 is the
    // first size that holds all eleven characters.
    size_t size;
    const char* expected;
  };
  // "-2147483648" into buffers of 1 to 12 bytes inside a guarded area.
  const Case cases[] = {{1, ""}, {2, "-"}, {4, "-21"}, {11, "-214748364"}, {12, "-2147483648"}};
  for (const Case& c : cases) {
    char area[40];
    std::memset(area, '#', sizeof area);
    // Starting 8 bytes in leaves guard bytes on both sides, so a write before the buffer shows up
    // as well as one past its end.
    char* buffer = area + 8;
    SdlItoa(INT_MIN, buffer, c.size, 10);
    EXPECT_STREQ(buffer, c.expected) << "size " << c.size;
    for (size_t i = 0; i < sizeof area; ++i) {
      if (i >= 8 && i < 8 + c.size) continue;
      EXPECT_EQ(area[i], '#') << "size " << c.size << " touched byte " << i;
    }
  }
  char untouched = '#';
  // With size 0 there is no room even for a terminator, so the byte must stay as it was, yet the
  // pointer still comes back.
  EXPECT_EQ(SdlUltoa(UINT64_MAX, &untouched, 0, 16), &untouched);
  EXPECT_EQ(untouched, '#');
  EXPECT_EQ(SdlLtoa(1, nullptr, 16, 10), nullptr);
}

TEST(Win32Strupr, UpperCasesAsciiLettersOnly) {
  // The byte 0xe9 lies outside ASCII and must pass through unchanged. The brace after it also ends
  // the hex escape, which would swallow any hex digit that followed.
  char text[] = "Zv1 abc-xyz {\xe9}";
  EXPECT_EQ(SdlStrupr(text), text);
  EXPECT_STREQ(text, "ZV1 ABC-XYZ {\xe9}");
  EXPECT_EQ(SdlStrupr(nullptr), nullptr);
}

TEST(Win32DosRoutines, MemcpyCopiesOverlappingAreasAsThroughATemporary) {
  char forward[] = "abcdefgh";
  // The destination overlaps the source from above: a plain front-to-back byte copy would reread
  // its own output and give "abababah".
  DosMemcpy(forward + 2, forward, 5);
  EXPECT_STREQ(forward, "ababcdeh");
  char backward[] = "abcdefgh";
  // Here the overlap is the other way round, and a back-to-front copy would give "gfgfgfgh".
  DosMemcpy(backward, backward + 2, 5);
  EXPECT_STREQ(backward, "cdefgfgh");
  EXPECT_EQ(DosMemcpy(nullptr, nullptr, 0), nullptr);

  char copy[8];
  EXPECT_EQ(DosStrcpy(copy, "abc"), copy);
  EXPECT_EQ(DosStrlen(copy), 3u);
  EXPECT_EQ(DosStrchr(copy, 'b'), copy + 1);
  EXPECT_EQ(DosStrchr(copy, 'q'), nullptr);
}

TEST(Win32Directories, CurrentDirectoryWithBadOrSmallBuffers) {
  zv_fixtures::TempDir temp;
  zv_fixtures::ScopedCurrentDir inside(temp.path());
  // The expected path is read back from the system, since the temporary folder's own path may run
  // through a link that the current directory shows resolved.
  std::string expected = std::filesystem::current_path().string();

  char buffer[4096];
  EXPECT_EQ(SdlGetCurrentDirectoryA(0, buffer), 0u);
  EXPECT_EQ(SdlGetCurrentDirectoryA(sizeof buffer, nullptr), 0u);
  // A size equal to the path's length is one byte short; the success below returns that length
  // without the terminator.
  EXPECT_EQ(SdlGetCurrentDirectoryA(static_cast<uint32_t>(expected.size()), buffer), 0u)
      << "no room for the terminator";
  ASSERT_EQ(SdlGetCurrentDirectoryA(sizeof buffer, buffer), expected.size());
  EXPECT_EQ(std::string(buffer), expected);
}

TEST(Win32Directories, SetCurrentDirectoryMatchesCaseInsensitively) {
  zv_fixtures::TempDir temp;
  temp.MakeDir("GameDat");
  zv_fixtures::ScopedCurrentDir inside(temp.path());
  EXPECT_EQ(SdlSetCurrentDirectoryA("missing"), 0);
  EXPECT_EQ(SdlSetCurrentDirectoryA("GAMEDAT"), 1);
  // The name must come back as spelled on disk, not as it was asked for.
  EXPECT_EQ(std::filesystem::current_path().filename(), "GameDat");
}

TEST(Win32FixedCalls, DevicesAndDrivesAreNeverAvailable) {
  EXPECT_EQ(SdlCreateFileA("\\\\.\\MONO", 0, 0, nullptr, 3, 0, nullptr), kSdlInvalidHandleValue);
  // A nonzero start proves that the call itself clears the count; the later call passes no count
  // at all.
  uint32_t returned = 77;
  EXPECT_EQ(SdlDeviceIoControl(kSdlInvalidHandleValue, 1, nullptr, 0, nullptr, 0, &returned, nullptr), 0);
  EXPECT_EQ(returned, 0u);
  EXPECT_EQ(SdlDeviceIoControl(kSdlInvalidHandleValue, 1, nullptr, 0, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(SdlGetDriveTypeA("D:\\"), 0u);
  EXPECT_EQ(SdlGetVolumeInformationA("D:\\", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(SdlTextOutA(nullptr, 0, 0, "x", 1), 1);
  uint64_t counter = 0;
  EXPECT_EQ(SdlQueryPerformanceCounter(&counter), 1);
  EXPECT_NE(counter, 0u);
}

}  // namespace
