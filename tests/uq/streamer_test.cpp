// The stream player with its thread, on an audio device whose buffers the test takes from the
// mixer by hand, so that what the ring holds never depends on the machine's pace: chunks play in
// the order the branches, triggers and returns choose, the end mark ends the music once the
// mixer has taken all of it, a forced trigger restarts the ring, and closing forgets the stream.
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
#include "port/audio/audio_core.h"
#include "uq/Src/Streamer/uq_stream_file.h"
#include "uq/Src/Streamer/uq_streamer.h"
#include "uq/win95/dsp/uq_dsp.h"

namespace {

using zv_fixtures::Bytes;
using zv_fixtures::StreamChunkSpec;
using zv_fixtures::StreamSpec;

// Waits on the player's state; the limit only ends a test that has already failed.
bool WaitFor(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool Has(int32_t bits) { return (dwUqStreamerStatus.load() & bits) == bits; }

// Chunk k's tone: amplitude 2,000 (k + 1), heard at full stream volume as 32767 / 65536 of it.
StreamChunkSpec Tone(int k, uint32_t frames, std::vector<std::pair<uint8_t, uint32_t>> triggers = {},
                     std::vector<std::pair<uint8_t, uint32_t>> branches = {}) {
  return {zv_fixtures::ToneAudio(static_cast<int16_t>(2000 * (k + 1)), frames), std::move(triggers),
          std::move(branches)};
}

void IdleMixer(uint8_t* buffer, int bytes) { SDL_memset(buffer, 0, static_cast<size_t>(bytes)); }

class Streamer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device is open before the mixer thread starts, so the thread's own start registers
    // nothing and only the test's hand calls the voice mixer.
    SdlInitializeCriticalSection(&deviceSection_);
    ASSERT_EQ(SdlStartAudio(IdleMixer, &deviceSection_, nullptr), 1) << SDL_GetError();
    SDL_PauseAudioDevice(g_wAudioDevice, 1);
    ASSERT_EQ(uq_streamer_init(), 0);
    uq_streamer_set_volume(0xFFFF);
    uq_streamer_set_trigger(-1);
  }
  void TearDown() override {
    // The mixer thread closes the device when it ends.
    if (dwUqStreamerStatus & kUqStreamerInitialised) uq_streamer_destroy();
    if (g_wAudioDevice != 0) SdlStopAudio();
    SdlDeleteCriticalSection(&deviceSection_);
  }

  std::string Write(const StreamSpec& spec) {
    return dir_.WriteFile("music.str", zv_fixtures::AsString(zv_fixtures::BuildStreamFile(spec)));
  }

  // Takes buffers of 1,470 frames from the voice mixer as the audio core does.
  void TakeBuffers(int count) {
    std::vector<int16_t> buffer(2 * kSdlAudioBufferFrames);
    for (int i = 0; i < count; ++i) {
      SdlCriticalSectionLock hold(&g_csUqDspMixer);
      uq_dspv_mix(reinterpret_cast<uint8_t*>(buffer.data()), static_cast<int>(buffer.size() * 2));
      for (size_t at = 0; at < buffer.size(); at += 2) {
        EXPECT_EQ(buffer[at], buffer[at + 1]);
        heard_.push_back(buffer[at]);
      }
    }
  }

  // What the taken buffers held as the tones' numbers, one per run of frames, with the run
  // lengths; silence is left out.
  std::vector<std::pair<int, int>> Runs() const {
    std::vector<std::pair<int, int>> runs;
    for (int16_t sample : heard_) {
      const int tone = (std::abs(sample) + 500) / 1000;
      if (tone == 0) continue;
      if (!runs.empty() && runs.back().first == tone) {
        ++runs.back().second;
      } else {
        runs.push_back({tone, 1});
      }
    }
    return runs;
  }

  SdlCriticalSection deviceSection_ = nullptr;
  std::vector<int16_t> heard_;
  zv_fixtures::TempDir dir_;
};

