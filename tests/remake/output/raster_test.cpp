// The remake's raster: images loaded from frame sets, the software quad rasteriser's spans and
// clipping, rotated images and their bounds, and the OpenGL driver's geometry path.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/golden_picture.h"
#include "fixtures/nrv_chunk_data.h"
#include "port/graphics/video.h"
#include "remake/output/nrv_raster.h"

namespace {

using zv_fixtures::Bytes;

// A palette whose colour i tells i back: red i, green 255 - i, blue 7.
std::vector<uint8_t> Colours() {
  // The table holds 256 entries of four bytes each. Red equals the index, which is what lets
  // Raster::Column turn a pixel back into a texel column.
  std::vector<uint8_t> c(1024);
  for (int i = 0; i < 256; ++i) {
    c[4 * i] = static_cast<uint8_t>(i);
    c[4 * i + 1] = static_cast<uint8_t>(255 - i);
    c[4 * i + 2] = 7;
    c[4 * i + 3] = 99;  // ignored
  }
  return c;
}

// An image whose index names its texel: column + 1 on even rows, 200 + row on odd rows' first
// column, so a colour says where in the image it came from.
struct Image {
  // The index is 1 + x % 254 and is the same in each row, so it stays within 1 to 254 and never
  // becomes 0, the transparent index. Column 0 holds 1, column 253 holds 254, and column 254
  // starts again at 1.
  Image(int width, int height) : pixels(static_cast<size_t>(width) * height) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(1 + x % 254);
    }
    // The raster image only points into the pixels vector, so it is usable no longer than this
    // object lives, and a copied Image would still point at the pixels of the one it came from.
    image = {pixels.data(), width, height, nullptr};
  }
  std::vector<uint8_t> pixels;
  NrvRasterImage image;
};

// Corners run clockwise from the top left, in the order of the image's own corners. Coordinates
// are in 1/256 of a pixel, hence the shifts by 8 at the callers: pixel 100 is 25,600.
NrvQuad Box(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
}

// The outcome of one rasteriser call. The frame starts as 0xDEADBEEF so that a pixel left alone
// can be told from one written as 0, which is transparent. The rows touched run from first up to,
// but not including, end.
struct Raster {
  std::vector<uint32_t> frame = std::vector<uint32_t>(320 * 240, 0xDEADBEEF);
  int first = -1;
  int end = -1;
  int drawn = 0;
  uint32_t At(int x, int y) const { return frame[static_cast<size_t>(y) * 320 + x]; }
  // The texel column a pixel shows (its red), or -1 when transparent.
  int Column(int x, int y) const { return At(x, y) == 0 ? -1 : static_cast<int>((At(x, y) >> 16) & 0xFF) - 1; }
};

// Draws into a fresh frame on each call, so a test can look at untouched rows without traces of an
// earlier quad. When nothing is drawn, drawn is 0.
Raster Rasterize(const NrvRasterImage& image, const NrvQuad& quad) {
  Raster r;
  const std::vector<uint8_t> colours = Colours();
  r.drawn = NrvRasterizeQuad(&image, colours.data(), &quad, r.frame.data(), &r.first, &r.end);
  return r;
}

TEST(NrvRaster, QuadsOffTheScreenOrFlatDrawNothing) {
  Image img(16, 16);
  const NrvQuad cases[] = {
      Box(10 << 8, 241 << 8, 30 << 8, 260 << 8),     // below row 240
      Box(10 << 8, -40 << 8, 30 << 8, -1 << 8),      // above row 0
      Box(10 << 8, 100 << 8, 30 << 8, (100 << 8) + 100),  // top and bottom round to one row
  };
  for (const NrvQuad& quad : cases) {
    const Raster r = Rasterize(img.image, quad);
    EXPECT_EQ(r.drawn, 0);
    // The pixel lies in the columns of all three boxes and on the row the flat box rounds to: its
    // edges, 25,600 and 25,700, are both nearest to row 100.
    EXPECT_EQ(r.At(20, 100), 0xDEADBEEFu) << "nothing written";
  }
  // An image without width has no pixels to read, so the null pointer must not be followed
  // although the quad itself is large and on the screen.
  NrvRasterImage empty{nullptr, 0, 9, nullptr};
  EXPECT_EQ(Rasterize(empty, Box(0, 0, 20 << 8, 20 << 8)).drawn, 0);
}

