// The FM Towns edition: how its data is recognised, its built-in install table, the CUE sheet
// of its CD image, and its audio on a device of its own (SDL's dummy audio driver): CD music
// through the ring, PCM effects on seven channels and the radio channel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/editions_data.h"
#include "fixtures/installation.h"
#include "fixtures/packet_builder.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/campaign/game_entry.h"
#include "game/cockpit/readouts.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/runtime/install_table.h"
#include "port/editions/data_editions.h"
#include "port/editions/towns.h"
#include "port/editions/towns_audio.h"
#include "port/editions/towns_cue.h"
#include "port/input/event_pump.h"

namespace {

using zv_fixtures::AsString;
using zv_fixtures::Bytes;
using zv_fixtures::TempDir;

TEST(TownsEdition, DataIsRecognisedByTheModuleTypeAndANonEmptyJapaneseCommunicationFile) {
  struct Case {
    const char* what;
    uint8_t moduleType;  // the eighth byte of MODULE.000
    const char* jat;     // COMMUNIC.JAT, null for none
    bool inGamedat;
    int expected;
  };
  const Case cases[] = {
      {"towns data in GAMEDAT", 2, "JAT", true, 1},
      {"towns data in the current folder", 2, "JAT", false, 1},
      {"empty COMMUNIC.JAT", 2, "", true, 0},
      {"no COMMUNIC.JAT", 2, nullptr, true, 0},
      {"DOS module", 1, "JAT", true, 0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string folder = c.inGamedat ? "GAMEDAT/" : "";
    std::string module(16, '\0');
    module[7] = static_cast<char>(c.moduleType);
    dir.WriteFile(folder + "module.000", module);
    if (c.jat != nullptr) dir.WriteFile(folder + "Communic.jat", c.jat);
    zv_fixtures::ScopedCurrentDir cwd(dir.path());
    SdlResetTownsData();
    EXPECT_EQ(SdlUsingTownsData(), c.expected) << c.what;
  }
  // Without a MODULE.000 the answer is not kept: the question comes again once it exists.
  TempDir later;
  zv_fixtures::ScopedCurrentDir cwd(later.path());
  SdlResetTownsData();
  EXPECT_EQ(SdlUsingTownsData(), 0);
  std::string module(8, '\0');
  module[7] = 2;
  later.WriteFile("MODULE.000", module);
  later.WriteFile("COMMUNIC.JAT", "x");
  EXPECT_EQ(SdlUsingTownsData(), 1);
  SdlResetTownsData();
}

TEST(TownsEdition, TheBuiltInInstallTableNamesTheEditionsFilesAndNeedsNoDisks) {
  TempDir dir;
  const std::string root =
      zv_fixtures::WriteInstallation(dir, "towns", zv_fixtures::Edition::kTowns);
  zv_fixtures::ScopedCurrentDir cwd(root + "/GAMEDAT");
  SdlResetDataEditions();
  bCurrentRunningFromHardDiskFlag = 0;
  ASSERT_EQ(LoadInstallDat(), 0);
  EXPECT_EQ(bCurrentRunningFromHardDiskFlag, 1);
  struct Entry {
    int index;
    const char* name;
  };
  const Entry entries[] = {
      {0, "FONTS.FNT"},  {13, "COMMUNIC.DAT"}, {15, "MODULE.000"}, {41, " "}, {44, " "},
      {50, " "},         {51, "SHIPTYPE.V29"}, {58, "CAMP.000"},   {69, " "}, {71, "SERIES.VGA"},
      {75, "TITLE1.VGA"}};
  for (const Entry& entry : entries) {
    const DiskFileRecord* record = FindDiskFileRecord(entry.index);
    ASSERT_NE(record, nullptr) << entry.index;
    EXPECT_STREQ(record->szFileName, entry.name) << entry.index;
    EXPECT_EQ(record->bDiskNumber, 1) << entry.index;
    EXPECT_EQ(record->bFileId, entry.index + 1) << entry.index;
  }
  // Id 0 and the record after the last file are empty; INSTALL.DAT was not read.
  EXPECT_EQ(FindDiskFileRecord(-1)->szFileName[0], '\0');
  EXPECT_EQ(FindDiskFileRecord(76)->szFileName[0], '\0');
  EXPECT_EQ(FindDiskFileRecord(77), nullptr);
  ReleaseInstallTable();
  SdlResetDataEditions();
}

// A probe that finds every BIN file and gives it the size its name says ("<sectors>.bin").
bool ProbeBySectors(const char* path, std::string* resolved, uint64_t* size) {
  *resolved = path;
  const char* name = std::strrchr(path, '/');
  *size = std::strtoull(name != nullptr ? name + 1 : path, nullptr, 10) * kTownsCdSectorBytes + 100;
  return std::strstr(path, "missing") == nullptr;
}

TownsCdTracks ParseCue(const std::string& text) {
  TownsCueParser parser("/cd", ProbeBySectors);
  SdlParseTownsCueText(text.data(), text.size(), &parser);
  return parser.tracks();
}

TEST(TownsCue, TracksStartAtTheirFirstIndexAndEndAtTheNextTrackOfTheSameFile) {
  const TownsCdTracks tracks = ParseCue(
      "FILE \"9000.bin\" BINARY\r\n"
      "  TRACK 01 MODE1/2352\r\n"
      "    INDEX 01 00:00:00\r\n"
      "  TRACK 02 AUDIO\r\n"
      "    INDEX 00 00:30:00\r\n"      // the pregap does not start the track
      "    INDEX 01 00:32:10\r\n"
      "  TRACK 03 AUDIO\r\n"
      "    INDEX 01 01:00:00\r\n"
      "FILE \"sub/5000.bin\" BINARY\n"
      "  TRACK 04 AUDIO\n"
      "    INDEX 01 00:00:00\n"
      "  TRACK 05 AUDIO\n"
      "    INDEX 01 00:40:00\n"
      "REM anything else\n");
  EXPECT_TRUE(tracks[1].path.empty()) << "a data track is no music";
  EXPECT_EQ(tracks[2].path, "/cd/9000.bin");
  EXPECT_EQ(tracks[2].start, (32u * 75 + 10) * 2352);
  EXPECT_EQ(tracks[2].end, 4500u * 2352);
  // The last track of the first file ends at that file's end (cut to whole sectors), not at the
  // second file's first track.
  EXPECT_EQ(tracks[3].start, 4500u * 2352);
  EXPECT_EQ(tracks[3].end, 9000u * 2352);
  EXPECT_EQ(tracks[4].path, "/cd/sub/5000.bin");
  EXPECT_EQ(tracks[4].start, 0u);
  EXPECT_EQ(tracks[4].end, 3000u * 2352);
  EXPECT_EQ(tracks[5].end, 5000u * 2352);
}

TEST(TownsCue, ASheetGivesMusicOnlyWithATrackTwo) {
  struct Case {
    const char* what;
    std::string sheet;
    bool music;
  };
  const Case cases[] = {
      {"track 2", "FILE \"100.bin\" BINARY\nTRACK 2 AUDIO\nINDEX 1 0:0:0\n", true},
      {"first audio track 3", "FILE \"100.bin\" BINARY\nTRACK 3 AUDIO\nINDEX 1 0:0:0\n", false},
      {"only a pregap", "FILE \"100.bin\" BINARY\nTRACK 2 AUDIO\nINDEX 0 0:0:0\n", false},
      {"start past the file's end", "FILE \"100.bin\" BINARY\nTRACK 2 AUDIO\nINDEX 1 0:2:0\n",
       false},
      {"a WAVE file", "FILE \"100.bin\" WAVE\nTRACK 2 AUDIO\nINDEX 1 0:0:0\n", false},
      {"a file that does not open", "FILE \"missing.bin\" BINARY\nTRACK 2 AUDIO\nINDEX 1 0:0:0\n",
       false},
      {"seconds out of range", "FILE \"100.bin\" BINARY\nTRACK 2 AUDIO\nINDEX 1 0:60:0\n", false},
      {"track before any file", "TRACK 2 AUDIO\nINDEX 1 0:0:0\n", false},
      {"a FILE line forgets the track", "TRACK 2 AUDIO\nFILE \"100.bin\" BINARY\nINDEX 1 0:0:0\n",
       false},
      {"not text", std::string("\0\xFF\n\"FILE", 8), false},
  };
  for (const Case& c : cases) {
    TownsCueParser parser("/cd", ProbeBySectors);
    SdlParseTownsCueText(c.sheet.data(), c.sheet.size(), &parser);
    EXPECT_EQ(parser.GivesMusic(), c.music) << c.what;
  }
}

TEST(TownsCue, TheSheetsFilesAreFoundWithoutRegardToCaseBesideItOrWhereItSays) {
  TempDir dir;
  dir.WriteFile("disc/Image1.Bin", std::string(100 * kTownsCdSectorBytes + 50, '\0'));
  const std::string second =
      dir.WriteFile("elsewhere/image2.bin", std::string(60 * kTownsCdSectorBytes, '\0'));
  std::string upper = second;
  upper.replace(upper.size() - 10, 10, "IMAGE2.BIN");
  const std::string sheet = dir.WriteFile(
      "disc/Towns.cue", "FILE \"image1.bin\" BINARY\n TRACK 02 AUDIO\n  INDEX 01 00:00:30\n"
                        "FILE \"" + upper + "\" BINARY\n TRACK 03 AUDIO\n  INDEX 01 00:00:10\n"
                        " TRACK 04 AUDIO\n  INDEX 01 00:00:20\n");
  TownsCdTracks tracks;
  ASSERT_TRUE(TownsReadCue(dir.Join("DISC/towns.CUE").c_str(), &tracks));
  EXPECT_EQ(tracks[2].path, dir.Join("disc/Image1.Bin"));
  EXPECT_EQ(tracks[2].start, 30 * kTownsCdSectorBytes);
  EXPECT_EQ(tracks[2].end, 100 * kTownsCdSectorBytes) << "cut to whole sectors";
  EXPECT_EQ(tracks[3].path, second);
  EXPECT_EQ(tracks[3].end, 20 * kTownsCdSectorBytes);
  EXPECT_EQ(tracks[4].end, 60 * kTownsCdSectorBytes);
  EXPECT_FALSE(TownsReadCue(dir.Join("disc/none.cue").c_str(), &tracks));
  EXPECT_TRUE(tracks[2].path.empty());
}

constexpr int kLoopSample = 1;   // effect 1 loops by its own loop points
constexpr int kShortSample = 2;  // a one-shot sample of 4,000 samples
constexpr int kAlarm = 32;

// An FM Towns installation with ZV.EXP, PCM effects, radio samples and a CD image whose track 2
// holds known stereo frames; the audio runs on SDL's dummy driver, paused so that the test mixes.
class TownsAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = zv_fixtures::WriteInstallation(dir_, "towns", zv_fixtures::Edition::kTowns);
    zv_fixtures::TownsExecutableSpec spec;
    for (int n = 1; n <= 38; ++n) spec.effects[n] = "se\\e" + std::to_string(n) + ".snd";
    spec.radio = {{0, 3, 4, 0, "radio\\general.snd"},
                  {0, 5, 6, 3, "radio\\rank2.snd"},
                  {1, 3, 4, 0, "radio\\second.snd"}};
    dir_.WriteFile("towns/ZV.EXP", AsString(zv_fixtures::BuildTownsExecutable(spec)));
    Bytes ramp;
    for (int i = 0; i < 4000; ++i) ramp.push_back(zv_fixtures::TownsSampleByte((i % 100) * 256));
    for (int n = 1; n <= 38; ++n) {
      const Bytes sample = n == kLoopSample ? zv_fixtures::BuildTownsSample(ramp, 4704, 100, 50)
                                            : zv_fixtures::BuildTownsSample(ramp, 4704, 0, 0);
      dir_.WriteFile("towns/GAMEDAT/SE/E" + std::to_string(n) + ".SND", AsString(sample));
    }
    for (const char* name : {"general", "rank2", "second"}) {
      dir_.WriteFile(std::string("towns/GAMEDAT/radio/") + name + ".snd",
                     AsString(zv_fixtures::BuildTownsSample(ramp, 2205, 0, 0)));
    }
    Bytes image(10 * kTownsCdSectorBytes, 0);
    for (size_t i = 0; i < image.size(); i += 4) {
      const int16_t left = static_cast<int16_t>(i / 4);
      const int16_t right = static_cast<int16_t>(-left);
      image[i] = static_cast<uint8_t>(left);
      image[i + 1] = static_cast<uint8_t>(left >> 8);
      image[i + 2] = static_cast<uint8_t>(right);
      image[i + 3] = static_cast<uint8_t>(right >> 8);
    }
    dir_.WriteFile("towns/cd/IMAGE.BIN", AsString(image));
    dir_.WriteFile("towns/towns.cue",
                   "FILE \"cd/image.bin\" BINARY\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\n"
                   " TRACK 02 AUDIO\n  INDEX 01 00:00:02\n TRACK 19 AUDIO\n  INDEX 01 00:00:04\n");
    cwd_ = std::make_unique<zv_fixtures::ScopedCurrentDir>(root_);
    SdlResetTownsData();
    SdlResetDataEditions();
    nCampaignDataSet = 0;
    nCurrentMusicTrack = -1;
    nMusicPlaybackMode = 4;
    nMusicVolumeSetting = nSfxVolumeSetting = 20;
    nInitialFlightMusicPending = 0;
    bAfterburnerSfxEnabled = 0;
    nCurrentDamageAlarmSfxHandle = 0;
    std::memset(aiSoundEffectSourceActiveArray, 0, sizeof aiSoundEffectSourceActiveArray);
  }
  void TearDown() override {
    SdlShutdownTownsAudio();
    unsetenv("ZV1_TOWNS_CUE");
    SdlResetTownsData();
    SdlResetDataEditions();
  }
  bool Start() {
    if (!SdlInitializeTownsAudio()) return false;
    SDL_PauseAudioDevice(SdlTownsAudioDevice(), 1);
    return true;
  }
  // The effect channel (0..6) that plays effect, or -1.
  static int ChannelOf(int32_t effect) {
    for (int c = 0; c < 7; ++c) {
      const TownsChannelView view = SdlGetTownsChannel(c);
      if (view.playing && view.effect == effect) return c;
    }
    return -1;
  }
  // Mixes frames stereo frames: left and right samples in turn.
  std::vector<int16_t> Mix(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    SdlMixTownsAudio(reinterpret_cast<uint8_t*>(out.data()), frames * 4);
    return out;
  }
  TempDir dir_;
  std::string root_;
  std::unique_ptr<zv_fixtures::ScopedCurrentDir> cwd_;
};

