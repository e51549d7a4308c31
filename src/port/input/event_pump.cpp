// The SDL event pump of the DOS-data game: every SDL event becomes the game's input events and
// key state, a shortcut, or a hand-off to the controller code.
#include "port/input/event_pump.h"

#include <SDL.h>

#include <cstring>

#include "game/input/input_queue.h"
#include "game/render/frame_layer.h"
#include "game/runtime/debug_console.h"
#include "port/audio/audio_devices.h"
#include "port/editions/towns.h"
#include "port/graphics/screenshot.h"
#include "port/graphics/video.h"
#include "port/input/joystick_buttons.h"
#include "port/input/joystick_devices.h"
#include "port/input/key_bindings.h"
#include "port/input/rumble_gyro.h"
#include "port/program_entry.h"
#include "remake/flight/nrv_flight.h"

// Drains SDL's event queue and turns each event into entries in the game's input queue, key state,
// polled pointer state or a call into the joystick handlers. Keyboard keys and the keys of bound
// mouse buttons meet in SdlQueueGameKey, which serves both the queue and the polled key table. SDL
// sends no repeats for a held mouse button, so the pump times those itself before it polls. The
// pump counter, which stands still during throttle pumps, limits how many auto-repeats enter the
// queue.
int32_t g_nSdlGamePumpCount = 1;
uint8_t g_bSdlWaitingPump = 0;
uint8_t g_bSdlScenePump = 0;
int32_t g_aSdlMouseKeys[kSdlMouseKeySlots] = {};
uint32_t g_adwSdlMouseKeyRepeat[kSdlMouseKeySlots] = {};
int32_t g_anSdlKeyRepeatPump[kSdlKeyRepeatEntries] = {};
int32_t nHostMouseMessageX = 0;
int32_t nHostMouseMessageY = 0;
int32_t bHostPrimaryMouseButton = 0;
int32_t bHostSecondaryMouseButton = 0;
int32_t bPtrMovedByKeyboardState = 0;
int32_t g_bSdlWarpMotionAwaited = 0;
uint32_t g_dwSdlWarpWindowId = 0;
int32_t g_nSdlWarpWindowX = 0;
int32_t g_nSdlWarpWindowY = 0;
int32_t nSystemKeyDown = 0;
int32_t bF1KeyLatch = 0;
uint8_t bEscapePressedFlag = 0;
int32_t bKeyEventQueueEnabled = 0;
SdlFlightFpsSaver g_pfnSdlFlightFpsSaver = nullptr;

namespace {

constexpr int32_t kDosEscape = 1;
constexpr int32_t kDosEquals = 13;  // speed up
constexpr int32_t kDosMinus = 12;   // slow down
// One step is half a frame per second, the same unit in which the saver receives the rate.
constexpr float kFrameRateStep = 0.5f;

uint32_t EventModifiers(const SDL_KeyboardEvent& key) { return key.keysym.mod; }

// Any one of three sources is enough: the event's own modifiers, SDL's present modifier state, or
// the game's key table, which SdlQueueGameKey fills.
bool AltHeld(uint32_t eventModifiers) {
  return (eventModifiers & KMOD_ALT) != 0 || (SDL_GetModState() & KMOD_ALT) != 0 ||
         abInputKeyStateArray[kInputKeyAlt] != 0;
}

bool CtrlHeld(uint32_t eventModifiers) {
  return (eventModifiers & KMOD_CTRL) != 0 || (SDL_GetModState() & KMOD_CTRL) != 0;
}

void ServiceMouseKeyRepeats() {
  const uint32_t now = SDL_GetTicks();
  for (int slot = 0; slot < kSdlMouseKeySlots; ++slot) {
    const int32_t key = g_aSdlMouseKeys[slot];
    // The signed difference keeps the comparison right when the tick counter wraps: with now at 5
    // and a deadline of 0xFFFFFFFE the difference is 7, so the repeat is due.
    if (key == 0 || static_cast<int32_t>(now - g_adwSdlMouseKeyRepeat[slot]) < 0) continue;
    // The next deadline counts from now and not from the old deadline, so a long gap between pumps
    // gives one repeat and not a burst.
    g_adwSdlMouseKeyRepeat[slot] = now + kSdlMouseKeyRepeatMs;
    SdlQueueGameKey(key, SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(key)), 0, 1, 1);
  }
}

