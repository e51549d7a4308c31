// Strict readers of the remake's pictures, colour tables and sounds: every fixed field of the one
// form the remake's resources take is compared, so anything else is refused rather than guessed.
#include "remake/data/nrv_mac_pictures.h"

#include <SDL.h>

#include <cstring>

#include "remake/data/nrv_bytes.h"

namespace {

// The 256 palette entries of 8 bytes run from 110 to 2158; two 8-byte rectangles and one word
// follow, so the packed rows begin at 2158 + 16 + 2 = 2176.
constexpr size_t kSplashRowsStart = 2176;
constexpr size_t kSplashPixels = kNrvSplashWidth * kNrvSplashHeight;
constexpr size_t kSoundControlRowsStart = 144;
// 66 one-bit pixels would fit in 9 bytes, but a row unpacks to 10; the last 14 bits have to be
// present and are never turned into pixels.
constexpr size_t kSoundControlRowBytes = 10;
constexpr size_t kSoundControlPixels = kNrvSoundControlWidth * kNrvSoundControlHeight;
constexpr uint16_t kEndOpcode = 0x00FF;
// Samples start 22 bytes past a header that lies no earlier than offset 20, so 42 bytes come
// before the first sample at the least.
constexpr size_t kSmallestSound = 42;
// Rates are compared as stored, in 16.16 fixed point: 4,000 x 65,536 = 0x0FA00000.
constexpr uint32_t kSlowestSoundRate = 0x0FA00000;  // 4,000 Hz
constexpr uint32_t kFastestSoundRate = 0xBB800000;  // 48,000 Hz

struct Expected {
  size_t offset;
  uint16_t value;
};

// The fit test has to come before the read, so a field past the end of a short resource counts as
// a mismatch.
bool Matches(const uint8_t* bytes, size_t size, const Expected* fields, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (!NrvFits(size, fields[i].offset, 2) || NrvReadBe16(bytes, size, fields[i].offset) != fields[i].value) {
      return false;
    }
  }
  return true;
}

// The rectangle top, left, bottom, right at offset.
bool Rect(const uint8_t* bytes, size_t size, size_t offset, uint16_t bottom, uint16_t right) {
  const Expected fields[] = {{offset, 0}, {offset + 2, 0}, {offset + 4, bottom}, {offset + 6, right}};
  return Matches(bytes, size, fields, 4);
}

constexpr size_t kShortRun = 32;

// One PackBits row of count bytes into exactly width bytes; room is what the whole output has
// from the row's start. Short runs are written as one fixed-size store where room allows: the
// bytes past the run are overwritten by the runs and rows after it.
bool UnpackRow(const uint8_t* row, size_t count, uint8_t* out, size_t width, size_t room) {
  size_t in = 0;
  size_t done = 0;
  while (in < count) {
    const uint8_t flag = row[in++];
    if (flag == 128) continue;
    if (flag > 128) {
      // A repeat flag of 254 gives 257 - 254 = 3 copies of the next byte; 129 gives the longest
      // run, 128.
      const size_t n = 257u - flag;
      // done never passes width, so width - done cannot wrap; a run that would cross the row's end
      // refuses the picture.
      if (in >= count || n > width - done) return false;
      // The fixed store may spill past this row but not past the output. On the last splash row
      // room is 320, so with 300 bytes done only 20 remain and the exact length is used.
      if (n <= kShortRun && room - done >= kShortRun) {
        std::memset(out + done, row[in], kShortRun);
      } else {
        std::memset(out + done, row[in], n);
      }
      ++in;
      done += n;
    } else {
      const size_t n = flag + 1u;
      if (n > count - in || n > width - done) return false;
      // A literal run also reads its source in one block, so 32 bytes must be left in the packed
      // row as well as in the output.
      if (n <= kShortRun && room - done >= kShortRun && count - in >= kShortRun) {
        std::memcpy(out + done, row + in, kShortRun);
      } else {
        std::memcpy(out + done, row + in, n);
      }
      in += n;
      done += n;
    }
  }
  // A row that unpacks short is refused too; otherwise its tail would keep spill from an earlier
  // run or bytes that were never set.
  return done == width;
}

// The rows from at, then the padding to an even offset and the end opcode as the last bytes.
bool UnpackRows(const uint8_t* pict, size_t size, size_t at, bool wideCounts, int rows,
                uint8_t* out, size_t width) {
  for (int r = 0; r < rows; ++r) {
    const size_t countBytes = wideCounts ? 2 : 1;
    if (!NrvFits(size, at, countBytes)) return false;
    const size_t count = wideCounts ? NrvReadBe16(pict, size, at) : pict[at];
    at += countBytes;
    // The row's packed bytes are checked against the resource before UnpackRow sees them. The last
    // argument shrinks row by row: 76,800 for the first splash row, 320 for the last.
    if (!NrvFits(size, at, count) ||
        !UnpackRow(pict + at, count, out + r * width, width, (rows - r) * width)) {
      return false;
    }
    at += count;
  }
  // The padding byte is skipped without being compared. If the rows end at 5,001, the end opcode
  // must sit at 5,002 and the resource must be 5,004 bytes long.
  if (at % 2 != 0) ++at;
  return at <= size && size - at == 2 && NrvReadBe16(pict, size, at) == kEndOpcode;
}

}  // namespace

