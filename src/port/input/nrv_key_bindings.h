// The remake's key and mouse bindings: its 33 actions parsed from the key binding text, SDL
// events rewritten into the remake's own keys, the polled state it sees, and the shared event
// filter of its loops.
#pragma once

#include <cstdint>

#include "port/input/key_bindings.h"

struct SDL_Window;
union SDL_Event;

constexpr int kSdlNrvActionCount = 33;
constexpr int kSdlNrvFlightActions = 29;  // actions 0..28 take part in the mouse and polled state
constexpr int kSdlNrvButtonSlots = 8;     // SDL mouse buttons 0..7
constexpr int32_t kSdlNrvUnchanged = -1;  // key and button records: no action recorded
constexpr int32_t kSdlNrvSwallowed = -2;
constexpr int kSdlNrvActionSpeedUp = 10;  // the two actions whose defaults hold the wheel
constexpr int kSdlNrvActionSlowDown = 11;

// A remake action: its own key (an SDL keycode, and the scancode used where the keycode has no
// layout meaning), modifiers (192 = Ctrl), option flag and plain-text default bindings.
struct SdlNrvAction {
  const char* szId;
  int32_t nKeycode;
  int32_t nScancode;
  int32_t nModifiers;
  int32_t bOption;
  const char* szDefault;        // a key name, or modifier, "+" and key name
  const char* szSecondDefault;  // null when the action has one default
};

extern const SdlNrvAction g_aSdlNrvActions[kSdlNrvActionCount];
extern SdlChangedAction g_aSdlNrvDefaults[kSdlNrvActionCount];        // resolved per layout
extern SdlChangedAction g_aSdlNrvChangedActions[kSdlNrvActionCount];  // from the text
extern SdlChangedAction g_stSdlNrvGunsButton;        // "nrv-mouse-guns"
extern SdlChangedAction g_stSdlNrvAfterburnerButton;  // "nrv-mouse-afterburner"
// The proxy key of each action: the SDL scancode whose events and state stand for it.
extern int32_t g_aSdlNrvStandIns[kSdlNrvActionCount];
// What the last press of each SDL scancode became: -1 unchanged, -2 swallowed, else an action.
extern int32_t g_aSdlNrvKeyActions[kSdlKeyTranslationEntries];
// The action each mouse button's press became (-1 none), by SDL button 0..7.
extern int32_t g_aSdlNrvButtonActions[kSdlNrvButtonSlots];
extern int32_t g_bSdlNrvRecordsReady;  // the two press records have been filled with -1
extern uint8_t g_abSdlNrvVirtualKeys[kSdlKeyTranslationEntries];  // the state the remake sees
extern int32_t g_bSdlNrvChanged;       // a remake action is present
extern int32_t g_bSdlNrvMouseChanged;  // remake mouse or wheel bindings apply
extern int32_t g_bSdlNrvResolved;      // the remake's records were resolved since the parse
extern int32_t g_bSdlNrvResolvedForLayout;  // ... under the current layout

// Called by the game's parser for every line whose id is not one of the game's: 1 when the id
// was a remake id (and the line was taken), else 0.
int SdlNrvKeymapParseLine(const char* id, int32_t idLength, const char* value,
                          int32_t valueLength);
// Forgets every remake binding and press record.
void SdlNrvKeymapClear();
void SdlNrvKeymapInvalidate();
// Resolves the defaults, proxy keys and changed records once per layout.
void SdlNrvResolve();
// The action a key gives among present actions of that option flag: the action, -(action + 2)
// for a rebound default key, or -1.
int32_t SdlNrvKeyAction(int32_t scancode, uint32_t modifiers, int32_t option);
// The guns and afterburner buttons of the remake (SDL button numbers, 0 none).
int32_t SdlNrvGunsButton();
int32_t SdlNrvAfterburnerButton();
// The flight action (0..28) bound to a button, or (button 0) to a wheel direction: present
// actions first, then the defaults of the others; -1 for none.
int32_t SdlNrvMouseAction(int32_t button, int32_t direction);

// Rewrites or drops (type 0) a key, mouse-button or wheel event in place.
void SdlNrvKeymapTranslateEvent(SDL_Event* event);
// The remake loops' shared filter: 1 when it consumed the event.
int SdlHandleNrvEvent(SDL_Window* window, SDL_Event* event, int32_t allowAxes);
// -1 swallow, 0 unchanged, 1 rewritten to an option action's key.
int SdlNrvKeymapTranslateOptionKey(SDL_Event* event);
const uint8_t* SdlNrvKeymapKeyboardState(const uint8_t* state);
// The same for a given SDL mouse-button mask (the former reads SDL's).
const uint8_t* SdlNrvKeymapKeyboardStateWithButtons(const uint8_t* state, uint32_t buttons);
uint32_t SdlNrvKeymapMouseButtons(uint32_t buttonMask);