TEST_F(TownsAudio, AStartWithoutAUsableExecutableFailsWithItsMessage) {
  std::filesystem::remove(root_ + "/ZV.EXP");
  EXPECT_EQ(SdlInitializeTownsAudio(), 0);
  EXPECT_STREQ(SDL_GetError(), "FM Towns audio needs ZV.EXP beside GAMEDAT");
  dir_.WriteFile("towns/ZV.EXP", std::string(743036, 'P'));
  EXPECT_EQ(SdlInitializeTownsAudio(), 0);
  EXPECT_STREQ(SDL_GetError(), "Unsupported FM Towns ZV.EXP revision");
  Bytes wrongHeader = zv_fixtures::BuildTownsExecutable({});
  wrongHeader[1] = '2';
  dir_.WriteFile("towns/ZV.EXP", AsString(wrongHeader));
  EXPECT_EQ(SdlInitializeTownsAudio(), 0);
  EXPECT_EQ(SdlTownsAudioDevice(), 0u);
}

TEST_F(TownsAudio, ASheetWithoutMusicLeavesEffectsPlaying) {
  setenv("ZV1_TOWNS_CUE", "nothing.cue", 1);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Start()) << SDL_GetError();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "FM Towns CD music unavailable: supply TOWNS.CUE and its referenced image.\n");
  EXPECT_NE(SdlPlayTownsEffect(kShortSample, 127, 64, -1, 0), 0);
  nCurrentMusicTrack = 19;
  SdlTownsMusicCommand(19, 0);
  SdlServiceTownsAudio();
  EXPECT_EQ(nMusicTrackComplete, 1) << "no track plays";
}

