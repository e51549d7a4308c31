// The remake's drawing base: its renderer, its 8-bit raster images and textures (frames of a
// frame set made drawable), the textured quad that draws an image onto four corner points, and
// rotated images (turned by the flight's cosine, SdlNrvCos).
#pragma once

#include <cstddef>
#include <cstdint>

#include "remake/data/nrv_chunk_file.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

constexpr int kNrvScreenWidth = 320;
constexpr int kNrvScreenHeight = 240;
constexpr int kNrvMirrorLeftRight = 0x10;
constexpr int kNrvMirrorTopBottom = 0x20;

struct NrvRasterImage {
  uint8_t* pPixels;        // width x height colour indices, row-major, 0 transparent; null when empty
  int32_t nWidth;
  int32_t nHeight;
  SDL_Texture* pTexture;   // the OpenGL driver's texture of the image, made on first draw
};

// Four corners in 1/256 pixel of the 320 x 240 screen; corner k carries the image's corner k
// (top-left, top-right, bottom-right, bottom-left).
struct NrvPoint {
  int32_t x;
  int32_t y;
};
struct NrvQuad {
  NrvPoint aCorners[4];
};

// The renderer: the 2-D path's choice, as the DOS game's frame gets it (an accelerated driver,
// SDL's software renderer where OpenGL is a software rasteriser), or with the enhanced display
// setting SDL's OpenGL driver (accelerated, target textures). Null with SDL's error text.
SDL_Renderer* SdlCreateNrvRenderer(SDL_Window* window);
// Frame index of the set as an image: 0, or -1 with SDL's error text.
int SdlLoadNrvRasterImage(const NrvCMChunk* frameSet, uint32_t frameIndex, NrvRasterImage* image);
// Destroys the texture, frees the pixels and zeroes the record; harmless on a zeroed one.
void SdlFreeNrvRasterImage(NrvRasterImage* image);
// Frame index of a frame set through the palette (index 0 transparent) as an alpha-blended
// texture, or null with SDL's error text.
SDL_Texture* SdlCreateNrvTexture(SDL_Renderer* renderer, const NrvCMChunk* frameSet, uint32_t frame,
                                 const uint8_t* palette);
// Draws the image onto the quad through the colour table (256 x 4 bytes, index 0 never drawn):
// with SDL's OpenGL geometry in the enhanced mode, else rasterised into the canvas (a 320 x 240
// ARGB8888 streaming texture). 0, or -1 when an SDL call fails.
int SdlDrawNrvPolygon(SDL_Renderer* renderer, SDL_Texture* canvas, NrvRasterImage* image, const uint8_t* colours,
                      const NrvQuad* quad);
// The image centred on (centreX, centreY), turned by angle degrees and scaled by scale / 256,
// mirrored by flags; outBounds (x, y, width, height), when given, gets the screen rectangle it covers.
int SdlDrawNrvRotatedImage(SDL_Renderer* renderer, SDL_Texture* canvas, NrvRasterImage* image, const uint8_t* colours,
                           int32_t centreX, int32_t centreY, int32_t angle, int32_t scale, int32_t flags,
                           int32_t* outBounds);

// The quad and the bounds SdlDrawNrvRotatedImage draws an image of width x height with.
void NrvRotatedQuad(int32_t width, int32_t height, int32_t centreX, int32_t centreY, int32_t angle, int32_t scale,
                    int32_t flags, NrvQuad* quad, int32_t* bounds);
// The plain mode's software rasteriser: draws the image onto the quad into frame (320 x 240
// ARGB pixels) and gives the rows it covers, [*firstRow, *endRow). 1 when rows were covered, 0
// when the quad draws nothing. Only covered rows are written.
int NrvRasterizeQuad(const NrvRasterImage* image, const uint8_t* colours, const NrvQuad* quad, uint32_t* frame,
                     int* firstRow, int* endRow);
