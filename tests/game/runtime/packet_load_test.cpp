// The packet-loading front end over an install table: retries and reports, the whole size of
// LoadPacketAllocated, release and packet lists; and the disk prompts.
#include "game/runtime/packet_load.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "fixtures/installation.h"
#include "fixtures/packet_builder.h"
#include "fixtures/screen.h"
#include "fixtures/ship_packets.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/game_entry.h"
#include "game/flight/ship_resources.h"
#include "game/render/rle_shape.h"
#include "game/runtime/data_file.h"
#include "game/runtime/disk_prompt.h"
#include "game/runtime/guarded_blocks.h"
#include "game/runtime/guarded_memory.h"
#include "game/runtime/install_table.h"
#include "game/runtime/memory_stack.h"
#include "port/editions/data_editions.h"

namespace {

using zv_fixtures::AsBytes;
using zv_fixtures::Bytes;

// Drives the loaders by file id against a small GAMEDAT folder. An id selects a name in the
// install table, the name a file in the current folder, and the section number a packet in that
// file. An empty section comes back as null; other failures do so just when the load is quiet, and
// end the run with a report otherwise. The fixture must enter the folder before it loads the
// table, and at the end it checks that the handle count is back where it began. The table, handle
// list, last error and ship references are globals shared by the tests.
constexpr int32_t kShapes = 0;  // file ids of the test installation
constexpr int32_t kBig = 1;
constexpr int32_t kOtherDisk = 2;
constexpr int32_t kRedShape = 4;  // sections of SHAPES.PAK: two shapes of one size
constexpr int32_t kBlueShape = 5;
constexpr uint8_t kRed = 80;
constexpr uint8_t kBlue = 37;

// A body that claims one byte more than the memory figure. One filler byte is enough after the
// claim, as the packet is refused on its size before anything is decoded.
Bytes HugeClaim() {
  Bytes body;
  zv_fixtures::AppendLe32(&body, kPacketFreeMemoryFigure + 1);
  body.push_back(0);
  return body;
}

class PacketLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    gamedat_ = temp_.MakeDir("GAMEDAT");
    zv_fixtures::PacketSection huge = zv_fixtures::StoredSection(HugeClaim(), 1);
    huge.raw = true;
    // The position in this list is the section number: 2 is the empty section, 3 the oversized
    // claim, and 4 and 5 are the two shapes. Number 9 does not exist, and the tests use it as the
    // missing section.
    Write("SHAPES.PAK", zv_fixtures::BuildPacketFile(
                            {zv_fixtures::StoredSection(AsBytes("shape zero")),
                             zv_fixtures::LzwSection(AsBytes("shape one, compressed")),
                             zv_fixtures::StoredSection({}), huge,
                             zv_fixtures::StoredSection(zv_fixtures::SolidShapePacket(1, 3, 3, kRed)),
                             zv_fixtures::LzwSection(zv_fixtures::SolidShapePacket(1, 3, 3, kBlue))}));
    Write("BIG.PAK", zv_fixtures::BuildPacketFile({zv_fixtures::StoredSection(big_),
                                                   zv_fixtures::StoredSection(AsBytes("small"))}));
    Write("OTHER.PAK", zv_fixtures::BuildPacketFile({zv_fixtures::StoredSection(AsBytes("x"))}));
    // The stored ids 1 to 3 become file ids 0 to 2. OTHER.PAK is assigned to disk 2.
    Write("INSTALL.DAT", zv_fixtures::BuildInstallDat({{"SHAPES.PAK", 1, 2, 1},
                                                       {"BIG.PAK", 1, 2, 2},
                                                       {"OTHER.PAK", 2, 2, 3}}));
    // Just the marker of disk 1 exists, so disk 2 counts as not inserted.
    Write("DISK.001", {});
    cwd_ = std::make_unique<zv_fixtures::ScopedCurrentDir>(gamedat_);
    SdlResetDataEditions();
    LoadInstallDat();
    handles_ = nPacketHandleTotal;
  }
  void TearDown() override {
    EXPECT_EQ(nPacketHandleTotal, handles_);
    ReleaseInstallTable();
    SdlResetDataEditions();
    // These flags are globals and would change how later tests look for disks.
    bGraphicsActive = 0;
    bCurrentRunningFromHardDiskFlag = 0;
  }
  void Write(const std::string& name, const Bytes& bytes) {
    temp_.WriteFile("GAMEDAT/" + name, zv_fixtures::AsString(bytes));
  }

  zv_fixtures::TempDir temp_;
  std::string gamedat_;
  std::unique_ptr<zv_fixtures::ScopedCurrentDir> cwd_;
  Bytes big_ = zv_fixtures::RandomBytes(40000, 9);
  int32_t handles_ = 0;
};