TEST_F(TownsAudio, TheCdTrackStreamsThroughTheRingAndLoopsOrCompletes) {
  ASSERT_TRUE(Start()) << SDL_GetError();
  // Request 0 loops track 19: frames from sector 4 on, each side at the full gain.
  nCurrentMusicTrack = 0;
  SdlTownsMusicCommand(0, 0);
  EXPECT_EQ(nMusicTrackComplete, 0);
  SdlServiceTownsAudio();
  const int trackFrames = 6 * 2352 / 4;  // sectors 4 to 9
  std::vector<int16_t> out = Mix(trackFrames + 2);
  const int16_t first = static_cast<int16_t>(4 * 2352 / 4);
  EXPECT_EQ(out[0], first);
  EXPECT_EQ(out[1], -first);
  EXPECT_EQ(out[2 * (trackFrames - 1)], first + trackFrames - 1);
  EXPECT_EQ(out[2 * trackFrames], first) << "the loop starts over";
  SdlServiceTownsAudio();
  EXPECT_EQ(nMusicTrackComplete, 0);

  // Request 19 plays track 2 once (sectors 2 to 3, up to track 19's start); after the ring drains
  // the service reports the music complete for the current request.
  nCurrentMusicTrack = 19;
  SdlTownsMusicCommand(19, 0);
  SdlServiceTownsAudio();
  out = Mix(2 * 2352 / 4 + 1);
  EXPECT_EQ(out[0], static_cast<int16_t>(2 * 2352 / 4));
  EXPECT_EQ(out[2 * (2 * 2352 / 4)], 0) << "nothing after the track's end";
  EXPECT_EQ(nMusicTrackComplete, 0);
  SdlServiceTownsAudio();
  EXPECT_EQ(nMusicTrackComplete, 1);

  // A finished track starts again when asked; half music volume halves the samples (gain 80).
  SdlTownsMusicCommand(19, 0);
  EXPECT_EQ(nMusicTrackComplete, 0);
  nMusicVolumeSetting = 2;
  SdlServiceTownsAudio();
  out = Mix(1);
  EXPECT_EQ(out[0], static_cast<int16_t>(2 * 2352 / 4 * 80 / 128));
}

