// Tests of hazard fields: declaring and entering them, how often and where hazards appear,
// their stillness during a fight, the mines closing in, their retirement behind the player,
// asteroid shards and whether an object is plainly in sight.
#include "game/combat/hazards.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "fixtures/flight_world.h"
#include "game/cockpit/cockpit.h"
#include "game/flight/camera.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/pointing.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/render/projection.h"
#include "game/render/viewport.h"
#include "game/runtime/fixed_math.h"
#include "game/scenes/title.h"

namespace {

using zv_fixtures::PlaceObject;
using zv_fixtures::Units;

constexpr int32_t kMineField = 23;

class Hazards : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel();
    PlaceObject(kPlayerSlot, 0, kSidePlayer, 0, 0, 0);
    aShipPositionsArray[kEyeSlot] = aShipPositionsArray[kPlayerSlot];
    copy_frame(kPlayerSlot, kEyeSlot);
    nCameraViewMode = kViewFront;
    cCurrentCockpitView = 0;
  }
  void TearDown() override { zv_fixtures::ResetFlightKernel(); }

  static void Declare(int32_t kind, int32_t radius, int32_t z = 0) {
    const FixedVector centre = Units(0, 0, z);
    add_hazard_field(kind, &centre, radius, 10);
  }

  static int LiveEntries() {
    int live = 0;
    for (uint8_t entry : abHazardObjects) live += entry != kNoSlotByte;
    return live;
  }

  static void ClearEntries() {
    for (uint8_t entry : abHazardObjects) {
      if (entry != kNoSlotByte) remove_object(entry);
    }
  }
};

TEST_F(Hazards, AnEighthFieldIsIgnored) {
  for (int n = 0; n < 8; ++n) Declare(kHazardKindAsteroids, 1000 + n, 1000 * n);
  EXPECT_EQ(nCurrentHazardFieldTotal, 7);
  EXPECT_EQ(aHazardFields[6].sRadius, 1006);
  EXPECT_EQ(aHazardFields[6].vCentre.z, 6000 * 256);
}

// A field is entered within its radius and 4300 units and left beyond; entering well inside
// shows three hazards at once, in entries 1-3 (near the edge the spots ahead may lie outside
// the field and stay empty).
TEST_F(Hazards, EnteringAndLeavingAField) {
  Declare(kMineField, 6000, 20000);
  aShipPositionsArray[kPlayerSlot] = Units(0, 0, 20000 - 10301);
  check_hazards();
  EXPECT_EQ(pActiveHazardField, nullptr);
  aShipPositionsArray[kPlayerSlot] = Units(0, 0, 20000 - 10300);
  check_hazards();
  EXPECT_EQ(pActiveHazardField, &aHazardFields[0]) << "entered at its radius + 4300";
  EXPECT_EQ(LiveEntries(), 0) << "every spot 3050 ahead lies outside its radius";
  remove_all_hazards();
  aShipPositionsArray[kPlayerSlot] = Units(0, 0, 20000 - 2000);
  check_hazards();
  ASSERT_EQ(pActiveHazardField, &aHazardFields[0]);
  EXPECT_EQ(abHazardObjects[0], kNoSlotByte) << "entry 0 fills later";
  for (int entry = 1; entry <= 3; ++entry) {
    ASSERT_NE(abHazardObjects[entry], kNoSlotByte) << "entry " << entry;
    EXPECT_EQ(aeObjectClass[abHazardObjects[entry]], kClassMine);
  }
  EXPECT_EQ(LiveEntries(), 3);
  EXPECT_EQ(nActiveHazards, 3);
  aShipPositionsArray[kPlayerSlot] = Units(0, 0, 20000 - 10302);
  check_hazards();
  EXPECT_EQ(pActiveHazardField, nullptr) << "left beyond the radius and 4300";
  EXPECT_EQ(LiveEntries(), 0);
  EXPECT_EQ(nActiveHazards, 0);

  bIntroSecondaryScene = 1;
  aShipPositionsArray[kPlayerSlot] = Units(0, 0, 20000);
  check_hazards();
  EXPECT_EQ(pActiveHazardField, nullptr) << "not while the title's space scene runs";
}

// A new hazard appears with a chance of (speed + 30) in 216 a frame while an entry is free:
// 30 in 216 standing still, every frame from 186 units a frame.
TEST_F(Hazards, NewHazardsComeFasterTheFasterThePlayerFlies) {
  Declare(kHazardKindAsteroids, 30000);
  start_hazard_field(0);
  ClearEntries();
  nRenderedSpaceFrame = 7;  // looks after entry 7 only, which stays empty
  const struct {
    int32_t speed;
    int least;
    int most;
  } cases[] = {{0, 215, 340}, {186, 2000, 2000}};
  for (const auto& c : cases) {
    ScaleFixedVector(&aShipFwdVec[kPlayerSlot], c.speed * 256, &aShipVelocity[kPlayerSlot]);
    int created = 0;
    for (int n = 0; n < 2000; ++n) {
      update_hazards();
      created += LiveEntries();
      ClearEntries();
    }
    EXPECT_EQ(nHazardReferenceSpeed, c.speed);
    EXPECT_GE(created, c.least) << "speed " << c.speed;
    EXPECT_LE(created, c.most) << "speed " << c.speed;
  }
}

