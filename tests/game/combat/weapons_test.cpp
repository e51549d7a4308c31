// Tests of weapons and firing: launching shots, missiles and mines, the missile lock, the AI's
// firing decision, flak, the afterburner sound, the throttle, the upkeep of energy and shields,
// and the exhaust flames read from a ship's exhaust table.
#include "game/combat/weapons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/flight_world.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/missile_lock.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/damage.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/flight/world_update.h"
#include "game/runtime/fixed_math.h"
#include "game/runtime/guarded_memory.h"

namespace {

using zv_fixtures::PlaceObject;
using zv_fixtures::Units;

// The lists beside the ships read weapon type:hardpoint in mount order, and the tests address
// weapons by that order. Mount 2 of kSkarel is therefore the type 28 missile on hardpoint 2, and
// mount 5 of kUlvarn the type 30 missile on hardpoint 15. A changed loadout record breaks the
// mount numbers below as well as the expected values.
constexpr int32_t kSkarel = 0;     // 24:0 24:1 28:2 28:3* 29:4*, radius 100, recharge 5
constexpr int32_t kUlvarn = 1;     // 24:14* 24:18* 25:12 25:20 31:16* 30:15 30:17* 28:13* 28:19*
constexpr int32_t kMorrovant = 5;  // a capital ship with one type 27 gun at hardpoint 54
constexpr int32_t kVokuun = 12;    // carries mines 33:32*

// The weapons code works on global arrays indexed by slot, so the world is reset before and after
// each test. Unlike the damage tests' fixture this one does not empty the ship slots: a test that
// launches a missile calls ClearShipSlots itself.
class Weapons : public ::testing::Test {
 protected:
  void SetUp() override { zv_fixtures::ResetFlightKernel(); }
  void TearDown() override { zv_fixtures::ResetFlightKernel(); }

  // Every slot 10-60 taken by long-lived debris.
  static void FillObjectSlots() {
    // Only the class and the counter are written, which is enough for the search for a free slot
    // to pass these by. Ship slots are untouched, so guns and mines run out of room while missiles
    // do not.
    for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
      aeObjectClass[slot] = kClassDebris;
      asObjectCounterArray[slot] = -1;
    }
  }

  // The missile slots 1-9 hold no stale pilot from the zeroed world.
  static void ClearShipSlots() {
    // Call this before placing ships: it would remove any ship already standing in slots 1-9. The
    // player's slot is not among them.
    for (int16_t slot = kFirstShipSlot; slot <= kLastShipSlot; ++slot) remove_object(slot);
  }
};

TEST_F(Weapons, AGunShotLeavesItsHardpointWithItsDamageAndCostsEnergy) {
  PlaceObject(kPlayerSlot, kSkarel, 0, 0, 0, 0);
  aShipVelocity[kPlayerSlot] = Units(0, 0, 20);
  const int16_t shot = fire_weapon(kPlayerSlot, 0);
  ASSERT_GE(shot, kFirstObjectSlot);
  EXPECT_EQ(aeObjectTypeList[shot], kTypeLaserCannon);
  // The same array means two things: for a ship the damage it has taken, for a shot the damage it
  // will deal.
  EXPECT_EQ(asShipAccumulatedDmg[shot], 25);
  EXPECT_EQ(asObjectCounterArray[shot], 30) << "its lifetime";
  EXPECT_EQ(acObjOwnersTable[shot], kPlayerSlot);
  EXPECT_EQ(asShipWpnEnergyList[kPlayerSlot], 100 - 7);
  EXPECT_EQ(asObjectCounterArray[kPlayerSlot], 6) << "the laser's refire delay";
  EXPECT_EQ(aShipPositionsArray[shot].x, 120 * 256) << "hardpoint 0 is (120, 10, 20)";
  EXPECT_EQ(aShipPositionsArray[shot].z, 20 * 256);
  // The shot's own speed of 160 is added to the ship's 20. The margin of 2 units allows for the
  // rounding of the slightly turned direction.
  EXPECT_NEAR(Vector_magnitude(&aShipVelocity[shot]), (160 + 20) * 256, 2 * 256);
  EXPECT_LT(aShipFwdVec[shot].x, 0) << "turned in toward the point the guns converge on";
  // The two lasers converge (30 + 5) x 160 = 5600 units ahead (as near as a frame vector of
  // length 256 points).
  const int32_t across = aShipFwdVec[shot].x * 5580 / aShipFwdVec[shot].z;
  // The shot starts 20 units ahead of the ship's centre, so 5600 - 20 = 5580 remain, over which it
  // must drift 120 to the left to reach the centre line. With z near 256 one step of the forward
  // vector's x is worth about 22 units there: -5 gives -109 and -6 gives -130, both within 25,
  // while -7 gives -152 and fails.
  EXPECT_NEAR(across, -120, 25);

  PlaceObject(3, kUlvarn, 1, 0, 0, 1000);
  const int16_t neutron = fire_weapon(3, 2);
  ASSERT_NE(neutron, kNoSlot);
  EXPECT_EQ(asShipAccumulatedDmg[neutron], 40);
  EXPECT_EQ(asShipWpnEnergyList[3], 100 - 14);
  // The AI's delay does not depend on the gun: type 25 costs the player 10 frames in the next
  // test, but this ship 12.
  EXPECT_EQ(asObjectCounterArray[3], kAiRefireDelay) << "an AI ship waits 12 frames";
}

