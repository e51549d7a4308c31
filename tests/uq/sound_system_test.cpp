// The uq sound system without its thread: the WAV reader, voices shared by priority, waiting
// sounds that end unheard, and sounds that resume where they would be. The tick is the audio
// core's buffer count, set here as the device would advance it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/packet_builder.h"
#include "fixtures/stream_data.h"
#include "uq/src/sound/uq_sound.h"
#include "uq/win95/dsp/uq_dsp.h"

namespace {

using zv_fixtures::Bytes;
using zv_fixtures::BuildWaveFile;

// The bytes of a literal, NULs included.
template <size_t N>
Bytes Raw(const char (&text)[N]) {
  return Bytes(text, text + N - 1);
}

class SoundSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    uq_dsp_reset();
    uq_system_reset();
    ASSERT_EQ(uq_system_set_voice_count(16), 16);
    g_dwUqDspTick = 100;
  }
  void TearDown() override {
    uq_system_reset();
    uq_dsp_reset();
  }

  static UqSample* Sample(uint32_t frames, uint32_t rate, bool loop = false) {
    UqSample* sample = uq_system_new_sample();
    const Bytes wave = BuildWaveFile(1, 8, rate, Bytes(frames, 0x90));
    EXPECT_EQ(uq_sample_load_wav(sample, wave.data(), wave.size()), 0);
    if (loop) sample->dwFlags |= kUqSampleLooping;
    return sample;
  }

  static UqSound* Started(UqSample* sample, uint16_t volume) {
    UqSound* sound = uq_system_new_sound(sample);
    uq_system_sound_set_volume(sound, volume);
    uq_sound_start(sound);
    return sound;
  }

  static size_t Offset(const UqSound* sound) {
    const UqDspVoice& voice = g_aUqDspVoices[sound->nVoice];
    return static_cast<size_t>(voice.pCursor - voice.pStart);
  }
};

TEST(WaveReader, ReadsTheFormatAndRefusesWhatItCannotPlay) {
  uq_dsp_reset();
  const Bytes samples = {0x80, 0xFF, 0x00, 0x01};
  const Bytes oddChunk = {'a', 'b', 'c'};
  Bytes truncated = BuildWaveFile(1, 8, 11025, samples);
  truncated.resize(truncated.size() - 2);
  Bytes dataFirst = zv_fixtures::AsBytes("RIFF");
  zv_fixtures::AppendLe32(&dataFirst, 24);
  const Bytes body = Raw("WAVEdata\x04\0\0\0\x01\x02\x03\x04");
  dataFirst.insert(dataFirst.end(), body.begin(), body.end());
  // A writer's filler byte after odd-length data, and a chunk after the data cut off by the end
  // of the file: neither is read, so both images load.
  Bytes filler = BuildWaveFile(1, 8, 11025, {1, 2, 3});
  filler.push_back(0);
  Bytes cutList = BuildWaveFile(1, 8, 11025, samples);
  const Bytes list = Raw("LIST\x64\0\0\0ab");
  cutList.insert(cutList.end(), list.begin(), list.end());
  const auto withField = [&](size_t offset, uint16_t value) {
    Bytes wave = BuildWaveFile(1, 8, 11025, samples);
    wave[offset] = static_cast<uint8_t>(value);
    wave[offset + 1] = static_cast<uint8_t>(value >> 8);
    return wave;
  };
  struct Case {
    const char* what;
    Bytes image;
    int result;
    uint32_t frames;
  };
  const Case cases[] = {
      {"8-bit mono", BuildWaveFile(1, 8, 11025, samples), 0, 4},
      {"16-bit stereo after an odd-length chunk", BuildWaveFile(2, 16, 44100, Bytes(8, 1), {{"LIST", oddChunk}}), 0, 2},
      {"the header alone is an empty sample", Raw("RIFF\x04\0\0\0WAVE"), 0, 0},
      {"a filler byte after odd-length data", filler, 0, 3},
      {"a chunk after the data cut off", cutList, 0, 4},
      {"a header cut before WAVE", Raw("RIFF\x04\0\0\0WA"), -1, kUqNoTick},
      {"no RIFF", zv_fixtures::AsBytes("RIFX"), -1, kUqNoTick},
      {"a data chunk past the end of the file", truncated, -1, kUqNoTick},
      {"data before its format", dataFirst, -1, kUqNoTick},
      {"three channels", withField(22, 3), -1, kUqNoTick},
      {"format tag 3", withField(20, 3), -1, kUqNoTick},
      {"48,000 Hz", withField(24, 48000), -1, kUqNoTick},
      {"24 bits", withField(34, 24), -1, kUqNoTick},
  };
  for (const Case& c : cases) {
    UqSample* sample = uq_system_new_sample();
    EXPECT_EQ(uq_sample_load_wav(sample, c.image.data(), c.image.size()), c.result) << c.what;
    EXPECT_EQ((sample->dwFlags & kUqSampleReady) != 0, c.result == 0) << c.what;
    EXPECT_EQ(sample->dwFlags & kUqSampleLoading, 0u) << c.what;
    EXPECT_EQ(sample->dwFrames, c.frames) << c.what;
  }
  // The first case's unsigned bytes are signed now; a ready sample does not load again.
  UqSample* sample = uq_system_new_sample();
  ASSERT_EQ(uq_sample_load_wav(sample, cases[0].image.data(), cases[0].image.size()), 0);
  EXPECT_EQ(Bytes(sample->pData, sample->pData + 4), (Bytes{0x00, 0x7F, 0x80, 0x81}));
  EXPECT_EQ(sample->dwRate, 11025u);
  EXPECT_EQ(sample->dwLoopEnd, 4u);
  EXPECT_EQ(uq_sample_load_wav(sample, cases[0].image.data(), cases[0].image.size()), -1);
  uq_system_delete_all_samples();
}