TEST_F(TownsAudio, TheTrackThatPlaysIsNotRestartedAndStopRequestsEndIt) {
  ASSERT_TRUE(Start()) << SDL_GetError();
  nCurrentMusicTrack = 0;
  SdlTownsMusicCommand(0, 0);
  SdlServiceTownsAudio();
  Mix(100);
  SdlTownsMusicCommand(0, 0);  // the same track: not restarted
  EXPECT_EQ(Mix(1)[0], static_cast<int16_t>(4 * 2352 / 4 + 100));
  SdlTownsMusicCommand(1, 0);  // ignored
  EXPECT_EQ(Mix(1)[0], static_cast<int16_t>(4 * 2352 / 4 + 101));
  SdlTownsMusicCommand(21, 0);  // stop
  EXPECT_EQ(nMusicTrackComplete, 1);
  EXPECT_EQ(Mix(1)[0], 0);
  // With music off (mode 3) the service stops whatever plays.
  SdlTownsMusicCommand(0, 0);
  nMusicPlaybackMode = 3;
  SdlServiceTownsAudio();
  EXPECT_EQ(nMusicTrackComplete, 1);
  EXPECT_EQ(Mix(1)[0], 0);
}

TEST_F(TownsAudio, EffectsShareSevenChannelsAndHeldSoundsKeepTheirs) {
  ASSERT_TRUE(Start()) << SDL_GetError();
  // A looping effect for the same object started twice keeps one channel and one handle.
  const int32_t loop = SdlPlayTownsEffect(kLoopSample, 100, 30, 5, 0);
  EXPECT_NE(loop & kTownsEffectHandleBit, 0);
  EXPECT_EQ(SdlPlayTownsEffect(kLoopSample, 90, 30, 5, 0), loop);
  EXPECT_EQ(aiSoundEffectSourceActiveArray[5], 1);
  int holding = 0;
  for (int c = 0; c < 7; ++c) holding += SdlGetTownsChannel(c).handle == loop ? 1 : 0;
  EXPECT_EQ(holding, 1);
  EXPECT_EQ(SdlGetTownsChannel(6).effect, kLoopSample) << "the last idle channel is taken";
  EXPECT_EQ(SdlGetTownsChannel(6).loop, 1);

  // Six one-shots fill the channels; after some mixing a seventh takes the channel furthest into
  // its sample: the first one-shot's, as far in as the loop's but first of the two.
  std::vector<int32_t> shots;
  for (int i = 0; i < 6; ++i) {
    shots.push_back(SdlPlayTownsEffect(kShortSample, 127, 64, -1, 0));
    Mix(10);
  }
  const int32_t oldest = shots.front();
  const int32_t late = SdlPlayTownsEffect(kShortSample + 1, 127, 64, -1, 0);
  int replaced = -1;
  for (int c = 0; c < 7; ++c) {
    EXPECT_NE(SdlGetTownsChannel(c).handle, oldest) << c;
    if (SdlGetTownsChannel(c).handle == late) replaced = c;
  }
  EXPECT_EQ(replaced, 5) << "the first one-shot took channel 5";
  EXPECT_EQ(SdlGetTownsChannel(replaced).position, 0u);

  // Effect 13 plays at 63/127 of its volume; the damage alarm without a source records its
  // handle, and stopping it by handle frees its channel.
  SdlStopTownsEffects();
  SdlPlayTownsEffect(13, 127, 64, -1, 0);
  EXPECT_EQ(SdlGetTownsChannel(6).volume, 63);
  const int32_t alarm = SdlPlayTownsEffect(kAlarm, 127, 200, -1, 0);
  EXPECT_EQ(nCurrentDamageAlarmSfxHandle, alarm);
  EXPECT_EQ(SdlGetTownsChannel(5).pan, 127);
  EXPECT_EQ(SdlPlayTownsEffect(kAlarm, 127, 64, -1, 0), alarm) << "the alarm keeps its channel";
  EXPECT_EQ(SdlStopTownsEffect(alarm), 1);
  EXPECT_FALSE(SdlGetTownsChannel(5).playing);
  EXPECT_EQ(SdlStopTownsEffect(alarm & ~kTownsEffectHandleBit), 0);
  EXPECT_EQ(SdlPlayTownsEffect(39, 127, 64, -1, 0), 0);
  EXPECT_EQ(SdlPlayTownsEffect(0, 127, 64, -1, 0), 0);
}

