// The demo picture: a synthetic scene drawn through the whole raster path and presented, read
// back from the renderer and written as a PNG artefact for a reviewer to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "game/render/frame_layer.h"
#include "game/render/modal_panel.h"
#include "game/render/rle_shape.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "port/graphics/screenshot.h"
#include "port/graphics/video.h"

namespace {

using zv_fixtures::FrameFromPicture;

// Palette ramps of DemoPaletteTriplets: greys 0..31, then 32 shades each of red, orange,
// yellow, green, cyan, blue and magenta.
uint8_t Shade(int ramp, int level) { return static_cast<uint8_t>(32 + ramp * 32 + level); }
constexpr int kRed = 0, kOrange = 1, kYellow = 2, kGreen = 3, kCyan = 4, kBlue = 5, kMagenta = 6;

// A small ship seen from above, pointing right, with its hot spot at its centre.
std::vector<uint8_t> ShipPicture() {
  const char* rows[] = {
      "......bb..............",
      "......bbbb............",
      ".......cccbb..........",
      "..oo...ccccccbbb......",
      ".ooyy.wwwwwwwwwwwbbb..",
      "oyyyyywwwwwwwwwwwwwwrr",
      ".ooyy.wwwwwwwwwwwbbb..",
      "..oo...ccccccbbb......",
      ".......cccbb..........",
      "......bbbb............",
      "......bb..............",
  };
  std::vector<uint8_t> p;
  for (const char* row : rows) {
    for (const char* c = row; *c != '\0'; ++c) {
      switch (*c) {
        case 'b': p.push_back(Shade(kBlue, 20)); break;
        case 'c': p.push_back(Shade(kCyan, 26)); break;
        case 'w': p.push_back(28); break;
        case 'o': p.push_back(Shade(kOrange, 28)); break;
        case 'y': p.push_back(Shade(kYellow, 31)); break;
        case 'r': p.push_back(Shade(kRed, 31)); break;
        default: p.push_back(255);
      }
    }
  }
  return p;
}

void Label(TextContext* context, int x, int y, const char* text) {
  DrawTextAt(context, x, y, text, 0);
}

TEST(DemoPicture, WritesTheSceneAsAPng) {
  const char* folder = std::getenv("ZV_ARTEFACT_DIR");
  const std::string directory = folder != nullptr ? folder : "artefacts";
  std::filesystem::create_directories(directory);
  const std::string path = directory + "/raster_demo.png";
  std::filesystem::remove(path);

  zv_fixtures::ScopedScreen screen(960, 720);
  const std::vector<uint8_t> triplets = zv_fixtures::DemoPaletteTriplets();
  DIBwholePaletteFromTriplets(triplets.data());

  // Fonts: the small typeface as fonts 0 and 1, and a large one with a drop shadow as font 3.
  apTextFonts[0] = zv_fixtures::LoadFont(zv_fixtures::BuildFontPacket(zv_fixtures::TypefaceFont(1, 1, 2, 255)));
  zv_fixtures::UseModalPanelFont(zv_fixtures::TypefaceFont(1, 1, 2, 255));
  apTextFonts[3] = zv_fixtures::LoadFont(zv_fixtures::BuildFontPacket(zv_fixtures::TypefaceFont(2, 1, 2, 3)));

  // Background: a vertical blue gradient with a star field.
  for (int y = 0; y < 200; ++y) {
    DrawFilledViewportRect(&stScreenView, 0, y, 319, y, Shade(kBlue, y * 10 / 200));
  }
  uint32_t seed = 12345;
  for (int i = 0; i < 120; ++i) {
    seed = seed * 1103515245u + 12345u;
    DrawViewportPixel(&stScreenView, (seed >> 8) % 320, (seed >> 20) % 200, 20 + (seed >> 4) % 12);
  }

  TextContext small{};
  small.pViewport = &stScreenView;
  SetTextContextBuffer(&small, szDefaultTxtBuf, sizeof szDefaultTxtBuf);
  InitializeTextContextFromFont(&small, 0, Shade(kYellow, 31), kTransparentBackground);
  TextContext large{};
  large.pViewport = &stScreenView;
  InitializeTextContextFromFont(&large, 3, 31, kTransparentBackground);
  DrawTextAt(&large, 6, 4, "Zerovane raster", 0);
  Label(&small, 200, 9, "indexed 320x200");

  // Shapes: rotations, scales and flips of the ship.
  RLEShape* ship = zv_fixtures::LoadTaggedShape(
      zv_fixtures::BuildShapePacket({FrameFromPicture(ShipPicture(), 22, 11, 11, 5, true)}));
  const int rotations[] = {0, 30, 60, 90, 135, 200, 270, 330};
  for (int i = 0; i < 8; ++i) DrawSpriteScaled(&stScreenView, 22 + i * 38, 76, ship, 0, rotations[i], 256, kFlipNone);
  Label(&small, 4, 90, "rotation 0 30 60 90 135 200 270 330");
  const int scales[] = {128, 256, 384, 512};
  for (int i = 0; i < 4; ++i) DrawSpriteScaled(&stScreenView, 20 + i * 30 + i * i * 8, 114, ship, 0, 0, scales[i], kFlipNone);
  Label(&small, 4, 128, "scale .5 1 1.5 2");
  const int flips[] = {kFlipNone, kFlipLeftRight, kFlipTopBottom, kFlipBoth};
  for (int i = 0; i < 4; ++i) DrawSpriteScaled(&stScreenView, 218 + i * 28, 114, ship, 0, 20, 256, flips[i]);
  Label(&small, 200, 128, "flips 0 16 32 48");
  DrawSolidColourSprite(&stScreenView, 296, 44, ship, 0, Shade(kRed, 20));

  // Lines and ellipses.
  for (int i = 0; i < 16; ++i) {
    const double a = i * 3.14159265 / 8;
    DrawViewportLine(&stScreenView, 48, 160, 48 + static_cast<int>(26 * std::cos(a)),
                     160 + static_cast<int>(22 * std::sin(a)), Shade(i % 7, 28));
  }
  for (int r = 4; r <= 22; r += 6) {
    DrawViewportEllipse(&stScreenView, 140, 160, r, r * 2, Shade(kGreen, 8 + r / 2));
  }
  DrawFilledViewportRect(&stScreenView, 206, 146, 246, 172, Shade(kMagenta, 14));
  DrawViewportBorder(&stScreenView, 204, 144, 248, 174, Shade(kMagenta, 31));
  Label(&small, 8, 188, "lines, ellipses, rectangles, two fonts");

  // The modal panel over it all, presented by the panel itself.
  ASSERT_NE(ShowModalTextPanel(1, "Modal panel: %d%% drawn", 100), 0);

  std::vector<uint8_t> rgb(960 * 720 * 3);
  ASSERT_EQ(SDL_RenderReadPixels(g_pSdlRenderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), 960 * 3), 0);
  ASSERT_EQ(SdlWritePng(path.c_str(), rgb.data(), 960, 720, 0), 1);
  std::printf("Demo picture: %s\n", std::filesystem::absolute(path).c_str());
  ReleaseModalTextPanel();
  zv_fixtures::ReleaseShape(ship);
}

}  // namespace