// Volume 32,768 gives priority 128 + 32768 x 256 / 65535 = 256; full volume 384.
TEST_F(SoundSystem, SeventeenSoundsShareSixteenVoicesByPriority) {
  UqSample* sample = Sample(22050, 22050);
  std::vector<UqSound*> sounds;
  for (int i = 0; i < 16; ++i) sounds.push_back(Started(sample, 32768));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(sounds[i]->nVoice, i);
  EXPECT_EQ(sounds[0]->dwPriority, 256u);

  UqSound* equal = Started(sample, 32768);
  EXPECT_EQ(equal->nVoice, -1) << "an equal priority waits";
  EXPECT_EQ(uq_sound_is_playing(equal), 1);
  UqSound* louder = Started(sample, 0xFFFF);
  EXPECT_EQ(louder->dwPriority, 384u);
  EXPECT_EQ(louder->nVoice, 0) << "the first of the weakest gives its voice";
  EXPECT_EQ(sounds[0]->nVoice, -1);
  EXPECT_EQ(nUqVoicesInUse, 16);

  // Stopping hands the voice to the strongest waiting sound, the first of equals.
  uq_sound_stop(louder);
  EXPECT_EQ(equal->nVoice, 0);
  EXPECT_EQ(uq_sound_is_playing(louder), 0);
  // A playing sound turned down gives its voice to a waiting sound above it.
  uq_system_sound_set_volume(sounds[5], 0);
  EXPECT_EQ(sounds[5]->dwPriority, 128u);
  EXPECT_EQ(sounds[0]->nVoice, 5);
  EXPECT_EQ(sounds[5]->nVoice, -1);
  // And turned up again it takes one back.
  uq_system_sound_set_volume(sounds[5], 0xFFFF);
  EXPECT_GE(sounds[5]->nVoice, 0);
}

