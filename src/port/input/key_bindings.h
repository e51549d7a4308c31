// The key binding text given by the launcher: its parser, the resolution of its names under the
// current keyboard layout, and the translation of bound keys, mouse buttons and wheel
// directions into the game keys of their actions during flight.
#pragma once

#include <cstdint>

constexpr int kSdlKeyActionCount = 43;
constexpr int kSdlNamedKeyCount = 37;
constexpr int kSdlMouseInputCount = 7;
constexpr int kSdlShiftedSymbolCount = 20;
constexpr int kSdlKeyNameBytes = 24;       // 1..23 decoded characters and a terminating zero
constexpr int kSdlBindingsPerAction = 2;
constexpr int kSdlKeyTranslationEntries = 512;  // by SDL scancode
constexpr int kSdlActionSpeedUp = 11;   // the two actions whose defaults hold the wheel
constexpr int kSdlActionSlowDown = 12;

// SDL modifier masks of the named modifiers.
constexpr uint16_t kSdlModShift = 0x0003;
constexpr uint16_t kSdlModCtrl = 0x00C0;
constexpr uint16_t kSdlModAlt = 0x0300;
constexpr uint16_t kSdlModLeftAlt = 0x0100;
constexpr uint16_t kSdlModAltGr = 0x0200;
constexpr uint16_t kSdlModGui = 0x0C00;
constexpr int32_t kSdlGameModCtrl = 192;  // game modifiers of eject, music and sound

// Mouse codes: an SDL button number in the low byte, or the signed wheel direction in the
// high byte.
constexpr uint16_t kSdlMouseWheelUp = 0x0100;
constexpr uint16_t kSdlMouseWheelDown = 0xFF00;

// A binding as written: the modifier name (empty for none) and the key name, decoded.
struct SdlParsedBinding {
  char szModifier[kSdlKeyNameBytes];
  char szKey[kSdlKeyNameBytes];
};

// A binding resolved under the current layout; all zero when it failed or is unused.
struct SdlResolvedBinding {
  int32_t nScancode;        // SDL scancode, 0 none
  int32_t nSecondScancode;  // an alternative key (both Shift keys, both Enter keys), 0 none
  uint16_t wModifierMask;   // SDL modifier bits of which one must be held, 0 none
  uint16_t wMouseCode;      // mouse button or wheel direction, 0 none
};

// One id of the text: whether its line was given, and its bindings.
struct SdlChangedAction {
  int32_t bPresent;  // the id appeared in the text (with no binding the action is unbound)
  int32_t nCount;    // bindings parsed, 0..2
  SdlParsedBinding aParsed[kSdlBindingsPerAction];
  SdlResolvedBinding aResolved[kSdlBindingsPerAction];
};

// A game action: its id, the game key (SDL scancode) and game modifiers the game expects, and
// its two default bindings.
struct SdlKeyAction {
  const char* szId;
  int32_t nGameKey;
  int32_t nGameModifiers;
  SdlResolvedBinding aDefaults[kSdlBindingsPerAction];
};

struct SdlNamedKey {
  const char* szName;
  int32_t nScancode;
  int32_t nSecondScancode;
  uint16_t wModifierMask;  // non-zero for the five modifiers
};

struct SdlMouseInput {
  const char* szName;
  uint16_t wMouseCode;
};

extern const SdlKeyAction g_aSdlKeyActions[kSdlKeyActionCount];  // in the game's action order
extern const SdlNamedKey g_aSdlNamedKeys[kSdlNamedKeyCount];
extern const SdlMouseInput g_aSdlMouseInputs[kSdlMouseInputCount];
// Symbol, then the character of the key that types it with Shift.
extern const char g_aSdlShiftedSymbols[kSdlShiftedSymbolCount][2];

extern SdlChangedAction g_aSdlChangedActions[kSdlKeyActionCount];  // by action index
extern SdlChangedAction g_stSdlFullscreenBindings;  // "full-screen"
extern SdlChangedAction g_stSdlGunsButton;          // "mouse-guns"
extern SdlChangedAction g_stSdlAfterburnerButton;   // "mouse-afterburner"
extern int32_t g_bSdlKeymapChanged;       // a game action is present in the text
extern int32_t g_bSdlMouseChanged;        // mouse bindings apply in flight
extern int32_t g_bSdlKeymapResolved;      // the resolved bindings are current
extern int32_t g_bSdlKeyTranslationsReady;  // g_aSdlKeyTranslations has been filled with -1
// What the last press of each SDL scancode was delivered as: -1 none recorded, 0 swallowed.
extern int32_t g_aSdlKeyTranslations[kSdlKeyTranslationEntries];
extern uint8_t g_abSdlVirtualKeys[kSdlKeyTranslationEntries];  // the state the game sees in flight

