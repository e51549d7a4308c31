// The remake's campaign table and missions converted into the shared series table and mission
// records, and refused whole when any value does not fit them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/nrv_campaign_data.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/mission_records.h"
#include "remake/data/nrv_mission_data.h"

namespace {

using zv_fixtures::AsString;
using zv_fixtures::Bytes;
using zv_fixtures::NrvMissionSource;
using zv_fixtures::NrvSeriesSource;
using zv_fixtures::TempDir;

// Gives the tests a clean set of campaign and mission globals, a temporary folder and one campaign
// table. A test describes its data as source structs, a Write helper packs them into a CMF file
// and returns its path, and the loader under test reads that path into the shared globals. The
// loaders pick their chunks by nCampaignDataSet, so a test that changes it selects other chunks in
// the same file.
class MissionData : public testing::Test {
 protected:
  // The records are process-wide, so without this reset a test could pass on values that an
  // earlier one loaded.
  void SetUp() override {
    InitCampaignState();
    ResetMissionRecords();
  }
  // pMissionCampaignInfo points into table_ after a load, so it is cleared together with the free
  // and never outlives the buffer. Tests that load no campaign leave table_ null, which SDL_free
  // accepts. Some tests end with another data set selected, hence the return to 0.
  void TearDown() override {
    SDL_free(table_);
    pMissionCampaignInfo = nullptr;
    nMissionCampaignInfoBytes = 0;
    nCampaignDataSet = 0;
  }

  // Calls that keep the default name share one path. A test that needs two files side by side must
  // pass a second name.
  std::string WriteData(const std::vector<zv_fixtures::CmfChunk>& chunks, const std::string& name = "Data.CMF") {
    return dir_.WriteFile("CMFs/" + name, AsString(zv_fixtures::BuildCmf(chunks)));
  }
  // The chunk is named after its data set and has id 2, the pair that the loader's error prints as
  // CMP1/2. The default of 0 matches the nCampaignDataSet that TearDown restores.
  std::string WriteCampaign(const Bytes& chunk, int dataSet = 0) {
    return WriteData({{"CMP" + std::to_string(dataSet), 2, chunk}});
  }
  // Builds the chunks for data set 0 with this one mission placed at its series and index. The
  // load call must then ask for the same pair.
  std::string WriteMission(const NrvMissionSource& mission, int series = 1, int index = 0,
                           const std::string& name = "Data.CMF") {
    return WriteData(zv_fixtures::BuildNrvMissionChunks(0, {{{series, index}, mission}}), name);
  }

