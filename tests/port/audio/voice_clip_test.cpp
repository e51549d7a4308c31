// The audio core and its voice clip: one registration per device, the recording header, the
// fades, the heard position and the mouth frame before any clip data reached the device.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/editions_data.h"
#include "fixtures/packet_builder.h"
#include "fixtures/temp_dir.h"
#include "port/audio/audio_core.h"
#include "port/audio/voice_clip.h"

namespace {

using zv_fixtures::Bytes;

std::string Wav(int channels, int rate, int bits, const Bytes& data) {
  return zv_fixtures::AsString(zv_fixtures::BuildWavFile(channels, rate, bits, data));
}

Bytes Stereo16(int frames, int16_t value) {
  Bytes b;
  for (int i = 0; i < 2 * frames; ++i) zv_fixtures::AppendLe16(&b, static_cast<uint16_t>(value));
  return b;
}

int nMixerCalls = 0;
void SilentMixer(uint8_t* buffer, int bytes) {
  ++nMixerCalls;
  SDL_memset(buffer, 0, static_cast<size_t>(bytes));
}
void OtherMixer(uint8_t*, int) { ADD_FAILURE() << "a second registration's mixer was called"; }

class VoiceClip : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlInitializeCriticalSection(&section_);
    ASSERT_EQ(SdlStartAudio(SilentMixer, &section_, &ticks_), 1) << SDL_GetError();
    // Only the buffers the tests take by hand count: the device's own thread would otherwise
    // take the clip (and the counts) at moments of its choosing.
    SDL_PauseAudioDevice(g_wAudioDevice, 1);
  }
  void TearDown() override {
    SdlStopAudio();
    SdlDeleteCriticalSection(&section_);
  }
  std::vector<int16_t> Buffer() {
    std::vector<uint8_t> buffer(kSdlAudioBufferFrames * kSdlAudioFrameBytes, 0);
    SDL_LockAudioDevice(g_wAudioDevice);
    SdlAudioCallback(nullptr, buffer.data(), static_cast<int>(buffer.size()));
    SDL_UnlockAudioDevice(g_wAudioDevice);
    const auto* s = reinterpret_cast<const int16_t*>(buffer.data());
    return std::vector<int16_t>(s, s + buffer.size() / 2);
  }

  SdlCriticalSection section_ = nullptr;
  uint32_t ticks_ = 0;
  zv_fixtures::TempDir dir_;
};

TEST_F(VoiceClip, TheFirstRegistrationOwnsTheDevice) {
  SdlCriticalSection other = nullptr;
  SdlInitializeCriticalSection(&other);
  EXPECT_EQ(SdlStartAudio(OtherMixer, &other, nullptr), 1);
  // The device's thread may have taken a buffer before the pause.
  nMixerCalls = 0;
  ticks_ = 0;
  Buffer();
  EXPECT_EQ(nMixerCalls, 1);
  EXPECT_EQ(ticks_, 1u);
  SdlDeleteCriticalSection(&other);
  SdlCriticalSection unset = nullptr;
  SdlStopAudio();
  EXPECT_EQ(SdlStartAudio(SilentMixer, &unset, nullptr), 0) << "an uninitialised critical section";
  EXPECT_EQ(SdlStartAudio(nullptr, &section_, nullptr), 0);
  ASSERT_EQ(SdlStartAudio(SilentMixer, &section_, &ticks_), 1);
  SDL_PauseAudioDevice(g_wAudioDevice, 1);
}

TEST_F(VoiceClip, AClipIsFadedAtBothEndsAndHeardOnce) {
  // Two frames: n = 1, both multiplied by 0.
  const std::string two = dir_.WriteFile("two.wav", Wav(2, 22050, 16, Stereo16(2, 20000)));
  ASSERT_EQ(SdlPlayVoiceWav(two.c_str()), 1);
  for (int16_t s : Buffer()) ASSERT_EQ(s, 0);

  // 200 frames: the fade takes 64 frames each end; in the middle the clip at 51/128.
  const std::string clip = dir_.WriteFile("clip.wav", Wav(2, 22050, 16, Stereo16(200, 12800)));
  ASSERT_EQ(SdlPlayVoiceWav(clip.c_str()), 1);
  EXPECT_EQ(SdlVoicePlaying(), 1);
  const std::vector<int16_t> out = Buffer();
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2 * 100], 12800 * 51 / 128);
  EXPECT_EQ(out[2 * 199], 0);
  EXPECT_EQ(out[2 * 200], 0) << "nothing after the clip";
  // Heard once the time of those 200 frames (9 ms) has passed, not before.
  SDL_Delay(30);
  EXPECT_EQ(SdlVoicePlaying(), 0);
  for (int16_t s : Buffer()) ASSERT_EQ(s, 0);
}

TEST_F(VoiceClip, FilesThatFailACheckLeaveThePreviousClip) {
  const std::string good = dir_.WriteFile("good.wav", Wav(1, 11025, 8, Bytes(4000, 200)));
  ASSERT_EQ(SdlPlayVoiceWav(good.c_str()), 1);
  const std::string cases[] = {
      dir_.WriteFile("short.wav", "RIFF"),
      dir_.WriteFile("rate.wav", Wav(1, 3999, 8, Bytes(100, 200))),
      dir_.WriteFile("channels.wav", Wav(3, 22050, 8, Bytes(300, 200))),
      dir_.WriteFile("bits.wav", Wav(1, 22050, 32, Bytes(400, 1))),
      dir_.Join("missing.wav"),
  };
  for (const std::string& path : cases) {
    EXPECT_EQ(SdlPlayVoiceWav(path.c_str()), 0) << path;
    EXPECT_EQ(SdlVoicePlaying(), 1) << path;
  }
}

