// Drawing prepared frames on the raster layer: the plain and colour-table run copy, and the
// turned and scaled draw that maps every destination pixel back into the frame.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/render/rle_shape.h"

uint8_t abShapeTransformPixels[kShapeTransformPixelBytes];
uint8_t abSolidColourLookup[256];
int32_t anRLEQuarterCosine[kRleQuarterCosineEntries];
int16_t aawAbsoluteTrig[kAbsoluteTrigEntries];

namespace {

constexpr uint8_t kTransparent = 255;

// The game's absolute-cosine table differs from 256 x |cos a| (rounded, capped at 255) in
// these entries; they are kept so that sprite bounds match the game's to the pixel.
struct TrigException {
  int16_t value;
  int16_t angles[4];
};
constexpr TrigException kAbsoluteTrigExceptions[] = {
    {250, {13, 167, 193, 347}}, {221, {30, 150, 210, 330}}, {198, {39, 141, 219, 321}},
    {131, {59, 121, 239, 301}}, {74, {73, 253, -1, -1}},    {45, {80, 100, 260, 280}},
};

void BuildTrigTables() {
  const double tenthOfDegree = 3.14159265358979323846 / 1800.0;
  for (int32_t i = 0; i < kRleQuarterCosineEntries; ++i) {
    anRLEQuarterCosine[i] = static_cast<int32_t>(std::lround(65536.0 * std::cos(i * tenthOfDegree)));
  }
  for (int32_t a = 0; a < 360; ++a) {
    const long value = std::lround(256.0 * std::fabs(std::cos(a * 10 * tenthOfDegree)));
    aawAbsoluteTrig[a] = static_cast<int16_t>(std::min(value, 255L));
  }
  for (const TrigException& e : kAbsoluteTrigExceptions) {
    for (int16_t angle : e.angles) {
      if (angle >= 0) aawAbsoluteTrig[angle] = e.value;
    }
  }
  for (int32_t a = 0; a < 360; ++a) aawAbsoluteTrig[360 + a] = aawAbsoluteTrig[(a + 270) % 360];
}

struct TablesAtStart {
  TablesAtStart() { BuildTrigTables(); }
} stTablesAtStart;

int32_t ReadLe32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
int16_t ReadLe16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

struct PreparedFrame {
  int32_t nHeight;
  int32_t nWidth;
  int32_t nTop;
  int32_t nLeft;
  int32_t nFirstColumn;
  int32_t nFirstRow;
  int32_t nLastColumn;
  int32_t nLastRow;
  const uint8_t* pCodes;
};

bool FindPreparedFrame(const RLEPreparedShape* shape, int32_t frame, PreparedFrame* f) {
  if (shape == nullptr) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(shape);
  if (frame < 0 || frame >= ReadLe32(bytes + 4)) return false;
  const uint8_t* record = bytes + ReadLe32(bytes + 8 + 8 * frame);
  f->nHeight = ReadLe16(record);
  f->nWidth = ReadLe16(record + 2);
  f->nTop = ReadLe16(record + 4);
  f->nLeft = ReadLe16(record + 6);
  f->nFirstColumn = ReadLe32(record + 8);
  f->nFirstRow = ReadLe32(record + 12);
  f->nLastColumn = ReadLe32(record + 16);
  f->nLastRow = ReadLe32(record + 20);
  f->pCodes = record + 24;
  return true;
}

int64_t FloorDivide(int64_t n, int64_t d) {
  const int64_t q = n / d;
  return q - ((n % d != 0) && ((n < 0) != (d < 0)) ? 1 : 0);
}

// Truncated quotients n / d of numerators that grow by fixed steps, without a division per
// step: n is held as q x |d| + r with 0 <= r < |d| (n taken with the sign of d), from which the
// truncated quotient is q, or q + 1 for a negative n that leaves a remainder.
struct HeldQuotient {
  int64_t q;
  int64_t r;
};

class SteppedDivision {
 public:
  explicit SteppedDivision(int64_t d) : divisor_(d < 0 ? -d : d), negate_(d < 0) {}
  HeldQuotient Of(int64_t n) const {
    if (negate_) n = -n;
    const int64_t q = FloorDivide(n, divisor_);
    return {q, n - q * divisor_};
  }
  // Without a branch: the carry goes one way or the other about half the time.
  void Add(HeldQuotient* value, const HeldQuotient& step) const {
    const int64_t r = value->r + step.r;
    const int64_t carry = r >= divisor_ ? 1 : 0;
    value->q += step.q + carry;
    value->r = r - (divisor_ & -carry);
  }
  static int64_t Truncated(const HeldQuotient& value) {
    return value.q + (value.q < 0 && value.r != 0 ? 1 : 0);
  }

