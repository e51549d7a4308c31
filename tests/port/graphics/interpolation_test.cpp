// Frame interpolation: the world set to a fraction of the step (objects, the eye and scales
// halfway at 128; jumps, large turns, stars, dust and children left as they are) and put back
// byte for byte (every global of the program, not only the regions the code saves); in-between
// frames drawn with every object between its two places; the fractions aimed at display time;
// every held-back flight frame shown.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/cockpit_flight.h"
#include "fixtures/cockpit_packets.h"
#include "fixtures/flight_world.h"
#include "fixtures/mission_builder.h"
#include "fixtures/program_state.h"
#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/scripted_flight.h"
#include "game/cockpit/cockpit.h"
#include "game/combat/damage.h"
#include "game/flight/camera.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/text_fonts.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/game_startup.h"
#include "game/rooms/scramble.h"
#include "game/scenes/title.h"
#include "port/graphics/interpolation.h"
#include "port/graphics/interpolation_state.h"
#include "port/graphics/video.h"

namespace {

using zv_fixtures::Units;

using zv_fixtures::JoinNames;
using zv_fixtures::ProgramState;

// What an in-between frame is there to change: the picture it presents (and the record of what
// the window's surface shows), its own copies of the flight state and of the view buffer, the
// sprite turner's scratch (cleared before each use), the raster layer's binding (made afresh by
// every drawing primitive), and the frame of the pilot's hand, which it draws anew on the screen
// and leaves there (the step's drawing redraws the hand only when its frame changes, so the
// number must stay that of the hand on the screen). The frame timer's flag is SDL's timer
// thread's to set, whenever an earlier test's timer falls due.
const std::vector<std::string> kInBetweenFrameWork = {
    "bFrameTickPendingFlag",
    "g_abSdlLastFrame",
    "(anonymous namespace)::gSurfaceRows",
    "(anonymous namespace)::gSurfaceTable",
    "(anonymous namespace)::gSurfaceRect",
    "(anonymous namespace)::gSurfaceRowsValid",
    "g_abPassViewBuffer",
    "(anonymous namespace)::pSavedFlightState",
    "(anonymous namespace)::bSpaceBufferSaved",
    "abShapeTransformPixels",
    "stRasterTarget",
    "stRasterClip",
    "(anonymous namespace)::nDrawnPilotHandFrame"};

// The globals of the program that differ from before, beyond an in-between frame's own work,
// one a line (empty when the world was put back whole).
std::string ChangedSince(const ProgramState& before) {
  return JoinNames(ProgramState::Take().ChangedSince(before, kInBetweenFrameWork));
}

FixedVector Raw(int32_t x, int32_t y, int32_t z) { return {x, y, z}; }

void Occupy(int16_t slot, int32_t type, int32_t objectClass) {
  aeObjectClass[slot] = objectClass;
  aeObjectTypeList[slot] = type;
}

class Blending : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel();
    SdlResetFrameInterpolation();
    SdlSetFrameInterpolation(1);
  }
  void TearDown() override {
    SdlEndInterpolatedFlightFrame();
    SdlSetFrameInterpolation(0);
    SdlResetFrameInterpolation();
    zv_fixtures::ResetFlightKernel();
  }
};

