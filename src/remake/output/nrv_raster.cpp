// The remake's renderer and raster primitives. The plain mode rasterises quads in fixed point
// (24.8 positions, 1/256 texel coordinates) with divisions only per edge and per span; the
// enhanced mode hands each image's texture to the OpenGL driver's geometry.
#include "remake/output/nrv_raster.h"

#include <SDL.h>

#include <cstring>

#include "port/graphics/renderer_choice.h"
#include "port/graphics/video.h"
#include "remake/data/nrv_frame_set.h"
#include "remake/flight/nrv_flight.h"

namespace {

// Draws 8-bit indexed images onto four-cornered areas of the screen, by software or through
// OpenGL. SdlDrawNrvPolygon picks the way: DrawGeometry hands a cached texture to SDL, while
// NrvRasterizeQuad turns the quad's sides into two tables of edge rows with FillEdge, fills
// between them with DrawSpan and leaves the touched rows to be uploaded to the canvas.
// NrvRotatedQuad supplies the corners for turned, scaled and mirrored images. The edge tables and
// the working frame are static, so software drawing must stay on one thread at a time.
constexpr int64_t kRightEdge = int64_t{kNrvScreenWidth} * 256;  // 81,920

// Where one side of the quad crosses one screen row: x in 1/256 pixel, u and v in 1/256 texel.
struct EdgeRow {
  int64_t x;
  int64_t u;
  int64_t v;
};

// Rounds 24.8 to the nearest row, halves going down the screen: 127 gives 0, 128 gives 1 and -128
// gives 0.
int64_t Row(int64_t y) { return (y + 128) >> 8; }

struct Corner {
  int64_t x, y, u, v;
};

// Writes the rows from the upper corner up to but not including the lower one, so that two edges
// meeting at a corner do not both claim its row. The direction of a and b does not matter, and an
// edge within a single row writes nothing.
void FillEdge(EdgeRow* table, const Corner& a, const Corner& b) {
  const Corner& upper = Row(a.y) <= Row(b.y) ? a : b;
  const Corner& lower = &upper == &a ? b : a;
  const int64_t r0 = Row(upper.y);
  const int64_t r1 = Row(lower.y);
  if (r0 == r1) return;
  // The step reaches the lower end one row early; short edges take half steps.
  int64_t divisor = r1 - r0 - 1;
  // Rows 10 to 20 give divisor 9, so row 19 already lands on the lower corner. An edge of two rows
  // gets 2 and stops halfway, and an edge of one row would otherwise divide by zero.
  if (divisor < 3) divisor = 2;
  const int64_t dx = (lower.x - upper.x) / divisor;
  const int64_t du = (lower.u - upper.u) / divisor;
  const int64_t dv = (lower.v - upper.v) / divisor;
  const int64_t from = r0 > 0 ? r0 : 0;
  const int64_t to = r1 < kNrvScreenHeight ? r1 : kNrvScreenHeight;
  for (int64_t row = from; row < to; ++row) {
    // Counted from the unclipped start, so an edge that begins at row -5 enters row 0 with five
    // steps already taken and keeps its slope.
    const int64_t n = row - r0;
    table[row] = {upper.x + dx * n, upper.u + du * n, upper.v + dv * n};
  }
}

// Each table entry is four bytes: red, green, blue and one that is ignored; the result is always
// opaque.
uint32_t Argb(const uint8_t* colours, uint8_t index) {
  const uint8_t* c = colours + 4 * index;
  return 0xFF000000u | uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2];
}

