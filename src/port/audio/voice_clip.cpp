// The voice clip of the audio core: loading, fading and loudness blocks of a recording, its
// mixing, and the mouth frame that follows what the listener has heard.
#include "port/audio/voice_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "port/audio/audio_core.h"

namespace {

constexpr int kVoiceMixVolume = 51;       // of SDL's 128
constexpr uint32_t kMouthBlockFrames = 441;  // 20 ms
constexpr uint32_t kMouthBlockBytes = kMouthBlockFrames * kSdlAudioFrameBytes;
constexpr int kMouthPairLimit = 79;
constexpr uint16_t kMouthPause = 9;
constexpr uint16_t kMouthEnd = 0x8000;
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

// Bytes of the clip the listener has heard: the last buffer is heard at the device's rate from
// the moment it took the data, never beyond what it took.
uint32_t HeardPosition(const VoiceClip& clip) {
  const uint32_t elapsed = SDL_GetTicks() - clip.voiceBufferTick;
  const uint64_t played = uint64_t{elapsed} * kSdlAudioRate / 1000 * kSdlAudioFrameBytes;
  const uint64_t taken = clip.voicePosition - clip.voiceBufferStart;
  return clip.voiceBufferStart + static_cast<uint32_t>(std::min(played, taken));
}

uint32_t Duration(uint16_t units) { return units < 2 ? 1 : units; }

// The total duration of the shape entries of the animation.
uint32_t ShapeTotal(const uint16_t* animation) {
  uint32_t total = 0;
  for (int i = 0; i < kMouthPairLimit && animation[2 * i] < kMouthEnd; ++i) {
    if (animation[2 * i] < kMouthPause) total += Duration(animation[2 * i + 1]);
  }
  return total;
}

// The first pause entry at which accept(shapes heard before it) holds: 9, else -1.
template <typename Accept>
int16_t FindPause(const uint16_t* animation, Accept accept) {
  uint32_t sum = 0;
  for (int i = 0; i < kMouthPairLimit && animation[2 * i] < kMouthEnd; ++i) {
    const uint16_t code = animation[2 * i];
    if (code < kMouthPause) {
      sum += Duration(animation[2 * i + 1]);
    } else if (code == kMouthPause && accept(sum)) {
      return kMouthPause;
    }
  }
  return -1;
}

// The shape being spoken after `left` units of the animation's shapes.
int16_t ShapeAt(const uint16_t* animation, uint64_t left) {
  int16_t last = 0;
  for (int i = 0; i < kMouthPairLimit && animation[2 * i] < kMouthEnd; ++i) {
    const uint16_t code = animation[2 * i];
    if (code >= kMouthPause) continue;
    const uint32_t duration = Duration(animation[2 * i + 1]);
    if (duration > left) return static_cast<int16_t>(code);
    left -= duration;
    last = static_cast<int16_t>(code);
  }
  return last;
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

// The mouth table: entry k counts the loud 20 ms blocks before block k, the last entry all of
// them. Null when it cannot be had.
uint32_t* BuildMouthTable(const int16_t* pcm, uint32_t frames, uint32_t* blockCount) {
  const uint32_t blocks = (frames + kMouthBlockFrames - 1) / kMouthBlockFrames;
  auto* table = static_cast<uint32_t*>(SDL_malloc((size_t{blocks} + 1) * sizeof(uint32_t)));
  auto* loudness = static_cast<uint64_t*>(SDL_malloc(size_t{blocks} * sizeof(uint64_t)));
  if (table == nullptr || loudness == nullptr) {
    SDL_free(table);
    SDL_free(loudness);
    return nullptr;
  }
  const uint64_t samples = uint64_t{frames} * 2;
  uint64_t total = 0;
  for (uint32_t k = 0; k < blocks; ++k) {
    const uint64_t first = uint64_t{k} * kMouthBlockFrames * 2;
    const uint64_t end = std::min(first + kMouthBlockFrames * 2, samples);
    int64_t sum = 0;
    uint64_t squares = 0;
    for (uint64_t i = first; i < end; ++i) {
      sum += pcm[i];
      squares += static_cast<uint64_t>(int64_t{pcm[i]} * pcm[i]);
    }
    const uint64_t count = end - first;
    loudness[k] = (squares * count - static_cast<uint64_t>(sum * sum)) / (count * count);
    total += loudness[k];
  }
  const uint64_t mean = total / blocks;
  const uint64_t threshold = mean < 1048576 ? 16384 : mean / 64;
  uint32_t loud = 0;
  for (uint32_t k = 0; k < blocks; ++k) {
    table[k] = loud;
    if (loudness[k] > threshold) ++loud;
  }
  table[blocks] = loud;
  SDL_free(loudness);
  *blockCount = blocks;
  return table;
}

long FileSize(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return -1;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  std::fclose(file);
  return size;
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

int SdlPlayVoiceWav(const char* path) {
  if (g_wAudioDevice == 0 || path == nullptr) return 0;
  const long fileSize = FileSize(path);
  if (fileSize < static_cast<long>(kMinimumFileBytes) || fileSize > static_cast<long>(kSdlVoiceByteLimit)) {
    return 0;
  }
  SDL_AudioSpec spec;
  uint8_t* data = nullptr;
  uint32_t length = 0;
  if (SDL_LoadWAV(path, &spec, &data, &length) == nullptr) return 0;
  const bool usable = length >= 1 && length <= kSdlVoiceByteLimit && spec.freq >= kMinimumRate &&
                      spec.freq <= kMaximumRate && (spec.channels == 1 || spec.channels == 2) &&
                      (spec.format == AUDIO_U8 || spec.format == AUDIO_S16LSB);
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
  uint32_t* table = BuildMouthTable(pcm, frames, &blocks);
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
  const uint64_t total = ShapeTotal(animation);
  SDL_LockAudioDevice(g_wAudioDevice);
  const VoiceClip& clip = stVoice;
  const uint32_t heard = HeardPosition(clip);
  const uint32_t last = clip.voiceMouthTimes != nullptr ? clip.voiceMouthTimes[clip.voiceMouthCount] : 0;
  int16_t frame;
  if (clip.voiceBytes == 0) {
    frame = fallback;
  } else if (clip.voicePosition == 0) {
    // Nothing has reached the device yet: closed only when the animation opens with a pause.
    frame = FindPause(animation, [](uint32_t shapes) { return shapes == 0; });
  } else if (heard / 4 < clip.voiceBytes / 4 && heard / kMouthBlockBytes < clip.voiceMouthCount &&
             last != 0) {
    const uint32_t block = heard / kMouthBlockBytes;
    const uint64_t before = clip.voiceMouthTimes[block];
    const uint64_t after = clip.voiceMouthTimes[block + 1];
    if (before == after) {
      // A quiet block: a pause of the animation that lies where the speech has got to.
      const uint64_t target = after >= last ? total : total * after / last;
      frame = FindPause(animation, [target, total](uint32_t shapes) {
        if (target == 0) return shapes == 0;
        if (target >= total) return shapes + 2 >= total;
        const int64_t gap = static_cast<int64_t>(shapes) - static_cast<int64_t>(target);
        return gap >= -3 && gap <= 3;
      });
    } else {
      const uint64_t within = (heard / 4) % kMouthBlockFrames + kMouthBlockFrames * before;
      frame = ShapeAt(animation, total * within / (kMouthBlockFrames * last));
    }
  } else {
    frame = FindPause(animation, [total](uint32_t shapes) { return shapes + 2 >= total; });
  }
  SDL_UnlockAudioDevice(g_wAudioDevice);
  return frame;
}
