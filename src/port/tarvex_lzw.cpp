// The maker's LZW decoder and the in-memory packet section extractor.
#include "port/tarvex_lzw.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "port/le_bytes.h"

namespace {

constexpr uint32_t kFirstWidth = 9;
constexpr uint32_t kLastWidth = 12;

// Codes packed least significant bit first, running on from one byte into the next.
class CodeReader {
 public:
  CodeReader(const uint8_t* stream, size_t length)
      : stream_(stream), length_(length), bitsLeft_(static_cast<uint64_t>(length) * 8) {}

  // False when the stream ends before the code does.
  bool Read(uint32_t width, uint32_t* code) {
    if (bitsLeft_ < width) return false;
    const size_t byte = static_cast<size_t>(position_ >> 3);
    const uint32_t shift = static_cast<uint32_t>(position_ & 7);
    uint64_t word = 0;
    if (length_ - byte >= 8) {
      std::memcpy(&word, stream_ + byte, 8);
      if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    } else {
      for (size_t i = 0; byte + i < length_; ++i) word |= uint64_t{stream_[byte + i]} << (8 * i);
    }
    *code = static_cast<uint32_t>(word >> shift) & ((1u << width) - 1);
    position_ += width;
    bitsLeft_ -= width;
    return true;
  }

 private:
  const uint8_t* stream_;
  size_t length_;
  uint64_t position_ = 0;
  uint64_t bitsLeft_;
};

// Copies a string that appeared earlier in the output (source + count <= destination). Away
// from the output's end it moves whole 16-byte chunks; the bytes past count that this writes
// lie where the following codes write next.
inline void CopyEarlierString(uint8_t* output, uint32_t destination, uint32_t source,
                              uint32_t count, uint32_t outputSize) {
  const uint32_t rounded = (count + 15) & ~15u;
  if (rounded <= outputSize - destination) {
    for (uint32_t done = 0; done < rounded; done += 16) {
      uint8_t chunk[16];
      std::memcpy(chunk, output + source + done, 16);
      std::memcpy(output + destination + done, chunk, 16);
    }
  } else {
    std::memcpy(output + destination, output + source, count);
  }
}

}  // namespace

int SdlDecompressTarvexLzw(const uint8_t* stream, size_t length, uint8_t* output,
                           uint32_t expected, uint32_t* produced) {
  if (stream == nullptr || output == nullptr || produced == nullptr) return 0;
  *produced = 0;
  CodeReader reader(stream, length);
  uint32_t code;
  if (!reader.Read(kFirstWidth, &code)) return 0;
  if (code == kTarvexLzwEnd) return expected == 0 ? 1 : 0;
  if (code != kTarvexLzwReset) return 0;

  // Each dictionary entry is a string the output already holds: where it starts and how long it
  // is. That is the (prefix, byte) chain of the format unrolled, so a code costs one copy
  // instead of a walk down its chain.
  uint32_t entryStart[kTarvexLzwCodeCount];
  uint16_t entryLength[kTarvexLzwCodeCount];

  uint32_t width = kFirstWidth;
  uint32_t nextCode = kTarvexLzwFirstEntry;
  uint32_t widthLimit = 1u << kFirstWidth;
  uint32_t previousCode = kTarvexLzwReset;
  uint32_t previousStart = 0;
  uint32_t previousLength = 0;
  uint32_t position = 0;

  for (;;) {
    if (!reader.Read(width, &code)) return 0;
    if (code == kTarvexLzwReset) {
      width = kFirstWidth;
      nextCode = kTarvexLzwFirstEntry;
      widthLimit = 1u << kFirstWidth;
      previousCode = kTarvexLzwReset;
      continue;
    }
    if (code == kTarvexLzwEnd) {
      *produced = position;
      return position == expected ? 1 : 0;
    }
    if (code > nextCode) return 0;
    const uint32_t room = expected - position;
    uint32_t stringLength;
    if (code == nextCode) {
      // The string being defined: the previous one followed by its own first byte.
      if (previousCode == kTarvexLzwReset) return 0;
      stringLength = previousLength + 1;
      if (stringLength > room) return 0;
      CopyEarlierString(output, position, previousStart, previousLength, expected);
      output[position + previousLength] = output[previousStart];
    } else if (code < kTarvexLzwReset) {
      if (room == 0) return 0;
      stringLength = 1;
      output[position] = static_cast<uint8_t>(code);
    } else {
      stringLength = entryLength[code];
      if (stringLength > room) return 0;
      CopyEarlierString(output, position, entryStart[code], stringLength, expected);
    }
    if (previousCode != kTarvexLzwReset) {
      // Full dictionary: only a reset or the end code may follow.
      if (nextCode >= kTarvexLzwCodeCount) return 0;
      entryStart[nextCode] = previousStart;
      entryLength[nextCode] = static_cast<uint16_t>(previousLength + 1);
      ++nextCode;
      if (nextCode == widthLimit && width < kLastWidth) {
        ++width;
        widthLimit <<= 1;
      }
    }
    previousCode = code;
    previousStart = position;
    previousLength = stringLength;
    position += stringLength;
  }
}

int SdlExtractTarvexPacketSection(const uint8_t* image, size_t length, uint32_t index,
                                  uint8_t** copy, uint32_t* copySize) {
  if (copy == nullptr || copySize == nullptr) return 0;
  *copy = nullptr;
  *copySize = 0;
  if (image == nullptr || length < 8) return 0;
  const uint32_t declaredSize = SdlReadLe32(image, length, 0);
  if (declaredSize > length) return 0;
  const uint32_t firstOffset = SdlReadLe32(image, length, 4) & 0xFFFFFFu;
  if (firstOffset < 8 || firstOffset > declaredSize || firstOffset % 4 != 0) return 0;
  const uint32_t count = firstOffset / 4 - 1;
  if (index >= count) return 0;

  const uint32_t entry = SdlReadLe32(image, length, 4 + 4 * size_t{index});
  const uint32_t start = entry & 0xFFFFFFu;
  const uint32_t end = index + 1 < count
                           ? SdlReadLe32(image, length, 8 + 4 * size_t{index}) & 0xFFFFFFu
                           : declaredSize;
  if (start < firstOffset || start >= end || end > declaredSize) return 0;
  const uint32_t size = end - start;

  if ((entry >> 24) == kPacketSectionLzw) {
    if (size < 4) return 0;
    const uint32_t unpacked = SdlReadLe32(image, length, start);
    if (unpacked < 1 || unpacked > kPacketSectionLimit) return 0;
    auto* buffer = static_cast<uint8_t*>(std::malloc(unpacked));
    if (buffer == nullptr) return 0;
    uint32_t produced = 0;
    if (!SdlDecompressTarvexLzw(image + start + 4, size - 4, buffer, unpacked, &produced)) {
      std::free(buffer);
      return 0;
    }
    *copy = buffer;
    *copySize = produced;
    return 1;
  }
  if (size > kPacketSectionLimit) return 0;
  auto* buffer = static_cast<uint8_t*>(std::malloc(size));
  if (buffer == nullptr) return 0;
  std::memcpy(buffer, image + start, size);
  *copy = buffer;
  *copySize = size;
  return 1;
}
