// Stand-in for the re-release's side of the music requests and wave effects until the uq sound
// system and its streamer are built: the streamer glue and the wave files play nothing, so that
// with re-release data the dispatcher's stream choices and the wave route go nowhere.
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"

void Streamer_open(const char*) { bStreamerAudioRunning = 0; }
void Streamer_close() {}
void Streamer_stop() { bStreamerAudioRunning = 0; }
void ClearStreamerTrigger() {}
void Streamer_trigger(int32_t) {}
void ForceStreamerTrigger(int32_t) {}
void SetStreamerIntensity(int32_t) {}
void SetSoundEffectsVolume(int32_t) {}
void SetMusicStreamVolume(int32_t) {}

void playWAVE(const char*, int32_t, int32_t) {}
void PlayWaveSnowStatic() {}
void ReleaseWaveSounds() {}
