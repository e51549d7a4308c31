// Tests of object creation from the type records and of weapon-mount removal.
#include "game/flight/object_creation.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "fixtures/flight_world.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"

namespace {

using zv_fixtures::ResetFlightKernel;

// The reset in TearDown matters because one test attaches shapes to the global type records. Left
// there, they would change which type a later creation ends up with, since creation looks at the
// record's shape.
class ObjectCreation : public ::testing::Test {
 protected:
  void SetUp() override { ResetFlightKernel(); }
  void TearDown() override { ResetObjectTypes(); }
};

TEST_F(ObjectCreation, ADustParticleChangesOnlyTypeAndClass) {
  // Slot 36 is filled with values that no default would produce, so a field that creation wrote by
  // mistake shows up. For dust only the type and the class may differ afterwards; the scale,
  // owner, frame and damage must still read 777, 4, (1, 2, 3) and 12.
  aeObjectClass[36] = kClassGunShot;
  awObjectScales[36] = 777;
  acObjOwnersTable[36] = 4;
  aShipFwdVec[36] = FixedVector{1, 2, 3};
  asShipAccumulatedDmg[36] = 12;
  set_objects_data(36, kTypeDustParticle, 0);
  EXPECT_EQ(aeObjectTypeList[36], 59);
  EXPECT_EQ(aeObjectClass[36], kClassDust);
  EXPECT_EQ(awObjectScales[36], 777);
  EXPECT_EQ(acObjOwnersTable[36], 4);
  EXPECT_EQ(aShipFwdVec[36].y, 2);
  EXPECT_EQ(asShipAccumulatedDmg[36], 12);
}

TEST_F(ObjectCreation, ShapeSubstitutionAndTheShard) {
  // This call has to come before the shape is attached: the substitution depends on the record
  // having no shape at the moment of creation, not on the type number alone.
  set_objects_data(20, 49, 3);
  EXPECT_EQ(aeObjectTypeList[20], 48) << "type 49 without a shape becomes type 48";
  EXPECT_EQ(awObjectScales[20], 768) << "with type 48's figures";
  static int shape49;
  SetObjectTypeShape(49, &shape49);
  set_objects_data(21, 49, 3);
  EXPECT_EQ(aeObjectTypeList[21], 49) << "a loaded shape keeps the type";
  EXPECT_EQ(apObjShapeArray[21], &shape49);

  static int asteroid;
  SetObjectTypeShape(kTypeAsteroid, &asteroid);
  // The shard keeps its own type number and borrows only the shape pointer, so the asteroid's
  // shape must be attached to its record before a shard is created. Owner 255 is also copied to
  // the last collision object.
  set_objects_data(22, kTypeAsteroidShard, 255);
  EXPECT_EQ(aeObjectTypeList[22], kTypeAsteroidShard);
  EXPECT_EQ(apObjShapeArray[22], &asteroid) << "the shard draws the asteroid's shape";
  EXPECT_EQ(awObjectScales[22], 192);
  EXPECT_EQ(acObjOwnersTable[22], 255);
  EXPECT_EQ(acLastCollisionObjects[22], 255);
}

TEST_F(ObjectCreation, CommonAndClassFields) {
  // The skewed frame, the pitch rate and the flip value stand for what an earlier user of the slot
  // left behind. Creation must overwrite them, because removing an object does not clear them.
  aShipFwdVec[25] = FixedVector{0, 256, 0};
  anObjPitchRot[25] = 5;
  asObjectFlipArray[25] = 16;
  set_objects_data(25, 55, 2);  // the exhaust flame: no animation table
  EXPECT_EQ(aeObjectClass[25], kClassExhaust);
  EXPECT_EQ(aShipFwdVec[25].z, 256) << "identity frame";
  EXPECT_EQ(anObjPitchRot[25], 0);
  EXPECT_EQ(asObjectFlipArray[25], 0);
  EXPECT_EQ(asObjectViewFrames[25], 0) << "the fixed view frame from offset 46";

  // Creation already runs the first animation step: the step index has moved from 0 to 1, the view
  // frame comes from step 0 and the delay counter is loaded again.
  set_objects_data(26, 52, 2);  // a red spark: its animation starts at once
  EXPECT_EQ(asObjectAnimationDelay[26], 2) << "the first step reloads the type's delay";
  EXPECT_EQ(asObjectAnimIndexes[26], 1);
  EXPECT_EQ(asObjectViewFrames[26], 0);

  // The old target 3 is planted so that 255 can only come from creation. A missile in slot 5 still
  // has entries in the ship arrays, and these must not keep the previous ship's target.
  acShipTargetTable[5] = 3;
  set_objects_data(5, 29, 1);  // a missile in a ship slot
  EXPECT_EQ(aeObjectClass[5], kClassMissile);
  EXPECT_EQ(acShipTargetTable[5], 255);
  EXPECT_EQ(asObjAfterburnerVelocities[5], 100);

  set_objects_data(6, 17, 255);  // a capital ship
  EXPECT_EQ(aasShipShield[6][0], 200);
  EXPECT_EQ(aasShipMaximumShieldTable[6][1], 120);
  EXPECT_EQ(aasShipArmor[6][2], 180);
  EXPECT_EQ(anShipFuelsTable[6], 200000);
  EXPECT_EQ(asShipMaximumSpeedArray[6], 15);
  EXPECT_EQ(acPilotHitPointsArray[6], 4);
  EXPECT_EQ(asShipWpnEnergyList[6], 100);
  EXPECT_EQ(acPreviousAttackers[6], 255);
  // Seven mounts means that index 6 is the last one, so its hardpoint shows that the whole loadout
  // was copied and not just its start.
  EXPECT_EQ(aShipWeaponsTable[6].cCount, 7);
  EXPECT_EQ(aShipWeaponsTable[6].aMounts[6].sHardpoint, 53);

  set_objects_data(30, 12, 255);  // a ship type outside the ship slots gets no ship arrays
  EXPECT_EQ(aeObjectClass[30], kClassFighter);
}

TEST_F(ObjectCreation, ThePlayersFirstSelectedMountsOfEachKind) {
  // State 0 marks a selected mount. Type 1 carries 24, 24, 25, 25, 31, 30, 30, 28, 28 with states
  // 1, 1, 0, 0, 1, 0, 1, 1, 1: the first gun in state 0 is of type 25 and the first such release
  // weapon is mount 5. The gun selection holds a weapon type, the release selection a mount index.
  set_objects_data(kPlayerSlot, 1, 255);
  EXPECT_EQ(eSelectedGunType, 25);
  EXPECT_EQ(nSelectedReleaseWeaponIndex, 5);
  set_objects_data(kPlayerSlot, 0, 255);
  EXPECT_EQ(eSelectedGunType, 24);
  EXPECT_EQ(nSelectedReleaseWeaponIndex, 2);
  set_objects_data(kPlayerSlot, 14, 255);  // no mounts at all
  EXPECT_EQ(eSelectedGunType, -1);
  EXPECT_EQ(nSelectedReleaseWeaponIndex, -1);
}

TEST_F(ObjectCreation, NewObjectsAndShips) {
  aShipPositionsArray[10] = FixedVector{5, 5, 5};
  EXPECT_EQ(new_object(24, 3), 10);
  EXPECT_EQ(aShipPositionsArray[10].x, 0);
  EXPECT_EQ(aeObjectClass[10], kClassGunShot);

  // The general slots are filled, then three get classes that could be thought expendable. The
  // explosion in 34 comes before the dust, so the answer 35 proves that only dust gives way. Each
  // shot turns its dust slot into a gun shot, which leaves 36 for the next one and nothing for the
  // third.
  for (int16_t slot = 10; slot <= 60; ++slot) aeObjectClass[slot] = kClassDebris;
  aeObjectClass[34] = kClassExplosion;
  aeObjectClass[35] = kClassDust;
  aeObjectClass[36] = kClassDust;
  EXPECT_EQ(new_object(24, 3), kNoSlot) << "an AI shot finds no room";
  EXPECT_EQ(new_object(24, kPlayerSlot), 35) << "the player's shot takes the first dust slot";
  EXPECT_EQ(aeObjectClass[35], kClassGunShot);
  EXPECT_EQ(new_object(24, kPlayerSlot), 36);
  EXPECT_EQ(new_object(24, kPlayerSlot), kNoSlot);

  const int16_t ship = initialize_ship(9, 255);
  EXPECT_EQ(ship, 1);
  EXPECT_EQ(aeShipSide[ship], kSideNone);
  // Slot 1 is already held by the ship just created, so filling 2 to 9 uses up the ship slots,
  // although slot 0 was never offered.
  for (int16_t slot = 2; slot <= 9; ++slot) aeObjectClass[slot] = kClassFighter;
  EXPECT_EQ(initialize_ship(9, 255), kNoSlot);
}

TEST_F(ObjectCreation, RemovingMounts) {
  set_objects_data(kPlayerSlot, 1, 255);  // mounts 24*,24*,25,25,31*,30,30*,28*,28*
  remove_weapon(kPlayerSlot, 2);
  EXPECT_EQ(aShipWeaponsTable[0].cCount, 8);
  EXPECT_EQ(aShipWeaponsTable[0].aMounts[2].eWeaponType, 25) << "the mounts behind move forward";
  EXPECT_EQ(aShipWeaponsTable[0].aMounts[2].sHardpoint, 20);
  EXPECT_EQ(aShipWeaponsTable[0].aMounts[7].eWeaponType, 28);
  EXPECT_EQ(eSelectedGunType, 25) << "another selected neutron gun remains";
  EXPECT_EQ(nSelectedReleaseWeaponIndex, 5) << "untouched";

  // The list is now 24*, 24*, 25, 31*, 30, 30*, 28*, 28*, where the star means state 1, so mount 4
  // is the 30 in state 0. Once it is gone, the first release weapon is the 31 at mount 3, and
  // choosing it sets its state to 0.
  remove_weapon(kPlayerSlot, 4);  // the selected friend-or-foe missile, the only one
  EXPECT_EQ(aShipWeaponsTable[0].cCount, 7);
  EXPECT_EQ(nSelectedReleaseWeaponIndex, 3) << "cleared, then the first release mount is chosen";
  EXPECT_EQ(aShipWeaponsTable[0].aMounts[3].cState, 0);
}

// Mended: the mount and the count are checked on every path, not only the remake's.
TEST_F(ObjectCreation, RemovingAMountThatIsNotThereChangesNothing) {
  set_objects_data(3, 0, 255);  // five mounts
  const ShipWeaponLoadout before = aShipWeaponsTable[3];
  // With five mounts the valid indexes are 0 to 4. The values try below the range, just past the
  // count, the last of the ten entries, which exists but is not in use, and far outside the array.
  const int16_t bad[] = {-1, 5, 9, 200};
  for (int16_t mount : bad) {
    EXPECT_EQ(remove_weapon(3, mount), 0);
    EXPECT_EQ(aShipWeaponsTable[3].cCount, before.cCount) << "mount " << mount;
  }
  aShipWeaponsTable[3].cCount = 0;
  remove_weapon(3, 0);
  EXPECT_EQ(aShipWeaponsTable[3].cCount, 0) << "an empty loadout stays empty, not 255";
  // Mount 10 is below a count of 11, so comparing the index with the count alone would let it
  // through to an eleventh entry that the loadout does not have.
  aShipWeaponsTable[3].cCount = 11;
  remove_weapon(3, 10);
  EXPECT_EQ(aShipWeaponsTable[3].cCount, 11) << "a count above 10 is not trusted";
  remove_weapon(12, 0);  // not a ship slot: ignored
  // Mount 0 would be a valid index, so the unchanged 11 shows that the count itself is enough to
  // refuse the removal.
  remove_weapon(3, 0);
  EXPECT_EQ(aShipWeaponsTable[3].cCount, 11);
}

}  // namespace