// Fills one row between two edge points, which are passed by value because clipping alters them.
// The caller must give the smaller x as left.
void DrawSpan(const NrvRasterImage* image, const uint8_t* colours, EdgeRow left, EdgeRow right, uint32_t* line) {
  const int64_t leftRounded = (left.x + 128) >> 8;
  const int64_t rightRounded = (right.x + 128) >> 8;
  // Past this test right.x is greater than left.x, so the clipping below never divides by zero.
  if (rightRounded < 0 || leftRounded >= kNrvScreenWidth || leftRounded == rightRounded || left.x == right.x) return;
  int64_t leftPixel = leftRounded;
  // An edge at x -256 with u 0, against one at 768 with u 1024, is cut a quarter of the way along,
  // so left.u becomes 256.
  if (left.x < 0) {
    // Clipped, not squeezed: the texture coordinates move to where the edge crosses column 0.
    left.u += (right.u - left.u) * -left.x / (right.x - left.x);
    left.v += (right.v - left.v) * -left.x / (right.x - left.x);
    // Zeroed after both texture coordinates are moved, as each of them needs the old x.
    left.x = 0;
    leftPixel = 0;
    if (right.x + 128 < 256) return;
  }
  int64_t rightPixel = rightRounded;
  if (right.x >= kRightEdge) {
    right.u -= (right.u - left.u) * (right.x - kRightEdge) / (right.x - left.x);
    right.v -= (right.v - left.v) * (right.x - kRightEdge) / (right.x - left.x);
    rightPixel = kNrvScreenWidth - 1;
    if (leftPixel == kNrvScreenWidth - 1) return;
  }
  int64_t n = rightPixel - leftPixel - 1;
  // n is both the column count and the divisor: pixels 10 and 20 give nine columns, 10 to 18. Very
  // narrow spans still get two columns, which also keeps the divisor above zero.
  if (n < 3) n = 2;
  const int64_t du = (right.u - left.u) / n;
  const int64_t dv = (right.v - left.v) / n;
  int64_t u = left.u;
  int64_t v = left.v;
  for (int64_t i = 0; i < n; ++i, u += du, v += dv) {
    const int64_t x = leftPixel + i;
    // The minimum of two columns can run off the screen: a span from pixel 319 to 320 would also
    // write column 320, the first pixel of the next row.
    if (x >= kNrvScreenWidth) break;
    const int64_t tu = u >> 8;
    const int64_t tv = v >> 8;
    // Stepping can leave the image by a fraction; the shift rounds down, so a slightly negative u
    // becomes texel -1 and is skipped, leaving the pixel transparent.
    if (tu < 0 || tv < 0 || tu >= image->nWidth || tv >= image->nHeight) continue;
    const uint8_t index = image->pPixels[tv * image->nWidth + tu];
    if (index != 0) line[x] = Argb(colours, index);
  }
}

// The image's texture for the OpenGL driver, with the colours baked in: 0 or -1.
int MakeImageTexture(SDL_Renderer* renderer, NrvRasterImage* image, const uint8_t* colours) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image->nWidth, image->nHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return -1;
  for (int32_t y = 0; y < image->nHeight; ++y) {
    // Rows are found through the surface's pitch, which SDL may pad beyond four bytes per pixel.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int32_t x = 0; x < image->nWidth; ++x) {
      const uint8_t index = image->pPixels[y * image->nWidth + x];
      row[x] = index == 0 ? 0 : Argb(colours, index);
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (texture == nullptr) return -1;
  // Nearest scaling keeps texels hard-edged; filtering would mix the transparent black of index 0
  // into the outlines. The image takes the texture after both settings succeed, so a failure
  // leaves it without one and the next draw tries again.
  if (SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0 ||
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest) != 0) {
    SDL_DestroyTexture(texture);
    return -1;
  }
  image->pTexture = texture;
  return 0;
}

// The colour table counts on the first draw alone, when it is baked into the texture; a later call
// with another table still shows the first colours until the image is freed and loaded again.
int DrawGeometry(SDL_Renderer* renderer, NrvRasterImage* image, const uint8_t* colours, const NrvQuad* quad) {
  if (image->pTexture == nullptr && MakeImageTexture(renderer, image, colours) != 0) return -1;
  static constexpr float kTexture[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  SDL_Vertex vertices[4];
  for (int k = 0; k < 4; ++k) {
    // SDL wants whole pixels as floats, so a corner at 384 becomes 1.5.
    vertices[k].position = {static_cast<float>(quad->aCorners[k].x) / 256.0f,
                            static_cast<float>(quad->aCorners[k].y) / 256.0f};
    vertices[k].color = {255, 255, 255, 255};
    vertices[k].tex_coord = {kTexture[k][0], kTexture[k][1]};
  }
  // Two triangles that share the diagonal from corner 0 to corner 2.
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  return SDL_RenderGeometry(renderer, image->pTexture, vertices, 4, kIndices, 6) == 0 ? 0 : -1;
}

}  // namespace

