// The key bindings at work in flight: key events and the polled keyboard state translated into
// the game keys of their actions, the full-screen shortcut, and the mouse buttons and wheel.
#include <SDL.h>

#include <cstring>

#include "port/input/joystick_devices.h"
#include "port/input/key_bindings.h"

namespace {

// Presence, not the number of bindings, decides whether an action keeps its defaults. A line with
// no usable binding gives a present record with nCount 0, so its default keys are suppressed and
// nothing triggers it.
bool Present(int action) { return g_aSdlChangedActions[action].bPresent != 0; }

// SDL button n is bit n - 1 of the mask, so button 3 tests the value 4. A binding can name buttons
// up to 255, and the range check keeps the shift within 32 bits.
bool ButtonHeld(uint32_t mask, int32_t button) {
  return button >= 1 && button <= 32 && (mask & (1u << (button - 1))) != 0;
}

// Whether a scancode is one of the default keys of an action: for eject, music and sound the
// first default's keys while one of its modifiers is held, else the first default's keys or the
// second default's first key.
bool IsDefaultKey(int action, int32_t scancode, uint32_t modifiers) {
  const SdlKeyAction& a = g_aSdlKeyActions[action];
  if (a.nGameModifiers != 0) {
    return SdlBindingMatchesScancode(a.aDefaults[0], scancode) && (modifiers & a.aDefaults[0].wModifierMask) != 0;
  }
  return SdlBindingMatchesScancode(a.aDefaults[0], scancode) ||
         (a.aDefaults[1].nScancode != 0 && a.aDefaults[1].nScancode == scancode);
}

// Zero means swallowed in this table, so it has to be filled with -1 before its first read. In a
// zeroed table, a release with no recorded press would be swallowed.
void EnsureTranslationTable() {
  if (g_bSdlKeyTranslationsReady) return;
  for (int32_t& entry : g_aSdlKeyTranslations) entry = -1;
  g_bSdlKeyTranslationsReady = 1;
}

}  // namespace

int SdlKeymapBindsButton(const SdlResolvedBinding* bindings, int count, int32_t button,
                         int32_t direction) {
  for (int k = 0; k < count; ++k) {
    // The cast restores the sign of the high byte: 0x0100 gives 1 and 0xFF00 gives -1. Keys and
    // buttons give 0, which is why a direction of 0 must be refused below.
    const int32_t wheel = static_cast<int8_t>(bindings[k].wMouseCode >> 8);
    if (button != 0 ? SdlBindingButton(bindings[k]) == button
                    : direction != 0 && wheel == direction) {
      return 1;
    }
  }
  return 0;
}

int32_t SdlKeymapTranslateKey(int32_t scancode, uint32_t modifiers, int32_t pressed) {
  if (scancode < 1 || scancode >= kSdlKeyTranslationEntries) return scancode;
  EnsureTranslationTable();
  int32_t& entry = g_aSdlKeyTranslations[scancode];
  // A release repeats what its press was delivered as, even if flight ended or the modifier was
  // let go in between. Otherwise the game could miss the release of a key it saw pressed.
  if (!pressed) return entry >= 0 ? entry : scancode;
  if (g_bSdlKeymapChanged && SdlSpaceflightInputActive() && scancode != SDL_SCANCODE_ESCAPE) {
    SdlKeymapResolve();
    // Bindings with a modifier are tried first, over all actions. With one action on F and a later
    // one on Shift+F, pressing F with Shift held therefore reaches the later one.
    for (int pass = 0; pass < 2; ++pass) {
      const bool masked = pass == 0;
      for (int i = 0; i < kSdlKeyActionCount; ++i) {
        if (!Present(i)) continue;
        const SdlChangedAction& record = g_aSdlChangedActions[i];
        for (int k = 0; k < record.nCount; ++k) {
          const SdlResolvedBinding& b = record.aResolved[k];
          if ((b.wModifierMask != 0) != masked || !SdlBindingMatchesScancode(b, scancode)) continue;
          if (masked && (modifiers & b.wModifierMask) == 0) continue;
          entry = g_aSdlKeyActions[i].nGameKey;
          return entry;
        }
      }
    }
    // No binding claimed the key. If it is a default of a changed action it is swallowed, since
    // that action has moved elsewhere, and the recorded 0 swallows the release too.
    for (int i = 0; i < kSdlKeyActionCount; ++i) {
      if (Present(i) && IsDefaultKey(i, scancode, modifiers)) {
        entry = 0;
        return 0;
      }
    }
  }
  // Clears what an earlier press recorded, so that the release of this one passes through
  // unchanged as well.
  entry = -1;
  return scancode;
}

