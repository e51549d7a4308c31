// The remake's cameras: the view keys of the flight loop, the chase camera closing in behind the
// player and matching its roll, the group camera framing the ships, and the far stars put back
// ahead in the direction the eye turns.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/nrv_flight_data.h"
#include "fixtures/nrv_flight_pictures.h"
#include "fixtures/nrv_flight_stage.h"
#include "game/flight/camera.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/render/projection.h"
#include "remake/flight/nrv_flight.h"
#include "remake/flight/nrv_flight_view.h"
#include "flight_loop_script.h"

namespace {

using zv_fixtures::NrvFlightStage;
using zv_remake_tests::FlightLoop;

double Length(const FixedVector& v) {
  return std::sqrt(double{1.0} * v.x * v.x + double{1.0} * v.y * v.y + double{1.0} * v.z * v.z);
}

double Dot(const FixedVector& a, const FixedVector& b) {
  return double{1.0} * a.x * b.x + double{1.0} * a.y * b.y + double{1.0} * a.z * b.z;
}

// The eye's axes are a frame: each of length 256 (within the rounding of the fixed point) and
// at right angles to the others.
void ExpectEyeFrame(const char* name) {
  const FixedVector axes[3] = {aShipRightVector[kEyeSlot], aShipUpVector[kEyeSlot], aShipFwdVec[kEyeSlot]};
  for (const FixedVector& a : axes) EXPECT_NEAR(Length(a), 256.0, 3.0) << name;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(Dot(axes[i], axes[(i + 1) % 3]) / 256.0, 0.0, 3.0) << name;
  }
}

// How far off the eye's forward axis the direction to p lies, in degrees.
double OffAxis(const FixedVector& p) {
  FixedVector to;
  SubtractFixedVectors(&p, &aShipPositionsArray[kEyeSlot], &to);
  const FixedVector& forward = aShipFwdVec[kEyeSlot];
  const double cosine = Dot(to, forward) / (Length(to) * Length(forward));
  return std::acos(cosine > 1.0 ? 1.0 : cosine) * 180.0 / 3.14159265358979;
}

class ViewKeys : public FlightLoop {};