TEST(NrvRaster, AnUprightQuadMapsTheImageAcrossIt) {
  Image img(32, 8);
  // 32 texels over 32 pixels and 8 rows over 8, so the mapping is one to one and an expected
  // column can be read straight off the pixel's x.
  const Raster r = Rasterize(img.image, Box(100 << 8, 50 << 8, 132 << 8, 58 << 8));
  ASSERT_EQ(r.drawn, 1);
  EXPECT_EQ(r.first, 50);
  EXPECT_EQ(r.end, 58);
  // A span of n = 32 - 1 pixels from 100, stepping 31/31 of a texel: texel i at column 100 + i.
  EXPECT_EQ(r.Column(100, 50), 0);
  EXPECT_EQ(r.Column(115, 54), 15);
  EXPECT_EQ(r.Column(130, 57), 30);
  EXPECT_EQ(r.At(131, 54), 0u) << "the span stops one pixel short of its right end";
  // Within the quad's rows the pixels beside the span are written as 0, not left as they were.
  // Rows outside first to end keep their old contents, so only that range is meaningful after a
  // call.
  EXPECT_EQ(r.At(99, 54), 0u);
  EXPECT_EQ(r.At(100, 50), 0xFF01FE07u) << "opaque, red 1, green 254, blue 7";
  EXPECT_EQ(r.At(110, 49), 0xDEADBEEFu) << "rows outside the quad untouched";
}

TEST(NrvRaster, EdgesClipTheTextureNotSqueezeIt) {
  Image img(128, 16);
  // Half the image past the left edge: column 0 shows the image's middle.
  const Raster left = Rasterize(img.image, Box(-64 << 8, 20 << 8, 64 << 8, 36 << 8));
  ASSERT_EQ(left.drawn, 1);
  // The quad covers columns -64 to 64 with 128 texels, so pixel 0 falls on texel 64 and pixel 31
  // on texel 95. The tolerance of 1 allows for the step being slightly under one texel, as the
  // span is one pixel short.
  EXPECT_NEAR(left.Column(0, 25), 64, 1);
  EXPECT_NEAR(left.Column(31, 25), 95, 1);
  // Half past the right edge: column 319 shows the middle too.
  const Raster right = Rasterize(img.image, Box(256 << 8, 20 << 8, 384 << 8, 36 << 8));
  ASSERT_EQ(right.drawn, 1);
  EXPECT_EQ(right.Column(256, 25), 0);
  EXPECT_NEAR(right.Column(317, 25), 62, 1);
  EXPECT_EQ(right.At(318, 25), 0u) << "the clipped span stops one short of column 319 too";
  // Past both: the middle quarter across the whole screen.
  const Raster both = Rasterize(img.image, Box(-320 << 8, 20 << 8, 640 << 8, 36 << 8));
  // The quad is 960 pixels wide for 128 texels, 7.5 pixels to a texel. Screen column 0 is 320
  // pixels in, which gives texel 42, and column 160 is 480 pixels in, about texel 64.
  EXPECT_NEAR(both.Column(0, 25), 42, 1);
  EXPECT_NEAR(both.Column(160, 25), 63, 1);
  // Cut at the top: the rows start at 0 with the texture's rows moved on.
  const Raster top = Rasterize(img.image, Box(10 << 8, -8 << 8, 138 << 8, 8 << 8));
  // The quad's rows are -8 to 7. The eight above the screen are dropped, and end stays exclusive.
  EXPECT_EQ(top.first, 0);
  EXPECT_EQ(top.end, 8);
}

// The picture of several quads through the real drawing call: the canvas texture and the renderer.
class Screen {
 public:
  // The software renderer draws straight into the surface, which the tests then read. The canvas
  // blends, so its transparent pixels leave the background showing: 0, 0, 48, read back as
  // 0x000030.
  Screen() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 240);
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 48, 255);
    SDL_RenderClear(renderer_);
  }
  ~Screen() {
    // The order matters: a texture belongs to its renderer, and the renderer draws into the
    // surface, so each goes before what it depends on.
    SDL_DestroyTexture(canvas_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Texture* canvas() const { return canvas_; }
  uint32_t At(int x, int y) const {
    // The pitch is in bytes and may exceed the row's 1,280, so it is divided by 4 to step over
    // whole rows of 32-bit pixels. The mask drops alpha, leaving 0xRRGGBB.
    return static_cast<const uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x] & 0xFFFFFF;
  }
  std::vector<uint8_t> Rgb() const {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 320; ++x) {
        rgb.push_back(static_cast<uint8_t>(At(x, y) >> 16));
        rgb.push_back(static_cast<uint8_t>(At(x, y) >> 8));
        rgb.push_back(static_cast<uint8_t>(At(x, y)));
      }
    }
    return rgb;
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  SDL_Texture* canvas_;
};

