// The remake's mixer on the synthetic installation's "CMFs/Sounds.CMF": its four channels, the
// afterburner's loop and ending, holds, the foreground PCM stream, the game's effect call by
// distance, and the set-ups it refuses. The device runs under SDL's dummy driver, paused, and
// the tests take its buffers themselves; every sound's samples tell which sample of which sound
// a frame holds (fixtures/nrv_installation.h).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/nrv_chunk_data.h"
#include "fixtures/nrv_installation.h"
#include "fixtures/nrv_mac_data.h"
#include "fixtures/temp_dir.h"
#include "game/flight/object_world.h"
#include "remake/flight/nrv_flight.h"
#include "remake/output/nrv_options.h"
#include "remake/output/nrv_sound.h"

namespace {

using zv_fixtures::AsString;
using zv_fixtures::Bytes;
using zv_fixtures::CmfChunk;
using zv_fixtures::RemakeSoundSample;
using zv_fixtures::TempDir;

// A bare file name works because SetUp makes the installation's folder the current directory.
constexpr const char* kFork = "NyrovaneDemo.rsrc";

// What a frame of one sound at volume v sounds as, at gain 1.
float Heard(int number, uint64_t index, int volume) {
  // Samples are unsigned bytes with silence at 128. The product is a small whole number and the
  // divisor a power of two, so the float is exact and the tests can compare with equality. Sample
  // 228 at volume 255 gives 25,500 / 32,768.
  return static_cast<float>((RemakeSoundSample(number, index) - 128) * volume) / 32768.0f;
}

class RemakeMixer : public testing::Test {
 protected:
  void SetUp() override {
    root_ = zv_fixtures::WriteRemakeInstallation(dir_, "Nyrovane");
    // The sound code is handed relative names, so this has to come after the installation is
    // written and before any set-up of the sound.
    cwd_ = std::make_unique<zv_fixtures::ScopedCurrentDir>(root_);
    nrvOptions = {1, 1, 1, 100, 100};
    SdlApplyNrvSoundOptions();
  }
  void TearDown() override {
    // Runs after each test, also one that never opened a device or failed halfway. The options are
    // global, so they are put back and applied again for whatever runs next.
    SdlFreeNrvSound();
    nrvOptions = {1, 1, 1, 100, 100};
    SdlApplyNrvSoundOptions();
  }

  void Start(const char* fork = kFork) {
    ASSERT_EQ(SdlInitNrvSound(fork), 0) << SDL_GetError();
    ASSERT_NE(g_nSdlNrvSoundDevice, 0u);
    // While the device is paused, SDL does not call the mixer from its own thread, so Mix alone
    // moves the sounds on and frame numbers can be predicted exactly.
    SDL_PauseAudioDevice(g_nSdlNrvSoundDevice, 1);
  }

  // The left side of the next frames, taken in device buffers of at most 512 frames; the right
  // side must be the same (the effects and speech are mono).
  std::vector<float> Mix(int frames) {
    std::vector<float> left;
    std::vector<float> buffer(2 * kNrvBufferFrames);
    while (frames > 0) {
      const int n = std::min(frames, kNrvBufferFrames);
      SDL_LockAudioDevice(g_nSdlNrvSoundDevice);
      // A frame is two 4-byte floats, hence 8 bytes each. The device lock is held as SDL holds it
      // around an audio callback, so the mixer runs under the conditions it has in play.
      SdlMixNrvSound(nullptr, reinterpret_cast<uint8_t*>(buffer.data()), n * 8);
      SDL_UnlockAudioDevice(g_nSdlNrvSoundDevice);
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(buffer[2 * i], buffer[2 * i + 1]) << "frame " << left.size();
        left.push_back(buffer[2 * i]);
      }
      frames -= n;
    }
    return left;
  }

  // Replaces the installation's sound file. The file is read during set-up, so this must be called
  // before SdlInitNrvSound to have an effect.
  void WriteSounds(const std::vector<CmfChunk>& chunks) {
    dir_.WriteFile("Nyrovane/CMFs/Sounds.CMF", AsString(zv_fixtures::BuildCmf(chunks)));
  }

