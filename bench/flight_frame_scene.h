// The flight frame the presentation benchmarks draw: 122 space sprites (a fighter's frames at
// every turn and at scales from half to four times its size) offered to the renderer first and
// drawn by the game when refused, the HUD's text over the view (a message in font 1, readouts in
// font 2), the view copied to the screen and presented; and a busy world for in-between frames.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/hud_fonts.h"
#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/ship_packets.h"
#include "fixtures/temp_dir.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/rle_shape.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/install_table.h"
#include "port/graphics/hires_hud.h"
#include "port/graphics/interpolation.h"
#include "port/graphics/video.h"

namespace zv_bench {

constexpr double kFrameBudgetSeconds = 0.050;
constexpr int kSceneWidth = 960;
constexpr int kSceneHeight = 720;
constexpr int kSceneSprites = 122;

inline void ReportShareOfBudget(benchmark::State& state) {
  state.counters["of the budget"] = benchmark::Counter(
      kFrameBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate |
                               benchmark::Counter::kInvert);
}

// Presents a frame of all palette indices through the demo palette, once per iteration; every
// pixel differs from the last frame's, since the software present draws only the rows that
// changed.
inline void PresentFrames(benchmark::State& state) {
  const std::vector<uint8_t> quads =
      zv_fixtures::PaletteQuadsFromTriplets(zv_fixtures::DemoPaletteTriplets());
  std::vector<uint8_t> frames[2] = {std::vector<uint8_t>(kSdlFramePixels),
                                    std::vector<uint8_t>(kSdlFramePixels)};
  for (size_t i = 0; i < kSdlFramePixels; ++i) {
    frames[0][i] = static_cast<uint8_t>(i * 13);
    frames[1][i] = static_cast<uint8_t>(i * 13 + 1);
  }
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SdlPresentIndexedFrame(frames[next].data(), quads.data()));
    next ^= 1;
  }
  ReportShareOfBudget(state);
}

// Draws in-between frames at fractions that go round the step, once per iteration.
inline void DrawInBetweenFrames(benchmark::State& state) {
  int fraction = 0;
  for (auto _ : state) {
    SdlDrawInterpolatedFlightFrame(fraction);
    fraction = (fraction + 37) % 256;
  }
  ReportShareOfBudget(state);
}

class FlightFrameScene {
 public:
  explicit FlightFrameScene(zv_fixtures::ScreenRenderer renderer)
      : here_(zv_fixtures::WriteHudFontGamedat(dir_, "zv", zv_fixtures::KnownCockpitFont())),
        screen_(std::make_unique<zv_fixtures::ScopedScreen>(kSceneWidth, kSceneHeight, renderer)) {
    LoadInstallDat();
    DIBwholePaletteFromTriplets(zv_fixtures::DemoPaletteTriplets().data());
    zv_fixtures::StartSpaceView(kFullScreenViewMode, true);
    nFrameIntervalMs = 0;
    fighter_ = zv_fixtures::LoadTaggedShape(zv_fixtures::MarkedShapePacket(37, 21, 11, 40));
    message_.pViewport = &stSpaceBufferViewport;
    InitializeTextContextFromFont(&message_, 1, 80, 255);
    readout_.pViewport = &stSpaceBufferViewport;
    InitializeTextContextFromFont(&readout_, 2, 170, 255);
    SdlSetHiResHudFonts(1);
    SdlBeginHiResHudFlight();
  }
  ~FlightFrameScene() {
    SdlEndHiResHudFlight();
    SdlSetHiResHudFonts(0);
    zv_fixtures::ReleaseShape(fighter_);
    zv_fixtures::ResetFlightKernel();
    screen_.reset();
    ReleaseInstallTable();
  }
  FlightFrameScene(const FlightFrameScene&) = delete;
  FlightFrameScene& operator=(const FlightFrameScene&) = delete;

