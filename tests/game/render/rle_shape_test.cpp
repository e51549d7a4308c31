// RLE shapes: the prepared draw against the plain decode, clipping, flips, turning and scaling,
// damaged packets, bounds, the pixels under a sprite and the trigonometry tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "game/render/rle_shape.h"
#include "game/render/viewport.h"
#include "game/runtime/tagged_block.h"

namespace {

using zv_fixtures::BuildShapeFrameBytes;
using zv_fixtures::BuildShapePacket;
using zv_fixtures::FrameFromPicture;
using zv_fixtures::LoadTaggedShape;
using zv_fixtures::ReleaseShape;
using zv_fixtures::ShapeFrame;

// Checks the shape code by drawing a small synthetic picture and comparing the viewport byte for
// byte with a result worked out independently in the test. The fixture owns one viewport and one
// tagged shape. Expected() models plain and mirrored draws, while TurnedByTheRule() models turned
// and scaled ones with its own arithmetic. Draws accumulate in the viewport, so a test clears it
// before a comparison that must not see an earlier draw. Later tests cover absent frames, damaged
// packets, fatal misuse, bounds, background capture and the trigonometry tables.
constexpr int kPictureWidth = 13;
constexpr int kPictureHeight = 9;
constexpr int kHotX = 5;
constexpr int kHotY = 3;
// Differs from the picture's values, which run from 1 to 117, and from the transparent 255, so an
// untouched pixel cannot pass for a drawn one.
constexpr uint8_t kBackground = 200;

// Distinct values with holes, so that a misplaced pixel or a drawn hole shows.
std::vector<uint8_t> TestPicture() {
  std::vector<uint8_t> p(kPictureWidth * kPictureHeight);
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      // The value is unique because x stays below the factor 13: (1, 0) gives 2 and (12, 8) gives
      // 117. Holes lie on slanted lines, for instance (0, 0), (7, 0) and (5, 1), so rows start and
      // break at different columns.
      p[y * kPictureWidth + x] = (x + 2 * y) % 7 == 0 ? 255 : static_cast<uint8_t>(1 + x + 13 * y);
    }
  }
  return p;
}

// Viewport edges are inclusive, so 20..119 by 10..79 is 100 columns by 70 rows. Coordinates passed
// to draws and to At() are screen coordinates, not offsets into the viewport.
class ShapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drawing state is global, so it is reset both before and after a test to keep one test's
    // fonts, tables or viewports out of the next.
    zv_fixtures::ResetDrawingState();
    view_.left = 20;
    view_.top = 10;
    view_.right = 119;
    view_.bottom = 79;
    ASSERT_EQ(AllocateViewport(&view_, kBackground, 0), 1);
    shape_ = LoadTaggedShape(BuildShapePacket(
        {FrameFromPicture(TestPicture(), kPictureWidth, kPictureHeight, kHotX, kHotY, true)}));
  }
  void TearDown() override {
    ReleaseShape(shape_);
    zv_fixtures::ResetDrawingState();
  }

  // Does no range check: x and y must lie inside the viewport. The row stride is the inclusive
  // width, here 100, so (60, 42) reads index 32 * 100 + 40 = 3240.
  uint8_t At(int x, int y) const {
    return view_.pPixels[(y - view_.top) * (view_.right - view_.left + 1) + (x - view_.left)];
  }

  // What a plain draw at (x, y) must give, mirrored as the flip asks.
  std::vector<uint8_t> Expected(int x, int y, bool mirrorX, bool mirrorY) const {
    const int width = view_.right - view_.left + 1;
    const int height = view_.bottom - view_.top + 1;
    std::vector<uint8_t> out(width * height, kBackground);
    const std::vector<uint8_t> picture = TestPicture();
    for (int py = 0; py < kPictureHeight; ++py) {
      for (int px = 0; px < kPictureWidth; ++px) {
        const uint8_t value = picture[py * kPictureWidth + px];
        if (value == 255) continue;
        // Mirroring negates the distance from the hot spot, so the hot column stays put. At x =
        // 60, picture column 0 lands on 55 unflipped and on 65 flipped, and the picture then
        // covers 53..65 instead of 55..67.
        const int dx = mirrorX ? -(px - kHotX) : px - kHotX;
        const int dy = mirrorY ? -(py - kHotY) : py - kHotY;
        const int cx = x + dx - view_.left;
        const int cy = y + dy - view_.top;
        // Clipping is decided per pixel after mirroring; testing cx separately keeps a column past
        // the right edge from wrapping into the next row.
        if (cx < 0 || cx >= width || cy < 0 || cy >= height) continue;
        out[cy * width + cx] = value;
      }
    }
    return out;
  }

  // Returns a copy, so a result saved before a draw can be compared with the viewport after it.
  std::vector<uint8_t> Pixels() const {
    const size_t size = (view_.right - view_.left + 1) * (view_.bottom - view_.top + 1);
    return std::vector<uint8_t>(view_.pPixels, view_.pPixels + size);
  }

  Viewport view_{};
  RLEShape* shape_ = nullptr;
};