// A 24 x 16 picture: a frame of colour 10, an arrow of 40 pointing right and up, holes of 0.
Bytes Arrow() {
  Bytes p(24 * 16, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 24; ++x) {
      // Later conditions overwrite earlier ones. The pixel at column 0, row 8 is first 10 as part
      // of the frame and then 200 as part of the block on the left, so reordering these lines
      // changes the golden picture.
      uint8_t& c = p[y * 24 + x];
      if (x == 0 || y == 0 || x == 23 || y == 15) c = 10;
      if (y == 8 && x > 3 && x < 20) c = 40;
      // The arrow's head: column 19 less the distance from row 8. It runs from column 15 on row 4
      // to 19 on row 8 and back to 15 on row 12. The head, the left block and the top mark make
      // turns and mirrorings visible.
      if (x == 19 - (y < 8 ? 8 - y : y - 8) / 1 && y > 3 && y < 13 && x > 14) c = 40;
      if (x < 3 && y > 5 && y < 10) c = 200;
      if (y == 2 && x > 2 && x < 8) c = 120;  // a mark on the top edge
    }
  }
  return p;
}

std::vector<uint8_t> ArrowColours() {
  // Colours not set below stay black. The picture uses only the four indices set here and 0, which
  // is a hole whatever its entry says.
  std::vector<uint8_t> c(1024, 0);
  const auto set = [&c](int i, uint8_t r, uint8_t g, uint8_t b) {
    c[4 * i] = r;
    c[4 * i + 1] = g;
    c[4 * i + 2] = b;
  };
  set(10, 240, 240, 240);
  set(40, 250, 200, 0);
  set(120, 0, 220, 90);
  set(200, 220, 40, 40);
  return c;
}

TEST(NrvRaster, GoldenQuadsOffTheEdgesAndRotated) {
  Bytes set = zv_fixtures::BuildFrameSet({zv_fixtures::RleFrame(24, 16, Arrow())});
  // The chunk refers to the bytes of set without owning them, so set has to stay alive and
  // unchanged while frames are loaded from it.
  const NrvCMChunk chunk = {set.data(), set.size()};
  NrvRasterImage image{};
  ASSERT_EQ(SdlLoadNrvRasterImage(&chunk, 0, &image), 0) << SDL_GetError();
  const std::vector<uint8_t> colours = ArrowColours();
  Screen screen;
  SDL_Renderer* r = screen.renderer();
  SDL_Texture* canvas = screen.canvas();
  int32_t bounds[4];
  // Natural size, scaled up, cut by each edge, turned, mirrored, and a skewed quad.
  ASSERT_EQ(SdlDrawNrvRotatedImage(r, canvas, &image, colours.data(), 40, 30, 0, 256, 0, bounds), 0) << SDL_GetError();
  // A scale of 256 is natural size, so 768 makes the 24 x 16 picture 72 x 48, centred on 120, 40.
  // Bounds are optional, and this and the following calls pass null.
  ASSERT_EQ(SdlDrawNrvRotatedImage(r, canvas, &image, colours.data(), 120, 40, 0, 768, 0, nullptr), 0);
  // At twice the size the picture is 48 pixels wide, so centred on column 4 it reaches from -20 to
  // 28 and is cut at the left edge. The next three draws are cut at the right, top and bottom in
  // the same way.
  ASSERT_EQ(SdlDrawNrvRotatedImage(r, canvas, &image, colours.data(), 4, 100, 0, 512, 0, nullptr), 0);
  ASSERT_EQ(SdlDrawNrvRotatedImage(r, canvas, &image, colours.data(), 314, 100, 0, 512, 0, nullptr), 0);
  ASSERT_EQ(SdlDrawNrvRotatedImage(r, canvas, &image, colours.data(), 200, 2, 0, 512, 0, nullptr), 0);
  ASSERT_EQ(SdlDrawNrvRotatedImage(r, canvas, &image, colours.data(), 200, 236, 0, 512, 0, nullptr), 0);
  ASSERT_EQ(SdlDrawNrvRotatedImage(r, canvas, &image, colours.data(), 80, 170, 30, 512, 0, nullptr), 0);
  ASSERT_EQ(SdlDrawNrvRotatedImage(r, canvas, &image, colours.data(), 150, 170, 90, 384, 0, nullptr), 0);
  ASSERT_EQ(SdlDrawNrvRotatedImage(r, canvas, &image, colours.data(), 230, 150, 0, 512, 0x30, nullptr), 0);
  // No side of this quad is level or upright, so both edges of its spans move from row to row.
  const NrvQuad skew = {{{250 << 8, 40 << 8}, {300 << 8, 60 << 8}, {290 << 8, 90 << 8}, {240 << 8, 70 << 8}}};
  ASSERT_EQ(SdlDrawNrvPolygon(r, canvas, &image, colours.data(), &skew), 0);
  EXPECT_TRUE(zv_fixtures::MatchesGoldenPicture("remake/output", "nrv_raster_quads", screen.Rgb(), 320, 240));
  // Left, top, width and height from the first draw: 40 - 12, 30 - 8, and the unscaled 24 x 16.
  EXPECT_EQ((std::vector<int32_t>(bounds, bounds + 4)), (std::vector<int32_t>{28, 22, 24, 16}));
  SdlFreeNrvRasterImage(&image);
  EXPECT_EQ(image.pPixels, nullptr);
  // A second free of the same image must be harmless, which rests on the first having cleared the
  // pointer.
  SdlFreeNrvRasterImage(&image);
}

