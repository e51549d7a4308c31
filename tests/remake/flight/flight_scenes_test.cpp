// The remake's outside-view scenes on the flight stage: the title's choices and confirm key, the
// death scene's late confirmation and its skip, the ejection's skip that still blows the ship
// up and its pilot who finds no slot, and the autopilot cinema's refusals and steps.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fixtures/nrv_flight_data.h"
#include "fixtures/nrv_flight_stage.h"
#include "game/flight/camera.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/space_flight.h"
#include "remake/flight/nrv_flight.h"
#include "remake/flight/nrv_flight_scenes.h"
#include "remake/flight/nrv_flight_view.h"
#include "remake/flight/nrv_session.h"
#include "remake/output/nrv_options.h"

namespace {

using zv_fixtures::NrvFlightStage;

// Frames a scene may present before a test gives up (the death scene's 41 steps need 41).
constexpr int kFrameLimit = 3000;

zv_fixtures::RemakeInstallOptions FlightMission() {
  zv_fixtures::RemakeInstallOptions o;
  o.missions[{1, 0}] = zv_fixtures::FixtureNrvFlightMission();
  return o;
}

// A scene run with script_ called at each presented frame (from 1).
class FlightScenes : public testing::Test {
 protected:
  FlightScenes() : stage_(FlightMission()) {}
  void SetUp() override {
    ASSERT_TRUE(stage_.ok()) << stage_.error();
    self_ = this;
    pNrvFrameHook = [](SDL_Renderer*) {
      ++self_->frames_;
      if (self_->frames_ > kFrameLimit) {
        self_->timedOut_ = true;
        Push(SDL_QUIT);
        return;
      }
      if (self_->script_) self_->script_(self_->frames_);
    };
  }
  void TearDown() override {
    pNrvFrameHook = nullptr;
    self_ = nullptr;
  }
  int Run(int32_t mode, int32_t continueOffered, std::function<void(int)> script) {
    script_ = std::move(script);
    frames_ = 0;
    timedOut_ = false;
    const int result = NrvRunFlightScene(mode, continueOffered);
    EXPECT_FALSE(timedOut_) << "the scene did not end in " << kFrameLimit << " frames";
    return result;
  }
  static void Push(uint32_t type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }
  static void KeyEvent(SDL_Keycode key, bool pressed) {
    SDL_Event e{};
    e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(nrvCinemaWindow);
    e.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
  }
  static void Key(SDL_Keycode key) {
    KeyEvent(key, true);
    KeyEvent(key, false);
  }
  static bool PlayerBreaksUp() { return aeSpecialManeuvers[kPlayerSlot] == kSpecialBreakingUp; }

