// Tests of mission set-up from synthetic records: the player and the flight group in
// formation, the wingman, dead pilots, the objective list, action spheres, waves and the pilots'
// speech.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "fixtures/flight_world.h"
#include "fixtures/installation.h"
#include "fixtures/mission_builder.h"
#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/temp_dir.h"
#include "game/ai/ai_predicates.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/mission_data.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/pilot_speech.h"
#include "game/flight/space_flight.h"
#include "game/render/modal_panel.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/install_table.h"

namespace {

using zv_fixtures::MissionSpec;
using zv_fixtures::Units;

// World positions are fixed-point numbers with 256 steps to the unit; the tests write whole units
// and scale them with this.
constexpr int32_t kUnit = 256;

// Fixture for the set-up functions, which work on global mission records, ship slots and campaign
// state. The usual order is to adjust a PatrolMission, Load it, call prepare_mission for the
// player and the flight group, and then set_up_action_sphere for the ships around a nav point.
// SetUp resets all of it and gives the campaign ship type 1.
class MissionSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel();
    *CampaignShipType() = 1;
  }

  // Converts the mission as series 1, mission 0, which is record 4 of the file. A test may call it
  // again to replace the records halfway through. The assertion ends only this helper, so after a
  // refusal the calling test would carry on, already marked as failed.
  static void Load(const MissionSpec& mission) {
    const auto sections = zv_fixtures::BuildMissionSections({{4, mission}}, {"", "Tyvo"});
    MissionDataSection raw[kMissionDataSections];
    for (int s = 0; s < kMissionDataSections; ++s) {
      raw[s] = MissionDataSection{sections[s].content.data(),
                                  static_cast<uint32_t>(sections[s].content.size())};
    }
    ASSERT_EQ(ConvertMissionData(raw, 1, 0), 0) << szMissionDataError;
  }

  static int32_t Kind(int n) { return GetNavPointField(&aMissionNavPoints[n], kNpKind); }
  static int32_t Status(int m) { return GetMissionShipField(&aMissionShips[m], kMsStatus); }
};

// Takes whole units and compares exactly, so it suits ships placed from their own offsets. Places
// derived from a turned leader are rounded and need a tolerance instead.
void ExpectAt(int16_t slot, int32_t x, int32_t y, int32_t z) {
  EXPECT_EQ(aShipPositionsArray[slot].x, x * kUnit) << "slot " << slot;
  EXPECT_EQ(aShipPositionsArray[slot].y, y * kUnit) << "slot " << slot;
  EXPECT_EQ(aShipPositionsArray[slot].z, z * kUnit) << "slot " << slot;
}

