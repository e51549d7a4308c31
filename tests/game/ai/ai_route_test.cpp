// Tests of the AI's mission-ship lookups and follow points, with the route indices kept inside
// their tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "fixtures/flight_world.h"
#include "game/ai/ai_predicates.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_world.h"

namespace {

using zv_fixtures::PlaceObject;
using zv_fixtures::ResetFlightKernel;
using zv_fixtures::Units;

constexpr int32_t kSkarel = 0;

// Writes a whole record and empties its ship list, so any ListShip call for the same nav point has
// to come after it; calling it again drops the ships already listed.
void SetNavPoint(int n, int32_t kind, const FixedVector& position) {
  SetNavPointField(&aMissionNavPoints[n], kNpKind, 0, kind);
  SetNavPointField(&aMissionNavPoints[n], kNpPosition, 0, position.x);
  SetNavPointField(&aMissionNavPoints[n], kNpPosition, 1, position.y);
  SetNavPointField(&aMissionNavPoints[n], kNpPosition, 2, position.z);
  // Empty entries have to hold -1, because 0 is itself a mission-ship index: a zeroed list would
  // name ship 0.
  for (int entry = 0; entry < kNavPointShipCount; ++entry) {
    SetNavPointField(&aMissionNavPoints[n], kNpMissionShip, entry, -1);
  }
}

void ListShip(int n, int entry, int32_t m) {
  SetNavPointField(&aMissionNavPoints[n], kNpMissionShip, entry, m);
}

// How target is read depends on kind: in the route tests below, a kind 1 objective's target is a
// mission-ship index, while kind 0 gives the position stored here.
void SetObjective(int o, int32_t kind, int32_t target, const FixedVector& position) {
  SetObjectiveField(&aMissionObjectivesArray[o], kObKind, 0, kind);
  SetObjectiveField(&aMissionObjectivesArray[o], kObTarget, 0, target);
  SetObjectiveField(&aMissionObjectivesArray[o], kObPosition, 0, position.x);
  SetObjectiveField(&aMissionObjectivesArray[o], kObPosition, 1, position.y);
  SetObjectiveField(&aMissionObjectivesArray[o], kObPosition, 2, position.z);
}

// Every test starts from a reset kernel with the nav points spread along x, so a coordinate read
// back tells which nav point was used: x = 5000 * 256 can only be nav point 5. Positions are fixed
// point, 256 to the unit.
class AiRoute : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFlightKernel();
    for (int n = 0; n < kMissionNavPointCount; ++n) SetNavPoint(n, 1, Units(n * 1000, 0, 0));
  }
};

TEST_F(AiRoute, MissionShipsInSpace) {
  PlaceObject(2, kSkarel, kSideEnemy, 0, 0, 0);
  PlaceObject(3, kSkarel, kSideEnemy, 0, 0, 0);
  // Both slots carry mission ship 12, so the lookup has to choose between them: slot 2 comes first
  // but is breaking up, which leaves slot 3.
  nShipMissionIndices[2] = 12;
  nShipMissionIndices[3] = 12;
  aeSpecialManeuvers[2] = kSpecialBreakingUp;
  EXPECT_EQ(find_ship_index(12), 3) << "a ship breaking up is not found";
  EXPECT_EQ(nLogicLastFoundShipValue, 3);
  // Slot 2 keeps its breaking-up maneuver here; the dormant class outweighs it, and the lower slot
  // wins again.
  aeObjectClass[2] = kClassDormantShip;
  EXPECT_EQ(find_ship_index(12), 2) << "a dormant ship is";
  EXPECT_EQ(find_ship_index(-1), kNoSlot);
  // A failed lookup overwrites the remembered slot too, so the 2 found just before does not
  // linger.
  EXPECT_EQ(nLogicLastFoundShipValue, kNoSlot);

  EXPECT_EQ(gone_ship(-1), 1);
  EXPECT_EQ(gone_ship(48), 1);
  EXPECT_EQ(gone_ship(12), 0);
  SetMissionShipField(&aMissionShips[12], kMsStatus, 0, kMissionShipGone);
  EXPECT_EQ(gone_ship(12), 1);
}

TEST_F(AiRoute, TheSphereOfAMissionShip) {
  SetNavPoint(4, 2, Units(0, 0, 0));  // nav point 3's first wave
  SetNavPoint(5, 3, Units(0, 0, 0));  // its second wave
  // Nav point 5 is of kind 3 and 4 of kind 2, so the search has to step back over both to reach 3.
  ListShip(5, 6, 20);
  EXPECT_EQ(find_ships_sphere(20), 3) << "a wave record belongs to the nav point before it";
  // Ship 20 is now listed twice, at 5 and at 9. The higher index wins because kind 1 nav points
  // are searched before wave records.
  ListShip(9, 0, 20);
  EXPECT_EQ(find_ships_sphere(20), 9) << "a nav point of kind 1 comes first";
  EXPECT_EQ(find_ships_sphere(21), kNoSlot);
  EXPECT_EQ(find_ships_sphere(-1), kNoSlot) << "-1 never matches an empty entry";
  ListShip(17, 0, 22);
  EXPECT_EQ(find_ships_sphere(22), kNoSlot) << "only the mission's nav points 0-15";
}

