// Modal text panels over the screen: opening with the background saved, printing through the
// text formatter, the quick centred message and closing.
#include "game/render/modal_panel.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/text_draw.h"
#include "game/rooms/train_sim.h"
#include "game/runtime/guarded_memory.h"
#include "game/scenes/formatted_text.h"

ModalTextPanel* pModalTextPanel = nullptr;
ShortRect stModalTextBounds = {24, 40, 296, 60};
Viewport stModalSrcViewport = {};

namespace {

constexpr ShortRect kDefaultModalTextBounds = {24, 40, 296, 60};
constexpr size_t kPanelTextBytes = 256;
constexpr int32_t kDefaultPanelFont = 1;

int16_t Clamp(int32_t value, int32_t highest) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, 0, highest));
}

// Puts the saved pixels back and releases them; the panel is closed afterwards.
void CloseSavedBackground(ModalTextPanel* panel) {
  CopyViewportContents(&panel->stSavedBackground, &panel->stScreenPanel);
  free_viewport(&panel->stSavedBackground);
  pCurTextContext = panel->pPreviousContext;
}

// The formatted text is handed to the game's formatter as its format, so a "%" that came in
// with the text (a name, a translated message) is doubled: it would otherwise be read as a
// formatter code and consume arguments that were never passed.
void EscapeForFormatter(const char* text, char* out, size_t size) {
  size_t used = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    const size_t need = *p == '%' ? 2 : 1;
    if (used + need + 3 > size) break;  // room for "%P" and the terminator
    out[used++] = *p;
    if (*p == '%') out[used++] = '%';
  }
  out[used++] = '%';
  out[used++] = 'P';
  out[used] = '\0';
}

void PrintPanelText(ModalTextPanel* panel, int32_t x, int32_t y, uint8_t alignment,
                    const char* text) {
  char format[kPanelTextBytes + kPanelTextBytes];
  TextContext* context = &panel->stContext;
  pCurTextContext = context;
  context->nCursorX = static_cast<int16_t>(panel->x1 + x);
  context->nCursorY = static_cast<int16_t>(panel->y1 + y);
  context->cAlignment = alignment;
  EscapeForFormatter(text, format, sizeof format);
  FormatTextBufferFromStart(format);
}

}  // namespace

int InitializeModalTextPanel(ModalTextPanel* panel, int32_t font, const ShortRect* rectangle,
                             uint8_t foreground, uint8_t background, uint8_t border) {
  if (panel == nullptr || rectangle == nullptr) return 0;
  // Clamped to the screen: a long message made a rectangle that reached off both sides, and the
  // pixels under it were read and written outside the frame.
  panel->x1 = Clamp(rectangle->left, kScreenWidth - 1);
  panel->y1 = Clamp(rectangle->top, kScreenHeight - 1);
  panel->x2 = Clamp(rectangle->right, kScreenWidth - 1);
  panel->y2 = Clamp(rectangle->bottom, kScreenHeight - 1);
  panel->pPreviousContext = pCurTextContext;
  pCurTextContext = &panel->stContext;
  panel->stContext = stDefaultTxtContext;
  InitializeTextContextFromFont(&panel->stContext, font == -1 ? kDefaultPanelFont : font,
                                foreground, background);

  panel->stScreenPanel = stModalSrcViewport;
  panel->stScreenPanel.left = panel->x1;
  panel->stScreenPanel.top = panel->y1;
  panel->stScreenPanel.right = panel->x2;
  panel->stScreenPanel.bottom = panel->y2;
  panel->stSavedBackground = {};
  panel->stSavedBackground.left = panel->x1;
  panel->stSavedBackground.top = panel->y1;
  panel->stSavedBackground.right = panel->x2;
  panel->stSavedBackground.bottom = panel->y2;
  if (!AllocateViewport(&panel->stSavedBackground, -1, 0)) {
    pCurTextContext = panel->pPreviousContext;
    return 0;
  }
  CopyViewportContents(&panel->stScreenPanel, &panel->stSavedBackground);

  SetTextContextBuffer(&panel->stContext, szTxtWorkspaceBuffer, sizeof szTxtWorkspaceBuffer);
  panel->stContext.pViewport = &panel->stScreenPanel;
  ResetStringBuilder(&panel->stContext);
  EraseTextContextBackground(&panel->stContext);
  DrawViewportBorder(&panel->stScreenPanel, panel->x1, panel->y1, panel->x2, panel->y2, border);
  return 1;
}

void DrawModalTextPanel(ModalTextPanel* panel, int32_t x, int32_t y, uint8_t alignment,
                        const char* format, ...) {
  if (panel == nullptr || format == nullptr) return;
  char text[kPanelTextBytes];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  PrintPanelText(panel, x, y, alignment, text);
}

int ShowModalTextPanel(int32_t font, const char* format, ...) {
  char message[kPanelTextBytes];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format != nullptr ? format : "", arguments);
  va_end(arguments);
  if (pModalTextPanel == nullptr) {
    pModalTextPanel = static_cast<ModalTextPanel*>(AllocateGuardedMemory(sizeof(ModalTextPanel)));
    if (pModalTextPanel == nullptr) return 0;
  }
  ModalTextPanel* panel = pModalTextPanel;
  // The first opening only binds the font, so that the message can be measured in it.
  if (!InitializeModalTextPanel(panel, font, &stModalTextBounds, cBlackColour, cBlackColour,
                                cBlackColour)) {
    FreeGuardedAllocation(panel);
    pModalTextPanel = nullptr;
    return 0;
  }
  const int32_t width = MeasureTextPixelWidthClamped(message);
  CloseSavedBackground(panel);
  const ShortRect rectangle = {static_cast<int16_t>(159 - width / 2), stModalTextBounds.top,
                               static_cast<int16_t>(161 + width / 2), stModalTextBounds.bottom};
  if (!InitializeModalTextPanel(panel, font, &rectangle, cViewportClearColour, cBlueColour,
                                cRedColour)) {
    FreeGuardedAllocation(panel);
    pModalTextPanel = nullptr;
    return 0;
  }
  PrintPanelText(panel, 0, 6, kCentredAlignment, message);
  DIBslam();
  DIBslamReal();
  return 1;
}

int ReleaseModalTextPanel() {
  ModalTextPanel* panel = pModalTextPanel;
  if (panel == nullptr) return 0;
  CloseSavedBackground(panel);
  FreeGuardedAllocation(panel);
  pModalTextPanel = nullptr;
  DIBslam();
  return DIBslamReal();
}

void ResetModalPanels() {
  if (pModalTextPanel != nullptr) {
    free_viewport(&pModalTextPanel->stSavedBackground);
    FreeGuardedAllocation(pModalTextPanel);
    pModalTextPanel = nullptr;
  }
  stModalTextBounds = kDefaultModalTextBounds;
  stModalSrcViewport = {};
}
