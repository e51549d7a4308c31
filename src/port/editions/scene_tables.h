// The scene tables of briefing and mid-game sections: S entries of two u32 (where a sub-table's
// 13-byte records start, where its string area starts), each record's text at a u16 offset into
// its sub-table's string area (byte 7), records beginning with 254 carrying none.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t kSceneRecordBytes = 13;
constexpr uint8_t kSceneRecordWithoutText = 254;
constexpr uint32_t kSceneTextOffsetField = 7;

struct SceneSubTable {
  uint32_t start;    // first record
  uint32_t strings;  // string area, where the records end
  uint32_t end;      // the next sub-table's start, or the section's end
};

// Sub-tables of a briefing file's section: 7 in section 0, 1 in sections 1 and 2, 5 from 3 on.
uint32_t SdlBriefingSubTables(int32_t section);
// Reads and checks the scene tables of a section with count sub-tables: each sub-table lies
// within the section after the entries, its records fill whole 13-byte steps up to its string
// area, and every text record's text ends before the sub-table's end. False on any fault.
bool SdlReadSceneTables(const uint8_t* data, uint32_t size, uint32_t count,
                        std::vector<SceneSubTable>* tables);
// The text of a record of a checked sub-table, or null for a record beginning with 254.
const char* SdlSceneRecordText(const uint8_t* data, const SceneSubTable& table, uint32_t record);