using PacketLoadingDeathTest = PacketLoading;

TEST_F(PacketLoading, FetchLoadsStoredAndCompressedSections) {
  auto* zero = static_cast<uint8_t*>(FetchDiskPacketRetrying(kShapes, 0, kLoadFlagTagged));
  ASSERT_NE(zero, nullptr);
  // Packets carry no terminating zero, so the length is given explicitly.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(zero), 10), "shape zero");
  auto* one = static_cast<uint8_t*>(FetchDiskPacketRetrying(kShapes, 1, kLoadFlagTagged));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(IsPushedPacketHandle(one), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(one), 21), "shape one, compressed");
  ReleasePacketHandle(zero);
  ReleasePacketHandle(one);
}

TEST_F(PacketLoading, EmptySectionAndQuietFailuresComeBackNull) {
  // The load is not quiet, yet an empty section brings no report and no exit.
  EXPECT_EQ(FetchDiskPacketRetrying(kShapes, 2, 0), nullptr);
  EXPECT_EQ(nPacketError, kPacketErrorEmptySection);
  EXPECT_EQ(FetchDiskPacketRetrying(kShapes, 9, kLoadFlagQuiet), nullptr);
  EXPECT_EQ(nPacketError, kPacketErrorNoSection);
  // A file id outside the table names no file.
  EXPECT_EQ(FetchDiskPacketRetrying(500, 0, kLoadFlagQuiet | kLoadFlagTagged), nullptr);
  EXPECT_EQ(nPacketError, ENOENT);
}

TEST_F(PacketLoadingDeathTest, MissingSectionEndsWithTheLoadReport) {
  // The report is matched word for word, its spelling included. PS shows -1, the size of a missing
  // section, and FL the flags passed in, 64 for kLoadFlagTagged.
  EXPECT_EXIT(FetchDiskPacketRetrying(kShapes, 9, kLoadFlagTagged), ::testing::ExitedWithCode(1),
              "Sorry, an error has occured while allocating memory.\nPlease note the following "
              "information:\nSHAPES.PAK #9 \\(ERR 3  PS-1  LB4096000  FL64\\) at LP4\n");
}

TEST_F(PacketLoadingDeathTest, OversizedSectionIsRefusedBeforeLoading) {
  // ERR is 0 because no load was tried: 4096001 is one more than the 4096000 allowed.
  EXPECT_EXIT(FetchDiskPacketRetrying(kShapes, 3, 0), ::testing::ExitedWithCode(1),
              "SHAPES.PAK #3 \\(ERR 0  PS4096001  LB4096000  FL0\\) at LP1");
}

TEST_F(PacketLoading, LoadPacketAllocatedTakesTheWholeSize) {
  auto* block = static_cast<uint8_t*>(LoadPacketAllocated(kBig, 0));
  ASSERT_NE(block, nullptr);
  // The room is the full 40000 bytes of the section, which lets the same block take the section
  // again below.
  EXPECT_EQ(GuardedBytesAvailable(block), 40000);
  EXPECT_EQ(Bytes(block, block + big_.size()), big_);
  // No flag asks for registration; a stored section gets it anyway.
  EXPECT_EQ(IsPushedPacketHandle(block), 1);
  // Loading it again into the same block, as a pilot transfer does.
  EXPECT_EQ(LoadPacketIntoBuffer(kBig, 0, block), block);
  ReleasePacketHandle(block);
}

