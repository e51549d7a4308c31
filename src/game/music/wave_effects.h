// The game's sound effects: the effect request of flight, cockpit and scenes, the radio static,
// the resets between scenes and flight, and the wave files of the re-release.
#pragma once

#include <cstdint>

struct SDL_Window;
struct UqSample;
struct UqSound;

// 1 while the player's afterburner sound is playing.
extern int32_t bAfterburnerSfxEnabled;
// 1 while the flight's sound effects are on.
extern int32_t nFlightSoundEffectsEnabled;
// 1 while an effect placed at the object slot plays, indexed by slot 0..63.
extern int32_t aiSoundEffectSourceActiveArray[64];

// Plays effect 1..36 once, placed at slot (-1 none); extra is the router's extra argument.
void PlaySfxWaveFileByNumber(int32_t effect, int16_t slot, int32_t extra);
// The radio static, restarted only when it is not already playing.
void PlaySnowStaticSound();
// Stops all effects and samples.
void stop_all_sounds();
void FlushSoundEffects();
// Stops the FM Towns effect with that handle when it is one, otherwise all sound effects.
void FlushSoundEffectsAndLog(int32_t handle, int32_t flag);
// Stops all effects, turns the afterburner sound off and forgets the damage-alarm handle; the
// flight's effects off (scene) or on (flight).
void ResetSoundState();
void ResetSoundStateForScene();
void ResetSoundStateForFlight();
// Writes a debug text only.
void SoundFxTick();

// The re-release's wave files through the uq sound system; each does nothing while
// bUqAudioEnabled is 0.
// 1 unless the edition plays its audio elsewhere (DOS and FM Towns data).
extern int32_t bUqAudioEnabled;
// 1 from InitializeAudioSystem until ServiceAudioStream.
extern uint8_t bAudioSystemInitialized;
// A loaded wave file: the name it was asked by (an owned copy) and its sample.
struct WaveTableEntry {
  char* pszName;
  UqSample* pSample;
  WaveTableEntry* pNext;
};
struct ActiveSoundNode {
  UqSound* pSound;
  ActiveSoundNode* pNext;
};
extern WaveTableEntry* pWaveTableHead;  // the cache of loaded wave files, in loading order
extern WaveTableEntry* pWaveTableTail;
extern ActiveSoundNode* pActiveSoundHead;  // sounds started with the keep flag
extern ActiveSoundNode* pActiveSoundTail;
extern UqSound* pSnowStaticSound;  // the radio static and its cache entry, null until played
extern WaveTableEntry* pSnowStaticWave;

// Starts the uq sound system once with 16 voices; the system ends the program when it cannot
// open the audio device.
void InitializeAudioSystem(SDL_Window* window);
// Shuts the sound system down (all sounds and samples deleted, the cache emptied) when it was
// started.
void ServiceAudioStream();
// Services the sound system's sounds once; the frame layer calls it at every present, whether
// or not a frame was shown.
void ServiceSoundSystem();
// Plays the wave file with the keep flag (a newly loaded sample loops, and the sound is tracked)
// at uq volume; a file that cannot be opened ends the program after a notice.
void playWAVE(const char* name, int32_t keep, int32_t volume);
// The radio static of the wave route ("sfx22.wav" under the cache name "SNOW"), restarted only
// when it has stopped.
void PlayWaveSnowStatic();
// Deletes the uq sounds and samples and empties the wave cache and the tracked list.
void ReleaseWaveSounds();
