// The remake's events: key, mouse-button and wheel events rewritten in place into its own keys,
// and the shared filter of its loops (shortcuts, option keys, controllers).
#include <SDL.h>

#include "port/graphics/screenshot.h"
#include "port/input/event_pump.h"
#include "port/input/joystick_buttons.h"
#include "port/input/joystick_devices.h"
#include "port/input/nrv_key_bindings.h"
#include "port/input/rumble_gyro.h"
#include "remake/output/nrv_options.h"

namespace {

// Events take two routes here. SdlNrvKeymapTranslateEvent rewrites a key, button or wheel event in
// place to the action bound to it, or sets its type to 0 to drop it; a mapped key or button press
// leaves a record from which its release is built. SdlHandleNrvEvent returns 1 for events it has
// used up and 0 for those left to the caller, possibly rewritten. The records must be filled with
// -1 before use, because the zero they start with is a valid action number.
void EnsureRecords() {
  if (g_bSdlNrvRecordsReady) return;
  for (int32_t& entry : g_aSdlNrvKeyActions) entry = kSdlNrvUnchanged;
  for (int32_t& entry : g_aSdlNrvButtonActions) entry = kSdlNrvUnchanged;
  g_bSdlNrvRecordsReady = 1;
}

// The event becomes a press or release of the action's proxy key with its own keycode and
// modifiers, keeping the time stamp, the window and (for keys) the repeat flag.
void BecomeActionKey(SDL_Event* event, int32_t action, bool pressed, uint32_t windowId,
                     uint8_t repeat) {
  const SdlNrvAction& a = g_aSdlNrvActions[action];
  const uint32_t timestamp = event->common.timestamp;
  // Built in a separate event because SDL_Event is a union: writing key fields straight over a
  // button or wheel event would mix the two layouts.
  SDL_Event key = {};
  key.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  key.key.timestamp = timestamp;
  key.key.windowID = windowId;
  key.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  key.key.repeat = repeat;
  key.key.keysym.scancode = static_cast<SDL_Scancode>(g_aSdlNrvStandIns[action]);
  key.key.keysym.sym = a.nKeycode;
  key.key.keysym.mod = static_cast<uint16_t>(a.nModifiers);
  *event = key;
}

// A press is looked up, while a release only replays the record. If Ctrl goes up before P, the
// release of P still becomes the same action as its press, so no proxy key is left down.
void TranslateKey(SDL_Event* event) {
  const int32_t scancode = event->key.keysym.scancode;
  if (scancode < 1 || scancode >= kSdlKeyTranslationEntries) return;
  const bool pressed = event->type == SDL_KEYDOWN;
  int32_t action;
  if (pressed) {
    // Escape cannot be rebound here. Its record stays at -1, so its release passes as well.
    if (scancode == SDL_SCANCODE_ESCAPE || !g_bSdlNrvChanged) return;
    action = SdlNrvKeyAction(scancode, event->key.keysym.mod, 0);
    // SdlNrvKeyAction answers -(action + 2) for the old key of a rebound action, such as -2 for
    // action 0 or -17 for action 15. They are all stored as the one swallowed value, which also
    // drops the release.
    if (action < kSdlNrvUnchanged) action = kSdlNrvSwallowed;
    g_aSdlNrvKeyActions[scancode] = action;
  } else {
    action = g_aSdlNrvKeyActions[scancode];
    g_aSdlNrvKeyActions[scancode] = kSdlNrvUnchanged;
  }
  if (action == kSdlNrvSwallowed) {
    event->type = 0;
  } else if (action >= 0) {
    BecomeActionKey(event, action, pressed, event->key.windowID, event->key.repeat);
  }
}

void TranslateButton(SDL_Event* event) {
  const int32_t button = event->button.button;
  // Keeps the index inside the record array; higher buttons pass unchanged.
  if (button >= kSdlNrvButtonSlots) return;
  const bool pressed = event->type == SDL_MOUSEBUTTONDOWN;
  // Tested before the mouse flag, so a press that was turned into a key also gets its key release.
  if (!pressed && g_aSdlNrvButtonActions[button] >= 0) {
    const int32_t action = g_aSdlNrvButtonActions[button];
    g_aSdlNrvButtonActions[button] = kSdlNrvUnchanged;
    BecomeActionKey(event, action, false, event->button.windowID, 0);
    return;
  }
  if (!g_bSdlNrvMouseChanged) return;
  // Button 0 means none and must not match an unassigned guns button. Press and release are both
  // renamed, so no record is needed.
  if (button != 0 && button == SdlNrvGunsButton()) {
    event->button.button = SDL_BUTTON_LEFT;
    return;
  }
  if (button != 0 && button == SdlNrvAfterburnerButton()) {
    event->button.button = SDL_BUTTON_RIGHT;
    return;
  }
  const int32_t action = pressed && button != 0 ? SdlNrvMouseAction(button, 0) : kSdlNrvUnchanged;
  if (action >= 0) {
    g_aSdlNrvButtonActions[button] = action;
    BecomeActionKey(event, action, true, event->button.windowID, 0);
    return;
  }
  // With mouse bindings active, a button without a role is dropped. If guns move to button 2, that
  // one arrives as the left button, and the real left button ends here unless something else is
  // bound to it.
  event->type = 0;
}

void TranslateWheel(SDL_Event* event) {
  if (!g_bSdlNrvMouseChanged) return;
  int32_t amount = event->wheel.y;
  // Undoes the flipped scrolling direction: y = -1 with the flag set counts as 1, a turn up.
  if (event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
  if (amount == 0) return;
  const int32_t action = SdlNrvMouseAction(0, amount > 0 ? 1 : -1);
  if (action == kSdlNrvActionSpeedUp || action == kSdlNrvActionSlowDown) {
    // Speed changes stay wheel events, cut to one step whose sign comes from the action: y = 3
    // bound to slowing down becomes -1.
    const int32_t step = action == kSdlNrvActionSpeedUp ? 1 : -1;
    event->wheel.x = 0;
    event->wheel.y = step;
    event->wheel.preciseX = 0.0f;
    event->wheel.preciseY = static_cast<float>(step);
    event->wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  } else if (action >= 0) {
    // A single press and no release: the remake acts on presses, and neither its polled state
    // nor SDL's keyboard state sees the proxy key held, so nothing is left down.
    BecomeActionKey(event, action, true, event->wheel.windowID, 0);
  } else {
    event->type = 0;
  }
}

bool WindowFocused(SDL_Window* window) {
  return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

int HandleKey(SDL_Window* window, SDL_Event* event) {
  const SDL_KeyboardEvent& key = event->key;
  // The shortcuts act on the first press only, but their repeats and releases are consumed too, so
  // the caller does not see part of a key stroke.
  const bool fresh = key.type == SDL_KEYDOWN && key.repeat == 0;
  const uint32_t modifiers = key.keysym.mod;
  if (SdlIsFullscreenShortcut(key.keysym.scancode, key.keysym.sym, modifiers)) {
    if (fresh) SdlToggleFullscreen(key.windowID);
    return 1;
  }
  const uint32_t held = modifiers | SDL_GetModState();
  if (key.keysym.sym == SDLK_s && (held & KMOD_ALT) != 0 && (held & KMOD_CTRL) == 0) {
    if (fresh) SdlRequestScreenshot();
    return 1;
  }
  // Runs before the option handler, which has to see a rebound option key as the action's own key
  // and modifiers.
  if (SdlNrvKeymapTranslateOptionKey(event) == -1) return 1;
  if (SdlHandleNrvOptionKey(window, event)) return 1;
  // Reads the event again because the translation above may have rewritten it. GUI+Q turns into a
  // quit event and still returns 0, which leaves the quitting to the caller.
  if (event->key.type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_q &&
      (event->key.keysym.mod & KMOD_GUI) != 0) {
    const uint32_t timestamp = event->common.timestamp;
    *event = {};
    event->quit.type = SDL_QUIT;
    event->quit.timestamp = timestamp;
  }
  return 0;
}

}  // namespace

void SdlNrvKeymapTranslateEvent(SDL_Event* event) {
  if (event == nullptr) return;
  EnsureRecords();
  switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(event);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateButton(event);
      break;
    case SDL_MOUSEWHEEL:
      TranslateWheel(event);
      break;
    default:
      break;
  }
}

int SdlNrvKeymapTranslateOptionKey(SDL_Event* event) {
  if (!g_bSdlNrvChanged) return 0;
  const int32_t scancode = event->key.keysym.scancode;
  if (scancode < 1 || scancode >= kSdlKeyTranslationEntries) return 0;
  // No record is kept here: press and release are each looked up with the modifiers they carry.
  const int32_t action = SdlNrvKeyAction(scancode, event->key.keysym.mod, 1);
  if (action < kSdlNrvUnchanged) return -1;
  if (action == kSdlNrvUnchanged) return 0;
  const SdlNrvAction& a = g_aSdlNrvActions[action];
  event->key.keysym.scancode = static_cast<SDL_Scancode>(g_aSdlNrvStandIns[action]);
  event->key.keysym.sym = a.nKeycode;
  event->key.keysym.mod = static_cast<uint16_t>(a.nModifiers);
  return 1;
}

int SdlHandleNrvEvent(SDL_Window* window, SDL_Event* event, int32_t allowAxes) {
  if (event == nullptr) return 0;
  if (g_bSdlJoystickDebug) SdlLogJoystickEvent(event);
  switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return HandleKey(window, event);
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (!WindowFocused(window)) return 1;
      SdlTranslateNrvJoystickEvent(event, allowAxes);
      return event->type == 0 ? 1 : 0;
    case SDL_CONTROLLERAXISMOTION:
      // Without focus an axis event is still passed on, with axes disallowed, so the stored
      // trigger bits stay current. Buttons and hats are consumed above instead.
      SdlTranslateNrvJoystickEvent(event, allowAxes && WindowFocused(window) ? 1 : 0);
      return event->type == 0 ? 1 : 0;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
      SdlHandleJoystickDeviceEvent(event->type, event->jdevice.which);
      return 1;
    case SDL_CONTROLLERSENSORUPDATE:
      SdlHandleGyroEvent(event);
      return 0;
    default:
      return 0;
  }
}
