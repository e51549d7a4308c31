// Fuzz target of the FM Towns CUE sheet reader: any text through the line reader, with BIN files
// that exist with a size their name gives (no file is opened). Every track it gives must start at
// a whole sector before its end, end within its file, and name the file it started in.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "port/editions/towns_cue.h"

namespace {

uint64_t SizeOf(const std::string& path) {
  return (std::hash<std::string>{}(path) % 5000) * 1000 + 17;
}

bool Probe(const char* path, std::string* resolved, uint64_t* size) {
  if (std::strstr(path, "missing") != nullptr) return false;
  *resolved = path;
  *size = SizeOf(path);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TownsCueParser parser("/cd", Probe);
  SdlParseTownsCueText(reinterpret_cast<const char*>(data), size, &parser);
  for (int32_t number = 0; number < kTownsCdTrackCount; ++number) {
    const TownsCdTrack& track = parser.tracks()[number];
    if (track.path.empty()) {
      if (track.start != 0 || track.end != 0) std::abort();
      continue;
    }
    if (number == 0 || track.start >= track.end || track.start % kTownsCdSectorBytes != 0 ||
        track.end > SizeOf(track.path)) {
      std::abort();
    }
  }
  if (parser.GivesMusic() != (parser.tracks()[2].start < parser.tracks()[2].end)) std::abort();
  return 0;
}
