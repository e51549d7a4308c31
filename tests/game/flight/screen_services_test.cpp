// Tests of the screen services: message times and speeds, HUD messages, the space buffer, the
// pointer over menu regions, the palette fade and the objective lookup; and the flight's own
// events (damage grades, deaths of named pilots, the cockpit's targets).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fixtures/flight_world.h"
#include "fixtures/screen.h"
#include "game/ai/ai_predicates.h"
#include "game/ai/mission_ai.h"
#include "game/campaign/campaign_state.h"
#include "game/cockpit/hud_messages.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/input/mouse_cursor.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/viewport.h"
#include "game/rooms/room_menus.h"
#include "game/rooms/training_simulator.h"

namespace {

// These tests set global state by hand, call one service and read the result from the globals it
// changes, such as the HUD text, the pointer's frame, the palette or the campaign record. The
// screen tests start from a reset world, and the flight events also put a ship in the player's
// slot, whose type supplies the figures for the damage sums. Several tests go through a sequence
// in which each call starts from what the one before it left, so their steps cannot be reordered.
class ScreenServices : public ::testing::Test {
 protected:
  void SetUp() override { zv_fixtures::ResetFlightKernel(); }
};

TEST_F(ScreenServices, MessagesStayByTheirLengthAndTheMessageSpeed) {
  struct Case {
    const char* text;
    uint8_t speed;
    int16_t frames;
  };
  // The time grows with speed + 1: twenty characters stay 10 frames at speed 0 and 10 x 5 = 50 at
  // speed 4. An empty text still gets 5 x 3 = 15. The 38 characters of the last text earn no more
  // than twenty do, 10 x 2 = 20.
  const Case cases[] = {
      {"twenty characters...", 0, 10}, {"twenty characters...", 4, 50}, {"abc", 0, 6},
      {"", 2, 15}, {"a long message of many more characters", 1, 20},
  };
  for (const Case& c : cases) {
    bMessageSpeed = c.speed;
    EXPECT_EQ(MeasureMessageWidth(c.text), c.frames) << c.text << " at " << int{c.speed};
  }
  bMessageSpeed = 3;
  // Each call moves one speed on, and after 4 comes 0. The announced number is one above the
  // stored one, so 0 is shown as 1.
  SetMessageDisplaySpeed();
  EXPECT_EQ(bMessageSpeed, 4);
  SetMessageDisplaySpeed();
  EXPECT_EQ(bMessageSpeed, 0);
  EXPECT_STREQ(szHudMessageBuf, "MESSAGES SPEED IS NOW 1.");
}

TEST_F(ScreenServices, OnScreenMessagesGoToTheHudCutTo63Characters) {
  ShowOnScreenMessage(0, 0, "SFX VOLUME: %d.", 7);
  EXPECT_STREQ(szHudMessageBuf, "SFX VOLUME: 7.");
  EXPECT_EQ(message_showing(), 1);
  // The limit applies to the text after formatting, since the format itself is only two characters
  // long.
  ShowOnScreenMessage(0, 30, "%s", std::string(100, 'x').c_str());
  EXPECT_EQ(std::strlen(szHudMessageBuf), 63u);
}

TEST_F(ScreenServices, TheSpaceBufferIsMadeInTheBackgroundColour) {
  // The buffer is made only while this flag is set, as the end of the test shows by clearing it.
  bViewBufferEnabled = 1;
  SetSpaceViewBufferSize(320, 128);
  initialize_view_buffer();
  ASSERT_NE(stSpaceBufferViewport.pPixels, nullptr);
  // The bottom right pixel shows that the fill reaches the end of the buffer.
  EXPECT_EQ(GetViewportPixel(&stSpaceBufferViewport, 319, 127), cPrimaryViewBufferColour);
  // Changing the size of a live buffer makes the new one at once, without another
  // initialize_view_buffer. The bounds are inclusive, so 200 rows end at 199.
  SetSpaceViewBufferSize(320, 200);
  ASSERT_NE(stSpaceBufferViewport.pPixels, nullptr) << "an allocated buffer is made again";
  EXPECT_EQ(stSpaceBufferViewport.bottom, 199);
  // Despite its name, this call releases the buffer.
  GetScreenUpdateFlag();
  EXPECT_EQ(stSpaceBufferViewport.pPixels, nullptr);
  bViewBufferEnabled = 0;
  initialize_view_buffer();
  EXPECT_EQ(stSpaceBufferViewport.pPixels, nullptr) << "only while flight draws off screen";
}

// The pointer takes the kind of the region it is over; in a room menu the 22nd region and
// those after it leave the shape alone.
TEST_F(ScreenServices, ThePointerOverMenuRegions) {
  aTrainSimMissionRegions[0] = MenuRegion{3, 0, 0, 100, 100};
  aTrainSimMissionRegions[1] = MenuRegion{5, 50, 50, 150, 150};
  // A kind of -1 ends the list. The two regions before it overlap from 50 to 100, and the pointer
  // at 60, 60 is in both.
  aTrainSimMissionRegions[2] = MenuRegion{-1, 0, 0, 0, 0};
  stMouseCursorState.x = 60;
  stMouseCursorState.y = 60;
  UpdateTrainSimMenuCursor();
  EXPECT_EQ(stMouseCursorState.nFrame, 5) << "the last region that holds the pointer";
  stMouseCursorState.x = 200;
  UpdateTrainSimMenuCursor();
  EXPECT_EQ(stMouseCursorState.nFrame, 0);

  // Room for 22 regions and the entry of -1 that ends them.
  MenuRegion regions[23];
  const char* labels[22];
  char names[22][12];
  for (int i = 0; i < 22; ++i) {
    regions[i] = MenuRegion{static_cast<int16_t>(i + 1), 0, 0, 5, 5};
    std::snprintf(names[i], sizeof names[i], "label %d", i);
    labels[i] = names[i];
  }
  // The 22nd region is moved away from the pile in the corner, so that its effect can be seen
  // alone.
  regions[21] = MenuRegion{9, 300, 180, 319, 199};
  regions[22] = MenuRegion{-1, 0, 0, 0, 0};
  stCurrentRoomMenu = RoomMenu{};
  stCurrentRoomMenu.pRegions = regions;
  stCurrentRoomMenu.papszLabels = labels;
  stCurrentRoomMenu.nLabelCount = 22;
  stCurrentRoomMenu.nCursorShape = 1;
  stMouseCursorState.x = 100;
  stMouseCursorState.y = 100;
  UpdateRoomMenuCursor();
  EXPECT_EQ(stMouseCursorState.nFrame, 1) << "the menu's own shape outside every region";
  EXPECT_EQ(stCurrentRoomMenu.pszShownLabel, nullptr);
  stMouseCursorState.x = 2;
  stMouseCursorState.y = 2;
  UpdateRoomMenuCursor();
  EXPECT_EQ(stMouseCursorState.nFrame, 21) << "region 20, the last one that holds it";
  EXPECT_EQ(stCurrentRoomMenu.pszShownLabel, labels[20]);
  // 7 is neither this region's kind, 9, nor the menu's own shape, 1, so a change of shape would
  // show.
  stMouseCursorState.nFrame = 7;
  stMouseCursorState.x = 310;
  stMouseCursorState.y = 190;
  UpdateRoomMenuCursor();
  EXPECT_EQ(stMouseCursorState.nFrame, 7) << "the 22nd region leaves the shape unchanged";
  EXPECT_EQ(stCurrentRoomMenu.pszShownLabel, nullptr) << "the label is cleared first";
  // The menu was given pointers to arrays local to this test, so it is reset before they go out of
  // scope.
  ResetRoomMenus();
}

TEST_F(ScreenServices, FindObjectiveByKindAndTarget) {
  const int32_t kinds[] = {0, 1, 1, 2};
  const int32_t targets[] = {3, 6, 9, 9};
  for (int i = 0; i < 4; ++i) {
    SetObjectiveField(&aMissionObjectivesArray[i], kObKind, 0, kinds[i]);
    SetObjectiveField(&aMissionObjectivesArray[i], kObTarget, 0, targets[i]);
  }
  cMissionObjectiveCountValue = 4;
  // A target of -1 matches any, and the first match wins: entries 1 and 2 are both of kind 1. As a
  // result, -1 means that nothing matched.
  EXPECT_EQ(find_objective(1, -1), 1) << "any target";
  EXPECT_EQ(find_objective(1, 9), 2);
  EXPECT_EQ(find_objective(2, 3), -1);
  EXPECT_EQ(find_objective(4, -1), -1);
}

TEST_F(ScreenServices, APictureFadesTowardOneColour) {
  zv_fixtures::ScopedScreen screen;
  const PaletteRgbWords white{255, 255, 255};
  const PaletteRgbWords grey{100, 50, 10};
  const PaletteRgbWords target{0, 0, 200};
  SetPaletteEntry(1, &white);
  SetPaletteEntry(2, &grey);
  SetPaletteEntry(9, &target);
  FadeViewportPaletteToColour(&stScreenView, 9);
  // The fade moves in steps of 4: every component ends within a step of its target.
  for (int32_t index : {1, 2}) {
    PaletteRgbWords entry;
    GetPaletteEntryAsWords(index, &entry);
    // Steps of 4 do not land on 0 from 50 or 10, hence the margin instead of an exact value.
    EXPECT_NEAR(entry.red, 0, 4) << index;
    EXPECT_NEAR(entry.green, 0, 4) << index;
    EXPECT_NEAR(entry.blue, 200, 4) << index;
  }
}

class FlightEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel();
    zv_fixtures::PlaceObject(kPlayerSlot, 1, 0, 0, 0, 0);  // damage points 6, armour 60/55/50/50
  }
};

