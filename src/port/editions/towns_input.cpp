// The modal Japanese text field of the FM Towns edition: names typed through SDL's text input
// and the input method, kept in Shift-JIS, drawn with the 8x8 font.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "game/input/input_queue.h"
#include "game/input/mouse_cursor.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "port/editions/towns.h"
#include "port/editions/towns_glyphs.h"
#include "port/editions/towns_text_draw.h"
#include "port/graphics/video.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

namespace {

// Runs a modal text field on state shared by the whole file. SdlReadTownsTextInput seeds that
// state from the caller's buffer, then redraws and pumps window messages until inputResult leaves
// 0. SDL events enter through SdlHandleTownsTextInputEvent, which gives keys to HandleKey and
// typed text to TownsInsertInput, and does so only while inputActive is set. Text is held as
// Shift-JIS with cursor and limit counted in bytes, and DrawField rebuilds the picture from it on
// each pass. The drawing context, mouse and input method settings are put back before the call
// returns.
constexpr int32_t kInputBytes = 39;        // longest text
constexpr int32_t kCompositionBytes = 79;  // longest uncommitted text
constexpr int32_t kCellWidth = 4;          // pixels per byte of text
// Room after the last cell for the caret: with a limit of 10 bytes the field ends at start + 42,
// and the caret of a full text stands at start + 40.
constexpr int32_t kFieldMargin = 3;
// Eight glyph rows and one below them for the line under uncommitted text.
constexpr int32_t kLeastFieldRows = 9;
constexpr uint32_t kIdleMs = 10;
constexpr uint32_t kCaretBlinkMs = 500;
constexpr int32_t kAltVirtualKey = 18;

char inputText[kInputBytes + 1];
// Must stay on a character boundary, or an insertion would split a double-byte character.
int32_t inputCursor = 0;         // byte index
uint8_t inputSelected = 0;       // the whole text is selected
char inputComposition[kCompositionBytes + 1];
uint8_t inputComposing = 0;
// Set by an editing event and cleared after each pump, so it outlives inputComposing by the rest
// of that pump.
uint8_t inputCompositionChanged = 0;
int32_t inputResult = 0;         // 0 open, 1 accepted, -1 cancelled
int32_t inputMode = kTownsInputAnyText;
int32_t inputLimit = 0;          // bytes allowed
uint8_t inputActive = 0;

int32_t TextLength() { return static_cast<int32_t>(std::strlen(inputText)); }

// The byte index of the character before the one at position.
int32_t PreviousCharacter(int32_t position) {
  // Scans from the start because a trail byte can have the value of a lead byte or a letter, so
  // stepping back from position cannot tell where a character begins. For 83 41 42 and position 3,
  // p goes 0, 2, 3 and the result is 2.
  int32_t previous = 0;
  for (int32_t p = 0; p < position;) {
    previous = p;
    p += TownsGlyph(inputText + p).bytes;
  }
  return previous;
}

int32_t NextCharacter(int32_t position) {
  if (inputText[position] == '\0') return position;
  return std::min(TextLength(), position + TownsGlyph(inputText + position).bytes);
}

// The + 1 moves the terminator along. The cursor is left alone, so a caller removing bytes before
// it must set it.
void RemoveBytes(int32_t at, int32_t count) {
  std::memmove(inputText + at, inputText + at + count,
               static_cast<size_t>(TextLength() - at - count + 1));
}

// The next code point of UTF-8 text, advancing it; a malformed byte is skipped as U+FFFD.
uint32_t NextCodePoint(const char** text) {
  const auto* p = reinterpret_cast<const uint8_t*>(*text);
  const uint8_t b = p[0];
  // Number of continuation bytes the first byte announces, -1 when it cannot start a character.
  int extra = b < 0x80             ? 0
              : (b & 0xE0) == 0xC0 ? 1
              : (b & 0xF0) == 0xE0 ? 2
              : (b & 0xF8) == 0xF0 ? 3
                                   : -1;
  uint32_t codePoint = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
  for (int i = 1; i <= extra; ++i) {
    // A terminator fails this test too, so a sequence cut short is not read past its end.
    if ((p[i] & 0xC0) != 0x80) {
      extra = -1;
      break;
    }
    // Six bits per continuation byte: E3 81 82 gives 3, then C1, then 3042 (hex).
    codePoint = codePoint << 6 | (p[i] & 0x3F);
  }
  // Skips one byte only, so a valid character right after the bad byte is still found.
  if (extra < 0) {
    *text += 1;
    return 0xFFFD;
  }
  *text += 1 + extra;
  return codePoint;
}

// The Shift-JIS bytes of a code point the field takes in its mode: their count (0 for none).
int ShiftJisOf(uint32_t codePoint, char bytes[2]) {
  if (codePoint <= 127) {
    const char c = static_cast<char>(codePoint);
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // Punctuation and control characters are refused in each mode.
    if (inputMode == kTownsInputDigits ? !digit : !(digit || letter || c == ' ')) return 0;
    bytes[0] = inputMode == kTownsInputUpperCase && c >= 'a' && c <= 'z'
                   ? static_cast<char>(c - 'a' + 'A')
                   : c;
    return 1;
  }
  if (inputMode == kTownsInputDigits || codePoint > 0xFFFF) return 0;
  // Half-width katakana and the double-byte characters; the first glyph of the code point wins.
  for (int32_t glyph = 161; glyph < kTownsGlyphCount; ++glyph) {
    // Entries of 0 cannot match, as codePoint is above 127 here.
    if (awTownsUnicode[glyph] != codePoint) continue;
    if (glyph >= kTownsDoubleByteGlyphs) {
      // The inverse of SdlTownsDoubleGlyph: rows from 31 on jump from lead 9F to E0, and columns
      // from 63 on step over trail 7F. Glyph 6147 has index 5891, row 31 and column 63, which
      // gives E0 80.
      const int32_t index = glyph - kTownsDoubleByteGlyphs;
      const int32_t row = index / kTownsGlyphColumns;
      const int32_t column = index % kTownsGlyphColumns;
      bytes[0] = static_cast<char>(row < 31 ? 0x81 + row : 0xC1 + row);
      bytes[1] = static_cast<char>(column < 63 ? 0x40 + column : 0x41 + column);
      return 2;
    }
    // Up to 223 the glyph number is the byte itself; 224 to 255 have no single-byte character to
    // give.
    if (glyph <= 223) {
      bytes[0] = static_cast<char>(glyph);
      return 1;
    }
    return 0;
  }
  return 0;
}

// UTF-8 text into the composition (commit false) or the text at the cursor (commit true).
void TownsInsertInput(const char* text, bool commit) {
  while (*text != '\0') {
    const uint32_t codePoint = NextCodePoint(&text);
    char bytes[2];
    const int count = ShiftJisOf(codePoint, bytes);
    // A character the mode refuses is dropped alone; the rest of the text still goes in.
    if (count == 0) continue;
    if (!commit) {
      const size_t used = std::strlen(inputComposition);
      // Keeps a byte for the terminator and never stores half a character: with 78 bytes used, a
      // single byte fits and a double-byte character ends the copy.
      if (used + static_cast<size_t>(count) >= kCompositionBytes + 1) return;
      std::memcpy(inputComposition + used, bytes, static_cast<size_t>(count));
      inputComposition[used + static_cast<size_t>(count)] = '\0';
      continue;
    }
    // Replacement waits for the first accepted character, so pasting nothing but refused ones
    // leaves the selected text as it was.
    if (inputSelected) {
      inputText[0] = '\0';
      inputCursor = 0;
      inputSelected = 0;
    }
    // Neither an ordinary nor a full-width space can begin an empty text.
    if (TextLength() == 0 && (codePoint == ' ' || codePoint == 0x3000)) continue;
    if (TextLength() + count > inputLimit) return;
    std::memmove(inputText + inputCursor + count, inputText + inputCursor,
                 static_cast<size_t>(TextLength() - inputCursor + 1));
    std::memcpy(inputText + inputCursor, bytes, static_cast<size_t>(count));
    inputCursor += count;
  }
}

void HandleKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  const uint16_t mod = key.keysym.mod;
  // Returns for both shortcuts so that they never reach the editing keys. Pasted text passes the
  // same filter and limit as typed text.
  if ((mod & (KMOD_CTRL | KMOD_GUI)) != 0 && (sym == SDLK_a || sym == SDLK_v)) {
    if (sym == SDLK_a) {
      inputSelected = 1;
    } else if (char* clipboard = SDL_GetClipboardText()) {
      TownsInsertInput(clipboard, true);
      SDL_free(clipboard);
    }
    return;
  }
  switch (sym) {
    case SDLK_BACKSPACE:
    case SDLK_DELETE:
      if (inputSelected) {
        inputText[0] = '\0';
        inputCursor = 0;
        inputSelected = 0;
      } else if (sym == SDLK_BACKSPACE && inputCursor > 0) {
        const int32_t start = PreviousCharacter(inputCursor);
        RemoveBytes(start, inputCursor - start);
        inputCursor = start;
      } else if (sym == SDLK_DELETE && inputText[inputCursor] != '\0') {
        RemoveBytes(inputCursor, NextCharacter(inputCursor) - inputCursor);
      }
      break;
    case SDLK_HOME:
    case SDLK_END:
    case SDLK_LEFT:
    case SDLK_RIGHT:
      // With a selection, Left and Right go to its ends instead of moving by one character.
      if (sym == SDLK_HOME || (sym == SDLK_LEFT && inputSelected)) {
        inputCursor = 0;
      } else if (sym == SDLK_END || (sym == SDLK_RIGHT && inputSelected)) {
        inputCursor = TextLength();
      } else if (sym == SDLK_LEFT) {
        inputCursor = PreviousCharacter(inputCursor);
      } else {
        inputCursor = NextCharacter(inputCursor);
      }
      inputSelected = 0;
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // Repeats are ignored, so an Enter still held from before the field opened does not accept
      // it. An empty text cannot be accepted.
      if (!key.repeat && inputText[0] != '\0') inputResult = 1;
      break;
    case SDLK_ESCAPE:
      if (!key.repeat) inputResult = -1;
      break;
    default:
      break;
  }
}