// A hot spot position to draw at, with a name for failure messages. The picture reaches 5 columns
// left, 7 right, 3 rows up and 5 down from it.
struct Placement {
  const char* name;
  int x, y;
};
// The edge cases cut the picture partly: at x = 22 it covers columns 17..29 and loses three. At
// both corners the hot spot itself is outside the viewport, yet part of the picture still shows:
// at (121, 82) unflipped, columns 116..119 of row 79 remain.
const Placement kPlacements[] = {
    {"inside", 60, 40},       {"left edge", 22, 40},   {"right edge", 117, 40},
    {"top edge", 60, 11},     {"bottom edge", 60, 78}, {"top-left corner", 19, 9},
    {"bottom-right corner", 121, 82}, {"outside", 300, 300},
};

TEST_F(ShapeTest, PreparedDrawEqualsThePlainDecodeClippedAtEveryEdge) {
  for (const Placement& p : kPlacements) {
    ClearViewport(&view_, kBackground);
    DrawSpriteDefault(&view_, p.x, p.y, shape_, 0);
    EXPECT_EQ(Pixels(), Expected(p.x, p.y, false, false)) << p.name;
  }
  // The decode of the raw runs gives the picture itself.
  std::vector<uint8_t> decoded(kPictureWidth * kPictureHeight, 255);
  // Passing the hot spot as the draw position puts the frame's top-left pixel at (0, 0) of the
  // buffer. The buffer starts as 255, so holes the decoder skips compare equal to the picture's
  // holes.
  DecodeShapeFrame(shape_, 0, decoded.data(), kPictureWidth, kPictureHeight, kHotX, kHotY);
  EXPECT_EQ(decoded, TestPicture());
}

TEST_F(ShapeTest, FlipsMirrorAboutTheHotSpotAndTurningByAWholeCircleChangesNothing) {
  struct Case {
    int flip, rotation;
    bool mirrorX, mirrorY;
  };
  const Case cases[] = {{kFlipLeftRight, 0, true, false}, {kFlipTopBottom, 0, false, true},
                        {kFlipBoth, 0, true, true},       {kFlipNone, 360, false, false},
                        {kFlipLeftRight, 360, true, false}};
  for (const Case& c : cases) {
    for (const Placement& p : kPlacements) {
      ClearViewport(&view_, kBackground);
      // Rotation is in whole degrees here and 256 is natural size. A rotation of 360 must give the
      // same pixels as 0, also when combined with a flip.
      DrawSpriteScaled(&view_, p.x, p.y, shape_, 0, c.rotation, 256, c.flip);
      EXPECT_EQ(Pixels(), Expected(p.x, p.y, c.mirrorX, c.mirrorY))
          << "flip " << c.flip << " rotation " << c.rotation << " at " << p.name;
    }
  }
}

