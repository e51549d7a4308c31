// The remake's cockpit, HUD and radio: the instruments, the scanner's arrow, malfunctions, the
// missile lock with its brackets and tones, the text HUD, glare, and the message queue, radio
// calls, chatter, autopilot refusals and reached objectives.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/nrv_flight_data.h"
#include "fixtures/nrv_flight_pictures.h"
#include "fixtures/nrv_flight_stage.h"
#include "game/campaign/campaign_state.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/missile_lock.h"
#include "game/cockpit/objectives.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/damage.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "port/program_entry.h"
#include "remake/flight/nrv_cockpit.h"
#include "remake/flight/nrv_cockpit_state.h"
#include "remake/flight/nrv_flight.h"
#include "remake/flight/nrv_flight_view.h"

namespace {

using zv_fixtures::NrvFlightStage;

zv_fixtures::RemakeInstallOptions FlightMission() {
  zv_fixtures::RemakeInstallOptions o;
  o.missions[{1, 0}] = zv_fixtures::FixtureNrvFlightMission();
  return o;
}

// The flight mission on the stage: the player at rest at the origin looking along +z with the
// enemy fighter (slot 2) and the carrier (slot 1) in view.
class Cockpit : public testing::Test {
 protected:
  Cockpit() : stage_(FlightMission()) {}
  void SetUp() override { ASSERT_TRUE(stage_.ok()) << stage_.error(); }
  // The slot of the first ship of the type, -1 none.
  static int16_t SlotOf(int32_t type) {
    for (int16_t s = 1; s < kShipSlotCount; ++s) {
      if (aeObjectClass[s] != kClassFree && aeObjectTypeList[s] == type) return s;
    }
    return -1;
  }
  uint32_t C(int index) const { return stage_.Colour(index); }
  NrvFlightStage stage_;
};

TEST(NrvScannerArrow, PointsFromTheScannersCentreBox) {
  const struct {
    int32_t dx, dy, arrow;
  } cases[] = {{5, 0, 2},  {4, 0, -1}, {-2, -2, -1}, {4, 4, -1}, {-3, 0, 6}, {0, -3, 0},
               {0, 5, 4},  {5, -3, 1}, {5, 5, 3},    {-3, 5, 5}, {-3, -3, 7}};
  for (const auto& c : cases) EXPECT_EQ(NrvEnemyArrow(c.dx, c.dy), c.arrow) << c.dx << ", " << c.dy;
}

TEST(NrvRangeReadout, FarFromThirtyTwoThousandUnits) {
  const struct {
    int32_t range;
    const char* text;
  } cases[] = {{0, " 0"}, {31999, " 31999"}, {32000, " FAR"}, {40000, " FAR"}};
  for (const auto& c : cases) {
    char text[16];
    NrvRangeText(c.range, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.range;
  }
}

// The counting tone's volume was two fifths of the target's offset: silent left of centre.
TEST(NrvLockTone, TheCountingToneIsHeardWhereverTheTargetLies) {
  for (int32_t x : {-60, -1, 0, 1, 60}) EXPECT_GT(NrvLockCountingToneVolume(x), 0) << x;
  EXPECT_EQ(NrvLockCountingToneVolume(-40), NrvLockCountingToneVolume(40));
}

TEST_F(Cockpit, ComponentsFaultByTheirDamageLevel) {
  acPlayerComponentDamageList[3] = 0;
  int faults = 0;
  for (int i = 0; i < 500; ++i) faults += SdlNrvComponentMalfunction(3);
  EXPECT_EQ(faults, 0);
  // Level 4: a fault starts whenever 0-14 is below 16, that is every time it is not running.
  acPlayerComponentDamageList[3] = 4;
  for (int i = 0; i < 200; ++i) ASSERT_EQ(SdlNrvComponentMalfunction(3), 1) << i;
  EXPECT_EQ(SdlNrvComponentMalfunction(9), 0);
}

// The lock's circle is 60 pixels round the view centre (at 400 units ahead a pixel is 2.5 units
// across); a heat seeker locks only on a target that faces away (facing value below -64, that is
// turned less than some 50 degrees from the player's own heading).
TEST_F(Cockpit, TheLockStartsWithinSixtyPixelsAndOnlyBehindAHeatSeekersTarget) {
  const int16_t enemy = SlotOf(9);
  ASSERT_GE(enemy, 0);
  nSelectedReleaseWeaponIndex = 4;  // the Skarel's "HS Missile"
  const struct {
    const char* name;
    int32_t x, y;       // x 256 units, at 400 units ahead
    int32_t yaw;        // the enemy's heading; 180 faces the player
    int16_t px, py;     // where it shows, from the view centre
    int16_t countdown;  // after one step
  } cases[] = {{"60 px right, facing away", 38400, 0, 0, 60, 0, 18},
               {"61 px right", 39040, 0, 0, 61, 0, -1},
               {"60 px left", -38400, 0, 0, -60, 0, 18},
               {"36 px across and 48 up: 60 px out", 23040, 30720, 0, 36, 48, 18},
               {"37 px across and 48 up: past 60", 23680, 30720, 0, 37, 48, -1},
               {"at the centre, turned 45 degrees off away (facing -70)", 0, 0, 45, 0, 0, 18},
               {"at the centre, turned 55 degrees (facing -57)", 0, 0, 55, 0, 0, -1},
               {"at the centre, facing the player", 0, 0, 180, 0, 0, -1},
               {"60 px right, facing the player", 38400, 0, 180, 60, 0, -1}};
  for (const auto& c : cases) {
    SdlNrvLockOff();
    acShipTargetTable[kPlayerSlot] = static_cast<uint8_t>(enemy);
    nTargetLockMode = 1;
    init_ijk(enemy);
    alter_yaw(c.yaw, enemy);
    aShipPositionsArray[enemy] = FixedVector{c.x, c.y, 102400};
    NrvTransformObjectsToView();
    SdlUpdateNrvCockpit();
    EXPECT_EQ(asObjectScreenXList[enemy], c.px) << c.name;
    EXPECT_EQ(asObjectScreenYArray[enemy], c.py) << c.name;
    EXPECT_EQ(nTargetLockCountdown, c.countdown) << c.name;
  }
}

// Locking counts down to 0; the brackets close in by the count and, once locked, sit on the
// box's corners on odd frames only.
TEST_F(Cockpit, LockBracketsCloseInAndBlinkOnceLocked) {
  const int16_t enemy = SlotOf(9);
  ASSERT_GE(enemy, 0);
  nSelectedReleaseWeaponIndex = 4;
  acShipTargetTable[kPlayerSlot] = static_cast<uint8_t>(enemy);
  nTargetLockMode = 1;
  int steps = 0;
  while (!bTargetLockAcquired && steps < 60) {
    NrvTransformObjectsToView();
    SdlUpdateNrvCockpit();
    ++steps;
  }
  ASSERT_TRUE(bTargetLockAcquired);
  EXPECT_EQ(steps, 19);  // the start of 18 steps, then 18 counted down
  EXPECT_EQ(nTargetLockCountdown, 0);
  const int32_t bx = 160 + asObjectScreenXList[enemy] - 14;
  const int32_t by = nrvCockpitViewCenter[1] + asObjectScreenYArray[enemy] - 14;
  for (int16_t frame : {int16_t{1}, int16_t{2}}) {
    nCurrentSpaceFrameValue = frame;
    ASSERT_EQ(stage_.Draw(), 0) << SDL_GetError();
    const std::vector<uint32_t> p = stage_.Read();
    // All four brackets (4 x 4) at one place, distance 0.
    EXPECT_EQ(zv_fixtures::CountColour(p, C(zv_fixtures::kNrvBracketColour), bx, by, 4, 4), frame == 1 ? 16 : 0)
        << "frame " << frame;
    if (frame == 1) zv_fixtures::SaveNrvScreen(p, "nrv_cockpit_lock");
  }
}

TEST_F(Cockpit, AFuelLevelOfZeroShowsTheFirstFrameAboveEmpty) {
  anShipFuelsTable[kPlayerSlot] = 0;
  ASSERT_EQ(stage_.Draw(), 0) << SDL_GetError();
  std::vector<uint32_t> p = stage_.Read();
  // The fuel gauge's frame f is 4 + f pixels wide at (26, 200).
  EXPECT_EQ(zv_fixtures::CountColour(p, C(zv_fixtures::kNrvInstrumentColour + 2), 20, 205, 30, 1), 5);
  anShipFuelsTable[kPlayerSlot] = -1;
  ASSERT_EQ(stage_.Draw(), 0) << SDL_GetError();
  p = stage_.Read();
  EXPECT_EQ(zv_fixtures::CountColour(p, C(zv_fixtures::kNrvInstrumentColour + 2), 20, 205, 30, 1), 4);
}

TEST_F(Cockpit, ADamagedScannerShowsNoBlipsFaceOrArrow) {
  const int16_t enemy = SlotOf(9);
  ASSERT_GE(enemy, 0);
  aShipPositionsArray[enemy] = FixedVector{0, -51200, 102400};  // above the centre: an arrow
  // The target's blip blinks: on odd frames it shows, and the arrow with it.
  nCurrentSpaceFrameValue = 1;
  NrvTransformObjectsToView();
  SdlUpdateNrvCockpit();
  ASSERT_EQ(stage_.Draw(), 0) << SDL_GetError();
  std::vector<uint32_t> p = stage_.Read();
  const int faceX = 139;
  const int faceY = 151;
  EXPECT_GT(zv_fixtures::CountColour(p, C(zv_fixtures::kNrvScannerColour), faceX - 4, faceY - 4, 32, 32), 0);
  EXPECT_GE(stNrvCockpit.nEnemyArrow, 0);
  EXPECT_GT(zv_fixtures::CountColour(p, C(zv_fixtures::kNrvArrowColour), 0, 0, 320, 240), 0);
  anCockpitDamageState[0] = 1;
  SdlUpdateNrvCockpit();
  ASSERT_EQ(stage_.Draw(), 0) << SDL_GetError();
  p = stage_.Read();
  EXPECT_EQ(zv_fixtures::CountColour(p, C(zv_fixtures::kNrvScannerColour), faceX - 4, faceY - 4, 32, 32), 0);
  EXPECT_EQ(stNrvCockpit.nEnemyArrow, -1);
  EXPECT_EQ(zv_fixtures::CountColour(p, C(zv_fixtures::kNrvArrowColour), 0, 0, 320, 240), 0);
  for (int blip = 0; blip < 13; ++blip) {
    EXPECT_EQ(zv_fixtures::CountColour(p, C(zv_fixtures::kNrvBlipColour + blip), 0, 0, 320, 240), 0) << blip;
  }
}

// A menu of nine choices shows seven in a box 34 + 7 x 11 = 111 pixels high.
TEST_F(Cockpit, TheCommunicationMenuShowsSevenChoices) {
  push_mode(kRightVdu, kVduModeCommMenu);
  ASSERT_TRUE(IsCommChoiceMenuOpen());
  for (int i = 0; i < 7; ++i) apszCommMenuChoiceTextTable[i] = "Choice";
  nCommMenuChoiceCount = 9;
  ASSERT_EQ(SDL_SetRenderDrawColor(stage_.renderer(), 255, 255, 255, 255), 0);
  ASSERT_EQ(SDL_RenderClear(stage_.renderer()), 0);
  ASSERT_EQ(SdlDrawNrvHud(), 0) << SDL_GetError();
  const std::vector<uint32_t> p = stage_.Read();
  const int x = 300;  // right of any text
  EXPECT_EQ(p[12 * 320 + x], 0xFF000000u);
  EXPECT_EQ(p[(12 + 110) * 320 + x], 0xFF000000u);
  EXPECT_EQ(p[(12 + 111) * 320 + x], 0xFFFFFFFFu);
  EXPECT_EQ(p[11 * 320 + x], 0xFFFFFFFFu);
  EXPECT_EQ(nCommMenuReuseMode, 1);
}

TEST_F(Cockpit, AHitGlaresInItsFadingColour) {
  nNrvSpaceGlareTicks = 4;
  bNrvExplosionGlare = 0;
  SdlUpdateNrvCockpit();
  EXPECT_EQ(nNrvSpaceGlareTicks, 3);
  ASSERT_EQ(stage_.Draw(), 0) << SDL_GetError();
  std::vector<uint32_t> p = stage_.Read();
  // The glare mask (320 x 130 from the top) in the hit table's fourth colour, 191.
  EXPECT_EQ(p[50 * 320 + 20], C(191));
  for (int i = 0; i < 3; ++i) SdlUpdateNrvCockpit();
  EXPECT_EQ(nNrvSpaceGlareTicks, 0);
  ASSERT_EQ(stage_.Draw(), 0) << SDL_GetError();
  p = stage_.Read();
  EXPECT_NE(p[50 * 320 + 20], C(191));
}

TEST_F(Cockpit, TheFrameShowsCockpitHudAndTargetBox) {
  const int16_t enemy = SlotOf(9);
  ASSERT_GE(enemy, 0);
  NrvTransformObjectsToView();
  SdlUpdateNrvCockpit();
  EXPECT_EQ(acShipTargetTable[kPlayerSlot], enemy);
  ASSERT_EQ(stage_.Draw(), 0) << SDL_GetError();
  const std::vector<uint32_t> p = stage_.Read();
  zv_fixtures::SaveNrvScreen(p, "nrv_cockpit");
  // The cockpit picture of model 0 from row 130; the cross-hair round the view centre.
  EXPECT_EQ(p[230 * 320 + 160], C(zv_fixtures::kNrvCockpitPanelColour));
  EXPECT_EQ(p[96 * 320 + 144], C(zv_fixtures::kNrvCrossHairColour));
  EXPECT_EQ(p[103 * 320 + 175], C(zv_fixtures::kNrvCrossHairColour));
  // The enemy straight ahead in its art's colour, its box's corners in the enemy colour 212.
  EXPECT_GT(zv_fixtures::CountColour(p, C(zv_fixtures::kNrvShipArtColour + 9), 140, 80, 40, 40), 0);
  EXPECT_GT(zv_fixtures::CountColour(p, C(212), 120, 60, 80, 80), 0);
  // The target's name and range at the right of the status text.
  EXPECT_GT(zv_fixtures::CountColour(p, C(129), 200, 100, 60, 24), 0);
}

TEST_F(Cockpit, ADestroyedShipSaysSo) {
  ASSERT_EQ(stage_.Draw(), 0) << SDL_GetError();
  std::vector<uint32_t> p = stage_.Read();
  EXPECT_EQ(zv_fixtures::CountColour(p, C(212), 120, 54, 90, 14), 0);
  bCurrentPlayerDestroyed = 1;
  ASSERT_EQ(stage_.Draw(), 0) << SDL_GetError();
  p = stage_.Read();
  EXPECT_GT(zv_fixtures::CountColour(p, C(212), 120, 54, 90, 14), 20);
}

// The queue keeps one message of a text (or of a voice) and at most sixteen.
TEST_F(Cockpit, TheMessageQueueDropsRepeatsAndTheSeventeenth) {
  SdlNrvCockpitMessage("Already Visited", 132, 0, -1);
  SdlNrvCockpitMessage("Already Visited", 132, 0, -1);
  EXPECT_EQ(nrvMessageCount, 1);
  // Two autopilot refusals for an enemy near: one "Enemy Near".
  cMissionObjectiveCountValue = 2;
  cCurrentObjective = 0;
  ASSERT_EQ(SdlNrvAutopilotValid(1), 0);
  ASSERT_EQ(SdlNrvAutopilotValid(1), 0);
  EXPECT_EQ(nrvMessageCount, 2);
  EXPECT_STREQ(nrvMessages[1].szText, "Enemy Near");
  EXPECT_EQ(nrvMessages[1].nVoice, 2);
  for (int i = 0; i < 20; ++i) SdlNrvCockpitMessage(("Message " + std::to_string(i)).c_str(), 0, 0, -1);
  EXPECT_EQ(nrvMessageCount, 16);
  EXPECT_STREQ(nrvMessages[15].szText, "Message 13");
  EXPECT_EQ(nrvMessages[15].cColour, 253);
}

// "Wait for %s" went into the 28-byte status text unbounded.
TEST_F(Cockpit, WaitForAnEscortIsCutToTheStatusText) {
  const int16_t carrier = SlotOf(8);
  ASSERT_GE(carrier, 0);
  SetObjectTypeName(8, "Ardent Gale of the Long Name Fleet");
  aeShipMissionType[kPlayerSlot] = 1;  // escorting
  anShipMissionShips[kPlayerSlot] = nShipMissionIndices[carrier];
  cCurrentObjective = 0;
  nrvMessageCount = 0;
  SdlNrvFlagReached(0, 0);
  ASSERT_EQ(nrvMessageCount, 1);
  EXPECT_STREQ(nrvMessages[nrvMessageRead].szText, "Wait for Ardent Gale of the");
  EXPECT_EQ(bNrvWaitingForEscort, 1);
  EXPECT_EQ(SdlNrvAutopilotValid(1), 0);
}

// The radio voice of row 2 (roster 2) message 3 is the entry 115 plus the player's rank plus 1.
TEST_F(Cockpit, RadioCallsTakeTheRankVariantAndWaitForEachOther) {
  const int16_t wingman = SlotOf(8);
  ASSERT_GE(wingman, 0);
  acShipRating[wingman] = 2;
  aPilotEntriesList[kPlayerRosterEntry].nRank = 4;
  SdlNrvTransmit(wingman, 3);
  EXPECT_EQ(stNrvCockpit.nRadioSound, 120);
  EXPECT_EQ(nCommPortraitIndex, 2);
  EXPECT_EQ(get_mode(kRightVdu), kVduModeVideo);
  EXPECT_EQ(SdlNrvMessageShowing(), 1);
  // Another call while this one plays does nothing.
  SdlNrvTransmit(wingman, 4);
  EXPECT_EQ(stNrvCockpit.nRadioSound, 120);
  // Without its recording the call shows its portrait for 40 steps and ends.
  for (int i = 0; i < 40; ++i) SdlUpdateNrvCockpit();
  EXPECT_EQ(stNrvCockpit.nRadioSound, -1);
  EXPECT_NE(get_mode(kRightVdu), kVduModeVideo);
  EXPECT_EQ(SdlNrvMessageShowing(), 0);
}

// A wingman's message 10 spoken again within 1,799 ticks is dropped, the state consumed.
TEST_F(Cockpit, ChatterDoesNotRepeatWithinThirtySeconds) {
  const int16_t wingman = SlotOf(8);
  ASSERT_GE(wingman, 0);
  acShipRating[wingman] = 1;
  const struct {
    int32_t tick;
    bool spoken;
  } cases[] = {{1000, true}, {2799, false}, {2860, true}};
  for (const auto& c : cases) {
    nTickCount60Hz = c.tick;
    acWingmanMessageStatesArray[wingman] = 10;
    SdlUpdateNrvCockpit();
    EXPECT_EQ(acWingmanMessageStatesArray[wingman], 255) << c.tick;
    EXPECT_EQ(stNrvCockpit.nRadioSound != -1, c.spoken) << c.tick;
    for (int i = 0; i < 41 && stNrvCockpit.nRadioSound != -1; ++i) SdlUpdateNrvCockpit();
  }
}

}  // namespace