TEST_F(MissionSetup, ThePlayerAndTheFlightGroupStartInFormation) {
  MissionSpec mission = zv_fixtures::PatrolMission();
  mission.ships[0].yaw = 90;  // the player turned: the wing's places turn with it
  Load(mission);
  prepare_mission();

  EXPECT_EQ(aeObjectClass[kPlayerSlot], kClassFighter);
  EXPECT_EQ(aeObjectTypeList[kPlayerSlot], 1) << "the campaign's ship type";
  ExpectAt(kPlayerSlot, 0, 0, -2000);
  EXPECT_EQ(anShipSpeed[kPlayerSlot], 20 * kUnit);
  EXPECT_EQ(acShipSpawnNavPt[kPlayerSlot], 255);
  EXPECT_NE(aShipFwdVec[kPlayerSlot].x, 0) << "the player's yaw of 90 degrees";

  // Ship 2 flies place 1 of formation 0, 750 to the left of the player's place, along the
  // player's own right vector; ship 3 place 2, 750 to its right.
  EXPECT_EQ(nShipMissionIndices[1], 2);
  EXPECT_EQ(nShipMissionIndices[2], 3);
  EXPECT_EQ(aShipFormationDeltaList[1][0], -750);
  EXPECT_EQ(aShipFormationDeltaList[2][0], 750);
  for (int16_t slot : {1, 2}) {
    // The formation delta is in whole units and the right vector in steps of 1/256, so their
    // product is already a fixed-point position. The margin of three units absorbs rounding in the
    // rotated frame.
    const int32_t side = aShipFormationDeltaList[slot][0];
    const FixedVector& right = aShipRightVector[kPlayerSlot];
    EXPECT_NEAR(aShipPositionsArray[slot].x, right.x * side, 3 * kUnit) << slot;
    EXPECT_NEAR(aShipPositionsArray[slot].z, -2000 * kUnit + right.z * side, 3 * kUnit) << slot;
  }
  EXPECT_EQ(aShipFwdVec[1].x, aShipFwdVec[kPlayerSlot].x) << "the leader's frame is copied";
  EXPECT_EQ(anShipSpeed[1], 20 * kUnit) << "the leader's speed, not its own 30";
  // The record names its leader as a mission ship, while this array holds the leader's slot in
  // space.
  EXPECT_EQ(asShipWingLeaderArray[1], kPlayerSlot);

  // nYourWingman is a slot number. Ship 2 in slot 1 is flown by pilot 5, which makes it the
  // wingman; pilot 2 in slot 2 does not qualify.
  EXPECT_EQ(nYourWingman, 1) << "the first flight-group pilot of 5-13";
  EXPECT_EQ(acShipRating[1], 0) << "pilot 5 is roster entry 0";
  EXPECT_EQ(acShipRating[2], 255) << "pilot 2 is anonymous";
  EXPECT_EQ(acTurnIntervalArray[1], 3);
  EXPECT_EQ(acTurnIntervalArray[2], 4);
  // In contrast to the wingman, the carrier is remembered by its mission ship index, which is
  // known before the carrier has a slot.
  EXPECT_EQ(nCarrierMissionShipIndexValue, 1);
  EXPECT_EQ(aeObjectClass[3], kClassFree) << "the carrier waits for its sphere";
  EXPECT_EQ(bInitialFormationSetup, 0);
}

// The formation place counts only for ships that start together with the player. Ship 5 follows
// the player too, but arrives with nav point 1, so it appears at its own offset from the nav
// point.
TEST_F(MissionSetup, ShipsThatFollowThePlayerLaterKeepTheirOwnPlace) {
  MissionSpec mission = zv_fixtures::PatrolMission();
  mission.ships[5].side = 0;
  mission.ships[5].leader = 0;
  mission.ships[5].formation = 0;
  mission.ships[5].place = 3;
  Load(mission);
  prepare_mission();
  set_up_action_sphere(1);
  const int16_t slot = find_ship_index(5);
  ASSERT_NE(slot, kNoSlot);
  // Nav point 1 lies at z 30000 and ship 5 has the offset 1500, 0, 2000. Put into formation
  // instead, it would have appeared near the player, who started at z -2000.
  ExpectAt(slot, 1500, 0, 30000 + 2000);
  EXPECT_EQ(aShipFormationDeltaList[slot][2], -750) << "the delta is still kept";
}