// Each case: a slot's pose at the capture, its pose after the step, and where the in-between
// frame at 128 puts it (worked by hand: previous + change x 128 / 256, truncated towards zero).
TEST_F(Blending, AtOneTwentyEightEachObjectIsHalfwayUnlessItJumpedOrTurnedFar) {
  struct Case {
    const char* name;
    int32_t objectClass;
    FixedVector from, to, velocity;
    FixedVector upFrom, upTo;
    uint16_t scaleFrom, scaleTo;
    FixedVector position;  // expected at 128
    FixedVector up;
    uint16_t scale;
  };
  const FixedVector level = Raw(0, 256, 0);
  const Case cases[] = {
      {"a fighter 100 units to the right at 100 a frame", kClassFighter, Units(1000, 0, 5000),
       Units(1100, 0, 5000), Units(100, 0, 0), level, level, 1024, 2048, Units(1050, 0, 5000),
       level, 1536},
      {"a change of -3 rounds towards zero", kClassAsteroid, Raw(10, 0, 0), Raw(7, 0, 0),
       Raw(0, 0, 0), level, level, 1024, 1024, Raw(9, 0, 0), level, 1024},
      {"a jump of 5,000 units at 10 a frame stays where it landed", kClassFighter,
       Units(0, 0, 0), Units(5000, 0, 0), Units(10, 0, 0), level, level, 1024, 1024,
       Units(5000, 0, 0), level, 1024},
      {"just within three times the speed plus 256", kClassFighter, Raw(0, 0, 0),
       Raw(3 * 100 + 256, 0, 0), Raw(100, 0, 0), level, level, 1024, 1024, Raw(278, 0, 0),
       level, 1024},
      {"a small turn is blended", kClassFighter, Units(0, 0, 100), Units(0, 0, 100),
       Raw(0, 0, 0), level, Raw(40, 252, 0), 1024, 1024, Units(0, 0, 100), Raw(20, 254, 0),
       1024},
      {"a roll of 90 degrees keeps the new frame, the place is still blended", kClassFighter,
       Units(0, 0, 0), Units(10, 0, 0), Units(10, 0, 0), level, Raw(256, 0, 0), 1024, 1024,
       Units(5, 0, 0), Raw(256, 0, 0), 1024},
      {"a far star is not blended", kClassFarStar, Units(0, 0, 0), Units(10, 0, 0),
       Units(10, 0, 0), level, level, 1024, 2048, Units(10, 0, 0), level, 2048},
      {"dust is not blended", kClassDust, Units(0, 0, 0), Units(10, 0, 0), Units(10, 0, 0), level,
       level, 1024, 1024, Units(10, 0, 0), level, 1024},
      {"a child object is placed by its parent", kClassExhaust, Units(0, 0, 0), Units(10, 0, 0),
       Units(10, 0, 0), level, level, 1024, 1024, Units(10, 0, 0), level, 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int16_t slot = 12;
    Occupy(slot, 30, c.objectClass);
    aShipPositionsArray[slot] = c.from;
    aShipVelocity[slot] = c.velocity;
    aShipUpVector[slot] = c.upFrom;
    awObjectScales[slot] = c.scaleFrom;
    SdlCaptureFlightPoses();
    aShipPositionsArray[slot] = c.to;
    aShipUpVector[slot] = c.upTo;
    awObjectScales[slot] = c.scaleTo;
    const ProgramState before = ProgramState::Take();
    ASSERT_EQ(SdlBeginInterpolatedFlightFrame(128), 1);
    EXPECT_TRUE(SdlDrawingInterpolatedFrame());
    EXPECT_EQ(aShipPositionsArray[slot].x, c.position.x);
    EXPECT_EQ(aShipPositionsArray[slot].y, c.position.y);
    EXPECT_EQ(aShipPositionsArray[slot].z, c.position.z);
    EXPECT_EQ(aShipUpVector[slot].x, c.up.x);
    EXPECT_EQ(aShipUpVector[slot].y, c.up.y);
    EXPECT_EQ(awObjectScales[slot], c.scale);
    SdlEndInterpolatedFlightFrame();
    EXPECT_FALSE(SdlDrawingInterpolatedFrame());
    EXPECT_EQ(ChangedSince(before), "") << "the world is put back";
  }
}

// A slot taken over by another object since the capture keeps its new pose; so does the eye
// when the view changed, and at 256 nothing moves.
TEST_F(Blending, ANewObjectTheEyeOfAChangedViewAndTheWholeStepAreNotBlended) {
  Occupy(12, 30, kClassFighter);
  aShipPositionsArray[12] = Units(0, 0, 0);
  nCameraViewMode = kViewFront;
  cViewObject = 0;
  SdlRecordDrawnFlightView();
  aShipPositionsArray[kEyeSlot] = Units(0, 0, 0);
  aShipVelocity[kPlayerSlot] = Units(20, 0, 0);
  SdlCaptureFlightPoses();
  Occupy(12, 31, kClassFighter);
  aShipPositionsArray[12] = Units(10, 0, 0);
  aShipPositionsArray[kEyeSlot] = Units(20, 0, 0);
  ASSERT_EQ(SdlBeginInterpolatedFlightFrame(128), 1);
  EXPECT_EQ(aShipPositionsArray[12].x, 10 * 256) << "another type in the slot";
  EXPECT_EQ(aShipPositionsArray[kEyeSlot].x, 10 * 256) << "the eye follows the player";
  SdlEndInterpolatedFlightFrame();
  nCameraViewMode = kViewChase;
  ASSERT_EQ(SdlBeginInterpolatedFlightFrame(128), 1);
  EXPECT_EQ(aShipPositionsArray[kEyeSlot].x, 20 * 256) << "the view changed";
  SdlEndInterpolatedFlightFrame();
  ASSERT_EQ(SdlBeginInterpolatedFlightFrame(256), 1);
  EXPECT_EQ(aShipPositionsArray[12].x, 10 * 256);
  SdlEndInterpolatedFlightFrame();
  SdlSetFrameInterpolation(0);
  EXPECT_EQ(SdlBeginInterpolatedFlightFrame(128), 0);
}

// The fraction at which a frame started now will be on screen (by hand, from the step's
// deadline, its interval and the last drawing time).
TEST(InterpolationPacing, TheFractionAimsAtTheMomentTheFrameIsShown) {
  struct Case {
    uint32_t now;
    int32_t deadline, interval;
    uint32_t lastDraw;
    int32_t c, d, fraction;
  };
  const Case cases[] = {
      {960, 1000, 50, 5, 0, 256, 76},     // 15 of 50 ms into the step: 256 x 15 / 50
      {1000, 1000, 50, 5, 0, 256, 281},   // past the end (the caller draws at most d)
      {940, 1000, 50, 1, 0, 256, 0},      // before the step began: never below c
      {960, 1000, 50, 5, 128, 256, 166},  // the second of two presents: 128 + 128 x 15 / 50
      {960, 1000, 0, 5, 0, 256, 256},     // no interval: the end of the slice
      {960, 1000, -5, 5, 0, 128, 128},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InterpolatedFraction(c.now, c.deadline, c.interval, c.lastDraw, c.c, c.d),
              c.fraction)
        << c.now << " " << c.interval << " " << c.c;
  }
}

