// The campaign state and pilot roster: the template of a new campaign, reset, start, the series
// table and the accessors of the flight code.
#include "game/campaign/campaign_state.h"

#include <algorithm>
#include <cstring>

#include "game/flight/ship_shapes.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/disk_prompt.h"
#include "game/runtime/install_table.h"
#include "game/runtime/packet_bytes.h"
#include "game/runtime/packet_file.h"
#include "game/runtime/packet_load.h"
#include "port/autosave.h"
#include "port/expansion_rules.h"
#include "port/le_bytes.h"

// Indexed by data set; go through ClampDataSet first, as LoadCampaignFile does.
const int16_t asCampaignPilotFiles[kCampaignDataSetCount] = {58, 61, 74};

// This list and the two pointers after it are null until CorrectPointers has run. They point into
// the roster and the campaign state and own nothing.
PilotEntry* apWingmanPilotsList[kWingmanCount];
int16_t* pCurrentCampaignDate = nullptr;
uint8_t* pElapsedCampaignDatePtr = nullptr;
// The raw series table, decoded one record at a time by GetSeriesRecord. The byte count beside it
// tells how much of the block is valid, which can be less than the block's size.
void* pMissionCampaignInfo = nullptr;
uint32_t nMissionCampaignInfoBytes = 0;
int32_t bCampaignActive = 0;
// 1 only while StartNewCampaign is inside RunTrainSim.
int32_t bCampaignStartupMode = 0;
int16_t nCampaignDataSet = 0;
int16_t nQueuedCampaignIndex = -1;
int32_t bPanRoomTransition = 0;

const char* const apszPilotRankNames[kRankCount] = {"2ND LT.", "1ST LT.", "CAPTAIN", "MAJOR",
                                                     "LT. COL."};
const char* const apszMedalNames[kMedalCount] = {"Bronze Star", "Silver Star", "Gold Star",
                                                 "Aurivex", "Halvic Medal of Valor"};

namespace {

// The names the aces carry in the base campaign and the first expansion.
const char* const kBaseAceNames[kEnemyAceCount] = {"Krasht", "Vollun", "Drezzak", "Thuvor"};

// The player's record until the name entry of a new campaign replaces it.
constexpr const char* kPlayerPlaceholderName = "RECRUIT";
constexpr const char* kPlayerPlaceholderCallSign = "ROOKIE";

// The entry starts zeroed and at most kPilotNameSize - 1 characters are copied, so a name that is
// too long is cut and still ends in a zero byte.
PilotEntry MakePilot(const char* name, const char* callSign, int16_t carried28, int16_t rank,
                     int16_t sorties, int16_t kills, int16_t carried36) {
  PilotEntry entry = {};
  std::strncpy(entry.szName, name, kPilotNameSize - 1);
  std::strncpy(entry.szCallSign, callSign, kPilotNameSize - 1);
  entry.nCarried28 = carried28;
  entry.nRank = rank;
  entry.nSorties = sorties;
  entry.nKills = kills;
  entry.nCarried36 = carried36;
  return entry;
}

// Everything not set here is zero, the mission number included. Series count from 1, as
// GetSeriesRecord expects. pPlayer is null too, so a copy of this state needs CorrectPointers
// before the player is used.
CampaignState MakeInitialState() {
  CampaignState state = {};
  state.acRibbons[0] = 1;
  state.acRibbons[1] = 1;
  state.cSeries = 1;
  for (uint8_t& ace : state.acAceStatus) ace = 1;
  state.asDate[0] = 110;
  state.asDate[1] = 2654;
  state.acClock[0] = 6;
  return state;
}

// An unknown data set falls back to the base campaign: both -1 and 3 give 0.
int32_t ClampDataSet(int32_t dataSet) {
  return dataSet >= 0 && dataSet < kCampaignDataSetCount ? dataSet : 0;
}

// Section of the data set's campaign file into *block: loaded into the block when there is one
// (an earlier load made it) and the section fits it, else into a new one of the section's size.
// The bytes loaded.
uint32_t LoadCampaignSection(int32_t file, int32_t section, void** block) {
  if (*block != nullptr) {
    // An expansion's sections may be larger than the base campaign's that the start-up loaded
    // first; the loader refuses a section larger than its block.
    PromptInsertNumberedDisk(file);
    // Compared as signed 64-bit values, so a negative size keeps the block instead of turning into
    // a huge unsigned number. Freeing also clears the pointer, which sends the code into the
    // allocating branch below.
    const int64_t size = GetPacketSize(DiskFileName(file), section);
    if (size > static_cast<int64_t>(GetPacketByteSize(*block))) FreePacketAndClear(block, 0);
  }
  if (*block == nullptr) {
    *block = LoadPacketAllocated(file, section);
    return GetPacketByteSize(*block);
  }
  LoadPacketIntoBuffer(file, section, *block);
  // The section may be smaller than the block a larger one was first loaded into; only what
  // was read counts.
  const int32_t loaded = GetPacketSize(DiskFileName(file), section);
  // Capped at the block's size, and 0 when the section has no positive size; GetSeriesRecord then
  // finds no records.
  return loaded > 0 ? std::min(static_cast<uint32_t>(loaded), GetPacketByteSize(*block)) : 0;
}

}  // namespace

