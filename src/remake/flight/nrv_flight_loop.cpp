// The remake's flight loop: its SDL events and key table, pause and focus, the pacing of
// simulation steps against drawn and in-between frames, the retry prompt and the pause message.
#include "remake/flight/nrv_flight_loop.h"

#include <SDL.h>

#include <optional>

#include "game/ai/autopilot.h"
#include "game/cockpit/hud_display.h"
#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/flight/camera.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/input/mouse_cursor.h"
#include "game/render/frame_layer.h"
#include "game/render/viewport.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/event_manager.h"
#include "port/editions/translations.h"
#include "port/graphics/interpolation.h"
#include "port/input/event_pump.h"
#include "port/input/joystick_devices.h"
#include "port/input/nrv_key_bindings.h"
#include "port/program_entry.h"
#include "remake/flight/nrv_cockpit.h"
#include "remake/flight/nrv_computer.h"
#include "remake/flight/nrv_flight.h"
#include "remake/flight/nrv_flight_view.h"
#include "remake/flight/nrv_session.h"
#include "remake/output/nrv_music.h"
#include "remake/output/nrv_options.h"
#include "remake/output/nrv_screen_result.h"
#include "remake/output/nrv_sound.h"

// Null means no hook: the loop tests the pointer before the call, and the hook gets its state by
// value, so it cannot change the loop's own copy.
NrvFlightPassHook pNrvFlightPassHook = nullptr;

