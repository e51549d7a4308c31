// Little-endian reads and writes of fields inside the byte-packed records, with bounds checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Where a field lies in a packed record: offset of its first element, width of one element in
// bytes (1, 2, 4 or 8), signedness, how many elements there are, and the distance between two
// elements (0: they follow one another).
struct PackedField {
  uint16_t wOffset;
  uint8_t cWidth;
  uint8_t bSigned;
  uint8_t cCount;
  uint8_t cStride;
};

inline size_t PackedElementOffset(const PackedField& field, int index) {
  const size_t stride = field.cStride != 0 ? field.cStride : field.cWidth;
  return field.wOffset + static_cast<size_t>(index) * stride;
}

// A field element outside the record (or an index past the field's count) reads as 0 and is
// not written, so a wrong index from damaged data never touches memory beside the record.
inline bool PackedFieldInside(size_t size, const PackedField& field, int index) {
  if (index < 0 || index >= field.cCount) return false;
  const size_t offset = PackedElementOffset(field, index);
  return offset <= size && size - offset >= field.cWidth;
}

inline int64_t ReadPackedField(const uint8_t* bytes, size_t size, const PackedField& field,
                               int index) {
  if (!PackedFieldInside(size, field, index)) return 0;
  const uint8_t* at = bytes + PackedElementOffset(field, index);
  uint64_t value = 0;
  for (int b = field.cWidth - 1; b >= 0; --b) value = (value << 8) | at[b];
  if (field.bSigned && field.cWidth < 8) {
    const uint64_t signBit = uint64_t{1} << (field.cWidth * 8 - 1);
    if (value & signBit) value |= ~((signBit << 1) - 1);
  }
  return static_cast<int64_t>(value);
}

inline void WritePackedField(uint8_t* bytes, size_t size, const PackedField& field, int index,
                             int64_t value) {
  if (!PackedFieldInside(size, field, index)) return;
  uint8_t* at = bytes + PackedElementOffset(field, index);
  uint64_t bits = static_cast<uint64_t>(value);
  for (int b = 0; b < field.cWidth; ++b) {
    at[b] = static_cast<uint8_t>(bits & 0xFF);
    bits >>= 8;
  }
}

// Native pointers sit unaligned inside the packed records; they are copied byte for byte.
inline void* ReadPackedPointer(const uint8_t* bytes, size_t size, size_t offset) {
  void* pointer = nullptr;
  if (offset > size || size - offset < sizeof pointer) return nullptr;
  std::memcpy(&pointer, bytes + offset, sizeof pointer);
  return pointer;
}

inline void WritePackedPointer(uint8_t* bytes, size_t size, size_t offset, const void* pointer) {
  if (offset > size || size - offset < sizeof pointer) return;
  std::memcpy(bytes + offset, &pointer, sizeof pointer);
}
