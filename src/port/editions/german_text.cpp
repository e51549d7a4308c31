// The German text of the DOS executable: the texts at known places of the German build's
// "ZV.EXE", shown in place of the English texts whose hashes the table pairs them with.
#include "port/editions/german_text.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "port/editions/message_key.h"
#include "port/whole_file.h"

// Of the 187 records of the German build only these are known here; the others pair hashes of
// English texts of the game with places in that executable and are to be taken from those two
// sources. The table stays sorted by hash.
const SdlExecutableText sdlExecutableTexts[] = {
    {0x0090ce0efffa0a04ull, 86507, 17},
    {0x020fb3f53c53c342ull, 91671, 11},
    {0x03e72b72f7f9b93full, 81322, 18},
    {0xff0b8c840efc1379ull, 83649, 9},
};
const int32_t nSdlExecutableTextCount =
    static_cast<int32_t>(sizeof sdlExecutableTexts / sizeof sdlExecutableTexts[0]);
// The pointer arrays hold kGermanTextRecords entries and the reader clears one per table record,
// so a longer table would write past their end.
static_assert(sizeof sdlExecutableTexts / sizeof sdlExecutableTexts[0] <= kGermanTextRecords,
              "the German build has 187 known texts");

namespace {

// A translation may be longer than the recorded length, so the search for its terminator goes this
// much further.
constexpr uint32_t kTerminatorSlack = 32;
// Code page 437 letters of the executable's texts.
constexpr uint8_t kGermanLetters[] = {0x81, 0x84, 0x8E, 0x94, 0x99, 0x9A, 0xE1};
// Counted against the German letters, to reject an executable whose texts look French.
constexpr uint8_t kFrenchLetters[] = {0x82, 0x83, 0x85, 0x87, 0x88, 0x8A,
                                      0x8B, 0x8C, 0x93, 0x96, 0x97};

// The image owns the memory and germanTexts points into it, so the two are replaced and cleared
// together.
uint8_t* germanImage = nullptr;
const char* germanTexts[kGermanTextRecords] = {};
int32_t germanTextCount = 0;

template <size_t N>
bool OneOf(uint8_t b, const uint8_t (&set)[N]) {
  for (uint8_t c : set) {
    if (b == c) return true;
  }
  return false;
}

}  // namespace

// Accepts a file by its size and the CRC-32 of its head, then checks each text on its own, since
// the head says nothing about bytes further in. The caller's array must have room for all records,
// and its pointers last only as long as the returned image.
uint8_t* SdlReadExecutableTexts(const char* path, const SdlExecutableText* table, int32_t records,
                                const char* texts[], int32_t* count) {
  for (int32_t i = 0; i < records; ++i) texts[i] = nullptr;
  *count = 0;
  std::vector<uint8_t> bytes;
  if (path == nullptr ||
      SdlReadBoundedFile(path, kGermanExecutableSize, kGermanExecutableSize, &bytes) !=
          SdlBoundedRead::kRead ||
      SDL_crc32(0, bytes.data(), kGermanHeadBytes) != kGermanHeadCrc) {
    return nullptr;
  }
  auto* image = static_cast<uint8_t*>(SDL_malloc(bytes.size()));
  if (image == nullptr) return nullptr;
  std::memcpy(image, bytes.data(), bytes.size());
  int32_t found = 0;
  int32_t german = 0;
  int32_t french = 0;
  for (int32_t i = 0; i < records; ++i) {
    const SdlExecutableText& record = table[i];
    if (record.dwOffset >= kGermanExecutableSize) continue;
    const uint64_t room = kGermanExecutableSize - record.dwOffset;
    // The record {86507, 17} is searched over 49 bytes; near the end of the file the span shrinks
    // to what is left. The 64-bit sum cannot wrap.
    const uint64_t span = std::min<uint64_t>(uint64_t{record.dwLength} + kTerminatorSlack, room);
    const auto* text = reinterpret_cast<const char*>(image + record.dwOffset);
    // The hash and the letter count below run up to the terminator, so a text without one nearby
    // has to be skipped first.
    if (std::memchr(text, 0, span) == nullptr) continue;
    // A text that is the English one is the English build's, not a translation.
    if (SdlHashMessageText(text) == record.qwHash) continue;
    texts[i] = text;
    ++found;
    for (const char* p = text; *p != '\0'; ++p) {
      const auto b = static_cast<uint8_t>(*p);
      if (OneOf(b, kGermanLetters)) ++german;
      if (OneOf(b, kFrenchLetters)) ++french;
    }
  }
  // At least three German letters are needed, and more of them than French ones: 3 against 2
  // passes, 5 against 5 does not.
  if (found == 0 || german <= 2 || french >= german) {
    // The pointers lead into the image, so they are cleared before it is freed.
    for (int32_t i = 0; i < records; ++i) texts[i] = nullptr;
    SDL_free(image);
    return nullptr;
  }
  *count = found;
  return image;
}

