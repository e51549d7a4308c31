// Field access to the packed mission records, and the records' program-start state.
#include "game/flight/mission_records.h"

#include <cstdint>
#include <cstring>

#include "game/flight/vectors.h"
#include "game/runtime/packed_fields.h"

MissionShipRecord aMissionShips[kMissionShipCount];
NavPointRecord aMissionNavPoints[kMissionNavPointCount];
MissionHeader stCurrentMissionHeader;
ObjectiveSourceRecord aMissionObjectiveSources[kObjectiveSourceCount];
uint8_t abMissionAuxData[kMissionAuxDataSize];
uint8_t abSeriesAuxData[kMissionAuxDataSize];
ObjectiveRecord aMissionObjectivesArray[kMissionObjectiveCount];
uint8_t cMissionObjectiveCountValue = 0;
// An empty path, filled with 255 because nav point 0 is a valid entry and zeros would read as a
// route. ResetMissionRecords refills it with kEndOfList.
uint8_t abFlightPathList[kFlightPathLength] = {255, 255, 255, 255, 255, 255, 255, 255,
                                               255, 255, 255, 255, 255, 255, 255, 255};
uint8_t cCurrentNavPtIdx = 0;
uint8_t cCurrentObjective = 0;
int16_t nCurrentNavigationPoint = 0;
int16_t nCurrentWave = -1;

namespace {

// Each row gives byte offset, size, signedness, number of elements and distance between elements,
// where 0 means they lie side by side. The three offsets at byte 15 take 4 bytes each and end at
// 27, where the angles begin. The enum value is the row number, so rows must stay in the order of
// the enum.
constexpr PackedField kMissionShipFields[kMissionShipFieldCount] = {
    {0, 4, 1, 1, 0},   // kMsObjectType
    {4, 4, 1, 1, 0},   // kMsSide
    {8, 1, 0, 1, 0},   // kMsCarried8
    {9, 1, 0, 1, 0},   // kMsCarried9
    {10, 4, 1, 1, 0},  // kMsMissionType
    {14, 1, 0, 1, 0},  // kMsNavPoint
    {15, 4, 1, 3, 0},  // kMsOffset
    {27, 2, 1, 3, 0},  // kMsAngles
    {33, 1, 0, 1, 0},  // kMsFormationPlace
    {34, 2, 1, 1, 0},  // kMsSpeed
    {36, 4, 1, 1, 0},  // kMsCarried36
    {40, 4, 1, 1, 0},  // kMsPilot
    {48, 2, 1, 1, 0},  // kMsCarried48
    {50, 4, 1, 1, 0},  // kMsCarried50
    {54, 1, 0, 1, 0},  // kMsStatus
    {55, 1, 0, 1, 0},  // kMsLeader
    {56, 1, 0, 1, 0},  // kMsFormation
    {57, 1, 0, 1, 0},  // kMsMissionTarget
};

// Bytes 0 to 29 hold the name, which has its own accessors. Kind and nav point of the four
// triggers alternate, hence the distance of 2: trigger 1 has its kind at byte 47 and its nav point
// at 48, and the last pair ends just before the ship types at 53.
constexpr PackedField kNavPointFields[kNavPointFieldCount] = {
    {30, 1, 0, 1, 0},   // kNpKind
    {31, 4, 1, 3, 0},   // kNpPosition
    {43, 2, 1, 1, 0},   // kNpRadius
    {45, 1, 1, 4, 2},   // kNpTriggerKind
    {46, 1, 0, 4, 2},   // kNpTriggerNavPoint
    {53, 4, 1, 2, 0},   // kNpShipType
    {61, 2, 1, 10, 0},  // kNpMissionShip
};

// The gap between the flags at byte 10 and the position at 27 holds the name and note pointers,
// which start at bytes 11 and 19.
constexpr PackedField kObjectiveFields[kObjectiveFieldCount] = {
    {0, 2, 1, 1, 0},   // kObNavMapX
    {2, 2, 1, 1, 0},   // kObNavMapY
    {4, 1, 0, 1, 0},   // kObUnset
    {5, 4, 1, 1, 0},   // kObKind
    {9, 1, 0, 1, 0},   // kObTarget
    {10, 1, 0, 1, 0},  // kObFlags
    {27, 4, 1, 3, 0},  // kObPosition
};

constexpr PackedField kObjectiveSourceFields[kObjectiveSourceFieldCount] = {
    {0, 4, 1, 1, 0},  // kOsKind
    {4, 2, 1, 1, 0},  // kOsTarget
};

constexpr size_t kObjectiveSourceNoteOffset = 6;
// This is also the offset of kMsPilot, so the pointer and the pilot number share storage. Writing
// one overwrites the other, and a reader must know which of them the record holds.
constexpr size_t kCannedSequenceOffset = 40;
constexpr size_t kObjectiveNameOffset = 11;
constexpr size_t kObjectiveNoteOffset = 19;

template <typename Field, size_t FieldCount>
bool KnownField(Field field, const PackedField (&)[FieldCount]) {
  // The table's length is deduced from the argument, so each accessor is checked against its own
  // table. With a field outside it the getters return 0 and the setters leave the record alone.
  return static_cast<int>(field) >= 0 && static_cast<size_t>(field) < FieldCount;
}

}  // namespace

