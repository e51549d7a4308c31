// Tests of the world update: collisions of every kind, the animation interpreter, the
// house-keeping of lifetimes, jumps out and in, and landing.
#include <gtest/gtest.h>

#include <cstdint>

#include "fixtures/flight_world.h"
#include "fixtures/vector_match.h"
#include "game/ai/autopilot.h"
#include "game/flight/animation_tables.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/flight/world_update.h"
#include "port/program_entry.h"

namespace {

using zv_fixtures::PlaceObject;
using zv_fixtures::SameVector;
using zv_fixtures::Units;

constexpr int32_t kFighter = 1;   // "Ulvarn", radius 120, mass 135
constexpr int32_t kCarrier = 8;   // "Ardent Gale", radius 700
constexpr int32_t kLaser = 24;    // damage 25 (offset 24 of the record), lifetime 30
constexpr int32_t kMissile = 29;
constexpr int32_t kMine = 33;
constexpr int32_t kAsteroid = 34;

// The tests write straight into global tables indexed by object slot, then call one update routine
// and read the same tables back. The state outlives a test, so the reset must run before each one.
class WorldUpdate : public ::testing::Test {
 protected:
  void SetUp() override { zv_fixtures::ResetFlightKernel(); }

  // A laser shot of owner at the position (whole units), flying along +z.
  static int16_t Shot(int16_t owner, int32_t x, int32_t y, int32_t z) {
    const int16_t shot = new_object(kLaser, owner);
    aShipPositionsArray[shot] = Units(x, y, z);
    aShipVelocity[shot] = Units(0, 0, 20);
    // Damage and remaining frames are set here explicitly because the tests below calculate with
    // them, and some overwrite them again.
    asShipAccumulatedDmg[shot] = 25;
    asObjectCounterArray[shot] = 30;
    return shot;
  }
};

TEST_F(WorldUpdate, AShotNeverHitsItsOwner) {
  PlaceObject(1, kFighter, 1, 0, 0, 0);
  // The shot lies 10 units from the ship's centre, well inside its radius of 120, so ownership is
  // what keeps it from hitting.
  const int16_t shot = Shot(1, 0, 0, 10);
  object_collision(shot);
  EXPECT_EQ(aeObjectClass[shot], kClassGunShot) << "it flies on through its owner";
  EXPECT_EQ(asShipAccumulatedDmg[1], 0);
}

// A laser shot (damage 25, lifetime 30) that hits with 29 frames left carries 25 - 14 = 11,
// and the blow comes from the shot's direction (the rear shield of a ship flying away from it
// takes it); the shot becomes a spark of twice its scale.
TEST_F(WorldUpdate, AShotHitsAShipWithTheDamageItCarriesAndBecomesASpark) {
  PlaceObject(2, kFighter, 1, 0, 0, 0);
  // A sideways drift, which the shot does not have, lets the last check of this hit tell the
  // ship's velocity from the shot's own.
  aShipVelocity[2] = Units(3, 0, 0);
  const int16_t shot = Shot(5, 0, 0, 10);
  asObjectCounterArray[shot] = 29;
  const uint16_t scale = awObjectScales[shot];
  object_collision(shot);
  // Shield entry 1 is the rear and 0 the front. The shot flies along +z into a ship that faces the
  // same way, so the rear takes the 11.
  EXPECT_EQ(aasShipShield[2][1], 75 - 11);
  EXPECT_EQ(aasShipShield[2][0], 80) << "the front shield is not touched";
  // The attacker noted is the shot's owner, slot 5, not the slot of the shot.
  EXPECT_EQ(acPreviousAttackers[2], 5);
  EXPECT_EQ(acShipAiCooldowns[2], 4);
  EXPECT_EQ(aeObjectTypeList[shot], kTypeLaserSpark);
  EXPECT_EQ(awObjectScales[shot], static_cast<uint16_t>(scale * 2));
  EXPECT_EQ(acObjOwnersTable[shot], 5);
  EXPECT_EQ(aShipVelocity[shot].x, aShipVelocity[2].x) << "the spark moves with the ship";

  PlaceObject(3, kFighter, 1, 0, 0, 5000);
  const int16_t last = Shot(5, 0, 0, 5010);
  // With no frames left nothing is deducted: 25 - 0 / 2 = 25. The second ship stands 5000 units
  // away so that the first plays no part.
  asObjectCounterArray[last] = 0;
  object_collision(last);
  EXPECT_EQ(aasShipShield[3][1], 75 - 25) << "a shot in its last frame carries it all";
}

// Mended: a shot that has lost more than it carries (5 - 29 / 2 = -9) no longer raises the
// shield it touches by its negative damage, nor flashes, lights or pushes the player.
TEST_F(WorldUpdate, AShotWithNoDamageLeftIsNoHit) {
  PlaceObject(kPlayerSlot, kFighter, 0, 0, 0, 0);
  nCameraViewMode = 0;
  // Clearing the lights first means that any red found afterwards must have come from this hit.
  for (PaletteRgbWords& entry : aPaletteFadeEntries) entry = PaletteRgbWords{0, 0, 0};
  asDamageFlashColour[0] = 0;
  const int16_t shot = Shot(7, 0, 0, 10);
  // This view position is straight ahead, which is the side served by light 1, the entry checked
  // below.
  aObjectViewPositionsList[shot] = FixedVector{0, 0, 2560};
  asShipAccumulatedDmg[shot] = 5;
  asObjectCounterArray[shot] = 29;
  object_collision(shot);
  EXPECT_EQ(aasShipShield[kPlayerSlot][0], 80);
  EXPECT_EQ(aasShipShield[kPlayerSlot][1], 75);
  EXPECT_EQ(asDamageFlashColour[0], 0) << "no red flash";
  EXPECT_EQ(aPaletteFadeEntries[1].red, 0) << "no shield light";
  EXPECT_TRUE(SameVector(aShipVelocity[kPlayerSlot], FixedVector{0, 0, 0})) << "no push";
  EXPECT_EQ(acPreviousAttackers[kPlayerSlot], 255);
  EXPECT_EQ(aeObjectTypeList[shot], kTypeLaserSpark) << "it still ends on the hull";

  // One that carries exactly nothing is no hit either.
  const int16_t spent = Shot(7, 0, 0, 10);
  // 14 - 28 / 2 = 0 marks the boundary: damage must be above zero to count as a hit.
  asShipAccumulatedDmg[spent] = 14;
  asObjectCounterArray[spent] = 28;
  aObjectViewPositionsList[spent] = FixedVector{0, 0, 2560};
  object_collision(spent);
  EXPECT_EQ(aasShipShield[kPlayerSlot][0], 80);
  EXPECT_EQ(aPaletteFadeEntries[1].red, 0);
}

TEST_F(WorldUpdate, PlayerHitsLightTheShieldLightOfTheirSide) {
  PlaceObject(kPlayerSlot, kFighter, 0, 0, 0, 0);
  struct Case {
    FixedVector view;  // the shot as the eye sees it
    int light;         // 0 behind, 1 ahead, 2 above, 3 left, 4 below, 5 right
  };
  // The light follows the axis on which the shot lies furthest out: at 2560, 0, 100 the x offset
  // outweighs the depth. The world position is the same in each case, so the view position alone
  // decides.
  const Case cases[] = {
      {{0, 0, 2560}, 1}, {{0, 0, -2560}, 0}, {{2560, 0, 100}, 5},
      {{-2560, 0, 100}, 3}, {{0, 2560, 100}, 2}, {{0, -2560, 100}, 4},
  };
  for (const Case& c : cases) {
    for (PaletteRgbWords& entry : aPaletteFadeEntries) entry = PaletteRgbWords{0, 0, 0};
    const int16_t shot = Shot(7, 0, 0, 10);
    aObjectViewPositionsList[shot] = c.view;
    object_collision(shot);
    EXPECT_EQ(aPaletteFadeEntries[c.light].red, kShieldHitRed) << "light " << c.light;
    // What is left of the shot is removed so that it cannot fill a slot or take part in the next
    // case.
    remove_object(shot);
  }
}

TEST_F(WorldUpdate, MissilesWaitOutTheirGraceFramesAndMinesSpareTheirOwner) {
  PlaceObject(1, kFighter, 0, 0, 0, 0);
  PlaceObject(2, kMissile, 0, 0, 0, 20);
  acObjOwnersTable[2] = 1;
  // The missile starts 20 units from its owner, already in contact, so without grace frames it
  // would explode at launch.
  acObjCollisionGraceTicks[2] = 3;
  object_collision(2);
  EXPECT_EQ(aeObjectClass[2], kClassMissile) << "grace frames keep it off its owner";
  acObjCollisionGraceTicks[2] = 0;
  object_collision(2);
  EXPECT_EQ(aeObjectClass[2], kClassExplosion) << "then it explodes on it";

  const int16_t mine = new_object(kMine, 1);
  aShipPositionsArray[mine] = Units(0, 0, 10);
  object_collision(mine);
  EXPECT_EQ(aeObjectClass[mine], kClassMine) << "a mine never explodes on its owner";
  // With a foreign owner the mine loses its first protection, so the single grace frame set next
  // is what holds it back.
  acObjOwnersTable[mine] = 9;
  acObjCollisionGraceTicks[mine] = 1;
  object_collision(mine);
  EXPECT_EQ(aeObjectClass[mine], kClassMine) << "nor during its grace frames";
}

// Two ships in contact are handled once; the exchange repeats only after a frame in which the
// first touched nothing.
TEST_F(WorldUpdate, APairOfShipsIsHandledOnceUntilApart) {
  // Two fighters touch at half their summed radii, 120 units.
  PlaceObject(1, kFighter, 0, 0, 0, 0);
  PlaceObject(2, kFighter, 1, 0, 0, 100);
  // Moving the first ship gives the exchange a velocity to change, which the later comparison
  // relies on.
  aShipVelocity[1] = Units(0, 0, 2);
  object_collision(1);
  EXPECT_EQ(acLastCollisionObjects[1], 2);
  EXPECT_EQ(acLastCollisionObjects[2], 1);
  // The first ship is still at the origin, so 120 + 120 = 240 units is the second ship's whole
  // distance. Contact begins at 120 but separation goes to 240, which leaves the pair clearly
  // apart.
  EXPECT_EQ(aShipPositionsArray[2].z, 240 * 256) << "pushed apart to touch at both radii";
  const FixedVector after = aShipVelocity[1];

  // The second ship is put back in contact by hand. The partner is still recorded, so neither
  // velocity nor position may change this time.
  aShipPositionsArray[2] = Units(0, 0, 100);
  object_collision(1);
  EXPECT_TRUE(equ_vector(&aShipVelocity[1], &after)) << "handled once";
  EXPECT_EQ(aShipPositionsArray[2].z, 100 * 256);

  aShipPositionsArray[2] = Units(0, 0, 5000);
  object_collision(1);
  EXPECT_EQ(acLastCollisionObjects[1], 255) << "touching nothing forgets the partner";
  aShipPositionsArray[2] = Units(0, 0, 100);
  object_collision(1);
  EXPECT_EQ(aShipPositionsArray[2].z, 240 * 256) << "and the exchange comes again";
}

TEST_F(WorldUpdate, ThePlayerBouncesOffACapitalShip) {
  PlaceObject(kPlayerSlot, kFighter, 0, 0, 0, 0);
  // At 700 units the ships are beyond half their summed radii, (120 + 700) / 2 = 410, so contact
  // with a capital ship is not judged by the rule for two fighters.
  PlaceObject(3, kCarrier, 0, 0, 0, 700);
  aShipVelocity[kPlayerSlot] = Units(0, 0, 4);
  aShipVelocity[3] = Units(1, 0, 0);
  // The set speed is kept apart from the velocity vector. Both must change on the bounce, or the
  // ship would thrust back toward its old speed.
  anShipSpeed[kPlayerSlot] = 4 * 256;
  object_collision(kPlayerSlot);
  EXPECT_EQ(anShipSpeed[kPlayerSlot], 0);
  EXPECT_TRUE(equ_vector(&aShipVelocity[kPlayerSlot], &aShipVelocity[3]))
      << "the player takes the capital ship's velocity";
}

// Mended: two massless objects exchange nothing instead of dividing by their mass sum.
TEST_F(WorldUpdate, MasslessShipsCollideWithoutDividingByZero) {
  PlaceObject(1, kFighter, 0, 0, 0, 0);
  PlaceObject(2, kFighter, 1, 0, 0, 100);
  awObjMassArray[1] = 0;
  awObjMassArray[2] = 0;
  aShipVelocity[1] = Units(0, 0, 3);
  object_collision(1);
  // The recorded partner proves that the collision was handled and not skipped, so the mass sum of
  // zero was really met.
  EXPECT_EQ(acLastCollisionObjects[1], 2);
}

TEST_F(WorldUpdate, WithoutCollisionResponseEverythingPassesThroughThePlayer) {
  bPlayerCollisionResponse = 0;
  PlaceObject(kPlayerSlot, kFighter, 0, 0, 0, 0);
  PlaceObject(4, kFighter, 1, 0, 0, 100);
  // The shot belongs to the fighter in slot 4, which is also within reach, so that ship cannot be
  // what stops it.
  const int16_t shot = Shot(4, 0, 0, 10);
  const int16_t asteroid = new_object(kAsteroid, 255);
  aShipPositionsArray[asteroid] = Units(30, 0, 0);
  object_collision(kPlayerSlot);
  object_collision(shot);
  EXPECT_EQ(aeObjectClass[shot], kClassGunShot);
  // The fighter is 100 units away, inside the contact distance of 120, yet no partner is recorded;
  // 255 stands for none.
  EXPECT_EQ(acLastCollisionObjects[kPlayerSlot], 255);
  EXPECT_EQ(aeObjectClass[asteroid], kClassAsteroid);
}

TEST_F(WorldUpdate, AsteroidsThatMeetBreakOrVanishOffScreen) {
  const int16_t a = new_object(kAsteroid, 255);
  const int16_t b = new_object(kAsteroid, 255);
  aShipPositionsArray[b] = Units(50, 0, 0);
  // The screen column decides how the asteroid ends: with a real column it breaks up visibly, with
  // kOffScreen its slot is freed at once.
  asObjectScreenXList[a] = 10;
  object_collision(a);
  EXPECT_EQ(aeObjectClass[a], kClassExplosion) << "two asteroids that meet always break";
  const int16_t c = new_object(kAsteroid, 255);
  aShipPositionsArray[c] = Units(50, 0, 0);
  asObjectScreenXList[c] = kOffScreen;
  object_collision(c);
  EXPECT_EQ(aeObjectClass[c], kClassFree) << "off screen it is simply removed";
}

// Landing needs a range of 699 or less: the player's facing range to the carrier (less twice the
// player's radius and once the carrier's, as facing ranges are measured).
TEST_F(WorldUpdate, LandingAt699AndNotAt700) {
  PlaceObject(kPlayerSlot, kFighter, 0, 0, 0, 0);
  PlaceObject(3, kCarrier, 0, 0, 0, 0);
  bLandingAuthorized = 1;
  struct Case {
    int32_t range;
    int32_t result;
  };
  for (const Case& c : {Case{700, kFlightRunning}, Case{699, kFlightLanded}}) {
    nArcadeState = kFlightRunning;
    // The distance between centres is built back from the wanted range: 240 + 700 + 699 = 1639
    // units lands, 1640 does not.
    aShipPositionsArray[3] = Units(0, 0, 2 * 120 + 700 + c.range);
    house_keep_objects();
    EXPECT_EQ(nArcadeState, c.result) << "range " << c.range;
  }
  EXPECT_EQ(nPlayerCollisionObject, 3);
  nArcadeState = kFlightRunning;
  bLandingAuthorized = 0;
  house_keep_objects();
  EXPECT_EQ(nArcadeState, kFlightRunning) << "not without clearance";
  bLandingAuthorized = 1;
  // The range of 600 would be near enough and clearance is given again, so the heading alone
  // prevents the landing.
  aShipPositionsArray[3] = Units(0, 0, -(2 * 120 + 700 + 600));
  house_keep_objects();
  EXPECT_EQ(nArcadeState, kFlightRunning) << "nor flying away from the carrier";
}

TEST_F(WorldUpdate, AJumpOutHalvesTheScaleFiveTimesAndMarksTheShipGone) {
  PlaceObject(2, kFighter, 1, 0, 0, 0);
  // This links the ship's slot to mission record 6. The link is how the end of the jump finds the
  // record to mark.
  nShipMissionIndices[2] = 6;
  const uint16_t scale = awObjectScales[2];
  warp(2);
  EXPECT_EQ(aeObjectTypeList[10], kTypeJumpFlash);
  EXPECT_EQ(aeShipManeuversTable[2], 1);
  // The six counts cover five passes that halve the scale and a sixth that frees the slot and
  // marks the mission record.
  EXPECT_EQ(asObjectCounterArray[2], 6);
  for (int pass = 1; pass <= 5; ++pass) {
    house_keep_objects();
    EXPECT_EQ(awObjectScales[2], scale >> pass) << "pass " << pass;
  }
  house_keep_objects();
  EXPECT_EQ(aeObjectClass[2], kClassFree);
  EXPECT_EQ(GetMissionShipField(&aMissionShips[6], kMsStatus), kMissionShipGone);
}

// Mended: without a free slot for the flash the ship still jumps (and is marked gone), and an
// arriving ship arrives, instead of turning into the flash.
TEST_F(WorldUpdate, JumpsWithoutASlotForTheFlashKeepTheShip) {
  // Occupying the whole range of object slots leaves the flash nowhere to go, which is the
  // condition under test.
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    aeObjectClass[slot] = kClassDebris;
    asObjectCounterArray[slot] = -1;
  }
  PlaceObject(2, kFighter, 1, 0, 0, 0);
  nShipMissionIndices[2] = 6;
  warp(2);
  EXPECT_EQ(aeObjectTypeList[2], kFighter);
  EXPECT_EQ(aeShipManeuversTable[2], 1);
  for (int pass = 0; pass < 6; ++pass) {
    // The slots are filled again before each pass, so whatever the previous pass did to the debris
    // cannot make room.
    for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
      aeObjectClass[slot] = kClassDebris;
      asObjectCounterArray[slot] = -1;
    }
    house_keep_objects();
  }
  EXPECT_EQ(GetMissionShipField(&aMissionShips[6], kMsStatus), kMissionShipGone);

  PlaceObject(3, kFighter, 0, 0, 0, 0);
  aeShipSide[3] = kSidePlayer;
  unwarp(3);
  EXPECT_EQ(aeObjectClass[3], kClassFighter);
  EXPECT_EQ(aeObjectTypeList[3], kFighter);
  // A manoeuvre of -1 means that none is running: the arrival is complete even though it began
  // with every object slot taken.
  EXPECT_EQ(aeShipManeuversTable[3], -1);
}

