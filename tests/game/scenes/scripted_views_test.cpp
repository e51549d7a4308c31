// Scripted views (the title's opening script, waits, the view object), the fireworks and the
// star backdrop.
#include "game/scenes/scripted_views.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/flight_world.h"
#include "fixtures/screen.h"
#include "game/flight/camera.h"
#include "game/flight/object_world.h"
#include "game/render/viewport.h"

namespace {

// The scripts work on global state, the eye's slot and the current script pointer among it, so
// kernel and views are reset on both sides of each test.
class ScriptedView : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel(3);
    ResetScriptedViews();
  }
  void TearDown() override {
    ResetScriptedViews();
    zv_fixtures::ResetFlightKernel();
  }
  zv_fixtures::ScopedScreen screen_;
};

TEST_F(ScriptedView, TheTitlesOpeningScript) {
  // Starting a script runs its commands up to the first wait, so everything checked before the
  // first update is already in place. Positions and speeds are in 1/256 units.
  initialize_scripted_view(asTitleViewScript);
  EXPECT_EQ(bScriptedView, 1);
  EXPECT_EQ(aShipPositionsArray[kEyeSlot].x, -1000 * 256);
  EXPECT_EQ(aShipPositionsArray[kEyeSlot].y, 0);
  // The free view's first placement, made when the script takes that view, moves the eye one
  // step along the forward it had before it was pitched up.
  EXPECT_EQ(aShipPositionsArray[kEyeSlot].z, -4263 * 256 + 15 * 256);
  EXPECT_EQ(aShipVelocity[kEyeSlot].z, 15 * 256) << "speed 15 along the fresh frame's forward";
  EXPECT_EQ(nCameraViewMode, kViewFreeRotation);
  EXPECT_EQ(nEyePitchTargetValue, -30);
  EXPECT_EQ(nEyePitchRate, 1);
  EXPECT_EQ(asObjectCollisionRadius[kEyeSlot], 100);
  // It waits for the turn: nothing moves on while a goal remains.
  update_scripted_view();
  // The script pointer stays on the waiting command, 13, until the pitch goal is 0.
  EXPECT_EQ(pCurrentViewScriptPtr[0], 13);
  // No eye movement runs in this test, so the goal is cleared by hand as a finished turn would
  // leave it.
  nEyePitchTargetValue = 0;
  update_scripted_view();
  EXPECT_EQ(pCurrentViewScriptPtr[0], 14);
  EXPECT_EQ(asObjectCounterArray[kEyeSlot], 400);
  // The continuation comes on the 401st update after the wait began.
  for (int update = 1; update <= 400; ++update) update_scripted_view();
  EXPECT_EQ(bScriptedView, 1);
  update_scripted_view();
  EXPECT_EQ(bScriptedView, 0);
  EXPECT_EQ(pCurrentViewScriptPtr, nullptr);
}

// A wait of n frames continues on update n + 1, so 0 continues on the first. It still halts the
// start: the speed is 0 until then, and becomes 7 * 256 = 1792 after it.
TEST_F(ScriptedView, AWaitOfNoFramesContinuesOnTheFirstUpdate) {
  static const int16_t script[] = {14, 0, 2, 7, -1};
  initialize_scripted_view(script);
  EXPECT_EQ(aShipVelocity[kEyeSlot].z, 0);
  update_scripted_view();
  EXPECT_EQ(aShipVelocity[kEyeSlot].z, 7 * 256);
  EXPECT_EQ(bScriptedView, 0);
}

// Slots 3 and 5 both hold mission ship 38, and the lower one is taken. Only slot 3 gets a position
// and speed here, so the eye's 2560 and 300 must come from it. The closing wait keeps the script
// from ending.
TEST_F(ScriptedView, TheViewObjectIsTheFirstShipOfAMissionShipAndTheEyeFollowsIt) {
  nShipMissionIndices[3] = 38;
  nShipMissionIndices[5] = 38;
  aeObjectClass[3] = kClassFighter;
  aShipPositionsArray[3] = FixedVector{512, 1024, 2560};
  aShipVelocity[3] = FixedVector{0, 0, 300};
  static const int16_t script[] = {16, 38, 12, 10, 16, 99, 14, 5, -1};
  initialize_scripted_view(script);
  EXPECT_EQ(nScriptedViewObject, 3) << "a mission ship no slot holds leaves it as it was";
  EXPECT_EQ(aShipPositionsArray[kEyeSlot].z, 2560);
  EXPECT_EQ(aShipVelocity[kEyeSlot].z, 300);
}

TEST_F(ScriptedView, FireworksBurnEightStepsAndReportTheFreeOnes) {
  zv_fixtures::ScopedOffscreenView view(320, 128);
  InitializeFireworks();
  EXPECT_EQ(TheEndFireWorks(view.view(), 0), 0) << "none asked for";
  aFireworksList[2] = Firework{0, 100, 50, 1, 0};
  // One of the 30 burns, which leaves 29 free. This call is its first step and the loop below
  // makes six more, hence step 7.
  EXPECT_EQ(TheEndFireWorks(view.view(), 30), 29);
  for (int step = 1; step < 7; ++step) EXPECT_EQ(TheEndFireWorks(view.view(), 30), 29);
  EXPECT_EQ(aFireworksList[2].nStep, 7);
  EXPECT_EQ(TheEndFireWorks(view.view(), 30), 30) << "after its eighth step it is free";
  EXPECT_EQ(aFireworksList[2].nStep, kFireworkFree);
}

TEST_F(ScriptedView, TheStarBackdropDriftsLeftAndComesBackAtTheRight) {
  zv_fixtures::ScopedOffscreenView view(320, 128);
  InitializeConstellationField(view.view(), -1, 16);
  EXPECT_EQ(nConstellationStarCount, 10);
  EXPECT_EQ(nConstellationParticleCount, 16);
  for (int p = 0; p < 16; ++p) {
    EXPECT_LT(aConstellationParticles[p].nVelocity, 0);
    EXPECT_GE(aConstellationParticles[p].nVelocity, -8);
  }
  // The slowest particle moves one column a frame and needs about 320 frames to cross, so 400 let
  // even that one come back.
  for (int frame = 0; frame < 400; ++frame) {
    ConstellationParticle before[16];
    // Drawing moves the particles in place, so their old state is copied first.
    std::copy(aConstellationParticles, aConstellationParticles + 16, before);
    DrawConstellationField();
    for (int p = 0; p < 16; ++p) {
      const ConstellationParticle& particle = aConstellationParticles[p];
      EXPECT_GE(particle.x, 0) << "a particle past the left edge starts again";
      // Speeds are negative, so x can grow only when a particle starts again. It may then be up to
      // 8 columns, the fastest step, short of column 319.
      if (particle.x > before[p].x) {
        EXPECT_GE(particle.x, 319 - 8) << "it comes back at the right edge";
        EXPECT_LT(particle.nVelocity, 0);
      } else {
        EXPECT_EQ(particle.x, before[p].x + before[p].nVelocity);
        // Frames cycle within groups of four: after frame 7 comes 4, not 8.
        EXPECT_EQ(particle.nFrame & ~3, before[p].nFrame & ~3) << "its frame stays in its group";
        EXPECT_EQ(particle.nFrame & 3, (before[p].nFrame + 1) % 4);
      }
    }
  }
}

}  // namespace
