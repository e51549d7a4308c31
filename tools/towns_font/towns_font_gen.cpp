// Build-time generator of the FM Towns 8x8 Japanese font: every glyph of the code page 932 rows
// the game's text uses, rasterised at 8 pixels from a packaged 8x8 TrueType font, and the
// Unicode code point of each glyph's character as SDL's iconv reads code page 932.
//
// Usage: towns_font_gen <font.ttf> <output.cpp>
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kGlyphCount = 9092;
constexpr int kGlyphRows = 8;
constexpr int kDoubleByteFirst = 256;
constexpr int kColumnsPerRow = 188;
constexpr int kLeadRows = 47;
constexpr int kFlattenSteps = 8;  // line segments per quadratic curve

struct Font {
  std::vector<uint8_t> bytes;
  uint32_t glyf = 0, loca = 0, cmap4 = 0;
  uint16_t unitsPerEm = 0, glyphCount = 0;
  int16_t ascender = 0;
  bool longLoca = false;

  bool Has(uint32_t offset, uint32_t size) const {
    return offset <= bytes.size() && bytes.size() - offset >= size;
  }
  uint16_t U16(uint32_t offset) const {
    return Has(offset, 2) ? static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]) : 0;
  }
  int16_t S16(uint32_t offset) const { return static_cast<int16_t>(U16(offset)); }
  uint32_t U32(uint32_t offset) const {
    return static_cast<uint32_t>(U16(offset)) << 16 | U16(offset + 2);
  }
};

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "towns_font_gen: %s\n", what);
  std::exit(1);
}

bool LoadFont(const char* path, Font* font) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    font->bytes.insert(font->bytes.end(), chunk, chunk + got);
  }
  std::fclose(file);
  const uint16_t tables = font->U16(4);
  uint32_t head = 0, hhea = 0, maxp = 0, cmap = 0;
  for (uint16_t i = 0; i < tables; ++i) {
    const uint32_t record = 12 + 16u * i;
    if (!font->Has(record, 16)) return false;
    const std::string tag(reinterpret_cast<const char*>(&font->bytes[record]), 4);
    const uint32_t offset = font->U32(record + 8);
    if (tag == "head") head = offset;
    if (tag == "hhea") hhea = offset;
    if (tag == "maxp") maxp = offset;
    if (tag == "cmap") cmap = offset;
    if (tag == "glyf") font->glyf = offset;
    if (tag == "loca") font->loca = offset;
  }
  if (head == 0 || hhea == 0 || maxp == 0 || cmap == 0 || font->glyf == 0 || font->loca == 0) {
    return false;
  }
  font->unitsPerEm = font->U16(head + 18);
  font->longLoca = font->S16(head + 50) == 1;
  font->ascender = font->S16(hhea + 4);
  font->glyphCount = font->U16(maxp + 4);
  const uint16_t subtables = font->U16(cmap + 2);
  for (uint16_t i = 0; i < subtables; ++i) {
    const uint32_t record = cmap + 4 + 8u * i;
    const uint32_t sub = cmap + font->U32(record + 4);
    if (font->U16(record) == 3 && font->U16(record + 2) == 1 && font->U16(sub) == 4) {
      font->cmap4 = sub;
    }
  }
  return font->unitsPerEm > 0 && font->cmap4 != 0;
}

// The glyph id of a Basic Multilingual Plane code point (format 4 of the Windows cmap).
uint16_t GlyphId(const Font& font, uint32_t codePoint) {
  if (codePoint == 0 || codePoint > 0xFFFF) return 0;
  const uint32_t sub = font.cmap4;
  const uint16_t segments = font.U16(sub + 6) / 2;
  const uint32_t ends = sub + 14;
  const uint32_t starts = ends + 2u * segments + 2;
  const uint32_t deltas = starts + 2u * segments;
  const uint32_t ranges = deltas + 2u * segments;
  for (uint16_t s = 0; s < segments; ++s) {
    if (font.U16(ends + 2u * s) < codePoint) continue;
    const uint16_t start = font.U16(starts + 2u * s);
    if (start > codePoint) return 0;
    const uint16_t delta = font.U16(deltas + 2u * s);
    const uint16_t range = font.U16(ranges + 2u * s);
    if (range == 0) return static_cast<uint16_t>(codePoint + delta);
    const uint16_t glyph = font.U16(ranges + 2u * s + range + 2u * (codePoint - start));
    return glyph == 0 ? 0 : static_cast<uint16_t>(glyph + delta);
  }
  return 0;
}

struct Point {
  double x, y;
};
using Contour = std::vector<Point>;

uint32_t GlyphOffset(const Font& font, uint16_t glyph) {
  return font.longLoca ? font.U32(font.loca + 4u * glyph) : 2u * font.U16(font.loca + 2u * glyph);
}

