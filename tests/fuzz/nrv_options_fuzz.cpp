// Fuzz target of the remake's options file: the input is written as "nrv-demo.cfg" in a private
// preference folder and read as the remake's start-up reads it. Whatever the file holds, the
// options come out as switches of 0 or 1 and volumes among the steps; a file that is not read
// leaves the built-in options, and one that is read reads back the same from the text the option
// keys write.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_files.h"
#include "remake/output/nrv_options.h"

namespace {

bool Switch(int32_t value) { return value == 0 || value == 1; }

bool Step(int32_t volume) {
  for (int32_t step : nrvVolumeSteps) {
    if (volume == step) return true;
  }
  return false;
}

bool Same(const NrvOptions& a, const NrvOptions& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    zv_fixtures::EnterFuzzFolder("nrv_options_fuzz");
    const std::string here = std::filesystem::current_path().string();
    setenv("XDG_DATA_HOME", here.c_str(), 1);
    std::filesystem::create_directories(here + "/Tarvex Systems/ZV Mazrukai Yorn");
    return here + "/Tarvex Systems/ZV Mazrukai Yorn/nrv-demo.cfg";
  }();
  zv_fixtures::WriteFuzzInput(path.c_str(), data, size);
  // Options left by the run before, which a file that is not read must not keep.
  nrvOptions = NrvOptions{0, 0, 0, 14, 28};
  SdlLoadNrvOptions("NyrovaneDemo.rsrc");
  const NrvOptions read = nrvOptions;
  if (!Switch(read.Music) || !Switch(read.Sound) || !Switch(read.Text) || !Step(read.MusicVolume) ||
      !Step(read.SoundVolume)) {
    std::abort();
  }
  // The reader takes the file as text up to its first NUL, and no file over 4,096 bytes.
  const std::string text(reinterpret_cast<const char*>(data), size);
  NrvOptions parsed = NrvOptions{1, 1, 1, 100, 100};
  if (size <= 4096) NrvParseOptions(text.c_str(), &parsed);
  if (!Same(read, parsed)) std::abort();
  // The text the option keys write (the write itself flushes to disk, too slow to do here).
  char written[160];
  NrvFormatOptions(read, written, sizeof written);
  NrvOptions again{};
  if (!NrvParseOptions(written, &again) || !Same(again, read)) std::abort();
  return 0;
}
