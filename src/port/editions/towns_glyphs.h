// The FM Towns edition's Shift-JIS characters: their glyphs in the built-in 8x8 font, the
// Unicode code point of each glyph, and reading one character of a text.
#pragma once

#include <cstdint>

constexpr int32_t kTownsGlyphCount = 9092;
constexpr int32_t kTownsGlyphRows = 8;
constexpr int32_t kTownsDoubleByteGlyphs = 256;  // glyph of the first double-byte character
constexpr int32_t kTownsGlyphColumns = 188;      // trail bytes per lead byte
constexpr int32_t kTownsSingleWidth = 4;         // pixels of a single-byte glyph (bits 7..4)
constexpr int32_t kTownsDoubleWidth = 8;

// Glyph images, one byte per row from the top, bit 7 the leftmost pixel; glyph 0 is the box.
// Generated at build time (tools/towns_font).
extern const uint8_t abTownsFont[kTownsGlyphCount][kTownsGlyphRows];
// Code point of each glyph's character by code page 932, 0 for a lead byte or an undefined code.
extern const uint16_t awTownsUnicode[kTownsGlyphCount];

inline bool SdlIsTownsLeadByte(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}
inline bool SdlIsTownsTrailByte(uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// The glyph of a lead byte with its trail byte.
inline int32_t SdlTownsDoubleGlyph(uint8_t lead, uint8_t trail) {
  const int32_t row = lead <= 0x9F ? lead - 0x81 : lead - 0xC1;
  const int32_t column = trail <= 0x7E ? trail - 0x40 : trail - 0x41;
  return kTownsDoubleByteGlyphs + row * kTownsGlyphColumns + column;
}

struct TownsCharacter {
  int32_t glyph;  // 0..kTownsGlyphCount - 1
  int32_t width;  // pixels: 4 or 8
  int32_t bytes;  // consumed: 1 or 2
};

// The character at text (which is not at its terminator): a single byte, a lead byte with its
// valid trail, or a lead byte whose trail is not valid, which reads as the box and takes only
// the lead byte.
inline TownsCharacter TownsGlyph(const char* text) {
  const auto lead = static_cast<uint8_t>(text[0]);
  if (!SdlIsTownsLeadByte(lead)) return {lead, kTownsSingleWidth, 1};
  const auto trail = static_cast<uint8_t>(text[1]);
  if (!SdlIsTownsTrailByte(trail)) return {0, kTownsDoubleWidth, 1};
  return {SdlTownsDoubleGlyph(lead, trail), kTownsDoubleWidth, 2};
}
