// The remake's flight loop after a stall of the machine: one pass catches up at most 250 ms of
// steps, so a long stall does not come back as a burst of steps.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "fixtures/nrv_flight_stage.h"
#include "game/flight/space_flight.h"
#include "game/render/frame_layer.h"
#include "remake/flight/nrv_flight_loop.h"

namespace {

struct Stall {
  int passes = 0;
  bool stalled = false;
  bool measured = false;
  int16_t framesBefore = 0;
  uint32_t carried = 0;    // the accumulator the stalled pass started from
  uint32_t stallMs = 0;    // how long the stall took, at least kStallMs
  int steps = -1;          // steps flown in the stalled pass
  uint32_t left = 0;       // the accumulator the pass after it started from
};
Stall* pStall = nullptr;

// Long enough that a cap ten times too large shows as 20 steps more.
constexpr uint32_t kStallMs = 1000;

void PushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

// The loop is flown as a player flies it, untouched, until it has flown a few steps; then one
// pass is held up as a busy machine holds it, before the loop reads its clock.
TEST(FlightPacing, AStallIsCaughtUpByNoMoreThan250MsOfSteps) {
  zv_fixtures::NrvFlightStage stage(zv_fixtures::NrvFlightMissionInstall());
  ASSERT_TRUE(stage.ok()) << stage.error();
  Stall stall;
  pStall = &stall;
  pNrvFlightPassHook = [](const NrvFlightLoopState& state) {
    Stall& s = *pStall;
    ++s.passes;
    if (s.passes > 20000) {
      PushQuit();
      return;
    }
    if (s.stalled && !s.measured) {
      s.steps = nRenderedSpaceFrame - s.framesBefore;
      s.left = state.nAccumulator;
      s.measured = true;
      PushQuit();
      return;
    }
    if (s.stalled || nRenderedSpaceFrame < 3 || state.bPaused || !state.bFocused) return;
    s.framesBefore = nRenderedSpaceFrame;
    s.carried = state.nAccumulator;
    const uint32_t start = SDL_GetTicks();
    while (SDL_GetTicks() - start < kStallMs) SDL_Delay(10);
    s.stallMs = SDL_GetTicks() - start;
    s.stalled = true;
  };
  const int result = NrvRunFlightLoop(stage.count());
  pNrvFlightPassHook = nullptr;
  pStall = nullptr;
  EXPECT_EQ(result, kNrvFlightQuit) << SDL_GetError();
  ASSERT_TRUE(stall.measured) << "the loop never flew three steps focused and unpaused";
  // At 20 frames a second (the default rate) a step is 50 ms: 250 ms more give 5 steps, and
  // what the pass carried in (below one step) joins them.
  ASSERT_EQ(nFrameIntervalMs, 50);
  EXPECT_LT(stall.carried, 50u);
  EXPECT_GE(stall.stallMs, kStallMs);
  EXPECT_EQ(stall.steps, static_cast<int>((stall.carried + 250) / 50))
      << "a stall of " << stall.stallMs << " ms";
  EXPECT_EQ(stall.left, (stall.carried + 250) % 50);
  EXPECT_EQ(nArcadeState, kFlightRunning);
}

}  // namespace
