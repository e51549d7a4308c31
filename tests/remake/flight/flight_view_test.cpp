// The remake's flight presentation: the projection into the eye's view, the flight art and its
// frame counts and exhaust tables, and the drawing order of a frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/nrv_chunk_data.h"
#include "fixtures/nrv_flight_data.h"
#include "fixtures/nrv_flight_stage.h"
#include "fixtures/temp_dir.h"
#include "game/flight/camera.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "remake/flight/nrv_cockpit.h"
#include "remake/flight/nrv_flight_view.h"
#include "remake/flight/nrv_session.h"
#include "remake/flight/nrv_ship_definitions.h"

namespace {

using zv_fixtures::AsString;
using zv_fixtures::Bytes;
using zv_fixtures::CmfChunk;

// The remake's world with the eye at the origin looking along +z, radius 10.
class Projection : public testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel(1);
    nrvFlightActive = 1;
    NrvInstallObjectDefinitions();
    init_ijk(kEyeSlot);
    aShipPositionsArray[kEyeSlot] = FixedVector{0, 0, 0};
    asObjectCollisionRadius[kEyeSlot] = 10;
  }
  void TearDown() override {
    nrvFlightActive = 0;
    ResetObjectTypes();
  }
};

TEST_F(Projection, NearAndFarObjectsProjectWithoutOverflow) {
  // 10 units beyond its own radius: 2,684,354,560 / (o - r) x the scale needs more than 32 bits.
  zv_fixtures::PlaceObject(1, 9, 1, 0, 0, 130);
  // Far off the axis: x' x 40,960 needs more than 32 bits.
  zv_fixtures::PlaceObject(2, 19, 1, 20000, 0, 20000);
  // At the eye's near limit, inside its own radius.
  zv_fixtures::PlaceObject(3, 9, 1, 0, 0, 10);
  NrvTransformObjectsToView();
  EXPECT_EQ(asObjScreenScalesArray[1], 8192);
  EXPECT_EQ(asObjectScreenXList[1], 0);
  EXPECT_EQ(asObjectScreenXList[2], 160);
  EXPECT_EQ(asObjectScreenYArray[2], 0);
  EXPECT_EQ(asObjScreenScalesArray[2], 23);
  EXPECT_EQ(nrvObjectDistances[2], 28284);
  EXPECT_NE(asObjectScreenXList[3], kOffScreen);
  EXPECT_EQ(asObjScreenScalesArray[3], 8192);
}

TEST_F(Projection, DustFartherThanFiveThousandUnitsIsNotShown) {
  const FixedVector none{0, 0, 0};
  start_dust(34, &none, 0, 0, 0);
  aShipPositionsArray[34] = FixedVector{0, 0, 1280000};
  start_dust(35, &none, 0, 0, 0);
  aShipPositionsArray[35] = FixedVector{0, 0, 1280001};
  NrvTransformObjectsToView();
  EXPECT_NE(asObjectScreenXList[34], kOffScreen);
  EXPECT_EQ(asObjectScreenXList[35], kOffScreen);
  // Stars are directions: drawn behind everything.
  NrvGenerateStars();
  NrvTransformObjectsToView();
  for (int s = 42; s <= 48; ++s) {
    if (OnScreen(static_cast<int16_t>(s))) {
      EXPECT_EQ(nrvObjectDistances[s], 32766) << s;
    }
    EXPECT_GE(asObjectViewFrames[s], 32);
    EXPECT_LE(asObjectViewFrames[s], 41);
  }
}

// The edge of the view cone: a fighter 1,000 units deep and x units to the side is
// d = sqrt(x^2 + 1000^2) units away, and z / d x 256 = 256,000 / d. x 1,404 gives d 1,723.7
// and 148.5: inside; its screen x is (1,404 x 256 x 40,960 / 256,000) / 256 = 57,507 / 256 =
// 224, and its sort distance d is 1,723. x 1,419 gives d 1,736.0 and 147.5, which counts as
// 147: outside.
TEST_F(Projection, TheConeEndsAtADepthOf147Over256OfTheDistance) {
  const struct {
    const char* what;
    int32_t x, y;
    int16_t screenX, screenY;  // kOffScreen: not projected
  } cases[] = {{"148.5 to the right", 1404, 0, 224, 0},
               {"148.5 to the left", -1404, 0, -224, 0},
               {"148.5 along y", 0, 1404, 0, 224},
               {"147.5 to the right", 1419, 0, kOffScreen, 0},
               {"147.5 along -y", 0, -1419, kOffScreen, 0}};
  for (const auto& c : cases) {
    zv_fixtures::PlaceObject(1, 9, 1, c.x, c.y, 1000);
    NrvTransformObjectsToView();
    EXPECT_EQ(asObjectScreenXList[1], c.screenX) << c.what;
    if (c.screenX != kOffScreen) {
      EXPECT_EQ(asObjectScreenYArray[1], c.screenY) << c.what;
      EXPECT_EQ(nrvObjectDistances[1], 1723) << c.what;
    }
  }
}

