// The maker's LZW decoder and the in-memory packet section extractor.
#include "port/tarvex_lzw.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "port/le_bytes.h"

namespace {

constexpr uint32_t kFirstWidth = 9;
constexpr uint32_t kLastWidth = 12;

// Codes packed least significant bit first, running on from one byte into the next. The
// reader keeps up to 64 bits in hand and refills them eight bytes at a time where it can.
class CodeReader {
 public:
  CodeReader(const uint8_t* stream, size_t length) : next_(stream), end_(stream + length) {}

  // False when the stream ends before the code does.
  bool Read(uint32_t width, uint32_t* code) {
    if (held_ < width) {
      Refill();
      if (held_ < width) return false;
    }
    *code = static_cast<uint32_t>(bits_) & ((1u << width) - 1);
    bits_ >>= width;
    held_ -= width;
    return true;
  }

 private:
  void Refill() {
    if (end_ - next_ >= 8) {
      uint64_t word;
      std::memcpy(&word, next_, 8);
      if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
      // Whole bytes only, so that the bits in hand never pass 64.
      const uint32_t take = (64 - held_) / 8;
      bits_ |= (take == 8 ? word : word & ((uint64_t{1} << (8 * take)) - 1)) << held_;
      held_ += 8 * take;
      next_ += take;
      return;
    }
    while (next_ < end_ && held_ <= 56) {
      bits_ |= uint64_t{*next_++} << held_;
      held_ += 8;
    }
  }

  const uint8_t* next_;
  const uint8_t* end_;
  uint64_t bits_ = 0;
  uint32_t held_ = 0;
};

// Every byte value once, with room for a 16-byte read past the last: literals are copied from
// here like any other string.
struct LiteralBytes {
  uint8_t bytes[256 + 16];
  constexpr LiteralBytes() : bytes() {
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
  }
};
constexpr LiteralBytes kLiteralBytes;

// Copies count bytes from source to destination, where source lies before destination in the
// output or in kLiteralBytes. Away from the output's end it moves whole 16-byte chunks (the
// bytes written past count lie where the following codes write next); a chunk is read before it
// is written, so a source that runs into the destination (the string being defined) gets its
// last byte put right by the caller.
inline void CopyString(uint8_t* destination, const uint8_t* source, uint32_t count,
                       uint32_t room) {
  const uint32_t rounded = (count + 15) & ~15u;
  if (rounded <= room) {
    for (uint32_t done = 0; done < rounded; done += 16) {
      uint8_t chunk[16];
      std::memcpy(chunk, source + done, 16);
      std::memcpy(destination + done, chunk, 16);
    }
  } else {
    for (uint32_t i = 0; i < count; ++i) destination[i] = source[i];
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

  // Each code's string is one the output (or, for a literal, kLiteralBytes) already holds:
  // where it starts and how long it is. That is the (prefix, byte) chain of the format unrolled,
  // so a code costs one copy instead of a walk down its chain, and literals take the same path.
  const uint8_t* entrySource[kTarvexLzwCodeCount];
  uint16_t entryLength[kTarvexLzwCodeCount];
  for (uint32_t i = 0; i < kTarvexLzwReset; ++i) {
    entrySource[i] = kLiteralBytes.bytes + i;
    entryLength[i] = 1;
  }

  uint32_t width = kFirstWidth;
  uint32_t nextCode = kTarvexLzwFirstEntry;
  uint32_t widthLimit = 1u << kFirstWidth;
  bool afterReset = true;
  const uint8_t* previousSource = nullptr;  // the previous code's string in the output
  uint32_t previousLength = 0;
  uint32_t position = 0;

  for (;;) {
    if (!reader.Read(width, &code)) return 0;
    if (code - kTarvexLzwReset <= 1u) {
      if (code == kTarvexLzwEnd) {
        *produced = position;
        return position == expected ? 1 : 0;
      }
      width = kFirstWidth;
      nextCode = kTarvexLzwFirstEntry;
      widthLimit = 1u << kFirstWidth;
      afterReset = true;
      continue;
    }
    if (code >= nextCode) {
      if (code > nextCode || afterReset) return 0;
      // The string being defined: the previous one followed by its own first byte.
      entrySource[nextCode] = previousSource;
      entryLength[nextCode] = static_cast<uint16_t>(previousLength + 1);
    }
    const uint8_t* source = entrySource[code];
    const uint32_t stringLength = entryLength[code];
    const uint32_t room = expected - position;
    if (stringLength > room) return 0;
    uint8_t* destination = output + position;
    CopyString(destination, source, stringLength, room);
    if (code == nextCode) destination[stringLength - 1] = source[0];
    if (!afterReset) {
      // Full dictionary: only a reset or the end code may follow.
      if (nextCode >= kTarvexLzwCodeCount) return 0;
      entrySource[nextCode] = previousSource;
      entryLength[nextCode] = static_cast<uint16_t>(previousLength + 1);
      ++nextCode;
      if (nextCode == widthLimit && width < kLastWidth) {
        ++width;
        widthLimit <<= 1;
      }
    }
    afterReset = false;
    previousSource = destination;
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
