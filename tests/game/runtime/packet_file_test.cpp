// The section reader on synthetic packet files: the table, reads, sizes, loads into new and
// given blocks, and damaged files that must fail with their error code and leak nothing.
#include "game/runtime/packet_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "fixtures/packet_builder.h"
#include "fixtures/temp_dir.h"
#include "game/runtime/data_file.h"
#include "game/runtime/guarded_memory.h"
#include "game/runtime/memory_stack.h"
#include "game/runtime/packet_load.h"
#include "game/runtime/tagged_block.h"
#include "port/tarvex_lzw.h"

namespace {

using zv_fixtures::AsBytes;
using zv_fixtures::Bytes;
using zv_fixtures::WithLe32;

// Writes small packet files and opens, reads and loads their sections by index, checking the data
// and the code left in nPacketError. A file starts with its total size in four bytes, followed by
// one four-byte entry per section: the offset in the low 24 bits and the type in the high byte.
// The first offset thus also gives the section count. SetUp notes the registered handles and live
// bytes and TearDown compares them, so each path, failed loads included, has to give back what it
// took.
class PacketFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The error is a global that an earlier test may have left set.
    nPacketError = 0;
    handles_ = nPacketHandleTotal;
    bytes_ = nGuardedAllocationBytes;
  }
  void TearDown() override {
    EXPECT_EQ(nPacketHandleTotal, handles_) << "a handle was left registered";
    EXPECT_EQ(nGuardedAllocationBytes, bytes_) << "a block was left allocated";
  }
  std::string Write(const std::string& name, const Bytes& bytes) {
    return temp_.WriteFile(name, zv_fixtures::AsString(bytes));
  }
  // Tests refer to these sections by index: 0 is compressed, 1 is stored, and 2 holds plain bytes
  // under type 2.
  std::string Sample() {
    return Write("SAMPLE.PAK", zv_fixtures::BuildPacketFile(
                                   {zv_fixtures::LzwSection(lzw_), zv_fixtures::StoredSection(stored_),
                                    zv_fixtures::StoredSection(AsBytes("last one"), 2)}));
  }

  zv_fixtures::TempDir temp_;
  Bytes lzw_ = zv_fixtures::RandomBytes(40000, 5);
  Bytes stored_ = AsBytes("a stored section of plain bytes");
  int32_t handles_ = 0;
  int32_t bytes_ = 0;
};

TEST_F(PacketFile, TableCountAndTypesComeFromTheFirstEntry) {
  const std::string path = Sample();
  PacketSectionReader reader;
  ASSERT_EQ(OpenPacketSection(path.c_str(), 0, &reader), 1);
  EXPECT_EQ(reader.nSectionCount, 3);
  // The table takes 4 bytes for the size and 3 × 4 for the entries, so the first section starts at
  // 16. Read backwards, (16 - 4) / 4 gives the count of 3.
  EXPECT_EQ(reader.dwSectionOffset, 16u);
  EXPECT_EQ(reader.nSectionType, 1);
  EXPECT_EQ(reader.bLastSection, 0);
  CloseDataFileByHandle(&reader);
  ASSERT_EQ(OpenPacketSection(path.c_str(), 2, &reader), 1);
  EXPECT_EQ(reader.nSectionType, 2);
  // The last section has no following entry to mark its end; the declared file size does that.
  EXPECT_EQ(reader.bLastSection, 1);
  EXPECT_EQ(reader.dwSectionSize, 8u);
  CloseDataFileByHandle(&reader);
  // The valid indices are 0 to 2, so 3 is the first one past the table.
  for (int32_t index : {3, 4, -1}) {
    nPacketError = 0;
    EXPECT_EQ(OpenPacketSection(path.c_str(), index, &reader), 0) << index;
    EXPECT_EQ(nPacketError, kPacketErrorNoSection) << index;
  }
}

