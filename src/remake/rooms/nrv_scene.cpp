// The story chunks' sections checked before play, and the choice of the record to play.
#include "remake/rooms/nrv_scene.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "game/campaign/campaign_state.h"
#include "game/scenes/scene_conditions.h"
#include "game/scenes/scene_director.h"
#include "port/le_bytes.h"

namespace {

// Checks one section of a story chunk and then follows its branches to the record to play.
// NrvCheckSceneSection copies the section's records and strings into Work, runs the string checks
// on the copy, and writes it back only if all of them pass. The NrvSceneSection it fills is the
// input of NrvChooseSceneRecord and NrvEvaluateSceneTests, so the check has to come first.
// Failures leave their reason in SDL's error text.
constexpr size_t kLongestString = 255;
constexpr int32_t kLargestOperand = 32767;

// Each byte is widened to unsigned before shifting, since a high last byte shifted as int would
// run into the sign bit.
uint32_t Le32(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }
// The result is signed: bytes FF FF give -1, which StringAt rejects as out of range.
int16_t Le16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

// The section's bytes, worked on apart from the chunk until every check passed.
struct Work {
  std::vector<uint8_t> records;
  std::vector<uint8_t> strings;
  uint32_t count;
  uint32_t reach;  // records a branch may lead to: up to the first end record, the rest ignored
  const NrvSceneCheck* check;
};

// The string at offset: its start, or null with SDL's error text.
uint8_t* StringAt(Work& w, int16_t offset) {
  if (offset < 0 || static_cast<uint32_t>(offset) >= w.strings.size()) {
    SDL_SetError("NRV scene string offset is out of range");
    return nullptr;
  }
  uint8_t* s = w.strings.data() + offset;
  // Looks for the terminator within 256 bytes, 255 characters and the NUL, and never past the end
  // of the section's strings.
  const size_t room = std::min(w.strings.size() - static_cast<size_t>(offset), kLongestString + 1);
  if (std::memchr(s, 0, room) == nullptr) {
    SDL_SetError("Unterminated or oversized NRV scene string");
    return nullptr;
  }
  return s;
}

// One decimal operand ended by ")" or ",": its value, or -1 with SDL's error text. digitsAt
// gives where its digits lie for the pilot rewrite.
int32_t Operand(uint8_t*& p, uint8_t** digitsAt, size_t* digits) {
  uint8_t* start = p;
  int32_t value = 0;
  size_t n = 0;
  while (*p >= '0' && *p <= '9') {
    // Limiting the digits before multiplying keeps the value at 99999 or less, so it cannot
    // overflow. Leading zeros count as digits.
    if (++n > 5) {
      SDL_SetError("Oversized NRV scene branch operand");
      return -1;
    }
    value = value * 10 + (*p - '0');
    ++p;
  }
  if (n == 0 || (*p != ')' && *p != ',') || value > kLargestOperand) {
    SDL_SetError("Invalid NRV scene branch operand");
    return -1;
  }
  // Steps over the ")" or "," so that the caller stands on the next operand or command.
  ++p;
  if (digitsAt != nullptr) *digitsAt = start;
  if (digits != nullptr) *digits = n;
  return value;
}

int OutOfRange() { return SDL_SetError("NRV scene branch target or pilot is out of range"); }

// The pilots the data names by 11 and 12 are the roster's 5 and 2: the digits are rewritten in
// place, keeping their length.
int32_t RewritePilot(uint8_t* digits, size_t n, int32_t value) {
  if (value != 11 && value != 12) return value;
  const int32_t pilot = value == 11 ? 5 : 2;
  // Padding with zeros keeps the string's length and all later offsets: "12" becomes "02" and
  // "011" becomes "005".
  for (size_t i = 0; i < n; ++i) digits[i] = '0';
  digits[n - 1] = static_cast<uint8_t>('0' + pilot);
  return pilot;
}

// A test list is a run of entries up to the NUL: a command byte, an argument for some commands,
// then the target record. Pilot arguments are changed in the working copy. Records may share a
// list, as a second pass finds 5 or 2 and leaves it alone.
int CheckTests(Work& w, uint8_t* p) {
  while (*p != 0) {
    const uint8_t command = *p++;
    const bool targetOnly = command == 1 || (command >= 6 && command <= 10) || (command >= 13 && command <= 26) ||
                            command == 35 || command == 36;
    const bool twoOperands = (command >= 2 && command <= 5) || (command >= 11 && command <= 12) ||
                             (command >= 27 && command <= 34);
    // Commands 1 to 36 fall into one of the two groups; others are refused. Commands 35 and 36 are
    // accepted only on visit 1.
    if ((!targetOnly && !twoOperands) || ((command == 35 || command == 36) && w.check->visit != 1)) {
      return SDL_SetError("Unsupported NRV carrier branch %u", command);
    }
    int32_t argument = 0;
    if (twoOperands) {
      uint8_t* digits = nullptr;
      size_t n = 0;
      argument = Operand(p, &digits, &n);
      if (argument < 0) return -1;
      // The rewrite must come before the range test, or the aliases 11 and 12 would be refused as
      // 8 or more.
      if (command == 4 || command == 5 || command == 29 || command == 30) {
        argument = RewritePilot(digits, n, argument);
        if (argument >= 8) return OutOfRange();
      } else if ((command == 11 || command == 12 || command == 27 || command == 28) && argument > 15) {
        return OutOfRange();
      } else if (command >= 31 && command <= 34 && argument >= 4) {
        return OutOfRange();
      }
    }
    const int32_t target = Operand(p, nullptr, nullptr);
    if (target < 0) return -1;
    // A branch may lead to the first end record but not beyond it.
    if (static_cast<uint32_t>(target) >= w.reach) return OutOfRange();
  }
  return 0;
}

// A letter a-z or "$" may be followed by up to four digits, so "a1234" passes and "a12345" fails.
// Other characters are passed over.
int CheckMouth(const uint8_t* p) {
  for (; *p != 0; ++p) {
    if (!((*p >= 'a' && *p <= 'z') || *p == '$')) continue;
    int digits = 0;
    while (p[1] >= '0' && p[1] <= '9') {
      if (++digits > 4) return SDL_SetError("Oversized NRV animation duration");
      ++p;
    }
  }
  return 0;
}

bool IsHex(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// Accepts "R" on its own, or a hexadecimal digit with a duration of one to four digits and a
// comma. In "A12,R30," the 3 is the command and the 0 its duration. Lower-case letters are
// refused.
int CheckFace(const uint8_t* p) {
  while (*p != 0) {
    if (*p == 'R') {
      ++p;
      continue;
    }
    if (!IsHex(*p)) return SDL_SetError("Invalid NRV face command");
    ++p;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
      if (++digits > 4) return SDL_SetError("Oversized NRV animation duration");
      ++p;
    }
    if (digits == 0 || *p != ',') return SDL_SetError("Unterminated NRV face command");
    ++p;
  }
  return 0;
}

// Measures the subtitle as it will be after substitution, because a short string can grow past the
// 255 limit through names.
int CheckSubtitle(const uint8_t* p, const NrvSceneCheck* check) {
  size_t length = 0;
  for (; *p != 0; ++p) {
    if (*p != '$') {
      ++length;
      continue;
    }
    // A "$" at the very end puts p on the NUL, which falls to the default case and fails before
    // the loop can step past the string.
    ++p;
    switch (*p) {
      case 'A':
        if (check->medal < 0 || check->medal >= kMedalCount) {
          return SDL_SetError("Invalid NRV medal in scene substitution");
        }
        length += std::strlen(apszMedalNames[check->medal]);
        break;
      case 'R':
        if (check->rank < 0 || check->rank >= kRankCount) {
          return SDL_SetError("Invalid NRV pilot rank in scene substitution");
        }
        length += std::strlen(apszPilotRankNames[check->rank]);
        break;
      case 'C':
        length += std::strlen(check->callSign != nullptr ? check->callSign : "");
        break;
      case 'N':
        length += std::strlen(check->name != nullptr ? check->name : "");
        break;
      case 'D':
      case 'E':
        // Counted as a fixed 13 characters, whatever the data holds.
        length += 13;
        break;
      case 'K':
      case 'L':
      case 'T':
        length += 6;
        break;
      default:
        return SDL_SetError("Unsupported NRV carrier text substitution");
    }
  }
  if (length > kLongestString) return SDL_SetError("Expanded NRV subtitle is too long");
  return 0;
}

}  // namespace

