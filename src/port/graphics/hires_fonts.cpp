// The hi-res fonts: four built-in cockpit fonts of line height 12 that replace the four known
// versions of the game's 6-row font 2 (found by size and CRC-32), and a copy of the game's
// font 0 for everything else.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "game/runtime/data_file.h"
#include "game/runtime/install_table.h"
#include "game/runtime/packet_file.h"
#include "game/runtime/packet_load.h"
#include "game/render/text_fonts.h"
#include "port/graphics/hires_hud_state.h"

// Supplies the font that stands in for a game font of a given height, and finds single glyph
// bitmaps in it. HiResFontFor recognises the game's cockpit font by its size and checksum and
// answers with a built-in one, drawn from text patterns on first use; other heights and unknown
// cockpit fonts get a private copy of the generic font. Both kinds share one byte layout, so the
// glyph functions treat them alike. The results of both looks into the font file are remembered in
// these globals until ForgetHiResFonts drops the copy and the recognised row.
uint8_t* g_pHiResFont = nullptr;
int32_t g_nHiResFontSize = 0;
// Set after a failed load, so that CopyGenericFont does not go back to the file for each piece of
// text.
bool g_bHiResFontUnavailable = false;
// -2 means not looked yet, -1 means looked and not recognised, and 0 or more is the row in
// kKnownCockpitFonts.
int32_t g_nHiResCockpitFont = -2;

