// Fuzz target of the registry emulation file "zv1-modern.cfg": the input is the file in the
// preference folder. It is read as the program reads it: the cheat flag of the start-up, the
// volume settings of the game's start (a missing value is written back as 20), and a key opened
// and queried. A key gives all three values or none; a query of fewer than 4 bytes fails and
// leaves the caller's bytes alone; and whatever was read or written reads back the same from
// the file the writes left.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_files.h"
#include "game/music/music_scripts.h"
#include "port/preference_folder.h"
#include "port/registry.h"

namespace {

std::string sRegistryFile;

const char* const kNames[] = {"MusicVolume", "SFXVolume", "Cheater"};

struct Values {
  bool present[3];
  uint32_t value[3];
};

Values Read() {
  Values values = {};
  SdlRegistryKey* key = nullptr;
  if (SdlRegOpenKeyExA(0, "Software", 0, 0, &key) != kSdlRegSuccess) std::abort();
  for (int i = 0; i < 3; ++i) {
    uint8_t data[4] = {0xA5, 0xA5, 0xA5, 0xA5};
    uint32_t size = 3;
    if (SdlRegQueryValueExA(key, kNames[i], nullptr, nullptr, data, &size) != kSdlRegFailure ||
        size != 3 || data[0] != 0xA5 || data[2] != 0xA5) {
      std::abort();
    }
    size = sizeof data;
    uint32_t type = 0;
    values.present[i] = SdlRegQueryValueExA(key, kNames[i], nullptr, &type, data, &size) == kSdlRegSuccess;
    if (values.present[i] && (size != 4 || type != kSdlRegTypeDword)) std::abort();
    values.value[i] = values.present[i] ? static_cast<uint32_t>(data[0] | data[1] << 8 | data[2] << 16 |
                                                                  static_cast<uint32_t>(data[3]) << 24)
                                        : 0;
  }
  SdlRegCloseKey(key);
  if (values.present[0] != values.present[1] || values.present[1] != values.present[2]) std::abort();
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv_fixtures::EnterFuzzFolder("zv-registry-fuzz");
  zv_fixtures::UseFuzzFolderAsHome();
  char folder[4096];
  if (!SdlGetPreferenceFolder(folder, sizeof folder)) std::abort();
  sRegistryFile = std::string(folder) + "zv1-modern.cfg";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv_fixtures::WriteFuzzInput(sRegistryFile.c_str(), data, size);
  const Values stored = Read();
  if (ReadCheaterFlagFromRegistry() != stored.value[2]) std::abort();

  // The game's start: both settings from the file, a missing one written back as 20.
  nMusicVolumeSetting = -7;
  nSfxVolumeSetting = -7;
  LoadVolumeSettingsFromRegistry();
  const Values loaded = Read();
  if (!loaded.present[0] ||
      nMusicVolumeSetting != static_cast<int32_t>(stored.present[0] ? stored.value[0] : 20) ||
      nSfxVolumeSetting != static_cast<int32_t>(stored.present[1] ? stored.value[1] : 20) ||
      loaded.value[0] != static_cast<uint32_t>(nMusicVolumeSetting) ||
      loaded.value[1] != static_cast<uint32_t>(nSfxVolumeSetting) || loaded.value[2] != stored.value[2]) {
    std::abort();
  }

  // A flight key's change, saved at once.
  nSfxVolumeSetting = static_cast<int32_t>(stored.value[0] % 21);
  SaveVolumeSettingsToRegistry();
  const Values saved = Read();
  if (saved.value[1] != static_cast<uint32_t>(nSfxVolumeSetting) || saved.value[2] != stored.value[2]) {
    std::abort();
  }
  return 0;
}
