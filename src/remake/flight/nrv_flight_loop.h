// The remake's flight loop (events, keys, mouse, pause, focus, the pacing of steps and frames),
// its simulation step, the retry prompt after a failed flight and the pause message.
#pragma once

#include <cstdint>

#include "remake/output/nrv_screen_result.h"

struct SDL_Renderer;
struct SDL_Window;

constexpr uint32_t kNrvDoubleClickMs = 334;  // a second click sooner than this holds the afterburner

// The run's cockpitless flag: the launcher's setting at first, Ctrl+F1 toggles it.
extern int32_t nrvCockpitless;
// The flight input latches.
extern int32_t nrvMouseAfterburner;
extern int32_t nrvRightClickPending;
extern uint32_t nrvLastRightClick;
extern int32_t nrvReleaseWeaponPending;
extern int32_t nrvGunFirePending;
extern int32_t nrvBothButtonsHeld;
extern int32_t nrvJoystickSteering;
extern int32_t nrvJoystickAfterburner;
extern int32_t nrvJoystickClickPending;
extern int32_t nrvJoystickButtons;
extern uint32_t nrvLastJoystickClick;

// What a pass of the flight loop starts from, for the hook below.
struct NrvFlightLoopState {
  bool bFocused;
  bool bPaused;
  uint32_t nAccumulator;  // milliseconds not yet stepped
};
// Called at the start of every pass of the flight loop, before its events are taken; null for
// none. Scripted flights (the tests, benchmarks) push their input through it.
using NrvFlightPassHook = void (*)(const NrvFlightLoopState& state);
extern NrvFlightPassHook pNrvFlightPassHook;

// Flies the mission set up by NrvStartMissionShips (count its result) until an outcome.
int NrvRunFlightLoop(int count);
// One simulation step with the remake's key state and mouse buttons (both through its bindings).
void NrvFlightTick(const uint8_t* keys, uint32_t buttons);
// The retry prompt's own answers; besides them it returns kNrvScreenQuit or kNrvScreenFailed.
constexpr int kNrvRetryMission = 0;
constexpr int kNrvContinueStory = 1;
int NrvConfirmMissionRetry(SDL_Window* window, SDL_Renderer* renderer, const uint8_t* palette);
int NrvDrawPauseMessage(SDL_Renderer* renderer, const uint8_t* palette);
void NrvResetFlightInput();
void NrvCentreFlightMouse();
// What a double click of the right button (or the stick's second button) gives: the afterburner
// latch for a press ms after the previous one with a first click pending.
bool NrvDoubleClick(uint32_t ms, int32_t pending);
