// Objectives and destinations, their sighting and reaching, the navigation display, the
// autopilot's permission and the radio message queue, with objectives set up by hand on
// cockpit 0 (right VDU 236, 133 - 309, 198).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fixtures/cockpit_flight.h"
#include "fixtures/flight_world.h"
#include "fixtures/mission_builder.h"
#include "game/ai/autopilot.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/objectives.h"
#include "game/cockpit/readouts.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/hazards.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/space_flight.h"

namespace {

// Builds small objective lists in the global mission tables and calls the cockpit's objective
// functions on them directly, mostly without a running flight. Add fills a record and extends the
// flight path, set_new_objective makes an entry the destination, and the update and check calls
// then set the sighted and visited flags, post messages to the right VDU's slot or move the
// destination on. The player stays at the origin unless a test moves it, so an object's z is also
// its distance. Positions are stored as whole units times 256.
constexpr int16_t kShip = 3;       // the object slot of mission ship 5
// Differs from the slot number, so code that mixed up object slots and mission ships would not
// pass by chance.
constexpr int32_t kMissionShip = 5;

class Objectives : public testing::Test {
 protected:
  void SetUp() override {
    flight_.LoadCockpit(0, 1);
    // An empty flight path to start from; Add moves the end mark along as it appends.
    abFlightPathList[0] = kEndOfList;
  }
  // Appends an objective of kind at z (whole units) to the list and the flight path.
  static void Add(int32_t kind, int32_t target, const char* name, const char* note, int32_t z) {
    // The count is the index of the new record. A test that sets the count back to 0 therefore
    // makes the next Add write over record 0.
    const int i = cMissionObjectiveCountValue;
    ObjectiveRecord* record = &aMissionObjectivesArray[i];
    SetObjectiveField(record, kObKind, 0, kind);
    SetObjectiveField(record, kObTarget, 0, target);
    // Clears sighted and visited, so a reused record does not inherit the result of an earlier
    // case.
    SetObjectiveField(record, kObFlags, 0, 0);
    SetObjectiveName(record, name);
    SetObjectiveNote(record, note);
    // Only component 2, the z, is written; the other two keep what they held.
    SetObjectiveField(record, kObPosition, 2, z * 256);
    abFlightPathList[i] = static_cast<uint8_t>(i);
    abFlightPathList[i + 1] = kEndOfList;
    cMissionObjectiveCountValue = static_cast<uint8_t>(i + 1);
    // Kind -1 marks the end of the records, as kEndOfList does for the path. After two calls the
    // path reads 0, 1, end, the count is 2 and record 2 has kind -1.
    SetObjectiveField(&aMissionObjectivesArray[i + 1], kObKind, 0, -1);
  }
  // Nav point n of kind 1, so that it can be reached.
  static void ActiveNavPoint(int n) { SetNavPointField(&aMissionNavPoints[n], kNpKind, 0, 1); }
  // Mission ship kMissionShip in space in slot kShip at z, on screen.
  static void ShipInSpace(int32_t z, int32_t side = kSidePlayer) {
    zv_fixtures::PlaceObject(kShip, 1, side, 0, 0, z);
    // This ties the slot to the mission ship; without it an objective that targets the ship would
    // not find it in space.
    nShipMissionIndices[kShip] = kMissionShip;
    asObjectScreenXList[kShip] = 10;
  }
  static const char* RightSlot() {
    // An empty slot becomes "", because EXPECT_STREQ treats a null pointer and an empty string as
    // different.
    const char* text = aCockpitHudMessageSlotsTable[1].pText;
    return text != nullptr ? text : "";
  }

