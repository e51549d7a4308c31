// The remake's Mac file forms: MacBinary I/II/III, AppleDouble, raw resource forks, the resource
// map's bounds and the search for the application file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "fixtures/nrv_mac_data.h"
#include "fixtures/temp_dir.h"
#include "remake/data/nrv_mac_fork.h"
#include "remake/data/nrv_resources.h"

namespace {

using zv_fixtures::AsBytes;
using zv_fixtures::AsString;
using zv_fixtures::Bytes;
using zv_fixtures::MacResource;
using zv_fixtures::TempDir;

// Builds Mac files in memory, sound or with one thing wrong, and checks that the readers give back
// the exact bytes or the exact error text. kData and Fork() are the contents the tests share.
// DataFork() and Read() turn a result into one string, with a fixed or prefixed text for failure,
// so that success and failure are compared in the same way. The fault tests start from a valid
// image and change one field or cut it short, which keeps each refusal tied to its own cause.
const Bytes kData = AsBytes("the data fork of the file");

// The "snd " type holds two resources, one with a negative id, so a reader that stops at the first
// reference of a type, or takes ids as unsigned, fails on -3.
Bytes Fork() {
  return zv_fixtures::BuildResourceFork({{"MoeT", 0, AsBytes("marker")},
                                         {"snd ", 5, AsBytes("five")},
                                         {"snd ", -3, AsBytes("minus three")},
                                         {"PICT", 129, AsBytes("picture")}});
}

// Gives the data fork's text, a bar and the resource fork's size, for example "the data fork of
// the file|0" when there are no resources. The spans point into image, so nothing is freed here
// and image must outlive them.
std::string DataFork(const Bytes& image) {
  NrvSpan data{};
  NrvSpan resources{};
  if (!NrvMacBinaryForks(image.data(), image.size(), &data, &resources)) return "(not MacBinary)";
  return std::string(reinterpret_cast<const char*>(data.pBytes), data.nSize) + "|" +
         std::to_string(resources.nSize);
}

TEST(MacBinary, EachVersionLocatesBothForks) {
  const Bytes fork = Fork();
  const std::string expected = AsString(kData) + "|" + std::to_string(fork.size());
  for (int version : {1, 2, 3}) {
    EXPECT_EQ(DataFork(zv_fixtures::BuildMacBinary("Data.CMF", kData, fork, version)), expected) << version;
  }
  // A secondary header of 1 byte puts the data fork at 256.
  const Bytes secondary = zv_fixtures::BuildMacBinary("Data.CMF", kData, fork, 2, 1);
  NrvSpan data{};
  NrvSpan resources{};
  ASSERT_EQ(NrvMacBinaryForks(secondary.data(), secondary.size(), &data, &resources), 1);
  EXPECT_EQ(data.pBytes - secondary.data(), 256);
  // The header and the padded secondary header take 128 bytes each. The 25 bytes of kData are then
  // padded to the next multiple of 128, so the resource fork starts at 256 + 128 = 384.
  EXPECT_EQ(resources.pBytes - secondary.data(), 384);
}

TEST(MacBinary, OnlyAValidHeaderMakesAFileMacBinary) {
  const Bytes fork = Fork();
  const Bytes v1 = zv_fixtures::BuildMacBinary("Data.CMF", kData, fork, 1);
  // Used just for the CRC case. The other cases change version 1, which carries no CRC; in version
  // 2 a changed header byte could be refused for its CRC and hide the check being tested.
  const Bytes v2 = zv_fixtures::BuildMacBinary("Data.CMF", kData, fork, 2);
  // The name length may run from 1 to 63, so 0 and 64 are the nearest wrong values. The fork
  // lengths at 83 and 87 are set to the size of the whole file, which cannot fit behind a 128-byte
  // header. The last case is one byte short of that header.
  struct Case {
    const char* what;
    Bytes image;
  } cases[] = {
      {"MacBinary I with byte 100 set and no CRC", zv_fixtures::WithByte(v1, 100, 1)},
      {"MacBinary II with its CRC wrong", zv_fixtures::WithByte(v2, 125, v2[125] ^ 1)},
      {"old version byte set", zv_fixtures::WithByte(v1, 0, 1)},
      {"byte 74 set", zv_fixtures::WithByte(v1, 74, 1)},
      {"byte 82 set", zv_fixtures::WithByte(v1, 82, 1)},
      {"name length 0", zv_fixtures::WithByte(v1, 1, 0)},
      {"name length 64", zv_fixtures::WithByte(v1, 1, 64)},
      {"a colon in the name", zv_fixtures::WithByte(v1, 3, ':')},
      {"a control character in the name", zv_fixtures::WithByte(v1, 2, 31)},
      {"data fork past the end", zv_fixtures::WithBe32(v1, 83, static_cast<uint32_t>(v1.size()))},
      {"resource fork past the end", zv_fixtures::WithBe32(v1, 87, static_cast<uint32_t>(v1.size()))},
      {"shorter than its header", Bytes(v1.begin(), v1.begin() + 127)},
  };
  for (const Case& c : cases) EXPECT_EQ(DataFork(c.image), "(not MacBinary)") << c.what;
  // A resource fork of length 0 is no resource fork, not a fault.
  EXPECT_EQ(DataFork(zv_fixtures::BuildMacBinary("Data.CMF", kData, {}, 3)), AsString(kData) + "|0");
}

// A MacBinary file and a plain file must load as the same bytes: the first loses its header and
// resource fork, the second is taken whole. Callers therefore need not know which form they were
// given.
TEST(MacBinary, LoadDataForkKeepsOnlyTheDataFork) {
  TempDir dir;
  const std::string mac = dir.WriteFile("mac.bin", AsString(zv_fixtures::BuildMacBinary("x", kData, Fork())));
  const std::string plain = dir.WriteFile("plain.bin", AsString(kData));
  for (const std::string& path : {mac, plain}) {
    NrvBuffer buffer{};
    ASSERT_EQ(NrvLoadDataFork(path.c_str(), &buffer), 0) << SDL_GetError();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.pBytes), buffer.nSize), AsString(kData)) << path;
    SDL_free(buffer.pBytes);
  }
  // Starts with a size of 99 so that the checks below prove a failed load clears the buffer, not
  // that it was left alone.
  NrvBuffer missing{nullptr, 99};
  EXPECT_EQ(NrvLoadDataFork(dir.Join("none").c_str(), &missing), -1);
  EXPECT_EQ(missing.nSize, 0u);
  EXPECT_EQ(missing.pBytes, nullptr);
}