  TempDir dir_;
  std::string root_;
  // Declared after dir_ and therefore destroyed before it, so the current-directory guard is gone
  // by the time the folder is.
  std::unique_ptr<zv_fixtures::ScopedCurrentDir> cwd_;
};

CmfChunk SoundChunk(uint32_t id, const Bytes& content) {
  CmfChunk chunk;
  // Chunk types are four characters, so the trailing space is part of the name.
  chunk.type = "snd ";
  chunk.id = id;
  chunk.content = content;
  return chunk;
}

// Sound 12 and sound 5 of the fixtures, and more chunks after them.
std::vector<CmfChunk> SoundsWith(const std::vector<CmfChunk>& more) {
  // Sound 12 is needed for any set-up to succeed, as its loop is checked. Sound 5 is there for a
  // further chunk to collide with.
  std::vector<CmfChunk> chunks = {SoundChunk(12, zv_fixtures::RemakeSound(12)), SoundChunk(5, zv_fixtures::RemakeSound(5))};
  chunks.insert(chunks.end(), more.begin(), more.end());
  return chunks;
}

TEST_F(RemakeMixer, FourChannelsPlayAndAFifthSoundIsRefused) {
  Start();
  // 0, 501 and -1 lie outside the numbers 1 to 500, while 37 and 499 are in range but not in the
  // installation. Both kinds give -1, which differs from the 0 for a lack of channels.
  for (int32_t number : {0, 501, -1, 37, 499}) {
    EXPECT_EQ(SdlPlayNrvSound(number, 255), -1) << "no sound " << number;
  }
  ASSERT_EQ(SdlPlayNrvSound(1, 255), 1);
  Mix(100);
  EXPECT_EQ(SdlPlayNrvSound(1, 40), 1) << "already playing";
  // After 100 mixed frames the next one holds sample 100 at volume 255. A restart would give
  // sample 0, and an accepted second volume would scale it by 40.
  EXPECT_EQ(Mix(1)[0], Heard(1, 100, 255)) << "not restarted, nor its volume changed";

  for (int32_t number : {2, 3, 4}) EXPECT_EQ(SdlPlayNrvSound(number, 255), 1) << number;
  EXPECT_EQ(SdlPlayNrvSound(5, 255), 0) << "all four channels busy";
  // A refused sound is not queued for later. It has to be asked for again once a channel is free,
  // as happens after sound 2 is stopped.
  EXPECT_EQ(SdlNrvSoundPlaying(5), 0);
  SdlStopNrvSound(2);
  EXPECT_EQ(SdlNrvSoundPlaying(2), 0);
  EXPECT_EQ(SdlPlayNrvSound(5, 255), 1) << "on the channel sound 2 left";
  for (int32_t number : {1, 3, 4, 5}) EXPECT_EQ(SdlNrvSoundPlaying(number), 1) << number;
  SdlStopNrvSounds();
  for (int32_t number : {1, 3, 4, 5}) EXPECT_EQ(SdlNrvSoundPlaying(number), 0) << number;
  EXPECT_EQ(Mix(1)[0], 0.0f);
}

