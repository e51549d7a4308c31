// The player's target, the brackets and lock marker of the head-up display, the nav pointer and
// the target display, on cockpit 0 (right VDU 236, 133 - 309, 198) with ships placed by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fixtures/cockpit_flight.h"
#include "fixtures/flight_world.h"
#include "fixtures/mission_builder.h"
#include "fixtures/raster_data.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/hud_display.h"
#include "game/cockpit/missile_lock.h"
#include "game/cockpit/readouts.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/input/mouse_cursor.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/rle_shape.h"
#include "game/render/viewport.h"

namespace {

constexpr uint8_t kShipBody = 44;
constexpr uint8_t kIndicatorColour = 200;  // the fixture's shield indicator frames

class Targets : public testing::Test {
 protected:
  void SetUp() override {
    flight_.LoadCockpit(0, 1);
    std::vector<uint8_t> square(11 * 11, kShipBody);
    shape_ = zv_fixtures::LoadTaggedShape(
        zv_fixtures::BuildShapePacket({zv_fixtures::FrameFromPicture(square, 11, 11, 5, 5, false)}));
    acShipTargetTable[kPlayerSlot] = kNoSlotByte;
  }
  void TearDown() override { zv_fixtures::ReleaseShape(shape_); }

  // A fighter in slot on side, on screen at (dx, dy) from the view's centre, distance away.
  void Ship(int16_t slot, int32_t side, int16_t dx, int16_t dy, int16_t distance) {
    zv_fixtures::PlaceObject(slot, 1, side, 0, 0, distance);
    apObjShapeArray[slot] = shape_;
    asObjectViewFrames[slot] = 0;
    asObjScreenAngles[slot] = 0;
    asObjScreenScalesArray[slot] = 256;
    asObjectFlipArray[slot] = 0;
    asObjectScreenXList[slot] = dx;
    asObjectScreenYArray[slot] = dy;
    asObjDistancesTable[slot] = distance;
  }
  static uint8_t Target() { return acShipTargetTable[kPlayerSlot]; }
  static uint8_t ViewPixel(int x, int y) {
    return static_cast<uint8_t>(GetViewportPixel(&stSpaceBufferViewport, x, y));
  }

