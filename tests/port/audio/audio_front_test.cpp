// The DOS audio front on a synthetic installation under SDL's dummy audio driver: the start and
// its messages, the title music read back from the device's callback, the music commands, the
// volumes, the routing of effects, and the real program's music under the disk driver, its
// pitches and tempo measured in the output.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "fixtures/audio_fakes.h"
#include "fixtures/installation.h"
#include "fixtures/music_data.h"
#include "fixtures/run_program.h"
#include "fixtures/temp_dir.h"
#include "game/music/music_scripts.h"
#include "port/audio/audio_core.h"
#include "port/audio/audio_devices.h"
#include "port/audio/mt32_roms.h"
#include "port/audio/music_front.h"
#include "port/audio/tarvexfx_player.h"

namespace {

using zv_fixtures::TempDir;

// Runs in a synthetic DOS installation as the program does, and puts everything back after.
class AudioFront : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = zv_fixtures::WriteInstallation(dir_, "zv", zv_fixtures::Edition::kDos);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    SdlSetMusicDevice(kSdlAudioDeviceDefault);
    SdlSetSoundDevice(kSdlAudioDeviceDefault);
    SdlSetMt32Roms(nullptr, nullptr);
    nMusicVolumeSetting = 20;
    nSfxVolumeSetting = 20;
    ResetMusicScripts();
  }
  void TearDown() override {
    SdlShutdownTarvexFxAudio();
    g_pfnSdlCreateDosMusicMutex = SDL_CreateMutex;
    g_pfnSdlStartDosAudioDevice = SdlStartAudio;
    SdlSetMusicDevice(kSdlAudioDeviceDefault);
    SdlSetSoundDevice(kSdlAudioDeviceDefault);
    std::filesystem::current_path(previous_);
  }

  // Output buffers as the device's thread takes them.
  std::vector<int16_t> Callback(int buffers) {
    std::vector<int16_t> out;
    std::vector<uint8_t> buffer(kSdlAudioBufferFrames * kSdlAudioFrameBytes);
    for (int i = 0; i < buffers; ++i) {
      SDL_LockAudioDevice(g_wAudioDevice);
      SdlAudioCallback(nullptr, buffer.data(), static_cast<int>(buffer.size()));
      SDL_UnlockAudioDevice(g_wAudioDevice);
      const auto* samples = reinterpret_cast<const int16_t*>(buffer.data());
      out.insert(out.end(), samples, samples + buffer.size() / 2);
    }
    return out;
  }

  std::string Start(int ownsDevice, int expected = 1) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(SdlInitializeTarvexFxAudio(ownsDevice), expected);
    // The tests take the device's buffers themselves (Callback), so that what a buffer holds
    // does not depend on how many the device's own thread has taken meanwhile.
    if (g_wAudioDevice != 0) SDL_PauseAudioDevice(g_wAudioDevice, 1);
    return testing::internal::GetCapturedStderr();
  }

  TempDir dir_;
  std::string root_;
  std::filesystem::path previous_;
};

