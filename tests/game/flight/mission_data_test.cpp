// Tests of reading missions: the file records into the memory records field by field, the
// checks that refuse damaged missions before anything is committed, and the loader on disk.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/installation.h"
#include "fixtures/mission_builder.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/mission_data.h"
#include "game/flight/mission_records.h"
#include "game/runtime/install_table.h"

namespace {

using zv_fixtures::Bytes;
using zv_fixtures::MissionSpec;
using zv_fixtures::PacketSection;

// Fixture that builds mission sections in memory and runs them through ConvertMissionData without
// touching the disk. Tests either call Convert, which builds and converts one mission, or fill
// sections_ themselves and call ConvertSections. The results land in global records, so SetUp
// resets the kernel to keep one test's mission out of the next.
class MissionData : public ::testing::Test {
 protected:
  void SetUp() override { zv_fixtures::ResetFlightKernel(); }

  // Converts the mission with the given series and mission number from a built file.
  int Convert(const MissionSpec& mission, int32_t series = 1, int32_t number = 0) {
    // The builder is keyed by the record index in the file, four missions to a series: series 1,
    // mission 0 is record 1 * 4 + 0 = 4. The same series and number must go to ConvertSections, or
    // the converter would look at another record than the one filled here.
    sections_ = zv_fixtures::BuildMissionSections({{series * 4 + number, mission}},
                                                  {"Simulator", "Tyvo system"});
    return ConvertSections(series, number);
  }

  int ConvertSections(int32_t series, int32_t number) {
    // The raw sections only point into sections_, so sections_ must not be changed or resized
    // until the conversion has returned. The sizes travel with the pointers, which is how a
    // shortened section can be noticed.
    MissionDataSection raw[kMissionDataSections];
    for (int s = 0; s < kMissionDataSections; ++s) {
      raw[s] = MissionDataSection{sections_[s].content.data(),
                                  static_cast<uint32_t>(sections_[s].content.size())};
    }
    return ConvertMissionData(raw, series, number);
  }