  zv_fixtures::CockpitFlight flight_{zv_fixtures::PatrolMission()};
  RLEShape* shape_ = nullptr;
};

TEST_F(Targets, TheNearestEnemyReplacesAFriendlyTargetUnlessLocked) {
  Ship(1, kSidePlayer, 0, 0, 500);
  Ship(2, kSideEnemy, 20, 0, 12000);  // beyond 11,999: not viable
  acShipTargetTable[kPlayerSlot] = 1;
  check_target();
  EXPECT_EQ(Target(), 1) << "no enemy in the list: the friendly target stays";
  Ship(3, kSideEnemy, -20, 0, 11999);
  Ship(4, kSideEnemy, 30, 0, 3000);
  nTargetLockCountdown = 5;
  check_target();
  EXPECT_EQ(Target(), 4) << "the nearest enemy";
  EXPECT_EQ(nTargetLockCountdown, -1) << "a new target starts the lock afresh";
  // An enemy target on screen stays even when a nearer one comes.
  Ship(5, kSideEnemy, 0, 10, 100);
  check_target();
  EXPECT_EQ(Target(), 4);
  // Locked, the target stays off screen too, until the tracker fails at a check (every eighth
  // drawn frame) and ends the lock mode.
  nTargetLockMode = 1;
  asObjectScreenXList[4] = kOffScreen;
  nRenderedSpaceFrame = 7;
  check_target();
  EXPECT_EQ(Target(), 4);
  acPlayerComponentDamageList[kComponentTargetTrack] = 4;
  check_target();
  EXPECT_EQ(nTargetLockMode, 1) << "frame 7 is not a check";
  nRenderedSpaceFrame = 8;
  check_target();
  EXPECT_EQ(nTargetLockMode, 0);
  EXPECT_EQ(Target(), 5) << "off screen and unlocked, it is replaced";
  // A target leaving the battle is dropped at once.
  aeSpecialManeuvers[5] = kSpecialBreakingUp;
  aeObjectClass[3] = aeObjectClass[4] = aeObjectClass[1] = aeObjectClass[2] = kClassFree;
  check_target();
  EXPECT_EQ(Target(), kNoSlotByte);
}

TEST_F(Targets, NextTargetStepsThroughTheListSkippingFriendsWhileEnemiesAreNear) {
  Ship(1, kSideEnemy, 0, 0, 900);
  Ship(2, kSideEnemy, 10, 0, 300);
  Ship(3, kSideEnemy, -10, 0, 600);
  cycle_onscreen_targets();
  EXPECT_EQ(Target(), 3) << "without a target the second nearest";
  cycle_onscreen_targets();
  EXPECT_EQ(Target(), 1);
  cycle_onscreen_targets();
  EXPECT_EQ(Target(), 2) << "wrapping";
  Ship(4, kSidePlayer, 5, 5, 400);
  cycle_onscreen_targets();
  EXPECT_EQ(Target(), 3) << "the friend at 400 is skipped";
  aeObjectClass[1] = aeObjectClass[2] = aeObjectClass[3] = kClassFree;
  cycle_onscreen_targets();
  EXPECT_EQ(Target(), 4) << "friends only: the friend";
  aeObjectClass[4] = kClassFree;
  cycle_onscreen_targets();
  EXPECT_EQ(Target(), kNoSlotByte);
}

// An 11 x 11 ship at the centre framed with margin 1: its screen rectangle (as the sprite
// layer bounds it, turned and scaled) grown by one on each side, 13 pixels square, with corner strokes of (12 / 6) + 2 = 4 pixels; red for an
// enemy, blue for a friend; erasing empties the record.
TEST_F(Targets, BracketsFrameTheShipInItsSideColour) {
  const int cx = nCurrentViewCenterPosX;
  const int cy = nCurrentViewCenterPosY;
  ShortRect frame{};
  ASSERT_EQ(GetTransformedShapeBounds(&stSpaceBufferViewport, cx, cy, shape_, 0, 0, 256, 0, &frame),
            1);
  ASSERT_EQ(frame.right - frame.left, 10);
  ASSERT_EQ(frame.bottom - frame.top, 10);
  const int l = frame.left - 1;
  const int t = frame.top - 1;
  const int r = frame.right + 1;
  const int b = frame.bottom + 1;
  for (const int32_t side : {kSideEnemy, kSidePlayer}) {
    Ship(1, side, 0, 0, 500);
    TargetBracketBounds record{kNoBracket, 0, 0, 0};
    draw_target_box(cRedColour, 1, 0, 0, 1, &record);
    const uint8_t colour = side == kSideEnemy ? cRedColour : cBlueColour;
    ASSERT_EQ(record.left, l);
    EXPECT_EQ(record.top, t);
    EXPECT_EQ(record.right, r);
    EXPECT_EQ(record.bottom, b);
    EXPECT_EQ(ViewPixel(l, t), colour);
    EXPECT_EQ(ViewPixel(l + 3, t), colour);
    EXPECT_NE(ViewPixel(l + 4, t), colour);
    EXPECT_EQ(ViewPixel(r, b - 3), colour);
    EXPECT_NE(ViewPixel(r, b - 4), colour);
    draw_target_box(cPrimaryViewBufferColour, 1, 0, 0, 1, &record);
    EXPECT_EQ(record.left, kNoBracket);
    EXPECT_EQ(ViewPixel(l, t), cPrimaryViewBufferColour);
  }
  TargetBracketBounds record{kNoBracket, 0, 0, 0};
  asObjectScreenXList[1] = kOffScreen;
  draw_target_box(cRedColour, 1, 0, 0, 1, &record);
  EXPECT_EQ(record.left, kNoBracket) << "nothing for a ship off screen";
}

// A complete lock: the brackets show two drawn frames and hide two (the flip on even frames),
// and the lock marker (the fixture's 7 x 7 outline) sits on the ship's centre.
TEST_F(Targets, ACompleteLockBlinksItsBracketsAndCentresTheMarker) {
  Ship(1, kSideEnemy, 0, 0, 500);
  acShipTargetTable[kPlayerSlot] = 1;
  ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  loadout.cCount = 1;
  loadout.aMounts[0] = WeaponMount{kTypeImageRecognition, 0, 0};
  nSelectedReleaseWeaponIndex = 0;
  nTargetLockCountdown = 0;
  bTargetBracketVisible = 0;
  std::vector<bool> shown;
  for (int16_t frame = 10; frame < 18; ++frame) {
    nRenderedSpaceFrame = frame;
    overlay_head_up_display();
    shown.push_back(stTargetBracketBounds.left != kNoBracket);
    if (frame == 10) {
      EXPECT_EQ(ViewPixel(nCurrentViewCenterPosX - 3, nCurrentViewCenterPosY - 3), 60);
      EXPECT_EQ(nTargetLockMarkerX, nCurrentViewCenterPosX);
    }
    RestoreTransientCockpitGraphics();
    EXPECT_EQ(stTargetBracketBounds.left, kNoBracket);
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, true, true, false, false}));
  // Counting down, the marker circles at twice the count from the centre.
  nTargetLockCountdown = 10;
  nTargetLockMarkerAngle = 0;
  anObjectRollRotationList[kPlayerSlot] = 0;
  anObjPitchRot[kPlayerSlot] = 0;
  TargetBracketBounds record{kNoBracket, 0, 0, 0};
  draw_target_box(cRedColour, 1, 0, 1, 1, &record);
  EXPECT_EQ(nTargetLockMarkerX, nCurrentViewCenterPosX + 20);
  EXPECT_EQ(nTargetLockMarkerY, nCurrentViewCenterPosY);
}

