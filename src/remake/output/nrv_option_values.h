// The remake's five player options as everything below its screens reads them (the mixer, the
// music, the rooms' texts), and the text of the options file they are kept in. The option keys
// and the volume dialog that change them are nrv_options.h's.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kNrvVolumeSteps = 8;

// The five options in the order of the options file; volumes in percent, always one of the
// volume steps 100, 84, 70, 56, 42, 28, 14, 0.
struct NrvOptions {
  int32_t Music;        // 1 on
  int32_t Sound;        // 1 on: the effects, and speech and film sound with them
  int32_t Text;         // 1 on: room labels and subtitles shown
  int32_t MusicVolume;  // 0-100
  int32_t SoundVolume;  // 0-100
};
// The options of this run (built-in defaults 1, 1, 1, 100, 100).
extern NrvOptions nrvOptions;
// 100, 84, 70, 56, 42, 28, 14, 0.
extern const int32_t nrvVolumeSteps[kNrvVolumeSteps];

// The largest step not above the volume (100 and more give 100, below 0 gives 0).
int32_t NrvVolumeStepOf(int32_t volume);
// The index 0-7 of a step value.
int NrvVolumeStepIndex(int32_t volume);
// Reads the options text: true when all five values were read (then normalised into out).
bool NrvParseOptions(const char* text, NrvOptions* out);
// The text the options file holds.
void NrvFormatOptions(const NrvOptions& options, char* text, size_t size);
