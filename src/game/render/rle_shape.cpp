// Reading shape packets: the frame table, frame headers and runs, each checked against the
// packet's size, and the queries and the raw decode built on them.
#include "game/render/rle_shape.h"

#include <cstdio>

#include "game/render/shape_runs.h"
#include "game/runtime/packet_bytes.h"
#include "game/runtime/tagged_block.h"

// Finds a frame in a shape packet and breaks its runs into horizontal pieces that are handed to a
// callback. ReadShapeFrameHeader goes through the offset table, and WalkShapeFrameRuns continues
// from there; decoding and measuring differ just in the sink they pass to it, while extents and
// bounds need no more than the header. The size from GetPacketByteSize limits these reads. Damage
// is counted and reported through ReportDamagedShape, then answered with a status or zero.
int32_t nDamagedShapeFrames = 0;

namespace {

// Compared but never dereferenced. It remembers one shape, so damage in A, A, B, A prints three
// messages.
const RLEShape* pLastReportedShape = nullptr;

struct ShapeBytes {
  const uint8_t* pBytes;
  uint32_t nSize;
};

// Built from single bytes, so neither the packet's alignment nor the machine's byte order matters.
uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool GetShapeBytes(const RLEShape* shape, ShapeBytes* bytes) {
  if (shape == nullptr) return false;
  bytes->pBytes = reinterpret_cast<const uint8_t*>(shape);
  bytes->nSize = GetPacketByteSize(shape);
  return true;
}

// The count the game computes, n = (low 16 bits of the first offset) / 4 - 1, or -1 when the
// packet is too short to hold the first offset.
int32_t RawFrameCount(const ShapeBytes& bytes) {
  if (bytes.nSize < 8) return -1;
  // The table starts at byte 4 and the first frame follows it: a first offset of 16 leaves room
  // for offsets at 4, 8 and 12, hence 16 / 4 - 1 = 3 frames.
  return ReadLe16(bytes.pBytes + 4) / 4 - 1;
}

}  // namespace

void ReportDamagedShape(const RLEShape* shape, int32_t frame, const char* what) {
  // Counted before the repeat test, so the counter also includes damage whose message is
  // suppressed.
  ++nDamagedShapeFrames;
  if (shape == pLastReportedShape) return;
  pLastReportedShape = shape;
  std::fprintf(stderr, "Damaged shape %p, frame %d: %s; it is not drawn.\n",
               static_cast<const void*>(shape), frame, what);
}

int32_t CountShapeFrames(const RLEShape* shape) {
  ShapeBytes bytes;
  if (!GetShapeBytes(shape, &bytes)) return 0;
  const int32_t count = RawFrameCount(bytes);
  // The table ends at byte 4 + 4 x count, so 3 frames need a packet of at least 16 bytes. A count
  // of 0 passes and is not reported as damage.
  if (count < 0 || 4 + 4 * static_cast<int64_t>(count) > bytes.nSize) {
    ReportDamagedShape(shape, -1, bytes.nSize == 0 ? "not a loaded packet"
                                                   : "frame table beyond the packet");
    return 0;
  }
  return count;
}

// The game tested "4 + 4i, as int16, below the first offset", which let frame numbers from
// 8,191 up wrap round and read offsets far past the table; here a frame exists only below the
// frame count.
int32_t ReadShapeFrameHeader(const RLEShape* shape, int32_t frame, ShapeFrameHeader* header) {
  // A null shape or a frame number out of range is missing, not damaged, and is not reported here.
  if (shape == nullptr || frame < 0 || (frame & 0x8000) != 0) return kShapeFrameMissing;
  if (frame >= CountShapeFrames(shape)) return kShapeFrameMissing;
  ShapeBytes bytes;
  GetShapeBytes(shape, &bytes);
  const uint32_t offset = ReadLe32(bytes.pBytes + 4 + 4 * frame);
  // The offset is compared first because the unsigned subtraction would wrap if it were larger. In
  // a packet of 100 bytes, offset 92 just fits the 8-byte header and 93 does not.
  if (offset > bytes.nSize || bytes.nSize - offset < 8) {
    ReportDamagedShape(shape, frame, "frame header beyond the packet");
    return kShapeFrameDamaged;
  }
  const uint8_t* p = bytes.pBytes + offset;
  header->nOffset = offset;
  // The stored order is right, left, top, bottom, each a signed distance from the hot spot.
  header->right = static_cast<int16_t>(ReadLe16(p));
  header->left = static_cast<int16_t>(ReadLe16(p + 2));
  header->top = static_cast<int16_t>(ReadLe16(p + 4));
  header->bottom = static_cast<int16_t>(ReadLe16(p + 6));
  return kShapeFrameGood;
}