 private:
  int64_t divisor_;
  bool negate_;
};

// Sprite runs are mostly a few pixels long: up to 16 bytes are moved as two overlapping words
// (a library call costs more than such a run), longer ones by the library.
void CopyRun(uint8_t* out, const uint8_t* in, int64_t n) {
  if (n > 16) {
    std::memcpy(out, in, static_cast<size_t>(n));
  } else if (n >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, in, 8);
    std::memcpy(&tail, in + n - 8, 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + n - 8, &tail, 8);
  } else if (n >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, in, 4);
    std::memcpy(&tail, in + n - 4, 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + n - 4, &tail, 4);
  } else {
    out[0] = in[0];
    out[n / 2] = in[n / 2];
    out[n - 1] = in[n - 1];
  }
}

void FillRun(uint8_t* out, uint8_t value, int64_t n) {
  if (n > 16) {
    std::memset(out, value, static_cast<size_t>(n));
  } else if (n >= 8) {
    const uint64_t word = 0x0101010101010101ull * value;
    std::memcpy(out, &word, 8);
    std::memcpy(out + n - 8, &word, 8);
  } else {
    for (int64_t k = 0; k < n; ++k) out[k] = value;
  }
}

// The row copy of steps for plain and colour draws: every pixel lands only inside the window.
int32_t DrawPrepared(RasterClip* clip, const RLEPreparedShape* shape, int32_t frame, int32_t x,
                     int32_t y, const uint8_t* table) {
  RasterWindow w;
  if (int32_t result = GetRasterWindow(clip, &w)) return result;
  PreparedFrame f;
  if (!FindPreparedFrame(shape, frame, &f)) return kRasterBadFrame;
  if (f.nLastColumn < f.nFirstColumn || f.nLastRow < f.nFirstRow) return kRasterBadFrame;
  const uint8_t* codes = f.pCodes;
  const int64_t startColumn = static_cast<int64_t>(x) + clip->x0 + f.nFirstColumn;
  const int64_t firstRow = static_cast<int64_t>(y) + clip->y0 + f.nFirstRow;
  const int32_t rows = f.nLastRow - f.nFirstRow + 1;
  for (int32_t i = 0; i < rows; ++i) {
    const int64_t row = firstRow + i;
    if (row > w.nRowLast) break;
    const bool visible = row >= w.nRowFirst;
    uint8_t* line = visible ? w.pPixels + row * w.nStride : nullptr;
    int64_t column = startColumn;
    for (;;) {
      const uint8_t code = *codes++;
      if (code == 0) break;
      if (code == 1) {
        column += *codes++;
        continue;
      }
      const int32_t count = code >> 1;
      const bool literal = (code & 1) != 0;
      if (visible) {
        const int64_t from = std::max<int64_t>(column, w.nColumnFirst);
        const int64_t to = std::min<int64_t>(column + count - 1, w.nColumnLast);
        if (from <= to) {
          const int64_t n = to - from + 1;
          uint8_t* out = line + from;
          if (literal) {
            const uint8_t* in = codes + (from - column);
            if (table == nullptr) {
              CopyRun(out, in, n);
            } else {
              for (int64_t k = 0; k < n; ++k) out[k] = table[in[k]];
            }
          } else {
            FillRun(out, table == nullptr ? *codes : table[*codes], n);
          }
        }
      }
      codes += literal ? count : 1;
      column += count;
    }
  }
  return kRasterDone;
}

}  // namespace

