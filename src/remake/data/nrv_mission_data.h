// The remake's campaign table and missions, converted from its big-endian chunks into the shared
// series table and mission records that the game's campaign and flight read.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kNrvCampaignSeries = 13;                 // series 1-13 in a campaign table
constexpr size_t kNrvCampaignChunkBytes = 13 * 128;    // 1,664
constexpr size_t kNrvCampaignTableBytes = 15 * 90;     // slots 0-14 of 90 bytes; 0 and 14 zero
constexpr int kNrvLastSeries = 15;                     // missions of series 0 (simulator) to 15
constexpr int kNrvLastMission = 3;
constexpr int kNrvLastDataSet = 2;

// Converts the campaign table of nCampaignDataSet from dataPath into *table (grown or shrunk with
// SDL's allocator to 1,350 bytes; *size follows) and points pMissionCampaignInfo at its slot 1.
// 0, or -1 with SDL's error text, the buffer and the pointer left as they were.
int SdlLoadNrvCampaignData(const char* dataPath, uint8_t** table, size_t* size);
// Converts series/mission of nCampaignDataSet into the shared mission tables: 0, or -1 with SDL's
// error text and the tables left as they were.
int SdlLoadNrvMissionData(const char* dataPath, int series, int mission);
// One of the 40-byte mission texts (the location, the system name), which the data does not
// promise to terminate, as a terminated text of at most 40 characters.
const char* SdlNrvAuxText(const uint8_t* text, char* out, size_t size);
