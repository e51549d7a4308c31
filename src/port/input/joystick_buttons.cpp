// Buttons, hats and triggers of the two slots as game keys: the retry prompt's answers, Start and
// Back, the fixed flight keys of the four-button modes, the custom mode's bound controls with
// their latches, the communication menu's d-pad and the held pad actions of the polled keyboard.
#include "port/input/joystick_buttons.h"

#include <SDL.h>

#include <cstring>
#include <iterator>

#include "game/cockpit/comm_menu.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/camera.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/input/joystick_input.h"
#include "port/input/event_pump.h"
#include "port/input/joystick_flight.h"
#include "port/input/joystick_slots.h"
#include "port/input/key_bindings.h"
#include "port/input/polled_input.h"
#include "remake/flight/nrv_flight.h"

// Turns presses of buttons, hats and triggers into key presses for the game, by a path that
// depends on the retry prompt, flight and the joystick mode. Outside custom flight, triggers and
// hats are recast as buttons and join SdlHandleJoystickButtonEvent. In custom flight controls go
// through their bindings in SdlPressPadControl, which queues the key and raises a latch. The
// polled keyboard is answered separately, from those latches and the live device state, so a
// control reaches both kinds of input.
uint8_t g_abSdlPadLatches[kSdlPadControlCount] = {};
uint32_t g_adwSdlPadRepeats[kSdlPadControlCount] = {};
int32_t g_nSdlCommunicationMenuSelection = 0;

namespace {

// A raised latch keeps a press visible to the polled keyboard even if the control is let go before
// the next read.
constexpr uint8_t kLatchSteps = 2;
// Enter, Escape and Y need virtual codes because some readers of the queue take virtual keys,
// while flight and the menus here are sent DOS scan codes.
constexpr int16_t kVirtualEnter = 13;
constexpr int16_t kVirtualEscape = 27;
constexpr int16_t kVirtualY = 89;
constexpr int16_t kDosEscape = 1;
constexpr int16_t kDosFirstDigit = 2;  // the 1 key
constexpr int16_t kDosY = 21;
constexpr int16_t kDosPause = 25;
constexpr int32_t kDosF1 = 59;

// Hat direction bits in the order the handlers look at them: up, down, left, right.
constexpr uint8_t kHatBits[4] = {SDL_HAT_UP, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_RIGHT};

// Pairs an SDL button with a control code of this port. The main table is searched in both
// directions, so each button and each code may appear in it once only.
struct ButtonCode {
  SDL_GameControllerButton button;
  int code;
};
constexpr ButtonCode kControllerCodes[] = {
    {SDL_CONTROLLER_BUTTON_A, kSdlPadA},
    {SDL_CONTROLLER_BUTTON_B, kSdlPadB},
    {SDL_CONTROLLER_BUTTON_X, kSdlPadX},
    {SDL_CONTROLLER_BUTTON_Y, kSdlPadY},
    {SDL_CONTROLLER_BUTTON_BACK, kSdlPadBack},
    {SDL_CONTROLLER_BUTTON_START, kSdlPadStart},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, kSdlPadLeftStickClick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kSdlPadRightStickClick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kSdlPadLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kSdlPadRightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kSdlPadDpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kSdlPadDpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kSdlPadDpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kSdlPadDpadRight},
};

// The Steam devices' back paddles and grips act as d-pad directions.
constexpr ButtonCode kSteamDeckBacks[] = {
    {SDL_CONTROLLER_BUTTON_PADDLE1, kSdlPadDpadLeft},
    {SDL_CONTROLLER_BUTTON_PADDLE2, kSdlPadDpadUp},
    {SDL_CONTROLLER_BUTTON_PADDLE3, kSdlPadDpadRight},
    {SDL_CONTROLLER_BUTTON_PADDLE4, kSdlPadDpadDown},
};
// Paddle 1 means right here but left in the table above, so the source has to be known before a
// paddle is looked up.
constexpr ButtonCode kSteamControllerBacks[] = {
    {SDL_CONTROLLER_BUTTON_PADDLE1, kSdlPadDpadRight},
    {SDL_CONTROLLER_BUTTON_PADDLE2, kSdlPadDpadLeft},
};