void ResetShapeState() {
  BuildTrigTables();
  std::memset(abShapeTransformPixels, 0, sizeof abShapeTransformPixels);
  std::memset(abSolidColourLookup, 0, sizeof abSolidColourLookup);
  nDamagedShapeFrames = 0;
}

int32_t DrawRLEImage(RasterClip* clip, const RLEPreparedShape* shape, int32_t frame, int32_t x,
                     int32_t y) {
  return DrawPrepared(clip, shape, frame, x, y, nullptr);
}

int32_t DrawRLEImageColor(RasterClip* clip, const RLEPreparedShape* shape, int32_t frame,
                          int32_t x, int32_t y) {
  return DrawPrepared(clip, shape, frame, x, y, abRasterPaletteTranslation);
}

void GetRLETransformTrig(int32_t angle, int32_t* cosine, int32_t* sine) {
  int32_t a = angle % 3600;
  if (a < 0) a += 3600;
  const int32_t* t = anRLEQuarterCosine;
  if (a <= 900) {
    *cosine = t[a];
    *sine = t[900 - a];
  } else if (a <= 1800) {
    *cosine = -t[1800 - a];
    *sine = t[a - 900];
  } else if (a <= 2700) {
    *cosine = -t[a - 1800];
    *sine = -t[2700 - a];
  } else {
    *cosine = t[3600 - a];
    *sine = -t[a - 2700];
  }
}

