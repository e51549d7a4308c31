// The uq mixer called directly, without its thread or a device: steps, formats, gains from the
// pan circle, voices that end, saturation, changes under the mixer's lock, and the ring-buffer
// streams' locks and free space.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "uq/win95/dsp/uq_dsp.h"

namespace {

constexpr int kFrames = 1470;

class DspMixer : public ::testing::Test {
 protected:
  void SetUp() override { uq_dsp_reset(); }
  void TearDown() override { uq_dsp_reset(); }

  // One device buffer of 16-bit stereo frames.
  std::vector<int16_t> Mix(int frames = kFrames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0x5555);
    uq_dspv_mix(reinterpret_cast<uint8_t*>(out.data()), frames * 4);
    return out;
  }

  // A sound voice at full volume and the centre (pan table entry 0).
  static void Voice(int v, const void* data, uint32_t bytes, int bits, int channels, int hertz) {
    uq_dspv_set_buffer(v, data, bytes);
    uq_dspv_set_channels(v, channels);
    uq_dspv_set_bits_per_sample(v, bits);
    uq_dspv_set_frequency(v, hertz);
    uq_dspv_set_pan(v, 0);
    uq_dspv_set_volume(v, 0xFFFF);
    uq_dspv_set_active(v);
  }
};

// At the centre with full volumes: level 65,535, entry 0 = (32767, 32736). The 8-bit gains are
// 32767 x 65535 >> 24 = 127 and 32736 x 65535 >> 24 = 127; the 16-bit ones 32766 and 32735.
TEST_F(DspMixer, Step512AdvancesTwoFramesAndMono8BitFeedsBothChannels) {
  std::vector<int8_t> ramp(200);
  for (int i = 0; i < 200; ++i) ramp[i] = static_cast<int8_t>(i - 100);
  Voice(0, ramp.data(), 200, 8, 1, 44100);
  EXPECT_EQ(g_aUqDspVoices[0].wStep, 512);
  const std::vector<int16_t> out = Mix(100);
  for (int k = 0; k < 100; ++k) {
    ASSERT_EQ(out[2 * k], (2 * k - 100) * 127) << "frame " << k;
    ASSERT_EQ(out[2 * k + 1], out[2 * k]) << "frame " << k;
  }
  EXPECT_EQ(uq_dspv_get_flags(0) & kUqVoiceActive, 0u) << "200 frames at two a frame end at 100";
}

TEST_F(DspMixer, Stereo16BitKeepsItsChannelsAndAVoiceEndingMidBufferIsSilentAfter) {
  const int16_t frames[4][2] = {{1000, -2000}, {3000, 4000}, {-5000, 6000}, {7000, -8000}};
  Voice(3, frames, sizeof frames, 16, 2, 22050);
  const std::vector<int16_t> out = Mix();
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(out[2 * k], (frames[k][0] * 32766) >> 16) << "frame " << k;
    EXPECT_EQ(out[2 * k + 1], (frames[k][1] * 32735) >> 16) << "frame " << k;
  }
  for (int k = 4; k < kFrames; ++k) {
    ASSERT_EQ(out[2 * k], 0) << "frame " << k;
    ASSERT_EQ(out[2 * k + 1], 0) << "frame " << k;
  }
  EXPECT_EQ(uq_dspv_get_flags(3) & kUqVoiceActive, 0u);
  EXPECT_EQ(Mix(), std::vector<int16_t>(2 * kFrames, 0)) << "an ended voice is not mixed again";
}

TEST_F(DspMixer, ALoopingVoiceWrapsAndVoicesSaturateTogether) {
  const int8_t loud[3] = {127, 100, -128};
  Voice(0, loud, 3, 8, 1, 22050);
  uq_dspv_set_flag4(0, 1);
  Voice(1, loud, 3, 8, 1, 22050);
  const std::vector<int16_t> out = Mix(7);
  // 127 x 127 twice is 32,258; 100 x 127 twice 25,400; -128 x 127 twice -32,512.
  const int16_t expected[7] = {32258, 25400, -32512, 16129, 12700, -16256, 16129};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(out[2 * k], expected[k]) << "frame " << k;
  EXPECT_NE(uq_dspv_get_flags(0) & kUqVoiceActive, 0u) << "the looping voice plays on";

  // A full-scale 16-bit sample comes out at 32767 x 32766 >> 16 = 16,382 per voice.
  std::vector<int16_t> peak(8, 32767);
  uq_dsp_reset();
  for (int v = 0; v < 3; ++v) Voice(v, peak.data(), 16, 16, 1, 22050);
  EXPECT_EQ(Mix(1)[0], 32767) << "three times 16,382 saturates";
}

TEST_F(DspMixer, PanMovesTheShortWayRoundTheCircle) {
  const int16_t one[2] = {1000, 1000};
  Voice(0, one, 4, 16, 1, 22050);
  struct Case {
    uint16_t pan;
    int16_t position;
    int16_t index;
    int16_t left;   // pan table entry x 65,535 >> 16
    int16_t right;
  };
  const Case cases[] = {
      {0x4000, 32, 32, 32766, 0},        // hard left
      {0x0000, 0, 0, 32766, 32735},      // back through the centre
      {0xC100, 96, 224, 0, 32766},       // hard right: 96 - 0 wraps to -32
      {0x4000, 32, 160, -32767, 0},      // 32 - 96 = -64: down to a rear entry, not up to 32
  };
  for (const Case& c : cases) {
    uq_dspv_set_pan(0, c.pan);
    const UqDspVoice& v = g_aUqDspVoices[0];
    EXPECT_EQ(v.sPanPosition, c.position) << "pan " << c.pan;
    EXPECT_EQ(v.sPanIndex, c.index) << "pan " << c.pan;
    EXPECT_EQ(v.sGainLeft16, c.left) << "pan " << c.pan;
    EXPECT_EQ(v.sGainRight16, c.right) << "pan " << c.pan;
  }
  // The master volume scales every active sound voice: the level becomes 32767 x 65535 /
  // 65535 = 32767, and -32767 x 32767 >> 16 = -16384 (rounded down).
  uq_dspv_set_active(0);
  uq_dsp_set_master_volume(32767);
  EXPECT_EQ(g_aUqDspVoices[0].sGainLeft16, -16384);
}