TEST_F(Weapons, ThePlayersRefireDelayByGunType) {
  PlaceObject(kPlayerSlot, kSkarel, 0, 0, 0, 0);
  const struct {
    int32_t gun;
    int16_t delay;
  } cases[] = {{24, 6}, {25, 10}, {26, 4}};
  for (const auto& c : cases) {
    aShipWeaponsTable[kPlayerSlot].aMounts[0].eWeaponType = c.gun;
    // The counter still holds the previous gun's delay here, and the shot leaves all the same.
    // fire_weapon does not test readiness; for AI ships fire() does that before it calls on the
    // mounts.
    ASSERT_NE(fire_weapon(kPlayerSlot, 0), kNoSlot);
    EXPECT_EQ(asObjectCounterArray[kPlayerSlot], c.delay) << "gun " << c.gun;
  }
  // Mended: a record that gives another type the gun class (swapped or damaged) fires without
  // a delay of its own instead of reading beside the four-entry table.
  for (int32_t type : {41, 57}) {
    SetObjectTypeField(type, kOtClass, kClassGunShot);
    aShipWeaponsTable[kPlayerSlot].aMounts[0].eWeaponType = type;
    // A 9 is put in first so that the 0 expected below proves the counter was written and not
    // merely left alone.
    asObjectCounterArray[kPlayerSlot] = 9;
    ASSERT_NE(fire_weapon(kPlayerSlot, 0), kNoSlot) << "type " << type;
    EXPECT_EQ(asObjectCounterArray[kPlayerSlot], 0) << "type " << type;
  }
}

TEST_F(Weapons, WithoutAFreeSlotNothingIsFiredOrPaid) {
  ClearShipSlots();
  PlaceObject(2, kUlvarn, 1, 0, 0, 0);
  // The ship must be placed before the slots are filled. Its gun on mount 2 then finds no object
  // slot, and the shot is given up before energy or the refire counter is touched: both keep their
  // values of 100 and -1.
  FillObjectSlots();
  EXPECT_EQ(fire_weapon(2, 2), kNoSlot);
  EXPECT_EQ(asShipWpnEnergyList[2], 100);
  EXPECT_EQ(asObjectCounterArray[2], -1);
  // A missile takes a ship slot instead of an object slot, so slots 1-9 have to be occupied too
  // before mount 5 can fail. Slot 2 is skipped because the shooter stands there.
  for (int16_t slot = kFirstShipSlot; slot <= kLastShipSlot; ++slot) {
    if (slot != 2) PlaceObject(slot, kUlvarn, 1, 0, 0, 5000);
  }
  EXPECT_EQ(fire_weapon(2, 5), kNoSlot) << "no ship slot for the missile";
  EXPECT_EQ(aShipWeaponsTable[2].cCount, 9) << "the mount stays";
}

