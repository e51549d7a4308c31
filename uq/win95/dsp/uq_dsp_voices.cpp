// The uq mixer voices: their set-up under the mixer's lock, the gains from volume and the pan
// circle, and the voice mixer that the audio core calls for every buffer.
#include <algorithm>
#include <cstring>

#include "uq/src/sound/uq_log.h"
#include "uq/win95/dsp/uq_dsp.h"

namespace {

// Mended: every change of a voice is made under the mixer's lock. The mixer stores its cursor
// copy back at the end of each buffer, and a change in between was undone or torn.
class MixerLock : public SdlCriticalSectionLock {
 public:
  MixerLock() : SdlCriticalSectionLock(&g_csUqDspMixer) {}
};

UqDspVoice& CheckedVoice(int32_t voice) {
  if (voice < 0 || voice >= g_nUqDspVoiceCount) UQ_FATAL("%d Invalid voice index!", voice);
  return g_aUqDspVoices[voice];
}

// The gains of the voice's volume under the master volume at its place on the pan circle.
void ComputeGains(UqDspVoice* voice) {
  const int64_t level = int64_t{g_wUqDspMasterVolume} * voice->wVolume / 65535;
  const int64_t left = g_aUqDspPanTable[voice->sPanIndex & 255][0] * level;
  const int64_t right = g_aUqDspPanTable[voice->sPanIndex & 255][1] * level;
  voice->sGainLeft16 = static_cast<int16_t>(left >> 16);
  voice->sGainRight16 = static_cast<int16_t>(right >> 16);
  voice->cGainLeft8 = static_cast<int8_t>(left >> 24);
  voice->cGainRight8 = static_cast<int8_t>(right >> 24);
}

int16_t Saturate(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, -32768, 32767));
}

template <bool k16Bit>
int32_t ReadSample(const uint8_t* at) {
  if constexpr (k16Bit) {
    int16_t sample;
    std::memcpy(&sample, at, sizeof sample);
    return sample;
  } else {
    return static_cast<int8_t>(*at);
  }
}

// Mixes frames output frames of one voice into out, deactivating it at its end. Positions are
// kept as offsets into the buffer, of which only whole frames are played.
template <bool k16Bit, bool kStereo>
void MixVoice(UqDspVoice* voice, int16_t* out, int frames) {
  constexpr size_t kSampleBytes = k16Bit ? 2 : 1;
  constexpr size_t kFrameBytes = kSampleBytes * (kStereo ? 2 : 1);
  const uint8_t* base = voice->pStart;
  size_t length = base != nullptr && voice->pEnd > base ? static_cast<size_t>(voice->pEnd - base) : 0;
  length -= length % kFrameBytes;
  size_t position = voice->pCursor > base ? static_cast<size_t>(voice->pCursor - base) : 0;
  const bool loop = (voice->dwFlags & kUqVoiceLoop) != 0;
  const auto ended = [&] { return position > length || length - position < kFrameBytes; };
  if (ended()) {
    if (!loop || length < kFrameBytes) {
      voice->dwFlags &= ~(kUqVoiceActive | kUqVoiceLoop);
      return;
    }
    position = 0;
  }
  const int32_t left = k16Bit ? voice->sGainLeft16 : voice->cGainLeft8;
  const int32_t right = k16Bit ? voice->sGainRight16 : voice->cGainRight8;
  const uint32_t step = voice->wStep;
  uint32_t fraction = voice->wStepFraction;
  for (int i = 0; i < frames; ++i) {
    const uint8_t* frame = base + position;
    const int32_t first = ReadSample<k16Bit>(frame);
    const int32_t second = kStereo ? ReadSample<k16Bit>(frame + kSampleBytes) : first;
    const int32_t l = k16Bit ? (first * left) >> 16 : first * left;
    const int32_t r = k16Bit ? (second * right) >> 16 : second * right;
    out[2 * i] = Saturate(out[2 * i] + l);
    out[2 * i + 1] = Saturate(out[2 * i + 1] + r);
    fraction += step;
    position += (fraction >> 8) * kFrameBytes;
    fraction &= 255;
    if (ended()) {
      if (!loop) {
        voice->dwFlags &= ~kUqVoiceActive;
        break;
      }
      position = 0;
    }
  }
  voice->wStepFraction = static_cast<uint16_t>(fraction);
  voice->pCursor = base + std::min(position, length);
}

}  // namespace

void uq_dsp_set_master_volume(uint16_t volume) {
  MixerLock hold;
  g_wUqDspMasterVolume = volume;
  for (int32_t v = 0; v < g_nUqDspVoiceCount; ++v) {
    if (g_aUqDspVoices[v].dwFlags & kUqVoiceActive) ComputeGains(&g_aUqDspVoices[v]);
  }
}

