// Malfunctions, component hits, the cockpit's holes and hit explosion, and the damage report, on
// cockpit 0 (damage positions (224, 5), (132, 96), (233, 107), (149, 161); the left VDU at
// 10, 133, its weapon display position 16 rows lower).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/cockpit_flight.h"
#include "fixtures/cockpit_packets.h"
#include "fixtures/editions_data.h"
#include "fixtures/mission_builder.h"
#include "fixtures/temp_dir.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/damage.h"
#include "game/flight/camera.h"
#include "game/rooms/training_simulator.h"
#include "port/editions/translations.h"

namespace {

using zv_fixtures::ScreenPixel;

class CockpitDamage : public testing::Test {
 protected:
  void SetUp() override { flight_.LoadCockpit(0, 1); }
  zv_fixtures::CockpitFlight flight_{zv_fixtures::PatrolMission()};
};

TEST(Malfunction, ALevelFailsOnItsSquareOfSixteenRolls) {
  const int expected[5] = {0, 1, 4, 9, 16};
  for (int32_t level = 0; level <= 4; ++level) {
    int failures = 0;
    for (int32_t roll = 0; roll < 16; ++roll) failures += MalfunctionAtRoll(level, roll);
    EXPECT_EQ(failures, expected[level]) << "level " << level;
  }
}

TEST_F(CockpitDamage, AComputerThatMalfunctionsPutsBothVdusToStatic) {
  acPlayerComponentDamageList[kComponentComputer] = 3;
  EXPECT_EQ(damage_your_component(kComponentComputer, 4, 4), 4);
  EXPECT_EQ(get_mode(kLeftVdu), kVduModeStatic);
  EXPECT_EQ(get_mode(kRightVdu), kVduModeStatic);
  EXPECT_EQ(aCockpitHudMessageSlotsTable[0].pText, nullptr) << "no hit message on static";
}

TEST_F(CockpitDamage, AHitShowsOnTheWeaponOrDamageDisplayOutsideTheSimulator) {
  const struct {
    int16_t mode;
    int32_t simulator;
    const char* message;
  } cases[] = {{kVduModeWeapons, 0, "Ion drive HIT"},
               {kVduModeDamage, 0, "Ion drive HIT"},
               {kVduModeInfo, 0, ""},
               {kVduModeWeapons, 1, ""}};
  for (const auto& c : cases) {
    set_mode(kLeftVdu, c.mode);
    ClearHudGunReadouts();
    szComponentHitMessage[0] = '\0';
    acPlayerComponentDamageList[kComponentIonDrive] = 0;
    nTrainSimActive = c.simulator;
    EXPECT_EQ(damage_your_component(kComponentIonDrive, 2, 3), 2);
    EXPECT_EQ(std::string(szComponentHitMessage), c.message) << "mode " << c.mode;
  }
  nTrainSimActive = 0;
  EXPECT_EQ(damage_your_component(kComponentIonDrive, 5, 3), 3) << "held at the cap";
}

// A translated hit message keeps to the slot's 40 characters, and a translation of "%s HIT"
// that asks for other arguments is not formatted: the English one is.
TEST_F(CockpitDamage, ATranslatedHitMessageIsBoundedAndFormattedOnlyAsWritten) {
  zv_fixtures::TempDir dir;
  const auto hitWith = [&dir](const std::string& format) {
    const std::vector<zv_fixtures::CatalogMessage> messages = {
        {"", "%s HIT", format}, {"", "Ion drive", std::string(30, 'I')}};
    const std::string path = dir.WriteFile(
        "translations/es.dat",
        zv_fixtures::AsString(zv_fixtures::BuildTranslationCatalog(
            {zv_fixtures::SortedMessages(messages), {}, {}})));
    EXPECT_EQ(SdlLoadTranslationCatalog(path.c_str()), 1);
    set_mode(kLeftVdu, kVduModeWeapons);
    ClearHudGunReadouts();
    acPlayerComponentDamageList[kComponentIonDrive] = 0;
    damage_your_component(kComponentIonDrive, 1, 3);
    SdlShutdownTranslations();
    return std::string(szComponentHitMessage);
  };
  EXPECT_EQ(hitWith("%s HIT"), std::string(30, 'I') + " HIT");
  EXPECT_EQ(hitWith("%s GETROFFEN UND BESCHAEDIGT"),
            std::string(30, 'I') + " GETROFFE") << "39 characters";
  EXPECT_EQ(hitWith("%s%s%n HIT"), std::string(30, 'I') + " HIT");
}

// The explosion paints its hole at its third frame and shows frames 1 to 7, the screen under
// each put back before the next, as the cockpit update does.
TEST_F(CockpitDamage, AHitOnTheCockpitExplodesAndLeavesAHole) {
  place_damage_on_cockpit(0);
  EXPECT_EQ(anCockpitDamageState[0], 1);
  EXPECT_EQ(nCockpitExplosionFrame, kExplosionStartRequested);
  std::vector<int16_t> frames;
  for (int step = 0; step < 9; ++step) {
    RestoreCockpitExplosionIfVisible();
    EXPECT_NE(ScreenPixel(224, 5), zv_fixtures::kExplosionColour) << "step " << step;
    cockpit_explosion();
    frames.push_back(nCockpitExplosionFrame);
    if (nCockpitExplosionFrame <= 7) {
      EXPECT_EQ(ScreenPixel(224, 5), zv_fixtures::kExplosionColour) << "step " << step;
    }
  }
  EXPECT_EQ(frames, (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 8}));
  EXPECT_EQ(ScreenPixel(224 - 3, 5), zv_fixtures::kHoleColour) << "the hole stays";
  // Hitting the holed position again starts nothing.
  place_damage_on_cockpit(0);
  EXPECT_EQ(nCockpitExplosionFrame, kCockpitExplosionIdle);
}

