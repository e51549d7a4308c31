// Fuzz target of the fonts of the font file: the input is one font section, in a block as the
// packet loader leaves fonts, loaded as the game's permanent font (and a copy as font 0). Text
// of every character code is drawn with it through text contexts (left-aligned and centred,
// wrapped, with and without a background, at a viewport's edges), single glyphs are drawn as
// the text drawer passes them, texts are measured, and the screenshot message is drawn into a
// frame with it. Nothing may be written outside the viewport (its block's guard zones stay
// whole), and a measure stays below 320 pixels plus one character.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/screen.h"
#include "fuzz/fuzz_screen.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/guarded_memory.h"
#include "port/graphics/screenshot.h"

namespace {

FontPacket* LoadedFont(const uint8_t* data, size_t size) {
  void* block = AllocateGuardedMemory(static_cast<uint32_t>(size));
  if (block == nullptr) std::abort();
  std::memcpy(block, data, size);
  return static_cast<FontPacket*>(block);
}

// Every character code but the terminator, in words of eight with blanks and line breaks.
std::string AllCharacters() {
  std::string text;
  for (int c = 1; c < 256; ++c) {
    text.push_back(static_cast<char>(c));
    if (c % 8 == 0) text.push_back(c % 32 == 0 ? '\n' : ' ');
  }
  return text;
}

void DrawTexts(TextContext* context, const Viewport& view) {
  static const std::string all = AllCharacters();
  struct Text {
    std::string text;
    int32_t x;
    int32_t y;
    uint8_t alignment;
  };
  const Text texts[] = {{all, view.left, view.top, 0},
                        {all, view.left + 40, view.top - 5, kCentredAlignment},
                        {std::string(90, 'W'), view.right - 3, view.bottom - 2, 0},
                        {"Mission  complete.\r\nReturn to base.", view.left, view.bottom - 4, kCentredAlignment}};
  for (const Text& text : texts) {
    DrawTextAt(context, text.x, text.y, text.text.c_str(), text.alignment);
    const int32_t width = MeasureTextPixelWidthClamped(text.text.c_str());
    if (width < 0 || width >= 320 + 256) std::abort();
  }
  // Glyphs as the text drawer passes them, across each edge of the viewport.
  const int32_t rows = GetFontLineHeight(context->pFont);
  const int32_t places[][2] = {{view.left - 2, view.top - 3}, {view.right - 3, view.bottom - 2}};
  for (int c = 0; c < 256; ++c) {
    const uint8_t character = static_cast<uint8_t>(c);
    const int32_t width = GetFontCharacterWidth(context->pFont, character);
    const auto& place = places[c % 2];
    context->nCursorX = static_cast<int16_t>(place[0]);
    DrawFontGlyph(character, context, rows, width, place[1]);
  }
}

void DrawScreenshotMessage() {
  std::snprintf(g_szScreenshotMessage, sizeof g_szScreenshotMessage, "Saved screenshot '%s'",
                "zv1-00001.png\xE9\x7F");
  g_dwScreenshotMessageEnd = SDL_GetTicks() + 3600000;
  static uint8_t frame[kSdlFramePixels];
  uint8_t palette[256 * 4];
  for (int i = 0; i < 256 * 4; ++i) palette[i] = static_cast<uint8_t>(i * 37);
  SdlScreenshotFrame(frame, palette);
  SdlResetScreenshotState();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty section loads as no font, and a font that does not load ends the game.
  if (size == 0 || size > 1 << 20) return 0;
  Viewport view = zv_fixtures::FuzzViewport(24, 12, 160, 80, 0);
  apTextFonts[1] = LoadedFont(data, size);
  apTextFonts[0] = LoadedFont(data, size);
  static char buffer[kDefaultTextBufferBytes];
  TextContext context = {};
  context.pViewport = &view;
  context.pTextBuffer = buffer;
  context.pTextWrite = buffer;
  context.nTextBufferSize = sizeof buffer;
  const struct {
    int32_t font;
    uint8_t background;
  } uses[] = {{1, kTransparentBackground}, {0, 4}};
  for (const auto& use : uses) {
    InitializeTextContextFromFont(&context, use.font, 15, use.background);
    if (context.pFont != apTextFonts[use.font]) std::abort();
    DrawTexts(&context, view);
    zv_fixtures::CheckViewportGuards(view);
  }
  DrawScreenshotMessage();
  free_viewport(&view);
  zv_fixtures::ResetDrawingState();
  return 0;
}