// Sample i at 48 kHz is heard on frame i; sound 3, at 22,050 Hz, steps 22,050 x 65,536 / 48,000
// = 30,105 / 65,536 of a sample a frame (integer division, no interpolation).
TEST_F(RemakeMixer, ASoundIsHeardSampleBySampleAtItsRateAndFreesItsChannelAtItsEnd) {
  Start();
  const struct {
    int32_t number;
    int32_t volume;   // asked for
    int32_t heardAt;  // after the clamp
    uint64_t step;    // 16.16
    int frames;       // to its end
  } kCases[] = {{7, 200, 200, 65536, 2000}, {9, 300, 255, 65536, 2000}, {3, 255, 255, 30105, 4354}};
  for (const auto& c : kCases) {
    ASSERT_EQ(SdlPlayNrvSound(c.number, c.volume), 1);
    // Five frames more than the sound lasts, to show silence after the end. For sound 3, frame
    // 4,353 is still sample 1,999, and frame 4,354 would reach sample 2,000, which is past its
    // last.
    const std::vector<float> out = Mix(c.frames + 5);
    for (int f = 0; f < c.frames + 5; ++f) {
      // The position is 16.16 fixed point and its fraction is dropped. At step 30,105, frame 2 is
      // at 60,210 and still sample 0, while frame 3 is at 90,315 and sample 1.
      const uint64_t index = uint64_t{static_cast<uint32_t>(f)} * c.step >> 16;
      const float expected = f < c.frames ? Heard(c.number, index, c.heardAt) : 0.0f;
      ASSERT_EQ(out[f], expected) << "sound " << c.number << ", frame " << f;
    }
    EXPECT_EQ(SdlNrvSoundPlaying(c.number), 0) << "freed at its end: " << c.number;
  }
  // A volume clamped to 0 is still a started sound: the call returns 1 even though nothing is
  // heard.
  ASSERT_EQ(SdlPlayNrvSound(7, -5), 1);
  EXPECT_EQ(Mix(1)[0], 0.0f) << "a volume below 0 is 0";
}

TEST_F(RemakeMixer, TheAfterburnerLoopsUntilItsEndingSoundTakesOver) {
  Start();
  ASSERT_EQ(SdlPlayNrvSound(12, 255), 1);
  // The whole sample of 13,045, two laps of 3,837 and three frames of a third lap.
  const std::vector<float> out = Mix(13045 + 2 * 3837 + 3);
  EXPECT_EQ(out[13044], Heard(12, 13044, 255));
  for (int lap = 0; lap < 2; ++lap) {
    for (int k = 0; k < 3; ++k) {
      // The loop covers samples 9,208 to 13,044, which is 3,837 of them. Frame 13,045 therefore
      // goes back to sample 9,208, and so does frame 16,882 one lap later.
      EXPECT_EQ(out[13045 + lap * 3837 + k], Heard(12, 9208 + k, 255)) << "lap " << lap << ", sample " << k;
    }
  }
  // One call both ends the loop and starts the ending sound, which is why sound 12 stops counting
  // as playing before any further frame is mixed.
  SdlStopNrvAfterburnerSound();
  EXPECT_EQ(SdlNrvSoundPlaying(12), 0);
  EXPECT_EQ(SdlNrvSoundPlaying(kNrvAfterburnerEndSound), 1);
  const std::vector<float> ending = Mix(601);
  EXPECT_EQ(ending[0], Heard(500, 0, 255)) << "from its start, at the loop's volume";
  EXPECT_EQ(ending[599], Heard(500, 599, 255));
  EXPECT_EQ(ending[600], 0.0f);
  EXPECT_EQ(SdlNrvSoundPlaying(kNrvAfterburnerEndSound), 0);
}

TEST_F(RemakeMixer, WithoutTheEndingSoundTheAfterburnerStopsAtOnce) {
  // An application fork lacking the ending sound. That resource is optional, so the set-up in
  // Start must still succeed.
  dir_.WriteFile("Nyrovane/NoEnding.rsrc", zv_fixtures::RemakeApplicationFork(true));
  Start("NoEnding.rsrc");
  EXPECT_STREQ(SDL_GetError(), "") << "the missing 'snd ' 500 leaves no error behind";
  ASSERT_EQ(SdlPlayNrvSound(12, 255), 1);
  ASSERT_EQ(SdlPlayNrvSound(7, 255), 1);
  Mix(20);
  SdlStopNrvAfterburnerSound();
  EXPECT_EQ(SdlNrvSoundPlaying(12), 0);
  // The ending's number is within the valid range, but with no sample loaded for it the answer is
  // -1, as for any other missing sound.
  EXPECT_EQ(SdlPlayNrvSound(kNrvAfterburnerEndSound, 255), -1);
  // Both sounds have been mixed for 20 frames, so sound 7 alone at sample 20 shows that the
  // afterburner added nothing after the stop.
  EXPECT_EQ(Mix(1)[0], Heard(7, 20, 255)) << "only the other sound";
}