int NrvDecodeSplash(const uint8_t* pict, size_t size, uint8_t* pixels, uint8_t* palette) {
  static constexpr Expected kFields[] = {
      {10, 0x0011}, {12, 0x02FF}, {14, 0x0C00}, {40, 0x001E}, {42, 0x0001}, {44, 10},
      {54, 0x0098}, {56, 0x8140}, {66, 0},      {68, 0},      {82, 0},      {84, 8},
      {86, 1},      {88, 8},      {106, 0x8000}, {108, 255},  {2174, 0x0040}};
  // UnpackRows comes last in the chain because it already writes to pixels: a refusal there can
  // leave pixels partly filled, while the palette is written only after every test has passed.
  if (pict == nullptr || size < kSplashRowsStart ||
      !Matches(pict, size, kFields, sizeof kFields / sizeof kFields[0]) || !Rect(pict, size, 2, 240, 320) ||
      !Rect(pict, size, 46, 240, 320) || !Rect(pict, size, 58, 240, 320) ||
      !Rect(pict, size, 2158, 240, 320) || !Rect(pict, size, 2166, 240, 320) ||
      !UnpackRows(pict, size, kSplashRowsStart, true, kNrvSplashHeight, pixels, kNrvSplashWidth)) {
    return -1;
  }
  for (int i = 0; i < kNrvPaletteEntries; ++i) {
    const size_t entry = 110 + 8 * static_cast<size_t>(i);
    // Each colour component is a big-endian word and only its high byte is kept, so 0xFF80 becomes
    // 0xFF. The entry's position is its index; its first word is not looked at.
    palette[4 * i] = pict[entry + 2];
    palette[4 * i + 1] = pict[entry + 4];
    palette[4 * i + 2] = pict[entry + 6];
    palette[4 * i + 3] = 255;
  }
  return 0;
}

int NrvDecodeSoundControl(const uint8_t* pict, size_t size, uint8_t* pixels) {
  // The words at 112-116 and 120-124 fix the two colours as white for bit 0 and black for bit 1,
  // which is why a bit can be stored directly as the pixel value.
  static constexpr Expected kFields[] = {
      {10, 0x0011}, {12, 0x02FF}, {14, 0x0C00}, {54, 0x0098}, {56, 0x800A}, {84, 1},
      {86, 1},      {88, 1},      {108, 1},     {112, 0xFFFF}, {114, 0xFFFF}, {116, 0xFFFF},
      {120, 0},     {122, 0},     {124, 0}};
  uint8_t bits[kSoundControlRowBytes * kNrvSoundControlHeight];
  if (pict == nullptr || size < kSoundControlRowsStart ||
      !Matches(pict, size, kFields, sizeof kFields / sizeof kFields[0]) || !Rect(pict, size, 2, 118, 66) ||
      !Rect(pict, size, 58, 118, 66) || !Rect(pict, size, 126, 118, 66) || !Rect(pict, size, 134, 118, 66) ||
      !UnpackRows(pict, size, kSoundControlRowsStart, false, kNrvSoundControlHeight, bits,
                  kSoundControlRowBytes)) {
    return -1;
  }
  for (int y = 0; y < kNrvSoundControlHeight; ++y) {
    for (int x = 0; x < kNrvSoundControlWidth; ++x) {
      const uint8_t byte = bits[y * kSoundControlRowBytes + x / 8];
      // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts by 7 - 2 = 5.
      pixels[y * kNrvSoundControlWidth + x] = (byte >> (7 - x % 8)) & 1;
    }
  }
  return 0;
}

int NrvDecodePalette(const uint8_t* clut, size_t size, uint8_t* palette) {
  if (clut == nullptr || size < 8) return -1;
  const uint16_t flags = NrvReadBe16(clut, size, 4);
  const uint16_t last = NrvReadBe16(clut, size, 6);
  // The header word holds the last entry's number, not the count: 255 means 256 entries and needs
  // 8 + 2,048 bytes. This test covers the reads in the loop below.
  if (last >= 256 || !NrvFits(size, 8, (uint64_t{last} + 1) * 8)) return -1;
  // Filled aside and copied at the end, because a bad index can turn up after earlier entries have
  // been accepted.
  uint8_t table[kNrvPaletteBytes];
  for (int i = 0; i < kNrvPaletteEntries; ++i) {
    table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = 0;
    table[4 * i + 3] = 255;
  }
  for (size_t i = 0; i <= last; ++i) {
    const size_t entry = 8 + 8 * i;
    // With the top flag bit set an entry's position is its index; otherwise its own first word is,
    // and of two entries with the same index the later one wins.
    const size_t index = flags & 0x8000 ? i : NrvReadBe16(clut, size, entry);
    if (index >= 256) return -1;
    table[4 * index] = clut[entry + 2];
    table[4 * index + 1] = clut[entry + 4];
    table[4 * index + 2] = clut[entry + 6];
  }
  std::memcpy(palette, table, sizeof table);
  return 0;
}

