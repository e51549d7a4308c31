// Space sprites on the OpenGL renderer (on Mesa, in the child that GlRendererXvfb starts): drawn
// sharp at the window's resolution where SDL's 2-D path shows the scaled sprite in blocks, only
// over the view's background inside the view mask, redrawn with an unchanged frame; at most 122
// a frame, and a full atlas or cache refuses the rest of the frame; a packet reloaded at the
// same address shows its new frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/packet_builder.h"
#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/screenshot_capture.h"
#include "fixtures/temp_dir.h"
#include "game/render/frame_layer.h"
#include "game/render/rle_shape.h"
#include "game/render/viewport.h"
#include "game/runtime/packet_file.h"
#include "gl_test_support.h"
#include "port/graphics/gl_renderer_state.h"
#include "port/graphics/video.h"

namespace {

using zv_fixtures::RgbPicture;
using zv_fixtures::ScreenRenderer;
using zv_tests_graphics::Rgb;

constexpr int kWidth = 960;
constexpr int kHeight = 720;
constexpr uint8_t kBackground = 191;  // the space view's background colour
constexpr uint8_t kBody = 40;
constexpr uint8_t kCockpit = 7;

// A square frame of one colour, hot spot in its middle.
zv_fixtures::ShapeFrame Square(int size, uint8_t colour) {
  const std::vector<uint8_t> picture(static_cast<size_t>(size) * size, colour);
  return zv_fixtures::FrameFromPicture(picture, size, size, size / 2, size / 2, false);
}

// A frame of width x height filled with one colour in encoded runs (small packets for large
// frames).
zv_fixtures::ShapeFrame Filled(int width, int height, uint8_t colour) {
  zv_fixtures::ShapeFrame frame{static_cast<int16_t>(width - 1), 0, 0,
                                static_cast<int16_t>(height - 1), {}};
  for (int y = 0; y < height; ++y) {
    frame.runs.push_back({0, static_cast<int16_t>(y),
                          std::vector<uint8_t>(static_cast<size_t>(width), colour), true});
  }
  return frame;
}

// The whole screen as the space view (view mode 5), or the view through a geometry's runs: an
// off-screen buffer in the background colour, sprites offered to the renderer first and drawn
// by the game when refused, then copied to the screen and presented, as a flight frame is.
class SpaceScene {
 public:
  explicit SpaceScene(ScreenRenderer renderer) : screen_(kWidth, kHeight, renderer) {
    DIBwholePaletteFromTriplets(zv_fixtures::DemoPaletteTriplets().data());
    const PaletteRgbWords space{0, 0, 40};
    SetPaletteEntry(kBackground, &space);
    buffer_.right = 319;
    buffer_.bottom = 199;
    EXPECT_EQ(AllocateViewport(&buffer_, kBackground, 0), 1);
  }
  ~SpaceScene() { free_viewport(&buffer_); }

  Viewport* buffer() { return &buffer_; }

  struct Sprite {
    RLEShape* shape;
    int32_t frame;
    int32_t angle;
    int32_t scale;
    int32_t flip;
    float x;
    float y;
  };

  // One space frame: its sprites, then what the game draws over them, copied to the screen and
  // presented; what the renderer took.
  int DrawFrame(const std::vector<Sprite>& sprites, const std::function<void()>& over = nullptr,
                const uint8_t* geometry = nullptr) {
    ClearViewport(&buffer_, kBackground);
    SdlBeginSpaceFrame(geometry, geometry != nullptr ? 0 : 5, 0, kBackground);
    int taken = 0;
    for (const Sprite& s : sprites) {
      if (SdlRecordSpaceSprite(&buffer_, s.shape, s.frame, s.angle, s.scale, s.flip, s.x, s.y)) {
        ++taken;
      } else {
        DrawSpriteScaled(&buffer_, static_cast<int32_t>(s.x), static_cast<int32_t>(s.y), s.shape,
                         s.frame, s.angle, s.scale, s.flip);
      }
    }
    if (over) over();
    SdlCompleteSpaceFrame();
    // The cockpit around the view (a plain fill: clearing the screen presents at once).
    if (geometry == nullptr) DrawFilledViewportRect(&stScreenView, 0, 0, 319, 199, kCockpit);
    if (geometry != nullptr) {
      BlitViewportScanlineRuns(&buffer_, &stScreenView, geometry);
    } else {
      CopyViewportContents(&buffer_, &stScreenView);
    }
    DIBslam();
    DIBslamReal();
    return taken;
  }

