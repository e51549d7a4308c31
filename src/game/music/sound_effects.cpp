// The game's sound effects on every edition: requests go to the effect router of the port
// layer, the resets stop what plays, and the volume settings live in the registry emulation.
#include "game/cockpit/readouts.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/runtime/debug_console.h"
#include "port/audio/audio_devices.h"
#include "port/editions/towns.h"
#include "port/editions/towns_audio.h"
#include "port/registry.h"

int32_t bAfterburnerSfxEnabled = 0;
int32_t nFlightSoundEffectsEnabled = 1;
int32_t aiSoundEffectSourceActiveArray[64] = {};

namespace {

constexpr int32_t kRadioStaticEffect = 23;
constexpr int32_t kTownsStaticVolume = 100;
constexpr int32_t kCentrePan = 64;
constexpr int32_t kDamageAlarmMarkerHandle = 1;  // not an FM Towns handle: bit 30 clear
constexpr const char* kMusicVolumeName = "MusicVolume";
constexpr const char* kSfxVolumeName = "SFXVolume";

// Reads one value into the setting; a missing value becomes 20 and is written back.
void LoadVolume(SdlRegistryKey* key, const char* name, int32_t* setting) {
  uint8_t data[4];
  uint32_t size = sizeof data;
  uint32_t type = 0;
  if (SdlRegQueryValueExA(key, name, nullptr, &type, data, &size) == kSdlRegSuccess) {
    *setting = static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 |
                                    static_cast<uint32_t>(data[3]) << 24);
    return;
  }
  *setting = kVolumeSettingMax;
  const uint8_t value[4] = {static_cast<uint8_t>(kVolumeSettingMax), 0, 0, 0};
  SdlRegSetValueExA(key, name, 0, kSdlRegTypeDword, value, sizeof value);
}

void SaveVolume(SdlRegistryKey* key, const char* name, int32_t setting) {
  const auto bits = static_cast<uint32_t>(setting);
  const uint8_t value[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                            static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
  SdlRegSetValueExA(key, name, 0, kSdlRegTypeDword, value, sizeof value);
}

void ResetSoundStateCommon() {
  stop_all_sounds();
  bAfterburnerSfxEnabled = 0;
  nCurrentDamageAlarmSfxHandle = 0;
}

}  // namespace

// Only the FM Towns player records a handle of its own for the damage alarm; the others
// recorded none, so the cockpit never saw the alarm as playing, requested it on every frame and
// never turned its light off. They record a marker instead, which stops every effect when the
// alarm ends, as a handle that is not an FM Towns one does.
void PlaySfxWaveFileByNumber(int32_t effect, int16_t slot, int32_t extra) {
  SdlPlayGameSoundEffect(effect, slot, extra);
  if (effect == kDamageAlarmSound && slot == -1 && nCurrentDamageAlarmSfxHandle == 0) {
    nCurrentDamageAlarmSfxHandle = kDamageAlarmMarkerHandle;
  }
}

void PlaySnowStaticSound() {
  if (SdlUsingTownsData()) {
    SdlPlayTownsEffect(kRadioStaticEffect, kTownsStaticVolume, kCentrePan, -1, 0);
  } else if (SdlUsingTarvexFxSoundEffects()) {
    PlaySfxWaveFileByNumber(kRadioStaticEffect, -1, 0);
  } else {
    PlayWaveSnowStatic();
  }
}

void stop_all_sounds() {
  SdlStopDosSoundEffects();
  ReleaseWaveSounds();
}

void FlushSoundEffects() { stop_all_sounds(); }

void FlushSoundEffectsAndLog(int32_t handle, int32_t) {
  if ((handle & kTownsEffectHandleBit) && SdlStopTownsEffect(handle)) return;
  stop_all_sounds();
}

void ResetSoundState() { ResetSoundStateCommon(); }

void ResetSoundStateForScene() {
  ResetSoundStateCommon();
  nFlightSoundEffectsEnabled = 0;
}

void ResetSoundStateForFlight() {
  ResetSoundStateCommon();
  nFlightSoundEffectsEnabled = 1;
}

void SoundFxTick() { SoundDebugPrintf("SoundFxTick\n"); }

void LoadVolumeSettingsFromRegistry() {
  SdlRegistryKey* key = nullptr;
  if (SdlRegOpenKeyExA(0, nullptr, 0, 0, &key) != kSdlRegSuccess) return;
  LoadVolume(key, kMusicVolumeName, &nMusicVolumeSetting);
  LoadVolume(key, kSfxVolumeName, &nSfxVolumeSetting);
  SdlRegCloseKey(key);
}

void SaveVolumeSettingsToRegistry() {
  SdlRegistryKey* key = nullptr;
  if (SdlRegOpenKeyExA(0, nullptr, 0, 0, &key) != kSdlRegSuccess) return;
  SaveVolume(key, kMusicVolumeName, nMusicVolumeSetting);
  SaveVolume(key, kSfxVolumeName, nSfxVolumeSetting);
  SdlRegCloseKey(key);
}
