// Translation catalogs ("ZVT2"): translated texts by context and message key, replacement
// glyphs for the game's four fonts, and the optional "ZVA1" byte edits of pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kTranslationCatalogLowest = 12;
constexpr size_t kTranslationCatalogHighest = 16777216;
constexpr int32_t kTranslationFonts = 4;

struct TranslationMessage {
  const char* context;
  const char* key;
  const char* text;
};

// A font's replacement glyphs and the font section they fit.
struct TranslationFont {
  const uint8_t* glyphs;  // the first glyph record; null when the catalog has none for the font
  uint32_t crc;           // CRC-32 of the whole font section it expects
  uint16_t count;         // glyph records: u8 code, u8 width, then width x height pixels
  uint8_t height;
  uint8_t foreground;
  uint8_t background;
};

// The edits of one picture section.
struct TranslationArtwork {
  const char* name;      // the packet file ("TITLE.VGA" ...)
  const uint8_t* edits;  // u32 offset, u32 replaced length, u32 new length N, N bytes; ascending
  uint32_t size;         // size and CRC-32 of the section it edits
  uint32_t crc;
  uint32_t editedSize;   // size and CRC-32 of the edited section
  uint32_t editedCrc;
  uint32_t editCount;
  int16_t section;
};

struct TranslationCatalog {
  std::vector<uint8_t> image;  // the whole file; the tables point into it
  std::vector<TranslationMessage> messages;  // sorted by (context, key)
  TranslationFont fonts[kTranslationFonts] = {};
  std::vector<TranslationArtwork> artwork;
};

// Checks every record of a catalog file image and builds its tables (catalog->image takes the
// bytes): true, or false (the catalog emptied) on the first fault.
bool SdlParseTranslationCatalog(std::vector<uint8_t> bytes, TranslationCatalog* catalog);