TEST_F(MissionSetup, DeadPilotsStayHomeOrFlyAsAnonymousPilots) {
  MissionSpec mission = zv_fixtures::PatrolMission();
  // Wingman entries count from pilot 5, so pilot 10 is entry 5; aces count from pilot 14, so pilot
  // 15 is ace 1.
  mission.ships[4].pilot = 10;  // wingman entry 5, in the enemy's sphere for the test
  mission.ships[5].pilot = 15;  // enemy ace 1
  Load(mission);
  *CampaignWingmanDeath(0) = 6;  // pilot 5 died in series 1, mission 2
  *CampaignWingmanDeath(5) = 5;
  kill_ace(1);
  prepare_mission();
  // The deaths must be recorded before prepare_mission, since that is when the group's pilots are
  // looked at. Ship 2 gets no slot and leaves no gap: ship 3 moves up to slot 1.
  EXPECT_EQ(find_ship_index(2), kNoSlot) << "the dead wingman is left out";
  EXPECT_EQ(nShipMissionIndices[1], 3) << "the next ship of the group takes the slot";
  EXPECT_EQ(nYourWingman, kNoSlot) << "pilot 2 is nobody's wingman";

  set_up_action_sphere(1);
  const int16_t ship4 = find_ship_index(4);
  const int16_t ship5 = find_ship_index(5);
  ASSERT_NE(ship4, kNoSlot);
  ASSERT_NE(ship5, kNoSlot);
  EXPECT_EQ(aiPilotLevel[ship4], 3) << "pilot 9 and above fly as a generic pilot";
  // The replacement is written back to the mission record, so later readers of that record see
  // pilot 3 as well and not the dead pilot.
  EXPECT_EQ(GetMissionShipField(&aMissionShips[4], kMsPilot), 3) << "the record is rewritten";
  EXPECT_EQ(aiPilotLevel[ship5], 3) << "a killed ace too";

  // Walks through the ranges of pilot numbers: below 5 always alive, 5 dead by the campaign's
  // entry, 14 a living ace, 15 a killed one, 18 beyond the known pilots and therefore never alive.
  EXPECT_EQ(is_alive(4), 1);
  EXPECT_EQ(is_alive(5), 0);
  EXPECT_EQ(is_alive(12), 1);
  EXPECT_EQ(is_alive(13), 1);
  EXPECT_EQ(is_alive(14), 1);
  EXPECT_EQ(is_alive(15), 0);
  EXPECT_EQ(is_alive(18), 0);
  // Pilot 13 has no death entry to consult; the answer depends on the state of the flight, 1
  // before this line and 0 after it.
  nArcadeState = kFlightKilled;
  EXPECT_EQ(is_alive(13), 0);
}

TEST_F(MissionSetup, TheObjectiveListAndFlightPath) {
  MissionSpec mission = zv_fixtures::PatrolMission();
  mission.ships[4].offset[0] = -1550;
  // Puts an entry of kind 7 between the ship objective and the last one, which moves to index 3.
  // The path must then read 0, 1, 3 and the end mark, while the list itself keeps all four
  // entries.
  mission.objectives.insert(mission.objectives.begin() + 2, {7, 3, "A note only"});
  Load(mission);
  Build_objective_list();
  ASSERT_EQ(cMissionObjectiveCountValue, 4);
  EXPECT_EQ(abFlightPathList[0], 0);
  EXPECT_EQ(abFlightPathList[1], 1);
  EXPECT_EQ(abFlightPathList[2], 3) << "kind 7 is not on the path";
  EXPECT_EQ(abFlightPathList[3], 255);
  EXPECT_EQ(GetObjectiveField(&aMissionObjectivesArray[4], kObKind), -1);

  const ObjectiveRecord* nav = &aMissionObjectivesArray[0];
  EXPECT_STREQ(GetObjectiveName(nav), "Nav 1");
  EXPECT_STREQ(GetObjectiveNote(nav), "Patrol nav 1");
  EXPECT_EQ(GetObjectiveField(nav, kObPosition, 2), 30000 * kUnit);
  // Map coordinates are world units divided by 100: 30000 becomes 300.
  EXPECT_EQ(GetObjectiveField(nav, kObNavMapY), 300);
  EXPECT_EQ(GetObjectiveField(nav, kObFlags), 0);

  const ObjectiveRecord* ship = &aMissionObjectivesArray[1];
  EXPECT_STREQ(GetObjectiveName(ship), GetObjectTypeName(2));
  EXPECT_EQ(GetObjectiveField(ship, kObTarget), 4);
  EXPECT_EQ(GetObjectiveField(ship, kObPosition, 0), -1550 * kUnit);
  // -1550 / 100 is -15.5, and C++ integer division would cut it to -15, so this asks for rounding
  // towards minus infinity. The map Y of 20 below also shows that the ship's own offset is used
  // without adding nav point 1's 30000.
  EXPECT_EQ(GetObjectiveField(ship, kObNavMapX), -16) << "-15.5 is rounded down";
  EXPECT_EQ(GetObjectiveField(ship, kObNavMapY), 20);

  const ObjectiveRecord* other = &aMissionObjectivesArray[2];
  // Kind 7 brings no name or place of its own, so those of the ship objective before it are
  // carried over. Comparing pointers shows it is the very same string.
  EXPECT_EQ(GetObjectiveName(other), GetObjectiveName(ship)) << "the entry before's name";
  EXPECT_EQ(GetObjectiveField(other, kObPosition, 0), -1550 * kUnit);
  EXPECT_EQ(cCurrentObjective, 0);
}

