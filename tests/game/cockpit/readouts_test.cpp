// The panel's readouts, bar gauges and warning lights on cockpit 0, in the fixture's compact
// font (4 pixels a character, 6 rows) and gauge colours.
#include <gtest/gtest.h>

#include <cstdint>

#include "fixtures/cockpit_flight.h"
#include "fixtures/cockpit_packets.h"
#include "fixtures/mission_builder.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/readouts.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/space_flight.h"
#include "game/render/palette_colours.h"

namespace {

using zv_fixtures::ScreenPixel;

constexpr int32_t kPlayerType = 1;

class Readouts : public testing::Test {
 protected:
  void SetUp() override { flight_.LoadCockpit(0, kPlayerType); }
  zv_fixtures::CockpitFlight flight_{zv_fixtures::PatrolMission()};
};

// Readout 2 of cockpit 0 starts at (201, 105).
TEST_F(Readouts, AShorterTextErasesWhatTheLongerOneLeft) {
  DrawCockpitReadout(kSetSpeedReadout, "CALCULATING");
  EXPECT_EQ(aCockpitReadouts[kSetSpeedReadout].nEndX, 201 + 44);
  pDIBImage[107 * 320 + 201 + 30] = 99;
  pDIBImage[107 * 320 + 201 + 45] = 99;
  DrawCockpitReadout(kSetSpeedReadout, "12 km");
  EXPECT_EQ(aCockpitReadouts[kSetSpeedReadout].nEndX, 201 + 20);
  EXPECT_EQ(ScreenPixel(201 + 30, 107), cBlackColour);
  EXPECT_EQ(ScreenPixel(201 + 44, 107), cBlackColour) << "up to the previous end";
  EXPECT_EQ(ScreenPixel(201 + 45, 107), 99) << "nothing past it";
}

// A readout's text is drawn as it is: "%" in a translated text is no format code.
TEST_F(Readouts, ATextWithPercentSignsIsDrawnAsText) {
  DrawCockpitReadout(kSpeedReadout, "9%s%d%n");
  EXPECT_EQ(aCockpitReadouts[kSpeedReadout].nEndX, 112 + 7 * 4);
}

TEST_F(Readouts, AReadoutTheCockpitLacksDrawsNothing) {
  free_cockpit();
  InitializeCockpitResources(kSimulatorCockpit);
  DrawCockpitReadout(kFrontShieldReadout, "123");
  EXPECT_EQ(aCockpitReadouts[kFrontShieldReadout].nEndX, 0);
}

// Gauges of cockpit 0: 0 fuel fills up in 215, 122 - 219, 152 (31 rows); 1 gun energy fills
// leftwards in 143, 97 - 175, 99 (33 columns); 3 rear armour fills down in 114, 143 - 123, 146;
// 5 right armour fills rightwards in 125, 132 - 128, 141 (4 each).
TEST_F(Readouts, GaugesFillByTheirDirection) {
  const uint8_t empty = zv_fixtures::kGaugeEmptyColour;
  const struct {
    int gauge;
    int32_t percent;
    int x;
    int y;
    uint8_t expected;
  } cases[] = {
      {0, 0, 217, 122, empty},        {0, 0, 217, 152, empty},
      {0, 100, 217, 122, 90},         {0, 100, 217, 152, 90},
      {0, 50, 217, 137, empty},       {0, 50, 217, 138, 90},   // 15 rows full
      {1, 50, 159, 98, empty},        {1, 50, 160, 98, 122},   // 16 columns full
      {3, 50, 118, 144, 150},         {3, 50, 118, 145, empty},
      {5, 25, 125, 136, 150},         {5, 25, 126, 136, empty},
  };
  for (const auto& c : cases) {
    vdu_polygon(c.gauge, c.percent);
    EXPECT_EQ(ScreenPixel(c.x, c.y), c.expected)
        << "gauge " << c.gauge << " at " << c.percent << "% (" << c.x << ", " << c.y << ")";
  }
}

TEST(GaugeSpans, AnEmptyPartIsNotDrawn) {
  const CockpitBar up{kBarFillsUp, {10, 20, 12, 29}, 10, 1, 2};
  const GaugeSpans full = GaugeSpansOf(up, 100);
  EXPECT_GT(full.nEmptyFirst, full.nEmptyLast);
  EXPECT_EQ(full.nFullFirst, 20);
  EXPECT_EQ(full.nFullLast, 29);
  const GaugeSpans none = GaugeSpansOf(up, 0);
  EXPECT_GT(none.nFullFirst, none.nFullLast);
  const CockpitBar down{kBarFillsDown, {10, 20, 12, 29}, 10, 1, 2};
  const GaugeSpans third = GaugeSpansOf(down, 30);
  EXPECT_EQ(third.nFullLast, 22);
  EXPECT_EQ(third.nEmptyFirst, 23);
}

TEST(CockpitPercent, AFullFigureOfZeroCountsAsFull) {
  EXPECT_EQ(CockpitPercent(50, 200), 25);
  EXPECT_EQ(CockpitPercent(0, 200), 0);
  EXPECT_EQ(CockpitPercent(7, 0), 100);
  EXPECT_EQ(CockpitPercent(0, 0), 100);
}

// The number of times the fuel light's goal flips over frames 0-29 at a fuel level.
int FuelLightFlips(int32_t fuel) {
  anShipFuelsTable[kPlayerSlot] = fuel;
  abCockpitLightGoalArray[kFuelLight] = 0;
  int flips = 0;
  for (int16_t frame = 0; frame < 30; ++frame) {
    nCurrentSpaceFrameValue = frame;
    const uint8_t before = abCockpitLightGoalArray[kFuelLight];
    update_lights();
    flips += abCockpitLightGoalArray[kFuelLight] != before;
  }
  return flips;
}

TEST_F(Readouts, TheFuelLightBlinksFasterAsTheFuelRunsOut) {
  const int32_t full = GetObjectTypeField(kPlayerType, kOtFuel);
  const int32_t tenth = (full + 9) / 10;
  ASSERT_EQ(CockpitPercent(tenth, full), 10);
  EXPECT_EQ(FuelLightFlips(tenth), 3) << "frames 0, 10 and 20";
  EXPECT_EQ(FuelLightFlips(full / 4), 0) << "25%";
  EXPECT_EQ(FuelLightFlips(0), 30) << "every frame when empty";
}

// A ship type without fuel or shield figures shows them full instead of dividing by zero.
TEST_F(Readouts, ATypeWithoutFuelOrShieldsShowsThemFull) {
  SetObjectTypeField(kPlayerType, kOtFuel, 0);
  SetObjectTypeFieldAt(kPlayerType, kOtShield, 0, 0);
  SetObjectTypeFieldAt(kPlayerType, kOtShield, 1, 0);
  SetObjectTypeFieldAt(kPlayerType, kOtArmour, 0, 0);
  aasShipShield[kPlayerSlot][0] = 0;
  nCurrentSpaceFrameValue = 0;
  update_lights();
  update_bars();
  EXPECT_EQ(abCockpitLightGoalArray[kFuelLight], 0);
  EXPECT_EQ(abCockpitLightGoalArray[kFrontShieldLight], 0);
  EXPECT_EQ(ScreenPixel(217, 122), 90) << "the fuel gauge full";
  EXPECT_EQ(ScreenPixel(118, 127), 150) << "the front armour gauge full";
  ResetObjectTypes();
}

// The damage alarm: with damage level 3 and the shields down it sounds and its light blinks;
// once the shields are back the recorded alarm stops and the light goes off, whichever effect
// player sounded it.
TEST_F(Readouts, TheDamageAlarmLightGoesOffWhenTheDangerPasses) {
  asShipAccumulatedDmg[kPlayerSlot] = 20;
  aasShipShield[kPlayerSlot][0] = 4;
  aasShipShield[kPlayerSlot][1] = 5;
  nCurrentSpaceFrameValue = 2;
  update_lights();
  EXPECT_EQ(abCockpitLightGoalArray[kDamageAlarmLight], 1);
  EXPECT_NE(nCurrentDamageAlarmSfxHandle, 0);
  aasShipShield[kPlayerSlot][1] = 6;
  nCurrentSpaceFrameValue = 3;
  update_lights();
  EXPECT_EQ(abCockpitLightGoalArray[kDamageAlarmLight], 0);
  EXPECT_EQ(nCurrentDamageAlarmSfxHandle, 0);
}

// Light 6 (fuel) of cockpit 0 sits at (203, 147): a light is drawn when its goal changed, and
// every frame without the cockpit art.
TEST_F(Readouts, ALightIsDrawnWhenItsGoalChanges) {
  abCockpitLightGoalArray[kFuelLight] = 1;
  draw_cockpit_lights();
  EXPECT_EQ(ScreenPixel(203, 147), zv_fixtures::kWarningOnColour);
  pDIBImage[147 * 320 + 203] = 99;
  draw_cockpit_lights();
  EXPECT_EQ(ScreenPixel(203, 147), 99);
  bCockpitlessView = 1;
  draw_cockpit_lights();
  EXPECT_EQ(ScreenPixel(203, 147), zv_fixtures::kWarningOnColour);
  bCockpitlessView = 0;
  abCockpitLightGoalArray[kFuelLight] = 0;
  draw_cockpit_lights();
  EXPECT_EQ(ScreenPixel(203, 147), zv_fixtures::kLightOffColour);
}

TEST_F(Readouts, TheSpeedsAreShownTimesTen) {
  anShipSpeed[kPlayerSlot] = 25 * 256;
  aShipVelocity[kPlayerSlot] = FixedVector{0, 0, 12 * 256};
  update_digital_readouts();
  EXPECT_EQ(aCockpitReadouts[kSetSpeedReadout].nEndX, 201 + 3 * 4) << "250";
  EXPECT_EQ(aCockpitReadouts[kSpeedReadout].nEndX, 112 + 3 * 4) << "120";
}

}  // namespace
