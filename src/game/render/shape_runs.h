// Reading the raw runs of a shape packet's frames, checked against the packet's size; shared by
// the shape queries, the preparer and the background capture.
#pragma once

#include <cstdint>

struct RLEShape;

// A frame's header: its four hot-spot extents and where it starts in the packet.
struct ShapeFrameHeader {
  uint32_t nOffset;
  int16_t right;
  int16_t left;
  int16_t top;
  int16_t bottom;
};

// One stretch of a run: count literal bytes, or count copies of one byte.
struct ShapeRunPiece {
  int32_t x;  // first pixel, from the hot spot
  int32_t y;  // row, from the hot spot
  const uint8_t* pLiteral;  // null for a fill
  uint8_t cFill;
  int32_t nCount;
};

constexpr int32_t kShapeFrameGood = 1;
constexpr int32_t kShapeFrameMissing = 0;   // null shape, bit 15, beyond the offset table
constexpr int32_t kShapeFrameDamaged = -1;  // reported once per shape on standard error

// The number of frames whose offsets the packet holds (0 for a null or damaged shape).
int32_t CountShapeFrames(const RLEShape* shape);
// Reads and checks a frame's header.
int32_t ReadShapeFrameHeader(const RLEShape* shape, int32_t frame, ShapeFrameHeader* header);

using ShapeRunSink = void (*)(void* context, const ShapeRunPiece& piece);
// Checks every run of the frame against the packet and then, only when all are whole, hands
// each piece to sink in run order (sink may be null to check only).
int32_t WalkShapeFrameRuns(const RLEShape* shape, int32_t frame, ShapeFrameHeader* header,
                           ShapeRunSink sink, void* context);
// Counts a damaged frame and writes one line for the shape (the last shape reported is not
// reported again).
void ReportDamagedShape(const RLEShape* shape, int32_t frame, const char* what);