  // The next presented frame as the screenshot key takes it.
  RgbPicture Shot(const std::function<void()>& present) {
    capture_.Request();
    present();
    return capture_.Collect();
  }

 private:
  zv_fixtures::ScreenshotCapture capture_;
  zv_fixtures::ScopedScreen screen_;
  Viewport buffer_{};
};

// The scene's colours, as the demo palette and the space colour give them.
uint32_t Colour(uint8_t index) {
  if (index == kBackground) return 0x000028;
  const std::vector<uint8_t> triplets = zv_fixtures::DemoPaletteTriplets();
  return static_cast<uint32_t>(triplets[3 * index]) << 16 | triplets[3 * index + 1] << 8 |
         triplets[3 * index + 2];
}
uint32_t BodyColour() { return Colour(kBody); }
uint32_t BackgroundColour() { return Colour(kBackground); }

int CountColour(const RgbPicture& picture, uint32_t colour, int top = 0, int bottom = kHeight) {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < picture.width; ++x) count += Rgb(picture, x, y) == colour;
  }
  return count;
}

// Where along the rows the background gives way to something else: how many of those edges
// fall on the 3-pixel blocks of the scaled frame, and how many between.
struct Edges {
  int onBlocks = 0;
  int between = 0;
};
Edges RowEdges(const RgbPicture& picture, uint32_t background) {
  Edges edges;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 1; x < picture.width; ++x) {
      if (Rgb(picture, x - 1, y) == background && Rgb(picture, x, y) != background) {
        (x % 3 == 0 ? edges.onBlocks : edges.between) += 1;
      }
    }
  }
  return edges;
}

// A square turned by 30 degrees at three times its size, a cockpit bar drawn over it: SDL's
// 2-D path shows it in blocks of 3 x 3.6 window pixels, the OpenGL renderer with edges between
// the blocks, about as large, and the bar stays over it.
TEST(SpritesOnMesa, ATurnedAndMagnifiedSpriteIsSharpWhereTheTwoDPathShowsBlocks) {
  SKIP_UNLESS_ON_MESA();
  const std::vector<uint8_t> packet = zv_fixtures::BuildShapePacket({Square(24, kBody)});
  const auto bar = [](Viewport* buffer) {
    return [buffer] { DrawFilledViewportRect(buffer, 0, 98, 319, 101, kCockpit); };
  };
  RgbPicture pictures[2];
  for (int gl = 0; gl < 2; ++gl) {
    SpaceScene scene(gl != 0 ? ScreenRenderer::kOpenGl : ScreenRenderer::kSoftware);
    ASSERT_EQ(SdlUsingGlRenderer(), gl);
    RLEShape* shape = zv_fixtures::LoadTaggedShape(packet);
    pictures[gl] = scene.Shot([&] {
      EXPECT_EQ(scene.DrawFrame({{shape, 0, 30, 768, 0, 160.0f, 100.0f}}, bar(scene.buffer())),
                gl);
    });
    zv_fixtures::ReleaseShape(shape);
    ASSERT_EQ(pictures[gl].width, kWidth);
  }
  const RgbPicture& blocks = pictures[0];
  const RgbPicture& sharp = pictures[1];
  zv_fixtures::WriteArtefactPicture("sprite_two_d.png", blocks);
  zv_fixtures::WriteArtefactPicture("sprite_opengl.png", sharp);
  const int blockBody = CountColour(blocks, BodyColour());
  const int sharpBody = CountColour(sharp, BodyColour());
  EXPECT_GT(blockBody, 20000);
  EXPECT_NEAR(sharpBody, blockBody, blockBody / 10);
  const Edges blockEdges = RowEdges(blocks, BackgroundColour());
  const Edges sharpEdges = RowEdges(sharp, BackgroundColour());
  EXPECT_EQ(blockEdges.between, 0);
  EXPECT_GT(sharpEdges.between, sharpEdges.onBlocks) << "the edges follow the turned square";
  // Logical rows 98 to 101 are window rows 353 to 366: the bar, not the sprite.
  EXPECT_EQ(CountColour(sharp, BodyColour(), 353, 366), 0);
  EXPECT_GT(CountColour(sharp, Colour(kCockpit), 353, 366),
            kWidth * 10);
}

