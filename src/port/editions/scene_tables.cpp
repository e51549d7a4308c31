// Scene tables of briefing and mid-game sections, as the translation and voice hooks read them.
#include "port/editions/scene_tables.h"

#include <cstring>

#include "port/le_bytes.h"

// Finds the texts of a section's scene records in place, without copying them.
// SdlBriefingSubTables can supply the count that SdlReadSceneTables works with; that function
// checks the section and lists its sub-tables. SdlSceneRecordText then follows a listed entry
// without bounds checks of its own, so the check has to come first.
uint32_t SdlBriefingSubTables(int32_t section) {
  if (section == 0) return 7;
  return section <= 2 ? 1 : 5;
}

bool SdlReadSceneTables(const uint8_t* data, uint32_t size, uint32_t count,
                        std::vector<SceneSubTable>* tables) {
  tables->clear();
  if (data == nullptr || count == 0 || uint64_t{size} < uint64_t{count} * 8) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t start = SdlReadLe32(data, size, i * 8u);
    const uint32_t strings = SdlReadLe32(data, size, i * 8u + 4);
    // A sub-table ends where the next one starts: entries starting at 16 and 60 in a section of
    // 100 bytes end at 60 and 100.
    const uint32_t end = i + 1 < count ? SdlReadLe32(data, size, (i + 1) * 8u) : size;
    if (uint64_t{start} < uint64_t{count} * 8 || start > strings || strings > end || end > size ||
        (strings - start) % kSceneRecordBytes != 0) {
      tables->clear();
      return false;
    }
    const SceneSubTable table = {start, strings, end};
    for (uint32_t record = 0; record < (strings - start) / kSceneRecordBytes; ++record) {
      const uint32_t at = start + record * kSceneRecordBytes;
      if (data[at] == kSceneRecordWithoutText) continue;
      const uint32_t text = strings + SdlReadLe16(data, size, at + kSceneTextOffsetField);
      // The terminator must come before end, because SdlSceneRecordText hands out a bare C string
      // pointer into the section.
      if (text >= end || std::memchr(data + text, 0, end - text) == nullptr) {
        tables->clear();
        return false;
      }
    }
    tables->push_back(table);
  }
  return true;
}

const char* SdlSceneRecordText(const uint8_t* data, const SceneSubTable& table, uint32_t record) {
  const uint32_t at = table.start + record * kSceneRecordBytes;
  if (data[at] == kSceneRecordWithoutText) return nullptr;
  return reinterpret_cast<const char*>(data + table.strings +
                                       SdlReadLe16(data, table.end, at + kSceneTextOffsetField));
}