void uq_dspv_set_active(int32_t voice) {
  UqDspVoice& v = CheckedVoice(voice);
  MixerLock hold;
  v.dwFlags |= kUqVoiceActive;
}

void uq_dspv_clear_active(int32_t voice) {
  UqDspVoice& v = CheckedVoice(voice);
  MixerLock hold;
  v.dwFlags &= ~kUqVoiceActive;
}

uint32_t uq_dspv_get_flags(int32_t voice) {
  UqDspVoice& v = CheckedVoice(voice);
  MixerLock hold;
  return v.dwFlags;
}

void uq_dspv_set_flag4(int32_t voice, int32_t loop) {
  UqDspVoice& v = CheckedVoice(voice);
  MixerLock hold;
  if (loop != 0) {
    v.dwFlags |= kUqVoiceLoop;
  } else {
    v.dwFlags &= ~kUqVoiceLoop;
  }
}

void uq_dspv_set_buffer(int32_t voice, const void* start, uint32_t bytes) {
  UqDspVoice& v = CheckedVoice(voice);
  MixerLock hold;
  v.pStart = static_cast<const uint8_t*>(start);
  v.pCursor = v.pStart;
  v.pEnd = v.pStart != nullptr ? v.pStart + bytes : nullptr;
  v.wStepFraction = 0;
}

void uq_dspv_set_position(int32_t voice, uint32_t offset) {
  UqDspVoice& v = CheckedVoice(voice);
  MixerLock hold;
  const size_t length = v.pStart != nullptr ? static_cast<size_t>(v.pEnd - v.pStart) : 0;
  v.pCursor = v.pStart + std::min<size_t>(offset, length);
  v.wStepFraction = 0;
}

void uq_dspv_set_volume(int32_t voice, uint16_t volume) {
  UqDspVoice& v = CheckedVoice(voice);
  MixerLock hold;
  v.wVolume = volume;
  ComputeGains(&v);
}

void uq_dspv_set_pan(int32_t voice, uint16_t pan) {
  UqDspVoice& v = CheckedVoice(voice);
  MixerLock hold;
  const int16_t position = static_cast<int16_t>(pan / 512);
  // The index follows the shorter way round, so a pan that keeps turning one way travels the
  // whole circle, front and back.
  int32_t change = position - v.sPanPosition;
  if (change > 64) change -= 128;
  if (change < -64) change += 128;
  v.sPanIndex = static_cast<int16_t>((v.sPanIndex + change) & 255);
  v.sPanPosition = position;
  ComputeGains(&v);
}

void uq_dspv_set_frequency(int32_t voice, int32_t hertz) {
  UqDspVoice& v = CheckedVoice(voice);
  const int64_t step = hertz > 0 ? int64_t{hertz} * 256 / kUqDspOutputRate : 0;
  MixerLock hold;
  v.wStep = static_cast<uint16_t>(std::min<int64_t>(step, 0xFFFF));
}

void uq_dspv_set_bits_per_sample(int32_t voice, int32_t bits) {
  UqDspVoice& v = CheckedVoice(voice);
  if (bits != 8 && bits != 16) UQ_FATAL("%d is an unsupported bps!", bits);
  MixerLock hold;
  if (bits == 16) {
    v.dwFlags |= kUqVoice16Bit;
  } else {
    v.dwFlags &= ~kUqVoice16Bit;
  }
}

void uq_dspv_set_channels(int32_t voice, int32_t channels) {
  UqDspVoice& v = CheckedVoice(voice);
  if (channels != 1 && channels != 2) UQ_FATAL("%d is an unsupported number of channels!", channels);
  MixerLock hold;
  if (channels == 2) {
    v.dwFlags |= kUqVoiceStereo;
  } else {
    v.dwFlags &= ~kUqVoiceStereo;
  }
}

void uq_dspv_mix(uint8_t* buffer, int bytes) {
  if (buffer == nullptr || bytes <= 0) return;
  std::memset(buffer, 0, static_cast<size_t>(bytes));
  // A whole number of 16-bit stereo frames; the audio core always asks for 1,470.
  const int frames = bytes / 4;
  int16_t* out = reinterpret_cast<int16_t*>(buffer);
  const int32_t voices = g_nUqDspVoiceCount + kUqDspStreamCount;
  for (int32_t index = 0; index < voices; ++index) {
    UqDspVoice* voice = &g_aUqDspVoices[index];
    if (!(voice->dwFlags & kUqVoiceActive)) continue;
    switch (voice->dwFlags & (kUqVoice16Bit | kUqVoiceStereo)) {
      case 0: MixVoice<false, false>(voice, out, frames); break;
      case kUqVoiceStereo: MixVoice<false, true>(voice, out, frames); break;
      case kUqVoice16Bit: MixVoice<true, false>(voice, out, frames); break;
      default: MixVoice<true, true>(voice, out, frames); break;
    }
  }
}