TEST_F(PacketFile, ReadsAdvanceAndStopAtTheSectionEnd) {
  const std::string path = Sample();
  PacketSectionReader reader;
  ASSERT_EQ(OpenPacketSection(path.c_str(), 1, &reader), 1);
  char buffer[64] = {};
  ASSERT_EQ(ReadPacketSectionData(&reader, buffer, 8), 1);
  EXPECT_EQ(std::string(buffer, 8), "a stored");
  // A request beyond the end is cut to what is left, here 31 - 8 = 23 bytes. The 64-byte buffer
  // relies on that.
  ASSERT_EQ(ReadPacketSectionData(&reader, buffer, 1000), 1);
  EXPECT_EQ(std::string(buffer, stored_.size() - 8), " section of plain bytes");
  EXPECT_EQ(reader.dwReadPosition, stored_.size());
  // With nothing left, reading the rest still succeeds; reaching the end is no error.
  EXPECT_EQ(ReadPacketSectionData(&reader, buffer, kReadRestOfSection), 1);
  EXPECT_EQ(ReadPacketSectionData(&reader, nullptr, 4), 0);
  CloseDataFileByHandle(&reader);
}

TEST_F(PacketFile, SizesAreTheLoadedSizes) {
  const std::string path = Sample();
  // This is the unpacked size, which a compressed section carries in its first four bytes, not the
  // space it takes in the file.
  EXPECT_EQ(GetPacketSize(path.c_str(), 0), 40000);
  EXPECT_EQ(GetPacketSize(path.c_str(), 1), static_cast<int32_t>(stored_.size()));
  EXPECT_EQ(GetPacketSize(path.c_str(), 3), -1);
  EXPECT_EQ(nPacketError, kPacketErrorNoSection);
  EXPECT_EQ(GetPacketSize(temp_.Join("MISSING.PAK").c_str(), 0), -1);
  EXPECT_EQ(nPacketError, ENOENT);
  // The name of a file id outside the install table.
  EXPECT_EQ(GetPacketSize("", 0), -1);
  EXPECT_EQ(nPacketError, ENOENT);
}

TEST_F(PacketFile, LoadsIntoNewBlocks) {
  const std::string path = Sample();
  const int32_t handles = nPacketHandleTotal;
  auto* stored = static_cast<uint8_t*>(PacketLoad(path.c_str(), 1, nullptr, 0));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(nPacketError, 0);
  EXPECT_EQ(pLastPacketAllocation, stored);
  EXPECT_EQ(Bytes(stored, stored + stored_.size()), stored_);
  // Stored sections always get a tagged, registered block.
  EXPECT_EQ(HasTaggedBlockHeader(stored), 1);
  EXPECT_EQ(nPacketHandleTotal, handles + 1);

  auto* plain = static_cast<uint8_t*>(PacketLoad(path.c_str(), 0, nullptr, 0));
  // With flags 0 a compressed section gets a plain block, so the handle count below stays where
  // the stored section left it.
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Bytes(plain, plain + lzw_.size()), lzw_);
  EXPECT_EQ(nPacketHandleTotal, handles + 1);
  auto* tagged = static_cast<uint8_t*>(PacketLoad(path.c_str(), 0, nullptr, kLoadFlagTagged));
  ASSERT_NE(tagged, nullptr);
  EXPECT_EQ(IsPushedPacketHandle(tagged), 1);
  EXPECT_EQ(Bytes(tagged, tagged + lzw_.size()), lzw_);
  // The same release call serves registered handles and the plain block alike.
  ReleasePacketHandle(stored);
  ReleasePacketHandle(plain);
  ReleasePacketHandle(tagged);
}

TEST_F(PacketFile, EmptyStoredSectionIsCode8) {
  const std::string path = Write("EMPTY.PAK", zv_fixtures::BuildPacketFile(
                                                  {zv_fixtures::StoredSection({}),
                                                   zv_fixtures::StoredSection(AsBytes("x"))}));
  EXPECT_EQ(PacketLoad(path.c_str(), 0, nullptr, 0), nullptr);
  EXPECT_EQ(nPacketError, kPacketErrorEmptySection);
  // A size of 0 tells an empty section from a missing one, which gives -1.
  EXPECT_EQ(GetPacketSize(path.c_str(), 0), 0);
}