void ResetMissionRecords() {
  // The zero fill also clears the pointers kept inside the records, so no name, note or sequence
  // of an earlier mission can still be reached through them.
  std::memset(static_cast<void*>(aMissionShips), 0, sizeof aMissionShips);
  std::memset(static_cast<void*>(aMissionNavPoints), 0, sizeof aMissionNavPoints);
  std::memset(static_cast<void*>(&stCurrentMissionHeader), 0, sizeof stCurrentMissionHeader);
  std::memset(static_cast<void*>(aMissionObjectivesArray), 0, sizeof aMissionObjectivesArray);
  std::memset(static_cast<void*>(aMissionObjectiveSources), 0, sizeof aMissionObjectiveSources);
  std::memset(abMissionAuxData, 0, sizeof abMissionAuxData);
  std::memset(abSeriesAuxData, 0, sizeof abSeriesAuxData);
  cMissionObjectiveCountValue = 0;
  std::memset(abFlightPathList, kEndOfList, sizeof abFlightPathList);
  cCurrentNavPtIdx = 0;
  cCurrentObjective = 0;
  nCurrentNavigationPoint = 0;
  // Starts at -1, unlike the counters above, so clearing it to zero with the rest would not
  // restore the start state.
  nCurrentWave = -1;
}

int32_t GetMissionShipField(const MissionShipRecord* record, MissionShipField field, int index) {
  if (!KnownField(field, kMissionShipFields)) return 0;
  return static_cast<int32_t>(
      ReadPackedField(record->abBytes, kMissionShipRecordSize, kMissionShipFields[field], index));
}

void SetMissionShipField(MissionShipRecord* record, MissionShipField field, int index,
                         int32_t value) {
  if (!KnownField(field, kMissionShipFields)) return;
  WritePackedField(record->abBytes, kMissionShipRecordSize, kMissionShipFields[field], index,
                   value);
}

// The pointer lives in a packed byte array where alignment is not guaranteed, so it is read and
// written through the helpers and not through a cast.
void* GetMissionShipCannedSequence(const MissionShipRecord* record) {
  return ReadPackedPointer(record->abBytes, kMissionShipRecordSize, kCannedSequenceOffset);
}

// Stores the address alone. The sequence stays the caller's and must live as long as the record
// may be read.
void SetMissionShipCannedSequence(MissionShipRecord* record, const void* sequence) {
  WritePackedPointer(record->abBytes, kMissionShipRecordSize, kCannedSequenceOffset, sequence);
}

void GetMissionShipOffset(const MissionShipRecord* record, FixedVector* out) {
  *out = FixedVector{GetMissionShipField(record, kMsOffset, 0),
                     GetMissionShipField(record, kMsOffset, 1),
                     GetMissionShipField(record, kMsOffset, 2)};
}

void GetMissionShipPosition(const MissionShipRecord* record, int32_t navPoint, FixedVector* out) {
  FixedVector base{0, 0, 0};
  // The record's offset is relative to its nav point. With the nav point at x = 10000 and an
  // offset of 500 the ship stands at 10500; with an index that is no nav point the base stays at
  // zero and the offset is the position itself.
  if (IsNavPointIndex(navPoint)) GetNavPointPosition(&aMissionNavPoints[navPoint], &base);
  FixedVector offset;
  GetMissionShipOffset(record, &offset);
  AddFixedVectors(&base, &offset, out);
}

int32_t GetNavPointField(const NavPointRecord* record, NavPointField field, int index) {
  if (!KnownField(field, kNavPointFields)) return 0;
  return static_cast<int32_t>(
      ReadPackedField(record->abBytes, kNavPointRecordSize, kNavPointFields[field], index));
}

void SetNavPointField(NavPointRecord* record, NavPointField field, int index, int32_t value) {
  if (!KnownField(field, kNavPointFields)) return;
  WritePackedField(record->abBytes, kNavPointRecordSize, kNavPointFields[field], index, value);
}

void GetNavPointPosition(const NavPointRecord* record, FixedVector* out) {
  *out = FixedVector{GetNavPointField(record, kNpPosition, 0),
                     GetNavPointField(record, kNpPosition, 1),
                     GetNavPointField(record, kNpPosition, 2)};
}