// The largest block SDL's allocator was asked for while counted (SDL's functions otherwise).
size_t nLargestSdlAllocation = 0;
SDL_malloc_func pSdlMalloc = nullptr;
SDL_calloc_func pSdlCalloc = nullptr;
SDL_realloc_func pSdlRealloc = nullptr;
SDL_free_func pSdlFree = nullptr;
void* CountedMalloc(size_t size) {
  nLargestSdlAllocation = std::max(nLargestSdlAllocation, size);
  return pSdlMalloc(size);
}
void* CountedCalloc(size_t count, size_t size) {
  nLargestSdlAllocation = std::max(nLargestSdlAllocation, count * size);
  return pSdlCalloc(count, size);
}
void* CountedRealloc(void* block, size_t size) {
  nLargestSdlAllocation = std::max(nLargestSdlAllocation, size);
  return pSdlRealloc(block, size);
}

// Mended: SDL's loader allocated what a chunk claimed before reading it, 3 GiB for these files
// (one with its RIFF header, one with the bare "WAVE" the loader also takes).
TEST_F(VoiceClip, AChunkThatClaimsMoreThanTheFileHoldsIsReadAsWhatItHolds) {
  Bytes headed = zv_fixtures::BuildWavFile(1, 8000, 8, Bytes(30, 200));
  headed.resize(headed.size() - 10);
  for (size_t i = 40; i < 44; ++i) headed[i] = 0xBC;  // the data chunk's length
  const Bytes bare(headed.begin() + 8, headed.end());
  for (const Bytes& damaged : {headed, bare}) {
    const std::string path = dir_.WriteFile("damaged.wav", zv_fixtures::AsString(damaged));
    SDL_GetMemoryFunctions(&pSdlMalloc, &pSdlCalloc, &pSdlRealloc, &pSdlFree);
    nLargestSdlAllocation = 0;
    SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, pSdlFree);
    SDL_AudioSpec spec;
    uint32_t length = 0;
    uint8_t* data = SdlLoadVoiceWav(path.c_str(), &spec, &length);
    SDL_SetMemoryFunctions(pSdlMalloc, pSdlCalloc, pSdlRealloc, pSdlFree);
    EXPECT_LT(nLargestSdlAllocation, 65536u) << damaged.size();
    ASSERT_NE(data, nullptr) << damaged.size();
    EXPECT_EQ(length, 20u) << "the 20 data bytes the file holds";
    EXPECT_EQ(spec.format, AUDIO_U8);
    SDL_FreeWAV(data);
    EXPECT_EQ(SdlPlayVoiceWav(path.c_str()), 1);
  }
}

TEST_F(VoiceClip, TheMouthIsClosedBeforeTheClipReachesTheDeviceOnlyWhenTheTextOpensWithAPause) {
  const uint16_t pauseFirst[] = {9, 1, 3, 4, 0x8000, 0};
  const uint16_t shapeFirst[] = {3, 4, 9, 1, 0x8000, 0};
  EXPECT_EQ(SdlVoiceMouthFrame(pauseFirst, -1), -1) << "no clip: the fallback";
  const std::string clip = dir_.WriteFile("clip.wav", Wav(2, 22050, 16, Stereo16(4410, 9000)));
  ASSERT_EQ(SdlPlayVoiceWav(clip.c_str()), 1);
  EXPECT_EQ(SdlVoiceMouthFrame(pauseFirst, -1), 9);
  EXPECT_EQ(SdlVoiceMouthFrame(shapeFirst, -1), -1);
}

TEST(VoiceHeader, ARecordingHeaderIsFoundOnlyInMonoDataOfItsShape) {
  struct Case {
    const char* what;
    int channels;
    uint16_t format;
    Bytes data;
    int header;
  };
  // 8-bit: r = byte - 128; r0 = r2 in 7 or 9, r1 = r3 in 79..91, r7 = -1.
  const Bytes eight = {135, 213, 135, 213, 128, 128, 128, 127, 0, 0, 0, 0, 0, 0, 0, 0};
  Bytes sixteen;
  for (int r : {7, 85, 7, 85, 0, 0, 0, -1}) zv_fixtures::AppendLe16(&sixteen, static_cast<uint16_t>(r * 256));
  sixteen.resize(32, 0);
  Bytes wrongTail = eight;
  wrongTail[7] = 128;
  const Case cases[] = {
      {"8-bit header", 1, AUDIO_U8, eight, 8},
      {"16-bit header", 1, AUDIO_S16LSB, sixteen, 16},
      {"stereo", 2, AUDIO_U8, eight, 0},
      {"too short", 1, AUDIO_U8, Bytes(eight.begin(), eight.begin() + 15), 0},
      {"r7 not -1", 1, AUDIO_U8, wrongTail, 0},
  };
  for (const Case& c : cases) {
    SDL_AudioSpec spec = {};
    spec.channels = static_cast<uint8_t>(c.channels);
    spec.format = c.format;
    EXPECT_EQ(SdlVoiceHeaderBytes(c.data.data(), static_cast<uint32_t>(c.data.size()), &spec), c.header) << c.what;
  }
}

}  // namespace