// The cone's edge in a drawn frame from the cockpit, the view centre (160, 100): a capital ship
// (type 15, radius 260, drawing scale 2,048; art 32 to 35 by 20 pixels in colour 75) up and to
// the right at (475, -295, 400) is 687.5 units away, so z / d x 256 is 148.9. Its centre shows
// at (475 x 40,960 / 400 / 256, -295 x 40,960 / 400 / 256) = (190, -118) from the view centre,
// (350, -18) on the screen, above and right of the frame. Its scale is (2,684,354,560 /
// (175,998 - 66,560)) x 2,048 >> 16 = 766, three times (2.99) its size: its left edge lies at x
// 298 to 302 (by the frame's width) and its bottom at y 11, so that its lower left corner
// reaches into the frame's top right corner, inside the border (x below 312, y from 6). Moved
// to (480, -298, 400), 692.2 units away and 147.9, it is past the edge and nothing of it is
// drawn.
TEST(FlightFrame, AShipJustInsideTheViewConeReachesIntoTheFramesCorner) {
  zv_fixtures::NrvFlightStage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  stage.ClearSpace();
  ASSERT_EQ(nrvCockpitViewCenter[1], 100);
  const uint32_t ship = stage.Colour(zv_fixtures::kNrvShipArtColour + 15);

  zv_fixtures::PlaceObject(3, 15, 1, 475, -295, 400);
  ASSERT_EQ(stage.Draw(), 0) << SDL_GetError();
  std::vector<uint32_t> p = stage.Read();
  EXPECT_EQ(asObjectScreenXList[3], 190);
  EXPECT_EQ(asObjectScreenYArray[3], -118);
  EXPECT_EQ(asObjScreenScalesArray[3], 766);
  for (const auto& at : {std::pair{311, 6}, std::pair{305, 8}, std::pair{304, 10}}) {
    EXPECT_EQ(p[at.second * 320 + at.first], ship) << "inside at " << at.first << ", " << at.second;
  }
  for (const auto& at : {std::pair{294, 8}, std::pair{305, 14}}) {
    EXPECT_NE(p[at.second * 320 + at.first], ship) << "outside at " << at.first << ", " << at.second;
  }

  remove_object(3);
  zv_fixtures::PlaceObject(3, 15, 1, 480, -298, 400);
  ASSERT_EQ(stage.Draw(), 0) << SDL_GetError();
  p = stage.Read();
  EXPECT_EQ(asObjectScreenXList[3], kOffScreen);
  EXPECT_EQ(zv_fixtures::CountColour(p, ship, 0, 0, 320, 240), 0);
}

// Art files made of the fixture's writers around one type's chunks.
class FlightArt : public Projection {
 protected:
  int Load(int32_t type, const std::vector<CmfChunk>& space, const std::vector<CmfChunk>& cockpit) {
    const std::string spacePath = dir_.WriteFile("space.CMF", AsString(zv_fixtures::BuildCmf(space)));
    const std::string cockpitPath = dir_.WriteFile("cockpit.CMF", AsString(zv_fixtures::BuildCmf(cockpit)));
    NrvCMFile s{};
    NrvCMFile c{};
    EXPECT_EQ(NrvCMOpen(spacePath.c_str(), &s), 0);
    EXPECT_EQ(NrvCMOpen(cockpitPath.c_str(), &c), 0);
    const int result = NrvLoadFlightImages(&c, &s, type, &nrvFlightImages[type]);
    NrvCMClose(&s);
    NrvCMClose(&c);
    return result;
  }
  void TearDown() override {
    NrvFreeFlightImages();
    Projection::TearDown();
  }
  zv_fixtures::TempDir dir_;
};

