// Fuzz target of the remake's QuickTime music reader: the input is written as "MIDI/Title" (from
// which the data fork, or the 'moov' resource when it holds no movie, is read); an accepted track's
// events must be sorted, inside its duration and of parts that have an instrument.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_files.h"
#include "remake/data/nrv_music_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool entered = (zv_fixtures::EnterFuzzFolder("nrv_music_reader_fuzz"), mkdir("MIDI", 0700), true);
  (void)entered;
  zv_fixtures::WriteFuzzInput("MIDI/Title", data, size);
  NrvMusic music{};
  if (NrvReadMusic("MIDI/Title", &music) != 0) {
    if (music.pEvents != nullptr || music.nEvents != 0) std::abort();
    return 0;
  }
  for (uint32_t i = 0; i < music.nEvents; ++i) {
    const NrvMusicEvent& e = music.pEvents[i];
    if (e.nTime > music.nDuration || e.nPart >= kNrvMusicParts || music.anInstruments[e.nPart] == 0) std::abort();
    if (i > 0 && NrvCompareMusicEvents(&music.pEvents[i - 1], &e) > 0) std::abort();
  }
  NrvClearMusic(&music);
  return 0;
}