TEST(NrvRaster, TurnedQuadsAndTheirBounds) {
  NrvQuad quad{};
  int32_t bounds[4];
  // Odd sizes round down on both sides.
  NrvRotatedQuad(5, 3, 100, 50, 0, 256, 0, &quad, bounds);
  // Half of 5 x 3 is 2.5 x 1.5, so the edges are 97.5, 48.5, 102.5 and 51.5. Each is rounded down,
  // to 97, 48, 102 and 51, which keeps the size at 5 x 3.
  EXPECT_EQ((std::vector<int32_t>(bounds, bounds + 4)), (std::vector<int32_t>{97, 48, 5, 3}));
  EXPECT_EQ(quad.aCorners[0].x, 100 * 256 - 640);
  EXPECT_EQ(quad.aCorners[0].y, 50 * 256 - 384);
  EXPECT_EQ(quad.aCorners[2].x, 100 * 256 + 640);
  // A quarter turn clockwise: the top-left corner goes to the top right.
  NrvRotatedQuad(4, 2, 0, 0, 90, 256, 0, &quad, bounds);
  // Half the size is 512 x 256, so the corner starts at -512, -256. With y pointing down, a
  // clockwise quarter turn takes x, y to -y, x, which gives 256, -512.
  EXPECT_EQ(quad.aCorners[0].x, 256);
  EXPECT_EQ(quad.aCorners[0].y, -512);
  EXPECT_EQ((std::vector<int32_t>(bounds, bounds + 4)), (std::vector<int32_t>{-1, -2, 2, 4}));
  // Both mirror flags: the image turned by 180 degrees.
  NrvQuad mirrored{}, turned{};
  NrvRotatedQuad(6, 4, 50, 50, 0, 256, kNrvMirrorLeftRight | kNrvMirrorTopBottom, &mirrored, nullptr);
  NrvRotatedQuad(6, 4, 50, 50, 180, 256, 0, &turned, nullptr);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(mirrored.aCorners[k].x, turned.aCorners[k].x) << k;
    EXPECT_EQ(mirrored.aCorners[k].y, turned.aCorners[k].y) << k;
  }
  NrvRotatedQuad(6, 4, 50, 50, 0, 256, kNrvMirrorLeftRight, &mirrored, nullptr);
  // A corner's number names a corner of the image, not a place on the screen. Mirroring swaps the
  // places: corner 1, the image's top right, now lies at the left, half of 6 pixels or 768 from
  // the centre.
  EXPECT_EQ(mirrored.aCorners[1].x, 50 * 256 - 768) << "the image's top-left corner at the right";
  NrvRotatedQuad(6, 4, 50, 50, 0, 256, kNrvMirrorTopBottom, &mirrored, nullptr);
  EXPECT_EQ(mirrored.aCorners[3].y, 50 * 256 - 512) << "its top-left corner at the bottom";
}