bool SteamBacksApply() {
  const int32_t source = SdlEffectiveJoystickSource();
  return g_eSdlJoystickMode == kSdlModeCustom &&
         (source == kSdlSourceSteamDeck || source == kSdlSourceSteamController);
}

template <size_t N>
int CodeIn(const ButtonCode (&table)[N], int button) {
  for (const ButtonCode& entry : table) {
    if (entry.button == button) return entry.code;
  }
  // Not found is -1 and not 0, since the range checks on control codes accept 0.
  return -1;
}

int SteamBackCode(int button) {
  if (!SteamBacksApply()) return -1;
  return SdlEffectiveJoystickSource() == kSdlSourceSteamDeck ? CodeIn(kSteamDeckBacks, button)
                                                             : CodeIn(kSteamControllerBacks, button);
}

// A Steam back control mapped to that d-pad code is held.
bool SteamBackHeld(int slot, int code) {
  if (!SteamBacksApply()) return false;
  SDL_GameController* controller = g_aSdlJoystickDevices[slot].pController;
  const bool deck = SdlEffectiveJoystickSource() == kSdlSourceSteamDeck;
  const ButtonCode* table = deck ? kSteamDeckBacks : kSteamControllerBacks;
  const size_t count = deck ? std::size(kSteamDeckBacks) : std::size(kSteamControllerBacks);
  for (size_t i = 0; i < count; ++i) {
    // Several entries are allowed to carry the same code, so the search goes on after one that
    // matches but is not held.
    if (table[i].code == code && SDL_GameControllerGetButton(controller, table[i].button)) return true;
  }
  return false;
}

// A controller's mapping puts one of its buttons on that raw button (its controller event then
// carries the press).
bool RawButtonMapped(int slot, int raw) {
  SDL_GameController* controller = g_aSdlJoystickDevices[slot].pController;
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    const SDL_GameControllerButtonBind bind =
        SDL_GameControllerGetBindForButton(controller, static_cast<SDL_GameControllerButton>(button));
    // Only button bindings count. A controller button that the mapping takes from a hat or an axis
    // does not claim a raw button number.
    if (bind.bindType == SDL_CONTROLLER_BINDTYPE_BUTTON && bind.value.button == raw) return true;
  }
  return false;
}

bool CommunicationMenuShown() { return get_mode(kRightVdu) == kVduModeCommMenu; }

bool CustomFlight() {
  // A nonzero nArcadeState switches this off even with the custom mode chosen, and events then
  // take the common path of the button handler.
  return g_eSdlJoystickMode == kSdlModeCustom && SdlSpaceflightInputActive() && nArcadeState == 0;
}

// Guns and afterburner are left out even when bound as actions, so neither a press nor the polled
// keyboard turns them into keys. SdlPadActionHeld does not use this filter and can report them.
bool AnswersAsKey(const SdlPadBinding& binding) {
  return binding.nKind == kSdlPadBindAction && binding.nIndex != g_nSdlPadFireGuns &&
         binding.nIndex != g_nSdlPadAfterburner;
}

// Calls show with the action of every control whose latch is up or that is held, as the polled
// keyboard shows them in custom flight; false when that state does not apply now.
template <typename Show>
bool ForEachHeldPadAction(Show show) {
  const int slot = SdlActiveJoystickSlot();
  // False means that pad actions do not apply at all; true may still mean that no control was held
  // and show was never called.
  if (!CustomFlight() || slot < 0 || SdlNrvFlightActive()) return false;
  const bool menu = CommunicationMenuShown();
  for (int code = 0; code < kSdlPadControlCount; ++code) {
    const SdlPadBinding& binding = g_aSdlPadBindings[code];
    if (!AnswersAsKey(binding)) continue;
    // While the communication menu is shown, the d-pad and the first hat steer it, so their flight
    // bindings are hidden from the polled keyboard. The second hat keeps its bindings.
    const bool steering = (code >= kSdlPadDpadUp && code <= kSdlPadDpadRight) ||
                          (code >= kSdlPadHat1Up && code < kSdlPadHat2Up);
    if (menu && steering) continue;
    if (g_abSdlPadLatches[code] > 0 || SdlPadControlHeld(slot, code)) {
      show(g_aSdlKeyActions[binding.nIndex]);
    }
  }
  return true;
}

