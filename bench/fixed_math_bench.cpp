// Speed of the fixed-point routines the flight code calls per object and per frame.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/runtime/fixed_math.h"

namespace {

void BM_MultiplyFixed(benchmark::State& state) {
  int32_t a = 0x12345;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MultiplyFixed(a, 0x00C0));
    ++a;
  }
}
BENCHMARK(BM_MultiplyFixed);

void BM_DivideFixed(benchmark::State& state) {
  int32_t a = 0x12345;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DivideFixed(a, 0x0300));
    ++a;
  }
}
BENCHMARK(BM_DivideFixed);

void BM_VectorMagnitude(benchmark::State& state) {
  FixedVector vector{0x12345, -0x6789, 0x2468};
  for (auto _ : state) {
    benchmark::DoNotOptimize(Vector_magnitude(&vector));
    ++vector.x;
  }
}
BENCHMARK(BM_VectorMagnitude);

}  // namespace