int NrvCheckSceneSection(uint8_t* story, size_t size, int32_t section, const NrvSceneCheck* check,
                         NrvSceneSection* out) {
  const int32_t visit = check->visit;
  // Visits 2 and 3 have 14 directory entries, a header of 56 bytes; the others have 10 and 40
  // bytes.
  const uint32_t entries = visit == 2 || visit == 3 ? 14 : 10;
  const uint32_t header = 4 * entries;
  // Sections are named by the even index of their records entry, with the strings entry after it.
  // The last is 12 or 8, and from visit 4 on only 0 exists.
  const int32_t lastSection = visit >= 4 ? 0 : static_cast<int32_t>(entries) - 2;
  if (story == nullptr || size < header || section < 0 || section % 2 != 0 || section > lastSection || visit < 0 ||
      visit > 5) {
    return SDL_SetError("Invalid NRV scene section");
  }
  const uint32_t read = visit >= 4 ? 1 : entries - 1;
  // Entries that are not read keep the chunk's size, so the last section's strings end where the
  // chunk ends.
  std::vector<uint64_t> directory(entries + 2, size);
  for (uint32_t e = 0; e <= read; ++e) directory[e] = Le32(story + 4 * e);
  if (directory[0] != header) return SDL_SetError("Invalid NRV scene record count");
  for (uint32_t e = 1; e <= read + 1; ++e) {
    // Offsets must not decrease or leave the chunk; the subtractions below and the copies into
    // Work rely on it.
    if (directory[e] < header || directory[e] > size || directory[e] < directory[e - 1]) {
      return SDL_SetError("Invalid NRV briefing directory");
    }
  }
  const uint64_t records = directory[section];
  const uint64_t strings = directory[section + 1];
  const uint64_t end = directory[section + 2];
  const uint64_t area = strings - records;
  // A section holds 1 to 256 records: 13 to 3,328 bytes (no multiple of 13 lies between that and
  // 3,340, the largest area the original check let through).
  if (area % kNrvSceneRecordBytes != 0 || area < kNrvSceneRecordBytes || area > 3340) {
    return SDL_SetError("Invalid NRV scene record count");
  }
  Work w;
  w.records.assign(story + records, story + strings);
  w.strings.assign(story + strings, story + end);
  w.count = static_cast<uint32_t>(area / kNrvSceneRecordBytes);
  w.check = check;
  const bool fixed = check->dataSet == 1 && check->series == 6 && check->mission == 0 && visit <= 1;
  uint32_t ends = w.count;
  // Stops at the first end record. If there is none, ends stays at the record count, which is
  // refused after the loop below.
  for (uint32_t i = 0; i < w.count && ends == w.count; ++i) {
    if (w.records[kNrvSceneRecordBytes * i] == kNrvSceneEndShot) ends = i;
  }
  // Records after the first end record are ignored, so no branch may lead there: their strings
  // go unchecked.
  w.reach = ends == w.count ? w.count : ends + 1;
  for (uint32_t i = 0; i < ends; ++i) {
    uint8_t* r = w.records.data() + kNrvSceneRecordBytes * i;
    // One record of the data names its test list a byte late.
    if (fixed && Le16(r + 5) == 824) {
      r[5] = static_cast<uint8_t>(823 & 0xFF);
      r[6] = static_cast<uint8_t>(823 >> 8);
    }
    uint8_t* tests = StringAt(w, Le16(r + 5));
    // Each lookup is skipped once one has failed, so the first error text survives and testing
    // face covers all four.
    uint8_t* subtitle = tests == nullptr ? nullptr : StringAt(w, Le16(r + 7));
    uint8_t* mouth = subtitle == nullptr ? nullptr : StringAt(w, Le16(r + 9));
    uint8_t* face = mouth == nullptr ? nullptr : StringAt(w, Le16(r + 11));
    if (face == nullptr || CheckTests(w, tests) != 0 || CheckMouth(mouth) != 0 || CheckFace(face) != 0 ||
        CheckSubtitle(subtitle, check) != 0) {
      return -1;
    }
  }
  if (ends == w.count) return SDL_SetError("NRV scene has no end command");
  // A section may end at its first record and hold no strings at all.
  if (!w.records.empty()) std::memcpy(story + records, w.records.data(), w.records.size());
  // Until this point the chunk was untouched, so a refused section stays as it was loaded. The
  // rewrites keep the sizes, so the directory still fits.
  if (!w.strings.empty()) std::memcpy(story + strings, w.strings.data(), w.strings.size());
  out->story = story;
  out->storySize = size;
  out->records = static_cast<uint32_t>(records);
  out->recordCount = w.count;
  out->strings = static_cast<uint32_t>(strings);
  out->stringSize = static_cast<uint32_t>(end - strings);
  out->visit = visit;
  return 0;
}