uint8_t* ReadGermanText(const char* path, const char* texts[], int32_t* count) {
  return SdlReadExecutableTexts(path, sdlExecutableTexts, nSdlExecutableTextCount, texts, count);
}

// Flags and numeric widths are skipped because they take no argument, while an asterisk does and
// is kept. "%-*.2lf" gives "*lf", and "%%" is passed over as plain text.
const char* NextConversion(const char* text, char signature[kConversionSignatureSize]) {
  const char* p = text;
  for (;;) {
    p = std::strchr(p, '%');
    if (p == nullptr) return nullptr;
    if (p[1] != '%') break;
    p += 2;
  }
  ++p;
  size_t used = 0;
  while (*p == ' ' || *p == '#' || *p == '+' || *p == '-' || *p == '0') ++p;
  for (; *p == '*' || (*p >= '0' && *p <= '9'); ++p) {
    if (*p == '*' && used < 2) signature[used++] = '*';
  }
  if (*p == '.') {
    for (++p; *p == '*' || (*p >= '0' && *p <= '9'); ++p) {
      if (*p == '*' && used < 3) signature[used++] = '*';
    }
  }
  // strchr also finds the terminator, hence the separate test for it. Stopping at six characters
  // leaves room for the conversion letter and the terminator in the eight bytes.
  while (*p != '\0' && std::strchr("hlLqjztFN", *p) != nullptr && used < 6)
    signature[used++] = *p++;
  if (*p == '\0') {
    // The position stays on the terminator, so the next call finds no further conversion and
    // returns null.
    signature[used++] = '?';
  } else {
    signature[used++] = *p++;
  }
  signature[used] = '\0';
  return p;
}

// A translation is formatted with the English text's arguments, so a different type or order would
// read the wrong ones: "%d of %s" and "%s of %d" do not match.
int SdlSameConversions(const char* a, const char* b) {
  char first[kConversionSignatureSize];
  char second[kConversionSignatureSize];
  for (;;) {
    a = NextConversion(a, first);
    b = NextConversion(b, second);
    // Both texts must run out together; if only one is null, the other has a conversion too many.
    if (a == nullptr || b == nullptr) return a == b ? 1 : 0;
    if (std::strcmp(first, second) != 0) return 0;
  }
}

const char* SdlFindExecutableText(const SdlExecutableText* table, int32_t records,
                                  const char* const texts[], const char* english) {
  if (english == nullptr) return nullptr;
  const uint64_t hash = SdlHashMessageText(english);
  int32_t low = 0;
  int32_t high = records - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    if (table[middle].qwHash == hash) {
      const char* german = texts[middle];
      // A known hash can still have no usable text, either because the reader rejected it or
      // because its conversions differ; both give null.
      return german != nullptr && SdlSameConversions(english, german) ? german : nullptr;
    }
    if (table[middle].qwHash < hash) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return nullptr;
}

int SdlLoadGermanText(const char* path) {
  // The earlier image has to go first, or the assignment below would lose the only pointer to it.
  SdlShutdownGermanText();
  germanImage = ReadGermanText(path, germanTexts, &germanTextCount);
  if (germanImage == nullptr) germanTextCount = 0;
  return germanTextCount;
}

int SdlCountGermanText(const char* path) {
  const char* texts[kGermanTextRecords];
  int32_t count = 0;
  // Only the count outlives this call: the image is freed at once, which leaves the local pointers
  // dangling, and the loaded texts are not touched.
  SDL_free(ReadGermanText(path, texts, &count));
  return count;
}

int SdlUsingGermanText() { return germanTextCount > 0 ? 1 : 0; }

// May be called repeatedly or with nothing loaded, since SDL_free accepts null.
void SdlShutdownGermanText() {
  SDL_free(germanImage);
  germanImage = nullptr;
  for (const char*& text : germanTexts) text = nullptr;
  germanTextCount = 0;
}

const char* SdlFindGermanText(const char* english) {
  if (germanTextCount == 0) return nullptr;
  return SdlFindExecutableText(sdlExecutableTexts, nSdlExecutableTextCount, germanTexts, english);
}