TEST_F(PacketFile, TheCallersBlockMustHoldTheSection) {
  const std::string path = Sample();
  struct Case {
    int32_t index;
    uint32_t blockSize;
    uint32_t flags;
    bool fits;
  };
  const uint32_t storedSize = static_cast<uint32_t>(stored_.size());
  // Each kind of section is tried at its exact size and with too little room: 31 bytes fit the
  // stored one and 30 do not. The stored cases use tagged blocks because an unregistered target
  // would end the process. In a tagged block the room counts from the handle, so its header does
  // not use any of the 40000 bytes.
  const Case cases[] = {
      {1, storedSize, kLoadFlagTagged, true},   {1, storedSize - 1, kLoadFlagTagged, false},
      {0, 40000, 0, true},                      {0, 39999, 0, false},
      {0, 40000, kLoadFlagTagged, true},        {0, 16, kLoadFlagTagged, false},
  };
  for (const Case& c : cases) {
    void* block = AllocateTaggedMemory(c.blockSize, c.flags);
    nPacketError = 0;
    void* loaded = PacketLoad(path.c_str(), c.index, block, 0);
    EXPECT_EQ(loaded != nullptr, c.fits) << "section " << c.index << " into " << c.blockSize;
    EXPECT_EQ(nPacketError, c.fits ? 0 : kPacketErrorNoTargetMemory) << c.blockSize;
    // A refused load leaves the block with the caller, so it is released in both outcomes.
    ReleasePacketHandle(block);
  }
  // A compressed section into memory this allocator did not hand out has no size to trust.
  std::vector<uint8_t> foreign(50000);
  EXPECT_EQ(PacketLoad(path.c_str(), 0, foreign.data(), 0), nullptr);
  EXPECT_EQ(nPacketError, kPacketErrorNoTargetMemory);
}

TEST_F(PacketFile, DecodeFailureKeepsTheCallersBlock) {
  Bytes body;
  zv_fixtures::AppendLe32(&body, 3);
  // The codes start with 256, which clears the dictionary, and end with 257. After the single
  // literal 65 the highest usable code is 258, so 300 cannot be decoded.
  Bytes stream = zv_fixtures::PackLzwCodes({{256, 9}, {65, 9}, {300, 9}, {257, 9}});
  body.insert(body.end(), stream.begin(), stream.end());
  zv_fixtures::PacketSection damaged = zv_fixtures::StoredSection(body, 1);
  // The bytes go into the file as built; type 1 makes the loader treat them as compressed.
  damaged.raw = true;
  const std::string path = Write("BADCODE.PAK", zv_fixtures::BuildPacketFile({damaged}));
  // The block holds exactly the 3 bytes claimed, so the size check passes and it is the decoder
  // that fails.
  void* block = AllocateTaggedMemory(3, kLoadFlagTagged);
  EXPECT_EQ(PacketLoad(path.c_str(), 0, block, 0), nullptr);
  EXPECT_EQ(nPacketError, kPacketErrorDamaged);
  EXPECT_EQ(IsPushedPacketHandle(block), 1);
  ReleasePacketHandle(block);
}