TEST_F(AiRoute, LocatingAMissionShip) {
  FixedVector out{1, 1, 1};
  ListShip(6, 0, 8);
  // The ship is not in flight, so its place is nav point 6 plus this offset: 6000 + 50 = 6050 in
  // x, 0 - 20 in z.
  SetMissionShipField(&aMissionShips[8], kMsOffset, 0, 50 * 256);
  SetMissionShipField(&aMissionShips[8], kMsOffset, 2, -20 * 256);
  EXPECT_EQ(locate_ship(8, &out), 1);
  EXPECT_EQ(out.x, 6050 * 256);
  EXPECT_EQ(out.z, -20 * 256);

  // The height of 8 tells the two sources apart, as nav point 6 plus the offset would give y = 0.
  PlaceObject(4, kSkarel, kSideEnemy, 7, 8, 9);
  nShipMissionIndices[4] = 8;
  EXPECT_EQ(locate_ship(8, &out), 1);
  EXPECT_EQ(out.y, 8 * 256) << "in flight: where it is";

  out = FixedVector{1, 1, 1};
  EXPECT_EQ(locate_ship(30, &out), 0);
  EXPECT_EQ(out.x, 0) << "no sphere lists it";
  SetMissionShipField(&aMissionShips[31], kMsStatus, 0, kMissionShipDestroyed);
  // Refilled with 1 because the two failures differ: an unlisted ship zeroes the point, a
  // destroyed one leaves it untouched.
  out = FixedVector{1, 1, 1};
  EXPECT_EQ(locate_ship(31, &out), 0);
  EXPECT_EQ(out.x, 1) << "a destroyed ship is not looked for";
  EXPECT_EQ(locate_ship(-1, &out), 0);
}

TEST_F(AiRoute, HostileSpheres) {
  PlaceObject(1, kSkarel, kSidePlayer, 0, 0, 0);
  ListShip(7, 3, 14);
  // Ship 14 is not in flight, so its side comes from the mission record and is compared with that
  // of the ship in slot 1.
  SetMissionShipField(&aMissionShips[14], kMsSide, 0, kSidePlayer);
  EXPECT_EQ(hostile_sphere(1, 7), 0);
  SetMissionShipField(&aMissionShips[14], kMsSide, 0, kSideEnemy);
  EXPECT_EQ(hostile_sphere(1, 7), 1);
  EXPECT_EQ(hostile_sphere(1, 20), 0);
  EXPECT_EQ(hostile_sphere(1, -1), 0);
}

// Mended: an enemy's mission-ship entry (0-47) was read as one of the 20 nav points.
TEST_F(AiRoute, AnEnemyFollowsTheNavPointItsEntryNames) {
  PlaceObject(2, kSkarel, kSideEnemy, 0, 0, 0);
  anShipMissionShips[2] = 5;
  FixedVector out{1, 2, 3};
  get_follow_point(2, &out);
  EXPECT_EQ(out.x, 5000 * 256);
  // The first index past the 20 nav points, the last mission-ship index, and no entry at all.
  const int16_t beyond[] = {20, 47, -1};
  for (int16_t entry : beyond) {
    anShipMissionShips[2] = entry;
    out = FixedVector{1, 2, 3};
    get_follow_point(2, &out);
    EXPECT_EQ(out.x, 1) << "entry " << entry << " names no nav point: no follow point";
    // The point is not refilled between the two calls, so this check also relies on the first call
    // having left it alone.
    get_first_follow_point(2, &out);
    EXPECT_EQ(out.x, 1) << "entry " << entry;
  }
}

TEST_F(AiRoute, FriendsWalkTheRoute) {
  PlaceObject(1, kSkarel, kSidePlayer, 0, 0, 0);
  PlaceObject(6, kSkarel, kSideEnemy, 40, 50, 60);
  nShipMissionIndices[6] = 9;
  SetObjective(0, 0, 1, Units(100, 0, 0));
  SetObjective(1, 3, 0, Units(200, 0, 0));  // another kind: skipped
  SetObjective(2, 1, 9, Units(300, 0, 0));  // mission ship 9, in flight in slot 6
  SetObjective(3, 0, 4, Units(400, 0, 0));
  const uint8_t path[] = {0, 1, 2, 3};
  for (int n = 0; n < 4; ++n) abFlightPathList[n] = path[n];

  // The index names the entry already reached, and the search starts at the one after it.
  abShipNavPtIdx[1] = 0;
  FixedVector out{0, 0, 0};
  get_follow_point(1, &out);
  EXPECT_EQ(out.y, 50 * 256) << "entry 1 is skipped, entry 2 is the ship where it flies";
  EXPECT_EQ(abShipNavPtIdx[1], 2);
  get_follow_point(1, &out);
  EXPECT_EQ(out.x, 400 * 256);
  EXPECT_EQ(abShipNavPtIdx[1], 3);
  out = FixedVector{7, 7, 7};
  get_follow_point(1, &out);
  EXPECT_EQ(out.x, 7) << "at the route's end nothing changes";
  EXPECT_EQ(abShipNavPtIdx[1], 3);

  // With the ship gone, target 9 is read as a nav point number, giving x = 9000 rather than the
  // objective's own 300.
  remove_object(6);  // the ship is no longer in flight: the nav point numbered 9
  abShipNavPtIdx[1] = 1;
  get_follow_point(1, &out);
  EXPECT_EQ(out.x, 9000 * 256);
  EXPECT_EQ(abShipNavPtIdx[1], 2);
}

