// The VDUs' mode stacks, the pilot's VDU keys and the per-frame refresh, on cockpit 0 (left VDU
// 10, 133 - 82, 198; right VDU 236, 133 - 309, 198).
#include <gtest/gtest.h>

#include <cstdint>

#include "fixtures/cockpit_flight.h"
#include "fixtures/mission_builder.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/damage.h"
#include "game/flight/camera.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/render/palette_colours.h"

namespace {

using zv_fixtures::ScreenPixel;

// Puts the VDU mode calls through key presses, stack pushes and frame updates, then checks mode,
// stack depth and screen pixels. Setup loads a cockpit before each test, which leaves weapons on
// the left VDU and navigation on the right; several tests start from those modes without selecting
// them. Inputs such as the current key, component damage and view are globals, so a test sets them
// before the call that reads them.
class VduModes : public testing::Test {
 protected:
  void SetUp() override { flight_.LoadCockpit(0, 1); }

  // How many pixels of the VDU's screen have the colour.
  static int Count(int vdu, uint8_t colour) {
    // The viewport's right and bottom edges belong to the screen, hence the inclusive loops.
    const Viewport* screen = VduViewport(vdu);
    int count = 0;
    for (int y = screen->top; y <= screen->bottom; ++y) {
      for (int x = screen->left; x <= screen->right; ++x) count += ScreenPixel(x, y) == colour;
    }
    return count;
  }
  static int Depth(int vdu) { return acVduModeStackDepth[vdu]; }

