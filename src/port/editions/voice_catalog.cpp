// Reading a voice catalog: lengths, strings, key forms, safe relative paths and the order of
// the entries are checked before the table points into the image.
#include "port/editions/voice_catalog.h"

#include <cstring>
#include <utility>

#include "port/editions/message_key.h"
#include "port/le_bytes.h"

namespace {

constexpr uint32_t kMostEntries = 16384;
constexpr uint16_t kLongestString = 4096;
constexpr const char* kKeyPrefixes[] = {"zv1/BRIEFING.000/packet/", "common/COMMUNIC.DAT/speaker/"};

// A string of length bytes at offset whose only NUL is its last byte, or null.
const char* StringAt(const std::vector<uint8_t>& image, size_t offset, size_t length) {
  if (length == 0 || offset > image.size() || image.size() - offset < length) return nullptr;
  const auto* text = reinterpret_cast<const char*>(image.data() + offset);
  return std::memchr(text, 0, length) == text + length - 1 ? text : nullptr;
}

// A path that stays inside the root: letters, digits, "_", ".", "/", blank and "-", not absolute,
// without "..".
bool SafeRelativePath(const char* path) {
  if (path[0] == '/' || std::strstr(path, "..") != nullptr) return false;
  for (const char* p = path; *p != '\0'; ++p) {
    const char c = *p;
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '/' || c == ' ' ||
                         c == '-';
    if (!allowed) return false;
  }
  return true;
}

bool KnownKey(const char* key) {
  for (const char* prefix : kKeyPrefixes) {
    if (std::strncmp(key, prefix, std::strlen(prefix)) == 0) return true;
  }
  return false;
}

bool Parse(VoiceCatalog* catalog) {
  const std::vector<uint8_t>& image = catalog->image;
  const size_t size = image.size();
  if (size < kVoiceCatalogLowest || size > kVoiceCatalogHighest ||
      std::memcmp(image.data(), "ZVV1", 4) != 0) {
    return false;
  }
  const uint32_t count = SdlReadLe32(image.data(), size, 4);
  const uint16_t rootLength = SdlReadLe16(image.data(), size, 8);
  if (count < 1 || count > kMostEntries || rootLength < 2 || rootLength > kLongestString)
    return false;
  catalog->root = StringAt(image, 10, rootLength);
  if (catalog->root == nullptr) return false;
  size_t at = 10 + size_t{rootLength};
  catalog->entries.reserve(count);
  for (uint32_t e = 0; e < count; ++e) {
    if (size - at < 6) return false;
    const uint16_t keyLength = SdlReadLe16(image.data(), size, at);
    const uint16_t idLength = SdlReadLe16(image.data(), size, at + 2);
    const uint16_t pathLength = SdlReadLe16(image.data(), size, at + 4);
    if (keyLength < 1 || keyLength > kLongestString || idLength != kSdlMessageKeySize ||
        pathLength < 1 || pathLength > kLongestString) {
      return false;
    }
    VoiceEntry entry;
    entry.key = StringAt(image, at + 6, keyLength);
    entry.id = StringAt(image, at + 6 + keyLength, idLength);
    entry.path = StringAt(image, at + 6 + keyLength + idLength, pathLength);
    if (entry.key == nullptr || entry.id == nullptr || entry.path == nullptr) return false;
    if (!KnownKey(entry.key) ||
        !SdlIsMessageKey(reinterpret_cast<const uint8_t*>(entry.id), idLength) ||
        !SafeRelativePath(entry.path)) {
      return false;
    }
    // Strictly ascending: a repeated (key, id) pair is as wrong as one out of order.
    if (!catalog->entries.empty() &&
        SdlComparePlaceAndKey(catalog->entries.back().key, catalog->entries.back().id, entry.key,
                              entry.id) >= 0) {
      return false;
    }
    catalog->entries.push_back(entry);
    at += 6 + size_t{keyLength} + idLength + pathLength;
  }
  return at == size;
}

}  // namespace

bool SdlParseVoiceCatalog(std::vector<uint8_t> bytes, VoiceCatalog* catalog) {
  *catalog = {};
  catalog->image = std::move(bytes);
  if (Parse(catalog)) return true;
  *catalog = {};
  return false;
}
