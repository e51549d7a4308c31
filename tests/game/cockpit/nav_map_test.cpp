// The nav map's scale, label placement, markers and pointing, and the in-flight computer on the
// patrol mission set up as the campaign step sets it up; the map is written as an artefact
// (artefacts/cockpit_nav_map.png).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures/cockpit_flight.h"
#include "fixtures/mission_builder.h"
#include "game/cockpit/nav_map.h"
#include "game/cockpit/objectives.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_world.h"
#include "game/input/input_queue.h"
#include "game/input/mouse_cursor.h"
#include "game/render/palette_colours.h"
#include "game/render/viewport.h"
#include "port/input/event_pump.h"

namespace {

constexpr int32_t kSkarel = 0;

class NavMap : public testing::Test {
 protected:
  void SetUp() override { flight_.LoadCockpit(0, 1); }
  // Objective i of kind 0 at (x, z) whole units, on the flight path.
  static void Objective(int i, int32_t x, int32_t z, int32_t target, const char* name) {
    ObjectiveRecord* record = &aMissionObjectivesArray[i];
    SetObjectiveField(record, kObKind, 0, 0);
    SetObjectiveField(record, kObTarget, 0, target);
    SetObjectiveField(record, kObFlags, 0, 0);
    SetObjectiveField(record, kObPosition, 0, x * 256);
    SetObjectiveField(record, kObPosition, 2, z * 256);
    SetObjectiveName(record, name);
    SetObjectiveNote(record, "");
    abFlightPathList[i] = static_cast<uint8_t>(i);
    abFlightPathList[i + 1] = kEndOfList;
    cMissionObjectiveCountValue = static_cast<uint8_t>(i + 1);
  }
  static void Chart(int32_t objective, int32_t* x, int32_t* y) {
    ScaleNavMapCoordinates(x, y, static_cast<int16_t>(GetObjectiveField(&aMissionObjectivesArray[objective], kObNavMapX)),
                           static_cast<int16_t>(GetObjectiveField(&aMissionObjectivesArray[objective], kObNavMapY)));
  }