// What loading a file whole says of each fault, having kept nothing.
TEST(MacBinary, EachFaultOfLoadingAFileHasItsMessage) {
  TempDir dir;
  const std::string five = dir.WriteFile("five.bin", "12345");
  // The kernel's status file measures 0 bytes and reads many: a file that changed after it was
  // measured, every time.
  const std::string changing = "/proc/self/status";
  // The size limit has its own result, kNrvFileTooLarge, so a caller can tell it from the -1 of
  // the other faults. The limit for the changing file is 1 MiB, well above what it reads, so that
  // its case does not end at the size check.
  const struct {
    std::string path;
    size_t largest;
    int result;
    std::string message;
  } kCases[] = {
      {dir.Join("none"), 99, -1, "Cannot read NRV file " + dir.Join("none") + ": No such file or directory"},
      {dir.path(), 99, -1, "Cannot read NRV file " + dir.path() + ": not a regular file"},
      {five, 4, kNrvFileTooLarge, "NRV file is too large: " + five},
      {changing, 1 << 20, -1, "Cannot read NRV file " + changing + ": it changed while it was read"},
  };
  for (const auto& c : kCases) {
    NrvBuffer buffer{nullptr, 99};
    EXPECT_EQ(NrvLoadFile(c.path.c_str(), c.largest, &buffer), c.result) << c.path;
    // Read straight after the call, before another SDL function can replace the message.
    EXPECT_EQ(SDL_GetError(), c.message);
    EXPECT_EQ(buffer.pBytes, nullptr) << c.path;
    EXPECT_EQ(buffer.nSize, 0u) << c.path;
  }
  NrvBuffer buffer{};
  // The limit is inclusive: five bytes load with a limit of 5 and were refused above with 4.
  ASSERT_EQ(NrvLoadFile(five.c_str(), 5, &buffer), 0) << SDL_GetError();
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.pBytes), buffer.nSize), "12345");
  SDL_free(buffer.pBytes);
}

// Looks up one resource and copies it into a string, so the buffer can be freed here. A failure
// returns "error: " and the SDL message, which lets a test check the fault with one comparison.
std::string Read(const std::string& path, const char* type, int id) {
  NrvBuffer out{};
  if (NrvReadResource(path.c_str(), type, id, &out) != 0) return std::string("error: ") + SDL_GetError();
  std::string text(reinterpret_cast<char*>(out.pBytes), out.nSize);
  SDL_free(out.pBytes);
  return text;
}

