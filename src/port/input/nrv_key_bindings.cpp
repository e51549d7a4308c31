// The remake's key bindings: its action table, the "nrv-" lines of the key binding text, their
// resolution with the proxy keys, the key lookup and the polled state the remake sees.
#include "port/input/nrv_key_bindings.h"

#include <SDL.h>

#include <cstring>
#include <string>

// Bindings pass through three stages: SdlNrvKeymapParseLine stores the text of a changed action,
// SdlNrvResolve turns defaults and changes into scancodes and buttons, and the lookups compare
// events or polled state with the result. The lookups call SdlNrvResolve themselves, so a parse or
// a layout change only has to clear a flag. An action's number is its row in this table, and code
// elsewhere relies on the order, such as 10 and 11 for the speed actions and 29 to 32 for the
// option actions.
const SdlNrvAction g_aSdlNrvActions[kSdlNrvActionCount] = {
    {"nrv-pitch-down", SDLK_UP, SDL_SCANCODE_UP, 0, 0, "up", "i"},
    {"nrv-pitch-up", SDLK_DOWN, SDL_SCANCODE_DOWN, 0, 0, "down", "k"},
    {"nrv-yaw-left", SDLK_LEFT, SDL_SCANCODE_LEFT, 0, 0, "left", "j"},
    {"nrv-yaw-right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, 0, "right", "l"},
    {"nrv-pitch-down-yaw-left", SDLK_KP_7, SDL_SCANCODE_KP_7, 0, 0, "7", nullptr},
    {"nrv-pitch-down-yaw-right", SDLK_KP_9, SDL_SCANCODE_KP_9, 0, 0, "9", nullptr},
    {"nrv-pitch-up-yaw-left", SDLK_KP_1, SDL_SCANCODE_KP_1, 0, 0, "1", nullptr},
    {"nrv-pitch-up-yaw-right", SDLK_KP_3, SDL_SCANCODE_KP_3, 0, 0, "3", nullptr},
    {"nrv-roll-left", SDLK_COMMA, SDL_SCANCODE_COMMA, 0, 0, ",", "<"},
    {"nrv-roll-right", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, 0, ".", ">"},
    {"nrv-speed-up", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0, 0, "+", "wheel-up"},
    {"nrv-slow-down", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0, 0, "-", "wheel-down"},
    {"nrv-afterburner", SDLK_TAB, SDL_SCANCODE_TAB, 0, 0, "tab", nullptr},
    {"nrv-fire-guns", SDLK_SPACE, SDL_SCANCODE_SPACE, 0, 0, "space", nullptr},
    {"nrv-fire-missile", SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 0, "enter", nullptr},
    {"nrv-next-gun", SDLK_g, SDL_SCANCODE_G, 0, 0, "g", nullptr},
    {"nrv-next-missile", SDLK_w, SDL_SCANCODE_W, 0, 0, "w", nullptr},
    {"nrv-next-target", SDLK_t, SDL_SCANCODE_T, 0, 0, "t", nullptr},
    {"nrv-autopilot", SDLK_a, SDL_SCANCODE_A, 0, 0, "a", nullptr},
    {"nrv-computer", SDLK_c, SDL_SCANCODE_C, 0, 0, "c", nullptr},
    {"nrv-break-and-attack", SDLK_b, SDL_SCANCODE_B, 0, 0, "b", nullptr},
    {"nrv-request-landing", SDLK_r, SDL_SCANCODE_R, 0, 0, "r", nullptr},
    {"nrv-help", SDLK_h, SDL_SCANCODE_H, 0, 0, "h", nullptr},
    {"nrv-taunt", SDLK_e, SDL_SCANCODE_E, 0, 0, "e", nullptr},
    {"nrv-cockpit-view", SDLK_F1, SDL_SCANCODE_F1, 0, 0, "f1", nullptr},
    {"nrv-battle-view", SDLK_F2, SDL_SCANCODE_F2, 0, 0, "f2", nullptr},
    {"nrv-chase-view", SDLK_F3, SDL_SCANCODE_F3, 0, 0, "f3", nullptr},
    {"nrv-cockpitless", SDLK_F1, SDL_SCANCODE_F1, kSdlGameModCtrl, 0, "ctrl+f1", nullptr},
    {"nrv-pause", SDLK_p, SDL_SCANCODE_P, kSdlGameModCtrl, 0, "ctrl+p", nullptr},
    {"nrv-music", SDLK_u, SDL_SCANCODE_U, kSdlGameModCtrl, 1, "ctrl+u", nullptr},
    {"nrv-sound", SDLK_n, SDL_SCANCODE_N, kSdlGameModCtrl, 1, "ctrl+n", nullptr},
    {"nrv-text", SDLK_b, SDL_SCANCODE_B, kSdlGameModCtrl, 1, "ctrl+b", nullptr},
    {"nrv-volume", SDLK_v, SDL_SCANCODE_V, kSdlGameModCtrl, 1, "ctrl+v", nullptr},
};

SdlChangedAction g_aSdlNrvDefaults[kSdlNrvActionCount] = {};
SdlChangedAction g_aSdlNrvChangedActions[kSdlNrvActionCount] = {};
SdlChangedAction g_stSdlNrvGunsButton = {};
SdlChangedAction g_stSdlNrvAfterburnerButton = {};
int32_t g_aSdlNrvStandIns[kSdlNrvActionCount] = {};
int32_t g_aSdlNrvKeyActions[kSdlKeyTranslationEntries] = {};
int32_t g_aSdlNrvButtonActions[kSdlNrvButtonSlots] = {};
int32_t g_bSdlNrvRecordsReady = 0;
// Callers get a pointer to this array, and the next polled-state call may rewrite it, so a result
// holds only until then.
uint8_t g_abSdlNrvVirtualKeys[kSdlKeyTranslationEntries] = {};
int32_t g_bSdlNrvChanged = 0;
int32_t g_bSdlNrvMouseChanged = 0;
int32_t g_bSdlNrvResolved = 0;
int32_t g_bSdlNrvResolvedForLayout = 0;

namespace {

// Ctrl, Alt and GUI: a plain binding holds only while none of them is held (Shift is allowed).
constexpr uint32_t kCommandModifiers = 0x0FC0;

// A plain default text: split at its first "+" unless that is its first or last character.
SdlParsedBinding PlainBinding(const char* text) {
  // Zeroing the binding terminates both strings: memcpy adds no final zero, and strncpy adds none
  // when it cuts the text.
  SdlParsedBinding binding = {};
  const char* plus = std::strchr(text, '+');
  const size_t length = std::strlen(text);
  // The text "ctrl+f1" gives modifier "ctrl" and key "f1", while the lone "+" of nrv-speed-up is a
  // key name and not a separator.
  if (plus != nullptr && plus != text && plus != text + length - 1) {
    std::memcpy(binding.szModifier, text, static_cast<size_t>(plus - text));
    std::strncpy(binding.szKey, plus + 1, kSdlKeyNameBytes - 1);
  } else {
    std::strncpy(binding.szKey, text, kSdlKeyNameBytes - 1);
  }
  return binding;
}

// The proxy key: for actions whose own key is a character, the key that types it in the
// current layout (a letter falls back to its US position, the comma to the COMMA key).
int32_t ProxyKey(int action) {
  const SdlNrvAction& a = g_aSdlNrvActions[action];
  // These numbers are rows of the action table: 8 is the comma, and 15 to 23 and 28 upwards are
  // letters. Moving or inserting a row means changing them. The other actions use keys such as
  // arrows, keypad and function keys, whose scancode is taken as it stands.
  const bool typed = action == 8 || (action >= 15 && action <= 23) || action >= 28;
  if (!typed) return a.nScancode;
  const SDL_Scancode scancode = SDL_GetScancodeFromKey(a.nKeycode);
  if (scancode != SDL_SCANCODE_UNKNOWN) return scancode;
  // Keycodes and scancodes both run from A to Z in order: for w, 22 is added to SDL_SCANCODE_A,
  // which gives SDL_SCANCODE_W. The comma is the one typed key that is not a letter, so it is what
  // remains for the last line.
  if (a.nKeycode >= SDLK_a && a.nKeycode <= SDLK_z) return SDL_SCANCODE_A + (a.nKeycode - SDLK_a);
  return SDL_SCANCODE_COMMA;
}

// One held modifier of the mask is enough, so 192, both Ctrl bits, accepts the left or the right
// Ctrl. Further modifiers outside the mask do not prevent a match.
bool PlainHolds(const SdlResolvedBinding& b, uint32_t modifiers) {
  return b.wModifierMask != 0 ? (modifiers & b.wModifierMask) != 0
                              : (modifiers & kCommandModifiers) == 0;
}

}  // namespace

int SdlNrvKeymapParseLine(const char* id, int32_t idLength, const char* value,
                          int32_t valueLength) {
  const std::string name(id, static_cast<size_t>(idLength));
  SdlChangedAction* record = nullptr;
  int action = -1;
  for (int i = 0; i < kSdlNrvActionCount && record == nullptr; ++i) {
    if (name == g_aSdlNrvActions[i].szId) {
      record = &g_aSdlNrvChangedActions[i];
      action = i;
    }
  }
  const bool mouseLine = name == "nrv-mouse-guns" || name == "nrv-mouse-afterburner";
  if (name == "nrv-mouse-guns") record = &g_stSdlNrvGunsButton;
  if (name == "nrv-mouse-afterburner") record = &g_stSdlNrvAfterburnerButton;
  // Nothing has been changed up to here, so an unknown id leaves the bindings as they were.
  if (record == nullptr) return 0;
  SdlKeymapParseRecord(id, idLength, value, valueLength, record);
  for (int i = 0; i < record->nCount; ++i) {
    if (SdlKeymapIsMouseName(record->aParsed[i].szKey)) g_bSdlNrvMouseChanged = 1;
  }
  // The speed actions have the wheel among their defaults. Moving one of them to a plain key must
  // still switch on the mouse translation, or the wheel would go on changing the speed.
  if (mouseLine || action == kSdlNrvActionSpeedUp || action == kSdlNrvActionSlowDown) {
    g_bSdlNrvMouseChanged = 1;
  }
  // The two mouse lines leave this flag alone, so with nothing else changed the key events and the
  // keyboard state stay untranslated.
  if (action >= 0) g_bSdlNrvChanged = 1;
  g_bSdlNrvResolved = 0;
  return 1;
}

void SdlNrvKeymapClear() {
  std::memset(g_aSdlNrvDefaults, 0, sizeof g_aSdlNrvDefaults);
  std::memset(g_aSdlNrvChangedActions, 0, sizeof g_aSdlNrvChangedActions);
  g_stSdlNrvGunsButton = {};
  g_stSdlNrvAfterburnerButton = {};
  std::memset(g_aSdlNrvStandIns, 0, sizeof g_aSdlNrvStandIns);
  std::memset(g_abSdlNrvVirtualKeys, 0, sizeof g_abSdlNrvVirtualKeys);
  // The two press records are not zeroed with the rest, because 0 is an action number. With this
  // flag cleared they are filled with -1 at the next translated event.
  g_bSdlNrvRecordsReady = 0;
  g_bSdlNrvChanged = 0;
  g_bSdlNrvMouseChanged = 0;
  g_bSdlNrvResolved = 0;
  g_bSdlNrvResolvedForLayout = 0;
}

// The parsed text is kept, and the next lookup resolves it again for the layout then in use.
void SdlNrvKeymapInvalidate() { g_bSdlNrvResolvedForLayout = 0; }

void SdlNrvResolve() {
  // Parsing clears the first flag and SdlNrvKeymapInvalidate the second; either one is enough to
  // resolve everything again. Otherwise the call ends here, so each lookup can afford to make it.
  if (g_bSdlNrvResolved && g_bSdlNrvResolvedForLayout) return;
  for (int i = 0; i < kSdlNrvActionCount; ++i) {
    const SdlNrvAction& a = g_aSdlNrvActions[i];
    SdlChangedAction& defaults = g_aSdlNrvDefaults[i];
    defaults = {};
    defaults.bPresent = 1;
    defaults.nCount = a.szSecondDefault != nullptr ? 2 : 1;
    defaults.aParsed[0] = PlainBinding(a.szDefault);
    if (a.szSecondDefault != nullptr) defaults.aParsed[1] = PlainBinding(a.szSecondDefault);
    SdlKeymapResolveAction(a.szId, &defaults);
    g_aSdlNrvStandIns[i] = ProxyKey(i);
    if (g_aSdlNrvChangedActions[i].bPresent) {
      SdlKeymapResolveAction(a.szId, &g_aSdlNrvChangedActions[i]);
    }
  }
  if (g_stSdlNrvGunsButton.bPresent) SdlKeymapResolveAction("nrv-mouse-guns", &g_stSdlNrvGunsButton);
  if (g_stSdlNrvAfterburnerButton.bPresent) {
    SdlKeymapResolveAction("nrv-mouse-afterburner", &g_stSdlNrvAfterburnerButton);
  }
  g_bSdlNrvResolved = 1;
  g_bSdlNrvResolvedForLayout = 1;
}

// Pass 0 tries changed bindings with a modifier, pass 1 plain ones, and pass 2 the default keys of
// changed actions. With shift+g and g bound to different actions, Shift+G fits both, since a plain
// binding allows Shift, and this order lets the more exact one win. Within a pass the lowest
// action number wins.
int32_t SdlNrvKeyAction(int32_t scancode, uint32_t modifiers, int32_t option) {
  SdlNrvResolve();
  for (int pass = 0; pass < 3; ++pass) {
    for (int i = 0; i < kSdlNrvActionCount; ++i) {
      const SdlChangedAction& record = g_aSdlNrvChangedActions[i];
      // Unchanged actions are skipped, so a key that belongs only to them ends with -1 and passes
      // as it is.
      if (g_aSdlNrvActions[i].bOption != option || !record.bPresent) continue;
      const SdlChangedAction& bindings = pass < 2 ? record : g_aSdlNrvDefaults[i];
      for (int k = 0; k < bindings.nCount; ++k) {
        const SdlResolvedBinding& b = bindings.aResolved[k];
        if (!SdlBindingMatchesScancode(b, scancode)) continue;
        if (pass == 0 && b.wModifierMask != 0 && (modifiers & b.wModifierMask) != 0) return i;
        if (pass == 1 && b.wModifierMask == 0 && (modifiers & kCommandModifiers) == 0) return i;
        // Comes last so that an old key now bound to another action is found by the earlier
        // passes. If nrv-next-gun (15) moves from g to x, then x returns 15 and g returns -17,
        // which the callers swallow.
        if (pass == 2 && PlainHolds(b, modifiers)) return -(i + 2);
      }
    }
  }
  return kSdlNrvUnchanged;
}

const uint8_t* SdlNrvKeymapKeyboardStateWithButtons(const uint8_t* state, uint32_t buttons) {
  if (state == nullptr || !g_bSdlNrvChanged) return state;
  SdlNrvResolve();
  // Copies the full size of the virtual array, so state must hold at least that many bytes.
  std::memcpy(g_abSdlNrvVirtualKeys, state, sizeof g_abSdlNrvVirtualKeys);
  const uint32_t m = SdlKeymapHeldModifiers(state);
  // All hiding is finished before any proxy key is set. Suppose the afterburner moves to space and
  // the guns to tab: in a single loop, holding space would set tab for the afterburner, and the
  // guns would then hide tab again.
  for (int i = 0; i < kSdlNrvFlightActions; ++i) {
    const SdlChangedAction& record = g_aSdlNrvChangedActions[i];
    if (!record.bPresent) continue;
    const SdlChangedAction& defaults = g_aSdlNrvDefaults[i];
    for (int k = 0; k < defaults.nCount; ++k) {
      // A default with a modifier may share its key with another action: hiding F1 for a changed
      // ctrl+f1 would also take it away from nrv-cockpit-view.
      if (defaults.aResolved[k].wModifierMask != 0) continue;
      SdlHideScancode(g_abSdlNrvVirtualKeys, defaults.aResolved[k].nScancode);
      SdlHideScancode(g_abSdlNrvVirtualKeys, defaults.aResolved[k].nSecondScancode);
    }
    for (int k = 0; k < record.nCount; ++k) {
      SdlHideScancode(g_abSdlNrvVirtualKeys, record.aResolved[k].nScancode);
      SdlHideScancode(g_abSdlNrvVirtualKeys, record.aResolved[k].nSecondScancode);
    }
  }
  const int32_t guns = SdlNrvGunsButton();
  const int32_t afterburner = SdlNrvAfterburnerButton();
  for (int i = 0; i < kSdlNrvFlightActions; ++i) {
    const SdlChangedAction& record = g_aSdlNrvChangedActions[i];
    if (!record.bPresent) continue;
    for (int k = 0; k < record.nCount; ++k) {
      const SdlResolvedBinding& b = record.aResolved[k];
      // Tests the original state, because these keys are already hidden in the copy.
      const bool keyHeld =
          (SdlScancodeHeld(state, b.nScancode) || SdlScancodeHeld(state, b.nSecondScancode)) && PlainHolds(b, m);
      const int32_t button = SdlBindingButton(b);
      // SDL button n is bit n - 1, so button 3 is mask 4, and the range test keeps the shift
      // valid. The guns and afterburner buttons are left out because SdlNrvKeymapMouseButtons
      // reports them as mouse buttons.
      const bool buttonHeld = g_bSdlNrvMouseChanged && button >= 1 && button <= 32 &&
                              (buttons & (1u << (button - 1))) != 0 && button != guns &&
                              button != afterburner;
      if (keyHeld || buttonHeld) g_abSdlNrvVirtualKeys[g_aSdlNrvStandIns[i]] = 1;
    }
  }
  return g_abSdlNrvVirtualKeys;
}

const uint8_t* SdlNrvKeymapKeyboardState(const uint8_t* state) {
  // Without mouse bindings the mask is not used to set a key, so the mouse need not be read.
  const uint32_t buttons = g_bSdlNrvMouseChanged ? SDL_GetMouseState(nullptr, nullptr) : 0;
  return SdlNrvKeymapKeyboardStateWithButtons(state, buttons);
}

int32_t SdlNrvGunsButton() {
  SdlNrvResolve();
  return SdlKeymapRecordButton(&g_stSdlNrvGunsButton, SDL_BUTTON_LEFT);
}

int32_t SdlNrvAfterburnerButton() {
  SdlNrvResolve();
  return SdlKeymapRecordButton(&g_stSdlNrvAfterburnerButton, SDL_BUTTON_RIGHT);
}

int32_t SdlNrvMouseAction(int32_t button, int32_t direction) {
  SdlNrvResolve();
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < kSdlNrvFlightActions; ++i) {
      const bool present = g_aSdlNrvChangedActions[i].bPresent != 0;
      // Pass 0 takes the changed actions and pass 1 the defaults of the unchanged ones. Defaults
      // of a changed action are in neither: once nrv-speed-up moves to a key, a turn up finds
      // nothing, unless another action has it, and TranslateWheel drops it.
      if (present != (pass == 0)) continue;
      const SdlChangedAction& bindings = present ? g_aSdlNrvChangedActions[i] : g_aSdlNrvDefaults[i];
      if (SdlKeymapBindsButton(bindings.aResolved, bindings.nCount, button, direction)) return i;
    }
  }
  return kSdlNrvUnchanged;
}

uint32_t SdlNrvKeymapMouseButtons(uint32_t buttonMask) {
  if (!g_bSdlNrvMouseChanged) return buttonMask;
  const int32_t guns = SdlNrvGunsButton();
  const int32_t afterburner = SdlNrvAfterburnerButton();
  // Starts empty, so buttons without a role disappear. With guns on button 2, an input mask of 2
  // becomes the left mask 1, while the real left button gives 0 unless it is the afterburner.
  uint32_t mask = 0;
  // Button 0 means none and would lead to a shift by -1, which the lower bound prevents.
  if (guns >= 1 && guns <= 32 && (buttonMask & (1u << (guns - 1))) != 0) mask |= SDL_BUTTON_LMASK;
  if (afterburner >= 1 && afterburner <= 32 && (buttonMask & (1u << (afterburner - 1))) != 0) {
    mask |= SDL_BUTTON_RMASK;
  }
  return mask;
}