TEST_F(Weapons, MissilesLeaveTheirMountWithGraceFramesAndALaunchPhase) {
  ClearShipSlots();
  PlaceObject(kPlayerSlot, kSkarel, 0, 0, 0, 0);
  // The target's distance is chosen for round numbers: 2600 units at the missile's speed of 130 is
  // a flight of exactly 20 frames.
  PlaceObject(1, kUlvarn, 1, 0, 0, 2600);
  aShipVelocity[1] = Units(10, 0, 0);
  acShipTargetTable[kPlayerSlot] = 1;
  const int16_t missile = fire_weapon(kPlayerSlot, 2);
  ASSERT_TRUE(IsShipSlot(missile));
  EXPECT_EQ(aeObjectClass[missile], kClassMissile);
  EXPECT_EQ(aeObjectTypeList[missile], kTypeDumbFire);
  EXPECT_EQ(aeShipSide[missile], kSideNone);
  EXPECT_EQ(acObjCollisionGraceTicks[missile], kLaunchGraceFrames);
  EXPECT_EQ(aeShipTacticArray[missile], 1);
  EXPECT_EQ(asObjectCounterArray[missile], 1) << "a dumb-fire's launch lasts one frame";
  EXPECT_EQ(acShipTargetTable[missile], 1);
  // Speeds are fixed-point with 256 to the unit, so this is 130 units a frame.
  EXPECT_EQ(anShipSpeed[missile], 130 * 256);
  EXPECT_EQ(aShipVelocity[missile].y, 10 * 256) << "kicked off along the shooter's up vector";
  EXPECT_EQ(aShipWeaponsTable[kPlayerSlot].cCount, 4) << "the mount is gone";
  EXPECT_EQ(asObjectCounterArray[kPlayerSlot], -1) << "a missile leaves the gun delay";
  // Aimed ahead of the target: 2600 / 130 = 20 frames of its 10 units a frame to the right,
  // from hardpoint 2 at (75, 45, -30).
  const int32_t lead = 75 + aShipFwdVec[missile].x * 2630 / aShipFwdVec[missile].z;
  // The missile starts 30 units behind the ship's centre and so has 2600 + 30 = 2630 units to
  // cover. The target will be at x = 10 * 20 = 200, which needs 125 units sideways from the
  // hardpoint's 75. A forward x of 12 in 256 gives 75 + 123 = 198; 13 would give 208 and miss the
  // margin of 5.
  EXPECT_NEAR(lead, 200, 5);

  // The counter is the length of the launch phase, in which each type differs. The friend-or-foe
  // missile starts with target 255, none, although its shooter has target 1.
  const struct {
    int32_t type;
    uint8_t target;
    int16_t counter;
  } cases[] = {{kTypeHeatSeeker, 1, 5}, {kTypeFriendOrFoe, 255, 15}, {kTypeImageRecognition, 1, 5}};
  for (const auto& c : cases) {
    // The player is placed anew for each type because the previous launch took a mount away.
    // Target and weapon type are set after that, so they apply to the new ship. The earlier
    // missiles stay in the world: the test's four launches fit into the eight ship slots left
    // beside the target.
    PlaceObject(kPlayerSlot, kSkarel, 0, 0, 0, 0);
    acShipTargetTable[kPlayerSlot] = 1;
    aShipWeaponsTable[kPlayerSlot].aMounts[2].eWeaponType = c.type;
    const int16_t m = fire_weapon(kPlayerSlot, 2);
    ASSERT_NE(m, kNoSlot);
    EXPECT_EQ(acShipTargetTable[m], c.target) << "type " << c.type;
    EXPECT_EQ(asObjectCounterArray[m], c.counter) << "type " << c.type;
  }
}

TEST_F(Weapons, AMineStaysWhereItWasDroppedAndIgnoresItsShipAWhile) {
  PlaceObject(4, kVokuun, 1, 100, 0, 0);
  aShipVelocity[4] = Units(0, 0, 30);
  const int16_t mount = find_weapon(4, kTypeMine);
  ASSERT_EQ(mount, 7);
  const int16_t mine = fire_weapon(4, mount);
  // A mine goes into an object slot, not into a ship slot as a missile does.
  ASSERT_GE(mine, kFirstObjectSlot);
  EXPECT_EQ(aeObjectClass[mine], kClassMine);
  EXPECT_EQ(acObjCollisionGraceTicks[mine], 20);
  EXPECT_EQ(asObjectCounterArray[mine], 20);
  // The ship moves at 30 units a frame, yet nothing of that is passed on, whereas a gun shot
  // inherits its ship's speed.
  EXPECT_EQ(aShipVelocity[mine].z, 0);
  EXPECT_EQ(aShipPositionsArray[mine].z, -60 * 256) << "hardpoint 32 is (0, 0, -60)";
  EXPECT_EQ(aShipWeaponsTable[4].cCount, 9);
  EXPECT_EQ(acObjOwnersTable[mine], 4);
  // drop_mine is told the weapon type and the counter by its caller, so it does not depend on what
  // mount 7 holds after the first mine left. The 45 differs from the 20 that fire_weapon gives and
  // shows that the argument is used.
  const int16_t later = drop_mine(4, mount, kTypeMine, 45);
  EXPECT_EQ(asObjectCounterArray[later], 45);
}

// A heat-seeker or image-recognition missile needs a completed lock; without it nothing fires
// and "Need Lock" shows only while the left VDU shows the weapons.
TEST_F(Weapons, SeekersNeedALock) {
  ClearShipSlots();
  PlaceObject(kPlayerSlot, kSkarel, 0, 0, 0, 0);
  ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  // State 0 marks a mount as selected to fire and 1 as standing down. The dumb-fire on mount 2 is
  // put aside so that fire_missile comes to the heat-seeker on mount 4, which needs the lock.
  loadout.aMounts[2].cState = 1;
  loadout.aMounts[4].cState = 0;
  const struct {
    int16_t mode;
    const char* message;
  } cases[] = {{kVduModeWeapons, "Need Lock"}, {kVduModeDamage, ""}};
  for (const auto& c : cases) {
    // The text is global and outlives a call. Without clearing it the second case would still see
    // the first one's "Need Lock".
    szComponentHitMessage[0] = '\0';
    set_mode(kLeftVdu, c.mode);
    // Any frames left in the countdown mean the lock is incomplete; it is complete at 0, as set
    // after the loop.
    nTargetLockCountdown = 3;
    EXPECT_EQ(fire_missile(kPlayerSlot), kNoSlot);
    EXPECT_EQ(std::string(szComponentHitMessage), c.message) << "VDU mode " << c.mode;
    EXPECT_EQ(loadout.cCount, 5);
  }
  nTargetLockCountdown = 0;
  const int16_t missile = fire_missile(kPlayerSlot);
  ASSERT_NE(missile, kNoSlot);
  EXPECT_EQ(aeObjectTypeList[missile], kTypeHeatSeeker);
  EXPECT_EQ(loadout.cCount, 4);
}

