// The guarded allocator, tagged blocks and the memory stack: zero fill, guard zones checked on
// free, statistics, handle registration, release in any order and the 4,096-handle limit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/runtime/guarded_blocks.h"
#include "game/runtime/guarded_memory.h"
#include "game/runtime/memory_stack.h"
#include "game/runtime/tagged_block.h"

namespace {

// Checks the raw guarded blocks first, then the tagged blocks and the handle list built on them. A
// handle can sit above the start of its block, so Release maps it back with
// MapPacketHandleToBlock, which also drops its registrations, and frees the start it gets. The
// statistics and the handle list are globals that outlive a test, so the tests compare against
// values read at their start or insist on an empty list. Cases that end the process run in a
// death-test child.
void Release(void* handle) { FreeGuardedAllocation(MapPacketHandleToBlock(handle)); }

// The box of a damaged block cannot show without a display; its text also goes to standard
// error, which the death tests read.
void WithoutDisplay() {
  // This runs inside death-test statements, so only the child loses the variables. Both must go,
  // since either one could lead to a display.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
}

TEST(GuardedMemory, BlocksAreZeroFilledBetweenGuardZones) {
  auto* block = static_cast<uint8_t*>(AllocateGuardedMemory(37));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 37; ++i) EXPECT_EQ(block[i], 0) << "byte " << i;
  // The index is cast before it is negated, because a negated uint32_t would wrap to a huge
  // positive offset. Counting starts at 1, as block[-1] is the top byte of the lower zone.
  for (uint32_t i = 1; i <= kGuardZoneBytes; ++i) ASSERT_EQ(block[-static_cast<int>(i)], 0xAB);
  // The upper zone begins right at byte 37; the size is not rounded up to a word first.
  for (uint32_t i = 0; i < kGuardZoneBytes; ++i) ASSERT_EQ(block[37 + i], 0xAB);
  EXPECT_EQ(GuardedBytesAvailable(block), 37);
  EXPECT_EQ(GuardedBytesAvailable(block + 30), 7);
  EXPECT_EQ(GuardedBytesAvailable(block + 37), 0);
  EXPECT_EQ(GuardedBytesAvailable(block + 38), -1);
  FreeGuardedAllocation(block);
}

TEST(GuardedMemory, StatisticsFollowLiveBytesPeakAndTotal) {
  const int32_t live = nGuardedAllocationBytes;
  const int32_t total = nGuardedAllocationTotalBytes;
  void* a = AllocateGuardedMemory(1000);
  void* b = AllocateGuardedMemory(500);
  EXPECT_EQ(nGuardedAllocationBytes, live + 1500);
  // The peak may stem from an earlier test, so only a lower bound holds here.
  EXPECT_GE(nGuardedAllocationPeakBytes, live + 1500);
  FreeGuardedAllocation(a);
  EXPECT_EQ(nGuardedAllocationBytes, live + 500);
  FreeGuardedAllocation(b);
  EXPECT_EQ(nGuardedAllocationBytes, live);
  // Frees do not reduce the total: 1000 + 500 stays added after both blocks are gone.
  EXPECT_EQ(nGuardedAllocationTotalBytes, total + 1500);
}

TEST(GuardedMemory, PointersItDidNotHandOutAreIgnored) {
  const int32_t live = nGuardedAllocationBytes;
  auto* block = static_cast<uint8_t*>(AllocateGuardedMemory(64));
  int onStack = 0;
  FreeGuardedAllocation(&onStack);
  // This address lies inside a live block but is not its start, so it must not free the block.
  FreeGuardedAllocation(block + 1);
  FreeGuardedAllocation(nullptr);
  EXPECT_EQ(nGuardedAllocationBytes, live + 64);
  FreeGuardedAllocation(block);
  EXPECT_EQ(nGuardedAllocationBytes, live);
}

