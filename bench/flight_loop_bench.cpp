// Cost of one world update with all 61 simulated slots busy, and of a whole 10,000-frame
// headless mission, beside the 50 ms frame budget of the flight's 20 frames a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "fixtures/flight_world.h"
#include "fixtures/installation.h"
#include "fixtures/mission_builder.h"
#include "fixtures/screen.h"
#include "fixtures/scripted_flight.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/camera.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/runtime/install_table.h"
#include "port/program_entry.h"

namespace {

constexpr double kFrameBudgetSeconds = 0.050;
constexpr int kMissionFrames = 10000;
// Rebuilding restores the layout before 64 updates of drift add up. The count is in updates, not
// in time.
constexpr int kRebuildEvery = 64;

// The player and nine fighters (slots 0-9) flying among shots, asteroids and debris (10-33,
// 49-60) and the star field (34-48), a thousand units apart so that nothing touches.
void BuildBusyWorld() {
  zv_fixtures::ResetFlightKernel(2024);
  const int32_t fighters[kShipSlotCount] = {1, 1, 2, 9, 10, 11, 12, 13, 1, 2};
  // Ships stand in rows of five: ship 7 gets column 2 and row 1, so it is placed at (2000, 0,
  // 1000).
  for (int16_t ship = 0; ship < kShipSlotCount; ++ship) {
    zv_fixtures::PlaceObject(ship, fighters[ship], ship % 2, (ship % 5) * 1000, 0,
                             (ship / 5) * 1000);
    anShipSpeed[ship] = 20 * 256;
    aShipVelocity[ship] = zv_fixtures::Units(0, 0, 20);
  }
  new_view(kViewFront, 0);
  const int32_t others[] = {24, 34, 47};
  int placed = 0;
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    // The star field's slots are skipped without advancing placed, so the grid below has no gap
    // where they fall.
    if (slot >= kFirstDustSlot && slot <= 48) continue;
    set_objects_data(slot, others[placed % 3], 255);
    // Eight objects to a row, rows stacked upwards from 3000: the object with placed 10 goes to
    // (-2000, 4000, 5000), clear of the ships' grid at height 0.
    aShipPositionsArray[slot] =
        zv_fixtures::Units((placed % 8) * 1000 - 4000, 3000 + (placed / 8) * 1000, 5000);
    aShipVelocity[slot] = zv_fixtures::Units(0, 0, 5);
    // Reads the class, so it must follow set_objects_data for the slot. Debris gets a count far
    // above the 64 updates between rebuilds.
    asObjectCounterArray[slot] = aeObjectClass[slot] == kClassDebris ? 30000 : -1;
    ++placed;
  }
}

void BM_UpdateKelvraBusyWorld(benchmark::State& state) {
  BuildBusyWorld();
  int step = 0;
  int busy = 0;
  for (auto _ : state) {
    // The step is counted before the test, so the first world gets 63 updates and each later one
    // 64. The rebuild itself is not timed.
    if (++step % kRebuildEvery == 0) {
      state.PauseTiming();
      BuildBusyWorld();
      state.ResumeTiming();
    }
    Update_Kelvra();
    benchmark::ClobberMemory();
  }
  // Counted after the loop, so it shows how many slots were still occupied when timing ended, not
  // how many were filled.
  for (int16_t slot = 0; slot <= kLastObjectSlot; ++slot) busy += aeObjectClass[slot] != 0;
  state.counters["busy slots"] = busy;
  // The inverted rate gives time per iteration divided by the budget: an update of 500
  // microseconds reads 0.01.
  state.counters["of the budget"] = benchmark::Counter(
      kFrameBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate |
                               benchmark::Counter::kInvert);
  zv_fixtures::ResetFlightKernel();
}
BENCHMARK(BM_UpdateKelvraBusyWorld)->Unit(benchmark::kMicrosecond);

// Accelerate, hold a turn for a while, and eject at the end.
void MissionScript(int frame) {
  // One key press is queued on each of frames 0 to 24. The key states below are written on every
  // frame instead, so they are also released here: frame 1150 holds the turn, frame 1200 does not.
  if (frame < 25) QueueInputEvent(kInputKeyDown, 0, 0, kKeyEquals, 0, 0);
  abInputKeyStateArray[kKeyRight] = frame % 1000 < 200 ? 1 : 0;
  // Ctrl goes down one frame before E is queued, so it is already held when that key event is
  // handled.
  abInputKeyStateArray[kKeyCtrl] = frame >= kMissionFrames - 1 ? 1 : 0;
  if (frame == kMissionFrames) QueueInputEvent(kInputKeyDown, 0, 0, kKeyE, 0, 0);
}

void BM_HeadlessMission10000Frames(benchmark::State& state) {
  zv_fixtures::ScopedScreen screen(640, 480);
  zv_fixtures::TempDir dir;
  zv_fixtures::MissionSpec mission = zv_fixtures::PatrolMission();
  mission.ships[1].offset[1] = -6000;
  const std::string gamedat =
      zv_fixtures::WriteFlightInstallation(dir, "zv", {{4, mission}}, {1, 2, 8, 29});
  // Declared after dir, so it is destroyed before it, and the temporary folder is no longer
  // current when dir goes.
  zv_fixtures::ScopedCurrentDir here(gamedat);
  LoadInstallDat();
  for (auto _ : state) {
    // Setup and teardown stay outside the timing. Each iteration starts from the same seed and
    // ship type, so the missions are comparable.
    state.PauseTiming();
    zv_fixtures::ResetFlightKernel(5);
    *CampaignShipType() = 1;
    bCockpitEnabled = 0;
    init_mission(1, 0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(zv_fixtures::FlyScripted(MissionScript));
    state.PauseTiming();
    free_Kelvra();
    state.ResumeTiming();
  }
  state.counters["frames"] = nCurrentSpaceFrameValue;
  // The budget here is 500 seconds for the whole mission, so a flight of 5 seconds reads 0.01. It
  // assumes kMissionFrames frames; the frames counter shows how many the last mission flew.
  state.counters["per frame of the budget"] = benchmark::Counter(
      kFrameBudgetSeconds * kMissionFrames,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  zv_fixtures::ResetFlightKernel();
  ReleaseInstallTable();
}
BENCHMARK(BM_HeadlessMission10000Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
