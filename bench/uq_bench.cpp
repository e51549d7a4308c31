// The re-release's audio: the uq voice mixer with 16 sound voices and both music streams per
// 1,470-frame buffer at 22,050 Hz (seconds of output per CPU second, and the slowest buffer
// beside its 66.7 ms budget), and the streamer's fill of one half-second chunk from the stream
// file into the ring.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "fixtures/packet_builder.h"
#include "fixtures/stream_data.h"
#include "fixtures/temp_dir.h"
#include "uq/Src/Streamer/uq_stream_file.h"
#include "uq/Src/Streamer/uq_streamer.h"
#include "uq/src/sound/uq_file.h"
#include "uq/win95/dsp/uq_dsp.h"

namespace {

constexpr int kBufferFrames = 1470;
constexpr double kBufferSeconds = kBufferFrames / 22050.0;

// A looping sound voice of a second of noise-like data in its format.
struct VoiceSpec {
  int bits;
  int channels;
  int rate;
};

void BM_UqDspvMix(benchmark::State& state) {
  uq_dsp_reset();
  uq_dsp_set_voice_count(16);
  const VoiceSpec kinds[4] = {{8, 1, 11025}, {8, 1, 22050}, {16, 1, 22050}, {16, 2, 44100}};
  std::vector<zv_fixtures::Bytes> samples;
  for (int v = 0; v < 16; ++v) {
    const VoiceSpec& kind = kinds[v / 4];
    samples.push_back(zv_fixtures::RandomBytes(static_cast<size_t>(kind.rate * kind.channels * kind.bits / 8), v + 1));
  }
  for (int v = 0; v < 16; ++v) {
    const VoiceSpec& kind = kinds[v / 4];
    uq_dspv_set_buffer(v, samples[v].data(), static_cast<uint32_t>(samples[v].size()));
    uq_dspv_set_flag4(v, 1);
    uq_dspv_set_channels(v, kind.channels);
    uq_dspv_set_bits_per_sample(v, kind.bits);
    uq_dspv_set_frequency(v, kind.rate);
    uq_dspv_set_pan(v, static_cast<uint16_t>(v * 4096));
    uq_dspv_set_volume(v, 16000);
    uq_dspv_set_active(v);
  }
  for (int s = 0; s < 2; ++s) {
    uq_dsps_alloc(s, 88200, 22050, 16, 2);
    const zv_fixtures::Bytes music = zv_fixtures::RandomBytes(88200, 100 + s);
    uint8_t* region = nullptr;
    uint32_t length = 0;
    uq_dsps_lock(s, 88200, &region, &length);
    std::copy(music.begin(), music.end(), region);
    uq_dsps_unlock(s);
    uq_dsps_set_volume(s, 64000);
    uq_dsps_play(s);
  }
  std::vector<int16_t> buffer(kBufferFrames * 2);
  double worst = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    uq_dspv_mix(reinterpret_cast<uint8_t*>(buffer.data()), kBufferFrames * 4);
    benchmark::DoNotOptimize(buffer.data());
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  int active = 0;
  for (int v = 0; v < 18; ++v) active += (g_aUqDspVoices[v].dwFlags & kUqVoiceActive) != 0;
  state.counters["voices"] = active;
  state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBufferSeconds,
                                                     benchmark::Counter::kIsRate);
  state.counters["worst_ms"] = worst;
  state.counters["budget_ms"] = kBufferSeconds * 1000;
  for (int s = 0; s < 2; ++s) uq_dsps_free(s);
  uq_dsp_reset();
}
BENCHMARK(BM_UqDspvMix);

// Half a second of 16-bit stereo per chunk, in a ring with room for one chunk and 4 bytes: each
// fill queues one chunk and chooses the next.
void BM_UqStreamFillOneChunk(benchmark::State& state) {
  uq_dsp_reset();
  zv_fixtures::StreamSpec spec;
  spec.channels = 2;
  for (int k = 0; k < 4; ++k) {
    spec.chunks.push_back({zv_fixtures::ToneAudio(static_cast<int16_t>(1000 * (k + 1)), 11025, 2), {}, {}});
  }
  const uint32_t chunkBytes = 11025 * 4;
  spec.ringBytes = chunkBytes + 4;
  zv_fixtures::TempDir dir;
  const std::string path = dir.WriteFile("music.str", zv_fixtures::AsString(zv_fixtures::BuildStreamFile(spec)));
  UqFile* file = uq_file_open(path.c_str(), kUqFileRead);
  UqStreamTables tables;
  if (file == nullptr || !uq_stream_read_tables(file, path.c_str(), &tables).empty() ||
      uq_dsps_alloc(0, spec.ringBytes, 22050, 16, 2) != 0) {
    state.SkipWithError("the stream file did not open");
    return;
  }
  UqStreamCursor cursor;
  uq_stream_rewind(&cursor);
  std::atomic<uint8_t> pending{kUqNoTrigger};
  for (auto _ : state) {
    uq_dsps_prepare(0);
    benchmark::DoNotOptimize(uq_stream_fill(file, tables, &cursor, 0, spec.ringBytes, 50, &pending));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * chunkBytes);
  state.counters["chunk_ms"] = 500;
  uq_dsps_free(0);
  uq_file_close(file);
  uq_dsp_reset();
}
BENCHMARK(BM_UqStreamFillOneChunk);

}  // namespace
