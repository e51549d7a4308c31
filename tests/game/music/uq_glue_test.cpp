// The game's side of the re-release's audio on a running uq sound system and stream player
// (SDL's dummy audio driver), in the GAMEDAT folder of a synthetic re-release installation: the
// music requests reaching the stream player, the wave cache, pans, the radio static, and the
// bounded stream path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "fixtures/installation.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/game_entry.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "port/audio/audio_devices.h"
#include "port/audio/wave_route.h"
#include "port/editions/data_editions.h"
#include "uq/Src/Streamer/uq_stream_file.h"
#include "uq/Src/Streamer/uq_streamer.h"
#include "uq/src/sound/uq_sound.h"

namespace {

class UqGlue : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = zv_fixtures::WriteInstallation(dir_, "zv", zv_fixtures::Edition::kReRelease);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(root_ + "/GAMEDAT");
    SdlResetDataEditions();
    ResetMusicScripts();
    nMusicPlaybackMode = 4;
    bUqAudioEnabled = 1;
    InitializeAudioSystem(nullptr);
    InitializeAudioStreamer(nullptr);
  }
  void TearDown() override {
    if (dwUqStreamerStatus & kUqStreamerInitialised) uq_streamer_destroy();
    ServiceAudioStream();
    ResetMusicScripts();
    std::filesystem::current_path(previous_);
    SdlResetDataEditions();
  }

  static int Entries() {
    int count = 0;
    for (const WaveTableEntry* e = pWaveTableHead; e != nullptr; e = e->pNext) ++count;
    return count;
  }
  static int Sounds(UqSound* list) {
    int count = 0;
    for (; list != nullptr; list = list->pNext) ++count;
    return count;
  }

  zv_fixtures::TempDir dir_;
  std::string root_;
  std::filesystem::path previous_;
};

TEST_F(UqGlue, MusicRequestsOpenTheirStreamAndSetIntensityOrTrigger) {
  ASSERT_NE(dwUqStreamerStatus & kUqStreamerInitialised, 0);
  EXPECT_EQ(uq_streamer_intensity(), 25) << "the player starts at intensity 25";
  // The title's request opens "preflite.str" and starts it (23 has no tag to force).
  ProcessMusicScriptCommand(23, kMusicQueueSwitch);
  EXPECT_EQ(nMusicStreamSet, 0);
  const std::string path = szStreamerPathBuffer;
  EXPECT_EQ(path, std::filesystem::current_path().string() + "\\..\\streams\\preflite.str");
  EXPECT_NE(dwUqStreamerStatus & kUqStreamerPlayRequested, 0);
  EXPECT_EQ(bStreamerAudioRunning, 1);
  UpdateStreamerStoppedFlag();
  EXPECT_EQ(nMusicTrackComplete, 0);
  // While it plays, a request of the same set is a pending trigger.
  ProcessMusicScriptCommand(20, kMusicQueueStart);
  EXPECT_EQ(uq_streamer_pending_trigger(), 1);

  // "mission.str" opens without the trigger from before; request 3 is intensity 3, 8 a trigger.
  ProcessMusicScriptCommand(3, kMusicQueueBreak);
  EXPECT_EQ(nMusicStreamSet, 2);
  EXPECT_EQ(uq_streamer_pending_trigger(), kUqNoTrigger);
  EXPECT_EQ(uq_streamer_intensity(), 3);
  EXPECT_EQ(bStreamerAudioRunning, 1) << "the intensity started the new stream";
  ProcessMusicScriptCommand(8, kMusicQueueInterrupt);
  EXPECT_EQ(uq_streamer_pending_trigger(), 8);

  // Mended: 19 closes the stream and forgets its set, so the next "mission.str" request opens
  // it again.
  ProcessMusicScriptCommand(19, kMusicQueueStart);
  EXPECT_EQ(nMusicStreamSet, -1);
  EXPECT_EQ(dwUqStreamerStatus & kUqStreamerOpen, 0);
  ProcessMusicScriptCommand(16, kMusicQueueBreak);
  EXPECT_EQ(nMusicStreamSet, 2);
  EXPECT_NE(dwUqStreamerStatus & kUqStreamerOpen, 0);
  EXPECT_NE(dwUqStreamerStatus & kUqStreamerPlayRequested, 0);

  StopMusic(0);
  EXPECT_EQ(bStreamerAudioRunning, 0);
  EXPECT_EQ(dwUqStreamerStatus & kUqStreamerPlayRequested, 0);
  UpdateStreamerStoppedFlag();
  EXPECT_EQ(nMusicTrackComplete, 1);
}

