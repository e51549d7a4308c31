// The game's music requests: the dispatcher of scenes and flight to the edition's music back-end,
// the in-flight music, and the volume settings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "port/paths.h"

struct SDL_Window;

constexpr int kVolumeLevelCount = 11;
constexpr int32_t kVolumeSettingMax = 20;

// Command types, the second argument of a request.
constexpr int32_t kMusicQueueStart = 0;
constexpr int32_t kMusicQueueBreak = 1;
constexpr int32_t kMusicQueueSwitch = 2;
constexpr int32_t kMusicQueueInterrupt = 3;
constexpr int32_t kMusicQueueStop = 4;

extern int32_t nSfxVolumeSetting;    // effects volume 0..20 (0 off), default 20
extern int32_t nMusicVolumeSetting;  // music volume 0..20 (0 off), default 20
// The gain of each volume setting / 2.
extern const int32_t anVolumeLevels[kVolumeLevelCount];

extern int32_t nCurrentMusicTrack;          // request now playing, -1 none; 19 the start-up intro
extern int16_t nMusicTrackComplete;         // 1 when no music plays; set by the back-ends
extern int16_t nFuneralSequenceActive;      // 1 while the funeral sequence runs (its music branch)
extern int32_t nMusicStreamSet;             // open stream file: -1 none, 0 preflite, 1 posflite, 2 mission
extern int32_t nInFlightMusicActive;        // the flight's music choice runs
extern int32_t nCombatMusicActive;          // combat music instead of the mission's own
extern int32_t nInitialFlightMusicPending;  // the flight's first music cue not yet made
extern int32_t nInFlightMusicSlotA;         // the in-flight music's two track slots, -1 free
extern int32_t nInFlightMusicSlotB;
extern uint8_t bStreamerAudioRunning;       // the glue has started the stream playing
extern int16_t nPassingShipSoundObject;     // slot of the ship passing the eye, -1 none
extern int16_t nPassingShipSoundCountdown;
extern int32_t nPassingShipAudioCooldown;   // flight frame before which no pass-by sound starts
// Room for the longest path the port layer handles.
constexpr size_t kStreamerPathBytes = kSdlPathSize;
extern char szStreamerPathBuffer[kStreamerPathBytes];  // the open stream file's path

// Puts the music state back to the program start.
void ResetMusicScripts();

// Hands request (0..40) and command type to the edition's music back-end: 1, or 0 for -1.
int ProcessMusicScriptCommand(int32_t request, int32_t type);
// Hands a music command or track to the music player unless music is off: 1.
int spacetrack(int32_t command, int32_t kind, int32_t unused);
// The current request -1, the stream and the DOS music stopped.
void StopMusic(int32_t unused);
// Stops the music unless music playback is off.
void StopMusicUnlessSuppressed();
// 1 when music is on and the current track has finished.
int GetMusicMode();
// The playing DOS track leaves its loop at the loop's end; a queued track is dropped.
void SetMusBreakpt(int32_t unused, int32_t unusedToo);
// The stream set (0..2) of a request, -1 for a request that closes the stream.
int32_t SelectFlightMusicTrack(int32_t request);
// The stream trigger tag of a request for the two outer stream files, -1 none.
int32_t MapMusicTrackToStreamerCommand(int32_t request);

// In-flight music.
int init_inflight_music();
int free_inflight_music();
// Chooses the flight's music from the combat situation.
void gametrack();
// The mission's own in-flight request (12..18).
int32_t changetrack();
// Tells the in-flight music that killer destroyed victim.
void new_space_music_changes(int16_t killer, int16_t victim);
// Once per world update: the music choice and the pass-by and asteroid sounds.
void servicetrack();
// Hooks the scenes call that do nothing.
void SceneLeaveHook();
int PreloadMusicTrackHook(int32_t track);
void* ReleaseMusicTrackHook(int32_t track);

// Volume settings in the registry emulation.
void SaveVolumeSettingsToRegistry();
// Reads "MusicVolume" and "SFXVolume" into the settings (20 and written back when missing).
void LoadVolumeSettingsFromRegistry();

// The streamer glue (the uq stream player of the re-release); each does nothing while
// bUqAudioEnabled is 0.
// Starts the stream player at intensity 25.
void InitializeAudioStreamer(SDL_Window* window);
// Opens the named file of the streams folder (a notice box ends the program when the folder is
// missing); the stream is not playing afterwards.
void Streamer_open(const char* name);
void Streamer_close();
// Stops a stream the glue started.
void Streamer_stop();
// The stream player's trigger to none.
void ClearStreamerTrigger();
// While the stream plays, the tag (0 or more) becomes the pending trigger; otherwise it is
// forced and the stream starts.
void Streamer_trigger(int32_t tag);
// Forces the tag (0 or more) and starts the stream when it does not play.
void ForceStreamerTrigger(int32_t tag);
// The intensity, and the stream started when it does not play.
void SetStreamerIntensity(int32_t value);
void SetMusicStreamVolume(int32_t gain);
// nMusicTrackComplete from the stream player's play request, unless the DOS driver plays every
// track; the frame layer calls it first in every present.
void UpdateStreamerStoppedFlag();
// Values up to 64,999 become the uq master volume of the effects; larger ones are ignored.
void SetSoundEffectsVolume(int32_t gain);