TEST(InterpolationOverlays, SpritesAreTakenOnlyWithInterpolationAndTwentyFourAStep) {
  SdlResetFrameInterpolation();
  SdlSetFrameInterpolation(0);
  SdlSetViewOverlaySprite(1, nullptr, 0, 0, 10, 10, 256);
  EXPECT_EQ(g_nOverlaySprites, 0);
  SdlSetFrameInterpolation(1);
  for (int i = 0; i < 25; ++i) SdlSetViewOverlaySprite(i, nullptr, 0, 0, i, 10, 256);
  EXPECT_EQ(g_nOverlaySprites, 24);
  EXPECT_EQ(g_aOverlaySprites[23].nX, 23);
  SdlCaptureFlightPoses();
  EXPECT_EQ(g_nOverlaySprites, 0);
  EXPECT_EQ(g_nPreviousOverlaySprites, 24);
  SdlSetFrameInterpolation(0);
  SdlResetFrameInterpolation();
}

// A 320x200 screen showing the full-screen space view through the demo palette, with
// interpolation on; the shape it is given is released at the end.
class InBetweenView : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::StartSpaceView(kFullScreenViewMode, true);
    DIBwholePaletteFromTriplets(zv_fixtures::DemoPaletteTriplets().data());
    SdlResetFrameInterpolation();
    SdlSetFrameInterpolation(1);
  }
  void TearDown() override {
    zv_fixtures::ReleaseShape(shape_);
    SdlSetFrameInterpolation(0);
    SdlResetFrameInterpolation();
  }
  RLEShape* Load(const std::vector<zv_fixtures::ShapeFrame>& frames) {
    shape_ = zv_fixtures::LoadTaggedShape(zv_fixtures::BuildShapePacket(frames));
    return shape_;
  }
  // An asteroid in the slot, a 3x3 rock of colour 40 (loaded once), at 1:1 with a radius of 1.
  void PlaceRock(int16_t slot, const FixedVector& position, const FixedVector& velocity) {
    if (shape_ == nullptr) {
      Load({zv_fixtures::FrameFromPicture(std::vector<uint8_t>(9, 40), 3, 3, 1, 1, false)});
    }
    Occupy(slot, 30, kClassAsteroid);
    apObjShapeArray[slot] = shape_;
    awObjectScales[slot] = 256;
    asObjectCollisionRadius[slot] = 1;
    aShipVelocity[slot] = velocity;
    aShipPositionsArray[slot] = position;
  }

 private:
  zv_fixtures::ScopedScreen screen_{320, 200};
  RLEShape* shape_ = nullptr;
};