int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST_F(AudioFront, TheDriverOpensTheDeviceAndTheTitleMusicIsHeard) {
  EXPECT_EQ(Start(1), "DOS TarvexFX audio enabled: music on the AdLib, sound effects on the AdLib.\n");
  ASSERT_NE(g_wAudioDevice, 0u);
  EXPECT_EQ(SdlUsingTarvexFxMusic(), 1);
  EXPECT_EQ(Peak(Callback(2)), 0) << "silence before any music";

  ASSERT_EQ(SdlTarvexFxMusicCommand(23, kMusicQueueSwitch), 1);
  EXPECT_EQ(nMusicTrackComplete, 0);
  EXPECT_GT(Peak(Callback(4)), 1000) << "the title's chord";
  EXPECT_EQ(SdlTarvexFxMusicCommand(23, kMusicQueueSwitch), 0) << "the playing track is not restarted";

  // Mode 1 queues behind the loop end; a second request while one waits is ignored.
  EXPECT_EQ(SdlTarvexFxMusicCommand(5, kMusicQueueBreak), 1);
  EXPECT_EQ(g_nSdlQueuedMusicTrack, 5);
  EXPECT_EQ(SdlTarvexFxMusicCommand(6, kMusicQueueSwitch), 0);
  // The title's loop is left at its end (40 beats, 20 s), then the queued track plays.
  Callback(16 * 21);
  SdlServiceTarvexFxMusic();
  EXPECT_EQ(g_nSdlActiveMusicTrack, 5);
  EXPECT_EQ(g_nSdlQueuedMusicTrack, -1);

  SdlStopTarvexFxMusic();
  EXPECT_EQ(SdlGetTarvexFxMusicSequencePosition(), -1);
  SdlServiceTarvexFxMusic();
  EXPECT_EQ(nMusicTrackComplete, 1);
  EXPECT_EQ(SdlTarvexFxMusicCommand(99, kMusicQueueSwitch), 0) << "a track the archive lacks";
}

// Mended: the start went on without its mutex when SDL could not make one.
TEST_F(AudioFront, AStartWithoutItsMutexFailsAndLeavesNothingRunning) {
  g_pfnSdlCreateDosMusicMutex = []() -> SDL_mutex* { return nullptr; };
  const std::string err = Start(1, 0);
  EXPECT_EQ(err.rfind("Unable to create the DOS music lock", 0), 0u) << err;
  EXPECT_EQ(g_bSdlDosMusicInitialized, 0);
  EXPECT_EQ(g_pSdlTarvexFxSoundPlayer, nullptr);
  EXPECT_EQ(g_pSdlDosMusicArchive, nullptr);
  EXPECT_EQ(g_wAudioDevice, 0u);
}

// The device's thread may take a buffer the moment the device opens. By then the driver is its
// owner, so the buffer gets the driver's output once, from its own mixer, and the core's call for
// a driver that joins another's device adds nothing on top.
int nJoinerPeak = -1;
int JoinerMixAtDeviceStart(SdlAudioMixer mixer, SdlCriticalSection* section, uint32_t* tick) {
  EXPECT_EQ(SdlPlayDosSoundEffect(2, 127, 64, -1, 0), 1);
  std::vector<int16_t> buffer(2 * kSdlAudioBufferFrames * 4, 0);
  SdlMixTarvexFxMusic(buffer.data(), kSdlAudioBufferFrames * 4);
  nJoinerPeak = Peak(buffer);
  return SdlStartAudio(mixer, section, tick);
}

TEST_F(AudioFront, TheDeviceOpensWithTheDriverAlreadyItsOwner) {
  g_pfnSdlStartDosAudioDevice = JoinerMixAtDeviceStart;
  Start(1);
  EXPECT_EQ(nJoinerPeak, 0) << "the effect was mixed by the joiner's call as well";
  ASSERT_NE(g_wAudioDevice, 0u);
  EXPECT_GT(Peak(Callback(4)), 1000) << "the effect, through the driver's own mixer";
}