  static FlightScenes* self_;
  NrvFlightStage stage_;
  std::function<void(int)> script_;
  int frames_ = 0;
  bool timedOut_ = false;
};
FlightScenes* FlightScenes::self_ = nullptr;

// The title: with a kept campaign offered the choice starts on continue (3), an arrow moves it
// to the new campaign (0); without one the arrows leave the new campaign chosen. Return confirms
// only on its release after a press in the scene: a release of a key held from before does not.
TEST_F(FlightScenes, TheTitlesChoiceAndItsConfirmKey) {
  const struct {
    const char* name;
    int32_t offered;
    int arrows;
    int result;
  } cases[] = {{"continue offered", 1, 0, 3},
               {"continue offered, one arrow", 1, 1, 0},
               {"continue offered, two arrows", 1, 2, 3},
               {"no continue", 0, 0, 0},
               {"no continue, one arrow", 0, 1, 0}};
  for (const auto& c : cases) {
    int releasedAlone = -1;
    EXPECT_EQ(Run(kNrvSceneTitle, c.offered,
                  [&](int frame) {
                    if (frame == 2) {
                      KeyEvent(SDLK_RETURN, false);  // held since before the scene
                      releasedAlone = frame;
                    } else if (frame == 4) {
                      for (int i = 0; i < c.arrows; ++i) Key(i % 2 == 0 ? SDLK_RIGHT : SDLK_TAB);
                      Key(SDLK_RETURN);
                    }
                  }),
              c.result)
        << c.name;
    EXPECT_EQ(releasedAlone, 2) << c.name;
    EXPECT_GE(frames_, 4) << c.name << ": the lone release confirmed";
  }
}

// A click confirms the title only over one of its two choices, choosing that one.
TEST_F(FlightScenes, TheTitleTakesAClickOnAChoice) {
  const auto click = [](int32_t x, int32_t y) {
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
  };
  EXPECT_EQ(Run(kNrvSceneTitle, 1,
                [&](int frame) {
                  if (frame == 2) click(150, 100);  // on neither choice
                  if (frame == 4) click(45, 205);   // the new campaign's
                }),
            0);
  EXPECT_GE(frames_, 4) << "the click beside the choices confirmed";
  EXPECT_EQ(Run(kNrvSceneTitle, 1, [&](int frame) {
              if (frame == 2) click(205, 205);  // continue's
            }),
            3);
}

// Space does not confirm the death scene before its 41st step, when the ship explodes; after it
// Space continues (0). Escape skips at once (1), before the ship explodes.
TEST_F(FlightScenes, TheDeathSceneConfirmsAfterTheExplosionAndEscapeSkipsAtOnce) {
  bool brokeUpBeforeTheEnd = false;
  bool spaceAfter = false;
  EXPECT_EQ(Run(kNrvSceneDeath, 0,
                [&](int frame) {
                  if (frame == 2 || frame == 20) Key(SDLK_SPACE);
                  if (PlayerBreaksUp() && !spaceAfter) {
                    brokeUpBeforeTheEnd = true;
                    spaceAfter = true;
                    Key(SDLK_SPACE);
                  }
                }),
            0);
  EXPECT_TRUE(brokeUpBeforeTheEnd);
  EXPECT_GE(frames_, 41);

  ASSERT_TRUE(stage_.StartMission(1, 0)) << stage_.error();
  EXPECT_EQ(Run(kNrvSceneDeath, 0, [](int frame) {
              if (frame == 2) Key(SDLK_ESCAPE);
            }),
            1);
  EXPECT_LT(frames_, 10);
  EXPECT_FALSE(PlayerBreaksUp()) << "the death scene's skip leaves the ship as it was";
}

// Skipping the ejection before the ship's explosion still blows the ship up, its one pilot out;
// when slots 10-62 outside the dust hold nothing that may go (explosions, debris, shots) the
// scene fails with its message.
TEST_F(FlightScenes, TheEjectionsSkipStillBlowsTheShipUpAndAPilotWithoutASlotFails) {
  EXPECT_EQ(Run(kNrvSceneEjection, 0, [](int frame) {
              if (frame == 3) Key(SDLK_BACKSPACE);
            }),
            1);
  EXPECT_LT(frames_, 10);
  EXPECT_TRUE(PlayerBreaksUp());
  int pilots = 0;
  for (int16_t s = 0; s < kSpaceObjectSlotCount; ++s) {
    pilots += aeObjectClass[s] != kClassFree && aeObjectTypeList[s] == kTypeEjectedPilot;
  }
  EXPECT_EQ(pilots, 1);

  ASSERT_TRUE(stage_.StartMission(1, 0)) << stage_.error();
  for (int16_t s = kFirstObjectSlot; s <= 62; ++s) {
    if (s >= kFirstDustSlot && s <= 48) continue;
    if (aeObjectClass[s] == kClassFree || aeObjectClass[s] == kClassExplosion || aeObjectClass[s] == kClassDebris ||
        aeObjectClass[s] == kClassGunShot) {
      aeObjectClass[s] = kClassAsteroid;
    }
  }
  EXPECT_EQ(Run(kNrvSceneEjection, 0, nullptr), -1);
  EXPECT_STREQ(SDL_GetError(), "No free NRV object slot for the ejected pilot");
}

// The cinema refuses any view but 12 and a view object, then runs its steps and puts the view
// back.
TEST_F(FlightScenes, TheAutopilotCinemaRunsItsStepsInView12Only) {
  const int32_t view = nCameraViewMode;
  EXPECT_EQ(SdlNrvVisitCinema(11, 0, 5), -1);
  EXPECT_STREQ(SDL_GetError(), "NRV autopilot camera is unavailable");
  EXPECT_EQ(SdlNrvVisitCinema(12, 1, 5), -1);
  int inView12 = 0;
  script_ = [&](int) { inView12 += nCameraViewMode == 12; };
  frames_ = 0;
  const int16_t before = nRenderedSpaceFrame;
  EXPECT_EQ(SdlNrvVisitCinema(12, 0, 5), 0) << SDL_GetError();
  EXPECT_EQ(static_cast<int16_t>(nRenderedSpaceFrame - before), 5);
  EXPECT_EQ(inView12, frames_);
  EXPECT_GE(frames_, 5);
  EXPECT_EQ(nCameraViewMode, view);
  // A quit request while it runs ends it with 1.
  script_ = [](int frame) {
    if (frame == 1) Push(SDL_QUIT);
  };
  frames_ = 0;
  EXPECT_EQ(SdlNrvVisitCinema(12, 0, 200), 1);
  EXPECT_LT(frames_, 10);
}

}  // namespace