// The in-flight frame-rate keys: "[" and "]" by position, Shift allowed.
bool HandleFrameRateKey(const SDL_KeyboardEvent& key) {
  const SDL_Scancode scancode = key.keysym.scancode;
  if (scancode != SDL_SCANCODE_LEFTBRACKET && scancode != SDL_SCANCODE_RIGHTBRACKET) return false;
  if ((EventModifiers(key) & (KMOD_CTRL | KMOD_ALT | KMOD_GUI | KMOD_MODE)) != 0) return false;
  // A key the player has bound keeps its binding, and outside flight both brackets pass on as
  // ordinary keys.
  if (!SdlSpaceflightInputActive() || SdlKeymapBindsKey(scancode, EventModifiers(key))) {
    return false;
  }
  // Auto-repeats are not filtered here, so a held bracket keeps stepping. Saving waits for the
  // release, so one hold is saved once.
  if (key.type == SDL_KEYDOWN) {
    ReportSpaceFlightMaxFps(scancode == SDL_SCANCODE_LEFTBRACKET ? -kFrameRateStep
                                                                 : kFrameRateStep);
  } else if (g_pfnSdlFlightFpsSaver != nullptr) {
    // Adding 0.5 rounds to the nearest half frame before the cast truncates: a rate stored as
    // 24.499 gives 49.498 and is saved as 49, where plain truncation would give 48.
    g_pfnSdlFlightFpsSaver(static_cast<uint32_t>(fSpaceFlightFrameRate * 2.0f + 0.5f));
  }
  return true;
}

// The shortcuts are tried before the keymap. The full-screen and screenshot keys act only on a
// fresh press, but their repeats and releases are swallowed too, so the game sees no part of them.
void HandleKey(const SDL_KeyboardEvent& key) {
  const bool pressed = key.type == SDL_KEYDOWN;
  const bool fresh = pressed && key.repeat == 0;
  const uint32_t modifiers = EventModifiers(key);
  if (fresh && key.keysym.sym == SDLK_q && (modifiers & KMOD_GUI) != 0) ShutdownGameWindow();
  if (SdlIsFullscreenShortcut(key.keysym.scancode, key.keysym.sym, modifiers)) {
    if (fresh) SdlToggleFullscreen(key.windowID);
    return;
  }
  if (key.keysym.sym == SDLK_s && !SdlKeymapBindsKey(key.keysym.scancode, modifiers) &&
      AltHeld(modifiers) && !CtrlHeld(modifiers)) {
    if (fresh) {
      SdlRequestScreenshot();
      SdlWaitForVerticalBlank();
    }
    return;
  }
  if (HandleFrameRateKey(key)) return;
  const int32_t code = SdlKeymapTranslateKey(key.keysym.scancode, modifiers, pressed ? 1 : 0);
  if (code == 0) return;
  // An untranslated key keeps the keycode of its event. A translated one takes the keycode of its
  // new scancode, so that the virtual key and the DOS code queued later describe the same key.
  const int32_t keycode = code == key.keysym.scancode
                              ? key.keysym.sym
                              : SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(code));
  SdlQueueGameKey(code, keycode, modifiers, pressed ? 1 : 0, key.repeat != 0 ? 1 : 0);
}

void UpdateHostPointer(int32_t x, int32_t y, int32_t primary, int32_t secondary) {
  nHostMouseMessageX = x;
  nHostMouseMessageY = y;
  bHostPrimaryMouseButton = primary;
  bHostSecondaryMouseButton = secondary;
}

// Releases the key remembered at the press rather than the button's present binding, so a binding
// that changed while the button was down leaves no key stuck. An empty slot or a button outside
// 0..7 does nothing, which makes repeated calls harmless.
void ReleaseMouseKey(int32_t button) {
  if (button < 0 || button >= kSdlMouseKeySlots || g_aSdlMouseKeys[button] == 0) return;
  const int32_t key = g_aSdlMouseKeys[button];
  g_aSdlMouseKeys[button] = 0;
  SdlQueueGameKey(key, SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(key)), 0, 0, 0);
}