// A null sink only checks the frame. Literal pieces point straight into the packet, so a sink that
// keeps such a pointer depends on the packet staying in place.
int32_t WalkShapeFrameRuns(const RLEShape* shape, int32_t frame, ShapeFrameHeader* header,
                           ShapeRunSink sink, void* context) {
  const int32_t status = ReadShapeFrameHeader(shape, frame, header);
  if (status != kShapeFrameGood) return status;
  ShapeBytes bytes;
  GetShapeBytes(shape, &bytes);
  const uint8_t* const end = bytes.pBytes + bytes.nSize;
  // The first pass only checks; pixels are handed on once the whole frame is known to be whole,
  // so a damaged frame draws nothing at all.
  for (int pass = 0; pass < (sink != nullptr ? 2 : 1); ++pass) {
    const uint8_t* p = bytes.pBytes + header->nOffset + 8;
    for (;;) {
      // Two bytes are enough for the closing zero key; the full six are required only once the key
      // shows that a run follows.
      if (end - p < 2) {
        ReportDamagedShape(shape, frame, "runs beyond the packet");
        return kShapeFrameDamaged;
      }
      const uint16_t key = ReadLe16(p);
      if (key == 0) break;
      if (end - p < 6) {
        ReportDamagedShape(shape, frame, "run header beyond the packet");
        return kShapeFrameDamaged;
      }
      // The low bit picks the form and the rest is the length: key 10 means 5 literal bytes, key
      // 11 means 5 pixels made up of sub-runs.
      const int32_t count = key >> 1;
      const int32_t x = static_cast<int16_t>(ReadLe16(p + 2));
      const int32_t y = static_cast<int16_t>(ReadLe16(p + 4));
      p += 6;
      if ((key & 1) == 0) {
        if (end - p < count) {
          ReportDamagedShape(shape, frame, "run bytes beyond the packet");
          return kShapeFrameDamaged;
        }
        if (pass == 1) sink(context, {x, y, p, 0, count});
        p += count;
        continue;
      }
      for (int32_t covered = 0; covered < count;) {
        if (end - p < 1) {
          ReportDamagedShape(shape, frame, "sub-run beyond the packet");
          return kShapeFrameDamaged;
        }
        const uint8_t control = *p;
        const int32_t n = control >> 1;
        // Control 7 is 3 pixels of one colour in 2 bytes; control 6 is 3 literal pixels in 4
        // bytes, its own included.
        const int32_t size = (control & 1) != 0 ? 2 : 1 + n;
        if (end - p < size) {
          ReportDamagedShape(shape, frame, "sub-run bytes beyond the packet");
          return kShapeFrameDamaged;
        }
        // Sub-runs must add up to exactly the run's length: with 3 of 5 pixels covered, another 3
        // is refused.
        if (covered + n > count) {
          ReportDamagedShape(shape, frame, "sub-runs longer than their run");
          return kShapeFrameDamaged;
        }
        // An empty sub-run yields no piece but still advances p by at least one byte, so the loop
        // cannot stand still.
        if (pass == 1 && n > 0) {
          if ((control & 1) != 0) {
            sink(context, {x + covered, y, nullptr, p[1], n});
          } else {
            sink(context, {x + covered, y, p + 1, 0, n});
          }
        }
        covered += n;
        p += size;
      }
    }
  }
  return kShapeFrameGood;
}

int32_t GetShapeFrameCount(const RLEShape* shape) { return CountShapeFrames(shape); }

