// Message keys: texts found by the 64-bit FNV-1a hash of their English wording, as the
// translation catalogs, the German text table and the voice catalog name them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// "zv1:" and 16 lower-case hexadecimal digits, with its terminator.
constexpr size_t kSdlMessageKeySize = 21;

// The published 64-bit FNV-1a hash of the text's bytes up to its terminator.
uint64_t SdlHashMessageText(const char* text);
// Writes the key of the text ("zv1:%08x%08x", the high half first) into key.
void SdlFormatMessageKey(const char* text, char key[kSdlMessageKeySize]);
// 1 when the length bytes at bytes are a key in that form, its terminator the last byte.
int SdlIsMessageKey(const uint8_t* bytes, size_t length);

// The bytewise order of two (place, key) pairs, the order catalogs keep their entries in: below,
// at or above 0 as strcmp answers.
inline int SdlComparePlaceAndKey(const char* place, const char* key, const char* otherPlace,
                                 const char* otherKey) {
  const int order = std::strcmp(place, otherPlace);
  return order != 0 ? order : std::strcmp(key, otherKey);
}

// The entry of a table sorted by (place, key) that has both, found by halving; null for none.
// placeOf and keyOf read an entry's two strings.
template <typename Entry, typename PlaceOf, typename KeyOf>
const Entry* SdlFindPlaceAndKey(const std::vector<Entry>& entries, const char* place,
                                const char* key, PlaceOf placeOf, KeyOf keyOf) {
  size_t low = 0;
  size_t high = entries.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const Entry& entry = entries[middle];
    const int order = SdlComparePlaceAndKey(placeOf(entry), keyOf(entry), place, key);
    if (order == 0) return &entry;
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return nullptr;
}
