// Little-endian reads and writes of the byte-packed fields in the game's data files.
#pragma once

#include <cstddef>
#include <cstdint>

// The 16- or 32-bit value at bytes[offset]; 0 when the field does not lie wholly inside size.
inline uint16_t SdlReadLe16(const uint8_t* bytes, size_t size, size_t offset) {
  if (bytes == nullptr || offset > size || size - offset < 2) return 0;
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

inline uint32_t SdlReadLe32(const uint8_t* bytes, size_t size, size_t offset) {
  if (bytes == nullptr || offset > size || size - offset < 4) return 0;
  return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<uint32_t>(bytes[offset + 2]) << 16 |
         static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// Writes value at bytes[offset]: true, or false (nothing written) when it does not fit.
inline bool SdlWriteLe32(uint8_t* bytes, size_t size, size_t offset, uint32_t value) {
  if (bytes == nullptr || offset > size || size - offset < 4) return false;
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  return true;
}

inline bool SdlWriteLe16(uint8_t* bytes, size_t size, size_t offset, uint16_t value) {
  if (bytes == nullptr || offset > size || size - offset < 2) return false;
  bytes[offset] = static_cast<uint8_t>(value);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
  return true;
}
