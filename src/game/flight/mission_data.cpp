// Mission data: the file records converted field by field into the memory records, checked
// before they replace the current mission.
#include "game/flight/mission_data.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/campaign/campaign_state.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_types.h"
#include "game/runtime/packet_bytes.h"
#include "game/runtime/packet_load.h"
#include "port/le_bytes.h"

const int16_t asMissionDataFiles[kMissionDataSetCount] = {15, 52, 72};
char szMissionDataError[kMissionDataErrorSize] = {};

namespace {

// Each mission owns one block of this size in its section, so the nav points of mission index 5
// begin at byte 5 x 1232 = 6160.
constexpr uint32_t kNavPointBlock = kFileNavPointSize * kFileNavPointCount;        // 1232
constexpr uint32_t kObjectiveBlock = kFileObjectiveSize * kObjectiveSourceCount;   // 1024
constexpr uint32_t kMissionShipBlock = kFileMissionShipSize * kFileMissionShipCount;  // 1344
// Two markers for "none": 16-bit file words are sign-extended and give -1, while single bytes are
// read unsigned and give 255. A check has to use the one that fits the width of its field.
constexpr int32_t kNoIndex = -1;
constexpr int32_t kNoByte = 255;

// Everything one mission holds, converted but not yet committed.
struct MissionImage {
  MissionHeader header;
  NavPointRecord navPoints[kFileNavPointCount];
  ObjectiveSourceRecord sources[kObjectiveSourceCount];
  MissionShipRecord ships[kFileMissionShipCount];
  uint8_t location[kMissionAuxDataSize];
  uint8_t system[kMissionAuxDataSize];
};

// The attribute lets the compiler check the arguments against the format string. It sits on a
// separate declaration because GCC does not accept it there on a definition.
void Refuse(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Refuse(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(szMissionDataError, sizeof szMissionDataError, format, arguments);
  va_end(arguments);
}

// The cast to a signed type keeps negative words negative: the bytes FF FF become -1, which the
// checks compare with kNoIndex, and not 65535.
int32_t Le16(const uint8_t* bytes, size_t size, size_t offset) {
  return static_cast<int16_t>(SdlReadLe16(bytes, size, offset));
}
int32_t Le32(const uint8_t* bytes, size_t size, size_t offset) {
  return static_cast<int32_t>(SdlReadLe32(bytes, size, offset));
}

// The section holds the block of count bytes at offset.
bool Holds(const MissionDataSection& section, uint64_t offset, uint64_t count) {
  // The sum is formed in 64 bits, so a large offset cannot wrap round and pass as a small one. A
  // section that was not loaded has a null pointer and holds nothing.
  return section.pBytes != nullptr && offset + count <= section.nSize;
}

void ConvertNavPoint(const uint8_t* in, NavPointRecord* out) {
  std::memset(out, 0, sizeof *out);
  // Name, kind, position, radius and triggers keep their places.
  std::memcpy(out->abBytes, in, 53);
  // The name must end inside its 30 bytes for the readers that print it.
  out->abBytes[kNavPointNameSize - 1] = 0;
  // The file stores the two ship types in 2 bytes each and the record in 4, so from here on the
  // places differ: the mission ships start at byte 57 in the file but at 61 in the record.
  for (int t = 0; t < 2; ++t) {
    SetNavPointField(out, kNpShipType, t, Le16(in, kFileNavPointSize, 53 + 2 * t));
  }
  for (int s = 0; s < kNavPointShipCount; ++s) {
    SetNavPointField(out, kNpMissionShip, s, Le16(in, kFileNavPointSize, 57 + 2 * s));
  }
}

// The kind widens from 2 to 4 bytes, which moves the target from byte 2 to 4 and the note from
// byte 4 to 6. Clearing the record first supplies the zero that ends a note filling its whole
// space.
void ConvertObjective(const uint8_t* in, ObjectiveSourceRecord* out) {
  std::memset(out, 0, sizeof *out);
  SetObjectiveSourceField(out, kOsKind, Le16(in, kFileObjectiveSize, 0));
  SetObjectiveSourceField(out, kOsTarget, Le16(in, kFileObjectiveSize, 2));
  // The note keeps its last byte for the terminator.
  std::memcpy(out->abBytes + 6, in + 4, kObjectiveNoteSize - 1);
}

// Moves the 42 packed file bytes into the wider record through the field setters, which know the
// record's offsets. Words keep their sign and single bytes stay 0..255, so a leader or target of
// 255 still equals kNoByte afterwards. Record bytes without a counterpart in the file stay zero.
void ConvertMissionShip(const uint8_t* in, MissionShipRecord* out) {
  const size_t n = kFileMissionShipSize;
  std::memset(out, 0, sizeof *out);
  SetMissionShipField(out, kMsObjectType, 0, Le16(in, n, 0));
  SetMissionShipField(out, kMsSide, 0, Le16(in, n, 2));
  SetMissionShipField(out, kMsCarried8, 0, in[4]);
  SetMissionShipField(out, kMsCarried9, 0, in[5]);
  SetMissionShipField(out, kMsMissionType, 0, Le16(in, n, 6));
  SetMissionShipField(out, kMsNavPoint, 0, in[8]);
  for (int axis = 0; axis < 3; ++axis) {
    SetMissionShipField(out, kMsOffset, axis, Le32(in, n, 9 + 4 * axis));
    SetMissionShipField(out, kMsAngles, axis, Le16(in, n, 21 + 2 * axis));
  }
  SetMissionShipField(out, kMsFormationPlace, 0, in[27]);
  SetMissionShipField(out, kMsSpeed, 0, Le16(in, n, 28));
  SetMissionShipField(out, kMsCarried36, 0, Le16(in, n, 30));
  SetMissionShipField(out, kMsPilot, 0, Le16(in, n, 32));
  SetMissionShipField(out, kMsCarried48, 0, Le16(in, n, 34));
  SetMissionShipField(out, kMsCarried50, 0, Le16(in, n, 36));
  SetMissionShipField(out, kMsStatus, 0, in[38]);
  SetMissionShipField(out, kMsLeader, 0, in[39]);
  SetMissionShipField(out, kMsFormation, 0, in[40]);
  SetMissionShipField(out, kMsMissionTarget, 0, in[41]);
}

bool IsFileShip(int32_t m) { return m >= 0 && m < kFileMissionShipCount; }
bool IsFileNavPoint(int32_t n) { return n >= 0 && n < kFileNavPointCount; }
bool IsHazardField(int32_t type) {
  return type == kHazardFieldAsteroids || type == kHazardFieldMines;
}

// The checks of the records that the set-up and the flight index with. Mission ships are
// checked when something names them (the header, a sphere, an objective, a leader, a mission
// target): the records nobody names are never read, whatever they hold.
class MissionCheck {
 public:
  // Only a reference is kept, so the image must outlive the check and stay unchanged while it
  // runs.
  explicit MissionCheck(const MissionImage& image) : image_(image) {}

  bool Run() {
    if (!CheckHeader() || !CheckNavPoints() || !CheckObjectives()) return false;
    // Naming a ship may name further ships (its leader, its target), so the walk repeats
    // until no new record was named.
    for (bool grew = true; grew;) {
      // One pass is not enough when a ship names a lower number. If the header names ship 5 and
      // its leader is 3, the first pass checks 5 after it went by 3, the second checks 3, and the
      // third finds nothing new. Each record is checked at most once, so the loop ends.
      grew = false;
      for (int32_t m = 0; m < kFileMissionShipCount; ++m) {
        if (!named_[m] || checked_[m]) continue;
        checked_[m] = true;
        grew = true;
        if (!CheckShip(m)) return false;
      }
    }
    // Comes last because it walks from the named ships, and that set is complete only after the
    // loop above.
    return CheckLeaderChains();
  }

 private:
  // Marks a ship for the later check in Run and does not look at its record yet. A value of -1
  // means no ship and passes, so callers that require a ship must rule it out themselves, and
  // callers with byte fields must filter 255 first.
  bool Name(int32_t m, const char* where) {
    if (m == kNoIndex) return true;
    if (!IsFileShip(m)) {
      Refuse("%s names mission ship %d, past the 32 of the mission", where, m);
      return false;
    }
    named_[m] = true;
    return true;
  }

  bool CheckHeader() {
    const int16_t* words = image_.header.asWords;
    // The player's ship is required. As an unsigned word -1 becomes 65535 and is refused here,
    // whereas Name would accept it as "none".
    if (static_cast<uint16_t>(words[kHeaderPlayerShip]) >= kFileMissionShipCount) {
      Refuse("the player's ship %u is past the 32 mission ships",
             static_cast<uint16_t>(words[kHeaderPlayerShip]));
      return false;
    }
    if (!IsFileNavPoint(words[kHeaderStartNavPoint])) {
      Refuse("the start nav point %d is past the 16 nav points", words[kHeaderStartNavPoint]);
      return false;
    }
    if (!Name(words[kHeaderHomeBase], "the home base word")) return false;
    // The range starts at the player's own word, so this loop also marks the player's ship for
    // checking. Empty places in the flight group hold -1 and pass.
    for (int w = kHeaderPlayerShip; w <= kHeaderLastFlightGroupShip; ++w) {
      if (!Name(words[w], "the flight group")) return false;
    }
    return true;
  }

  bool CheckNavPoints() {
    for (int n = 0; n < kFileNavPointCount; ++n) {
      const NavPointRecord* record = &image_.navPoints[n];
      for (int t = 0; t < 2; ++t) {
        const int32_t type = GetNavPointField(record, kNpShipType, t);
        if (type != kNoIndex && (type < 0 || type >= kObjectTypeCount)) {
          Refuse("nav point %d needs the shapes of object type %d, which does not exist", n, type);
          return false;
        }
      }
      for (int s = 0; s < kNavPointShipCount; ++s) {
        if (!Name(GetNavPointField(record, kNpMissionShip, s), "a nav point's sphere")) return false;
      }
      for (int t = 0; t < kNavPointTriggerCount; ++t) {
        // The nav point of an unused trigger is not looked at, so it may hold any value. For a
        // used trigger there is no "none": 255 is refused like any other number past 15.
        if (GetNavPointField(record, kNpTriggerKind, t) == kNoIndex) continue;
        const int32_t target = GetNavPointField(record, kNpTriggerNavPoint, t);
        if (!IsFileNavPoint(target)) {
          Refuse("a trigger of nav point %d names nav point %d, past the 16", n, target);
          return false;
        }
      }
    }
    return true;
  }

  bool CheckObjectives() {
    for (int o = 0; o < kObjectiveSourceCount; ++o) {
      const int32_t kind = GetObjectiveSourceField(&image_.sources[o], kOsKind);
      // The first kind of -1 ends the list, and whatever the entries after it hold is not checked.
      if (kind == kNoIndex) break;
      const int32_t target = GetObjectiveSourceField(&image_.sources[o], kOsTarget);
      if (kind == 0 && !IsFileNavPoint(target)) {
        Refuse("objective %d names nav point %d, past the 16", o, target);
        return false;
      }
      // IsFileShip is asked first because Name lets -1 through, and an objective of kinds 1 to 4
      // must have a real ship. Kinds other than 0 to 4 pass with their target unchecked.
      if (kind >= 1 && kind <= 4 && (!IsFileShip(target) || !Name(target, "an objective"))) {
        Refuse("objective %d names mission ship %d, past the 32", o, target);
        return false;
      }
    }
    return true;
  }

  bool CheckShip(int32_t m) {
    const MissionShipRecord* record = &image_.ships[m];
    const int32_t type = GetMissionShipField(record, kMsObjectType);
    if (type < 0 || type >= kObjectTypeCount) {
      Refuse("mission ship %d has object type %d, which does not exist", m, type);
      return false;
    }
    // A hazard field's record holds a radius and an object count, no ship.
    if (IsHazardField(type)) return true;
    // The mission type and the pilot are not checked: the AI resets the objective of a ship
    // whose mission type it does not know, and a pilot above 17 never flies as itself (it
    // stays home or flies as a generic pilot), so every value has its meaning; the tables they
    // index are read within their bounds.
    const int32_t missionType = GetMissionShipField(record, kMsMissionType);
    const int32_t formation = GetMissionShipField(record, kMsFormation);
    const int32_t place = GetMissionShipField(record, kMsFormationPlace);
    // The place matters only when a formation is set; with a formation of 255 it may hold
    // anything.
    if (formation != kNoByte && (formation >= kFormationCount || place >= kFormationPlaces)) {
      Refuse("mission ship %d flies place %d of formation %d, which does not exist", m, place,
             formation);
      return false;
    }
    const int32_t leader = GetMissionShipField(record, kMsLeader);
    if (leader != kNoByte && !Name(leader, "a wing leader")) return false;
    const int32_t target = GetMissionShipField(record, kMsMissionTarget);
    if (target == kNoByte) return true;
    // The mission type decides what the target byte means. A target of 20 is refused for a ship
    // that jumps out, since it must be one of the 16 nav points, but for other mission types it
    // names mission ship 20.
    if (missionType == kMissionTypeJumpOut) {
      if (!IsFileNavPoint(target)) {
        Refuse("mission ship %d jumps out at nav point %d, past the 16", m, target);
        return false;
      }
      return true;
    }
    return Name(target, "a mission target");
  }

  // A leader chain that comes back to a ship it passed would be followed for ever.
  bool CheckLeaderChains() {
    for (int32_t m = 0; m < kFileMissionShipCount; ++m) {
      if (!named_[m]) continue;
      int32_t at = m;
      // Among 32 ships a chain without repeats has at most 31 links. A walk that has followed 32
      // links and still finds a leader must have met a ship twice: if 4 follows 7 and 7 follows 4,
      // the walk alternates between them until step 32 and is refused.
      for (int steps = 0; steps <= kFileMissionShipCount; ++steps) {
        const int32_t leader = GetMissionShipField(&image_.ships[at], kMsLeader);
        // A hazard field's record is not checked: its leader byte ends the chain, as the
        // set-up's bounded walk ends there too.
        if (leader == kNoByte || !IsFileShip(leader)) break;
        if (steps == kFileMissionShipCount) {
          Refuse("the wing leaders of mission ship %d lead round in a circle", m);
          return false;
        }
        at = leader;
      }
    }
    return true;
  }

  const MissionImage& image_;
  bool named_[kFileMissionShipCount] = {};
  bool checked_[kFileMissionShipCount] = {};
};

// Called only after every check has passed, so the records go from one complete mission to the
// next. It writes just as many entries as the file holds for a mission, and any further slots in
// the arrays keep their contents.
void Commit(const MissionImage& image) {
  stCurrentMissionHeader = image.header;
  for (int n = 0; n < kFileNavPointCount; ++n) aMissionNavPoints[n] = image.navPoints[n];
  for (int o = 0; o < kObjectiveSourceCount; ++o) aMissionObjectiveSources[o] = image.sources[o];
  for (int m = 0; m < kFileMissionShipCount; ++m) aMissionShips[m] = image.ships[m];
  std::memcpy(abMissionAuxData, image.location, sizeof abMissionAuxData);
  std::memcpy(abSeriesAuxData, image.system, sizeof abSeriesAuxData);
}

}  // namespace

int ConvertMissionData(const MissionDataSection sections[kMissionDataSections], int32_t series,
                       int32_t mission) {
  szMissionDataError[0] = '\0';
  // Computed in 64 bits so that a huge series number cannot overflow and land inside the limit.
  // Series 2, mission 3 gives index 2 x 4 + 3 = 11.
  const int64_t d = int64_t{series} * kMissionsPerSeries + mission;
  if (series < 0 || mission < 0 || d >= kMissionIndexLimit) {
    Refuse("series %d, mission %d lies outside the 64 missions", series, mission);
    return 1;
  }
  const uint64_t index = static_cast<uint64_t>(d);
  // All six ranges are tested before any pointer is formed from them, so the conversion below
  // needs no further length checks. Five sections are laid out by mission index; the sixth has one
  // block for each series.
  if (!Holds(sections[0], index * kFileMissionHeaderSize, kFileMissionHeaderSize) ||
      !Holds(sections[1], index * kNavPointBlock, kNavPointBlock) ||
      !Holds(sections[2], index * kObjectiveBlock, kObjectiveBlock) ||
      !Holds(sections[3], index * kMissionShipBlock, kMissionShipBlock) ||
      !Holds(sections[4], index * kMissionAuxDataSize, kMissionAuxDataSize) ||
      !Holds(sections[5], static_cast<uint64_t>(series) * kMissionAuxDataSize,
             kMissionAuxDataSize)) {
    Refuse("the mission data file is too short for series %d, mission %d", series, mission);
    return 1;
  }
  // The image is static, which keeps it off the stack but means two calls must not overlap. What a
  // refused mission leaves in it does no harm, because the next call converts over it.
  static MissionImage image;
  const uint8_t* header = sections[0].pBytes + index * kFileMissionHeaderSize;
  for (int w = 0; w < kMissionHeaderWords; ++w) {
    image.header.asWords[w] = static_cast<int16_t>(Le16(header, kFileMissionHeaderSize, 2 * w));
  }
  for (int n = 0; n < kFileNavPointCount; ++n) {
    ConvertNavPoint(sections[1].pBytes + index * kNavPointBlock + n * kFileNavPointSize,
                    &image.navPoints[n]);
  }
  for (int o = 0; o < kObjectiveSourceCount; ++o) {
    ConvertObjective(sections[2].pBytes + index * kObjectiveBlock + o * kFileObjectiveSize,
                     &image.sources[o]);
  }
  for (int m = 0; m < kFileMissionShipCount; ++m) {
    ConvertMissionShip(sections[3].pBytes + index * kMissionShipBlock + m * kFileMissionShipSize,
                       &image.ships[m]);
  }
  std::memcpy(image.location, sections[4].pBytes + index * kMissionAuxDataSize,
              kMissionAuxDataSize);
  std::memcpy(image.system, sections[5].pBytes + static_cast<size_t>(series) * kMissionAuxDataSize,
              kMissionAuxDataSize);
  MissionCheck check(image);
  // Leaving here keeps the current mission intact, as nothing outside the image and the error text
  // has been written so far.
  if (!check.Run()) return 1;
  Commit(image);
  return 0;
}

int LoadMissionData(int32_t series, int32_t mission) {
  // Must come before the table lookup below, which uses the data set as its index.
  if (nCampaignDataSet < 0 || nCampaignDataSet >= kMissionDataSetCount) {
    Refuse("there is no mission data for data set %d", nCampaignDataSet);
    std::fprintf(stderr, "Mission %d of series %d refused: %s.\n", mission, series,
                 szMissionDataError);
    return 1;
  }
  const int16_t file = asMissionDataFiles[nCampaignDataSet];
  void* packets[kMissionDataSections] = {};
  MissionDataSection sections[kMissionDataSections] = {};
  for (int s = 0; s < kMissionDataSections; ++s) {
    // The fetch result is not tested here: a section with a null pointer fails in Holds, and the
    // load is then refused as a file that is too short.
    packets[s] = FetchDiskPacketRetrying(file, s, kLoadFlagQuiet);
    sections[s] = MissionDataSection{static_cast<const uint8_t*>(packets[s]),
                                     GetPacketByteSize(packets[s])};
  }
  const int result = ConvertMissionData(sections, series, mission);
  // The sections only point into the packets, so these are released after the conversion, which
  // has copied what it needs. This happens for a refused mission too.
  for (void* packet : packets) ReleasePacketHandle(packet);
  if (result != 0) {
    std::fprintf(stderr, "Mission %d of series %d refused: %s.\n", mission, series,
                 szMissionDataError);
  }
  return result;
}
