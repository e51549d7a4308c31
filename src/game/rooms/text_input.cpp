// The text input line and the name prompt panel around it.
#include "game/rooms/text_input.h"

#include <cstring>

#include "game/input/input_queue.h"
#include "game/input/key_wait.h"
#include "game/input/keyboard_state.h"
#include "game/render/frame_layer.h"
#include "game/render/modal_panel.h"
#include "game/render/palette_colours.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "port/editions/towns.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

namespace {

// Virtual-key codes, compared with what WaitForTypedKey returns; TextInputCharacter gets only the
// keys these three branches let through.
constexpr int32_t kVkBackspace = 8;
constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkEscape = 27;
constexpr int16_t kPromptTextX = 3;
constexpr int16_t kPromptTextY = 6;
constexpr int16_t kPromptHeight = 20;

void Present() {
  DIBslam();
  DIBslamReal();
}

// The entry being edited: the context draws from the start position with its own viewport.
struct TextLine {
  TextContext* pContext;
  // Holds the 64 characters of kTextInputLongest plus the terminator; the text must stay
  // terminated, since every width and redraw walks it to the null.
  char aText[kTextInputLongest + 1];
  int16_t nStartX;
  int16_t nY;
};

// The cast keeps characters above 127 from reaching the font lookup as negative numbers.
int32_t CharacterWidth(const TextLine& line, char c) {
  return GetFontCharacterWidth(line.pContext->pFont, static_cast<uint8_t>(c));
}

int32_t TextWidth(const TextLine& line) {
  int32_t width = 0;
  for (const char* c = line.aText; *c != '\0'; ++c) width += CharacterWidth(line, *c);
  return width;
}

// The blank drawn in the text colour at the end of the text.
void DrawCursorBlock(TextLine* line, bool shown) {
  TextContext* context = line->pContext;
  const uint8_t background = context->cBackground;
  if (shown) context->cBackground = context->cForeground;
  const uint8_t foreground = context->cForeground;
  if (!shown) context->cForeground = background;
  context->nCursorX = static_cast<int16_t>(line->nStartX + TextWidth(*line));
  context->nCursorY = line->nY;
  DrawTextCharacter(' ');
  context->cBackground = background;
  context->cForeground = foreground;
  // Puts the cursor back to the end of the text after the blank, where the next character belongs.
  context->nCursorX = static_cast<int16_t>(line->nStartX + TextWidth(*line));
}

void DrawWholeText(TextLine* line) {
  TextContext* context = line->pContext;
  context->nCursorX = line->nStartX;
  context->nCursorY = line->nY;
  for (const char* c = line->aText; *c != '\0'; ++c) DrawTextCharacter(static_cast<uint8_t>(*c));
}

// Clears the text's cells (and the cursor block's) in the background colour.
void EraseWholeText(TextLine* line) {
  TextContext* context = line->pContext;
  // One blank wider than the text, so that the cursor block goes too. The rectangle's corners are
  // inclusive, hence the - 1 on the right and bottom.
  const int32_t width = TextWidth(*line) + CharacterWidth(*line, ' ');
  const int32_t rows = GetFontLineHeight(context->pFont);
  if (width > 0 && rows > 0) {
    DrawFilledViewportRect(context->pViewport, line->nStartX, line->nY, line->nStartX + width - 1,
                           line->nY + rows - 1, context->cBackground);
  }
  context->nCursorX = line->nStartX;
}

}  // namespace

// Scopes nest: an inner one finds the flag already set, flushes nothing and so keeps the keys
// typed ahead. Only a scope that turns the flag on flushes, here and again at its end.
ScopedTyping::ScopedTyping() : nPrevious(bKeyEventQueueEnabled) {
  if (!nPrevious) FlushInputEvents();
  bKeyEventQueueEnabled = 1;
}