// The order is the index: CorrectPointers takes the wingmen from entry 0 upwards and the player
// from kPlayerRosterEntry.
const PilotEntry aInitialPilotRecords[kRosterSize] = {
    MakePilot("ORVESK", "KESTOR", 3, 1, 11, 14, 1),
    MakePilot("VO.TERN", "VARGEN", 4, 2, 25, 32, 4),
    MakePilot("ZHEV", "DRUMLOK", 1, 3, 35, 37, 2),
    MakePilot("MERIK", "TUNDAX", 0, 3, 28, 43, 1),
    MakePilot("BELLORIAN", "ELVAN", 0, 2, 22, 20, 1),
    MakePilot("HOLLVIK", "GALMOTH", 2, 3, 42, 34, 2),
    MakePilot("TESSLORN", "ZEKTOR", 4, 0, 5, 6, 1),
    MakePilot("OKWANDE", "DOMRAX", 3, 2, 18, 23, 3),
    MakePilot(kPlayerPlaceholderName, kPlayerPlaceholderCallSign, 0, 0, 0, 0, 0),
};

// A new base-game campaign from program start, so that a flight without a campaign (the
// developer's single mission, the tests) finds its aces alive in series 1.
CampaignState stInitialCampaignState = MakeInitialState();
CampaignState stCampaignState = MakeInitialState();
// Has to stay below aInitialPilotRecords: objects in one source file are initialised from top to
// bottom, and these entries are copied from it.
PilotEntry aPilotEntriesList[kRosterSize] = {
    aInitialPilotRecords[0], aInitialPilotRecords[1], aInitialPilotRecords[2],
    aInitialPilotRecords[3], aInitialPilotRecords[4], aInitialPilotRecords[5],
    aInitialPilotRecords[6], aInitialPilotRecords[7], aInitialPilotRecords[8]};

const char* apszMazrukaiAceNames[kEnemyAceCount] = {kBaseAceNames[0], kBaseAceNames[1],
                                                    kBaseAceNames[2], kBaseAceNames[3]};

// Reads kSeriesRecordSize bytes, which the caller must have checked. Fields are taken byte by
// byte, because the packed layout puts words at odd offsets, such as the score at 3.
SeriesRecord DecodeSeriesRecord(const uint8_t* bytes) {
  const size_t n = kSeriesRecordSize;
  SeriesRecord record = {};
  record.nDebriefingPersonality = static_cast<int16_t>(SdlReadLe16(bytes, n, 0));
  record.cMissionCount = static_cast<int8_t>(bytes[2]);
  record.nScoreNeeded = static_cast<int16_t>(SdlReadLe16(bytes, n, 3));
  record.cPostSeriesSequence = static_cast<int8_t>(bytes[5]);
  record.cWonSeries = static_cast<int8_t>(bytes[6]);
  record.cWonShipType = static_cast<int8_t>(bytes[7]);
  record.cLostSeries = static_cast<int8_t>(bytes[8]);
  record.cLostShipType = static_cast<int8_t>(bytes[9]);
  for (int m = 0; m < kSeriesMissionSlots; ++m) {
    // A 10-byte head is followed by 20 bytes for each mission. Mission 2 starts at 50, with its
    // medal at 50, the medal score at 52 and the objective points from 54.
    const size_t at = 10 + 20 * static_cast<size_t>(m);
    SeriesMission& mission = record.aMissions[m];
    mission.nMedal = static_cast<int16_t>(SdlReadLe16(bytes, n, at));
    mission.nMedalScore = static_cast<int16_t>(SdlReadLe16(bytes, n, at + 2));
    for (int o = 0; o < kObjectivePointCount; ++o) {
      mission.acObjectivePoints[o] = static_cast<int8_t>(bytes[at + 4 + o]);
    }
  }
  return record;
}

// Goes further than ResetCampaignData, which keeps the loaded series table, the data set and the
// ace names.
void InitCampaignState() {
  stInitialCampaignState = MakeInitialState();
  stCampaignState = stInitialCampaignState;
  std::memcpy(aPilotEntriesList, aInitialPilotRecords, sizeof aPilotEntriesList);
  CorrectPointers();
  for (int ace = 0; ace < kEnemyAceCount; ++ace) apszMazrukaiAceNames[ace] = kBaseAceNames[ace];
  pMissionCampaignInfo = nullptr;
  nMissionCampaignInfoBytes = 0;
  bCampaignActive = 0;
  bCampaignStartupMode = 0;
  nCampaignDataSet = 0;
  nQueuedCampaignIndex = -1;
  bPanRoomTransition = 0;
}

