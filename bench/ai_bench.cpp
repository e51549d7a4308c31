// Cost of one world update with nine AI fighters dogfighting and deciding on every frame,
// beside the 50 ms frame budget of the flight's 20 frames a second.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "fixtures/flight_world.h"
#include "game/ai/mission_ai.h"
#include "game/flight/camera.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/space_flight.h"
#include "port/program_entry.h"

namespace {

constexpr double kFrameBudgetSeconds = 0.050;
constexpr int kRebuildEvery = 200;

// The player far off, and in slots 1-9 five friendly and four enemy fighters of all skills a
// few hundred units apart, each dogfighting the nearest enemy and deciding on every frame.
void BuildDogfight() {
  zv_fixtures::ResetFlightKernel(2024);
  zv_fixtures::PlaceObject(kPlayerSlot, 0, kSidePlayer, 0, 0, -30000);
  bPlayerVulnerable = 0;
  const int32_t types[kShipSlotCount] = {0, 1, 2, 1, 2, 1, 2, 1, 2, 1};
  for (int16_t ship = kFirstShipSlot; ship <= kLastShipSlot; ++ship) {
    const int32_t side = ship % 2 == 0 ? kSideEnemy : kSidePlayer;
    zv_fixtures::PlaceObject(ship, types[ship], side, (ship % 3) * 600 - 600, (ship % 2) * 300,
                             (ship / 3) * 700);
    if (side == kSideEnemy) alter_yaw(180, ship);
    aiPilotLevel[ship] = ship % 5;
    acTurnIntervalArray[ship] = 1;
    acTurnRegulatorsArray[ship] = 1;
    anShipSpeed[ship] = 25 * 256;
    aeShipMissionType[ship] = kMissionTypePatrol;
    aeShipObjectiveList[ship] = kAiObjectiveDogfight;
  }
  for (int16_t ship = kFirstShipSlot; ship <= kLastShipSlot; ++ship) {
    acShipTargetTable[ship] = static_cast<uint8_t>(ship % 2 == 0 ? ship - 1 : ship + 1);
  }
  acShipTargetTable[kLastShipSlot] = kLastShipSlot - 1;
  new_view(kViewChase, kFirstShipSlot);
}

void BM_UpdateKelvraNineFightersDogfighting(benchmark::State& state) {
  BuildDogfight();
  int step = 0;
  int fighting = 0;
  for (auto _ : state) {
    if (++step % kRebuildEvery == 0) {
      state.PauseTiming();
      BuildDogfight();
      state.ResumeTiming();
    }
    Update_Kelvra();
    benchmark::ClobberMemory();
  }
  for (int16_t ship = kFirstShipSlot; ship <= kLastShipSlot; ++ship) {
    fighting += aeObjectClass[ship] == kClassFighter && aeShipObjectiveList[ship] == 6;
  }
  state.counters["fighting at the end"] = fighting;
  state.counters["of the budget"] = benchmark::Counter(
      kFrameBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate |
                               benchmark::Counter::kInvert);
  zv_fixtures::ResetFlightKernel();
}
BENCHMARK(BM_UpdateKelvraNineFightersDogfighting)->Unit(benchmark::kMicrosecond);

}  // namespace