namespace {

constexpr int32_t kFontDataFile = 0;
constexpr int32_t kGenericFontSection = 0;
constexpr int32_t kCockpitFontSection = 2;
// Glyph offsets are stored in two bytes, so nothing beyond this size could be reached.
constexpr int32_t kLargestFont = 65535;
constexpr int32_t kCockpitLowResRows = 6;
constexpr int32_t kBuiltInLineHeight = 12;
constexpr uint8_t kBuiltInForeground = 198;
constexpr uint8_t kBuiltInBackground = 0;

// The game's font 2 of the four language versions: its size and CRC-32, and the size of the
// built-in font that replaces it.
struct KnownCockpitFont {
  int32_t nSize;
  uint32_t dwCrc;
  int32_t nBuiltInSize;
};
// The row number found here also picks the array in apBuiltInFonts, so both tables must keep the
// same order, and each last number must equal the size of its array.
constexpr KnownCockpitFont kKnownCockpitFonts[kHiResCockpitFonts] = {
    {4342, 0xB2F668C0u, 14944},
    {4474, 0x56D9AEBCu, 15488},
    {4612, 0x2D9AA4FAu, 15232},
    {4672, 0x229354B3u, 15968}};

// These arrays hold zeros until BuildBuiltInFonts fills them.
uint8_t abHiResCockpitFont[14944];
uint8_t abHiResCockpitFontDe[15488];
uint8_t abHiResCockpitFontEs[15232];
uint8_t abHiResCockpitFontFr[15968];
uint8_t* const apBuiltInFonts[kHiResCockpitFonts] = {abHiResCockpitFont, abHiResCockpitFontDe,
                                                     abHiResCockpitFontEs, abHiResCockpitFontFr};

// The cockpit font's characters drawn on the game's 6-row grid ('#' ink, rows split by '|'),
// doubled below into 12 rows with their diagonals smoothed. Rows 0-4 hold capitals and digits,
// lower case sits on rows 2-4 with ascenders from row 0 and descenders on row 5.
struct Drawing {
  uint8_t cCode;
  // All rows of a drawing must be equally long, since Doubled takes the width from the first row
  // alone.
  const char* pszRows;
};

constexpr Drawing kCommonDrawings[] = {
    {' ', "...|...|...|...|...|..."},       {'!', "#|#|#|.|#|."},
    {'"', "#.#|#.#|...|...|...|..."},       {'#', "#.#|###|#.#|###|#.#|..."},
    {'$', ".##|##.|.#.|.##|##.|..."},       {'%', "#.#|..#|.#.|#..|#.#|..."},
    {'&', ".#.|#.#|.#.|#.#|.##|..."},       {'\'', "#|#|.|.|.|."},
    {'(', ".#|#.|#.|#.|.#|.."},             {')', "#.|.#|.#|.#|#.|.."},
    {'*', "...|#.#|.#.|#.#|...|..."},       {'+', "...|.#.|###|.#.|...|..."},
    {',', "..|..|..|..|.#|#."},             {'-', "...|...|###|...|...|..."},
    {'.', ".|.|.|.|#|."},                   {'/', "..#|..#|.#.|#..|#..|..."},
    {'0', ".#.|#.#|#.#|#.#|.#.|..."},       {'1', ".#.|##.|.#.|.#.|###|..."},
    {'2', "##.|..#|.#.|#..|###|..."},       {'3', "##.|..#|.#.|..#|##.|..."},
    {'4', "#.#|#.#|###|..#|..#|..."},       {'5', "###|#..|##.|..#|##.|..."},
    {'6', ".##|#..|##.|#.#|.#.|..."},       {'7', "###|..#|.#.|.#.|.#.|..."},
    {'8', ".#.|#.#|.#.|#.#|.#.|..."},       {'9', ".#.|#.#|.##|..#|##.|..."},
    {':', ".|#|.|#|.|."},                   {';', "..|.#|..|.#|#.|.."},
    {'<', "..#|.#.|#..|.#.|..#|..."},       {'=', "...|###|...|###|...|..."},
    {'>', "#..|.#.|..#|.#.|#..|..."},       {'?', "##.|..#|.#.|...|.#.|..."},
    {'@', ".##.|#..#|#.##|#...|.##.|...."}, {'A', ".#.|#.#|###|#.#|#.#|..."},
    {'B', "##.|#.#|##.|#.#|##.|..."},       {'C', ".##|#..|#..|#..|.##|..."},
    {'D', "##.|#.#|#.#|#.#|##.|..."},       {'E', "###|#..|##.|#..|###|..."},
    {'F', "###|#..|##.|#..|#..|..."},       {'G', ".##|#..|#.#|#.#|.##|..."},
    {'H', "#.#|#.#|###|#.#|#.#|..."},       {'I', "###|.#.|.#.|.#.|###|..."},
    {'J', "..#|..#|..#|#.#|.#.|..."},       {'K', "#.#|#.#|##.|#.#|#.#|..."},
    {'L', "#..|#..|#..|#..|###|..."},       {'M', "#...#|##.##|#.#.#|#...#|#...#|....."},
    {'N', "#..#|##.#|#.##|#..#|#..#|...."}, {'O', ".##.|#..#|#..#|#..#|.##.|...."},
    {'P', "##.|#.#|##.|#..|#..|..."},       {'Q', ".##.|#..#|#..#|#.#.|.#.#|...."},
    {'R', "##.|#.#|##.|#.#|#.#|..."},       {'S', ".##|#..|.#.|..#|##.|..."},
    {'T', "###|.#.|.#.|.#.|.#.|..."},       {'U', "#.#|#.#|#.#|#.#|###|..."},
    {'V', "#.#|#.#|#.#|#.#|.#.|..."},       {'W', "#...#|#...#|#.#.#|##.##|#...#|....."},
    {'X', "#.#|#.#|.#.|#.#|#.#|..."},       {'Y', "#.#|#.#|.#.|.#.|.#.|..."},
    {'Z', "###|..#|.#.|#..|###|..."},       {'[', "##|#.|#.|#.|##|.."},
    {'\\', "#..|#..|.#.|..#|..#|..."},      {']', "##|.#|.#|.#|##|.."},
    {'^', ".#.|#.#|...|...|...|..."},       {'_', "...|...|...|...|...|###"},
    {'`', "#.|.#|..|..|..|.."},             {'a', "...|...|.##|#.#|.##|..."},
    {'b', "#..|#..|##.|#.#|##.|..."},       {'c', "...|...|.##|#..|.##|..."},
    {'d', "..#|..#|.##|#.#|.##|..."},       {'e', "...|.##|#.#|##.|.##|..."},
    {'f', ".#|#.|##|#.|#.|.."},             {'g', "...|...|.##|#.#|.##|##."},
    {'h', "#..|#..|##.|#.#|#.#|..."},       {'i', "#|.|#|#|#|."},
    {'j', ".#|..|.#|.#|.#|#."},             {'k', "#..|#..|#.#|##.|#.#|..."},
    {'l', "#|#|#|#|#|."},                   {'m', ".....|.....|##.#.|#.#.#|#.#.#|....."},
    {'n', "...|...|##.|#.#|#.#|..."},       {'o', "...|...|.#.|#.#|.#.|..."},
    {'p', "...|...|##.|#.#|##.|#.."},       {'q', "...|...|.##|#.#|.##|..#"},
    {'r', "...|...|#.#|##.|#..|..."},       {'s', "...|...|.##|.#.|##.|..."},
    {'t', ".#.|###|.#.|.#.|.##|..."},       {'u', "...|...|#.#|#.#|.##|..."},
    {'v', "...|...|#.#|#.#|.#.|..."},       {'w', ".....|.....|#...#|#.#.#|.#.#.|....."},
    {'x', "...|...|#.#|.#.|#.#|..."},       {'y', "...|...|#.#|#.#|.##|##."},
    {'z', "...|...|##.|.#.|.##|..."},       {'{', ".##|.#.|##.|.#.|.##|..."},
    {'|', "#|#|#|#|#|#"},                   {'}', "##.|.#.|.##|.#.|##.|..."},
    {'~', "....|.#.#|#.#.|....|....|...."}};

// The accented characters of each language version, in the DOS code page.
constexpr Drawing kGermanDrawings[] = {
    {0x84, "#.#|...|.##|#.#|.##|..."}, {0x94, "#.#|...|.#.|#.#|.#.|..."},
    {0x81, "#.#|...|#.#|#.#|.##|..."}, {0x8E, "#.#|.#.|#.#|###|#.#|..."},
    {0x99, "#.#|.#.|#.#|#.#|.#.|..."}, {0x9A, "#.#|...|#.#|#.#|###|..."},
    {0xE1, "##.|#.#|##.|#.#|##.|#.."}};
// A code may appear in several of these tables with different drawings, because each table goes
// into a font of its own.
constexpr Drawing kSpanishDrawings[] = {
    {0xA0, "..#|...|.##|#.#|.##|..."}, {0x82, "..#|.##|#.#|##.|.##|..."},
    {0xA1, "..#|...|.#.|.#.|.#.|..."}, {0xA2, "..#|...|.#.|#.#|.#.|..."},
    {0xA3, "..#|...|#.#|#.#|.##|..."}, {0xA4, ".##|...|##.|#.#|#.#|..."},
    {0xA5, "####|....|##.#|#.##|#..#|...."}, {0xA8, ".#.|...|.#.|#..|.##|..."},
    {0xAD, "#|.|#|#|#|."},             {0x81, "#.#|...|#.#|#.#|.##|..."}};
constexpr Drawing kFrenchDrawings[] = {
    {0x85, "#..|...|.##|#.#|.##|..."}, {0x83, ".#.|#.#|.##|#.#|.##|..."},
    {0x87, "...|...|.##|#..|.##|.#."}, {0x82, "..#|.##|#.#|##.|.##|..."},
    {0x8A, "#..|.##|#.#|##.|.##|..."}, {0x88, ".#.|#.#|.##|##.|.##|..."},
    {0x89, "#.#|.##|#.#|##.|.##|..."}, {0x8C, ".#.|#.#|.#.|.#.|.#.|..."},
    {0x8B, "#.#|...|.#.|.#.|.#.|..."}, {0x93, ".#.|#.#|.#.|#.#|.#.|..."},
    {0x97, "#..|...|#.#|#.#|.##|..."}, {0x96, ".#.|#.#|#.#|#.#|.##|..."},
    {0x90, "..#|###|##.|#..|###|..."}};

// A drawing as rows of ink flags, one blank column added on the right for the spacing.
std::vector<std::string> GridOf(const char* rows) {
  // Starts with one empty row, and each '|' opens another, so six rows need five separators.
  std::vector<std::string> grid(1);
  for (const char* p = rows; *p != '\0'; ++p) {
    if (*p == '|') {
      grid.emplace_back();
    } else {
      grid.back().push_back(*p);
    }
  }
  // The spacing is added before doubling: a drawing 3 wide becomes 4 and then 8 pixels wide, with
  // the last two columns usually blank.
  for (std::string& row : grid) row.push_back('.');
  return grid;
}

// The grid doubled: each cell becomes four, and a corner takes the colour of the two
// neighbours it lies between when they agree (and the other two do not), so that diagonals
// come out as smooth steps instead of blocks.
std::vector<std::string> Doubled(const std::vector<std::string>& grid) {
  const int rows = static_cast<int>(grid.size());
  const int columns = static_cast<int>(grid[0].size());
  const auto at = [&](int y, int x) {
    // Cells outside the grid count as blank, which lets outer corners of the ink be rounded as
    // well.
    return y < 0 || x < 0 || y >= rows || x >= columns ? '.' : grid[y][x];
  };
  std::vector<std::string> out(static_cast<size_t>(2 * rows), std::string(2 * columns, '.'));
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      // The neighbours are a above, b to the right, c to the left and d below.
      const char p = at(y, x), a = at(y - 1, x), b = at(y, x + 1), c = at(y, x - 1),
                 d = at(y + 1, x);
      // Example for all four corners: in the rows "#." and ".#", the blank top right cell has ink
      // to its left and below but none above or to the right. Its bottom left corner therefore
      // turns to ink and fills the step between the two ink cells.
      out[2 * y][2 * x] = c == a && c != d && a != b ? a : p;
      out[2 * y][2 * x + 1] = a == b && a != c && b != d ? b : p;
      out[2 * y + 1][2 * x] = d == c && d != b && c != a ? c : p;
      out[2 * y + 1][2 * x + 1] = b == d && b != a && d != c ? d : p;
    }
  }
  return out;
}