TEST_F(ShapeTest, TurningAndScaling) {
  // One pixel two columns right of the hot spot turns a quarter clockwise to two rows below.
  std::vector<uint8_t> dot(5 * 5, 255);
  // Row 2, column 4 with the hot spot at (2, 2) is the offset (2, 0). Since y grows downwards, a
  // clockwise quarter turn makes it (0, 2), hence the pixel expected at (60, 42).
  dot[2 * 5 + 4] = 9;
  RLEShape* shape = LoadTaggedShape(BuildShapePacket({FrameFromPicture(dot, 5, 5, 2, 2, false)}));
  DrawSpriteScaled(&view_, 60, 40, shape, 0, 90, 256, 0);
  EXPECT_EQ(At(60, 42), 9);
  EXPECT_EQ(At(62, 40), kBackground);
  ReleaseShape(shape);

  std::vector<uint8_t> block(4 * 4, 7);
  shape = LoadTaggedShape(BuildShapePacket({FrameFromPicture(block, 4, 4, 0, 0, false)}));
  ClearViewport(&view_, kBackground);
  EXPECT_EQ(DrawSpriteScaled(&view_, 60, 40, shape, 0, 0, 512, 0), kRasterDone);
  int drawn = 0;
  for (uint8_t v : Pixels()) drawn += v == 7;
  // Corner columns 0 and 3 map to 0 and 6 at double size, so the box is 7 by 7, not 8 by 8.
  EXPECT_EQ(drawn, 49);  // the box runs between the mapped corner pixels
  ClearViewport(&view_, kBackground);
  // A zero scale counts as a finished draw that leaves no pixels. It needs its own handling
  // because mapping back divides by the scale.
  EXPECT_EQ(DrawSpriteTransformed(&view_, 60, 40, shape, 0, 30, 0, 256, 0, 0), kRasterDone);
  EXPECT_EQ(Pixels(), std::vector<uint8_t>(Pixels().size(), kBackground));
  // Colour draws replace every value.
  DrawSolidColourSpriteScaled(&view_, 60, 40, shape, 0, 45, 256, 0, 3);
  for (uint8_t v : Pixels()) EXPECT_TRUE(v == 3 || v == kBackground);
  ReleaseShape(shape);

  // More than 64,000 pixels do not turn, but still draw unturned.
  std::vector<uint8_t> big(320 * 201, 5);
  // 320 * 201 is 64,320 pixels, just over the limit for turning.
  shape = LoadTaggedShape(BuildShapePacket({FrameFromPicture(big, 320, 201, 0, 0, true)}));
  ClearViewport(&view_, kBackground);
  EXPECT_EQ(DrawSpriteScaled(&view_, 20, 10, shape, 0, 10, 256, 0), kRasterBadFrame);
  EXPECT_EQ(At(60, 40), kBackground);
  EXPECT_EQ(DrawSpriteDefault(&view_, 20, 10, shape, 0), kRasterDone);
  EXPECT_EQ(At(60, 40), 5);
  ReleaseShape(shape);

  // A box wider than 32,767 columns reads back with a negative width; it is not turned either.
  const ShapeFrame wide{19999, 20000, 0, 0, {{0, 0, {6, 6, 6}, false}}};
  shape = LoadTaggedShape(BuildShapePacket({wide}));
  ClearViewport(&view_, kBackground);
  EXPECT_EQ(DrawSpriteScaled(&view_, 60, 40, shape, 0, 10, 512, 0), kRasterBadFrame);
  EXPECT_EQ(DrawSpriteDefault(&view_, 60, 40, shape, 0), kRasterDone);
  EXPECT_EQ(At(62, 40), 6);
  ReleaseShape(shape);
}

