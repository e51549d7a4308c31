// Tests of the in-memory mission records: every field at its byte offset, and damaged values.
#include "game/flight/mission_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Writes a pattern through set and checks that exactly the field's bytes hold it.
template <typename Record, typename Field, typename Setter>
void ExpectFieldAt(Record* record, Field field, int index, size_t offset, size_t width,
                   Setter set) {
  // Clearing the record first means that any byte the setter touches outside its field stands out
  // as non-zero.
  std::memset(record->abBytes, 0, sizeof record->abBytes);
  // The bytes of each pattern differ and the highest bit is set, so swapped bytes, a short write
  // or a clamp to the signed range are all caught. For two bytes, 0x8123 is 33059, more than an
  // int16 can hold, and the setter must keep its low 16 bits.
  const uint32_t pattern = width == 4 ? 0x81234567u : width == 2 ? 0x8123u : 0x81u;
  set(record, field, index, static_cast<int32_t>(pattern));
  // The whole record is scanned, not just the field, so a write that spills into a neighbour fails
  // too. A failed assertion here leaves this helper only; the calling loop goes on to the next
  // field.
  for (size_t at = 0; at < sizeof record->abBytes; ++at) {
    const bool inside = at >= offset && at < offset + width;
    // Fields are stored low byte first. For a four-byte field at offset 4, byte 5 is pattern >> 8,
    // cut to 0x45, and byte 7 is 0x81.
    const uint8_t expected = inside ? static_cast<uint8_t>(pattern >> (8 * (at - offset))) : 0;
    ASSERT_EQ(record->abBytes[at], expected)
        << "field " << field << "[" << index << "] byte " << at;
  }
}

// One row of an expected layout. The field is a plain int so that ship, nav-point and objective
// tables can share the type; each test casts it back to its own enum.
struct Layout {
  int field;
  int index;
  size_t offset;
  size_t width;
};

TEST(MissionRecords, MissionShipFieldsSitAtTheirMemoryOffsets) {
  // Fields are packed without padding, so many four-byte values sit at odd or unaligned offsets,
  // such as the mission type at 10. Arrays are tried at their first and last index: offset 2 is at
  // 15 + 2 * 4 = 23, angle 2 at 27 + 2 * 2 = 31.
  const Layout layout[] = {
      {kMsObjectType, 0, 0, 4},      {kMsSide, 0, 4, 4},
      {kMsCarried8, 0, 8, 1},        {kMsCarried9, 0, 9, 1},
      {kMsMissionType, 0, 10, 4},    {kMsNavPoint, 0, 14, 1},
      {kMsOffset, 0, 15, 4},         {kMsOffset, 2, 23, 4},
      {kMsAngles, 0, 27, 2},         {kMsAngles, 2, 31, 2},
      {kMsFormationPlace, 0, 33, 1}, {kMsSpeed, 0, 34, 2},
      {kMsCarried36, 0, 36, 4},      {kMsPilot, 0, 40, 4},
      {kMsCarried48, 0, 48, 2},      {kMsCarried50, 0, 50, 4},
      {kMsStatus, 0, 54, 1},         {kMsLeader, 0, 55, 1},
      {kMsFormation, 0, 56, 1},      {kMsMissionTarget, 0, 57, 1},
  };
  MissionShipRecord record;
  for (const Layout& l : layout) {
    ExpectFieldAt(&record, static_cast<MissionShipField>(l.field), l.index, l.offset, l.width,
                  SetMissionShipField);
  }
  std::memset(record.abBytes, 0, sizeof record.abBytes);
  // The layout check above writes only, so reading is tried here at both ends: a four-byte -1
  // keeps its sign, while a one-byte 255 stays 255.
  SetMissionShipField(&record, kMsSide, 0, -1);
  SetMissionShipField(&record, kMsLeader, 0, 255);
  EXPECT_EQ(GetMissionShipField(&record, kMsSide), -1);
  EXPECT_EQ(GetMissionShipField(&record, kMsLeader), 255) << "bytes read unsigned";
  // Only the address of this variable matters; its value is never used.
  static int sequence;
  SetMissionShipCannedSequence(&record, &sequence);
  EXPECT_EQ(GetMissionShipCannedSequence(&record), &sequence);
  void* stored = nullptr;
  // The pointer is copied out bytewise because a byte array gives no promise of pointer alignment.
  // Since it shares bytes 40 to 43 with the pilot, a record can hold either a pilot or a canned
  // sequence, and setting one destroys the other.
  std::memcpy(&stored, record.abBytes + 40, sizeof stored);
  EXPECT_EQ(stored, &sequence) << "the pointer takes bytes 40-47, over the pilot";
}

