// The weapon display of cockpit 0's left VDU (10, 133 - 82, 198; the display position 16 rows
// lower) for the player's ship type 1, whose mount 5 carries a Karso FF at hardpoint 15
// (offset (26, 32)).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fixtures/cockpit_flight.h"
#include "fixtures/cockpit_packets.h"
#include "fixtures/mission_builder.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/vdu_modes.h"
#include "game/cockpit/weapon_display.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/render/palette_colours.h"

namespace {

using zv_fixtures::ScreenPixel;

constexpr int16_t kKarsoMount = 5;

class WeaponDisplay : public testing::Test {
 protected:
  void SetUp() override { flight_.LoadCockpit(0, 1); }

  // The release animation's y after each step until it is idle (at most 20 steps).
  static std::vector<int16_t> Path() {
    std::vector<int16_t> path;
    for (int step = 0; step < 20 && cReleaseWeaponDisplayFrame != kReleaseAnimationIdle; ++step) {
      fire_computer_graphic_missile();
      if (cReleaseWeaponDisplayFrame != kReleaseAnimationIdle) {
        path.push_back(stReleaseWeaponDisplayPosition.y);
      }
    }
    return path;
  }
  // Whether the text colour shows in the 4 x 5 cell of character column c of row y.
  static bool InkAt(int c, int y) {
    for (int dy = 0; dy < 5; ++dy) {
      for (int dx = 0; dx < 4; ++dx) {
        if (ScreenPixel(10 + 4 * c + dx, y + dy) == cPrimaryTextColour) return true;
      }
    }
    return false;
  }

  zv_fixtures::CockpitFlight flight_{zv_fixtures::PatrolMission()};
};

TEST_F(WeaponDisplay, TheMountsSitAtTheirHardpoints) {
  EXPECT_EQ(stWeaponDisplayPosition.x, 10);
  EXPECT_EQ(stWeaponDisplayPosition.y, 149);
  // The Karso FF in state 0 (frame 30 x 2 - 47 = 13, selected); the neutron gun of mount 2 at
  // hardpoint 12 (8, 32) in state 0 (frame 3).
  EXPECT_EQ(WeaponDisplayFrame(30, 0), 13);
  EXPECT_EQ(ScreenPixel(10 + 26, 149 + 32), zv_fixtures::kSelectedMountColour);
  EXPECT_EQ(ScreenPixel(10 + 8, 149 + 32), zv_fixtures::kSelectedMountColour);
}

// Hand-worked: from y 181 a missile rises by 3, 4, 5 ... while it is below row 123 (the VDU's top
// less 10); a mine falls by 3, 4, 5 ... until it reaches the VDU's bottom row 198.
TEST_F(WeaponDisplay, AReleasedMissileRisesAndAMineFallsFasterEachFrame) {
  RemovePlayerReleaseWeapon(kKarsoMount);
  EXPECT_EQ(stReleaseWeaponDisplayPosition.y, 181);
  EXPECT_EQ(ScreenPixel(36, 176), cBlackColour);
  fire_computer_graphic_missile();
  EXPECT_EQ(ScreenPixel(36, 176), zv_fixtures::kSelectedMountColour) << "drawn at y 178";
  EXPECT_EQ(cReleaseWeaponDisplayState, 1);
  EXPECT_EQ(Path(), (std::vector<int16_t>{174, 169, 163, 156, 148, 139, 129, 118}));
  EXPECT_EQ(LoadoutMountCount(aShipWeaponsTable[kPlayerSlot]), 8) << "the mount is gone";

  aShipWeaponsTable[kPlayerSlot].aMounts[kKarsoMount].eWeaponType = kTypeMine;
  RemovePlayerReleaseWeapon(kKarsoMount);
  EXPECT_EQ(Path(), (std::vector<int16_t>{184, 188, 193, 199}));
}

TEST_F(WeaponDisplay, OnTheDamageReportTheReleaseMovesUndrawn) {
  set_mode(kLeftVdu, kVduModeDamage);
  RemovePlayerReleaseWeapon(kKarsoMount);
  fire_computer_graphic_missile();
  EXPECT_EQ(stReleaseWeaponDisplayPosition.y, 178);
  EXPECT_EQ(cReleaseWeaponDisplayState, 0);
  EXPECT_NE(ScreenPixel(36, 176), zv_fixtures::kSelectedMountColour);
}

// "Gun: Full Guns" fills 14 character cells of the display's third line (row 145), "Gun: None"
// nine.
TEST_F(WeaponDisplay, AllGunsReadFullGuns) {
  eSelectedGunType = kAllGuns;
  show_weapon_disp();
  EXPECT_TRUE(InkAt(13, 145));
  EXPECT_FALSE(InkAt(14, 145));
  eSelectedGunType = -1;
  show_weapon_disp();
  EXPECT_TRUE(InkAt(8, 145));
  EXPECT_FALSE(InkAt(9, 145));
}

}  // namespace