// The turned draw as the algorithm states it: the four corners mapped forward give the box,
// clipped to the window; each pixel of the box is mapped back with one truncating division per
// axis and takes the picture's pixel there unless it is transparent.
std::vector<uint8_t> TurnedByTheRule(std::vector<uint8_t> pixels, int width, int height,
                                     const RasterClip& clip, int32_t x, int32_t y, int32_t angle,
                                     int32_t sx, int32_t sy) {
  const std::vector<uint8_t> picture = TestPicture();
  int32_t c, s;
  // The angle is in tenths of a degree, and cosine and sine come back with 65,536 standing for
  // one.
  GetRLETransformTrig(angle, &c, &s);
  // Scale and trigonometry each carry 16 fraction bits, so the products carry 32. Adding 1 << 31
  // before the shift rounds to the nearest pixel with halves going up: px = -5 at scale 32,768 and
  // angle 0 is -2.5 and gives -2.
  const auto forward = [&](int64_t px, int64_t py, bool vertical) {
    const __int128 a = vertical ? static_cast<__int128>(px) * sx * s : static_cast<__int128>(px) * sx * c;
    const __int128 b = vertical ? static_cast<__int128>(py) * sy * c : -static_cast<__int128>(py) * sy * s;
    return static_cast<int64_t>((a + b + (static_cast<__int128>(1) << 31)) >> 32);
  };
  // Starting from the opposite extremes lets the first corner set all four edges. All four corners
  // are needed because a turn or a negative scale can make any of them the outermost.
  int64_t left = INT64_MAX, right = INT64_MIN, top = INT64_MAX, bottom = INT64_MIN;
  for (int64_t px : {-kHotX, kPictureWidth - 1 - kHotX}) {
    for (int64_t py : {-kHotY, kPictureHeight - 1 - kHotY}) {
      left = std::min(left, x + forward(px, py, false));
      right = std::max(right, x + forward(px, py, false));
      top = std::min(top, y + forward(px, py, true));
      bottom = std::max(bottom, y + forward(px, py, true));
    }
  }
  // The position is relative to the window's origin, so x0 and y0 are added before clipping. The
  // window may stick out of the target, which is why 0 and the last column or row limit the box as
  // well. A box wholly outside leaves left > right or top > bottom, and the loops do nothing.
  left = std::max<int64_t>({left + clip.x0, clip.x0, 0});
  right = std::min<int64_t>({right + clip.x0, clip.x1, width - 1});
  top = std::max<int64_t>({top + clip.y0, clip.y0, 0});
  bottom = std::min<int64_t>({bottom + clip.y0, clip.y1, height - 1});
  for (int64_t i = top; i <= bottom; ++i) {
    for (int64_t j = left; j <= right; ++j) {
      const int64_t dx = j - x - clip.x0;
      const int64_t dy = i - y - clip.y0;
      // Turns the offset back with the transposed rotation, then divides by the scale, leaving u
      // with 16 fraction bits. At angle 0 and scale 131,072, dx = 6 gives u = 196,608, which is 3
      // columns. C++ division truncates towards zero, and the comparison depends on that.
      const int64_t u = ((c * dx + s * dy) * 65536) / sx;
      const int64_t v = ((c * dy - s * dx) * 65536) / sy;
      // Adding half and shifting rounds to the nearest column. With scale 131,070 and dx = -1 at
      // angle 0, u truncates to -32,768, the sum is 0 and the column is 5; rounding down to
      // -32,769 would give column 4.
      const int64_t column = ((u + 32768) >> 16) + kHotX;
      const int64_t row = ((v + 32768) >> 16) + kHotY;
      // The box of a turned picture has corners that map back outside the picture; these pixels
      // keep what was there before.
      if (column < 0 || column >= kPictureWidth || row < 0 || row >= kPictureHeight) continue;
      const uint8_t value = picture[row * kPictureWidth + column];
      if (value != 255) pixels[i * width + j] = value;
    }
  }
  return pixels;
}

