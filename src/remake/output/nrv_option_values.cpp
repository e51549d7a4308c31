// The remake's player options and the text of their file.
#include "remake/output/nrv_option_values.h"

#include <cstdio>

NrvOptions nrvOptions = {1, 1, 1, 100, 100};
const int32_t nrvVolumeSteps[kNrvVolumeSteps] = {100, 84, 70, 56, 42, 28, 14, 0};

namespace {

constexpr const char* kOptionsFormat = "Music=%d\nSound=%d\nText=%d\nMusicVolume=%d\nSoundVolume=%d\n";
constexpr const char* kOptionsReadFormat = "Music=%lld\nSound=%lld\nText=%lld\nMusicVolume=%lld\nSoundVolume=%lld\n";

}  // namespace

int32_t NrvVolumeStepOf(int32_t volume) {
  for (int32_t step : nrvVolumeSteps) {
    if (volume >= step) return step;
  }
  return 0;
}

int NrvVolumeStepIndex(int32_t volume) {
  for (int i = 0; i < kNrvVolumeSteps; ++i) {
    if (nrvVolumeSteps[i] == volume) return i;
  }
  return kNrvVolumeSteps - 1;
}

bool NrvParseOptions(const char* text, NrvOptions* out) {
  // Read wider than an int: an int field took a number past its range cut to its low 32 bits, so
  // that "Music=4294967296" read as off and "MusicVolume=4294967295" as silent.
  long long read[5] = {};
  if (std::sscanf(text, kOptionsReadFormat, &read[0], &read[1], &read[2], &read[3], &read[4]) != 5) return false;
  const auto volume = [](long long v) { return NrvVolumeStepOf(v > 100 ? 100 : v < 0 ? 0 : static_cast<int32_t>(v)); };
  out->Music = read[0] != 0 ? 1 : 0;
  out->Sound = read[1] != 0 ? 1 : 0;
  out->Text = read[2] != 0 ? 1 : 0;
  out->MusicVolume = volume(read[3]);
  out->SoundVolume = volume(read[4]);
  return true;
}

void NrvFormatOptions(const NrvOptions& o, char* text, size_t size) {
  std::snprintf(text, size, kOptionsFormat, o.Music, o.Sound, o.Text, o.MusicVolume, o.SoundVolume);
}