  zv_fixtures::CockpitFlight flight_{zv_fixtures::PatrolMission()};
};

TEST_F(Objectives, AnObjectiveMarkedUnknownIsNamedOnceSighted) {
  // The question mark that starts the note is what makes the name read UNKNOWN until the objective
  // is sighted.
  Add(0, 0, "Nav 1", "?Somewhere ahead", 16000);
  set_new_objective(0);
  EXPECT_STREQ(objective_name(0), "UNKNOWN");
  EXPECT_STREQ(objective_name(1), "NONE") << "past the last";
  update_objective_location(0);
  EXPECT_EQ(sighted(0), 0) << "16000 away";
  // One unit closer makes the distance 15999, which is enough: the sighting range is strictly
  // below 16000.
  aShipPositionsArray[kPlayerSlot] = zv_fixtures::Units(0, 0, 1);
  update_objective_location(0);
  EXPECT_EQ(sighted(0), 1);
  EXPECT_STREQ(objective_name(0), "Nav 1");
}

TEST_F(Objectives, AShipObjectiveOffScreenIsNotSighted) {
  Add(2, kMissionShip, "Ulvarn", "", 0);
  ShipInSpace(5000);
  // At 5000 the ship is well within sighting range, so the screen position alone decides between
  // the two updates.
  asObjectScreenXList[kShip] = kOffScreen;
  update_objective_location(0);
  EXPECT_EQ(sighted(0), 0);
  asObjectScreenXList[kShip] = 40;
  update_objective_location(0);
  EXPECT_EQ(sighted(0), 1);
}

// Kinds 3 and 4 are reached below 6000, the others below 1500; a ship objective only while its
// ship is in space, a nav point only while its kind is above 0.
TEST_F(Objectives, ReachingNeedsTheKindsRange) {
  // Each limit is tested on both sides: 5999 reaches and 6000 does not, 1499 reaches and 1500 does
  // not. The rows at distance 10 are near enough but have no active target.
  const struct {
    int32_t kind;
    int32_t z;
    bool active;
    int visited;
  } cases[] = {{3, 5999, true, 1}, {3, 6000, true, 0}, {0, 1499, true, 1},
               {0, 1500, true, 0}, {0, 10, false, 0},  {2, 1499, true, 1},
               {2, 1500, true, 0}, {2, 10, false, 0}};
  for (const auto& c : cases) {
    // Every case reuses record 0.
    cMissionObjectiveCountValue = 0;
    const bool ship = c.kind != 0;
    Add(c.kind, ship ? kMissionShip : 1, "Target", "", c.z);
    SetNavPointField(&aMissionNavPoints[1], kNpKind, 0, c.active ? 1 : 0);
    zv_fixtures::PlaceObject(kShip, 1, kSidePlayer, 0, 0, c.z);
    // For a ship kind, an inactive case leaves an object in the slot but cuts its link to the
    // mission ship. Nav point cases cut it as well and depend on the nav point's kind set above.
    nShipMissionIndices[kShip] = ship && c.active ? kMissionShip : -1;
    update_objective_location(0);
    EXPECT_EQ(visited(0), c.visited) << "kind " << c.kind << " at " << c.z
                                     << (c.active ? "" : ", not there");
  }
}

TEST_F(Objectives, TheDestinationReachedIsReportedAndTheNextChosen) {
  Add(0, 1, "Nav 1", "", 1000);
  Add(0, 2, "Nav 2", "", 9000);
  ActiveNavPoint(1);
  // Must come before the update: the message and the step to the next entry happen only for the
  // current destination.
  set_new_objective(0);
  update_objective_location(0);
  EXPECT_EQ(visited(0), 1);
  EXPECT_STREQ(RightSlot(), "Objective Reached");
  EXPECT_EQ(cCurrentObjective, 1);
  // Entry 0 is no longer the destination, so this call must leave the earlier message standing.
  flag_reached(0, 1);
  EXPECT_STREQ(RightSlot(), "Objective Reached") << "not the destination any more";
}

// Escorting, with the escortee (mission ship 5, an Ulvarn) elsewhere in space.
TEST_F(Objectives, WhileEscortingTheDestinationWaitsForTheEscortee) {
  Add(0, 1, "Nav 1", "", 0);
  // A second entry gives the destination somewhere to go, so staying on 0 shows that it really
  // waits.
  Add(0, 2, "Nav 2", "", 9000);
  set_new_objective(0);
  ShipInSpace(20000);
  aeShipMissionType[kPlayerSlot] = kMissionTypeEscort;
  // Names the escortee by mission ship number, which is matched to the object in space through the
  // link ShipInSpace made.
  anShipMissionShips[kPlayerSlot] = kMissionShip;
  // Called directly, so no range check comes first; the escortee, 20000 away, is what holds the
  // objective back.
  flag_reached(0, 0);
  EXPECT_STREQ(RightSlot(), "Wait for Ulvarn");
  EXPECT_EQ(visited(0), 0);
  EXPECT_EQ(cCurrentObjective, 0);
}

TEST_F(Objectives, WithEveryEntryHiddenTheSearchGivesUpAfterThreeWraps) {
  // A leading dot hides an entry. From index 1 the search runs 2, 0, 1, 2, 0, 1, 2, 0; the third
  // return to 0 is the third wrap, so it stops there and returns 0.
  for (const char* name : {".A", ".B", ".C"}) Add(0, 0, name, "", 0);
  cCurrentNavPtIdx = 1;
  EXPECT_EQ(cycle_next_objective(), 0);
  EXPECT_EQ(cCurrentNavPtIdx, 0);
  EXPECT_EQ(cCurrentObjective, 0);
}

TEST_F(Objectives, AfterTheLastNavPointTheEntryAfterTheFirstIsNext) {
  Add(0, 0, "Home", "", 0);
  Add(0, 1, "Nav 1", "", 100);
  Add(0, 2, "Nav 2", "", 200);
  // With all three visited, no unvisited entry can attract the choice. Going on from 2 then leads
  // to 1, not to Home at 0.
  for (int i = 0; i < 3; ++i) flag_objective(i, kObjectiveVisited);
  set_new_objective(2);
  set_next_destination();
  EXPECT_EQ(cCurrentNavPtIdx, 1);
  EXPECT_EQ(cCurrentObjective, 1);
  // A hidden entry is stepped over.
  SetObjectiveName(&aMissionObjectivesArray[1], ".Hidden");
  set_next_destination();
  EXPECT_EQ(cCurrentObjective, 2);
}

TEST_F(Objectives, ALostDestinationGivesWayToTheNextVisibleOne) {
  Add(2, kMissionShip, "Ulvarn", "", 0);
  Add(0, 1, "Nav 1", "", 5000);
  set_new_objective(0);
  // The ship is lost only after it has become the destination; check_objectives reads the status
  // through the objective's target number and moves on to Nav 1.
  SetMissionShipField(&aMissionShips[kMissionShip], kMsStatus, 0, kMissionShipDestroyed);
  check_objectives();
  EXPECT_EQ(cCurrentObjective, 1);
}

// The display's lines: the title, the destination (rows 145 and 151), "RANGE" at 163, and the
// range readout at the start of row 169.
TEST_F(Objectives, TheNavigationDisplayShowsTheDestinationAndItsRange) {
  Add(0, 1, "Nav 1", "", 0);
  set_new_objective(0);
  show_navigation_disp();
  EXPECT_EQ(aCockpitReadouts[kObjectiveRangeReadout].x, 236);
  EXPECT_EQ(aCockpitReadouts[kObjectiveRangeReadout].y, 169);
  // Characters are 4 pixels wide, so the end is the start plus 4 per character: 11 of them end at
  // 280. This text stands until check_objectives has worked out a range.
  EXPECT_EQ(aCockpitReadouts[kObjectiveRangeReadout].nEndX, 236 + 11 * 4) << "CALCULATING";
  cMissionObjectiveCountValue = 0;
  Add(0, 1, "Nav 1", "", 4321);
  set_new_objective(0);
  check_objectives();
  EXPECT_EQ(nDisplayedObjectiveRange, 4321);
  // The shorter text pulls the end back to 264.
  EXPECT_EQ(aCockpitReadouts[kObjectiveRangeReadout].nEndX, 236 + 7 * 4) << "4321 km";
}

TEST_F(Objectives, TheAutopilotNamesTheFirstReasonItRefuses) {
  Add(0, 1, "Nav 1", "", 5000);
  set_new_objective(0);
  HazardField field{};
  // The reasons are removed one at a time. In the first row all three hold and the near
  // destination wins; then the enemy at 10000 is named before the hazard; with the enemy at 40000
  // only the hazard is left; the last row has none.
  const struct {
    int32_t destinationZ;
    int32_t enemyZ;
    bool hazard;
    int valid;
    const char* reason;
  } cases[] = {{5000, 3000, true, 0, "Already Near"},
               {30000, 10000, true, 0, "Enemy Near"},
               {30000, 40000, true, 0, "Hazard Near"},
               {30000, 40000, false, 1, ""}};
  for (const auto& c : cases) {
    // Without this, the last case would still read the reason posted by the case before it.
    ClearHudGunReadouts();
    SetObjectiveField(&aMissionObjectivesArray[0], kObPosition, 2, c.destinationZ * 256);
    ShipInSpace(c.enemyZ, kSideEnemy);
    pActiveHazardField = c.hazard ? &field : nullptr;
    EXPECT_EQ(auto_pilot_valid(1), c.valid) << c.reason;
    EXPECT_STREQ(RightSlot(), c.reason);
  }
  // The global pointer must not outlive the local field it points to.
  pActiveHazardField = nullptr;
  EXPECT_EQ(auto_pilot_valid(0), 1);
}

TEST_F(Objectives, RadioSilenceClearsTheWingmansMessage) {
  ShipInSpace(1000);
  // A rating other than kNoSlotByte makes this an identified pilot; the last part of the test
  // takes that away again.
  acShipRating[kShip] = 2;
  nYourWingman = kShip;
  // An older message is waiting, so the check below shows that radio silence wipes it as well as
  // refusing the new one.
  acWingmanMessageStatesArray[kShip] = 4;
  bRadioSilence = 1;
  send_message(kShip, 5);
  EXPECT_EQ(acWingmanMessageStatesArray[kShip], kNoSlotByte);
  bRadioSilence = 0;
  send_message(kShip, 5);
  EXPECT_EQ(acWingmanMessageStatesArray[kShip], 5);
  acShipRating[kShip] = kNoSlotByte;
  nYourWingman = kNoSlot;
  // With neither a rating nor the wingman's place the sender is ignored, and the 5 from the
  // previous call stays.
  send_message(kShip, 6);
  EXPECT_EQ(acWingmanMessageStatesArray[kShip], 5) << "an anonymous pilot of the player's side";
}

// The cockpit update follows objective (frame mod count); the frame counter is taken unsigned
// once it has turned negative: 65533 mod 3 is 1.
TEST_F(Objectives, ANegativeFrameCounterStillPicksAnObjectiveInTheList) {
  Add(0, 0, "A", "", 90000);
  Add(0, 1, "B", "", 100);
  Add(0, 2, "C", "", 90000);
  // Taken as signed, -3 mod 3 would be 0 and pick A. As unsigned 16 bits it is 65533, which leaves
  // 1 and picks B, the one entry near enough to be sighted.
  nCurrentSpaceFrameValue = -3;
  update_cockpit();
  EXPECT_EQ(sighted(1), 1);
  EXPECT_EQ(sighted(0) + sighted(2), 0);
}

}  // namespace