TEST(MacResources, EveryFormYieldsTheSameResources) {
  TempDir dir;
  const Bytes fork = Fork();
  const std::string forms[] = {
      dir.WriteFile("raw.rsrc", AsString(fork)),
      dir.WriteFile("mac.bin", AsString(zv_fixtures::BuildMacBinary("app", kData, fork, 3))),
      dir.WriteFile("mac1.bin", AsString(zv_fixtures::BuildMacBinary("app", kData, fork, 1))),
      dir.WriteFile("._app", AsString(zv_fixtures::BuildAppleDouble(fork))),
  };
  for (const std::string& path : forms) {
    EXPECT_EQ(Read(path, "MoeT", 0), "marker") << path;
    EXPECT_EQ(Read(path, "snd ", -3), "minus three") << path;
    EXPECT_EQ(Read(path, "PICT", 129), "picture") << path;
    // The type exists with ids 5 and -3 but not 4; in the next line the type itself is absent.
    // Both give the same kind of message, in which the type keeps its trailing space.
    EXPECT_EQ(Read(path, "snd ", 4), "error: Resource snd /4 not found in " + path);
    EXPECT_EQ(Read(path, "clut", 5), "error: Resource clut/5 not found in " + path);
  }
}

// The type "snd " is listed twice here, with "PICT" between. A search that gave up after the first
// matching type entry would find id 1 but miss id 3.
TEST(MacResources, TwoEntriesOfOneTypeAreBothSearched) {
  TempDir dir;
  const std::string path = dir.WriteFile(
      "split.rsrc", AsString(zv_fixtures::BuildResourceFork(
                        {{"snd ", 1, AsBytes("one")}, {"PICT", 2, AsBytes("two")}, {"snd ", 3, AsBytes("three")}},
                        true)));
  EXPECT_EQ(Read(path, "snd ", 3), "three");
  EXPECT_EQ(Read(path, "snd ", 1), "one");
}

// A fork with no types is well formed, so the answer is "not found" and not the "Malformed"
// message of the next test.
TEST(MacResources, AnEmptyTypeListHasNoResource) {
  TempDir dir;
  const std::string path = dir.WriteFile("empty.rsrc", AsString(zv_fixtures::BuildResourceFork({})));
  EXPECT_EQ(Read(path, "clut", 251), "error: Resource clut/251 not found in " + path);
}

TEST(MacResources, EveryBoundOfTheForkIsChecked) {
  const Bytes fork = zv_fixtures::BuildResourceFork({{"clut", 251, AsBytes("colours")}});
  const uint32_t dataOffset = 256;
  // The data area holds one resource, a 4-byte length and the 7 bytes of "colours", so the map
  // starts at 256 + 11 = 267.
  const uint32_t mapOffset = 256 + 4 + 7;
  const uint32_t mapLength = static_cast<uint32_t>(fork.size()) - mapOffset;
  const uint32_t typeList = mapOffset + 28;
  // The type list starts at 267 + 28 = 295. Its 2-byte count and single 8-byte entry put the first
  // reference at 305.
  const uint32_t reference = typeList + 2 + 8;
  // The tests below change the second 12-byte entry, at 26 + 12 = 38: its id is there, its offset
  // 4 bytes on and its length 8 bytes on.
  const Bytes appleDouble = zv_fixtures::BuildAppleDouble(fork);
  // The limits are tight where the data area of 11 bytes is concerned. A resource offset of 8
  // leaves 3 bytes, too few for the 4-byte length, and a length of 8 needs 4 + 8 = 12 bytes.
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"15 bytes", Bytes(fork.begin(), fork.begin() + 15)},
      {"data area past the fork", zv_fixtures::WithBe32(fork, 8, static_cast<uint32_t>(fork.size()))},
      {"map past the fork", zv_fixtures::WithBe32(fork, 12, mapLength + 1)},
      {"map shorter than 28 bytes", zv_fixtures::WithBe32(fork, 12, 27)},
      {"data offset past the fork", zv_fixtures::WithBe32(fork, 0, static_cast<uint32_t>(fork.size()) + 1)},
      {"type list before byte 28 of the map", zv_fixtures::WithBe16(fork, mapOffset + 24, 27)},
      {"type list at the map's end", zv_fixtures::WithBe16(fork, mapOffset + 24, static_cast<uint16_t>(mapLength - 1))},
      {"more types than the map holds", zv_fixtures::WithBe16(fork, typeList, 40)},
      {"more references than the map holds", zv_fixtures::WithBe16(fork, typeList + 2 + 4, 9)},
      {"reference list past the map", zv_fixtures::WithBe16(fork, typeList + 2 + 6, static_cast<uint16_t>(mapLength))},
      {"resource offset past the data area", zv_fixtures::WithBe32(fork, reference + 4, 8)},
      {"resource of length 0", zv_fixtures::WithBe32(fork, dataOffset, 0)},
      {"resource longer than the data area", zv_fixtures::WithBe32(fork, dataOffset, 8)},
      {"AppleDouble of version 1", zv_fixtures::WithBe32(appleDouble, 4, 0x00010000)},
      {"AppleDouble with more entries than it holds", zv_fixtures::WithBe16(appleDouble, 24, 200)},
      {"AppleDouble fork of 15 bytes", zv_fixtures::WithBe32(appleDouble, 26 + 12 + 8, 15)},
      {"AppleDouble fork past the file", zv_fixtures::WithBe32(appleDouble, 26 + 12 + 4, static_cast<uint32_t>(appleDouble.size()))},
      {"AppleDouble without a fork entry", zv_fixtures::WithBe32(appleDouble, 26 + 12, 3)},
      {"MacBinary resource fork of 15 bytes", zv_fixtures::BuildMacBinary("app", kData, Bytes(15, 0))},
      {"MacBinary without a resource fork", zv_fixtures::BuildMacBinary("app", kData, {})},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.WriteFile("case.rsrc", AsString(c.file));
    EXPECT_EQ(Read(path, "clut", 251), "error: Malformed Mac resource fork: " + path) << c.what;
  }
  // The undamaged fork is read under the same name, which shows that the refusals above came from
  // the damage.
  const std::string whole = dir.WriteFile("case.rsrc", AsString(fork));
  EXPECT_EQ(Read(whole, "clut", 251), "colours");
}

