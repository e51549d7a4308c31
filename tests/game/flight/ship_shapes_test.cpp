// Tests of ship shapes in their resource slots, the common 3-D resources and the backdrop,
// loaded from a synthetic installation.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fixtures/flight_world.h"
#include "fixtures/installation.h"
#include "fixtures/mission_builder.h"
#include "fixtures/screen.h"
#include "fixtures/temp_dir.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/ship_resources.h"
#include "game/flight/ship_shapes.h"
#include "game/render/rle_shape.h"
#include "game/runtime/guarded_memory.h"
#include "game/runtime/install_table.h"
#include "game/runtime/memory_stack.h"

namespace {

// The tests write a small installation into a temporary directory, load ship types from it into
// resource slots, and follow the packets to where they are used. A loaded shape is reachable
// through its slot, through the object type and through the ships of that type in space, and
// freeing must clear these together. Handle counts and allocated bytes are compared before and
// after to show that nothing stays behind. The backdrop tests build their definition blocks in
// memory instead of reading them from a file.
constexpr int32_t kFighter = 1;
constexpr int32_t kEnemyFighter = 2;
constexpr int32_t kCarrier = 8;
constexpr int32_t kHeatSeeker = 29;

class ShipShapes : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel();
    gamedat_ = zv_fixtures::WriteFlightInstallation(
        dir_, "zv", {}, {kFighter, kEnemyFighter, kCarrier, kHeatSeeker});
    // The directory name is known only after the installation is written, so this object is made
    // here and not as a plain member. LoadInstallDat comes after it because it works in the
    // current directory.
    here_ = new zv_fixtures::ScopedCurrentDir(gamedat_);
    LoadInstallDat();
    handles_ = nPacketHandleTotal;
  }
  void TearDown() override {
    // Some tests end with slots still loaded. The reset has to release those before the handles
    // are compared with the count taken at the end of SetUp.
    zv_fixtures::ResetFlightKernel();
    EXPECT_EQ(nPacketHandleTotal, handles_) << "every packet is released again";
    ReleaseInstallTable();
    // This goes before the members are destroyed, so the current directory is left before dir_ is.
    delete here_;
  }

  zv_fixtures::TempDir dir_;
  std::string gamedat_;
  zv_fixtures::ScopedCurrentDir* here_ = nullptr;
  int32_t handles_ = 0;
};

TEST_F(ShipShapes, AFightersPacketsGoIntoItsSlotAndItsType) {
  // The ship is in space before its type is loaded, so load_ship has to find it and hand it the
  // shape.
  zv_fixtures::PlaceObject(3, kEnemyFighter, 1, 0, 0, 0);
  load_ship(kEnemyFighter, 1);
  const ShipResourceSlot& slot = aObjectResourceSlotsArray[1];
  EXPECT_EQ(slot.cObjectType, kEnemyFighter);
  ASSERT_NE(slot.apPackets[0], nullptr);
  EXPECT_EQ(GetObjectTypeShape(kEnemyFighter), slot.apPackets[0]);
  EXPECT_EQ(GetObjectTypeAnimTable(kEnemyFighter), slot.apPackets[1]);
  EXPECT_EQ(GetObjectTypeTargetPicture(kEnemyFighter), slot.apPackets[2]);
  EXPECT_EQ(apObjShapeArray[3], slot.apPackets[0]) << "the ship in space takes the shape";

  void* before = slot.apPackets[0];
  load_ship(kEnemyFighter, 1);
  EXPECT_EQ(slot.apPackets[0], before) << "loading a loaded slot does nothing";

  // load_ship takes a type and a slot, but free_ship takes the slot alone and learns the type from
  // it.
  free_ship(1);
  EXPECT_EQ(slot.apPackets[0], nullptr);
  EXPECT_EQ(GetObjectTypeShape(kEnemyFighter), nullptr);
  EXPECT_EQ(apObjShapeArray[3], nullptr);
  EXPECT_EQ(slot.cObjectType, kEnemyFighter) << "the type stays for load_all_slots";
}

