// Text utilities: the current context's cursor and buffer, word-wrapped and centred strings,
// and the intro's large letters and subtitles drawn with the intro font's frames.
#include "game/render/text_draw.h"

#include "game/render/frame_layer.h"
#include "game/render/rle_shape.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/guarded_memory.h"
#include "port/editions/towns.h"
#include "port/graphics/video.h"

// Puts text on viewports by two separate routes. The first works on pCurTextContext:
// DrawTextString breaks a string into lines and hands each character to DrawTextCharacter, which
// calls DrawFontGlyph, and that moves the context's cursor on for the next character. A context
// must therefore be made current first; without one these calls draw nothing. The second route
// ignores contexts and treats letters as frames of pIntroFont, measuring a line first so that it
// can be centred and then drawing it with the same advances.
RLEShape* pIntroFont = nullptr;

namespace {

constexpr int32_t kSubtitleLineHeight = 16;
constexpr int32_t kSubtitleBlank = 6;
constexpr int32_t kSubtitleAreaHeight = 128;

// The codes from 'A' to 'z' map straight to frames 0 to 57, so 'a' is frame 32 and the six signs
// between 'Z' and 'a' have frames too. Digits and other characters give -1.
int32_t IntroFrameOf(char c) {
  if (c == ',') return kIntroFontCommaFrame;
  if (c == '.') return kIntroFontFullStopFrame;
  if (c >= 'A' && c <= 'z') return c - 'A';
  return -1;
}

// The right extent of an intro-font frame plus the gap of 2, or -1 when the frame is missing.
int32_t SubtitleAdvance(int32_t frame) {
  ShortRect bounds;
  // Placing the frame at 0, 0 makes bounds.right its extent from the pen: a right edge of 9 gives
  // an advance of 11.
  if (GetShapeFrameBounds(&bounds, 0, 0, pIntroFont, frame) == 0) return -1;
  return bounds.right + 2;
}

bool IsBreak(char c) { return c == '\n' || c == '\r'; }

// Returns to the viewport's left edge, not to the column where the string began.
void LineBreak(TextContext* context, int32_t lineHeight) {
  context->nCursorX = context->pViewport->left;
  context->nCursorY = static_cast<int16_t>(context->nCursorY + lineHeight);
}

}  // namespace

// Only the pointer is kept, so the context must outlive its time as the current one.
void SetTextContext(TextContext* context) { pCurTextContext = context; }

void SetTextCursor(int32_t x, int32_t y) {
  if (pCurTextContext == nullptr) return;
  pCurTextContext->nCursorX = static_cast<int16_t>(x);
  pCurTextContext->nCursorY = static_cast<int16_t>(y);
}

int16_t FontHeight(const FontPacket* font) { return GetFontLineHeight(font); }

int32_t GetFontCharWidth(int32_t character) {
  if (pCurTextContext == nullptr) return 0;
  // The cast maps a negative char to its byte value, so -28 looks up width 228 instead of indexing
  // before the table.
  return GetFontCharacterWidth(pCurTextContext->pFont, static_cast<uint8_t>(character));
}

// The game appended without looking at the buffer's end; here the text stops there.
void AppendTextCharacter(int32_t character) {
  TextContext* context = pCurTextContext;
  if (context == nullptr || context->pTextBuffer == nullptr || context->pTextWrite == nullptr) {
    return;
  }
  const uintptr_t used = reinterpret_cast<uintptr_t>(context->pTextWrite) -
                         reinterpret_cast<uintptr_t>(context->pTextBuffer);
  // One byte stays reserved for the terminator: a size of 4 takes three characters, and a size of
  // 0 takes none. The pointer comparison is needed as well, because a write position one byte
  // before the buffer would wrap used + 1 to 0.
  if (context->pTextWrite < context->pTextBuffer || used + 1 >= context->nTextBufferSize) return;
  *context->pTextWrite++ = static_cast<char>(character);
  *context->pTextWrite = '\0';
}

void ResetStringBuilder(TextContext* context) {
  if (context == nullptr) return;
  context->pTextWrite = context->pTextBuffer;
  if (context->pTextBuffer != nullptr && context->nTextBufferSize > 0) context->pTextBuffer[0] = '\0';
}

void SetTextContextBuffer(TextContext* context, char* buffer, uint32_t size) {
  if (context == nullptr) return;
  context->pTextBuffer = buffer;
  // A null buffer forces the size to 0, whatever the caller passed, so that appends are refused.
  context->nTextBufferSize = buffer != nullptr ? size : 0;
  ResetStringBuilder(context);
}