namespace {

// Caps the milliseconds that one pass may credit to the simulation. After a stall of 2000 ms with
// an interval of 50, the pass owes five steps instead of forty.
constexpr uint32_t kLargestSlice = 250;
constexpr int kUndecided = -2;  // the retry prompt's answer before a key gives one
// Upper bound on one idle sleep, so events are polled again soon even when the next step is far
// off.
constexpr uint32_t kLongestSleep = 8;
constexpr uint8_t kMessageColour = 129;

// State of one run. accumulator holds milliseconds not yet turned into steps, last is the tick it
// was fed from, and redraw asks the next drawing check for a frame before the interval is up.
struct Loop {
  SDL_Window* window;
  SDL_Renderer* renderer;
  bool focused;
  bool paused;
  uint32_t accumulator;
  uint32_t last;
  uint32_t lastDrawn;
  bool redraw;
  bool quit;
  std::optional<int> end;  // a result that ends the run from inside the key table
};

bool Focused(SDL_Window* window) { return NrvWindowFocused(window); }

// The cursor is hidden exactly while the grab is on. With a null window the cursor is still
// switched.
void Grab(SDL_Window* window, bool grab) {
  if (window != nullptr) SDL_SetWindowGrab(window, grab ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(grab ? SDL_DISABLE : SDL_ENABLE);
}

bool Steerable(const Loop& l) { return l.focused && !l.paused; }

// Speed, view, autopilot, computer and communication keys ask for this; the fire latches and the
// choice of weapon or target make do with Steerable.
bool Active(const Loop& l) { return Steerable(l) && !bCurrentPlayerDestroyed && nArcadeState == kFlightRunning; }

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Clamps to the inclusive viewport bounds that NrvRunFlightLoop sets, so an x of 400 becomes 319
// and a y of -5 becomes 0.
void HostMouseAt(int32_t x, int32_t y) {
  const Viewport& v = stSpaceBufferViewport;
  nHostMouseMessageX = Clamp(x, v.left, v.right);
  nHostMouseMessageY = Clamp(y, v.top, v.bottom);
  bMouseCursorVisible = 1;
}

// Needed after a nested screen has run its own loop: without it the next pass would count the time
// spent there as flight time, up to kLargestSlice.
void ResetTimeBase(Loop& l) {
  l.last = SDL_GetTicks();
  l.accumulator = 0;
}

// Asking for the view already shown goes back to the cockpit, so the chase key pressed twice ends
// where it began. In the cockpit, asking for the cockpit does nothing.
void RequestView(int32_t mode) {
  const int32_t wanted = nCameraViewMode == mode ? kNrvViewCockpit : mode;
  if (wanted != nCameraViewMode) NrvSelectFlightView(wanted);
}

// Pausing frees the mouse and resuming takes it back, in both cases only with focus. Resuming also
// recentres it, so the pointer's place during the pause does not steer the ship.
void TogglePause(Loop& l) {
  l.paused = !l.paused;
  NrvResetFlightInput();
  ResetTimeBase(l);
  if (l.focused) Grab(l.window, !l.paused);
  if (!l.paused && l.focused) NrvCentreFlightMouse();
}

// auto_pilot_sequence blocks until its cinema is over, and the outcome is read from
// nNrvCinemaResult: below finished is a failure, any other value but finished is a quit. Both are
// left in l.end, which Events and the loop check.
void Autopilot(Loop& l) {
  const FixedVector before = aShipPositionsArray[kPlayerSlot];
  auto_pilot_sequence();
  if (nNrvCinemaResult < kNrvCinemaFinished) {
    l.end = kNrvFlightFailed;
    return;
  }
  if (nNrvCinemaResult != kNrvCinemaFinished) {
    l.end = kNrvFlightQuit;
    return;
  }
  // The cinema takes events from the same queue, so a focus change may have passed Window by;
  // focus is read afresh and the grab set to match.
  l.focused = Focused(l.window);
  Grab(l.window, l.focused && !l.paused);
  const FixedVector& after = aShipPositionsArray[kPlayerSlot];
  // An unchanged position means the sequence did not move the ship. The current view is then
  // selected directly, because RequestView would treat it as a repeat and switch to the cockpit.
  if (after.x == before.x && after.y == before.y && after.z == before.z) NrvSelectFlightView(nCameraViewMode);
  ResetTimeBase(l);
  if (l.focused) NrvCentreFlightMouse();
}

// Runs the computer as a nested screen. Failure and quit end the flight through l.end; any other
// result resumes it with fresh input and a fresh clock.
void Computer(Loop& l) {
  const int result = SdlShowNrvComputer(l.window, l.renderer, nrvResourcePath);
  if (result == kNrvScreenFailed) {
    l.end = kNrvFlightFailed;
    return;
  }
  if (result == kNrvScreenQuit) {
    l.end = kNrvFlightQuit;
    return;
  }
  NrvResetFlightInput();
  ResetTimeBase(l);
  if (l.focused) NrvCentreFlightMouse();
}

// Gets first presses only, as Events drops repeats. Shift and the lock keys are in none of the
// masks, so they never block a key, while Alt or GUI blocks those that ask for plain or
// plainOrCtrl.
void Key(Loop& l, const SDL_KeyboardEvent& key) {
  const uint16_t mod = key.keysym.mod;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool plain = (mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0;
  const bool plainOrCtrl = (mod & (KMOD_ALT | KMOD_GUI)) == 0;
  switch (key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // Sets a latch instead of acting here: a tap can begin and end between two steps, where the
      // key state read at a step would miss it.
      if (plain && Steerable(l)) nrvReleaseWeaponPending = 1;
      break;
    case SDLK_SPACE:
      if (plain && Steerable(l)) nrvGunFirePending = 1;
      break;
    case SDLK_ESCAPE:
      // Has no Steerable test, since the same key must also work while paused to end the pause.
      TogglePause(l);
      break;
    case SDLK_p:
      if (ctrl) TogglePause(l);
      break;
    case SDLK_MINUS:
    case SDLK_EQUALS:
      if (ctrl && Active(l)) accelerate(key.keysym.sym == SDLK_EQUALS ? 1 : -1);
      break;
    case SDLK_a:
      if (plainOrCtrl && Active(l) && nTrainSimActive == 0) Autopilot(l);
      break;
    case SDLK_b:
    case SDLK_r:
    case SDLK_h:
    case SDLK_e:
      if (plain && Active(l)) {
        const SDL_Keycode k = key.keysym.sym;
        // The number passed follows the order of the case labels: B is 0, R is 1, H is 2 and E is
        // 3.
        SdlNrvCommunicate(k == SDLK_b ? 0 : k == SDLK_r ? 1 : k == SDLK_h ? 2 : 3);
      }
      break;
    case SDLK_c:
      if (plain && Active(l)) Computer(l);
      break;
    case SDLK_g:
      if (plainOrCtrl && Steerable(l)) select_new_gun();
      break;
    case SDLK_t:
      if (plainOrCtrl && Steerable(l)) cycle_onscreen_targets();
      break;
    case SDLK_w:
      if (plainOrCtrl && Steerable(l)) {
        select_new_release_weapon(-1);
        SdlNrvLockOff();
      }
      break;
    case SDLK_y:
    case SDLK_f:
    case SDLK_d:
      if (ctrl && Active(l)) {
        const SDL_Keycode k = key.keysym.sym;
        RequestView(k == SDLK_y ? kNrvViewCockpit : k == SDLK_f ? kNrvViewChase : kNrvViewGroup);
      }
      break;
    case SDLK_F1:
      // Not gated by Active, so it works during a pause too; Events has already asked for a
      // redraw, and Draw passes the new flag on.
      if (ctrl) {
        nrvCockpitless = nrvCockpitless ? 0 : 1;
        if (Steerable(l)) NrvCentreFlightMouse();
      } else if (Active(l)) {
        RequestView(kNrvViewCockpit);
      }
      break;
    case SDLK_F2:
      if (Active(l)) RequestView(kNrvViewGroup);
      break;
    case SDLK_F3:
      if (Active(l)) RequestView(kNrvViewChase);
      break;
    default:
      break;
  }
}

void Window(Loop& l, const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Keys held now may be released while another window has the focus, and that release would
      // not arrive here. Clearing the accumulator also drops time that was waiting to be stepped.
      NrvResetFlightInput();
      l.focused = false;
      Grab(l.window, false);
      l.accumulator = 0;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // Focus is queried, not assumed, because a restored window need not have it. A paused flight
      // keeps the mouse free until TogglePause takes it.
      l.focused = Focused(l.window);
      if (l.focused && !l.paused) {
        Grab(l.window, true);
        NrvCentreFlightMouse();
      }
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      if (l.focused && !l.paused) {
        // SDL can ignore a request for a grab that is already on, so it is released first to have
        // it applied again to the new size or display.
        Grab(l.window, false);
        Grab(l.window, true);
      }
      break;
    default:
      break;
  }
}

void Mouse(Loop& l, const SDL_Event& e) {
  if (!Steerable(l)) return;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // Moving the mouse takes the steering back from the joystick.
      nrvJoystickSteering = 0;
      HostMouseAt(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEWHEEL: {
      if (bCurrentPlayerDestroyed || nArcadeState != kFlightRunning) break;
      int32_t amount = e.wheel.y;
      // A flipped wheel reports its sign reversed, so a y of -1 becomes 1 and speeds the ship up.
      // Only the sign counts: a y of 3 still gives one call.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
      if (amount != 0) accelerate(amount > 0 ? 1 : -1);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.type == SDL_MOUSEBUTTONDOWN) nrvGunFirePending = 1;
      if (e.button.button != SDL_BUTTON_RIGHT) break;
      HostMouseAt(e.button.x, e.button.y);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        const uint32_t now = e.button.timestamp;
        // The unsigned difference stays right when the millisecond counter wraps. With the
        // header's limit of 334, a press 200 ms after a pending one starts the afterburner, and
        // the release below ends it.
        if (NrvDoubleClick(now - nrvLastRightClick, nrvRightClickPending)) nrvMouseAfterburner = 1;
        nrvLastRightClick = now;
        nrvRightClickPending = 1;
      } else {
        nrvMouseAfterburner = 0;
      }
      break;
    default:
      break;
  }
}

void Events(Loop& l) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // A device that is gone sends no releases, so whatever it held down is let go here.
    if (e.type == SDL_JOYDEVICEREMOVED || e.type == SDL_CONTROLLERDEVICEREMOVED) NrvResetFlightInput();
    // Must come before the handlers: it rewrites the event in place, so they see the key after the
    // player's bindings.
    SdlNrvKeymapTranslateEvent(&e);
    if (SdlHandleNrvEvent(l.window, &e, 1)) continue;
    switch (e.type) {
      case SDL_QUIT:
        l.quit = true;
        break;
      case SDL_WINDOWEVENT:
        l.redraw = true;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) l.quit = true;
        Window(l, e.window);
        break;
      case SDL_KEYDOWN:
        l.redraw = true;
        // Without this test a held Escape would flip the pause at every repeat.
        if (e.key.repeat == 0) Key(l, e.key);
        break;
      case SDL_MOUSEWHEEL:
        l.redraw = true;
        Mouse(l, e);
        break;
      default:
        Mouse(l, e);
        break;
    }
    // Stops at the first result and leaves later events queued, so no further key acts on a flight
    // that has ended.
    if (l.end || l.quit) return;
  }
}