// Two asteroids 1,000 units ahead, one moving from 100 units left to 100 right, the other (50
// units lower) the other way: drawn at screen columns 176 and 144 (160 +- 160 x 100 / 1,000),
// and both at column 160 in the in-between frame at 128, which the window shows (rows 100 and
// 108); the world is put back afterwards.
TEST_F(InBetweenView, AnInBetweenFrameDrawsEveryObjectHalfwayAndPutsTheWorldBack) {
  PlaceRock(20, Units(-100, 0, 1000), Units(200, 0, 0));
  PlaceRock(21, Units(100, 50, 1000), Units(-200, 0, 0));
  SdlCaptureFlightPoses();
  aShipPositionsArray[20] = Units(100, 0, 1000);
  aShipPositionsArray[21] = Units(-100, 50, 1000);
  ASSERT_EQ(RenderSpaceViewFrame(), 1);
  SdlCaptureFlightView();
  EXPECT_EQ(asObjectDrawPosX[20], 176);
  EXPECT_EQ(asObjectDrawPosX[21], 144);
  SdlDeferFlightFrame(1);
  ASSERT_TRUE(SdlFlightFrameDeferred());
  const ProgramState before = ProgramState::Take();
  ASSERT_GT(before.Count(), 1000u) << "the program's symbol table lists its globals";
  SdlDrawInterpolatedFlightFrame(128);
  EXPECT_EQ(ChangedSince(before), "");
  // The presented frame: both rocks at column 160.
  const auto columnsOf = [](int row) {
    std::vector<int> columns;
    for (int x = 0; x < 320; ++x) {
      if (g_abSdlLastFrame[row * 320 + x] == 40) columns.push_back(x);
    }
    return columns;
  };
  EXPECT_EQ(columnsOf(100), std::vector<int>{160});
  EXPECT_EQ(columnsOf(108), std::vector<int>{160});
  for (int16_t slot : {20, 21}) apObjShapeArray[slot] = nullptr;
}

// What the step drew on the screen over its view after the view was captured (a message, a
// display) is the real frame's: every in-between frame shows it as it was, around the view drawn
// anew, where one rock at its halfway place shows again.
TEST_F(InBetweenView, WhatTheStepDrewOverItsViewStaysInTheInBetweenFrames) {
  PlaceRock(20, Units(-100, 0, 1000), Units(200, 0, 0));
  SdlCaptureFlightPoses();
  aShipPositionsArray[20] = Units(100, 0, 1000);
  ASSERT_EQ(RenderSpaceViewFrame(), 1);
  SdlCaptureFlightView();
  constexpr uint8_t kMessage = 99;
  for (int y = 20; y < 24; ++y) {
    for (int x = 100; x < 200; ++x) pDIBImage[y * 320 + x] = kMessage;
  }
  SdlDeferFlightFrame(1);
  ASSERT_TRUE(SdlFlightFrameDeferred());
  for (int32_t fraction : {64, 128, 256}) {
    SdlDrawInterpolatedFlightFrame(fraction);
    int wrong = 0;
    for (int y = 20; y < 24; ++y) {
      for (int x = 100; x < 200; ++x) wrong += g_abSdlLastFrame[y * 320 + x] != kMessage;
    }
    EXPECT_EQ(wrong, 0) << "at " << fraction;
    const int rockX = 144 + 32 * fraction / 256;
    EXPECT_EQ(g_abSdlLastFrame[100 * 320 + rockX], 40) << "at " << fraction;
    EXPECT_EQ(g_abSdlLastFrame[21 * 320 + 99], cPrimaryViewBufferColour) << "at " << fraction;
  }
  apObjShapeArray[20] = nullptr;
}