TEST_F(CockpitDamage, WithoutAnExplosionShapeTheHoleShowsAtOnce) {
  void* explosion = pCockpitExplosionShape;
  pCockpitExplosionShape = nullptr;
  place_damage_on_cockpit(2);
  EXPECT_EQ(ScreenPixel(233 - 2, 107), zv_fixtures::kHoleColour);
  EXPECT_EQ(nCockpitExplosionFrame, kCockpitExplosionIdle);
  pCockpitExplosionShape = explosion;
}

TEST_F(CockpitDamage, NoHolesOutsideTheCockpitViewOrInTheSimulator) {
  nTrainSimActive = 1;
  place_damage_on_cockpit(1);
  nTrainSimActive = 0;
  EXPECT_EQ(anCockpitDamageState[1], 0);
  force_view(kViewChase, 0);
  place_damage_on_cockpit(1);
  EXPECT_EQ(anCockpitDamageState[1], 0);
}

// One damaged component (the computer, marker 24 at offset (36, 23): (46, 172) on the screen)
// shows for 50 frames, blanks for 2 and shows again.
TEST_F(CockpitDamage, TheReportCyclesThroughTheDamagedComponents) {
  acPlayerComponentDamageList[kComponentComputer] = 2;
  set_mode(kLeftVdu, kVduModeDamage);
  std::string shown;
  for (int frame = 0; frame < 112; ++frame) {
    update_VDUs();
    shown += ScreenPixel(46, 172) == zv_fixtures::kMarkerColour ? '#' : '.';
  }
  EXPECT_EQ(shown, std::string(3, '.') + std::string(50, '#') + std::string(2, '.') +
                       std::string(50, '#') + std::string(2, '.') + std::string(5, '#'));
  EXPECT_STREQ(szComponentHitMessage, "1 Unit  Damaged") << "a blank where the plural s goes";
  EXPECT_STREQ(szDmgStateText, "Computer sys\nDamage: Moderate");
  acPlayerComponentDamageList[kComponentEjector] = 1;
  update_VDUs();
  update_VDUs();
  EXPECT_STREQ(szComponentHitMessage, "2 Units Damaged");
}

// The report starts after the component shown last (0 at first), so the repair systems come
// before the ion drive; the VDU key ends the shown one's 50 frames at once.
TEST_F(CockpitDamage, TheVduKeyMovesTheReportOnAtOnce) {
  acPlayerComponentDamageList[kComponentIonDrive] = 1;
  acPlayerComponentDamageList[kComponentRepair] = 4;
  set_mode(kLeftVdu, kVduModeDamage);
  for (int frame = 0; frame < 5; ++frame) update_VDUs();
  ASSERT_EQ(cDamageDisplayComponentValue, kComponentRepair);
  EXPECT_STREQ(szDmgStateText, "Repair systems\nDamage: Destroyed");
  SelectCockpitVduMode(kLeftVdu, kVduModeDamage);
  for (int frame = 0; frame < 3; ++frame) update_VDUs();  // erased, a frame's gap, the next
  EXPECT_EQ(cDamageDisplayComponentValue, kComponentIonDrive);
  EXPECT_STREQ(szDmgStateText, "Ion drive\nDamage: Light");
}

}  // namespace