TEST_F(RemakeMixer, AHoldStopsTheChannelsAndTheSpeechWhereTheyAre) {
  Start();
  const Bytes speech = {0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97};
  ASSERT_EQ(SdlQueueNrvPcm(speech.data(), speech.size(), 48000, AUDIO_U8, 1.0f), 0);
  ASSERT_EQ(SdlPlayNrvSound(7, 80), 1);
  // Moves sound 7 and the speech to sample 2, so that a restart after the hold could be told from
  // a continuation.
  Mix(2);
  SdlHoldNrvSound(1);
  // The held frames are silent and do not move any position: 50 of them pass, yet sound 7 and the
  // speech go on at sample 2.
  for (float s : Mix(50)) ASSERT_EQ(s, 0.0f);
  EXPECT_EQ(SdlNrvSoundPlaying(7), 1) << "a held sound still counts as playing";
  ASSERT_EQ(SdlPlayNrvSound(31, 80), 1) << "the volume dialog's sample";
  EXPECT_EQ(Mix(1)[0], Heard(31, 0, 80)) << "a sound started during the hold is not held";
  SdlHoldNrvSound(0);
  // Three sources add up in one frame: sound 7 at its third sample, sound 31 at its second because
  // it played one frame during the hold, and the speech's third byte, 0x92, which is 18 / 128.
  EXPECT_EQ(Mix(1)[0], Heard(7, 2, 80) + Heard(31, 1, 80) + (0x92 - 128) / 128.0f) << "on from where they stood";
}

// 24,000 Hz: step 2^31 (half a sample a frame), so each sample is heard on two frames; the
// stream's ticks take off the device buffer's 512 frames: 0 up to 512 frames heard, then
// 60 ticks for each further 48,000.
TEST_F(RemakeMixer, ASpeechStreamAt24kHzIsHeardAtHalfStepAndCountsItsTicks) {
  Start();
  Bytes speech(1000);
  // Neighbouring bytes differ, so a stream read one sample too early or too late would not match.
  for (size_t i = 0; i < speech.size(); ++i) speech[i] = static_cast<uint8_t>(i * 7 % 256);
  ASSERT_EQ(SdlQueueNrvPcm(speech.data(), speech.size(), 24000, AUDIO_U8, 0.5f), 0);
  EXPECT_EQ(SdlNrvPcmPlaying(), 1);
  EXPECT_EQ(SdlNrvPcmTicks(), 0);
  const std::vector<float> first = Mix(512);
  for (int f = 0; f < 512; ++f) {
    // Two frames share a sample, hence f / 2, and the stream's gain of 0.5 halves the result.
    ASSERT_EQ(first[f], (speech[f / 2] - 128) / 128.0f * 0.5f) << "frame " << f;
  }
  EXPECT_EQ(SdlNrvPcmTicks(), 0) << "512 frames";
  Mix(799);
  EXPECT_EQ(SdlNrvPcmTicks(), 0) << "1,311 frames";
  Mix(1);
  // 60 ticks for 48,000 frames is one for each 800, counted after the first 512, so the first tick
  // comes at exactly 512 + 800 = 1,312 frames.
  EXPECT_EQ(SdlNrvPcmTicks(), 1) << "1,312 frames";
  Mix(700);
  EXPECT_EQ(SdlNrvPcmPlaying(), 0) << "2,000 frames: the stream's end";
  EXPECT_EQ(SdlNrvPcmTicks(), 1) << "(2,000 - 512) x 60 / 48,000";
  Mix(10000);
  // The count stops with the stream: 1,488 x 60 / 48,000 is 1.86, rounded down to 1, however many
  // silent frames follow.
  EXPECT_EQ(SdlNrvPcmTicks(), 1) << "held at the stream's length";

  const Bytes words = {0x80, 0x00, 0x7F, 0xFF, 0x00, 0x01};
  ASSERT_EQ(SdlQueueNrvPcm(words.data(), words.size(), 48000, AUDIO_S16MSB, 1.0f), 0);
  // The byte pairs are -32,768, 32,767 and 1, divided by 32,768. The fourth frame is past the end
  // and silent.
  EXPECT_EQ(Mix(4), (std::vector<float>{-1.0f, 32767 / 32768.0f, 1 / 32768.0f, 0.0f})) << "signed big-endian";
  // An empty stream is accepted, not refused, and takes the place of whatever was queued before.
  ASSERT_EQ(SdlQueueNrvPcm(words.data(), 0, 48000, AUDIO_S16MSB, 1.0f), 0);
  EXPECT_EQ(SdlNrvPcmPlaying(), 0) << "length 0 clears";
}