TEST_F(ShapeTest, ATurnedOrScaledDrawIsPixelForPixelTheRuleOfOneDivisionAPixel) {
  // RotateRLEImage() takes the prepared form directly, so the test builds it first instead of
  // going through a sprite draw.
  PrepareShapeRLEData(shape_);
  const RLEPreparedShape* prepared = GetPreparedShape(shape_);
  ASSERT_NE(prepared, nullptr);
  constexpr int kWidth = 100;
  constexpr int kHeight = 70;
  std::vector<uint8_t> pixels(kWidth * kHeight);
  // The target holds the last column and row, not the sizes, matching the inclusive clip edges.
  RasterTarget target{pixels.data(), kWidth - 1, kHeight - 1};
  // Tenths of a degree: values next to and on the quarter turns, a negative angle, and 7,201,
  // which lies past two whole turns.
  const int32_t angles[] = {1, 17, 450, 899, 900, 1234, 1800, 2255, 2700, 3599, -450, 7201, 0};
  struct Scale {
    int32_t x, y;
  };
  // 65,536 is natural size and a negative scale mirrors that axis. At 700 by 900 the corners all
  // round to the hot spot, so the box is one pixel; 1 << 24 enlarges 256 times and relies on
  // clipping.
  const Scale scales[] = {{65536, 65536},   {32768, 32768},     {131072, 98304},
                          {12345, 54321},   {-65536, 65536},    {65536, -70000},
                          {-200000, -30000}, {700, 900},        {1 << 24, 1 << 24},
                          // u = -32,768.5 one column left of the hot spot: there a quotient
                          // rounded down instead of towards zero lands a column off.
                          {131070, 131070},  {-131070, 131070}};
  // The second window begins above the target and ends below it; the third begins left of it. They
  // test that the window's origin and the target's edges are handled separately.
  const RasterClip clips[] = {{&target, 0, 0, kWidth - 1, kHeight - 1},
                              {&target, 7, -3, 60, 90},
                              {&target, -20, 12, 40, 50}};
  struct Spot {
    int32_t x, y;
  };
  const Spot spots[] = {{40, 30}, {1, 30}, {-3, -2}, {95, 66}, {500, -400}};
  for (const int32_t angle : angles) {
    for (const Scale& scale : scales) {
      for (const RasterClip& window : clips) {
        for (const Spot& spot : spots) {
          std::fill(pixels.begin(), pixels.end(), kBackground);
          // Must be worked out before the draw, because the model starts from a copy of the same
          // background buffer.
          const std::vector<uint8_t> expected =
              TurnedByTheRule(pixels, kWidth, kHeight, window, spot.x, spot.y, angle, scale.x, scale.y);
          // The draw takes the clip by a mutable pointer, so a fresh copy per call keeps the
          // window intact for the next spot and for the failure message.
          RasterClip clip = window;
          ASSERT_EQ(RotateRLEImage(&clip, prepared, 0, spot.x, spot.y, abShapeTransformPixels,
                                   angle, scale.x, scale.y, 0),
                    kRasterDone);
          ASSERT_EQ(pixels, expected) << "angle " << angle << " scale " << scale.x << "x" << scale.y
                                      << " window at " << window.x0 << "," << window.y0
                                      << " spot " << spot.x << "," << spot.y;
        }
      }
    }
  }
}

TEST_F(ShapeTest, FramesThatDoNotExistDrawAndAnswerNothing) {
  RLEShape* empty = LoadTaggedShape(BuildShapePacket({}));
  // The -7 shows whether a failed query wrote to its outputs; w is checked after the loop.
  int16_t w = -7, h = -7, l = -7, t = -7;
  ShortRect rect{};
  for (RLEShape* shape : {empty, shape_}) {
    // Both are the first index past the end: the empty shape has no frame 0, and shape_ has frame
    // 0 but no frame 1.
    const int32_t frame = shape == empty ? 0 : 1;  // frame count 0, or index == count
    EXPECT_EQ(GetShapeFrameExtents(shape, frame, &w, &h, &l, &t), 0);
    EXPECT_EQ(GetShapeFrameBounds(&rect, 0, 0, shape, frame), 0);
    EXPECT_EQ(GetTransformedShapeBounds(&view_, 60, 40, shape, frame, 0, 256, 0, &rect), 0);
    EXPECT_EQ(MeasureShapeFrameStorage(shape, frame), 0);
    DrawSpriteDefault(&view_, 60, 40, shape, frame);
  }
  EXPECT_EQ(GetShapeFrameCount(empty), 0);
  EXPECT_EQ(w, -7);
  EXPECT_EQ(Pixels(), std::vector<uint8_t>(Pixels().size(), kBackground));
  // Frame numbers the game's signed test let through read nothing either.
  EXPECT_EQ(GetShapeFrameExtents(shape_, 8191, &w, &h, &l, &t), 0);
  EXPECT_EQ(GetShapeFrameExtents(shape_, 0x8000, &w, &h, &l, &t), 0);
  ReleaseShape(empty);
}

TEST_F(ShapeTest, ALiteral255InARawRunIsNotDrawn) {
  ShapeFrame frame{3, 0, 0, 0, {{0, 0, {4, 255, 6, 7}, false}}};
  RLEShape* shape = LoadTaggedShape(BuildShapePacket({frame}));
  DrawSpriteDefault(&view_, 50, 20, shape, 0);
  EXPECT_EQ(At(50, 20), 4);
  EXPECT_EQ(At(51, 20), kBackground);
  EXPECT_EQ(At(53, 20), 7);
  // Storage counts the pixels a run covers, including the literal 255 that is not drawn, so the
  // answer is 4 rather than 3.
  EXPECT_EQ(MeasureShapeFrameStorage(shape, 0), 4);
  ReleaseShape(shape);
}