TEST_F(MissionSetup, ObjectiveListsAreBoundedAndMayBeEmpty) {
  MissionSpec mission = zv_fixtures::PatrolMission();
  mission.objectives.clear();
  Load(mission);
  // A stale selection from an earlier mission; building the list has to bring it back to 0 even
  // when there is nothing to select.
  cCurrentObjective = 5;
  Build_objective_list();
  EXPECT_EQ(cMissionObjectiveCountValue, 0);
  EXPECT_EQ(GetObjectiveField(&aMissionObjectivesArray[0], kObKind), -1);
  EXPECT_EQ(abFlightPathList[0], 255);
  EXPECT_EQ(cCurrentObjective, 0) << "none is selected";

  // Sixteen sources before the end mark leave no place for it: the list keeps fifteen.
  mission.objectives.assign(16, {0, 1, "Again"});
  Load(mission);
  Build_objective_list();
  // The last index, 15, is kept for the end mark in both the list and the path, so the sixteenth
  // objective is dropped and readers still find where to stop.
  EXPECT_EQ(cMissionObjectiveCountValue, 15);
  EXPECT_EQ(GetObjectiveField(&aMissionObjectivesArray[15], kObKind), -1);
  EXPECT_EQ(abFlightPathList[15], 255);
}

TEST_F(MissionSetup, WavesComeOnceEachAndEndAtTheRecords) {
  Load(zv_fixtures::PatrolMission());
  prepare_mission();
  set_up_action_sphere(1);
  // The wave number names the next wave to bring in. Its record is the nav point plus the wave
  // minus 1, so wave 2 of nav point 1 is record 2 and wave 3 is record 3.
  EXPECT_EQ(nCurrentWave, 2);
  EXPECT_NE(find_ship_index(4), kNoSlot);
  EXPECT_EQ(find_ship_index(6), kNoSlot);

  set_up_next_wave();
  EXPECT_NE(find_ship_index(6), kNoSlot) << "wave 2";
  // Overwriting the kind with 255 is what makes a wave come once only: the record no longer
  // matches any wave number when the sphere is entered again.
  EXPECT_EQ(Kind(2), 255) << "marked as brought in";
  EXPECT_EQ(acShipSpawnNavPt[find_ship_index(6)], 1) << "wave ships belong to the nav point";
  ExpectAt(find_ship_index(6), 0, 0, 30000 + 6000);
  set_up_next_wave();
  EXPECT_NE(find_ship_index(7), kNoSlot) << "wave 3";
  EXPECT_EQ(nCurrentWave, 4);
  set_up_next_wave();
  EXPECT_EQ(nCurrentWave, -1) << "record 4 is not a wave";
  // Calling on with no wave left must be harmless and leave the -1 in place.
  set_up_next_wave();
  EXPECT_EQ(nCurrentWave, -1);

  set_up_action_sphere(1);
  EXPECT_EQ(nCurrentWave, -1) << "the used waves do not come again";
}

// Mended: the wave count is bounded by the 20 nav-point records, and the wave test of nav
// point 19 no longer reads a byte of mission ship 0.
TEST_F(MissionSetup, WaveTestsStayInsideTheNavPointRecords) {
  MissionSpec mission = zv_fixtures::PatrolMission();
  // Offsets are scaled by 256 in memory, so 0x00020000 becomes 0x02000000. Stored low byte first
  // at bytes 23 to 26, it puts the 2 in byte 26. The assertion after Load confirms this before the
  // test relies on it.
  mission.ships[0].offset[2] = 0x00020000;  // mission ship 0's memory byte 26 is 2
  Load(mission);
  ASSERT_EQ(aMissionShips[0].abBytes[26], 2);
  // A wave 2 of nav point 19 would be record 19 + 2 - 1 = 20, one past the last, so no wave may be
  // announced.
  set_up_action_sphere(19);
  EXPECT_EQ(nCurrentNavigationPoint, 19);
  EXPECT_EQ(nCurrentWave, -1);

  SetNavPointField(&aMissionNavPoints[19], kNpKind, 0, 3);
  nCurrentNavigationPoint = 18;
  nCurrentWave = 3;  // record 18 + 3 - 1 = 20 lies past the records
  set_up_next_wave();
  EXPECT_EQ(nCurrentWave, -1);
  // One nav point lower, the same wave is record 17 + 3 - 1 = 19, which exists and was given kind
  // 3 above. It is used and marked, so the bound must not be one too strict.
  nCurrentNavigationPoint = 17;
  nCurrentWave = 3;
  set_up_next_wave();
  EXPECT_EQ(Kind(19), 255) << "record 19 is the last one a wave may use";
}