// The view keys in the order a player might press them, each looked at on the pass after it was
// pushed: F3 and Ctrl+F ask for the chase view (4), F2 and Ctrl+D for the group view (14),
// Ctrl+Y and F1 for the cockpit (0); asking for the view already shown goes back to the
// cockpit, and D without Ctrl does nothing. Outside the cockpit the frame has no cockpit
// picture; from the chase camera the player's own ship is seen in the middle, and the eye
// closes in on 700 units behind it (the player is at rest: the gap from 1,200 shrinks by 24/25
// a step, 500 x (24/25)^150 is about a unit).
TEST_F(ViewKeys, TheKeysSwitchBetweenTheCockpitTheChaseAndTheGroup) {
  const struct {
    const char* name;
    SDL_Keycode key;
    uint16_t mod;
    int32_t view;
  } presses[] = {
      {"F3", SDLK_F3, KMOD_NONE, kNrvViewChase},
      {"F3 again", SDLK_F3, KMOD_NONE, kNrvViewCockpit},
      {"F2", SDLK_F2, KMOD_NONE, kNrvViewGroup},
      {"Ctrl+D in the group view", SDLK_d, KMOD_LCTRL, kNrvViewCockpit},
      {"Ctrl+Y in the cockpit", SDLK_y, KMOD_LCTRL, kNrvViewCockpit},
      {"Ctrl+F", SDLK_f, KMOD_LCTRL, kNrvViewChase},
      {"Ctrl+Y", SDLK_y, KMOD_RCTRL, kNrvViewCockpit},
      {"Ctrl+D", SDLK_d, KMOD_RCTRL, kNrvViewGroup},
      {"F1", SDLK_F1, KMOD_NONE, kNrvViewCockpit},
      {"D alone", SDLK_d, KMOD_NONE, kNrvViewCockpit},
      {"Ctrl+F at last", SDLK_f, KMOD_LCTRL, kNrvViewChase},
  };
  constexpr size_t kPresses = std::size(presses);
  size_t next = 0;
  bool pushed = false;
  std::vector<int32_t> views;
  std::vector<int32_t> screenViews;
  int16_t chaseFrom = -1;  // the step the last view began
  double nearest = 1e9;    // the eye's least distance behind the player since, whole units
  double behind = 0;       // and its distance 150 steps on
  bool sawCockpit = false;
  bool cockpitOutside = false;
  bool sawOwnShip = false;
  pass_ = [&](const NrvFlightLoopState&) {
    if (pushed) {
      views.push_back(nCameraViewMode);
      screenViews.push_back(cScreenViewMode);
      pushed = false;
      if (next == kPresses) chaseFrom = nRenderedSpaceFrame;
      return;
    }
    if (next < kPresses) {
      if (nRenderedSpaceFrame < 2 + 3 * static_cast<int>(next)) return;
      Key(presses[next].key, presses[next].mod);
      ++next;
      pushed = true;
      return;
    }
    FixedVector gap;
    SubtractFixedVectors(&aShipPositionsArray[kPlayerSlot], &aShipPositionsArray[kEyeSlot], &gap);
    behind = Length(gap) / 256;
    if (behind < nearest) nearest = behind;
    if (nRenderedSpaceFrame >= chaseFrom + 150) Push(SDL_QUIT);
  };
  frame_ = [&] {
    const std::vector<uint32_t> p = stage_.Read();
    const bool cockpit = p[230 * 320 + 160] == stage_.Colour(zv_fixtures::kNrvCockpitPanelColour);
    if (nCameraViewMode == kNrvViewCockpit) {
      sawCockpit = sawCockpit || cockpit;
    } else {
      cockpitOutside = cockpitOutside || cockpit;
    }
    if (nCameraViewMode == kNrvViewChase && !sawOwnShip &&
        p[100 * 320 + 160] == stage_.Colour(zv_fixtures::kNrvShipArtColour + 0)) {
      sawOwnShip = true;
      zv_fixtures::SaveNrvScreen(p, "nrv_chase_view");
    }
  };
  EXPECT_EQ(Fly(), kNrvFlightQuit);
  ASSERT_EQ(views.size(), kPresses);
  for (size_t i = 0; i < kPresses; ++i) {
    EXPECT_EQ(views[i], presses[i].view) << presses[i].name;
    EXPECT_EQ(screenViews[i], presses[i].view == kNrvViewCockpit ? 0 : kNrvOutsideCockpitView) << presses[i].name;
  }
  EXPECT_TRUE(sawCockpit) << "the cockpit picture in the cockpit view";
  EXPECT_FALSE(cockpitOutside) << "no cockpit picture outside";
  EXPECT_TRUE(sawOwnShip) << "the player's ship in the middle of the chase view";
  EXPECT_GE(nearest, 699.0) << "the eye never comes nearer than 700";
  EXPECT_NEAR(behind, 700.0, 2.0);
}

// The chase camera on the stage: the eye starts 1,200 units behind the player along its
// forward axis, looking at it, with the player's up axis; every update its velocity is the
// way left to the point 700 behind the player divided by 25 (1/6400 in fixed point), so it
// moves 20 units, then 480 / 25 = 19.2 (4,915 in 1/256). Rolled 30 degrees away from the eye,
// the player is followed in roll at the eye's rate of 4 degrees an update until the roll left
// is too small to read (below 5 degrees).
TEST(NrvChaseCamera, TheEyeClosesInBehindThePlayerAndFollowsItsRoll) {
  NrvFlightStage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  for (int16_t s = 1; s < kShipSlotCount; ++s) remove_object(s);
  const struct {
    const char* name;
    int32_t yaw;
    FixedVector back;  // the player's forward axis, negated
  } cases[] = {{"along +z", 0, {0, 0, -1}}, {"turned left, along -x", 90, {1, 0, 0}}};
  for (const auto& c : cases) {
    init_ijk(kPlayerSlot);
    alter_yaw(c.yaw, kPlayerSlot);
    aShipPositionsArray[kPlayerSlot] = FixedVector{2560, 0, 5120};
    const FixedVector& player = aShipPositionsArray[kPlayerSlot];
    NrvSelectFlightView(kNrvViewChase);
    const FixedVector& eye = aShipPositionsArray[kEyeSlot];
    EXPECT_EQ(eye.x, player.x + c.back.x * 302080) << c.name;
    EXPECT_EQ(eye.y, player.y) << c.name;
    EXPECT_EQ(eye.z, player.z + c.back.z * 302080) << c.name;
    EXPECT_EQ(cScreenViewMode, kNrvOutsideCockpitView) << c.name;
    EXPECT_EQ(asObjectCollisionRadius[kEyeSlot], asObjectCollisionRadius[kPlayerSlot]) << c.name;
    SdlUpdateNrvFlightCamera();
    EXPECT_EQ(eye.x, player.x + c.back.x * (302080 - 4915)) << c.name;
    EXPECT_EQ(eye.z, player.z + c.back.z * (302080 - 4915)) << c.name;
    EXPECT_LT(OffAxis(player), 0.5) << c.name << ": the eye looks at the player";
    ExpectEyeFrame(c.name);
  }

  // The eye's roll away from the player's, in degrees.
  const auto rollGap = [] {
    const FixedVector& a = aShipUpVector[kEyeSlot];
    const FixedVector& b = aShipUpVector[kPlayerSlot];
    const double cosine = Dot(a, b) / (Length(a) * Length(b));
    return std::acos(cosine > 1.0 ? 1.0 : cosine) * 180.0 / 3.14159265358979;
  };
  alter_roll(30, kPlayerSlot);
  std::vector<double> gaps = {rollGap()};
  for (int update = 0; update < 12; ++update) {
    SdlUpdateNrvFlightCamera();
    gaps.push_back(rollGap());
  }
  EXPECT_NEAR(gaps[0], 30.0, 0.5);
  EXPECT_GT(gaps[1], 30.0 - 4.5) << "at most 4 degrees an update";
  EXPECT_LT(gaps[1], 30.0 - 2.0) << "it rolls toward the player";
  for (size_t i = 1; i < gaps.size(); ++i) EXPECT_LE(gaps[i], gaps[i - 1] + 0.1) << "update " << i;
  EXPECT_LT(gaps.back(), 5.0) << "within 5 degrees";
  ExpectEyeFrame("rolled");
}