uint32_t SdlKeymapHeldModifiers(const uint8_t* state) {
  uint32_t m = 0;
  if (state[SDL_SCANCODE_LSHIFT] || state[SDL_SCANCODE_RSHIFT]) m |= kSdlModShift;
  if (state[SDL_SCANCODE_LCTRL] || state[SDL_SCANCODE_RCTRL]) m |= kSdlModCtrl;
  if (state[SDL_SCANCODE_LALT]) m |= kSdlModLeftAlt;
  if (state[SDL_SCANCODE_RALT]) m |= kSdlModAltGr;
  if (state[SDL_SCANCODE_LGUI] || state[SDL_SCANCODE_RGUI]) m |= kSdlModGui;
  return m;
}

// Mouse and failed bindings have no scancode and are never active here. The state must be the real
// keyboard, not the virtual copy, in which bound keys are already hidden.
int SdlKeymapActiveBinding(const SdlResolvedBinding* binding, const uint8_t* state, uint32_t m) {
  if (binding->nScancode == 0) return 0;
  if (!SdlScancodeHeld(state, binding->nScancode) && !SdlScancodeHeld(state, binding->nSecondScancode)) return 0;
  if (binding->wModifierMask != 0) return (m & binding->wModifierMask) != 0 ? 1 : 0;
  // A plain binding yields to a modified binding of the same key while that modifier is held.
  for (int i = 0; i < kSdlKeyActionCount; ++i) {
    if (!Present(i)) continue;
    const SdlChangedAction& record = g_aSdlChangedActions[i];
    for (int k = 0; k < record.nCount; ++k) {
      const SdlResolvedBinding& other = record.aResolved[k];
      if (other.wModifierMask == 0 || other.nScancode != binding->nScancode) continue;
      if ((SdlScancodeHeld(state, other.nScancode) || SdlScancodeHeld(state, other.nSecondScancode)) &&
          (m & other.wModifierMask) != 0) {
        return 0;
      }
    }
  }
  return 1;
}