// All gun mounts in reach fire in one decision although the first shot sets the counter to 12.
TEST_F(Weapons, AnAiShipFiresEveryGunInReachAtOnce) {
  PlaceObject(1, kUlvarn, 1, 0, 0, 0);
  PlaceObject(2, kUlvarn, 0, 0, 0, 1500);
  // The mounts start standing down, so the zeros checked after the first call show that fire()
  // itself selected them.
  for (int mount = 0; mount < 4; ++mount) aShipWeaponsTable[1].aMounts[mount].cState = 1;
  fire(1, 2);
  int shots = 0;
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    shots += aeObjectClass[slot] == kClassGunShot && acObjOwnersTable[slot] == 1;
  }
  // Mounts 0-3 are the four guns of kUlvarn. Readiness has to be judged once before the first
  // shot: judged again for each mount, the delay set by the first would hold back the other three.
  EXPECT_EQ(shots, 4);
  for (int mount = 0; mount < 4; ++mount) EXPECT_EQ(aShipWeaponsTable[1].aMounts[mount].cState, 0);
  EXPECT_EQ(asObjectCounterArray[1], kAiRefireDelay);
  // The counter still holds 12 from the volley, so this call finds the ship not ready.
  fire(1, 2);
  for (int mount = 0; mount < 4; ++mount) {
    EXPECT_EQ(aShipWeaponsTable[1].aMounts[mount].cState, 1) << "not ready: every gun stands down";
  }
  // The counter is made ready again, so that the missing target is the one reason left for holding
  // fire.
  asObjectCounterArray[1] = -1;
  fire(1, 255);
  EXPECT_EQ(asObjectCounterArray[1], -1) << "no target, no turn";
}

TEST_F(Weapons, ACapitalShipsGunShootsStraightAtItsTarget) {
  PlaceObject(3, kMorrovant, 1, 0, 0, 0);
  PlaceObject(4, kUlvarn, 0, 1500, 0, 2000);  // well off the nose, inside the wide cone
  fire(3, 4);
  int16_t shot = kNoSlot;
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    if (aeObjectClass[slot] == kClassGunShot) shot = slot;
  }
  ASSERT_NE(shot, kNoSlot);
  EXPECT_EQ(aeObjectTypeList[shot], kTypeLaserCannon) << "a type 27 mount fires a laser shot";
  // The direction is measured from the shot, not from the ship's centre, because the gun sits off
  // centre at its hardpoint.
  FixedVector toTarget;
  SubtractFixedVectors(&aShipPositionsArray[4], &aShipPositionsArray[shot], &toTarget);
  // vector_angle grows as two directions come closer together, with 99 or more for almost parallel
  // ones. The target is about 37 degrees off the nose, a cosine near 0.8, so the nose stays below
  // 90 in the next check.
  EXPECT_GE(vector_angle(&aShipVelocity[shot], &toTarget), 99);
  EXPECT_LT(vector_angle(&aShipFwdVec[3], &toTarget), 90) << "not along the ship's nose";
}

TEST_F(Weapons, AFlakShellLivesFiveTo27Frames) {
  PlaceObject(3, kMorrovant, 1, 0, 0, 0);
  PlaceObject(4, kUlvarn, 0, 0, 0, 2000);
  // pop_flack has no parameter for the target; it is set in the ship's own entry beforehand.
  acShipTargetTable[3] = 4;
  const FixedVector mount = Units(0, 100, 350);
  int shells = 0;
  // The ranges cover both limits and the middle. At speed 150 a range of 600 gives 600 / 150 - 5,
  // which is below zero and is raised to 5. A range of 3000 gives 20 - 5 = 15 less a random 0 to
  // 8, so 7 to 15 frames. A range of 30000 gives about 200 and is cut to 27.
  for (int32_t range : {0, 600, 3000, 30000}) {
    for (int n = 0; n < 40; ++n) {
      // A shell leaves at least 7 in the ship's counter, so it is made ready again before each
      // try.
      asObjectCounterArray[3] = -1;
      const int16_t slot = pop_flack(3, range, &mount);
      ASSERT_NE(slot, kNoSlot);
      // Not every call yields a shell. Other results also take a slot but are not of the gun shot
      // class, so they are left out of the checks.
      if (aeObjectClass[slot] == kClassGunShot) {
        ++shells;
        EXPECT_GE(asObjectCounterArray[slot], 5) << "range " << range;
        EXPECT_LE(asObjectCounterArray[slot], 27) << "range " << range;
        EXPECT_NEAR(FixedToShortSaturating(Vector_magnitude(&aShipVelocity[slot])), 150, 1);
        EXPECT_GE(asObjectCounterArray[3], 7);
      }
      // The 160 tries of this loop would overrun the 51 object slots if their objects stayed.
      remove_object(slot);
    }
  }
  // The checks above run only when a shell appears; this one keeps the test from passing without
  // any.
  EXPECT_GT(shells, 20);

  // The shell flies at its type's speed; a record without one gives short-lived still shells
  // instead of dividing by zero.
  for (int16_t speed : {100, 0}) {
    SetObjectTypeField(kTypeFlakShell, kOtMaxSpeed, speed);
    int seen = 0;
    for (int n = 0; n < 40; ++n) {
      asObjectCounterArray[3] = -1;
      const int16_t slot = pop_flack(3, 3000, &mount);
      ASSERT_NE(slot, kNoSlot);
      if (aeObjectClass[slot] == kClassGunShot) {
        ++seen;
        EXPECT_NEAR(FixedToShortSaturating(Vector_magnitude(&aShipVelocity[slot])), speed, 1);
        if (speed == 100) {
          EXPECT_LE(asObjectCounterArray[slot], 3000 / 100 - 5) << "range / speed - 0..8 - 5";
          EXPECT_GE(asObjectCounterArray[slot], 3000 / 100 - 13);
        } else {
          // Without a speed there is no flight time to work out, so the shell gets the shortest
          // life, 5 frames.
          EXPECT_EQ(asObjectCounterArray[slot], 5);
        }
      }
      remove_object(slot);
    }
    EXPECT_GT(seen, 0) << "speed " << speed;
  }
}