TEST_F(TownsAudio, TheMixerPansAndScalesByTheWorkedFormula) {
  ASSERT_TRUE(Start()) << SDL_GetError();
  // Sample 0 of effect 2 is 0, sample 1 is 256; at 48,000 Hz the second frame reads sample 1.
  SdlPlayTownsEffect(kShortSample, 100, 20, -1, 0);
  const std::vector<int16_t> out = Mix(2);
  EXPECT_EQ(out[0], 0);
  // v = 128 x (256 x 100 / 127) / 128 = 201; left 201 x 64 / 64, right 201 x 20 / 64.
  EXPECT_EQ(out[2], 201);
  EXPECT_EQ(out[3], 201 * 20 / 64);
}

TEST_F(TownsAudio, RadioSamplesFollowTheSpeakerRecordRankAndCampaign) {
  ASSERT_TRUE(Start()) << SDL_GetError();
  EXPECT_EQ(SdlPlayTownsRadio(3, 4, 0), 1);
  EXPECT_EQ(SdlTownsRadioPlaying(), 1);
  const TownsChannelView radio = SdlGetTownsChannel(kTownsRadioChannel);
  EXPECT_EQ(radio.volume, 127);
  EXPECT_EQ(radio.pan, 64);
  SdlStopTownsRadio();
  EXPECT_EQ(SdlTownsRadioPlaying(), 0);
  // An empty general name takes the rank's variant; rank 5 has none.
  EXPECT_EQ(SdlPlayTownsRadio(5, 6, 2), 1);
  EXPECT_EQ(SdlPlayTownsRadio(5, 6, 5), 0);
  EXPECT_EQ(SdlPlayTownsRadio(5, 6, 1), 0) << "rank 1 has no sample";
  EXPECT_EQ(SdlPlayTownsRadio(14, 0, 0), 0);
  EXPECT_EQ(SdlPlayTownsRadio(0, 11, 0), 0);
  EXPECT_EQ(SdlPlayTownsRadio(-1, 0, 0), 0);
  // The second campaign set serves data set 2.
  nCampaignDataSet = 2;
  std::filesystem::remove(root_ + "/GAMEDAT/radio/general.snd");
  EXPECT_EQ(SdlPlayTownsRadio(3, 4, 0), 1);
  nCampaignDataSet = 0;
  EXPECT_EQ(SdlPlayTownsRadio(3, 4, 0), 0);
}