TEST_F(MissionSetup, AChangeOfSphereReplacesItsShipsAndFiresItsTriggers) {
  MissionSpec mission = zv_fixtures::PatrolMission();
  mission.navPoints[3].position[2] = 31000;
  // Entering nav point 1 fires this trigger, which turns record 3 from a wave into a nav point. At
  // z 31000 it overlaps nav point 1, which the last part of the test needs.
  mission.navPoints[1].triggerKinds[0] = 1;
  mission.navPoints[1].triggerNavPoints[0] = 3;
  mission.ships[1].missionType = 5;  // the carrier flees
  Load(mission);
  prepare_mission();
  set_up_action_sphere(0);
  const int16_t carrier = find_ship_index(1);
  ASSERT_NE(carrier, kNoSlot);
  EXPECT_EQ(acShipSpawnNavPt[carrier], 0);
  // Places the carrier out of sight by hand, so that the change of sphere is free to remove it.
  asObjectScreenXList[carrier] = kOffScreen;

  // At z 29000 the player is 1000 units from nav point 1, well inside its radius of 8000. Frame 31
  // must still change nothing; 32 is the first multiple of 32 to be tried.
  aShipPositionsArray[kPlayerSlot] = Units(0, 0, 29000);
  nCurrentSpaceFrameValue = 31;
  house_keep();
  EXPECT_EQ(nCurrentNavigationPoint, 0) << "the nav-point test runs on every 32nd frame";
  nCurrentSpaceFrameValue = 32;
  house_keep();
  EXPECT_EQ(nCurrentNavigationPoint, 1);
  EXPECT_EQ(find_ship_index(1), kNoSlot) << "the carrier off screen is removed";
  // Removal alone does not explain this status: mission type 5, set above, makes the departing
  // carrier count as having fled.
  EXPECT_EQ(Status(1), kMissionShipDestroyed) << "a fleeing ship counts as fled";
  EXPECT_EQ(find_ship_index(2), 1) << "the flight group stays";
  EXPECT_NE(find_ship_index(4), kNoSlot);
  EXPECT_EQ(Kind(3), 1) << "the trigger made the wave record a nav point";
  // The change of sphere puts the sighting value at the int16 maximum.
  EXPECT_EQ(nEnemySighting, 32767);

  // In range of nav points 1 and 3, the test stops at 1, the current one.
  aShipPositionsArray[kPlayerSlot] = Units(0, 0, 30500);
  // z 30500 is 500 units from both nav points, so distance cannot settle the choice. Without the
  // stop at the current one, the sphere might be set up anew although the player has not left it.
  nCurrentSpaceFrameValue = 64;
  house_keep();
  EXPECT_EQ(nCurrentNavigationPoint, 1);
}

// init_ship returns kNoSlot for every reason not to create a ship: one already flying, one whose
// status says it has gone, and indices on either side of the valid 0 to 47.
TEST_F(MissionSetup, ShipsAreNeverCreatedTwice) {
  Load(zv_fixtures::PatrolMission());
  prepare_mission();
  EXPECT_EQ(init_ship(2, 0), kNoSlot) << "already in space";
  SetMissionShipField(&aMissionShips[4], kMsStatus, 0, kMissionShipGone);
  EXPECT_EQ(init_ship(4, 1), kNoSlot) << "gone from its sphere";
  EXPECT_EQ(init_ship(-1, 1), kNoSlot);
  EXPECT_EQ(init_ship(48, 1), kNoSlot);
}