TEST_F(AudioFront, MissingOrDamagedFilesAreNamed) {
  struct Case {
    const char* file;
    std::string contents;  // empty: removed
    const char* message;
  };
  const Case cases[] = {
      {"MUSIC.MID", "", "Unable to load GAMEDAT/MUSIC.MID.\n"},
      {"ZVMOTEX.TIM", "", "Unable to load GAMEDAT/ZVMOTEX.TIM.\n"},
      {"ZVMOTEX.TIM", "damaged", "Unable to decode TarvexFX AdLib timbres.\n"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path path = std::filesystem::path(root_) / "GAMEDAT" / c.file;
    const std::string kept = zv_fixtures::ReadWholeFile(path.string());
    if (c.contents.empty()) {
      std::filesystem::remove(path);
    } else {
      dir_.WriteFile(std::string("zv/GAMEDAT/") + c.file, c.contents);
    }
    EXPECT_EQ(Start(1, 0), c.message) << c.file;
    EXPECT_EQ(g_bSdlDosMusicInitialized, 0);
    dir_.WriteFile(std::string("zv/GAMEDAT/") + c.file, kept);
  }
  // The archive beside GAMEDAT serves as well.
  std::filesystem::rename(std::filesystem::path(root_) / "GAMEDAT" / "MUSIC.MID",
                          std::filesystem::path(root_) / "music.mid");
  Start(1);
  EXPECT_EQ(g_bSdlDosMusicInitialized, 1);
}

TEST_F(AudioFront, TheMt32WithoutRomsLeavesTheAdlibPlayingAndSaysWhy) {
  SdlSetMusicDevice(kSdlAudioDeviceMt32);
  EXPECT_EQ(Start(1),
            "MT-32 unavailable, using the AdLib: No MT-32 ROM folder is set.\n"
            "DOS TarvexFX audio enabled: music on the AdLib, sound effects on the AdLib.\n");
  SdlShutdownTarvexFxAudio();

  zv_fixtures::FakeMt32Library fake;
  TempDir roms;
  roms.WriteFile("c.rom", zv_fixtures::FakeRomImage("ctrl_cm32l_1_02"));
  roms.WriteFile("p.rom", zv_fixtures::FakeRomImage("pcm_cm32l"));
  SdlSetMt32Roms(roms.path().c_str(), "");
  SdlSetSoundDevice(kSdlAudioDeviceMt32);
  EXPECT_EQ(Start(1),
            "MT-32: ctrl_cm32l_1_02 and pcm_cm32l (cm32l_1_02)\n"
            "DOS TarvexFX audio enabled: music on the MT-32, sound effects on the MT-32.\n");
  EXPECT_EQ(g_pSdlTarvexFxSoundPlayer, nullptr);
  ASSERT_EQ(SdlTarvexFxMusicCommand(23, kMusicQueueSwitch), 1);
  zv_fixtures::Mt32Log().messages.clear();
  const std::vector<int16_t> out = Callback(1);
  EXPECT_EQ(out[0], 100) << "the MT-32's output";
  EXPECT_FALSE(zv_fixtures::Mt32Log().messages.empty()) << "the song's events reached the MT-32";
}

TEST_F(AudioFront, WithTheReReleaseDevicesOnlyTheIntroTrackPlays) {
  EXPECT_EQ(Start(0), "TarvexFX intro music enabled.\n");
  EXPECT_EQ(SdlUsingTarvexFxMusic(), 0);
  EXPECT_EQ(g_pSdlTarvexFxSoundPlayer, nullptr) << "the re-release plays wave effects";
  nCurrentMusicTrack = 5;
  ASSERT_EQ(SdlTarvexFxMusicCommand(5, kMusicQueueSwitch), 1);
  SdlServiceTarvexFxMusic();
  EXPECT_EQ(g_pSdlTarvexFxPlayer, nullptr) << "discarded at the next frame";
  nCurrentMusicTrack = kSdlIntroMusicTrack;
  ASSERT_EQ(SdlTarvexFxMusicCommand(kSdlIntroMusicTrack, kMusicQueueSwitch), 1);
  SdlServiceTarvexFxMusic();
  EXPECT_NE(g_pSdlTarvexFxPlayer, nullptr);
  // It joins the uq mixer's buffer: added, not written.
  std::vector<int16_t> buffer(2 * 1470, 0);
  SdlMixTarvexFxMusic(buffer.data(), 1470);
  EXPECT_GT(Peak(buffer), 1000);
}

TEST_F(AudioFront, VolumeSettingsGiveTheGainsAndSilenceStopsTheEffects) {
  const int32_t gains[11] = {0, 20479, 25599, 28159, 30719, 31231, 31487, 31743, 32255, 32511, 32767};
  for (int setting = 0; setting <= 20; ++setting) {
    EXPECT_EQ(SdlVolumeSettingGain(setting), gains[setting / 2]) << "setting " << setting;
  }
  Start(1);
  ASSERT_EQ(SdlPlayDosSoundEffect(12, 127, 64, -1, 0), 1);
  nSfxVolumeSetting = 0;
  SdlServiceTarvexFxMusic();
  EXPECT_EQ(g_nSdlDosSoundGain, 0);
  for (const TarvexFxSoundEffect& slot : g_pSdlTarvexFxSoundPlayer->effects) EXPECT_FALSE(slot.active);
  EXPECT_EQ(SdlPlayDosSoundEffect(12, 127, 64, -1, 0), 0);
}

TEST(EffectRouter, PanAndLoudnessFollowTheSourcesPlace) {
  const int32_t right[3] = {256, 0, 0};
  struct Case {
    int32_t offset[3];
    int32_t pan;
  };
  const Case cases[] = {{{1000, 0, 0}, 127}, {{-1000, 0, 0}, 0}, {{0, 0, 1000}, 64}, {{700, 0, 700}, 109},
                        {{0, 0, 0}, 64}};
  for (const Case& c : cases) {
    EXPECT_EQ(SdlPlaceSoundEffect(c.offset, right).pan, c.pan) << c.offset[0] << "," << c.offset[2];
  }
  const int32_t far[3] = {0, 15103999, 0};
  EXPECT_EQ(SdlPlaceSoundEffect(far, right).distance, 15103999u);

  // The DOS routes: 127 less one per 128,000 (500 world units), none past step 117.
  EXPECT_EQ(SdlDosEffectVolume(0), 127);
  EXPECT_EQ(SdlDosEffectVolume(15103999), 10);
  EXPECT_EQ(SdlDosEffectVolume(15104000), -1);
  // Mended: the wave route's value took the distance itself, so near sources were silent (5 is
  // below 10) and far ones loudest; it now falls with distance like the DOS routes.
  EXPECT_EQ(SdlWaveEffectLoudness(false, 0), 32000);
  EXPECT_EQ(SdlWaveEffectLoudness(true, 5), 32000);
  EXPECT_GT(SdlWaveEffectLoudness(true, 40000), SdlWaveEffectLoudness(true, 5000000));
  EXPECT_EQ(SdlWaveEffectLoudness(true, 15103999), 32000 * 10 / 127);
  EXPECT_EQ(SdlWaveEffectLoudness(true, 15104000), -1);
}

TEST_F(AudioFront, TheRouterRefusesSourcesThatAreNoSlot) {
  Start(1);
  EXPECT_EQ(SdlPlayGameSoundEffect(1, -1, 0), 1);
  EXPECT_EQ(SdlPlayGameSoundEffect(1, 64, 0), 0);
  // Mended: a negative source other than -1 indexed the object arrays.
  EXPECT_EQ(SdlPlayGameSoundEffect(1, -2, 0), 0);
  EXPECT_EQ(SdlPlayGameSoundEffect(1, -32768, 0), 0);
  EXPECT_EQ(SdlPlayGameSoundEffect(12, -1, 0), 1);
}

// The title's song of the real program's run: the chord C4, E4, G4 for 192 ticks (a second at
// division 96 and the start tempo of 500,000 us a quarter), a rest of 96 ticks, and the loop
// back to the first note-on: a period of 288 ticks, 1.5 s, 33,075 frames.
zv_fixtures::Bytes TitleSongWithRest() {
  using zv_fixtures::MidiEvent;
  std::vector<MidiEvent> events = {{0, zv_fixtures::NoteOn(0, 60, 100)}, {0, zv_fixtures::NoteOn(0, 64, 100)},
                                   {0, zv_fixtures::NoteOn(0, 67, 100)}, {192, zv_fixtures::NoteOff(0, 60)},
                                   {0, zv_fixtures::NoteOff(0, 64)},     {0, zv_fixtures::NoteOff(0, 67)}};
  // The loop event's first data byte lies 4 bytes after these events (its one-byte delta of 96,
  // then 0xFE, the type and the length); the jump goes back to the first event.
  const auto offset = static_cast<uint16_t>(zv_fixtures::BuildMidiTrack(events).size() - 8 + 4);
  events.push_back({96, zv_fixtures::DriverEvent(0, {static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8)})});
  events.push_back({0, zv_fixtures::DriverEvent(1, {})});
  events.push_back({0, zv_fixtures::EndOfTrack()});
  return zv_fixtures::BuildMidiFile(0, 96, {zv_fixtures::BuildMidiTrack(events)});
}