// Works in a fixed order: copy the state, hide the defaults of changed actions, hide the bound
// keys and their modifiers, then set the game keys. The result is a shared buffer that the next
// translating call overwrites.
const uint8_t* SdlKeymapKeyboardStateWithButtons(const uint8_t* state, uint32_t buttons) {
  if (state == nullptr || !g_bSdlKeymapChanged || !SdlSpaceflightInputActive()) return state;
  SdlKeymapResolve();
  std::memcpy(g_abSdlVirtualKeys, state, sizeof g_abSdlVirtualKeys);
  const uint32_t m = SdlKeymapHeldModifiers(state);
  for (int i = 0; i < kSdlKeyActionCount; ++i) {
    if (!Present(i)) continue;
    const SdlKeyAction& a = g_aSdlKeyActions[i];
    const int32_t keys[3] = {a.aDefaults[0].nScancode, a.aDefaults[0].nSecondScancode,
                             a.nGameModifiers != 0 ? 0 : a.aDefaults[1].nScancode};
    // The defaults of eject, music and sound count only with their modifier held. Without it the
    // same key may serve something else and stays visible.
    if (a.nGameModifiers != 0 && (m & a.aDefaults[0].wModifierMask) == 0) continue;
    for (int32_t key : keys) {
      if (key != SDL_SCANCODE_ESCAPE) SdlHideScancode(g_abSdlVirtualKeys, key);
    }
  }
  uint32_t collected = 0;
  for (int i = 0; i < kSdlKeyActionCount; ++i) {
    if (!Present(i)) continue;
    const SdlChangedAction& record = g_aSdlChangedActions[i];
    for (int k = 0; k < record.nCount; ++k) {
      const SdlResolvedBinding& b = record.aResolved[k];
      if (!SdlKeymapActiveBinding(&b, state, m)) continue;
      SdlHideScancode(g_abSdlVirtualKeys, b.nScancode);
      SdlHideScancode(g_abSdlVirtualKeys, b.nSecondScancode);
      // Modifiers used by active bindings are gathered here and hidden afterwards, so that the
      // game does not combine them with the game key set below.
      collected |= b.wModifierMask;
    }
  }
  if (collected & kSdlModShift) {
    SdlHideScancode(g_abSdlVirtualKeys, SDL_SCANCODE_LSHIFT);
    SdlHideScancode(g_abSdlVirtualKeys, SDL_SCANCODE_RSHIFT);
  }
  if (collected & kSdlModCtrl) {
    SdlHideScancode(g_abSdlVirtualKeys, SDL_SCANCODE_LCTRL);
    SdlHideScancode(g_abSdlVirtualKeys, SDL_SCANCODE_RCTRL);
  }
  if (collected & kSdlModLeftAlt) SdlHideScancode(g_abSdlVirtualKeys, SDL_SCANCODE_LALT);
  if (collected & kSdlModAltGr) SdlHideScancode(g_abSdlVirtualKeys, SDL_SCANCODE_RALT);
  if (collected & kSdlModGui) {
    SdlHideScancode(g_abSdlVirtualKeys, SDL_SCANCODE_LGUI);
    SdlHideScancode(g_abSdlVirtualKeys, SDL_SCANCODE_RGUI);
  }
  // Game keys are set only after all hiding is done. If two actions swap keys, setting them in the
  // loop above would let the second action's hiding erase the first one's game key.
  int32_t gameModifiers = 0;
  for (int i = 0; i < kSdlKeyActionCount; ++i) {
    if (!Present(i)) continue;
    const SdlChangedAction& record = g_aSdlChangedActions[i];
    for (int k = 0; k < record.nCount; ++k) {
      const SdlResolvedBinding& b = record.aResolved[k];
      const int32_t button = SdlBindingButton(b);
      // The guns and afterburner buttons are left out, as they reach the game as pointer buttons
      // through SdlKeymapGameButtons.
      const bool byMouse = g_bSdlMouseChanged && button != 0 && ButtonHeld(buttons, button) &&
                           !SdlKeymapIsGameButton(button);
      if (!byMouse && !SdlKeymapActiveBinding(&b, state, m)) continue;
      g_abSdlVirtualKeys[g_aSdlKeyActions[i].nGameKey] = 1;
      gameModifiers |= g_aSdlKeyActions[i].nGameModifiers;
    }
  }
  // Eject, music and sound carry 192, so Ctrl is shown as held even if the player's binding uses
  // no Ctrl. This must follow the hiding of the real Ctrl keys.
  if (gameModifiers >= 64) g_abSdlVirtualKeys[SDL_SCANCODE_LCTRL] = 1;
  return g_abSdlVirtualKeys;
}

const uint8_t* SdlKeymapKeyboardState(const uint8_t* state) {
  const uint32_t buttons = g_bSdlMouseChanged ? SDL_GetMouseState(nullptr, nullptr) : 0;
  return SdlKeymapKeyboardStateWithButtons(state, buttons);
}