  TempDir dir_;
  // Handed to the campaign loader by address and owned by the fixture afterwards. It stays null
  // until a load succeeds.
  uint8_t* table_ = nullptr;
  size_t tableSize_ = 0;
};

// Puts values at the edges of their ranges into series 1 to 3 and reads them back through
// GetSeriesRecord, so a narrowing or sign error in the conversion shows.
TEST_F(MissionData, TheCampaignTableFillsSlotsOneToThirteen) {
  std::vector<NrvSeriesSource> series = zv_fixtures::FixtureNrvCampaign();
  series.resize(3);
  // The vector counts from 0 and the series from 1, so series[0] is series 1. 15 is the largest
  // value accepted here, as the refusal test shows with 16.
  series[0].first = 15;
  series[0].scoreNeeded = -32768;
  // The last byte, 0xFF, must come back as -1, which shows that points are read as signed bytes.
  series[0].points[3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xFF};
  series[0].medalScore[3] = 32767;
  series[0].medal[3] = 4;
  // 65 is the top of the accepted range, since 66 is refused.
  series[2].postSeries = 65;
  const std::string path = WriteCampaign(zv_fixtures::BuildNrvCampaignChunk(series));
  ASSERT_EQ(SdlLoadNrvCampaignData(path.c_str(), &table_, &tableSize_), 0) << SDL_GetError();
  // 15 slots of 90 bytes make 1350. Series 1 to 13 use the slots of the same number, and slots 0
  // and 14 are zero padding at either end.
  ASSERT_EQ(tableSize_, 1350u);
  // The shared pointer skips slot 0 and points at series 1.
  EXPECT_EQ(pMissionCampaignInfo, table_ + 90);
  EXPECT_EQ(Bytes(table_, table_ + 90), Bytes(90, 0)) << "slot 0 stays zero";
  EXPECT_EQ(Bytes(table_ + 14 * 90, table_ + 15 * 90), Bytes(90, 0)) << "slot 14 stays zero";
  SeriesRecord first{}, second{}, third{};
  ASSERT_EQ(GetSeriesRecord(1, &first), 1);
  ASSERT_EQ(GetSeriesRecord(2, &second), 1);
  ASSERT_EQ(GetSeriesRecord(3, &third), 1);
  EXPECT_EQ(first.nDebriefingPersonality, 15);
  EXPECT_EQ(first.cMissionCount, 1);
  EXPECT_EQ(first.nScoreNeeded, -32768);
  // This field is renumbered and not copied: -1 becomes 4 and 5 becomes 64, while the 65 set above
  // passes unchanged.
  EXPECT_EQ(first.cPostSeriesSequence, 4) << "-1 in the data";
  EXPECT_EQ(second.cPostSeriesSequence, 64) << "5 in the data";
  EXPECT_EQ(third.cPostSeriesSequence, 65);
  EXPECT_EQ(first.cWonSeries, 2);
  EXPECT_EQ(first.cLostShipType, 1);
  // A next series of -1 keeps its sign through the conversion.
  EXPECT_EQ(second.cWonSeries, -1);
  EXPECT_EQ(first.aMissions[0].nMedal, 2);
  EXPECT_EQ(first.aMissions[0].nMedalScore, 300);
  EXPECT_EQ(first.aMissions[3].nMedal, 4);
  EXPECT_EQ(first.aMissions[3].nMedalScore, 32767);
  EXPECT_EQ(first.aMissions[3].acObjectivePoints[14], 15);
  EXPECT_EQ(first.aMissions[3].acObjectivePoints[15], -1);
}

// Loads a good table, then tries tables with one bad value each. After a refusal the buffer, its
// bytes and the shared pointer must be what they were.
TEST_F(MissionData, ARefusedCampaignTableLeavesTheOneInUse) {
  const std::string good = WriteCampaign(zv_fixtures::BuildNrvCampaignChunk(zv_fixtures::FixtureNrvCampaign()));
  ASSERT_EQ(SdlLoadNrvCampaignData(good.c_str(), &table_, &tableSize_), 0) << SDL_GetError();
  const Bytes before(table_, table_ + tableSize_);
  // The address is kept as well as the bytes, because a loader that freed the table and built an
  // equal one would leave other pointers into it dangling.
  uint8_t* const buffer = table_;
  using Change = std::function<void(NrvSeriesSource&)>;
  // Each change moves one field just past its limit, such as 16 where 15 is accepted or -32769
  // where 16 bits end at -32768. Medal faults have a message of their own without the series
  // number.
  struct Case {
    const char* what;
    int series;  // 1-13
    Change change;
    const char* error;
  } cases[] = {
      {"first field 16", 1, [](NrvSeriesSource& s) { s.first = 16; }, "Invalid NRV campaign series 1"},
      {"5 missions", 2, [](NrvSeriesSource& s) { s.missions = 5; }, "Invalid NRV campaign series 2"},
      {"a score of 32,768", 13, [](NrvSeriesSource& s) { s.scoreNeeded = 32768; }, "Invalid NRV campaign series 13"},
      {"sequence 66", 1, [](NrvSeriesSource& s) { s.postSeries = 66; }, "Invalid NRV campaign series 1"},
      {"sequence -2", 1, [](NrvSeriesSource& s) { s.postSeries = -2; }, "Invalid NRV campaign series 1"},
      {"next series 14", 1, [](NrvSeriesSource& s) { s.won = 14; }, "Invalid NRV campaign series 1"},
      {"ship type 4", 1, [](NrvSeriesSource& s) { s.wonShip = 4; }, "Invalid NRV campaign series 1"},
      {"series -2 on failure", 1, [](NrvSeriesSource& s) { s.lost = -2; }, "Invalid NRV campaign series 1"},
      {"ship type -2 on failure", 1, [](NrvSeriesSource& s) { s.lostShip = -2; }, "Invalid NRV campaign series 1"},
      {"medal 5", 3, [](NrvSeriesSource& s) { s.medal[2] = 5; }, "Invalid NRV campaign medal"},
      {"a threshold of -32,769", 1, [](NrvSeriesSource& s) { s.medalScore[1] = -32769; }, "Invalid NRV campaign medal"},
  };
  for (const Case& c : cases) {
    std::vector<NrvSeriesSource> series = zv_fixtures::FixtureNrvCampaign();
    // Pads the fixture with default series so that the case for series 13 has an element to
    // change.
    series.resize(13, NrvSeriesSource{});
    c.change(series[c.series - 1]);
    const std::string path = WriteCampaign(zv_fixtures::BuildNrvCampaignChunk(series));
    EXPECT_EQ(SdlLoadNrvCampaignData(path.c_str(), &table_, &tableSize_), -1) << c.what;
    EXPECT_STREQ(SDL_GetError(), c.error) << c.what;
    EXPECT_EQ(table_, buffer);
    EXPECT_EQ(Bytes(table_, table_ + tableSize_), before) << c.what;
    EXPECT_EQ(pMissionCampaignInfo, buffer + 90);
  }
  // An empty list still builds a chunk, and dropping its last byte must be enough for the table to
  // count as truncated.
  const Bytes chunk = zv_fixtures::BuildNrvCampaignChunk({});
  const std::string cut = WriteCampaign(Bytes(chunk.begin(), chunk.end() - 1));
  EXPECT_EQ(SdlLoadNrvCampaignData(cut.c_str(), &table_, &tableSize_), -1);
  EXPECT_STREQ(SDL_GetError(), "Truncated NRV campaign table");
  // 3 is refused as a data set number. 1 is a valid number, but the file holds only CMP0, so that
  // load fails later, at the chunk lookup.
  nCampaignDataSet = 3;
  EXPECT_EQ(SdlLoadNrvCampaignData(good.c_str(), &table_, &tableSize_), -1);
  EXPECT_STREQ(SDL_GetError(), "Invalid NRV campaign data set");
  nCampaignDataSet = 1;
  EXPECT_EQ(SdlLoadNrvCampaignData(good.c_str(), &table_, &tableSize_), -1);
  EXPECT_STREQ(SDL_GetError(), "CMF chunk CMP1/2 not found");
  EXPECT_EQ(Bytes(table_, table_ + tableSize_), before);
}

// Loads one mission with extreme values in its ships, nav points and objectives, then reads each
// back through the field getters of the shared records.
TEST_F(MissionData, AMissionFillsTheSharedRecords) {
  NrvMissionSource mission = zv_fixtures::FixtureNrvMission(1, 2);
  mission.ships[1].values[2] = -128;      // a byte field
  mission.ships[1].values[9] = -32768;    // yaw
  // Uses all 32 bits, so a field stored in a byte or a word would lose part of it.
  mission.ships[1].values[14] = 0x12345678;
  mission.ships[1].values[16] = 32767;
  mission.ships[1].values[17] = -5;
  mission.ships[1].bytes[0] = 3;
  // The list holds pairs of kind and target: kind 2 aims at nav point 1, and kind 255 carries 200.
  // With kind 3 a target of 16 is already refused.
  mission.navs[1].triggers = {2, 1, 255, 200, 255, 0, 255, 0};  // kind 255 takes any target
  mission.navs[1].radius = -32768;
  // Kind 7 and target 99 would be refused in a live objective. Behind the end mark they are stored
  // unchecked.
  mission.objectives[5] = {7, 99, "past the end mark: carried"};
  // 40 characters fill the whole record, so a reader that relied on a terminator would run into
  // the bytes behind it.
  mission.location = std::string(40, 'L');  // no terminator inside the record
  const std::string path = WriteMission(mission, 1, 2);
  ASSERT_EQ(SdlLoadNrvMissionData(path.c_str(), 1, 2), 0) << SDL_GetError();
  EXPECT_EQ(stCurrentMissionHeader.asWords[2], 0);
  EXPECT_EQ(stCurrentMissionHeader.asWords[4], 1);
  EXPECT_EQ(stCurrentMissionHeader.asWords[11], 7);
  char name[32];
  GetNavPointName(&aMissionNavPoints[0], name, sizeof name);
  EXPECT_STREQ(name, "Tarvex Carrier");
  const NavPointRecord& nav = aMissionNavPoints[1];
  EXPECT_EQ(GetNavPointField(&nav, kNpKind), 1);
  EXPECT_EQ(GetNavPointField(&nav, kNpPosition, 2), 512000);
  EXPECT_EQ(GetNavPointField(&nav, kNpRadius), -32768);
  EXPECT_EQ(GetNavPointField(&nav, kNpTriggerKind, 0), 2);
  EXPECT_EQ(GetNavPointField(&nav, kNpTriggerNavPoint, 0), 1);
  EXPECT_EQ(GetNavPointField(&nav, kNpTriggerNavPoint, 1), 200);
  EXPECT_EQ(GetNavPointField(&nav, kNpShipType, 0), 9);
  EXPECT_EQ(GetNavPointField(&nav, kNpMissionShip, 0), 2);
  // An unused ship slot of a nav point reads as -1, so it cannot be confused with ship 0.
  EXPECT_EQ(GetNavPointField(&nav, kNpMissionShip, 1), -1);
  EXPECT_EQ(GetObjectiveSourceField(&aMissionObjectiveSources[1], kOsKind), 1);
  EXPECT_EQ(GetObjectiveSourceField(&aMissionObjectiveSources[1], kOsTarget), 2);
  EXPECT_STREQ(GetObjectiveSourceNote(&aMissionObjectiveSources[1]), "Destroy the raider");
  EXPECT_EQ(GetObjectiveSourceField(&aMissionObjectiveSources[5], kOsKind), 7);
  const MissionShipRecord& wing = aMissionShips[1];
  EXPECT_EQ(GetMissionShipField(&wing, kMsObjectType), 0);
  // The cast makes the check hold whether the getter returns the byte as -128 or as 128.
  EXPECT_EQ(static_cast<int8_t>(GetMissionShipField(&wing, kMsCarried8)), -128);
  EXPECT_EQ(GetMissionShipField(&wing, kMsAngles, 0), -32768);
  EXPECT_EQ(GetMissionShipField(&wing, kMsOffset, 0), 2000);
  EXPECT_EQ(GetMissionShipField(&wing, kMsFormationPlace), 1);
  EXPECT_EQ(GetMissionShipField(&wing, kMsSpeed), 250);
  EXPECT_EQ(GetMissionShipField(&wing, kMsCarried36), 0x12345678);
  EXPECT_EQ(GetMissionShipField(&wing, kMsPilot), 1);
  EXPECT_EQ(GetMissionShipField(&wing, kMsCarried48), 32767);
  EXPECT_EQ(GetMissionShipField(&wing, kMsCarried50), -5);
  EXPECT_EQ(GetMissionShipField(&wing, kMsStatus), 3);
  EXPECT_EQ(GetMissionShipField(&wing, kMsLeader), 0);
  // These four bytes of the ship record must be zero after the load, not left over from earlier
  // contents.
  EXPECT_EQ(Bytes(wing.abBytes + 44, wing.abBytes + 48), Bytes(4, 0));
  // Object type -1 marks an empty ship slot, and ship 3 is empty in the fixture.
  EXPECT_EQ(GetMissionShipField(&aMissionShips[3], kMsObjectType), -1);
  EXPECT_EQ(Bytes(abMissionAuxData, abMissionAuxData + 40), Bytes(40, 'L'));
  // SdlNrvAuxText writes a terminated copy into the caller's buffer and cuts it to fit. The last
  // check passes a size of 13, which leaves room for 12 letters and the terminator.
  char text[64];
  EXPECT_EQ(std::string(SdlNrvAuxText(abMissionAuxData, text, sizeof text)), std::string(40, 'L'));
  EXPECT_STREQ(SdlNrvAuxText(abSeriesAuxData, text, sizeof text), "System of series 1");
  EXPECT_STREQ(SdlNrvAuxText(abMissionAuxData, text, 13), "LLLLLLLLLLLL");
}

// Checks both sides of the end of the chunks. Series 0 mission 3 is the last record present and
// must load, and the one after it, series 1 mission 0, must be reported as truncated.
TEST_F(MissionData, SeriesZeroAndChunksEndingAtTheRecord) {
  // The chunks hold exactly the records up to series 0 mission 3.
  const std::string path = WriteMission(zv_fixtures::FixtureNrvMission(0, 3), 0, 3);
  ASSERT_EQ(SdlLoadNrvMissionData(path.c_str(), 0, 3), 0) << SDL_GetError();
  char text[64];
  EXPECT_STREQ(SdlNrvAuxText(abMissionAuxData, text, sizeof text), "Series 0 mission 3");
  EXPECT_EQ(SdlLoadNrvMissionData(path.c_str(), 1, 0), -1);
  EXPECT_STREQ(SDL_GetError(), "Truncated MOD0/1 for series 1 mission 0");
}

// A snapshot of every table a mission fills.
Bytes SharedTables() {
  Bytes all;
  // Copies raw bytes, so a change anywhere in a table shows up, including in fields that have no
  // getter here.
  const auto add = [&all](const void* p, size_t n) {
    all.insert(all.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
  };
  add(&stCurrentMissionHeader, sizeof stCurrentMissionHeader);
  add(aMissionNavPoints, sizeof aMissionNavPoints);
  add(aMissionObjectiveSources, sizeof aMissionObjectiveSources);
  add(aMissionShips, sizeof aMissionShips);
  add(abMissionAuxData, sizeof abMissionAuxData);
  add(abSeriesAuxData, sizeof abSeriesAuxData);
  return all;
}

// Loads mission 0 of series 1, then tries altered copies of mission 1. The two differ in content,
// so a loader that wrote some tables before finding the fault would change the snapshot.
TEST_F(MissionData, ARefusedMissionLeavesTheTablesAsTheyWere) {
  const std::string first = WriteMission(zv_fixtures::FixtureNrvMission(1, 0));
  ASSERT_EQ(SdlLoadNrvMissionData(first.c_str(), 1, 0), 0) << SDL_GetError();
  const Bytes before = SharedTables();
  using Change = std::function<void(NrvMissionSource&)>;
  // The returned lambda captures by value, because the parameters are gone by the time the case
  // runs.
  const auto ship = [](int s, int value, int32_t v) {
    return [=](NrvMissionSource& m) { m.ships[s].values[value] = v; };
  };
  const auto shipByte = [](int s, int b, uint8_t v) { return [=](NrvMissionSource& m) { m.ships[s].bytes[b] = v; }; };
  const char* kType = "NRV ship 1 uses an unsupported type, nav point or mission mode";
  const char* kLimits = "NRV ship 1 exceeds ZV1 pilot, formation or mission-target limits";
  // Most cases break one rule of an otherwise valid mission, and the exact message shows which
  // check caught it. In the last one ship 1 already follows ship 0, so making ship 1 the leader of
  // ship 0 closes the loop 0, 1, 0, and the message names ship 0.
  struct Case {
    const char* what;
    Change change;
    std::string error;  // empty: accepted
  } cases[] = {
      {"start nav point 16", [](NrvMissionSource& m) { m.header[0] = 16; }, "Empty or invalid NRV mission header"},
      {"home base -2", [](NrvMissionSource& m) { m.header[1] = -2; }, "Empty or invalid NRV mission header"},
      {"player ship 32", [](NrvMissionSource& m) { m.header[2] = 32; }, "Empty or invalid NRV mission header"},
      {"flight group ship 32", [](NrvMissionSource& m) { m.header[10] = 32; }, "Invalid NRV initial mission ship"},
      {"a name of 30 characters", [](NrvMissionSource& m) { m.navs[4].unterminated = true; },
       "NRV nav 4 name exceeds the ZV1 name buffer"},
      {"nav kind 128", [](NrvMissionSource& m) { m.navs[3].kind = 128; }, "NRV nav 3 type exceeds ZV1 storage"},
      {"radius 32,768", [](NrvMissionSource& m) { m.navs[1].radius = 32768; }, "NRV nav 1 radius exceeds ZV1 storage"},
      {"trigger target 16", [](NrvMissionSource& m) { m.navs[1].triggers = {3, 16, 255, 0, 255, 0, 255, 0}; },
       "NRV nav 1 has an invalid trigger target"},
      {"a nav ship type 58", [](NrvMissionSource& m) { m.navs[2].shipTypes[1] = 58; },
       "NRV nav 2 uses an unsupported object type 58"},
      {"a nav mission ship 32", [](NrvMissionSource& m) { m.navs[0].ships[9] = 32; },
       "NRV nav 0 references an invalid mission ship"},
      {"objective kind 5", [](NrvMissionSource& m) { m.objectives[1].kind = 5; }, "Invalid NRV objective 1"},
      {"a nav objective of target 16", [](NrvMissionSource& m) { m.objectives[0].target = 16; }, "Invalid NRV objective 0"},
      {"a ship objective of target 32", [](NrvMissionSource& m) { m.objectives[1].target = 32; }, "Invalid NRV objective 1"},
      {"a negative target", [](NrvMissionSource& m) { m.objectives[1].target = -1; }, "Invalid NRV objective 1"},
      {"a note of 60 characters", [](NrvMissionSource& m) { m.objectives[0].unterminated = true; }, "Invalid NRV objective 0"},
      {"no end mark", [](NrvMissionSource& m) { for (auto& o : m.objectives) o = {0, 1, "again"}; },
       "NRV objective list has no terminator for ZV1's objective builder"},
      {"a byte field of 128", ship(1, 3, 128), "NRV ship 1 field +0xc exceeds ZV1 byte storage"},
      {"a nav byte of -129", ship(1, 5, -129), "NRV ship 1 field +0x14 exceeds ZV1 byte storage"},
      {"a roll of 32,768", ship(1, 11, 32768), "NRV ship 1 field +0x2c exceeds ZV1 word storage"},
      {"a speed of 40,000", ship(1, 13, 40000), "NRV ship 1 field +0x34 exceeds ZV1 word storage"},
      {"a 16-bit field of -32,769", ship(1, 16, -32769), "NRV ship 1 field +0x40 exceeds ZV1 word storage"},
      {"object type 58", ship(1, 0, 58), kType},
      {"side 3", ship(1, 1, 3), kType},
      {"nav point 16", ship(1, 5, 16), kType},
      {"mission type 8", ship(1, 4, 8), kType},
      {"mission type 12", ship(1, 4, 12), kType},
      {"a negative speed", ship(1, 13, -1), kLimits},
      {"pilot 18", ship(1, 15, 18), kLimits},
      {"leader 32", shipByte(1, 1, 32), kLimits},
      {"formation 5", shipByte(1, 2, 5), kLimits},
      {"mission target 32", shipByte(1, 3, 32), kLimits},
      {"formation place 8", ship(1, 12, 8), kLimits},
      {"a patrol of nav point 16", [](NrvMissionSource& m) {
         // With mission type 6 the target byte is taken as a nav point, so 16 is already too high.
         // Without this line the byte would be held to the limit for ships, which the case above
         // tests with 32.
         m.ships[1].values[4] = 6;
         m.ships[1].bytes[3] = 16;
       }, kLimits},
      {"out of formation, any place", [](NrvMissionSource& m) {
         // Ship 1 is in formation and is refused at place 8. Ship 2 is not, so its place is
         // ignored.
         m.ships[2].values[12] = 100;
       }, ""},
      {"an empty ship's values are not checked", [](NrvMissionSource& m) {
         // Side 77 and pilot 99 would be refused on a ship in use, but slot 5 is empty.
         m.ships[5].values[1] = 77;
         m.ships[5].values[15] = 99;
       }, ""},
      {"the player's ship empty", [](NrvMissionSource& m) { m.header[2] = 3; }, "NRV mission has no player ship"},
      {"an objective of an empty ship", [](NrvMissionSource& m) { m.objectives[1].target = 4; },
       "NRV objective 1 references an empty ship"},
      {"a ship leading itself", shipByte(1, 1, 1), "NRV ship 1 has an invalid or cyclic formation leader chain"},
      {"led by an empty ship", shipByte(1, 1, 6), "NRV ship 1 has an invalid or cyclic formation leader chain"},
      {"led by a ship out of formation", [](NrvMissionSource& m) { m.ships[0].bytes[2] = 255; },
       "NRV ship 1 has an invalid or cyclic formation leader chain"},
      {"two ships leading each other", [](NrvMissionSource& m) { m.ships[0].bytes[1] = 1; },
       "NRV ship 0 has an invalid or cyclic formation leader chain"},
  };
  for (const Case& c : cases) {
    NrvMissionSource mission = zv_fixtures::FixtureNrvMission(1, 1);
    c.change(mission);
    // The separate name keeps the file behind first intact, as it is loaded again below.
    const std::string path = WriteMission(mission, 1, 1, "Case.CMF");
    const int result = SdlLoadNrvMissionData(path.c_str(), 1, 1);
    if (c.error.empty()) {
      EXPECT_EQ(result, 0) << c.what << ": " << SDL_GetError();
      // An accepted case has replaced the shared tables. Loading the first mission again brings
      // them back to the snapshot, which the following cases compare against.
      ASSERT_EQ(SdlLoadNrvMissionData(first.c_str(), 1, 0), 0);
      continue;
    }
    EXPECT_EQ(result, -1) << c.what;
    EXPECT_EQ(std::string(SDL_GetError()), c.error) << c.what;
    // Comparing inside EXPECT_TRUE keeps a failure to one message, where EXPECT_EQ would also
    // print the contents of both snapshots.
    EXPECT_TRUE(SharedTables() == before) << c.what << ": the shared tables changed";
  }
  // One step past each upper limit, then a negative series.
  for (const auto& [series, mission] : std::vector<std::pair<int, int>>{{16, 0}, {0, 4}, {-1, 0}}) {
    EXPECT_EQ(SdlLoadNrvMissionData(first.c_str(), series, mission), -1);
    EXPECT_STREQ(SDL_GetError(), "NRV mission selection is outside MOD0..2, series 0..15, mission 0..3");
  }
  // Data set 2 is in range, but the file holds only MOD0 chunks, so the lookup of the first chunk
  // fails and the tables must again stay as they are.
  nCampaignDataSet = 2;
  EXPECT_EQ(SdlLoadNrvMissionData(first.c_str(), 1, 0), -1);
  EXPECT_STREQ(SDL_GetError(), "CMF chunk MOD2/1 not found");
  EXPECT_TRUE(SharedTables() == before);
}

}  // namespace
