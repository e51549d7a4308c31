// Fuzz target of the RLE shape sections of the art files: the input is one shape section, held
// in a tagged block as the packet loader leaves it. Every frame is measured, decoded, drawn
// plain, turned, scaled, mirrored and in one colour into a viewport that lies off the screen's
// corner (partly outside it too), its bounds and corner alignment asked for, and the pixels
// under it saved and put back. Nothing may be written outside the viewport (its block's guard
// zones stay whole), putting the saved pixels back must leave the viewport as it was, and a
// decode stays inside its buffer.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_screen.h"
#include "game/render/rle_shape.h"
#include "game/render/shape_runs.h"
#include "game/render/viewport.h"
#include "game/runtime/guarded_memory.h"
#include "game/runtime/memory_stack.h"
#include "game/runtime/packet_load.h"

namespace {

constexpr int kFramesDrawn = 16;
constexpr int64_t kPreparedLimit = kShapeRleBufferBytes;
constexpr int32_t kLargestDecode = 64000;

struct Turn {
  int32_t rotation;
  int32_t scale;
  int32_t flip;
};
constexpr Turn kTurns[] = {{0, 256, kFlipLeftRight}, {45, 256, kFlipNone}, {90, 300, kFlipTopBottom},
                           {200, 128, kFlipBoth},    {359, 512, kFlipNone}, {0, 0, kFlipNone}};

// The largest prepared form the shape can need (two bytes a pixel, a row's end, each frame's
// record): a larger one ends the game ("qq copy overflow") before anything is drawn, as it must.
bool PreparedFormFits(const RLEShape* shape) {
  const int32_t count = GetShapeFrameCount(shape);
  int64_t bytes = 8 + 8 * static_cast<int64_t>(count);
  for (int32_t frame = 0; frame < count && bytes <= kPreparedLimit; ++frame) {
    ShapeFrameHeader header;
    bytes += 24;
    if (ReadShapeFrameHeader(shape, frame, &header) != kShapeFrameGood) continue;
    const int64_t width = int64_t{header.left} + header.right + 1;
    const int64_t height = int64_t{header.top} + header.bottom + 1;
    if (width > 0 && height > 0) bytes += height * (2 * width + 1);
  }
  return bytes <= kPreparedLimit;
}

// The pixels saved from under the frame and put back over other pixels are the ones saved.
void SaveAndRestore(Viewport* view, RLEShape* shape, int32_t frame, int32_t x, int32_t y) {
  const int32_t storage = MeasureShapeFrameStorage(shape, frame);
  if (storage < 0) std::abort();
  const uint32_t pixels = GetGuardedAllocationSize(view->pPixels);
  const std::vector<uint8_t> before(view->pPixels, view->pPixels + pixels);
  std::vector<uint8_t> saved(static_cast<size_t>(storage) + 1, 0);
  std::vector<uint8_t> again(saved.size(), 0);
  CaptureSpriteBackground(view, saved.data(), static_cast<uint32_t>(storage), x, y, shape, frame);
  std::memset(view->pPixels, 0x5A, pixels);
  RestoreSpriteBackground(view, saved.data(), static_cast<uint32_t>(storage), x, y, shape, frame);
  CaptureSpriteBackground(view, again.data(), static_cast<uint32_t>(storage), x, y, shape, frame);
  if (saved != again) std::abort();
  std::memcpy(view->pPixels, before.data(), pixels);
}

void Decode(const RLEShape* shape, int32_t frame) {
  int16_t width = 0;
  int16_t height = 0;
  int16_t left = 0;
  int16_t top = 0;
  if (!GetShapeFrameExtents(shape, frame, &width, &height, &left, &top)) return;
  if (width <= 0 || height <= 0 || int32_t{width} * height > kLargestDecode) {
    std::vector<uint8_t> small(16 * 16, 255);
    DecodeShapeFrame(shape, frame, small.data(), 16, 16, 8, 8);
    return;
  }
  std::vector<uint8_t> box(static_cast<size_t>(width) * height, 255);
  DecodeShapeFrame(shape, frame, box.data(), width, height, left, top);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  Viewport view = zv_fixtures::FuzzViewport(16, 8, 200, 100, 7);
  // The loader's block for the section; an empty section loads as none.
  RLEShape* shape = nullptr;
  if (size > 0) {
    void* block = AllocateTaggedMemory(static_cast<uint32_t>(size), kLoadFlagTagged);
    if (block == nullptr) std::abort();
    std::memcpy(block, data, size);
    shape = static_cast<RLEShape*>(block);
  }
  const int32_t count = GetShapeFrameCount(shape);
  if (count < 0) std::abort();
  const bool prepares = PreparedFormFits(shape);
  const int32_t points[][2] = {{116, 58}, {215, 8}, {-200, 300}};
  for (int32_t frame = 0; frame < count && frame < kFramesDrawn; ++frame) {
    Decode(shape, frame);
    for (const auto& point : points) {
      ShortRect bounds;
      for (const Turn& turn : kTurns) {
        GetTransformedShapeBounds(&view, point[0], point[1], shape, frame, turn.rotation, turn.scale, 0,
                                  &bounds);
      }
      ShortPoint hotSpot = {static_cast<int16_t>(point[0]), static_cast<int16_t>(point[1])};
      const ShortRect rect = {20, 10, 180, 90};
      for (int32_t corner = 0; corner <= 4; ++corner) {
        AlignSpriteFrameToRectCorner(&rect, &hotSpot, corner, shape, frame);
      }
      SaveAndRestore(&view, shape, frame, point[0], point[1]);
      if (!prepares) continue;
      DrawSpriteDefault(&view, point[0], point[1], shape, frame);
      DrawSolidColourSprite(&view, point[0], point[1], shape, frame, 9);
      for (const Turn& turn : kTurns) {
        DrawSpriteScaled(&view, point[0], point[1], shape, frame, turn.rotation, turn.scale, turn.flip);
      }
      DrawSolidColourSpriteScaled(&view, point[0], point[1], shape, frame, 30, 200, kFlipBoth, 3);
    }
    zv_fixtures::CheckViewportGuards(view);
  }
  // Frames that do not exist draw nothing.
  DrawSpriteDefault(&view, 116, 58, shape, count);
  DrawSpriteDefault(&view, 116, 58, shape, -1);
  zv_fixtures::CheckViewportGuards(view);
  ReleasePacketHandle(shape);
  free_viewport(&view);
  return 0;
}