// SDL's dummy driver presents at once, as a plain X server or SDL's software renderer does: the
// in-between frames of the 50 ms steps still come one refresh of the display apart (60 Hz, which
// the dummy display stands for by reporting no rate), so a step shows at most one more of them
// than the refreshes that fit in it, however quickly they are drawn, and at least one.
TEST_F(InBetweenView, WithoutVerticalSyncAStepsInBetweenFramesComeAtTheDisplaysRate) {
  PlaceRock(20, Units(-100, 0, 1000), Units(20, 0, 0));
  ASSERT_EQ(SdlDisplayRefreshRate(hDIBParentWindow), 60);
  constexpr double kRefreshMs = 1000.0 / 60;
  nFrameIntervalMs = 50;
  nFrameDeadlineMs = 0;
  uint32_t pacedFrames = 0;
  uint32_t pacedFrom = 0;
  for (int step = 0; step < 8; ++step) {
    SdlCaptureFlightPoses();
    aShipPositionsArray[20].x += 20 * 256;
    ASSERT_EQ(RenderSpaceViewFrame(), 1);
    SdlCaptureFlightView();
    SdlDeferFlightFrame(1);
    ASSERT_TRUE(SdlFlightFrameDeferred());
    const uint32_t drawn = g_dwInBetweenFrames;
    const uint32_t start = SDL_GetTicks();
    DIBslam();
    EXPECT_EQ(DIBslamReal(), 0) << "the step itself is held back";
    const uint32_t frames = g_dwInBetweenFrames - drawn;
    const uint32_t took = SDL_GetTicks() - start;
    EXPECT_GE(frames, 1u) << "step " << step;
    // The first step has no deadline yet: one frame, at its end. The clock counts whole
    // milliseconds, and a frame may start a millisecond before its refresh.
    const uint32_t most = step == 0 ? 1 : static_cast<uint32_t>((took + 2) / kRefreshMs) + 1;
    EXPECT_LE(frames, most) << "step " << step << " of " << took << " ms";
    if (step == 1) pacedFrom = start;
    if (step > 0) pacedFrames += frames;
  }
  // The refreshes run on from step to step: no more frames in all than refreshes, and one.
  const uint32_t pacedMs = SDL_GetTicks() - pacedFrom;
  EXPECT_LE(pacedFrames, static_cast<uint32_t>((pacedMs + 2) / kRefreshMs) + 1) << pacedMs << " ms";
  apObjShapeArray[20] = nullptr;
}