FontWorkspace* AllocateFontWorkspace(const FontPacket*) {
  auto* holder = static_cast<FontWorkspace*>(AllocateGuardedMemory(sizeof(FontWorkspace)));
  if (holder == nullptr) return nullptr;
  auto* record =
      static_cast<FontWorkspaceRecord*>(AllocateGuardedMemory(sizeof(FontWorkspaceRecord)));
  // Both blocks or neither: the holder is given back when the record cannot be allocated, so a
  // null result leaves nothing to free.
  if (record == nullptr) {
    FreeGuardedAllocation(holder);
    return nullptr;
  }
  record->nFirst = 5;
  record->nSecond = 5;
  for (uint8_t& entry : record->abTable) entry = 5;
  holder->pRecord = record;
  return holder;
}

void FreeFontWorkspace(FontWorkspace* workspace) {
  if (workspace == nullptr) return;
  // The record goes first, since its pointer is read from the holder.
  FreeGuardedAllocation(workspace->pRecord);
  FreeGuardedAllocation(workspace);
}

void DrawTextCharacter(int32_t character) {
  TextContext* context = pCurTextContext;
  if (context == nullptr || context->pViewport == nullptr) return;
  // When this call reports the character as handled, the context's cursor is not moved here.
  if (SdlDrawTownsCharacter(character)) return;
  const uint8_t c = static_cast<uint8_t>(character);
  if (c == 0) return;
  // A carriage return only goes back to the left edge; a newline does that and also moves down one
  // line height.
  if (c == '\r') {
    context->nCursorX = context->pViewport->left;
  } else if (c == '\n') {
    LineBreak(context, GetFontLineHeight(context->pFont));
  } else {
    DrawFontGlyph(c, context, GetFontLineHeight(context->pFont),
                  GetFontCharacterWidth(context->pFont, c), context->nCursorY);
  }
}

// A word that does not fit is moved to the next line, or skipped when it starts at the left
// clip already; a line that runs out of room is cut at its last blank.
void DrawTextString(const char* text) {
  if (text == nullptr || SdlDrawTownsText(text)) return;
  TextContext* context = pCurTextContext;
  if (context == nullptr || context->pViewport == nullptr) return;
  const int32_t left = context->pViewport->left;
  const int32_t right = context->pViewport->right;
  const int32_t lineHeight = GetFontLineHeight(context->pFont);
  const bool centred = context->cAlignment == kCentredAlignment;
  const char* p = text;
  while (*p != '\0') {
    while (*p == ' ') ++p;
    if (*p == '\0') break;
    const int32_t start = context->nCursorX;
    int32_t x = start;
    const char* q = p;
    const char* lineEnd = nullptr;
    const char* lastBlank = nullptr;
    int32_t endX = start;
    int32_t blankX = start;
    bool cut = false;
    // Measures ahead from p without drawing. It ends with lineEnd set to the end of what fits, or
    // null when not even one word does.
    for (;;) {
      const char c = *q;
      if (c == '\0' || IsBreak(c)) {
        // A break character belongs to the line it ends, so that DrawTextCharacter performs the
        // move to the next line; endX leaves it out of the width.
        lineEnd = c == '\0' ? q : q + 1;
        endX = x;
        break;
      }
      const int32_t width = GetFontCharacterWidth(context->pFont, static_cast<uint8_t>(c));
      // Reaching right already counts as too wide. With right at 319 and a width of 8, a glyph at
      // x 310 fits, while one at 311 ends the line.
      if (x + width >= right) {
        cut = true;
        if (c == ' ') {
          lineEnd = q;
          endX = x;
        } else if (lastBlank != nullptr) {
          lineEnd = lastBlank;
          endX = blankX;
        }
        break;
      }
      if (c == ' ') {
        lastBlank = q;
        blankX = x;
      }
      x += width;
      ++q;
    }
    if (lineEnd == nullptr) {
      // Nothing fits: the first word is wider than the room from the cursor.
      if (start != left) {
        // The word is tried again from the left edge. If it is still too wide there, the other
        // branch skips it, which keeps the loop from running forever.
        LineBreak(context, lineHeight);
      } else {
        while (*p != '\0' && *p != ' ' && !IsBreak(*p)) ++p;
      }
      continue;
    }
    if (centred) {
      context->nCursorX = static_cast<int16_t>(left + (start + right - endX - left + 1) / 2);
    }
    for (const char* c = p; c < lineEnd; ++c) DrawTextCharacter(static_cast<uint8_t>(*c));
    // Drawing moved the cursor, so the column is put back for measuring the next line; after a
    // cut, LineBreak then sets it to the left edge.
    if (centred) context->nCursorX = static_cast<int16_t>(start);
    if (cut) LineBreak(context, lineHeight);
    p = lineEnd;
  }
}