// Mended: pilots and mission types outside the known ones no longer refuse the mission. A pilot
// above 17 can never fly: in the flight group it stays home, in a sphere it flies as generic
// pilot 3. An unknown mission type is kept for the AI, which resets such a ship's objective.
TEST_F(MissionSetup, UnknownPilotsAndMissionTypesAreSetUpNotRefused) {
  MissionSpec mission = zv_fixtures::PatrolMission();
  mission.ships[3].pilot = 18;
  mission.ships[4].pilot = 300;
  mission.ships[4].missionType = 11;
  mission.ships[5].pilot = -1;
  mission.ships[5].missionType = -2;
  // Load asserts that the conversion succeeds, so this line is itself the check that such pilots
  // and mission types do not refuse the mission.
  Load(mission);
  prepare_mission();
  // The group closes up as it does for a dead pilot, while ship 2 before it keeps slot 1.
  EXPECT_EQ(find_ship_index(3), kNoSlot) << "pilot 18 stays home";
  EXPECT_EQ(find_ship_index(2), 1);

  set_up_action_sphere(1);
  const int16_t ship4 = find_ship_index(4);
  const int16_t ship5 = find_ship_index(5);
  ASSERT_NE(ship4, kNoSlot);
  ASSERT_NE(ship5, kNoSlot);
  EXPECT_EQ(aiPilotLevel[ship4], 3);
  EXPECT_EQ(GetMissionShipField(&aMissionShips[4], kMsPilot), 3) << "the record is rewritten";
  EXPECT_EQ(acTurnIntervalArray[ship4], 4) << "pilot 3's interval";
  EXPECT_EQ(acShipRating[ship4], 255);
  EXPECT_EQ(aeShipMissionType[ship4], 11);
  EXPECT_EQ(aeShipMissionType[ship5], -2);
  // Unlike pilot 300, pilot -1 is kept as it is, since only numbers from 5 up are looked up as
  // living or dead. With no fixed interval to expect, the test asks only that it lies between 1
  // and 5.
  EXPECT_EQ(aiPilotLevel[ship5], -1) << "pilots below 5 always fly";
  EXPECT_EQ(acShipRating[ship5], 255) << "anonymous";
  EXPECT_GE(acTurnIntervalArray[ship5], 1);
  EXPECT_LE(acTurnIntervalArray[ship5], 5);
}

// Ships of the same decision interval take turns on different frames; the search starts
// again at slot 2 after each clash.
TEST_F(MissionSetup, DecisionTurnsAreStaggered) {
  MissionSpec mission = zv_fixtures::PatrolMission();
  // All three ships get pilot 2, whose interval is 4, so without staggering they would decide on
  // the same frames. prepare_mission is left out, so they take slots 1 to 3 with no flight group
  // ahead of them.
  for (int m : {4, 5, 6}) mission.ships[m].pilot = 2;
  mission.navPoints[1].ships = {4, 5, 6};
  Load(mission);
  set_up_action_sphere(1);
  // Each new ship moves on past the turns already taken at its interval: the first gets 1, the
  // second clashes with it and gets 2, the third gets 3.
  EXPECT_EQ(acTurnRegulatorsArray[1], 1);
  EXPECT_EQ(acTurnRegulatorsArray[2], 2);
  EXPECT_EQ(acTurnRegulatorsArray[3], 3);
  EXPECT_EQ(acTurnIntervalArray[3], 4);
}