// The group camera from the ships of slots 0 to 9 of class 12 or more: with fewer than two the
// eye frames a point 400, 400, 400 units out in the player's frame from d = 2,050 units; with
// more it frames their mean, and d is 9/8 of the farthest ship's distance from the mean (at
// least 1,200 units), or of the player's once the farthest is beyond 8,000, plus 700 units.
// The eye stands d from the point toward the player, d / 4 to the right and 150 up, and looks
// at the point, or at the player once the farthest ship is 10,000 units out or more. (Distances
// in 1/256 units below; the fixed point's unit vectors are good to about half a percent.)
TEST(NrvGroupCamera, TheEyeFramesTheShipsFromTheirMiddle) {
  NrvFlightStage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  const struct {
    const char* name;
    std::vector<int32_t> others;  // ships this many whole units ahead of the player
    int32_t centreZ;
    int32_t d;
    bool atCentre;
  } cases[] = {
      {"the player alone", {}, 0, 524800, true},
      {"a ship 2,000 ahead", {2000}, 1000, 307200 / 8 * 9 + 179200, true},
      {"a ship 18,000 ahead", {18000}, 9000, 2304000 / 8 * 9 + 179200, true},
      {"a ship 20,000 ahead", {20000}, 10000, 2560000 / 8 * 9 + 179200, false},
      // The mean 5,998 ahead (each coordinate divided by 3 exactly), the farthest just 8,000
      // from it: it still counts.
      {"ships 3,996 and 13,998 ahead", {3996, 13998}, 5998, 2048000 / 8 * 9 + 179200, true},
      // The mean 9,000 ahead, the farthest 15,000 from it: the player's 9,000 counts.
      {"ships 3,000 and 24,000 ahead", {3000, 24000}, 9000, 2304000 / 8 * 9 + 179200, false},
  };
  for (const auto& c : cases) {
    for (int16_t s = 1; s < kShipSlotCount; ++s) remove_object(s);
    init_ijk(kPlayerSlot);
    aShipPositionsArray[kPlayerSlot] = FixedVector{0, 0, 0};
    int16_t slot = 3;
    for (const int32_t z : c.others) zv_fixtures::PlaceObject(slot++, 9, 1, 0, 0, z);
    NrvSelectFlightView(kNrvViewGroup);
    ExpectEyeFrame(c.name);
    if (c.others.empty()) {
      // Seen from the eye the player is 6.9 degrees off the framed point (the eye 2,050 beyond
      // it and 534 across, the player 693 out from it): 160 x tan(6.9) = 19.3 pixels from the
      // middle, where a frame without axes drew everything.
      NrvTransformObjectsToView();
      ASSERT_NE(asObjectScreenXList[kPlayerSlot], kOffScreen);
      EXPECT_NEAR(std::hypot(asObjectScreenXList[kPlayerSlot], asObjectScreenYArray[kPlayerSlot]), 19.3, 1.5);
    }
    const FixedVector centre =
        c.others.empty() ? zv_fixtures::Units(400, 400, 400) : zv_fixtures::Units(0, 0, c.centreZ);
    FixedVector fromCentre;
    SubtractFixedVectors(&aShipPositionsArray[kEyeSlot], &centre, &fromCentre);
    FixedVector toPlayer;
    SubtractFixedVectors(&aShipPositionsArray[kPlayerSlot], &centre, &toPlayer);
    const double along = Dot(fromCentre, toPlayer) / Length(toPlayer);
    const double across = std::sqrt(std::max(0.0, Dot(fromCentre, fromCentre) - along * along));
    EXPECT_NEAR(along, c.d, 0.01 * c.d) << c.name << ": toward the player";
    EXPECT_NEAR(across, std::hypot(c.d / 4.0, 38400.0), 0.004 * c.d) << c.name << ": to the right and up";
    const FixedVector& aim = c.atCentre ? centre : aShipPositionsArray[kPlayerSlot];
    EXPECT_LT(OffAxis(aim), 1.0) << c.name << (c.atCentre ? ": looks at the mean" : ": looks at the player");
    EXPECT_EQ(cScreenViewMode, kNrvOutsideCockpitView) << c.name;
  }
}

