// The DOS audio path per OPL2 core: the music player on dense nine-voice music with rhythm, the
// effect player with eight effects on its two chips, and the whole mix of both as the audio
// device takes it, in 1,470-frame buffers at 22,050 Hz; beside the whole mix, its floor: the
// register writes of the same mix replayed at their sample positions straight into the raw
// cores, each clocked in one call up to its next write. Counters: seconds of output per CPU
// second, and the slowest buffer beside its 66.7 ms budget.
#include <adplug/emuopl.h>
#include <adplug/nemuopl.h>
#include <adplug/wemuopl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "fixtures/music_data.h"
#include "port/audio/opl2_chip.h"
#include "port/audio/tarvexfx_player.h"

namespace {

using zv_fixtures::Bytes;

constexpr int kBufferFrames = 1470;
constexpr double kBufferMs = 1000.0 * kBufferFrames / 22050.0;
constexpr int kReplayBuffers = 150;  // ten seconds of the mix

SdlOpl2Core nCore = SdlOpl2Core::kWoody;
SdlOpl2Chip* MakeChip() { return SdlCreateOpl2ChipOfCore(nCore); }

// What one chip of a player was asked: each write and the number of samples generated before it.
struct ChipLog {
  struct Write {
    uint64_t position;
    uint8_t reg;
    uint8_t value;
  };
  std::vector<Write> writes;
  uint64_t generated = 0;
};
std::vector<std::unique_ptr<ChipLog>> stChipLogs;

class LoggingChip final : public SdlOpl2Chip {
 public:
  explicit LoggingChip(ChipLog* log) : chip_(SdlCreateOpl2ChipOfCore(nCore)), log_(log) {}
  void Reset() override {
    chip_->Reset();
    log_->writes.clear();
    log_->generated = 0;
  }
  void Write(uint8_t reg, uint8_t value) override {
    log_->writes.push_back({log_->generated, reg, value});
    chip_->Write(reg, value);
  }
  void Generate(int16_t* out, int32_t count) override {
    chip_->Generate(out, count);
    log_->generated += static_cast<uint64_t>(count);
  }

 private:
  std::unique_ptr<SdlOpl2Chip> chip_;
  ChipLog* log_;
};
SdlOpl2Chip* MakeLoggingChip() {
  stChipLogs.push_back(std::make_unique<ChipLog>());
  return new LoggingChip(stChipLogs.back().get());
}

struct Players {
  SdlTarvexFxPlayer* music = nullptr;
  SdlTarvexFxPlayer* effects = nullptr;
  Players(bool withMusic, int effectCount, SdlOpl2ChipFactory factory = MakeChip) {
    SdlSetOpl2ChipFactory(factory);
    const Bytes bank = zv_fixtures::BuildBusyBank();
    if (withMusic) {
      const Bytes song = zv_fixtures::BuildBusySong();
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
  void Mix(int16_t* buffer) const {
    SdlMixTarvexFxPlayer(music, buffer, kBufferFrames, 32767);
    SdlMixTarvexFxSoundEffects(effects, buffer, kBufferFrames, 32767);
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
  RunBuffers(state, [&](int16_t* b) { players.Mix(b); });
}

std::unique_ptr<Copl> RawCore() {
  const int rate = static_cast<int>(kSdlOpl2ChipRate);
  switch (nCore) {
    case SdlOpl2Core::kNuked: return std::make_unique<CNemuopl>(rate);
    case SdlOpl2Core::kWoody: return std::make_unique<CWemuopl>(rate, true, false);
    case SdlOpl2Core::kMame: break;
  }
  return std::make_unique<CEmuopl>(rate, true, false);
}

// The writes of ten seconds of the whole mix with eight effects, logged once, then replayed
// into fresh raw cores of the same kind: every chip that made samples (the music's first chip,
// both effect chips), each clocked in one call up to its next write and to the end.
void BM_RawCoreOnTheMixWrites(benchmark::State& state) {
  SetCore(state);
  stChipLogs.clear();
  {
    Players players(true, 8, MakeLoggingChip);
    for (ChipLog* log : {stChipLogs[0].get(), stChipLogs[2].get(), stChipLogs[3].get()}) {
      log->writes.clear();  // what the players' set-up wrote is not the mix's
      log->generated = 0;
    }
    std::vector<int16_t> buffer(2 * kBufferFrames);
    for (int i = 0; i < kReplayBuffers; ++i) players.Mix(buffer.data());
  }
  std::vector<const ChipLog*> logs;
  for (const auto& log : stChipLogs) {
    if (log->generated != 0) logs.push_back(log.get());
  }
  std::vector<short> samples(2 * 65536);  // room for the pairs of the OPL3 core
  int64_t replays = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<Copl>> cores;
    for (size_t i = 0; i < logs.size(); ++i) cores.push_back(RawCore());
    state.ResumeTiming();
    for (size_t i = 0; i < logs.size(); ++i) {
      Copl* core = cores[i].get();
      uint64_t at = 0;
      const auto clock = [&](uint64_t to) {
        while (at < to) {
          const int n = static_cast<int>(std::min<uint64_t>(to - at, 65536));
          core->update(samples.data(), n);
          at += static_cast<uint64_t>(n);
        }
      };
      for (const ChipLog::Write& w : logs[i]->writes) {
        clock(w.position);
        core->write(w.reg, w.value);
      }
      clock(logs[i]->generated);
      benchmark::DoNotOptimize(samples.data());
    }
    ++replays;
  }
  state.counters["chips"] = static_cast<double>(logs.size());
  state.counters["audio_s_per_cpu_s"] = benchmark::Counter(
      static_cast<double>(replays) * kReplayBuffers * kBufferMs / 1000.0, benchmark::Counter::kIsRate);
}

// Cores: 0 the cycle-exact core, 1 the default core, 2 the fast core.
BENCHMARK(BM_MusicPlayer)->ArgName("core")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectPlayer)->ArgName("core")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
// Second argument: effects playing (0: the effect chips idle).
BENCHMARK(BM_WholeMix)->ArgNames({"core", "effects"})->ArgsProduct({{0, 1, 2}, {0, 8}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCoreOnTheMixWrites)->ArgName("core")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