// The title's logo shrinking from size 32 to 16 over a held scene step (scales 4096 / size: 128
// and 256): the in-between frame at 128 shows it at size 24, scale 170, so the 32-texel middle
// part is 32 x 170 / 256 = 21 pixels wide, where the step itself showed 32; the right part
// starts on the middle's last column, which leaves 20 and 31 showing.
TEST_F(InBetweenView, TheTitleLogoShrinksThroughTheInBetweenFrames) {
  const auto part = [](uint8_t colour, int hx) {
    return zv_fixtures::FrameFromPicture(std::vector<uint8_t>(32 * 8, colour), 32, 8, hx, 4,
                                         false);
  };
  pTitleShape = Load({part(50, 31), part(40, 16), part(60, 0)});
  const int32_t row = 100;
  const auto middleWidth = [row](const uint8_t* frame) {
    int width = 0;
    for (int x = 0; x < 320; ++x) width += frame[row * 320 + x] == 40;
    return width;
  };
  SdlCaptureFlightPoses();
  ASSERT_EQ(Draw_Kelvra_Frame(), 1);
  DrawTitleLogo(16, row);
  dump_buffer_to_screen();
  SdlSetViewOverlayLogo(32, 16, row);
  SdlDeferFlightFrame(0);
  ASSERT_TRUE(SdlFlightFrameDeferred());
  EXPECT_EQ(middleWidth(pDIBImage), 31);
  const ProgramState before = ProgramState::Take();
  SdlDrawInterpolatedFlightFrame(128);
  EXPECT_EQ(ChangedSince(before), "");
  const int blended = middleWidth(g_abSdlLastFrame);
  EXPECT_GE(blended, 19) << "one pixel either way for the scaled drawing's rounding";
  EXPECT_LE(blended, 21);
  SdlDrawInterpolatedFlightFrame(256);
  EXPECT_EQ(middleWidth(g_abSdlLastFrame), 31);
  pTitleShape = nullptr;
}

// The pilot's hand in the cockpit view is drawn anew in every in-between frame from the stick as
// read again then (here: centred since the step, whose hand leaned right, frame 12): each of them
// shows frame 0, whose knuckle is at (147, 177); the step's own hand is not put back over it.
TEST(InterpolatedCockpit, TheHandFollowsTheStickInEveryInBetweenFrame) {
  zv_fixtures::CockpitFlight flight(zv_fixtures::PatrolMission());
  flight.LoadCockpit(0, 1);
  nCameraViewMode = kViewFront;
  SdlResetFrameInterpolation();
  SdlSetFrameInterpolation(1);
  stRotationInput = RotationInput{0, 0, 0};
  animate_pilot();
  SdlCaptureFlightPoses();
  ASSERT_EQ(RenderSpaceViewFrame(), 1);
  SdlCaptureFlightView();
  stRotationInput = RotationInput{10, 10, 0};
  animate_pilot();
  ASSERT_EQ(zv_fixtures::ScreenPixel(147, 177), zv_fixtures::kHandColour) << "frame 12";
  SdlDeferFlightFrame(1);
  ASSERT_TRUE(SdlFlightFrameDeferred());
  stRotationInput = RotationInput{0, 0, 0};
  const ProgramState before = ProgramState::Take();
  for (int32_t fraction : {100, 200}) {
    SdlDrawInterpolatedFlightFrame(fraction);
    EXPECT_EQ(zv_fixtures::PresentedPixel(147, 177), 70) << "at " << fraction;
    EXPECT_EQ(ChangedSince(before), "") << "at " << fraction;
  }
  SdlSetFrameInterpolation(0);
  SdlResetFrameInterpolation();
}

// A whole flight with interpolation on, unpaced (no interval: one in-between frame a step, at
// its end): every drawn step is held back and then shown, so at the start of each frame the
// window shows the last step's finished screen, and the world after every in-between frame is
// the world before it.
TEST(InterpolatedFrames, EveryHeldFlightFrameIsShownAndTheWorldStaysAsItWas) {
  zv_fixtures::ScopedScreen screen(640, 480);
  zv_fixtures::ScopedFlightMission flight(zv_fixtures::PatrolMission());
  ASSERT_EQ(flight.SetUp(5), 0);
  LaunchPlayerShip();
  SdlSetFrameInterpolation(1);
  int shown = 0;
  int compared = 0;
  std::string changed;
  const int32_t result = zv_fixtures::FlyScripted([&](int frame) {
    if (frame < 10) QueueInputEvent(kInputKeyDown, 0, 0, kKeyEquals, 0, 0);
    if (frame == 20) QueueInputEvent(kInputKeyDown, 0, 0, kKeyF5, 0, 0);
    if (frame >= 2 && frame < 40) {
      ++compared;
      shown += std::memcmp(g_abSdlLastFrame, g_abFlightStepScreen, kSdlFramePixels) == 0;
      // In-between frames of the last step at other fractions leave the world as it was.
      SdlDeferFlightFrame(1);
      const ProgramState before = ProgramState::Take();
      for (int32_t fraction : {32, 128, 250}) {
        SdlDrawInterpolatedFlightFrame(fraction);
        if (changed.empty()) changed = ChangedSince(before);
      }
    }
    abInputKeyStateArray[kKeyCtrl] = frame >= 40 ? 1 : 0;
    if (frame == 41) QueueInputEvent(kInputKeyDown, 0, 0, kKeyE, 0, 0);
  });
  SdlSetFrameInterpolation(0);
  EXPECT_EQ(result, kFlightEjected);
  EXPECT_EQ(shown, compared);
  EXPECT_EQ(changed, "") << "left changed by an in-between frame";
  EXPECT_FALSE(SdlFlightFrameDeferred()) << "the flight's end lets go of it";
}