// A far star that left the view comes back only while the eye turns, 45 degrees ahead toward the
// turn: with a pitch rotation up or down, on the eye's vertical plane turned 45 degrees (up as
// much as ahead, whatever its yaw of up to 45 degrees); with a yaw rotation alone, 45 degrees to
// the side the nose turns (a positive yaw turns it to the left). It stands 3,840,000 out with a
// frame of 32 to 36. Without a turn it stays where it is, and the visit goes on to the next slot
// off the screen: a free slot there becomes dust.
TEST(NrvStarField, AStarThatLeftTheViewComesBackAheadInTheTurn) {
  NrvFlightStage stage;
  ASSERT_TRUE(stage.ok()) << stage.error();
  constexpr int16_t kStar = 42;
  constexpr int16_t kFree = 44;
  const struct {
    const char* name;
    int16_t pitch, yaw;
    int up, right;  // the sign the star's view position takes: y' = up x z', x' = right x z'
  } cases[] = {
      {"pitching up", 3, 0, 1, 0},
      {"pitching down", -3, 2, -1, 0},
      {"yawing left", 0, 4, 0, -1},
      {"yawing right", 0, -4, 0, 1},
      {"not turning", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    init_ijk(kPlayerSlot);
    aShipPositionsArray[kPlayerSlot] = FixedVector{0, 0, 0};
    NrvSelectFlightView(kNrvViewCockpit);
    for (int16_t s = kFirstDustSlot; s <= 48; ++s) asObjectScreenXList[s] = 0;
    asObjectScreenXList[kStar] = kOffScreen;
    const FixedVector before = aShipPositionsArray[kStar];
    remove_object(kFree);
    asObjectScreenXList[kFree] = kOffScreen;
    anObjPitchRot[kPlayerSlot] = c.pitch;
    anObjectYawRotation[kPlayerSlot] = c.yaw;
    bool moved = false;
    for (int visit = 0; visit < 200 && !moved; ++visit) {
      NrvUpdateStarField();
      const FixedVector& now = aShipPositionsArray[kStar];
      moved = now.x != before.x || now.y != before.y || now.z != before.z;
    }
    if (c.up == 0 && c.right == 0) {
      EXPECT_FALSE(moved) << c.name;
      EXPECT_EQ(aeObjectClass[kFree], kClassDust) << c.name << ": the visit went on to the free slot";
      continue;
    }
    ASSERT_TRUE(moved) << c.name;
    EXPECT_EQ(aeObjectClass[kFree], kClassFree) << c.name << ": the visit ended with the star";
    FixedVector view;
    transform_to_objects_frame(&aShipPositionsArray[kStar], &view, kEyeSlot);
    EXPECT_NEAR(Length(view) / 256.0, 3840000.0 / 256.0, 150.0) << c.name;
    EXPECT_GT(view.z, 0) << c.name;
    if (c.up != 0) {
      EXPECT_NEAR(view.y, c.up * view.z, 0.02 * view.z) << c.name;
      EXPECT_LE(std::abs(view.x), 1.42 * view.z) << c.name;
    } else {
      EXPECT_NEAR(view.x, c.right * view.z, 0.02 * view.z) << c.name;
      EXPECT_LE(std::abs(view.y), 1.42 * view.z) << c.name;
    }
    EXPECT_GE(asObjectViewFrames[kStar], 32) << c.name;
    EXPECT_LE(asObjectViewFrames[kStar], 36) << c.name;
  }
}

}  // namespace