TEST_F(Hazards, HazardsHoldStillDuringAFight) {
  for (int32_t kind : {kHazardKindAsteroids, kMineField}) {
    ResetHazards();
    Declare(kind, 30000);
    PlaceObject(5, 2, kSideEnemy, 0, 0, 15000);
    start_hazard_field(0);
    for (int entry = 1; entry <= 3; ++entry) {
      const uint8_t slot = abHazardObjects[entry];
      ASSERT_NE(slot, kNoSlotByte);
      EXPECT_EQ(real_velocity(slot), 0) << "kind " << kind;
    }
    remove_object(5);
    start_hazard_field(0);
    int moving = 0;
    for (int entry = 1; entry <= 3; ++entry) moving += real_velocity(abHazardObjects[entry]) > 0;
    if (kind == kMineField) {
      EXPECT_EQ(moving, 3) << "mines drift at 2 when no enemy is near";
    }
    remove_all_hazards();
  }
}

// A new mine sits on the game's grid: the low 16 bits of each coordinate, read signed, are a
// multiple of 200.
TEST_F(Hazards, MinesAreSnappedToTheGrid) {
  Declare(kMineField, 30000);
  start_hazard_field(0);
  for (int entry = 1; entry <= 3; ++entry) {
    const FixedVector& p = aShipPositionsArray[abHazardObjects[entry]];
    for (int32_t c : {p.x, p.y, p.z}) EXPECT_EQ(static_cast<int16_t>(c & 0xFFFF) % 200, 0);
  }
}

// A mine on screen, beyond 1500 units of the eye and slower than 20, gains 20 units a frame
// toward the player on its turn of every 20 drawn frames.
TEST_F(Hazards, MinesCloseInOnTheirTurn) {
  Declare(kMineField, 30000);
  pActiveHazardField = &aHazardFields[0];
  const int16_t mine = new_object(33, 255);
  aShipPositionsArray[mine] = Units(0, 0, 3000);
  aShipVelocity[mine] = Units(2, 0, 0);
  asObjectScreenXList[mine] = 0;
  const struct {
    int16_t frame;
    int32_t z;
    bool homes;
  } cases[] = {{44, 3000, false}, {45, 3000, true}, {65, 1400, false}};
  for (const auto& c : cases) {
    aShipPositionsArray[mine] = Units(0, 0, c.z);
    aShipVelocity[mine] = Units(2, 0, 0);
    nRenderedSpaceFrame = c.frame;
    manage_hazard(mine, 5);
    ASSERT_EQ(aeObjectClass[mine], kClassMine);
    EXPECT_EQ(aShipVelocity[mine].z < -19 * 256, c.homes) << "frame " << c.frame << " z " << c.z;
  }
}

// Off screen a hazard is kept within 4300 units standing still, down to 3100 at 20 units a
// frame; on screen always within 4300.
TEST_F(Hazards, HazardsBehindAreRetiredSoonerAtSpeed) {
  Declare(kHazardKindAsteroids, 30000);
  pActiveHazardField = &aHazardFields[0];
  const struct {
    int32_t distance;
    bool onScreen;
    int16_t speed;
    bool kept;
  } cases[] = {{3500, false, 0, true},   {3500, false, 20, false}, {3700, false, 10, true},
               {3720, false, 10, false}, {4200, true, 30, true},   {4400, true, 0, false},
               {4300, false, 0, true}};
  for (const auto& c : cases) {
    const int16_t rock = new_object(kTypeAsteroid, 255);
    abHazardObjects[0] = static_cast<uint8_t>(rock);
    nActiveHazards = 1;
    aShipPositionsArray[rock] = Units(0, c.distance, 0);
    asObjectScreenXList[rock] = c.onScreen ? 0 : kOffScreen;
    nHazardReferenceSpeed = c.speed;
    nRenderedSpaceFrame = 0;
    manage_hazard(rock, 0);
    EXPECT_EQ(aeObjectClass[rock] == kClassAsteroid, c.kept)
        << c.distance << " units, speed " << c.speed;
    EXPECT_EQ(abHazardObjects[0] == rock, c.kept);
    EXPECT_EQ(nActiveHazards, c.kept ? 1 : 0);
    remove_object(rock);
  }
}