// The view window of a cockpit: only the left half of the screen (the runs of its geometry);
// the right half shows the background colour too, but lies outside the mask.
TEST(SpritesOnMesa, TheSpriteShowsOnlyInsideTheViewWindow) {
  SKIP_UNLESS_ON_MESA();
  std::vector<uint8_t> geometry;
  for (int v : {160, 200, 0, 0}) zv_fixtures::AppendLe16(&geometry, static_cast<uint16_t>(v));
  for (int row = 0; row < 200; ++row) {
    zv_fixtures::AppendLe16(&geometry, 0);
    zv_fixtures::AppendLe16(&geometry, static_cast<uint16_t>(row));
    zv_fixtures::AppendLe16(&geometry, 160);
  }
  zv_fixtures::AppendLe16(&geometry, 0xFFFF);
  SpaceScene scene(ScreenRenderer::kOpenGl);
  RLEShape* shape = zv_fixtures::LoadTaggedShape(zv_fixtures::BuildShapePacket({Square(40, kBody)}));
  const RgbPicture picture = scene.Shot([&] {
    // The screen outside the view window shows the background colour as well.
    DrawFilledViewportRect(&stScreenView, 0, 0, 319, 199, kBackground);
    EXPECT_EQ(scene.DrawFrame({{shape, 0, 0, 256, 0, 160.0f, 100.0f}}, nullptr, geometry.data()),
              1);
  });
  zv_fixtures::ReleaseShape(shape);
  ASSERT_FALSE(picture.empty());
  int left = 0, right = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (Rgb(picture, x, y) == BodyColour()) (x < kWidth / 2 ? left : right) += 1;
    }
  }
  EXPECT_GT(left, 20 * 3 * 40 * 3);
  EXPECT_EQ(right, 0);
}

// Presents after the space frame: a vertical-blank wait and a present of the same pixels show
// the sprite again, changed pixels drop it, and a frame still being recorded shows none.
TEST(SpritesOnMesa, TheSpritesStayForTheSameFrameOnly) {
  SKIP_UNLESS_ON_MESA();
  SpaceScene scene(ScreenRenderer::kOpenGl);
  RLEShape* shape = zv_fixtures::LoadTaggedShape(zv_fixtures::BuildShapePacket({Square(20, kBody)}));
  const auto bodyShown = [](const RgbPicture& picture) {
    return CountColour(picture, BodyColour()) > 0;
  };
  EXPECT_TRUE(bodyShown(scene.Shot([&] { scene.DrawFrame({{shape, 0, 0, 256, 0, 100, 100}}); })));
  EXPECT_TRUE(bodyShown(scene.Shot([] { SdlWaitForVerticalBlank(); })));
  EXPECT_TRUE(bodyShown(scene.Shot([] {
    DIBslam();
    DIBslamReal();
  })));
  EXPECT_FALSE(bodyShown(scene.Shot([] {
    DrawViewportPixel(&stScreenView, 5, 5, 3);
    DIBslamReal();
  })));
  scene.DrawFrame({{shape, 0, 0, 256, 0, 100, 100}});
  EXPECT_FALSE(bodyShown(scene.Shot([&] {
    SdlBeginSpaceFrame(nullptr, 5, 0, kBackground);
    EXPECT_EQ(SdlRecordSpaceSprite(scene.buffer(), shape, 0, 0, 256, 0, 100, 100), 1);
    DIBslam();
    DIBslamReal();
  })));
  zv_fixtures::ReleaseShape(shape);
}