TEST_F(TownsAudio, DamagedSamplesPlayNothing) {
  ASSERT_TRUE(Start()) << SDL_GetError();
  const Bytes good = zv_fixtures::BuildTownsSample(Bytes(100, 1), 4704, 0, 0);
  struct Case {
    const char* what;
    Bytes sample;
  };
  auto with = [](Bytes bytes, size_t offset, uint8_t value) {
    bytes[offset] = value;
    return bytes;
  };
  const Case cases[] = {
      {"count 0", zv_fixtures::WithLe32(good, 12, 0)},
      {"count beyond the file", zv_fixtures::WithLe32(good, 12, 103)},
      {"loop start beyond the count", zv_fixtures::WithLe32(good, 16, 103)},
      {"loop past the end", zv_fixtures::WithLe32(zv_fixtures::WithLe32(good, 16, 50), 20, 53)},
      {"rate code 97", with(with(good, 24, 97), 25, 0)},
      {"rate code 4705", with(with(good, 24, 0x61), 25, 0x12)},
      {"byte 28 not 60", with(good, 28, 0)},
      {"too short", Bytes(good.begin(), good.begin() + 31)},
      // Mended: a count of 1 or 2 passes in a file of 32 bytes, which holds no sample at all;
      // played looped, the mixer divided by that count of 0.
      {"the header alone", zv_fixtures::WithLe32(Bytes(good.begin(), good.begin() + 32), 12, 2)},
  };
  for (const Case& c : cases) {
    dir_.WriteFile("towns/GAMEDAT/SE/E3.SND", AsString(c.sample));
    EXPECT_EQ(SdlPlayTownsEffect(3, 127, 64, -1, 0), 0) << c.what;
    EXPECT_EQ(SdlPlayTownsEffect(3, 127, 64, -1, 1), 0) << c.what << ", looped";
    Mix(4);
  }
  dir_.WriteFile("towns/GAMEDAT/SE/E3.SND", AsString(good));
  EXPECT_NE(SdlPlayTownsEffect(3, 127, 64, -1, 0), 0) << "a failed load is tried again";
}