// CorrectPointers comes after the copy, because assigning the whole state also overwrites pPlayer.
void ResetCampaignData() {
  stCampaignState = stInitialCampaignState;
  std::memcpy(aPilotEntriesList, aInitialPilotRecords, sizeof aPilotEntriesList);
  InitializeTrainSimHighScores();
  CorrectPointers();
}

// Call this after every assignment to the whole of stCampaignState. The other pointers hold fixed
// addresses, but pPlayer lies inside the state and is lost with the copy.
void CorrectPointers() {
  for (int i = 0; i < kWingmanCount; ++i) apWingmanPilotsList[i] = &aPilotEntriesList[i];
  stCampaignState.pPlayer = &aPilotEntriesList[kPlayerRosterEntry];
  pCurrentCampaignDate = stCampaignState.asDate;
  pElapsedCampaignDatePtr = stCampaignState.acClock;
}

void LoadCampaignFile(int32_t dataSet) {
  const int32_t file = asCampaignPilotFiles[ClampDataSet(dataSet)];
  LoadCampaignSection(file, kCampaignBackdropSection, &pConstellationDefinitionsPtr);
  // Only the series section's size is kept, since GetSeriesRecord checks its bounds against it.
  nMissionCampaignInfoBytes =
      LoadCampaignSection(file, kCampaignSeriesSection, &pMissionCampaignInfo);
}

// The reset comes first, as it would wipe the data set number and the expansion's pilots set
// further down. The autosave comes last, once the state and the campaign file are in place. The
// result is 0 in every case.
int StartNewCampaign(int16_t dataSet) {
  bCampaignActive = 1;
  ResetCampaignData();
  bCampaignStartupMode = 1;
  RunTrainSim();
  stCampaignState.nDataSet = dataSet;
  nCampaignDataSet = dataSet;
  bCampaignStartupMode = 0;
  if (SdlPlayingDw2()) SdlSetDw2Pilots(aPilotEntriesList, 1);
  LoadCampaignFile(dataSet);
  bPanRoomTransition = 0;
  nQueuedCampaignIndex = -1;
  SdlResetAutosave();
  SdlAutosaveCampaign();
  return 0;
}

int GetSeriesRecord(int32_t series, SeriesRecord* out) {
  if (series < 1 || pMissionCampaignInfo == nullptr) return 0;
  // Series N needs N whole records in the table, so a record cut short at the end is refused. The
  // product is 64-bit so that a large series number cannot overflow and slip past the test. On
  // failure *out is left untouched.
  const uint64_t end = static_cast<uint64_t>(series) * kSeriesRecordSize;
  if (end > nMissionCampaignInfoBytes) return 0;
  const auto* bytes = static_cast<const uint8_t*>(pMissionCampaignInfo);
  *out = DecodeSeriesRecord(bytes + (series - 1) * kSeriesRecordSize);
  return 1;
}

// A 0 can also mean that the series exists but the mission number lies outside it; *out is filled
// in that case. The count is capped at the slots a record holds, so a mission that passes can
// index aMissions.
int GetCurrentSeriesRecord(SeriesRecord* out) {
  if (!GetSeriesRecord(stCampaignState.cSeries, out)) return 0;
  const int32_t count = std::min<int32_t>(out->cMissionCount, kSeriesMissionSlots);
  return stCampaignState.cMission >= 0 && stCampaignState.cMission < count ? 1 : 0;
}

// This and the accessors below hand out addresses inside stCampaignState, so writes change the
// campaign directly, and a reset changes the value behind a pointer kept from earlier. An index
// out of range gives null, which callers must test.
uint8_t* CampaignAceStatus(int ace) {
  if (ace < 0 || ace >= kEnemyAceCount) return nullptr;
  return &stCampaignState.acAceStatus[ace];
}

int32_t* CampaignShipType() { return &stCampaignState.nShipType; }
int8_t* CampaignSeries() { return &stCampaignState.cSeries; }
int8_t* CampaignMission() { return &stCampaignState.cMission; }

int32_t* CampaignWingmanDeath(int wingman) {
  if (wingman < 0 || wingman >= kWingmanCount) return nullptr;
  return &stCampaignState.anWingmanDeaths[wingman];
}

int16_t* CampaignPromotionPoints() { return &stCampaignState.nPromotionPoints; }
int16_t* CampaignMissionScore() { return &stCampaignState.nMissionScore; }
