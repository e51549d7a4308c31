// Decoding speed of the remake's readers beside a memcpy of the same output, their floor: a
// 320x240 PackBits splash, one run-length frame-set frame of 320x240, one film frame that changes
// the whole picture, and one chunk run-length stream of 1 MiB. Each reports vs_copy, its time as
// a multiple of the copy's (the aim: within 10).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fixtures/nrv_chunk_data.h"
#include "fixtures/nrv_mac_data.h"
#include "remake/data/nrv_chunk_file.h"
#include "remake/data/nrv_frame_set.h"
#include "remake/data/nrv_mac_pictures.h"
#include "remake/data/nrv_movie.h"

namespace {

using zv_fixtures::Bytes;

constexpr size_t kPicture = 320 * 240;
constexpr size_t kChunk = 1 << 20;

// Picture-like content: flat areas, gradients and some noise, as the remake's art mixes them.
Bytes PictureLike(size_t size, uint32_t seed) {
  const Bytes noise = zv_fixtures::RandomBytes(4096, seed);
  Bytes p(size);
  for (size_t i = 0; i < size; ++i) {
    const size_t x = i % 320, y = i / 320 % 240;
    p[i] = x < 80 ? 12 : x < 200 ? static_cast<uint8_t>(32 + (x + y) / 8) : static_cast<uint8_t>(noise[i % 4096] & 0x3F);
  }
  return p;
}

// The time of one memcpy of size bytes, in nanoseconds, from many rounds.
double CopyNanoseconds(size_t size) {
  static std::vector<uint8_t> from(kChunk, 3), to(kChunk);
  constexpr int kRounds = 2000;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    std::memcpy(to.data(), from.data(), size);
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

template <typename Body>
void Measure(benchmark::State& state, size_t output, Body body) {
  const double copy = CopyNanoseconds(output);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    body();
    benchmark::ClobberMemory();
  }
  const double each = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
  state.counters["vs_copy"] = each / copy;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * output));
}

void BM_DecodeSplashPackBits(benchmark::State& state) {
  Bytes rgb(768, 9);
  const Bytes pict = zv_fixtures::BuildSplashPict(PictureLike(kPicture, 3), rgb);
  std::vector<uint8_t> pixels(kPicture);
  uint8_t palette[kNrvPaletteBytes];
  Measure(state, kPicture, [&] {
    if (NrvDecodeSplash(pict.data(), pict.size(), pixels.data(), palette) != 0) state.SkipWithError("refused");
  });
}
BENCHMARK(BM_DecodeSplashPackBits);

void BM_DecodeFrameSetFrame(benchmark::State& state) {
  Bytes set = zv_fixtures::BuildFrameSet({zv_fixtures::RleFrame(320, 240, PictureLike(kPicture, 4))});
  const NrvCMChunk chunk = {set.data(), set.size()};
  NrvFrame frame{};
  if (NrvGetFramePtr(&chunk, 0, &frame) != 0) {
    state.SkipWithError("no frame");
    return;
  }
  std::vector<uint8_t> pixels(kPicture);
  Measure(state, kPicture, [&] {
    if (NrvDecodeFrame(&frame, pixels.data(), pixels.size()) != 0) state.SkipWithError("refused");
  });
}
BENCHMARK(BM_DecodeFrameSetFrame);

void BM_DecodeFilmFrame(benchmark::State& state) {
  const Bytes codes = zv_fixtures::EncodeFilmFrame(Bytes(kPicture, 255), PictureLike(kPicture, 5));
  std::vector<uint8_t> picture(kPicture);
  Measure(state, kPicture, [&] {
    if (NrvDecodeMovieFrame(codes.data(), codes.size(), picture.data(), 320, 240) != 0) state.SkipWithError("refused");
  });
}
BENCHMARK(BM_DecodeFilmFrame);

void BM_DecodeChunkRle(benchmark::State& state) {
  const Bytes code = zv_fixtures::EncodeNrvRle(PictureLike(kChunk, 6));
  std::vector<uint8_t> out(kChunk);
  Measure(state, kChunk, [&] {
    if (NrvDecompressRLE(code.data(), code.size(), out.data(), out.size()) != 0) state.SkipWithError("refused");
  });
}
BENCHMARK(BM_DecodeChunkRle);

void BM_MemcpyPicture(benchmark::State& state) {
  std::vector<uint8_t> from(kPicture, 7), to(kPicture);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kPicture);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPicture));
}
BENCHMARK(BM_MemcpyPicture);

void BM_MemcpyChunk(benchmark::State& state) {
  std::vector<uint8_t> from(kChunk, 7), to(kChunk);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kChunk);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kChunk));
}
BENCHMARK(BM_MemcpyChunk);

}  // namespace