TEST_F(SoundSystem, AWaitingSoundPastItsEndIsStoppedUnheard) {
  UqSample* busy = Sample(22050 * 4, 22050);
  for (int i = 0; i < 16; ++i) Started(busy, 0xFFFF);
  // 1,470 frames at 22,050 Hz last one tick.
  UqSound* brief = Started(Sample(1470, 22050), 0xFFFF);
  uq_sound_set_delete_on_stop(brief, 1);
  EXPECT_EQ(brief->dwEndTick, 101u);
  // Mended: frames x 15 in 32 bits overflowed: 400,000,000 frames last 272,108 ticks, not 77,323.
  UqSample* huge = Sample(16, 22050);
  huge->dwFrames = 400000000;
  UqSound* endless = Started(huge, 0xFFFF);
  EXPECT_EQ(endless->dwEndTick, 100u + 272108u);

  g_dwUqDspTick = 101;
  uq_system_service_sounds();
  EXPECT_EQ(pQueuedSounds, brief) << "its end tick is not yet below the tick";
  g_dwUqDspTick = 102;
  uq_system_service_sounds();
  EXPECT_EQ(pQueuedSounds, endless) << "the brief sound was stopped and deleted";
  EXPECT_EQ(endless->pNext, nullptr);
  uq_system_delete_sound(endless);
}

TEST_F(SoundSystem, ASoundRegainingAVoiceResumesWhereItWouldBe) {
  std::vector<UqSound*> busy;
  UqSample* long_ = Sample(22050 * 4, 22050);
  for (int i = 0; i < 16; ++i) busy.push_back(Started(long_, 0xFFFF));
  // 11,025 Hz: thirty ticks are 22,050 frames (two seconds) of its own.
  UqSound* waiting = Started(Sample(11025 * 3, 11025), 32768);
  UqSound* looping = Started(Sample(1000, 22050, true), 32768);
  EXPECT_EQ(looping->dwEndTick, kUqNoTick);
  g_dwUqDspTick = 130;
  uq_sound_stop(busy[7]);
  ASSERT_EQ(waiting->nVoice, 7);
  EXPECT_EQ(Offset(waiting), 22050u);
  EXPECT_EQ(g_aUqDspVoices[7].wStep, 128);
  // 44,100 frames into a 1,000-frame loop: frame 100 of it, and the voice loops.
  uq_sound_stop(busy[3]);
  ASSERT_EQ(looping->nVoice, 3);
  EXPECT_EQ(Offset(looping), 100u);
  EXPECT_NE(uq_dspv_get_flags(3) & kUqVoiceLoop, 0u);

  // A sound whose sample ran out in the mixer is stopped by the service, freeing its voice.
  g_aUqDspVoices[7].dwFlags &= ~kUqVoiceActive;
  uq_system_service_sounds();
  EXPECT_EQ(uq_sound_is_playing(waiting), 0);
  EXPECT_EQ(nUqVoicesInUse, 15);
}

// Mended: the header alone is a ready sample without a format, and starting a sound on it gave
// its voice 0 channels, which ended the program.
TEST_F(SoundSystem, AnEmptySampleIsPlayedAsNothing) {
  UqSample* empty = uq_system_new_sample();
  const Bytes header = Raw("RIFF\x04\0\0\0WAVE");
  ASSERT_EQ(uq_sample_load_wav(empty, header.data(), header.size()), 0);
  UqSound* sound = Started(empty, 0xFFFF);
  ASSERT_EQ(sound->nVoice, 0);
  std::vector<int16_t> out(2 * 1470);
  uq_dspv_mix(reinterpret_cast<uint8_t*>(out.data()), static_cast<int>(out.size() * 2));
  EXPECT_EQ(out, std::vector<int16_t>(2 * 1470, 0));
  uq_system_service_sounds();
  EXPECT_EQ(uq_sound_is_playing(sound), 0);
}

TEST_F(SoundSystem, ChangesReachTheVoiceAtTheService) {
  UqSound* sound = Started(Sample(22050, 22050), 0xFFFF);
  uq_system_sound_set_pan(sound, 0x4000);
  EXPECT_EQ(g_aUqDspVoices[sound->nVoice].sPanIndex, 0);
  uq_system_service_sounds();
  EXPECT_EQ(g_aUqDspVoices[sound->nVoice].sPanIndex, 32) << "hard left";
  EXPECT_EQ(sound->dwFlags & (kUqSoundVolumeChanged | kUqSoundPanChanged), 0u);
  uq_sound_start(sound);  // already started: a warning, nothing else
  EXPECT_EQ(nUqVoicesInUse, 1);
  uq_system_delete_sound(sound);
  EXPECT_EQ(nUqVoicesInUse, 0);
  EXPECT_EQ(pPlayingSounds, nullptr);
}

}  // namespace
