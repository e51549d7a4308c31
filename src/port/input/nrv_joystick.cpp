// The remake's controller translation: buttons, the first hat and the triggers of the active
// slot become key events of the remake's own keys, in flight, on its mission screens and in the
// retry prompt.
#include <SDL.h>

#include "game/cockpit/comm_menu.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/camera.h"
#include "game/input/joystick_input.h"
#include "port/input/joystick_buttons.h"
#include "port/input/joystick_slots.h"

namespace {

// SdlTranslateNrvJoystickEvent reduces a hat, button or trigger event to a device instance, a kind
// and a number, checks that the device's slot may act, and turns the number into a control code.
// TranslateCode then picks the key, testing the retry prompt first, then the allow flag, then the
// flight rules. The event is overwritten with a key event or its type becomes 0, while stick axes
// pass unchanged. The last hat value and trigger bits are kept per slot, since those events report
// positions and not presses.
constexpr uint8_t kHatBits[4] = {SDL_HAT_UP, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_RIGHT};
constexpr int32_t kFleetView = 14;

// Links a code returned by SdlFlightScanCodeForButton to an SDL keycode; 17, for example, gives
// SDLK_w.
struct RemakeKey {
  int32_t dos;
  SDL_Keycode key;
};
// The remake's keys for the fixed flight keys (and the digits of the communication menu).
constexpr RemakeKey kRemakeKeys[] = {
    {2, SDLK_1},  {3, SDLK_2},         {4, SDLK_3},  {5, SDLK_4},         {6, SDLK_5},
    {7, SDLK_6},  {8, SDLK_7},         {14, SDLK_BACKSPACE}, {17, SDLK_w}, {20, SDLK_t},
    {28, SDLK_RETURN}, {30, SDLK_a},   {34, SDLK_g}, {38, SDLK_l},        {43, SDLK_BACKSLASH},
    {46, SDLK_c}, {49, SDLK_n}};

void Drop(SDL_Event* event) { event->type = 0; }

// The zeroed event leaves the window ID and the repeat flag at 0. The scancode comes from the
// current layout, so it can differ from the key's US position.
void BecomeKey(SDL_Event* event, SDL_Keycode key, uint16_t modifiers, bool pressed) {
  const uint32_t timestamp = event->common.timestamp;
  SDL_Event translated{};
  translated.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  translated.key.timestamp = timestamp;
  translated.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  translated.key.keysym.sym = key;
  translated.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  translated.key.keysym.mod = modifiers;
  *event = translated;
}

SDL_Keycode RemakeKeyOf(int32_t dos) {
  for (const RemakeKey& entry : kRemakeKeys) {
    if (entry.dos == dos) return entry.key;
  }
  return SDLK_UNKNOWN;
}

bool MenuOpen() { return get_mode(kRightVdu) == kVduModeCommMenu; }

// Steps 4 to 6 for a control code of the active slot.
void TranslateCode(SDL_Event* event, int code, bool pressed, bool allow) {
  const auto key = [&](SDL_Keycode k, uint16_t modifiers = KMOD_NONE) {
    BecomeKey(event, k, modifiers, pressed);
  };
  // The retry prompt comes before the allow test, and everything but its accept and cancel buttons
  // is dropped.
  if (joystickRetryMode) {
    if (code == kSdlPadA) return key(SDLK_RETURN);
    if (code == kSdlPadB || code == kSdlPadBack) return key(SDLK_ESCAPE);
    return Drop(event);
  }
  if (!allow) {
    switch (code) {
      case kSdlPadA: return key(SDLK_RETURN);
      case kSdlPadB:
      case kSdlPadBack: return key(SDLK_ESCAPE);
      case kSdlPadX: return key(SDLK_SPACE);
      case kSdlPadDpadUp: return key(SDLK_UP);
      case kSdlPadDpadDown: return key(SDLK_DOWN);
      case kSdlPadDpadLeft: return key(SDLK_LEFT);
      case kSdlPadDpadRight: return key(SDLK_RIGHT);
      default: return Drop(event);
    }
  }
  if (code == kSdlPadA) return key(SDLK_SPACE);
  if (code == kSdlPadStart) return key(SDLK_p, KMOD_LCTRL);
  if (code == kSdlPadBack) {
    // The key depends on the current view, which may have changed by the time of the release, so
    // only the press is sent. View 0 gives F2, view 14 gives F3 and any other view F1.
    if (!pressed) return Drop(event);
    const int32_t view = nCameraViewMode;
    return key(view == 0 ? SDLK_F2 : view == kFleetView ? SDLK_F3 : SDLK_F1);
  }
  // The menu control and the flight key table below are closed to this mode; A, Start and Back
  // above still work in it.
  if (g_eSdlJoystickMode == kSdlModeOriginal) return Drop(event);
  const int32_t lines = nCommMenuChoiceCount;
  // The range test needs the four direction codes to be consecutive, with up first and right last.
  // A menu without lines falls through to the flight keys.
  if (code >= kSdlPadDpadUp && code <= kSdlPadDpadRight && MenuOpen() && lines > 0) {
    switch (code) {
      case kSdlPadDpadUp:
      case kSdlPadDpadDown:
        // The selection moves on the press alone, and neither half of the stroke becomes a key.
        if (pressed) SdlMoveCommunicationSelection(lines, code == kSdlPadDpadDown);
        return Drop(event);
      case kSdlPadDpadLeft:
        return key(SDLK_c);
      default:
        // A selection of 2 gives SDLK_1 + 2, which is SDLK_3.
        return key(static_cast<SDL_Keycode>(SDLK_1 + SdlCommunicationSelection(lines)));
    }
  }
  const SDL_Keycode remake = RemakeKeyOf(SdlFlightScanCodeForButton(code));
  if (remake == SDLK_UNKNOWN) return Drop(event);
  key(remake);
}

}  // namespace

