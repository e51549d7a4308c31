// Viewports and the raster layer: allocation limits, row offsets, binding, the primitives and
// their clipping.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fixtures/screen.h"
#include "game/render/frame_layer.h"
#include "game/render/raster.h"
#include "game/render/viewport.h"

namespace {

using zv_fixtures::ResetDrawingState;

// Checks viewport allocation and the drawing calls by reading the pixel bytes back after each
// step. Most tests build bounds with Rect, let AllocateViewport attach pixels and row offsets,
// draw, then index pPixels relative to the viewport's own corner. Tests that call the raster layer
// directly first run ValidateViewportBounds, which sets up the target and clip those calls take.
// The allocation list, the scene buffer, the palette translation and the raster target are
// globals, and many tests leave viewports allocated, so ResetDrawingState runs on both sides of
// each test.
class ViewportTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDrawingState(); }
  void TearDown() override { ResetDrawingState(); }

  // Bounds are inclusive, so 0 to 319 is 320 columns. The other fields start zeroed, and the
  // result has no pixels until AllocateViewport succeeds.
  static Viewport Rect(int left, int top, int right, int bottom) {
    Viewport v{};
    v.left = static_cast<int16_t>(left);
    v.top = static_cast<int16_t>(top);
    v.right = static_cast<int16_t>(right);
    v.bottom = static_cast<int16_t>(bottom);
    return v;
  }
};

// Death tests run first, before other tests have started SDL's threads: a fork with a thread
// alive made the leak checker of the child report SDL's blocks and abort.
using ViewportDeathTest = ViewportTest;

