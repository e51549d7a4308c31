// The remake's SoundFont music inside its mixer: the SoundFont's discovery and bounds, the
// tracks' mapping to presets, requests and levels, each event on its own output frame, the
// loop, and the in-flight choice at each nav point, on a fake synthesiser that logs its calls at
// the frame they came at; then the system's synthesiser with Debian's General MIDI SoundFont,
// heard at the notes' pitches and stopping where the notes stop.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/audio_fakes.h"
#include "fixtures/flight_world.h"
#include "fixtures/nrv_chunk_data.h"
#include "fixtures/nrv_installation.h"
#include "fixtures/temp_dir.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/music/music_scripts.h"
#include "game/rooms/training_simulator.h"
#include "remake/flight/nrv_flight.h"
#include "remake/output/nrv_music.h"
#include "remake/output/nrv_options.h"
#include "remake/output/nrv_sound.h"

namespace {

using zv_fixtures::AsString;
using zv_fixtures::MusicController;
using zv_fixtures::MusicNote;
using zv_fixtures::MusicRest;
using zv_fixtures::MusicTrackSpec;
using zv_fixtures::SoundFontCalls;
using zv_fixtures::SoundFontLog;
using zv_fixtures::TempDir;
using Calls = std::vector<std::string>;

// The tests on the real synthesiser skip themselves where this file is absent; the fake's tests
// get by with dummy files.
constexpr const char* kGeneralMidiSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Sets an environment variable for a scope and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied before setenv, because the pointer from getenv may not outlive a
  // change to the variable. had_ keeps "not set" apart from "set to an empty string".
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  // A variable that was unset before is removed again rather than left empty.
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, at the end of its own scope.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // The name is held by pointer, not copied, so it must outlive the object; the callers pass
  // string literals.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// Part 0 a piano (the fake's preset 0), part 9 a drum kit (preset 1); 600 units a second, 2 s
// long (96,000 frames). Frames are time x 48,000 / 600 = time x 80: the drum at 0 to 400, the
// piano from 560 (inside the second device buffer) to 24,560, its controllers at 560; nothing
// after 700 (56,000), so the track renders its tail to its end.
MusicTrackSpec TwoPartTrack() {
  MusicTrackSpec spec;
  spec.timeScale = 600;
  spec.duration = 1200;
  // Each request is a part and an instrument number. Instruments count from 1, so 1 asks for
  // program 0; the 0x4000 bit asks for a drum kit instead of a melodic instrument.
  spec.requests = {{0, 1}, {9, 0x4000 | 1}};
  // Only rests move the time on: the 5-unit drum note ends at frame 400, while the rest of 7 units
  // puts the next events at 7 x 80 = 560.
  spec.samples = {{MusicNote(9, 36, 90, 5), MusicRest(7)},
                  {MusicNote(0, 64, 100, 300), MusicController(0, 7, 0x6400), MusicController(0, 0, 0x1200),
                   MusicController(0, 10, 0xFFFF), MusicController(0, 11, 32511), MusicController(0, 32, 0xFF00),
                   MusicRest(693)},
                  {MusicRest(500)}};
  return spec;
}

// One note of pitch at the start of a one-second track.
MusicTrackSpec OneNoteTrack(uint32_t pitch) {
  MusicTrackSpec spec;
  spec.timeScale = 600;
  spec.duration = 600;
  // The note sounds for 60 units, 4,800 frames, and starts on the track's frame 0, so mixing a
  // single frame after a request is enough to see it. Tests that care about the instrument set the
  // requests themselves.
  spec.samples = {{MusicNote(0, pitch, 100, 60), MusicRest(600)}};
  return spec;
}

// Start pauses the device, so from then on the mixer runs when a test calls Mix, on the test's own
// thread. That makes the frame of each logged call repeatable.
class RemakeMusic : public testing::Test {
 protected:
  void SetUp() override {
    root_ = zv_fixtures::WriteRemakeInstallation(dir_, "Nyrovane");
    // The tests open the installation's resource file by a relative name, so the current directory
    // must be its root.
    cwd_ = std::make_unique<zv_fixtures::ScopedCurrentDir>(root_);
    // The content is not a real SoundFont: the fake loader takes any bytes, and a test checks that
    // all 64 arrived.
    soundFont_ = dir_.WriteFile("fonts/fake.sf2", std::string(64, 'x'));
    // The options and the volume setting are globals shared by all tests, so they are set here and
    // put back in TearDown. Options reach the mixer through SdlApplyNrvSoundOptions, hence the
    // call after each change.
    nrvOptions = {1, 1, 1, 100, 100};
    SdlApplyNrvSoundOptions();
    nMusicVolumeSetting = 20;
    WriteTrack("INTRO.MooV", TwoPartTrack());
  }
  void TearDown() override {
    // This also runs when a derived SetUp skipped the test, with no device opened.
    SdlFreeNrvSound();
    nrvOptions = {1, 1, 1, 100, 100};
    SdlApplyNrvSoundOptions();
    nMusicVolumeSetting = 20;
  }

  void WriteTrack(const std::string& name, const MusicTrackSpec& spec) {
    dir_.WriteFile("Nyrovane/MIDI/" + name, AsString(zv_fixtures::BuildMusicMovie(spec)));
  }