// The window rectangle of a cell of the field at (x, y) of the 320x200 frame.
void SetImeRectangle(int32_t x, int32_t y, int32_t rows) {
  int32_t left, top, right, bottom;
  // When either corner cannot be mapped, the input method keeps its previous rectangle.
  if (!SdlMapLogicalToWindow(hMainWindow, x, y, &left, &top) ||
      !SdlMapLogicalToWindow(hMainWindow, x + kCellWidth, y + rows, &right, &bottom)) {
    return;
  }
  SDL_Rect rectangle = {left, top, std::max(1, right - left), std::max(1, bottom - top)};
  SDL_SetTextInputRect(&rectangle);
}

// context.pViewport is pointed at the viewport beside it, so a copy of a Field would still refer
// to the original's viewport.
struct Field {
  Viewport viewport;
  TextContext context;
};

void DrawField(Field* field, const char* entryText) {
  TextContext* context = &field->context;
  const Viewport& view = field->viewport;
  // Clears the old text and caret first, since glyphs cover only their own cells.
  DrawFilledViewportRect(&field->viewport, view.left, view.top, view.right, view.bottom,
                         context->cBackground);
  std::string shown;
  // A cancelled field shows the caller's text again; otherwise the composition is spliced in at
  // the cursor for display, without entering inputText.
  if (inputResult < 0) {
    shown = entryText;
  } else {
    shown.assign(inputText, static_cast<size_t>(inputCursor));
    shown += inputComposition;
    shown += inputText + inputCursor;
  }
  const bool inverted = inputSelected && inputComposition[0] == '\0' && inputResult >= 0;
  // A copy, so that the colour swap and the moving cursor do not reach the field's own context.
  TextContext drawing = *context;
  if (inverted) std::swap(drawing.cForeground, drawing.cBackground);
  drawing.nCursorX = view.left;
  drawing.nCursorY = view.top;
  for (const char* p = shown.c_str(); *p != '\0';) {
    const TownsCharacter c = TownsGlyph(p);
    TownsDrawGlyph(&drawing, c.glyph, c.width);
    p += c.bytes;
  }
  const int32_t caretX = view.left + kCellWidth * inputCursor;
  // A composition is underlined in place of the caret. Four bytes at caretX are marked from caretX
  // to caretX + 15, cut at the right edge.
  if (inputComposition[0] != '\0') {
    const int32_t row = view.top + kTownsGlyphRows;
    const int32_t last = std::min<int32_t>(
        view.right, caretX + kCellWidth * static_cast<int32_t>(std::strlen(inputComposition)) - 1);
    if (row <= view.bottom && caretX <= last) {
      DrawViewportLine(&field->viewport, caretX, row, last, row, context->cForeground);
    }
  } else if ((SDL_GetTicks() / kCaretBlinkMs) % 2 == 0 && caretX <= view.right) {
    DrawViewportLine(&field->viewport, caretX, view.top,
                     caretX, std::min<int32_t>(view.bottom, view.top + kTownsGlyphRows - 1),
                     context->cForeground);
  }
  SetImeRectangle(caretX, view.top, view.bottom - view.top + 1);
  DIBupdate(view.left, view.top, view.right, view.bottom);
}

}  // namespace