TEST(NrvRaster, ImagesFromFrameSets) {
  // Four frames: a raw one, one without width, a run-length coded one, and one written by hand
  // whose data ends too early for its 2 x 2 pixels.
  Bytes set = zv_fixtures::BuildFrameSet({zv_fixtures::RawFrame(3, 2, zv_fixtures::AsBytes("abcdef")),
                                          zv_fixtures::RawFrame(0, 5, {}),
                                          zv_fixtures::RleFrame(2, 2, zv_fixtures::AsBytes("zzzz")),
                                          {2, 0, 0, 2, 2, {0x01, 1}}});
  const NrvCMChunk chunk = {set.data(), set.size()};
  NrvRasterImage image{};
  ASSERT_EQ(SdlLoadNrvRasterImage(&chunk, 0, &image), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(image.pPixels), 6), "abcdef");
  SdlFreeNrvRasterImage(&image);
  ASSERT_EQ(SdlLoadNrvRasterImage(&chunk, 1, &image), 0);
  EXPECT_EQ(image.pPixels, nullptr) << "an empty frame";
  EXPECT_EQ(image.nHeight, 5);
  const std::vector<uint8_t> colours = Colours();
  NrvQuad quad = Box(0, 0, 50 << 8, 50 << 8);
  // Null renderer and canvas are passed on purpose: an image without pixels must return success
  // before either is used.
  EXPECT_EQ(SdlDrawNrvPolygon(nullptr, nullptr, &image, colours.data(), &quad), 0) << "draws nothing";
  ASSERT_EQ(SdlLoadNrvRasterImage(&chunk, 2, &image), 0);
  EXPECT_EQ(image.pPixels[3], 'z');
  SdlFreeNrvRasterImage(&image);
  EXPECT_EQ(SdlLoadNrvRasterImage(&chunk, 3, &image), -1);
  EXPECT_STREQ(SDL_GetError(), "Truncated NRV RLE literal");
  // A failed load leaves no pixels in the image, so there is nothing to free before the next
  // attempt.
  EXPECT_EQ(image.pPixels, nullptr);
  EXPECT_EQ(SdlLoadNrvRasterImage(&chunk, 4, &image), -1);
  EXPECT_STREQ(SDL_GetError(), "NRV frame 4 is outside set of 4");
}

TEST(NrvRaster, TheEnhancedModeDrawsTheImagesTextureWithItsColoursBakedIn) {
  Bytes set = zv_fixtures::BuildFrameSet({zv_fixtures::RawFrame(2, 2, {5, 0, 6, 5})});
  const NrvCMChunk chunk = {set.data(), set.size()};
  NrvRasterImage image{};
  ASSERT_EQ(SdlLoadNrvRasterImage(&chunk, 0, &image), 0);
  std::vector<uint8_t> colours = Colours();
  // The backend is a global setting. The draw results are kept in variables and checked only after
  // it is set back to 0, because a failing ASSERT returns at once and would leave the mode on for
  // later tests.
  SdlSetVideoBackend(1);
  Screen screen;
  const NrvQuad quad = Box(10 << 8, 10 << 8, 30 << 8, 30 << 8);
  const int drawn = SdlDrawNrvPolygon(screen.renderer(), nullptr, &image, colours.data(), &quad);
  // Byte 20 is the red of colour 5. The first draw made the texture with red 5 and the second uses
  // that same texture, so the pixel at 53, 13 still reads 0x05FA07 instead of showing red 77.
  colours[4 * 5] = 77;  // later changes of the table need a new image
  const NrvQuad second = Box(50 << 8, 10 << 8, 70 << 8, 30 << 8);
  const int again = SdlDrawNrvPolygon(screen.renderer(), nullptr, &image, colours.data(), &second);
  SdlSetVideoBackend(0);
  ASSERT_EQ(drawn, 0) << SDL_GetError();
  ASSERT_EQ(again, 0) << SDL_GetError();
  EXPECT_NE(image.pTexture, nullptr);
  // Each texel covers 10 x 10 pixels of the box, with the border at 20. Points 13 and 26 lie well
  // inside their texels, so rounding at the edges does not affect the result.
  EXPECT_EQ(screen.At(13, 13), 0x05FA07u) << "texel (0, 0): colour 5";
  EXPECT_EQ(screen.At(26, 13), 0x000030u) << "texel (1, 0): index 0 is transparent";
  EXPECT_EQ(screen.At(13, 26), 0x06F907u) << "texel (0, 1)";
  EXPECT_EQ(screen.At(53, 13), 0x05FA07u) << "the first draw's colours";
  // The image must be freed while screen still exists, because its texture belongs to that
  // screen's renderer.
  SdlFreeNrvRasterImage(&image);
  EXPECT_EQ(image.pTexture, nullptr);
}

TEST(NrvRaster, ThePlainRendererIsTheTwoDPathsChoice) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("Nyrovane", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Renderer* renderer = SdlCreateNrvRenderer(window);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  SDL_RendererInfo info{};
  ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
  EXPECT_STREQ(info.name, "software") << "the only driver of SDL's dummy video";
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