// The scan of a folder accepts a file only if it has both the marker and a palette that can be
// read. The four decoys fail in different ways: no fork, no palette, a palette of three bytes, and
// a folder in place of a file.
TEST(MacResources, TheApplicationFileHoldsTheMarkerAndThePalette) {
  TempDir dir;
  const Bytes clut = zv_fixtures::BuildClut({{1, 2, 3}});
  dir.WriteFile("apps/notes.txt", "not a fork");
  dir.WriteFile("apps/marker only", AsString(zv_fixtures::BuildResourceFork({{"MoeT", 0, AsBytes("m")}})));
  dir.WriteFile("apps/bad palette",
                AsString(zv_fixtures::BuildResourceFork({{"MoeT", 0, AsBytes("m")}, {"clut", 251, AsBytes("bad")}})));
  dir.MakeDir("apps/a folder");
  char path[4096];
  EXPECT_EQ(NrvFindApplicationFork(dir.Join("apps").c_str(), path, sizeof path), 0);
  EXPECT_EQ(std::string(SDL_GetError()), "No NRV application resources in " + dir.Join("apps"));
  const std::string app = dir.WriteFile(
      "apps/Nyrovane", AsString(zv_fixtures::BuildMacBinary(
                           "Nyrovane", {}, zv_fixtures::BuildResourceFork({{"MoeT", 0, AsBytes("m")}, {"clut", 251, clut}}))));
  // The decoys are still in the folder, so the scan must pass over them to reach the right file.
  ASSERT_EQ(NrvFindApplicationFork(dir.Join("apps").c_str(), path, sizeof path), 1);
  EXPECT_EQ(std::string(path), app);
}

TEST(RemakeResources, FoundUnderEachNameAndByTheScan) {
  const Bytes fork = zv_fixtures::BuildResourceFork({{"MoeT", 0, AsBytes("m")}, {"clut", 251, zv_fixtures::BuildClut({{1, 2, 3}})}});
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"NyrovaneDemo.rsrc", fork},
      {"nyrovane demo.RSRC", fork},
      {"._Nyrovane Demo", zv_fixtures::BuildAppleDouble(fork)},
      {"Nyrovane Demo", zv_fixtures::BuildMacBinary("Nyrovane Demo", {}, fork)},
      {"Some Other Name", zv_fixtures::BuildMacBinary("Nyrovane", {}, fork)},
  };
  for (const Case& c : cases) {
    // A new folder for each case leaves one candidate, so a file from an earlier case cannot be
    // found in its place.
    TempDir dir;
    dir.WriteFile("CMFs/Data.CMF", "CMF1");
    const std::string written = dir.WriteFile(c.name, AsString(c.file));
    char path[4096] = {};
    EXPECT_EQ(SdlFindNrvResources(dir.path().c_str(), path, sizeof path), 1) << c.name << ": " << SDL_GetError();
    EXPECT_EQ(std::string(path), written);
    // Declared after dir and so destroyed first: the process leaves the folder before the TempDir
    // ends.
    zv_fixtures::ScopedCurrentDir here(dir.path());
    EXPECT_EQ(SdlFindNrvResources(nullptr, path, sizeof path), 1) << c.name << " in the current folder";
  }
  TempDir empty;
  // A resource fork without the palette is not the application's.
  empty.WriteFile("NyrovaneDemo.rsrc", AsString(zv_fixtures::BuildResourceFork({{"MoeT", 0, AsBytes("m")}})));
  char path[4096];
  EXPECT_EQ(SdlFindNrvResources(empty.path().c_str(), path, sizeof path), 0);
  EXPECT_EQ(std::string(SDL_GetError()), "No NRV application resources in " + empty.path());
}

}  // namespace