TEST_F(ShapeTest, DamagedPacketsDrawNothingAndAreReported) {
  const std::vector<uint8_t> good = BuildShapePacket(
      {FrameFromPicture(TestPicture(), kPictureWidth, kPictureHeight, kHotX, kHotY, true)});
  // Takes the packet by value, so the good one stays unchanged for the following cases. Offset 4
  // is frame 0's entry in the offset table, which follows the four-byte frame count.
  auto withLe32 = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
  };
  // Frame 0: a plain run of 2 pixels whose encoded twin claims more than it covers.
  ShapeFrame overlong{1, 0, 0, 0, {{0, 0, {1, 2}, true}}};
  std::vector<uint8_t> subRuns = BuildShapePacket({overlong});
  // With one frame, the frame starts at byte 8 and its extents take 8 bytes, so the key is at 16.
  // Its low bit marks an encoded run and the rest is the length: 2 << 1 | 1 is 5.
  subRuns[8 + 8] = 2 << 1 | 1;  // key: two pixels, encoded
  // Sub-run bytes follow the key and the run's two 16-bit coordinates. Here a clear low bit means
  // literal pixels, so 10 claims five pixels in a run of two.
  subRuns[8 + 14] = 5 << 1;     // a literal sub-run of five
  struct Case {
    const char* name;
    std::vector<uint8_t> packet;
  };
  const Case cases[] = {
      {"frame offset past the end", withLe32(good, 4, 100000)},
      {"frame header cut", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
      {"runs cut", std::vector<uint8_t>(good.begin(), good.end() - 40)},
      {"end key missing", std::vector<uint8_t>(good.begin(), good.end() - 2)},
      {"frame table past the end", withLe32(std::vector<uint8_t>(good.begin(), good.begin() + 16), 4, 4000)},
      {"sub-runs longer than their run", subRuns},
  };
  for (const Case& c : cases) {
    RLEShape* shape = LoadTaggedShape(c.packet);
    // The counter runs on across cases, so the check compares it with its value just before this
    // packet is used.
    const int32_t before = nDamagedShapeFrames;
    ClearViewport(&view_, kBackground);
    DrawSpriteDefault(&view_, 60, 40, shape, 0);
    DrawSpriteScaled(&view_, 60, 40, shape, 0, 30, 300, kFlipLeftRight);
    // The filler reveals a capture that writes before it has found the damage.
    std::vector<uint8_t> under(200, 0xEE);
    CaptureSpriteBackground(&view_, under.data(), under.size(), 60, 40, shape, 0);
    EXPECT_EQ(Pixels(), std::vector<uint8_t>(Pixels().size(), kBackground)) << c.name;
    EXPECT_EQ(under[0], 0xEE) << c.name;
    EXPECT_EQ(MeasureShapeFrameStorage(shape, 0), 0) << c.name;
    EXPECT_GT(nDamagedShapeFrames, before) << c.name;
    ReleaseShape(shape);
  }
}

TEST_F(ShapeTest, MisuseEndsTheGame) {
  RLEShape* untagged = zv_fixtures::LoadUntaggedShape(BuildShapePacket(
      {FrameFromPicture(TestPicture(), kPictureWidth, kPictureHeight, kHotX, kHotY, false)}));
  // EXPECT_EXIT runs the statement in a child process, so the exit leaves this process, its
  // viewport and its shapes usable for the checks and releases that follow.
  EXPECT_EXIT(DrawSpriteDefault(&view_, 60, 40, untagged, 0), ::testing::ExitedWithCode(1), "ZVPK");
  EXPECT_EXIT(DrawSpriteScaled(&view_, 60, 40, shape_, 0, 0, 256, 17), ::testing::ExitedWithCode(1),
              "bad flip");
  // 4,000 transparent rows of 65,535 columns need about 2 MB of skips.
  ShapeFrame huge{32767, 32767, 2000, 1999, {}};
  RLEShape* overflow = LoadTaggedShape(BuildShapePacket({huge}));
  EXPECT_EXIT(PrepareShapeRLEData(overflow), ::testing::ExitedWithCode(1), "qq copy overflow");
  ReleaseShape(overflow);
  ReleaseShape(untagged);
}