// A reader of scan codes alone would take the virtual keys of keys typed after the last line for
// scan codes.
ScopedTyping::~ScopedTyping() {
  if (!nPrevious) FlushInputEvents();
  bKeyEventQueueEnabled = nPrevious;
}

// Letters are first brought to upper case, then lowered again unless the mode or Shift keeps them:
// key 97 ('a') gives 97 - 97 + 65 = 65 ('A'), and in mixed case without Shift goes back to 97.
char TextInputCharacter(int32_t key, int32_t length, int16_t mode, bool shift) {
  const bool upper = key >= 'A' && key <= 'Z';
  const bool lower = key >= 'a' && key <= 'z';
  const bool digit = key >= '0' && key <= '9';
  if (mode == kTextInputDigits) return digit ? static_cast<char>(key) : 0;
  if (digit) return static_cast<char>(key);
  // A text can't begin with a space, so an accepted one is never made of blanks alone unless the
  // buffer came in that way.
  if (key == ' ') return length > 0 ? ' ' : 0;
  if (!upper && !lower) return 0;
  const char letter = static_cast<char>(upper ? key : key - 'a' + 'A');
  if (mode == kTextInputUpperCase || shift) return letter;
  return static_cast<char>(letter - 'A' + 'a');
}

int ReadTextInput(char* buffer, int16_t max, int16_t mode) {
  TextContext* context = pCurTextContext;
  if (context == nullptr || context->pViewport == nullptr || buffer == nullptr || max <= 0) {
    return 0;
  }
  // Branches off before the context is touched, so there is nothing to restore on this path.
  if (SdlUsingTownsJapanese()) return SdlReadTownsTextInput(buffer, max, mode);
  // The cap keeps the terminator at aText[longest] inside the array: a max of 100 becomes 64, the
  // last index.
  const int16_t longest = max < kTextInputLongest ? max : static_cast<int16_t>(kTextInputLongest);
  char* const savedBuffer = context->pTextBuffer;
  char* const savedWrite = context->pTextWrite;
  const uint32_t savedSize = context->nTextBufferSize;
  Viewport* const savedViewport = context->pViewport;
  const uint8_t savedBackground = context->cBackground;
  // Erasing paints cells in the background colour, which needs a real colour instead of the
  // transparent one.
  if (context->cBackground == kTransparentBackground) context->cBackground = cBlackColour;

  TextLine line = {};
  line.pContext = context;
  line.nStartX = context->nCursorX;
  line.nY = context->nCursorY;
  std::strncpy(line.aText, buffer, static_cast<size_t>(longest));
  line.aText[longest] = '\0';
  // The line's own viewport begins where the text does, so that the erase of the last character
  // measures from there.
  Viewport view = *savedViewport;
  // Clamped so that the left edge never passes the right one when the text starts beyond the
  // viewport.
  view.left = line.nStartX < view.right ? line.nStartX : view.right;
  // From here the context points at locals of this function, so every way out of the loop must
  // reach the restoring lines at the end.
  context->pViewport = &view;
  context->pTextBuffer = line.aText;
  context->pTextWrite = line.aText + std::strlen(line.aText);
  context->nTextBufferSize = sizeof line.aText;
  // Key presses reach the queue as virtual keys for the whole entry, not only while a key wait
  // runs: a key pressed while the line was being drawn came as a scan code alone and typed the
  // wrong character, and the waits emptied the queue after each key, so fast typing lost
  // letters.
  const ScopedTyping typing;
  bool shift = GetShiftKeyState() != 0;

  EraseWholeText(&line);
  DrawWholeText(&line);
  DrawCursorBlock(&line, true);
  int accepted = 0;
  for (;;) {
    // Shows the result of the previous key before waiting; ignored keys come through here as well.
    Present();
    const int32_t key = WaitForTypedKey(&shift);
    const size_t length = std::strlen(line.aText);
    if (key == kVkEnter) {
      if (length == 0) break;
      DrawCursorBlock(&line, false);
      accepted = 1;
      break;
    }
    // The window test ends the entry as a cancel when the main window is gone, as no Enter or
    // Escape may follow.
    if (key == kVkEscape || bMainWindowAlive == 0) {
      EraseWholeText(&line);
      line.aText[0] = '\0';
      context->nCursorX = line.nStartX;
      break;
    }
    if (key == kVkBackspace) {
      if (length == 0) continue;
      // The order matters: the block is hidden and the character erased while aText still holds
      // it, then the text is shortened and the block drawn at the new end.
      DrawCursorBlock(&line, false);
      EraseLastTextInputCharacter();
      line.aText[length - 1] = '\0';
      context->pTextWrite = line.aText + length - 1;
      DrawCursorBlock(&line, true);
      continue;
    }
    // A full line ignores further characters, while Enter, Escape and Backspace were handled above
    // and still work. It also bounds the writes below: length is at most longest - 1, so length +
    // 1 stays within aText.
    if (length >= static_cast<size_t>(longest)) continue;
    const char c = TextInputCharacter(key, static_cast<int32_t>(length), mode, shift);
    if (c == 0) continue;
    DrawCursorBlock(&line, false);
    line.aText[length] = c;
    line.aText[length + 1] = '\0';
    context->pTextWrite = line.aText + length + 1;
    DrawWholeText(&line);
    DrawCursorBlock(&line, true);
  }
  Present();
  // The caller's buffer is written only here, so a cancelled entry leaves it unchanged.
  if (accepted) {
    std::memcpy(buffer, line.aText, std::strlen(line.aText) + 1);
  }
  context->pTextBuffer = savedBuffer;
  context->pTextWrite = savedWrite;
  context->nTextBufferSize = savedSize;
  context->pViewport = savedViewport;
  context->cBackground = savedBackground;
  return accepted;
}