// Mended: the shell carries its type's damage (it was created with none), so a direct hit with
// 10 frames of its life left takes 50 - 5 from the shield it strikes.
TEST_F(Weapons, AFlakShellCarriesItsTypesDamageToWhatItHits) {
  PlaceObject(3, kMorrovant, 1, 0, 0, 0);
  PlaceObject(4, kUlvarn, 0, 0, 0, 2000);
  acShipTargetTable[3] = 4;
  const FixedVector mount = Units(0, 100, 350);
  int16_t shell = kNoSlot;
  // Since a call may yield something else, up to 100 tries are made for one shell. Other objects
  // are removed so that the slots do not fill up.
  for (int n = 0; n < 100 && shell == kNoSlot; ++n) {
    asObjectCounterArray[3] = -1;
    const int16_t slot = pop_flack(3, 3000, &mount);
    ASSERT_NE(slot, kNoSlot);
    if (aeObjectClass[slot] == kClassGunShot) {
      shell = slot;
    } else {
      remove_object(slot);
    }
  }
  ASSERT_NE(shell, kNoSlot);
  EXPECT_EQ(asShipAccumulatedDmg[shell], 50) << "type 27's damage points";

  aShipPositionsArray[shell] = Units(0, 0, 1990);
  aShipVelocity[shell] = Units(0, 0, 150);  // along the target's nose: its rear shield
  // The life left weighs into the damage, so it is fixed at 10 and object_collision is called
  // directly, with no frame of housekeeping in between to count it down.
  asObjectCounterArray[shell] = 10;
  object_collision(shell);
  // The hit costs 50 - 10 / 2 = 45, which takes the rear shield from 75 to 30. The front shield
  // must keep its full 80.
  EXPECT_EQ(aasShipShield[4][1], 75 - (50 - 10 / 2));
  EXPECT_EQ(aasShipShield[4][0], 80);
}

// Held every frame the afterburner key restarts its sound once in six frames, also across the
// wrap of the frame counter, and a stale deadline from an earlier world does not mute it.
TEST_F(Weapons, TheAfterburnerSoundRestartsAtMostEverySixFrames) {
  PlaceObject(kPlayerSlot, kSkarel, 0, 0, 0, 0);
  std::vector<int> starts;
  for (int n = 0; n < 40; ++n) {
    // The 16-bit frame number passes its end during the loop: n = 17 gives 32767 and n = 18 gives
    // -32768.
    nCurrentSpaceFrameValue = static_cast<int16_t>(32750 + n);
    // Clearing the state makes every call begin a new burst. A running one would be left alone and
    // could not show when the sound restarts.
    aeSpecialManeuvers[kPlayerSlot] = kSpecialNone;
    const int16_t before = nAfterburnerSoundDeadline;
    your_afterburner();
    // The sound cannot be observed here, but a restart moves its deadline to six frames after the
    // current one, so a changed deadline counts as a start.
    if (nAfterburnerSoundDeadline != before) starts.push_back(n);
    EXPECT_EQ(asShipAfterburnerTimer[kPlayerSlot], 8);
  }
  ASSERT_FALSE(starts.empty());
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], 6);
  // A first start at n = 0 gives 7 starts, the last at 36. Six are accepted because an old
  // deadline may delay the first one by a few frames.
  EXPECT_GE(starts.size(), 6u);

  // A deadline set by the key lies at most 6 frames ahead. One 19990 frames ahead cannot belong to
  // this world and is replaced by 10 + 6 = 16.
  nAfterburnerSoundDeadline = 20000;
  nCurrentSpaceFrameValue = 10;
  aeSpecialManeuvers[kPlayerSlot] = kSpecialNone;
  your_afterburner();
  EXPECT_EQ(nAfterburnerSoundDeadline, 16) << "the stale deadline counted as passed";

  aeSpecialManeuvers[kPlayerSlot] = kSpecialAfterburner;
  asShipAfterburnerTimer[kPlayerSlot] = 3;
  your_afterburner();
  EXPECT_EQ(asShipAfterburnerTimer[kPlayerSlot], 3) << "a running burst is left alone";
  asShipAfterburnerTimer[kPlayerSlot] = 1;
  your_afterburner();
  EXPECT_EQ(asShipAfterburnerTimer[kPlayerSlot], 2) << "and only topped up to 2 near its end";
  anShipFuelsTable[kPlayerSlot] = 0;
  aeSpecialManeuvers[kPlayerSlot] = kSpecialNone;
  asShipAfterburnerTimer[kPlayerSlot] = 0;
  your_afterburner();
  EXPECT_EQ(asShipAfterburnerTimer[kPlayerSlot], 0) << "no fuel, no burst";
}

