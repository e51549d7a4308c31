// The game's drawn mouse pointer, as the frame layer draws it into each presented frame.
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
  Viewport* pViewport;  // where the pointer is drawn
  uint8_t bShapeChanged;
};

extern MouseCursorState stMouseCursorState;  // the drawn pointer
extern int32_t nMouseCursorShowCount;        // the pointer is drawn while above 0

// The three steps of drawing the pointer into a frame, around every present.
void CaptureMouseCursorBackground();
void DrawMouseCursor();
void RestoreMouseCursorBackground();
// Redraws only the pointer between frames.
void RefreshMouseCursorDisplay();

// The pointer's shape set and frame; marks the shape changed.
void SetMouseCursorShape(RLEShape* shape, int16_t frame);
// Moves the drawn pointer and the host pointer to (x, y).
void WarpMouseTo(int16_t x, int16_t y);
// 1 when F1 was pressed since the latch was last read.
int32_t GetF1KeyLatch();
