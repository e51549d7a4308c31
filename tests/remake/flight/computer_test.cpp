// The remake's nav map and in-flight computer: the map's scale and labels, the computer's pages,
// its communication list and clicks, the ejection control and the page kept for the next time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/nrv_flight_data.h"
#include "fixtures/nrv_flight_pictures.h"
#include "fixtures/nrv_flight_stage.h"
#include "game/combat/damage.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_world.h"
#include "game/flight/space_flight.h"
#include "remake/flight/nrv_cockpit_state.h"
#include "remake/flight/nrv_computer.h"
#include "remake/flight/nrv_session.h"
#include "remake/output/nrv_options.h"

namespace {

using zv_fixtures::NrvFlightStage;

zv_fixtures::RemakeInstallOptions FlightMission() {
  zv_fixtures::RemakeInstallOptions o;
  o.missions[{1, 0}] = zv_fixtures::FixtureNrvFlightMission();
  return o;
}

// A map of the player alone: the box is the player's place with the 10,000-unit margin, the
// scale 10,000 / 137 = 72 (at least 1), and the player at the layout's centre.
TEST(NrvNavMap, WithoutObjectivesTheMapIsCentredOnThePlayer) {
  zv_fixtures::ResetFlightKernel(1);
  aShipPositionsArray[kPlayerSlot] = FixedVector{-256000, 0, 512000};
  cMissionObjectiveCountValue = 0;
  static NrvMap map;
  SdlBuildNrvMap(&map, nullptr, 1);
  ASSERT_EQ(map.nCount, 1);
  EXPECT_EQ(map.nMinX, -1000);
  EXPECT_EQ(map.nMaxZ, 2000);
  EXPECT_EQ(map.aMarkers[0].nScreenX, 41 + 137 / 2);
  EXPECT_EQ(map.aMarkers[0].nScreenY, 43 + 138 / 2);
  EXPECT_EQ(map.aMarkers[0].nColour, 248);
  EXPECT_EQ(map.aMarkers[0].nKind, 2);
}

// Two nav points on one row: the second label moves to the row below (row height 138 / 17 + 1).
TEST(NrvNavMap, ASecondLabelOnATakenRowMovesBelow) {
  zv_fixtures::ResetFlightKernel(1);
  for (int o = 0; o < 2; ++o) {
    ObjectiveRecord* r = &aMissionObjectivesArray[o];
    SetObjectiveField(r, kObKind, 0, 0);
    SetObjectiveField(r, kObPosition, 0, (o == 0 ? -20000 : 20000) * 256);
    SetObjectiveField(r, kObPosition, 2, 5000 * 256);
    SetObjectiveName(r, o == 0 ? "West" : "East");
  }
  cMissionObjectiveCountValue = 2;
  static NrvMap map;
  SdlBuildNrvMap(&map, nullptr, 0);
  ASSERT_EQ(map.nCount, 2);
  EXPECT_EQ(map.aMarkers[0].nScreenY, map.aMarkers[1].nScreenY);
  const int32_t rowHeight = 124 / 17 + 1;
  EXPECT_EQ(map.aMarkers[1].nLabelY - map.aMarkers[0].nLabelY, rowHeight);
  EXPECT_EQ(map.aMarkers[0].nColour, 249);
}

TEST(NrvComputerShips, TheSilhouetteFollowsTheCockpitModel) {
  const int32_t silhouettes[] = {0, 1, 2, 3, 4, 5, -1, -1, -1, -1, 5, -1};
  for (int32_t type = 0; type < 12; ++type) EXPECT_EQ(NrvComputerSilhouette(type), silhouettes[type]) << type;
}

// The computer on the stage's window: each presented frame runs the next step of a script.
class Computer : public testing::Test {
 protected:
  Computer() : stage_(FlightMission()) {}
  void SetUp() override {
    ASSERT_TRUE(stage_.ok()) << stage_.error();
    script_ = this;
    pNrvFrameHook = [](SDL_Renderer*) {
      if (script_->next_ < script_->steps_.size()) script_->steps_[script_->next_++]();
    };
    nrvComputerPage = 0;
  }
  void TearDown() override {
    pNrvFrameHook = nullptr;
    script_ = nullptr;
  }
  int Run(std::vector<std::function<void()>> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    return SdlShowNrvComputer(stage_.window(), stage_.renderer(), nrvResourcePath);
  }
  static void Key(SDL_Keycode key) {
    for (bool pressed : {true, false}) {
      SDL_Event e{};
      e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.sym = key;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
      SDL_PushEvent(&e);
    }
  }
  void Button(int32_t x, int32_t y, bool pressed) const {
    SDL_Event e{};
    e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(stage_.window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = x * 3 + 1;
    e.button.y = y * 3 + 1;
    SDL_PushEvent(&e);
  }
  static Computer* script_;
  NrvFlightStage stage_;
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
};
Computer* Computer::script_ = nullptr;

TEST_F(Computer, EachPageShowsItsPanelAndTheLastPageIsKept) {
  const char* names[kNrvComputerPages] = {"nrv_computer_nav", "nrv_computer_comms", "nrv_computer_guns",
                                          "nrv_computer_weapons", "nrv_computer_eject"};
  std::vector<std::function<void()>> steps;
  for (int page = 0; page < kNrvComputerPages; ++page) {
    steps.push_back([this, page, &names] {
      const std::vector<uint32_t> p = stage_.Read();
      zv_fixtures::SaveNrvScreen(p, names[page]);
      // The page's tab marker at 262, its row.
      EXPECT_EQ(p[(page == 4 ? 160 : page == 0 ? 70 : page == 1 ? 92 : page == 2 ? 110 : 130) * 320 + 270],
                stage_.Colour(zv_fixtures::kNrvComputerColour + 8))
          << page;
      Key(page < kNrvComputerPages - 1 ? SDLK_DOWN : SDLK_ESCAPE);
    });
  }
  EXPECT_EQ(Run(steps), 0) << SDL_GetError();
  EXPECT_EQ(next_, steps.size());
  EXPECT_EQ(nrvComputerPage, 4);
  // Reopened on the ejection page: one page up is the release weapons' page.
  EXPECT_EQ(Run({[] { Key(SDLK_UP); }, [] { Key(SDLK_ESCAPE); }}), 0);
  EXPECT_EQ(nrvComputerPage, 3);
}

TEST_F(Computer, EjectingWorksUnlessTheEjectorIsDestroyed) {
  nrvComputerPage = 4;
  const struct {
    int8_t damage;
    int32_t outcome;
  } cases[] = {{0, kFlightEjected}, {1, kFlightEjected}, {4, kFlightRunning}};
  for (const auto& c : cases) {
    nArcadeState = kFlightRunning;
    acPlayerComponentDamageList[7] = c.damage;
    // A click on the control; with the ejector destroyed the computer stays open for Escape.
    const int result = Run({[this] {
                              Button(270, 185, true);
                              Button(270, 185, false);
                            },
                            [] { Key(SDLK_ESCAPE); }});
    EXPECT_EQ(result, 0) << int{c.damage};
    EXPECT_EQ(nArcadeState, c.outcome) << int{c.damage};
    EXPECT_EQ(next_, c.outcome == kFlightEjected ? 1u : 2u) << int{c.damage};
  }
}

// A click pressed on one row of the list and released on another does nothing: the carrier,
// the list's first row, takes the first command (the landing request), not the enemy of the
// second row (a taunt).
TEST_F(Computer, AClickAcrossTwoListRowsDoesNothing) {
  for (int16_t s = 1; s < kShipSlotCount; ++s) {
    if (aeObjectClass[s] != kClassFree && aeObjectTypeList[s] == 9) acShipTargetTable[kPlayerSlot] = static_cast<uint8_t>(s);
  }
  int32_t values[kNrvCommEntries];
  const char* texts[kNrvCommEntries];
  ASSERT_EQ(NrvBuildComputerComms(-1, values, texts), 2);
  EXPECT_STREQ(texts[0], "Ardent Gale");
  EXPECT_STREQ(texts[1], "ENEMY TARGET");
  nrvComputerPage = 1;
  const int result = Run({[this] {
    Button(100, 95, true);
    Button(100, 107, false);
    Key(SDLK_RETURN);
    Key(SDLK_RETURN);
  }});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(stNrvCockpit.nPlayerVoice, 482 + 12);
}

}  // namespace