int32_t RotateRLEImage(RasterClip* clip, const RLEPreparedShape* shape, int32_t frame, int32_t x,
                       int32_t y, uint8_t* scratch, int32_t angle, int32_t scaleX,
                       int32_t scaleY, int32_t flags) {
  const bool colour = (flags & 1) != 0;
  const uint8_t* table = colour ? abRasterPaletteTranslation : nullptr;
  if (angle == 0 && scaleX == 65536 && scaleY == 65536) {
    return DrawPrepared(clip, shape, frame, x, y, table);
  }
  if (scaleX == 0 || scaleY == 0) return kRasterDone;
  RasterWindow w;
  if (int32_t result = GetRasterWindow(clip, &w)) return result;
  PreparedFrame f;
  if (scratch == nullptr || !FindPreparedFrame(shape, frame, &f)) return kRasterBadFrame;
  if (f.nLastColumn < f.nFirstColumn || f.nLastRow < f.nFirstRow) return kRasterBadFrame;
  // The box's size is kept in 16 bits: one of more than 32,767 reads back negative, and its
  // product slipped under the limit and cleared that much scratch.
  if (f.nWidth <= 0 || f.nHeight <= 0 ||
      static_cast<int64_t>(f.nWidth) * f.nHeight > kShapeTransformPixelBytes) {
    return kRasterBadFrame;
  }

  std::memset(scratch, kTransparent, static_cast<size_t>(f.nWidth) * f.nHeight);
  RasterTarget scratchTarget{scratch, f.nWidth - 1, f.nHeight - 1};
  RasterClip scratchClip{&scratchTarget, 0, 0, f.nWidth - 1, f.nHeight - 1};
  DrawPrepared(&scratchClip, shape, frame, f.nLeft, f.nTop, table);

  int32_t c;
  int32_t s;
  GetRLETransformTrig(angle, &c, &s);
  // Products of 16.16 values; 128 bits keep huge scales from overflowing before the shift.
  auto mapX = [&](int64_t px, int64_t py) {
    const __int128 v = static_cast<__int128>(px) * scaleX * c -
                       static_cast<__int128>(py) * scaleY * s + (static_cast<__int128>(1) << 31);
    return static_cast<int64_t>(x) + static_cast<int64_t>(v >> 32);
  };
  auto mapY = [&](int64_t px, int64_t py) {
    const __int128 v = static_cast<__int128>(px) * scaleX * s +
                       static_cast<__int128>(py) * scaleY * c + (static_cast<__int128>(1) << 31);
    return static_cast<int64_t>(y) + static_cast<int64_t>(v >> 32);
  };
  int64_t boxLeft = INT64_MAX;
  int64_t boxRight = INT64_MIN;
  int64_t boxTop = INT64_MAX;
  int64_t boxBottom = INT64_MIN;
  for (const int64_t px : {f.nFirstColumn, f.nLastColumn}) {
    for (const int64_t py : {f.nFirstRow, f.nLastRow}) {
      const int64_t mx = mapX(px, py);
      const int64_t my = mapY(px, py);
      boxLeft = std::min(boxLeft, mx);
      boxRight = std::max(boxRight, mx);
      boxTop = std::min(boxTop, my);
      boxBottom = std::max(boxBottom, my);
    }
  }
  boxLeft = std::max<int64_t>(boxLeft + clip->x0, w.nColumnFirst);
  boxRight = std::min<int64_t>(boxRight + clip->x0, w.nColumnLast);
  boxTop = std::max<int64_t>(boxTop + clip->y0, w.nRowFirst);
  boxBottom = std::min<int64_t>(boxBottom + clip->y0, w.nRowLast);
  if (boxTop > boxBottom || boxLeft > boxRight) return kRasterDone;
  const int64_t originX = static_cast<int64_t>(x) + clip->x0;
  const int64_t originY = static_cast<int64_t>(y) + clip->y0;
  // Distances beyond 2^30 cannot come from a sprite that meets the window; they would overflow
  // the 64-bit products below.
  constexpr int64_t kFar = int64_t{1} << 30;
  if (std::max(std::llabs(boxLeft - originX), std::llabs(boxRight - originX)) > kFar ||
      std::max(std::llabs(boxTop - originY), std::llabs(boxBottom - originY)) > kFar) {
    return kRasterDone;
  }
  // From pixel to pixel and from row to row u and v change by the same amounts: their quotients
  // are carried instead of divided anew, six divisions a draw rather than two a pixel.
  const SteppedDivision byX(scaleX);
  const SteppedDivision byY(scaleY);
  const int64_t dx0 = boxLeft - originX;
  const int64_t dy0 = boxTop - originY;
  HeldQuotient rowU = byX.Of((c * dx0 + s * dy0) * 65536);
  HeldQuotient rowV = byY.Of((c * dy0 - s * dx0) * 65536);
  const HeldQuotient uAlong = byX.Of(int64_t{c} * 65536);
  const HeldQuotient uDown = byX.Of(int64_t{s} * 65536);
  const HeldQuotient vAlong = byY.Of(-int64_t{s} * 65536);
  const HeldQuotient vDown = byY.Of(int64_t{c} * 65536);
  const int64_t width = f.nWidth;
  const int64_t height = f.nHeight;
  const int64_t left = f.nLeft;
  const int64_t top = f.nTop;
  for (int64_t i = boxTop; i <= boxBottom; ++i, byX.Add(&rowU, uDown), byY.Add(&rowV, vDown)) {
    uint8_t* line = w.pPixels + i * w.nStride;
    HeldQuotient u = rowU;
    HeldQuotient v = rowV;
    // Sprites are drawn small, a dozen pixels a row, whose edges in and out of the frame and
    // of its transparent pixels a processor cannot foresee: the row is drawn without a branch a
    // pixel, a pixel outside the frame read as transparent.
    for (int64_t j = boxLeft; j <= boxRight; ++j, byX.Add(&u, uAlong), byY.Add(&v, vAlong)) {
      const int64_t column = ((SteppedDivision::Truncated(u) + 32768) >> 16) + left;
      const int64_t row = ((SteppedDivision::Truncated(v) + 32768) >> 16) + top;
      const bool inside = (static_cast<uint64_t>(column) < static_cast<uint64_t>(width)) &
                          (static_cast<uint64_t>(row) < static_cast<uint64_t>(height));
      const uint8_t value = scratch[inside ? row * width + column : 0];
      const uint8_t under = line[j];
      line[j] = (inside & (value != kTransparent)) ? value : under;
    }
  }
  return kRasterDone;
}
