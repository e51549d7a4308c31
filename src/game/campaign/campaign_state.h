// The campaign state, the pilot roster and the series table of the running campaign: reset,
// start and the accessors the flight code reads and writes through.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kEnemyAceCount = 4;
constexpr int kWingmanCount = 8;
constexpr int kRosterSize = 9;        // entries 0-7 the wingmen, 8 the player
constexpr int kPlayerRosterEntry = 8;
constexpr int kMedalCount = 5;
constexpr int kRibbonCount = 12;
constexpr int kSeriesHistorySize = 8;
constexpr size_t kPilotNameSize = 14;
constexpr size_t kPilotEntrySize = 38;
constexpr size_t kPilotNameAndCallSignSize = 28;  // what a loaded game takes of a replacement
constexpr int kRankCount = 5;
constexpr int kMedalAurivex = 3;
constexpr int8_t kSeriesCampaignOver = -1;

// The campaign file of each data set (install-table file index): section 0 the backdrop
// definitions, section 1 the series table.
constexpr int kCampaignDataSetCount = 3;
extern const int16_t asCampaignPilotFiles[kCampaignDataSetCount];
constexpr int32_t kCampaignBackdropSection = 0;
constexpr int32_t kCampaignSeriesSection = 1;

// A pilot record; the layout is the saved-game file's (name, call sign, five int16 values).
struct PilotEntry {
  char szName[kPilotNameSize];      // surname, upper case, zero-padded
  char szCallSign[kPilotNameSize];  // call sign, upper case, zero-padded
  int16_t nCarried28;               // carried with the record, not interpreted
  int16_t nRank;                    // 0-4, names in apszPilotRankNames
  int16_t nSorties;
  int16_t nKills;
  int16_t nCarried36;               // carried with the record, not interpreted
};
static_assert(sizeof(PilotEntry) == kPilotEntrySize, "pilot records are 38 bytes");

// The progress of a campaign. The saved-game file keeps it packed field by field (68 bytes).
struct CampaignState {
  PilotEntry* pPlayer;                     // roster entry 8; re-pointed by CorrectPointers
  int32_t nShipType;                       // object type of the player's fighter
  uint8_t acMedals[kMedalCount];           // times each medal was awarded
  uint8_t acRibbons[kRibbonCount];         // 0 or 1
  int8_t cMission;                         // mission within the series, from 0
  int8_t cSeries;                          // series from 1; -1 once the campaign is over
  int8_t cHistoryCount;                    // series completed
  uint8_t acHistory[kSeriesHistorySize];   // the series completed, in order
  int32_t anWingmanDeaths[kWingmanCount];  // 0 alive, else 4 x series + mission of the death
  uint8_t acAceStatus[kEnemyAceCount];     // bits: 1 alive, 2 killed (ai_predicates.h)
  int16_t asDate[2];                       // day of the year 1-365, then the year
  uint8_t acClock[2];                      // hour, minute
  int16_t nEjections;
  int16_t nPromotionPoints;
  int16_t nMissionScore;                   // the wing's score of the current flight
  int16_t nSeriesScore;                    // the player's scores summed over the series
  int16_t nDataSet;                        // 0 base game, 1 first expansion, 2 second (and 1.5)
};

// A series record of a campaign file as read from its 90 bytes.
constexpr size_t kSeriesRecordSize = 90;
constexpr int kSeriesMissionSlots = 4;
constexpr int kObjectivePointCount = 16;
struct SeriesMission {
  int16_t nMedal;       // medal 0-4 offered
  int16_t nMedalScore;  // the player's score that earns it
  int8_t acObjectivePoints[kObjectivePointCount];
};
struct SeriesRecord {
  int16_t nDebriefingPersonality;
  int8_t cMissionCount;     // at most 4
  int16_t nScoreNeeded;
  int8_t cPostSeriesSequence;  // -1 none, 64 victory, 65 the carrier's escape, else "Meanwhile"
  int8_t cWonSeries;           // next series when won, -1 the campaign ends
  int8_t cWonShipType;
  int8_t cLostSeries;
  int8_t cLostShipType;
  SeriesMission aMissions[kSeriesMissionSlots];
};
// Decodes a series record from its 90 bytes.
SeriesRecord DecodeSeriesRecord(const uint8_t* bytes);

extern CampaignState stCampaignState;              // the running campaign
extern CampaignState stInitialCampaignState;       // the template of a new campaign
extern PilotEntry aPilotEntriesList[kRosterSize];  // the roster
extern const PilotEntry aInitialPilotRecords[kRosterSize];
extern PilotEntry* apWingmanPilotsList[kWingmanCount];  // roster entries 0-7
extern int16_t* pCurrentCampaignDate;              // the state's date
extern uint8_t* pElapsedCampaignDatePtr;           // the state's clock
extern const char* const apszPilotRankNames[kRankCount];
extern const char* const apszMedalNames[kMedalCount];
// The enemy aces' names; the second expansion points all four at its own ace.
extern const char* apszMazrukaiAceNames[kEnemyAceCount];

// The series table block (section 1 of the campaign file) and the bytes loaded into it.
extern void* pMissionCampaignInfo;
extern uint32_t nMissionCampaignInfoBytes;

extern int32_t bCampaignActive;        // a campaign runs and the player lives: saving allowed
extern int32_t bCampaignStartupMode;   // the next step opens in the barracks
extern int16_t nCampaignDataSet;       // the data set being played, as the state's field
extern int16_t nQueuedCampaignIndex;   // a data set to switch to at the next step, -1 none
extern int32_t bPanRoomTransition;     // the next bar visit opens with the pan

// Puts the state, the roster and the flags back to the program start (tests, the entry).
void InitCampaignState();
// The template and the initial roster into the running ones, the simulator's scores reseeded.
void ResetCampaignData();
// Points the wingman list, the state's player and the date pointers into the state and roster.
void CorrectPointers();
// Opens a new campaign of the data set: 0.
int StartNewCampaign(int16_t dataSet);
// Loads the data set's campaign file (backdrops and series table) into the existing blocks.
void LoadCampaignFile(int32_t dataSet);
// The record of series 1.. from the loaded table: 1, or 0 when the table does not hold it.
int GetSeriesRecord(int32_t series, SeriesRecord* out);
// The record of the state's series, with its mission inside the record's count: 1, or 0 when
// the table does not hold them (damaged data).
int GetCurrentSeriesRecord(SeriesRecord* out);

// The status byte of enemy ace 0-3 in the running campaign (null for another index): 1 alive,
// 2 killed, 4 second first-engage message, 8 message sent this flight, 0x20 may escape once.
uint8_t* CampaignAceStatus(int ace);
// The object type of the player's fighter.
int32_t* CampaignShipType();
// The current series (from 1) and mission (from 0).
int8_t* CampaignSeries();
int8_t* CampaignMission();
// The death code of wingman 0-7 (0 alive, else 4 x series + mission), null for another index.
int32_t* CampaignWingmanDeath(int wingman);
int16_t* CampaignPromotionPoints();
int16_t* CampaignMissionScore();
