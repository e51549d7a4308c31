// The FM Towns executable "ZV.EXP": the one supported revision, read whole, and where its
// sample name tables and its program image lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kTownsExecutableSize = 743037;
constexpr size_t kTownsImageOffset = 512;  // the program image, after the Phar Lap header
constexpr size_t kTownsImageSize = kTownsExecutableSize - kTownsImageOffset;
constexpr size_t kTownsNameBytes = 20;     // each sample name, NUL-padded
constexpr size_t kTownsEffectNamesOffset = 78972;
constexpr size_t kTownsEffectNames = 39;   // by effect number 0..38
constexpr size_t kTownsRadioNamesOffset = 84152;
constexpr size_t kTownsRadioSpeakers = 14;
constexpr size_t kTownsRadioRecords = 11;
constexpr size_t kTownsRadioNamesPerRecord = 6;  // the general sample, then ranks 0..4
constexpr size_t kTownsRadioSetBytes =
    kTownsRadioSpeakers * kTownsRadioRecords * kTownsRadioNamesPerRecord * kTownsNameBytes;

enum class TownsExecutableRead { kLoaded, kMissing, kUnsupported };

// Reads the executable at path: kLoaded with its bytes, kMissing when it cannot be opened,
// kUnsupported when its size or its "P3" header is not the supported revision's.
TownsExecutableRead SdlLoadTownsExecutable(const char* path, std::vector<uint8_t>* bytes);
