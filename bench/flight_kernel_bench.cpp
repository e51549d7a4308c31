// Cost of one world step of the flight kernel with every ship slot busy, beside the 50 ms frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/ai/ai_predicates.h"
#include "game/flight/flight_model.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/vectors.h"
#include "game/runtime/random.h"

namespace {

// The part of the world the step changes, saved once and put back before every step so that
// each step flies the same situation (ships converging, goals to turn, speeds to reach).
struct WorldCopy {
  FixedVector positions[kSpaceObjectSlotCount];
  FixedVector velocities[kSpaceObjectSlotCount];
  FixedVector forward[kSpaceObjectSlotCount];
  FixedVector right[kSpaceObjectSlotCount];
  FixedVector up[kSpaceObjectSlotCount];
  int32_t speeds[kSpaceObjectSlotCount];
  int16_t yawGoals[kShipSlotCount];
  int16_t pitchGoals[kShipSlotCount];
};

WorldCopy savedWorld;

void Save() {
  std::memcpy(savedWorld.positions, aShipPositionsArray, sizeof savedWorld.positions);
  std::memcpy(savedWorld.velocities, aShipVelocity, sizeof savedWorld.velocities);
  std::memcpy(savedWorld.forward, aShipFwdVec, sizeof savedWorld.forward);
  std::memcpy(savedWorld.right, aShipRightVector, sizeof savedWorld.right);
  std::memcpy(savedWorld.up, aShipUpVector, sizeof savedWorld.up);
  std::memcpy(savedWorld.speeds, anShipSpeed, sizeof savedWorld.speeds);
  std::memcpy(savedWorld.yawGoals, anYawTarget, sizeof savedWorld.yawGoals);
  std::memcpy(savedWorld.pitchGoals, anPitchGoal, sizeof savedWorld.pitchGoals);
}

void Restore() {
  std::memcpy(aShipPositionsArray, savedWorld.positions, sizeof savedWorld.positions);
  std::memcpy(aShipVelocity, savedWorld.velocities, sizeof savedWorld.velocities);
  std::memcpy(aShipFwdVec, savedWorld.forward, sizeof savedWorld.forward);
  std::memcpy(aShipRightVector, savedWorld.right, sizeof savedWorld.right);
  std::memcpy(aShipUpVector, savedWorld.up, sizeof savedWorld.up);
  std::memcpy(anShipSpeed, savedWorld.speeds, sizeof savedWorld.speeds);
  std::memcpy(anYawTarget, savedWorld.yawGoals, sizeof savedWorld.yawGoals);
  std::memcpy(anPitchGoal, savedWorld.pitchGoals, sizeof savedWorld.pitchGoals);
}

// Ten ships within a few thousand units of each other, closing; slots 10-60 hold shots,
// asteroids, mines and debris among them.
void BuildBusyWorld() {
  ResetObjectWorld();
  ResetObjectTypes();
  ResetAiPredicates();
  std::srand(2024);
  const int32_t shipTypes[kShipSlotCount] = {1, 0, 2, 3, 9, 10, 11, 12, 13, 4};
  for (int16_t ship = 0; ship < kShipSlotCount; ++ship) {
    set_objects_data(ship, shipTypes[ship], 255);
    aeShipSide[ship] = ship % 2;
    aeSpecialManeuvers[ship] = kSpecialNone;
    acShipRating[ship] = 255;
    aShipPositionsArray[ship] =
        FixedVector{RandomInRange(-1500, 1500) * 256, RandomInRange(-500, 500) * 256,
                    RandomInRange(-1500, 1500) * 256};
    anShipSpeed[ship] = asShipMaximumSpeedArray[ship] * 256;
    anYawTarget[ship] = static_cast<int16_t>(RandomInRange(-120, 120));
    anPitchGoal[ship] = static_cast<int16_t>(RandomInRange(-60, 60));
  }
  const int32_t otherTypes[] = {24, 25, 34, 35, 33, 41, 48, 27};
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    set_objects_data(slot, otherTypes[slot % 8], slot % kShipSlotCount);
    aShipPositionsArray[slot] =
        FixedVector{RandomInRange(-2000, 2000) * 256, RandomInRange(-800, 800) * 256,
                    RandomInRange(-2000, 2000) * 256};
    FillFixedVectorWithRandomComponents(40, &aShipVelocity[slot]);
    asObjectScreenXList[slot] = static_cast<int16_t>(slot);  // on screen: asteroids count
  }
  for (int16_t ship = 0; ship < kShipSlotCount; ++ship) asObjectScreenXList[ship] = 160;
  Save();
}

void WorldStep() {
  clear_crash_cache();
  for (int16_t ship = 0; ship < kShipSlotCount; ++ship) {
    rotate_object_to_goal(ship);
    accelerate_and_move_object(ship);
  }
  for (int16_t slot = 0; slot <= kLastObjectSlot; ++slot) {
    if (aeObjectClass[slot] != kClassFree) benchmark::DoNotOptimize(detect_collisions(slot));
  }
}

void BM_FlightKernelWorldStep(benchmark::State& state) {
  BuildBusyWorld();
  for (auto _ : state) {
    Restore();
    WorldStep();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FlightKernelWorldStep)->Unit(benchmark::kMicrosecond);

// The copy that puts the world back before each step, to be taken off the step's time.
void BM_FlightKernelRestoreOnly(benchmark::State& state) {
  BuildBusyWorld();
  for (auto _ : state) {
    Restore();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FlightKernelRestoreOnly)->Unit(benchmark::kMicrosecond);

void BM_FlightKernelShipsOnly(benchmark::State& state) {
  BuildBusyWorld();
  for (auto _ : state) {
    Restore();
    for (int16_t ship = 0; ship < kShipSlotCount; ++ship) {
      rotate_object_to_goal(ship);
      accelerate_and_move_object(ship);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FlightKernelShipsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