// The power at a frequency of count samples from `from` at 22,050 a second (Goertzel's recursion).
double PowerAt(const std::vector<int16_t>& samples, size_t from, size_t count, double hertz) {
  const double coefficient = 2 * std::cos(2 * std::numbers::pi * hertz / 22050);
  double previous = 0;
  double before = 0;
  for (size_t i = from; i < from + count; ++i) {
    const double value = samples[i] + coefficient * previous - before;
    before = previous;
    previous = value;
  }
  return previous * previous + before * before - coefficient * previous * before;
}

// The spectrum's peaks from 50 to 1,500 Hz at 1 Hz steps over count samples from `from`: the
// frequencies of its strongest local maxima, strongest first, and the share of the whole power
// that lies within 3 Hz of the expected frequencies.
struct Spectrum {
  std::vector<int> peaks;
  double shareNearExpected;
};
Spectrum SpectrumOf(const std::vector<int16_t>& samples, size_t from, size_t count,
                    const std::vector<double>& expected) {
  std::vector<double> power;
  for (int f = 50; f <= 1500; ++f) power.push_back(PowerAt(samples, from, count, f));
  double total = 0;
  double near = 0;
  std::vector<std::pair<double, int>> maxima;
  for (size_t i = 0; i < power.size(); ++i) {
    const int f = static_cast<int>(i) + 50;
    total += power[i];
    for (double e : expected) {
      if (std::abs(f - e) <= 3) {
        near += power[i];
        break;
      }
    }
    if (i > 0 && i + 1 < power.size() && power[i] > power[i - 1] && power[i] >= power[i + 1]) {
      maxima.push_back({power[i], f});
    }
  }
  std::sort(maxima.rbegin(), maxima.rend());
  Spectrum spectrum{{}, total > 0 ? near / total : 0};
  for (size_t i = 0; i < maxima.size() && i < expected.size(); ++i) spectrum.peaks.push_back(maxima[i].second);
  std::sort(spectrum.peaks.begin(), spectrum.peaks.end());
  return spectrum;
}