// A range test that relies on the landed to killed states being consecutive values.
bool FlightOver() { return nArcadeState >= kFlightLanded && nArcadeState <= kFlightKilled; }

// Draws without presenting; the caller decides whether this frame or an in-between one reaches the
// screen.
int Draw(Loop& l) {
  if (NrvDrawFlight(l.renderer, nrvCockpitTexture, nrvCinemaCockpitCmf, nrvCinemaSpaceCmf, nrvCinemaColors,
                    nrvCinemaImages, nrvCockpitless) != 0) {
    return -1;
  }
  if (l.paused && NrvDrawPauseMessage(l.renderer, nrvCinemaColors) != 0) return -1;
  return 0;
}

}  // namespace

// Each pass takes events, credits the elapsed time, runs the steps that are due, then draws and
// waits. It returns kNrvFlightOver for a decided flight, and otherwise a quit or a failure.
int NrvRunFlightLoop(int count) {
  Loop l{nrvCinemaWindow, nrvCinemaRenderer, false, false, 0, 0, 0, true, false, std::nullopt};
  SdlResetFrameInterpolation();
  l.focused = Focused(l.window);
  SdlUpdateNrvFlightMusic();
  SdlPauseNrvSound(l.focused ? 0 : 1);
  NrvResetFlightInput();
  pCurrentEventManagerPump = nullptr;
  stMouseCursorState.pViewport = &stSpaceBufferViewport;
  stSpaceBufferViewport.left = 0;
  stSpaceBufferViewport.top = 0;
  stSpaceBufferViewport.right = 319;
  stSpaceBufferViewport.bottom = 199;
  bHostPrimaryMouseButton = 0;
  bHostSecondaryMouseButton = 0;
  nCurrentSpaceFrameValue = 0;
  nRenderedSpaceFrame = 0;
  nrvExhaustFrame = -1;
  NrvTransformObjectsToView();
  SdlUpdateNrvCockpit();
  SetSpaceFlightFrameTiming();
  // Loads the images of the ships' types up front. The type indexes nrvCinemaImages, so a free
  // slot or a type outside the table is skipped.
  for (int16_t slot = kFirstShipSlot; slot < count && slot <= kLastShipSlot; ++slot) {
    const int32_t type = aeObjectTypeList[slot];
    if (aeObjectClass[slot] == kClassFree || type < 0 || type >= kNrvFlightImageSets) continue;
    if (NrvLoadFlightImages(nrvCinemaCockpitCmf, nrvCinemaSpaceCmf, type, &nrvCinemaImages[type]) != 0) {
      return kNrvFlightFailed;
    }
  }
  // The clock starts after the loading, which would otherwise count as flight time.
  l.last = SDL_GetTicks();
  l.lastDrawn = l.last;
  if (l.window != nullptr) {
    SDL_ShowWindow(l.window);
    SDL_RaiseWindow(l.window);
  }
  if (l.focused) {
    Grab(l.window, true);
    NrvCentreFlightMouse();
  }

  for (;;) {
    if (pNrvFlightPassHook != nullptr) pNrvFlightPassHook(NrvFlightLoopState{l.focused, l.paused, l.accumulator});
    Events(l);
    if (l.end) return *l.end;
    if (l.quit) return kNrvFlightQuit;
    // At least 1, because an interval of 0 would never shrink the accumulator and the step loop
    // below would not end by itself.
    const uint32_t interval = nFrameIntervalMs > 0 ? static_cast<uint32_t>(nFrameIntervalMs) : 1;
    const uint32_t now = SDL_GetTicks();
    const bool stopped = l.paused || !l.focused;
    SdlPauseNrvSound(stopped ? 1 : 0);
    if (!stopped) {
      const uint32_t passed = now - l.last;
      l.accumulator += passed < kLargestSlice ? passed : kLargestSlice;
    }
    // Moves on even while stopped, so a pause or a lost focus leaves no time to catch up.
    l.last = now;
    // With 120 ms saved and an interval of 50 this runs two steps and keeps 20. The state is
    // tested again before each step, so the one that decides the flight is the last.
    while (l.accumulator >= interval && nArcadeState == kFlightRunning && !bCurrentPlayerDestroyed) {
      // Widened to 64 bits because the ticks times 60 would overflow 32 bits after about 20 hours.
      nTickCount60Hz = static_cast<int32_t>(static_cast<uint64_t>(SDL_GetTicks()) * 60 / 1000);
      const uint8_t* keys = SdlNrvKeymapKeyboardState(SDL_GetKeyboardState(nullptr));
      const uint32_t buttons = SdlNrvKeymapMouseButtons(SDL_GetMouseState(nullptr, nullptr));
      NrvFlightTick(keys, buttons);
      l.accumulator -= interval;
      l.redraw = true;
    }
    if (FlightOver() || bCurrentPlayerDestroyed) return kNrvFlightOver;
    const bool interpolating = !stopped && SdlFrameInterpolationEnabled();
    // Drops the stored poses, so that play after a stop does not blend from positions captured
    // before it.
    if (!interpolating) SdlResetFrameInterpolation();
    if (l.redraw || SDL_GetTicks() - l.lastDrawn >= interval) {
      if (Draw(l) != 0) return kNrvFlightFailed;
      // While interpolating, this frame is not presented here; NrvPresentInBetweenFrame below is
      // given the accumulator and shows the picture.
      if (!interpolating) SdlPresentNrvFrame(l.renderer);
      l.lastDrawn = SDL_GetTicks();
    }
    if (!interpolating) {
      if (stopped) {
        SDL_Delay(kLongestSleep);
      } else {
        // Counts the work done in this pass towards the next step. With 20 ms saved, 5 spent and
        // an interval of 50, 25 remain and the sleep is cut to 8.
        const uint32_t since = SDL_GetTicks() - now;
        const uint32_t used = l.accumulator + since;
        if (used < interval) SDL_Delay(interval - used < kLongestSleep ? interval - used : kLongestSleep);
      }
    } else if (NrvPresentInBetweenFrame(l.renderer, nrvCockpitTexture, nrvCinemaCockpitCmf, nrvCinemaSpaceCmf,
                                        nrvCinemaColors, nrvCinemaImages, nrvCockpitless, l.accumulator,
                                        interval) != 0) {
      return kNrvFlightFailed;
    }
    l.redraw = false;
  }
}