// 122 sprites a frame: the 123rd is drawn by the game; the next frame takes 122 again.
TEST(SpritesOnMesa, The123rdSpriteOfAFrameIsLeftToTheGame) {
  SKIP_UNLESS_ON_MESA();
  SpaceScene scene(ScreenRenderer::kOpenGl);
  RLEShape* shape = zv_fixtures::LoadTaggedShape(zv_fixtures::BuildShapePacket({Square(4, kBody)}));
  std::vector<SpaceScene::Sprite> sprites;
  for (int i = 0; i < 123; ++i) {
    sprites.push_back({shape, 0, 0, 256, 0, static_cast<float>(4 + (i % 40) * 8),
                       static_cast<float>(10 + (i / 40) * 20)});
  }
  EXPECT_EQ(scene.DrawFrame(sprites), 122);
  // The game drew the refused one into its buffer: its pixel is in the frame.
  EXPECT_EQ(pDIBImage[70 * 320 + 20], kBody);
  EXPECT_EQ(pDIBImage[10 * 320 + 4], kBackground) << "a recorded one is not in the frame";
  EXPECT_EQ(scene.DrawFrame(sprites), 122);
  zv_fixtures::ReleaseShape(shape);
}

// Frames of 1,000 x 1,000 texels: four fit a 2,048 layer, sixteen the four layers. The
// seventeenth fills the atlas and, with it, every later sprite of that frame is refused; the
// next frame starts with an empty atlas and takes it. A frame 2,047 texels wide never fits.
TEST(SpritesOnMesa, AFullAtlasRefusesTheRestOfTheFrameAndTheNextFrameStartsEmpty) {
  SKIP_UNLESS_ON_MESA();
  SpaceScene scene(ScreenRenderer::kOpenGl);
  ASSERT_EQ(g_renderer.nAtlasSize, 2048);
  ASSERT_EQ(g_renderer.nAtlasLayers, 4);
  std::vector<zv_fixtures::ShapeFrame> frames;
  for (int i = 0; i < 17; ++i) frames.push_back(Filled(1000, 1000, static_cast<uint8_t>(40 + i)));
  frames.push_back(Filled(2047, 1, kBody));
  RLEShape* large = zv_fixtures::LoadTaggedShape(zv_fixtures::BuildShapePacket(frames));
  RLEShape* small = zv_fixtures::LoadTaggedShape(zv_fixtures::BuildShapePacket({Square(4, kBody)}));
  Viewport* buffer = scene.buffer();
  SdlBeginSpaceFrame(nullptr, 5, 0, kBackground);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(SdlRecordSpaceSprite(buffer, large, i, 0, 256, 0, 0, 0), 1) << "frame " << i;
  }
  EXPECT_EQ(SdlRecordSpaceSprite(buffer, large, 16, 0, 256, 0, 0, 0), 0) << "the atlas is full";
  EXPECT_EQ(SdlRecordSpaceSprite(buffer, small, 0, 0, 256, 0, 10, 10), 0) << "the rest of it";
  SdlCompleteSpaceFrame();
  SdlBeginSpaceFrame(nullptr, 5, 0, kBackground);
  EXPECT_EQ(SdlRecordSpaceSprite(buffer, large, 16, 0, 256, 0, 0, 0), 1) << "an empty atlas";
  EXPECT_EQ(SdlRecordSpaceSprite(buffer, small, 0, 0, 256, 0, 10, 10), 1);
  EXPECT_EQ(SdlRecordSpaceSprite(buffer, large, 17, 0, 256, 0, 0, 0), 0) << "2,049 > 2,048";
  EXPECT_EQ(SdlRecordSpaceSprite(buffer, small, 0, 0, 256, 0, 10, 10), 0);
  // A frame of 64,001 pixels or more is taken only as it is: no turn, mirror or scale.
  SdlBeginSpaceFrame(nullptr, 5, 0, kBackground);
  EXPECT_EQ(SdlRecordSpaceSprite(buffer, large, 0, 30, 256, 0, 0, 0), 0);
  EXPECT_EQ(SdlRecordSpaceSprite(buffer, large, 0, 0, 512, 0, 0, 0), 0);
  EXPECT_EQ(SdlRecordSpaceSprite(buffer, large, 0, 0, 256, 16, 0, 0), 0);
  EXPECT_EQ(SdlRecordSpaceSprite(buffer, large, 0, 0, 256, 0, 0, 0), 1);
  SdlCompleteSpaceFrame();
  zv_fixtures::ReleaseShape(large);
  zv_fixtures::ReleaseShape(small);
}