// Writes each drawing as one string of 12 rows, top to bottom, into the slot of its character
// code; glyphs must have room for all 256 codes.
void AddDrawings(const Drawing* drawings, size_t count, std::string* glyphs) {
  for (size_t i = 0; i < count; ++i) {
    std::vector<std::string> grid = GridOf(drawings[i].pszRows);
    // Doubling must give exactly 12 rows, because BuildFont works out the width by dividing the
    // bitmap's length by the line height.
    grid.resize(kCockpitLowResRows, std::string(grid[0].size(), '.'));
    const std::vector<std::string> doubled = Doubled(grid);
    std::string& bitmap = glyphs[drawings[i].cCode];
    bitmap.clear();
    for (const std::string& row : doubled) bitmap += row;
  }
}

// One built-in font in the FontPacket format, its unused tail left zero.
void BuildFont(uint8_t* out, int32_t size, const Drawing* extra, size_t extraCount) {
  std::vector<std::string> glyphs(256);
  AddDrawings(kCommonDrawings, std::size(kCommonDrawings), glyphs.data());
  AddDrawings(extra, extraCount, glyphs.data());
  std::memset(out, 0, static_cast<size_t>(size));
  out[0] = kBuiltInLineHeight;
  out[2] = kBuiltInForeground;
  out[3] = kBuiltInBackground;
  int32_t offset = kFontHeaderBytes;
  for (int code = 0; code < 256; ++code) {
    const std::string& bitmap = glyphs[static_cast<size_t>(code)];
    // A code without a drawing keeps width 0, which HiResBitmap answers with null.
    if (bitmap.empty()) continue;
    // An 'A' is 8 pixels wide after spacing and doubling, so its 96 bytes divided by 12 give back
    // 8.
    const auto width = static_cast<int32_t>(bitmap.size() / kBuiltInLineHeight);
    // Tested before the tables are written, so a glyph that does not fit leaves no entry pointing
    // past the end; it and the codes after it stay undrawn.
    if (offset + static_cast<int32_t>(bitmap.size()) > size) break;
    out[4 + code] = static_cast<uint8_t>(width);
    // Offset 868 is stored as 100 here and 3 in the high table, as 3 * 256 + 100.
    out[260 + code] = static_cast<uint8_t>(offset & 0xFF);
    out[516 + code] = static_cast<uint8_t>(offset >> 8);
    // Blank pixels get the transparent value and not the background colour, so whatever lies
    // behind the text can show through.
    for (char ink : bitmap) out[offset++] = ink == '#' ? kBuiltInForeground : kHiResTransparent;
  }
}

