// Campaign and mission conversion. Every value is checked against the shared records' limits
// (a byte, a word, an index) before anything is written, so a refused mission or table leaves
// the one in use untouched.
#include "remake/data/nrv_mission_data.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "game/campaign/campaign_state.h"
#include "game/flight/mission_records.h"
#include "port/le_bytes.h"
#include "remake/data/nrv_bytes.h"
#include "remake/data/nrv_chunk_file.h"

namespace {

// A source series is 32 bytes of fields and four 24-byte mission blocks; the target packs the same
// into 10 bytes and four 20-byte blocks, hence 128 and 90.
constexpr size_t kSeriesSource = 128;
constexpr size_t kSeriesTarget = 90;
constexpr size_t kHeaderRecord = 24;
constexpr size_t kNavSource = 88;
constexpr size_t kNavRecord = kNavSource * kFileNavPointCount;  // 1,408
constexpr size_t kObjectiveSource = 68;
constexpr size_t kObjectiveRecord = kObjectiveSource * kObjectiveSourceCount;  // 1,088
constexpr size_t kShipSource = 76;
constexpr int kFileShips = 32;
constexpr size_t kShipRecord = kShipSource * kFileShips;  // 2,432
constexpr size_t kTextRecord = kMissionAuxDataSize;
constexpr int32_t kLastObjectType = 57;
// "None" in the unsigned byte fields (leader, formation, target, trigger); the signed fields use
// -1 instead.
constexpr int32_t kNone = 255;
constexpr int kLongestLeaderChain = 31;

// The range is that of a signed byte, so 127 passes and 128 is refused.
bool InByte(int32_t v) { return v >= -128 && v <= 127; }
bool InWord(int32_t v) { return v >= -32768 && v <= 32767; }
// The size passed on is just the value's own width, so nothing here guards the buffer: callers
// must have checked that the whole record is present.
int32_t Be32(const uint8_t* p) { return NrvReadBeS32(p, 4, 0); }
int32_t Be16(const uint8_t* p) { return NrvReadBeS16(p, 2, 0); }
bool HasZero(const uint8_t* p, size_t n) { return std::memchr(p, 0, n) != nullptr; }

void PutLe16(uint8_t* slot, size_t at, int32_t v) {
  // The write is bounded by one 90-byte slot, so at counts from the slot's start. A value of -1 is
  // stored as 0xFFFF.
  SdlWriteLe16(slot, kSeriesTarget, at, static_cast<uint16_t>(v));
}

// The campaign chunk's 13 series into slots 1-13 of table: 0, or -1 with SDL's error text.
int ConvertCampaign(const uint8_t* chunk, uint8_t* table) {
  // Slots are written as the series are checked, so a refusal at series 5 leaves slots 1-4 filled.
  // The table passed in must therefore be a scratch copy, never the one in use.
  for (int s = 0; s < kNrvCampaignSeries; ++s) {
    const uint8_t* in = chunk + s * kSeriesSource;
    uint8_t* out = table + (s + 1) * kSeriesTarget;
    const int32_t first = Be32(in), missions = Be32(in + 4), score = Be32(in + 8);
    const int32_t post = Be32(in + 12), won = Be32(in + 16), wonShip = Be32(in + 20);
    const int32_t lost = Be32(in + 24), lostShip = Be32(in + 28);
    if (first < 0 || first > 15 || missions < 0 || missions > 4 || !InWord(score) || post < -1 ||
        post > 65 || won < -1 || won > 13 || wonShip < -1 || wonShip > 3 || lost < -1 || lost > 13 ||
        lostShip < -1 || lostShip > 3) {
      return SDL_SetError("Invalid NRV campaign series %d", s + 1);
    }
    PutLe16(out, 0, first);
    out[2] = static_cast<uint8_t>(missions);
    PutLe16(out, 3, score);
    // The remake numbers two sequences apart from the game: its "none" and its victory.
    out[5] = static_cast<uint8_t>(post == -1 ? 4 : post == 5 ? 64 : post);
    // The casts keep -1 as 0xFF in the byte.
    out[6] = static_cast<uint8_t>(won);
    out[7] = static_cast<uint8_t>(wonShip);
    out[8] = static_cast<uint8_t>(lost);
    out[9] = static_cast<uint8_t>(lostShip);
    for (int m = 0; m < 4; ++m) {
      const uint8_t* block = in + 32 + 24 * m;
      const int32_t medal = Be32(block), threshold = Be32(block + 4);
      if (medal < -1 || medal > 4 || !InWord(threshold)) return SDL_SetError("Invalid NRV campaign medal");
      PutLe16(out, 10 + 20 * m, medal);
      PutLe16(out, 12 + 20 * m, threshold);
      // The two 32-bit values shrink to words while the other 16 bytes are copied unchanged, which
      // takes a block from 24 bytes to 20.
      std::memcpy(out + 14 + 20 * m, block + 8, 16);
    }
  }
  return 0;
}

// One mission, converted but not yet committed.
struct Mission {
  MissionHeader header;
  NavPointRecord navPoints[kFileNavPointCount];
  ObjectiveSourceRecord objectives[kObjectiveSourceCount];
  MissionShipRecord ships[kFileShips];
  uint8_t location[kMissionAuxDataSize];
  uint8_t system[kMissionAuxDataSize];
};

int ConvertHeader(const uint8_t* in, Mission* out) {
  // Words are read as signed, so 0xFFFF becomes -1 and passes the checks below where "none" is
  // allowed.
  for (int w = 0; w < kMissionHeaderWords; ++w) out->header.asWords[w] = static_cast<int16_t>(Be16(in + 2 * w));
  const int16_t* words = out->header.asWords;
  if (words[0] < 0 || words[0] > 15 || words[1] < -1 || words[1] > 31 || words[2] < 0 || words[2] > 31) {
    return SDL_SetError("Empty or invalid NRV mission header");
  }
  for (int w = kHeaderFirstFlightGroupShip; w <= kHeaderLastFlightGroupShip; ++w) {
    // An empty flight group place is -1; any other value has to be one of the 32 ship slots.
    if (words[w] < -1 || words[w] > 31) return SDL_SetError("Invalid NRV initial mission ship");
  }
  return 0;
}

int ConvertNavPoints(const uint8_t* block, Mission* out) {
  for (int n = 0; n < kFileNavPointCount; ++n) {
    const uint8_t* in = block + n * kNavSource;
    NavPointRecord* record = &out->navPoints[n];
    std::memset(record, 0, sizeof *record);
    // Only the first kNavPointNameSize bytes are copied, so the terminator must lie within them; a
    // longer name is refused, not cut.
    if (!HasZero(in, kNavPointNameSize)) return SDL_SetError("NRV nav %d name exceeds the ZV1 name buffer", n);
    std::memcpy(record->abBytes, in, kNavPointNameSize);
    const int32_t kind = Be32(in + 32);
    if (!InByte(kind)) return SDL_SetError("NRV nav %d type exceeds ZV1 storage", n);
    const int32_t radius = Be32(in + 48);
    if (!InWord(radius)) return SDL_SetError("NRV nav %d radius exceeds ZV1 storage", n);
    for (int t = 0; t < kNavPointTriggerCount; ++t) {
      // Triggers are byte pairs. When the first byte is 255 the second is ignored, so (255, 200)
      // passes, while (3, 16) is refused because the nav points are numbered 0-15.
      if (in[52 + 2 * t] != kNone && in[53 + 2 * t] > 15) {
        return SDL_SetError("NRV nav %d has an invalid trigger target", n);
      }
    }
    for (int k = 0; k < 2; ++k) {
      const int32_t type = Be32(in + 60 + 4 * k);
      // -1 is accepted as no object, and 57 is the highest type taken.
      if (type < -1 || type > kLastObjectType) return SDL_SetError("NRV nav %d uses an unsupported object type %d", n, type);
      SetNavPointField(record, kNpShipType, k, type);
    }
    for (int s = 0; s < kNavPointShipCount; ++s) {
      const int32_t ship = Be16(in + 68 + 2 * s);
      if (ship < -1 || ship > 31) return SDL_SetError("NRV nav %d references an invalid mission ship", n);
      SetNavPointField(record, kNpMissionShip, s, ship);
    }
    SetNavPointField(record, kNpKind, 0, kind);
    for (int c = 0; c < 3; ++c) SetNavPointField(record, kNpPosition, c, Be32(in + 36 + 4 * c));
    SetNavPointField(record, kNpRadius, 0, radius);
    // The trigger pairs are single bytes, so they are copied as they are with no change of byte
    // order.
    std::memcpy(record->abBytes + 45, in + 52, 2 * kNavPointTriggerCount);
  }
  return 0;
}

// The number of objectives before the end mark, or -1 with SDL's error text.
int ConvertObjectives(const uint8_t* block, Mission* out) {
  // Doubles as a flag: below zero the end mark has not been met and records are still being
  // checked.
  int end = -1;
  for (int o = 0; o < kObjectiveSourceCount; ++o) {
    const uint8_t* in = block + o * kObjectiveSource;
    ObjectiveSourceRecord* record = &out->objectives[o];
    std::memset(record, 0, sizeof *record);
    const int32_t kind = Be32(in);
    const int32_t target = Be16(in + 4);
    SetObjectiveSourceField(record, kOsKind, kind);
    SetObjectiveSourceField(record, kOsTarget, target);
    std::memcpy(record->abBytes + 6, in + 6, kObjectiveNoteSize);
    // Records after the mark are stored but not checked, so nothing may rely on their kind or
    // target; CrossCheck stops at the returned count for that reason.
    if (end >= 0) continue;  // past the end mark: carried as it is
    // Tested before the range check, which would refuse -1. Kinds 0, 2, -1 return 2, and a mark in
    // the first record returns 0, which is valid.
    if (kind == -1) {
      end = o;
      continue;
    }
    // The target's limit depends on the kind: for kind 0 it is one of 16 nav points, for kinds 1-4
    // one of 32 ships.
    if (kind < 0 || kind > 4 || target < 0 || target >= (kind == 0 ? 16 : 32) ||
        !HasZero(in + 6, kObjectiveNoteSize)) {
      return SDL_SetError("Invalid NRV objective %d", o);
    }
  }
  // The mark takes up one of the 16 records, so a mission can have at most 15 objectives.
  if (end < 0) return SDL_SetError("NRV objective list has no terminator for ZV1's objective builder");
  return end;
}

// Maps one 32-bit source value to a field of the game's ship record; index picks the element of
// fields that have several, such as the three offsets.
struct ShipField {
  size_t source;
  MissionShipField target;
  int index;
  int storage;  // 0 any 32 bits, 1 a byte, 2 a word
};

// These 18 values cover source bytes 0-71; the last four bytes of the 76 are single-byte fields
// that ConvertShips stores itself.
constexpr ShipField kShipFields[] = {
    {0, kMsObjectType, 0, 0},     {4, kMsSide, 0, 0},        {8, kMsCarried8, 0, 1},
    {12, kMsCarried9, 0, 1},      {16, kMsMissionType, 0, 0}, {20, kMsNavPoint, 0, 1},
    {24, kMsOffset, 0, 0},        {28, kMsOffset, 1, 0},      {32, kMsOffset, 2, 0},
    {36, kMsAngles, 0, 2},        {40, kMsAngles, 1, 2},      {44, kMsAngles, 2, 2},
    {48, kMsFormationPlace, 0, 1}, {52, kMsSpeed, 0, 2},      {56, kMsCarried36, 0, 0},
    {60, kMsPilot, 0, 0},         {64, kMsCarried48, 0, 2},   {68, kMsCarried50, 0, 0},
};

int ConvertShips(const uint8_t* block, Mission* out) {
  for (int s = 0; s < kFileShips; ++s) {
    const uint8_t* in = block + s * kShipSource;
    MissionShipRecord* record = &out->ships[s];
    std::memset(record, 0, sizeof *record);
    for (const ShipField& field : kShipFields) {
      const int32_t value = Be32(in + field.source);
      // The storage limits apply to empty slots as well, since each of the 32 records is stored
      // whole; the limits on meaning further down apply to occupied slots only.
      if (field.storage == 1 && !InByte(value)) {
        return SDL_SetError("NRV ship %d field +0x%x exceeds ZV1 byte storage", s, static_cast<unsigned>(field.source));
      }
      if (field.storage == 2 && !InWord(value)) {
        return SDL_SetError("NRV ship %d field +0x%x exceeds ZV1 word storage", s, static_cast<unsigned>(field.source));
      }
      SetMissionShipField(record, field.target, field.index, value);
    }
    SetMissionShipField(record, kMsStatus, 0, in[72]);
    SetMissionShipField(record, kMsLeader, 0, in[73]);
    SetMissionShipField(record, kMsFormation, 0, in[74]);
    SetMissionShipField(record, kMsMissionTarget, 0, in[75]);
    const int32_t type = Be32(in);
    if (type < -1 || type > kLastObjectType) {
      return SDL_SetError("NRV ship %d uses an unsupported type, nav point or mission mode", s);
    }
    // From here on an empty slot may hold anything, including a leader above 31, so later code
    // must test for an empty ship before it follows that ship's fields.
    if (type == -1) continue;
    const int32_t side = Be32(in + 4), missionType = Be32(in + 16), nav = Be32(in + 20);
    if (side < 0 || side > 2 || nav < 0 || nav > 15 || missionType < -1 || missionType > 11 || missionType == 8) {
      return SDL_SetError("NRV ship %d uses an unsupported type, nav point or mission mode", s);
    }
    const int32_t place = Be32(in + 48), speed = Be32(in + 52), pilot = Be32(in + 60);
    const int32_t leader = in[73], formation = in[74], target = in[75];
    // The place is checked only when the ship has a formation. Mission type 6 narrows the target
    // to 0-15, so 20 and even 255 are refused there, though other types accept 255.
    if (speed < 0 || pilot < 0 || pilot > 17 || (leader > 31 && leader != kNone) ||
        (target > 31 && target != kNone) || (formation > 4 && formation != kNone) ||
        (formation != kNone && (place < 0 || place > 7)) || (missionType == 6 && target > 15)) {
      return SDL_SetError("NRV ship %d exceeds ZV1 pilot, formation or mission-target limits", s);
    }
  }
  return 0;
}

// The index is not checked, so callers must pass 0-31.
bool EmptyShip(const Mission& m, int ship) { return GetMissionShipField(&m.ships[ship], kMsObjectType) == -1; }

// Runs after all the converters, because it uses their range checks to index ships and needs the
// whole ship table to see which slots are empty.
int CrossCheck(const Mission& m, int objectives) {
  if (EmptyShip(m, m.header.asWords[kHeaderPlayerShip])) return SDL_SetError("NRV mission has no player ship");
  for (int o = 0; o < objectives; ++o) {
    // A kind 0 target numbers a nav point, so looking it up among the ships would be meaningless.
    if (GetObjectiveSourceField(&m.objectives[o], kOsKind) == 0) continue;
    if (EmptyShip(m, GetObjectiveSourceField(&m.objectives[o], kOsTarget))) {
      return SDL_SetError("NRV objective %d references an empty ship", o);
    }
  }
  for (int s = 0; s < kFileShips; ++s) {
    if (EmptyShip(m, s) || GetMissionShipField(&m.ships[s], kMsFormation) == kNone) continue;
    int at = s;
    int links = 0;
    bool valid = true;
    // Follows leaders up to the ship that has none. With ship 5 led by 2 and 2 led by nobody, the
    // walk ends at 2 after one link; a ship without a leader ends at itself.
    while (GetMissionShipField(&m.ships[at], kMsLeader) != kNone) {
      at = GetMissionShipField(&m.ships[at], kMsLeader);
      // Among 32 ships a chain without repeats has at most 31 links, so a 32nd proves a cycle. The
      // empty test also stops the walk before an empty slot's unchecked leader is used as an
      // index.
      if (++links > kLongestLeaderChain || EmptyShip(m, at)) {
        valid = false;
        break;
      }
    }
    // The ship at the head of the chain must have a formation of its own; those in between are not
    // tested here, but each gets its own turn in the outer loop if it has one.
    if (!valid || GetMissionShipField(&m.ships[at], kMsFormation) == kNone) {
      return SDL_SetError("NRV ship %d has an invalid or cyclic formation leader chain", s);
    }
  }
  return 0;
}

struct ChunkSpec {
  uint32_t id;
  size_t record;
};
// In chunk order, which SdlLoadNrvMissionData relies on: records[0] goes to ConvertHeader, and so
// on to the two texts at 4 and 5.
constexpr ChunkSpec kMissionChunks[6] = {{1, kHeaderRecord}, {2, kNavRecord}, {3, kObjectiveRecord},
                                         {4, kShipRecord},   {5, kTextRecord}, {6, kTextRecord}};

}  // namespace

