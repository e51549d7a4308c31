// Message keys of the English texts.
#include "port/editions/message_key.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns an English text into a fixed-length key by hashing its bytes, and checks whether given
// bytes have that form.
constexpr uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;
constexpr char kKeyPrefix[] = "zv1:";
constexpr size_t kKeyPrefixLength = 4;

}  // namespace

uint64_t SdlHashMessageText(const char* text) {
  uint64_t hash = kFnvOffsetBasis;
  for (const char* p = text; *p != '\0'; ++p) {
    // Without the cast, a signed char above 127 would spread its sign into the upper hash bits and
    // change the key.
    hash ^= static_cast<uint8_t>(*p);
    hash *= kFnvPrime;
  }
  return hash;
}

void SdlFormatMessageKey(const char* text, char key[kSdlMessageKeySize]) {
  const uint64_t hash = SdlHashMessageText(text);
  std::snprintf(key, kSdlMessageKeySize, "zv1:%08x%08x", static_cast<unsigned>(hash >> 32),
                static_cast<unsigned>(hash & 0xFFFFFFFFu));
}

int SdlIsMessageKey(const uint8_t* bytes, size_t length) {
  // The length is tested first, so memcmp does not read past a shorter input.
  if (length != kSdlMessageKeySize || std::memcmp(bytes, kKeyPrefix, kKeyPrefixLength) != 0)
    return 0;
  // The loop stops before the last byte, which must be the terminator.
  for (size_t i = kKeyPrefixLength; i + 1 < length; ++i) {
    const uint8_t c = bytes[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return 0;
  }
  return bytes[length - 1] == '\0' ? 1 : 0;
}
