// The conditions of scene records against the campaign and the last flight.
#include "game/scenes/scene_conditions.h"

#include <cstdlib>
#include <cstring>

#include "game/campaign/campaign_state.h"
#include "game/campaign/campaign_step.h"
#include "game/campaign/mission_scoring.h"
#include "game/combat/damage.h"
#include "game/flight/mission_records.h"
#include "game/scenes/scene_shots.h"
#include "remake/flight/nrv_flight.h"

namespace {

// The two bits are tested separately. A status of 0, which is also what an ace without a status
// entry gets, satisfies opcodes 32 and 34 but neither 31 nor 33.
constexpr uint8_t kAceAliveBit = 1;
constexpr uint8_t kAceKilledBit = 2;

// Reads the condition bytes of one list, never past the packet's end.
class ConditionReader {
 public:
  ConditionReader(const SceneScript& scene, uint32_t start)
      : bytes_(scene.pPacket), end_(scene.nPacketSize), at_(start) {}

  // The next opcode; 0 at the end of the packet.
  int Opcode() { return at_ < end_ ? bytes_[at_++] : 0; }

  // The next argument up to its ")" or ","; false when the list ends before the terminator or
  // the argument is longer than the conversion buffer takes.
  bool Argument(int32_t* value) {
    // One extra byte for the terminating zero. An argument of exactly kConditionArgumentLength
    // characters fits; one more is rejected before it is written.
    char text[kConditionArgumentLength + 1];
    int length = 0;
    for (;;) {
      if (at_ >= end_) return false;
      const char c = static_cast<char>(bytes_[at_++]);
      // Either terminator is consumed and ends the argument, so the next read starts right behind
      // it.
      if (c == ')' || c == ',') break;
      if (length == kConditionArgumentLength) return false;
      text[length++] = c;
    }
    // strtol needs the terminated text and converts leading digits only: "12" gives 12, and an
    // empty argument gives 0.
    text[length] = '\0';
    *value = static_cast<int32_t>(std::strtol(text, nullptr, 10));
    return true;
  }

