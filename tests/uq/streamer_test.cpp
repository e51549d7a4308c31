// The stream player with its thread and the mixer's, on SDL's disk audio driver, whose output
// file is read back: chunks play in the order the branches, triggers and returns choose, the
// end mark ends the music, a forced trigger restarts the ring, and closing forgets the stream.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/packet_builder.h"
#include "fixtures/stream_data.h"
#include "fixtures/temp_dir.h"
#include "uq/Src/Streamer/uq_stream_file.h"
#include "uq/Src/Streamer/uq_streamer.h"
#include "uq/win95/dsp/uq_dsp.h"

namespace {

using zv_fixtures::Bytes;
using zv_fixtures::StreamChunkSpec;
using zv_fixtures::StreamSpec;

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Chunk k's tone: amplitude 2,000 (k + 1), heard at full stream volume as 32767 / 65536 of it.
StreamChunkSpec Tone(int k, uint32_t frames, std::vector<std::pair<uint8_t, uint32_t>> triggers = {},
                     std::vector<std::pair<uint8_t, uint32_t>> branches = {}) {
  return {zv_fixtures::ToneAudio(static_cast<int16_t>(2000 * (k + 1)), frames), std::move(triggers),
          std::move(branches)};
}

class Streamer : public ::testing::Test {
 protected:
  void SetUp() override {
    output_ = dir_.Join("output.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    ASSERT_EQ(uq_streamer_init(), 0);
    uq_streamer_set_volume(0xFFFF);
    uq_streamer_set_trigger(-1);
  }
  void TearDown() override {
    if (dwUqStreamerStatus & kUqStreamerInitialised) uq_streamer_destroy();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
  }

  std::string Write(const StreamSpec& spec) {
    return dir_.WriteFile("music.str", zv_fixtures::AsString(zv_fixtures::BuildStreamFile(spec)));
  }

  // The device's output as the tones' numbers, one per run of frames, with the run lengths.
  std::vector<std::pair<int, int>> Heard() {
    const std::string bytes = zv_fixtures::ReadWholeFile(output_);
    std::vector<std::pair<int, int>> runs;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
      int16_t left;
      int16_t right;
      std::memcpy(&left, bytes.data() + at, 2);
      std::memcpy(&right, bytes.data() + at + 2, 2);
      EXPECT_EQ(left, right);
      const int tone = (std::abs(left) + 500) / 1000;
      if (tone == 0) continue;
      if (!runs.empty() && runs.back().first == tone) {
        ++runs.back().second;
      } else {
        runs.push_back({tone, 1});
      }
    }
    return runs;
  }

