// The cockpit's set-up from its files, its release, the screen layouts of the view modes, the
// pilot's hand and the stranding check.
#include <gtest/gtest.h>

#include <cstdint>

#include "fixtures/cockpit_flight.h"
#include "fixtures/cockpit_packets.h"
#include "fixtures/flight_world.h"
#include "fixtures/mission_builder.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/readouts.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/pilot_speech.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/guarded_memory.h"
#include "game/runtime/memory_stack.h"

namespace {

using zv_fixtures::ScreenPixel;

class CockpitSetUp : public testing::Test {
 protected:
  zv_fixtures::CockpitFlight flight_{zv_fixtures::PatrolMission()};
};

TEST(CockpitFiles, EachCockpitHasItsLogicalFile) {
  const struct {
    int32_t cockpit;
    uint8_t file;
  } cases[] = {{0, 17}, {1, 18}, {3, 20}, {4, 21}, {10, 81}};
  for (const auto& c : cases) EXPECT_EQ(CockpitLogicalFile(c.cockpit), c.file) << c.cockpit;
}

TEST_F(CockpitSetUp, ACockpitLoadsItsArtAndScreensAndTheSameOneTwiceLoadsNothing) {
  flight_.LoadCockpit(3, 1);
  EXPECT_EQ(bCockpitResourcesActive, 1);
  EXPECT_EQ(cCockpitLogicalFile, 20);
  for (void* art : apCockpitShapesList) EXPECT_NE(art, nullptr);
  EXPECT_NE(pCurrentScreenViewportPkt, nullptr);
  EXPECT_NE(pCockpitDamageShape, nullptr);
  EXPECT_NE(pCockpitWeaponShapePtr, nullptr);
  // Cockpit 3's screens: left VDU 11, 111 - 84, 176; right 235, 111 - 308, 176.
  EXPECT_EQ(stLeftVdu.left, 11);
  EXPECT_EQ(stLeftVdu.bottom, 176);
  EXPECT_EQ(stRightVduViewport.left, 235);
  EXPECT_EQ(stRightVduViewport.top, 111);
  EXPECT_EQ(get_mode(kLeftVdu), kVduModeWeapons);
  EXPECT_EQ(get_mode(kRightVdu), kVduModeNavigation);
  // The panel is drawn around the window of rows 23-97, and the view shows through it.
  EXPECT_EQ(ScreenPixel(2, 150), zv_fixtures::kPanelColour);
  EXPECT_EQ(nScreenViewCornerY, 23);
  EXPECT_EQ(nScreenHeight, 75);
  // Readouts 2 and 3 sit at the layout's places (262, 102) and (38, 102).
  EXPECT_EQ(aCockpitReadouts[kSetSpeedReadout].x, 262);
  EXPECT_EQ(aCockpitReadouts[kSpeedReadout].x, 38);
  EXPECT_EQ(aCockpitReadouts[kSpeedReadout].y, 102);

  void* art = apCockpitShapesList[0];
  const int32_t handles = nPacketHandleTotal;
  EXPECT_EQ(InitializeCockpitResources(3), 0);
  EXPECT_EQ(apCockpitShapesList[0], art);
  EXPECT_EQ(nPacketHandleTotal, handles) << "nothing more was loaded";
}

TEST_F(CockpitSetUp, TheSimulatorsRightVduStartsOnTheTargetDisplay) {
  flight_.LoadCockpit(kSimulatorCockpit, 1);
  free_cockpit();
  nTrainSimActive = 1;
  InitializeCockpitResources(kSimulatorCockpit);
  EXPECT_EQ(get_mode(kRightVdu), kVduModeTarget);
  // Cockpit 4 lacks the shield readouts.
  EXPECT_EQ(aCockpitReadouts[kFrontShieldReadout].x, -99);
  nTrainSimActive = 0;
}

TEST_F(CockpitSetUp, FreeingGivesBackWhatEachLoadTook) {
  int32_t live[2] = {};
  for (int round = 0; round < 2; ++round) {
    flight_.LoadCockpit(0, 1);
    free_cockpit();
    ReleasePilotSpeeches();
    live[round] = nGuardedAllocationBytes;
    EXPECT_EQ(bCockpitResourcesActive, 0);
    EXPECT_EQ(pCurrentScreenViewportPkt, nullptr);
    EXPECT_EQ(apCockpitShapesList[0], nullptr);
    EXPECT_EQ(pCockpitPilotShape, nullptr);
    EXPECT_EQ(pReleaseWeaponDisplayBackground, nullptr);
    EXPECT_EQ(stPilotHandComposite.pPixels, nullptr);
    // The HUD marks and indicators go with the cockpit; the next one loads them again.
    EXPECT_EQ(pTgtLockShapePtr, nullptr);
  }
  EXPECT_EQ(live[1], live[0]);
}

// Screen view mode -> the geometry the space view gets: the cockpit's window (320 x 82 for
// cockpit 0) for 0-3 and 7, the letterbox for 4 and 5, the whole screen for 6.
TEST_F(CockpitSetUp, EachScreenViewModeTakesItsGeometry) {
  flight_.LoadCockpit(0, 1);
  const struct {
    int32_t mode;
    int16_t width;
    int16_t height;
    int16_t cornerY;
  } cases[] = {{1, 320, 82, 13}, {4, 320, 128, 24}, {5, 320, 128, 24},
               {6, 320, 200, 0},  {7, 320, 82, 13},  {0, 320, 82, 13}};
  for (const auto& c : cases) {
    initialize_cockpit(c.mode);
    EXPECT_EQ(cScreenViewMode, c.mode);
    EXPECT_EQ(nScreenWidth, c.width) << "mode " << c.mode;
    EXPECT_EQ(nScreenHeight, c.height) << "mode " << c.mode;
    EXPECT_EQ(nScreenViewCornerY, c.cornerY) << "mode " << c.mode;
    EXPECT_EQ(stSpaceBufferViewport.bottom, c.height - 1) << "mode " << c.mode;
    EXPECT_NE(stSpaceBufferViewport.pPixels, nullptr);
  }
  // A mode above 7 keeps the geometry but still gives the space view a fresh buffer.
  const uint8_t* geometry = pScreenViewGeometry;
  initialize_cockpit(9);
  EXPECT_EQ(pScreenViewGeometry, geometry);
  EXPECT_NE(stSpaceBufferViewport.pPixels, nullptr);
  EXPECT_EQ(stSpaceBufferViewport.bottom, 81);
  // The side views draw their own art.
  initialize_cockpit(2);
  EXPECT_EQ(ScreenPixel(2, 150), zv_fixtures::kSideViewPanelColour + 2);
}

TEST_F(CockpitSetUp, TheModeOnScreenOnlyClearsTheSpaceView) {
  flight_.LoadCockpit(0, 1);
  pDIBImage[180 * 320 + 5] = 99;
  stSpaceBufferViewport.pPixels[0] = 98;
  initialize_cockpit(0);
  EXPECT_EQ(ScreenPixel(5, 180), 99) << "the panel is not drawn again";
  EXPECT_EQ(stSpaceBufferViewport.pPixels[0], cPrimaryViewBufferColour);
  cScreenViewMode = kNoScreenViewMode;
  initialize_cockpit(0);
  EXPECT_EQ(ScreenPixel(5, 180), zv_fixtures::kPanelColour);
}

TEST_F(CockpitSetUp, WithoutCockpitArtTheFrontViewStillResetsLightsPaletteAndVdus) {
  flight_.LoadCockpit(0, 1);
  abCockpitLightGoalArray[kFuelLight] = 1;
  const PaletteRgbWords red{200, 0, 0};
  SetPaletteEntry(185, &red);
  bCockpitlessView = 1;
  cScreenViewMode = kNoScreenViewMode;
  initialize_cockpit(0);
  EXPECT_EQ(ScreenPixel(5, 180), cBlackColour) << "no art";
  EXPECT_EQ(ScreenPixel(160, 187), cBlackColour) << "no hand";
  EXPECT_EQ(abCockpitLightGoalArray[kFuelLight], 0);
  PaletteRgbWords entry;
  GetPaletteEntryAsWords(185, &entry);
  EXPECT_EQ(entry.red, 0);
  // The left VDU (10, 133 - 82, 198) shows the weapon display's outline, 16 rows down.
  EXPECT_EQ(ScreenPixel(10 + 36, 133 + 16 + 20), zv_fixtures::kOutlineColour);
  EXPECT_EQ(nScreenHeight, 200) << "the view takes the whole screen";
  bCockpitlessView = 0;
}

TEST(PilotHand, YawWinsOverPitch) {
  const struct {
    int32_t pitch;
    int32_t yaw;
    int32_t frame;
  } cases[] = {{10, 10, 12}, {-9, 1, 4}, {0, 2, 9},   {0, 20, 12}, {0, -2, 5}, {0, -20, 8},
               {2, 0, 13},   {20, 0, 16}, {-2, 0, 1}, {-20, 0, 4}, {1, -1, 0}, {0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(PilotHandFrame(c.pitch, c.yaw), c.frame) << "pitch " << c.pitch << " yaw " << c.yaw;
  }
}

// The fixture's hand frames show a knuckle at (pose mod 6 x 2, pose / 6 x 3) from their top-left,
// 7 left of and 10 above the hand anchor (154, 187); the stick top's centre sits at the anchor
// plus the pose's offset.
TEST_F(CockpitSetUp, TheHandFollowsTheRotationInput) {
  flight_.LoadCockpit(0, 1);
  stRotationInput = RotationInput{10, 10, 0};
  animate_pilot();
  EXPECT_EQ(ScreenPixel(147 + 0, 177 + 6), 70) << "frame 12's knuckle";
  EXPECT_EQ(ScreenPixel(147, 177), zv_fixtures::kHandColour);
  EXPECT_EQ(ScreenPixel(154 + 13, 187 + 3), 2) << "the stick top at offset (13, 3)";
  stRotationInput = RotationInput{0, 0, 0};
  animate_pilot();
  EXPECT_EQ(ScreenPixel(147, 177), 70) << "frame 0's knuckle";
}

class Stranding : public CockpitSetUp {
 protected:
  void SetUp() override {
    flight_.LoadCockpit(0, 1);
    nCarrierMissionShipIndexValue = 1;
    zv_fixtures::PlaceObject(3, 2, kSideEnemy, 0, 0, 0);
  }
  int32_t Check(int32_t status, int32_t enemyZ, int32_t simulator) {
    SetMissionShipField(&aMissionShips[1], kMsStatus, 0, status);
    aShipPositionsArray[3] = zv_fixtures::Units(0, 0, enemyZ);
    nTrainSimActive = simulator;
    nArcadeState = kFlightRunning;
    check_stranded();
    nTrainSimActive = 0;
    return nArcadeState;
  }
};

TEST_F(Stranding, NeedsTheCarrierLostAndNoEnemyNear) {
  EXPECT_EQ(Check(kMissionShipDestroyed, 40000, 0), kFlightStranded);
  EXPECT_EQ(Check(kMissionShipDestroyed, 20000, 0), kFlightRunning) << "an enemy within 30000";
  EXPECT_EQ(Check(0, 40000, 0), kFlightRunning) << "the carrier is there";
  EXPECT_EQ(Check(kMissionShipDestroyed, 40000, 1), kFlightRunning) << "never in the simulator";
}

}  // namespace