TEST(GuardedMemory, DamageIsCountedInWordsWithItsSeverity) {
  struct Case {
    bool upper;
    int words;  // whole 32-bit words overwritten next to the caller's bytes
    const char* text;
  };
  // The cases sit on the edges of the severity bands: 64 words are still NAUGHTY and 65 are BAD,
  // 128 are still BAD and 129 are SEVERE. 256 words, 1024 bytes, is the largest count.
  const Case cases[] = {
      {false, 1, "underwritten. Corruption : (1/256) NAUGHTY"},
      {false, 64, "underwritten. Corruption : (64/256) NAUGHTY"},
      {false, 65, "underwritten. Corruption : (65/256) BAD"},
      {true, 128, "overwritten. Corruption : (128/256) BAD"},
      {true, 129, "overwritten. Corruption : (129/256) SEVERE"},
      {true, 193, "overwritten. Corruption : (193/256) EXTREME"},
      {false, 256, "underwritten. Corruption : (256/256) EXTREME"},
  };
  for (const Case& c : cases) {
    // The zones are laid out by hand, because freeing a really damaged block would end the
    // process.
    std::vector<uint8_t> area(2 * kGuardZoneBytes + 10, kGuardZoneByte);
    uint8_t* caller = area.data() + kGuardZoneBytes;
    if (c.upper) {
      // The upper zone starts 10 bytes in, off a word boundary. Words must be counted from the
      // start of the zone, or 128 overwritten words would touch 129.
      std::memset(caller + 10, 0, 4 * c.words);
    } else {
      std::memset(caller - 4 * c.words, 0, 4 * c.words);
    }
    GuardZoneDamage damage = CheckGuardZones(caller, 10);
    EXPECT_EQ(damage.bUpperZone, c.upper ? 1 : 0) << c.text;
    EXPECT_EQ(damage.nDamagedWords, c.words) << c.text;
    char text[128];
    FormatGuardZoneNotice(text, sizeof text, caller, damage);
    EXPECT_NE(std::strstr(text, c.text), nullptr) << text;
    EXPECT_EQ(std::strncmp(text, "Memory at ", 10), 0) << text;
  }
  std::vector<uint8_t> clean(2 * kGuardZoneBytes + 3, kGuardZoneByte);
  EXPECT_EQ(CheckGuardZones(clean.data() + kGuardZoneBytes, 3).nDamagedWords, 0);
}

TEST(GuardedMemoryDeathTest, ByteBelowTheBlockEndsTheRunAsAFailure) {
  EXPECT_EXIT(
      {
        WithoutDisplay();
        auto* block = static_cast<uint8_t*>(AllocateGuardedMemory(16));
        block[-1] = 0;
        FreeGuardedAllocation(block);
      },
      ::testing::ExitedWithCode(1), "Memory at 0x[0-9a-f]+ underwritten. Corruption : \\(1/256\\) NAUGHTY");
}

TEST(GuardedMemoryDeathTest, ByteAboveAnOddSizedBlockIsFound) {
  EXPECT_EXIT(
      {
        WithoutDisplay();
        auto* block = static_cast<uint8_t*>(AllocateGuardedMemory(13));
        block[13 + 700] = 0x12;
        FreeGuardedAllocation(block);
      },
      ::testing::ExitedWithCode(1), "overwritten. Corruption : \\(1/256\\) NAUGHTY");
}