TEST_F(UqGlue, AnEffectIsLoadedOnceUntilTheSceneResetsTheCache) {
  ASSERT_EQ(SdlPlayGameSoundEffect(5, -1, 0), 1);
  ASSERT_EQ(Entries(), 1);
  EXPECT_STREQ(pWaveTableHead->pszName, "sfx04.wav");
  const UqSound* sound = pPlayingSounds;
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->wVolume, 16000) << "the router's full 32,000, halved";
  EXPECT_EQ(sound->wPan, 0) << "no source: the centre";
  EXPECT_NE(sound->dwFlags & kUqSoundDeleteOnStop, 0u);

  // Played again from the cache: the file is not opened a second time.
  std::filesystem::remove("sfx04.wav");
  EXPECT_EQ(SdlPlayGameSoundEffect(5, -1, 0), 1);
  EXPECT_EQ(Entries(), 1);
  EXPECT_EQ(Sounds(pPlayingSounds), 2);

  ResetSoundStateForScene();
  EXPECT_EQ(Entries(), 0);
  EXPECT_EQ(pPlayingSounds, nullptr);
  EXPECT_EXIT(SdlPlayGameSoundEffect(5, -1, 0), ::testing::ExitedWithCode(1),
              "^playWAVE Unable to open file 'sfx04.wav'\n");
}

TEST_F(UqGlue, PansAndTheRadioStatic) {
  struct Case {
    int32_t pan;
    uint16_t uq;
  };
  const Case cases[] = {{64, 0}, {0, 0x4000}, {127, 0xC100}, {-1, 0x4000}, {200, 0xC100}, {96, 0xE000}};
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<uint16_t>(SdlWavePan(c.pan)), c.uq) << "pan " << c.pan;
  }
  SdlPlayWaveWithPan("sfx01.wav", 0, 20000, 0);
  ASSERT_NE(pPlayingSounds, nullptr);
  EXPECT_EQ(pPlayingSounds->wPan, 0x4000);
  EXPECT_EQ(pPlayingSounds->wVolume, 10000);
  EXPECT_EQ(g_nSdlPendingWavePanDepth, 0) << "the pan was for that call alone";

  PlaySnowStaticSound();
  ASSERT_NE(pSnowStaticSound, nullptr);
  EXPECT_STREQ(pSnowStaticWave->pszName, "SNOW");
  EXPECT_EQ(pSnowStaticSound->wVolume, 50000);
  EXPECT_EQ(pSnowStaticSound->dwFlags & kUqSoundDeleteOnStop, 0u);
  PlaySnowStaticSound();
  EXPECT_EQ(Entries(), 2) << "playing: neither loaded nor started again";
  uq_sound_stop(pSnowStaticSound);
  PlaySnowStaticSound();
  EXPECT_EQ(uq_sound_is_playing(pSnowStaticSound), 1) << "stopped: started again";

  // Mended: the failure named "sfx23" without its closing quote.
  ResetSoundState();
  EXPECT_EQ(pSnowStaticSound, nullptr);
  std::filesystem::remove("sfx22.wav");
  EXPECT_EXIT(PlaySnowStaticSound(), ::testing::ExitedWithCode(1),
              "^playWAVE Unable to open file 'sfx22.wav'\n");
}

// Mended: folder and name went unchecked into the path buffer.
TEST_F(UqGlue, AStreamPathTooLongForItsBufferIsRefused) {
  ProcessMusicScriptCommand(23, kMusicQueueSwitch);
  ASSERT_NE(dwUqStreamerStatus & kUqStreamerOpen, 0);
  // A GAMEDAT folder at 4,075 characters: its streams folder fits the port's paths, the stream
  // file's path does not.
  std::string deep = dir_.path();
  while (deep.size() < 4075 - 8) {
    deep += "/" + std::string(std::min<size_t>(200, 4075 - 8 - deep.size() - 1), 'd');
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0) << deep.size();
  }
  ASSERT_EQ(mkdir((deep + "/GAMEDAT").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((deep + "/STREAMS").c_str(), 0700), 0);
  ASSERT_EQ(chdir((deep + "/GAMEDAT").c_str()), 0);
  testing::internal::CaptureStderr();
  ProcessMusicScriptCommand(3, kMusicQueueBreak);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot play the stream file \"mission.str\": its path is too long.\n");
  EXPECT_EQ(dwUqStreamerStatus & kUqStreamerOpen, 0) << "the open stream was closed as by an open";
  EXPECT_EQ(szStreamerPathBuffer[0], '\0');
}

}  // namespace
