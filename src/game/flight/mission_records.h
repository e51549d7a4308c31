// The in-memory mission records (mission ships, nav points, header, objectives) and route state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/flight/vector_types.h"

constexpr int kMissionShipCount = 48;      // 0-31 from the mission data, the rest for scenes
constexpr int kMissionNavPointCount = 20;  // 0-15 from the mission data
constexpr int kFileNavPointCount = 16;
constexpr int kMissionObjectiveCount = 16;
constexpr int kFlightPathLength = 16;
constexpr int kNavPointShipCount = 10;  // mission ships listed per nav point
constexpr int kNavPointTriggerCount = 4;
constexpr int kMissionHeaderWords = 12;
constexpr size_t kMissionShipRecordSize = 58;
constexpr size_t kNavPointRecordSize = 81;
constexpr size_t kObjectiveRecordSize = 39;
constexpr size_t kNavPointNameSize = 30;
constexpr int kObjectiveSourceCount = 16;
constexpr size_t kObjectiveSourceRecordSize = 66;
constexpr size_t kObjectiveNoteSize = 60;
constexpr size_t kMissionAuxDataSize = 40;  // the location and system-name texts
constexpr uint8_t kEndOfList = 255;  // ends abFlightPathList and the slot lists

// Mission-ship status bytes.
constexpr int32_t kMissionShipNotCreated = 0;
constexpr int32_t kMissionShipGone = 2;       // gone from the sphere
constexpr int32_t kMissionShipDestroyed = 3;  // destroyed or fled

// Objective flags.
constexpr int32_t kObjectiveVisited = 1;
constexpr int32_t kObjectiveAchieved = 2;
constexpr int32_t kObjectiveSighted = 4;

// Header words.
constexpr int kHeaderStartNavPoint = 0;
constexpr int kHeaderHomeBase = 1;
constexpr int kHeaderPlayerShip = 2;
constexpr int kHeaderFirstFlightGroupShip = 3;  // 3-10, -1 none
constexpr int kHeaderLastFlightGroupShip = 10;

// The records are byte-packed in memory as the game keeps them (the remake's converter writes
// the mission-ship form directly, saved games pack objectives from it); their fields are read
// and written only through the accessors below.
struct MissionShipRecord {
  uint8_t abBytes[kMissionShipRecordSize];
};
struct NavPointRecord {
  uint8_t abBytes[kNavPointRecordSize];
};
struct ObjectiveRecord {
  uint8_t abBytes[kObjectiveRecordSize];
};
// The objective as the mission data gives it: int32 kind, int16 target, char[60] note.
struct ObjectiveSourceRecord {
  uint8_t abBytes[kObjectiveSourceRecordSize];
};
static_assert(sizeof(MissionShipRecord) == kMissionShipRecordSize, "58-byte mission ships");
static_assert(sizeof(ObjectiveSourceRecord) == kObjectiveSourceRecordSize,
              "66-byte objective sources");
static_assert(sizeof(NavPointRecord) == kNavPointRecordSize, "81-byte nav points");
static_assert(sizeof(ObjectiveRecord) == kObjectiveRecordSize, "39-byte objectives");

// The mission header: twelve int16 words, the same in the file and in memory.
struct MissionHeader {
  int16_t asWords[kMissionHeaderWords];
};

// Mission-ship fields (memory offsets). Bytes read unsigned (255 = none).
enum MissionShipField : int {
  kMsObjectType,      // int32 at 0; 22 and 23 describe a hazard field
  kMsSide,            // int32 at 4
  kMsCarried8,        // byte at 8, carried
  kMsCarried9,        // byte at 9, carried
  kMsMissionType,     // int32 at 10
  kMsNavPoint,        // byte at 14
  kMsOffset,          // 3 x int32 at 15: offset from the nav point, x 256
  kMsAngles,          // 3 x int16 at 27: yaw, pitch, roll in degrees
  kMsFormationPlace,  // byte at 33: 0-7
  kMsSpeed,           // int16 at 34: whole units (a hazard field: its radius less 3000)
  kMsCarried36,       // int32 at 36, carried
  kMsPilot,           // int32 at 40 (a canned-sequence ship holds a pointer at 40-47)
  kMsCarried48,       // int16 at 48, carried
  kMsCarried50,       // int32 at 50, carried
  kMsStatus,          // byte at 54: 0 not created, 2 gone, 3 destroyed or fled
  kMsLeader,          // byte at 55: mission ship of the wing leader
  kMsFormation,       // byte at 56: 0-4, 255 none
  kMsMissionTarget,   // byte at 57: mission ship, or nav point for mission type 6
  kMissionShipFieldCount
};