// Mission data may fill all 30 bytes of the name; the copy stops there either way.
void GetNavPointName(const NavPointRecord* record, char* out, size_t size) {
  // With no room even for the terminator, out is left untouched.
  if (size == 0) return;
  size_t length = 0;
  // Stops at whichever comes first: the end of out, 29 characters, or a zero byte. A 12-character
  // name copied into 8 bytes gives 7 characters and the terminator.
  while (length + 1 < size && length < kNavPointNameSize - 1 && record->abBytes[length] != 0) {
    out[length] = static_cast<char>(record->abBytes[length]);
    ++length;
  }
  out[length] = '\0';
}

void SetNavPointName(NavPointRecord* record, const char* name) {
  // Clearing the whole field removes the tail of a longer old name and supplies the terminator,
  // since the loop writes at most 29 characters. The name must not point into this same record, as
  // it would be wiped before it is copied.
  std::memset(record->abBytes, 0, kNavPointNameSize);
  for (size_t i = 0; i + 1 < kNavPointNameSize && name[i] != '\0'; ++i) {
    record->abBytes[i] = static_cast<uint8_t>(name[i]);
  }
}

int32_t GetObjectiveField(const ObjectiveRecord* record, ObjectiveField field, int index) {
  if (!KnownField(field, kObjectiveFields)) return 0;
  return static_cast<int32_t>(
      ReadPackedField(record->abBytes, kObjectiveRecordSize, kObjectiveFields[field], index));
}

void SetObjectiveField(ObjectiveRecord* record, ObjectiveField field, int index, int32_t value) {
  if (!KnownField(field, kObjectiveFields)) return;
  WritePackedField(record->abBytes, kObjectiveRecordSize, kObjectiveFields[field], index, value);
}

void GetObjectivePosition(const ObjectiveRecord* record, FixedVector* out) {
  *out = FixedVector{GetObjectiveField(record, kObPosition, 0),
                     GetObjectiveField(record, kObPosition, 1),
                     GetObjectiveField(record, kObPosition, 2)};
}

// Takes no index, because both fields of this record have a single element.
int32_t GetObjectiveSourceField(const ObjectiveSourceRecord* record, ObjectiveSourceField field) {
  if (!KnownField(field, kObjectiveSourceFields)) return 0;
  return static_cast<int32_t>(ReadPackedField(record->abBytes, kObjectiveSourceRecordSize,
                                              kObjectiveSourceFields[field], 0));
}

void SetObjectiveSourceField(ObjectiveSourceRecord* record, ObjectiveSourceField field,
                             int32_t value) {
  if (!KnownField(field, kObjectiveSourceFields)) return;
  WritePackedField(record->abBytes, kObjectiveSourceRecordSize, kObjectiveSourceFields[field], 0,
                   value);
}

// Returns a pointer into the record itself, so the text changes when the record is rewritten, for
// instance by the next mission that is loaded.
const char* GetObjectiveSourceNote(const ObjectiveSourceRecord* record) {
  return reinterpret_cast<const char*>(record->abBytes + kObjectiveSourceNoteOffset);
}

void SetObjectiveSourceNote(ObjectiveSourceRecord* record, const char* note) {
  uint8_t* text = record->abBytes + kObjectiveSourceNoteOffset;
  std::memset(text, 0, kObjectiveNoteSize);
  // Keeps the last byte for the zero written above, so a note that is too long is cut and still
  // ends inside its field.
  for (size_t i = 0; i + 1 < kObjectiveNoteSize && note[i] != '\0'; ++i) {
    text[i] = static_cast<uint8_t>(note[i]);
  }
}

const char* GetObjectiveName(const ObjectiveRecord* record) {
  return static_cast<const char*>(
      ReadPackedPointer(record->abBytes, kObjectiveRecordSize, kObjectiveNameOffset));
}

const char* GetObjectiveNote(const ObjectiveRecord* record) {
  return static_cast<const char*>(
      ReadPackedPointer(record->abBytes, kObjectiveRecordSize, kObjectiveNoteOffset));
}

// The objective keeps a pointer to the name and no copy of it, unlike SetNavPointName, so the text
// must outlast the record's use. The same holds for the note below.
void SetObjectiveName(ObjectiveRecord* record, const char* name) {
  WritePackedPointer(record->abBytes, kObjectiveRecordSize, kObjectiveNameOffset, name);
}

void SetObjectiveNote(ObjectiveRecord* record, const char* note) {
  WritePackedPointer(record->abBytes, kObjectiveRecordSize, kObjectiveNoteOffset, note);
}
