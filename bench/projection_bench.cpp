// Cost of the space view's projection, depth sort and drawing for a frame with 61 busy slots
// (40 ships, the star field's dust and stars, a backdrop), of its drawing alone beside the
// buffer's clear, and of whole headless flight frames
// (controls, world update, projection, drawing, presentation on SDL's software renderer) in a
// busy mission, each beside the 50 ms frame of a 20 frames-a-second flight.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/installation.h"
#include "fixtures/mission_builder.h"
#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/scripted_flight.h"
#include "fixtures/ship_packets.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/camera.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/player_controls.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/render/projection.h"
#include "game/runtime/install_table.h"
#include "port/program_entry.h"

namespace {

constexpr double kFrameBudgetSeconds = 0.050;
constexpr int kShips = 40;
constexpr int kFlightFrames = 2000;

void ReportShareOfBudget(benchmark::State& state, double framesPerIteration) {
  state.counters["of the budget"] = benchmark::Counter(
      kFrameBudgetSeconds * framesPerIteration,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 40 fighters (slots 0-33 and 49-54) turned every way, 800 to 3,000 units ahead; dust 34-41 and
// far stars 42-48 around the eye; four planets 55-58 and two shots 59-60.
class BusyView {
 public:
  BusyView() {
    zv_fixtures::StartSpaceView(kFullScreenViewMode);
    fighter_ = zv_fixtures::LoadTaggedShape(zv_fixtures::MarkedShapePacket(37, 21, 11, 40));
    planet_ = zv_fixtures::LoadTaggedShape(zv_fixtures::MarkedShapePacket(1, 30, 18, 200));
    shot_ = zv_fixtures::LoadTaggedShape(zv_fixtures::SolidShapePacket(4, 3, 3, 90));
    stars_ = zv_fixtures::LoadTaggedShape(zv_fixtures::ConstellationShapePacket());
    pCurrentConstellationShape = stars_;
    int ship = 0;
    for (int16_t slot = 0; slot <= kLastObjectSlot; ++slot) {
      if (slot >= kFirstDustSlot && slot <= 48) {
        Put(slot, slot <= kLastDustSlot ? kClassDust : kClassFarStar, kTypeDustParticle,
            (slot % 7 - 3) * 40, (slot % 5 - 2) * 30,
            slot <= kLastDustSlot ? 60 + slot * 10 : 15000, nullptr);
        asObjectViewFrames[slot] = static_cast<int16_t>(32 + slot % 6);
      } else if (ship < kShips) {
        Put(slot, kClassFighter, 1, (ship % 8 - 4) * 160, (ship / 8 - 2) * 120, 800 + ship * 55,
            fighter_);
        alter_yaw(ship * 37, slot);
        alter_pitch(ship * 23 % 90 - 45, slot);
        alter_roll(ship * 51, slot);
        ++ship;
      } else if (slot <= 58) {
        Put(slot, kClassBackdrop, 0, (slot - 56) * 6000, (slot % 2) * 3000 - 1500, 30000, planet_);
        asObjScreenScalesArray[slot] = kBackgroundScreenScale;
      } else {
        Put(slot, kClassGunShot, kTypeFirstGun, (slot - 59) * 30, 10, 200, shot_);
      }
    }
  }
  ~BusyView() {
    pCurrentConstellationShape = nullptr;
    for (RLEShape* shape : {fighter_, planet_, shot_, stars_}) zv_fixtures::ReleaseShape(shape);
    zv_fixtures::ResetFlightKernel();
    zv_fixtures::ResetDrawingState();
  }
  BusyView(const BusyView&) = delete;
  BusyView& operator=(const BusyView&) = delete;

  int Busy() const {
    int busy = 0;
    for (int16_t slot = 0; slot <= kLastObjectSlot; ++slot) {
      busy += aeObjectClass[slot] != kClassFree;
    }
    return busy;
  }

 private:
  static void Put(int16_t slot, int32_t objectClass, int32_t type, int32_t x, int32_t y, int32_t z,
                  RLEShape* shape) {
    aeObjectClass[slot] = objectClass;
    aeObjectTypeList[slot] = type;
    aShipPositionsArray[slot] = zv_fixtures::Units(x, y, z);
    init_ijk(slot);
    asObjectCollisionRadius[slot] = 10;
    awObjectScales[slot] = 1024;
    asObjectCounterArray[slot] = slot;
    apObjShapeArray[slot] = shape;
  }

  RLEShape* fighter_ = nullptr;
  RLEShape* planet_ = nullptr;
  RLEShape* shot_ = nullptr;
  RLEShape* stars_ = nullptr;
};

void BM_ProjectSortDrawBusyFrame(benchmark::State& state) {
  BusyView view;
  int shown = 0;
  for (auto _ : state) {
    clear_view_buffer();
    transform_objects_to_your_view();
    sort_object_depth();
    draw_sorted_objects_to_buffer();
    benchmark::ClobberMemory();
  }
  while (shown < kSortedObjectCount && anSortedObjects[shown] != kSortedListEnd) ++shown;
  state.counters["busy slots"] = view.Busy();
  state.counters["drawn"] = shown;
  ReportShareOfBudget(state, 1);
}
BENCHMARK(BM_ProjectSortDrawBusyFrame)->Unit(benchmark::kMicrosecond);

// The drawing phase of the same frame alone (projected and sorted once): the view buffer cleared
// and every sorted object drawn, most of them turned and scaled; beside it its floor, the clear.
void BM_DrawBusyFrame(benchmark::State& state) {
  BusyView view;
  transform_objects_to_your_view();
  sort_object_depth();
  for (auto _ : state) {
    clear_view_buffer();
    draw_sorted_objects_to_buffer();
    benchmark::ClobberMemory();
  }
  ReportShareOfBudget(state, 1);
}
BENCHMARK(BM_DrawBusyFrame)->Unit(benchmark::kMicrosecond);

void BM_ClearBusyFrame(benchmark::State& state) {
  BusyView view;
  for (auto _ : state) {
    clear_view_buffer();
    benchmark::ClobberMemory();
  }
  ReportShareOfBudget(state, 1);
}
BENCHMARK(BM_ClearBusyFrame)->Unit(benchmark::kMicrosecond);

// Frame 0 places the star field and fills every other free slot of 10-60 with asteroids, debris
// and shots ahead of the player; the last frame ejects.
void BusyFlightScript(int frame) {
  if (frame == 0) {
    generate_stars();
    const int32_t others[] = {34, 47, 24};
    int placed = 0;
    for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
      if ((slot >= kFirstDustSlot && slot <= 48) || aeObjectClass[slot] != kClassFree) continue;
      set_objects_data(slot, others[placed % 3], 255);
      aShipPositionsArray[slot] = aShipPositionsArray[kPlayerSlot];
      aShipPositionsArray[slot].x += ((placed % 8) * 300 - 1200) * 256;
      aShipPositionsArray[slot].y += ((placed / 8) * 250 - 600) * 256;
      aShipPositionsArray[slot].z += (1500 + placed * 40) * 256;
      asObjectCounterArray[slot] = aeObjectClass[slot] == kClassDebris ? 30000 : -1;
      ++placed;
    }
  }
  abInputKeyStateArray[kKeyCtrl] = frame >= kFlightFrames - 1 ? 1 : 0;
  if (frame == kFlightFrames) QueueInputEvent(kInputKeyDown, 0, 0, kKeyE, 0, 0);
}

void BM_HeadlessBusyFlightFrames(benchmark::State& state) {
  zv_fixtures::ScopedScreen screen(640, 480);
  zv_fixtures::MissionSpec mission = zv_fixtures::PatrolMission();
  mission.header[0] = 1;
  zv_fixtures::ScopedFlightMission flight(mission);
  int busy = 0;
  // The busy view can kill the player before the script ends the flight: the share of the
  // budget is taken over the frames really flown.
  int64_t flown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    flight.SetUp(5);
    state.ResumeTiming();
    int frames = 0;
    benchmark::DoNotOptimize(zv_fixtures::FlyScripted([&busy](int frame) {
      BusyFlightScript(frame);
      if (frame == 1) {
        busy = 0;
        for (int16_t slot = 0; slot <= kLastObjectSlot; ++slot) {
          busy += aeObjectClass[slot] != kClassFree;
        }
      }
    }, &frames));
    flown += frames;
    state.PauseTiming();
    free_Kelvra();
    state.ResumeTiming();
  }
  state.counters["busy slots"] = busy;
  const double frames_per_iteration =
      state.iterations() > 0 ? static_cast<double>(flown) / static_cast<double>(state.iterations())
                             : 0.0;
  state.counters["frames flown"] = frames_per_iteration;
  ReportShareOfBudget(state, frames_per_iteration);
}
BENCHMARK(BM_HeadlessBusyFlightFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