TEST_F(DspMixer, RingLocksStopAtTheEndAndTheFreeSpaceFollowsThePlayingVoice) {
  ASSERT_EQ(uq_dsps_alloc(0, 8000, 22050, 16, 2), 0);
  uint8_t* region = nullptr;
  uint32_t length = 0;
  uq_dsps_lock(0, 7000, &region, &length);
  EXPECT_EQ(length, 7000u);
  uq_dsps_unlock(0);
  uq_dsps_lock(0, 4000, &region, &length);
  EXPECT_EQ(length, 1000u) << "1,000 bytes are left before the ring's end";
  EXPECT_EQ(region, g_aUqDspStreams[0].pRing + 7000);
  uq_dsps_unlock(0);
  EXPECT_EQ(g_aUqDspStreams[0].dwWriteOffset, 0u);
  EXPECT_EQ(uq_dsps_get_buffer_free(0), 0u);

  // The stream's voice sits right after the 32 sound voices and plays the ring at step 256:
  // one buffer moves it 5,880 bytes.
  uq_dsps_play(0);
  EXPECT_EQ(g_aUqDspVoices[32].wStep, 256);
  Mix();
  EXPECT_EQ(uq_dsps_get_buffer_free(0), 5880u);
  Mix();
  Mix();
  // 17,640 bytes played of 8,000 queued: the ring ran dry and the whole of it is free.
  EXPECT_EQ(uq_dsps_get_buffer_free(0), 8000u);
  EXPECT_EQ(uq_dsps_get_buffer_free(0), 8000u);
  uq_dsps_free(0);
}

TEST_F(DspMixer, StreamVolumeSetsBothGainsWithoutPanOrMaster) {
  ASSERT_EQ(uq_dsps_alloc(1, 400, 44100, 8, 1), 0);
  EXPECT_EQ(g_aUqDspVoices[33].wStep, 512);
  uq_dsp_set_master_volume(0);
  uq_dsps_set_volume(1, 32768);  // 32768 x 32767 / 65535 = 16383
  const UqDspVoice& v = g_aUqDspVoices[33];
  EXPECT_EQ(v.sGainLeft16, 16383);
  EXPECT_EQ(v.sGainRight16, 16383);
  EXPECT_EQ(v.cGainLeft8, 63);
  EXPECT_EQ(uq_dsp_set_voice_count(16), 32) << "refused while a stream is allocated";
  uq_dsps_free(1);
  EXPECT_EQ(uq_dsp_set_voice_count(40), 32);
  EXPECT_EQ(uq_dsp_set_voice_count(16), 16);
}

// Mended: voices were changed outside the mixer's lock while the mixer wrote its cursor copy
// back, so a voice could be left with a cursor into the buffer it had been given before.
TEST_F(DspMixer, VoiceChangesWaitForTheBufferBeingMixed) {
  SdlInitializeCriticalSection(&g_csUqDspMixer);
  std::atomic<bool> done{false};
  std::thread audio([&done] {
    std::vector<int16_t> out(2 * kFrames);
    while (!done.load()) {
      SdlEnterCriticalSection(&g_csUqDspMixer);
      uq_dspv_mix(reinterpret_cast<uint8_t*>(out.data()), kFrames * 4);
      SdlLeaveCriticalSection(&g_csUqDspMixer);
      // As a device does between buffers, and so that the changes get their turn at the lock.
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  auto* playing = new std::vector<int16_t>(3000, 100);
  Voice(0, playing->data(), 6000, 16, 1, 44100);
  uq_dspv_set_flag4(0, 1);
  for (int i = 0; i < 1000; ++i) {
    auto* next = new std::vector<int16_t>(static_cast<size_t>(500 + i % 700), 200);
    uq_dspv_set_buffer(0, next->data(), static_cast<uint32_t>(next->size() * 2));
    uq_dspv_set_position(0, static_cast<uint32_t>(i % 400) * 2);
    uq_dspv_set_active(0);
    SdlEnterCriticalSection(&g_csUqDspMixer);
    const UqDspVoice& v = g_aUqDspVoices[0];
    const bool inside = v.pStart == reinterpret_cast<const uint8_t*>(next->data()) &&
                        v.pCursor >= v.pStart && v.pCursor <= v.pEnd;
    SdlLeaveCriticalSection(&g_csUqDspMixer);
    ASSERT_TRUE(inside) << "change " << i;
    delete playing;
    playing = next;
  }
  done.store(true);
  audio.join();
  delete playing;
  SdlDeleteCriticalSection(&g_csUqDspMixer);
}

TEST_F(DspMixer, WrongIndicesAndStatesEndTheProgram) {
  EXPECT_EXIT(uq_dspv_set_volume(32, 1), ::testing::ExitedWithCode(255), "32 Invalid voice index!");
  EXPECT_EXIT(uq_dspv_set_bits_per_sample(0, 12), ::testing::ExitedWithCode(255),
              "12 is an unsupported bps!");
  EXPECT_EXIT(uq_dsps_stop(0), ::testing::ExitedWithCode(255), "stream is not ready!");
  EXPECT_EXIT(uq_dsps_alloc(2, 4, 22050, 8, 1), ::testing::ExitedWithCode(255), "invalid stream index");
}

}  // namespace
