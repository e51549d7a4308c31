// The pilots' radio speech: eleven 80-byte lines per speech set from the communication file,
// through the radio-text translation hook, each kept in a tagged block of its own.
#include "game/flight/pilot_speech.h"

#include <cstdint>
#include <cstring>

#include "game/ai/ai_predicates.h"
#include "game/flight/mission_data.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/screen_services.h"
#include "game/runtime/data_file.h"
#include "game/runtime/disk_prompt.h"
#include "game/runtime/install_table.h"
#include "game/runtime/memory_stack.h"
#include "game/runtime/packet_load.h"
#include "port/editions/translations.h"
#include "port/expansion_rules.h"

// Fills a table of radio lines, one row per speech set, for the pilots flying in the current
// mission. init_personalities turns each mission ship's pilot number into a set through get_face
// and loads it with get_pilot_talk, which frees the old row before it reads a new one. A failed
// load leaves the remaining entries of the row null, so readers must test each pointer.
char* aapszPilotSpeeches[kSpeechSetCount][kSpeechLineCount] = {};

namespace {

constexpr uint32_t kPortraitLoadFlags = 4;

void ReleaseSet(int16_t face) {
  for (char*& line : aapszPilotSpeeches[face]) {
    ReleasePacketHandle(line);
    // Cleared because get_pilot_talk may stop halfway; a stale pointer would then be released a
    // second time.
    line = nullptr;
  }
}

char* KeepLine(const char* text) {
  const size_t length = std::strlen(text);
  auto* block = static_cast<char*>(
      AllocateTaggedMemory(static_cast<uint32_t>(length + 1), kLoadFlagTagged));
  // Copies the terminator too. A null block goes back to get_pilot_talk, which counts it as a
  // failed load.
  if (block != nullptr) std::memcpy(block, text, length + 1);
  return block;
}

}  // namespace

void init_personalities() {
  for (int32_t m = 0; m < kFileMissionShipCount; ++m) {
    const int32_t pilot =
        static_cast<int16_t>(GetMissionShipField(&aMissionShips[m], kMsPilot) & 0xFFFF);
    // Counted from the first wingman even for an ace, while prepare_ace counts from the first ace.
    const int32_t a = pilot - kFirstWingmanPilot;
    if (pilot >= kFirstWingmanPilot && pilot <= kLastWingmanPilot) {
      get_pilot_talk(get_face(a, 0));
    } else if (pilot >= kFirstAcePilot && pilot <= kLastAcePilot) {
      // Only pilots 14-17 are aces: a higher number would prepare an ace that does not exist.
      get_pilot_talk(get_face(a, 1));
      prepare_ace(pilot - kFirstAcePilot);
    }
  }
  get_pilot_talk(get_face(-1, 1));
  get_pilot_talk(get_face(-1, 0));
}

void get_pilot_talk(int16_t face) {
  if (face < 0 || face >= kSpeechSetCount) return;
  ReleaseSet(face);
  const int16_t file = SdlPlayingDw2() ? kDw2CommunicationFile : kCommunicationFile;
  PromptInsertNumberedDisk(file);
  const char* name = DiskFileName(file);
  const int descriptor = OpenDataFileOrDie(name);
  bool failed = descriptor < 0;
  for (int line = 0; line < kSpeechLineCount && !failed; ++line) {
    char buffer[kSpeechBufferBytes] = {};
    const int64_t offset = int64_t{face} * kSpeechSetBytes + int64_t{line} * kSpeechLineBytes;
    if (!ReadDataFileAtOffset(descriptor, offset, kSpeechLineBytes, buffer)) {
      failed = true;
      break;
    }
    // A line that fills all 80 bytes has no terminator of its own.
    buffer[kSpeechLineBytes] = '\0';
    SdlTranslateRadio(name, face, line, buffer, kSpeechBufferBytes);
    buffer[kSpeechBufferBytes - 1] = '\0';
    aapszPilotSpeeches[face][line] = KeepLine(buffer);
    if (aapszPilotSpeeches[face][line] == nullptr) failed = true;
  }
  if (descriptor >= 0) CloseDataFile(descriptor);
  if (failed) ShowModalMessage("Error loading pilot speech");
  // Runs after a failed read as well, so the portrait is requested whatever happened to the text.
  LoadCommPortraitShape(face, kPortraitLoadFlags);
}

void ReleasePilotSpeeches() {
  for (int16_t face = 0; face < kSpeechSetCount; ++face) ReleaseSet(face);
}
