// The 3-D projection on hand-filled slots: screen position, distance and scale, the view cone,
// the view directions with their frames, mirroring and roll, the background roll, dust frames,
// the depth order, the view geometries and a capital ship's view-frame sets.
#include "game/render/projection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/installation.h"
#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/ship_packets.h"
#include "fixtures/temp_dir.h"
#include "game/cockpit/cockpit.h"
#include "game/combat/weapons.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_resources.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/render/viewport.h"
#include "game/runtime/guarded_memory.h"
#include "game/runtime/install_table.h"
#include "game/runtime/packet_bytes.h"
#include "game/runtime/packet_load.h"
#include "port/graphics/interpolation.h"
#include "port/graphics/video.h"

namespace {

constexpr int32_t kFighterType = 1;
constexpr int32_t kCapitalType = 8;
constexpr int32_t kMissileType = 29;

class Projection : public ::testing::Test {
 protected:
  void SetUp() override { zv_fixtures::StartSpaceView(kFullScreenViewMode); }
  void TearDown() override {
    pCurrentConstellationShape = nullptr;
    for (RLEShape* shape : shapes_) zv_fixtures::ReleaseShape(shape);
    zv_fixtures::ResetFlightKernel();
    zv_fixtures::ResetDrawingState();
  }

  // An object of the class and type at (x, y, z) whole units with the identity frame.
  static void Put(int16_t slot, int32_t objectClass, int32_t type, int32_t x, int32_t y, int32_t z,
                  int16_t radius = 0, uint16_t scale = 1024) {
    aeObjectClass[slot] = objectClass;
    aeObjectTypeList[slot] = type;
    aShipPositionsArray[slot] = zv_fixtures::Units(x, y, z);
    init_ijk(slot);
    asObjectCollisionRadius[slot] = radius;
    awObjectScales[slot] = scale;
    asObjectCounterArray[slot] = 0;
    asObjScreenAngles[slot] = 0;
  }
  // The eye's frame from its right, up and forward vectors (x 256).
  static void Eye(FixedVector right, FixedVector up, FixedVector forward) {
    aShipRightVector[kEyeSlot] = right;
    aShipUpVector[kEyeSlot] = up;
    aShipFwdVec[kEyeSlot] = forward;
  }
  RLEShape* Shape(const zv_fixtures::Bytes& packet) {
    shapes_.push_back(zv_fixtures::LoadTaggedShape(packet));
    return shapes_.back();
  }
  static void MakeSpaceBuffer() {
    bViewBufferEnabled = 1;
    SetSpaceViewBufferSize(nScreenWidth, nScreenHeight);
    initialize_view_buffer();
  }
  static uint8_t BufferAt(int x, int y) {
    return stSpaceBufferViewport.pPixels[y * (stSpaceBufferViewport.right + 1) + x];
  }

