// The game's sound effects: the effect request of flight, cockpit and scenes, the radio static,
// the resets between scenes and flight, and the wave files of the re-release.
#pragma once

#include <cstdint>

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
// Plays the wave file with the keep flag at uq volume.
void playWAVE(const char* name, int32_t keep, int32_t volume);
// The looping radio static of the wave route.
void PlayWaveSnowStatic();
// Deletes the uq sounds and samples and empties the wave cache and the tracked list.
void ReleaseWaveSounds();