TEST_F(ShapeTest, ScreenBoundsFollowTheGamesTable) {
  // Right 4, left 3, top 2, bottom 5. At (100, 50) the frame's own edges are 97, 48, 104 and 55;
  // the transformed bounds expected below have top and bottom one row lower, at 49 and 56.
  ShapeFrame frame{4, 3, 2, 5, {{-3, 0, {1, 2, 3}, false}}};
  RLEShape* shape = LoadTaggedShape(BuildShapePacket({frame}));
  ShortRect rect{};
  ASSERT_EQ(GetTransformedShapeBounds(&view_, 100, 50, shape, 0, 0, 256, 0, &rect), 1);
  EXPECT_EQ(rect.left, 97);
  EXPECT_EQ(rect.top, 49);
  EXPECT_EQ(rect.right, 104);
  EXPECT_EQ(rect.bottom, 56);
  ShortRect turned{};
  ShortRect same{};
  GetTransformedShapeBounds(&view_, 100, 50, shape, 0, 10, 512, 0, &turned);
  // These are 10 degrees plus one turn, minus one turn and plus two turns, so the bounds must
  // match exactly.
  for (int rotation : {370, -350, 730}) {
    GetTransformedShapeBounds(&view_, 100, 50, shape, 0, rotation, 512, 0, &same);
    EXPECT_EQ(std::memcmp(&same, &turned, sizeof same), 0) << rotation;
  }
  // The result also tells whether the bounds meet the viewport: around x = 300 they lie past its
  // right edge at 119. Without a shape the position alone decides, and 19 is one column left of
  // the viewport.
  EXPECT_EQ(GetTransformedShapeBounds(&view_, 300, 50, shape, 0, 0, 256, 0, &rect), 0);
  EXPECT_EQ(GetTransformedShapeBounds(&view_, 30, 20, nullptr, 0, 0, 256, 0, &rect), 1);
  EXPECT_EQ(GetTransformedShapeBounds(&view_, 19, 20, nullptr, 0, 0, 256, 0, &rect), 0);

  // The untransformed bounds use the extents as they are, so the bottom is 50 + 5 = 55, not 56.
  EXPECT_EQ(GetShapeFrameBounds(&rect, 100, 50, shape, 0), kShapeFrameBoundsFound);
  EXPECT_EQ(rect.left, 97);
  EXPECT_EQ(rect.bottom, 55);
  const ShortRect box{10, 20, 50, 60};
  ShortPoint hot{-1, -1};
  EXPECT_EQ(AlignSpriteFrameToRectCorner(&box, &hot, 0, shape, 0), kShapeFrameBoundsFound);
  // Corner 0 puts the frame's top-left on the box's: 10 + 3 and 20 + 2. Corner 3 puts its
  // bottom-right there: 50 - 4 and 60 - 5.
  EXPECT_EQ(hot.x, 13);
  EXPECT_EQ(hot.y, 22);
  AlignSpriteFrameToRectCorner(&box, &hot, 3, shape, 0);
  EXPECT_EQ(hot.x, 46);
  EXPECT_EQ(hot.y, 55);
  hot = {-1, -1};
  // An unknown corner number still reports that the frame was found but leaves the point as it
  // was, so the result alone does not show that the point was set.
  EXPECT_EQ(AlignSpriteFrameToRectCorner(&box, &hot, 7, shape, 0), kShapeFrameBoundsFound);
  EXPECT_EQ(hot.x, -1);
  ReleaseShape(shape);
}

