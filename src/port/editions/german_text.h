// The German texts carried in the German DOS release's executable "ZV.EXE".
#pragma once

#include <cstdint>

constexpr int32_t kGermanTextRecords = 187;
constexpr uint32_t kGermanExecutableSize = 304976;
constexpr uint32_t kGermanHeadBytes = 4608;        // the part whose CRC-32 names the German build
constexpr uint32_t kGermanHeadCrc = 0x5974a885u;
constexpr int32_t kConversionSignatureSize = 8;

// One record of the table: the hash of an English text, where its German form lies in the
// executable, and how far its terminator may lie beyond length (32 bytes more).
struct SdlExecutableText {
  uint64_t qwHash;
  uint32_t dwOffset;
  uint32_t dwLength;
};
// The known records, sorted by hash, and how many of the 187 are known.
extern const SdlExecutableText sdlExecutableTexts[];
extern const int32_t nSdlExecutableTextCount;

// Frees any earlier texts and reads those of the executable at path: the count of German texts
// found (0: none, the German text is off).
int SdlLoadGermanText(const char* path);
// The number of German texts the executable at path carries, without loading them (0 when it
// cannot be read, is not the expected file or carries none); the launcher's German-text flag.
int SdlCountGermanText(const char* path);
// 1 while German texts are loaded.
int SdlUsingGermanText();
// Frees the texts.
void SdlShutdownGermanText();
// The German form of an English text whose printf conversions it shares, or null.
const char* SdlFindGermanText(const char* english);

// The same reading and lookup over any table sorted by hash (tests give their own).
uint8_t* SdlReadExecutableTexts(const char* path, const SdlExecutableText* table, int32_t records,
                                const char* texts[], int32_t* count);
const char* SdlFindExecutableText(const SdlExecutableText* table, int32_t records,
                                  const char* const texts[], const char* english);
// 1 when the two texts have the same printf conversions in the same order.
int SdlSameConversions(const char* a, const char* b);

// Reads the executable at path into a new image (SDL's allocator, freed by the caller), pointing
// texts[i] at the German form of record i (null where there is none) and setting *count: the
// image, or null (nothing set but a cleared table and count 0) when it is not the German build.
uint8_t* ReadGermanText(const char* path, const char* texts[], int32_t* count);
// The position after the next printf conversion of text, with its signature (width and precision
// asterisks, length modifiers and the conversion letter, "?" for a text that ends first) in
// signature; null when there is none.
const char* NextConversion(const char* text, char signature[kConversionSignatureSize]);