// A burst only below five times the top speed, and only when the special state takes it.
TEST_F(Weapons, TheAiAfterburnerAndBrake) {
  PlaceObject(3, kUlvarn, 1, 0, 0, 0);  // top speed 45
  aShipVelocity[3] = Units(0, 0, 5 * 45 - 1);
  fire_afterburner(3, 30);
  EXPECT_EQ(aeSpecialManeuvers[3], kSpecialAfterburner);
  EXPECT_EQ(asShipAfterburnerTimer[3], 30);
  aeSpecialManeuvers[3] = kSpecialNone;
  asShipAfterburnerTimer[3] = 0;
  // The limit itself no longer allows a burst: 224 did above, 225 does not.
  aShipVelocity[3] = Units(0, 0, 5 * 45);
  fire_afterburner(3, 30);
  EXPECT_EQ(aeSpecialManeuvers[3], kSpecialNone) << "already fast enough";
  aShipVelocity[3] = Units(0, 0, 10);
  aeSpecialManeuvers[3] = kSpecialOutOfControl;
  fire_afterburner(3, 30);
  EXPECT_EQ(asShipAfterburnerTimer[3], 0) << "out of control, the burst does not take";
  aeSpecialManeuvers[3] = kSpecialNone;
  fire_super_brake(3);
  EXPECT_EQ(aeSpecialManeuvers[3], kSpecialBrake);
  // The brake runs on the afterburner's timer, so the two cannot be timed independently.
  EXPECT_EQ(asShipAfterburnerTimer[3], 10);
}

TEST_F(Weapons, TheThrottleStaysWithinZeroAndTopSpeed) {
  PlaceObject(kPlayerSlot, kSkarel, 0, 0, 0, 0);
  const int32_t top = asShipMaximumSpeedArray[kPlayerSlot] * 256;
  // The order matters: -200 must bring the speed to exactly 0 with nothing owed below it, so that
  // the final step of 7 gives 7 units a frame.
  for (int32_t step : {-5, 3, 100, -1, -200, 7}) {
    accelerate(step);
    EXPECT_GE(anShipSpeed[kPlayerSlot], 0) << "step " << step;
    EXPECT_LE(anShipSpeed[kPlayerSlot], top) << "step " << step;
  }
  EXPECT_EQ(anShipSpeed[kPlayerSlot], 7 * 256);
}

// Mended: a recharge figure of 0 in the type records counts as every frame instead of
// dividing by zero.
TEST_F(Weapons, ShieldsRechargeOnTheirTypesPeriod) {
  PlaceObject(1, kUlvarn, 1, 0, 0, 0);  // recharge 3
  const struct {
    int16_t recharge;
    int gains;  // over frames 1-30
  } cases[] = {{3, 10}, {5, 6}, {0, 30}, {-4, 7}};
  for (const auto& c : cases) {
    SetObjectTypeField(kUlvarn, kOtRecharge, c.recharge);
    aasShipShield[1][0] = 0;
    aasShipShield[1][1] = 90;  // above its maximum of 75: back to it at once
    for (int16_t frame = 1; frame <= 30; ++frame) {
      // replenish_shields keeps no count of its own; it reads the global frame number, which the
      // test therefore has to advance.
      nCurrentSpaceFrameValue = frame;
      replenish_shields(1);
    }
    EXPECT_EQ(aasShipShield[1][0], c.gains) << "recharge " << c.recharge;
    EXPECT_EQ(aasShipShield[1][1], 75);
  }
  ResetObjectTypes();

  PlaceObject(kPlayerSlot, kSkarel, 0, 0, 0, 0);  // recharge 5
  // Damage to the power plant adds a second condition to the type's period. Only frames 10, 20 and
  // 30 are divisible by both 2 and 5.
  acPlayerComponentDamageList[kComponentPowerPlant] = 1;
  aasShipShield[kPlayerSlot][0] = 0;
  for (int16_t frame = 1; frame <= 30; ++frame) {
    nCurrentSpaceFrameValue = frame;
    replenish_shields(kPlayerSlot);
  }
  EXPECT_EQ(aasShipShield[kPlayerSlot][0], 3) << "frames divisible by 2 and by 5";
}