TEST_F(Streamer, TheThreadAndTheMixerPlayTheChosenChunksInOrderToTheEnd) {
  // 0, 1, the branch of intensity 90 to 3, its trigger 5 (pending) to 5, whose return goes back
  // to 3, which then goes on to 4, the end. The ring holds eight chunks: the first fill queues
  // all of them and, after the end mark, chunk 0 (4 leads to 0, since 5 is the last chunk),
  // which still fits; then 1 does not.
  StreamSpec spec;
  spec.chunks = {Tone(0, 2205), Tone(1, 2205, {}, {{10, 2}, {90, 3}}), Tone(2, 2205),
                 Tone(3, 2205, {{5, 5}}), Tone(4, 2205, {{kUqTriggerEnd, 0}}),
                 Tone(5, 2205, {{kUqTriggerReturn, 0}})};
  spec.ringBytes = 8 * 4410;
  ASSERT_EQ(uq_streamer_open_stream_file(Write(spec).c_str()), 0);
  EXPECT_TRUE(Has(kUqStreamerOpen | kUqStreamerHasAudio));
  uq_streamer_set_intensity(90);
  uq_streamer_set_trigger(5);
  uq_streamer_audio_play();
  ASSERT_TRUE(WaitFor([] { return Has(kUqStreamerEndReached) || !Has(kUqStreamerPlayRequested); }));
  EXPECT_TRUE(Has(kUqStreamerPlayRequested)) << "the music plays out first";
  // The queued 15,435 frames and some of the ring's silence after them.
  TakeBuffers(11);
  ASSERT_TRUE(WaitFor([] { return !Has(kUqStreamerPlayRequested); })) << "the end mark ends the music";
  EXPECT_FALSE(Has(kUqStreamerMixerPlays));
  EXPECT_EQ(uq_streamer_pending_trigger(), kUqNoTrigger) << "the trigger was taken";
  EXPECT_EQ(uq_streamer_current_chunk(), 1) << "where a later play request goes on";

  const std::vector<std::pair<int, int>> expected = {{1, 2205}, {2, 2205}, {4, 2205}, {6, 2205},
                                                     {4, 2205}, {5, 2205}, {1, 2205}};
  EXPECT_EQ(Runs(), expected) << "every chunk whole, in order, then silence";
}

TEST_F(Streamer, AForcedTriggerWithNoMatchRestartsTheRingAtTheCurrentChunk) {
  // Chunks of half a second in a ring of two and a half: 0 and 1 fill it, and chunk 2 waits for
  // room that the mixer, which takes nothing here, never makes.
  StreamSpec spec;
  for (int k = 0; k < 4; ++k) spec.chunks.push_back(Tone(k, 11025));
  spec.ringBytes = 55124;
  ASSERT_EQ(uq_streamer_open_stream_file(Write(spec).c_str()), 0);
  uq_streamer_audio_play();
  // The thread writes the ring under the streamer's lock, which the chunk's query takes too.
  ASSERT_TRUE(WaitFor([] { return uq_streamer_current_chunk() == 2; }));
  const UqDspStream& ring = g_aUqDspStreams[0];
  const auto sampleAt = [&](uint32_t offset) {
    int16_t sample;
    std::memcpy(&sample, ring.pRing + offset, 2);
    return sample;
  };
  EXPECT_EQ(ring.dwWriteOffset, 44100u);
  EXPECT_EQ(sampleAt(0), 2000);
  EXPECT_EQ(sampleAt(22050), 4000);
  uq_streamer_force_trigger(9);
  // Restarted, the ring holds chunk 2 at its start and then chunk 0 (the last chunk comes only
  // by a jump), and 1 waits; without the restart chunk 2 would still wait behind 0 and 1.
  ASSERT_TRUE(WaitFor([] { return uq_streamer_current_chunk() == 1; }))
      << "the queued audio is dropped and chunk 2 is queued first";
  EXPECT_EQ(sampleAt(0), 6000);
  EXPECT_EQ(sampleAt(22050), 2000);
  EXPECT_EQ(ring.dwWriteOffset, 44100u);
  EXPECT_TRUE(Has(kUqStreamerMixerPlays));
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