int NrvReadSplash(const char* path, NrvBuffer* pixels, uint8_t* palette) {
  // Cleared before anything can fail, so the caller never finds a stale pointer after -1.
  pixels->pBytes = nullptr;
  pixels->nSize = 0;
  NrvBuffer pict{};
  if (NrvReadResource(path, "PICT", 129, &pict) != 0) return -1;
  auto* out = static_cast<uint8_t*>(SDL_malloc(kSplashPixels));
  if (out == nullptr) {
    SDL_free(pict.pBytes);
    return SDL_OutOfMemory();
  }
  uint8_t table[kNrvPaletteBytes];
  const int decoded = NrvDecodeSplash(pict.pBytes, pict.nSize, out, table);
  SDL_free(pict.pBytes);
  if (decoded != 0) {
    SDL_free(out);
    return SDL_SetError("Unsupported or malformed NRV splash PICT/129");
  }
  std::memcpy(palette, table, sizeof table);
  // Ownership of the pixels passes to the caller here; each failure path above has freed them
  // itself.
  pixels->pBytes = out;
  pixels->nSize = kSplashPixels;
  return 0;
}

int NrvReadSoundControl(const char* path, NrvBuffer* pixels) {
  pixels->pBytes = nullptr;
  pixels->nSize = 0;
  NrvBuffer pict{};
  if (NrvReadResource(path, "PICT", 128, &pict) != 0) return -1;
  auto* out = static_cast<uint8_t*>(SDL_malloc(kSoundControlPixels));
  if (out == nullptr) {
    SDL_free(pict.pBytes);
    return SDL_OutOfMemory();
  }
  const int decoded = NrvDecodeSoundControl(pict.pBytes, pict.nSize, out);
  SDL_free(pict.pBytes);
  if (decoded != 0) {
    SDL_free(out);
    return SDL_SetError("Unsupported or malformed NRV volume controls PICT/128");
  }
  pixels->pBytes = out;
  pixels->nSize = kSoundControlPixels;
  return 0;
}

int NrvReadPalette(const char* path, int id, uint8_t* palette) {
  NrvBuffer clut{};
  if (NrvReadResource(path, "clut", id, &clut) != 0) return -1;
  // The caller's palette can be passed directly because the decoder writes to it only on success.
  const int decoded = NrvDecodePalette(clut.pBytes, clut.nSize, palette);
  SDL_free(clut.pBytes);
  if (decoded != 0) return SDL_SetError("Malformed Mac palette clut/%d: %s", id, path);
  return 0;
}

int NrvReadSound(const uint8_t* bytes, size_t size, NrvSound* out) {
  out->pSamples = nullptr;
  out->nCount = 0;
  out->nRate = 0;
  if (bytes == nullptr || size < kSmallestSound || size > kNrvLargestFile) {
    return SDL_SetError("Truncated NRV sound resource");
  }
  static constexpr Expected kFields[] = {{0, 1}, {2, 1}, {4, 5}, {6, 0}, {8, 0x00A0},
                                         {10, 1}, {12, 0x8051}, {14, 0}};
  const uint32_t header = NrvReadBe32(bytes, size, 16);
  // The size test above keeps size - 22 from wrapping, and this bound makes the reads up to header
  // + 20 below stay inside the resource.
  if (!Matches(bytes, size, kFields, sizeof kFields / sizeof kFields[0]) || header < 20 ||
      header > size - 22) {
    return SDL_SetError("Unsupported or malformed NRV snd resource");
  }
  const uint32_t count = NrvReadBe32(bytes, size, header + 4);
  const uint32_t rate = NrvReadBe32(bytes, size, header + 8);
  // The end is worked out in 64 bits. A header at 20 with 100 samples needs 20 + 22 + 100 = 142
  // bytes; longer resources are accepted and the rest is ignored.
  if (NrvReadBe32(bytes, size, header) != 0 || count < 1 || !NrvFits(size, uint64_t{header} + 22, count) ||
      rate < kSlowestSoundRate || rate > kFastestSoundRate || bytes[header + 20] != 0) {
    return SDL_SetError("Unsupported or malformed NRV snd resource");
  }
  out->pSamples = static_cast<uint8_t*>(SDL_malloc(count));
  if (out->pSamples == nullptr) return SDL_OutOfMemory();
  std::memcpy(out->pSamples, bytes + header + 22, count);
  // Count and rate are set only once the samples exist, so a failed allocation leaves all three
  // fields zero.
  out->nCount = count;
  out->nRate = rate;
  return 0;
}