// Follows branches until evaluate returns the index it was given, which means that this record
// plays. The step count belongs to the caller and is not reset here, so it must be set before the
// first call.
int32_t NrvChooseSceneRecord(const NrvSceneSection* section, int32_t index, int32_t* steps,
                             int32_t (*evaluate)(const NrvSceneSection* section, int32_t index)) {
  for (;;) {
    if (index < 0 || static_cast<uint32_t>(index) >= section->recordCount) return kNrvSceneEnd;
    // Tested before evaluate, which is therefore never called for an end record or an index
    // outside the section.
    if (section->story[section->records + kNrvSceneRecordBytes * static_cast<uint32_t>(index)] == kNrvSceneEndShot) {
      return kNrvSceneEnd;
    }
    // Allows four steps for each record: with 3 records the 13th step is reported as a loop.
    if (++*steps > 4 * static_cast<int32_t>(section->recordCount)) {
      SDL_SetError("NRV carrier scene branch loop");
      return kNrvSceneLoop;
    }
    const int32_t next = evaluate(section, index);
    if (next == index) return index;
    index = next;
  }
}

int32_t NrvEvaluateSceneTests(const NrvSceneSection* section, int32_t index) {
  SceneScript scene{};
  scene.pPacket = section->story;
  // The packet is cut off at the end of this section's strings. All offsets count from the start
  // of the story.
  scene.nPacketSize = static_cast<uint32_t>(section->strings + section->stringSize);
  scene.nRecords = section->records;
  scene.nTexts = section->strings;
  return ParseTests(scene, index);
}

int32_t NrvSceneShot(uint8_t shotByte, int32_t previous) {
  // The keep value is compared with the whole byte, before the mask. Otherwise the low six bits
  // are the shot: 0x85 gives 5.
  if (shotByte == kNrvSceneKeepShot) return previous;
  return shotByte & 0x3F;
}

// Only 3 changes, to 4, and 4 stays 4, so applying it twice gives the same result.
int32_t NrvShotLeftBehind(int32_t shot) { return shot == 3 ? 4 : shot; }
