// The built-in data patches: known versions (forged to their size and CRC-32 here) are patched
// through the section reader, unknown ones are read as stored, the stream records are fixed only
// when wholly present, and edits that do not fit fail.
#include "port/editions/data_patches.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/crc_forge.h"
#include "fixtures/packet_builder.h"
#include "fixtures/temp_dir.h"
#include "game/runtime/data_file.h"
#include "game/runtime/memory_stack.h"
#include "game/runtime/packet_file.h"
#include "game/runtime/packet_load.h"

namespace {

using zv_fixtures::Bytes;

// One replacement as the forging helper applies it: bytes overwrites the content from position on,
// so the size stays the same. SdlDataEdit, used further down, can also change the length.
struct Edit {
  size_t position;
  Bytes bytes;  // same-length replacement
};

// A content of size bytes whose CRC-32 is unpatched and which, after the edits, has the CRC-32
// patched: the shared bytes are forged for the patched CRC, then the replaced bytes (which only
// the unpatched content has) for the unpatched one.
Bytes ForgeKnownVersion(size_t size, const std::vector<Edit>& edits, uint32_t unpatched,
                        uint32_t patched, Bytes* corrected) {
  // The fixed seed gives the same content on every run, so a failure can be repeated.
  Bytes content = zv_fixtures::RandomBytes(size, 99);
  for (const Edit& edit : edits) std::copy(edit.bytes.begin(), edit.bytes.end(), content.begin() + edit.position);
  // Bytes 20 to 25 lie outside the edits of both callers, so the two versions share them. The
  // patched CRC-32 has to be forged first: the second forging touches only bytes that the edits
  // overwrite, and so cannot disturb it.
  EXPECT_TRUE(zv_fixtures::ForceCrc32(&content, {20, 21, 22, 23, 24, 25}, patched));
  *corrected = content;
  // Every position the edits overwrite is free to vary in the unpatched content. A CRC-32 has 32
  // bits, so at least four such bytes are needed to reach a given value; both callers supply six.
  std::vector<size_t> replaced;
  for (const Edit& edit : edits) {
    for (size_t i = 0; i < edit.bytes.size(); ++i) replaced.push_back(edit.position + i);
  }
  EXPECT_TRUE(zv_fixtures::ForceCrc32(&content, replaced, unpatched));
  return content;
}

// The campaign series table fix: three 16-bit values become 90, 155 and 210.
const std::vector<Edit> kCampEdits = {{392, {0x5A, 0x00}}, {1002, {0x9B, 0x00}}, {1152, {0xD2, 0x00}}};

// Tests write a packet file under the name a patch expects and read it back through the game's own
// loader, so the patch is applied on the way as it is in the game. nPacketError is global and is
// cleared before each test.
class DataPatches : public ::testing::Test {
 protected:
  void SetUp() override { nPacketError = 0; }
  std::string Write(const std::string& name, const std::vector<zv_fixtures::PacketSection>& sections) {
    return temp_.WriteFile(name, zv_fixtures::AsString(zv_fixtures::BuildPacketFile(sections)));
  }
  // Returns a copy of the section as the loader delivers it, or an empty vector if the load fails.
  // The copy's length comes from GetPacketSize, so that function has to report the patched size.
  // The block is released here, after copying.
  Bytes Load(const std::string& path, int32_t index) {
    auto* block = static_cast<uint8_t*>(PacketLoad(path.c_str(), index, nullptr, kLoadFlagTagged));
    if (block == nullptr) return {};
    Bytes bytes(block, block + GetPacketSize(path.c_str(), index));
    ReleasePacketHandle(block);
    return bytes;
  }
  zv_fixtures::TempDir temp_;
};

// 0xCBF43926 is the standard check value of CRC-32 for these nine digits. Both implementations
// must give it, because the fixtures forge with one and other tests here check the result with the
// other.
TEST(DataPatchesCrc, ItIsTheStandardCrc32) {
  EXPECT_EQ(SDL_crc32(0, "123456789", 9), 0xCBF43926u);
  EXPECT_EQ(zv_fixtures::Crc32(reinterpret_cast<const uint8_t*>("123456789"), 9), 0xCBF43926u);
}

TEST_F(DataPatches, KnownCampaignSeriesTableIsPatchedInAnyCase) {
  Bytes corrected;
  const Bytes known = ForgeKnownVersion(1170, kCampEdits, 0x0C319175u, 0x1B75A806u, &corrected);
  // Stops the test early if the forging failed; otherwise the content would count as an unknown
  // version and the mismatch would look like a fault of the patch.
  ASSERT_EQ(SDL_crc32(0, known.data(), known.size()), 0x0C319175u);
  const zv_fixtures::PacketSection other = zv_fixtures::StoredSection(zv_fixtures::AsBytes("section 0"));
  for (const char* name : {"CAMP.000", "camp.000", "Camp.000"}) {
    // The folder in front of the name shows that only the file name itself is matched. The known
    // content is section 1, behind an unrelated section 0.
    const std::string path = Write(std::string("dir/") + name, {other, zv_fixtures::StoredSection(known)});
    nPacketError = 0;
    EXPECT_EQ(Load(path, 1), corrected) << name;
    EXPECT_EQ(nPacketError, 0) << name;
    // Only section 1 is named by the patch.
    EXPECT_EQ(Load(path, 0), zv_fixtures::AsBytes("section 0"));
  }
  EXPECT_EQ(corrected[392], 90);
  EXPECT_EQ(corrected[1002], 155);
  EXPECT_EQ(corrected[1152], 210);
}

TEST_F(DataPatches, CompressedKnownSectionReadsAsStoredWithThePatchedSize) {
  const std::vector<Edit> edits = {{4718, {0x00, 0x00, 0x38, 0x03, 0x7F, 0x03}}};
  Bytes corrected;
  const Bytes known = ForgeKnownVersion(11193, edits, 0xBE94A1F3u, 0xEBF5EA42u, &corrected);
  // Twenty-four one-byte fillers take numbers 0 to 23, so the compressed section becomes number
  // 24.
  std::vector<zv_fixtures::PacketSection> sections(24, zv_fixtures::StoredSection(zv_fixtures::AsBytes("-")));
  sections.push_back(zv_fixtures::LzwSection(known));
  const std::string path = Write("BRIEFING.001", sections);
  PacketSectionReader reader;
  ASSERT_EQ(OpenPacketSection(path.c_str(), 24, &reader), 1);
  // The file holds LZW data, but the reader already has the decoded and patched bytes in its
  // replacement copy. The type must therefore read 0, stored, or the loader would decompress them
  // a second time.
  EXPECT_EQ(reader.nSectionType, 0);
  EXPECT_NE(reader.pReplacementCopy, nullptr);
  EXPECT_EQ(reader.dwSectionSize, 11193u);
  CloseDataFileByHandle(&reader);
  EXPECT_EQ(GetPacketSize(path.c_str(), 24), 11193);
  EXPECT_EQ(Load(path, 24), corrected);
}

TEST_F(DataPatches, UnknownVersionsAreReadUnchanged) {
  Bytes corrected;
  Bytes other = ForgeKnownVersion(1170, kCampEdits, 0x0C319175u, 0x1B75A806u, &corrected);
  // One flipped bit always changes a CRC-32, so the size still fits the patch but the checksum
  // does not. Byte 500 lies outside the edits, and the whole section must come back as written.
  other[500] ^= 1;  // any other CRC-32
  const zv_fixtures::PacketSection first = zv_fixtures::StoredSection(zv_fixtures::AsBytes("0"));
  const std::string path = Write("CAMP.000", {first, zv_fixtures::StoredSection(other)});
  EXPECT_EQ(Load(path, 1), other);
  // Same bytes under another name, or as another section number.
  const std::string renamed = Write("CAMP.001", {first, zv_fixtures::StoredSection(other)});
  EXPECT_EQ(Load(renamed, 1), other);
}

TEST_F(DataPatches, QuickFilterDoesNotReadSectionsOfOtherSizes) {
  // Both sections claim more bytes than the file holds. The one of the patch's size is read by
  // the hook (and fails the open); the other is not even read before the load itself fails.
  Bytes file = zv_fixtures::BuildPacketFile({zv_fixtures::StoredSection(zv_fixtures::AsBytes("0")),
                                             zv_fixtures::StoredSection(Bytes(100, 1))});
  // Rewrites the file's first field, its total size, from which the last section's length follows.
  // For 1170 the total is 13 + 1170 = 1183, stored low byte first as 9F 04 00 00, while the file
  // really has 12 + 1 + 100 = 113 bytes.
  auto claim = [&](uint32_t size) {
    Bytes copy = file;
    const uint32_t total = 13 + size;  // header of 12 bytes, section 0 of 1 byte
    for (int i = 0; i < 4; ++i) copy[i] = static_cast<uint8_t>(total >> (8 * i));
    return temp_.WriteFile("CAMP.000", zv_fixtures::AsString(copy));
  };
  PacketSectionReader reader;
  std::string path = claim(1170);
  // 1170 is the size of the known section, so the open must read all of it to compare the CRC-32
  // and meets the end of the file.
  EXPECT_EQ(OpenPacketSection(path.c_str(), 1, &reader), 0);
  EXPECT_EQ(nPacketError, kPacketErrorDamaged);
  path = claim(1000);
  // No patch for this section has the size 1000, so the open succeeds without touching the absent
  // bytes and makes no replacement copy.
  ASSERT_EQ(OpenPacketSection(path.c_str(), 1, &reader), 1);
  EXPECT_EQ(reader.pReplacementCopy, nullptr);
  CloseDataFileByHandle(&reader);
}

TEST_F(DataPatches, KnownCompressedSectionThatCannotBeDecodedFailsTheOpen) {
  Bytes body;
  // The body declares 1170 decoded bytes, which gets it past the size filter, but only three 9-bit
  // codes follow, far too few to produce them.
  zv_fixtures::AppendLe32(&body, 1170);
  for (uint8_t b : zv_fixtures::PackLzwCodes({{256, 9}, {65, 9}, {257, 9}})) body.push_back(b);
  zv_fixtures::PacketSection damaged = zv_fixtures::StoredSection(body, 1);
  damaged.raw = true;
  const std::string path = Write("CAMP.000", {zv_fixtures::StoredSection(zv_fixtures::AsBytes("0")), damaged});
  // GetPacketSize reports the failed decoding as -1 instead of returning the declared 1170.
  EXPECT_EQ(GetPacketSize(path.c_str(), 1), -1);
  EXPECT_EQ(nPacketError, kPacketErrorDamaged);
}

TEST(DataPatchEdits, EditsMustFitAndProduceTheRecordedResult) {
  const uint8_t unpatched[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  const uint8_t pool[4] = {'X', 'Y', 'Z', 'W'};
  // Worked from the first row: {1, 2, 3, 0} replaces 2 bytes at position 1 (b, c) with 3 from pool
  // offset 0 (X, Y, Z), and {7, 1, 1, 3} replaces h with W. Positions count in the unpatched data,
  // so the second stays 7 although the first edit made the result longer.
  const uint8_t expected[9] = {'a', 'X', 'Y', 'Z', 'd', 'e', 'f', 'g', 'W'};
  const uint32_t crc = zv_fixtures::Crc32(expected, sizeof expected);
  struct Case {
    const char* name;
    std::vector<SdlDataEdit> edits;
    uint32_t patchedSize;
    uint32_t patchedCrc;
    bool ok;
  };
  // The last four rows each cross one limit of the 8 input bytes or the 4 pool bytes: position 9,
  // 7 + 2 = 9 replaced, pool offset 5, and 2 + 3 = 5 taken from the pool. The size rows keep the
  // good edits, which yield 9 bytes, and expect 10 or 8.
  const Case cases[] = {
      {"as recorded", {{1, 2, 3, 0}, {7, 1, 1, 3}}, 9, crc, true},
      {"wrong CRC-32", {{1, 2, 3, 0}, {7, 1, 1, 3}}, 9, crc ^ 1, false},
      {"result one byte short", {{1, 2, 3, 0}, {7, 1, 1, 3}}, 10, crc, false},
      {"result too long", {{1, 2, 3, 0}, {7, 1, 1, 3}}, 8, crc, false},
      {"edits out of order", {{7, 1, 1, 3}, {1, 2, 3, 0}}, 9, crc, false},
      {"position past the end", {{9, 0, 1, 0}}, 9, crc, false},
      {"replacing past the end", {{7, 2, 2, 0}}, 9, crc, false},
      {"pool offset past the pool", {{1, 1, 1, 5}}, 9, crc, false},
      {"inserting past the pool", {{1, 1, 3, 2}}, 9, crc, false},
  };
  for (const Case& c : cases) {
    SdlDataPatch patch{"X", 0, 8, 0, c.patchedSize, c.patchedCrc, c.edits.data(),
                       static_cast<uint32_t>(c.edits.size()), pool, sizeof pool};
    uint8_t output[16] = {};
    EXPECT_EQ(SdlApplyDataEdits(&patch, unpatched, output) == 1, c.ok) << c.name;
    // The output is compared only after success; what a failed call leaves in it is not part of
    // the contract tested here.
    if (c.ok) {
      EXPECT_EQ(std::memcmp(output, expected, sizeof expected), 0) << c.name;
    }
  }
}

TEST(DataPatchStreams, MissionRecordsArePatchedOnlyWhenWhollyInside) {
  // These twelve bytes stand at offset 8 of each 24-byte record once it is patched.
  const Bytes fixed = {0x01, 0x00, 0x00, 0x00, 0x21, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  struct Record {
    uint64_t offset;
    uint32_t unpatched;
    uint32_t patched;
  };
  // The records lie 216 bytes apart, so a 100-byte read that starts 40 bytes before one of them
  // never touches the other.
  for (const Record& r : {Record{60934076, 0x63E0C9ACu, 0x6B421466u}, Record{60934292, 0x385CF7A1u, 0x30FE2A6Bu}}) {
    Bytes record = zv_fixtures::RandomBytes(24, static_cast<uint32_t>(r.offset));
    std::copy(fixed.begin(), fixed.end(), record.begin() + 8);
    ASSERT_TRUE(zv_fixtures::ForceCrc32(&record, {0, 1, 2, 3}, r.patched));
    const Bytes corrected = record;
    // Only bytes 8 to 13, which the patch restores, are changed to reach the unpatched CRC-32. The
    // copy in corrected was taken before this and stays the expected result.
    ASSERT_TRUE(zv_fixtures::ForceCrc32(&record, {8, 9, 10, 11, 12, 13}, r.unpatched));

    // A read of 100 bytes from 40 bytes before the record.
    Bytes data(100, 0x55);
    std::copy(record.begin(), record.end(), data.begin() + 40);
    Bytes read = data;
    // The patch works in place on the buffer, given the file offset of its first byte. The folder
    // and the lower case must not prevent the match.
    SdlPatchStreamData("streams/mission.str", r.offset - 40, read.data(), read.size());
    EXPECT_TRUE(std::equal(corrected.begin(), corrected.end(), read.begin() + 40)) << r.offset;
    // The record fills bytes 40 to 63 of the read, so 39 and 64 are its direct neighbours and must
    // keep their filler.
    EXPECT_EQ(read[39], 0x55);
    EXPECT_EQ(read[64], 0x55);

    Bytes partial = data;
    // With 63 bytes the read stops one short of the record's end. Its CRC-32 cannot be checked
    // then, so nothing may be changed, not even the bytes that are present.
    SdlPatchStreamData("MISSION.STR", r.offset - 40, partial.data(), 63);
    EXPECT_EQ(partial, data) << "a read that ends inside the record";
    Bytes otherFile = data;
    SdlPatchStreamData("OTHER.STR", r.offset - 40, otherFile.data(), otherFile.size());
    EXPECT_EQ(otherFile, data);
    Bytes later = data;
    SdlPatchStreamData("MISSION.STR", r.offset + 1, later.data(), later.size());
    EXPECT_EQ(later, data) << "a read that starts inside the record";
  }
}

}  // namespace
