// Fonts and text contexts: the game's bitmap fonts, the records that bind a viewport, cursor,
// font and colours, one glyph at the cursor, drawing a string at a place, and measuring.
#pragma once

#include <cstdint>

struct Viewport;

// A font packet: int16 line height, foreground and background marker bytes, 256 widths, 256
// low and 256 high bytes of glyph offsets from the font's start, then glyphs of line height
// rows of width bytes (255 transparent).
struct FontPacket;

constexpr int32_t kFontHeaderBytes = 772;
constexpr int32_t kTextFontCount = 4;
constexpr uint8_t kTransparentBackground = 255;
constexpr uint8_t kCentredAlignment = 2;
constexpr uint32_t kDefaultTextBufferBytes = 512;
constexpr uint32_t kTextWorkspaceBytes = 256;

// The font work record: two int32 values 5 and 5 and a table of 25 fives (nothing reads them).
struct FontWorkspaceRecord {
  int32_t nFirst;
  int32_t nSecond;
  uint8_t abTable[25];
};
struct FontWorkspace {
  FontWorkspaceRecord* pRecord;
};

struct TextContext {
  Viewport* pViewport;         // drawn into
  int16_t nCursorX;            // absolute viewport coordinates; y is the glyph's top row
  int16_t nCursorY;
  FontPacket* pFont;
  uint8_t cForeground;
  uint8_t cBackground;         // 255 = transparent
  char* pTextBuffer;           // the text being collected
  char* pTextWrite;            // where the next character goes
  uint8_t cAlignment;          // 2 = every line centred, else left-aligned
  FontWorkspace* pFontWorkspace;
  // Bytes pTextBuffer holds (terminator included); appends stop there. 0 takes nothing.
  uint32_t nTextBufferSize;
};

extern TextContext* pCurTextContext;        // the current context
extern TextContext stDefaultTxtContext;     // the template context (font 1 on the screen copy)
extern FontPacket* apTextFonts[kTextFontCount];          // fonts 0..3, loaded once, kept
extern FontWorkspace* apFontWorkspaces[kTextFontCount];  // their work records
extern uint8_t abPaletteTranslation[256];   // identity, except while a glyph is drawn
extern char szDefaultTxtBuf[kDefaultTextBufferBytes];    // buffer the game's contexts share
extern char szTxtWorkspaceBuffer[kTextWorkspaceBytes];   // buffer of panels and prompts

// Reading a font, checked against its packet's size: the line height (0 for a font too short
// for its header), a character's width (0 likewise) and a glyph's first byte, or null when the
// glyph's rows do not lie inside the font.
int16_t GetFontLineHeight(const FontPacket* font);
uint8_t GetFontCharacterWidth(const FontPacket* font, uint8_t character);
const uint8_t* GetFontGlyph(const FontPacket* font, uint8_t character, int32_t rows,
                            int32_t width);
uint8_t GetFontForegroundMarker(const FontPacket* font);
uint8_t GetFontBackgroundMarker(const FontPacket* font);

// Loads font 0..3 when it is not loaded yet (data file 0, section = font), binds it and the
// colours to the context and makes the context current.
void InitializeTextContextFromFont(TextContext* context, int32_t font, uint8_t foreground,
                                   uint8_t background);
// Releases a loaded font and its work record; font 1 is never released.
void ReleaseTextFont(int32_t font);
// Draws one glyph of the context's font at its cursor x and row y and advances the cursor by
// width; rows and columns outside the viewport are not drawn.
void DrawFontGlyph(uint8_t character, TextContext* context, int32_t rows, int32_t width,
                   int32_t y);
void DrawTextAt(TextContext* context, int32_t x, int32_t y, const char* text, uint8_t alignment);
// The text's width in the current font, stopping near 320 pixels.
int32_t MeasureTextPixelWidthClamped(const char* text);
char* DosStrcat(char* destination, const char* source);

// Forgets the current context and every font (releasing them) and empties the buffers.
void ResetTextFonts();