TEST_F(FlightEvents, TheDamageLevelHasFourGrades) {
  struct Case {
    uint8_t internal;
    int16_t frontArmour;
    int16_t accumulated;
    int16_t grade;
  };
  // The sum is 30 / 6 = 5 for each internal hit, 5 for each accumulated one, and 2 x (front armour
  // lost x 4 / 60). The first grade begins between 4 and 5. Armour below zero counts as further
  // loss: -60 is 120 lost, 120 x 4 / 60 = 8.
  const Case cases[] = {
      {0, 60, 0, 0},    // intact
      {1, 60, 0, 1},    // 30 / 6 = 5
      {0, 30, 0, 0},    // 2 x (30 x 4 / 60) = 4
      {0, 0, 7, 2},     // 8 + 35 = 43
      {6, 0, 3, 2},     // 30 + 8 + 15 = 53
      {12, -60, 0, 3},  // 60 + 2 x 8 = 76
  };
  for (const Case& c : cases) {
    acShipDmg[kPlayerSlot] = c.internal;
    aasShipArmor[kPlayerSlot][0] = c.frontArmour;
    asShipAccumulatedDmg[kPlayerSlot] = c.accumulated;
    EXPECT_EQ(calculate_damage_level(), c.grade)
        << int{c.internal} << "/" << c.frontArmour << "/" << c.accumulated;
  }
}

