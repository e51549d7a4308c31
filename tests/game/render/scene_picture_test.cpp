// Synthetic space scenes projected, sorted and drawn whole, compared pixel for pixel with the
// golden pictures in golden/ (ZV_REGENERATE_GOLDEN=1 rewrites them): fighters at several
// headings and rolls, a missile, dust, far stars and a planet, seen by a level and a rolled eye,
// and a capital ship whose view-frame set changes as the eye moves round it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/golden_picture.h"
#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/ship_packets.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_resources.h"
#include "game/flight/ship_shapes.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/viewport.h"

namespace {

constexpr uint8_t kFighterColours = 40;   // frames 0-36 in 40-76
constexpr uint8_t kMissileColours = 100;  // 100-136
constexpr uint8_t kCapitalColours = 140;  // set s in 140 + s
constexpr uint8_t kPlanetColour = 236;

struct Placed {
  int16_t slot;
  int32_t objectClass;
  int32_t type;
  int32_t x, y, z;  // whole units from the eye
  int16_t yaw, pitch, roll;
};

class ScenePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::StartSpaceView(kLetterboxViewMode);
    triplets_ = zv_fixtures::DemoPaletteTriplets();
    // The space view's background a dark blue, as the flight's palette has it.
    triplets_[cPrimaryViewBufferColour * 3u] = 0;
    triplets_[cPrimaryViewBufferColour * 3u + 1] = 0;
    triplets_[cPrimaryViewBufferColour * 3u + 2] = 48;
    // The fighters' 37 frames each a colour of their own, round the colour wheel.
    for (int frame = 0; frame < 37; ++frame) {
      const int sector = frame * 6 / 37;
      const int rise = (frame * 6 % 37) * 255 / 37;
      const int rgb[6][3] = {{255, rise, 0},       {255 - rise, 255, 0}, {0, 255, rise},
                             {0, 255 - rise, 255}, {rise, 0, 255},       {255, 0, 255 - rise}};
      for (int c = 0; c < 3; ++c) {
        triplets_[(kFighterColours + frame) * 3u + c] = static_cast<uint8_t>(rgb[sector][c]);
      }
    }
    fighter_ = Shape(zv_fixtures::MarkedShapePacket(37, 21, 11, kFighterColours));
    missile_ = Shape(zv_fixtures::MarkedShapePacket(37, 11, 5, kMissileColours));
    planet_ = Shape(zv_fixtures::MarkedShapePacket(1, 30, 18, kPlanetColour));
    pCurrentConstellationShape = Shape(zv_fixtures::ConstellationShapePacket());
  }
  void TearDown() override {
    pCurrentConstellationShape = nullptr;
    for (auto& row : aapPacketReferences) {
      for (void*& packet : row) packet = nullptr;
    }
    aObjectResourceSlotsArray[1].cObjectType = 255;
    for (RLEShape* shape : shapes_) zv_fixtures::ReleaseShape(shape);
    zv_fixtures::ResetFlightKernel();
    zv_fixtures::ResetDrawingState();
  }

  RLEShape* Shape(const zv_fixtures::Bytes& packet) {
    shapes_.push_back(zv_fixtures::LoadTaggedShape(packet));
    return shapes_.back();
  }
  static void Place(const Placed& p, void* shape) {
    aeObjectClass[p.slot] = p.objectClass;
    aeObjectTypeList[p.slot] = p.type;
    aShipPositionsArray[p.slot] = zv_fixtures::Units(p.x, p.y, p.z);
    init_ijk(p.slot);
    if (p.yaw != 0) alter_yaw(p.yaw, p.slot);
    if (p.pitch != 0) alter_pitch(p.pitch, p.slot);
    if (p.roll != 0) alter_roll(p.roll, p.slot);
    asObjectCollisionRadius[p.slot] = p.objectClass == kClassCapitalShip ? 100 : 10;
    awObjectScales[p.slot] = 1024;
    asObjectCounterArray[p.slot] = p.slot;
    asObjScreenAngles[p.slot] = static_cast<int16_t>(p.slot % 2 * 16);
    apObjShapeArray[p.slot] = shape;
  }
  void PlaceFlightScene() {
    const Placed fighters[] = {
        {1, kClassFighter, 1, -550, -180, 1100, 0, 0, 0},      // from behind
        {2, kClassFighter, 1, -250, 150, 900, 90, 0, 0},       // nose to the left
        {3, kClassFighter, 1, 300, -200, 1000, 150, 0, 30},    // turned and rolled
        {4, kClassFighter, 1, 600, 120, 1100, 0, 55, 0},       // nose up, seen from below
        {5, kClassFighter, 1, 80, -20, 800, 180, 0, 45},       // head on, rolled
        {6, kClassFighter, 1, -700, 250, 1400, -120, -40, 0},  // far, nose down and away
    };
    for (const Placed& p : fighters) Place(p, fighter_);
    Place({7, kClassMissile, 29, 250, 160, 600, 60, 10, 0}, missile_);
    const Placed dust[] = {
        {34, kClassDust, kTypeDustParticle, -150, 50, 330, 0, 0, 0},
        {35, kClassDust, kTypeDustParticle, 120, -40, 200, 0, 0, 0},
        {36, kClassDust, kTypeDustParticle, 12, 18, 45, 0, 0, 0},
        {37, kClassDust, kTypeDustParticle, -22, -15, 40, 0, 0, 0},
        {38, kClassDust, kTypeDustParticle, 200, 60, 900, 0, 0, 0},
        {39, kClassDust, kTypeDustParticle, -14, 9, 28, 0, 0, 0},
    };
    for (const Placed& p : dust) Place(p, nullptr);
    for (int16_t star = 0; star < 5; ++star) {
      Place({static_cast<int16_t>(42 + star), kClassFarStar, kTypeDustParticle, -5200 + star * 2600,
             (star % 2 == 0 ? -1 : 1) * 1700 + star * 300, 15000, 0, 0, 0},
            nullptr);
      asObjectViewFrames[42 + star] = static_cast<int16_t>(32 + star);
    }
    Place({50, kClassBackdrop, 0, -9000, -4500, 30000, 0, 0, 0}, planet_);
    asObjScreenScalesArray[50] = kBackgroundScreenScale;
  }
  std::vector<uint8_t> Draw() {
    clear_view_buffer();
    transform_objects_to_your_view();
    sort_object_depth();
    draw_sorted_objects_to_buffer();
    return zv_fixtures::IndexedToRgb(stSpaceBufferViewport.pPixels, nScreenWidth, nScreenHeight,
                                     triplets_);
  }

  std::vector<uint8_t> triplets_;
  std::vector<RLEShape*> shapes_;
  RLEShape* fighter_ = nullptr;
  RLEShape* missile_ = nullptr;
  RLEShape* planet_ = nullptr;
};