// The pointer over the flight view saves at most the 1,024 bytes of its save area: a 40 x 40
// pointer frame draws, and only what was saved goes back (the rows beyond stay drawn).
TEST_F(Targets, APointerLargerThanItsSaveAreaIsBounded) {
  std::vector<uint8_t> big(40 * 40, 77);
  RLEShape* pointer = zv_fixtures::LoadTaggedShape(
      zv_fixtures::BuildShapePacket({zv_fixtures::FrameFromPicture(big, 40, 40, 0, 0, false)}));
  stMouseCursorState.pShape = pointer;
  stMouseCursorState.nFrame = 0;
  stMouseCursorState.x = 10;
  stMouseCursorState.y = 10;
  bMouseCursorVisible = 1;
  ClearViewport(&stSpaceBufferViewport, cPrimaryViewBufferColour);
  overlay_head_up_display();
  EXPECT_EQ(ViewPixel(10, 10), 77);
  EXPECT_EQ(ViewPixel(49, 49), 77);
  RestoreTransientCockpitGraphics();
  EXPECT_EQ(ViewPixel(10, 10), cPrimaryViewBufferColour) << "the saved rows go back";
  EXPECT_EQ(ViewPixel(49, 49), 77) << "past the save area nothing was saved";
  bMouseCursorVisible = 0;
  stMouseCursorState.pShape = nullptr;
  zv_fixtures::ReleaseShape(pointer);
}

class TargetDisplay : public Targets {
 protected:
  void SetUp() override {
    Targets::SetUp();
    Ship(1, kSideEnemy, 0, 0, 500);
    acShipTargetTable[kPlayerSlot] = 1;
    set_mode(kRightVdu, kVduModeTarget);
    InvalidateVduMode(kRightVdu);
    nRenderedSpaceFrame = 1;
  }
  static bool RangeShows(const char* text) {
    const CockpitReadout& readout = aCockpitReadouts[kTargetRangeReadout];
    return zv_fixtures::ScreenShowsText(*readout.pContext, readout.x, readout.y, text);
  }
};

TEST_F(TargetDisplay, ShowsTheRangeUpTo30000AndTooFarBeyond) {
  const struct {
    int16_t distance;
    bool onScreen;
    const char* text;
  } cases[] = {{30000, true, "30000 m"}, {30001, true, "TOO FAR"}, {812, true, "812 m"},
               {812, false, "----- m"}};
  for (const auto& c : cases) {
    asObjDistancesTable[1] = c.distance;
    asObjectScreenXList[1] = c.onScreen ? 0 : kOffScreen;
    InvalidateVduMode(kRightVdu);
    update_VDUs();
    update_VDUs();
    EXPECT_TRUE(RangeShows(c.text)) << c.text;
  }
}

