// Modal text panels: bordered boxes of text over the screen whose background is saved when
// they open and put back when they close.
#pragma once

#include <cstdint>

#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/fixed_math.h"

struct ModalTextPanel {
  TextContext stContext;          // the panel's text state
  Viewport stSavedBackground;     // the screen pixels under the panel
  Viewport stScreenPanel;         // onto the screen, with the panel's rectangle as bounds
  TextContext* pPreviousContext;  // current before the panel opened
  int16_t x1;                     // the rectangle, inclusive screen coordinates
  int16_t y1;
  int16_t x2;
  int16_t y2;
};

extern ModalTextPanel* pModalTextPanel;  // the shared panel of ShowModalTextPanel; null when closed
extern ShortRect stModalTextBounds;      // default rectangle (24, 40, 296, 60)
extern Viewport stModalSrcViewport;      // copy of the screen view the panels are cut from

// Opens a panel (font -1 = font 1) on the rectangle, clamped to the screen: 1, or 0 when the
// saved background cannot be allocated (screen and current context are left as they were).
int InitializeModalTextPanel(ModalTextPanel* panel, int32_t font, const ShortRect* rectangle,
                             uint8_t foreground, uint8_t background, uint8_t border);
// Prints printf-formatted text at (x, y) from the panel's corner, word-wrapped inside it.
void DrawModalTextPanel(ModalTextPanel* panel, int32_t x, int32_t y, uint8_t alignment,
                        const char* format, ...) __attribute__((format(printf, 5, 6)));
// A one-call centred message box: non-zero when shown, 0 when memory is short.
int ShowModalTextPanel(int32_t font, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// Closes the shared panel, putting the screen back: the result of the present, 0 when none was
// open.
int ReleaseModalTextPanel();

// Forgets the shared panel (releasing it) and puts the default rectangle back.
void ResetModalPanels();