// Returns 0 and leaves the outputs untouched unless the header is good. The size includes the hot
// spot's own column and row: left 3 and right 4 give width 8.
int GetShapeFrameExtents(const RLEShape* shape, int32_t frame, int16_t* width, int16_t* height,
                         int16_t* left, int16_t* top) {
  ShapeFrameHeader header;
  if (ReadShapeFrameHeader(shape, frame, &header) != kShapeFrameGood) return 0;
  *width = static_cast<int16_t>(header.left + header.right + 1);
  *height = static_cast<int16_t>(header.top + header.bottom + 1);
  *left = header.left;
  *top = header.top;
  return 1;
}

namespace {

struct DecodeTarget {
  uint8_t* pBuffer;
  int32_t nWidth;
  int32_t nHeight;
  int32_t nHotSpotX;
  int32_t nHotSpotY;
};

// Places a piece relative to the hot spot. A row outside the buffer drops the piece at once, while
// columns are tested singly so that a piece crossing an edge keeps its inner part.
void DecodePiece(void* context, const ShapeRunPiece& piece) {
  const auto* target = static_cast<const DecodeTarget*>(context);
  const int64_t row = static_cast<int64_t>(target->nHotSpotY) + piece.y;
  if (row < 0 || row >= target->nHeight) return;
  const int64_t first = static_cast<int64_t>(target->nHotSpotX) + piece.x;
  uint8_t* line = target->pBuffer + row * target->nWidth;
  for (int32_t i = 0; i < piece.nCount; ++i) {
    const int64_t column = first + i;
    if (column < 0 || column >= target->nWidth) continue;
    line[column] = piece.pLiteral != nullptr ? piece.pLiteral[i] : piece.cFill;
  }
}

void CountPiece(void* context, const ShapeRunPiece& piece) {
  *static_cast<int32_t*>(context) += piece.nCount;
}

}  // namespace

// Only pixels covered by runs are written; gaps keep what the buffer held, and a missing or
// damaged frame leaves it unchanged.
void DecodeShapeFrame(const RLEShape* shape, int32_t frame, uint8_t* buffer, int32_t bufferWidth,
                      int32_t bufferHeight, int32_t hotSpotX, int32_t hotSpotY) {
  if (buffer == nullptr || bufferWidth <= 0 || bufferHeight <= 0) return;
  DecodeTarget target{buffer, bufferWidth, bufferHeight, hotSpotX, hotSpotY};
  ShapeFrameHeader header;
  WalkShapeFrameRuns(shape, frame, &header, DecodePiece, &target);
}

// The edges are inclusive: x = 100 with left 3 and right 4 gives 97 to 104. The rectangle is not
// written when 0 is returned.
int32_t GetShapeFrameBounds(ShortRect* rect, int32_t x, int32_t y, const RLEShape* shape,
                            int32_t frame) {
  ShapeFrameHeader header;
  if (ReadShapeFrameHeader(shape, frame, &header) != kShapeFrameGood) return 0;
  rect->left = static_cast<int16_t>(x - header.left);
  rect->top = static_cast<int16_t>(y - header.top);
  rect->right = static_cast<int16_t>(x + header.right);
  rect->bottom = static_cast<int16_t>(y + header.bottom);
  return kShapeFrameBoundsFound;
}

// Adds up the lengths of the pieces, so gaps between runs do not count, and a pixel covered by two
// runs counts twice.
int32_t MeasureShapeFrameStorage(const RLEShape* shape, int32_t frame) {
  int32_t pixels = 0;
  ShapeFrameHeader header;
  if (WalkShapeFrameRuns(shape, frame, &header, CountPiece, &pixels) != kShapeFrameGood) return 0;
  return pixels;
}

const RLEPreparedShape* GetPreparedShape(const RLEShape* shape) {
  // Checked first because the prepared data hangs off the block's header. A null result may go on
  // to DrawRLEImage, which answers kRasterBadFrame for it if the clip is usable.
  if (!HasTaggedBlockHeader(const_cast<RLEShape*>(shape))) return nullptr;
  return static_cast<const RLEPreparedShape*>(
      TaggedBlockHeaderOf(const_cast<RLEShape*>(shape))->pPreparedData);
}
