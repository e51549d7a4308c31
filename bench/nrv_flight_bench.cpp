// One remake flight frame on the synthetic installation's flight mission, under SDL's dummy
// video: the simulation step (NrvFlightTick with no key held), the frame drawn farthest first
// with the cockpit and HUD (NrvDrawFlight) and its presentation (SdlPresentNrvFrame), with and
// without the cockpit, in the stage's 960 x 720 window and in a 320 x 240 one. Counter: the
// frame's share of the 50 ms of a 20 frames-a-second flight (the aim: under 1/100). SDL's
// software renderer, the only one of its dummy video, scales every copy to the window on the
// CPU: at three times the logical size that scaling is nearly all of the frame, which a
// hardware renderer does on the GPU; the unscaled window shows the remake's own share.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "fixtures/nrv_flight_data.h"
#include "fixtures/nrv_flight_stage.h"
#include "game/combat/damage.h"
#include "game/flight/object_world.h"
#include "game/flight/space_flight.h"
#include "remake/flight/nrv_flight_loop.h"
#include "remake/flight/nrv_flight_view.h"
#include "remake/flight/nrv_session.h"
#include "remake/output/nrv_options.h"

namespace {

constexpr double kFrameBudgetSeconds = 0.050;

void BM_NrvFlightFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  zv_fixtures::RemakeInstallOptions options;
  options.missions[{1, 0}] = zv_fixtures::FixtureNrvFlightMission();
  zv_fixtures::NrvFlightStage stage(options, static_cast<int>(state.range(0)));
  if (!stage.ok()) {
    state.SkipWithError(stage.error().c_str());
    return;
  }
  for (int16_t slot = 1; slot < stage.count(); ++slot) {
    const int32_t type = aeObjectTypeList[slot];
    if (type >= 0 && type < kNrvFlightImageSets &&
        NrvLoadFlightImages(nrvCinemaCockpitCmf, nrvCinemaSpaceCmf, type, &nrvCinemaImages[type]) != 0) {
      state.SkipWithError(SDL_GetError());
      return;
    }
  }
  if (state.range(1) != 0) SDL_SetWindowSize(nrvCinemaWindow, 320, 240);
  static const uint8_t none[512] = {};
  for (auto _ : state) {
    if (nArcadeState != kFlightRunning || bCurrentPlayerDestroyed) {
      state.PauseTiming();
      stage.StartMission(1, 0);
      state.ResumeTiming();
    }
    NrvFlightTick(none, 0);
    if (NrvDrawFlight(nrvCinemaRenderer, nrvCockpitTexture, nrvCinemaCockpitCmf, nrvCinemaSpaceCmf, nrvCinemaColors,
                      nrvCinemaImages, nrvCockpitless) != 0) {
      state.SkipWithError(SDL_GetError());
      break;
    }
    SdlPresentNrvFrame(nrvCinemaRenderer);
  }
  state.counters["of the budget"] = benchmark::Counter(
      kFrameBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NrvFlightFrame)
    ->ArgNames({"cockpitless", "unscaled"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