// An asteroid in view is aimed to meet the player's path; one out of view drifts.
TEST_F(Hazards, AsteroidsInViewAreAimedAtThePlayersPath) {
  Declare(kHazardKindAsteroids, 30000);
  pActiveHazardField = &aHazardFields[0];
  aShipVelocity[kPlayerSlot] = Units(0, 0, 25);
  nHazardReferenceSpeed = 25;
  const int16_t rock = find_vacant_3d_object();
  const FixedVector spot = Units(800, 0, 2900);
  init_hazard(rock, &spot, 1);
  ASSERT_EQ(aeObjectClass[rock], kClassAsteroid);
  EXPECT_EQ(asObjectCounterArray[rock], 0) << "a hazard never times out";
  // It crosses the player's line (x = 0) ahead of the player, where the player will be.
  const int32_t vx = aShipVelocity[rock].x;
  ASSERT_LT(vx, 0);
  const int32_t frames = 800 * 256 / -vx;
  const int32_t crossing = 2900 + aShipVelocity[rock].z * frames / 256;
  EXPECT_NEAR(crossing, 25 * frames, 200) << "after " << frames << " frames";
  EXPECT_EQ(nActiveHazards, 1);
}

TEST_F(Hazards, AShardFliesOffAHitAsteroid) {
  const int16_t rock = new_object(kTypeAsteroid, 255);
  aShipPositionsArray[rock] = Units(100, 0, 1000);
  aShipVelocity[rock] = Units(0, 0, 8);
  const FixedVector direction = Units(1, 0, 0);
  make_shard(rock, &direction);
  int16_t shard = kNoSlot;
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    if (aeObjectTypeList[slot] == kTypeAsteroidShard && aeObjectClass[slot] != kClassFree) {
      shard = slot;
    }
  }
  ASSERT_NE(shard, kNoSlot);
  EXPECT_EQ(acObjOwnersTable[shard], rock);
  EXPECT_EQ(asObjectCounterArray[shard], 40);
  EXPECT_NEAR(aShipPositionsArray[shard].x, 150 * 256, 256) << "half the radius out";
  const int16_t speed = real_velocity(shard);
  EXPECT_GE(speed, 7);
  EXPECT_LE(speed, 13);
  EXPECT_GT(aShipVelocity[shard].x, 0) << "about along the direction, turned by up to 20 degrees";
  const FixedVector none{0, 0, 0};
  make_shard(rock, &none);
  EXPECT_EQ(aeObjectClass[rock], kClassAsteroid);
}

TEST_F(Hazards, EasyToSeeOnlyOnScreenAndInsideTheView) {
  stSpaceBufferViewport.left = 0;
  stSpaceBufferViewport.top = 0;
  stSpaceBufferViewport.right = 319;
  stSpaceBufferViewport.bottom = 199;
  const int16_t rock = new_object(kTypeAsteroid, 255);
  asObjectScreenXList[rock] = kOffScreen;
  EXPECT_EQ(easy2see(rock), 0);
  asObjectScreenXList[rock] = 10;
  asObjectScreenYArray[rock] = -20;
  EXPECT_EQ(easy2see(rock), 1);
  asObjectScreenXList[rock] = 400;
  EXPECT_EQ(easy2see(rock), 0) << "projected but beside the view";
  // Screen y grows downwards from the centre, as the sprites are drawn: without cockpit art the
  // front view's centre is row 74 of the 200, so 110 rows down is on it and 110 up is not.
  bCockpitlessView = 1;
  set_up_screen_viewport(4);
  asObjectScreenXList[rock] = 10;
  asObjectScreenYArray[rock] = 110;
  EXPECT_EQ(easy2see(rock), 1);
  asObjectScreenYArray[rock] = -110;
  EXPECT_EQ(easy2see(rock), 0);
  bCockpitlessView = 0;
  set_up_screen_viewport(5);
  stSpaceBufferViewport = Viewport{};
}

TEST_F(Hazards, DustMakesRoomForHazards) {
  aeObjectClass[36] = kClassDust;
  extra_hazard(36);
  EXPECT_EQ(aeObjectClass[36], kClassFree);
  aeObjectClass[37] = kClassFarStar;
  extra_hazard(37);
  EXPECT_EQ(aeObjectClass[37], kClassFarStar);
}

// In the title's space scene the player follows the eye and the field moves with it.
TEST_F(Hazards, TheTitleSceneFliesThePlayerWithTheEye) {
  Declare(kHazardKindAsteroids, 6000);
  start_hazard_field(0);
  bIntroSecondaryScene = 1;
  aShipPositionsArray[kEyeSlot] = Units(5000, 0, 0);
  update_hazards();
  EXPECT_EQ(aShipPositionsArray[kPlayerSlot].x, 5000 * 256);
  EXPECT_EQ(aHazardFields[0].vCentre.x, 5000 * 256);
  EXPECT_EQ(nHazardReferenceSpeed, 100);
  EXPECT_EQ(real_velocity(kPlayerSlot), 100);
}

}  // namespace
