// The SDL event pump that feeds the game's input queue: keys, pointer, wheel, the global
// shortcuts, mouse grab, full screen and the pause of the end scenes.
#pragma once

#include <cstdint>

// Receives the new flight frame rate in half frames per second when an in-flight change ends.
using SdlFlightFpsSaver = void (*)(uint32_t halves);

constexpr int kSdlMouseKeySlots = 8;        // SDL mouse buttons 0..7
constexpr int kSdlKeyRepeatEntries = 256;   // DOS scan codes
constexpr uint32_t kSdlMouseKeyDelayMs = 250;
constexpr uint32_t kSdlMouseKeyRepeatMs = 33;

extern int32_t g_nSdlGamePumpCount;   // pumps that were not throttle pumps, from 1
extern uint8_t g_bSdlWaitingPump;     // 1 during a pump of the frame throttle
extern uint8_t g_bSdlScenePump;       // 1 during a pump of the end scenes' input service
// SDL scancode of the game key a held mouse button produces (0 none), by SDL button 0..7, and
// the SDL tick at which that key repeats next.
extern int32_t g_aSdlMouseKeys[kSdlMouseKeySlots];
extern uint32_t g_adwSdlMouseKeyRepeat[kSdlMouseKeySlots];
// The game pump in which an auto-repeated press of each DOS scan code was last queued.
extern int32_t g_anSdlKeyRepeatPump[kSdlKeyRepeatEntries];
extern int32_t g_bSdlMouseGrabRequested;     // 1 while the game wants the pointer grabbed
extern int32_t g_nSdlMouseGrabSuspendDepth;  // open suspensions, never below 0
extern int32_t g_bSdlWindowFocused;          // 1 while the main window has focus (initially 1)
// The host pointer as the game's polled input reads it: 0..319, 0..199 and buttons 0 or 1.
extern int32_t nHostMouseMessageX;
extern int32_t nHostMouseMessageY;
extern int32_t bHostPrimaryMouseButton;
extern int32_t bHostSecondaryMouseButton;
extern int32_t bPtrMovedByKeyboardState;  // 1: the next pointer motion comes from a warp, dropped
// The last warp of the host pointer (window coordinates in the window of that SDL id), until
// the next motion shows whether it was the warp's own: 1 while one is awaited.
extern int32_t g_bSdlWarpMotionAwaited;
extern uint32_t g_dwSdlWarpWindowId;
extern int32_t g_nSdlWarpWindowX;
extern int32_t g_nSdlWarpWindowY;
extern int32_t nSystemKeyDown;   // virtual key of the last key pressed with Alt (18 Alt), 0 released
extern int32_t bF1KeyLatch;      // 1 after a fresh press of F1, 0 after its repeats and release
extern uint8_t bEscapePressedFlag;     // set by every Escape press; scenes read and clear it
extern int32_t bKeyEventQueueEnabled;  // 1: key presses reach the queue as virtual keys first
extern SdlFlightFpsSaver g_pfnSdlFlightFpsSaver;  // registered by the program entry; may be null

// Notes a warp of the host pointer to window coordinates of a window: the motion the system
// reports for it is not the player's and is dropped.
void SdlNoteHostPointerWarp(uint32_t windowId, int32_t windowX, int32_t windowY);
// Marks the main window alive; called once after the frame layer is installed.
void SdlStartEventPump();
// Turns pending SDL events into the game's input events; a close request ends the program.
void SdlPumpEvents();
// One pump while the frame throttle waits, so that the drawn pointer follows the mouse; it does
// not count as a game pump.
void SdlPumpEventsWhileWaiting();
void SdlSetFlightFpsSaver(SdlFlightFpsSaver saver);

// Grabs (1) or releases (0) the mouse; the grab holds while requested, not suspended and the
// main window has focus.
void SdlSetMouseGrab(int32_t grab);
void SdlSuspendMouseGrab();
void SdlResumeMouseGrab();
// 1 when the grab rule says the pointer is grabbed.
int SdlMouseGrabWanted();
// Switches a window between windowed and full screen at desktop resolution: the window with
// that SDL id, else the one with keyboard focus, the frame layer's, the main window.
void SdlToggleFullscreen(uint32_t windowId);

// 1 when a key event is the full-screen shortcut: a bound full-screen key, or Alt+Enter while
// the text binds none (SDL scancode, keycode and the event's modifiers).
int SdlIsFullscreenShortcut(int32_t scancode, int32_t keycode, uint32_t modifiers);

// DOS (IBM PC set 1) scan code of an SDL scancode, 0 when it is not a game key.
int32_t SdlTranslateScanCode(int32_t scancode);
// Windows-style virtual-key code of an SDL keycode, 0 for none.
int32_t SdlVirtualKeyCode(int32_t keycode);
// Delivers one game key to the queue and the key-state table (SDL scancode, SDL keycode, SDL
// modifier state, 1 pressed, 1 auto-repeat).
void SdlQueueGameKey(int32_t scancode, int32_t keycode, uint32_t modifiers, int32_t pressed,
                     int32_t repeat);

// The pause-aware pump of the campaign's end scenes: P shows "GAME PAUSED" until P is released
// and a key or button is pressed.
void SdlServiceSceneInput();
// Whether the current pump was made by SdlServiceSceneInput.
int SdlScenePumpActive();

// Puts the pump's state back to the program start (the window not yet alive is left to the
// program entry; the saver is forgotten).
void SdlResetEventPump();