TEST_F(ShapeTest, TheBackgroundUnderASpriteComesBackAndTheBufferBoundsTheCopy) {
  // Multiplying by the odd number 7 gives 256 consecutive pixels different values, so a pixel
  // restored to a nearby wrong place shows up.
  for (int i = 0; i < 100 * 70; ++i) view_.pPixels[i] = static_cast<uint8_t>(i * 7);
  const std::vector<uint8_t> before = Pixels();
  const int32_t pixels = MeasureShapeFrameStorage(shape_, 0);
  // One byte more than the measured size serves as a guard against writing past the end.
  std::vector<uint8_t> saved(pixels + 1, 0xEE);
  CaptureSpriteBackground(&view_, saved.data(), pixels, 60, 40, shape_, 0);
  EXPECT_EQ(saved[pixels], 0xEE);
  DrawSpriteDefault(&view_, 60, 40, shape_, 0);
  EXPECT_NE(Pixels(), before);
  // Restoring needs the same frame, position and viewport as the capture, since the buffer holds
  // pixel values without their coordinates.
  RestoreSpriteBackground(&view_, saved.data(), pixels, 60, 40, shape_, 0);
  EXPECT_EQ(Pixels(), before);
  std::vector<uint8_t> small(5, 0xEE);
  small.push_back(0x11);
  CaptureSpriteBackground(&view_, small.data(), 5, 60, 40, shape_, 0);
  EXPECT_EQ(small[5], 0x11);
  // Rows outside the viewport are skipped, so fewer pixels are copied near an edge.
  std::vector<uint8_t> edge(pixels, 0xEE);
  // At y = 10 the picture's first three rows fall on 7..9, above the viewport, so the end of the
  // buffer stays unused.
  CaptureSpriteBackground(&view_, edge.data(), pixels, 60, 10, shape_, 0);
  EXPECT_EQ(edge[pixels - 1], 0xEE);
}

TEST(ShapeTrig, TablesHoldTheGamesValues) {
  ResetShapeState();
  // The first 360 entries are the absolute cosine times 256, capped at 255; the next 360 are the
  // absolute sine. Angles are whole degrees.
  EXPECT_EQ(aawAbsoluteTrig[0], 255);
  EXPECT_EQ(aawAbsoluteTrig[90], 0);
  EXPECT_EQ(aawAbsoluteTrig[360 + 1], 4);
  EXPECT_EQ(aawAbsoluteTrig[360 + 2], 9);
  // Rounding would give 249 here. The table differs by one at certain angles, and not
  // symmetrically: 73 holds 74, while 107, with the same absolute cosine, holds 75.
  EXPECT_EQ(aawAbsoluteTrig[13], 250);
  EXPECT_EQ(aawAbsoluteTrig[330], 221);
  EXPECT_EQ(aawAbsoluteTrig[73], 74);
  EXPECT_EQ(aawAbsoluteTrig[107], 75);
  EXPECT_EQ(aawAbsoluteTrig[280], 45);
  const int exceptions[] = {13,  167, 193, 347, 30, 150, 210, 330, 39,  141, 219, 321,
                            59,  121, 239, 301, 73, 253, 80,  100, 260, 280};
  for (int a = 0; a < 360; ++a) {
    bool exception = false;
    for (int e : exceptions) exception = exception || e == a;
    if (exception) continue;
    // The cap matters near the axes: the cosine of 0 would give 256, which does not fit in a byte.
    const long rule = std::min(255L, std::lround(256.0 * std::fabs(std::cos(a * M_PI / 180.0))));
    EXPECT_EQ(aawAbsoluteTrig[a], rule) << a;
    // The sine of a is the cosine of a + 270, so the sine half carries the same exceptions at
    // shifted angles: the sine entry for 103 repeats the 250 held at 13.
    EXPECT_EQ(aawAbsoluteTrig[360 + a], aawAbsoluteTrig[(a + 270) % 360]) << a;
  }
  EXPECT_EQ(anRLEQuarterCosine[0], 65536);
  EXPECT_EQ(anRLEQuarterCosine[900], 0);
  struct Case {
    int angle, cosine, sine;
  };
  // Covers the quadrant signs, and angles outside one turn: -900 equals 2,700 and 4,500 equals
  // 900. At 450 the value is 65,536 * 0.70711, rounded to 46,341.
  const Case cases[] = {{0, 65536, 0},     {900, 0, 65536},      {1800, -65536, 0},
                        {2700, 0, -65536}, {-900, 0, -65536},    {450, 46341, 46341},
                        {3600 + 900, 0, 65536}, {1350, -46341, 46341}};
  for (const Case& c : cases) {
    // Starts at 1, a value none of the cases expects, so an output left unwritten fails the check.
    int32_t cosine = 1;
    int32_t sine = 1;
    GetRLETransformTrig(c.angle, &cosine, &sine);
    EXPECT_EQ(cosine, c.cosine) << c.angle;
    EXPECT_EQ(sine, c.sine) << c.angle;
  }
}

}  // namespace