TEST_F(ShipShapes, AShipLoadedDrawnAndFreedGivesAllItsMemoryBack) {
  zv_fixtures::ScopedOffscreenView screen(64, 64);
  // The count is taken after the screen is made, so the view's own memory is not part of the
  // comparison.
  const int32_t live = nGuardedAllocationBytes;
  // The second round shows that a freed slot can be loaded again and that the byte count does not
  // creep up.
  for (int round = 0; round < 2; ++round) {
    load_ship(kEnemyFighter, 1);
    auto* shape = static_cast<RLEShape*>(GetObjectTypeShape(kEnemyFighter));
    auto* picture = static_cast<RLEShape*>(GetObjectTypeTargetPicture(kEnemyFighter));
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(picture, nullptr);
    for (int32_t frame = 0; frame < GetShapeFrameCount(shape); ++frame) {
      DrawSpriteDefault(screen.view(), 32, 32, shape, frame);
    }
    DrawSpriteDefault(screen.view(), 32, 32, picture, 0);
    // Drawing leaves a prepared copy that belongs to the shape. free_ship must give that back too,
    // or the byte count below would not match.
    ASSERT_NE(GetPreparedShape(shape), nullptr);
    free_ship(1);
    EXPECT_EQ(nGuardedAllocationBytes, live) << "round " << round;
  }
}

TEST_F(ShipShapes, ACapitalShipPreloadsItsViewFramesWithExtraMemory) {
  bCurrentExpandedMemoryAvail = 1;
  load_ship(kCarrier, 2);
  EXPECT_NE(aapPacketReferences[2][0], nullptr);
  EXPECT_NE(aapPacketReferences[2][36], nullptr);
  EXPECT_NE(GetObjectTypeTargetPicture(kCarrier), nullptr);
  // A capital ship's view frames sit in the packet references of its slot, up to index 36 here,
  // and not in the first packet as a fighter's shape does.
  EXPECT_EQ(aObjectResourceSlotsArray[2].apPackets[0], nullptr);
  free_ship(2);
  EXPECT_EQ(aapPacketReferences[2][0], nullptr);
  EXPECT_EQ(GetObjectTypeTargetPicture(kCarrier), nullptr);
}

TEST_F(ShipShapes, TheAsteroidFieldsOptionalShapesNeedAllGraphics) {
  load_ship(22, 1);
  EXPECT_NE(GetObjectTypeShape(34), nullptr);
  EXPECT_NE(GetObjectTypeShape(38), nullptr);
  EXPECT_NE(GetObjectTypeShape(40), nullptr) << "the rock debris";
  EXPECT_EQ(GetObjectTypeShape(35), nullptr) << "below memory configuration 2";
  free_ship(1);
  EXPECT_EQ(GetObjectTypeShape(34), nullptr);
  // The memory configuration counts at loading time, so the field is freed and loaded again for
  // the change to take effect.
  nMemoryConfig = 2;
  load_ship(22, 1);
  EXPECT_NE(GetObjectTypeShape(35), nullptr);
  EXPECT_EQ(GetObjectTypeShape(37), GetObjectTypeShape(35));
}

TEST_F(ShipShapes, ASphereLoadsOnlyTheTypesItLacks) {
  load_ship(kFighter, 0);
  load_ship(kCarrier, 1);
  SetNavPointField(&aMissionNavPoints[3], kNpShipType, 0, kFighter);
  SetNavPointField(&aMissionNavPoints[3], kNpShipType, 1, -1);
  // The sphere needs only the player's fighter, which slot 0 already holds. The carrier's slot is
  // therefore emptied, 255 meaning no type, and nothing new is loaded.
  new_sphere_shapes(3);
  EXPECT_EQ(aObjectResourceSlotsArray[1].cObjectType, 255) << "the carrier is no longer needed";
  EXPECT_EQ(aObjectResourceSlotsArray[2].cObjectType, 255) << "the player's type loads nothing";

  SetNavPointField(&aMissionNavPoints[3], kNpShipType, 1, kEnemyFighter);
  new_sphere_shapes(3);
  EXPECT_EQ(aObjectResourceSlotsArray[1].cObjectType, kEnemyFighter);
  EXPECT_NE(aObjectResourceSlotsArray[1].apPackets[0], nullptr);

  // The packets go but the types stay in their slots, which is how load_all_slots knows what to
  // bring back.
  free_all_slots();
  EXPECT_EQ(aObjectResourceSlotsArray[1].apPackets[0], nullptr);
  load_all_slots();
  EXPECT_NE(aObjectResourceSlotsArray[0].apPackets[0], nullptr);
  EXPECT_NE(aObjectResourceSlotsArray[1].apPackets[0], nullptr);
}