void QueueKey(uint16_t type, int16_t code) { QueueInputEvent(type, 0, 0, code, 0, 0); }

}  // namespace

// Triggers, stick axes and raw controls have no entry in the table and give -1.
int SdlControllerButtonOfCode(int code) {
  for (const ButtonCode& entry : kControllerCodes) {
    if (entry.code == code) return entry.button;
  }
  return -1;
}

int SdlControllerCodeOfButton(int button) { return CodeIn(kControllerCodes, button); }

int SdlSteamBackCode(int button) { return SteamBackCode(button); }

bool SdlRawButtonMapped(int slot, int raw) { return SdlSlotIsController(slot) && RawButtonMapped(slot, raw); }

int SdlPadControlHeld(int slot, int code) {
  if (!SdlSlotFilled(slot) || code < 0 || code >= kSdlPadControlCount) return 0;
  // Stick and raw axes have no held state as controls, so they answer 0.
  if ((code >= kSdlPadLeftStickX && code <= kSdlPadRightStickY) || code >= kSdlPadAxis1) return 0;
  const bool controller = SdlSlotIsController(slot);
  if (!controller && SdlRawJoysticksIgnored()) return 0;
  // Both sides are truth values: a controller slot answers only for codes below kSdlPadFirstRaw,
  // and a raw joystick only for codes from there on.
  if (controller != (code < kSdlPadFirstRaw)) return 0;
  if (!controller) {
    SDL_Joystick* joystick = g_aSdlJoystickDevices[slot].pJoystick;
    if (code < kSdlPadHat1Up) return SdlSlotButtonHeld(slot, code - kSdlPadFirstRaw) ? 1 : 0;
    const int hat = code < kSdlPadHat2Up ? 0 : 1;
    // The offset from the first hat picks the bit in the order up, down, left, right: 6 % 4 = 2 is
    // left, here on the second hat.
    const uint8_t bit = kHatBits[(code - kSdlPadHat1Up) % 4];
    return hat < SDL_JoystickNumHats(joystick) && (SDL_JoystickGetHat(joystick, hat) & bit) != 0 ? 1 : 0;
  }
  if (code == kSdlPadLeftTrigger || code == kSdlPadRightTrigger) {
    // The trigger index runs right to left: 0 is the right trigger and 1 the left.
    return SdlReadJoystickTrigger(slot, code == kSdlPadRightTrigger ? 0 : 1);
  }
  if (SdlSlotButtonHeld(slot, code)) return 1;
  // A Steam back control counts as its d-pad direction here as well, in agreement with the code
  // its press event receives.
  return code >= kSdlPadDpadUp && code <= kSdlPadDpadRight && SteamBackHeld(slot, code) ? 1 : 0;
}

// An action may be bound to several controls, and any one of them holds it.
bool SdlPadActionHeld(int slot, int32_t action) {
  for (int code = 0; code < kSdlPadControlCount; ++code) {
    const SdlPadBinding& binding = g_aSdlPadBindings[code];
    if (binding.nKind == kSdlPadBindAction && binding.nIndex == action && SdlPadControlHeld(slot, code)) {
      return true;
    }
  }
  return false;
}

// The release goes in first, so the press arrives as a new one even if an earlier press had no
// release. No release follows, and the key table is not touched here.
void SdlQueueScanCodePress(int32_t dos) {
  QueueKey(kInputKeyUp, static_cast<int16_t>(dos));
  QueueKey(kInputKeyDown, static_cast<int16_t>(dos));
}

// The fixed keys of the modes without bindings; 0 means the button has none. On each side the
// trigger and the stick click share one key.
int32_t SdlFlightScanCodeForButton(int code) {
  switch (code) {
    case kSdlPadB: return 28;
    // The comparison relies on the order of the mode values: every mode from kSdlModeFourAxis
    // upward gives this button its key.
    case kSdlPadY: return g_eSdlJoystickMode >= kSdlModeFourAxis ? 20 : 0;
    case kSdlPadLeftShoulder: return 34;
    case kSdlPadRightShoulder: return 17;
    case kSdlPadLeftTrigger:
    case kSdlPadLeftStickClick: return 49;
    case kSdlPadRightTrigger:
    case kSdlPadRightStickClick: return 30;
    case kSdlPadDpadUp: return 43;
    case kSdlPadDpadDown: return 14;
    case kSdlPadDpadLeft: return 46;
    case kSdlPadDpadRight: return 38;
    default: return 0;
  }
}