int PromptForTextInput(int16_t x, int16_t y, const char* prompt, char* buffer, int16_t max,
                       int16_t mode) {
  TextContext* const previous = pCurTextContext;
  TextContext measure = stDefaultTxtContext;
  InitializeTextContextFromFont(&measure, 0, cViewportClearColour, cBlueColour);
  const int32_t w = MeasureTextPixelWidthClamped("M");
  const int32_t p = MeasureTextPixelWidthClamped(prompt);
  // The measuring context is a local, so the current context is set back before going on.
  pCurTextContext = previous;
  // Room for the prompt and max letters of M's width, plus a fifteenth: with max 10, w 8 and p 40
  // the width is 16 * 120 / 15 = 128.
  const ShortRect rectangle = {x, y, static_cast<int16_t>(x + (16 * (max * w + p)) / 15),
                               static_cast<int16_t>(y + kPromptHeight)};
  ModalTextPanel panel = {};
  if (!InitializeModalTextPanel(&panel, 0, &rectangle, cViewportClearColour, cBlueColour,
                                cRedColour)) {
    pCurTextContext = previous;
    return 0;
  }
  TextContext* context = &panel.stContext;
  pCurTextContext = context;
  context->cAlignment = 0;
  context->nCursorX = static_cast<int16_t>(panel.x1 + kPromptTextX);
  context->nCursorY = static_cast<int16_t>(panel.y1 + kPromptTextY);
  // Drawing the prompt moves the cursor along, and ReadTextInput starts its line from there.
  for (const char* c = prompt; *c != '\0'; ++c) DrawTextCharacter(static_cast<uint8_t>(*c));
  Present();
  const int result = ReadTextInput(buffer, max, mode);
  // The saved background has to be copied back before its viewport is freed, and the Present below
  // shows the restored screen.
  CopyViewportContents(&panel.stSavedBackground, &panel.stScreenPanel);
  free_viewport(&panel.stSavedBackground);
  pCurTextContext = previous;
  Present();
  return result != 0 && buffer[0] != '\0' ? 1 : 0;
}