  zv_fixtures::CockpitFlight flight_{zv_fixtures::PatrolMission()};
};

// Worked by hand: 30,000 units are 30,000 x 256 / 100 / 256 = 300 map units. Objectives at
// (0, 0) and (300, 0), the player at (0, -150): extent 300 x 150, centre (150, -75), scale
// max(450 / 150, 225 / 135) = 3; so (0, 0) lies at (25, 42), (300, 0) at (125, 42) and the
// player at (25, 92).
TEST_F(NavMap, TheScaleShowsOneAndAHalfTimesTheExtent) {
  Objective(0, 0, 0, 0, "A");
  Objective(1, 30000, 0, 1, "B");
  aShipPositionsArray[kPlayerSlot] = FixedVector{0, 0, -15000 * 256};
  SetScale();
  EXPECT_EQ(nNavMapScale, 3);
  EXPECT_EQ(nNavMapCentreX, 150);
  EXPECT_EQ(nNavMapCenterPositionY, -75);
  int32_t x = 0;
  int32_t y = 0;
  Chart(0, &x, &y);
  EXPECT_EQ(x, 25);
  EXPECT_EQ(y, 42);
  Chart(1, &x, &y);
  EXPECT_EQ(x, 125);
  EXPECT_EQ(y, 42);
  nav_getxy(&x, &y, 0, -15000 * 256);
  EXPECT_EQ(x, 25);
  EXPECT_EQ(y, 92);
  // Everything on one point: an extent of 0 and the scale 100.
  aShipPositionsArray[kPlayerSlot] = FixedVector{0, 0, 0};
  Objective(1, 0, 0, 1, "B");
  SetScale();
  EXPECT_EQ(nNavMapScale, 100);
}

TEST_F(NavMap, LabelsTryRightBelowLeftThenStayInsideTheChart) {
  // "AB" reserves 4 x 2 + 2 = 10 pixels: right of (140, 50) it would cross x 149.
  nNavMapLabelCount = 0;
  nNavMapReservedAreaCount = 0;
  PlaceNavMapLabel(140, 50, cYellowColour, "AB");
  EXPECT_EQ(aNavMapLabels[0].x, 135) << "centred below";
  EXPECT_EQ(aNavMapLabels[0].y, 55);
  nNavMapLabelCount = 0;
  nNavMapReservedAreaCount = 0;
  ReserveNavMapArea(20, 50, 148, 128);
  PlaceNavMapLabel(20, 40, cYellowColour, "AB");
  EXPECT_EQ(aNavMapLabels[0].x, 24) << "right of the point, clear of the area below";
  ReserveNavMapArea(0, 0, 148, 45);
  PlaceNavMapLabel(60, 48, cYellowColour, "AB");
  // Nothing clear: the first candidate forced at the last step, centred below, 5 + 12 down.
  EXPECT_EQ(aNavMapLabels[1].x, 55);
  EXPECT_EQ(aNavMapLabels[1].y, 65);
  // Never at x 0 or y 0, never ending right of 148 or starting below row 128.
  NavMapLabel label{};
  EXPECT_EQ(TryPlaceNavMapLabel(&label, 0, 10, 10, 1), 0);
  EXPECT_EQ(TryPlaceNavMapLabel(&label, 10, 0, 10, 1), 0);
  EXPECT_EQ(TryPlaceNavMapLabel(&label, 139, 10, 10, 1), 1);
  EXPECT_EQ(TryPlaceNavMapLabel(&label, 140, 10, 10, 1), 0);
  EXPECT_EQ(TryPlaceNavMapLabel(&label, 10, 128, 10, 1), 1);
  EXPECT_EQ(TryPlaceNavMapLabel(&label, 10, 129, 10, 1), 0);
}

// The tables hold 20 labels and 21 areas; a chart with more marks stops there instead of
// writing past them.
TEST_F(NavMap, LabelAndReservedCountsAreBounded) {
  nNavMapLabelCount = 0;
  nNavMapReservedAreaCount = 0;
  for (int i = 0; i < 30; ++i) PlaceNavMapLabel(10 + i, 10 + i * 3, cYellowColour, "X");
  EXPECT_EQ(nNavMapLabelCount, kNavMapLabelCapacity);
  EXPECT_EQ(nNavMapReservedAreaCount, kNavMapLabelCapacity);
  for (int i = 0; i < 5; ++i) ReserveNavMapArea(1, 1, 2, 2);
  EXPECT_EQ(nNavMapReservedAreaCount, kNavMapReservedCapacity);
}

// Two objectives on the same nav point get one label; the pointer within 5 (Manhattan) of an
// objective or on its label selects it.
TEST_F(NavMap, OneLabelPerTargetAndPointingSelects) {
  Objective(0, 0, 0, 0, "Nav 1");
  Objective(1, 0, 0, 0, "Again nav 1");
  Objective(2, 30000, 0, 1, "Nav 2");
  BriefingMap_LoadShapes();
  DrawNavLocationReadout("Test", 1);
  std::vector<std::string> labels;
  for (int i = 0; i < nNavMapLabelCount; ++i) labels.emplace_back(aNavMapLabels[i].pszText);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0], "Nav 1");
  EXPECT_EQ(labels[1], "Nav 2");
  set_new_objective(0);
  int32_t x = 0;
  int32_t y = 0;
  Chart(2, &x, &y);
  EXPECT_EQ(SelectNavObjectiveAtPoint(x + kNavMapScreenX + 3, y + kNavMapScreenY + 2), 1);
  EXPECT_EQ(cCurrentObjective, 2);
  set_new_objective(0);
  const NavMapLabel& label = aNavMapLabels[1];
  ASSERT_GE((label.x + 2 - x > 0 ? label.x + 2 - x : x - label.x - 2) +
                (label.y + 3 - y > 0 ? label.y + 3 - y : y - label.y - 3),
            6);
  EXPECT_EQ(SelectNavObjectiveAtPoint(label.x + 2 + kNavMapScreenX, label.y + 3 + kNavMapScreenY), 1)
      << "off the mark, on its label";
  EXPECT_EQ(cCurrentObjective, 2);
  set_new_objective(0);
  EXPECT_EQ(SelectNavObjectiveAtPoint(x + kNavMapScreenX, y + kNavMapScreenY + 20), 0);
  EXPECT_EQ(cCurrentObjective, 0);
  EXPECT_STREQ(nav_note(5), "");
  SetObjectiveNote(&aMissionObjectivesArray[2], "?Hidden field");
  EXPECT_STREQ(nav_note(2), "Hidden field");
}

class InflightComputerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(flight_.SetUp(3, kSkarel), 0);
    ASSERT_EQ(get_mode(kRightVdu), kVduModeNavigation);
    FlushInputEvents();
  }
  static void Key(uint8_t key) { QueueInputEvent(kInputKeyDown, 0, 0, key, 0, 0); }
  zv_fixtures::CockpitFlight flight_{zv_fixtures::PatrolMission()};
};

// The navigation key on the navigation display opens the computer; "N" steps to the next
// objective and moves the pointer there, Enter keeps it; the map's buffer goes with it.
TEST_F(InflightComputerTest, NStepsToTheNextDestinationAndEnterKeepsIt) {
  set_new_objective(0);
  Key(49);
  Key(28);
  SelectCockpitVduMode(kRightVdu, kVduModeNavigation);
  EXPECT_EQ(bInflightComputerActive, 0);
  EXPECT_EQ(cCurrentNavPtIdx, 1) << "N stepped on";
  EXPECT_EQ(stSceneBuffer.pOwningBlock, nullptr) << "the map's buffer is freed";
  EXPECT_EQ(CountQueuedInputEvents(), 0);
}

// The computer's map screen of the patrol as it draws it, with its objectives' labels: the
// destination's in yellow, beside the text column.
TEST_F(InflightComputerTest, TheMapShowsTheMissionsObjectivesWithTheirLabels) {
  set_new_objective(1);
  BriefingMap_LoadShapes();
  stScreenView.left = kNavMapScreenX;
  stScreenView.top = kNavMapScreenY;
  DrawNavLocationReadout("Velmont Nav Scan", 1);
  stScreenView.left = 0;
  stScreenView.top = 0;
  const std::string path = zv_fixtures::WritePresentedFrameArtefact("cockpit_nav_map");
  EXPECT_FALSE(path.empty());
  std::printf("Nav map: %s\n", path.c_str());
  std::vector<std::string> labels;
  for (int i = 0; i < nNavMapLabelCount; ++i) labels.emplace_back(aNavMapLabels[i].pszText);
  ASSERT_GE(labels.size(), 3u);
  EXPECT_EQ(labels[0], objective_name(0));
  EXPECT_EQ(labels[1], objective_name(1));
  EXPECT_EQ(aNavMapLabels[1].nColour, cYellowColour) << "the destination";
  EXPECT_EQ(aNavMapLabels[0].nColour, cDefaultTextColour);
  const std::vector<uint8_t> frame = zv_fixtures::PresentedFrame();
  const NavMapLabel& label = aNavMapLabels[1];
  int yellow = 0;
  for (int y = label.y; y < label.y + 6; ++y) {
    for (int x = label.x; x < label.x + 4 * static_cast<int>(labels[1].size()); ++x) {
      yellow += frame[static_cast<size_t>((y + kNavMapScreenY) * 320 + x + kNavMapScreenX)] ==
                cYellowColour;
    }
  }
  EXPECT_GT(yellow, 0) << "the label is on the screen where it was placed";
  free_viewport(&stSceneBuffer);
}

// Escape leaves with the destination it had on entry.
TEST_F(InflightComputerTest, EscapeKeepsTheEntryDestination) {
  set_new_objective(0);
  Key(49);
  bEscapePressedFlag = 1;  // as the event pump leaves it for an Escape press
  InflightComputer();
  EXPECT_EQ(cCurrentNavPtIdx, 0);
  EXPECT_EQ(cCurrentObjective, 0);
  EXPECT_EQ(bEscapePressedFlag, 0);
}

}  // namespace
