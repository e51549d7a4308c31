// The uq sound system: samples decoded from WAV images, sounds playing them with their own
// volume, pan and priority, and the mixer voices shared among the sounds by priority. Time is
// the uq tick, one per 1,470-frame audio buffer (a fifteenth of a second).
#pragma once

#include <cstddef>
#include <cstdint>

// Sample flags.
constexpr uint32_t kUqSampleReady = 0x1;
constexpr uint32_t kUqSampleLooping = 0x2;  // the whole sample repeats
constexpr uint32_t kUqSampleLoading = 0x80000000u;

// Sound flags.
constexpr uint32_t kUqSoundExists = 0x1;
constexpr uint32_t kUqSoundStarted = 0x2;  // playing or waiting for a voice
constexpr uint32_t kUqSoundLooping = 0x4;
constexpr uint32_t kUqSoundDeleteOnStop = 0x8;
constexpr uint32_t kUqSoundHoldsVoice = 0x10;
constexpr uint32_t kUqSoundVolumeChanged = 0x20;
constexpr uint32_t kUqSoundFrequencyChanged = 0x40;
constexpr uint32_t kUqSoundPanChanged = 0x80;
constexpr uint32_t kUqSoundFresh = 0x100;  // cleared at start

constexpr uint32_t kUqNoTick = 0xFFFFFFFFu;
constexpr int32_t kUqBasePriority = 128;
constexpr uint32_t kUqTicksPerSecond = 15;

struct UqSample {
  uint32_t dwFlags;
  uint8_t* pData;  // signed PCM frames (8-bit data converted from unsigned)
  uint32_t dwFrames;  // all ones until the data is read
  uint32_t dwBitsPerSample;  // 8 or 16
  uint32_t dwChannels;       // 1 or 2
  uint32_t dwBytesPerFrame;
  uint32_t dwScaleNumerator;
  uint32_t dwScaleDenominator;
  uint32_t dwRate;  // Hz
  uint32_t dwLoopStart;  // frames
  uint32_t dwLoopEnd;
  UqSample* pPrevious;
  UqSample* pNext;
};

struct UqSound {
  uint32_t dwFlags;
  UqSample* pSample;
  int32_t nVoice;  // -1 none
  uint32_t dwStartTick;
  uint32_t dwEndTick;  // all ones for a looping sound
  uint32_t dwPriority;
  int32_t nFrequencyOffset;  // Hz added to the sample's rate
  uint16_t wVolume;
  uint16_t wPan;  // 0 the centre, 0x4000 hard left, 0xC100 hard right
  int32_t nBasePriority;
  UqSound* pPrevious;
  UqSound* pNext;
};

// The system's lists and counts, each sound on exactly one list.
extern UqSample* pSamples;
extern UqSound* pIdleSounds;     // created or stopped
extern UqSound* pPlayingSounds;  // holding a voice
extern UqSound* pQueuedSounds;   // started, waiting for a voice
extern int32_t nUqVoicesInUse;
extern int32_t nUqSystemVoiceCount;  // voices the system may use, the mixer's count
extern uint32_t dwUqSystemFlags;     // bit 0 initialised

// Starts the mixer (once), empties the lists and takes the mixer's voice count: 0, or -1.
int uq_system_init();
// The system's start state without the mixer: no samples or sounds, no voice in use.
void uq_system_reset();
void uq_system_configure(int32_t option, intptr_t value);
void uq_system_set_master_volume(uint16_t volume);
// The voice count in force afterwards.
int32_t uq_system_set_voice_count(int32_t count);
UqSample* uq_system_new_sample();
// Decodes a RIFF WAVE image into the sample: 0, or -1 with a warning (the sample not ready).
int uq_sample_load_wav(UqSample* sample, const uint8_t* image, size_t size);
UqSound* uq_system_new_sound(UqSample* sample);
void uq_system_sound_set_volume(UqSound* sound, uint16_t volume);
void uq_system_sound_set_pan(UqSound* sound, uint16_t pan);
void uq_sound_set_delete_on_stop(UqSound* sound, int32_t flag);
void uq_sound_start(UqSound* sound);
void uq_sound_stop(UqSound* sound);
// 1 while started (playing or waiting), else 0.
int uq_sound_is_playing(const UqSound* sound);
// Once per game frame: waiting sounds past their end are stopped, changes reach the voices,
// sounds whose sample ran out are stopped.
void uq_system_service_sounds();
void uq_system_delete_sound(UqSound* sound);
void uq_system_delete_all_sounds();
void uq_system_delete_all_samples();
// All sounds and samples, then the mixer.
void uq_system_shutdown();
// A sound's priority from its base priority, volume and frequency offset.
uint32_t uq_sound_priority(const UqSound* sound);