void SdlCycleFlightView() {
  static constexpr int32_t kViewKeys[4] = {60, 62, 61, 63};  // F2, F4, F3, F5
  // The present view indexes the key that leads to the next: view 1 sends F4 and view 2 sends F3.
  // Any other view sends F1.
  const int32_t view = nCameraViewMode;
  if (view >= 0 && view < 4) {
    SdlQueueScanCodePress(kViewKeys[view]);
    return;
  }
  // The press goes straight to the queue and bypasses SdlQueueGameKey, which sets this latch for
  // the keyboard's F1, so it is set by hand.
  bF1KeyLatch = 1;
  SdlQueueScanCodePress(kDosF1);
}

void SdlPressPadControl(int code) {
  // Stick axes and raw axes lie outside both ranges and cannot be pressed.
  const bool pressable = (code >= 0 && code < kSdlPadLeftStickX) ||
                         (code >= kSdlPadFirstRaw && code < kSdlPadAxis1);
  if (!pressable) return;
  const SdlPadBinding& binding = g_aSdlPadBindings[code];
  if (binding.nKind == kSdlPadBindCycleViews) {
    SdlCycleFlightView();
    return;
  }
  if (!AnswersAsKey(binding)) return;
  const SdlKeyAction& action = g_aSdlKeyActions[binding.nIndex];
  const int32_t dos = SdlTranslateScanCode(action.nGameKey);
  // An action whose key has no DOS code stops here, before a latch or a repeat time is set.
  if (dos == 0) return;
  if (action.nGameKey == SDL_SCANCODE_F1) bF1KeyLatch = 1;
  // The queued press carries only the scan code. The latch is what lets SdlPadKeyboardState show
  // the key together with the Ctrl its action may need.
  g_abSdlPadLatches[code] = kLatchSteps;
  g_adwSdlPadRepeats[code] = SDL_GetTicks() + kSdlPadFirstRepeatMs;
  if (g_bSdlJoystickDebug) {
    SdlJoystickPrint("SDL joystick button %d -> %s, scan 0x%02x\n", code, action.szId,
                     static_cast<unsigned>(dos));
  }
  SdlQueueScanCodePress(dos);
}

void SdlHandleJoystickButtonEvent(int32_t instance, int32_t button, int32_t pressed,
                                  int32_t controller) {
  const int slot = SdlJoystickSlotOfInstance(instance);
  // Either slot may answer the retry prompt; at other times only the active device is heard.
  if (slot < 0 || (!joystickRetryMode && slot != nCurrentActiveInputDevice)) return;
  int code = -1;
  if (controller) {
    if (!SdlSlotIsController(slot)) return;
    // The Steam back controls are looked up first, so in custom mode a paddle becomes its d-pad
    // direction.
    code = SteamBackCode(button);
    if (code < 0) code = SdlControllerCodeOfButton(button);
    if (code < 0) return;
  } else {
    // The controller event of the same press does the work, so acting on the raw copy too would
    // press the key twice.
    if (SdlRawButtonMapped(slot, button)) return;
    code = button;
  }
  if (joystickRetryMode) {
    // The prompt takes presses only, and the return keeps other buttons from reaching the game
    // meanwhile.
    if (!pressed) return;
    if (code == kSdlPadA) QueueKey(kInputKeyDown, kVirtualEnter);
    if (code == kSdlPadB || code == kSdlPadBack) QueueKey(kInputKeyDown, kVirtualEscape);
    return;
  }
  const bool flight = SdlSpaceflightInputActive() != 0;
  const bool custom = CustomFlight();
  if (custom && !controller) {
    // A raw joystick's buttons are its own controls in custom flight.
    if (SdlSlotIsController(slot) || SdlRawJoysticksIgnored()) return;
    // Raw button 2 becomes kSdlPadFirstRaw + 2, which keeps raw buttons apart from the controller
    // codes.
    if (pressed && button >= 0 && button < kSdlPadRawButtons) SdlPressPadControl(button + kSdlPadFirstRaw);
    return;
  }
  if (code == kSdlPadStart) {
    if (!pressed) return;
    if (custom) {
      SdlPressPadControl(kSdlPadStart);
    } else if (flight || SdlScenePumpActive()) {
      SdlQueueScanCodePress(kDosPause);
    }
    return;
  }
  if (code == kSdlPadBack) {
    if (flight) {
      if (!pressed) return;
      if (g_eSdlJoystickMode == kSdlModeCustom) {
        SdlPressPadControl(kSdlPadBack);
      } else {
        SdlCycleFlightView();
      }
      return;
    }
    // Outside flight, Back stands in for the Escape key, release included, and queues the virtual
    // code before the DOS code as SdlQueueGameKey does.
    if (pressed) bEscapePressedFlag = 1;
    const uint16_t type = pressed ? kInputKeyDown : kInputKeyUp;
    if (bKeyEventQueueEnabled) QueueKey(type, kVirtualEscape);
    QueueKey(type, kDosEscape);
    return;
  }
  if (!pressed) return;
  if (code == kSdlPadY && !flight && bKeyEventQueueEnabled) {
    QueueKey(kInputKeyDown, kVirtualY);
    QueueKey(kInputKeyDown, kDosY);
    return;
  }
  if (!flight || !SdlJoystickHasEnhancedControls()) return;
  // The menu has first claim on the d-pad; a direction it takes must not also fire its binding or
  // fixed key.
  if (SdlHandleCommunicationDpad(code)) return;
  if (g_eSdlJoystickMode == kSdlModeCustom) {
    SdlPressPadControl(code);
    return;
  }
  const int32_t dos = SdlFlightScanCodeForButton(code);
  if (dos == 0) return;
  if (g_bSdlJoystickDebug) {
    SdlJoystickPrint("SDL joystick action button %d -> scan 0x%02x\n", code, static_cast<unsigned>(dos));
  }
  SdlQueueScanCodePress(dos);
}