// All versions are built together on the first request. The arrays do not depend on the game's
// files, so ForgetHiResFonts has no need to undo this.
void BuildBuiltInFonts() {
  static bool built = false;
  if (built) return;
  built = true;
  BuildFont(abHiResCockpitFont, sizeof abHiResCockpitFont, nullptr, 0);
  BuildFont(abHiResCockpitFontDe, sizeof abHiResCockpitFontDe, kGermanDrawings,
            std::size(kGermanDrawings));
  BuildFont(abHiResCockpitFontEs, sizeof abHiResCockpitFontEs, kSpanishDrawings,
            std::size(kSpanishDrawings));
  BuildFont(abHiResCockpitFontFr, sizeof abHiResCockpitFontFr, kFrenchDrawings,
            std::size(kFrenchDrawings));
}

// Loads a section of the font file quietly into a block of its own and hands it to use; the
// loader's error code and last allocation are put back, so the look leaves no trace.
template <typename Use>
bool LookAtFontSection(int32_t section, Use use) {
  const int16_t error = nPacketError;
  void* const lastAllocation = pLastPacketAllocation;
  bool looked = false;
  if (DiskFileNamed(kFontDataFile)) {
    const char* name = DiskFileName(kFontDataFile);
    const int32_t size = GetPacketSize(name, section);
    // Anything smaller could not hold the header and tables that the glyph functions read.
    if (size >= kFontHeaderBytes && size <= kLargestFont) {
      void* block = PacketLoad(name, section, nullptr, 0);
      if (block != nullptr) {
        // The block is released straight after this call, so the callback has to copy whatever it
        // wants to keep.
        looked = use(static_cast<const uint8_t*>(block), size);
        ReleasePacketHandle(block);
      }
    }
  }
  // Reached on every path, including a missing file or a refused size.
  nPacketError = error;
  pLastPacketAllocation = lastAllocation;
  return looked;
}