// Mended: a ship objective whose ship is not in flight read the nav point table with a
// mission-ship index, past its 20 entries.
TEST_F(AiRoute, AShipObjectivePastTheNavPointsGivesNoFollowPoint) {
  PlaceObject(1, kSkarel, kSidePlayer, 0, 0, 0);
  SetObjective(0, 0, 1, Units(100, 0, 0));
  // Ship 30 is not in flight and 30 is no nav point number either, so the walk finds nothing and
  // the index stays at 0.
  SetObjective(1, 1, 30, Units(300, 0, 0));
  abFlightPathList[0] = 0;
  abFlightPathList[1] = 1;
  abShipNavPtIdx[1] = 0;
  FixedVector out{7, 7, 7};
  get_follow_point(1, &out);
  EXPECT_EQ(out.x, 7);
  EXPECT_EQ(abShipNavPtIdx[1], 0);
}

// Mended: at the start of the route the player's position less one became a route index of
// 255. A friendly ship's walk starts at the player's own route position, so at the first entry
// entry 0 is its first point, and the index never holds 255.
TEST_F(AiRoute, TheFirstFollowPointStartsAtThePlayersRoutePosition) {
  PlaceObject(1, kSkarel, kSidePlayer, 0, 0, 0);
  SetObjective(0, 0, 1, Units(100, 0, 0));
  SetObjective(1, 0, 2, Units(200, 0, 0));
  SetObjective(2, 0, 3, Units(300, 0, 0));
  for (uint8_t n = 0; n < 3; ++n) abFlightPathList[n] = n;
  // Deliberately different from the player's position, so the 0 read back can only have come from
  // cCurrentNavPtIdx.
  abShipNavPtIdx[1] = 2;
  cCurrentNavPtIdx = 0;
  FixedVector out{7, 7, 7};
  get_first_follow_point(1, &out);
  EXPECT_EQ(abShipNavPtIdx[1], 0) << "never 255";
  EXPECT_EQ(out.x, 100 * 256) << "entry 0, where the player stands";
  get_follow_point(1, &out);
  EXPECT_EQ(out.x, 200 * 256) << "then entry 1";

  cCurrentNavPtIdx = 1;
  get_first_follow_point(1, &out);
  EXPECT_EQ(abShipNavPtIdx[1], 1) << "the player's position";
  EXPECT_EQ(out.x, 200 * 256);

  PlaceObject(2, kSkarel, kSideNone, 0, 0, 0);  // other sides keep their own index
  // The player's position is also 1 here, but starting from it would give entry 1 at x = 200;
  // stepping on from the ship's own index gives entry 2 at 300.
  abShipNavPtIdx[2] = 1;
  get_first_follow_point(2, &out);
  EXPECT_EQ(out.x, 300 * 256);
  EXPECT_EQ(abShipNavPtIdx[2], 2);
  abShipNavPtIdx[2] = 255;
  out = FixedVector{7, 7, 7};
  get_follow_point(2, &out);
  EXPECT_EQ(out.x, 7) << "an index past the path gives no point";
}

TEST_F(AiRoute, AbandonedDrawsOnlyOnPhaseZeroForFriends) {
  PlaceObject(1, kSkarel, kSidePlayer, 0, 0, 0);
  PlaceObject(2, kSkarel, kSidePlayer, 0, 0, 20000);
  abShipTurnList[1] = 3;
  std::srand(8);
  // Peeks at the first value of seed 8. After reseeding, getting that value again proves the call
  // in between drew nothing, so each check needs its own srand.
  const int next = std::rand();
  std::srand(8);
  EXPECT_EQ(abandoned(1, 2), 0);
  EXPECT_EQ(std::rand(), next) << "not its phase: no draw";
  abShipTurnList[1] = 8;
  std::srand(8);
  EXPECT_EQ(abandoned(1, 2), 0) << "the nearest nav point is the current one";
  EXPECT_NE(std::rand(), next) << "one draw taken";
  // The turn value is still 8, which allowed a draw a moment ago, so it is the side alone that
  // prevents one now.
  aeShipSide[1] = kSideEnemy;
  std::srand(8);
  abandoned(1, 2);
  EXPECT_EQ(std::rand(), next) << "enemies are never abandoned";
}

TEST_F(AiRoute, TheFrontSpot) {
  PlaceObject(3, kSkarel, kSidePlayer, 10, 0, 0);
  FixedVector out;
  // An unturned ship faces along +z, so the 250 ahead shows up in z while x keeps the ship's own
  // 10.
  get_front_spot(3, 250, &out);
  EXPECT_EQ(out.x, 10 * 256);
  EXPECT_EQ(out.z, 250 * 256);
}

}  // namespace