TEST_F(ShipShapes, CommonShapesAreSharedBetweenTypes) {
  load_common_Kelvra_objects();
  EXPECT_NE(GetObjectTypeShape(24), nullptr);
  EXPECT_EQ(GetObjectTypeShape(27), GetObjectTypeShape(24)) << "the flak shell";
  EXPECT_EQ(GetObjectTypeShape(41), GetObjectTypeShape(47)) << "debris";
  EXPECT_NE(GetObjectTypeShape(kHeatSeeker), nullptr);
  // Two types point at one packet here, so freeing must clear both pointers but release the packet
  // once.
  EXPECT_EQ(GetObjectTypeShape(28), GetObjectTypeShape(kHeatSeeker));
  EXPECT_EQ(aObjectResourceSlotsArray[3].cObjectType, kHeatSeeker);
  free_Kelvra_objects();
  EXPECT_EQ(GetObjectTypeShape(24), nullptr);
  EXPECT_EQ(GetObjectTypeShape(28), nullptr);
  EXPECT_EQ(GetObjectTypeShape(41), nullptr);
}

// Four backdrop entries per definition of 32 bytes: shape, yaw, pitch, roll (int16 each).
void* Definitions(int count, int16_t shape) {
  auto* block = static_cast<int16_t*>(AllocateGuardedMemory(static_cast<uint32_t>(count) * 32));
  // Each definition is 16 words, four entries of four. A shape of -1 marks an entry as unused, and
  // for two definitions the loop marks the eight entries at words 0 to 28.
  for (int i = 0; i < count * 16; i += 4) {
    block[i] = -1;
  }
  // Only the first entry of the last definition gets a shape. With a count of 2 that is word 16,
  // and its yaw of 0 is word 17.
  block[(count - 1) * 16] = shape;
  block[(count - 1) * 16 + 1] = 0;
  return block;
}

TEST_F(ShipShapes, TheBackdropIsPlacedFromTheDefinitions) {
  pConstellationDefinitionsPtr = Definitions(2, 3);
  // Backdrops are numbered from 1, so number 2 reads the second definition, the one with the
  // shape.
  init_constellation(2);
  EXPECT_NE(pCurrentConstellationShape, nullptr);
  const int16_t slot = asConstellationObjectIndices[0];
  ASSERT_NE(slot, kNoSlot);
  EXPECT_EQ(aeObjectClass[slot], kClassBackdrop);
  EXPECT_EQ(aShipPositionsArray[slot].z, 7680000) << "30000 units ahead";
  EXPECT_NE(apObjShapeArray[slot], nullptr) << "shape 3 is section 4 of the backdrop file";
  EXPECT_EQ(asConstellationObjectIndices[1], kNoSlot);
  free_constellation();
  EXPECT_EQ(aeObjectClass[slot], kClassFree);
  // The block was allocated by this test, so it is freed here, and the pointer is cleared so that
  // nothing reads freed memory later.
  FreeGuardedAllocation(pConstellationDefinitionsPtr);
  pConstellationDefinitionsPtr = nullptr;
}

// Mended: a backdrop number past the campaign's definitions places no objects instead of
// reading beyond them.
TEST_F(ShipShapes, ABackdropPastTheDefinitionsPlacesNothing) {
  pConstellationDefinitionsPtr = Definitions(2, 3);
  init_constellation(3);
  // The backdrop's shape file is still loaded for a number out of range; only the placing of
  // objects is left out. That is why free_constellation is still called after each init.
  EXPECT_NE(pCurrentConstellationShape, nullptr);
  for (int16_t slot : asConstellationObjectIndices) EXPECT_EQ(slot, kNoSlot);
  free_constellation();
  init_constellation(0);
  for (int16_t slot : asConstellationObjectIndices) EXPECT_EQ(slot, kNoSlot) << "series 0";
  free_constellation();
  FreeGuardedAllocation(pConstellationDefinitionsPtr);
  pConstellationDefinitionsPtr = nullptr;
}

}  // namespace