  // The sound set-up with the device paused, then the music's: its standard error.
  std::string Start(const std::string& soundFont) {
    // The variable is set just for this call, so a test that sets the music up again must set it
    // again.
    ScopedEnv font("ZV1_NRV_SOUNDFONT", soundFont);
    EXPECT_EQ(SdlInitNrvSound("NyrovaneDemo.rsrc"), 0) << SDL_GetError();
    EXPECT_NE(g_nSdlNrvSoundDevice, 0u);
    // With the device running, its own thread would consume frames between the test's calls and
    // shift every logged frame.
    if (g_nSdlNrvSoundDevice != 0) SDL_PauseAudioDevice(g_nSdlNrvSoundDevice, 1);
    // The capture starts after the sound's set-up, so the returned text is the music's alone.
    testing::internal::CaptureStderr();
    // A missing or refused SoundFont still gives 0 here: it is told on standard error and the
    // remake goes on without music.
    EXPECT_EQ(SdlInitNrvMusic(), 0) << SDL_GetError();
    return testing::internal::GetCapturedStderr();
  }

  // The next frames of both sides, in device buffers of at most `buffer` frames.
  std::vector<float> Mix(int frames, int buffer = kNrvBufferFrames) {
    std::vector<float> out;
    std::vector<float> chunk(2 * static_cast<size_t>(buffer));
    while (frames > 0) {
      const int n = std::min(frames, buffer);
      // SDL holds this lock when it calls the callback itself, so a direct call takes it too.
      SDL_LockAudioDevice(g_nSdlNrvSoundDevice);
      // The callback's length is in bytes: a frame is two 4-byte floats, 8 bytes.
      SdlMixNrvSound(nullptr, reinterpret_cast<uint8_t*>(chunk.data()), n * 8);
      SDL_UnlockAudioDevice(g_nSdlNrvSoundDevice);
      // The last buffer may be short, so just its n frames are taken. 96,600 frames in buffers of
      // 4,096 are 23 full ones and one of 2,392.
      out.insert(out.end(), chunk.begin(), chunk.begin() + 2 * n);
      frames -= n;
    }
    return out;
  }