// The game's effect requests take the FM Towns route: the effect router hands them to the
// edition's mixer, the radio static is its effect 23, and the flushes stop one effect by its
// handle or all of them.
TEST_F(TownsAudio, TheGamesEffectRequestsReachTheMixer) {
  ASSERT_TRUE(Start()) << SDL_GetError();
  PlaySfxWaveFileByNumber(kShortSample, -1, 0);
  const int shot = ChannelOf(kShortSample);
  ASSERT_GE(shot, 0) << "the request did not reach the FM Towns channels";
  EXPECT_EQ(SdlGetTownsChannel(shot).volume, 127) << "no source: full volume";
  EXPECT_EQ(SdlGetTownsChannel(shot).pan, 64);
  // Sample 1 of the ramp is 256: v = 128 x (256 x 127 / 127) / 128 = 256; pan 64 gives the left
  // v x (127 - 64) / 64 and the right v x 64 / 64.
  const std::vector<int16_t> out = Mix(2);
  EXPECT_EQ(out[2], 256 * 63 / 64);
  EXPECT_EQ(out[3], 256);

  PlaySnowStaticSound();
  const int staticChannel = ChannelOf(23);
  ASSERT_GE(staticChannel, 0);
  const TownsChannelView snow = SdlGetTownsChannel(staticChannel);
  EXPECT_EQ(snow.volume, 100);
  EXPECT_EQ(snow.pan, 64);
  EXPECT_EQ(snow.source, -1);
  PlaySnowStaticSound();
  EXPECT_EQ(SdlGetTownsChannel(staticChannel).handle, snow.handle) << "the static is not doubled";
  EXPECT_EQ(ChannelOf(23), staticChannel);

  // The flush with the static's handle stops only the static; without one it stops everything.
  FlushSoundEffectsAndLog(snow.handle, 0);
  EXPECT_EQ(ChannelOf(23), -1);
  EXPECT_EQ(ChannelOf(kShortSample), shot);
  FlushSoundEffectsAndLog(0, 0);
  EXPECT_EQ(ChannelOf(kShortSample), -1);
  for (int16_t sample : Mix(16)) ASSERT_EQ(sample, 0);
}

