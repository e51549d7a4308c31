// The talking heads' mouths while a voice clip plays: the clip's table of loud 20 ms blocks, the
// position the listener has heard, and the mouth code of a mouth animation at that position.
#pragma once

#include <cstdint>

constexpr uint32_t kVoiceMouthBlockFrames = 441;  // 20 ms at 22,050 Hz
constexpr int32_t kVoiceMouthPairs = 79;          // pairs of an animation that are read
constexpr uint16_t kVoiceMouthPause = 9;          // the closed mouth of a pause
constexpr uint16_t kVoiceMouthEnd = 0x8000;       // a code with this bit ends the animation

// The mouth table of a clip of frames 16-bit stereo frames (at least one), allocated with SDL's
// allocator: entry k the number of loud blocks before block k, entry *blocks (one past the
// blocks) their total. Null when the memory cannot be had.
uint32_t* SdlBuildVoiceMouthTable(const int16_t* samples, uint32_t frames, uint32_t* blocks);

// Bytes of the clip the listener has heard: the bytes handed to the device when the last buffer
// took clip data (bufferStart), plus what the time since then (now - bufferTick, milliseconds)
// played, at most what that buffer took (position - bufferStart).
uint32_t SdlVoiceHeardPosition(uint32_t now, uint32_t bufferTick, uint32_t bufferStart,
                               uint32_t position);

// What the mouth choice reads of the clip.
struct VoiceMouthClip {
  uint32_t bytes;         // the clip's length, 0 for none
  uint32_t position;      // bytes handed to the device so far
  const uint32_t* table;  // the mouth table, blocks + 1 entries (null for none)
  uint32_t blocks;
};

// The mouth code 0..9 (9 closed for a pause) or -1 to show for the animation (pairs of 16-bit
// code and duration, ended by a code with the top bit set) when the listener has heard heard
// bytes of the clip; the fallback without a clip. Allocates nothing, so it may run under the
// device lock.
int16_t SdlChooseVoiceMouthFrame(const uint16_t* animation, const VoiceMouthClip& clip,
                                 uint32_t heard, int16_t fallback);