TEST_F(Weapons, TheGunEnergyBankRefills) {
  PlaceObject(1, kUlvarn, 1, 0, 0, 0);
  asShipWpnEnergyList[1] = 95;
  replenish_weapon_energy_bank(1);
  EXPECT_EQ(asShipWpnEnergyList[1], 97) << "2 with both shields full";
  aasShipShield[1][0] = 10;
  replenish_weapon_energy_bank(1);
  EXPECT_EQ(asShipWpnEnergyList[1], 98) << "1 while a shield is down";
  // From 99 the full rate of 2 would reach 101. The front shield is put back to its full 80 first,
  // as otherwise the rate would be 1 and the limit would not be tested.
  asShipWpnEnergyList[1] = 99;
  aasShipShield[1][0] = 80;
  replenish_weapon_energy_bank(1);
  EXPECT_EQ(asShipWpnEnergyList[1], 100) << "never above 100";

  PlaceObject(kPlayerSlot, kSkarel, 0, 0, 0, 0);
  acPlayerComponentDamageList[kComponentPowerPlant] = 5;
  asShipWpnEnergyList[kPlayerSlot] = 50;
  for (int n = 0; n < 20; ++n) replenish_weapon_energy_bank(kPlayerSlot);
  EXPECT_EQ(asShipWpnEnergyList[kPlayerSlot], 50) << "a wrecked power plant gives nothing";
  acPlayerComponentDamageList[kComponentPowerPlant] = 2;
  aasShipShield[kPlayerSlot][0] = 0;
  for (int n = 0; n < 40; ++n) replenish_weapon_energy_bank(kPlayerSlot);
  // On average 40 calls give 40 * 3 / 5 = 24 points, so about 74. The wide bounds leave room for
  // chance, as the frame number stands still in this loop.
  EXPECT_GT(asShipWpnEnergyList[kPlayerSlot], 60);
  EXPECT_LT(asShipWpnEnergyList[kPlayerSlot], 90) << "three frames in five, one point each";
}

// An exhaust table in a block of known size: an int16 offset per view frame, then records of
// six int16 ended by -1.
class ExhaustTable {
 public:
  explicit ExhaustTable(const std::vector<int16_t>& words) {
    size_ = static_cast<uint32_t>(words.size() * 2);
    // The block comes from the guarded allocator because the code under test has to find out where
    // the table ends. It accepts no table whose size it cannot learn, as the last check of the
    // file shows.
    block_ = static_cast<uint8_t*>(AllocateGuardedMemory(size_));
    for (size_t i = 0; i < words.size(); ++i) {
      // The words are stored low byte first, as in the game's data, and negative offsets and the
      // closing -1 keep their two's complement bits.
      block_[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
      block_[2 * i + 1] = static_cast<uint8_t>((words[i] >> 8) & 0xFF);
    }
  }
  ~ExhaustTable() { FreeGuardedAllocation(block_); }
  // The pointer is borrowed: the block is freed with this object, so a type record must not be
  // read through it afterwards. The int32_t is just the type the record's setter takes; the
  // contents are 16-bit words.
  const int32_t* Table() const { return reinterpret_cast<const int32_t*>(block_); }

 private:
  uint8_t* block_ = nullptr;
  uint32_t size_ = 0;
};

// Slots are returned in ascending order, so index 0 is the flame in the lowest slot, which the
// tests match with the first record of the list.
int16_t Flames(std::vector<int16_t>* slots) {
  slots->clear();
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    if (aeObjectClass[slot] == kClassExhaust) slots->push_back(slot);
  }
  return static_cast<int16_t>(slots->size());
}

// Flames are placed from a ship's position, scale, angle and view frame on the screen. No picture
// is drawn in these tests, so SetUp writes those values by hand. Scale 512 is twice the natural
// size, as 256 stands for one.
class ExhaustFlames : public Weapons {
 protected:
  void SetUp() override {
    Weapons::SetUp();
    PlaceObject(2, kUlvarn, 1, 0, 0, 1000);
    anShipSpeed[2] = 20 * 256;
    abShipExhaustHeatList[2] = 2;
    asObjectScreenXList[2] = 30;
    asObjectScreenYArray[2] = -10;
    asObjScreenScalesArray[2] = 512;
    asObjScreenAngles[2] = 90;
    asObjDistancesTable[2] = 1000;
    asObjectViewFrames[2] = 1;
  }
};

