// The game's drawn mouse pointer, as the frame layer draws it into each presented frame, and the
// host pointer it follows.
#pragma once

#include <cstdint>

struct RLEShape;
struct Viewport;

struct MouseCursorState {
  int16_t x;  // game screen
  int16_t y;
  uint8_t cPrimaryButton;
  uint8_t cSecondaryButton;
  int16_t nUnused;
  RLEShape* pShape;     // the cursor shape set; null for none
  int16_t nFrame;
  Viewport* pViewport;  // where the pointer is drawn; its clip rectangle bounds event positions
  uint8_t bShapeChanged;
};

// The host pointer in the leading layout of MouseCursorState.
struct HostMouseState {
  int16_t x;
  int16_t y;
  uint8_t cPrimaryButton;
  uint8_t cSecondaryButton;
};

// Pixels saved under the drawn pointer; a frame bigger than this saves only its first runs.
constexpr uint32_t kCursorSaveAreaBytes = 4096;
// How far the damaged rectangle reaches around the drawn pointer's hot spot.
constexpr int32_t kCursorDamageMargin = 16;

extern MouseCursorState stMouseCursorState;  // the drawn pointer
extern HostMouseState stHostMouseState;      // the host pointer, as the menu pointer keeps it
extern int32_t nMouseCursorShowCount;        // the pointer is drawn while above 0
extern int32_t nMousePointerDrawnX;          // where the pointer was last captured, game screen
extern int32_t nMousePointerDrawnY;
extern int32_t bEventMouseCursorDrawnFlag;   // 1 while the pointer is drawn into the frame
extern uint8_t abCursorSaveArea[kCursorSaveAreaBytes];  // the pixels under the drawn pointer
// What the pointer touched since the last present, inclusive game-screen coordinates.
extern int32_t nMouseCursorDamageLeft;
extern int32_t nMousePointerDamageTopValue;
extern int32_t nMouseCursorDamageRight;
extern int32_t nEventMousePointerDamageBottom;
extern int32_t bMouseCursorDamagePending;    // 1 when the rectangle holds something

// The three steps of drawing the pointer into a frame, around every present.
void CaptureMouseCursorBackground();
void DrawMouseCursor();
void RestoreMouseCursorBackground();
// Redraws only the pointer between frames.
void RefreshMouseCursorDisplay();
// Show count up and down.
void EnterAllocationScope();
void LeaveAllocationScope();
void SetMouseCursorShape(RLEShape* shape, int16_t frame);
// The drawn pointer goes to (x, y) and the host pointer is moved there.
void SetMouseHomePosition(int16_t x, int16_t y);
// The host state and the drawn pointer go to (x, y), then SetMouseHomePosition.
void WarpMouseTo(int16_t x, int16_t y);
// Move the host pointer.
void SetMousePosition(int16_t x, int16_t y);
void SetMousePositionDuplicate(int16_t x, int16_t y);
// Does nothing (kept for the game's callers).
void CheckCursor();

// Puts the pointer's state back to the program start (no shape, no viewport, hidden).
void ResetMouseCursor();
