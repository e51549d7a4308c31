// The disk prompt's box on the game screen: its text context and measure, the screen under the
// box kept in a borrowed buffer while the box stands, and the box itself.
#include "game/runtime/disk_prompt_screen.h"

#include <cstdio>

#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/text_draw.h"
#include "game/runtime/game_startup.h"
#include "port/editions/translations.h"

TextContext stDiskPromptTextContext = {};
Viewport stDiskPromptViewport = {};

namespace {

constexpr int32_t kTextInset = 2;  // the text's cursor starts this far inside the border
constexpr int32_t kPromptFont = 1;
constexpr const char* kMeasuredLine = "Press any key when ready";

// Where the screen under the box is kept while the box stands.
struct SavedScreen {
  Viewport store;          // pixels null: nothing could be saved
  Viewport* pBorrowed;     // the space or scene buffer lent for it, or null
  uint8_t cBorrowedClear;  // the colour the lent buffer is left in
  bool bTemporary;         // store is a viewport of its own, freed at the end
  TextContext* pPreviousContext;
};

SavedScreen stSaved = {};

int32_t Width(const DiskPromptBounds& box) { return box.right - box.left + 1; }
int32_t Height(const DiskPromptBounds& box) { return box.bottom - box.top + 1; }

// The box on the screen, as a viewport the copies can take.
Viewport BoxOnScreen(const DiskPromptBounds& box) {
  Viewport view = stDiskPromptViewport;
  view.left = box.left;
  view.top = box.top;
  view.right = box.right;
  view.bottom = box.bottom;
  return view;
}

// A buffer is lent only when the whole box fits in it: a smaller one would give back part of
// the screen.
bool Borrow(Viewport* buffer, uint8_t clear, const DiskPromptBounds& box) {
  if (buffer->pPixels == nullptr || !ViewportIsUsable(buffer)) return false;
  if (buffer->right - buffer->left + 1 < Width(box) ||
      buffer->bottom - buffer->top + 1 < Height(box)) {
    return false;
  }
  stSaved.store = *buffer;
  stSaved.store.right = static_cast<int16_t>(buffer->left + Width(box) - 1);
  stSaved.store.bottom = static_cast<int16_t>(buffer->top + Height(box) - 1);
  stSaved.pBorrowed = buffer;
  stSaved.cBorrowedClear = clear;
  return true;
}

void ShowBox(const DiskPromptBounds& box) { DIBupdate(box.left, box.top, box.right, box.bottom); }

}  // namespace

void PrepareDiskPromptTextContext(int32_t* textWidth, int32_t* lineHeight) {
  TextContext* const previous = pCurTextContext;
  if (stScreenView.pPixels == nullptr) InitializeGameTextContexts();
  stDiskPromptViewport = stScreenView;
  stDiskPromptTextContext = stDefaultTxtContext;
  stDiskPromptTextContext.pViewport = &stDiskPromptViewport;
  stDiskPromptTextContext.cAlignment = kCentredAlignment;
  SetTextContextBuffer(&stDiskPromptTextContext, szTxtWorkspaceBuffer, sizeof szTxtWorkspaceBuffer);
  InitializeTextContextFromFont(&stDiskPromptTextContext, kPromptFont, cBlackColour,
                                cViewportClearColour);
  *textWidth = MeasureTextPixelWidthClamped(SdlTranslateText("", kMeasuredLine));
  *lineHeight = GetFontLineHeight(stDiskPromptTextContext.pFont);
  pCurTextContext = previous;
}

bool OpenDiskPromptBox(const DiskPromptBounds* bounds) {
  // The screen's pixels as they are now: the frame layer may have been installed again since
  // the context was made.
  if (stScreenView.pPixels == nullptr || !ViewportIsUsable(&stScreenView)) return false;
  stDiskPromptViewport.pPixels = stScreenView.pPixels;
  stDiskPromptViewport.pRowOffsets = stScreenView.pRowOffsets;
  stDiskPromptViewport.pOwningBlock = stScreenView.pOwningBlock;
  const DiskPromptBounds& box = *bounds;
  Viewport onScreen = BoxOnScreen(box);
  if (!ViewportIsUsable(&onScreen)) return false;

  stSaved = SavedScreen{};
  stSaved.pPreviousContext = pCurTextContext;
  SetTextContext(&stDiskPromptTextContext);
  if (!Borrow(&stSpaceBufferViewport, cPrimaryViewBufferColour, box) &&
      !Borrow(&stSceneBuffer, cBlackColour, box)) {
    Viewport own{};
    own.left = box.left;
    own.top = box.top;
    own.right = box.right;
    own.bottom = box.bottom;
    if (AllocateViewport(&own, -1, 0)) {
      stSaved.store = own;
      stSaved.bTemporary = true;
    }
  }
  if (stSaved.store.pPixels != nullptr) CopyViewportContents(&onScreen, &stSaved.store);
  return true;
}

void DrawDiskPromptBox(const DiskPromptBounds* bounds, int32_t disk) {
  const DiskPromptBounds& box = *bounds;
  DrawFilledViewportRect(&stDiskPromptViewport, box.left, box.top, box.right, box.bottom,
                         cViewportClearColour);
  DrawViewportBorder(&stDiskPromptViewport, box.left, box.top, box.right, box.bottom,
                     nDiskPromptBorderColour);
  SetTextCursor(box.left + kTextInset, box.top + kTextInset);
  char text[128];
  std::snprintf(text, sizeof text, SdlTranslateFormat("", kDiskPromptBoxText), disk);
  DrawTextString(text);
  ShowBox(box);
}

void RestoreDiskPromptScreen(const DiskPromptBounds* bounds) {
  const DiskPromptBounds& box = *bounds;
  if (stSaved.store.pPixels != nullptr) {
    Viewport onScreen = BoxOnScreen(box);
    CopyViewportContents(&stSaved.store, &onScreen);
  } else {
    DrawFilledViewportRect(&stDiskPromptViewport, box.left, box.top, box.right, box.bottom,
                           cViewportClearColour);
  }
  ShowBox(box);
}

void CloseDiskPromptBox(const DiskPromptBounds*) {
  if (stSaved.bTemporary) {
    free_viewport(&stSaved.store);
  } else if (stSaved.pBorrowed != nullptr) {
    ClearViewport(&stSaved.store, stSaved.cBorrowedClear);
  }
  SetTextContext(stSaved.pPreviousContext);
  stSaved = SavedScreen{};
}

void ResetDiskPromptScreen() {
  stDiskPromptTextContext = {};
  stDiskPromptViewport = {};
  stSaved = SavedScreen{};
}
