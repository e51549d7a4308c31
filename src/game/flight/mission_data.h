// Reading a mission from the campaign's mission data file into the in-memory records, with
// every index the records hold checked before anything is committed.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kMissionDataSetCount = 3;
constexpr int kMissionsPerSeries = 4;
constexpr int32_t kMissionIndexLimit = 64;  // d = series x 4 + mission is 0..63
constexpr int kMissionDataSections = 6;
constexpr int kFileMissionShipCount = 32;
constexpr size_t kFileMissionHeaderSize = 24;
constexpr size_t kFileNavPointSize = 77;
constexpr size_t kFileObjectiveSize = 64;
constexpr size_t kFileMissionShipSize = 42;
constexpr size_t kMissionDataErrorSize = 160;

// Install-table file of the mission data of each data set.
extern const int16_t asMissionDataFiles[kMissionDataSetCount];
// Why the last mission was refused ("" after a mission was read).
extern char szMissionDataError[kMissionDataErrorSize];

// One section of a mission data file as loaded.
struct MissionDataSection {
  const uint8_t* pBytes;
  uint32_t nSize;
};

// Converts the mission of series and mission from the six sections into the records: 0, or 1
// with szMissionDataError set and the records left as they were.
int ConvertMissionData(const MissionDataSection sections[kMissionDataSections], int32_t series,
                       int32_t mission);
// Loads the six sections of the data set's mission data file and converts the mission: 0, or 1
// (a line on standard error says why) when the mission does not exist or is damaged.
int LoadMissionData(int32_t series, int32_t mission);