  std::vector<PacketSection> sections_;
};

// Sets unusual values, many of them negative, in chosen fields, so that a wrong offset, width or
// sign extension shows up as a wrong number. Fields left alone are checked against what
// PatrolMission puts there.
TEST_F(MissionData, RecordsAreConvertedFieldByField) {
  MissionSpec mission = zv_fixtures::PatrolMission();
  mission.navPoints[1].triggerKinds[2] = 1;
  mission.navPoints[1].triggerNavPoints[2] = 3;
  mission.navPoints[1].position[0] = -12345;
  mission.ships[4].carried4 = 7;
  mission.ships[4].carried34 = -3;
  mission.ships[4].pitch = -20;
  mission.ships[4].offset[1] = -77;
  // A fatal assertion, because after a refused conversion the records below would hold nothing
  // worth comparing.
  ASSERT_EQ(Convert(mission), 0) << szMissionDataError;

  EXPECT_EQ(stCurrentMissionHeader.asWords[kHeaderHomeBase], 1);
  EXPECT_EQ(stCurrentMissionHeader.asWords[4], 3);
  EXPECT_EQ(stCurrentMissionHeader.asWords[5], -1);

  const NavPointRecord* nav = &aMissionNavPoints[1];
  char name[32];
  GetNavPointName(nav, name, sizeof name);
  EXPECT_STREQ(name, "Nav 1");
  EXPECT_EQ(GetNavPointField(nav, kNpKind), 1);
  // Positions grow by a factor of 256 on the way into memory: -12345 becomes -3160320. The radius
  // two lines down is carried over unscaled.
  EXPECT_EQ(GetNavPointField(nav, kNpPosition, 0), -12345 * 256);
  EXPECT_EQ(GetNavPointField(nav, kNpPosition, 2), 30000 * 256);
  EXPECT_EQ(GetNavPointField(nav, kNpRadius), 8000);
  EXPECT_EQ(GetNavPointField(nav, kNpTriggerKind, 2), 1);
  EXPECT_EQ(GetNavPointField(nav, kNpTriggerNavPoint, 2), 3);
  // Only trigger 2 was given a kind above, so trigger 0 must still read -1, which stands for no
  // trigger.
  EXPECT_EQ(GetNavPointField(nav, kNpTriggerKind, 0), -1);
  EXPECT_EQ(GetNavPointField(nav, kNpShipType, 0), 2);
  EXPECT_EQ(GetNavPointField(nav, kNpShipType, 1), -1) << "int16 -1 widened to int32";
  EXPECT_EQ(GetNavPointField(nav, kNpMissionShip, 0), 4);
  EXPECT_EQ(GetNavPointField(nav, kNpMissionShip, 1), 5);
  EXPECT_EQ(GetNavPointField(nav, kNpMissionShip, 2), -1);
  EXPECT_EQ(GetNavPointField(&aMissionNavPoints[4], kNpKind), 0) << "the list's end";

  const MissionShipRecord* ship = &aMissionShips[4];
  EXPECT_EQ(GetMissionShipField(ship, kMsObjectType), 2);
  EXPECT_EQ(GetMissionShipField(ship, kMsSide), 1);
  // The two carried fields change their place: the spec's carried4 comes back as kMsCarried8 and
  // its carried34 as kMsCarried48, the latter with its sign kept.
  EXPECT_EQ(GetMissionShipField(ship, kMsCarried8), 7);
  EXPECT_EQ(GetMissionShipField(ship, kMsOffset, 0), -1500 * 256);
  EXPECT_EQ(GetMissionShipField(ship, kMsOffset, 1), -77 * 256);
  // Angle 0 is the ship's yaw and angle 1 its pitch, so the pitch of -20 set above must not turn
  // up at index 0. Unlike the offsets, angles are not scaled.
  EXPECT_EQ(GetMissionShipField(ship, kMsAngles, 0), 180);
  EXPECT_EQ(GetMissionShipField(ship, kMsAngles, 1), -20);
  EXPECT_EQ(GetMissionShipField(ship, kMsSpeed), 25);
  EXPECT_EQ(GetMissionShipField(ship, kMsPilot), 1);
  EXPECT_EQ(GetMissionShipField(ship, kMsCarried48), -3);
  // The leader is an unsigned byte: 255 marks a ship without a leader and must not come back as
  // -1. Ship 2, checked next, follows ship 0.
  EXPECT_EQ(GetMissionShipField(ship, kMsLeader), 255);
  EXPECT_EQ(GetMissionShipField(&aMissionShips[2], kMsLeader), 0);
  EXPECT_EQ(GetMissionShipField(&aMissionShips[2], kMsFormationPlace), 1);
  EXPECT_EQ(GetMissionShipField(&aMissionShips[2], kMsMissionType), 4);

  EXPECT_EQ(GetObjectiveSourceField(&aMissionObjectiveSources[1], kOsKind), 1);
  EXPECT_EQ(GetObjectiveSourceField(&aMissionObjectiveSources[1], kOsTarget), 4);
  EXPECT_STREQ(GetObjectiveSourceNote(&aMissionObjectiveSources[1]), "Destroy the raiders");
  // Kind -1 closes the objective list, here right after the patrol mission's three entries at 0 to
  // 2.
  EXPECT_EQ(GetObjectiveSourceField(&aMissionObjectiveSources[3], kOsKind), -1);
  EXPECT_STREQ(reinterpret_cast<const char*>(abMissionAuxData), "Somewhere");
  EXPECT_STREQ(reinterpret_cast<const char*>(abSeriesAuxData), "Tyvo system");
}

// A name of 30 characters and a note of 60 leave no room for a terminator in their fields. The
// conversion must give up the last character for it, which leaves 29 and 59; otherwise reading the
// string would run on into the following field.
TEST_F(MissionData, NamesAndNotesThatFillTheirFieldsEndInsideThem) {
  MissionSpec mission = zv_fixtures::PatrolMission();
  mission.navPoints[0].name = std::string(30, 'N');
  mission.objectives[0].note = std::string(60, 'x');
  ASSERT_EQ(Convert(mission), 0) << szMissionDataError;
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(aMissionNavPoints[0].abBytes)), 29u);
  EXPECT_EQ(std::strlen(GetObjectiveSourceNote(&aMissionObjectiveSources[0])), 59u);
}

