// The polled keyboard as Windows virtual keys (through the key and pad bindings) and moving the
// host pointer to a game-screen position.
#include "port/input/polled_input.h"

#include <SDL.h>

#include "game/flight/player_controls.h"
#include "port/graphics/video.h"
#include "port/input/event_pump.h"
#include "port/input/joystick_buttons.h"
#include "port/input/key_bindings.h"

// Answers polled key queries from an array of key states indexed by SDL scancode, and warps the
// host pointer. A query takes the installed snapshot or SDL's live state, passes it through the
// key bindings and then the pad bindings, and looks the virtual key up in a table of one or two
// scancodes. Only the snapshot's pointer is kept, so its buffer must stay valid until another
// pointer or null replaces it.
const uint8_t* sdlKeyboardSnapshot = nullptr;

namespace {

struct VirtualKeyScancodes {
  int32_t virtualKey;
  SDL_Scancode first;
  SDL_Scancode second;
};

constexpr VirtualKeyScancodes kVirtualKeys[] = {
    {12, SDL_SCANCODE_KP_5, SDL_SCANCODE_UNKNOWN},
    {16, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
    {17, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
    {33, SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9},
    {34, SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3},
    {35, SDL_SCANCODE_END, SDL_SCANCODE_KP_1},
    {36, SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7},
    {37, SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4},
    {38, SDL_SCANCODE_UP, SDL_SCANCODE_KP_8},
    {39, SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6},
    {40, SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2},
    {45, SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0},
    {46, SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD},
    {188, SDL_SCANCODE_COMMA, SDL_SCANCODE_UNKNOWN},
    {190, SDL_SCANCODE_PERIOD, SDL_SCANCODE_UNKNOWN},
};

constexpr int32_t kVkControl = 17;
constexpr int32_t kHeld = 0x8000;

// The eight keypad directions: while flight acts on one of them, Ctrl reads as up, so that a
// held Ctrl does not turn the steering keys into the volume chords.
bool CurrentKeyIsDirection() {
  switch (bCurrentKey) {
    case 71: case 72: case 73: case 75: case 77: case 79: case 80: case 81: return true;
    default: return false;
  }
}

}  // namespace

void SdlSetKeyboardSnapshot(const uint8_t* state) { sdlKeyboardSnapshot = state; }

int32_t SdlGetAsyncKeyState(int32_t virtualKey) {
  const uint8_t* state = sdlKeyboardSnapshot;
  if (state == nullptr) {
    // SDL refreshes its keyboard array only while events are pumped, so a loop that merely polls
    // would otherwise see stale keys.
    SDL_PumpEvents();
    state = SDL_GetKeyboardState(nullptr);
  }
  state = SdlKeymapKeyboardState(state);
  state = SdlPadKeyboardState(state);
  // Only the generic Ctrl code 17 is masked; the steering keys themselves still read as held.
  if (virtualKey == kVkControl && CurrentKeyIsDirection()) return 0;
  for (const VirtualKeyScancodes& key : kVirtualKeys) {
    if (key.virtualKey != virtualKey) continue;
    // Either key is enough: 38 reads as held with the up arrow or keypad 8. SDL_SCANCODE_UNKNOWN
    // marks a missing second key and is not looked up.
    const bool held = state[key.first] != 0 || (key.second != SDL_SCANCODE_UNKNOWN && state[key.second] != 0);
    return held ? kHeld : 0;
  }
  return 0;
}

int SdlSetCursorPosition(int32_t x, int32_t y) {
  SDL_Window* window = SDL_GetKeyboardFocus();
  if (window == nullptr) window = SDL_GetMouseFocus();
  if (window == nullptr) return 0;
  SDL_Renderer* renderer = SDL_GetRenderer(window);
  int logicalWidth = 0;
  int logicalHeight = 0;
  // Without a renderer or a logical size both values stay 0, which selects the
  // SdlMapLogicalToWindow path.
  if (renderer != nullptr) SDL_RenderGetLogicalSize(renderer, &logicalWidth, &logicalHeight);
  int32_t windowX;
  int32_t windowY;
  if (logicalWidth > 0 && logicalHeight > 0) {
    int wx = 0;
    int wy = 0;
    SDL_RenderLogicalToWindow(renderer, static_cast<float>(x), static_cast<float>(y), &wx, &wy);
    windowX = wx;
    windowY = wy;
  } else if (!SdlMapLogicalToWindow(window, x, y, &windowX, &windowY)) {
    return 0;
  }
  // Noted before the warp, because the warp itself makes SDL generate a mouse motion event.
  SdlNoteHostPointerWarp(SDL_GetWindowID(window), windowX, windowY);
  SDL_WarpMouseInWindow(window, windowX, windowY);
  return 1;
}
