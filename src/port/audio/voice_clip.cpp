// The voice clip of the audio core: loading, fading and loudness blocks of a recording, its
// mixing, and the mouth frame that follows what the listener has heard.
#include "port/audio/voice_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "port/audio/audio_core.h"
#include "port/audio/voice_mouth.h"
#include "port/le_bytes.h"

namespace {

constexpr int kVoiceMixVolume = 51;       // of SDL's 128
constexpr uint32_t kMinimumFileBytes = 44;
constexpr int kMinimumRate = 4000;
constexpr int kMaximumRate = 96000;
constexpr int kFadeFrames = 64;

struct VoiceClip {
  int16_t* voicePcm = nullptr;          // 16-bit stereo at 22,050 Hz (SDL's allocator)
  uint32_t* voiceMouthTimes = nullptr;  // voiceMouthCount + 1 entries
  uint32_t voiceMouthCount = 0;         // 441-frame blocks of the clip
  uint32_t voicePosition = 0;           // bytes handed to the device
  uint32_t voiceBytes = 0;              // 4 bytes a frame
  uint32_t voiceBufferTick = 0;         // SDL's clock when the last buffer took clip data
  uint32_t voiceBufferStart = 0;        // voicePosition at that moment
};

VoiceClip stVoice;

void FreeClip(VoiceClip* clip) {
  SDL_free(clip->voicePcm);
  SDL_free(clip->voiceMouthTimes);
  *clip = VoiceClip{};
}

// Bytes of the clip the listener has heard, at the device's rate since its last buffer.
uint32_t HeardPosition(const VoiceClip& clip) {
  return SdlVoiceHeardPosition(SDL_GetTicks(), clip.voiceBufferTick, clip.voiceBufferStart,
                               clip.voicePosition);
}

// Fades the first and last 64 frames (fewer for a short clip) in and out, so that a clip does
// not click where it starts and stops.
void FadeEnds(int16_t* pcm, uint32_t bytes) {
  const uint32_t frames = bytes / kSdlAudioFrameBytes;
  const uint32_t n = std::min<uint32_t>(bytes / 8, kFadeFrames);
  for (uint32_t k = 0; k < n; ++k) {
    for (const uint32_t frame : {k, frames - 1 - k}) {
      for (int channel = 0; channel < 2; ++channel) {
        int16_t& sample = pcm[2 * frame + channel];
        sample = static_cast<int16_t>(int32_t{sample} * static_cast<int32_t>(k) /
                                      static_cast<int32_t>(n));
      }
    }
  }
}

// The whole file, when it holds 44 bytes to 32 MiB.
bool ReadVoiceFile(const char* path, std::vector<uint8_t>* bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  bool read = size >= static_cast<long>(kMinimumFileBytes) && size <= static_cast<long>(kSdlVoiceByteLimit) &&
              std::fseek(file, 0, SEEK_SET) == 0;
  if (read) {
    bytes->resize(static_cast<size_t>(size));
    read = std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
  }
  std::fclose(file);
  return read;
}

// A chunk that claims more bytes than the file holds is cut to the bytes it holds, which is
// what SDL's loader reads of it: the loader first allocates the claimed length, so a damaged
// file of a few dozen bytes had it ask for up to 4 GiB. The chunks follow the RIFF header, or
// the bare "WAVE" the loader also takes, at even offsets.
void CutRiffChunksToFile(std::vector<uint8_t>* bytes) {
  size_t first = 0;
  if (bytes->size() >= 12 && std::memcmp(bytes->data(), "RIFF", 4) == 0) {
    first = 12;
  } else if (bytes->size() >= 4 && std::memcmp(bytes->data(), "WAVE", 4) == 0) {
    first = 4;
  } else {
    return;
  }
  for (size_t at = first; bytes->size() - at >= 8;) {
    const size_t room = bytes->size() - at - 8;
    const uint32_t length = SdlReadLe32(bytes->data(), bytes->size(), at + 4);
    if (length > room) {
      SdlWriteLe32(bytes->data(), bytes->size(), at + 4, static_cast<uint32_t>(room));
      break;
    }
    at += 8 + length + (length & 1);
    if (at >= bytes->size()) break;
  }
}

}  // namespace

int SdlVoiceHeaderBytes(const uint8_t* data, uint32_t length, const SDL_AudioSpec* format) {
  if (data == nullptr || format == nullptr || format->channels != 1) return 0;
  const bool eightBit = format->format == AUDIO_U8;
  if (!eightBit && format->format != AUDIO_S16LSB) return 0;
  if (length < (eightBit ? 16u : 32u)) return 0;
  int r[8];
  for (int i = 0; i < 8; ++i) {
    if (eightBit) {
      r[i] = static_cast<int8_t>(data[i] - 128);
    } else {
      const auto sample = static_cast<int16_t>(data[2 * i] | data[2 * i + 1] << 8);
      r[i] = static_cast<int8_t>((sample + 128) >> 8);
    }
  }
  if (eightBit ? data[0] != data[2] : r[0] != r[2]) return 0;
  const bool header = r[1] == r[3] && (r[0] == 7 || r[0] == 9) && r[1] >= 79 && r[1] <= 91 &&
                      r[7] == -1;
  if (!header) return 0;
  return eightBit ? 8 : 16;
}

