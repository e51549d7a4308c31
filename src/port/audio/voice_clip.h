// The voice clip: a character's recorded speech played once over the audio core's device, and
// the talking head's mouth frame that follows what the listener has heard of it.
#pragma once

#include <cstdint>

struct SDL_AudioSpec;

// At most this many bytes of a voice file on disk, of its decoded data and of the converted clip.
constexpr uint32_t kSdlVoiceByteLimit = 33554432;

// Decodes a WAV file of 44 bytes to 32 MiB on disk with 1 or 2 channels of unsigned 8-bit or
// signed 16-bit little-endian samples at 4,000 to 96,000 Hz: its data (SDL_FreeWAV frees it)
// with its format and length, else null.
uint8_t* SdlLoadVoiceWav(const char* path, SDL_AudioSpec* spec, uint32_t* length);
// Plays the WAV file as the voice clip, replacing the previous one: 1 when a non-empty clip now
// plays, else 0 (no device open, a file that fails a check; the previous clip then plays on).
int SdlPlayVoiceWav(const char* path);
// Drops the voice clip.
void SdlStopVoice();
// 1 while the listener has not yet heard the whole clip, else 0 (also without a device).
int SdlVoicePlaying();
// The mouth code to show now (0 to 8 shapes, 9 closed) or -1 for none, for the scene's mouth
// animation: (code, duration) pairs of 16-bit values ended by a code with its top bit set.
// Without a device or a clip, the fallback (callers pass -1).
int16_t SdlVoiceMouthFrame(const uint16_t* animation, int16_t fallback);
// The leading bytes of decoded mono WAV data that form a recording header: 0, 8 or 16.
int SdlVoiceHeaderBytes(const uint8_t* data, uint32_t length, const SDL_AudioSpec* format);

// The audio core's callback mixes the next part of the clip into the buffer (device locked).
void SdlMixVoiceClip(uint8_t* buffer, int bytes);
// Frees the clip; the audio core calls it once the device is closed.
void SdlFreeVoiceClip();
