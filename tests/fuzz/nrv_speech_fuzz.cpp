// Fuzz target of the remake's AIFF speech: the input is written as a speech file, read as
// samples, and its mouth markers read at the rate it gives (or 22,050 Hz and 1 Hz when refused).
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "fuzz/fuzz_files.h"
#include "remake/data/nrv_speech.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool entered = (zv_fixtures::EnterFuzzFolder("nrv_speech_fuzz"), true);
  (void)entered;
  zv_fixtures::WriteFuzzInput("intro.00", data, size);
  NrvBuffer samples{};
  int rate = 0;
  if (NrvReadSpeech("intro.00", &samples, &rate) == 0) {
    if (samples.nSize == 0 || samples.nSize % 2 != 0 || rate < 1024) std::abort();
    SDL_free(samples.pBytes);
  }
  for (int r : {rate, 22050, 1}) {
    if (r == 0) continue;
    NrvMouthMark* marks = nullptr;
    size_t count = 0;
    if (NrvReadSpeechMarks("intro.00", r, &marks, &count) == 0) {
      for (size_t i = 0; i < count; ++i) {
        if (marks[i].nShape < -1 || marks[i].nShape > 9) std::abort();
      }
      SDL_free(marks);
    }
  }
  return 0;
}