int SdlLoadNrvCampaignData(const char* dataPath, uint8_t** table, size_t* size) {
  if (nCampaignDataSet < 0 || nCampaignDataSet > kNrvLastDataSet) return SDL_SetError("Invalid NRV campaign data set");
  NrvCMFile file{};
  if (NrvCMOpen(dataPath, &file) != 0) return -1;
  char type[16];
  std::snprintf(type, sizeof type, "CMP%d", nCampaignDataSet);
  NrvCMChunk chunk{};
  int result = NrvCMGetChunk(&file, type, 2, &chunk);
  NrvCMClose(&file);
  if (result != 0) return -1;
  // Zeroed because the conversion fills slots 1-13 only, and the slots around them must stay zero.
  uint8_t converted[kNrvCampaignTableBytes] = {};
  // This single size test is what lets ConvertCampaign read all 13 series without further bounds
  // checks.
  if (chunk.nSize < kNrvCampaignChunkBytes) {
    result = SDL_SetError("Truncated NRV campaign table");
  } else {
    result = ConvertCampaign(chunk.pBytes, converted);
  }
  SDL_free(chunk.pBytes);
  if (result != 0) return -1;
  // Left until the conversion has succeeded. If it fails, the old block stays valid and both
  // *table and the game's pointer still refer to it.
  auto* buffer = static_cast<uint8_t*>(SDL_realloc(*table, kNrvCampaignTableBytes));
  if (buffer == nullptr) return SDL_OutOfMemory();
  std::memcpy(buffer, converted, kNrvCampaignTableBytes);
  *table = buffer;
  *size = kNrvCampaignTableBytes;
  // Set again on each load because the block may have moved; it skips slot 0 and points at series
  // 1.
  pMissionCampaignInfo = buffer + kSeriesTarget;
  // Series 1-13 and the zero slot after them lie behind the pointer.
  nMissionCampaignInfoBytes = static_cast<uint32_t>(kNrvCampaignTableBytes - kSeriesTarget);
  return 0;
}