  std::vector<RLEShape*> shapes_;
};

// Worked by hand for a 320-wide view (half width 160) and an eye of radius 10 at the origin.
TEST_F(Projection, ScreenPositionDistanceAndScaleAtKnownPoints) {
  struct Case {
    const char* name;
    int32_t x, y, z;
    int16_t radius;
    uint16_t scale;
    bool shown;
    int16_t screenX, screenY, distance, screenScale;
  };
  const Case cases[] = {
      // 256 x 160 / 990 = 41.4.
      {"on the axis at 1,000", 0, 0, 1000, 10, 256, true, 0, 0, 1000, 41},
      // x: 160 x 100 / 1000 = 16, y: 8; the distance 1006.2 truncated.
      {"off the axis", 100, 50, 1000, 10, 256, true, 16, 8, 1006, 41},
      // The shape's own size at 640 units: 1024 x 160 / 640.
      {"full scale", 0, 0, 640, 0, 1024, true, 0, 0, 640, 256},
      // 50 degrees: 160 x 766 / 643 = 190.6, outside the 320 columns but on screen.
      {"50 degrees off", 766, 0, 643, 0, 1024, true, 190, 0, 1000, 163},
      {"54 degrees off", 809, 0, 588, 0, 1024, true, 220, 0, 1000, 163},
      {"56 degrees off", 829, 0, 559, 0, 1024, false, 0, 0, 0, 0},
      {"60 degrees off", 866, 0, 500, 0, 1024, false, 0, 0, 0, 0},
      {"behind the eye", 0, 0, -1000, 0, 1024, false, 0, 0, 0, 0},
      {"inside the eye's radius", 0, 0, 9, 0, 1024, false, 0, 0, 0, 0},
      // 12 units away with radius 10: the quotient's product has bit 22 set.
      {"very close", 0, 0, 12, 10, 256, true, 0, 0, 12, 8192},
      // 1024 x 160 / 40000 = 4.1 is a scale of 4: too small to show.
      {"too small", 0, 0, 40000, 0, 1024, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(10, kClassAsteroid, kTypeAsteroid, c.x, c.y, c.z, c.radius, c.scale);
    asObjDistancesTable[10] = 77;
    transform_objects_to_your_view();
    EXPECT_EQ(asPreviousObjectDistance[10], 77);
    EXPECT_EQ(OnScreen(10), c.shown);
    if (!c.shown) {
      EXPECT_EQ(asObjDistancesTable[10], 0);
      continue;
    }
    EXPECT_EQ(asObjectScreenXList[10], c.screenX);
    EXPECT_EQ(asObjectScreenYArray[10], c.screenY);
    EXPECT_EQ(asObjDistancesTable[10], c.distance);
    EXPECT_EQ(asObjScreenScalesArray[10], c.screenScale);
  }
}

TEST_F(Projection, TheViewFollowsTheEyeAndSkipsWhatItDoesNotProject) {
  // The eye at (0, 0, -1000) turned to look along +x: a point 500 ahead of it is on the axis.
  aShipPositionsArray[kEyeSlot] = zv_fixtures::Units(0, 0, -1000);
  Eye({0, 0, -256}, {0, 256, 0}, {256, 0, 0});
  Put(10, kClassAsteroid, kTypeAsteroid, 500, 0, -1000);
  // A far star is a direction from the eye: not moved by the eye's position.
  Put(42, kClassFarStar, kTypeDustParticle, 15000, 0, 0);
  Put(1, kClassDormantShip, kFighterType, 500, 0, -1000);
  Put(11, kClassExhaust, kTypeExhaustFlame, 500, 0, -1000);
  asObjectScreenXList[11] = 5;
  asObjDistancesTable[11] = 33;
  transform_objects_to_your_view();
  EXPECT_EQ(asObjectScreenXList[10], 0);
  EXPECT_EQ(asObjDistancesTable[10], 500);
  EXPECT_EQ(aObjectViewPositionsList[10].z, 500 * 256);
  EXPECT_EQ(asObjectScreenXList[42], 0);
  EXPECT_EQ(asObjDistancesTable[42], 15000);
  EXPECT_FALSE(OnScreen(1)) << "a dormant ship is never shown";
  EXPECT_EQ(asObjectScreenXList[11], 5) << "a child keeps what its parent gives it";
  EXPECT_EQ(asObjDistancesTable[11], 33);
}

TEST_F(Projection, ViewDirectionsOnBothSidesOfTheirBoundaries) {
  struct Case {
    int32_t h, v, direction;
  };
  const Case cases[] = {
      {0, 0, 25},    {15, 0, 25},   {16, 0, 36},   {-15, 0, 25}, {-16, 0, 26},
      {0, 15, 25},   {0, 16, 37},   {0, -15, 25},  {0, -16, 13}, {0, -90, 0},
      {0, -76, 0},   {0, -75, 1},   {0, 90, 61},   {0, 76, 61},  {0, 75, 49},
      {180, 0, 31},  {-180, 0, 31}, {165, 0, 32},  {166, 0, 31}, {-165, 0, 30},
      {45, -45, 24}, {46, -46, 11}, {-46, 46, 51}, {90, 45, 46}, {-135, -30, 17},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ViewDirectionOfAngles(c.h, c.v), c.direction) << "h " << c.h << ", v " << c.v;
  }
}

TEST_F(Projection, TheThreeFrameSetsFollowTheirTables) {
  struct Case {
    int set, direction, frame, mirror;
  };
  const Case cases[] = {
      {0, 0, 0, 0},   {0, 31, 21, 0}, {0, 32, 20, 1}, {0, 36, 16, 1}, {0, 37, 28, 0},
      {0, 61, 36, 0}, {1, 49, 1, 2},  {1, 56, 6, 3},  {1, 61, 0, 2},  {1, 31, 21, 0},
      {2, 30, 8, 0},  {2, 60, 14, 1}, {2, 61, 16, 0},
  };
  for (const Case& c : cases) {
    const int entry = c.set * kViewDirectionCount + c.direction;
    EXPECT_EQ(acDirectionShapeFrame[entry], c.frame)
        << "set " << c.set << " direction " << c.direction;
    EXPECT_EQ(acDirectionShapeFlip[entry], c.mirror)
        << "set " << c.set << " direction " << c.direction;
  }
}

// The eye looks at a ship from several sides; frames, flips and rolls worked by hand.
TEST_F(Projection, ShipFramesFlipsAndRollsFromEachSide) {
  struct Case {
    const char* name;
    int32_t objectClass;
    FixedVector relative;  // ship minus eye, x 256
    FixedVector eyeUp;
    int16_t frame, flip, angle;
  };
  const FixedVector up{0, 256, 0};
  const Case cases[] = {
      {"from behind", kClassFighter, {0, 0, 256000}, up, 21, 0, 0},
      {"from behind, eye rolled 90", kClassFighter, {0, 0, 256000}, {256, 0, 0}, 21, 0, 90},
      {"from behind, eye rolled 45", kClassFighter, {0, 0, 256000}, {181, 181, 0}, 21, 0, 45},
      {"from ahead", kClassFighter, {0, 0, -256000}, up, 15, 0, 0},
      // The eye 15 and 16 degrees off the nose on either side (1,000 units x sin and cos).
      {"15 degrees right of ahead", kClassFighter, {-66257, 0, -247274}, up, 15, 0, 0},
      {"16 degrees right of ahead", kClassFighter, {-70563, 0, -246084}, up, 16, 16, 0},
      {"15 degrees left of ahead", kClassFighter, {66257, 0, -247274}, up, 15, 0, 0},
      {"16 degrees left of ahead", kClassFighter, {70563, 0, -246084}, up, 16, 0, 0},
      // The eye at the ship's right: heading 90, column 9.
      {"from the right", kClassFighter, {-256000, 0, 0}, up, 18, 16, 0},
      {"from the left", kClassFighter, {256000, 0, 0}, up, 18, 0, 0},
      // Straight above, the eye's up along the ship's forward: 180 + 90 for frame 0.
      {"from above", kClassFighter, {0, -256000, 0}, {0, 0, 256}, 0, 0, 270},
      // Straight below: 360 - 90 for frame 36.
      {"from below", kClassFighter, {0, 256000, 0}, {0, 0, 256}, 36, 0, 270},
      // A missile's view from below is its view from above mirrored, still a quarter turned.
      {"missile from below", kClassMissile, {0, 256000, 0}, {0, 0, 256}, 0, 32, 90},
      {"missile from ahead", kClassMissile, {0, 0, -256000}, up, 15, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(2, c.objectClass, c.objectClass == kClassMissile ? kMissileType : kFighterType, 0, 0, 0);
    aShipUpVector[kEyeSlot] = c.eyeUp;
    get_right_shape(2, &c.relative);
    EXPECT_EQ(asObjectViewFrames[2], c.frame);
    EXPECT_EQ(asObjectFlipArray[2], c.flip);
    EXPECT_EQ(asObjScreenAngles[2], c.angle);
  }
}

TEST_F(Projection, AShipTurnedAwaySeenThroughTheProjection) {
  // A fighter 1,000 ahead turned to its left (its nose to -x, its right to +z): the eye, at its
  // -i side, sees its left.
  Put(3, kClassFighter, kFighterType, 0, 0, 1000, 10);
  alter_yaw(90, 3);
  transform_objects_to_your_view();
  EXPECT_EQ(asObjectViewFrames[3], 18);
  EXPECT_EQ(asObjectFlipArray[3], 0);
  EXPECT_EQ(asObjScreenAngles[3], 0);
  // Turned about that axis, nose up, it is seen from the same side, a quarter turn rolled:
  // the eye's up is (0, 0, 256) in its frame, across the direction's right vector.
  aShipRightVector[3] = FixedVector{0, 0, 256};
  aShipUpVector[3] = FixedVector{256, 0, 0};
  aShipFwdVec[3] = FixedVector{0, 256, 0};
  transform_objects_to_your_view();
  EXPECT_EQ(asObjectViewFrames[3], 18);
  EXPECT_EQ(asObjectFlipArray[3], 0);
  EXPECT_EQ(asObjScreenAngles[3], 270);
}

TEST_F(Projection, BackgroundRollFollowsTheEyesRoll) {
  struct Case {
    FixedVector eyeUp;
    int16_t angle;
  };
  const Case cases[] = {
      {{0, 256, 0}, 0}, {{256, 0, 0}, 90}, {{181, 181, 0}, 45}, {{-256, 0, 0}, 270}};
  for (const Case& c : cases) {
    Put(50, kClassBackdrop, 0, 0, 0, 30000);
    asObjScreenScalesArray[50] = kBackgroundScreenScale;
    aShipUpVector[kEyeSlot] = c.eyeUp;
    transform_objects_to_your_view();
    EXPECT_EQ(asObjScreenAngles[50], c.angle) << "eye up " << c.eyeUp.x << ", " << c.eyeUp.y;
    EXPECT_EQ(asObjScreenScalesArray[50], kBackgroundScreenScale);
  }
  // A background object whose scale is not 255 keeps its angle.
  asObjScreenScalesArray[50] = 200;
  asObjScreenAngles[50] = 7;
  transform_objects_to_your_view();
  EXPECT_EQ(asObjScreenAngles[50], 7);
}

// k = min(3, 2304 x (2560 / a) >> 8) rows of four frames nearer; angle bit 16 the second set.
TEST_F(Projection, DustFramesByDistance) {
  struct Case {
    int32_t z;
    int16_t angle;
    int16_t counter;
    int16_t frameCounter;
    bool shown;
    int16_t frame;
  };
  const Case cases[] = {
      {20, 0, 0, 0, true, 0},    {20, 16, 0, 0, true, 16},  {40, 0, 0, 0, true, 4},
      {50, 0, 0, 0, true, 8},    {50, 16, 2, 5, true, 27},  {200, 0, 0, 0, true, 12},
      {1400, 0, 0, 0, true, 12}, {1401, 0, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    Put(35, kClassDust, kTypeDustParticle, 0, 0, c.z);
    asObjScreenAngles[35] = c.angle;
    asObjectCounterArray[35] = c.counter;
    nCurrentSpaceFrameValue = c.frameCounter;
    transform_objects_to_your_view();
    ASSERT_EQ(OnScreen(35), c.shown) << "dust at " << c.z;
    if (c.shown) {
      EXPECT_EQ(asObjectViewFrames[35], c.frame) << "dust at " << c.z;
    }
  }
}

TEST_F(Projection, SortFarToNearWithTiesToTheLowerSlot) {
  const struct {
    int16_t slot;
    int32_t objectClass;
    int16_t distance;
    bool onScreen;
  } slots[] = {
      {2, kClassFighter, 500, true},
      {5, kClassFighter, 900, true},
      {3, kClassFighter, 500, true},
      {40, kClassDust, 30000, true},
      // 40,000 units: an unsigned distance beyond the int16 range.
      {7, kClassCapitalShip, static_cast<int16_t>(40000), true},
      {9, kClassFighter, 20000, false},
      {0, kClassFree, 30000, true},
  };
  for (int16_t slot = 0; slot < kSpaceObjectSlotCount; ++slot) {
    asObjectScreenXList[slot] = kOffScreen;
  }
  for (const auto& s : slots) {
    aeObjectClass[s.slot] = s.objectClass;
    asObjDistancesTable[s.slot] = s.distance;
    asObjectScreenXList[s.slot] = s.onScreen ? 0 : kOffScreen;
  }
  sort_object_depth();
  const int32_t expected[] = {7, 40, 5, 2, 3, kSortedListEnd};
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(anSortedObjects[i], expected[i]) << i;
}

TEST_F(Projection, SortWithEqualDistancesKeepsSlotOrder) {
  for (int16_t slot = 0; slot < kSpaceObjectSlotCount; ++slot) {
    asObjectScreenXList[slot] = kOffScreen;
  }
  for (int16_t slot : {0, 1, 2}) {
    aeObjectClass[slot] = kClassFighter;
    asObjectScreenXList[slot] = 0;
  }
  sort_object_depth();
  EXPECT_EQ(anSortedObjects[0], 0);
  EXPECT_EQ(anSortedObjects[1], 1);
  EXPECT_EQ(anSortedObjects[2], 2);
  EXPECT_EQ(anSortedObjects[3], kSortedListEnd);
}

// The first pick once took the largest distance of all 64 slots without asking whether the
// slot was occupied or on screen.
TEST_F(Projection, SortLeavesOutFreeAndOffScreenSlotsEvenAsTheFarthest) {
  MakeSpaceBuffer();
  // The player in the cockpit view: inside the eye, not on screen, and nothing else to show.
  Put(0, kClassFighter, kFighterType, 0, 0, 0, 12);
  apObjShapeArray[0] = Shape(zv_fixtures::MarkedShapePacket(37, 13, 7, 40));
  transform_objects_to_your_view();
  ASSERT_FALSE(OnScreen(0));
  sort_object_depth();
  EXPECT_EQ(anSortedObjects[0], kSortedListEnd);
  // A stale distance on an off-screen or a free slot does not put it first either.
  asObjDistancesTable[0] = 30000;
  asObjDistancesTable[20] = 31000;
  asObjectScreenXList[20] = 0;
  Put(4, kClassFighter, kFighterType, 0, 0, 1000, 10);
  apObjShapeArray[4] = apObjShapeArray[0];
  transform_objects_to_your_view();
  asObjDistancesTable[0] = 30000;
  sort_object_depth();
  EXPECT_EQ(anSortedObjects[0], 4);
  EXPECT_EQ(anSortedObjects[1], kSortedListEnd);
  draw_sorted_objects_to_buffer();
  EXPECT_EQ(asObjectDrawPosX[0], 0) << "the player was not drawn";
  EXPECT_EQ(asObjectDrawPosX[4], 160);
}

// A view set up from a mode, with or without cockpit art and for a cockpit number.
struct ViewCase {
  int32_t mode;
  int32_t cockpitless;
  uint8_t cockpit;
  int16_t width, height, centreX, centreY, cornerX, cornerY;
  const uint8_t* geometry;
};

void ExpectView(const ViewCase& c) {
  SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", cockpitless " << c.cockpitless
                                  << ", cockpit " << int{c.cockpit});
  bCockpitlessView = c.cockpitless;
  cCurrentCockpitView = c.cockpit;
  set_up_screen_viewport(c.mode);
  EXPECT_EQ(nScreenWidth, c.width);
  EXPECT_EQ(nScreenHeight, c.height);
  EXPECT_EQ(nCurrentViewCenterPosX, c.centreX);
  EXPECT_EQ(nCurrentViewCenterPosY, c.centreY);
  EXPECT_EQ(nScreenViewCornerX, c.cornerX);
  EXPECT_EQ(nScreenViewCornerY, c.cornerY);
  EXPECT_EQ(pScreenViewGeometry, c.geometry);
  bCockpitlessView = 0;
  cCurrentCockpitView = 0;
}

TEST_F(Projection, BuiltInModesNeedNoCockpitPacket) {
  ASSERT_EQ(pCurrentScreenViewportPkt, nullptr);
  const ViewCase cases[] = {
      {4, 0, 0, 320, 128, 160, 64, 0, 24, aScreenViewportGeometry[0]},
      {5, 0, 0, 320, 200, 160, 100, 0, 0, aScreenViewportGeometry[1]},
      // Without cockpit art the view fills the screen, lower by 10, 25 or 50 rows in cockpits
      // 0, 1 and 2.
      {4, 1, 0, 320, 200, 160, 74, 0, 34, aScreenViewportGeometry[0]},
      {4, 1, 1, 320, 200, 160, 89, 0, 49, aScreenViewportGeometry[0]},
      {5, 1, 2, 320, 200, 160, 150, 0, 50, aScreenViewportGeometry[1]},
      {5, 1, 3, 320, 200, 160, 100, 0, 0, aScreenViewportGeometry[1]},
      {4, -2, 1, 320, 128, 160, 64, 0, 24, aScreenViewportGeometry[0]},
      // A cockpit mode without a cockpit packet falls back to the whole screen.
      {0, 0, 0, 320, 200, 160, 100, 0, 0, aScreenViewportGeometry[1]},
  };
  for (const ViewCase& c : cases) ExpectView(c);
  const uint8_t letterbox[16] = {64, 1, 128, 0, 0, 0, 24, 0, 0, 0, 24, 0, 0, 160, 255, 255};
  EXPECT_EQ(std::memcmp(aScreenViewportGeometry[0], letterbox, 16), 0);
}

// A synthetic cockpit view packet: offsets for modes 0-3, then their geometries; mode 2's
// offset points past the packet and mode 3's geometry has no end marker.
zv_fixtures::Bytes ViewPacket() {
  zv_fixtures::Bytes packet;
  const uint16_t offsets[5] = {0, 10, 32, 0x7000, 48};
  for (uint16_t offset : offsets) zv_fixtures::AppendLe16(&packet, offset);
  // Mode 0 at 10: 320 x 140 at (0, 0), two runs.
  for (int16_t v : {320, 140, 0, 0, 0, 0, 22400, 0, 70, 22400, -1}) {
    zv_fixtures::AppendLe16(&packet, static_cast<uint16_t>(v));
  }
  // Mode 1 at 32: 100 x 50 at (110, 30), one run.
  for (int16_t v : {100, 50, 110, 30, 110, 30, 100}) {
    zv_fixtures::AppendLe16(&packet, static_cast<uint16_t>(v));
  }
  zv_fixtures::AppendLe16(&packet, 0xFFFF);
  // Mode 3 at 48: a header and a run, cut before the end marker.
  for (int16_t v : {64, 32, 0, 0, 0, 0, 64}) {
    zv_fixtures::AppendLe16(&packet, static_cast<uint16_t>(v));
  }
  return packet;
}

TEST_F(Projection, CockpitModesComeFromTheViewPacket) {
  const zv_fixtures::Bytes bytes = ViewPacket();
  auto* packet = static_cast<uint8_t*>(AllocateGuardedMemory(static_cast<uint32_t>(bytes.size())));
  std::memcpy(packet, bytes.data(), bytes.size());
  pCurrentScreenViewportPkt = packet;
  const ViewCase cases[] = {
      {0, 0, 0, 320, 140, 160, 70, 0, 0, packet + 10},
      {1, 0, 0, 100, 50, 50, 25, 110, 30, packet + 32},
      {2, 0, 0, 320, 200, 160, 100, 0, 0, aScreenViewportGeometry[1]},
      {3, 0, 0, 320, 200, 160, 100, 0, 0, aScreenViewportGeometry[1]},
      {9, 0, 0, 320, 200, 160, 100, 0, 0, aScreenViewportGeometry[1]},
      {4, 0, 0, 320, 128, 160, 64, 0, 24, aScreenViewportGeometry[0]},
  };
  for (const ViewCase& c : cases) ExpectView(c);
  // The view is copied to the screen through the packet's runs.
  set_up_screen_viewport(1);
  zv_fixtures::ScopedOffscreenView screen(320, 200);
  Viewport source{};
  source.right = 319;
  source.bottom = 199;
  ASSERT_EQ(AllocateViewport(&source, 9, 0), 1);
  BlitViewportScanlineRuns(&source, screen.view(), pScreenViewGeometry);
  EXPECT_EQ(screen.At(110, 30), 9);
  EXPECT_EQ(screen.At(209, 30), 9);
  EXPECT_EQ(screen.At(210, 30), 0);
  EXPECT_EQ(screen.At(110, 31), 0);
  free_viewport(&source);
  pCurrentScreenViewportPkt = nullptr;
  FreeGuardedAllocation(packet);
}

// Preloaded sets of resource slot 1, each a marked frame in colour 50 + set.
class CapitalShipSets : public Projection {
 protected:
  void Preload() {
    aObjectResourceSlotsArray[1].cObjectType = kCapitalType;
    for (int set = 0; set < kShipResourcePackets; ++set) {
      aapPacketReferences[1][set] =
          Shape(zv_fixtures::MarkedShapePacket(1, 40, 14, static_cast<uint8_t>(50 + set)));
    }
  }
  void TearDown() override {
    for (auto& row : aapPacketReferences) {
      for (void*& packet : row) packet = nullptr;
    }
    aObjectResourceSlotsArray[1].cObjectType = 255;
    apObjShapeArray[1] = nullptr;
    Projection::TearDown();
  }
  // The eye 2,000 units from the capital ship in slot 1 along direction (x, y, z) of unit length
  // x 256, looking at it.
  static void LookFrom(int32_t x, int32_t y, int32_t z) {
    aShipPositionsArray[kEyeSlot] = FixedVector{x * 2000, y * 2000, z * 2000};
    FixedVector forward{-x, -y, -z};
    aShipFwdVec[kEyeSlot] = forward;
    aShipUpVector[kEyeSlot] = y == 0 ? FixedVector{0, 256, 0} : FixedVector{0, 0, 256};
    fix_objects_ijk(kEyeSlot);
  }
};

TEST_F(CapitalShipSets, TheSetChangesAsTheEyeMovesRound) {
  Preload();
  Put(1, kClassCapitalShip, kCapitalType, 0, 0, 0, 100);
  asCapitalShipViewFramesTable[1] = -1;
  struct Case {
    const char* name;
    int32_t x, y, z;
    int16_t set, flip;
  };
  const Case cases[] = {
      {"behind", 0, 0, -256, 21, 0},       {"ahead", 0, 0, 256, 15, 0},
      {"above", 0, 256, 0, 0, 0},          {"right", 256, 0, 0, 18, 16},
      {"behind again", 0, 0, -256, 21, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LookFrom(c.x, c.y, c.z);
    asObjectViewFrames[1] = 5;
    transform_objects_to_your_view();
    EXPECT_EQ(asCapitalShipViewFramesTable[1], c.set);
    EXPECT_EQ(apObjShapeArray[1], aapPacketReferences[1][c.set]);
    EXPECT_EQ(asObjectFlipArray[1], c.flip);
    EXPECT_EQ(asObjectViewFrames[1], 0) << "one frame per set";
  }
  // From the left the set of the right, mirrored: the set stays as it is.
  LookFrom(256, 0, 0);
  transform_objects_to_your_view();
  asObjectViewFrames[1] = 5;
  LookFrom(-256, 0, 0);
  transform_objects_to_your_view();
  EXPECT_EQ(asCapitalShipViewFramesTable[1], 18);
  EXPECT_EQ(asObjectFlipArray[1], 0);
  EXPECT_EQ(asObjectViewFrames[1], 5);
}

// A ship file of five sets (0-4), its section 3 a damaged compressed one.
class CapitalShipFile : public CapitalShipSets {
 protected:
  void SetUp() override {
    CapitalShipSets::SetUp();
    gamedat_ = zv_fixtures::WriteFlightInstallation(dir_, "zv", {}, {kCapitalType});
    std::vector<zv_fixtures::PacketSection> sections;
    for (int set = 0; set < 5; ++set) {
      sections.push_back(zv_fixtures::StoredSection(
          zv_fixtures::MarkedShapePacket(1, 40, 14, static_cast<uint8_t>(50 + set))));
    }
    sections[3] = zv_fixtures::PacketSection{1, zv_fixtures::Bytes{9, 0, 0, 0, 1, 2, 3}, true, {}};
    dir_.WriteFile("zv/GAMEDAT/SHIP08.000",
                   zv_fixtures::AsString(zv_fixtures::BuildPacketFile(sections)));
    here_ = std::make_unique<zv_fixtures::ScopedCurrentDir>(gamedat_);
    ASSERT_EQ(LoadInstallDat(), 0);
  }
  void TearDown() override {
    release_slot_shape(1);
    ReleaseInstallTable();
    here_.reset();
    CapitalShipSets::TearDown();
  }
  zv_fixtures::TempDir dir_;
  std::string gamedat_;
  std::unique_ptr<zv_fixtures::ScopedCurrentDir> here_;
};

TEST_F(CapitalShipFile, AMissingOrDamagedSetKeepsTheSetItHad) {
  MakeSpaceBuffer();
  Put(1, kClassCapitalShip, kCapitalType, 0, 0, 0, 100);
  asCapitalShipViewFramesTable[1] = -1;
  // From behind: set 21, which the file does not have, and no set before it.
  LookFrom(0, 0, -256);
  transform_objects_to_your_view();
  EXPECT_EQ(asCapitalShipViewFramesTable[1], -1);
  EXPECT_EQ(apObjShapeArray[1], nullptr);
  EXPECT_EQ(cCapitalShipLogicalFile, kCapitalType + kShipFileBase);
  EXPECT_NE(stSpaceBufferViewport.pPixels, nullptr) << "the space buffer is made again";
  // From straight above: set 0, loaded from the file.
  LookFrom(0, 256, 0);
  transform_objects_to_your_view();
  ASSERT_EQ(asCapitalShipViewFramesTable[1], 0);
  void* loaded = apObjShapeArray[1];
  ASSERT_NE(loaded, nullptr);
  // From behind again and from the damaged set 3's direction: set 0 stays, still loaded.
  for (const FixedVector& from : {FixedVector{0, 0, -256}, FixedVector{-111, 222, 64}}) {
    LookFrom(from.x, from.y, from.z);
    transform_objects_to_your_view();
    EXPECT_EQ(asCapitalShipViewFramesTable[1], 0);
    EXPECT_EQ(apObjShapeArray[1], loaded);
    EXPECT_GT(GetPacketByteSize(loaded), 0u);
  }
  sort_object_depth();
  draw_sorted_objects_to_buffer();
  EXPECT_EQ(BufferAt(160, 100), 50) << "set 0's frame drawn at the centre";
}

// Mended: the world is put back after an in-between frame, so a set changed during one would
// leave the slot naming the packet that the change released; the in-between frame keeps the
// real frame's set, and the next real frame from the new direction changes it.
TEST_F(CapitalShipFile, AnInBetweenFrameKeepsTheRealFramesSet) {
  std::vector<zv_fixtures::PacketSection> sections;
  for (int set = 0; set < 5; ++set) {
    sections.push_back(zv_fixtures::StoredSection(
        zv_fixtures::MarkedShapePacket(1, 40, 14, static_cast<uint8_t>(50 + set))));
  }
  dir_.WriteFile("zv/GAMEDAT/SHIP08.000",
                 zv_fixtures::AsString(zv_fixtures::BuildPacketFile(sections)));
  MakeSpaceBuffer();
  Put(1, kClassCapitalShip, kCapitalType, 0, 0, 0, 100);
  asCapitalShipViewFramesTable[1] = -1;
  LookFrom(0, 256, 0);
  transform_objects_to_your_view();
  ASSERT_EQ(asCapitalShipViewFramesTable[1], 0);
  void* loaded = apObjShapeArray[1];
  SdlSetFrameInterpolation(1);
  ASSERT_EQ(SdlBeginInterpolatedFlightFrame(128), 1);
  LookFrom(-111, 222, 64);  // set 3's direction
  transform_objects_to_your_view();
  EXPECT_EQ(asCapitalShipViewFramesTable[1], 0);
  EXPECT_EQ(apObjShapeArray[1], loaded);
  SdlEndInterpolatedFlightFrame();
  SdlSetFrameInterpolation(0);
  SdlResetFrameInterpolation();
  EXPECT_EQ(apObjShapeArray[1], loaded);
  EXPECT_GT(GetPacketByteSize(loaded), 0u) << "still loaded";
  LookFrom(-111, 222, 64);
  transform_objects_to_your_view();
  EXPECT_EQ(asCapitalShipViewFramesTable[1], 3);
  EXPECT_NE(apObjShapeArray[1], nullptr);
}

TEST_F(Projection, DrawnSpritesAndTheirErasing) {
  set_up_screen_viewport(kLetterboxViewMode);
  MakeSpaceBuffer();
  RLEShape* fighter = Shape(zv_fixtures::MarkedShapePacket(37, 13, 7, 40));
  pCurrentConstellationShape = Shape(zv_fixtures::ConstellationShapePacket());
  // From behind at 640 units: frame 21 at full size in the middle of the 320 x 128 view.
  Put(2, kClassFighter, kFighterType, 0, 0, 640);
  apObjShapeArray[2] = fighter;
  // Mirrored, turned and scaled: from the right, further away and rolled.
  Put(3, kClassFighter, kFighterType, -200, 30, 900);
  alter_yaw(-90, 3);
  alter_roll(40, 3);
  apObjShapeArray[3] = fighter;
  Put(36, kClassDust, kTypeDustParticle, 40, -20, 100);
  Put(44, kClassFarStar, kTypeDustParticle, 3000, 2000, 15000);
  asObjectViewFrames[44] = 33;
  transform_objects_to_your_view();
  sort_object_depth();
  draw_sorted_objects_to_buffer();
  EXPECT_EQ(asObjectDrawPosX[2], 160);
  EXPECT_EQ(asObjectDrawPosY[2], 64);
  EXPECT_EQ(BufferAt(160, 64), 40 + 21) << "frame 21's body at its hot spot";
  EXPECT_EQ(BufferAt(154, 61), zv_fixtures::kMarkedFinColour) << "its fin at the top left";
  EXPECT_EQ(BufferAt(asObjectDrawPosX[44], asObjectDrawPosY[44]), 20 + 33 - 32);
  EXPECT_EQ(BufferAt(asObjectDrawPosX[36], asObjectDrawPosY[36]),
            31 - asObjectViewFrames[36] % 16 / 4);
  int drawn = 0;
  for (int y = 0; y <= stSpaceBufferViewport.bottom; ++y) {
    for (int x = 0; x <= stSpaceBufferViewport.right; ++x) {
      drawn += BufferAt(x, y) != cPrimaryViewBufferColour;
    }
  }
  EXPECT_GT(drawn, 13 * 7);
  intro_drawbackgroundships();
  for (int y = 0; y <= stSpaceBufferViewport.bottom; ++y) {
    for (int x = 0; x <= stSpaceBufferViewport.right; ++x) {
      ASSERT_EQ(BufferAt(x, y), cPrimaryViewBufferColour) << "at " << x << ", " << y;
    }
  }
}

TEST_F(Projection, ExactPositionsForTheOpenGlRenderer) {
  // 160 x 101 / 1000 = 16.16: the integer position is 176, the exact one 176.16.
  Put(2, kClassAsteroid, kTypeAsteroid, 101, 50, 1000, 10);
  Put(12, kClassExhaust, kTypeExhaustFlame, 0, 0, 0);
  acObjOwnersTable[12] = 2;
  transform_objects_to_your_view();
  float x = 0;
  float y = 0;
  GetExactSpritePosition(2, 176, 108, &x, &y);
  EXPECT_FLOAT_EQ(x, 176.16f);
  EXPECT_FLOAT_EQ(y, 108.0f);
  asObjectScreenXList[2] = 20;
  GetExactSpritePosition(2, 180, 108, &x, &y);
  EXPECT_FLOAT_EQ(x, 180.0f) << "a position moved by other code is kept";
  SdlSetThrusterScreenPosition(12, 171.25f, 99.5f);
  GetExactSpritePosition(12, 171, 99, &x, &y);
  EXPECT_FLOAT_EQ(x, 171.25f);
  EXPECT_FLOAT_EQ(y, 99.5f);
}

TEST_F(Projection, ExhaustFlamesSitAtTheirShipsProjectedPosition) {
  const zv_fixtures::Bytes bytes = zv_fixtures::FighterExhaustTable();
  void* table = AllocateGuardedMemory(static_cast<uint32_t>(bytes.size()));
  std::memcpy(table, bytes.data(), bytes.size());
  SetObjectTypeAnimTable(kFighterType, static_cast<const int32_t*>(table));
  // Seen from behind at x 16 (exactly 176.16) with screen scale 164 (1024 x 160 / 996.35).
  Put(2, kClassFighter, kFighterType, 101, 50, 1000, 10);
  anShipSpeed[2] = 20 * 256;
  aeSpecialManeuvers[2] = kSpecialNone;
  abShipExhaustHeatList[2] = 2;
  transform_objects_to_your_view();
  ASSERT_EQ(asObjScreenScalesArray[2], 164);
  ASSERT_EQ(asObjScreenAngles[2], 0);
  place_exhaust_on_ships();
  reposition_fixed_child_objects();
  sort_object_depth();
  draw_sorted_objects_to_buffer();
  // The flames 4 x 164 / 256 = 2.5625 pixels either side: 14 and 18 whole, their exact
  // positions 173.5975 and 178.7225, drawn behind the ship one unit further away.
  int flames = 0;
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    if (aeObjectClass[slot] != kClassExhaust) continue;
    ++flames;
    const bool left = asObjectScreenXList[slot] < 16;
    EXPECT_EQ(asObjectScreenXList[slot], left ? 14 : 18);
    EXPECT_EQ(asObjectDrawPosX[slot], left ? 174 : 178);
    EXPECT_EQ(asObjDistancesTable[slot], 1007);
    float x = 0;
    float y = 0;
    GetExactSpritePosition(slot, asObjectDrawPosX[slot], asObjectDrawPosY[slot], &x, &y);
    EXPECT_NEAR(x, left ? 173.5975f : 178.7225f, 1e-3);
    EXPECT_NEAR(y, 108.0f, 1e-3);
  }
  EXPECT_EQ(flames, 2);
  EXPECT_EQ(anSortedObjects[2], 2) << "the ship last, nearest";
  SetObjectTypeAnimTable(kFighterType, nullptr);
  FreeGuardedAllocation(table);
}

}  // namespace