  zv_fixtures::CockpitFlight flight_{zv_fixtures::PatrolMission()};
};

TEST_F(VduModes, TheShownModesKeyActsOnItInsteadOfSwitching) {
  // Weapons is already the shown mode after loading, so this press acts on it, and the key held in
  // bCurrentKey decides whether guns or missiles step.
  bCurrentKey = kKeyG;
  const int32_t gun = eSelectedGunType;
  SelectCockpitVduMode(kLeftVdu, kVduModeWeapons);
  EXPECT_NE(eSelectedGunType, gun) << "the gun key steps the guns";
  bCurrentKey = kKeyW;
  const int32_t weapon = nSelectedReleaseWeaponIndex;
  SelectCockpitVduMode(kLeftVdu, kVduModeWeapons);
  EXPECT_NE(nSelectedReleaseWeaponIndex, weapon) << "another weapon key steps the missiles";
  EXPECT_EQ(get_mode(kLeftVdu), kVduModeWeapons);

  SelectCockpitVduMode(kLeftVdu, kVduModeDamage);
  EXPECT_EQ(get_mode(kLeftVdu), kVduModeDamage);
  // Set only after the first press has switched to the report; a non-zero value makes the second
  // press's reset visible.
  nCurrentDmgDispTicks = 30;
  SelectCockpitVduMode(kLeftVdu, kVduModeDamage);
  EXPECT_EQ(nCurrentDmgDispTicks, 0) << "the report moves on at once";
  SelectCockpitVduMode(kRightVdu, kVduModeNavigation);
  EXPECT_EQ(get_mode(kRightVdu), kVduModeNavigation);
  // Depth 0 means only the base mode is left, so pressing navigation while it is shown pushes
  // nothing.
  EXPECT_EQ(Depth(kRightVdu), 0);
}

TEST_F(VduModes, TheMenuAndATransmissionStackOnTheRightVduAndFallBackToNavigation) {
  SelectCockpitVduMode(kRightVdu, kVduModeCommMenu);
  EXPECT_EQ(get_mode(kRightVdu), kVduModeCommMenu);
  EXPECT_EQ(Depth(kRightVdu), 1);
  push_mode(kRightVdu, kVduModeVideo);
  // Non-zero, so that the zero checked at the end must come from ending the transmission.
  nCurrentNoticeTimer = 40;
  // The left VDU's keys leave the right stack alone.
  SelectCockpitVduMode(kLeftVdu, kVduModeDamage);
  EXPECT_EQ(get_mode(kRightVdu), kVduModeVideo);
  EXPECT_EQ(Depth(kRightVdu), 2);
  // Navigation ends the transmission (and its message) before dropping the menu.
  SelectCockpitVduMode(kRightVdu, kVduModeNavigation);
  EXPECT_EQ(get_mode(kRightVdu), kVduModeNavigation);
  EXPECT_EQ(Depth(kRightVdu), 0);
  EXPECT_EQ(nCurrentNoticeTimer, 0);
}

TEST_F(VduModes, OutsideTheCockpitViewTheKeysDoNothing) {
  force_view(kViewChase, 0);
  SelectCockpitVduMode(kLeftVdu, kVduModeDamage);
  EXPECT_EQ(get_mode(kLeftVdu), kVduModeWeapons);
}

// Level 4 always malfunctions: every press rolls, also on the mode already shown, and the
// communication key rolls the intercom as well.
TEST_F(VduModes, AMalfunctioningComputerOrIntercomKnocksTheVduOut) {
  acPlayerComponentDamageList[kComponentComputer] = 4;
  SelectCockpitVduMode(kLeftVdu, kVduModeWeapons);
  EXPECT_EQ(get_mode(kLeftVdu), kVduModeStatic);
  EXPECT_GT(Count(kLeftVdu, cDarkGreenColour), 0) << "static";
  // With the computer repaired, the static expected on the right VDU can only come from the
  // intercom.
  acPlayerComponentDamageList[kComponentComputer] = 0;
  acPlayerComponentDamageList[kComponentInterCom] = 4;
  SelectCockpitVduMode(kRightVdu, kVduModeCommMenu);
  EXPECT_EQ(get_mode(kRightVdu), kVduModeStatic);
  // The left VDU still holds static from the first press, so reaching weapons shows that a
  // successful press also replaces static.
  SelectCockpitVduMode(kLeftVdu, kVduModeWeapons);
  EXPECT_EQ(get_mode(kLeftVdu), kVduModeWeapons) << "the intercom does not matter here";
}

TEST_F(VduModes, AStaticVduShowsFreshStaticEveryFrameAndDropsItsText) {
  vdu_malf(kLeftVdu, kNoSound);
  aCockpitHudMessageSlotsTable[0].pText = "STALE";
  for (int frame = 0; frame < 3; ++frame) {
    // Wiping the last frame's pixels means any green counted below was drawn by this update.
    ClearViewport(&stLeftVdu, cBlackColour);
    update_VDUs();
    EXPECT_GT(Count(kLeftVdu, cDarkGreenColour), 0) << "frame " << frame;
  }
  EXPECT_EQ(aCockpitHudMessageSlotsTable[0].pText, nullptr);
}

TEST_F(VduModes, WithoutCockpitArtEveryDisplayIsDrawnAgainEachFrame) {
  update_VDUs();
  // A marker at x 240, y 140, inside the right VDU (140 rows of 320 bytes plus 240). It survives
  // an update only if the display is not redrawn.
  pDIBImage[140 * 320 + 240] = 99;
  update_VDUs();
  EXPECT_EQ(ScreenPixel(240, 140), 99) << "with the art, the navigation display stays drawn";
  bCockpitlessView = 1;
  update_VDUs();
  EXPECT_NE(ScreenPixel(240, 140), 99);
  EXPECT_GT(Count(kRightVdu, cPrimaryTextColour), 0) << "the navigation display drawn again";
  // The flag is a global, so it is put back for whatever runs next.
  bCockpitlessView = 0;
}

// The game never stacks more than three levels; a fourth push keeps the top, and popping the
// base leaves it.
TEST_F(VduModes, TheStackKeepsItsFourLevels) {
  // The first three pushes give depths 1, 2 and 3; the fourth is refused. Its mode differs from
  // the third, so an overwritten top would show up as the menu.
  for (int16_t mode : {kVduModeCommMenu, kVduModeVideo, kVduModeTarget, kVduModeCommMenu}) {
    push_mode(kRightVdu, mode);
  }
  EXPECT_EQ(Depth(kRightVdu), 3);
  EXPECT_EQ(get_mode(kRightVdu), kVduModeTarget);
  vdu_pop_all(kRightVdu);
  // The stack is already at its base here, so this extra pop must not take the depth below 0.
  pop_mode(kRightVdu);
  EXPECT_EQ(Depth(kRightVdu), 0);
  EXPECT_EQ(get_mode(kRightVdu), kVduModeNavigation);
}

TEST_F(VduModes, TheInformationPageIsDrawnEachFrame) {
  set_mode(kLeftVdu, kVduModeInfo);
  for (int frame = 0; frame < 2; ++frame) {
    update_VDUs();
    EXPECT_GT(Count(kLeftVdu, cPrimaryTextColour), 0) << "frame " << frame;
  }
}

}  // namespace