TEST_F(WorldUpdate, AnArrivalFlashIsOwnedByTheShipAndItFliesOnAtTopSpeed) {
  PlaceObject(4, kFighter, 0, 0, 0, 0);
  arrive_from_warp(4);
  EXPECT_EQ(aeObjectTypeList[10], kTypeJumpFlash);
  EXPECT_EQ(acObjOwnersTable[10], 4);
  // Top speeds are stored in whole units and current speeds in fixed point, hence the factor of
  // 256. The ship faces +z, so the full speed appears in that component.
  EXPECT_EQ(anShipSpeed[4], asShipMaximumSpeedArray[4] * 256);
  EXPECT_EQ(aShipVelocity[4].z, anShipSpeed[4]);
  EXPECT_EQ(aeShipMissionType[4], 10) << "an own-side ship returns home";
}

// The jump flash starts at its type's scale of 1024, grows through ten steps and shrinks
// through nine before it ends.
TEST_F(WorldUpdate, TheJumpFlashAnimation) {
  const int16_t flash = new_object(kTypeJumpFlash, 255);
  EXPECT_EQ(awObjectScales[flash], 1024);
  int grows = 0;
  int shrinks = 0;
  uint16_t previous = awObjectScales[flash];
  // The limit of 100 ticks keeps an animation that fails to end from hanging the test.
  for (int tick = 0; tick < 100 && aeObjectClass[flash] == kClassExplosion; ++tick) {
    animate_shape(flash);
    // Once the flash has ended its slot is free, and the scale left there must not be counted as a
    // step.
    if (aeObjectClass[flash] != kClassExplosion) break;
    if (awObjectScales[flash] > previous) ++grows;
    if (awObjectScales[flash] < previous) ++shrinks;
    previous = awObjectScales[flash];
  }
  EXPECT_EQ(aeObjectClass[flash], kClassFree);
  EXPECT_EQ(grows, 10);
  EXPECT_EQ(shrinks, 9);
}