// Discards every earlier binding (game and remake) and parses the text (null or empty: none).
void SdlSetKeyBindings(const char* text);
// The keyboard layout changed: resolve again on next use.
void SdlKeymapInvalidate();
// The scancode to deliver for a key event, the same one, or 0 to swallow it.
int32_t SdlKeymapTranslateKey(int32_t scancode, uint32_t modifiers, int32_t pressed);
// The 512-byte keyboard state the game should see (the same pointer when nothing applies).
const uint8_t* SdlKeymapKeyboardState(const uint8_t* state);
// The same for a given SDL mouse-button mask (SdlKeymapKeyboardState reads SDL's).
const uint8_t* SdlKeymapKeyboardStateWithButtons(const uint8_t* state, uint32_t buttons);
// Whether a changed binding claims the key in flight.
int SdlKeymapBindsKey(int32_t scancode, uint32_t modifiers);
// -1 when the text has no "full-screen" line, 1 when a full-screen binding matches, else 0.
int SdlKeymapFullscreenShortcut(int32_t scancode, uint32_t modifiers);
// Mouse bindings are changed and flight input is active.
int SdlKeymapMouseActive();
// The game's primary and secondary pointer buttons from an SDL button mask.
void SdlKeymapGameButtons(uint32_t buttonMask, int32_t* primary, int32_t* secondary);
int SdlKeymapIsGameButton(int32_t button);
// The game key (SDL scancode) a mouse button gives, 0 for none.
int32_t SdlKeymapMouseKey(int32_t button);
// The game key of the action bound to a button, or (button 0) to a wheel direction +1 or -1.
int32_t SdlKeymapMouseAction(int32_t button, int32_t direction);
// The game key of the action bound to the wheel direction of an amount, 0 for none.
int32_t SdlKeymapWheelKey(int32_t amount);
// The guns and afterburner buttons (SDL button numbers, 0 none).
int32_t SdlKeymapGunsButton();
int32_t SdlKeymapAfterburnerButton();

// Internal steps, shared with the remake's bindings.
// Decodes a name of length bytes ("%" escapes): 1 with out (24 bytes) holding it, else 0.
int SdlKeymapDecodeName(const char* text, int32_t length, char* out);
// Parses a value into at most two bindings and returns their count (0 for a value without a
// usable item); each unreadable or refused item is left out with a line on standard error
// under the id.
int SdlKeymapParseValue(const char* id, int32_t idLength, const char* value, int32_t length,
                        SdlParsedBinding* bindings);
// Parses a line's value into record: the record is present and holds the bindings read (none
// when the value has no usable item: the action is then unbound).
void SdlKeymapParseRecord(const char* id, int32_t idLength, const char* value,
                          int32_t valueLength, SdlChangedAction* record);
// 1 for the names of mouse buttons and wheel directions ("mouse-...", "wheel-...").
int SdlKeymapIsMouseName(const char* name);
// 1 when the parsed binding may be used at all (not "mouse-move", no modifier on mouse names).
int SdlKeymapBindable(const SdlParsedBinding* binding);
// Resolves every present record once per layout (a no-op while the resolution is current).
void SdlKeymapResolve();
// Resolves a record's parsed bindings, writing the standard-error lines under the action id;
// a binding that fails is zeroed and the record keeps its other binding (or none).
void SdlKeymapResolveAction(const char* id, SdlChangedAction* record);

// The SDL button of a resolved binding (1..255), 0 for a key or a wheel direction.
inline int32_t SdlBindingButton(const SdlResolvedBinding& binding) {
  return (binding.wMouseCode & 0xFF00) == 0 ? binding.wMouseCode & 0xFF : 0;
}
// The button of a record's first button binding (0 when it has none), or unboundButton when
// the text has no line for it; the guns and afterburner lines of both key binding sets.
int32_t SdlKeymapRecordButton(const SdlChangedAction* record, int32_t unboundButton);
// 1 when one of count bindings names the button or, for button 0, the wheel direction (+1, -1).
int SdlKeymapBindsButton(const SdlResolvedBinding* bindings, int count, int32_t button,
                         int32_t direction);
// Whether a resolved binding names the scancode (its key or its alternative key).
inline bool SdlBindingMatchesScancode(const SdlResolvedBinding& binding, int32_t scancode) {
  return scancode != 0 && (binding.nScancode == scancode ||
                           (binding.nSecondScancode != 0 && binding.nSecondScancode == scancode));
}
// Whether a key of a state table indexed by SDL scancode is down; out-of-range codes are not.
inline bool SdlScancodeHeld(const uint8_t* state, int32_t scancode) {
  return scancode > 0 && scancode < kSdlKeyTranslationEntries && state[scancode] != 0;
}
// Clears a key of a state table indexed by SDL scancode; out-of-range codes are ignored.
inline void SdlHideScancode(uint8_t* state, int32_t scancode) {
  if (scancode > 0 && scancode < kSdlKeyTranslationEntries) state[scancode] = 0;
}
// Whether a resolved binding is active in the state with the held modifiers m.
int SdlKeymapActiveBinding(const SdlResolvedBinding* binding, const uint8_t* state, uint32_t m);
// The held modifiers of a keyboard state in SDL's bits (Shift 3, Ctrl 0xC0, left and right
// Alt, GUI 0xC00).
uint32_t SdlKeymapHeldModifiers(const uint8_t* state);

// Forgets every binding and translation (the state of an empty text).
void SdlResetKeyBindings();
