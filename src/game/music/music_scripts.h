// In-flight music and the volume settings, as the flight code reaches them.
#pragma once

#include <cstdint>

constexpr int kVolumeLevelCount = 11;
constexpr int32_t kVolumeSettingMax = 20;

extern int32_t nSfxVolumeSetting;    // effects volume 0..20
extern int32_t nMusicVolumeSetting;  // music volume 0..20
// The gain of each volume setting / 2.
extern const int32_t anVolumeLevels[kVolumeLevelCount];
extern int32_t nCurrentMusicTrack;          // the music request now playing, -1 none, 19 the intro
extern int16_t nMusicTrackComplete;         // 1 when no music plays; set by the back-ends
extern int32_t nInitialFlightMusicPending;  // 1 until the mission's first flight music started

int init_inflight_music();
int free_inflight_music();
// Services the music-script player once per world update.
void servicetrack();
// Hands a music command or track to the music player: 1.
int spacetrack(int32_t command, int32_t kind, int32_t unused);
// Tells the in-flight music that killer destroyed victim.
void new_space_music_changes(int16_t killer, int16_t victim);
void SaveVolumeSettingsToRegistry();
// Reads "MusicVolume" and "SFXVolume" into the settings (20 and written back when missing).
void LoadVolumeSettingsFromRegistry();
// Stops the music unless music playback is off.
void StopMusicUnlessSuppressed();
// The stream player's trigger to none.
void ClearStreamerTrigger();
void SetSoundEffectsVolume(int32_t gain);
void SetMusicStreamVolume(int32_t gain);