// Returns 1 with the new text in buffer, or 0 with buffer unchanged when the field was cancelled
// or could not open. The buffer must hold maxLength + 1 bytes, as an accepted text may use
// maxLength plus its terminator.
int SdlReadTownsTextInput(char* buffer, int32_t maxLength, int32_t mode) {
  if (!SdlUsingTownsJapanese() || buffer == nullptr || maxLength <= 0) return 0;
  TextContext* context = pCurTextContext;
  if (context == nullptr || context->pViewport == nullptr) return 0;
  const Viewport* base = context->pViewport;
  const int32_t start = context->nCursorX;
  // The tightest of screen room, caller's limit and own storage: with right 319 and start 100,
  // (319 - 100 - 3) / 4 = 54, so 39 or maxLength decides.
  const int32_t limit =
      std::min({(base->right - start - kFieldMargin) / kCellWidth, maxLength, kInputBytes});
  if (limit <= 0) return 0;

  // The initial text, whole characters within the limit.
  const std::string entryText(buffer, strnlen(buffer, static_cast<size_t>(maxLength)));
  int32_t taken = 0;
  // With a limit of 5, three double-byte characters stop at 4 bytes rather than being cut in the
  // middle.
  while (taken < static_cast<int32_t>(entryText.size())) {
    const int32_t bytes = TownsGlyph(entryText.c_str() + taken).bytes;
    if (taken + bytes > limit) break;
    taken += bytes;
  }
  std::memcpy(inputText, entryText.data(), static_cast<size_t>(taken));
  inputText[taken] = '\0';
  inputCursor = taken;
  inputSelected = 0;
  inputComposition[0] = '\0';
  inputComposing = 0;
  inputCompositionChanged = 0;
  // Must be 0 again before the loop, which would otherwise end on the previous call's answer.
  inputResult = 0;
  inputMode = mode;
  inputLimit = limit;

  Field field;
  field.viewport = *base;
  field.viewport.left = static_cast<int16_t>(start);
  field.viewport.right = static_cast<int16_t>(
      std::min<int32_t>(base->right, start + limit * kCellWidth + kFieldMargin - 1));
  field.viewport.top = context->nCursorY;
  const int32_t rows = std::max<int32_t>(GetFontLineHeight(context->pFont), kLeastFieldRows);
  field.viewport.bottom =
      static_cast<int16_t>(std::min<int32_t>(base->bottom, context->nCursorY + rows - 1));
  field.context = *context;
  // The copied context still points at the caller's viewport until this line.
  field.context.pViewport = &field.viewport;
  // TownsDrawGlyph skips pixels of the transparent colour, so selected text, drawn with swapped
  // colours, would lose its strokes.
  if (field.context.cBackground == kTransparentBackground) field.context.cBackground = cBlackColour;

  const int32_t savedShowCount = nMouseCursorShowCount;
  const EventManagerPump savedPump = pCurrentEventManagerPump;
  const bool textInputWasOn = SDL_IsTextInputActive() == SDL_TRUE;
  const char* hint = SDL_GetHint(SDL_HINT_IME_SHOW_UI);
  // Copied because SDL's pointer may not outlive the SDL_SetHint below; hadHint tells an unset
  // hint from an empty one.
  const std::string savedHint = hint != nullptr ? hint : "";
  const bool hadHint = hint != nullptr;
  nMouseCursorShowCount = 0;
  pCurrentEventManagerPump = nullptr;
  SdlSuspendMouseGrab();
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  // Drops input already waiting, so that the key press that led here is not typed into the field.
  FlushInputEvents();
  SDL_FlushEvents(SDL_TEXTEDITING, SDL_TEXTINPUT);
  SetImeRectangle(start, field.viewport.top, field.viewport.bottom - field.viewport.top + 1);
  inputActive = 1;
  SDL_StartTextInput();

  pCurTextContext = &field.context;
  while (inputResult == 0) {
    DrawField(&field, entryText.c_str());
    PumpWindowMessages();
    // Cleared after the pump, not before it, so that HandleKey misses the key that ended a
    // composition but gets those of the next pump.
    inputCompositionChanged = 0;
    if (inputResult == 0) SDL_Delay(kIdleMs);
  }
  if (inputResult == 0) inputResult = -1;
  DrawField(&field, entryText.c_str());
  const bool accepted = inputResult > 0;
  if (accepted) std::memcpy(buffer, inputText, static_cast<size_t>(TextLength()) + 1);

  // From here on events are no longer taken by the field.
  inputActive = 0;
  pCurTextContext = context;
  SDL_StopTextInput();
  if (textInputWasOn) SDL_StartTextInput();
  if (hadHint) {
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, savedHint.c_str());
  } else {
    SDL_ResetHint(SDL_HINT_IME_SHOW_UI);
  }
  SdlResumeMouseGrab();
  pCurrentEventManagerPump = savedPump;
  nMouseCursorShowCount = savedShowCount;
  // The field swallowed key releases, so the game's key state may be stale: it is cleared, and
  // Ctrl and Alt are set again from what SDL reports as held.
  FlushInputEvents();
  ClearInputKeyStatePreservingModifiers();
  const SDL_Keymod modifiers = SDL_GetModState();
  SetInputKeyState(kInputKeyCtrl, (modifiers & KMOD_CTRL) != 0 ? 1 : 0);
  SetInputKeyState(kInputKeyAlt, (modifiers & KMOD_ALT) != 0 ? 1 : 0);
  nSystemKeyDown = (modifiers & KMOD_ALT) != 0 ? kAltVirtualKey : 0;
  // Leaves the caller's cursor just after the text, 40 pixels on for 10 bytes; a cancelled field
  // leaves it at the start.
  if (accepted) context->nCursorX = static_cast<int16_t>(start + kCellWidth * TextLength());
  return accepted ? 1 : 0;
}

