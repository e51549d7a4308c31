// The maker's LZW variant, and the extraction of one section from a packet file held in memory.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kTarvexLzwReset = 256;       // clears the dictionary, width back to 9 bits
constexpr uint32_t kTarvexLzwEnd = 257;         // end of the code stream
constexpr uint32_t kTarvexLzwFirstEntry = 258;  // first dictionary code after a reset
constexpr uint32_t kTarvexLzwCodeCount = 4096;  // codes 0..4095, 9 to 12 bits wide

// Section type (the high byte of a table entry) of an LZW-compressed section.
constexpr uint32_t kPacketSectionLzw = 1;
// Largest content of a section in bytes: stored sections, and the unpacked size of compressed
// ones (section offsets have 24 bits).
constexpr uint32_t kPacketSectionLimit = 16777216;

// Decodes a code stream (least significant bit first) into output: 1 when it ends with the end
// code after exactly expected bytes, else 0. *produced is 0 unless the end code was reached,
// then the count written. Needs no memory beyond the caller's.
int SdlDecompressTarvexLzw(const uint8_t* stream, size_t length, uint8_t* output,
                           uint32_t expected, uint32_t* produced);

// Copies section index of the packet file image (decoded when compressed) into a new buffer
// of the C library's allocator, which the caller frees with free(): 1, or 0 for a damaged
// image, a missing or empty section or a failed decode (*copy then null).
int SdlExtractTarvexPacketSection(const uint8_t* image, size_t length, uint32_t index,
                                  uint8_t** copy, uint32_t* copySize);
