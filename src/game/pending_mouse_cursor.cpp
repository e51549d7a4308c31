// Stand-in for the drawn mouse pointer until the input issue builds it: no pointer is set, so
// nothing is drawn.
#include "game/mouse_cursor.h"

MouseCursorState stMouseCursorState = {};
int32_t nMouseCursorShowCount = 0;

void CaptureMouseCursorBackground() {}
void DrawMouseCursor() {}
void RestoreMouseCursorBackground() {}
void RefreshMouseCursorDisplay() {}