  // One whole frame; the sprites the renderer took.
  int Draw() {
    clear_view_buffer();
    SdlBeginSpaceFrame(nullptr, kFullScreenViewMode, 0, cPrimaryViewBufferColour);
    int taken = 0;
    Viewport* buffer = &stSpaceBufferViewport;
    for (int i = 0; i < kSceneSprites; ++i) {
      const int frame = i % 37;
      const int angle = (i * 29) % 360;
      const int scale = 128 + (i * 37) % 896;
      const float x = static_cast<float>(10 + (i * 53) % 300) + 0.25f;
      const float y = static_cast<float>(10 + (i * 31) % 180) + 0.5f;
      if (SdlRecordSpaceSprite(buffer, fighter_, frame, angle, scale, 0, x, y)) {
        ++taken;
      } else {
        DrawSpriteScaled(buffer, static_cast<int32_t>(x), static_cast<int32_t>(y), fighter_,
                         frame, angle, scale, 0);
      }
    }
    DrawTextAt(&message_, 64, 150, "Space Flight Max FPS : 20.0", 0);
    DrawTextAt(&readout_, 8, 180, "SPEED 250  SET 250", 0);
    DrawTextAt(&readout_, 8, 188, "KPS 310  FUEL 86%", 0);
    SdlCompleteSpaceFrame();
    CopyViewportContents(buffer, &stScreenView);
    DIBslam();
    DIBslamReal();
    return taken;
  }

 private:
  zv_fixtures::TempDir dir_;
  zv_fixtures::ScopedCurrentDir here_;
  std::unique_ptr<zv_fixtures::ScopedScreen> screen_;
  RLEShape* fighter_ = nullptr;
  TextContext message_{};
  TextContext readout_{};
};

// 61 busy slots (40 fighters turned every way, moving; the star field's dust and far stars) for
// in-between frames: captured, moved by a step, drawn and held back.
class InBetweenScene {
 public:
  explicit InBetweenScene(FlightFrameScene*) {
    stars_ = zv_fixtures::LoadTaggedShape(zv_fixtures::ConstellationShapePacket());
    fighter_ = zv_fixtures::LoadTaggedShape(zv_fixtures::MarkedShapePacket(37, 21, 11, 40));
    pCurrentConstellationShape = stars_;
    for (int16_t slot = 0; slot < 61; ++slot) {
      const bool star = slot >= kFirstDustSlot && slot <= 48;
      aeObjectClass[slot] = star ? (slot <= kLastDustSlot ? kClassDust : kClassFarStar)
                                 : kClassFighter;
      aeObjectTypeList[slot] = star ? 59 : 1;
      aShipPositionsArray[slot] =
          zv_fixtures::Units((slot % 8 - 4) * 160, (slot / 8 - 4) * 100, 800 + slot * 50);
      init_ijk(slot);
      alter_yaw(slot * 37, slot);
      alter_roll(slot * 51, slot);
      asObjectCollisionRadius[slot] = 10;
      awObjectScales[slot] = 1024;
      aShipVelocity[slot] = zv_fixtures::Units(5, 0, -10);
      apObjShapeArray[slot] = star ? nullptr : fighter_;
      asObjectViewFrames[slot] = static_cast<int16_t>(32 + slot % 6);
    }
    SdlResetFrameInterpolation();
    SdlSetFrameInterpolation(1);
    SdlCaptureFlightPoses();
    for (int16_t slot = 0; slot < 61; ++slot) {
      aShipPositionsArray[slot].x += aShipVelocity[slot].x;
      aShipPositionsArray[slot].z += aShipVelocity[slot].z;
    }
    RenderSpaceViewFrame();
    SdlCaptureFlightView();
    SdlDeferFlightFrame(1);
  }
  ~InBetweenScene() {
    SdlSetFrameInterpolation(0);
    SdlResetFrameInterpolation();
    pCurrentConstellationShape = nullptr;
    for (int16_t slot = 0; slot < 61; ++slot) apObjShapeArray[slot] = nullptr;
    zv_fixtures::ReleaseShape(stars_);
    zv_fixtures::ReleaseShape(fighter_);
  }
  InBetweenScene(const InBetweenScene&) = delete;
  InBetweenScene& operator=(const InBetweenScene&) = delete;

 private:
  RLEShape* stars_ = nullptr;
  RLEShape* fighter_ = nullptr;
};

}  // namespace zv_bench
