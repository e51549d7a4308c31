// Stand-in for the in-flight music and the volume settings until the audio issue: the
// settings are kept, nothing plays.
#include <cstdint>

#include "game/music/music_scripts.h"

int32_t nSfxVolumeSetting = kVolumeSettingMax;
int32_t nMusicVolumeSetting = kVolumeSettingMax;
const int32_t anVolumeLevels[kVolumeLevelCount] = {0,     40000, 50000, 55000, 60000, 61000,
                                                   61500, 62000, 63000, 63500, 64000};
int32_t nCurrentMusicTrack = -1;
int16_t nMusicTrackComplete = 1;
int32_t nInitialFlightMusicPending = 0;

int init_inflight_music() { return 0; }
int free_inflight_music() { return 0; }
void servicetrack() {}
int spacetrack(int32_t, int32_t, int32_t) { return 1; }
void new_space_music_changes(int16_t, int16_t) {}
void SaveVolumeSettingsToRegistry() {}
// The settings keep their defaults: the registry file is left to the audio issue.
void LoadVolumeSettingsFromRegistry() {}
void StopMusicUnlessSuppressed() {}
void ClearStreamerTrigger() {}
void SetSoundEffectsVolume(int32_t) {}
void SetMusicStreamVolume(int32_t) {}
