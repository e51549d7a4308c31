// The edge of the eye's view cone: an object whose depth over its distance (in 1/256) is 148 is
// projected, one at 147 is not.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/nrv_flight_data.h"
#include "fixtures/nrv_flight_stage.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "remake/nrv_cockpit.h"
#include "remake/nrv_flight_view.h"
#include "remake/nrv_session.h"
#include "remake/nrv_ship_definitions.h"

namespace {

// The eye at the origin looking along +z. A fighter 1,000 units deep and x units to the side:
// its distance d = sqrt(x^2 + 1000^2) units and z / d x 256 = 256,000 / d. x 1,404 gives d
// 1,723.7 and 148.5: inside; its screen x is (1,404 x 256 x 40,960 / 256,000) / 256 =
// 57,507 / 256 = 224, and its sort distance d is 1,723. x 1,419 gives d 1,736.0 and 147.5,
// which counts as 147: outside.
TEST(ProjectionCone, TheConeEndsAtADepthOf147Over256OfTheDistance) {
  zv_fixtures::ResetFlightKernel(1);
  nrvFlightActive = 1;
  NrvInstallObjectDefinitions();
  init_ijk(kEyeSlot);
  aShipPositionsArray[kEyeSlot] = FixedVector{0, 0, 0};
  asObjectCollisionRadius[kEyeSlot] = 10;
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
  nrvFlightActive = 0;
  ResetObjectTypes();
}

// The same edge in a drawn frame from the cockpit, the view centre (160, 100): a capital ship
// (type 15, radius 260, drawing scale 2,048; art 32 to 35 by 20 pixels in colour 75) up and to
// the right at (475, -295, 400) is 687.5 units away, so z / d x 256 is 148.9. Its centre shows
// at (475 x 40,960 / 400 / 256, -295 x 40,960 / 400 / 256) = (190, -118) from the view centre,
// (350, -18) on the screen, above and right of the frame. Its scale is (2,684,354,560 /
// (175,998 - 66,560)) x 2,048 >> 16 = 766, three times (2.99) its size: its left edge lies at x
// 298 to 302 (by the frame's width) and its bottom at y 11, so that its lower left corner
// reaches into the frame's top right corner, inside the border (x below 312, y from 6). Moved to (480, -298, 400), 692.2 units away and 147.9, it is
// past the edge and nothing of it is drawn.
TEST(ProjectionCone, AShipJustInsideTheConeReachesIntoTheFramesCorner) {
  zv_fixtures::NrvFlightStage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  for (int16_t s = 1; s < kShipSlotCount; ++s) remove_object(s);
  init_ijk(kPlayerSlot);
  aShipPositionsArray[kPlayerSlot] = FixedVector{0, 0, 0};
  NrvSelectFlightView(kNrvViewCockpit);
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

}  // namespace
