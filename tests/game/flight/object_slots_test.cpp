// Tests of the object world's slots: allocation order, a full world, removal and children.
#include <gtest/gtest.h>

#include <cstdint>

#include "fixtures/flight_world.h"
#include "game/ai/ai_predicates.h"
#include "game/flight/camera.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/render/projection.h"

namespace {

using zv_fixtures::ResetFlightKernel;
using zv_fixtures::Units;

class ObjectSlots : public ::testing::Test {
 protected:
  void SetUp() override { ResetFlightKernel(); }

  // Both ends are included. A slot counts as taken as soon as its class is not kClassFree, so
  // setting the class is enough and the other arrays keep their values from the reset.
  static void Occupy(int16_t first, int16_t last) {
    for (int16_t slot = first; slot <= last; ++slot) aeObjectClass[slot] = kClassDebris;
  }
};

TEST_F(ObjectSlots, ShipSlotsAreHandedOutLowestFirstAndReusedAtOnce) {
  aeObjectClass[0] = kClassFighter;  // the player's slot is never handed out
  EXPECT_EQ(get_ship_slot(), 1);
  // get_ship_slot only reports a slot and does not reserve it. The class has to be set before the
  // next call, or the same number would come back.
  aeObjectClass[1] = kClassFighter;
  aeObjectClass[2] = kClassFighter;
  EXPECT_EQ(get_ship_slot(), 3);
  EXPECT_EQ(nFreeShipSlot, 3);
  remove_object(1);
  EXPECT_EQ(get_ship_slot(), 1) << "a freed slot number is reused at once";

  // Every ship slot is now taken while 10 to 60 are still free, so kNoSlot shows that the search
  // does not run on into the general slots.
  Occupy(1, 9);
  EXPECT_EQ(get_ship_slot(), kNoSlot);
  EXPECT_EQ(nFreeShipSlot, kNoSlot);
  EXPECT_EQ(aeObjectClass[10], kClassFree) << "slots 10-60 are not ship slots";
}

TEST_F(ObjectSlots, ObjectSlotsRunFromTenToSixtyAndAreMarkedOffScreen) {
  Occupy(0, 9);
  // An on-screen value is planted to show that the allocator itself writes kOffScreen, before the
  // caller has put anything into the slot.
  asObjectScreenXList[10] = 120;
  EXPECT_EQ(find_vacant_3d_object(), 10);
  EXPECT_EQ(asObjectScreenXList[10], kOffScreen);
  EXPECT_EQ(aeObjectClass[10], kClassFree) << "the caller fills the slot";
  // Filling up to 59 leaves only the last slot of the range, which checks that the search includes
  // 60.
  Occupy(10, 59);
  EXPECT_EQ(find_vacant_3d_object(), 60);
  Occupy(60, 60);
  // The eye and slots 62-63 stay out of reach of both allocators even when free.
  EXPECT_EQ(aeObjectClass[kEyeSlot], kClassFree);
  EXPECT_EQ(find_vacant_3d_object(), kNoSlot);
  Occupy(1, 9);
  EXPECT_EQ(get_ship_slot(), kNoSlot);
}

TEST_F(ObjectSlots, RemovingAShipClearsItsTiesButLeavesTheRest) {
  // Every tie to slot 4 gets a value other than its cleared one before the removal, so each check
  // below proves a write and not a leftover from the reset.
  zv_fixtures::PlaceObject(4, 1, kSidePlayer, 100, 200, 300);
  nYourWingman = 4;
  nNavPointerObject = 4;
  acShipRating[4] = 7;
  acWingmanMessageStatesArray[4] = 3;
  aeShipManeuversTable[4] = 12;
  asCapitalShipViewFramesTable[4] = 2;
  start_collision_alert(4, 7);
  asShipAccumulatedDmg[4] = 9;
  asObjDistancesTable[4] = 1234;
  asObjectScreenXList[4] = 77;
  // Any address that is not null will do here, as the pointer is only compared with null after the
  // removal.
  apObjShapeArray[4] = &nYourWingman;

  remove_object(4);
  EXPECT_EQ(aeObjectClass[4], kClassFree);
  EXPECT_EQ(apObjShapeArray[4], nullptr);
  EXPECT_EQ(nYourWingman, kNoSlot);
  EXPECT_EQ(nNavPointerObject, kNoSlot);
  EXPECT_EQ(asObjectScreenXList[4], kOffScreen);
  EXPECT_EQ(asObjDistancesTable[4], 0);
  EXPECT_EQ(acShipRating[4], 255);
  EXPECT_EQ(acWingmanMessageStatesArray[4], 255);
  EXPECT_EQ(aeShipSide[4], kSideNone);
  EXPECT_EQ(aeShipManeuversTable[4], -1);
  EXPECT_EQ(asCapitalShipViewFramesTable[4], -1);
  EXPECT_EQ(alert_flag(4, kAlertAvoiding), 0);
  EXPECT_EQ(abCollisionAlertTargets[4], 255);
  // Nothing else is cleared: the next user of the slot overwrites what it needs.
  EXPECT_EQ(asShipAccumulatedDmg[4], 9);
  EXPECT_EQ(aShipPositionsArray[4].x, 100 * 256);
}

TEST_F(ObjectSlots, RemovalTakesOnlyTheFirstHazardEntryAndIgnoresMinusOne) {
  // The same object is entered twice, at places 2 and 7. The first removal of slot 15 clears place
  // 2, the second clears place 7. The second call works on a slot that is already free, so removal
  // must not return early for one.
  abHazardObjects[2] = 15;
  abHazardObjects[7] = 15;
  aeObjectClass[15] = kClassAsteroid;
  nYourWingman = 3;
  // kNoSlot is a legal argument. The wingman and the asteroid are checked afterwards because a
  // removal that went ahead with that index would write in front of the arrays.
  remove_object(kNoSlot);
  EXPECT_EQ(nYourWingman, 3);
  EXPECT_EQ(aeObjectClass[15], kClassAsteroid);
  remove_object(15);
  EXPECT_EQ(abHazardObjects[2], 255);
  EXPECT_EQ(abHazardObjects[7], 15) << "a duplicate entry loses only its first place";
  remove_object(15);
  EXPECT_EQ(abHazardObjects[7], 255);
  aeShipSide[0] = kSidePlayer;
  remove_object(20);
  EXPECT_EQ(aeShipSide[0], kSidePlayer) << "slots above 9 touch no ship array";
}

TEST_F(ObjectSlots, ChildrenSitAtTheParentsOffsets) {
  // With the identity frame the offset is simply added to the parent's position: 1000 + 120, 2000
  // + 10 and 3000 + 20. Positions are stored in 1/256 of a unit, hence the factor 256.
  const int16_t parent = 2;
  init_ijk(parent);
  aShipPositionsArray[parent] = Units(1000, 2000, 3000);
  FixedVector out;
  position_child(parent, 0, &out);  // (120, 10, 20)
  EXPECT_EQ(out.x, 1120 * 256);
  EXPECT_EQ(out.y, 2010 * 256);
  EXPECT_EQ(out.z, 3020 * 256);

  // After the turn, forward is -x. An offset of -500 along forward is therefore +500 in x, giving
  // 1000 + 500 = 1500, and z stays at 3000. Without the rotation the child would sit at z = 2500.
  alter_yaw(90, parent);         // right is +z, forward -x
  child_object(40, 30, parent);  // (0, 0, -500): behind the parent
  EXPECT_EQ(aShipPositionsArray[30].x, 1500 * 256);
  EXPECT_EQ(aShipPositionsArray[30].z, 3000 * 256);
  EXPECT_EQ(acObjOwnersTable[30], parent);

  // The last entry is 62, so 63 and -1 are the nearest indexes outside the table on either side.
  // Both fall back to a zero offset instead of reading a neighbour's memory.
  position_child(parent, 63, &out);
  EXPECT_EQ(out.x, aShipPositionsArray[parent].x) << "an entry past the table is the centre";
  position_child(parent, -1, &out);
  EXPECT_EQ(out.z, aShipPositionsArray[parent].z);
}

TEST_F(ObjectSlots, ChildOffsetTablesDifferOnlyWhereTheRemakeHasItsOwn) {
  for (int entry = 0; entry < kChildOffsetCount; ++entry) {
    const bool own = (entry >= 33 && entry <= 39) || entry >= 56;
    // An entry counts as the same only if all three components agree, so one different component
    // is enough for the ranges 33 to 39 and 56 upwards.
    const bool same = aChildOffsets[entry][0] == aNrvChildOffsets[entry][0] &&
                      aChildOffsets[entry][1] == aNrvChildOffsets[entry][1] &&
                      aChildOffsets[entry][2] == aNrvChildOffsets[entry][2];
    EXPECT_EQ(same, !own) << "entry " << entry;
  }
  // Each row holds an entry number and its x, y and z. Comparing the tables with each other would
  // not notice a change made to both, so these rows pin actual values.
  const int16_t spot[][4] = {{8, 0, 0, 0},     {20, 140, 10, 30}, {33, 0, 0, 500},
                             {40, 0, 0, -500}, {54, 0, 100, 350}, {62, 50, 24, 40}};
  for (const auto& s : spot) {
    EXPECT_EQ(aChildOffsets[s[0]][0], s[1]) << "entry " << s[0];
    EXPECT_EQ(aChildOffsets[s[0]][1], s[2]) << "entry " << s[0];
    EXPECT_EQ(aChildOffsets[s[0]][2], s[3]) << "entry " << s[0];
  }
  // These four entries are the first and last of the two ranges in which the tables differ.
  EXPECT_EQ(aNrvChildOffsets[33][0], -40);
  EXPECT_EQ(aNrvChildOffsets[39][0], 100);
  EXPECT_EQ(aNrvChildOffsets[56][2], 500);
  EXPECT_EQ(aNrvChildOffsets[62][2], -250);
}

TEST_F(ObjectSlots, TheWorldStartsOnceAndEndsOnce) {
  aeObjectClass[5] = kClassFighter;
  // Slot 63 is beyond the reach of both allocators, so only a start that goes through the whole
  // array clears it.
  aeObjectClass[63] = kClassDust;
  nExternalViewShip = 5;
  nCurrentSpaceFrameValue = 99;
  nPlayerCollisionObject = 8;
  cScreenViewMode = 4;
  aObjectResourceSlotsArray[2].cObjectType = 9;
  init_Kelvra_objects(3);
  EXPECT_EQ(bKelvraObjectsActive, 1);
  EXPECT_EQ(aeObjectClass[5], kClassFree);
  EXPECT_EQ(aeObjectClass[63], kClassFree) << "all 64 slots are removed";
  EXPECT_EQ(nExternalViewShip, kNoSlot);
  EXPECT_EQ(nCurrentSpaceFrameValue, 0);
  EXPECT_EQ(nPlayerCollisionObject, kNoSlot);
  EXPECT_EQ(cScreenViewMode, 255);
  EXPECT_EQ(aObjectResourceSlotsArray[2].cObjectType, 255);

  // The fighter serves as a marker: had the second start run its removals again, slot 5 would be
  // free. bKelvraObjectsActive is what tells a first start from a repeated one.
  aeObjectClass[5] = kClassFighter;
  init_Kelvra_objects(3);
  EXPECT_EQ(aeObjectClass[5], kClassFighter) << "a second start does nothing";
  free_Kelvra();
  EXPECT_EQ(bKelvraObjectsActive, 0);
  EXPECT_EQ(aeObjectClass[5], kClassFree);
  // The same marker works for the end: once the active flag is 0, a further call must leave a
  // newly filled slot alone.
  aeObjectClass[5] = kClassFighter;
  free_Kelvra();
  EXPECT_EQ(aeObjectClass[5], kClassFighter) << "a second end does nothing";
}

}  // namespace
