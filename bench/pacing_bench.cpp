// The frame throttle's wait for a 50 ms frame beside its floor, one sleep to the same deadline;
// and a paced flight from the cockpit at 20 frames a second under SDL's dummy driver (a 960x720
// window on SDL's software renderer, whose present does not wait for the display), without and
// with in-between frames: the main thread's CPU time per flight frame, and the in-between frames
// each step showed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "fixtures/cockpit_flight.h"
#include "fixtures/mission_builder.h"
#include "fixtures/screen.h"
#include "game/flight/space_flight.h"
#include "game/render/frame_layer.h"
#include "port/graphics/interpolation.h"
#include "port/graphics/interpolation_state.h"

namespace {

constexpr int32_t kFrameMs = 50;
constexpr int kFlightFrames = 60;

// CPU time per item counted, in milliseconds.
benchmark::Counter MsOfCpuPer(double items) {
  return benchmark::Counter(items / 1000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}

void BM_ThrottleWait(benchmark::State& state) {
  zv_fixtures::ScopedScreen screen(960, 720);
  nFrameIntervalMs = kFrameMs;
  nFrameDeadlineMs = 0;
  ThrottleFrameAndDrawFps(nullptr);  // sets the first deadline
  for (auto _ : state) ThrottleFrameAndDrawFps(nullptr);
  state.counters["cpu_ms_per_frame"] = MsOfCpuPer(1);
}
BENCHMARK(BM_ThrottleWait)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_OneSleepToTheDeadline(benchmark::State& state) {
  for (auto _ : state) SDL_Delay(kFrameMs);
  state.counters["cpu_ms_per_frame"] = MsOfCpuPer(1);
}
BENCHMARK(BM_OneSleepToTheDeadline)->Unit(benchmark::kMillisecond)->Iterations(40);

// The flight as a player flies it: the mission launched, the cockpit on, paced at the default
// 20 frames a second (the flight fixtures fly unpaced, so its first frame sets the pacing back).
void BM_PacedCockpitFlight(benchmark::State& state) {
  const bool interpolate = state.range(0) != 0;
  zv_fixtures::CockpitFlight flight(zv_fixtures::PatrolMission());
  int64_t frames = 0;
  uint32_t inBetween = 0;
  for (auto _ : state) {
    state.PauseTiming();
    flight.SetUp(5, 1);
    SdlSetFrameInterpolation(interpolate ? 1 : 0);
    state.ResumeTiming();
    int flown = 0;
    uint32_t shown = 0;
    flight.Fly(
        [&flown, &shown](int frame) {
          if (frame == 0) {
            fSpaceFlightFrameRate = 20.0f;
            SetSpaceFlightFrameTiming();
          }
          flown = frame + 1;
          shown = g_dwInBetweenFrames;  // the flight's end forgets the count
        },
        kFlightFrames);
    frames += flown;
    inBetween += shown;
    state.PauseTiming();
    SdlSetFrameInterpolation(0);
    SdlResetFrameInterpolation();
    state.ResumeTiming();
  }
  const double perIteration = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["cpu_ms_per_frame"] = MsOfCpuPer(perIteration);
  state.counters["in_between_per_step"] =
      static_cast<double>(inBetween) / static_cast<double>(frames);
}
BENCHMARK(BM_PacedCockpitFlight)
    ->ArgName("interpolate")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