TEST_F(ExhaustFlames, EachRecordOfTheViewFramesListMakesAFlameFixedToTheShip) {
  // Frames 0 and 1 share the list at byte 6; frame 2 has none.
  const ExhaustTable table({6, 6, -1, 0, 200, 5, 10, 4, 2, 1, 180, 5, 350, -4, 2, -1});
  // Three offsets take 6 bytes, so byte offset 6 is the first word after them. Each record holds
  // the kind, scale, added distance, angle and the x and y offset: the first is kind 0, scale 200,
  // distance 5, angle 10, offset (4, 2).
  SetObjectTypeAnimTable(kUlvarn, table.Table());
  place_exhaust_on_ships();
  std::vector<int16_t> flames;
  ASSERT_EQ(Flames(&flames), 2);
  const int16_t first = flames[0];
  EXPECT_EQ(aeObjectTypeList[first], kTypeExhaustFlame);
  EXPECT_EQ(acObjOwnersTable[first], 2);
  // The scale varies at random by up to 32 below the record's 200.
  EXPECT_LE(awObjectScales[first], 200);
  EXPECT_GE(awObjectScales[first], 200 - 32);
  EXPECT_EQ(asObjScreenAngles[first], 100) << "its angle plus the ship's";
  EXPECT_EQ(asObjScreenAngles[flames[1]], 80) << "350 + 90 brought into 0..359";
  EXPECT_GE(asObjectViewFrames[first], 12) << "kind 0 cruising: frames 12-13";
  EXPECT_LE(asObjectViewFrames[first], 13);
  EXPECT_GE(asObjectViewFrames[flames[1]], 14) << "kind 1 cruising: frames 14-15";

  // Placing a flame creates it with its scale and angle; its place on the screen is worked out in
  // this separate pass from the owner's values.
  reposition_fixed_child_objects();
  // Offset (4, 2) at twice the size, turned by 90 degrees: (-4, 8) from the ship.
  EXPECT_EQ(asObjectScreenXList[first], 30 - 4);
  EXPECT_EQ(asObjectScreenYArray[first], -10 + 8);
  EXPECT_EQ(asObjDistancesTable[first], 1000 + 5);
  EXPECT_EQ(asObjScreenScalesArray[first], awObjectScales[first] * 2);

  house_keep_objects();
  EXPECT_EQ(Flames(&flames), 0) << "flames live for one frame";
  asObjectViewFrames[2] = 2;
  place_exhaust_on_ships();
  EXPECT_EQ(Flames(&flames), 0) << "no list for this view frame";
  // The view frame goes back to one that has a list, so that coasting alone explains the missing
  // flames.
  asObjectViewFrames[2] = 1;
  aeSpecialManeuvers[2] = kSpecialCoasting;
  place_exhaust_on_ships();
  EXPECT_EQ(Flames(&flames), 0) << "coasting, the engines are off";
  // The type record outlives this test's table, so its pointer is cleared before the block is
  // freed.
  SetObjectTypeAnimTable(kUlvarn, nullptr);
}

// Mended: the offsets come from the file and are checked against the section: a view frame
// past the offset table, an offset past the end, and a list that runs off the end of the
// section stop there instead of reading beyond it.
TEST_F(ExhaustFlames, OffsetsAreCheckedAgainstTheSection) {
  // Offset 2 points to the second word, just after a one-entry offset table. In the first case
  // nine words follow: one whole record of six, which makes a flame, and three of a second, which
  // do not. Frame 30 would read its offset at byte 60 of a 4-byte block.
  const struct {
    const char* name;
    std::vector<int16_t> words;
    int16_t frame;
    int flames;
  } cases[] = {
      {"list runs off the end", {2, 0, 200, 5, 10, 4, 2, 1, 180, 5}, 0, 1},
      {"record cut short", {2, 0, 200, 5, 10, 4}, 0, 0},
      {"offset past the end", {400, -1}, 0, 0},
      {"negative offset", {-8, -1}, 0, 0},
      {"frame past the table", {4, 4}, 30, 0},
      {"terminated", {2, 0, 200, 5, 10, 4, 2, -1}, 0, 1},
  };
  for (const auto& c : cases) {
    const ExhaustTable table(c.words);
    SetObjectTypeAnimTable(kUlvarn, table.Table());
    asObjectViewFrames[2] = c.frame;
    place_exhaust_on_ships();
    std::vector<int16_t> flames;
    EXPECT_EQ(Flames(&flames), c.flames) << c.name;
    // No housekeeping runs in this loop, so the flames are removed by hand; left over, they would
    // be counted in the next case.
    for (int16_t slot : flames) remove_object(slot);
  }
  // This array is static and not from AllocateGuardedMemory, so its length cannot be looked up. It
  // is long enough to hold a full record, so an empty result comes from the refusal and not from a
  // lack of data.
  static const int32_t unknownSize[4] = {0x00020002, 0x00C80000, 0x000A0005, 0x00020004};
  SetObjectTypeAnimTable(kUlvarn, unknownSize);
  asObjectViewFrames[2] = 0;
  place_exhaust_on_ships();
  std::vector<int16_t> flames;
  EXPECT_EQ(Flames(&flames), 0) << "a table whose size is unknown is not walked";
  SetObjectTypeAnimTable(kUlvarn, nullptr);
}

}  // namespace