  // Members are destroyed in reverse order, so cwd_ goes before dir_, the directory it points
  // into.
  TempDir dir_;
  std::string root_;
  std::string soundFont_;
  std::unique_ptr<zv_fixtures::ScopedCurrentDir> cwd_;
};

// The loader is a member, so it is in place before SetUp runs and lasts until TearDown has freed
// the music.
class FakeMusic : public RemakeMusic {
 protected:
  zv_fixtures::FakeSoundFontLoader loader_;
};

TEST_F(FakeMusic, EventsLandOnTheirOwnFramesWhateverTheBuffersAndTheTrackLoops) {
  ASSERT_EQ(Start(soundFont_), "");
  ASSERT_EQ(SoundFontLog().loads, 1);
  EXPECT_EQ(SoundFontLog().loadedBytes, 64u) << "the whole file";
  // Each entry is the output frame, then the call. The track's 1,200 units end at frame 96,000,
  // where the bend is taken back before the presets and notes come again, each 96,000 frames after
  // its first time.
  const Calls expected = {
      "0 preset 0 0",      "0 preset 9 1",      "0 on 9 36 90",         "400 off 9 36",
      "560 on 0 64 100",   "560 cc 0 7 100",    "560 cc 0 10 127",      "560 cc 0 11 126",
      "560 tune 0 -1.0000", "24560 off 0 64",    "96000 tune 0 0.0000",  "96000 preset 0 0",
      "96000 preset 9 1",  "96000 on 9 36 90",  "96400 off 9 36",       "96560 on 0 64 100",
      "96560 cc 0 7 100",  "96560 cc 0 10 127", "96560 cc 0 11 126",    "96560 tune 0 -1.0000"};
  // A buffer of 37 frames puts events in the middle of buffers and 4,096 puts several in one;
  // neither may move them.
  for (int buffer : {kNrvBufferFrames, 37, 4096}) {
    // Without the stop, the request below would find the same track playing and just change its
    // gain. The log is cleared afterwards, so it holds this pass alone and its frames count from
    // 0.
    SdlStopNrvMusic();
    SoundFontLog().calls.clear();
    SoundFontLog().frames = 0;
    SdlPlayNrvMusic("INTRO.MooV", 50);
    Mix(96600, buffer);
    Calls calls = SoundFontCalls("preset on off cc tune");
    // Controller 121 is MIDI's reset of all controllers. Those calls are dropped here, so the
    // comparison covers the track's own events and the tuning.
    std::erase_if(calls, [](const std::string& call) { return call.find(" cc ") != std::string::npos && call.ends_with(" 121 0"); });
    Calls wanted = expected;
    // A start after the first takes back the bend the track left.
    if (buffer != kNrvBufferFrames) wanted.insert(wanted.begin(), "0 tune 0 0.0000");
    EXPECT_EQ(calls, wanted) << "buffers of " << buffer << " frames";
    EXPECT_EQ(SoundFontLog().frames, 96600u) << "rendered without a gap";
  }
  // The log was cleared for each buffer size, so this counts the last pass: 32 channels at its
  // start and 32 at its loop.
  EXPECT_EQ(SoundFontCalls("soundsoff").size(), 32u * 2) << "every channel at the start and at the loop";
}

TEST_F(FakeMusic, TheSameTrackAtANewLevelOnlyChangesItsGain) {
  ASSERT_EQ(Start(soundFont_), "");
  SdlPlayNrvMusic("INTRO.MooV", 50);
  // Volume 100, setting 20 and level 50 give 1 x 1 x 0.25, and 20 log10 0.25 is -12.04 dB.
  EXPECT_NEAR(SoundFontLog().gainDb, -12.0412, 1e-3) << "g = 0.25";
  Mix(1000);
  SdlPlayNrvMusic("INTRO.MooV", 25);
  EXPECT_NEAR(SoundFontLog().gainDb, -18.0618, 1e-3) << "g = 0.125";
  Mix(30000);
  // The track has two parts, so one start makes two preset calls; a restart would have made four.
  EXPECT_EQ(SoundFontCalls("preset").size(), 2u) << "not started again";
  EXPECT_EQ(SoundFontCalls("off"), (Calls{"400 off 9 36", "24560 off 0 64"})) << "in its place";

  // The setting is a plain global: the music takes up a change at the next refresh or request.
  nMusicVolumeSetting = 0;
  SdlRefreshNrvMusic();
  EXPECT_TRUE(std::isinf(SoundFontLog().gainDb) && SoundFontLog().gainDb < 0) << "minus infinity dB";
  // 31,000 frames have been mixed before this, so these 70,000 run past the loop at 96,000.
  const std::vector<float> silent = Mix(70000);
  EXPECT_EQ(*std::max_element(silent.begin(), silent.end()), 0.0f);
  // At a gain of zero the synthesiser still gets its events, so music turned up again is heard at
  // the place it has reached.
  const Calls on = SoundFontCalls("on");
  EXPECT_NE(std::find(on.begin(), on.end(), "96000 on 9 36 90"), on.end()) << "it kept its place and looped";
}

// g = music volume x (setting / 20) x (level x 0.25 / 50) / 100, setting limited to 0-20 and level
// to 0-50; the synthesiser takes 20 log10 g dB.
TEST(RemakeMusicGain, FollowsTheOptionsTheGamesSettingAndTheLevel) {
  // The cases cover each factor alone, the limits (30 counts as 20, 80 as 50, -5 as 0) and all
  // three together: 14, 5 and 10 give 0.14 x 0.25 x 0.05 = 0.00175.
  const struct {
    int32_t volume, setting, level;
    double gain;
  } kCases[] = {{100, 20, 50, 0.25}, {100, 20, 25, 0.125}, {84, 20, 50, 0.21},  {100, 10, 50, 0.125},
                {100, 30, 50, 0.25}, {100, 20, 80, 0.25},  {100, 20, -5, 0.0},  {100, 0, 50, 0.0},
                {0, 20, 50, 0.0},    {14, 5, 10, 0.00175}};
  for (const auto& c : kCases) {
    const double gain = NrvMusicGain(c.volume, c.setting, c.level);
    EXPECT_NEAR(gain, c.gain, 1e-12) << c.volume << " " << c.setting << " " << c.level;
    const float db = NrvMusicGainDb(gain);
    // Zero has no finite level in decibels, so it must come out as minus infinity rather than some
    // low floor.
    if (c.gain == 0) {
      EXPECT_TRUE(std::isinf(db) && db < 0);
    } else {
      EXPECT_NEAR(db, 20 * std::log10(c.gain), 1e-4);
    }
  }
  EXPECT_EQ(NrvMusicGainDb(1.0), 0.0f);
  // The conversion has no ceiling at 0 dB: 100,000 is 10 to the fifth, so 100 dB.
  EXPECT_EQ(NrvMusicGainDb(100000.0), 100.0f);
}

TEST_F(FakeMusic, MusicSwitchedOffKeepsTheRequestForWhenItIsOnAgain) {
  ASSERT_EQ(Start(soundFont_), "");
  nrvOptions.Music = 0;
  SdlPlayNrvMusic("INTRO.MooV", 50);
  Mix(2000);
  // With music off the synthesiser is not rendered at all, rather than rendered and muted, so the
  // track does not advance.
  EXPECT_EQ(SoundFontLog().frames, 0u) << "nothing plays";
  EXPECT_TRUE(SoundFontCalls("preset").empty());
  nrvOptions.Music = 1;
  // The refresh starts the remembered request, so the caller need not know which track was wanted.
  SdlRefreshNrvMusic();
  Mix(1000);
  EXPECT_EQ(SoundFontCalls("on"), (Calls{"0 on 9 36 90", "560 on 0 64 100"})) << "from its beginning";
  // A stop forgets the request as well, so the refresh after it has nothing to start.
  SdlStopNrvMusic();
  SdlRefreshNrvMusic();
  Mix(1000);
  EXPECT_EQ(SoundFontLog().frames, 1000u) << "stopped, and no request left to repeat";
}

TEST_F(FakeMusic, EffectsOffSilenceTheSoundsAndSpeechButNotTheMusic) {
  ASSERT_EQ(Start(soundFont_), "");
  SdlPlayNrvMusic("INTRO.MooV", 50);
  const std::vector<uint8_t> speech(100, 0xF0);
  ASSERT_EQ(SdlQueueNrvPcm(speech.data(), speech.size(), 48000, AUDIO_U8, 0.5f), 0);
  ASSERT_EQ(SdlPlayNrvSound(7, 255), 1);
  nrvOptions.Sound = 0;
  SdlApplyNrvSoundOptions();
  const std::vector<float> out = Mix(10);
  // The fake gives a constant 0.001 for a sounding note before gain. These ten frames come before
  // the piano's entry at 560, so one note sounds.
  const float music = 0.001f * std::pow(10.0f, SoundFontLog().gainDb / 20.0f);  // the drum alone
  for (float s : out) ASSERT_FLOAT_EQ(s, music);
  nrvOptions.Sound = 1;
  nrvOptions.SoundVolume = 56;
  SdlApplyNrvSoundOptions();
  // The sound is read at sample 10: it kept moving through the ten silent frames. Samples are
  // unsigned bytes centred on 128, so the speech adds (240 - 128) / 128 x 0.5 = 0.4375. Sound and
  // speech are both scaled by SoundVolume, the music is not.
  const float effects = (zv_fixtures::RemakeSoundSample(7, 10) - 128) * 255 / 32768.0f + (0xF0 - 128) / 128.0f * 0.5f;
  EXPECT_FLOAT_EQ(Mix(1)[0], music + effects * 0.56f);
}

TEST_F(FakeMusic, AnUnknownNameStopsAndATrackThatFailedIsToldOnce) {
  // Each preset is a bank and a program, and its place in this list is the number in the log.
  // Instrument 5 finds bank 0 program 4, number 1; drum kit 1 finds bank 128 program 0, number 2.
  SoundFontLog().presets = {{0, 0}, {0, 4}, {128, 0}};
  MusicTrackSpec harp = OneNoteTrack(60);
  harp.requests = {{0, 47}};  // program 46 of bank 0: not offered
  WriteTrack("ARMOR.MooV", harp);
  MusicTrackSpec kit = OneNoteTrack(60);
  // The message gives the instrument as requested, with the drum bit: 0x4000 + 26 is 16410.
  kit.requests = {{0, 0x4000 | 26}};  // drum kit 25 of bank 128: not offered
  WriteTrack("BARRACKS.MooV", kit);
  MusicTrackSpec fifth = OneNoteTrack(61);
  fifth.requests = {{0, 5}, {3, 0x4000 | 1}};
  WriteTrack("REVIEW.MooV", fifth);
  ASSERT_EQ(Start(soundFont_), "") << "tracks are reported when requested, not at start";

  SdlPlayNrvMusic("REVIEW.MooV", 50);
  Mix(10);
  EXPECT_EQ(SoundFontCalls("preset on"), (Calls{"0 preset 0 1", "0 preset 3 2", "0 on 0 61 100"}));
  SdlPlayNrvMusic("Title", 50);
  Mix(10);
  EXPECT_EQ(SoundFontLog().frames, 10u) << "not one of the 32: stopped";

  const struct {
    const char* name;
    std::string told;
  } kCases[] = {
      {"ARMOR.MooV", "NRV music ARMOR.MooV unavailable: SoundFont lacks GM instrument 47\n"},
      {"BARRACKS.MooV", "NRV music BARRACKS.MooV unavailable: SoundFont lacks GM instrument 16410\n"},
      {"VICTORY.MooV", "NRV music VICTORY.MooV unavailable: "},
  };
  // Another track is started first, so the failed request has something to silence.
  for (const auto& c : kCases) {
    SdlPlayNrvMusic("REVIEW.MooV", 50);
    // The second request for the same name must be as silent as the first but print nothing; the
    // game may ask for a track many times.
    for (int time = 0; time < 2; ++time) {
      testing::internal::CaptureStderr();
      SdlPlayNrvMusic(c.name, 50);
      const std::string err = testing::internal::GetCapturedStderr();
      if (time == 0) {
        EXPECT_EQ(err.substr(0, c.told.size()), c.told) << err;
      } else {
        EXPECT_EQ(err, "") << c.name << " is told once";
      }
    }
    const uint64_t before = SoundFontLog().frames;
    Mix(10);
    EXPECT_EQ(SoundFontLog().frames, before) << c.name << " plays as silence";
  }
}

TEST_F(FakeMusic, TheSoundFontIsFoundAndItsSizeBounded) {
  // These two sit on either side of the lower limit: 12 bytes is the smallest size passed on to
  // the loader.
  const std::string eleven = dir_.WriteFile("fonts/eleven.sf2", std::string(11, 'x'));
  const std::string twelve = dir_.WriteFile("fonts/twelve.sf2", std::string(12, 'x'));
  const std::string huge = dir_.Join("fonts/huge.sf2");
  {
    FILE* file = std::fopen(huge.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // truncate lengthens the file without writing its content, so a file one byte over the upper
    // limit costs almost no disk space.
    ASSERT_EQ(truncate(huge.c_str(), (128 << 20) + 1), 0) << "a sparse file of 128 MiB + 1";
  }
  char* base = SDL_GetBasePath();
  ASSERT_NE(base, nullptr);
  // With the variable empty, the SoundFont is looked for beside the program. SDL's base path
  // already ends in a separator.
  const std::string beside = std::string(base) + "nrv-music.sf2";
  SDL_free(base);
  struct stat status {};
  // A real SoundFont there would make the empty-path case load it instead of reporting it missing.
  ASSERT_NE(stat(beside.c_str(), &status), 0) << "no SoundFont beside the test program";
  // A removed SoundFont package leaves the build's link dangling.
  ASSERT_EQ(symlink(dir_.Join("fonts/removed.sf2").c_str(), dir_.Join("fonts/dangling.sf2").c_str()), 0);
  // A path that leads nowhere gets this advice, whether its last part is absent, a parent is a
  // plain file or a link dangles. A directory does exist, so it gets the size message instead.
  const auto Missing = [](const std::string& path) {
    return "NRV music unavailable: No NRV SoundFont at " + path +
           ": place a General MIDI SoundFont 2 file (or a link to one) there, or name one in ZV1_NRV_SOUNDFONT\n";
  };
  const struct {
    std::string path;  // ZV1_NRV_SOUNDFONT
    std::string told;
    int loads;
  } kCases[] = {
      {eleven, "NRV music unavailable: Unsupported NRV SoundFont size: " + eleven + "\n", 0},
      {twelve, "", 1},
      {huge, "NRV music unavailable: Unsupported NRV SoundFont size: " + huge + "\n", 0},
      {dir_.Join("fonts/none.sf2"), Missing(dir_.Join("fonts/none.sf2")), 0},
      {dir_.Join("fonts/twelve.sf2/none.sf2"), Missing(dir_.Join("fonts/twelve.sf2/none.sf2")), 0},
      {dir_.Join("fonts/dangling.sf2"), Missing(dir_.Join("fonts/dangling.sf2")), 0},
      {dir_.Join("fonts"), "NRV music unavailable: Unsupported NRV SoundFont size: " + dir_.Join("fonts") + "\n", 0},
      {"", Missing(beside), 0},
  };
  for (const auto& c : kCases) {
    // The count shows that a file outside the limits is turned down before the loader sees it.
    SoundFontLog().loads = 0;
    EXPECT_EQ(Start(c.path), c.told) << c.path;
    EXPECT_EQ(SoundFontLog().loads, c.loads) << c.path;
    SdlFreeNrvSound();
  }
  SoundFontLog().refuse = true;
  EXPECT_EQ(Start(twelve), "NRV music unavailable: Cannot load NRV SoundFont: " + twelve + "\n");
  SdlPlayNrvMusic("INTRO.MooV", 50);
  Mix(10);
  EXPECT_EQ(SoundFontLog().frames, 0u) << "the remake plays on without music";
  SdlFreeNrvSound();
  SoundFontLog().refuse = false;

  // 4,095 characters is the longest path accepted. A row of slashes names the root directory, so
  // it passes the length check and is then turned down as a directory.
  const std::string longest(4095, '/');
  const std::string tooLong(4096, '/');
  {
    ScopedEnv font("ZV1_NRV_SOUNDFONT", tooLong);
    ASSERT_EQ(SdlInitNrvSound("NyrovaneDemo.rsrc"), 0);
    // A path that is too long fails the set-up itself, unlike a missing SoundFont, which leaves
    // the game running without music.
    EXPECT_EQ(SdlInitNrvMusic(), -1);
    EXPECT_STREQ(SDL_GetError(), "NRV SoundFont path is too long");
  }
  EXPECT_EQ(Start(longest).rfind("NRV music unavailable: Unsupported NRV SoundFont size: ", 0), 0u);
  SdlFreeNrvSound();

  SoundFontLog().loads = 0;
  // The variable names a good file, so it is the absence of the device that keeps the loader from
  // being called.
  ScopedEnv font("ZV1_NRV_SOUNDFONT", twelve);
  EXPECT_EQ(SdlInitNrvMusic(), 0) << "without the remake's device";
  EXPECT_EQ(SoundFontLog().loads, 0) << "no SoundFont is looked for";
}

// The device's own thread mixes while the main thread starts, stops and holds sounds, changes
// the gain and requests music: what the callback reads changes only under the device lock
// (ThreadSanitizer runs this too). The heard speech is the clock the test waits on.
TEST_F(FakeMusic, TheAudioThreadMixesWhileTheGameChangesWhatItPlays) {
  WriteTrack("LANDING.MooV", OneNoteTrack(50));
  ASSERT_EQ(Start(soundFont_), "");
  // A minute of speech outlasts the half second waited for, so it is still playing at the final
  // check.
  const std::vector<uint8_t> speech(48000 * 60, 0x90);
  ASSERT_EQ(SdlQueueNrvPcm(speech.data(), speech.size(), 48000, AUDIO_U8, 0.5f), 0);
  SDL_PauseAudioDevice(g_nSdlNrvSoundDevice, 0);
  // The deadline ends the loop if the device never advances; the tick check after the loop then
  // fails instead of the test hanging.
  const uint32_t deadline = SDL_GetTicks() + 120000;
  int calls = 0;
  while (SdlNrvPcmTicks() < 30 && SDL_GetTicks() < deadline) {
    const int32_t number = 1 + calls % zv_fixtures::kRemakeSoundCount;
    SdlPlayNrvSound(number, 200);
    // The calls repeat at different periods (3, 5, 11, 13, 17), so the rounds keep meeting in new
    // combinations.
    if (calls % 3 == 0) SdlStopNrvSound(1 + (calls / 3) % zv_fixtures::kRemakeSoundCount);
    if (calls % 11 == 0) SdlStopNrvAfterburnerSound();
    SdlHoldNrvSound(calls % 5 == 0 ? 1 : 0);
    nrvOptions.SoundVolume = calls % 2 == 0 ? 100 : 42;
    SdlApplyNrvSoundOptions();
    // Each track is requested twice running, so the rounds cover both a change of track and a new
    // level for the one playing.
    SdlPlayNrvMusic(calls % 4 < 2 ? "INTRO.MooV" : "LANDING.MooV", 10 + calls % 40);
    if (calls % 13 == 0) SdlStopNrvMusic();
    if (calls % 17 == 0) SdlRefreshNrvMusic();
    EXPECT_GE(SdlNrvSoundPlaying(number), 0);
    ++calls;
    SDL_Delay(1);
  }
  SdlHoldNrvSound(0);
  // The device is paused again before the last checks, so the mixer no longer moves under them.
  SDL_PauseAudioDevice(g_nSdlNrvSoundDevice, 1);
  EXPECT_GE(SdlNrvPcmTicks(), 30) << "half a second of speech heard after " << calls << " rounds of calls";
  EXPECT_EQ(SdlNrvPcmPlaying(), 1);
}

// The ten in-flight tracks, each a note of its own pitch (40 + index), and the simulator's.
class FlightMusic : public FakeMusic {
 protected:
  void SetUp() override {
    FakeMusic::SetUp();
    // The pitch is the track's index plus 40, so the note heard tells which track was chosen.
    for (int i = 0; i < kNrvFlightTracks; ++i) WriteTrack(apszNrvFlightTracks[i], OneNoteTrack(40 + i));
    WriteTrack("ARCADETH.MooV", OneNoteTrack(70));
    ASSERT_EQ(Start(soundFont_), "");
    zv_fixtures::ResetFlightKernel();
  }
  void TearDown() override {
    zv_fixtures::ResetFlightKernel();
    FakeMusic::TearDown();
  }
  // The pitch of the last note started after an in-flight choice at nav point nav, -1 none.
  int Choose(int16_t nav) {
    nCurrentNavigationPoint = nav;
    // The log is emptied before the choice, so a note in it belongs to a track started by this
    // call; if the track plays on, there is none and the result is -1.
    SoundFontLog().calls.clear();
    SdlUpdateNrvFlightMusic();
    Mix(1);
    const Calls on = SoundFontCalls("on");
    if (on.empty()) return -1;
    // A call reads like "0 on 0 41 100": the pitch starts 6 characters after the match, and stoi
    // stops at the space after it.
    return std::stoi(on.back().substr(on.back().find(" on 0 ") + 6));
  }
};

TEST_F(FlightMusic, AMissionStartsOnTheTrackOfItsType) {
  const struct {
    int32_t type;
    int pitch;
  } kCases[] = {{2, 41}, {3, 42}, {9, 42}, {0, 40}, {1, 40}, {10, 40}};
  for (const auto& c : kCases) {
    // The reset makes the next choice a mission's first. The stop is needed as well, because
    // neighbouring cases share a track, and a request for the one playing would start no note.
    NrvResetFlightMusic();
    SdlStopNrvMusic();
    aeShipMissionType[kPlayerSlot] = c.type;
    EXPECT_EQ(Choose(4), c.pitch) << "mission type " << c.type;
  }
  EXPECT_EQ(Choose(4), -1) << "the same nav point: the track plays on";
  SdlStopNrvMusic();
  // Nothing plays after the stop, so a choice here would be heard; an index outside the mission's
  // nav points makes none.
  EXPECT_EQ(Choose(16), -1) << "no nav point of the mission";
  // The simulator's track is chosen even with the nav point that was just ignored.
  nTrainSimActive = 1;
  EXPECT_EQ(Choose(16), 70) << "the simulator";
}

TEST_F(FlightMusic, ANewNavPointChoosesBySituation) {
  // Mission ship 3 is an enemy listed at nav point 1; objective 0 is the current one.
  const auto objective = [](int32_t kind) {
    cMissionObjectiveCountValue = 1;
    cCurrentObjective = 0;
    SetObjectiveField(&aMissionObjectivesArray[0], kObKind, 0, kind);
  };
  const auto route = [](std::vector<uint8_t> objectives, uint8_t visited) {
    // The whole list is filled with the end mark first, so a shorter route is closed after its
    // last objective.
    std::fill(std::begin(abFlightPathList), std::end(abFlightPathList), kEndOfList);
    for (size_t i = 0; i < objectives.size(); ++i) abFlightPathList[i] = objectives[i];
    for (int o = 0; o < kMissionObjectiveCount; ++o) {
      // Bit o of visited stands for objective o: 0b011 leaves objective 2 unvisited, so the route
      // 0, 2, 1 still has one to go.
      SetObjectiveField(&aMissionObjectivesArray[o], kObFlags, 0, (visited >> o & 1) != 0 ? kObjectiveVisited : 0);
    }
  };
  const struct {
    const char* name;
    std::function<void()> setUp;
    std::vector<int> pitches;  // any one of them
  } kCases[] = {
      {"an empty nav point", [&] { objective(0); }, {40}},
      {"enemies listed", [&] { objective(0); SetNavPointField(&aMissionNavPoints[1], kNpMissionShip, 0, 3); }, {42, 43}},
      {"an asteroid field and enemies",
       [&] {
         // Both situations hold at once, and the field wins: 45, not the 42 or 43 of enemies
         // alone.
         objective(0);
         SetNavPointField(&aMissionNavPoints[1], kNpMissionShip, 0, 3);
         SetNavPointField(&aMissionNavPoints[1], kNpShipType, 1, 22);
       },
       {45}},
      {"a mine field", [&] { objective(0); SetNavPointField(&aMissionNavPoints[1], kNpShipType, 0, 23); }, {45}},
      {"no valid objective", [&] { objective(1); cCurrentObjective = 1; SetNavPointField(&aMissionNavPoints[1], kNpShipType, 0, 23); }, {45}},
      {"a strike whose target is gone", [&] { objective(1); aeShipMissionType[0] = 2; anShipMissionShips[0] = -1; }, {48}},
      {"a strike whose target lives", [&] { objective(1); aeShipMissionType[0] = 2; anShipMissionShips[0] = 3; }, {49}},
      {"a patrol all visited", [&] { objective(1); aeShipMissionType[0] = 0; route({0, 2, 1}, 0b111); }, {47}},
      {"a patrol with one left", [&] { objective(1); aeShipMissionType[0] = 0; route({0, 2, 1}, 0b011); }, {49}},
      {"a patrol route without its end", [&] {
         objective(1);
         aeShipMissionType[0] = 0;
         // All 16 entries are objectives, so no end mark is met. The mask has bits for objectives
         // 0 to 7 alone, so the loop after it marks all of them. Even so, the route does not count
         // as finished.
         route({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 0xFF);
         for (int o = 0; o < kMissionObjectiveCount; ++o) SetObjectiveField(&aMissionObjectivesArray[o], kObFlags, 0, kObjectiveVisited);
       }, {49}},
  };
  for (const auto& c : kCases) {
    // The cases write to the kernel's globals, so each starts from a reset.
    zv_fixtures::ResetFlightKernel();
    // -1 marks an empty slot; with the ship types and mission ships cleared, nav point 1 lists
    // nothing until the case adds to it.
    SetNavPointField(&aMissionNavPoints[1], kNpShipType, 0, -1);
    SetNavPointField(&aMissionNavPoints[1], kNpShipType, 1, -1);
    for (int i = 0; i < kNavPointShipCount; ++i) SetNavPointField(&aMissionNavPoints[1], kNpMissionShip, i, -1);
    SetMissionShipField(&aMissionShips[3], kMsSide, 0, kSideEnemy);
    aeShipSide[kPlayerSlot] = kSidePlayer;
    aeShipMissionType[kPlayerSlot] = kMissionTypeStrike;
    NrvResetFlightMusic();
    SdlStopNrvMusic();
    // The first choice goes by mission type, so it is spent at nav point 0. The case's own set-up
    // comes after it, because some cases change the mission type.
    ASSERT_EQ(Choose(0), 41) << c.name << ": a strike starts on its own track";
    c.setUp();
    const int pitch = Choose(1);
    EXPECT_NE(std::find(c.pitches.begin(), c.pitches.end(), pitch), c.pitches.end()) << c.name << ": " << pitch;
  }
}

// The system's synthesiser with Debian's General MIDI SoundFont: a flute (General MIDI 74) plays
// A4 (440 Hz) from frame 560, then bent down an octave (controller 32 at -12 semitones, 220 Hz),
// then up one (880 Hz); each note lasts 0.5 s and the last second is silent.
class SoundFontMusic : public RemakeMusic {
 protected:
  void SetUp() override {
    struct stat status {};
    // The skip returns before the base SetUp, so no installation is written.
    if (stat(kGeneralMidiSoundFont, &status) != 0) GTEST_SKIP() << "no " << kGeneralMidiSoundFont;
    RemakeMusic::SetUp();
    MusicTrackSpec spec;
    spec.timeScale = 600;
    spec.duration = 2400;
    spec.requests = {{0, 74}, {9, 0x4000 | 1}};
    // Each group of events starts a second after the last: 7 + 593 units reach frame 48,000, then
    // 600 more each reach 96,000 and 144,000. The values 0xF400 and 0x0C00 are -12 and +12
    // semitones in signed 1/256 steps.
    spec.samples = {{MusicRest(7)},
                    {MusicNote(0, 69, 100, 300), MusicRest(593)},
                    {MusicController(0, 32, 0xF400), MusicNote(0, 69, 100, 300), MusicRest(600)},
                    {MusicController(0, 32, 0x0C00), MusicNote(0, 69, 100, 300), MusicRest(600)},
                    {MusicController(0, 32, 0x0000), MusicRest(600)}};
    WriteTrack("INTRO.MooV", spec);
    MusicTrackSpec drums = OneNoteTrack(38);
    // The drum bit is set for part 0 here, so a kit does not depend on the part being number 9.
    drums.requests = {{0, 0x4000 | 1}};
    WriteTrack("FUNERAL.MooV", drums);
  }
};

// The strongest frequency between 100 and 1,500 Hz of the left side over frames [from, from + n).
int PeakHz(const std::vector<float>& stereo, size_t from, size_t n) {
  int best = 0;
  double bestPower = -1;
  // This correlates the signal with a sine and a cosine at every whole frequency; the sum of their
  // squares does not depend on the note's phase. Silence gives 100, the first one tried.
  for (int hz = 100; hz <= 1500; ++hz) {
    const double w = 2 * M_PI * hz / 48000.0;
    double re = 0;
    double im = 0;
    for (size_t i = 0; i < n; ++i) {
      re += stereo[2 * (from + i)] * std::cos(w * static_cast<double>(i));
      im += stereo[2 * (from + i)] * std::sin(w * static_cast<double>(i));
    }
    if (re * re + im * im > bestPower) {
      bestPower = re * re + im * im;
      best = hz;
    }
  }
  return best;
}

float Peak(const std::vector<float>& stereo, size_t fromFrame, size_t toFrame) {
  float peak = 0;
  // Both sides are covered: frames are turned into interleaved sample indexes, and toFrame is left
  // out.
  for (size_t i = 2 * fromFrame; i < 2 * toFrame; ++i) peak = std::max(peak, std::abs(stereo[i]));
  return peak;
}

// The SoundFont's samples are tuned by ear, so a pitch counts within a quarter of a semitone.
TEST_F(SoundFontMusic, TheNotesSoundAtTheirPitchesAndEndWithTheirNoteOff) {
  ASSERT_EQ(Start(kGeneralMidiSoundFont), "");
  SdlPlayNrvMusic("INTRO.MooV", 50);
  const std::vector<float> out = Mix(192000 + 24000);
  EXPECT_EQ(Peak(out, 0, 560), 0.0f) << "nothing before the first note";
  EXPECT_GT(Peak(out, 560, 24560), 0.01f) << "heard";
  // Each window lies inside its note and starts 3,440 frames or more after the note does, past the
  // attack. A quarter of a semitone at 440 Hz is about 6 Hz, and it halves and doubles with the
  // octaves.
  EXPECT_NEAR(PeakHz(out, 4000, 12000), 440, 6) << "A4";
  EXPECT_NEAR(PeakHz(out, 52000, 12000), 220, 3) << "bent down an octave";
  EXPECT_NEAR(PeakHz(out, 100000, 12000), 880, 12) << "bent up an octave";
  // The last note ends at frame 120,000, so its release has a whole second to fade before this
  // window.
  EXPECT_LT(Peak(out, 168000, 192000), 1e-4f) << "every note ended: the last second is silent";
  EXPECT_GT(Peak(out, 192560, 216000), 0.01f) << "and the track starts again";
  EXPECT_NEAR(PeakHz(out, 196000, 12000), 440, 6) << "unbent at the loop";
}

// The same note at the start of a track and 560 frames into one: the synthesiser starts a voice
// with its next 64-frame block, so the second is the first moved by 576 frames, sample for sample.
TEST_F(SoundFontMusic, ANoteSoundsFromTheSynthesisersFirstBlockAfterItsFrame) {
  ASSERT_EQ(Start(kGeneralMidiSoundFont), "");
  MusicTrackSpec first;
  first.timeScale = 600;
  first.duration = 600;
  first.requests = {{0, 74}};
  first.samples = {{MusicNote(0, 69, 100, 300), MusicRest(600)}};
  WriteTrack("LANDING.MooV", first);
  // The new track was written after Start, so the music is set up again to take it in; the sound
  // device stays open.
  SdlFreeNrvMusic();
  {
    ScopedEnv font("ZV1_NRV_SOUNDFONT", kGeneralMidiSoundFont);
    ASSERT_EQ(SdlInitNrvMusic(), 0);
  }
  SdlPlayNrvMusic("LANDING.MooV", 50);
  // 12,288 frames are 192 blocks of 64, so the next track also starts on a block boundary. Its
  // note at 560 then waits for the block at 9 x 64 = 576.
  const std::vector<float> atStart = Mix(12288);
  SdlPlayNrvMusic("INTRO.MooV", 50);
  const std::vector<float> later = Mix(12288);
  int best = -1;
  float bestError = 1;
  // For each shift the largest difference over 8,000 frames counts, so one sample out of place is
  // enough to rule it out.
  for (int shift = 500; shift < 700; ++shift) {
    float error = 0;
    for (int i = 0; i < 2 * 8000; ++i) error = std::max(error, std::abs(later[2 * shift + i] - atStart[i]));
    if (error < bestError) {
      bestError = error;
      best = shift;
    }
  }
  EXPECT_EQ(best, 576) << "560 rounded up to the synthesiser's block";
  EXPECT_LT(bestError, 1e-6f);
}

TEST_F(SoundFontMusic, TheLevelScalesTheMusicAndTheDrumKitSounds) {
  ASSERT_EQ(Start(kGeneralMidiSoundFont), "");
  SdlPlayNrvMusic("INTRO.MooV", 50);
  const std::vector<float> loud = Mix(24000);
  // The stop makes the second request start from the beginning, so the two recordings line up
  // sample for sample.
  SdlStopNrvMusic();
  SdlPlayNrvMusic("INTRO.MooV", 25);
  const std::vector<float> half = Mix(24000);
  double ratio = 0;
  int counted = 0;
  for (size_t i = 2 * 4000; i < loud.size(); ++i) {
    // Quiet samples are left out, as a ratio of values near zero says little and a zero would
    // divide by nothing.
    if (std::abs(loud[i]) > 0.01f) {
      ratio += half[i] / loud[i];
      ++counted;
    }
  }
  ASSERT_GT(counted, 1000);
  EXPECT_NEAR(ratio / counted, 0.5, 0.01) << "level 25 is half of level 50 (-6 dB)";

  // A request takes up the current setting by itself, with no refresh.
  nMusicVolumeSetting = 0;
  SdlPlayNrvMusic("INTRO.MooV", 50);
  const std::vector<float> off = Mix(24000);
  EXPECT_EQ(Peak(off, 0, 24000), 0.0f) << "the game's music volume 0";

  nMusicVolumeSetting = 20;
  SdlPlayNrvMusic("FUNERAL.MooV", 50);
  EXPECT_GT(Peak(Mix(12000), 0, 12000), 0.01f) << "the standard kit's snare";
}

}  // namespace