TEST_F(TargetDisplay, IsRedrawnWholeOnlyEveryEighthFrameForTheSameTarget) {
  update_VDUs();
  const Viewport& vdu = stRightVduViewport;
  DrawViewportPixel(&stScreenView, vdu.right, vdu.top, 99);
  for (int16_t frame = 2; frame < 8; ++frame) {
    nRenderedSpaceFrame = frame;
    update_VDUs();
    EXPECT_EQ(zv_fixtures::ScreenPixel(vdu.right, vdu.top), 99) << "frame " << frame;
  }
  nRenderedSpaceFrame = 8;
  update_VDUs();
  EXPECT_EQ(zv_fixtures::ScreenPixel(vdu.right, vdu.top), 0);
}

// The shield indicators sit at the VDU's corner + (37, 38): a full shield shows; a type without
// a rear shield is not divided by and shows none.
TEST_F(TargetDisplay, ShieldIndicatorsFollowTheTypesShields) {
  const int x = stRightVduViewport.left + 37;
  const int y = stRightVduViewport.top + 38;
  aasShipShield[1][0] = static_cast<int16_t>(GetObjectTypeFieldAt(1, kOtShield, 0));
  aasShipShield[1][1] = 0;
  update_VDUs();
  EXPECT_EQ(zv_fixtures::ScreenPixel(x, y), kIndicatorColour);
  aasShipShield[1][0] = 0;
  aasShipShield[1][1] = 5;
  SetObjectTypeFieldAt(1, kOtShield, 1, 0);
  InvalidateVduMode(kRightVdu);
  update_VDUs();
  EXPECT_NE(zv_fixtures::ScreenPixel(x, y), kIndicatorColour);
}

// The nav pointer: a class-3 object showing frame 3 of the HUD marks at the destination's
// direction (160 x 1000 / 5000 = 32 pixels right) while navigation shows; gone otherwise.
TEST_F(Targets, TheNavPointerMarksTheDestinationWhileNavigationShows) {
  ObjectiveRecord* objective = &aMissionObjectivesArray[0];
  SetObjectiveField(objective, kObKind, 0, 0);
  SetObjectiveField(objective, kObPosition, 0, 1000 * 256);
  SetObjectiveField(objective, kObPosition, 2, 5000 * 256);
  cMissionObjectiveCountValue = 1;
  cCurrentObjective = 0;
  aShipPositionsArray[kEyeSlot] = aShipPositionsArray[kPlayerSlot];
  aShipRightVector[kEyeSlot] = FixedVector{256, 0, 0};
  aShipUpVector[kEyeSlot] = FixedVector{0, 256, 0};
  aShipFwdVec[kEyeSlot] = FixedVector{0, 0, 256};
  set_mode(kRightVdu, kVduModeNavigation);
  draw_nav_pointer();
  const int16_t pointer = nNavPointerObject;
  ASSERT_TRUE(IsObjectSlot(pointer));
  EXPECT_EQ(aeObjectClass[pointer], kClassBackdrop);
  EXPECT_EQ(asObjectViewFrames[pointer], 3);
  EXPECT_EQ(asObjectScreenXList[pointer], 32);
  EXPECT_EQ(asObjectScreenYArray[pointer], 0);
  EXPECT_EQ(asObjDistancesTable[pointer], kNavPointerDistance);
  // Behind the eye it is kept but off screen.
  SetObjectiveField(objective, kObPosition, 2, -5000 * 256);
  draw_nav_pointer();
  EXPECT_EQ(nNavPointerObject, pointer);
  EXPECT_FALSE(OnScreen(pointer));
  set_mode(kRightVdu, kVduModeTarget);
  draw_nav_pointer();
  EXPECT_EQ(nNavPointerObject, kNoSlot);
  EXPECT_EQ(aeObjectClass[pointer], kClassFree);
}

}  // namespace
