// The game's registry calls, answered from the three-line text file "zv1-modern.cfg".
#include "port/registry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "port/le_bytes.h"
#include "port/paths.h"
#include "port/preference_folder.h"
#include "port/whole_file.h"
#include "port/win32_calls.h"

namespace {

// The longest file we write is 63 bytes; the limit leaves room for hand-edited white space and
// trailing notes while keeping a damaged or hostile file from being read without end.
constexpr size_t kMaxRegistryFileSize = 64 * 1024;

constexpr const char* kRegistryFileName = "zv1-modern.cfg";

enum RegistryValue { kMusicVolume, kSfxVolume, kCheater, kRegistryValueCount, kUnknownValue };

const char* const kValueNames[kRegistryValueCount] = {"MusicVolume", "SFXVolume", "Cheater"};

RegistryValue ValueByName(const char* name) {
  if (name == nullptr) return kUnknownValue;
  for (int i = 0; i < kRegistryValueCount; ++i) {
    if (std::strcmp(kValueNames[i], name) == 0) return static_cast<RegistryValue>(i);
  }
  return kUnknownValue;
}

uint32_t* ValueSlot(SdlRegistryKey* key, RegistryValue value) {
  switch (value) {
    case kMusicVolume: return &key->nMusicVolume;
    case kSfxVolume: return &key->nSfxVolume;
    case kCheater: return &key->nCheater;
    default: return nullptr;
  }
}

int32_t* PresenceSlot(SdlRegistryKey* key, RegistryValue value) {
  switch (value) {
    case kMusicVolume: return &key->bMusicVolumePresent;
    case kSfxVolume: return &key->bSfxVolumePresent;
    case kCheater: return &key->bCheaterPresent;
    default: return nullptr;
  }
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// "MusicVolume=%u", "SFXVolume=%u", "Cheater=%u" in this order, any white space between them,
// anything after the third number ignored. A number needs at least one digit and must fit 32
// bits; a longer one makes the whole file invalid rather than wrapping.
bool ParseRegistryText(const std::string& text, uint32_t values[kRegistryValueCount]) {
  size_t position = 0;
  for (int i = 0; i < kRegistryValueCount; ++i) {
    if (i > 0) {
      while (position < text.size() && IsBlank(text[position])) ++position;
    }
    const size_t nameLength = std::strlen(kValueNames[i]);
    if (text.compare(position, nameLength, kValueNames[i]) != 0) return false;
    position += nameLength;
    if (position >= text.size() || text[position] != '=') return false;
    ++position;
    const size_t firstDigit = position;
    uint64_t value = 0;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
      value = value * 10 + static_cast<uint64_t>(text[position] - '0');
      if (value > UINT32_MAX) return false;
      ++position;
    }
    if (position == firstDigit) return false;
    values[i] = static_cast<uint32_t>(value);
  }
  return true;
}

// The file is replaced whole: the text goes to a new file beside it, which is renamed over the
// old one only once it is complete, so a full disk or a crash never leaves a part-written file.
// Only where the folder takes no new file is the old file rewritten in place.
bool WriteRegistryFile(const SdlRegistryKey* key) {
  char text[96];
  const int length = std::snprintf(
      text, sizeof text, "MusicVolume=%u\nSFXVolume=%u\nCheater=%u\n",
      key->bMusicVolumePresent ? static_cast<unsigned>(key->nMusicVolume) : 0u,
      key->bSfxVolumePresent ? static_cast<unsigned>(key->nSfxVolume) : 0u,
      key->bCheaterPresent ? static_cast<unsigned>(key->nCheater) : 0u);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof text) return false;
  return SdlWriteWholeFile(key->szPath, text, static_cast<size_t>(length));
}

}  // namespace

int32_t SdlRegOpenKeyExA(uintptr_t hive, const char* keyPath, uint32_t options, uint32_t access,
                         SdlRegistryKey** key) {
  if (key == nullptr) return kSdlRegFailure;
  *key = nullptr;
  char folder[kSdlPathSize];
  if (!SdlGetPreferenceFolder(folder, sizeof folder)) return kSdlRegFailure;
  char path[kSdlPathSize];
  const int length = std::snprintf(path, sizeof path, "%s%s", folder, kRegistryFileName);
  if (length < 0 || static_cast<size_t>(length) >= sizeof path) return kSdlRegFailure;

  auto* record = static_cast<SdlRegistryKey*>(std::calloc(1, sizeof(SdlRegistryKey)));
  if (record == nullptr) return kSdlRegFailure;
  record->szPath = strdup(path);
  if (record->szPath == nullptr) {
    std::free(record);
    return kSdlRegFailure;
  }

  SdlRemoveStaleTemporaries(record->szPath);
  std::string text;
  uint32_t values[kRegistryValueCount] = {};
  if (SdlReadWholeFile(record->szPath, kMaxRegistryFileSize, &text) && ParseRegistryText(text, values)) {
    record->nMusicVolume = values[kMusicVolume];
    record->nSfxVolume = values[kSfxVolume];
    record->nCheater = values[kCheater];
    record->bMusicVolumePresent = 1;
    record->bSfxVolumePresent = 1;
    record->bCheaterPresent = 1;
  }
  *key = record;
  return kSdlRegSuccess;
}

int32_t SdlRegQueryValueExA(SdlRegistryKey* key, const char* valueName, uint32_t* reserved,
                            uint32_t* type, uint8_t* data, uint32_t* size) {
  if (key == nullptr || data == nullptr || size == nullptr) return kSdlRegFailure;
  const RegistryValue value = ValueByName(valueName);
  if (value == kUnknownValue || !*PresenceSlot(key, value) || *size < 4) return kSdlRegFailure;
  SdlWriteLe32(data, *size, 0, *ValueSlot(key, value));
  *size = 4;
  if (type != nullptr) *type = kSdlRegTypeDword;
  return kSdlRegSuccess;
}

int32_t SdlRegSetValueExA(SdlRegistryKey* key, const char* valueName, uint32_t reserved,
                          uint32_t type, const uint8_t* data, uint32_t size) {
  if (key == nullptr || data == nullptr || type != kSdlRegTypeDword || size < 4) {
    return kSdlRegFailure;
  }
  const RegistryValue value = ValueByName(valueName);
  if (value == kUnknownValue) return kSdlRegFailure;
  *ValueSlot(key, value) = SdlReadLe32(data, size, 0);
  *PresenceSlot(key, value) = 1;
  return WriteRegistryFile(key) ? kSdlRegSuccess : kSdlRegFailure;
}

int32_t SdlRegCloseKey(SdlRegistryKey* key) {
  if (key != nullptr) {
    std::free(key->szPath);
    std::free(key);
  }
  return kSdlRegSuccess;
}

uint32_t ReadCheaterFlagFromRegistry() {
  uint8_t data[4] = {0, 0, 0, 0};
  SdlRegistryKey* key = nullptr;
  if (SdlRegOpenKeyExA(0, nullptr, 0, 0, &key) == kSdlRegSuccess) {
    uint32_t size = sizeof data;
    SdlRegQueryValueExA(key, "Cheater", nullptr, nullptr, data, &size);
    SdlRegCloseKey(key);
  }
  const uint32_t cheater = SdlReadLe32(data, sizeof data, 0);
  SdlOutputDebugString(cheater != 0 ? "reg cheating\n" : "reg not cheating\n");
  return cheater;
}