uint8_t* SdlLoadVoiceWav(const char* path, SDL_AudioSpec* spec, uint32_t* length) {
  if (path == nullptr) return nullptr;
  std::vector<uint8_t> file;
  if (!ReadVoiceFile(path, &file)) return nullptr;
  CutRiffChunksToFile(&file);
  uint8_t* data = nullptr;
  SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  if (source == nullptr || SDL_LoadWAV_RW(source, 1, spec, &data, length) == nullptr) return nullptr;
  if (spec->freq >= kMinimumRate && spec->freq <= kMaximumRate &&
      (spec->channels == 1 || spec->channels == 2) &&
      (spec->format == AUDIO_U8 || spec->format == AUDIO_S16LSB)) {
    return data;
  }
  SDL_FreeWAV(data);
  return nullptr;
}

int SdlPlayVoiceWav(const char* path) {
  if (g_wAudioDevice == 0 || path == nullptr) return 0;
  SDL_AudioSpec spec;
  uint32_t length = 0;
  uint8_t* data = SdlLoadVoiceWav(path, &spec, &length);
  if (data == nullptr) return 0;
  const bool usable = length >= 1 && length <= kSdlVoiceByteLimit;
  SDL_AudioCVT cvt;
  if (!usable || SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16LSB, 2,
                                   kSdlAudioRate) < 0 ||
      cvt.len_mult <= 0 || static_cast<uint32_t>(cvt.len_mult) > kSdlVoiceByteLimit / length) {
    SDL_FreeWAV(data);
    return 0;
  }
  const uint32_t header = static_cast<uint32_t>(SdlVoiceHeaderBytes(data, length, &spec));
  auto* converted = static_cast<uint8_t*>(SDL_malloc(size_t{length} * static_cast<size_t>(cvt.len_mult)));
  if (converted == nullptr) {
    SDL_FreeWAV(data);
    return 0;
  }
  std::memcpy(converted, data + header, length - header);
  SDL_FreeWAV(data);
  cvt.buf = converted;
  cvt.len = static_cast<int>(length - header);
  if (cvt.needed) {
    if (SDL_ConvertAudio(&cvt) != 0) {
      SDL_free(converted);
      return 0;
    }
  } else {
    cvt.len_cvt = cvt.len;
  }
  const uint32_t bytes = static_cast<uint32_t>(cvt.len_cvt) / kSdlAudioFrameBytes * kSdlAudioFrameBytes;
  const uint32_t frames = bytes / kSdlAudioFrameBytes;
  if (frames == 0) {
    SDL_free(converted);
    return 0;
  }
  auto* pcm = reinterpret_cast<int16_t*>(converted);
  FadeEnds(pcm, bytes);
  uint32_t blocks = 0;
  uint32_t* table = SdlBuildVoiceMouthTable(pcm, frames, &blocks);
  if (table == nullptr) {
    SDL_free(converted);
    return 0;
  }
  SDL_LockAudioDevice(g_wAudioDevice);
  FreeClip(&stVoice);
  stVoice.voicePcm = pcm;
  stVoice.voiceMouthTimes = table;
  stVoice.voiceMouthCount = blocks;
  stVoice.voiceBytes = bytes;
  SDL_UnlockAudioDevice(g_wAudioDevice);
  return bytes != 0 ? 1 : 0;
}

void SdlStopVoice() {
  if (g_wAudioDevice == 0) {
    FreeClip(&stVoice);
    return;
  }
  SDL_LockAudioDevice(g_wAudioDevice);
  FreeClip(&stVoice);
  SDL_UnlockAudioDevice(g_wAudioDevice);
}

void SdlFreeVoiceClip() { FreeClip(&stVoice); }

void SdlMixVoiceClip(uint8_t* buffer, int bytes) {
  VoiceClip& clip = stVoice;
  if (clip.voicePcm == nullptr || clip.voicePosition >= clip.voiceBytes || bytes <= 0) return;
  clip.voiceBufferStart = clip.voicePosition;
  clip.voiceBufferTick = SDL_GetTicks();
  const uint32_t count = std::min(clip.voiceBytes - clip.voicePosition, static_cast<uint32_t>(bytes));
  SDL_MixAudioFormat(buffer, reinterpret_cast<const uint8_t*>(clip.voicePcm) + clip.voicePosition,
                     AUDIO_S16LSB, count, kVoiceMixVolume);
  clip.voicePosition += count;
}

int SdlVoicePlaying() {
  if (g_wAudioDevice == 0) return 0;
  SDL_LockAudioDevice(g_wAudioDevice);
  const int playing = stVoice.voiceBytes != 0 && HeardPosition(stVoice) < stVoice.voiceBytes ? 1 : 0;
  SDL_UnlockAudioDevice(g_wAudioDevice);
  return playing;
}

int16_t SdlVoiceMouthFrame(const uint16_t* animation, int16_t fallback) {
  if (g_wAudioDevice == 0 || animation == nullptr) return fallback;
  SDL_LockAudioDevice(g_wAudioDevice);
  const VoiceClip& clip = stVoice;
  const VoiceMouthClip view = {clip.voiceBytes, clip.voicePosition, clip.voiceMouthTimes,
                               clip.voiceMouthCount};
  const int16_t frame = SdlChooseVoiceMouthFrame(animation, view, HeardPosition(clip), fallback);
  SDL_UnlockAudioDevice(g_wAudioDevice);
  return frame;
}
