// The remake's own audio device and mixer: its sounds 1-500, four effect channels, the
// afterburner's loop, one foreground PCM stream for speech and film sound, and the music.
#pragma once

#include <cstddef>
#include <cstdint>

#include "remake/output/nrv_audio_device.h"

constexpr int kNrvSoundSlots = 501;          // sound numbers 1-500; slot 0 is never filled
constexpr int kNrvSoundChannels = 4;
constexpr int kNrvAfterburnerSound = 12;     // loops over samples 9,208-13,044
constexpr int kNrvAfterburnerEndSound = 500; // the application's 'snd ' 500
constexpr size_t kNrvLargestPcm = 64u << 20; // 67,108,864 bytes

// Loads "CMFs/Sounds.CMF" and the application's 'snd ' 500 from the resource fork at
// resourcePath and opens the device: 0 (also when no device could be opened: the remake then
// runs silent), or -1 with SDL's error text when the sound data is wrong.
int SdlInitNrvSound(const char* resourcePath);
// Closes the device and frees the music, the PCM stream and every sound.
void SdlFreeNrvSound();

// Starts sound number at volume 0-255 on the first free channel: 1 (also when it already
// plays: it is not restarted), 0 when all four channels are busy, -1 for no such sound or no
// device.
int SdlPlayNrvSound(int32_t number, int32_t volume);
void SdlStopNrvSound(int32_t number);
// 1 while a channel holds the sound (held or not).
int SdlNrvSoundPlaying(int32_t number);
// The afterburner's channels go on with its ending sound 500 (freed when there is none).
void SdlStopNrvAfterburnerSound();
void SdlStopNrvSounds();
// A held channel or PCM stream neither advances nor sounds; releasing clears every hold.
void SdlHoldNrvSound(int held);
void SdlPauseNrvSound(int paused);
// The effects gain from the remake's options: effects volume / 100, 0 with sound effects off.
void SdlApplyNrvSoundOptions();

// Replaces the foreground stream with a copy of length bytes of unsigned 8-bit (AUDIO_U8) or
// signed 16-bit big-endian (AUDIO_S16MSB) mono samples at rate Hz, scaled by gain and by the
// effects gain; a length of 0 clears it. 0, or -1 with SDL's error text when refused.
int SdlQueueNrvPcm(const uint8_t* buffer, size_t length, int32_t rate, uint16_t format, float gain);
void SdlClearNrvPcm();
// 1 while the stream's read point lies inside its buffer.
int SdlNrvPcmPlaying();
// How far the stream has been heard, in 60 Hz ticks (the device buffer's 512 frames of latency
// taken off).
int32_t SdlNrvPcmTicks();

// The device's callback: count bytes of 48 kHz float stereo (SDL's thread, under its device
// lock; tests with the device paused call it themselves under the same lock).
void SdlMixNrvSound(void* user, uint8_t* stream, int count);