void LookAtCockpitFont() {
  // Set before the look, so that a missing or unknown font counts as an answer and the file is not
  // read again for each piece of text.
  g_nHiResCockpitFont = -1;
  LookAtFontSection(kCockpitFontSection, [](const uint8_t* bytes, int32_t size) {
    const uint32_t crc = SDL_crc32(0, bytes, static_cast<size_t>(size));
    for (int32_t row = 0; row < kHiResCockpitFonts; ++row) {
      // The size and the checksum must both agree; a changed font matches no row and falls back to
      // the generic copy.
      if (kKnownCockpitFonts[row].nSize == size && kKnownCockpitFonts[row].dwCrc == crc) {
        g_nHiResCockpitFont = row;
      }
    }
    return true;
  });
}

// Loads at most once: a copy already held is used as it is, and an earlier failure is answered
// without touching the file.
bool CopyGenericFont() {
  if (g_pHiResFont != nullptr) return true;
  if (g_bHiResFontUnavailable) return false;
  const bool copied = LookAtFontSection(kGenericFontSection, [](const uint8_t* bytes,
                                                                 int32_t size) {
    g_pHiResFont = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
    if (g_pHiResFont == nullptr) return false;
    std::memcpy(g_pHiResFont, bytes, static_cast<size_t>(size));
    g_nHiResFontSize = size;
    return true;
  });
  if (!copied) g_bHiResFontUnavailable = true;
  return copied;
}

}  // namespace

// The row must be a valid index into the known fonts, as HiResFontFor makes sure by passing only a
// row that was recognised. The bytes are static and must not be freed.
HiResFont BuiltInHiResCockpitFont(int32_t row) {
  BuildBuiltInFonts();
  return {apBuiltInFonts[row], kKnownCockpitFonts[row].nBuiltInSize};
}

// Height 6 tries the cockpit font first and still falls through to the generic one when it is not
// recognised. A generic result points at the shared copy, so it must not be used after
// ForgetHiResFonts.
bool HiResFontFor(int32_t height, HiResFont* font) {
  if (height == kCockpitLowResRows) {
    if (g_nHiResCockpitFont == -2) LookAtCockpitFont();
    if (g_nHiResCockpitFont >= 0) {
      *font = BuiltInHiResCockpitFont(g_nHiResCockpitFont);
      return true;
    }
  }
  if (!CopyGenericFont()) return false;
  *font = {g_pHiResFont, g_nHiResFontSize};
  return true;
}

// Back at -2, the next request for height 6 examines the font file afresh.
void ForgetHiResFonts() {
  std::free(g_pHiResFont);
  g_pHiResFont = nullptr;
  g_nHiResFontSize = 0;
  g_nHiResCockpitFont = -2;
}

// The height is a signed 16-bit value, so bytes FF FF read as -1; HiResBitmap turns such a font
// away.
int32_t HiResLineHeight(const HiResFont& font) {
  return static_cast<int16_t>(font.pBytes[0] | font.pBytes[1] << 8);
}

// Returns a pointer into the font's own bytes, one byte per pixel and row after row, or null when
// there is no usable glyph. The width is written only on success.
const uint8_t* HiResBitmap(const HiResFont& font, uint8_t character, int32_t* width) {
  if (font.pBytes == nullptr || font.nSize < kFontHeaderBytes) return nullptr;
  const int32_t w = font.pBytes[4 + character];
  const int32_t offset = font.pBytes[260 + character] | font.pBytes[516 + character] << 8;
  const int32_t rows = HiResLineHeight(font);
  // The whole bitmap has to lie between the header and the end of the font: 12 rows of 8 pixels at
  // offset 868 need a font of at least 964 bytes.
  if (w == 0 || rows <= 0 || offset < kFontHeaderBytes ||
      int64_t{offset} + int64_t{rows} * w > font.nSize) {
    return nullptr;
  }
  *width = w;
  return font.pBytes + offset;
}

// Byte 3 is the font's background colour, so a glyph made only of that and transparent pixels
// counts as blank. The bitmap and width must come from HiResBitmap for the same font, since height
// times width bytes are read without a further check.
bool HiResBitmapBlank(const HiResFont& font, const uint8_t* bitmap, int32_t width) {
  const int32_t pixels = HiResLineHeight(font) * width;
  for (int32_t i = 0; i < pixels; ++i) {
    if (bitmap[i] != kHiResTransparent && bitmap[i] != font.pBytes[3]) return false;
  }
  return true;
}