TEST_F(PacketFile, DamagedFilesFailWithTheirCode) {
  const Bytes good = zv_fixtures::BuildPacketFile(
      {zv_fixtures::StoredSection(AsBytes("first section")),
       zv_fixtures::LzwSection(AsBytes("second section, compressed"))});
  // The second entry is at byte 8. Two bytes are enough for so small an offset, 12 + 13 = 25, and
  // leave out the type in the high byte.
  const uint32_t second = static_cast<uint32_t>(good[8] | good[9] << 8);
  Bytes badCode;
  zv_fixtures::AppendLe32(&badCode, 2);
  // Code 259 is just one above the highest usable code, 258, which makes this the closest possible
  // miss.
  for (uint8_t b : zv_fixtures::PackLzwCodes({{256, 9}, {65, 9}, {259, 9}, {257, 9}})) badCode.push_back(b);
  zv_fixtures::PacketSection badCodeSection = zv_fixtures::StoredSection(badCode, 1);
  badCodeSection.raw = true;
  struct Case {
    const char* name;
    Bytes file;
    int32_t index;
    int16_t error;
  };
  // Contradictions within the table give kPacketErrorDamaged, and data that ends early gives EIO.
  // Offset 11 lies before the first section at 12. A declared size of 24 ends before the second
  // section at 25, and 27 leaves it 2 bytes, too few for its unpacked size. The text has 26 bytes,
  // so a claim of 27 cannot be met. First offsets of 4 and 0 give counts of 0 and -1. With 0x1FFFC
  // the count is 32766, so index 30000 is accepted but its entry lies past the end.
  const Case cases[] = {
      {"file shorter than its header", Bytes(good.begin(), good.begin() + 6), 0, EIO},
      {"table cut short", WithLe32(Bytes(good.begin(), good.begin() + 10), 4, 16), 1, EIO},
      {"section offset past the end", WithLe32(WithLe32(good, 4, 5000), 8, 6000), 0, EIO},
      {"first offset past its successor", WithLe32(good, 4, 5000), 0, kPacketErrorDamaged},
      {"next entry before the section", WithLe32(good, 8, 11 | 1u << 24), 0, kPacketErrorDamaged},
      {"last section past the declared size", WithLe32(good, 0, second - 1), 1, kPacketErrorDamaged},
      {"declared size past the real end", WithLe32(good, 0, static_cast<uint32_t>(good.size()) + 100), 1, EIO},
      {"stored size past the real end", WithLe32(WithLe32(good, 0, 0x00FFFFFF), 8, 0x00FFFFF0 | 1u << 24), 0, EIO},
      {"a code beyond the dictionary", zv_fixtures::BuildPacketFile({badCodeSection}), 0, kPacketErrorDamaged},
      {"unpacked size above the limit", WithLe32(good, second, kPacketSectionLimit + 1), 1, kPacketErrorDamaged},
      {"unpacked size one byte more", WithLe32(good, second, 27), 1, kPacketErrorDamaged},
      {"section count 0", WithLe32(good, 4, 4), 0, kPacketErrorNoSection},
      {"section count -1", WithLe32(good, 4, 0), 0, kPacketErrorNoSection},
      {"huge section count", WithLe32(good, 4, 0x1FFFC), 30000, EIO},
      {"compressed section under 4 bytes", WithLe32(good, 0, second + 2), 1, kPacketErrorDamaged},
  };
  for (const Case& c : cases) {
    const std::string path = Write("DAMAGED.PAK", c.file);
    nPacketError = 0;
    // Tagged loads are used so that a block given up halfway would also show as a leftover handle.
    EXPECT_EQ(PacketLoad(path.c_str(), c.index, nullptr, kLoadFlagTagged), nullptr) << c.name;
    EXPECT_EQ(nPacketError, c.error) << c.name;
    // The global may still hold the address of the failed load, but that address must no longer be
    // registered.
    EXPECT_EQ(pLastPacketAllocation == nullptr || IsPushedPacketHandle(pLastPacketAllocation) == 0, true)
        << c.name;
  }
}

TEST(PacketFileDeathTest, StoredSectionIntoAnUnregisteredBlockEndsTheGame) {
  zv_fixtures::TempDir temp;
  const std::string path = temp.WriteFile(
      "ONE.PAK", zv_fixtures::AsString(zv_fixtures::BuildPacketFile({zv_fixtures::StoredSection(AsBytes("abc"))})));
  EXPECT_EXIT(
      {
        void* block = AllocateGuardedMemory(64);
        PacketLoad(path.c_str(), 0, block, 0);
      },
      ::testing::ExitedWithCode(1), "qq PacketLoad with non-pushed dest");
}

}  // namespace