SDL_Renderer* SdlCreateNrvRenderer(SDL_Window* window) {
  if (!SdlUsingGlRenderer()) return SdlCreateTwoDRenderer(window, 0);
  const int drivers = SDL_GetNumRenderDrivers();
  for (int i = 0; i < drivers; ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name != nullptr && std::strcmp(info.name, "opengl") == 0) {
      return SDL_CreateRenderer(window, i, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
  }
  // The search itself leaves no error text, so one is set for the caller.
  SDL_SetError("The SDL OpenGL renderer is unavailable");
  return nullptr;
}

int SdlLoadNrvRasterImage(const NrvCMChunk* frameSet, uint32_t frameIndex, NrvRasterImage* image) {
  // Zeroed before anything can fail, so the record can be given to SdlFreeNrvRasterImage whatever
  // this returns.
  std::memset(image, 0, sizeof *image);
  NrvFrame frame{};
  if (NrvGetFramePtr(frameSet, frameIndex, &frame) != 0) return -1;
  image->nWidth = frame.nWidth;
  image->nHeight = frame.nHeight;
  // An empty frame is a success with null pixels, and the drawing functions then draw nothing for
  // it.
  if (frame.nWidth == 0 || frame.nHeight == 0) return 0;
  const size_t size = static_cast<size_t>(frame.nWidth) * static_cast<size_t>(frame.nHeight);
  image->pPixels = static_cast<uint8_t*>(SDL_malloc(size));
  if (image->pPixels == nullptr) return SDL_OutOfMemory();
  if (NrvDecodeFrame(&frame, image->pPixels, size) != 0) {
    SDL_free(image->pPixels);
    image->pPixels = nullptr;
    return -1;
  }
  return 0;
}

// Call it while the renderer still exists, because SDL destroys a renderer's textures along with
// it. The final zeroing makes a second call harmless.
void SdlFreeNrvRasterImage(NrvRasterImage* image) {
  if (image == nullptr) return;
  if (image->pTexture != nullptr) SDL_DestroyTexture(image->pTexture);
  SDL_free(image->pPixels);
  std::memset(image, 0, sizeof *image);
}

// Finds the highest and lowest corners, follows the quad's outline down one side and back up the
// other, then fills each row between the two. The row outputs are set only when it returns 1.
int NrvRasterizeQuad(const NrvRasterImage* image, const uint8_t* colours, const NrvQuad* quad, uint32_t* frame,
                     int* firstRow, int* endRow) {
  if (image->pPixels == nullptr || image->nWidth <= 0 || image->nHeight <= 0) return 0;
  // The far corner maps to the last texel, not one past it: a width of 64 gives 63 * 256 = 16128,
  // which shifts back to texel 63.
  const int64_t right = (int64_t{image->nWidth} - 1) * 256;
  const int64_t bottom = (int64_t{image->nHeight} - 1) * 256;
  const int64_t texture[4][2] = {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}};
  Corner corners[4];
  int top = 0;
  int low = 0;
  for (int k = 0; k < 4; ++k) {
    corners[k] = {quad->aCorners[k].x, quad->aCorners[k].y, texture[k][0], texture[k][1]};
    if (corners[k].y < corners[top].y) top = k;
    if (corners[k].y > corners[low].y) low = k;
  }
  const int64_t topRow = Row(corners[top].y);
  const int64_t bottomRow = Row(corners[low].y);
  if (topRow > kNrvScreenHeight || corners[low].y + 128 < 0 || topRow == bottomRow) return 0;
  static EdgeRow first[kNrvScreenHeight];
  static EdgeRow second[kNrvScreenHeight];
  // A row that no edge writes keeps x 0 in both tables, which DrawSpan takes as empty; without the
  // clearing it would reuse an earlier quad's edge.
  std::memset(first, 0, sizeof first);
  std::memset(second, 0, sizeof second);
  // With corner 0 on top and 2 lowest, this loop takes edges 0-1 and 1-2, and the next takes 2-3
  // and 3-0.
  for (int k = top; k != low; k = (k + 1) % 4) FillEdge(first, corners[k], corners[(k + 1) % 4]);
  for (int k = low; k != top; k = (k + 1) % 4) FillEdge(second, corners[k], corners[(k + 1) % 4]);
  const int from = static_cast<int>(topRow > 0 ? topRow : 0);
  const int to = static_cast<int>(bottomRow < kNrvScreenHeight ? bottomRow : kNrvScreenHeight);
  if (from >= to) return 0;
  for (int row = from; row < to; ++row) {
    uint32_t* line = frame + row * kNrvScreenWidth;
    // The whole row is cleared, not just the span, because whole rows are uploaded and old pixels
    // beside the span would show again.
    std::memset(line, 0, kNrvScreenWidth * sizeof(uint32_t));
    const EdgeRow& a = first[row];
    const EdgeRow& b = second[row];
    // Which table holds the left side depends on how the quad is turned or mirrored, and in a
    // crossed quad it changes on the way down, so it is decided for each row.
    if (a.x <= b.x) {
      DrawSpan(image, colours, a, b, line);
    } else {
      DrawSpan(image, colours, b, a, line);
    }
  }
  *firstRow = from;
  *endRow = to;
  return 1;
}