TEST_F(PacketLoadingDeathTest, LoadPacketAllocatedOfAMissingSectionReports) {
  EXPECT_EXIT(LoadPacketAllocated(kBig, 5), ::testing::ExitedWithCode(1),
              "BIG.PAK #5 \\(ERR 3  PS-1  LB4096000  FL0\\) at LPN");
}

TEST_F(PacketLoadingDeathTest, IntoATooSmallBufferReports) {
  EXPECT_EXIT(
      {
        void* small = LoadPacketAllocated(kBig, 1);
        LoadPacketIntoBuffer(kBig, 0, small);
      },
      ::testing::ExitedWithCode(1), "while reading from disk.*BIG.PAK #0 \\(ERR 4  PS40000 .* at RP");
}

TEST_F(PacketLoading, ReleaseClearsShipReferences) {
  void* packet = FetchDiskPacketRetrying(kShapes, 0, kLoadFlagTagged);
  // Two entries far apart hold the packet and one between them holds another address. The release
  // must clear both matches and leave the third alone.
  aapPacketReferences[0][0] = packet;
  aapPacketReferences[3][36] = packet;
  aapPacketReferences[1][5] = &handles_;
  ReleasePacketHandle(packet);
  EXPECT_EQ(aapPacketReferences[0][0], nullptr);
  EXPECT_EQ(aapPacketReferences[3][36], nullptr);
  EXPECT_EQ(aapPacketReferences[1][5], &handles_);
  // The array outlives the test, so the pointer into the fixture is taken out by hand.
  aapPacketReferences[1][5] = nullptr;
  void* slot = FetchDiskPacketRetrying(kShapes, 1, kLoadFlagTagged);
  // TearDown's handle count shows that the packet was really released and not just forgotten.
  FreePacketAndClear(&slot, 0);
  EXPECT_EQ(slot, nullptr);
}

TEST_F(PacketLoading, ADrawnShapeGivesItsMemoryBackAndNewBytesInItsBlockArePreparedAfresh) {
  zv_fixtures::ScopedOffscreenView screen(16, 16);
  Viewport* view = screen.view();
  const auto pixel = [&screen] { return screen.At(8, 8); };
  // This is read after the screen is set up, so memory taken for the screen does not count against
  // the shape.
  const int32_t live = nGuardedAllocationBytes;

  auto* shape = static_cast<RLEShape*>(FetchDiskPacketRetrying(kShapes, kRedShape, kLoadFlagTagged));
  ASSERT_NE(shape, nullptr);
  DrawSpriteDefault(view, 8, 8, shape, 0);
  EXPECT_EQ(pixel(), kRed);
  // Drawing has attached a prepared form to the packet. If it survived the next load, the sprite
  // would still come out in the old colour.
  ASSERT_NE(GetPreparedShape(shape), nullptr);
  // Other bytes loaded at the same address, compressed and stored, show as themselves.
  ASSERT_EQ(LoadPacketIntoBuffer(kShapes, kBlueShape, shape), shape);
  DrawSpriteDefault(view, 8, 8, shape, 0);
  EXPECT_EQ(pixel(), kBlue);
  // Blue came from a compressed section and red comes from a stored one, so both ways of loading
  // have to drop the old prepared form.
  ASSERT_EQ(LoadPacketIntoBuffer(kShapes, kRedShape, shape), shape);
  DrawSpriteDefault(view, 8, 8, shape, 0);
  EXPECT_EQ(pixel(), kRed);

  ReleasePacketHandle(shape);
  EXPECT_EQ(nGuardedAllocationBytes, live) << "the prepared form went with its packet";
}

