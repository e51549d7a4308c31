// Big-endian reads of the remake's Mac and chunk records, bounded like the little-endian helpers.
#pragma once

#include <cstddef>
#include <cstdint>

// The 16- or 32-bit big-endian value at bytes[offset]; 0 when it does not lie wholly inside size.
inline uint16_t NrvReadBe16(const uint8_t* bytes, size_t size, size_t offset) {
  if (bytes == nullptr || offset > size || size - offset < 2) return 0;
  return static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

inline uint32_t NrvReadBe32(const uint8_t* bytes, size_t size, size_t offset) {
  if (bytes == nullptr || offset > size || size - offset < 4) return 0;
  return static_cast<uint32_t>(bytes[offset]) << 24 | static_cast<uint32_t>(bytes[offset + 1]) << 16 |
         static_cast<uint32_t>(bytes[offset + 2]) << 8 | static_cast<uint32_t>(bytes[offset + 3]);
}

inline int32_t NrvReadBeS32(const uint8_t* bytes, size_t size, size_t offset) {
  return static_cast<int32_t>(NrvReadBe32(bytes, size, offset));
}

inline int16_t NrvReadBeS16(const uint8_t* bytes, size_t size, size_t offset) {
  return static_cast<int16_t>(NrvReadBe16(bytes, size, offset));
}

// True when count bytes from offset lie inside size (no overflow on the way).
inline bool NrvFits(size_t size, uint64_t offset, uint64_t count) {
  return offset <= size && count <= size - offset;
}