enum NavPointField : int {
  kNpKind,             // byte at 30: 0 ends the list; 2, 3 ... waves; 255 wave used
  kNpPosition,         // 3 x int32 at 31, x 256
  kNpRadius,           // int16 at 43
  kNpTriggerKind,      // 4 x signed byte at 45, 47, 49, 51: new kind, -1 none
  kNpTriggerNavPoint,  // 4 x byte at 46, 48, 50, 52
  kNpShipType,         // 2 x int32 at 53 and 57: ship types whose shapes it needs, -1 none
  kNpMissionShip,      // 10 x int16 at 61: mission ships in the sphere, -1 none
  kNavPointFieldCount
};

enum ObjectiveField : int {
  kObNavMapX,   // int16 at 0
  kObNavMapY,   // int16 at 2
  kObUnset,     // byte at 4, not set by the objective list
  kObKind,      // int32 at 5: -1 ends the list, 0 nav point, 1-4 ship objectives
  kObTarget,    // byte at 9: nav point or mission ship
  kObFlags,     // byte at 10: 1 visited, 2 achieved, 4 sighted
  kObPosition,  // 3 x int32 at 27, x 256
  kObjectiveFieldCount
};

enum ObjectiveSourceField : int {
  kOsKind,    // int32 at 0: -1 ends the list, 0 a nav point, 1-4 ship objectives
  kOsTarget,  // int16 at 4: nav point, or mission ship for kinds 1-4
  kObjectiveSourceFieldCount
};

extern MissionShipRecord aMissionShips[kMissionShipCount];
extern ObjectiveSourceRecord aMissionObjectiveSources[kObjectiveSourceCount];
extern uint8_t abMissionAuxData[kMissionAuxDataSize];  // the mission's location text
extern uint8_t abSeriesAuxData[kMissionAuxDataSize];   // the series' system name
extern NavPointRecord aMissionNavPoints[kMissionNavPointCount];
extern MissionHeader stCurrentMissionHeader;
extern ObjectiveRecord aMissionObjectivesArray[kMissionObjectiveCount];
extern uint8_t cMissionObjectiveCountValue;          // objectives in the list
extern uint8_t abFlightPathList[kFlightPathLength];  // objective indices in flying order, 255 ends
extern uint8_t cCurrentNavPtIdx;                     // the player's position in that list
extern uint8_t cCurrentObjective;                    // the current objective
extern int16_t nCurrentNavigationPoint;              // nav point whose sphere is active
extern int16_t nCurrentWave;                         // next wave number, -1 none

// Puts the records and the route state back to the program-start state: all zero, an empty
// flight path, no wave.
void ResetMissionRecords();

inline bool IsMissionShipIndex(int32_t m) { return m >= 0 && m < kMissionShipCount; }
inline bool IsNavPointIndex(int32_t n) { return n >= 0 && n < kMissionNavPointCount; }
inline bool IsObjectiveIndex(int32_t o) { return o >= 0 && o < kMissionObjectiveCount; }

// An element outside the field reads as 0 and is not written.
int32_t GetMissionShipField(const MissionShipRecord* record, MissionShipField field, int index = 0);
void SetMissionShipField(MissionShipRecord* record, MissionShipField field, int index,
                         int32_t value);
void* GetMissionShipCannedSequence(const MissionShipRecord* record);
void SetMissionShipCannedSequence(MissionShipRecord* record, const void* sequence);
// The mission ship's offset from its nav point, x 256.
void GetMissionShipOffset(const MissionShipRecord* record, FixedVector* out);
// The ship's place at that offset from nav point navPoint, x 256; a number outside the records
// counts as the world's centre rather than being read beside them.
void GetMissionShipPosition(const MissionShipRecord* record, int32_t navPoint, FixedVector* out);

int32_t GetNavPointField(const NavPointRecord* record, NavPointField field, int index = 0);
void SetNavPointField(NavPointRecord* record, NavPointField field, int index, int32_t value);
void GetNavPointPosition(const NavPointRecord* record, FixedVector* out);
// Copies the name (at most 29 characters, always terminated) into out of size bytes.
void GetNavPointName(const NavPointRecord* record, char* out, size_t size);
void SetNavPointName(NavPointRecord* record, const char* name);

int32_t GetObjectiveField(const ObjectiveRecord* record, ObjectiveField field, int index = 0);
void SetObjectiveField(ObjectiveRecord* record, ObjectiveField field, int index, int32_t value);
void GetObjectivePosition(const ObjectiveRecord* record, FixedVector* out);
int32_t GetObjectiveSourceField(const ObjectiveSourceRecord* record, ObjectiveSourceField field);
void SetObjectiveSourceField(ObjectiveSourceRecord* record, ObjectiveSourceField field,
                             int32_t value);
// The note text inside the record (mission data conversion keeps its last byte 0).
const char* GetObjectiveSourceNote(const ObjectiveSourceRecord* record);
void SetObjectiveSourceNote(ObjectiveSourceRecord* record, const char* note);

const char* GetObjectiveName(const ObjectiveRecord* record);
const char* GetObjectiveNote(const ObjectiveRecord* record);
void SetObjectiveName(ObjectiveRecord* record, const char* name);
void SetObjectiveNote(ObjectiveRecord* record, const char* note);
