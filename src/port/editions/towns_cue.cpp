// The CUE sheet of the FM Towns CD image.
#include "port/editions/towns_cue.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "port/paths.h"

namespace {

// Turns a CUE sheet into a table of audio tracks, each with its image path and byte range.
// TownsReadCue feeds the sheet line by line to a TownsCueParser, and SdlParseTownsCueText does the
// same for text in memory. The parser carries the current file and track from line to line, so
// FILE, TRACK and INDEX must come in that order. A probe function supplies the image's resolved
// path and size.
constexpr size_t kFileNameLimit = 4095;

bool IsAbsolute(const char* name) { return name[0] == '/' || (name[0] != '\0' && name[1] == ':'); }

}  // namespace

TownsCueParser::TownsCueParser(std::string folder, TownsBinProbe probe)
    : folder_(std::move(folder)), probe_(probe) {}

void TownsCueParser::Line(const char* line) {
  char name[kFileNameLimit + 1];
  char type[32];
  int number = 0;
  int minutes = 0;
  int seconds = 0;
  int frames = 0;
  if (std::sscanf(line, " FILE \"%4095[^\"]\" %31s", name, type) == 2) {
    // Reset before the checks, so the tracks under an unusable FILE line are skipped instead of
    // being tied to the previous image.
    file_.clear();
    fileEnd_ = 0;
    track_ = 0;
    fileTrack_ = 0;
    if (std::strcmp(type, "BINARY") != 0) return;
    const std::string wanted = IsAbsolute(name) ? std::string(name) : folder_ + "/" + name;
    std::string resolved;
    uint64_t size = 0;
    if (wanted.size() >= kSdlPathSize || !probe_(wanted.c_str(), &resolved, &size)) return;
    file_ = resolved;
    fileEnd_ = size / kTownsCdSectorBytes * kTownsCdSectorBytes;
    return;
  }
  if (std::sscanf(line, " TRACK %d %31s", &number, type) == 2) {
    // A data track sets 0, which makes its INDEX lines be ignored.
    track_ =
        number >= 1 && number < kTownsCdTrackCount && std::strcmp(type, "AUDIO") == 0 ? number : 0;
    return;
  }
  if (std::sscanf(line, " INDEX %d %d:%d:%d", &number, &minutes, &seconds, &frames) == 4) {
    if (number != 1 || track_ == 0 || file_.empty()) return;
    if (minutes < 0 || minutes > 99 || seconds < 0 || seconds > 59 || frames < 0 || frames > 74) {
      return;
    }
    // A second has 75 sectors and a minute 4500: 02:10:05 is sector 9755.
    const uint64_t start =
        (static_cast<uint64_t>(minutes) * 4500 + static_cast<uint64_t>(seconds) * 75 +
         static_cast<uint64_t>(frames)) *
        kTownsCdSectorBytes;
    if (start >= fileEnd_) return;
    TownsCdTrack& track = tracks_[track_];
    track.path = file_;
    track.start = start;
    // A track runs to the end of its image until a later track in the same file cuts it short at
    // its own start below.
    track.end = fileEnd_;
    if (fileTrack_ != 0 && fileTrack_ != track_ && tracks_[fileTrack_].start < start) {
      tracks_[fileTrack_].end = start;
    }
    fileTrack_ = track_;
  }
}

// Splits lines as fgets does in TownsReadCue: a line too long for the buffer reaches the parser in
// pieces.
void SdlParseTownsCueText(const char* text, size_t length, TownsCueParser* parser) {
  char line[kTownsCueLineBytes];
  size_t position = 0;
  while (position < length) {
    size_t taken = 0;
    while (position < length && taken + 1 < sizeof line) {
      const char c = text[position++];
      line[taken++] = c;
      if (c == '\n') break;
    }
    line[taken] = '\0';
    parser->Line(line);
  }
}

bool SdlProbeTownsBinFile(const char* path, std::string* resolved, uint64_t* size) {
  char found[kSdlPathSize];
  if (!SdlResolvePath(path, found, sizeof found)) return false;
  std::FILE* file = std::fopen(found, "rb");
  if (file == nullptr) return false;
  struct stat status {};
  // Only a regular file passes, since opening a directory for reading can succeed.
  const bool ok = fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
  std::fclose(file);
  if (!ok) return false;
  *resolved = found;
  *size = static_cast<uint64_t>(status.st_size);
  return true;
}

bool TownsReadCue(const char* path, TownsCdTracks* tracks) {
  *tracks = {};
  char found[kSdlPathSize];
  if (!SdlResolvePath(path, found, sizeof found)) return false;
  std::FILE* file = std::fopen(found, "r");
  if (file == nullptr) return false;
  // Image names are taken relative to the folder of the resolved sheet, not the current one.
  const char* slash = std::strrchr(found, '/');
  const std::string folder =
      slash != nullptr ? std::string(found, static_cast<size_t>(slash - found)) : std::string(".");
  TownsCueParser parser(folder, SdlProbeTownsBinFile);
  char line[kTownsCueLineBytes];
  while (std::fgets(line, sizeof line, file) != nullptr) parser.Line(line);
  std::fclose(file);
  *tracks = parser.tracks();
  return parser.GivesMusic();
}