// Mended: every index the records hold is checked, and a damaged mission is refused with a
// reason instead of being set up.
TEST_F(MissionData, DamagedIndexesRefuseTheMissionAndCommitNothing) {
  // One way to damage a sound mission. The function edits a fresh PatrolMission, so each case
  // holds a single fault and the name tells which one failed.
  struct Case {
    const char* name;
    std::function<void(MissionSpec&)> damage;
  };
  // Most values sit on the first index refused or near it. Mission ships must be below 32 and the
  // start nav point below 16, although the memory arrays are longer, so checking against the array
  // sizes would not be enough. Two cases depend on several fields together: ship 2 follows ship 0,
  // so giving ship 0 leader 2 closes the ring 0, 2, 0; and mission type 6 makes the target a nav
  // point, so 16 is refused there although it would do as a ship index.
  const Case cases[] = {
      {"start nav point", [](MissionSpec& m) { m.header[0] = 16; }},
      {"negative start nav point", [](MissionSpec& m) { m.header[0] = -1; }},
      {"player ship", [](MissionSpec& m) { m.header[2] = 32; }},
      {"player ship taken unsigned", [](MissionSpec& m) { m.header[2] = -1; }},
      {"home base", [](MissionSpec& m) { m.header[1] = 40; }},
      {"flight group", [](MissionSpec& m) { m.header[7] = 32; }},
      {"sphere list", [](MissionSpec& m) { m.navPoints[1].ships = {4, 33}; }},
      {"sphere ship type", [](MissionSpec& m) { m.navPoints[1].shipTypes[1] = 83; }},
      {"trigger nav point",
       [](MissionSpec& m) {
         m.navPoints[0].triggerKinds[1] = 1;
         m.navPoints[0].triggerNavPoints[1] = 16;
       }},
      {"leader", [](MissionSpec& m) { m.ships[2].leader = 40; }},
      {"leaders in a circle", [](MissionSpec& m) { m.ships[0].leader = 2; }},
      {"formation", [](MissionSpec& m) { m.ships[3].formation = 5; }},
      {"formation place", [](MissionSpec& m) { m.ships[3].place = 8; }},
      {"mission target", [](MissionSpec& m) { m.ships[4].target = 32; }},
      {"jump-out nav point",
       [](MissionSpec& m) {
         m.ships[4].missionType = 6;
         m.ships[4].target = 16;
       }},
      {"object type", [](MissionSpec& m) { m.ships[5].type = 83; }},
      {"objective ship", [](MissionSpec& m) { m.objectives[1].target = 32; }},
      {"objective nav point", [](MissionSpec& m) { m.objectives[0].target = 20; }},
  };
  for (const Case& c : cases) {
    // The reset and the planted name come before every case, so that a name written by an earlier
    // case cannot hide a commit. If conversion stored anything in nav point 0 before refusing,
    // "kept" would be overwritten.
    zv_fixtures::ResetFlightKernel();
    SetNavPointName(&aMissionNavPoints[0], "kept");
    MissionSpec mission = zv_fixtures::PatrolMission();
    c.damage(mission);
    EXPECT_EQ(Convert(mission), 1) << c.name;
    EXPECT_NE(szMissionDataError[0], '\0') << c.name;
    char name[32];
    GetNavPointName(&aMissionNavPoints[0], name, sizeof name);
    EXPECT_STREQ(name, "kept") << c.name << ": nothing is committed";
  }
}

