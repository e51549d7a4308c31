// The prepared form of a shape: each frame decoded and re-encoded as rows of skips and literal
// stretches, built once in the 1 MiB work area and kept beside the shape until the shape's
// packet is released or loaded over.
#include <algorithm>
#include <cstring>
#include <vector>

#include "game/render/rle_shape.h"
#include "game/render/shape_runs.h"
#include "game/runtime/game_exit.h"
#include "game/runtime/guarded_memory.h"
#include "game/runtime/memory_stack.h"
#include "game/runtime/tagged_block.h"
#include "port/graphics/video.h"

uint8_t abShapeRLEBuffer[kShapeRleBufferBytes];

namespace {

constexpr int32_t kPreparedHeaderBytes = 8;
constexpr int32_t kPreparedEntryBytes = 8;
constexpr int32_t kMaxSkip = 255;
constexpr int32_t kMaxLiteral = 127;
constexpr uint8_t kTransparent = 255;

// Writes into the work area, checking the limit before every byte: the game checked only once
// the whole form had been written, after it had run past the area.
struct PreparedWriter {
  int32_t nPosition = 0;

  void Byte(uint8_t value) {
    if (nPosition >= kShapeRleBufferBytes) exit_squadron("qq copy overflow");
    abShapeRLEBuffer[nPosition++] = value;
  }
  void Le16(int32_t value) {
    Byte(static_cast<uint8_t>(value));
    Byte(static_cast<uint8_t>(value >> 8));
  }
  void Le32(int32_t value) {
    Le16(value);
    Le16(value >> 16);
  }
  void PatchLe32(int32_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) abShapeRLEBuffer[at + i] = static_cast<uint8_t>(value >> (8 * i));
  }
};

void CollectPiece(void* context, const ShapeRunPiece& piece) {
  static_cast<std::vector<ShapeRunPiece>*>(context)->push_back(piece);
}

// A frame that does not exist or is damaged gets an inverted record, which draws nothing.
void WriteEmptyFrame(PreparedWriter* w) {
  for (int i = 0; i < 4; ++i) w->Le16(0);
  w->Le32(0);
  w->Le32(0);
  w->Le32(-1);
  w->Le32(-1);
}

void EncodeRow(PreparedWriter* w, const std::vector<uint8_t>& row) {
  const int32_t width = static_cast<int32_t>(row.size());
  for (int32_t i = 0; i < width;) {
    const bool skip = row[i] == kTransparent;
    int32_t end = i;
    while (end < width && (row[end] == kTransparent) == skip) ++end;
    for (int32_t at = i; at < end;) {
      const int32_t piece = std::min(end - at, skip ? kMaxSkip : kMaxLiteral);
      if (skip) {
        w->Byte(1);
        w->Byte(static_cast<uint8_t>(piece));
      } else {
        w->Byte(static_cast<uint8_t>(piece * 2 + 1));
        for (int32_t k = 0; k < piece; ++k) w->Byte(row[at + k]);
      }
      at += piece;
    }
    i = end;
  }
  w->Byte(0);
}

void WriteFrame(PreparedWriter* w, const RLEShape* shape, int32_t frame) {
  std::vector<ShapeRunPiece> pieces;
  ShapeFrameHeader h;
  if (WalkShapeFrameRuns(shape, frame, &h, CollectPiece, &pieces) != kShapeFrameGood) {
    WriteEmptyFrame(w);
    return;
  }
  const int32_t width = h.left + h.right + 1;
  const int32_t height = h.top + h.bottom + 1;
  w->Le16(height);
  w->Le16(width);
  w->Le16(h.top);
  w->Le16(h.left);
  w->Le32(-h.left);
  w->Le32(-h.top);
  w->Le32(width - 1 - h.left);
  w->Le32(height - 1 - h.top);
  if (width <= 0 || height <= 0) return;
  // Runs are applied row by row in their own order, which gives the pixels a decode of the whole
  // frame would give without a block of width x height bytes.
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const ShapeRunPiece& a, const ShapeRunPiece& b) { return a.y < b.y; });
  std::vector<uint8_t> row(static_cast<size_t>(width));
  size_t next = 0;
  for (int32_t r = 0; r < height; ++r) {
    const int32_t y = r - h.top;
    std::fill(row.begin(), row.end(), kTransparent);
    while (next < pieces.size() && pieces[next].y < y) ++next;
    for (size_t p = next; p < pieces.size() && pieces[p].y == y; ++p) {
      const ShapeRunPiece& piece = pieces[p];
      for (int32_t k = 0; k < piece.nCount; ++k) {
        const int64_t column = static_cast<int64_t>(h.left) + piece.x + k;
        if (column < 0 || column >= width) continue;
        row[column] = piece.pLiteral != nullptr ? piece.pLiteral[k] : piece.cFill;
      }
    }
    EncodeRow(w, row);
  }
}

}  // namespace

void PrepareShapeRLEData(RLEShape* shape) {
  if (shape == nullptr) return;
  if (!HasTaggedBlockHeader(shape)) exit_squadron("Shape block without its ZVPK tag");
  TaggedBlockHeader* header = TaggedBlockHeaderOf(shape);
  if (header->pPreparedData != nullptr) return;
  const int32_t count = GetShapeFrameCount(shape);
  PreparedWriter w;
  for (const char c : {'1', '.', '0', '0'}) w.Byte(static_cast<uint8_t>(c));
  w.Le32(count);
  for (int32_t i = 0; i < count; ++i) {
    w.Le32(0);
    w.Le32(0);
  }
  for (int32_t i = 0; i < count; ++i) {
    w.PatchLe32(kPreparedHeaderBytes + kPreparedEntryBytes * i, w.nPosition);
    WriteFrame(&w, shape, i);
  }
  void* block = AllocateGuardedMemory(static_cast<uint32_t>(w.nPosition));
  if (block == nullptr) return;  // drawn once memory allows
  std::memcpy(block, abShapeRLEBuffer, static_cast<size_t>(w.nPosition));
  header->pPreparedData = block;
}

void ReleasePreparedShape(void* handle) {
  SdlForgetSpaceShape(handle);
  // Only a registered tagged handle has a header in front of it to look at.
  if (handle == nullptr || !IsPushedPacketHandle(handle) || !HasTaggedBlockHeader(handle)) return;
  TaggedBlockHeader* header = TaggedBlockHeaderOf(handle);
  FreeGuardedAllocation(header->pPreparedData);
  header->pPreparedData = nullptr;
}