void HandlePointer(const SDL_Event& event) {
  const bool motion = event.type == SDL_MOUSEMOTION;
  const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
  int32_t windowX;
  int32_t windowY;
  uint32_t mask;
  int32_t button = 0;
  uint32_t windowId;
  if (motion) {
    windowX = event.motion.x;
    windowY = event.motion.y;
    mask = event.motion.state;
    windowId = event.motion.windowID;
  } else {
    button = event.button.button;
    windowX = event.button.x;
    windowY = event.button.y;
    windowId = event.button.windowID;
    // SDL's button state may already include later events still waiting to be polled, so the bit
    // of this event's button is forced to match the event. Button 3 gives 1 << 2 = 4. The range
    // test keeps the shift count within 0..31.
    mask = SDL_GetMouseState(nullptr, nullptr);
    const uint32_t bit = button >= 1 && button <= 32 ? 1u << (button - 1) : 0;
    mask = pressed ? mask | bit : mask & ~bit;
  }
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (window == nullptr) window = hMainWindow;
  int32_t x = 0;
  int32_t y = 0;
  SdlMapWindowToLogical(window, windowX, windowY, &x, &y);
  // A window point beside the picture can map outside the frame, so both coordinates are clamped:
  // x = -12 becomes 0, and x = 325 becomes 319 in the 320-wide frame.
  x = x < 0 ? 0 : x > kSdlFrameWidth - 1 ? kSdlFrameWidth - 1 : x;
  y = y < 0 ? 0 : y > kSdlFrameHeight - 1 ? kSdlFrameHeight - 1 : y;
  int32_t primary = (mask & SDL_BUTTON_LMASK) != 0 ? 1 : 0;
  int32_t secondary = (mask & SDL_BUTTON_RMASK) != 0 ? 1 : 0;
  if (SdlKeymapMouseActive()) {
    SdlKeymapGameButtons(mask, &primary, &secondary);
    // With the keymap active, a button that is not a game button acts as a key: it queues no
    // button event, and only the polled pointer is updated before the return.
    if (!motion && !SdlKeymapIsGameButton(button)) {
      const int32_t key = SdlKeymapMouseKey(button);
      if (button >= 0 && button < kSdlMouseKeySlots) {
        if (pressed && key != 0) {
          g_aSdlMouseKeys[button] = key;
          // The first repeat waits 250 ms and later ones 33 ms: a press at tick 1000 repeats in
          // the first servicing pump at or after 1250. A press without a binding stores nothing.
          g_adwSdlMouseKeyRepeat[button] = SDL_GetTicks() + kSdlMouseKeyDelayMs;
          SdlQueueGameKey(key, SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(key)), 0, 1, 0);
        } else if (!pressed) {
          ReleaseMouseKey(button);
        }
      }
      UpdateHostPointer(x, y, primary, secondary);
      return;
    }
  } else if (!motion && !pressed) {
    // A key a bound button produced in flight is released by its button after flight.
    ReleaseMouseKey(button);
  }
  if (motion) {
    // The game's own warps (re-centring the pointer in flight, leaving the in-flight computer)
    // come back as a motion to the very spot, which would show the flight pointer and take the
    // steering from the keyboard. The first motion after a warp tells: at the spot it is the
    // warp's and is dropped; anywhere else the player moved, and it counts.
    const bool warped = g_bSdlWarpMotionAwaited != 0 && windowId == g_dwSdlWarpWindowId &&
                        windowX == g_nSdlWarpWindowX && windowY == g_nSdlWarpWindowY;
    g_bSdlWarpMotionAwaited = 0;
    // A dropped motion returns before UpdateHostPointer, so the polled pointer keeps its old
    // position as well. The warp test above compares raw window coordinates, before mapping and
    // clamping could make different spots equal.
    if (bPtrMovedByKeyboardState || warped) {
      bPtrMovedByKeyboardState = 0;
      return;
    }
    const int16_t px = static_cast<int16_t>(x);
    const int16_t py = static_cast<int16_t>(y);
    if (!MergeIntoQueuedPointerMove(px, py, static_cast<int16_t>(primary),
                                    static_cast<int16_t>(secondary))) {
      QueueInputEvent(kInputPointerMoved, px, py, 0, static_cast<int16_t>(primary),
                      static_cast<int16_t>(secondary));
    }
  } else {
    QueueInputEvent(pressed ? kInputButtonDown : kInputButtonUp, static_cast<int16_t>(x),
                    static_cast<int16_t>(y), 0, static_cast<int16_t>(primary),
                    static_cast<int16_t>(secondary));
  }
  UpdateHostPointer(x, y, primary, secondary);
}

