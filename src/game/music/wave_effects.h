// Sound effects of the flight: the calls the flight code makes into the edition's effect player.
#pragma once

#include <cstdint>

// 1 while the player's afterburner sound is playing.
extern int32_t bAfterburnerSfxEnabled;
// 1 while the flight's sound effects are on.
extern int32_t nFlightSoundEffectsEnabled;
// 1 while an effect placed at the object slot plays, indexed by slot 0..63.
extern int32_t aiSoundEffectSourceActiveArray[64];

// Stops the FM Towns effect with that handle when it is one, otherwise all sound effects.
void FlushSoundEffectsAndLog(int32_t handle, int32_t flag);
// Plays an effect once, placed at slot (-1 none).
void PlaySfxWaveFileByNumber(int32_t effect, int16_t slot, int32_t flags);
// Stops all effects, turns the afterburner sound off and forgets the damage alarm.
void ResetSoundState();
// Stops all effects; the flight's effects off (scene) or on (flight).
void ResetSoundStateForScene();
void ResetSoundStateForFlight();
