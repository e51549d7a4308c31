// The DOS audio path per OPL2 core: the music player on dense nine-voice music with rhythm, the
// effect player with eight effects on its two chips, and the whole mix of both as the audio
// device takes it, in 1,470-frame buffers at 22,050 Hz. Counters: seconds of output per CPU
// second, and the slowest buffer beside its 66.7 ms budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "fixtures/music_data.h"
#include "port/audio/opl2_chip.h"
#include "port/audio/tarvexfx_player.h"

namespace {

using zv_fixtures::Bytes;
using zv_fixtures::MidiEvent;
using zv_fixtures::TimbreSpec;

constexpr int kBufferFrames = 1470;
constexpr double kBufferMs = 1000.0 * kBufferFrames / 22050.0;

SdlOpl2Core nCore = SdlOpl2Core::kWoody;
SdlOpl2Chip* MakeChip() { return SdlCreateOpl2ChipOfCore(nCore); }

Bytes Bank() {
  std::vector<TimbreSpec> timbres(1);
  const struct {
    uint8_t program;
    uint8_t rhythm;
  } drums[] = {{128, 6}, {114, 7}, {113, 8}, {134, 9}, {132, 10}};
  for (const auto& d : drums) {
    TimbreSpec t;
    t.program = d.program;
    t.rhythm = d.rhythm;
    timbres.push_back(t);
  }
  for (int program = 1; program < 48; ++program) {
    TimbreSpec t;
    t.program = static_cast<uint8_t>(program);
    t.modulator[1] = 0x10;  // an audible modulator: FM rather than a plain sine
    t.vibratoSpeed = 8;
    t.vibratoDepth = 40;
    timbres.push_back(t);
  }
  return zv_fixtures::BuildTimbreBank(timbres);
}

// Six melodic channels changing notes every eighth of a beat, and drums on every eighth, looped.
Bytes DenseSong() {
  std::vector<MidiEvent> events;
  for (int channel = 0; channel < 6; ++channel) {
    events.push_back({0, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(1 + channel)}});
  }
  static const int kDrums[4] = {35, 42, 38, 46};
  for (int step = 0; step < 64; ++step) {
    for (int channel = 0; channel < 6; ++channel) {
      const int note = 48 + channel * 5 + (step * 7 + channel * 3) % 12;
      events.push_back({channel == 0 ? 12u : 0u, zv_fixtures::NoteOn(channel, note, 100)});
    }
    events.push_back({0, zv_fixtures::NoteOn(9, kDrums[step % 4], 110)});
    events.push_back({0, zv_fixtures::NoteOn(9, 41, 90)});
    for (int channel = 0; channel < 6; ++channel) {
      const int note = 48 + channel * 5 + (step * 7 + channel * 3) % 12;
      events.push_back({0, zv_fixtures::NoteOff(channel, note)});
    }
  }
  // Loop back to the first note: offset from the loop's first data byte to the first event.
  Bytes body = zv_fixtures::BuildMidiTrack(events);
  const auto offset = static_cast<int16_t>(body.size() - 8 + 4);
  events.push_back({0, zv_fixtures::DriverEvent(0, {static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8)})});
  events.push_back({0, zv_fixtures::EndOfTrack()});
  return zv_fixtures::BuildMidiFile(0, 96, {zv_fixtures::BuildMidiTrack(events)});
}

struct Players {
  SdlTarvexFxPlayer* music = nullptr;
  SdlTarvexFxPlayer* effects = nullptr;
  explicit Players(bool withMusic, int effectCount) {
    SdlSetOpl2ChipFactory(MakeChip);
    const Bytes bank = Bank();
    if (withMusic) {
      const Bytes song = DenseSong();
      music = SdlCreateTarvexFxPlayer(song.data(), static_cast<uint32_t>(song.size()), bank.data(),
                                      static_cast<uint32_t>(bank.size()));
    }
    effects = SdlCreateTarvexFxSoundPlayer(bank.data(), static_cast<uint32_t>(bank.size()));
    // Held and repeating effects, so that all eight sound for the whole run.
    static const int kEffects[8] = {12, 11, 15, 17, 14, 32, 12, 11};
    for (int i = 0; i < effectCount; ++i) {
      SdlPlayTarvexFxSoundEffect(effects, kEffects[i], 100, 16 * i, i, 0);
    }
    SdlSetOpl2ChipFactory(nullptr);
  }
  ~Players() {
    SdlDestroyTarvexFxPlayer(music);
    SdlDestroyTarvexFxPlayer(effects);
  }
};

// Mixes buffers as the device's callback does and reports the counters.
template <typename Mix>
void RunBuffers(benchmark::State& state, Mix mix) {
  std::vector<int16_t> buffer(2 * kBufferFrames);
  double worst = 0;
  int64_t buffers = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::memset(buffer.data(), 0, buffer.size() * sizeof(int16_t));
    mix(buffer.data());
    benchmark::DoNotOptimize(buffer.data());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    worst = std::max(worst, ms);
    ++buffers;
  }
  state.counters["audio_s_per_cpu_s"] =
      benchmark::Counter(static_cast<double>(buffers) * kBufferMs / 1000.0, benchmark::Counter::kIsRate);
  state.counters["worst_buffer_ms"] = worst;
  state.counters["budget_ms"] = kBufferMs;
}

void SetCore(const benchmark::State& state) { nCore = static_cast<SdlOpl2Core>(state.range(0)); }

void BM_MusicPlayer(benchmark::State& state) {
  SetCore(state);
  Players players(true, 0);
  RunBuffers(state, [&](int16_t* b) { SdlMixTarvexFxPlayer(players.music, b, kBufferFrames, 32767); });
}

void BM_EffectPlayer(benchmark::State& state) {
  SetCore(state);
  Players players(false, 8);
  RunBuffers(state, [&](int16_t* b) { SdlMixTarvexFxSoundEffects(players.effects, b, kBufferFrames, 32767); });
}

void BM_WholeMix(benchmark::State& state) {
  SetCore(state);
  Players players(true, static_cast<int>(state.range(1)));
  RunBuffers(state, [&](int16_t* b) {
    SdlMixTarvexFxPlayer(players.music, b, kBufferFrames, 32767);
    SdlMixTarvexFxSoundEffects(players.effects, b, kBufferFrames, 32767);
  });
}

// Cores: 0 the cycle-exact core, 1 the default core, 2 the fast core.
BENCHMARK(BM_MusicPlayer)->ArgName("core")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectPlayer)->ArgName("core")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
// Second argument: effects playing (0: the effect chips idle).
BENCHMARK(BM_WholeMix)->ArgNames({"core", "effects"})->ArgsProduct({{0, 1, 2}, {0, 8}})->Unit(benchmark::kMillisecond);

}  // namespace