// What the output file holds as the music's onsets: the frames at which a sound starts after at
// least a tenth of a second below 1/32 of full scale, and where each sound ends (its last frame
// above that) before the next quiet tenth.
struct Sounds {
  std::vector<size_t> starts;
  std::vector<size_t> ends;
};
Sounds SoundsOf(const std::vector<int16_t>& left) {
  constexpr int kQuiet = 1024;
  constexpr size_t kQuietFrames = 2205;
  Sounds sounds;
  size_t quiet = kQuietFrames;
  size_t lastLoud = 0;
  bool inSound = false;
  for (size_t i = 0; i < left.size(); ++i) {
    if (std::abs(static_cast<int>(left[i])) >= kQuiet) {
      if (!inSound && quiet >= kQuietFrames) {
        sounds.starts.push_back(i);
        inSound = true;
      }
      quiet = 0;
      lastLoud = i;
    } else if (++quiet == kQuietFrames && inSound) {
      sounds.ends.push_back(lastLoud);
      inSound = false;
    }
  }
  return sounds;
}

std::vector<int16_t> LeftChannel(const std::string& bytes) {
  std::vector<int16_t> left(bytes.size() / 4);
  for (size_t i = 0; i < left.size(); ++i) std::memcpy(&left[i], bytes.data() + 4 * i, 2);
  return left;
}