int SdlDrawNrvPolygon(SDL_Renderer* renderer, SDL_Texture* canvas, NrvRasterImage* image, const uint8_t* colours,
                      const NrvQuad* quad) {
  if (image->pPixels == nullptr || image->nWidth <= 0 || image->nHeight <= 0) return 0;
  if (SdlUsingGlRenderer()) return DrawGeometry(renderer, image, colours, quad);
  // The working frame; only the rows a quad covers are cleared, drawn and uploaded.
  static uint32_t frame[kNrvScreenWidth * kNrvScreenHeight];
  int firstRow = 0;
  int endRow = 0;
  if (!NrvRasterizeQuad(image, colours, quad, frame, &firstRow, &endRow)) return 0;
  // The canvas has the size of the screen, so one rectangle serves for the upload, the source and
  // the target.
  const SDL_Rect rows = {0, firstRow, kNrvScreenWidth, endRow - firstRow};
  if (SDL_UpdateTexture(canvas, &rows, frame + firstRow * kNrvScreenWidth, kNrvScreenWidth * 4) != 0) return -1;
  return SDL_RenderCopy(renderer, canvas, &rows, &rows) == 0 ? 0 : -1;
}

void NrvRotatedQuad(int32_t width, int32_t height, int32_t centreX, int32_t centreY, int32_t angle, int32_t scale,
                    int32_t flags, NrvQuad* quad, int32_t* bounds) {
  // For angles 0 to 359 this asks SdlNrvCos for 360 down to 1, and the next line for 270 down to
  // -89. The shifts by 8 below take 256 as a cosine of 1.
  const int64_t c = SdlNrvCos(360 - angle % 360);
  const int64_t s = SdlNrvCos(270 - angle % 360);  // minus the sine
  const int64_t half = scale / 2;
  // Half the scaled width in 1/256 pixel: a width of 64 at scale 256 gives 64 * 128 = 8192, or 32
  // pixels.
  const int64_t hw = int64_t{width} * half;
  const int64_t hh = int64_t{height} * half;
  const int64_t offsets[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  // Mirroring leaves the four positions alone and changes which image corner each one carries:
  // with left-right set, the top-left position goes to slot 1, the image's top-right.
  static constexpr int kSlots[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1}};
  const int mirror = (flags & kNrvMirrorLeftRight ? 1 : 0) | (flags & kNrvMirrorTopBottom ? 2 : 0);
  for (int k = 0; k < 4; ++k) {
    const int64_t dx = offsets[k][0];
    const int64_t dy = offsets[k][1];
    NrvPoint& p = quad->aCorners[kSlots[mirror][k]];
    // A positive angle turns clockwise on the screen: at 90 degrees c is 0 and s is -256, so an
    // offset to the right becomes an equal offset down.
    p.x = static_cast<int32_t>(int64_t{centreX} * 256 + (c * dx >> 8) + (s * dy >> 8));
    p.y = static_cast<int32_t>(int64_t{centreY} * 256 + (c * dy >> 8) + (-s * dx >> 8));
  }
  if (bounds == nullptr) return;
  // The bounds are worked out afresh in 1/65536 pixel, keeping the half that scale / 2 drops for
  // odd scales. An unturned image 64 wide at scale 256 around x 160 gives 128 to 192.
  const int64_t ew = int64_t{width} * scale * 128;
  const int64_t eh = int64_t{height} * scale * 128;
  const int64_t exact[4][2] = {{-ew, -eh}, {ew, -eh}, {ew, eh}, {-ew, eh}};
  int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
  for (const auto& e : exact) {
    const int64_t x = (int64_t{centreX} * 65536 + (c * e[0] >> 8) + (s * e[1] >> 8)) >> 16;
    const int64_t y = (int64_t{centreY} * 65536 + (c * e[1] >> 8) + (-s * e[0] >> 8)) >> 16;
    minX = x < minX ? x : minX;
    maxX = x > maxX ? x : maxX;
    minY = y < minY ? y : minY;
    maxY = y > maxY ? y : maxY;
  }
  bounds[0] = static_cast<int32_t>(minX);
  bounds[1] = static_cast<int32_t>(minY);
  bounds[2] = static_cast<int32_t>(maxX - minX);
  bounds[3] = static_cast<int32_t>(maxY - minY);
}