int NrvDrawPauseMessage(SDL_Renderer* renderer, const uint8_t* palette) {
  // Palette entries are four bytes with the first going to the low byte of the colour, so entry
  // 129 starts at byte 516.
  const uint8_t* c = palette + 4 * kMessageColour;
  const uint32_t colour = 0xFF000000u | uint32_t{c[2]} << 16 | uint32_t{c[1]} << 8 | c[0];
  const char* lines[3] = {"Press Ctrl-P or Esc again", "to continue", "playing Nyrovane."};
  for (int i = 0; i < 3; ++i) {
    const int x = 160 - SdlNrvTextWidth(&nrvPauseFont, lines[i]) / 2;
    if (SdlDrawNrvProportionalText(renderer, &nrvPauseFont, x, 180 + 20 * i, colour, lines[i]) != 0) return -1;
  }
  return 0;
}

// Redraws and waits until a key, a quit or a drawing error gives a result. The joystick's retry
// mode is on just for the prompt, and the error path uses break so that it is switched off again.
int NrvConfirmMissionRetry(SDL_Window* window, SDL_Renderer* renderer, const uint8_t* palette) {
  const char* text = SdlTranslateText("font0", "Enter/A/1: Retry  Esc/B/2: Continue story");
  // Drops key events still queued from the flight, which could otherwise answer the prompt before
  // it is seen.
  SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
  SdlSetJoystickRetryMode(1);
  const uint8_t* c = palette + 4 * kMessageColour;
  const uint32_t colour = 0xFF000000u | uint32_t{c[2]} << 16 | uint32_t{c[1]} << 8 | c[0];
  int result = kUndecided;
  while (result == kUndecided) {
    if (SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255) != 0 || SDL_RenderClear(renderer) != 0 ||
        SdlDrawNrvProportionalText(renderer, &nrvPauseFont, (320 - SdlNrvTextWidth(&nrvPauseFont, text)) / 2, 120,
                                   colour, text) != 0) {
      result = kNrvScreenFailed;
      break;
    }
    SdlPresentNrvFrame(renderer);
    SDL_Event e;
    // A wait that times out goes back to draw the prompt again, so it stays fresh with no input.
    if (!SDL_WaitEventTimeout(&e, 16)) continue;
    do {
      // In a do loop, continue jumps to the condition, which polls the next event, so a handled
      // event is not looked at twice.
      if (SdlHandleNrvEvent(window, &e, 0)) continue;
      if (e.type == SDL_QUIT) {
        result = kNrvScreenQuit;
      } else if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER) result = kNrvRetryMission;
        if (k == SDLK_ESCAPE) result = kNrvContinueStory;
      }
    } while (result == kUndecided && SDL_PollEvent(&e));
  }
  SdlSetJoystickRetryMode(0);
  return result;
}