TEST_F(PacketLoading, PacketListsLoadEmptyTargetsAndStopAtTheFirstFailure) {
  void* a = nullptr;
  void* b = nullptr;
  // A target that is already filled is skipped. This address is no packet, so loading over it
  // would show.
  void* kept = &handles_;
  void* c = nullptr;
  // File id -1 stands for the id given as the last argument of LoadShapeSet. The row with a null
  // target ends the list.
  PacketResourceDescriptor shapes[] = {
      {&a, -1, 0}, {&kept, kShapes, 0}, {&b, kBig, 1}, {nullptr, 0, 0}};
  EXPECT_EQ(LoadShapeSet(shapes, kLoadFlagTagged, kShapes), 1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(std::string(static_cast<char*>(b), 5), "small");
  EXPECT_EQ(kept, &handles_);
  kept = nullptr;
  // The row is pointed at an empty slot before freeing, since FreeShapeSet would otherwise release
  // an address that is not a packet.
  shapes[1].ppTarget = &c;
  EXPECT_EQ(FreeShapeSet(shapes, 0), 0);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);

  PacketResourceDescriptor list[] = {{&a, kShapes, 0}, {&b, kShapes, 9}, {&c, kShapes, 1}, {nullptr, 0, 0}};
  // The last argument is what a failure returns. The first row stays loaded, the second fails, and
  // the third is not tried.
  EXPECT_EQ(LoadPacketResourceList(list, kLoadFlagQuiet | kLoadFlagTagged, 77), 77);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(c, nullptr);
  list[1].nSection = 0;
  // The same list can be run again after a failure: a is still filled and skipped, and b and c are
  // loaded now.
  EXPECT_EQ(LoadShapeSet(list, kLoadFlagQuiet | kLoadFlagTagged, 0), 1);
  FreeShapeSet(list, 0);
}

TEST_F(PacketLoading, DiskMarkersAreCheckedInTheCurrentFolder) {
  EXPECT_EQ(OpenDiskDataFile(kShapes), 1);
  EXPECT_STREQ(szDiskMarkerFile, "DISK.001");
  // The marker name is built from the disk number even when that disk is not there.
  EXPECT_EQ(OpenDiskDataFile(kOtherDisk), 0);
  EXPECT_STREQ(szDiskMarkerFile, "DISK.002");
  bCurrentRunningFromHardDiskFlag = 1;
  // When running from the hard disk the missing DISK.002 no longer matters.
  EXPECT_EQ(OpenDiskDataFile(kOtherDisk), 1);
}

TEST_F(PacketLoading, TextPromptRepeatsUntilTheDiskIsThere) {
  std::atomic<bool> done{false};
  const std::string marker = gamedat_ + "/DISK.002";
  // Capturing has to begin before the thread starts, because the thread watches the size of the
  // file behind standard output.
  testing::internal::CaptureStdout();
  std::thread inserter([&] {
    struct stat info {};
    // The disk goes in once the first prompt is out.
    while (!done && (fstat(STDOUT_FILENO, &info) != 0 || info.st_size == 0)) std::this_thread::yield();
    // An empty file will do, as only its presence counts.
    std::fclose(std::fopen(marker.c_str(), "wb"));
  });
  PromptInsertNumberedDisk(kOtherDisk);
  done = true;
  inserter.join();
  const std::string out = testing::internal::GetCapturedStdout();
  // The prompt may repeat several times before the marker is seen, so just the start of the output
  // is compared.
  EXPECT_EQ(out.rfind("Please Insert Disk 2. Press any key to continue\n", 0), 0u) << out.substr(0, 80);
}

TEST(DiskPrompt, BoxIsCentredAroundThreeLines) {
  // The box is 10 wider than the text and 3 higher than three lines, centred on (160, 100): 110 by
  // 27 here. Half of 27 is rounded down to 13, which puts the top at 87.
  const DiskPromptBounds box = ComputeDiskPromptBounds(100, 8);
  EXPECT_EQ(box.left, 105);
  EXPECT_EQ(box.top, 87);
  EXPECT_EQ(box.right, 215);
  EXPECT_EQ(box.bottom, 114);
  // An odd width of 181 is halved to 90, so the spare unit falls on the right.
  const DiskPromptBounds odd = ComputeDiskPromptBounds(171, 9);
  EXPECT_EQ(odd.left, 160 - 90);
  EXPECT_EQ(odd.top, 100 - 15);
  EXPECT_EQ(odd.right, odd.left + 181);
  EXPECT_EQ(odd.bottom, odd.top + 30);
}

}  // namespace