int SdlDrawNrvRotatedImage(SDL_Renderer* renderer, SDL_Texture* canvas, NrvRasterImage* image, const uint8_t* colours,
                           int32_t centreX, int32_t centreY, int32_t angle, int32_t scale, int32_t flags,
                           int32_t* outBounds) {
  NrvQuad quad{};
  // The bounds are filled in before drawing, so the caller gets them even when the quad lies off
  // the screen or the drawing fails.
  NrvRotatedQuad(image->nWidth, image->nHeight, centreX, centreY, angle, scale, flags, &quad, outBounds);
  return SdlDrawNrvPolygon(renderer, canvas, image, colours, &quad);
}

SDL_Texture* SdlCreateNrvTexture(SDL_Renderer* renderer, const NrvCMChunk* frameSet, uint32_t index,
                                 const uint8_t* palette) {
  NrvFrame frame{};
  if (NrvGetFramePtr(frameSet, index, &frame) != 0) return nullptr;
  // Unlike SdlLoadNrvRasterImage, an empty frame is an error here, since SDL cannot make a texture
  // without pixels.
  if (frame.nWidth <= 0 || frame.nHeight <= 0) {
    SDL_SetError("Empty NRV flight image");
    return nullptr;
  }
  const size_t count = static_cast<size_t>(frame.nWidth) * static_cast<size_t>(frame.nHeight);
  auto* indices = static_cast<uint8_t*>(SDL_malloc(count));
  if (indices == nullptr) {
    SDL_OutOfMemory();
    return nullptr;
  }
  if (NrvDecodeFrame(&frame, indices, count) != 0) {
    SDL_free(indices);
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, frame.nWidth, frame.nHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) {
    SDL_free(indices);
    return nullptr;
  }
  for (int y = 0; y < frame.nHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
    for (int x = 0; x < frame.nWidth; ++x) {
      const uint8_t i = indices[static_cast<size_t>(y) * frame.nWidth + x];
      const uint8_t* c = palette + 4 * i;
      row[x] = i == 0 ? 0u : 0xFF000000u | uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2];
    }
  }
  // The surface now holds the final colours, so the indices can go before the texture is made and
  // its failure needs no extra clean-up.
  SDL_free(indices);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}
