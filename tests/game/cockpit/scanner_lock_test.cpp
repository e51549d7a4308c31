// The 3-D scanner and the missile lock on cockpit 0 (scanner centre 159, 126, box 145, 113 -
// 173, 139), with ships placed by hand in the eye's frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "fixtures/cockpit_flight.h"
#include "fixtures/flight_world.h"
#include "fixtures/mission_builder.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/missile_lock.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/render/palette_colours.h"

namespace {

using zv_fixtures::ScreenPixel;

constexpr int kCentreX = 159;
constexpr int kCentreY = 126;

// Each test starts from a freshly loaded cockpit 0 with the right VDU in target mode. MissileLock
// extends this set-up, so a change here reaches the lock tests as well.
class Scanner : public testing::Test {
 protected:
  void SetUp() override {
    flight_.LoadCockpit(0, 1);
    set_mode(kRightVdu, kVduModeTarget);
  }
  // A ship of the given class and side in slot, at (x, y, z) whole units in the eye's frame.
  static void Contact(int16_t slot, int32_t objectClass, int32_t side, int32_t x, int32_t y,
                      int32_t z) {
    // Only these four tables are written, so a test that needs a target, a heading or a screen
    // position has to set it itself. Positions are kept in 256ths of a unit: 59,999 becomes
    // 15,359,744, well within 32 bits.
    aeObjectClass[slot] = objectClass;
    aeShipSide[slot] = side;
    aeObjectTypeList[slot] = 1;
    aObjectViewPositionsList[slot] = FixedVector{x * 256, y * 256, z * 256};
  }