// 2,048 cache places: once every place holds another frame, the next new frame is refused with
// the rest of its space frame, and the next space frame starts with an empty cache.
TEST(SpritesOnMesa, AFullCacheRefusesTheRestOfTheFrame) {
  SKIP_UNLESS_ON_MESA();
  SpaceScene scene(ScreenRenderer::kOpenGl);
  std::vector<zv_fixtures::ShapeFrame> frames(2049, Square(1, kBody));
  RLEShape* dots = zv_fixtures::LoadTaggedShape(zv_fixtures::BuildShapePacket(frames));
  Viewport* buffer = scene.buffer();
  int frame = 0;
  while (frame < 2048) {
    SdlBeginSpaceFrame(nullptr, 5, 0, kBackground);
    for (int i = 0; i < 122 && frame < 2048; ++i, ++frame) {
      ASSERT_EQ(SdlRecordSpaceSprite(buffer, dots, frame, 0, 256, 0, 1, 1), 1) << frame;
    }
    SdlCompleteSpaceFrame();
  }
  SdlBeginSpaceFrame(nullptr, 5, 0, kBackground);
  EXPECT_EQ(SdlRecordSpaceSprite(buffer, dots, 5, 0, 256, 0, 1, 1), 1) << "a cached one";
  EXPECT_EQ(SdlRecordSpaceSprite(buffer, dots, 2048, 0, 256, 0, 1, 1), 0) << "no place left";
  EXPECT_EQ(SdlRecordSpaceSprite(buffer, dots, 5, 0, 256, 0, 1, 1), 0) << "the rest of it";
  SdlCompleteSpaceFrame();
  SdlBeginSpaceFrame(nullptr, 5, 0, kBackground);
  EXPECT_EQ(SdlRecordSpaceSprite(buffer, dots, 2048, 0, 256, 0, 1, 1), 1);
  SdlCompleteSpaceFrame();
  zv_fixtures::ReleaseShape(dots);
}

// A view-frame set loaded into the block of the one before it (same address, same frame
// layout, other pixels) shows its own pixels, and a released packet leaves nothing cached.
TEST(SpritesOnMesa, APacketReloadedAtTheSameAddressShowsItsNewFrames) {
  SKIP_UNLESS_ON_MESA();
  zv_fixtures::TempDir dir;
  const zv_fixtures::Bytes file = zv_fixtures::BuildPacketFile(
      {zv_fixtures::StoredSection(zv_fixtures::BuildShapePacket({Square(30, kBody)})),
       zv_fixtures::StoredSection(zv_fixtures::BuildShapePacket({Square(30, 80)}))});
  const std::string path = dir.WriteFile("SHIP.V00", zv_fixtures::AsString(file));
  SpaceScene scene(ScreenRenderer::kOpenGl);
  void* block = PacketLoad(path.c_str(), 0, nullptr, 0);
  ASSERT_NE(block, nullptr);
  auto* shape = static_cast<RLEShape*>(block);
  const auto shown = [&] {
    return scene.Shot([&] { EXPECT_EQ(scene.DrawFrame({{shape, 0, 0, 256, 0, 160, 100}}), 1); });
  };
  EXPECT_GT(CountColour(shown(), BodyColour()), 0);
  ASSERT_EQ(PacketLoad(path.c_str(), 1, block, 0), block);
  const RgbPicture reloaded = shown();
  EXPECT_EQ(CountColour(reloaded, BodyColour()), 0) << "the old frame is gone";
  EXPECT_GT(CountColour(reloaded, Colour(80)), 30 * 3 * 30 * 3);
  zv_fixtures::ReleaseShape(shape);
  for (const ShapeAtlasEntry& entry : g_renderer.aCache) {
    EXPECT_NE(entry.pShape, static_cast<const RLEShape*>(block));
  }
}

}  // namespace