void SdlTranslateNrvJoystickEvent(SDL_Event* event, int32_t allow) {
  if (event == nullptr) return;
  int32_t instance = -1;
  bool pressed = false;
  enum class Kind { kHat, kRawButton, kControllerButton } kind;
  int32_t number = 0;  // hat, raw button or controller button
  int32_t hatValue = 0;
  switch (event->type) {
    case SDL_CONTROLLERAXISMOTION: {
      const uint8_t axis = event->caxis.axis;
      if (axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return;
      const int slot = SdlJoystickSlotOfInstance(event->caxis.which);
      if (!SdlSlotIsController(slot)) return Drop(event);
      const bool left = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
      const uint8_t bit = left ? kSdlLeftTriggerBit : kSdlRightTriggerBit;
      uint8_t& bits = g_aSdlJoystickDevices[slot].cTriggerEvents;
      const bool before = (bits & bit) != 0;
      // The bit is updated before allow is tested, so it follows the trigger even while events are
      // dropped. A pull sends a stream of axis values, but only the one that flips the bit becomes
      // a press or release.
      const bool now = SdlUpdateTriggerBit(&bits, bit, event->caxis.value);
      if (before == now || !allow || joystickRetryMode) return Drop(event);
      instance = event->caxis.which;
      kind = Kind::kControllerButton;
      // From here on a trigger is handled as a controller button, left as B and right as A.
      number = left ? SDL_CONTROLLER_BUTTON_B : SDL_CONTROLLER_BUTTON_A;
      pressed = now;
      break;
    }
    case SDL_JOYHATMOTION:
      instance = event->jhat.which;
      kind = Kind::kHat;
      number = event->jhat.hat;
      hatValue = event->jhat.value;
      // A hat event is treated as a press. Returning to the centre gives no new direction and is
      // dropped below, so hats send no key release.
      pressed = true;
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      instance = event->jbutton.which;
      kind = Kind::kRawButton;
      number = event->jbutton.button;
      pressed = event->type == SDL_JOYBUTTONDOWN;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      instance = event->cbutton.which;
      kind = Kind::kControllerButton;
      number = event->cbutton.button;
      pressed = event->type == SDL_CONTROLLERBUTTONDOWN;
      break;
    default:
      return;
  }

  SdlRefreshJoysticks();
  // With no active slot, the first filled one of slots 0 and 1 takes over, so the event that
  // caused this can already count.
  if (SdlActiveJoystickSlot() < 0) nCurrentActiveInputDevice = SdlSlotFilled(0) ? 0 : SdlSlotFilled(1) ? 1 : -1;
  const int slot = SdlJoystickSlotOfInstance(instance);
  // Only the active slot may act, except in retry mode, where any slot that is found can answer.
  if (slot < 0 || (slot != nCurrentActiveInputDevice && !joystickRetryMode)) return Drop(event);

  int code = -1;
  if (kind == Kind::kHat) {
    if (SdlSlotIsController(slot) || number != 0) return Drop(event);
    uint8_t& previous = g_aSdlJoystickDevices[slot].cHat0;
    // Keeps the directions that were not held before: going from up (1) to up and right (3), 3 &
    // ~1 leaves 2, which is right. If two are new at once, the first in kHatBits wins, and the
    // order there must match the codes counted from kSdlPadDpadUp.
    const uint8_t newly = static_cast<uint8_t>(hatValue & ~previous);
    previous = static_cast<uint8_t>(hatValue);
    for (int direction = 0; direction < 4 && code < 0; ++direction) {
      if ((newly & kHatBits[direction]) != 0) code = kSdlPadDpadUp + direction;
    }
  } else if (kind == Kind::kRawButton) {
    // A mapped button is dropped, since a controller event for the same press would otherwise be
    // translated a second time.
    if (SdlRawButtonMapped(slot, number)) return Drop(event);
    code = number;
  } else {
    if (!SdlSlotIsController(slot)) return Drop(event);
    // SdlSteamBackCode is asked first; a negative answer falls back to the ordinary controller
    // code.
    code = SdlSteamBackCode(number);
    if (code < 0) code = SdlControllerCodeOfButton(number);
  }
  if (code < 0) return Drop(event);
  TranslateCode(event, code, pressed, allow != 0);
}