TEST_F(FlightArt, ShipArtOfThirtySevenOrThirtyEightFramesAndNoOther) {
  const struct {
    int frames;
    int result;
  } cases[] = {{37, 0}, {38, 0}, {36, -1}};
  for (const auto& c : cases) {
    NrvFreeFlightImages();
    const int result = Load(4, {{"SH04", 1, zv_fixtures::NrvBoxFrames(c.frames, 4, 4, 70), true}}, {});
    EXPECT_EQ(result, c.result) << c.frames;
    if (result == 0) {
      EXPECT_EQ(nrvFlightImages[4].nImageCount, static_cast<uint32_t>(c.frames));
    } else {
      EXPECT_STREQ(SDL_GetError(), "Unexpected NRV frame count in SH04/1");
    }
  }
  EXPECT_EQ(Load(32, {}, {}), -1);
  EXPECT_STREQ(SDL_GetError(), "Unsupported NRV flight object type 32");
}

// A fighter's exhaust table is installed as its type's table, where the shared exhaust
// placement finds it; one whose list lacks its end is refused.
TEST_F(FlightArt, ExhaustTablesAreCheckedAndInstalled) {
  const std::vector<CmfChunk> cockpit = {{"ST00", 1, zv_fixtures::NrvBoxFrames(37, 4, 4, 60), true}};
  ASSERT_EQ(Load(0, {{"ST00", 3, zv_fixtures::NrvExhaustTable(37)}}, cockpit), 0) << SDL_GetError();
  EXPECT_EQ(GetObjectTypeAnimTable(0), reinterpret_cast<const int32_t*>(nrvFlightImages[0].pExhaustTable));
  NrvFreeFlightImages();
  EXPECT_EQ(GetObjectTypeAnimTable(0), nullptr);

  Bytes open = zv_fixtures::NrvExhaustTable(37);
  open.resize(open.size() - 2);  // the list's 0xFFFF end
  EXPECT_EQ(Load(0, {{"ST00", 3, open}}, cockpit), -1);
  EXPECT_STREQ(SDL_GetError(), "Invalid NRV exhaust record ST00");
  Bytes shortTable(36 * 2, 0xFF);
  EXPECT_EQ(Load(0, {{"ST00", 3, shortTable}}, cockpit), -1);
  EXPECT_STREQ(SDL_GetError(), "Truncated NRV exhaust table ST00");
  Bytes badKind = zv_fixtures::NrvExhaustTable(37);
  badKind[2 * 37] = 4;  // a flame kind above 3
  EXPECT_EQ(Load(0, {{"ST00", 3, badKind}}, cockpit), -1);
  EXPECT_STREQ(SDL_GetError(), "Invalid NRV exhaust record ST00");
}

TEST_F(FlightArt, WithoutTheEjectedPilotsArtThePilotIsLeftOut) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(Load(56, {}, {}), 0);
  EXPECT_EQ(Load(56, {}, {}), 0);  // an absent set is not looked for again
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "NRV ejection pilot artwork CKPT/17 is absent from the demo data\n");
  EXPECT_EQ(nrvFlightImages[56].bAbsent, 1);
  // The cockpit file's copy serves when the space file has none.
  NrvFreeFlightImages();
  EXPECT_EQ(Load(56, {}, {{"CKPT", 17, zv_fixtures::NrvBoxFrames(13, 4, 4, 46), true}}), 0);
  EXPECT_EQ(nrvFlightImages[56].nImageCount, 13u);
}

// Two ships at one sort distance overlap: the later slot is drawn over the earlier one.
TEST(FlightFrame, EqualDistancesDrawInSlotOrder) {
  zv_fixtures::NrvFlightStage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  stage.ClearSpace();
  // From the cockpit: two capital ships 3,000 units ahead, over the view centre (160, 100).
  zv_fixtures::PlaceObject(3, 15, 1, 0, 0, 3000);
  zv_fixtures::PlaceObject(5, 16, 1, 0, 0, 3000);
  ASSERT_EQ(stage.Draw(), 0) << SDL_GetError();
  std::vector<uint32_t> pixels = stage.Read();
  EXPECT_EQ(pixels[100 * 320 + 160], stage.Colour(zv_fixtures::kNrvShipArtColour + 16));
  // The other order: the later slot still wins.
  remove_object(3);
  remove_object(5);
  zv_fixtures::PlaceObject(3, 16, 1, 0, 0, 3000);
  zv_fixtures::PlaceObject(5, 15, 1, 0, 0, 3000);
  ASSERT_EQ(stage.Draw(), 0) << SDL_GetError();
  pixels = stage.Read();
  EXPECT_EQ(pixels[100 * 320 + 160], stage.Colour(zv_fixtures::kNrvShipArtColour + 15));
  EXPECT_EQ(pixels[2 * 320 + 100], stage.Colour(255));  // the frame border
}

}  // namespace