  zv_fixtures::TempDir dir_;
  std::string output_;
};

TEST_F(Streamer, TheThreadAndTheMixerPlayTheChosenChunksInOrderToTheEnd) {
  // 0, 1, the branch of intensity 90 to 3, its trigger 5 (pending) to 5, whose return goes back
  // to 3, which then goes on to 4, the end.
  StreamSpec spec;
  spec.chunks = {Tone(0, 2205), Tone(1, 2205, {}, {{10, 2}, {90, 3}}), Tone(2, 2205),
                 Tone(3, 2205, {{5, 5}}), Tone(4, 2205, {{kUqTriggerEnd, 0}}),
                 Tone(5, 2205, {{kUqTriggerReturn, 0}})};
  ASSERT_EQ(uq_streamer_open_stream_file(Write(spec).c_str()), 0);
  EXPECT_EQ(dwUqStreamerStatus & (kUqStreamerOpen | kUqStreamerHasAudio),
            kUqStreamerOpen | kUqStreamerHasAudio);
  uq_streamer_set_intensity(90);
  uq_streamer_set_trigger(5);
  uq_streamer_audio_play();
  ASSERT_TRUE(WaitFor([] { return (dwUqStreamerStatus & kUqStreamerMixerPlays) != 0; },
                      std::chrono::seconds(5)));
  ASSERT_TRUE(WaitFor([] { return (dwUqStreamerStatus & kUqStreamerPlayRequested) == 0; },
                      std::chrono::seconds(10)))
      << "the end mark ends the music";
  EXPECT_EQ(dwUqStreamerStatus & kUqStreamerMixerPlays, 0);
  EXPECT_EQ(uq_streamer_pending_trigger(), kUqNoTrigger) << "the trigger was taken";
  uq_streamer_destroy();

  const std::vector<std::pair<int, int>> runs = Heard();
  const std::vector<int> order = {1, 2, 4, 6, 4, 5};
  ASSERT_GE(runs.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(runs[i].first, order[i]) << "run " << i;
    EXPECT_EQ(runs[i].second, 2205) << "run " << i << ": every chunk whole";
  }
  // The ring is stopped within the device buffer that plays its last queued byte.
  int after = 0;
  for (size_t i = order.size(); i < runs.size(); ++i) after += runs[i].second;
  EXPECT_LE(after, 1470);
}

TEST_F(Streamer, AForcedTriggerWithNoMatchRestartsTheRingAtTheCurrentChunk) {
  // Chunks of half a second in a ring of two and a half: the thread then sleeps 383 ms after
  // each fill.
  StreamSpec spec;
  for (int k = 0; k < 4; ++k) spec.chunks.push_back(Tone(k, 11025));
  spec.ringBytes = 55124;
  ASSERT_EQ(uq_streamer_open_stream_file(Write(spec).c_str()), 0);
  uq_streamer_audio_play();
  const UqDspStream& ring = g_aUqDspStreams[0];
  ASSERT_TRUE(WaitFor([&] { return ring.dwWriteOffset == 44100; }, std::chrono::seconds(5)));
  const auto sampleAt = [&](uint32_t offset) {
    int16_t sample;
    std::memcpy(&sample, ring.pRing + offset, 2);
    return sample;
  };
  EXPECT_EQ(sampleAt(0), 2000);
  EXPECT_EQ(uq_streamer_current_chunk(), 2);
  uq_streamer_force_trigger(9);
  // Only the restart puts chunk 2 at the ring's start with the write offset at 44,100 again; the
  // next fill without it would queue chunk 2 at 44,100 and wrap to 11,026.
  EXPECT_TRUE(WaitFor([&] { return sampleAt(0) == 6000 && ring.dwWriteOffset == 44100; },
                      std::chrono::seconds(2)))
      << "the queued audio is dropped and chunk 2 is queued first";
  EXPECT_EQ(sampleAt(22050), 2000) << "then chunk 0 (the last chunk comes only by a jump)";
  EXPECT_NE(dwUqStreamerStatus & kUqStreamerMixerPlays, 0);
}

TEST_F(Streamer, ClosingForgetsTheStreamAndRefusedFilesAreNamed) {
  StreamSpec spec;
  spec.chunks = {Tone(0, 100)};
  const std::string path = Write(spec);
  ASSERT_EQ(uq_streamer_open_stream_file(path.c_str()), 0);
  uq_streamer_audio_play();
  uq_streamer_close_stream_file();
  // Mended: "has audio" stayed set after the close.
  EXPECT_EQ(dwUqStreamerStatus & ~(kUqStreamerInitialised | kUqStreamerStarted | kUqStreamerThreadRuns), 0);
  uq_streamer_audio_play();
  uq_streamer_force_trigger(1);
  EXPECT_EQ(dwUqStreamerStatus & kUqStreamerPlayRequested, 0) << "no audio to play";

  spec.version = 2;
  const std::string second = Write(spec);
  testing::internal::CaptureStderr();
  EXPECT_EQ(uq_streamer_open_stream_file(second.c_str()), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot play the stream file \"" + second + "\": Invalid stream version.\n");
  EXPECT_EQ(dwUqStreamerStatus & kUqStreamerOpen, 0);
  const std::string missing = dir_.Join("none.str");
  testing::internal::CaptureStderr();
  EXPECT_EQ(uq_streamer_open_stream_file(missing.c_str()), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot play the stream file \"" + missing + "\": Failed to open stream file.\n");
  EXPECT_EQ(uq_streamer_init(), -1) << "started once only";
}

}  // namespace
