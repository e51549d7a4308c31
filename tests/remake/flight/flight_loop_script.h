// The remake's flight loop flown by a script: the fixture's flight stage, a script run at each
// pass of the loop and at each presented frame, and the input a player gives, pushed on SDL's
// queue; the loop runs at SDL's clock and a script waits on its steps and state.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "fixtures/nrv_flight_data.h"
#include "fixtures/nrv_flight_stage.h"
#include "fixtures/virtual_joysticks.h"
#include "game/flight/object_world.h"
#include "game/flight/space_flight.h"
#include "remake/flight/nrv_flight_loop.h"
#include "remake/flight/nrv_session.h"
#include "remake/output/nrv_options.h"

namespace zv_remake_tests {

using zv_fixtures::NrvFlightStage;
using zv_fixtures::VirtualDevice;

// Steps and passes a script may take before a test gives up: far more than any script here
// needs (the enemy breaks up within some eighty steps).
constexpr int kStepLimit = 1500;
constexpr int kPassLimit = 20000;

inline zv_fixtures::RemakeInstallOptions FlightMission() {
  zv_fixtures::RemakeInstallOptions o;
  o.missions[{1, 0}] = zv_fixtures::FixtureNrvFlightMission();
  return o;
}

// The stage's mission flown through NrvRunFlightLoop: pass_ runs at the start of every pass of
// the loop, frame_ with every frame presented (also those of the modal computer).
class FlightLoop : public testing::Test {
 protected:
  explicit FlightLoop(const zv_fixtures::RemakeInstallOptions& options = FlightMission()) : stage_(options) {}
  void SetUp() override {
    ASSERT_TRUE(stage_.ok()) << stage_.error();
    script_ = this;
    pNrvFlightPassHook = [](const NrvFlightLoopState& state) {
      ++script_->passes_;
      script_->state_ = state;
      const int16_t steps = static_cast<int16_t>(nRenderedSpaceFrame - script_->firstFrame_);
      if (script_->passes_ > kPassLimit || steps > kStepLimit) {
        script_->timedOut_ = true;
        Push(SDL_QUIT);
        return;
      }
      if (script_->pass_) script_->pass_(state);
    };
    pNrvFrameHook = [](SDL_Renderer*) {
      if (script_->frame_) script_->frame_();
    };
  }
  void TearDown() override {
    pNrvFlightPassHook = nullptr;
    pNrvFrameHook = nullptr;
    script_ = nullptr;
  }
  int Fly() {
    passes_ = 0;
    firstFrame_ = 0;  // the loop counts its steps from 0
    timedOut_ = false;
    const int result = NrvRunFlightLoop(stage_.count());
    EXPECT_FALSE(timedOut_) << "the script did not finish in " << kStepLimit << " steps or " << kPassLimit << " passes";
    return result;
  }
  static void Push(uint32_t type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }
  static void Key(SDL_Keycode key, uint16_t mod = KMOD_NONE) {
    for (bool pressed : {true, false}) {
      SDL_Event e{};
      e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.windowID = SDL_GetWindowID(nrvCinemaWindow);
      e.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = key;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
      e.key.keysym.mod = mod;
      SDL_PushEvent(&e);
    }
  }
  // A right button press or release at a time of our own: SDL_PushEvent would stamp it with the
  // clock, the queue's own add keeps it.
  static void RightButton(bool pressed, uint32_t timestamp) {
    SDL_Event e{};
    e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.timestamp = timestamp;
    e.button.windowID = SDL_GetWindowID(nrvCinemaWindow);
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = 480;
    e.button.y = 300;
    SDL_PeepEvents(&e, 1, SDL_ADDEVENT, 0, 0);
  }
  static void Click(int32_t x, int32_t y) {
    for (bool pressed : {true, false}) {
      SDL_Event e{};
      e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = SDL_GetWindowID(nrvCinemaWindow);
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x * 3 + 1;
      e.button.y = y * 3 + 1;
      SDL_PushEvent(&e);
    }
  }
  static int16_t SlotOf(int32_t type) {
    for (int16_t s = 1; s < kShipSlotCount; ++s) {
      if (aeObjectClass[s] != kClassFree && aeObjectTypeList[s] == type) return s;
    }
    return -1;
  }
  // Steers the stick as a player keeps a target in the middle: the stick's x turns the view's
  // middle toward the right, its y (pushed forward) toward the bottom; off the screen, hard
  // toward the side the target is on.
  static void Aim(VirtualDevice& stick, int16_t target) {
    const auto clamp = [](int32_t v) { return static_cast<int16_t>(v < -32767 ? -32767 : v > 32767 ? 32767 : v); };
    if (asObjectScreenXList[target] != kOffScreen) {
      stick.SetAxis(0, clamp(asObjectScreenXList[target] * 1500));
      stick.SetAxis(1, clamp(-asObjectScreenYArray[target] * 1500));
      return;
    }
    const FixedVector& v = aObjectViewPositionsList[target];
    stick.SetAxis(0, v.x >= 0 ? 32767 : -32767);
    stick.SetAxis(1, v.y >= 0 ? -16000 : 16000);
  }
  static bool PlayersShotsFlying() {
    for (int16_t s = kFirstObjectSlot; s <= kLastObjectSlot; ++s) {
      if (aeObjectClass[s] == kClassGunShot && acObjOwnersTable[s] == kPlayerSlot) return true;
    }
    return false;
  }
  static bool Alive(int16_t slot) {
    return aeObjectClass[slot] != kClassFree && aeSpecialManeuvers[slot] != kSpecialBreakingUp;
  }

  static inline FlightLoop* script_ = nullptr;
  NrvFlightStage stage_;
  std::function<void(const NrvFlightLoopState&)> pass_;
  std::function<void()> frame_;
  NrvFlightLoopState state_{};
  int passes_ = 0;
  int16_t firstFrame_ = 0;
  bool timedOut_ = false;
};

}  // namespace zv_remake_tests