// A wheel has no held state, so one event gives one release and press pair whatever its size: an
// amount of 3 still queues a single press. The pair goes straight to the queue, with no
// SetInputKeyState call.
void HandleWheel(const SDL_MouseWheelEvent& wheel) {
  int32_t amount = wheel.y;
  // A flipped wheel reports the opposite sign, so it is turned back before the direction is used.
  if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
  if (amount == 0) return;
  int32_t dos;
  if (SdlKeymapMouseActive()) {
    const int32_t key = SdlKeymapWheelKey(amount);
    dos = key != 0 ? SdlTranslateScanCode(key) : 0;
    if (dos == 0) return;
  } else {
    dos = amount > 0 ? kDosEquals : kDosMinus;
  }
  QueueInputEvent(kInputKeyUp, 0, 0, static_cast<int16_t>(dos), 0, 0);
  QueueInputEvent(kInputKeyDown, 0, 0, static_cast<int16_t>(dos), 0, 0);
}

void HandleWindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: {
      // The grab follows the new geometry only when it is taken again.
      SDL_Window* w = SDL_GetWindowFromID(window.windowID);
      if (w != nullptr && SDL_GetWindowGrab(w)) {
        SDL_SetWindowGrab(w, SDL_FALSE);
        SDL_SetWindowGrab(w, SDL_TRUE);
      }
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      g_bSdlWindowFocused = window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0;
      // The focus flag has to be set first, because the grab rule reads it. Passing the present
      // request back applies the rule again without changing what the game asked for.
      SdlSetMouseGrab(g_bSdlMouseGrabRequested);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      ShutdownGameWindow();
      break;
    default:
      break;
  }
}

void HandleEvent(SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      ShutdownGameWindow();
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key);
      break;
    case SDL_KEYMAPCHANGED:
      SdlKeymapInvalidate();
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandlePointer(event);
      break;
    case SDL_MOUSEWHEEL:
      HandleWheel(event.wheel);
      break;
    case SDL_JOYHATMOTION:
      SdlHandleJoystickHatEvent(event.jhat.which, event.jhat.hat, event.jhat.value);
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      // The last argument tells the shared handler whether the number is a raw button (0) or a
      // controller button (1). A device opened as a controller can report one press both ways, and
      // the handler drops the raw copy.
      SdlHandleJoystickButtonEvent(event.jbutton.which, event.jbutton.button,
                                   event.type == SDL_JOYBUTTONDOWN ? 1 : 0, 0);
      break;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
      SdlHandleJoystickDeviceEvent(event.type, event.jdevice.which);
      break;
    case SDL_CONTROLLERAXISMOTION:
      SdlHandleJoystickTriggerEvent(event.caxis.which, event.caxis.axis, event.caxis.value);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      SdlHandleJoystickButtonEvent(event.cbutton.which, event.cbutton.button,
                                   event.type == SDL_CONTROLLERBUTTONDOWN ? 1 : 0, 1);
      break;
    case SDL_CONTROLLERSENSORUPDATE:
      SdlHandleGyroEvent(&event);
      break;
    default:
      break;  // joystick axes are read by polling
  }
}

}  // namespace

void SdlNoteHostPointerWarp(uint32_t windowId, int32_t windowX, int32_t windowY) {
  // Only one warp is awaited at a time: a second one before the next motion replaces the first.
  g_bSdlWarpMotionAwaited = 1;
  g_dwSdlWarpWindowId = windowId;
  g_nSdlWarpWindowX = windowX;
  g_nSdlWarpWindowY = windowY;
}

void SdlStartEventPump() { bMainWindowAlive = 1; }

void SdlSetFlightFpsSaver(SdlFlightFpsSaver saver) { g_pfnSdlFlightFpsSaver = saver; }

void SdlPumpEvents() {
  // The count rises before the early return below, so game pumps are counted during that flight
  // too, although this function then leaves SDL's queue alone.
  if (!g_bSdlWaitingPump) ++g_nSdlGamePumpCount;
  if (SdlNrvFlightActive()) return;
  SdlServiceTarvexFxMusic();
  ServiceMouseKeyRepeats();
  if (SdlScreenshotMessageChanged()) SdlWaitForVerticalBlank();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // An event taken by the text input goes no further: it is neither logged nor seen by the game.
    if (SdlHandleTownsTextInputEvent(&event)) continue;
    if (g_bSdlJoystickDebug) SdlLogJoystickEvent(&event);
    HandleEvent(event);
  }
}