// Mended: a type without damage points or armour no longer divides by zero.
TEST_F(FlightEvents, TheDamageLevelOfATypeWithoutPointsOrArmour) {
  // Both figures are divisors in the damage sum. With them at 0 the nine internal hits add
  // nothing, which leaves 2 x 5 = 10.
  SetObjectTypeField(1, kOtDamagePoints, 0);
  for (int side = 0; side < 4; ++side) SetObjectTypeFieldAt(1, kOtArmour, side, 0);
  acShipDmg[kPlayerSlot] = 9;
  asShipAccumulatedDmg[kPlayerSlot] = 2;
  EXPECT_EQ(calculate_damage_level(), 1) << "only the accumulated damage counts: 10";
}

TEST_F(FlightEvents, DeathsOfNamedPilots) {
  *CampaignSeries() = 3;
  *CampaignMission() = 2;
  *CampaignPromotionPoints() = 1;
  // The first death spends the single promotion point set above, the second meets the floor at 0,
  // and the ace's death then raises the count to 1. The order of the calls matters to these
  // checks.
  personality_killed(4);
  EXPECT_EQ(*CampaignWingmanDeath(4), 14);
  EXPECT_EQ(*CampaignPromotionPoints(), 0);
  personality_killed(6);
  EXPECT_EQ(*CampaignPromotionPoints(), 0) << "never below 0";
  personality_killed(10);
  EXPECT_NE(*CampaignAceStatus(1) & kAceKilled, 0);
  EXPECT_EQ(*CampaignPromotionPoints(), 1);
  EXPECT_EQ(*CampaignMissionScore(), 25);
  personality_killed(8);  // the player's own roster entry: nothing
  EXPECT_EQ(*CampaignPromotionPoints(), 1);
}

TEST_F(FlightEvents, ASphereChangeDropsTheTargets) {
  zv_fixtures::PlaceObject(2, 1, 0, 0, 0, 100);
  // The wingman is known by its slot number, and its target is dropped only because this names
  // slot 2.
  nYourWingman = 2;
  acShipTargetTable[kPlayerSlot] = 5;
  acShipTargetTable[2] = 6;
  // The lock and the timer get values other than their cleared ones, 0 and -1, so that the
  // clearing shows.
  nTargetLockMode = 1;
  nAutoEngageTimer = 40;
  clean_up_cockpit();
  EXPECT_EQ(acShipTargetTable[kPlayerSlot], 255);
  EXPECT_EQ(acShipTargetTable[2], 255);
  EXPECT_EQ(nTargetLockMode, 0);
  EXPECT_EQ(nAutoEngageTimer, -1);
  EXPECT_EQ(aeShipObjectiveList[2], 8) << "the wingman forms up again";
}

}  // namespace
