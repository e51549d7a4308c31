// The remake's text: the built-in 8 x 12 HUD font, proportional sizes of the Mac bitmap font the
// user supplies (with the HUD font's glyphs in its place when it cannot be read), text widths and
// the room screens' subtitle line.
#pragma once

#include <cstddef>
#include <cstdint>

struct SDL_Renderer;
struct SDL_Texture;

constexpr int kNrvGlyphCount = 95;  // characters 32-126
constexpr int kNrvHudGlyphWidth = 8;
constexpr int kNrvHudGlyphHeight = 12;
constexpr int kNrvHudAdvance = 5;
constexpr int kNrvSubtitleWidth = 275;
constexpr size_t kNrvLongestSubtitle = 255;

// The built-in HUD glyphs: 12 rows a glyph, bit 7 the leftmost pixel.
extern const uint8_t kNrvHudGlyphs[kNrvGlyphCount][kNrvHudGlyphHeight];

struct NrvGlyphRect {
  int32_t x;
  int32_t y;
  int32_t w;
  int32_t h;
};

struct NrvTextFont {
  SDL_Texture* pTexture;  // the strike, opaque white on transparent, alpha blending
  NrvGlyphRect aGlyphs[kNrvGlyphCount];
  int anAdvances[kNrvGlyphCount];
  int nAscent;  // from a glyph rectangle's top to the baseline
  int anLeftOffsets[kNrvGlyphCount];  // drawn this many pixels left of the pen
};

// A Mac bitmap font record checked and laid out: the glyphs of 32-126 in its strike.
struct NrvMacFontLayout {
  int nStrikeWidth;   // pixels (row words x 16)
  int nStrikeHeight;
  size_t nStrikeOffset;  // the strike image's first byte
  NrvGlyphRect aGlyphs[kNrvGlyphCount];
  int anAdvances[kNrvGlyphCount];
  int anLeftOffsets[kNrvGlyphCount];
  int nAscent;
};
// 1 with the layout, 0 when the record is unsupported or malformed.
int NrvLayoutMacFont(const uint8_t* font, size_t size, NrvMacFontLayout* layout);

// The HUD font's texture (128 x 72), or null with SDL's error text.
SDL_Texture* SdlCreateNrvFont(SDL_Renderer* renderer);
// HUD text from x on the baseline; colour 0xAABBGGRR (red, green and blue used). 0 or -1.
int SdlDrawNrvText(SDL_Renderer* renderer, SDL_Texture* font, int x, int baseline, uint32_t colour, const char* text);
// The proportional font of the point size, or the HUD font's glyphs in its place: 0, or -1 when
// not even that texture could be made.
int SdlCreateNrvTextFont(SDL_Renderer* renderer, NrvTextFont* font, int pointSize);
// Destroys the font's texture and clears the record.
void SdlDestroyNrvTextFont(NrvTextFont* font);
// The sum of the characters' advances.
int SdlNrvTextWidth(const NrvTextFont* font, const char* text);
int SdlDrawNrvProportionalText(SDL_Renderer* renderer, const NrvTextFont* font, int x, int baseline, uint32_t colour,
                               const char* text);

// One subtitle line: where it starts in the copied text, its length and width.
struct NrvSubtitleLine {
  size_t nStart;
  size_t nLength;
  int nWidth;
};
// The first line of text's length characters that fits in width pixels: the characters it takes,
// its width, and in *next where the line after it starts. A line that does not fit breaks at its
// last space that fits (the space left out), else where it no longer fits, after one character
// at least.
size_t NrvFitLine(const NrvTextFont* font, const char* text, size_t length, int width, int* lineWidth, size_t* next);
// The copied text (CR and LF left out, at most 255 characters) broken into lines of at most 275
// pixels: the number of lines (at most 255).
int NrvBreakSubtitle(const NrvTextFont* font, const char* text, char* copy, NrvSubtitleLine* lines);
// The rows that the room subtitle of the text covers on the screen: from the first line's glyph
// tops (top) to below the last line's glyphs (bottom, not covered); both the first baseline for
// an empty text.
void NrvRoomSubtitleRows(const NrvTextFont* font, const char* text, int* top, int* bottom);
// The subtitle of a room screen: centred white lines near the bottom. 0 or -1.
int SdlDrawNrvRoomSubtitle(SDL_Renderer* renderer, const NrvTextFont* font, const char* text);