void SdlPumpEventsWhileWaiting() {
  // Since the count stands still, repeats that arrive during the wait fall under the limit of the
  // last game pump, however often the throttle polls.
  g_bSdlWaitingPump = 1;
  SdlPumpEvents();
  g_bSdlWaitingPump = 0;
}

int SdlIsFullscreenShortcut(int32_t scancode, int32_t keycode, uint32_t modifiers) {
  // A positive answer means this key is the bound shortcut, zero that another key is bound, which
  // also turns Alt+Enter off, and a negative one that nothing is bound, which leaves Alt+Enter in
  // force.
  const int bound = SdlKeymapFullscreenShortcut(scancode, modifiers | SDL_GetModState());
  if (bound > 0) return 1;
  if (bound == 0) return 0;
  const bool enter = keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER ||
                     scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
  return enter && AltHeld(modifiers) ? 1 : 0;
}

void SdlQueueGameKey(int32_t scancode, int32_t keycode, uint32_t modifiers, int32_t pressed,
                     int32_t repeat) {
  const int32_t dos = SdlTranslateScanCode(scancode);
  const int32_t vk = SdlVirtualKeyCode(keycode);
  // The Alt scancodes are tested as well because the modifiers of Alt's own release may no longer
  // contain Alt. Releasing any key while Alt is down also clears the value.
  if (scancode == SDL_SCANCODE_LALT || scancode == SDL_SCANCODE_RALT ||
      (modifiers & KMOD_ALT) != 0) {
    nSystemKeyDown = pressed ? vk : 0;
  }
  if (scancode == SDL_SCANCODE_F1) bF1KeyLatch = pressed && !repeat ? 1 : 0;
  if (pressed && dos == kDosEscape) bEscapePressedFlag = 1;
  if (dos != 0) {
    bool queue = true;
    if (pressed && repeat) {
      // At most one auto-repeat of a key per game pump while an earlier one waits in the queue,
      // so that a held key cannot flood the queue between frames.
      if (g_anSdlKeyRepeatPump[dos] == g_nSdlGamePumpCount &&
          IsInputEventWithCodeQueued(kInputKeyDown, static_cast<int16_t>(dos))) {
        queue = false;
      } else {
        g_anSdlKeyRepeatPump[dos] = g_nSdlGamePumpCount;
      }
    }
    if (queue) {
      const uint16_t type = pressed ? kInputKeyDown : kInputKeyUp;
      if (bKeyEventQueueEnabled) QueueInputEvent(type, 0, 0, static_cast<int16_t>(vk), 0, 0);
      QueueInputEvent(type, 0, 0, static_cast<int16_t>(dos), 0, 0);
    }
    // The key table is updated even when the repeat was not queued, so polled input still sees the
    // key held.
    SetInputKeyState(dos, pressed ? 1 : 0);
  }
  if (!pressed) {
    dwDebugOverlayKey = vk;
    dwDebugOverlayKeyLatch = vk;
  }
}

void SdlResetEventPump() {
  g_nSdlGamePumpCount = 1;
  g_bSdlWaitingPump = 0;
  g_bSdlScenePump = 0;
  // The slots are emptied without queuing releases for keys still held by a mouse button.
  std::memset(g_aSdlMouseKeys, 0, sizeof g_aSdlMouseKeys);
  std::memset(g_adwSdlMouseKeyRepeat, 0, sizeof g_adwSdlMouseKeyRepeat);
  // These entries must be cleared together with the counter: an old entry of 5 would otherwise
  // match when the new count reaches 5 and could hold back a repeat.
  std::memset(g_anSdlKeyRepeatPump, 0, sizeof g_anSdlKeyRepeatPump);
  g_bSdlMouseGrabRequested = 0;
  g_nSdlMouseGrabSuspendDepth = 0;
  g_bSdlWindowFocused = 1;
  nHostMouseMessageX = 0;
  nHostMouseMessageY = 0;
  bHostPrimaryMouseButton = 0;
  bHostSecondaryMouseButton = 0;
  bPtrMovedByKeyboardState = 0;
  g_bSdlWarpMotionAwaited = 0;
  g_dwSdlWarpWindowId = 0;
  g_nSdlWarpWindowX = 0;
  g_nSdlWarpWindowY = 0;
  nSystemKeyDown = 0;
  bF1KeyLatch = 0;
  bEscapePressedFlag = 0;
  bKeyEventQueueEnabled = 0;
  g_pfnSdlFlightFpsSaver = nullptr;
}