// The patrol from the cockpit with interpolation on, the player working its displays: a target
// and its lock, the communication menu, the video images toggled (a HUD message), the
// navigation VDU and the chase view. After every in-between frame at three fractions of the
// step every global of the program is as it was before them.
TEST(InterpolatedFrames, ACockpitFlightsInBetweenFramesLeaveEveryGlobalAsItWas) {
  zv_fixtures::CockpitFlight flight(zv_fixtures::PatrolMission());
  ASSERT_EQ(flight.SetUp(5, 1), 0);
  SdlSetFrameInterpolation(1);
  const std::pair<int, uint8_t> keys[] = {{8, kKeyT},  {10, kKeyL}, {12, kKeyC},
                                          {40, kKeyV}, {50, kKeyN}, {56, kKeyF5}};
  std::string changed;
  int compared = 0;
  flight.Fly(
      [&](int frame) {
        if (frame < 6) QueueInputEvent(kInputKeyDown, 0, 0, kKeyEquals, 0, 0);
        for (const auto& [at, key] : keys) {
          if (frame == at) QueueInputEvent(kInputKeyDown, 0, 0, key, 0, 0);
        }
        if (frame < 2) return;
        ++compared;
        SdlDeferFlightFrame(1);
        const ProgramState before = ProgramState::Take();
        for (int32_t fraction : {32, 128, 250}) {
          SdlDrawInterpolatedFlightFrame(fraction);
          const std::string now = ChangedSince(before);
          if (changed.empty() && !now.empty()) {
            changed = "frame " + std::to_string(frame) + ", fraction " + std::to_string(fraction) +
                      ":\n" + now;
          }
        }
      },
      64);
  SdlSetFrameInterpolation(0);
  EXPECT_EQ(compared, 63);
  EXPECT_EQ(changed, "") << "left changed by an in-between frame";
}

// Whether the frame shows text in the HUD message context's font and colour with its first
// glyph's top left at (x, y) of the space view buffer: every pixel of the text's glyphs drawn in
// that colour (the gaps between them may show the head-up display's own red).
bool ShowsHudText(const uint8_t* frame, int x, int y, const std::string& text) {
  const Viewport& buffer = stSpaceBufferViewport;
  // The cockpit's view window takes the buffer's pixels onto the screen at the offset its
  // geometry gives.
  const int offsetX = static_cast<int16_t>(pScreenViewGeometry[4] | pScreenViewGeometry[5] << 8);
  const int offsetY = static_cast<int16_t>(pScreenViewGeometry[6] | pScreenViewGeometry[7] << 8);
  Viewport scratch{};
  scratch.left = buffer.left;
  scratch.top = buffer.top;
  scratch.right = buffer.right;
  scratch.bottom = buffer.bottom;
  if (!AllocateViewport(&scratch, 0, 0)) return false;
  TextContext context = stHudMessageTextContext;
  context.pViewport = &scratch;
  DrawTextAt(&context, x, y, text.c_str(), 0);
  const uint8_t ink = stHudMessageTextContext.cForeground;
  const int width = scratch.right - scratch.left + 1;
  // The scratch is cleared to 0, so the ink must be another colour.
  bool same = context.nCursorX > x && ink != 0;
  for (int row = y; row < y + GetFontLineHeight(context.pFont) && same; ++row) {
    for (int column = x; column < context.nCursorX && same; ++column) {
      const bool drawn = scratch.pPixels[(row - scratch.top) * width + column - scratch.left] == ink;
      same = !drawn || frame[(row + offsetY) * 320 + column + offsetX] == ink;
    }
  }
  free_viewport(&scratch);
  return same;
}