// The glyph's outline as closed polygons (curves flattened), moved by (dx, dy).
void AddOutline(const Font& font, uint16_t glyph, double dx, double dy, int depth,
                std::vector<Contour>* contours) {
  if (glyph >= font.glyphCount || depth > 4) return;
  const uint32_t start = font.glyf + GlyphOffset(font, glyph);
  const uint32_t end = font.glyf + GlyphOffset(font, static_cast<uint16_t>(glyph + 1));
  if (end <= start || !font.Has(start, 10)) return;
  const int16_t contourCount = font.S16(start);
  if (contourCount < 0) {
    // A composite: its parts at their offsets (only plain x/y offsets occur in such fonts).
    uint32_t p = start + 10;
    for (;;) {
      const uint16_t flags = font.U16(p);
      const uint16_t part = font.U16(p + 2);
      double ox, oy;
      if (flags & 1) {
        ox = font.S16(p + 4);
        oy = font.S16(p + 6);
        p += 8;
      } else {
        ox = static_cast<int8_t>(font.bytes[p + 4]);
        oy = static_cast<int8_t>(font.bytes[p + 5]);
        p += 6;
      }
      if (flags & 8) p += 2;
      if (flags & 0x40) p += 4;
      if (flags & 0x80) p += 8;
      AddOutline(font, part, dx + ox, dy + oy, depth + 1, contours);
      if (!(flags & 0x20) || !font.Has(p, 4)) return;
    }
  }
  std::vector<uint16_t> contourEnds;
  for (int16_t c = 0; c < contourCount; ++c) contourEnds.push_back(font.U16(start + 10 + 2u * c));
  if (contourEnds.empty()) return;
  const size_t pointCount = contourEnds.back() + 1u;
  uint32_t p = start + 10 + 2u * contourCount;
  p += 2 + font.U16(p);
  std::vector<uint8_t> flags;
  while (flags.size() < pointCount && font.Has(p, 1)) {
    const uint8_t flag = font.bytes[p++];
    flags.push_back(flag);
    if ((flag & 8) && font.Has(p, 1)) flags.insert(flags.end(), font.bytes[p++], flag);
  }
  flags.resize(pointCount);
  std::vector<Point> points(pointCount);
  for (int axis = 0; axis < 2; ++axis) {
    const uint8_t shortBit = axis == 0 ? 2 : 4;
    const uint8_t sameBit = axis == 0 ? 16 : 32;
    int32_t value = 0;
    for (size_t i = 0; i < pointCount; ++i) {
      if (flags[i] & shortBit) {
        const int32_t step = font.Has(p, 1) ? font.bytes[p] : 0;
        ++p;
        value += (flags[i] & sameBit) ? step : -step;
      } else if (!(flags[i] & sameBit)) {
        value += font.S16(p);
        p += 2;
      }
      (axis == 0 ? points[i].x : points[i].y) = value + (axis == 0 ? dx : dy);
    }
  }
  size_t first = 0;
  for (uint16_t last : contourEnds) {
    if (last < first || last >= pointCount) break;
    Contour contour;
    const size_t n = last - first + 1;
    // Start at an on-curve point, or at the midpoint of the first two off-curve ones.
    size_t s = 0;
    while (s < n && !(flags[first + s] & 1)) ++s;
    Point previous;
    if (s < n) {
      previous = points[first + s];
    } else {
      s = 0;
      const Point& second = points[first + (n > 1 ? 1 : 0)];
      previous = {(points[first].x + second.x) / 2, (points[first].y + second.y) / 2};
    }
    contour.push_back(previous);
    bool pendingControl = false;
    Point control{};
    const auto curveTo = [&](const Point& to) {
      for (int t = 1; t <= kFlattenSteps; ++t) {
        const double u = static_cast<double>(t) / kFlattenSteps;
        contour.push_back(
            {(1 - u) * (1 - u) * previous.x + 2 * (1 - u) * u * control.x + u * u * to.x,
             (1 - u) * (1 - u) * previous.y + 2 * (1 - u) * u * control.y + u * u * to.y});
      }
      previous = to;
    };
    for (size_t k = 1; k <= n; ++k) {
      const size_t i = first + (s + k) % n;
      const Point point = points[i];
      if (flags[i] & 1) {
        if (pendingControl) {
          curveTo(point);
          pendingControl = false;
        } else {
          contour.push_back(point);
          previous = point;
        }
      } else {
        if (pendingControl) curveTo({(control.x + point.x) / 2, (control.y + point.y) / 2});
        control = point;
        pendingControl = true;
      }
    }
    if (pendingControl) curveTo(contour.front());
    contours->push_back(contour);
    first = last + 1;
  }
}

// Non-zero winding of the outline around (x, y).
int Winding(const std::vector<Contour>& contours, double x, double y) {
  int winding = 0;
  for (const Contour& contour : contours) {
    for (size_t i = 0; i < contour.size(); ++i) {
      const Point& a = contour[i];
      const Point& b = contour[(i + 1) % contour.size()];
      if ((a.y <= y) == (b.y <= y)) continue;
      const double crossX = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (crossX > x) winding += b.y > a.y ? 1 : -1;
    }
  }
  return winding;
}