TEST_F(RemakeMixer, UnsupportedSpeechIsRefusedAndTheStreamPlayingStays) {
  Start();
  // Long enough for the largest length asked for below, so each length passed describes bytes that
  // really exist.
  std::vector<uint8_t> big(kNrvLargestPcm + 2, 0x80);
  const Bytes speech = {0x90, 0x91, 0x92, 0x93};
  ASSERT_EQ(SdlQueueNrvPcm(speech.data(), speech.size(), 48000, AUDIO_U8, 1.0f), 0);
  Mix(1);
  const struct {
    const char* name;
    size_t length;
    int32_t rate;
    uint16_t format;
  } kRefused[] = {{"odd 16-bit length", 3, 48000, AUDIO_S16MSB},    {"rate 0", 2, 0, AUDIO_U8},
                  {"rate 192,001", 2, 192001, AUDIO_U8},             {"little-endian", 2, 48000, AUDIO_S16LSB},
                  {"signed 8-bit", 2, 48000, AUDIO_S8},              {"64 MiB + 1", kNrvLargestPcm + 1, 48000, AUDIO_U8},
                  {"64 MiB + 2 of 16-bit", kNrvLargestPcm + 2, 48000, AUDIO_S16MSB}};
  for (const auto& c : kRefused) {
    // Cleared for each case, so the message checked below must come from this call and not from
    // the one before.
    SDL_ClearError();
    EXPECT_EQ(SdlQueueNrvPcm(big.data(), c.length, c.rate, c.format, 1.0f), -1) << c.name;
    EXPECT_STREQ(SDL_GetError(), "Unsupported NRV foreground PCM") << c.name;
  }
  // One frame was heard before the refusals, so 0x91 is next: a refused call neither replaces the
  // stream nor moves its position.
  EXPECT_EQ(Mix(1)[0], (0x91 - 128) / 128.0f) << "the stream before them plays on";
  // The highest rate accepted, one below the refused 192,001. Two bytes are a single 16-bit
  // sample.
  EXPECT_EQ(SdlQueueNrvPcm(speech.data(), 2, 192000, AUDIO_S16MSB, 1.0f), 0) << "192,000 Hz";
}

