// The remake's own sound device and its mixer: sounds 1-500 on four effect channels, the
// foreground PCM stream of speech and film sound, and the effects gain of the options.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kNrvPcmUnsigned8 = 1;  // unsigned 8-bit samples
constexpr int32_t kNrvPcmSigned16Be = 2;  // signed 16-bit big-endian samples

int SdlInitNrvSound(const char* resources);
void SdlFreeNrvSound();
// -1 for no such sound or no device, 1 started (or already on a channel), 0 all channels busy.
int SdlPlayNrvSound(int32_t number, int32_t volume);
void SdlStopNrvSound(int32_t number);
int SdlNrvSoundPlaying(int32_t number);
void SdlStopNrvAfterburnerSound();
void SdlStopNrvSounds();
void SdlHoldNrvSound(int32_t held);
void SdlPauseNrvSound(int32_t paused);
// 1 while the device is paused (0 with no device).
int SdlNrvSoundPaused();
void SdlApplyNrvSoundOptions();
int SdlQueueNrvPcm(const uint8_t* buffer, size_t length, uint32_t rate, int32_t format, float gain);
void SdlClearNrvPcm();
int SdlNrvPcmPlaying();
int32_t SdlNrvPcmTicks();