TEST_F(MissionData, RecordsNobodyNamesMayHoldAnything) {
  MissionSpec mission = zv_fixtures::PatrolMission();
  zv_fixtures::MissionShipSpec garbage;
  garbage.type = -1;
  garbage.pilot = -1;
  garbage.leader = 200;
  garbage.formation = 9;
  garbage.place = 255;
  // Growing the list to 31 ships first puts the garbage record at index 31, the last valid one. No
  // list, leader or objective refers to it, so its bad type, leader, formation and place must go
  // unchecked.
  mission.ships.resize(31);
  mission.ships.push_back(garbage);
  mission.navPoints[2].ships = {6};
  EXPECT_EQ(Convert(mission), 0) << szMissionDataError;
  // A hazard field's record carries a radius and an object count in the ship fields.
  mission.ships[31].type = 22;
  mission.ships[31].formation = 255;
  // Now a sphere does name ship 31. Formation 255 would refuse an ordinary ship, but type 22 reads
  // those bytes differently, so the conversion still succeeds.
  mission.navPoints[1].ships = {4, 5, 31};
  EXPECT_EQ(Convert(mission), 0) << szMissionDataError;
}

TEST_F(MissionData, MissionIndexesAndShortSectionsAreRefused) {
  const MissionSpec mission = zv_fixtures::PatrolMission();
  // Two missions are placed at records 4 and 63, the second being the last of the 64 the file
  // holds, so both ends of the accepted range can be tried on one set of sections.
  sections_ = zv_fixtures::BuildMissionSections({{4, mission}, {63, mission}}, {"", "Tyvo"});
  EXPECT_EQ(ConvertSections(1, 0), 0) << szMissionDataError;
  EXPECT_EQ(ConvertSections(15, 3), 0) << "d = 63, the last mission of the file";
  EXPECT_EQ(ConvertSections(16, 0), 1) << "series 16, mission 0 is d = 64";
  EXPECT_EQ(ConvertSections(15, 4), 1);
  // Series and number have to be checked one by one. The combined index of this call is -1 * 4 + 4
  // = 0 and that of the next 1 * 4 - 1 = 3, both inside the file, so a test of the sum alone would
  // not stop them.
  EXPECT_EQ(ConvertSections(-1, 4), 1);
  EXPECT_EQ(ConvertSections(1, -1), 1);
  // Each mission takes 1344 bytes in this section, so mission 4 spans bytes 5376 to 6719 and needs
  // a section of 6720. Cutting it to 6719 removes just its last byte.
  sections_[3].content.resize(5 * 1344 - 1);
  EXPECT_EQ(ConvertSections(1, 0), 1) << "the ships of mission 4 end one byte short";
  // Mended: the reason names the series and mission asked for, not the file's record index.
  EXPECT_STREQ(szMissionDataError, "the mission data file is too short for series 1, mission 0");
}

TEST_F(MissionData, LoadsTheSeriesFromTheInstallation) {
  zv_fixtures::TempDir dir;
  const std::string gamedat =
      zv_fixtures::WriteFlightInstallation(dir, "zv", zv_fixtures::PatrolSeries(), {});
  // The installation is written and made the current directory before LoadInstallDat runs, and the
  // install table must be loaded before LoadMissionData can find its files.
  zv_fixtures::ScopedCurrentDir here(gamedat);
  LoadInstallDat();
  EXPECT_EQ(LoadMissionData(1, 2), 0) << szMissionDataError;
  // Mission numbers count from 0, so mission 2 is the one titled "Patrol 3".
  EXPECT_STREQ(reinterpret_cast<const char*>(abMissionAuxData), "Patrol 3");
  EXPECT_STREQ(reinterpret_cast<const char*>(abSeriesAuxData), "Tyvo");
  EXPECT_EQ(LoadMissionData(2, 0), 1) << "in an empty mission ship 0 leads itself";
  // Selects another data set through a global. The checks here are non-fatal, so even a failed one
  // still reaches the lines that put the global back and release the table.
  nCampaignDataSet = 1;
  EXPECT_EQ(LoadMissionData(1, 0), 1) << "the first expansion's mission file is not there";
  nCampaignDataSet = 0;
  ReleaseInstallTable();
}

}  // namespace
