// The mouth timing of a voice clip worked by hand: the table of loud blocks, the heard position
// and the mouth code chosen from an animation.
#include "port/audio/voice_mouth.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The mouth table of a clip of frames, with its block count's entry at the end.
std::vector<uint32_t> Table(const std::vector<int16_t>& clip, uint32_t frames) {
  uint32_t blocks = 0;
  uint32_t* table = SdlBuildVoiceMouthTable(clip.data(), frames, &blocks);
  if (table == nullptr) return {};
  std::vector<uint32_t> entries(table, table + blocks + 1);
  SDL_free(table);
  return entries;
}

TEST(VoiceMouth, TheTableCountsLoudBlocksBeforeEachBlock) {
  // Three 441-frame blocks and 10 frames more: quiet, loud (+-1000), quiet, loud. The mean
  // loudness is below 1,048,576, so the threshold is 16,384.
  std::vector<int16_t> clip(2 * (3 * 441 + 10), 0);
  for (size_t i = 2 * 441; i < 2 * 882; ++i) clip[i] = i % 2 ? 1000 : -1000;
  for (size_t i = 2 * 1323; i < clip.size(); ++i) clip[i] = i % 2 ? 1000 : -1000;
  EXPECT_EQ(Table(clip, 3 * 441 + 10), std::vector<uint32_t>({0, 0, 1, 1, 2}));
  // Loud everywhere (a mean of 1,024,000,000): the threshold is the mean / 64 and every block is
  // above it; a block of silence is not.
  std::vector<int16_t> loud(2 * 3 * 441, 0);
  for (size_t i = 0; i < 2 * 2 * 441; ++i) loud[i] = i % 2 ? 32000 : -32000;
  EXPECT_EQ(Table(loud, 3 * 441), std::vector<uint32_t>({0, 1, 2, 2}));
}

TEST(VoiceMouth, TheHeardPositionFollowsTheClockUpToWhatTheBufferTook) {
  EXPECT_EQ(SdlVoiceHeardPosition(1050, 1000, 4000, 4000 + 5880), 4000u + 50 * 22050 / 1000 * 4);
  EXPECT_EQ(SdlVoiceHeardPosition(1300, 1000, 4000, 4000 + 5880), 4000u + 5880);
  EXPECT_EQ(SdlVoiceHeardPosition(5, 0xFFFFFFFBu, 0, 100000), 10u * 22050 / 1000 * 4)
      << "the clock wrapped";
}

TEST(VoiceMouth, TheMouthMovesThroughTheShapesAndClosesAtTheFittingPause) {
  // Shapes 1 and 2 of four units each (T = 8) with a pause after each, ended by the top bit.
  const uint16_t speech[] = {1, 4, 9, 0, 2, 4, 9, 0, 0x8000, 0};
  const uint16_t pauseFirst[] = {9, 0, 1, 4, 0x8000, 0};
  const uint32_t bothLoud[] = {0, 1, 2};
  const uint32_t quietThenLoud[] = {0, 0, 1};
  const uint32_t bytes = 2 * 1764;
  struct Case {
    const char* what;
    const uint16_t* animation;
    VoiceMouthClip clip;
    uint32_t heard;
    int16_t expected;
  };
  const Case cases[] = {
      {"no clip", speech, {0, 0, nullptr, 0}, 0, 7},
      {"nothing handed to the device yet", speech, {bytes, 0, bothLoud, 2}, 0, -1},
      {"nothing handed, a pause first", pauseFirst, {bytes, 0, bothLoud, 2}, 0, 9},
      // Loud: H = 8 x (p / 4 mod 441 + 441 x L) / (441 x 2).
      {"loud, the clip's start", speech, {bytes, 4, bothLoud, 2}, 0, 1},
      {"loud, frame 300 of block 0 (H 2)", speech, {bytes, 1764, bothLoud, 2}, 1200, 1},
      {"loud, block 1 (H 4)", speech, {bytes, bytes, bothLoud, 2}, 1764, 2},
      // Quiet block 0: H = 8 x 0 / 1 = 0; only a pause with nothing spoken before it fits.
      {"quiet, no pause fits", speech, {bytes, 4, quietThenLoud, 2}, 0, -1},
      {"quiet, the pause first", pauseFirst, {bytes, 4, quietThenLoud, 2}, 0, 9},
      // Heard to the end: the first pause with at least T - 2 spoken before it.
      {"heard to the end", speech, {bytes, bytes, bothLoud, 2}, bytes, 9},
      {"heard to the end, no late pause", pauseFirst, {bytes, bytes, bothLoud, 2}, bytes, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SdlChooseVoiceMouthFrame(c.animation, c.clip, c.heard, 7), c.expected) << c.what;
  }
}

}  // namespace
