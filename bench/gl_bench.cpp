// On the X server in DISPLAY or, without one (DISPLAY unset or empty), on an Xvfb the benchmark
// starts, with Mesa's software rasteriser (llvmpipe): SDL's 2-D path as the program chooses it,
// beside one memcpy of the output frame; and the OpenGL renderer: the present of a 960x720 frame,
// a whole flight frame of 122 sprites plus HUD text drawn again in hi-res, and one in-between
// frame of a busy view, each beside the 50 ms frame of a 20 frames-a-second flight. Times are
// wall-clock: the rasteriser draws on threads of its own.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fixtures/x_server.h"
#include "flight_frame_scene.h"

namespace {

using zv_bench::ReportShareOfBudget;
using zv_bench::kSceneHeight;
using zv_bench::kSceneWidth;
using zv_fixtures::ScreenRenderer;

// SDL's 2-D path as the program takes it without options (first, before any window surface:
// SDL settles how surfaces reach the screen at the first one), beside its floor, one memcpy of
// the output-sized ARGB frame.
void BM_TwoDPresent(benchmark::State& state) {
  zv_fixtures::ScopedScreen screen(kSceneWidth, kSceneHeight, ScreenRenderer::kProgramsChoice);
  SDL_RendererInfo info;
  if (g_pSdlRenderer == nullptr || SDL_GetRendererInfo(g_pSdlRenderer, &info) != 0) {
    state.SkipWithError("SDL's 2-D renderer did not start");
    return;
  }
  state.SetLabel(info.name);
  zv_bench::PresentFrames(state);
}
BENCHMARK(BM_TwoDPresent)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_MemcpyOutputFrame(benchmark::State& state) {
  std::vector<uint32_t> from(kSceneWidth * kSceneHeight, 0xFF102030u);
  std::vector<uint32_t> to(kSceneWidth * kSceneHeight);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyOutputFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OpenGlPresent(benchmark::State& state) {
  zv_fixtures::ScopedScreen screen(kSceneWidth, kSceneHeight, ScreenRenderer::kOpenGl);
  if (!SdlUsingGlRenderer()) {
    state.SkipWithError("the OpenGL renderer did not start");
    return;
  }
  zv_bench::PresentFrames(state);
}
BENCHMARK(BM_OpenGlPresent)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OpenGlFlightFrame122SpritesHiResHud(benchmark::State& state) {
  zv_bench::FlightFrameScene scene(ScreenRenderer::kOpenGl);
  if (!SdlUsingGlRenderer()) {
    state.SkipWithError("the OpenGL renderer did not start");
    return;
  }
  int taken = 0;
  for (auto _ : state) taken = scene.Draw();
  state.counters["sprites taken"] = taken;
  ReportShareOfBudget(state);
}
BENCHMARK(BM_OpenGlFlightFrame122SpritesHiResHud)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OpenGlInBetweenFrame(benchmark::State& state) {
  zv_bench::FlightFrameScene scene(ScreenRenderer::kOpenGl);
  zv_bench::InBetweenScene world(&scene);
  zv_bench::DrawInBetweenFrames(state);
}
BENCHMARK(BM_OpenGlInBetweenFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<zv_fixtures::XServer> server;
  // An empty DISPLAY names no server either (a desktop-less session exports it so).
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') {
    const std::string xvfb = zv_fixtures::FindXvfb();
    if (xvfb.empty()) {
      std::fprintf(stderr, "No DISPLAY and no Xvfb to start (the package xvfb).\n");
      return 1;
    }
    server = std::make_unique<zv_fixtures::XServer>(xvfb);
    if (server->display().empty()) {
      std::fprintf(stderr, "No DISPLAY, and the Xvfb started did not take connections.\n");
      return 1;
    }
    setenv("DISPLAY", server->display().c_str(), 1);
  }
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