TEST_F(ScenePicture, FightersMissileDustAndBackdrop) {
  PlaceFlightScene();
  const std::vector<uint8_t> level = Draw();
  EXPECT_TRUE(zv_fixtures::MatchesGoldenPicture("game/render", "scene_level", level, 320, 128));
  // The same world seen with the eye rolled 30 degrees: ships and planet turn with it.
  alter_roll(30, kEyeSlot);
  const std::vector<uint8_t> rolled = Draw();
  EXPECT_TRUE(zv_fixtures::MatchesGoldenPicture("game/render", "scene_rolled", rolled, 320, 128));
  EXPECT_NE(level, rolled);
}

TEST_F(ScenePicture, CapitalShipSetsAsTheEyeMovesRound) {
  aObjectResourceSlotsArray[1].cObjectType = kTypeCarrier;
  for (int set = 0; set < kShipResourcePackets; ++set) {
    aapPacketReferences[1][set] = Shape(
        zv_fixtures::MarkedShapePacket(1, 40, 14, static_cast<uint8_t>(kCapitalColours + set)));
  }
  Place({1, kClassCapitalShip, kTypeCarrier, 0, 0, 0, 0, 0, 0}, nullptr);
  asCapitalShipViewFramesTable[1] = -1;
  // The eye 700 units away, looking at the ship: behind, behind on its right, above ahead.
  const struct {
    const char* name;
    FixedVector from;
    int16_t set;
  } views[] = {{"capital_behind", {0, 0, -256}, 21},
               {"capital_quarter", {222, 0, -128}, 19},
               {"capital_above", {0, 222, 128}, 1}};
  std::vector<uint8_t> previous;
  for (const auto& view : views) {
    SCOPED_TRACE(view.name);
    aShipPositionsArray[kEyeSlot] =
        FixedVector{view.from.x * 700, view.from.y * 700, view.from.z * 700};
    aShipFwdVec[kEyeSlot] = FixedVector{-view.from.x, -view.from.y, -view.from.z};
    aShipUpVector[kEyeSlot] = FixedVector{0, 256, 0};
    fix_objects_ijk(kEyeSlot);
    const std::vector<uint8_t> picture = Draw();
    EXPECT_EQ(asCapitalShipViewFramesTable[1], view.set);
    EXPECT_TRUE(zv_fixtures::MatchesGoldenPicture("game/render", view.name, picture, 320, 128));
    EXPECT_NE(picture, previous);
    previous = picture;
  }
  apObjShapeArray[1] = nullptr;
}

}  // namespace
