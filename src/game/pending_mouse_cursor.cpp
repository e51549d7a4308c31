// Stand-in for the drawn mouse pointer until the input issue builds it: no pointer is set, so
// nothing is drawn; moving it only moves the drawn position.
#include <cstdint>

#include "game/mouse_cursor.h"

MouseCursorState stMouseCursorState = {};
int32_t nMouseCursorShowCount = 0;

void CaptureMouseCursorBackground() {}
void DrawMouseCursor() {}
void RestoreMouseCursorBackground() {}
void RefreshMouseCursorDisplay() {}

void SetMouseCursorShape(RLEShape* shape, int16_t frame) {
  stMouseCursorState.bShapeChanged = 1;
  stMouseCursorState.pShape = shape;
  stMouseCursorState.nFrame = frame;
}

void WarpMouseTo(int16_t x, int16_t y) {
  stMouseCursorState.x = x;
  stMouseCursorState.y = y;
}

int32_t GetF1KeyLatch() { return 0; }