// Returns 1 when the field has used up the event, 0 when it is left to the rest of the program.
int SdlHandleTownsTextInputEvent(const SDL_Event* event) {
  if (!inputActive || event == nullptr) return 0;
  switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keycode sym = event->key.keysym.sym;
      const uint16_t mod = event->key.keysym.mod;
      // Enter with Alt or GUI, and GUI+Q, are passed on as program shortcuts, not field input.
      const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
      if ((enter && (mod & (KMOD_ALT | KMOD_GUI)) != 0) ||
          (sym == SDLK_q && (mod & KMOD_GUI) != 0)) {
        return 0;
      }
      if (event->type == SDL_KEYUP) return 1;
      // A key that comes with a composition, or in the pump that ended one, belongs to the
      // input method, not to the field.
      if (inputResult != 0 || inputComposing || inputCompositionChanged) return 1;
      HandleKey(event->key);
      return 1;
    }
    case SDL_TEXTEDITING:
      inputComposing = event->edit.text[0] != '\0' ? 1 : 0;
      inputCompositionChanged = 1;
      // Each editing event replaces the previous composition instead of adding to it.
      inputComposition[0] = '\0';
      TownsInsertInput(event->edit.text, false);
      return 1;
    case SDL_TEXTINPUT:
      inputComposing = 0;
      inputComposition[0] = '\0';
      // Text that arrives after accepting or cancelling is swallowed, so the result cannot change
      // any more.
      if (inputResult == 0) TownsInsertInput(event->text.text, true);
      return 1;
    default:
      return 0;
  }
}
