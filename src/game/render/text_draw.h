// Text utilities on the current text context: cursor and buffer, word-wrapped and centred
// strings, and the intro's large-letter captions and subtitles.
#pragma once

#include <cstdint>

struct FontPacket;
struct FontWorkspace;
struct RLEShape;
struct TextContext;
struct Viewport;

constexpr int32_t kIntroFontFullStopFrame = 58;
constexpr int32_t kIntroFontCommaFrame = 59;

extern RLEShape* pIntroFont;  // frames 0..57 "A".."z", 58 ".", 59 ","

void SetTextContext(TextContext* context);
void SetTextCursor(int32_t x, int32_t y);
int16_t FontHeight(const FontPacket* font);
int32_t GetFontCharWidth(int32_t character);
// Stores the character at the write position and terminates the text; nothing once the
// buffer is full.
void AppendTextCharacter(int32_t character);
void ResetStringBuilder(TextContext* context);
// Gives the context a text buffer of size bytes and empties it.
void SetTextContextBuffer(TextContext* context, char* buffer, uint32_t size);
FontWorkspace* AllocateFontWorkspace(const FontPacket* font);
void FreeFontWorkspace(FontWorkspace* workspace);

// Draws the text at the current context's cursor, word-wrapped inside its viewport.
void DrawTextString(const char* text);
void DrawTextCharacter(int32_t character);
// Large intro letters centred on x into the space view buffer: 0.
int32_t DrawCenteredScaledIntroText(const char* text, int32_t x, int32_t y, int32_t scale);
// Centred subtitle lines of the intro font: 0.
int32_t print_subtitle(Viewport* viewport, int32_t ignored, const char* text);
// Width of the text's first line in the intro font.
int32_t GetLineLength(const char* text);

void WaitForVerticalBlankThunk();
void SetWholePaletteFromTriplets(const uint8_t* triplets);
void ReleaseVideoResourcesHook();