TEST(MemoryStack, TaggedBlocksCarryTheHeaderAndAreRegistered) {
  const int32_t before = nPacketHandleTotal;
  auto* handle = static_cast<uint8_t*>(AllocateTaggedMemory(100, kLoadFlagTagged));
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(nPacketHandleTotal, before + 1);
  EXPECT_EQ(IsPushedPacketHandle(handle), 1);
  EXPECT_EQ(HasTaggedBlockHeader(handle), 1);
  EXPECT_EQ(TaggedBlockHeaderOf(handle)->pPreparedData, nullptr);
  // The tag's bytes in memory order, and four zero bytes after them.
  EXPECT_EQ(std::memcmp(handle - 8, "ZVPK\0\0\0\0", 8), 0);
  // The delta is what must be added to the handle to reach the block start, here past a 16-byte
  // header.
  EXPECT_EQ(aiPktHandleDeltas[nPacketHandleTotal - 1], -16);
  EXPECT_EQ(GuardedBytesAvailable(handle), 100);

  // Without kLoadFlagTagged nothing is registered, and Release still works because an unregistered
  // pointer maps to itself.
  void* plain = AllocateTaggedMemory(100, 2);
  EXPECT_EQ(nPacketHandleTotal, before + 1);
  EXPECT_EQ(IsPushedPacketHandle(plain), 0);
  Release(plain);
  Release(handle);
  EXPECT_EQ(nPacketHandleTotal, before);
  // Adding the 16-byte header would wrap 32 bits to a size of 7, so the request has to fail
  // instead of yielding a tiny block.
  EXPECT_EQ(AllocateTaggedMemory(UINT32_MAX - 8, kLoadFlagTagged), nullptr);
}

TEST(MemoryStack, ReleaseInAnyOrderMovesTheLastEntryIntoTheGap) {
  ASSERT_EQ(nPacketHandleTotal, 0);
  void* handles[4];
  for (void*& handle : handles) handle = AllocateTaggedMemory(8, kLoadFlagTagged);
  // Slot 1 is filled from the end: [0, 1, 2, 3] becomes [0, 3, 2]. The order of the list is
  // therefore not the order of allocation.
  Release(handles[1]);
  ASSERT_EQ(nPacketHandleTotal, 3);
  EXPECT_EQ(apPacketHandlesList[0], handles[0]);
  EXPECT_EQ(apPacketHandlesList[1], handles[3]);
  EXPECT_EQ(apPacketHandlesList[2], handles[2]);
  EXPECT_EQ(IsPushedPacketHandle(handles[1]), 0);
  Release(handles[3]);
  Release(handles[0]);
  Release(handles[2]);
  EXPECT_EQ(nPacketHandleTotal, 0);
}

TEST(MemoryStack, NestedRegistrationsUnwindToTheBlockStart) {
  ASSERT_EQ(nPacketHandleTotal, 0);
  auto* block = static_cast<uint8_t*>(AllocateGuardedMemory(64));
  EXPECT_EQ(PushMemoryStackFrame(block, 0), block);
  EXPECT_EQ(nPacketHandleTotal, 0);
  void* inner = PushMemoryStackFrame(block, -16);
  void* outer = PushMemoryStackFrame(inner, -8);
  EXPECT_EQ(outer, block + 24);
  // A single call undoes both registrations: 8 bytes back to inner, then 16 back to block.
  EXPECT_EQ(MapPacketHandleToBlock(outer), block);
  EXPECT_EQ(nPacketHandleTotal, 0);
  // Only negative offsets are registered; a positive one leaves the pointer at the block start.
  void* positive = PushMemoryStackFrame(block, 4);
  EXPECT_EQ(IsPushedPacketHandle(positive), 0);
  EXPECT_EQ(MapPacketHandleToBlock(positive), block);
  FreeGuardedAllocation(block);
}

TEST(MemoryStackDeathTest, The4097thLiveHandleEndsTheGame) {
  // The exit codes tell the failures apart: 3 for an allocation that failed early, 4 for a wrong
  // handle count, 5 for an overflowing push that returned.
  EXPECT_EXIT(
      {
        for (int i = 0; i < kMemoryStackSize; ++i) {
          if (AllocateTaggedMemory(1, kLoadFlagTagged) == nullptr) std::exit(3);
        }
        if (nPacketHandleTotal != kMemoryStackSize) std::exit(4);
        AllocateTaggedMemory(1, kLoadFlagTagged);
        std::exit(5);
      },
      ::testing::ExitedWithCode(1), "qq mem push overflow");
}

}  // namespace
