// Mouth timing of the voice clip: loud blocks move the mouth through the animation's shapes in
// step with the recording, quiet ones close it at the animation's pause that fits.
#include "port/audio/voice_mouth.h"

#include <SDL.h>

#include <algorithm>

namespace {

constexpr uint32_t kClipRate = 22050;
constexpr uint32_t kFrameBytes = 4;
constexpr uint32_t kBlockBytes = kVoiceMouthBlockFrames * kFrameBytes;
constexpr uint64_t kQuietMean = 1048576;
constexpr uint64_t kQuietThreshold = 16384;

uint32_t Duration(uint16_t units) { return units < 2 ? 1 : units; }

// The total duration of the shape entries of the animation.
uint32_t ShapeTotal(const uint16_t* animation) {
  uint32_t total = 0;
  for (int i = 0; i < kVoiceMouthPairs && animation[2 * i] < kVoiceMouthEnd; ++i) {
    if (animation[2 * i] < kVoiceMouthPause) total += Duration(animation[2 * i + 1]);
  }
  return total;
}

// The first pause entry at which accept(shapes spoken before it) holds: 9, else -1.
template <typename Accept>
int16_t FindPause(const uint16_t* animation, Accept accept) {
  uint32_t sum = 0;
  for (int i = 0; i < kVoiceMouthPairs && animation[2 * i] < kVoiceMouthEnd; ++i) {
    const uint16_t code = animation[2 * i];
    if (code < kVoiceMouthPause) {
      sum += Duration(animation[2 * i + 1]);
    } else if (code == kVoiceMouthPause && accept(sum)) {
      return kVoiceMouthPause;
    }
  }
  return -1;
}

// The shape being spoken after `left` units of the animation's shapes; the last one when the
// animation ends first (0 when it has none).
int16_t ShapeAt(const uint16_t* animation, uint64_t left) {
  int16_t last = 0;
  for (int i = 0; i < kVoiceMouthPairs && animation[2 * i] < kVoiceMouthEnd; ++i) {
    const uint16_t code = animation[2 * i];
    if (code >= kVoiceMouthPause) continue;
    const uint32_t duration = Duration(animation[2 * i + 1]);
    if (duration > left) return static_cast<int16_t>(code);
    left -= duration;
    last = static_cast<int16_t>(code);
  }
  return last;
}

}  // namespace

uint32_t* SdlBuildVoiceMouthTable(const int16_t* samples, uint32_t frames, uint32_t* blocks) {
  if (frames == 0) return nullptr;
  const uint32_t count = (frames + kVoiceMouthBlockFrames - 1) / kVoiceMouthBlockFrames;
  auto* table = static_cast<uint32_t*>(SDL_malloc((size_t{count} + 1) * sizeof(uint32_t)));
  auto* loudness = static_cast<uint64_t*>(SDL_malloc(size_t{count} * sizeof(uint64_t)));
  if (table == nullptr || loudness == nullptr) {
    SDL_free(table);
    SDL_free(loudness);
    return nullptr;
  }
  const uint64_t sampleCount = uint64_t{frames} * 2;
  uint64_t total = 0;
  for (uint32_t k = 0; k < count; ++k) {
    const uint64_t first = uint64_t{k} * kVoiceMouthBlockFrames * 2;
    const uint64_t end = std::min(first + kVoiceMouthBlockFrames * 2, sampleCount);
    int64_t sum = 0;
    uint64_t squares = 0;
    for (uint64_t i = first; i < end; ++i) {
      sum += samples[i];
      squares += static_cast<uint64_t>(int64_t{samples[i]} * samples[i]);
    }
    const uint64_t n = end - first;
    loudness[k] = (squares * n - static_cast<uint64_t>(sum * sum)) / (n * n);
    total += loudness[k];
  }
  const uint64_t mean = total / count;
  const uint64_t threshold = mean < kQuietMean ? kQuietThreshold : mean / 64;
  uint32_t loud = 0;
  for (uint32_t k = 0; k < count; ++k) {
    table[k] = loud;
    if (loudness[k] > threshold) ++loud;
  }
  table[count] = loud;
  SDL_free(loudness);
  *blocks = count;
  return table;
}

uint32_t SdlVoiceHeardPosition(uint32_t now, uint32_t bufferTick, uint32_t bufferStart,
                               uint32_t position) {
  const uint32_t elapsed = now - bufferTick;
  const uint64_t played = uint64_t{elapsed} * kClipRate / 1000 * kFrameBytes;
  const uint64_t taken = position - bufferStart;
  return bufferStart + static_cast<uint32_t>(std::min(played, taken));
}

int16_t SdlChooseVoiceMouthFrame(const uint16_t* animation, const VoiceMouthClip& clip,
                                 uint32_t heard, int16_t fallback) {
  if (clip.bytes == 0 || animation == nullptr) return fallback;
  if (clip.position == 0) {
    // Nothing has reached the device yet: closed only when the animation opens with a pause.
    return FindPause(animation, [](uint32_t shapes) { return shapes == 0; });
  }
  const uint64_t total = ShapeTotal(animation);
  const uint32_t last = clip.table != nullptr ? clip.table[clip.blocks] : 0;
  const uint32_t block = heard / kBlockBytes;
  if (heard / kFrameBytes < clip.bytes / kFrameBytes && block < clip.blocks && last != 0) {
    const uint64_t before = clip.table[block];
    const uint64_t after = clip.table[block + 1];
    if (before == after) {
      // A quiet block: a pause of the animation that lies where the speech has got to.
      const uint64_t target = after >= last ? total : total * after / last;
      return FindPause(animation, [target, total](uint32_t shapes) {
        if (target == 0) return shapes == 0;
        if (target >= total) return shapes + 2 >= total;
        const int64_t gap = static_cast<int64_t>(shapes) - static_cast<int64_t>(target);
        return gap >= -3 && gap <= 3;
      });
    }
    const uint64_t within =
        (heard / kFrameBytes) % kVoiceMouthBlockFrames + kVoiceMouthBlockFrames * before;
    return ShapeAt(animation, total * within / (uint64_t{kVoiceMouthBlockFrames} * last));
  }
  // Heard to its end, or no loud block at all.
  return FindPause(animation, [total](uint32_t shapes) { return shapes + 2 >= total; });
}
