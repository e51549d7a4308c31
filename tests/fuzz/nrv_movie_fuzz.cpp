// Fuzz target of the remake's films: the input is written as a "dcMov" file and opened; an
// accepted film is played to its last frame.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_files.h"
#include "remake/data/nrv_movie.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool entered = (zv_fixtures::EnterFuzzFolder("nrv_movie_fuzz"), true);
  (void)entered;
  zv_fixtures::WriteFuzzInput("Startup.dcMov", data, size);
  NrvMovie movie{};
  if (NrvMovieOpen("Startup.dcMov", &movie) != 0) {
    if (movie.pImage != nullptr || movie.pPicture != nullptr) std::abort();
    return 0;
  }
  uint32_t frames = 0;
  while (NrvMovieNextFrame(&movie) == 1) ++frames;
  if (frames != movie.nVideoFrames || movie.nFailedFrames > frames) std::abort();
  NrvMovieClose(&movie);
  return 0;
}