// A simulator flight with interpolation on, unpaced: every present is an in-between frame (at
// the end of its step), so each frame starts with the last in-between frame on the window. Each
// shows the score panel's line at (10, 10) of the space view with the score and time the flight
// has by then ("Score: " and the stored score followed by a 0, "Time: " at x 140, "1 UP" at x
// 200); once the script has broken up the first wave's raiders, its caption ("Wave 1
// complete.", a blank line, the bonus followed by a 0) centred in the view from row (top +
// bottom) / 2 - 5 (the font's cells are 6 pixels wide, its lines 9 high), for as long as its
// countdown runs. The in-between frames leave every global as it was.
TEST(InterpolatedSimulator, EveryInBetweenFrameShowsTheScorePanelAndTheMissionCaption) {
  zv_fixtures::CockpitFlight flight({{0, zv_fixtures::SimulatorMission()}});
  ASSERT_EQ(flight.SetUpSimulator(5, 0), 0);
  ASSERT_EQ(bCockpitlessView, 0);
  SdlSetFrameInterpolation(1);
  std::string missing;
  std::string changed;
  int panels = 0;
  int captions = 0;
  const auto centred = [](const std::string& text) {
    const Viewport& view = stSpaceBufferViewport;
    return view.left + (view.right - view.left + 1 - 6 * static_cast<int>(text.size())) / 2;
  };
  flight.Fly(
      [&](int frame) {
        if (frame < 2) return;
        const std::string score = "Score: " + std::to_string(nCurrentArcadeScore) + "0 ";
        const bool panel = ShowsHudText(g_abSdlLastFrame, 10, 10, score) &&
                           ShowsHudText(g_abSdlLastFrame, 140, 10,
                                        "Time: " + std::to_string(nArcadeTimeRemaining)) &&
                           ShowsHudText(g_abSdlLastFrame, 200, 10, "1 UP");
        panels += panel;
        if (!panel) missing += "panel at frame " + std::to_string(frame) + "\n";
        if (nArcadeBonusCountdown > 0) {
          const Viewport& view = stSpaceBufferViewport;
          const int top = (view.top + view.bottom) / 2 - 5;
          const std::string title = "Wave 1 complete.";
          const std::string bonus =
              "Bonus Points: " + std::to_string(nArcadeWaveBonusValue) + "0";
          const bool caption = ShowsHudText(g_abSdlLastFrame, centred(title), top, title) &&
                               ShowsHudText(g_abSdlLastFrame, centred(bonus), top + 18, bonus);
          captions += caption;
          if (!caption) missing += "caption at frame " + std::to_string(frame) + "\n";
        }
        SdlDeferFlightFrame(1);
        const ProgramState before = ProgramState::Take();
        SdlDrawInterpolatedFlightFrame(128);
        if (changed.empty()) changed = ChangedSince(before);
        // The first wave's raiders break up as destroyed ships do; more waves follow.
        if (frame == 5) {
          for (int16_t ship = 0; ship < kShipSlotCount; ++ship) {
            if (aeObjectClass[ship] == kClassFighter && aeShipSide[ship] == kSideEnemy) {
              Create_explosion_debris(ship);
            }
          }
        }
      },
      40);
  SdlSetFrameInterpolation(0);
  EXPECT_EQ(missing, "");
  EXPECT_EQ(panels, 39);
  EXPECT_EQ(captions, 29) << "the wave's 30 frames of caption, the first drawn by its own step";
  EXPECT_EQ(changed, "") << "left changed by an in-between frame";
}

}  // namespace