// The game's music requests take the FM Towns route: the dispatcher makes the request current
// and hands it to the CD player, and the event pump's per-frame service fills the ring.
TEST_F(TownsAudio, TheGamesMusicRequestsReachTheCdPlayer) {
  ASSERT_TRUE(Start()) << SDL_GetError();
  // Request 0 plays track 19, from sector 4 of the image.
  EXPECT_EQ(ProcessMusicScriptCommand(0, kMusicQueueStart), 1);
  EXPECT_EQ(nCurrentMusicTrack, 0);
  EXPECT_EQ(nMusicTrackComplete, 0);
  SdlPumpEvents();
  std::vector<int16_t> out = Mix(1);
  EXPECT_EQ(out[0], static_cast<int16_t>(4 * 2352 / 4));
  EXPECT_EQ(out[1], static_cast<int16_t>(-(4 * 2352 / 4)));
  EXPECT_EQ(GetMusicMode(), 0) << "the music plays";

  // Request 19 plays track 2 once; when it has been heard the scenes see the music complete.
  ProcessMusicScriptCommand(19, kMusicQueueStart);
  SdlPumpEvents();
  out = Mix(2 * 2352 / 4 + 1);
  EXPECT_EQ(out[0], static_cast<int16_t>(2 * 2352 / 4));
  SdlPumpEvents();
  EXPECT_EQ(GetMusicMode(), 1);

  // A stop request stops the CD on the next frame.
  ProcessMusicScriptCommand(0, kMusicQueueStart);
  SdlPumpEvents();
  EXPECT_NE(Mix(1)[0], 0);
  ProcessMusicScriptCommand(0, kMusicQueueStop);
  EXPECT_EQ(nCurrentMusicTrack, -1);
  SdlPumpEvents();
  EXPECT_EQ(nMusicTrackComplete, 1);
  EXPECT_EQ(Mix(1)[0], 0);
}

}  // namespace