 private:
  const uint8_t* bytes_;
  uint32_t end_;
  uint32_t at_;
};

// The number of arguments of each defined opcode, and which names the target (0 first, 1
// second).
struct OpcodeShape {
  int8_t arguments;
  int8_t target;
};
// clang-format off
constexpr OpcodeShape kOpcodeShapes[kConditionOpcodeCount] = {
    {0, 0}, {1, 0},                                          // 0 end, 1 jump
    {2, 1}, {2, 1}, {2, 1}, {2, 1},                          // 2-5
    {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0},                  // 6-10
    {2, 1}, {2, 1},                                          // 11-12
    {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0},  // 13-19
    {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0},  // 20-26
    {2, 1}, {2, 1}, {2, 1}, {2, 1},                          // 27-30
    {2, 1}, {2, 1}, {2, 1}, {2, 1},                          // 31-34
    {1, 0}, {1, 0}, {1, 0}, {1, 0},                          // 35-38
};
// clang-format on

int32_t DeathCode(int32_t roster) {
  // Without an entry the code is 0, which opcodes 4, 29 and 30 accept and opcode 5 does not.
  const int32_t* death = CampaignWingmanDeath(roster);
  return death != nullptr ? *death : 0;
}

uint8_t AceStatus(int32_t ace) {
  const uint8_t* status = CampaignAceStatus(ace);
  return status != nullptr ? *status : 0;
}

int32_t ObjectiveFlags(int32_t objective) {
  // An index outside the objectives reads as no flags set, so opcodes 12 and 27 hold for it while
  // 11 and 28 fail.
  if (!IsObjectiveIndex(objective)) return 0;
  return GetObjectiveField(&aMissionObjectivesArray[objective], kObFlags);
}

bool AnyObjectiveAchieved() {
  // The count is taken as a signed byte, so a negative one skips the loop; the second bound keeps
  // the index inside the array.
  const int32_t count = static_cast<int8_t>(cMissionObjectiveCountValue);
  for (int32_t o = 0; o < count && o < kMissionObjectiveCount; ++o) {
    if ((ObjectiveFlags(o) & kObjectiveAchieved) != 0) return true;
  }
  return false;
}

// Whether the condition of opcode 2-38 holds for its first argument a (the second, where there
// is one, names the target).
bool Holds(int opcode, int32_t a) {
  const CampaignState& state = stCampaignState;
  const int32_t ms = state.nMissionScore;
  const uint16_t t = static_cast<uint16_t>(state.nShipType);
  const uint16_t pt = static_cast<uint16_t>(nPreviousPlayerShipType);
  const int32_t e = state.nEjections;
  const int32_t mi = nCurrentConversationMedalIndex;
  // Numbers missions in steps of four per series, so series 2, mission 3 gives 11. Death codes are
  // compared with this number.
  const int32_t n = 4 * state.cSeries + state.cMission;
  const bool remake = SdlNrvFlightActive() != 0;
  // Looked up for every opcode, but only those that name a roster entry or an ace use the results.
  // For one-argument opcodes a is the target record.
  const int32_t d = DeathCode(a);
  const uint8_t ace = AceStatus(a);
  const bool aceAlive = (ace & kAceAliveBit) != 0;
  const bool aceKilled = (ace & kAceKilledBit) != 0;
  switch (opcode) {
    case 2: return ms >= a;
    case 3: return ms < a;
    // Opcodes 4 and 5 are exact opposites and must be changed together. With d = 5 and n = 3
    // outside the remake flight, 4 holds; with n = 4, 5 holds.
    case 4: return d == 0 || (d > n && n == 3 && !remake);
    case 5: return d != 0 && (d <= n || n != 3 || remake);
    case 6: return nPlayerKillTotal >= 1;
    case 7: return nPlayerKillTotal < 1;
    case 8: return nWingmanKillCount >= 1;
    case 9: return nWingmanKillCount < 1;
    case 10: return bOfficeVisitPending != 0;
    case 11: return (ObjectiveFlags(a) & kObjectiveAchieved) != 0;
    case 12: return (ObjectiveFlags(a) & kObjectiveAchieved) == 0;
    case 13: return mi != 4;
    case 14: return mi > 2;
    case 15: return mi != 3;
    case 16: return bPromotionPending == 1;
    case 17: return bPlayerEjectedThisMission != 0;
    case 18: return !(bPlayerEjectedThisMission == 1 && e == 1);
    case 19: return bPlayerShipTypeChanged == 1;
    case 20: return t == 0;
    case 21: return t == 2;
    case 22: return t == 3;
    case 23: return t == 1;
    case 24: return t == 1 || t >= pt;
    // Ship type 1 passes whatever the previous type was; other types pass when not below it.
    // Opcode 25 is the exact opposite.
    case 25: return t != 1 && t < pt;
    case 26: return !(bPlayerEjectedThisMission == 1 && e >= 2);
    case 27: return (ObjectiveFlags(a) & kObjectiveSighted) == 0;
    case 28: return (ObjectiveFlags(a) & kObjectiveSighted) != 0;
    // With d = n = 7 this holds and opcode 30 fails; with d = 5 and n = 7 it is the other way
    // round.
    case 29: return d == 0 || d == n || (d > n && n != 2 && !remake);
    case 30: return d == 0 || d < n || (d > n && (n != 1 || remake));
    case 31: return aceAlive;
    case 32: return !aceAlive;
    case 33: return aceKilled || aceAlive;
    case 34: return !aceKilled;
    case 35: return PlayersMissionScore() != FullMissionScore();
    case 36: return PlayersMissionScore() >= FullMissionScore();
    case 37: return AnyObjectiveAchieved();
    case 38: return !AnyObjectiveAchieved();
    default: return true;
  }
}

// The record is decoded only to see whether it exists; a target that does not decode becomes the
// end record.
int32_t InsideScene(const SceneScript& scene, int32_t record) {
  SceneRecord unused;
  return DecodeSceneRecord(scene, record, &unused) ? record : kSceneEndRecord;
}

}  // namespace

// Walks the record's condition list and returns the record itself if every test holds, or the
// target of the first test that fails. Opcode 1 jumps unconditionally. For opcode 6 with the
// argument "12)" and then 0, a player without kills goes to record 12, and one with a kill stays
// at index. The target's own conditions are not tested here.
int32_t ParseTests(const SceneScript& scene, int32_t index) {
  SceneRecord record;
  if (!DecodeSceneRecord(scene, index, &record)) return kSceneEndRecord;
  // The offset counts from the start of the texts and is read as unsigned; the 64-bit sum cannot
  // wrap before the range check.
  const uint64_t start = uint64_t{scene.nTexts} + static_cast<uint16_t>(record.nConditions);
  if (start >= scene.nPacketSize) return index;
  ConditionReader reader(scene, static_cast<uint32_t>(start));
  for (;;) {
    const int opcode = reader.Opcode();
    if (opcode == 0) return index;
    // Bytes beyond the defined opcodes are passed over one at a time, with no arguments read.
    if (opcode >= kConditionOpcodeCount) continue;
    const OpcodeShape shape = kOpcodeShapes[opcode];
    int32_t arguments[2] = {0, 0};
    for (int i = 0; i < shape.arguments; ++i) {
      // A list cut off inside an argument counts as passed, so the record itself is kept.
      if (!reader.Argument(&arguments[i])) return index;
    }
    // The target is the last argument: "2,15)" tests entry 2 and names record 15, while "12)"
    // names record 12.
    const int32_t target = arguments[shape.target];
    if (opcode == 1) return InsideScene(scene, target);
    if (!Holds(opcode, arguments[0])) return InsideScene(scene, target);
  }
}