int SdlKeymapBindsKey(int32_t scancode, uint32_t modifiers) {
  if (!g_bSdlKeymapChanged || !SdlSpaceflightInputActive()) return 0;
  SdlKeymapResolve();
  for (int i = 0; i < kSdlKeyActionCount; ++i) {
    if (!Present(i)) continue;
    const SdlChangedAction& record = g_aSdlChangedActions[i];
    for (int k = 0; k < record.nCount; ++k) {
      const SdlResolvedBinding& b = record.aResolved[k];
      if (SdlBindingMatchesScancode(b, scancode) && (b.wModifierMask == 0 || (modifiers & b.wModifierMask) != 0)) {
        return 1;
      }
    }
  }
  return 0;
}

// Unlike the action bindings, this does not depend on flight input being active.
int SdlKeymapFullscreenShortcut(int32_t scancode, uint32_t modifiers) {
  SdlKeymapResolve();
  if (!g_stSdlFullscreenBindings.bPresent) return -1;
  for (int k = 0; k < g_stSdlFullscreenBindings.nCount; ++k) {
    const SdlResolvedBinding& b = g_stSdlFullscreenBindings.aResolved[k];
    if (SdlBindingMatchesScancode(b, scancode) && (b.wModifierMask == 0 || (modifiers & b.wModifierMask) != 0)) {
      return 1;
    }
  }
  return 0;
}

int SdlKeymapMouseActive() { return g_bSdlMouseChanged && SdlSpaceflightInputActive() ? 1 : 0; }

// Without a line the left button fires. A line that names no button gives 0, which leaves the guns
// without one.
int32_t SdlKeymapGunsButton() {
  SdlKeymapResolve();
  return SdlKeymapRecordButton(&g_stSdlGunsButton, SDL_BUTTON_LEFT);
}

int32_t SdlKeymapAfterburnerButton() {
  SdlKeymapResolve();
  return SdlKeymapRecordButton(&g_stSdlAfterburnerButton, SDL_BUTTON_RIGHT);
}

void SdlKeymapGameButtons(uint32_t buttonMask, int32_t* primary, int32_t* secondary) {
  const int32_t guns = SdlKeymapGunsButton();
  const int32_t afterburner = SdlKeymapAfterburnerButton();
  *primary = guns != 0 && ButtonHeld(buttonMask, guns) ? 1 : 0;
  *secondary = afterburner != 0 && ButtonHeld(buttonMask, afterburner) ? 1 : 0;
}

// Button 0 is refused first because an unbound guns or afterburner line also yields 0 and would
// match it.
int SdlKeymapIsGameButton(int32_t button) {
  return button != 0 && (button == SdlKeymapGunsButton() || button == SdlKeymapAfterburnerButton())
             ? 1
             : 0;
}

int32_t SdlKeymapMouseKey(int32_t button) {
  if (button == 0 || SdlKeymapIsGameButton(button)) return 0;
  return SdlKeymapMouseAction(button, 0);
}

int32_t SdlKeymapMouseAction(int32_t button, int32_t direction) {
  SdlKeymapResolve();
  for (int i = 0; i < kSdlKeyActionCount; ++i) {
    const SdlChangedAction& record = g_aSdlChangedActions[i];
    if (Present(i) && SdlKeymapBindsButton(record.aResolved, record.nCount, button, direction)) {
      return g_aSdlKeyActions[i].nGameKey;
    }
  }
  // Defaults are consulted only after every changed action, and only for unchanged ones. An action
  // newly bound to wheel up thus wins over an unchanged action whose default is wheel up.
  for (int i = 0; i < kSdlKeyActionCount; ++i) {
    if (!Present(i) && SdlKeymapBindsButton(g_aSdlKeyActions[i].aDefaults, kSdlBindingsPerAction,
                                            button, direction)) {
      return g_aSdlKeyActions[i].nGameKey;
    }
  }
  return 0;
}

int32_t SdlKeymapWheelKey(int32_t amount) { return SdlKeymapMouseAction(0, amount > 0 ? 1 : -1); }
