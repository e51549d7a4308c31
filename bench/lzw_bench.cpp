// LZW decoding throughput on a 1 MiB section beside a plain copy of the same output size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "fixtures/packet_builder.h"
#include "port/tarvex_lzw.h"

namespace {

constexpr size_t kSectionSize = 1 << 20;

// Shape-like data: transparent runs, short literal spans and repeated rows.
zv_fixtures::Bytes ShapeLike() {
  zv_fixtures::Bytes bytes(kSectionSize);
  // The fixed seed gives the same bytes on every run, so results can be compared.
  const zv_fixtures::Bytes noise = zv_fixtures::RandomBytes(4096, 17);
  for (size_t i = 0; i < kSectionSize; ++i) {
    const size_t column = i % 320;
    // In each 320-byte row, columns 0-99 and 261-319 are 255. The 161 between come from the noise,
    // each value held for three bytes and masked to 0-63, so none of them can equal the
    // transparent 255.
    bytes[i] = column < 100 || column > 260 ? 255 : static_cast<uint8_t>(noise[(i / 3) % 4096] & 0x3F);
  }
  return bytes;
}

// The kinds match the Arg values and the labels of BM_DecodeLzw; a new kind needs a change in all
// three.
zv_fixtures::Bytes Content(int kind) {
  if (kind == 0) return ShapeLike();
  if (kind == 1) return zv_fixtures::Bytes(kSectionSize, 0);
  return zv_fixtures::RandomBytes(kSectionSize, 5);
}

void BM_DecodeLzw(benchmark::State& state) {
  const zv_fixtures::Bytes content = Content(static_cast<int>(state.range(0)));
  // Encoded once before the loop, so only decoding is timed.
  const zv_fixtures::Bytes stream = zv_fixtures::EncodeTarvexLzw(content);
  std::vector<uint8_t> output(kSectionSize);
  for (auto _ : state) {
    uint32_t produced = 0;
    const int ok = SdlDecompressTarvexLzw(stream.data(), stream.size(), output.data(),
                                          static_cast<uint32_t>(kSectionSize), &produced);
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
  // Each iteration decodes into the same buffer, so one comparison after the loop checks the final
  // contents without adding to the time.
  if (output != content) state.SkipWithError("decoded bytes differ");
  // Counts decoded bytes, not the stream's, so the rate compares directly with BM_CopySameSize.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSectionSize));
  state.SetLabel(state.range(0) == 0 ? "shape-like" : state.range(0) == 1 ? "zeros" : "random");
}
BENCHMARK(BM_DecodeLzw)->Arg(0)->Arg(1)->Arg(2);

void BM_CopySameSize(benchmark::State& state) {
  const zv_fixtures::Bytes source = ShapeLike();
  std::vector<uint8_t> output(kSectionSize);
  for (auto _ : state) {
    std::memcpy(output.data(), source.data(), kSectionSize);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSectionSize));
}
BENCHMARK(BM_CopySameSize);

}  // namespace