TEST_F(WorldUpdate, AnimationCodesSetFramesMirrorsAndJumps) {
  const int16_t mine = new_object(kMine, 255);
  std::vector<int16_t> frames;
  std::vector<int16_t> flips;
  for (int tick = 0; tick < 12; ++tick) {
    // The frame is noted before the step, so entry 0 is the one the object was created with.
    frames.push_back(asObjectViewFrames[mine]);
    flips.push_back(asObjectFlipArray[mine]);
    // A delay of 1 lets the next call move on at once; otherwise a frame would be held for its
    // full time and appear repeatedly in the list.
    asObjectAnimationDelay[mine] = 1;
    animate_shape(mine);
  }
  // The cycle is four steps long, 0, 1, 2, 1, and twelve ticks cover it three times, which also
  // proves the jump back to the start.
  EXPECT_EQ(frames, (std::vector<int16_t>{0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1}));
  EXPECT_EQ(flips[3], 16) << "frame 1 mirrored left-right";
  EXPECT_EQ(flips[4], 0);
}

TEST_F(WorldUpdate, HouseKeepingOfLifetimes) {
  const int16_t debris = new_object(47, 255);
  // Debris with a count of 1 survives the pass that brings it to 0 and goes on the next one.
  asObjectCounterArray[debris] = 1;
  house_keep_objects();
  EXPECT_EQ(aeObjectClass[debris], kClassDebris);
  house_keep_objects();
  EXPECT_EQ(aeObjectClass[debris], kClassFree) << "removed on the pass where it was 0";

  // The dust is assembled by hand in a vacant slot. Unlike debris it needs two conditions to go:
  // its count has run out and it is off screen, so it does not vanish in view.
  const int16_t dust = find_vacant_3d_object();
  aeObjectClass[dust] = kClassDust;
  aeObjectTypeList[dust] = kTypeBreakUpDust;
  asObjectCounterArray[dust] = 0;
  asObjectScreenXList[dust] = 12;
  house_keep_objects();
  EXPECT_EQ(aeObjectClass[dust], kClassDust) << "run out, but still on screen";
  asObjectScreenXList[dust] = kOffScreen;
  house_keep_objects();
  EXPECT_EQ(aeObjectClass[dust], kClassFree);

  const int16_t shot = new_object(kLaser, 255);
  // Starting from 2, a shot survives one pass, as many as debris starting from 1. Shots therefore
  // go one count earlier.
  asObjectCounterArray[shot] = 2;
  house_keep_objects();
  EXPECT_EQ(aeObjectClass[shot], kClassGunShot);
  house_keep_objects();
  EXPECT_EQ(aeObjectClass[shot], kClassFree);
}

TEST_F(WorldUpdate, TheWorldWalkMovesEveryObject) {
  PlaceObject(kPlayerSlot, kFighter, 0, 0, 0, 0);
  PlaceObject(2, kFighter, 1, 0, 0, 5000);
  anShipSpeed[2] = 20 * 256;
  const int16_t shot = Shot(2, 0, 0, 4000);
  // The shot is turned round to fly away from its owner. One update moves it by one velocity step:
  // 4000 - 20 = 3980 units.
  aShipVelocity[shot] = Units(0, 0, -20);
  update_objects_in_space();
  EXPECT_EQ(aShipPositionsArray[shot].z, 3980 * 256);
  // The ship builds up speed gradually, so the test asks for forward movement and not for an exact
  // distance.
  EXPECT_GT(aShipPositionsArray[2].z, 5000 * 256) << "the ship thrusts toward its set speed";
}

}  // namespace
