// Mouth timing of the voice clip: loud blocks move the mouth through the animation's shapes in
// step with the recording, quiet ones close it at the animation's pause that fits.
#include "port/editions/voice_mouth.h"

#include <algorithm>

namespace {

// Splits 16-bit stereo sound into fixed blocks, counts the loud ones before each block, and maps
// that running count onto the summed durations of an animation's shapes. SdlChooseVoiceMouthFrame
// takes a heard byte position, of the kind SdlVoiceHeardPosition estimates from the clock, and
// compares two neighbouring counts from SdlBuildVoiceMouthTable: equal means a quiet block, a step
// of one a loud block. Positions are in bytes, four to a frame.
constexpr uint64_t kQuietMean = 1048576;
constexpr uint64_t kQuietThreshold = 16384;
constexpr uint32_t kBlockBytes = kVoiceMouthBlockFrames * 4;

struct Entry {
  uint16_t code;
  uint32_t duration;  // a duration below 2 counts as 1
};

// The animation's entries up to its end code: shapes 0..8 and pauses 9 (others are skipped).
std::vector<Entry> ReadAnimation(const uint16_t* animation) {
  std::vector<Entry> entries;
  if (animation == nullptr) return entries;
  for (int32_t i = 0; i < kVoiceMouthPairs; ++i) {
    const uint16_t code = animation[2 * i];
    if (code & 0x8000) break;
    if (code > kVoiceMouthPause) continue;
    // A duration of 0 is raised to 1, or the walk through the shapes could never stop at that
    // entry.
    entries.push_back({code, std::max<uint32_t>(1, animation[2 * i + 1])});
  }
  return entries;
}

uint32_t ShapeTotal(const std::vector<Entry>& entries) {
  uint32_t total = 0;
  for (const Entry& entry : entries) {
    if (entry.code != kVoiceMouthPause) total += entry.duration;
  }
  return total;
}

}  // namespace

std::vector<uint32_t> SdlBuildVoiceMouthTable(const int16_t* samples, uint32_t frames) {
  const uint32_t blocks = (frames + kVoiceMouthBlockFrames - 1) / kVoiceMouthBlockFrames;
  std::vector<uint64_t> loudness(blocks);
  const uint64_t sampleCount = uint64_t{frames} * 2;
  uint64_t total = 0;
  for (uint32_t k = 0; k < blocks; ++k) {
    const uint64_t first = uint64_t{k} * kVoiceMouthBlockFrames * 2;
    const uint64_t last = std::min(first + kVoiceMouthBlockFrames * 2, sampleCount);
    const auto count = static_cast<int64_t>(last - first);
    int64_t sum = 0;
    int64_t squares = 0;
    for (uint64_t i = first; i < last; ++i) {
      sum += samples[i];
      squares += int64_t{samples[i]} * samples[i];
    }
    // This is the variance, so a constant offset in the samples counts as silence: samples 3 and 5
    // give (34 * 2 - 64) / 4 = 1.
    loudness[k] = static_cast<uint64_t>((squares * count - sum * sum) / (count * count));
    total += loudness[k];
  }
  const uint64_t mean = blocks > 0 ? total / blocks : 0;
  // The two rules meet at a mean of 1048576, whose sixty-fourth is 16384; quieter recordings keep
  // that floor, so faint noise does not count as loud.
  const uint64_t threshold = mean < kQuietMean ? kQuietThreshold : mean / 64;
  std::vector<uint32_t> table(blocks + 1);
  uint32_t loud = 0;
  for (uint32_t k = 0; k < blocks; ++k) {
    table[k] = loud;
    if (loudness[k] > threshold) ++loud;
  }
  table[blocks] = loud;
  return table;
}

uint32_t SdlVoiceHeardPosition(uint32_t now, uint32_t bufferTick, uint32_t bufferStart,
                               uint32_t position) {
  // Unsigned subtraction survives the wrap of the tick counter: now 5 and bufferTick 4294967290
  // give 11.
  const uint64_t elapsed = now - bufferTick;
  const uint64_t played =
      std::min<uint64_t>(elapsed * kVoiceClipRate / 1000 * 4, position - bufferStart);
  return bufferStart + static_cast<uint32_t>(played);
}

int16_t SdlChooseVoiceMouthFrame(const uint16_t* animation, const VoiceMouthClip& clip,
                                 uint32_t heard, int16_t fallback) {
  if (clip.bytes == 0) return fallback;
  const std::vector<Entry> entries = ReadAnimation(animation);
  const uint32_t total = ShapeTotal(entries);
  if (clip.position == 0) {
    // Nothing has been heard: the mouth is closed only by a pause that comes before any shape.
    return !entries.empty() && entries.front().code == kVoiceMouthPause ? kVoiceMouthPause : -1;
  }
  const uint32_t loudTotal = clip.table != nullptr ? clip.table[clip.blocks] : 0;
  const uint32_t block = heard / kBlockBytes;
  if (heard / 4 < clip.bytes / 4 && block < clip.blocks && loudTotal != 0) {
    const uint32_t before = clip.table[block];
    const uint32_t after = clip.table[block + 1];
    if (before == after) {
      // Shape time due by now: with total 40 and 5 of 20 loud blocks passed it is 10, so a pause
      // after 8 units of shapes fits (gap 2) and one after 14 does not (gap 4).
      const uint64_t target = after >= loudTotal ? total : uint64_t{total} * after / loudTotal;
      uint64_t sum = 0;
      for (const Entry& entry : entries) {
        if (entry.code != kVoiceMouthPause) {
          sum += entry.duration;
          continue;
        }
        const uint64_t gap = sum > target ? sum - target : target - sum;
        if ((target == 0 && sum == 0) || (target >= total && sum + 2 >= total) ||
            (target > 0 && target < total && gap <= 3)) {
          return kVoiceMouthPause;
        }
      }
      return -1;
    }
    // Shape time reached inside a loud block: with total 40, 5 of 20 loud blocks passed and half
    // of this one heard, it is 40 * 5.5 / 20 = 11. A first shape of 8 is used up and the next, of
    // 6, is chosen with 3 left.
    uint64_t left =
        uint64_t{total} *
        ((heard / 4) % kVoiceMouthBlockFrames + uint64_t{kVoiceMouthBlockFrames} * before) /
        (uint64_t{kVoiceMouthBlockFrames} * loudTotal);
    int16_t lastShape = 0;
    for (const Entry& entry : entries) {
      if (entry.code == kVoiceMouthPause) continue;
      lastShape = static_cast<int16_t>(entry.code);
      if (entry.duration > left) return lastShape;
      left -= entry.duration;
    }
    return lastShape;
  }
  // Past the end, or without any loud block, only a pause with at most 2 units of shapes after it
  // closes the mouth.
  uint64_t sum = 0;
  for (const Entry& entry : entries) {
    if (entry.code != kVoiceMouthPause) {
      sum += entry.duration;
    } else if (sum + 2 >= total) {
      return kVoiceMouthPause;
    }
  }
  return -1;
}