// A row offset is 16 bits wide and has to hold both the negative first offset and the positive
// later ones. Left 576 is stored as 65536 - 576 = 64,960 and left 577 would be 64,959, which is
// also the highest positive offset. Offsets are filled to bottom + 2: bottom 201 needs 203 x 320 =
// 64,960 and is refused.
TEST_F(ViewportTest, AllocationRefusesWhatSixteenBitRowOffsetsCannotAddress) {
  struct Case {
    const char* name;
    int left, top, right, bottom;
    int result;
  };
  const Case cases[] = {
      {"screen size", 0, 0, 319, 199, 1},
      {"left 576", 576, 0, 576 + 63, 9, 1},
      {"left 577", 577, 0, 577 + 63, 9, 0},
      {"negative top", 0, -1, 9, 9, 0},
      {"rows past 64,959 bytes", 0, 0, 319, 201, 0},
      {"last row just fits", 0, 0, 319, 200, 1},  // 202 x 320 - 0 = 64,640
      {"empty", 5, 5, 4, 9, 0},
  };
  for (const Case& c : cases) {
    Viewport v = Rect(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(AllocateViewport(&v, -1, 0), c.result) << c.name;
    // Freeing follows refused allocations too, and must leave the total at 0.
    free_viewport(&v);
  }
  EXPECT_EQ(nViewAllocTotal, 0);
}

TEST_F(ViewportTest, TheListRefusesThe129thViewportAndReusesFreedPlaces) {
  std::vector<Viewport> views(kViewportAllocationSlots + 1, Rect(0, 0, 3, 3));
  for (int i = 0; i < kViewportAllocationSlots; ++i) ASSERT_EQ(AllocateViewport(&views[i], 0, 0), 1);
  EXPECT_EQ(AllocateViewport(&views.back(), 0, 0), 0);
  EXPECT_EQ(views.back().pPixels, nullptr);
  // Freeing keeps the list dense: entry 127 moves into place 5, so a viewport's position in the
  // list is not stable.
  free_viewport(&views[5]);
  EXPECT_EQ(nViewAllocTotal, kViewportAllocationSlots - 1);
  EXPECT_EQ(apViewportAllocations[5], views[127].pPixels);  // the last entry took the place
  EXPECT_EQ(AllocateViewport(&views.back(), 0, 0), 1);
}

TEST_F(ViewportTest, RowOffsetsAreIndexedByAbsoluteRowAndNegativeForTheFirstRow) {
  Viewport v = Rect(100, 30, 139, 39);
  ASSERT_EQ(AllocateViewport(&v, 7, 0), 1);
  EXPECT_EQ(v.pRowOffsets[0], 0);  // rows above top stay 0
  EXPECT_EQ(v.pRowOffsets[30], 65536 - 100);
  EXPECT_EQ(GetViewportRowOffset(&v, 30), -100);
  EXPECT_EQ(GetViewportRowOffset(&v, 41), 11 * 40 - 100);  // bottom + 2 is filled
  // Drawing returns the colour that was there, here the fill of 7. Row 39 has offset 9 x 40 - 100
  // = 260, and adding the absolute column 139 gives byte 399, the last of the block.
  EXPECT_EQ(DrawViewportPixel(&v, 139, 39, 9), 7);
  EXPECT_EQ(v.pPixels[9 * 40 + 39], 9);
  EXPECT_EQ(GetViewportPixel(&v, 100, 30), 7);
  EXPECT_EQ(GetViewportPixel(&v, 99, 30), kRasterOutside);
  // Row 40 has a filled offset, but the bounds still exclude it.
  EXPECT_EQ(GetViewportPixel(&v, 100, 40), kRasterOutside);
}

TEST_F(ViewportTest, FreeingClearsTheSceneBufferThatStillReferredToTheBlock) {
  Viewport v = Rect(0, 0, 319, 127);
  ASSERT_EQ(AllocateViewport(&v, 0, 0), 1);
  // A plain struct copy, so both viewports refer to one block. Freeing through either must clear
  // the scene buffer, or it would keep a dangling pointer.
  stSceneBuffer = v;
  free_viewport(&v);
  EXPECT_EQ(v.pPixels, nullptr);
  EXPECT_EQ(stSceneBuffer.pPixels, nullptr);
  EXPECT_EQ(stSceneBuffer.pOwningBlock, nullptr);
}

TEST_F(ViewportDeathTest, UnknownPixelsEndTheGameWithBadVport) {
  std::vector<uint8_t> pixels(100);
  uint16_t rows[12] = {};
  Viewport v = Rect(0, 0, 9, 9);
  v.pPixels = pixels.data();
  v.pRowOffsets = rows;
  // These pixels come from a vector and belong to no allocated block, so the draw ends the process
  // although the memory is large enough.
  EXPECT_EXIT(DrawViewportPixel(&v, 1, 1, 1), ::testing::ExitedWithCode(1), "bad vport");
  // A narrowed copy is fine; one reaching past its block is refused the same way.
  Viewport owned = Rect(0, 0, 9, 9);
  ASSERT_EQ(AllocateViewport(&owned, 0, 0), 1);
  Viewport inner = owned;
  inner.left = 2;
  inner.right = 5;
  EXPECT_EQ(DrawViewportPixel(&inner, 2, 0, 3), 0);
  Viewport outer = owned;
  outer.bottom = 10;
  // Pixel (2, 0) lies inside the block. The refusal comes from the bounds, which claim row 10 of a
  // block holding rows 0 to 9.
  EXPECT_EXIT(DrawViewportPixel(&outer, 2, 0, 3), ::testing::ExitedWithCode(1), "bad vport");
}

TEST_F(ViewportTest, LinesAreBresenhamAndClippedPointByPoint) {
  Viewport v = Rect(0, 0, 9, 4);
  ASSERT_EQ(AllocateViewport(&v, 0, 0), 1);
  // The steps are those of the whole line, 15 across and 7 down, not of a line restarted at the
  // edge. Row 0 is the fourth row of the line, and its pixels fall at columns 3 and 4.
  DrawViewportLine(&v, -3, -3, 12, 4, 1);
  const char* expected =
      "0001100000"
      "0000011000"
      "0000000110"
      "0000000001"
      "0000000000";
  for (int i = 0; i < 50; ++i) EXPECT_EQ(v.pPixels[i], expected[i] - '0') << i;
  // Mode 1 translates, other modes write nothing.
  abRasterPaletteTranslation[1] = 5;
  ValidateViewportBounds(&v, &stRasterTarget, &stRasterClip);
  EXPECT_EQ(DrawClippedLine(&stRasterClip, 0, 0, 9, 0, 2, 7), kRasterDone);
  EXPECT_EQ(v.pPixels[3], 1);
  DrawClippedLine(&stRasterClip, 0, 0, 9, 0, 1, 7);
  // Pixel 3 held 1 and becomes entry 1 of the table, 5. The colour argument 7 shows up nowhere.
  EXPECT_EQ(v.pPixels[3], 5);
  EXPECT_EQ(v.pPixels[2], 0);
}

TEST_F(ViewportTest, RectanglesBordersAndEllipses) {
  Viewport v = Rect(10, 10, 29, 29);
  ASSERT_EQ(AllocateViewport(&v, 0, 0), 1);
  DrawFilledViewportRect(&v, 12, 20, 14, 19, 3);  // y2 < y1: nothing
  for (int i = 0; i < 400; ++i) ASSERT_EQ(v.pPixels[i], 0);
  // Clipping leaves rows 28 and 29 over the full width. The 40000 must not be narrowed to 16 bits:
  // it would become -25536, above y1, and nothing would be drawn.
  DrawFilledViewportRect(&v, -1000, 28, 1000, 40000, 3);
  EXPECT_EQ(v.pPixels[18 * 20], 3);
  EXPECT_EQ(v.pPixels[19 * 20 + 19], 3);
  DrawViewportBorder(&v, 10, 10, 12, 12, 4);
  EXPECT_EQ(v.pPixels[0], 4);
  EXPECT_EQ(v.pPixels[2 * 20 + 2], 4);
  EXPECT_EQ(v.pPixels[1 * 20 + 1], 0);
  // The centre is relative to the viewport's corner; a zero radius is a line.
  DrawViewportEllipse(&v, 10, 5, 0, 3, 6);
  // Centre column 10 with horizontal radius 3 covers columns 7 to 13 of row 5.
  for (int x = 7; x <= 13; ++x) EXPECT_EQ(v.pPixels[5 * 20 + x], 6) << x;
  ClearViewport(&v, 0);
  DrawViewportEllipse(&v, 10, 10, 4, 6, 2);  // vertical radius 4, horizontal 6
  EXPECT_EQ(v.pPixels[10 * 20 + 16], 2);
  EXPECT_EQ(v.pPixels[10 * 20 + 4], 2);
  EXPECT_EQ(v.pPixels[6 * 20 + 10], 2);
  EXPECT_EQ(v.pPixels[14 * 20 + 10], 2);
  EXPECT_EQ(v.pPixels[10 * 20 + 10], 0);
  int drawn = 0;
  for (int i = 0; i < 400; ++i) drawn += v.pPixels[i] == 2;
  // The four extreme points alone would not show a closed curve, so the count asks for more of the
  // outline.
  EXPECT_GT(drawn, 20);
  ValidateViewportBounds(&v, &stRasterTarget, &stRasterClip);
  EXPECT_EQ(DrawRasterEllipse(&stRasterClip, 5, 5, -1, 3, 1), kRasterOutside);
}

TEST_F(ViewportTest, BlitCopiesWhatBothWindowsAllowAndHandlesOverlap) {
  Viewport a = Rect(0, 0, 9, 9);
  Viewport b = Rect(0, 0, 4, 4);
  ASSERT_EQ(AllocateViewport(&a, -1, 0), 1);
  ASSERT_EQ(AllocateViewport(&b, 0, 0), 1);
  for (int i = 0; i < 100; ++i) a.pPixels[i] = static_cast<uint8_t>(i);
  CopyViewportContents(&a, &b);
  EXPECT_EQ(b.pPixels[0], 0);
  // Byte 24 of b is its pixel (4, 4), which in the 10-wide source is 4 x 10 + 4 = 44.
  EXPECT_EQ(b.pPixels[4 * 5 + 4], 44);
  RasterTarget target;
  RasterClip clip;
  ValidateViewportBounds(&a, &target, &clip);
  RasterTarget target2 = target;
  RasterClip clip2 = clip;
  // The copied clip still points at the first target. Redirected, the two clips have separate
  // targets that name the same pixels.
  clip2.pTarget = &target2;
  // Source above and left of the destination in the same pixels: copied bottom-up.
  ASSERT_EQ(BlitRasterClip(&clip, 0, 0, &clip2, 2, 2, 0), kRasterDone);
  EXPECT_EQ(a.pPixels[2 * 10 + 2], 0);
  // Destination (9, 9) takes source (7, 7), which is 77. Copying top-down would already have
  // overwritten that source, and 11 would arrive from (1, 1).
  EXPECT_EQ(a.pPixels[9 * 10 + 9], 77);
  EXPECT_EQ(BlitRasterClip(&clip, 0, 0, &clip2, 10, 0, 0), kRasterOutside);
  // A start left of the window moves both points inwards.
  for (int i = 0; i < 100; ++i) a.pPixels[i] = static_cast<uint8_t>(i);
  ClearViewport(&b, 0);
  RasterTarget tb;
  RasterClip cb;
  ValidateViewportBounds(&b, &tb, &cb);
  // Destination column -2 is cut by two, so the source start moves from 3 to 5 and b's first pixel
  // is 5.
  ASSERT_EQ(BlitRasterClip(&clip, 3, 0, &cb, -2, 0, 0), kRasterDone);
  EXPECT_EQ(b.pPixels[0], 5);
}

TEST_F(ViewportTest, ScanlineRunsAreCutToTheBlocks) {
  Viewport view = Rect(0, 0, 319, 127);
  Viewport screen = Rect(0, 0, 319, 199);
  ASSERT_EQ(AllocateViewport(&view, 9, 0), 1);
  ASSERT_EQ(AllocateViewport(&screen, 0, 0), 1);
  // Mode 4: 320x128 at row 24 in one run of 40,960 bytes; then a run that reaches past both.
  const uint8_t geometry[] = {64, 1, 128, 0, 0, 0, 24, 0,   0, 0, 24, 0, 0x00, 0xA0,
                              0,  0, 190, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  BlitViewportScanlineRuns(&view, &screen, geometry);
  EXPECT_EQ(screen.pPixels[24 * 320 - 1], 0);
  EXPECT_EQ(screen.pPixels[24 * 320], 9);
  // The run fills 128 rows from row 24, so row 151 is its last and row 152 stays 0.
  EXPECT_EQ(screen.pPixels[152 * 320 - 1], 9);
  EXPECT_EQ(screen.pPixels[152 * 320], 0);
}

TEST_F(ViewportTest, StaticChangesAboutThreePixelsInFourOrOneInTwo) {
  Viewport v = Rect(0, 0, 199, 199);
  ASSERT_EQ(AllocateViewport(&v, 100, 0), 1);
  struct Case {
    int density;
    double low, high;
  };
  for (const Case& c : {Case{1, 0.72, 0.78}, Case{3, 0.47, 0.53}}) {
    ClearViewport(&v, 100);
    snow_viewport(&v, c.density, 50);
    int changed = 0;
    int coloured = 0;
    for (int i = 0; i < 40000; ++i) {
      changed += v.pPixels[i] != 100;
      coloured += v.pPixels[i] == 50;
    }
    EXPECT_GT(changed / 40000.0, c.low) << c.density;
    EXPECT_LT(changed / 40000.0, c.high) << c.density;
    // Changed pixels need not take the given colour; more than a third of them must.
    EXPECT_GT(coloured, changed / 3) << c.density;
  }
}

}  // namespace
