// The remake's flight loop run as a player flies it: a stick and keys through SDL's queue, the
// loop paced by SDL's clock, the mission flown to its outcome; pause and its keys, the right
// button's double click and the window's focus.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/nrv_flight_data.h"
#include "fixtures/nrv_flight_pictures.h"
#include "fixtures/nrv_flight_stage.h"
#include "fixtures/virtual_joysticks.h"
#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/rooms/training_simulator.h"
#include "port/input/event_pump.h"
#include "remake/flight/nrv_cockpit.h"
#include "remake/flight/nrv_computer.h"
#include "remake/flight/nrv_flight.h"
#include "remake/flight/nrv_flight_loop.h"
#include "remake/flight/nrv_session.h"
#include "remake/output/nrv_options.h"
#include "remake/output/nrv_sound.h"
#include "flight_loop_script.h"

namespace {

using zv_fixtures::NrvFlightStage;
using zv_fixtures::VirtualDevice;
using zv_remake_tests::FlightLoop;

// The player keeps the enemy fighter in the middle with the stick and holds its trigger until
// the enemy is gone (the carrier's guns may share in it), then opens the computer, steps down
// to its last page and pulls the ejection handle: the loop ends with the ejection.
TEST_F(FlightLoop, AMissionIsFlownFromItsStartToTheEjection) {
  zv_fixtures::ScopedJoysticks joysticks;
  VirtualDevice stick = VirtualDevice::Stick(2, 2, 0);
  const int16_t enemy = SlotOf(9);
  ASSERT_GE(enemy, 0);
  nrvComputerPage = 0;
  const int16_t startFrame = 0;
  bool saved = false;
  bool computerOpened = false;
  int computerFrames = 0;
  int16_t stepsToKill = -1;
  int passesWithShots = 0;
  frame_ = [&] {
    if (computerOpened) {
      // The computer's own frames: four pages down to the ejection page, then its handle.
      if (++computerFrames <= 4) {
        Key(SDLK_DOWN);
      } else if (computerFrames == 5) {
        Click(270, 185);
      }
    } else if (!saved && nRenderedSpaceFrame - startFrame >= 3) {
      saved = true;
      zv_fixtures::SaveNrvScreen(stage_.Read(), "nrv_flight_loop");
    }
  };
  pass_ = [&](const NrvFlightLoopState&) {
    if (Alive(enemy)) {
      stick.SetButton(0, true);
      Aim(stick, enemy);
      passesWithShots += PlayersShotsFlying();
      return;
    }
    stick.SetButton(0, false);
    if (computerOpened) return;
    computerOpened = true;
    stepsToKill = static_cast<int16_t>(nRenderedSpaceFrame - startFrame);
    Key(SDLK_c);
  };
  EXPECT_EQ(Fly(), kNrvFlightOver) << SDL_GetError();
  EXPECT_TRUE(computerOpened);
  EXPECT_GT(stepsToKill, 0) << "the enemy broke up before a step was flown";
  EXPECT_GT(passesWithShots, 0) << "the stick's trigger fired nothing";
  EXPECT_EQ(nArcadeState, kFlightEjected);
  EXPECT_EQ(nrvComputerPage, 4);
  EXPECT_FALSE(bCurrentPlayerDestroyed);
}

// Escape and Ctrl+P toggle the pause, P alone (or with Shift) does not, and a weapon key with
// Ctrl (here W: the player's ship has one kind of gun, so G would show no change) still
// selects. While paused no step is flown and the sound device is paused.
TEST_F(FlightLoop, CtrlPAndEscapePauseAndPAloneDoesNot) {
  const struct {
    const char* name;
    SDL_Keycode key;
    uint16_t mod;
    bool pauses;
  } cases[] = {{"Escape", SDLK_ESCAPE, KMOD_NONE, true},
               {"Ctrl+P", SDLK_p, KMOD_LCTRL, true},
               {"P", SDLK_p, KMOD_NONE, false},
               {"Shift+P", SDLK_p, KMOD_LSHIFT, false},
               {"Ctrl+W", SDLK_w, KMOD_RCTRL, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t weapon = nSelectedReleaseWeaponIndex;
    int phase = 0;
    int16_t frameAtPause = 0;
    int pausedPasses = 0;
    bool sawPause = false;
    bool devicePaused = true;
    pass_ = [&](const NrvFlightLoopState& s) {
      switch (phase) {
        case 0:  // flying: the key once two steps are flown
          if (nRenderedSpaceFrame >= 2) {
            Key(c.key, c.mod);
            phase = 1;
          }
          break;
        case 1:  // the pass after the key: its state
          sawPause = s.bPaused;
          frameAtPause = nRenderedSpaceFrame;
          phase = 2;
          break;
        case 2:  // paused: no step however long, until five steps' time; else five steps flown
          if (sawPause) {
            devicePaused = devicePaused && (g_nSdlNrvSoundDevice == 0 ||
                                            SDL_GetAudioDeviceStatus(g_nSdlNrvSoundDevice) == SDL_AUDIO_PAUSED);
            EXPECT_EQ(nRenderedSpaceFrame, frameAtPause);
            if (++pausedPasses >= 40) {
              Key(c.key, c.mod);
              phase = 3;
            }
          } else if (nRenderedSpaceFrame >= frameAtPause + 5) {
            Push(SDL_QUIT);
            phase = 4;
          }
          break;
        case 3:  // unpaused again: steps go on
          EXPECT_FALSE(s.bPaused);
          if (nRenderedSpaceFrame >= frameAtPause + 2) {
            Push(SDL_QUIT);
            phase = 4;
          }
          break;
        default:
          break;
      }
    };
    EXPECT_EQ(Fly(), kNrvFlightQuit);
    EXPECT_EQ(phase, 4);
    EXPECT_EQ(sawPause, c.pauses);
    if (c.pauses) {
      EXPECT_TRUE(devicePaused);
    }
    EXPECT_EQ(nSelectedReleaseWeaponIndex != weapon, c.key == SDLK_w);
  }
}

// A second right press sooner than 334 ms after the first holds the afterburner latch until
// the button is released; at 334 ms it is a new first click.
TEST_F(FlightLoop, TwoRightClicksWithin333MsHoldTheAfterburner) {
  const struct {
    uint32_t gap;
    bool held;
  } cases[] = {{1, true}, {333, true}, {334, false}, {1000, false}};
  for (const auto& c : cases) {
    int phase = 0;
    int32_t latchAfterSecond = -1;
    int32_t latchAfterRelease = -1;
    pass_ = [&](const NrvFlightLoopState&) {
      const uint32_t t = 100000;
      switch (phase) {
        case 0:  // once the window events of the loop's start are taken
          if (passes_ < 3) break;
          RightButton(true, t);
          RightButton(false, t + 20);
          RightButton(true, t + c.gap);
          phase = 1;
          break;
        case 1:
          latchAfterSecond = nrvMouseAfterburner;
          RightButton(false, t + c.gap + 50);
          phase = 2;
          break;
        case 2:
          latchAfterRelease = nrvMouseAfterburner;
          Push(SDL_QUIT);
          phase = 3;
          break;
        default:
          break;
      }
    };
    EXPECT_EQ(Fly(), kNrvFlightQuit);
    EXPECT_EQ(latchAfterSecond, c.held ? 1 : 0) << c.gap << " ms";
    EXPECT_EQ(latchAfterRelease, 0) << c.gap << " ms";
  }
  const struct {
    uint32_t ms;
    int32_t pending;
    bool doubled;
  } clicks[] = {{0, 1, true}, {333, 1, true}, {334, 1, false}, {100, 0, false}};
  for (const auto& c : clicks) EXPECT_EQ(NrvDoubleClick(c.ms, c.pending), c.doubled) << c.ms << " " << c.pending;
}

// In the simulator the A key does nothing (outside it, with the enemy near, the autopilot is
// refused with a message), and the flight ends as its time runs out: five steps of time left,
// five steps flown, the outcome 4 and the score up by one a step.
TEST_F(FlightLoop, TheSimulatorsTimeRunsOutAndItsAKeyDoesNothing) {
  const int32_t messages = nrvMessageCount;
  bool pressed = false;
  pass_ = [&](const NrvFlightLoopState&) {
    if (!pressed && passes_ >= 3) {
      Key(SDLK_a);
      pressed = true;
    } else if (pressed && passes_ >= 5) {
      Push(SDL_QUIT);
    }
  };
  EXPECT_EQ(Fly(), kNrvFlightQuit);
  EXPECT_EQ(nrvMessageCount, messages + 1) << "outside the simulator A asks for the autopilot";

  ASSERT_TRUE(stage_.StartMission(1, 0)) << stage_.error();
  nTrainSimActive = 1;
  nArcadeBonusCountdown = 0;
  nArcadeTimeRemaining = 5;
  nCurrentArcadeScore = 100;
  const int32_t before = nrvMessageCount;
  pressed = false;
  pass_ = [&](const NrvFlightLoopState&) {
    if (!pressed) {
      Key(SDLK_a);
      pressed = true;
    }
  };
  EXPECT_EQ(Fly(), kNrvFlightOver);
  EXPECT_EQ(nArcadeState, kFlightKilled);
  EXPECT_EQ(nRenderedSpaceFrame, 5);
  EXPECT_EQ(nCurrentArcadeScore, 105);
  EXPECT_EQ(nrvMessageCount, before);
  nTrainSimActive = 0;
}

// The flight mission without its enemy and with nav point 1 far ahead as its first objective, so
// that nothing keeps the autopilot back.
zv_fixtures::RemakeInstallOptions QuietMission() {
  zv_fixtures::RemakeInstallOptions o;
  zv_fixtures::NrvMissionSource m = zv_fixtures::FixtureNrvFlightMission();
  m.navs[0].ships = {1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  m.navs[0].shipTypes = {8, -1};
  m.ships[2] = zv_fixtures::NrvShipSource{};
  m.objectives[0] = {0, 1, "Fly to Nav 1"};
  m.objectives[1] = {-1, 0, ""};
  o.missions[{1, 0}] = m;
  return o;
}

class QuietFlight : public FlightLoop {
 protected:
  QuietFlight() : FlightLoop(QuietMission()) {}
};

// The autopilot's departure view drawn on a renderer that fails (one whose flight textures were
// made on another): the view ends with -1 and SDL's reason, and the flight ends with it as a
// failure, never as a quit.
TEST_F(QuietFlight, AFailedDrawingOfTheAutopilotsViewEndsTheFlightAsAFailure) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  SDL_Renderer* failing = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(failing, nullptr) << SDL_GetError();
  SDL_Renderer* const window = nrvCinemaRenderer;
  bool pressed = false;
  pass_ = [&](const NrvFlightLoopState&) {
    if (!pressed && passes_ >= 3) {
      nrvCinemaRenderer = failing;
      Key(SDLK_a);
      pressed = true;
    }
  };
  EXPECT_EQ(Fly(), kNrvFlightFailed);
  nrvCinemaRenderer = window;
  EXPECT_EQ(nNrvCinemaResult, -1) << "the view's own result";
  EXPECT_STREQ(SDL_GetError(), "Texture was not created with this renderer");
  SDL_DestroyRenderer(failing);
  SDL_FreeSurface(surface);
}

// The retry prompt: Return (or keypad Enter) retries, Escape continues the story, a quit
// request quits; keys queued before it are not taken.
TEST_F(FlightLoop, TheRetryPromptTakesReturnEscapeOrAQuit) {
  const struct {
    const char* name;
    SDL_Keycode key;  // 0: a quit request
    int result;
  } cases[] = {{"Return", SDLK_RETURN, 0}, {"keypad Enter", SDLK_KP_ENTER, 0}, {"Escape", SDLK_ESCAPE, 1},
               {"quit", 0, 2}};
  for (const auto& c : cases) {
    Key(SDLK_ESCAPE);  // queued before the prompt: flushed
    int frames = 0;
    frame_ = [&] {
      if (++frames != 2) return;
      if (c.key == 0) {
        Push(SDL_QUIT);
      } else {
        Key(c.key);
      }
    };
    EXPECT_EQ(NrvConfirmMissionRetry(stage_.window(), stage_.renderer(), nrvCinemaColors), c.result) << c.name;
    EXPECT_GE(frames, 2) << c.name;
  }
  frame_ = nullptr;
}

// With the focus gone nothing is stepped and the sound waits; the focus back, the mouse is at
// the space view's centre.
TEST_F(FlightLoop, WithoutTheFocusTheFlightStands) {
  int phase = 0;
  int16_t frameAtLoss = 0;
  int standingPasses = 0;
  bool devicePaused = true;
  pass_ = [&](const NrvFlightLoopState& s) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(nrvCinemaWindow);
    switch (phase) {
      case 0:
        if (nRenderedSpaceFrame >= 2) {
          e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
          SDL_PushEvent(&e);
          phase = 1;
        }
        break;
      case 1:
        EXPECT_FALSE(s.bFocused);
        frameAtLoss = nRenderedSpaceFrame;
        phase = 2;
        break;
      case 2:
        EXPECT_EQ(nRenderedSpaceFrame, frameAtLoss);
        devicePaused = devicePaused && (g_nSdlNrvSoundDevice == 0 ||
                                        SDL_GetAudioDeviceStatus(g_nSdlNrvSoundDevice) == SDL_AUDIO_PAUSED);
        if (++standingPasses >= 40) {
          nHostMouseMessageX = 3;
          nHostMouseMessageY = 5;
          e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
          SDL_PushEvent(&e);
          phase = 3;
        }
        break;
      case 3:
        EXPECT_TRUE(s.bFocused);
        EXPECT_EQ(nHostMouseMessageX, 159);
        EXPECT_EQ(nHostMouseMessageY, 99);
        if (nRenderedSpaceFrame >= frameAtLoss + 2) {
          Push(SDL_QUIT);
          phase = 4;
        }
        break;
      default:
        break;
    }
  };
  EXPECT_EQ(Fly(), kNrvFlightQuit);
  EXPECT_EQ(phase, 4);
  EXPECT_GE(standingPasses, 40);
  EXPECT_TRUE(devicePaused);
}

}  // namespace