int SdlLoadNrvMissionData(const char* dataPath, int series, int mission) {
  const int dataSet = nCampaignDataSet;
  if (series < 0 || series > kNrvLastSeries || mission < 0 || mission > kNrvLastMission || dataSet < 0 ||
      dataSet > kNrvLastDataSet) {
    return SDL_SetError("NRV mission selection is outside MOD0..2, series 0..15, mission 0..3");
  }
  NrvCMFile file{};
  if (NrvCMOpen(dataPath, &file) != 0) return -1;
  char type[16];
  std::snprintf(type, sizeof type, "MOD%d", dataSet);
  NrvCMChunk chunks[6] = {};
  const uint8_t* records[6] = {};
  int result = 0;
  // Stops at the first failure. Chunks not reached keep null pointers, which SDL_free accepts in
  // the cleanup at the end.
  for (int c = 0; c < 6 && result == 0; ++c) {
    const ChunkSpec& spec = kMissionChunks[c];
    // Chunks 1-5 hold a record per mission, chunk 6 one per series. Series 2, mission 3 gives
    // index 11, so its ships start at 11 x 2,432 = 26,752 and the chunk needs 29,184 bytes.
    const size_t index = spec.id == 6 ? static_cast<size_t>(series) : static_cast<size_t>(series * 4 + mission);
    if (NrvCMGetChunk(&file, type, spec.id, &chunks[c]) != 0) {
      result = -1;
    } else if (chunks[c].nSize < (index + 1) * spec.record) {
      result = SDL_SetError("Truncated %s/%u for series %d mission %d", type, spec.id, series, mission);
    } else {
      records[c] = chunks[c].pBytes + index * spec.record;
    }
  }
  NrvCMClose(&file);
  auto* converted = static_cast<Mission*>(SDL_calloc(1, sizeof(Mission)));
  if (result == 0 && converted == nullptr) result = SDL_OutOfMemory();
  int objectives = 0;
  if (result == 0) result = ConvertHeader(records[0], converted);
  if (result == 0) result = ConvertNavPoints(records[1], converted);
  if (result == 0) {
    objectives = ConvertObjectives(records[2], converted);
    // A count of zero or more is a success here, so it is kept apart from result, where anything
    // but 0 means failure.
    if (objectives < 0) result = -1;
  }
  if (result == 0) result = ConvertShips(records[3], converted);
  if (result == 0) result = CrossCheck(*converted, objectives);
  // The commit: no step in this block can fail, so the game's header, tables and texts change
  // together or not at all.
  if (result == 0) {
    std::memcpy(converted->location, records[4], kMissionAuxDataSize);
    std::memcpy(converted->system, records[5], kMissionAuxDataSize);
    stCurrentMissionHeader = converted->header;
    std::memcpy(aMissionNavPoints, converted->navPoints, sizeof converted->navPoints);
    std::memcpy(aMissionObjectiveSources, converted->objectives, sizeof converted->objectives);
    std::memcpy(aMissionShips, converted->ships, sizeof converted->ships);
    std::memcpy(abMissionAuxData, converted->location, kMissionAuxDataSize);
    std::memcpy(abSeriesAuxData, converted->system, kMissionAuxDataSize);
  }
  // Everything was copied out by value, so the scratch mission and the chunks that records points
  // into can go on success and failure alike.
  SDL_free(converted);
  for (NrvCMChunk& chunk : chunks) SDL_free(chunk.pBytes);
  return result;
}

const char* SdlNrvAuxText(const uint8_t* text, char* out, size_t size) {
  // With no room for even the terminator, out is returned unwritten and must not be read as a
  // string.
  if (size == 0) return out;
  size_t length = 0;
  while (length < kMissionAuxDataSize && length + 1 < size && text[length] != 0) ++length;
  // A text that fills its whole record needs no terminator of its own. One too long for out is
  // cut: with size 5, "Alpha" becomes "Alph".
  std::memcpy(out, text, length);
  out[length] = '\0';
  return out;
}