  zv_fixtures::CockpitFlight flight_{zv_fixtures::PatrolMission()};
};

// Worked by hand: x = 159 + h / 4 below 45 degrees, else 159 + h / 6; y = 126 + v / -3; both
// held inside the box.
TEST_F(Scanner, PlacesContactsByTheirAngles) {
  // Divisions drop the remainder. At h 44 the offset is 11 (170), but at 45 it is 45 / 6 = 7
  // (166), so the blip steps back towards the centre. h 180 gives 159 + 30 = 189, held at 173, and
  // v 90 gives 126 - 30 = 96, held at 113. For (10, 7) the offsets are 2 and -2.
  const struct {
    int16_t h;
    int16_t v;
    int x;
    int y;
  } cases[] = {{0, 0, 159, 126},    {44, 0, 170, 126},  {45, 0, 166, 126}, {-44, 0, 148, 126},
               {180, 0, 173, 126},  {-180, 0, 145, 126}, {0, -30, 159, 136}, {0, 90, 159, 113},
               {10, 7, 161, 124}};
  for (const auto& c : cases) {
    const SphericalPosition position{256000, c.h, c.v};
    rotational_pos_to_scanner_pos(1, &position);
    EXPECT_EQ(asScannerObjectPositionX[1], c.x) << "h " << c.h << " v " << c.v;
    EXPECT_EQ(asScannerObjectY[1], c.y) << "h " << c.h << " v " << c.v;
    EXPECT_EQ(nScannerCursorX, c.x);
  }
}

TEST_F(Scanner, ColoursBySideClassAndMissileTarget) {
  // The two type 8 and type 7 rows for a friendly capital ship differ in type alone, so type picks
  // the colour there. The two missile rows differ in target alone: slot 0 gives a blip, slot 2
  // none.
  const struct {
    int32_t objectClass;
    int32_t side;
    int32_t type;
    uint8_t target;
    int expected;  // -1: no blip
  } cases[] = {{kClassFighter, kSidePlayer, 1, 255, cBlueColour},
               {kClassFighter, kSideEnemy, 1, 255, cRedColour},
               {kClassFighter, kSideNone, 1, 255, cPrimaryTextColour},
               {kClassCapitalShip, kSideEnemy, 8, 255, cOrangeColour},
               {kClassCapitalShip, kSidePlayer, 8, 255, cViewportClearColour},
               {kClassCapitalShip, kSidePlayer, 7, 255, cDarkGreyColour},
               {kClassMissile, kSideEnemy, 29, 0, cYellowColour},
               {kClassMissile, kSideEnemy, 29, 2, -1},
               {kClassMine, kSideEnemy, 33, 255, -1}};
  for (const auto& c : cases) {
    // Slot 1 serves every row, so all four fields are written each time and nothing carries over
    // from the row before.
    aeObjectClass[1] = c.objectClass;
    aeShipSide[1] = c.side;
    aeObjectTypeList[1] = c.type;
    acShipTargetTable[1] = c.target;
    uint8_t colour = 0;
    // The return value says whether there is a blip at all, and the colour is looked at only when
    // there is one.
    const int has = get_color(1, &colour);
    EXPECT_EQ(has, c.expected >= 0 ? 1 : 0) << "class " << c.objectClass << " side " << c.side;
    if (has) {
      EXPECT_EQ(colour, c.expected) << "class " << c.objectClass << " side " << c.side;
    }
  }
}

TEST_F(Scanner, DrawsShipsInRangeAndErasesThemNextFrame) {
  Contact(1, kClassFighter, kSideEnemy, 0, 0, 59999);      // dead ahead, in range
  Contact(2, kClassFighter, kSidePlayer, 0, 0, -60000);    // behind, out of range
  Contact(3, kClassMissile, kSideEnemy, -1000, 0, 1000);   // 45 left, homing on a wingman
  acShipTargetTable[3] = 2;
  Contact(4, kClassMissile, kSideEnemy, 1000, 0, 1000);    // right, homing on the player
  acShipTargetTable[4] = 0;
  // The player is left without a target because a targeted blip turns black on even frames, which
  // would upset the colour checks below.
  acShipTargetTable[kPlayerSlot] = kNoSlotByte;
  draw_3d_scanner();
  EXPECT_EQ(ScreenPixel(kCentreX, kCentreY), cRedColour);
  // A drawn blip lies between columns 145 and 173, so an x of 0 can only mean that the slot was
  // not placed.
  EXPECT_EQ(asScannerObjectPositionX[2], 0) << "60,000 units is out of range";
  EXPECT_EQ(ScreenPixel(145, kCentreY), 0) << "the rear ship is not clamped onto the edge";
  EXPECT_EQ(asScannerObjectPositionX[3], 0) << "no blip for a missile after a wingman";
  // Just the side is checked, as the column jumps at 45 degrees: 166 at 45 but 170 at 44. It is an
  // ASSERT because the next line reads the screen at this position.
  ASSERT_GT(asScannerObjectPositionX[4], kCentreX);
  EXPECT_EQ(ScreenPixel(asScannerObjectPositionX[4], asScannerObjectY[4]), cYellowColour);
  // The blip moves: the old pixel gets its background back.
  aObjectViewPositionsList[1] = FixedVector{256, 0, -256000};
  draw_3d_scanner();
  EXPECT_EQ(ScreenPixel(kCentreX, kCentreY), 0);
  // One unit right and 1,000 behind is almost 180 degrees to the right: 159 + 179 / 6 = 188, held
  // at 173.
  EXPECT_EQ(ScreenPixel(173, kCentreY), cRedColour) << "clamped to the box's right edge";
  // The position is noted before the clear, so the check afterwards looks at the pixel that was
  // really drawn.
  const int missileX = asScannerObjectPositionX[4];
  const int missileY = asScannerObjectY[4];
  clear_head_up_display();
  EXPECT_EQ(ScreenPixel(173, kCentreY), 0);
  EXPECT_EQ(ScreenPixel(missileX, missileY), 0);
}

TEST_F(Scanner, TheTargetBlinksWithTheSpaceFrames) {
  Contact(1, kClassFighter, kSideEnemy, 0, 0, 1000);
  acShipTargetTable[kPlayerSlot] = 1;
  // Frames 10 to 13 cover two full blinks, black on even frames and red on odd ones.
  for (int16_t frame = 10; frame < 14; ++frame) {
    nCurrentSpaceFrameValue = frame;
    draw_3d_scanner();
    EXPECT_EQ(ScreenPixel(kCentreX, kCentreY), frame % 2 == 1 ? cRedColour : cBlackColour)
        << "frame " << frame;
  }
}

TEST_F(Scanner, WithoutTheCockpitArtTheRingsAreDrawn) {
  bCockpitlessView = 1;
  draw_3d_scanner();
  // Column 0 rows 5, 13, 16; column 18 rows 0-3; column 6 row 0 on both sides.
  for (const auto& at : {std::pair{0, 5}, {0, -13}, {0, 16}, {18, 0}, {-18, 3}, {6, 0}, {-6, -1}}) {
    EXPECT_EQ(ScreenPixel(kCentreX + at.first, kCentreY + at.second), kScannerRingColour)
        << at.first << ", " << at.second;
  }
  EXPECT_NE(ScreenPixel(kCentreX, kCentreY), kScannerRingColour);
}

// The lock on slot 1, an enemy fighter at the view's centre, with the given missile selected.
class MissileLock : public Scanner {
 protected:
  void SetUp() override {
    Scanner::SetUp();
    zv_fixtures::PlaceObject(1, 1, kSideEnemy, 0, 0, 1000);
    asObjectScreenXList[1] = 0;
    asObjectScreenYArray[1] = 0;
    Select(kTypeImageRecognition);
  }
  // The missile becomes the ship's only mount and the selected one, so the lock rules depend on
  // its type alone.
  static void Select(int32_t type) {
    ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
    loadout.cCount = 1;
    loadout.aMounts[0] = WeaponMount{type, 0, 0};
    nSelectedReleaseWeaponIndex = 0;
  }
  static bool LockedShown() {
    // An empty message slot holds a null pointer, which must be ruled out before a std::string is
    // built from it. The trailing space is part of the text compared.
    const char* text = aCockpitHudMessageSlotsTable[1].pText;
    return text != nullptr && std::string(text) == "MISSILE LOCKED ";
  }
};

TEST_F(MissileLock, AnImageRecognitionLockTakes32Frames) {
  // The first call only starts the count at 32 and takes nothing off. The 31 calls of the loop
  // bring it to 1, and the one after that completes the lock.
  target_locking(1);
  EXPECT_EQ(nTargetLockCountdown, kImageRecognitionLockFrames);
  EXPECT_GE(nTargetLockMarkerAngle, 0);
  EXPECT_LE(nTargetLockMarkerAngle, 359);
  for (int frame = 1; frame < 32; ++frame) target_locking(1);
  EXPECT_EQ(nTargetLockCountdown, 1);
  EXPECT_FALSE(LockedShown());
  target_locking(1);
  EXPECT_EQ(nTargetLockCountdown, 0);
  EXPECT_EQ(bTargetLockAcquired, 1);
  EXPECT_TRUE(LockedShown());
  // The count must stop at 0, since -1 means no lock and values from -10 down are a lock-out.
  target_locking(1);
  EXPECT_EQ(nTargetLockCountdown, 0) << "a lock holds";
  // Leaving the central circle (x x x + y x y of 3601) ends it and takes the message off.
  asObjectScreenXList[1] = 60;
  target_locking(1);
  EXPECT_EQ(nTargetLockCountdown, 0) << "3600 is still inside";
  asObjectScreenYArray[1] = 1;
  target_locking(1);
  EXPECT_EQ(nTargetLockCountdown, -1);
  EXPECT_EQ(bTargetLockReadoutDirty, 1);
  EXPECT_FALSE(LockedShown());
}

TEST_F(MissileLock, EndsOrNeverStartsWithoutALockableTarget) {
  const struct {
    const char* name;
    void (*arrange)();
    int16_t target;
  } cases[] = {
      {"no target", [] {}, -1},
      {"a friendly target", [] { aeShipSide[1] = kSidePlayer; }, 1},
      {"a wrecked tracker", [] { acPlayerComponentDamageList[kComponentTargetTrack] = 4; }, 1},
      {"a dumb-fire missile", [] { Select(30); }, 1},
      {"no missile", [] { nSelectedReleaseWeaponIndex = -1; }, 1},
      // The heat-seeker needs the target's tail: here it faces the player head on.
      {"a heat-seeker at a target facing the player",
       [] {
         Select(kTypeHeatSeeker);
         // The vector points back along z, towards the player, so the tail is hidden; the next
         // test turns it to +256.
         aShipFwdVec[1] = FixedVector{0, 0, -256};
       },
       1},
  };
  for (const auto& c : cases) {
    // Running the set-up again makes slot 1 an enemy at the centre and selects the image
    // recognition missile again, undoing what earlier rows did to the side and the missile.
    SetUp();
    // A count already under way shows that the call ends a lock, where a start from -1 could not
    // tell that from doing nothing.
    nTargetLockCountdown = 5;
    c.arrange();
    target_locking(c.target);
    EXPECT_EQ(nTargetLockCountdown, -1) << c.name;
  }
}

TEST_F(MissileLock, AHeatSeekerLocksOnATargetTurnedAway) {
  Select(kTypeHeatSeeker);
  aShipFwdVec[1] = FixedVector{0, 0, 256};
  target_locking(1);
  EXPECT_EQ(nTargetLockCountdown, kHeatSeekerLockFrames);
}

TEST_F(MissileLock, ATrackerFailureLocksOutAndTheLockOutRunsOnlyOnScreen) {
  // A finished lock and its message are set by hand, so the failure has something to take away.
  nTargetLockCountdown = 0;
  CockpitMessage("MISSILE LOCKED ", cRedColour, 2);
  acPlayerComponentDamageList[kComponentTargetTrack] = 4;  // every roll fails
  EXPECT_EQ(CheckTargetLockMalfunction(), 1);
  EXPECT_LE(nTargetLockCountdown, -10);
  EXPECT_GE(nTargetLockCountdown, -40);
  EXPECT_EQ(bTargetLockReadoutDirty, 1);
  EXPECT_FALSE(LockedShown());
  acPlayerComponentDamageList[kComponentTargetTrack] = 0;
  EXPECT_EQ(CheckTargetLockMalfunction(), 0);
  // The failure's own lock-out can be anything from -40 to -10, so a fixed value is set to make
  // the steps exact. It counts upwards: two calls on screen take -12 to -10.
  nTargetLockCountdown = -12;
  asObjectScreenXList[1] = kOffScreen;
  target_locking(1);
  EXPECT_EQ(nTargetLockCountdown, -12) << "off screen nothing changes";
  // 200 x 200 is far beyond the 3601 limit of the circle, yet the lock-out still runs, because it
  // needs the target on screen and no more.
  asObjectScreenXList[1] = 200;  // on screen, even outside the circle
  target_locking(1);
  target_locking(1);
  EXPECT_EQ(nTargetLockCountdown, -10);
}

// At tracker damage 2 a frame stalls on a roll below 4 of 0-15, so over many frames about a
// quarter stall; reaching 0 still rolls the lock-out.
TEST_F(MissileLock, ADamagedTrackerStallsTheCount) {
  acPlayerComponentDamageList[kComponentTargetTrack] = 2;
  int stalls = 0;
  int frames = 0;
  for (int attempt = 0; attempt < 400; ++attempt) {
    // Starting each attempt from 30 keeps the count away from 0, where the lock-out roll would
    // come in. After one call it is 30 for a stall and 29 otherwise.
    nTargetLockCountdown = 30;
    decrement_lock_time();
    ++frames;
    if (nTargetLockCountdown == 30) ++stalls;
  }
  // 4 chances in 16 over 400 frames give about 100 stalls. The bounds of 50 and 150 are wide
  // enough that chance alone will hardly ever fail the test.
  EXPECT_GT(stalls, frames / 8);
  EXPECT_LT(stalls, frames * 3 / 8);
}

}  // namespace
