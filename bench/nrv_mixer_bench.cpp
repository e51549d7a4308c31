// The remake's mixer: one 512-frame device buffer with four sounds on its channels (the
// afterburner's loop among them) and a speech stream, without music and with SoundFont music of
// three parts (piano chords, bass and drums) on Debian's General MIDI SoundFont. Counters:
// seconds of output per CPU second (the aim: 500 or more; its inverse is the buffer's share of
// its 10.7 ms).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "fixtures/nrv_chunk_data.h"
#include "fixtures/nrv_mac_data.h"
#include "fixtures/temp_dir.h"
#include "remake/output/nrv_music.h"
#include "remake/output/nrv_sound.h"

namespace {

using zv_fixtures::Bytes;
using zv_fixtures::MusicNote;
using zv_fixtures::MusicRest;

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr double kBufferSeconds = static_cast<double>(kNrvBufferFrames) / kNrvOutputRate;

// Ten seconds of a 22,050 Hz tone for each sound, so that none ends while it is timed.
Bytes LongSound(int period) {
  Bytes samples(220500);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i % period < period / 2u ? 0xA0 : 0x60);
  return zv_fixtures::BuildSnd(samples, 0x56220000);
}

// Eight seconds at 600 units a second: a three-note piano chord every half second, a bass note
// every quarter, a drum every eighth.
Bytes DenseTrack() {
  zv_fixtures::MusicTrackSpec spec;
  spec.timeScale = 600;
  spec.duration = 4800;
  spec.requests = {{0, 1}, {2, 34}, {9, 0x4000 | 1}};
  for (int beat = 0; beat < 16; ++beat) {
    std::vector<uint32_t> words;
    const uint32_t root = 48 + static_cast<uint32_t>(beat % 4) * 2;
    for (uint32_t step : {0u, 4u, 7u}) words.push_back(MusicNote(0, root + step + 12, 90, 290));
    words.push_back(MusicNote(2, root - 12, 100, 140));
    words.push_back(MusicNote(9, 36, 100, 60));
    words.push_back(MusicRest(75));
    words.push_back(MusicNote(9, 42, 80, 60));
    words.push_back(MusicRest(75));
    words.push_back(MusicNote(2, root, 100, 140));
    words.push_back(MusicNote(9, 38, 100, 60));
    words.push_back(MusicRest(75));
    words.push_back(MusicNote(9, 42, 80, 60));
    words.push_back(MusicRest(75));
    spec.samples.push_back(words);
  }
  return zv_fixtures::BuildMusicMovie(spec);
}

void BM_NrvMixerBuffer(benchmark::State& state) {
  struct stat status {};
  if (stat(kSoundFont, &status) != 0) {
    state.SkipWithError("no General MIDI SoundFont installed");
    return;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ZV1_NRV_SOUNDFONT", kSoundFont, 1);
  zv_fixtures::TempDir dir;
  std::vector<zv_fixtures::CmfChunk> chunks;
  for (uint32_t id : {1u, 2u, 3u, 12u}) chunks.push_back({"snd ", id, LongSound(20 + static_cast<int>(id)), false, false, 0});
  dir.WriteFile("CMFs/Sounds.CMF", zv_fixtures::AsString(zv_fixtures::BuildCmf(chunks)));
  dir.WriteFile("MIDI/INTRO.MooV", zv_fixtures::AsString(DenseTrack()));
  zv_fixtures::ScopedCurrentDir here(dir.path());
  if (SdlInitNrvSound(nullptr) != 0 || g_nSdlNrvSoundDevice == 0 || SdlInitNrvMusic() != 0) {
    state.SkipWithError(SDL_GetError());
    SdlFreeNrvSound();
    return;
  }
  SDL_PauseAudioDevice(g_nSdlNrvSoundDevice, 1);
  if (state.range(0) != 0) SdlPlayNrvMusic("INTRO.MooV", 50);
  for (int32_t number : {1, 2, 3, 12}) SdlPlayNrvSound(number, 200);
  Bytes speech(480000 * 2);
  for (size_t i = 0; i < speech.size(); ++i) speech[i] = static_cast<uint8_t>(i * 37);
  SdlQueueNrvPcm(speech.data(), speech.size(), 22050, AUDIO_S16MSB, 0.5f);
  std::vector<float> buffer(2 * kNrvBufferFrames);
  for (auto _ : state) {
    SdlMixNrvSound(nullptr, reinterpret_cast<uint8_t*>(buffer.data()), kNrvBufferFrames * 8);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["x_real_time"] =
      benchmark::Counter(kBufferSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  SdlFreeNrvSound();
}
BENCHMARK(BM_NrvMixerBuffer)->ArgName("music")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