void SdlHandleJoystickTriggerEvent(int32_t instance, int32_t axis, int32_t value) {
  if (axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return;
  const int slot = SdlJoystickSlotOfInstance(instance);
  if (!SdlSlotIsController(slot)) return;
  const bool left = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
  const uint8_t bit = left ? kSdlLeftTriggerBit : kSdlRightTriggerBit;
  uint8_t& events = g_aSdlJoystickDevices[slot].cTriggerEvents;
  const bool before = (events & bit) != 0;
  // The stored bit turns a stream of axis values into single presses and releases. It is updated
  // before the retry test, so a trigger moved during the prompt leaves no false change behind.
  const bool now = SdlUpdateTriggerBit(&events, bit, value);
  if (before == now || joystickRetryMode) return;
  if (CustomFlight()) {
    if (now && slot == nCurrentActiveInputDevice) {
      SdlPressPadControl(left ? kSdlPadLeftTrigger : kSdlPadRightTrigger);
    }
    return;
  }
  // Outside custom flight the left trigger acts as B and the right one as A, so in flight with
  // enhanced controls the left trigger sends scan code 28.
  SdlHandleJoystickButtonEvent(instance, left ? SDL_CONTROLLER_BUTTON_B : SDL_CONTROLLER_BUTTON_A,
                               now ? 1 : 0, 1);
}

void SdlHandleJoystickHatEvent(int32_t instance, int32_t hat, int32_t value) {
  const int slot = SdlJoystickSlotOfInstance(instance);
  if (slot < 0 || slot != nCurrentActiveInputDevice || SdlSlotIsController(slot) || hat < 0 || hat > 1) {
    return;
  }
  uint8_t& previous = hat == 0 ? g_aSdlJoystickDevices[slot].cHat0 : g_aSdlJoystickDevices[slot].cHat1;
  // Only directions that were not down before count: from up (1) to up and right (3), 3 & ~1
  // leaves 2, so right alone is new.
  const uint8_t newly = static_cast<uint8_t>(value & ~previous);
  previous = static_cast<uint8_t>(value);
  if (CustomFlight() && !joystickRetryMode) {
    if (SdlRawJoysticksIgnored()) return;
    for (int direction = 0; direction < 4; ++direction) {
      if ((newly & kHatBits[direction]) == 0) continue;
      if (hat == 0) {
        // The first hat steers the menu while it is shown and otherwise uses its bindings; the
        // second hat always uses its bindings.
        if (SdlHandleCommunicationDpad(kSdlPadDpadUp + direction)) continue;
        SdlPressPadControl(kSdlPadHat1Up + direction);
      } else {
        SdlPressPadControl(kSdlPadHat2Up + direction);
      }
    }
    return;
  }
  if (hat != 0) return;
  for (int direction = 0; direction < 4; ++direction) {
    if ((newly & kHatBits[direction]) == 0) continue;
    // The direction is passed as a raw button whose number is already a d-pad code. Only the first
    // new direction is sent, so a diagonal from the centre counts as up or down, and no release is
    // sent.
    SdlHandleJoystickButtonEvent(instance, kSdlPadDpadUp + direction, 1, 0);
    return;
  }
}

// Returns 1 when the direction was taken, so that the caller does nothing more with it. An open
// menu without lines still takes it, and the selection becomes -1.
int SdlHandleCommunicationDpad(int code) {
  if (code < kSdlPadDpadUp || code > kSdlPadDpadRight || !CommunicationMenuShown()) return 0;
  const int32_t lines = nCommMenuChoiceCount;
  if (lines <= 0) {
    g_nSdlCommunicationMenuSelection = -1;
    return 1;
  }
  switch (code) {
    case kSdlPadDpadUp:
    case kSdlPadDpadDown:
      SdlMoveCommunicationSelection(lines, code == kSdlPadDpadDown);
      InvalidateVduMode(kRightVdu);
      break;
    case kSdlPadDpadLeft:
      SdlQueueScanCodePress(kDosEscape);
      break;
    default:
      // The digit keys have consecutive scan codes from 2 on: selection 0 sends 2, the 1 key, and
      // selection 2 sends 4, the 3 key.
      SdlQueueScanCodePress(kDosFirstDigit + SdlCommunicationSelection(lines));
      break;
  }
  return 1;
}

int32_t SdlCommunicationSelection(int32_t lines) {
  int32_t& selection = g_nSdlCommunicationMenuSelection;
  // Reading also repairs the stored value: a selection of 4 left from a longer menu becomes 0 when
  // only three lines remain. It also returns to 0 whenever nCommMenuReuseMode is zero.
  if (!nCommMenuReuseMode || selection < 0 || selection >= lines) selection = 0;
  return selection;
}

void SdlMoveCommunicationSelection(int32_t lines, bool down) {
  const int32_t selection = SdlCommunicationSelection(lines);
  // The selection wraps at both ends: with three lines, down from 2 gives 0 and up from 0 gives 2.
  // lines must be above zero, as the caller has checked, because it is the divisor.
  g_nSdlCommunicationMenuSelection = down ? (selection + 1) % lines
                                          : selection == 0 ? lines - 1 : selection - 1;
}

int32_t SdlGetCommunicationMenuSelection() {
  const int32_t lines = nCommMenuChoiceCount;
  if (lines <= 0) return -1;
  return SdlCommunicationSelection(lines);
}

const uint8_t* SdlPadKeyboardState(const uint8_t* state) {
  // The result may point into this one static buffer, which the next call can overwrite, so
  // callers must not keep it. The given state has to hold at least kSdlKeyboardStateSize bytes and
  // is never changed.
  static uint8_t shown[kSdlKeyboardStateSize];
  if (state == nullptr) return state;
  bool copied = false;
  const bool applies = ForEachHeldPadAction([&](const SdlKeyAction& action) {
    // The copy is made at the first held action only; with none held, the caller gets its own
    // pointer back.
    if (!copied) std::memcpy(shown, state, sizeof shown);
    copied = true;
    shown[action.nGameKey] = 1;
    // Any modifier of an action is shown as the left Ctrl key.
    if (action.nGameModifiers != 0) shown[SDL_SCANCODE_LCTRL] = 1;
  });
  return applies && copied ? shown : state;
}

int SdlPadHoldsGameKey(int32_t dos) {
  bool held = false;
  ForEachHeldPadAction([&](const SdlKeyAction& action) {
    // Asking for Ctrl is also true when a held action needs a modifier, which matches the Ctrl
    // shown in the polled keyboard.
    held = held || SdlTranslateScanCode(action.nGameKey) == dos ||
           (action.nGameModifiers != 0 && dos == kInputKeyCtrl);
  });
  return held ? 1 : 0;
}