int32_t DrawCenteredScaledIntroText(const char* text, int32_t x, int32_t y, int32_t scale) {
  if (text == nullptr || pIntroFont == nullptr) return 0;
  Viewport* viewport = &stSpaceBufferViewport;
  auto letterWidth = [&](char c, int32_t* width) {
    ShortRect bounds;
    // A letter without a frame is rejected before its size is asked for, so both passes below
    // leave it out alike.
    if (GetShapeFrameBounds(&bounds, 0, 0, pIntroFont, c - 'A') == 0) return false;
    GetTransformedShapeBounds(viewport, 0, 0, pIntroFont, c - 'A', 0, scale, 0, &bounds);
    *width = bounds.right - bounds.left + scale / 128 + 1;
    return true;
  };
  // The first pass adds up the width and the second draws; both must apply the same rules or the
  // line would sit off centre. Only the text before the first newline counts. A scale of 256 makes
  // a blank 6 pixels wide, 512 makes it 12.
  int32_t total = 0;
  for (const char* p = text; *p != '\0' && *p != '\n'; ++p) {
    int32_t width;
    if (*p >= 'A' && *p <= 'z' && letterWidth(*p, &width)) total += width;
    if (*p == ' ') total += 6 * scale / 256;
  }
  int32_t pen = x - total / 2;
  const int32_t top = y - scale / 32;
  for (const char* p = text; *p != '\0' && *p != '\n'; ++p) {
    int32_t width;
    if (*p >= 'A' && *p <= 'z' && letterWidth(*p, &width)) {
      // The letter is drawn into the buffer only when the recorder does not take it; the pen
      // advances in both cases.
      if (!SdlRecordSpaceSprite(viewport, pIntroFont, *p - 'A', 0, scale, kFlipNone, pen, top)) {
        DrawSpriteScaled(viewport, pen, top, pIntroFont, *p - 'A', 0, scale, kFlipNone);
      }
      pen += width;
    }
    if (*p == ' ') pen += 6 * scale / 256;
  }
  return 0;
}

// Must add up exactly what print_subtitle advances by, since that centres each line with this
// result. Letters advancing 11 make "A B" 11 + 6 + 11 = 28 wide.
int32_t GetLineLength(const char* text) {
  int32_t length = 0;
  for (const char* p = text; p != nullptr && *p != '\0' && *p != '\n'; ++p) {
    if (*p == ' ') {
      length += kSubtitleBlank;
      continue;
    }
    const int32_t frame = IntroFrameOf(*p);
    const int32_t advance = frame >= 0 ? SubtitleAdvance(frame) : -1;
    if (advance >= 0) length += advance;
  }
  return length;
}

// The second argument is not read: the lines' height depends on their count alone.
int32_t print_subtitle(Viewport* viewport, int32_t, const char* text) {
  if (text == nullptr) return 0;
  int32_t lines = 1;
  for (const char* p = text; *p != '\0'; ++p) lines += *p == '\n' ? 1 : 0;
  // One line starts at y 56 and two at 48; more than eight give a negative y. A trailing newline
  // counts as a further line.
  int32_t y = (kSubtitleAreaHeight - kSubtitleLineHeight * lines) / 2;
  int32_t x = (kScreenWidth - GetLineLength(text)) / 2;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '\n') {
      y += kSubtitleLineHeight;
      // Each line is centred by its own width, measured from just after the newline.
      x = (kScreenWidth - GetLineLength(p + 1)) / 2;
      continue;
    }
    if (*p == ' ') {
      x += kSubtitleBlank;
      continue;
    }
    const int32_t frame = IntroFrameOf(*p);
    const int32_t advance = frame >= 0 ? SubtitleAdvance(frame) : -1;
    if (advance < 0) continue;
    DrawSpriteDefault(viewport, x, y, pIntroFont, frame);
    x += advance;
  }
  // Only text drawn straight into the screen's frame is followed by these calls; an off-screen
  // buffer triggers none.
  if (ViewportIsOnScreen(viewport)) {
    DIBslam();
    DIBslamReal();
  }
  return 0;
}

void WaitForVerticalBlankThunk() { DIBwaitForVerticalBlank(); }
void SetWholePaletteFromTriplets(const uint8_t* triplets) { DIBwholePaletteFromTriplets(triplets); }
void ReleaseVideoResourcesHook() {}