// The camera is slot 61; the volume is 127 less the distance in hundreds of world units.
TEST_F(RemakeMixer, TheGameEffectCallPlaysByDistanceFromTheCamera) {
  Start();
  const struct {
    const char* name;
    int32_t effect;
    int32_t source;
    int32_t units;   // from the camera along x
    uint8_t owner;   // of the source
    int32_t side;    // of the owner's slot
    int expected;    // returned
    int32_t sound;   // started, 0 none
    int32_t volume;
  } kCases[] = {
      {"no source", 7, -1, 0, 255, 0, 1, 7, 127},
      {"beside the camera", 7, 20, 0, 255, 0, 1, 7, 127},
      {"11,700 units", 7, 20, 11700, 255, 0, 1, 7, 10},
      {"11,800 units: volume 9", 7, 20, 11800, 255, 0, 1, 0, 0},
      {"far beyond", 7, 20, 2000000, 255, 0, 1, 0, 0},
      {"an enemy's gun shot", 8, 20, 100, 3, 1, 1, 26, 126},
      {"a wingman's gun shot", 8, 20, 100, 3, 0, 1, 8, 126},
      {"a shot of nobody", 8, 20, 100, 255, 0, 1, 8, 126},
      {"another effect of an enemy", 9, 20, 100, 3, 1, 1, 9, 126},
      {"slot 64", 7, 64, 0, 255, 0, 0, 0, 0},
      {"slot -2", 7, -2, 0, 255, 0, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    // Owners and positions written for one case must not reach the next, so the world is reset
    // each time.
    zv_fixtures::ResetFlightKernel();
    // The camera is away from the origin, so a distance measured from the origin instead of the
    // camera would give other volumes.
    aShipPositionsArray[kEyeSlot] = zv_fixtures::Units(-500, 300, 40);
    // Sources such as -1, -2 and 64 are passed to the call but must not be used as indexes here.
    if (c.source >= 0 && c.source < kSpaceObjectSlotCount) {
      aShipPositionsArray[c.source] = zv_fixtures::Units(-500 + c.units, 300, 40);
      acObjOwnersTable[c.source] = c.owner;
    }
    aeShipSide[3] = c.side;
    // A sound still playing from the previous case would not be restarted, and the frame heard
    // would then not be its sample 0 at the new volume.
    SdlStopNrvSounds();
    EXPECT_EQ(SdlNrvSoundEffect(c.effect, c.source), c.expected) << c.name;
    const float heard = Mix(1)[0];
    // Too far away is not an error: at 11,800 units the volume would be 127 - 118 = 9, nothing is
    // started and the call still returns 1. At 11,700 units it is 10 and the sound is heard.
    if (c.sound == 0) {
      EXPECT_EQ(heard, 0.0f) << c.name;
      continue;
    }
    EXPECT_EQ(SdlNrvSoundPlaying(c.sound), 1) << c.name;
    EXPECT_EQ(heard, Heard(c.sound, 0, c.volume)) << c.name;
  }
  zv_fixtures::ResetFlightKernel();
}

TEST_F(RemakeMixer, WrongSoundDataFailsTheSetUpAndLeavesNothing) {
  Bytes cut = zv_fixtures::RemakeSound(6);
  cut.resize(30);
  // The loop's last sample is number 13,044, so 13,044 samples end one short of it and 13,045 are
  // just enough. The two arrays sit on either side of that limit.
  Bytes shortLoop(13044, 0x80);
  Bytes justLong(13045, 0x80);
  CmfChunk picture;
  picture.type = "PICT";
  picture.id = 9999;
  picture.content = {1, 2, 3};
  const struct {
    const char* name;
    std::vector<CmfChunk> chunks;  // empty: no Sounds.CMF
    const char* error;             // empty: the set-up succeeds
  } kCases[] = {
      {"a duplicate id", SoundsWith({SoundChunk(5, zv_fixtures::RemakeSound(6))}), "Invalid or duplicate NRV sound ID 5"},
      {"id 0", SoundsWith({SoundChunk(0, zv_fixtures::RemakeSound(6))}), "Invalid or duplicate NRV sound ID 0"},
      {"id 501", SoundsWith({SoundChunk(501, zv_fixtures::RemakeSound(6))}), "Invalid or duplicate NRV sound ID 501"},
      {"a cut sound", SoundsWith({SoundChunk(6, cut)}), "Truncated NRV sound resource"},
      {"no afterburner", {SoundChunk(5, zv_fixtures::RemakeSound(5))}, "NRV afterburner sample is shorter than its loop"},
      {"an afterburner of 13,044 samples",
       {SoundChunk(12, zv_fixtures::BuildSnd(shortLoop, 0xBB800000))},
       "NRV afterburner sample is shorter than its loop"},
      {"an afterburner of 13,045 samples and another chunk type",
       {SoundChunk(12, zv_fixtures::BuildSnd(justLong, 0xBB800000)), picture},
       ""},
  };
  for (const auto& c : kCases) {
    WriteSounds(c.chunks);
    SDL_ClearError();
    const int result = SdlInitNrvSound(kFork);
    if (c.error[0] == '\0') {
      EXPECT_EQ(result, 0) << c.name << ": " << SDL_GetError();
      EXPECT_NE(g_nSdlNrvSoundDevice, 0u) << c.name;
      // The one successful set-up is undone, so the next pass starts from nothing.
      SdlFreeNrvSound();
      continue;
    }
    EXPECT_EQ(result, -1) << c.name;
    EXPECT_STREQ(SDL_GetError(), c.error) << c.name;
    EXPECT_EQ(g_nSdlNrvSoundDevice, 0u) << c.name;
    // Sound 5 is valid in several of these files, yet it cannot be played: a set-up that fails
    // midway keeps none of the sounds it had already read.
    EXPECT_EQ(SdlPlayNrvSound(5, 255), -1) << c.name;
  }
  std::remove((root_ + "/CMFs/Sounds.CMF").c_str());
  EXPECT_EQ(SdlInitNrvSound(kFork), -1) << "no Sounds.CMF";
  EXPECT_NE(std::string(SDL_GetError()).find("Sounds.CMF"), std::string::npos) << SDL_GetError();

  // Puts a good Sounds.CMF back, so the application fork is the only thing wrong in the last
  // check.
  zv_fixtures::WriteRemakeInstallation(dir_, "Nyrovane");
  dir_.WriteFile("Nyrovane/BadEnding.rsrc", AsString(zv_fixtures::BuildResourceFork({{"snd ", 500, cut}})));
  // An ending sound that is absent is tolerated, but one that is present and cut short fails the
  // whole set-up.
  EXPECT_EQ(SdlInitNrvSound("BadEnding.rsrc"), -1) << "a 'snd ' 500 that cannot be read";
  EXPECT_STREQ(SDL_GetError(), "Truncated NRV sound resource");
}

TEST_F(RemakeMixer, WithoutADeviceTheRemakeRunsSilent) {
  // SDL picks its audio driver when the subsystem starts, so the driver name set below would have
  // no effect if audio were already up.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the test needs SDL's audio subsystem down";
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  // A copy is taken because the pointer from getenv may no longer hold the old value once setenv
  // has changed the variable.
  const std::string previous = driver != nullptr ? driver : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  const int result = SdlInitNrvSound(kFork);
  const std::string err = testing::internal::GetCapturedStderr();
  // The variable is restored before any check of the results, so a failing one cannot leave later
  // tests with a driver that does not exist.
  if (driver != nullptr) {
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  EXPECT_EQ(result, 0) << "the set-up still succeeds";
  EXPECT_EQ(err.rfind("NRV audio unavailable: ", 0), 0u) << err;
  EXPECT_EQ(g_nSdlNrvSoundDevice, 0u);
  EXPECT_EQ(SdlPlayNrvSound(7, 255), -1);
  EXPECT_EQ(SdlNrvSoundPlaying(7), 0);
  const Bytes speech = {0x90, 0x91};
  // Queuing speech reports success without a device, so a caller need not treat silence as an
  // error, but nothing is kept and no ticks pass. The effect calls answer -1 instead.
  EXPECT_EQ(SdlQueueNrvPcm(speech.data(), speech.size(), 48000, AUDIO_U8, 1.0f), 0);
  EXPECT_EQ(SdlNrvPcmPlaying(), 0) << "not stored";
  EXPECT_EQ(SdlNrvPcmTicks(), 0);
  EXPECT_EQ(SdlNrvSoundEffect(7, -1), -1);
  SdlFreeNrvSound();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing left started";
}

}  // namespace