TEST(MissionRecords, NavPointFieldsSitAtTheirMemoryOffsets) {
  // Trigger kinds and trigger nav points alternate byte by byte: trigger n has its kind at 45 + 2n
  // and its nav point at 46 + 2n, so trigger 3 uses 51 and 52. The ten mission ships start at 61,
  // two bytes each, with the last at 61 + 9 * 2 = 79.
  const Layout layout[] = {
      {kNpKind, 0, 30, 1},        {kNpPosition, 0, 31, 4},        {kNpPosition, 2, 39, 4},
      {kNpRadius, 0, 43, 2},      {kNpTriggerKind, 0, 45, 1},     {kNpTriggerNavPoint, 0, 46, 1},
      {kNpTriggerKind, 3, 51, 1}, {kNpTriggerNavPoint, 3, 52, 1}, {kNpShipType, 0, 53, 4},
      {kNpShipType, 1, 57, 4},    {kNpMissionShip, 0, 61, 2},     {kNpMissionShip, 9, 79, 2},
  };
  NavPointRecord record;
  for (const Layout& l : layout) {
    ExpectFieldAt(&record, static_cast<NavPointField>(l.field), l.index, l.offset, l.width,
                  SetNavPointField);
  }
  std::memset(record.abBytes, 0, sizeof record.abBytes);
  SetNavPointField(&record, kNpTriggerKind, 1, -1);
  EXPECT_EQ(GetNavPointField(&record, kNpTriggerKind, 1), -1) << "a trigger kind of -1 is none";
  SetNavPointField(&record, kNpMissionShip, 10, 7);  // past the ten entries: ignored
  EXPECT_EQ(GetNavPointField(&record, kNpMissionShip, 10), 0);
  // Byte 47 is the kind of trigger 1, at 45 + 2, holding the -1 stored above. All other bytes must
  // still be zero, which proves that the write to entry 10 did not land in some other field.
  for (size_t at = 0; at < kNavPointRecordSize; ++at) {
    EXPECT_EQ(record.abBytes[at], at == 47 ? 0xFF : 0) << "byte " << at;
  }

  SetNavPointName(&record, "Nav Point Alpha, a name longer than the field");
  char name[64];
  GetNavPointName(&record, name, sizeof name);
  EXPECT_STREQ(name, "Nav Point Alpha, a name longe") << "29 characters and the terminator";
  // With the field full of 'x', the getter cannot rely on a stored terminator. It has to stop at
  // the field's size, and in the next call at the caller's buffer of 4, leaving three characters
  // and a terminator.
  std::memset(record.abBytes, 'x', kNavPointNameSize);  // damaged: no terminator at all
  GetNavPointName(&record, name, sizeof name);
  EXPECT_EQ(std::strlen(name), kNavPointNameSize - 1);
  GetNavPointName(&record, name, 4);
  EXPECT_STREQ(name, "xxx");
}

TEST(MissionRecords, ObjectiveFieldsSitAtTheirOffsets) {
  // Bytes 11 to 26 are missing from this table because they hold two pointers, the name at 11 and
  // the note at 19, which the int32 setter cannot write. They are checked separately below.
  const Layout layout[] = {
      {kObNavMapX, 0, 0, 2},   {kObNavMapY, 0, 2, 2},   {kObUnset, 0, 4, 1},
      {kObKind, 0, 5, 4},      {kObTarget, 0, 9, 1},    {kObFlags, 0, 10, 1},
      {kObPosition, 0, 27, 4}, {kObPosition, 2, 35, 4},
  };
  ObjectiveRecord record;
  for (const Layout& l : layout) {
    ExpectFieldAt(&record, static_cast<ObjectiveField>(l.field), l.index, l.offset, l.width,
                  SetObjectiveField);
  }
  std::memset(record.abBytes, 0, sizeof record.abBytes);
  static const char kName[] = "Kethavi";
  static const char kNote[] = "Destroy the transport";
  SetObjectiveName(&record, kName);
  SetObjectiveNote(&record, kNote);
  const char* stored = nullptr;
  std::memcpy(&stored, record.abBytes + 11, sizeof stored);
  // Addresses are compared, not text: the record keeps the pointer it was given and makes no copy,
  // so the strings must live as long as the record is in use.
  EXPECT_EQ(stored, kName);
  std::memcpy(&stored, record.abBytes + 19, sizeof stored);
  EXPECT_EQ(stored, kNote);
  EXPECT_EQ(GetObjectiveName(&record), kName);
  EXPECT_EQ(GetObjectiveNote(&record), kNote);
}

TEST(MissionRecords, ResetEmptiesTheRouteState) {
  // Everything is made dirty first, including the last of the 48 ship records, so that a reset
  // that stops early or skips a global is noticed.
  abFlightPathList[0] = 3;
  nCurrentWave = 2;
  cCurrentNavPtIdx = 4;
  SetMissionShipField(&aMissionShips[47], kMsStatus, 0, 3);
  stCurrentMissionHeader.asWords[kHeaderPlayerShip] = 5;
  ResetMissionRecords();
  // Not everything resets to zero: path entries become kEndOfList, because 0 is a valid objective
  // index, and the wave becomes -1, which means no wave is due.
  EXPECT_EQ(abFlightPathList[0], kEndOfList);
  EXPECT_EQ(abFlightPathList[15], kEndOfList);
  EXPECT_EQ(nCurrentWave, -1);
  EXPECT_EQ(cCurrentNavPtIdx, 0);
  EXPECT_EQ(GetMissionShipField(&aMissionShips[47], kMsStatus), 0);
  EXPECT_EQ(stCurrentMissionHeader.asWords[kHeaderPlayerShip], 0);
  static_assert(sizeof(MissionHeader) == 24, "twelve int16 words");
}

}  // namespace
