// The FM Towns CD image's CUE sheet: which byte range of which BIN file each audio track is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int32_t kTownsCdTrackCount = 100;   // indexed by track number, 1..99 used
constexpr uint64_t kTownsCdSectorBytes = 2352;
constexpr size_t kTownsCueLineBytes = 4160;   // longest line read at once, terminator included

struct TownsCdTrack {
  std::string path;    // the BIN file, resolved; empty for a track the sheet does not give
  uint64_t start = 0;  // byte positions in that file
  uint64_t end = 0;
};
using TownsCdTracks = std::array<TownsCdTrack, kTownsCdTrackCount>;

// Finds a BIN file: its resolved path and its size, or false when it does not open.
using TownsBinProbe = bool (*)(const char* path, std::string* resolved, uint64_t* size);

// Reads a sheet line by line (FILE, TRACK and INDEX 01 lines; others are ignored).
class TownsCueParser {
 public:
  // folder: the sheet's folder, which names of BIN files are relative to.
  TownsCueParser(std::string folder, TownsBinProbe probe);
  void Line(const char* line);
  const TownsCdTracks& tracks() const { return tracks_; }
  // The sheet gives music when track 2 starts before its end.
  bool GivesMusic() const { return tracks_[2].start < tracks_[2].end; }

 private:
  std::string folder_;
  TownsBinProbe probe_;
  TownsCdTracks tracks_{};
  std::string file_;         // the BIN of the last FILE line, empty when it gave none
  uint64_t fileEnd_ = 0;     // its size in whole sectors
  int32_t track_ = 0;        // the current audio track, 0 for none
  int32_t fileTrack_ = 0;    // the last track that started in the current file, 0 for none
};

// Feeds text to the parser in the lines a 4,160-byte line reader would take.
void SdlParseTownsCueText(const char* text, size_t length, TownsCueParser* parser);
// The parser's probe for real files: resolved without regard to case, opened, measured.
bool SdlProbeTownsBinFile(const char* path, std::string* resolved, uint64_t* size);
// Reads the sheet at path (resolved without regard to case) into tracks: true when it gives
// music. A sheet that cannot be read gives none.
bool TownsReadCue(const char* path, TownsCdTracks* tracks);
