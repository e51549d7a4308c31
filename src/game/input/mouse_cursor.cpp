// The drawn mouse pointer: its show count and shape, saving and restoring the pixels under it
// around each present, the damaged rectangle, and moving the host pointer.
#include "game/input/mouse_cursor.h"

#include <cstring>

#include "game/input/input_queue.h"
#include "game/render/frame_layer.h"
#include "game/render/rle_shape.h"
#include "game/render/viewport.h"
#include "port/input/polled_input.h"

// Draws the pointer into the frame in software and takes it out again around each present. The
// capture step fixes the position, saves the pixels there and arms the restore; the draw and
// restore steps reuse that position, so they must follow in this order with the shape and frame
// unchanged. Each step also widens a damage rectangle that tells the present what to update.
// Nothing is drawn until a viewport and a shape are set and the show count is above 0.
MouseCursorState stMouseCursorState = {};
HostMouseState stHostMouseState = {};
int32_t nMouseCursorShowCount = 0;
int32_t nMousePointerDrawnX = 0;
int32_t nMousePointerDrawnY = 0;
int32_t bEventMouseCursorDrawnFlag = 0;
uint8_t abCursorSaveArea[kCursorSaveAreaBytes] = {};
int32_t nMouseCursorDamageLeft = kScreenWidth - 1;
int32_t nMousePointerDamageTopValue = kScreenHeight - 1;
int32_t nMouseCursorDamageRight = 0;
int32_t nEventMousePointerDamageBottom = 0;
int32_t bMouseCursorDamagePending = 0;

namespace {

bool PointerDrawable() {
  return nMouseCursorShowCount > 0 && stMouseCursorState.pViewport != nullptr &&
         stMouseCursorState.pShape != nullptr;
}

// Not clipped to the screen: a pointer drawn at x = 5 gives a left edge of -11.
void GrowDamage() {
  const int32_t left = nMousePointerDrawnX - kCursorDamageMargin;
  const int32_t top = nMousePointerDrawnY - kCursorDamageMargin;
  const int32_t right = nMousePointerDrawnX + kCursorDamageMargin;
  const int32_t bottom = nMousePointerDrawnY + kCursorDamageMargin;
  if (left < nMouseCursorDamageLeft) nMouseCursorDamageLeft = left;
  if (top < nMousePointerDamageTopValue) nMousePointerDamageTopValue = top;
  if (right > nMouseCursorDamageRight) nMouseCursorDamageRight = right;
  if (bottom > nEventMousePointerDamageBottom) nEventMousePointerDamageBottom = bottom;
}

// The empty rectangle is inside out, so the first GrowDamage replaces all four edges: a pointer at
// (100, 50) gives 84, 34, 116, 66.
void ResetDamage() {
  nMouseCursorDamageLeft = kScreenWidth - 1;
  nMousePointerDamageTopValue = kScreenHeight - 1;
  nMouseCursorDamageRight = 0;
  nEventMousePointerDamageBottom = 0;
}

// The position of the newest queued event that carries one, so that the pointer is drawn where
// the player already moved it; else the pointer's own.
void PendingPointerPosition(int32_t* x, int32_t* y) {
  // Walks from the tail backwards, so the first match is the newest; events of other types are
  // passed over.
  for (const InputEvent* node = pInputEventTail; node != nullptr; node = node->pPrevious) {
    if (node->wType == kInputButtonUp || node->wType == kInputButtonDown ||
        node->wType == kInputPointerMoved) {
      *x = node->x;
      *y = node->y;
      return;
    }
  }
  *x = stMouseCursorState.x;
  *y = stMouseCursorState.y;
}

int32_t ClampInto(int32_t value, int32_t low, int32_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

}  // namespace

void CaptureMouseCursorBackground() {
  if (!PointerDrawable()) return;
  const Viewport* viewport = stMouseCursorState.pViewport;
  int32_t x;
  int32_t y;
  PendingPointerPosition(&x, &y);
  // Both viewport edges are inclusive. The clamped result is stored because events queued after
  // this point must not shift where the draw and the restore work.
  nMousePointerDrawnX = ClampInto(x, viewport->left, viewport->right);
  nMousePointerDrawnY = ClampInto(y, viewport->top, viewport->bottom);
  CaptureSpriteBackground(stMouseCursorState.pViewport, abCursorSaveArea, sizeof abCursorSaveArea,
                          nMousePointerDrawnX, nMousePointerDrawnY, stMouseCursorState.pShape,
                          stMouseCursorState.nFrame);
  GrowDamage();
  bMouseCursorDamagePending = 1;
  bEventMouseCursorDrawnFlag = 1;
}

void DrawMouseCursor() {
  if (!PointerDrawable()) return;
  DrawSpriteDefault(stMouseCursorState.pViewport, nMousePointerDrawnX, nMousePointerDrawnY,
                    stMouseCursorState.pShape, stMouseCursorState.nFrame);
  GrowDamage();
}

void RestoreMouseCursorBackground() {
  // The flag makes the restore work once per capture; a second call would put outdated pixels back
  // over the frame.
  if (!PointerDrawable() || !bEventMouseCursorDrawnFlag) return;
  RestoreSpriteBackground(stMouseCursorState.pViewport, abCursorSaveArea, sizeof abCursorSaveArea,
                          nMousePointerDrawnX, nMousePointerDrawnY, stMouseCursorState.pShape,
                          stMouseCursorState.nFrame);
  GrowDamage();
  bEventMouseCursorDrawnFlag = 0;
}

void RefreshMouseCursorDisplay() {
  // Starting from an empty rectangle limits the update to the pointer's surroundings. DIBupdate
  // has to sit between draw and restore, so that the pointer is in the pixels when they are shown
  // and gone from the frame afterwards.
  ResetDamage();
  CaptureMouseCursorBackground();
  DrawMouseCursor();
  DIBupdate(nMouseCursorDamageLeft, nMousePointerDamageTopValue, nMouseCursorDamageRight,
            nEventMousePointerDamageBottom);
  RestoreMouseCursorBackground();
}

void EnterAllocationScope() { ++nMouseCursorShowCount; }

// Calls nest, and the count may fall below 0: from -1 it takes two EnterAllocationScope calls to
// show the pointer.
void LeaveAllocationScope() { --nMouseCursorShowCount; }

void SetMouseCursorShape(RLEShape* shape, int16_t frame) {
  stMouseCursorState.bShapeChanged = 1;
  stMouseCursorState.pShape = shape;
  stMouseCursorState.nFrame = frame;
}

void SetMouseHomePosition(int16_t x, int16_t y) {
  stMouseCursorState.x = x;
  stMouseCursorState.y = y;
  SetMousePosition(x, y);
}

// A pointer event still in the queue outranks this position at the next capture.
void WarpMouseTo(int16_t x, int16_t y) {
  stHostMouseState.x = x;
  stHostMouseState.y = y;
  stMouseCursorState.x = x;
  stMouseCursorState.y = y;
  SetMouseHomePosition(x, y);
}

void SetMousePosition(int16_t x, int16_t y) { SdlSetCursorPosition(x, y); }

void SetMousePositionDuplicate(int16_t x, int16_t y) { SdlSetCursorPosition(x, y); }

void CheckCursor() {}

void ResetMouseCursor() {
  stMouseCursorState = {};
  stHostMouseState = {};
  nMouseCursorShowCount = 0;
  nMousePointerDrawnX = 0;
  nMousePointerDrawnY = 0;
  bEventMouseCursorDrawnFlag = 0;
  std::memset(abCursorSaveArea, 0, sizeof abCursorSaveArea);
  ResetDamage();
  bMouseCursorDamagePending = 0;
}
