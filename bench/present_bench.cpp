// The software presentation of a 960x720 window under SDL's dummy driver (palette pass with its
// own scaling into the window's surface, the bars and the present) beside one memcpy of the
// output-sized ARGB frame; a whole flight frame of 122 sprites plus HUD text on SDL's 2-D
// renderer; one in-between frame of a busy view; each beside the 50 ms frame of a 20
// frames-a-second flight.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "flight_frame_scene.h"

namespace {

using zv_bench::ReportShareOfBudget;
using zv_bench::kSceneHeight;
using zv_bench::kSceneWidth;

void BM_SoftwarePresent(benchmark::State& state) {
  zv_fixtures::ScopedScreen screen(kSceneWidth, kSceneHeight);
  zv_bench::PresentFrames(state);
}
BENCHMARK(BM_SoftwarePresent)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOutputFrame(benchmark::State& state) {
  std::vector<uint32_t> from(kSceneWidth * kSceneHeight, 0xFF102030u);
  std::vector<uint32_t> to(kSceneWidth * kSceneHeight);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyOutputFrame)->Unit(benchmark::kMicrosecond);

void BM_SoftwareFlightFrame122Sprites(benchmark::State& state) {
  zv_bench::FlightFrameScene scene(zv_fixtures::ScreenRenderer::kSoftware);
  for (auto _ : state) benchmark::DoNotOptimize(scene.Draw());
  ReportShareOfBudget(state);
}
BENCHMARK(BM_SoftwareFlightFrame122Sprites)->Unit(benchmark::kMicrosecond);

void BM_SoftwareInBetweenFrame(benchmark::State& state) {
  zv_bench::FlightFrameScene scene(zv_fixtures::ScreenRenderer::kSoftware);
  zv_bench::InBetweenScene world(&scene);
  zv_bench::DrawInBetweenFrames(state);
}
BENCHMARK(BM_SoftwareInBetweenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
