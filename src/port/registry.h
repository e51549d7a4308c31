// The emulated registry key of the re-release: three values kept in "zv1-modern.cfg".
#pragma once

#include <cstdint>

constexpr int32_t kSdlRegSuccess = 0;
constexpr int32_t kSdlRegFailure = 2;  // the Win32 "not found" code the game expects
constexpr uint32_t kSdlRegTypeDword = 4;

// The record behind an open key: the three values, their presence flags and the file's path.
struct SdlRegistryKey {
  uint32_t nMusicVolume;
  uint32_t nSfxVolume;
  uint32_t nCheater;
  int32_t bMusicVolumePresent;
  int32_t bSfxVolumePresent;
  int32_t bCheaterPresent;
  char* szPath;  // full path of "zv1-modern.cfg", owned by the record
};

// Every key maps to the same file; hive, path, options and access are not used.
int32_t SdlRegOpenKeyExA(uintptr_t hive, const char* keyPath, uint32_t options, uint32_t access,
                         SdlRegistryKey** key);
int32_t SdlRegQueryValueExA(SdlRegistryKey* key, const char* valueName, uint32_t* reserved,
                            uint32_t* type, uint8_t* data, uint32_t* size);
int32_t SdlRegSetValueExA(SdlRegistryKey* key, const char* valueName, uint32_t reserved,
                          uint32_t type, const uint8_t* data, uint32_t size);
int32_t SdlRegCloseKey(SdlRegistryKey* key);

// The "Cheater" value, 0 when absent or when the key cannot be opened.
uint32_t ReadCheaterFlagFromRegistry();