// The player's path: the real program on a synthetic installation with SDL's disk driver, its
// default switches. The startup intro's song holds C4 and G4 for 480 ticks (2.5 s, 55,125
// frames) and ends; the title's loops its chord with a rest every 1.5 s. The pitches are worked
// from the notes as the driver plays them (timbre bytes 18 to 39 all 0: pitch = note x 256 in
// 256ths of a semitone, s = note + 6, block = s / 12 - 2, F-number F[s mod 12]) and the chip's
// output frequency F-number x 49,716 / 2^(20 - block): C4 686 in block 3, 260.2 Hz; E4 864 in
// block 3, 327.7 Hz; G4 514 in block 4, 389.9 Hz.
TEST(AudioProgram, TheIntroAndTitleMusicSoundAtTheirPitchesAndTempo) {
  TempDir dir;
  TempDir home;
  const std::string root =
      zv_fixtures::WriteFlyingInstallation(dir, "zv", zv_fixtures::PatrolSeries(), {1, 2, 8, 29});
  std::map<int, zv_fixtures::Bytes> tracks;
  for (int n = 0; n <= 40; ++n) tracks[n] = zv_fixtures::BuildLoopingChordSong(96);
  tracks[19] = zv_fixtures::BuildIntroSong(96);
  tracks[23] = TitleSongWithRest();
  dir.WriteFile("zv/GAMEDAT/MUSIC.MID", zv_fixtures::AsString(zv_fixtures::BuildMusicArchive(tracks)));
  const std::string output = home.Join("audio.raw");
  std::vector<int16_t> left;
  Sounds sounds;
  // The intro and three of the title's sounds, the third one second long.
  const auto heard = [&] {
    if (!std::filesystem::exists(output)) return false;
    left = LeftChannel(zv_fixtures::ReadWholeFile(output));
    sounds = SoundsOf(left);
    return sounds.starts.size() >= 4 && left.size() >= sounds.starts[3] + 22050;
  };
  const zv_fixtures::ProgramRun run = zv_fixtures::RunProgramToDiskAudio(root, home.path(), output, heard);
  std::string seen;
  for (size_t i = 0; i < sounds.starts.size(); ++i) {
    seen += std::to_string(sounds.starts[i]) + (i < sounds.ends.size() ? "-" + std::to_string(sounds.ends[i]) : "") + " ";
  }
  ASSERT_TRUE(run.reached) << "sounds at frames " << seen << "; " << run.err;
  // SDL's disk driver announces itself on standard error; the rest is the program's own.
  EXPECT_EQ(zv_fixtures::OwnErrorLines(run.err),
            "DOS TarvexFX audio enabled: music on the AdLib, sound effects on the AdLib.\n");

  const size_t intro = sounds.starts[0];
  ASSERT_GE(sounds.ends.size(), 1u);
  EXPECT_NEAR(static_cast<double>(sounds.ends[0] - intro), 55125, 50) << "the intro's 480 ticks; " << seen;
  const Spectrum introSpectrum = SpectrumOf(left, intro + 2205, 22050, {260.2, 389.9});
  EXPECT_EQ(introSpectrum.peaks, (std::vector<int>{260, 390})) << "the intro's C4 and G4";
  EXPECT_GT(introSpectrum.shareNearExpected, 0.9) << "nothing but the two notes";

  for (size_t i = 2; i < 4; ++i) {
    EXPECT_NEAR(static_cast<double>(sounds.starts[i] - sounds.starts[i - 1]), 33075, 20)
        << "the title's loop of 288 ticks; " << seen;
  }
  const Spectrum titleSpectrum = SpectrumOf(left, sounds.starts[1] + 2205, 17640, {260.2, 327.7, 389.9});
  EXPECT_EQ(titleSpectrum.peaks, (std::vector<int>{260, 328, 390})) << "the title's chord";
  EXPECT_GT(titleSpectrum.shareNearExpected, 0.9) << "nothing but the three notes";
}

}  // namespace