// Eight rows of the glyph at 8 pixels per em, sampled at the pixel centres (columns beyond
// width are left clear).
void Rasterise(const Font& font, uint32_t codePoint, int width, uint8_t* rows) {
  std::memset(rows, 0, kGlyphRows);
  const uint16_t glyph = GlyphId(font, codePoint);
  if (glyph == 0) return;
  std::vector<Contour> contours;
  AddOutline(font, glyph, 0, 0, 0, &contours);
  const double pixel = font.unitsPerEm / 8.0;
  for (int r = 0; r < kGlyphRows; ++r) {
    for (int c = 0; c < width; ++c) {
      if (Winding(contours, (c + 0.5) * pixel, font.ascender - (r + 0.5) * pixel) != 0) {
        rows[r] |= static_cast<uint8_t>(0x80 >> c);
      }
    }
  }
}

// The code point of one code page 932 character (one or two bytes), 0 when undefined.
uint32_t CodePoint(SDL_iconv_t cd, const uint8_t* bytes, size_t count) {
  SDL_iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const char* in = reinterpret_cast<const char*>(bytes);
  size_t inLeft = count;
  uint8_t out[8] = {};
  char* outPtr = reinterpret_cast<char*>(out);
  size_t outLeft = sizeof out;
  const size_t result = SDL_iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  if (result == SDL_ICONV_ERROR || result == SDL_ICONV_E2BIG || result == SDL_ICONV_EILSEQ ||
      result == SDL_ICONV_EINVAL || inLeft != 0 || sizeof out - outLeft != 4) {
    return 0;
  }
  const uint32_t codePoint =
      out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
  // Private-use code points stand for bytes the code page itself leaves undefined.
  if (codePoint >= 0xE000 && codePoint <= 0xF8FF) return 0;
  return codePoint;
}

bool IsLead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) Fail("usage: towns_font_gen <font.ttf> <output.cpp>");
  Font font;
  if (!LoadFont(argv[1], &font)) Fail("cannot read the TrueType font");
  SDL_iconv_t cd = SDL_iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<SDL_iconv_t>(-1)) Fail("SDL_iconv cannot convert code page 932");

  std::vector<uint8_t> glyphs(kGlyphCount * kGlyphRows, 0);
  std::vector<uint16_t> unicode(kGlyphCount, 0);
  const uint8_t box[kGlyphRows] = {254, 130, 130, 130, 130, 130, 254, 0};
  std::memcpy(glyphs.data(), box, sizeof box);
  for (int b = 1; b < 256; ++b) {
    if (IsLead(b)) continue;
    const uint8_t byte = static_cast<uint8_t>(b);
    const uint32_t codePoint = CodePoint(cd, &byte, 1);
    unicode[b] = static_cast<uint16_t>(codePoint <= 0xFFFF ? codePoint : 0);
    Rasterise(font, codePoint, 4, &glyphs[b * kGlyphRows]);
  }
  int mapped = 0;
  for (int row = 0; row < kLeadRows; ++row) {
    for (int column = 0; column < kColumnsPerRow; ++column) {
      const uint8_t pair[2] = {static_cast<uint8_t>(row < 31 ? 0x81 + row : 0xE0 + row - 31),
                               static_cast<uint8_t>(column < 63 ? 0x40 + column : 0x41 + column)};
      const int index = kDoubleByteFirst + row * kColumnsPerRow + column;
      const uint32_t codePoint = CodePoint(cd, pair, 2);
      unicode[index] = static_cast<uint16_t>(codePoint <= 0xFFFF ? codePoint : 0);
      if (unicode[index] != 0) ++mapped;
      Rasterise(font, codePoint, 8, &glyphs[index * kGlyphRows]);
    }
  }
  SDL_iconv_close(cd);
  if (mapped < 6000) Fail("SDL_iconv mapped too few code page 932 characters");

  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) Fail("cannot write the output file");
  std::fprintf(out,
               "// Generated by tools/towns_font from the packaged 8x8 font; do not edit.\n"
               "#include \"port/editions/towns_glyphs.h\"\n\n"
               "const uint8_t abTownsFont[kTownsGlyphCount][kTownsGlyphRows] = {\n");
  for (int g = 0; g < kGlyphCount; ++g) {
    std::fputc('{', out);
    for (int r = 0; r < kGlyphRows; ++r) std::fprintf(out, "%u,", glyphs[g * kGlyphRows + r]);
    std::fputs(g % 6 == 5 ? "},\n" : "}, ", out);
  }
  std::fprintf(out, "};\n\nconst uint16_t awTownsUnicode[kTownsGlyphCount] = {\n");
  for (int g = 0; g < kGlyphCount; ++g) {
    std::fprintf(out, "%u,", unicode[g]);
    std::fputc(g % 16 == 15 ? '\n' : ' ', out);
  }
  std::fprintf(out, "};\n");
  if (std::fclose(out) != 0) Fail("cannot write the output file");
  return 0;
}