// Adds to the mission fixture a temporary installation with a speech file, since speeches are read
// from disk while missions come from memory.
class PilotSpeech : public MissionSetup {
 protected:
  // The speech error is a modal message: it needs the screen and the panel's font.
  void SetUp() override {
    // The base SetUp comes first because it resets the kernel, which could undo what is prepared
    // after it. The installation must then exist and be the current directory before
    // LoadInstallDat is called.
    MissionSetup::SetUp();
    zv_fixtures::UseModalPanelFont(zv_fixtures::TypefaceFont(1, 1, 2, 255));
    gamedat_ = zv_fixtures::WriteFlightInstallation(dir_, "zv", {}, {});
    // Held by pointer because the directory is known only once the installation has been written.
    // TearDown deletes it, so it is gone before dir_ itself is destroyed.
    here_ = new zv_fixtures::ScopedCurrentDir(gamedat_);
    LoadInstallDat();
  }
  void TearDown() override {
    ReleasePilotSpeeches();
    ReleaseInstallTable();
    delete here_;
  }
  zv_fixtures::ScopedScreen screen_;
  zv_fixtures::TempDir dir_;
  std::string gamedat_;
  zv_fixtures::ScopedCurrentDir* here_ = nullptr;
};

// Mended: only pilots 14-17 prepare an ace; a higher pilot number loads no speech set past
// the fourteen.
TEST_F(PilotSpeech, TheMissionsPilotsAndTheGenericSetsSpeak) {
  MissionSpec mission = zv_fixtures::PatrolMission();
  mission.ships[4].pilot = 14;
  // Records nobody names are not checked, but their pilots are still asked for speech.
  zv_fixtures::MissionShipSpec unnamed;
  // Counting as for the aces, where pilot 14 has set 8, pilot 20 would ask for set 14, just past
  // the last one, 13. The second unnamed ship takes the largest int16 to try the far end.
  unnamed.pilot = 20;
  mission.ships.push_back(unnamed);
  unnamed.pilot = 32767;
  mission.ships.push_back(unnamed);
  Load(mission);
  *CampaignAceStatus(0) = kAceAlive;
  init_personalities();
  EXPECT_STREQ(aapszPilotSpeeches[0][3], zv_fixtures::SpeechLine(0, 3).c_str()) << "pilot 5";
  // The sets do not run on evenly from pilot 5: pilot 6 has set 1, but ace 14 has set 8, not 9.
  // Sets 12 and 13 below are the generic ones, loaded along with those of the mission's own
  // pilots.
  EXPECT_STREQ(aapszPilotSpeeches[8][10], zv_fixtures::SpeechLine(8, 10).c_str()) << "ace 14";
  EXPECT_STREQ(aapszPilotSpeeches[12][0], zv_fixtures::SpeechLine(12, 0).c_str());
  EXPECT_STREQ(aapszPilotSpeeches[13][0], zv_fixtures::SpeechLine(13, 0).c_str());
  EXPECT_EQ(aapszPilotSpeeches[1][0], nullptr) << "pilot 6 flies in no ship";
  EXPECT_NE(*CampaignAceStatus(0) & kAceMayEscape, 0) << "ace 0 is prepared";
  // The other aces must keep exactly the status they had, so neither pilot 20 nor 32767 may have
  // been prepared as one of them.
  for (int ace = 1; ace < kEnemyAceCount; ++ace) EXPECT_EQ(*CampaignAceStatus(ace), kAceAlive);
}

// Mended: a line that fills its 80 bytes is ended before it is used.
TEST_F(PilotSpeech, FullLinesAreEndedAndAShortFileKeepsWhatWasRead) {
  // Fourteen sets of 880 bytes, each made of eleven lines of 80. Every byte is a letter, so no
  // line carries a terminator and its end has to come from the reader.
  std::string file(14 * 880, 'a');
  file.resize(2 * 880 + 5 * 80);  // set 2 ends after five lines
  dir_.WriteFile("zv/GAMEDAT/COMMUNIC.DAT", file);
  get_pilot_talk(0);
  ASSERT_NE(aapszPilotSpeeches[0][0], nullptr);
  // All 80 characters survive, so the terminator needs a byte of its own beyond the line.
  EXPECT_EQ(std::strlen(aapszPilotSpeeches[0][0]), 80u);
  get_pilot_talk(2);
  EXPECT_NE(aapszPilotSpeeches[2][4], nullptr);
  EXPECT_EQ(aapszPilotSpeeches[2][5], nullptr) << "nothing after the first failed read";
  get_pilot_talk(14);  // no such set: nothing happens
}

}  // namespace
