// Presentation through SDL's 2-D renderer: the streaming texture in the window's pixel format,
// the palette pass (on the software renderer scaling the frame itself, straight into the
// window's surface), the letterboxed copy, the EGA look and the vertical-blank wait.
#include <SDL.h>

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "port/graphics/gl_renderer.h"
#include "port/graphics/renderer_choice.h"
#include "port/graphics/screenshot.h"
#include "port/graphics/video.h"

SDL_Renderer* g_pSdlRenderer = nullptr;
SDL_Texture* g_pSdlFrameTexture = nullptr;
const uint8_t* g_pSdlPresentedPalette = nullptr;
uint8_t g_abSdlLastFrame[kSdlFramePixels];

namespace {

// The texture's pixel format (the window's, so that the renderer copies it without converting)
// and its size: 320x200, or the letterbox's size when the palette pass scales the frame itself.
SDL_PixelFormat* gTextureFormat = nullptr;
uint32_t gTextureFormatId = SDL_PIXELFORMAT_UNKNOWN;
int gTextureWidth = 0;
int gTextureHeight = 0;
// SDL's software renderer scales with a per-pixel blit, slower than our own pass writing the
// output-sized picture at once; an accelerated renderer scales for free.
bool gScaleInPalettePass = false;
// How many texture columns each of the frame's 320 columns fills, nearest-neighbour, for a
// picture gMappedWidth columns wide.
std::vector<uint16_t> gColumnRepeats;
int gMappedWidth = 0;
// The window surface the software renderer's last picture was drawn into, and its size: the
// vertical-blank wait shows it again as it is while the window keeps that surface.
const SDL_Surface* gDrawnSurface = nullptr;
int gDrawnSurfaceWidth = 0;
int gDrawnSurfaceHeight = 0;
// What that surface's letterbox shows: the frame rows drawn into it, through this palette table,
// at this place. The surface's memory is ours and persists, so a frame row that has not changed
// need not be drawn again (most of a flight frame's rows are the cockpit's, and an in-between
// frame changes only the view). Anything else that draws into the surface, a new surface, a
// resize or an uncovered window forgets it.
uint8_t gSurfaceRows[kSdlFramePixels];
uint32_t gSurfaceTable[256];
SDL_Rect gSurfaceRect = {};
bool gSurfaceRowsValid = false;
// Set by SDL's event watch from the thread that pumps the events, read by the present.
std::atomic<bool> gWindowChanged{false};
bool gWatchingWindow = false;

void Dither(const uint8_t* pixels) {
  for (int32_t y = 0; y < kSdlFrameHeight; ++y) {
    const uint8_t* in = pixels + y * kSdlFrameWidth;
    uint8_t* out = g_abEgaDitherPixels + y * kSdlFrameWidth;
    for (int32_t x = 0; x < kSdlFrameWidth; ++x) {
      const uint8_t pair = g_abEgaDitherTable[in[x]];
      out[x] = ((x + y) & 1) != 0 ? pair >> 4 : pair & 0x0F;
    }
  }
}

// The letterbox in SDL's coordinates, whose y counts from the top: the picture sits at
// (x, height - h - y).
bool OutputRectangle(SDL_Rect* rect, int* outputWidth = nullptr, int* outputHeight = nullptr) {
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(g_pSdlRenderer, &width, &height) != 0) return false;
  if (width <= 0 || height <= 0) return false;
  int32_t x, y, w, h;
  SdlCalculateOutputViewport(width, height, &x, &y, &w, &h);
  *rect = {x, height - h - y, w, h};
  if (outputWidth != nullptr) *outputWidth = width;
  if (outputHeight != nullptr) *outputHeight = height;
  return true;
}

// A 32-bit format the renderer takes as it is: the window's when it is one, else ARGB.
uint32_t ChooseTextureFormat(SDL_Window* window) {
  const uint32_t format = SDL_GetWindowPixelFormat(window);
  if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format) ||
      SDL_BYTESPERPIXEL(format) != 4) {
    return SDL_PIXELFORMAT_ARGB8888;
  }
  if (gScaleInPalettePass) return format;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(g_pSdlRenderer, &info) != 0) return SDL_PIXELFORMAT_ARGB8888;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
    if (info.texture_formats[i] == format) return format;
  }
  return SDL_PIXELFORMAT_ARGB8888;
}

void DestroyFrameTexture() {
  if (g_pSdlFrameTexture != nullptr) SDL_DestroyTexture(g_pSdlFrameTexture);
  g_pSdlFrameTexture = nullptr;
  gTextureWidth = 0;
  gTextureHeight = 0;
}

// The same nearest-neighbour walk as SDL's own scaled blit (16.16 steps starting half a step
// in), so that both paths show the same pixels.
void MapSourceColumns(int width) {
  gMappedWidth = width;
  gColumnRepeats.assign(kSdlFrameWidth, 0);
  const int64_t step = (int64_t{kSdlFrameWidth} << 16) / width;
  int64_t position = step / 2;
  for (int x = 0; x < width; ++x, position += step) {
    const int64_t source = position >> 16;
    if (source < kSdlFrameWidth) ++gColumnRepeats[static_cast<size_t>(source)];
  }
}

// A whole-number magnification k stores every source pixel k times at fixed places, which
// the compiler turns into wide stores.
template <int K>
void ScaleRowBy(const uint8_t* in, const uint32_t* table, uint32_t* out) {
  for (int32_t x = 0; x < kSdlFrameWidth; ++x) {
    const uint32_t value = table[in[x]];
    for (int k = 0; k < K; ++k) out[K * x + k] = value;
  }
}

// One frame row through the table into a texture row of the given width: each source pixel
// is looked up once and stored as often as its column repeats. Runs of up to four are stored
// four at a time; the surplus lands where the next columns are stored over it.
void ScaleRow(const uint8_t* in, const uint32_t* table, uint32_t* out, int width) {
  switch (width) {
    case 2 * kSdlFrameWidth:
      return ScaleRowBy<2>(in, table, out);
    case 3 * kSdlFrameWidth:
      return ScaleRowBy<3>(in, table, out);
    case 4 * kSdlFrameWidth:
      return ScaleRowBy<4>(in, table, out);
    default:
      break;
  }
  uint32_t* const end = out + width;
  const uint16_t* repeats = gColumnRepeats.data();
  for (int32_t x = 0; x < kSdlFrameWidth; ++x) {
    const uint32_t value = table[in[x]];
    const int n = repeats[x];
    if (n <= 4 && end - out >= 4) {
      out[0] = value;
      out[1] = value;
      out[2] = value;
      out[3] = value;
    } else {
      for (int k = 0; k < n; ++k) out[k] = value;
    }
    out += n;
  }
}

bool CreateFrameTexture(int width, int height) {
  DestroyFrameTexture();
  g_pSdlFrameTexture = SDL_CreateTexture(g_pSdlRenderer, gTextureFormatId,
                                         SDL_TEXTUREACCESS_STREAMING, width, height);
  if (g_pSdlFrameTexture == nullptr) return false;
  // The picture is opaque: a blended copy would cost a pass of its own.
  SDL_SetTextureBlendMode(g_pSdlFrameTexture, SDL_BLENDMODE_NONE);
  gTextureWidth = width;
  gTextureHeight = height;
  MapSourceColumns(width);
  return true;
}

// With the palette pass scaling, the texture follows the letterbox's size.
bool FitFrameTexture(const SDL_Rect& rect) {
  if (!gScaleInPalettePass) return g_pSdlFrameTexture != nullptr;
  if (g_pSdlFrameTexture != nullptr && gTextureWidth == rect.w && gTextureHeight == rect.h) {
    return true;
  }
  return CreateFrameTexture(rect.w, rect.h);
}

// Black bars around the letterbox: only they need clearing, the picture covers the rest.
bool ClearBars(const SDL_Rect& rect, int width, int height) {
  const SDL_Rect bars[4] = {{0, 0, rect.x, height},
                            {rect.x + rect.w, 0, width - rect.x - rect.w, height},
                            {rect.x, 0, rect.w, rect.y},
                            {rect.x, rect.y + rect.h, rect.w, height - rect.y - rect.h}};
  SDL_Rect shown[4];
  int count = 0;
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) shown[count++] = bar;
  }
  SDL_SetRenderDrawColor(g_pSdlRenderer, 0, 0, 0, 255);
  return count == 0 || SDL_RenderFillRects(g_pSdlRenderer, shown, count) == 0;
}

bool CopyTextureToOutput(const SDL_Rect& rect, int width, int height) {
  return ClearBars(rect, width, height) &&
         SDL_RenderCopy(g_pSdlRenderer, g_pSdlFrameTexture, nullptr, &rect) == 0;
}

// The palette as pixels of a 32-bit format, whose masks and shifts place whole bytes: no call
// per entry.
void BuildPaletteTable(const uint8_t* palette, const SDL_PixelFormat* f, uint32_t* table) {
  for (int i = 0; i < 256; ++i) {
    const uint8_t* entry = palette + 4 * i;
    table[i] = (static_cast<uint32_t>(entry[2] >> f->Rloss) << f->Rshift) |
               (static_cast<uint32_t>(entry[1] >> f->Gloss) << f->Gshift) |
               (static_cast<uint32_t>(entry[0] >> f->Bloss) << f->Bshift) | f->Amask;
  }
}

// The frame through the palette table, scaled nearest-neighbour, into a width x height picture
// of a 32-bit format at base, rows pitch bytes apart. With shownRows, the frame the picture shows
// already: its rows that equal the frame's are left as they are, the others drawn and brought up
// to date there.
void ConvertFrame(const uint8_t* pixels, const uint32_t* palette, uint8_t* base, int pitch,
                  int width, int height, uint8_t* shownRows) {
  if (width != kSdlFrameWidth && gMappedWidth != width) MapSourceColumns(width);
  // A table of its own, which no store into the picture can change: the row loops then keep
  // their lookups free of the stores (without it a whole frame took two thirds longer).
  uint32_t table[256];
  std::memcpy(table, palette, sizeof table);
  static_assert(std::endian::native == std::endian::little, "eight indices are read as one word");
  const int64_t step = (int64_t{kSdlFrameHeight} << 16) / height;
  int64_t position = step / 2;
  int y = 0;
  for (int source = 0; source < kSdlFrameHeight && y < height; ++source) {
    // The texture rows this frame row fills.
    int rows = 0;
    while (y + rows < height && (position >> 16) == source) {
      ++rows;
      position += step;
    }
    if (rows == 0) continue;
    const uint8_t* in = pixels + source * kSdlFrameWidth;
    if (shownRows != nullptr) {
      uint8_t* shown = shownRows + source * kSdlFrameWidth;
      if (std::memcmp(shown, in, kSdlFrameWidth) == 0) {
        y += rows;
        continue;
      }
      std::memcpy(shown, in, kSdlFrameWidth);
    }
    uint32_t* first = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * pitch);
    if (width == kSdlFrameWidth) {
      for (int32_t x = 0; x < kSdlFrameWidth; x += 8) {
        uint64_t eight;
        std::memcpy(&eight, in + x, 8);
        for (int k = 0; k < 8; ++k) first[x + k] = table[(eight >> (8 * k)) & 0xFF];
      }
    } else {
      ScaleRow(in, table, first, width);
    }
    for (int k = 1; k < rows; ++k) {
      std::memcpy(base + static_cast<ptrdiff_t>(y + k) * pitch, first, static_cast<size_t>(width) * 4);
    }
    y += rows;
  }
}

// The software renderer draws into the window's surface: the palette pass writes the picture
// there itself, so that no texture is copied into it (that copy cost as much as the pass). False
// when the surface is not the 32-bit one of the output's size, so that the texture is used.
bool DrawOnWindowSurface(const uint8_t* pixels, const uint8_t* palette, const SDL_Rect& rect,
                         int width, int height) {
  SDL_Window* window = SDL_RenderGetWindow(g_pSdlRenderer);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr || surface->format->BytesPerPixel != 4 || surface->w != width ||
      surface->h != height) {
    return false;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  uint32_t table[256];
  BuildPaletteTable(palette, surface->format, table);
  // A surface that needs locking may move between locks (SDL says nothing about its memory
  // then): it is drawn whole every time.
  const bool keepsPixels = !SDL_MUSTLOCK(surface);
  const bool windowChanged = gWindowChanged.exchange(false);
  const bool sameLetterbox = keepsPixels && gSurfaceRowsValid && !windowChanged &&
                             gDrawnSurface == surface && gDrawnSurfaceWidth == surface->w &&
                             gDrawnSurfaceHeight == surface->h &&
                             SDL_RectEquals(&gSurfaceRect, &rect) &&
                             std::memcmp(gSurfaceTable, table, sizeof table) == 0;
  auto* base = static_cast<uint8_t*>(surface->pixels);
  ConvertFrame(pixels, table, base + static_cast<ptrdiff_t>(rect.y) * surface->pitch + rect.x * 4,
               surface->pitch, rect.w, rect.h, sameLetterbox ? gSurfaceRows : nullptr);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!sameLetterbox) {
    const SDL_Rect bars[4] = {{0, 0, rect.x, height},
                              {rect.x + rect.w, 0, width - rect.x - rect.w, height},
                              {rect.x, 0, rect.w, rect.y},
                              {rect.x, rect.y + rect.h, rect.w, height - rect.y - rect.h}};
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    for (const SDL_Rect& bar : bars) {
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    }
    std::memcpy(gSurfaceRows, pixels, sizeof gSurfaceRows);
    std::memcpy(gSurfaceTable, table, sizeof gSurfaceTable);
    gSurfaceRect = rect;
    gSurfaceRowsValid = keepsPixels;
  }
  gDrawnSurface = surface;
  gDrawnSurfaceWidth = surface->w;
  gDrawnSurfaceHeight = surface->h;
  return true;
}

bool DrawIndexedFrame(const uint8_t* pixels, const uint8_t* palette, const SDL_Rect& rect,
                      int width, int height) {
  if (gScaleInPalettePass && DrawOnWindowSurface(pixels, palette, rect, width, height)) {
    return true;
  }
  gDrawnSurface = nullptr;
  gSurfaceRowsValid = false;
  return FitFrameTexture(rect) && SdlUploadIndexedFrame(pixels, palette) &&
         CopyTextureToOutput(rect, width, height);
}

// A window uncovered or of a new size has its letterbox drawn whole at the next present.
int WatchWindow(void* /*unused*/, SDL_Event* event) {
  if (event->type == SDL_WINDOWEVENT && (event->window.event == SDL_WINDOWEVENT_EXPOSED ||
                                         event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
    gWindowChanged = true;
  }
  return 0;
}

// The picture the software renderer drew last is still in the window's surface.
bool WindowSurfaceStillShows() {
  if (gDrawnSurface == nullptr) return false;
  SDL_Window* window = SDL_RenderGetWindow(g_pSdlRenderer);
  const SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  return surface == gDrawnSurface && surface->w == gDrawnSurfaceWidth &&
         surface->h == gDrawnSurfaceHeight;
}

}  // namespace

// One pass: a 256-entry table of the palette in the texture's format, then one lookup per
// texture pixel, written straight into the locked streaming texture. A texture taller than the
// frame repeats a row by copying the row already converted.
int SdlUploadIndexedFrame(const uint8_t* pixels, const uint8_t* palette) {
  if (g_pSdlFrameTexture == nullptr || gTextureFormat == nullptr || pixels == nullptr ||
      palette == nullptr) {
    return 0;
  }
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(g_pSdlFrameTexture, nullptr, &locked, &pitch) != 0) return 0;
  uint32_t table[256];
  BuildPaletteTable(palette, gTextureFormat, table);
  ConvertFrame(pixels, table, static_cast<uint8_t*>(locked), pitch, gTextureWidth, gTextureHeight,
               nullptr);
  SDL_UnlockTexture(g_pSdlFrameTexture);
  return 1;
}

int SdlInitializeVideo(SDL_Window* window) {
  SdlShutdownVideo();
  if (g_videoBackend) {
    if (SdlGlRendererInitialize(window)) return 1;
    if (window == nullptr) return 0;
    // The game still shows, only without the renderer's sharp sprites and hi-res text.
    std::fprintf(stderr, "Using SDL's 2-D renderer instead of OpenGL.\n");
    g_videoBackend = false;
  }
  if (window == nullptr) {
    SDL_SetError("no window to present in");
    return 0;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  g_pSdlRenderer = SdlCreateTwoDRenderer(window, SDL_RENDERER_PRESENTVSYNC);
  if (g_pSdlRenderer == nullptr) return 0;
  SDL_RendererInfo info;
  gScaleInPalettePass = SDL_GetRendererInfo(g_pSdlRenderer, &info) == 0 &&
                        (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (gScaleInPalettePass) {
    SDL_AddEventWatch(WatchWindow, nullptr);
    gWatchingWindow = true;
  }
  gTextureFormatId = ChooseTextureFormat(window);
  gTextureFormat = SDL_AllocFormat(gTextureFormatId);
  // The output-sized texture is made at the first present, when the letterbox is known.
  if (gTextureFormat == nullptr || !CreateFrameTexture(kSdlFrameWidth, kSdlFrameHeight)) {
    SdlShutdownVideo();
    return 0;
  }
  SDL_SetRenderDrawColor(g_pSdlRenderer, 0, 0, 0, 255);
  SDL_RenderClear(g_pSdlRenderer);
  SDL_RenderPresent(g_pSdlRenderer);
  return 1;
}

void SdlShutdownVideo() {
  if (g_videoBackend) SdlGlRendererShutdown();
  DestroyFrameTexture();
  if (g_pSdlRenderer != nullptr) SDL_DestroyRenderer(g_pSdlRenderer);
  g_pSdlRenderer = nullptr;
  if (gTextureFormat != nullptr) SDL_FreeFormat(gTextureFormat);
  gTextureFormat = nullptr;
  gTextureFormatId = SDL_PIXELFORMAT_UNKNOWN;
  gScaleInPalettePass = false;
  gDrawnSurface = nullptr;
  gSurfaceRowsValid = false;
  gWindowChanged = false;
  if (gWatchingWindow) SDL_DelEventWatch(WatchWindow, nullptr);
  gWatchingWindow = false;
}

int SdlPresentIndexedFrame(const uint8_t* pixels, const uint8_t* palette) {
  g_pSdlPresentedPalette = palette;
  const uint8_t* shownPixels = pixels;
  const uint8_t* shownPalette = palette;
  if (g_bEgaDitherEnabled && pixels != nullptr) {
    Dither(pixels);
    shownPixels = g_abEgaDitherPixels;
    shownPalette = g_abEgaDitherPalette;
  }
  if (g_videoBackend) return SdlGlRendererPresent(shownPixels, shownPalette);
  if (g_pSdlRenderer == nullptr || g_pSdlFrameTexture == nullptr || pixels == nullptr ||
      palette == nullptr) {
    return 0;
  }
  SDL_Rect rect;
  int width, height;
  if (!OutputRectangle(&rect, &width, &height)) return 0;
  if (pixels != g_abSdlLastFrame) std::memcpy(g_abSdlLastFrame, pixels, kSdlFramePixels);
  if (SdlScreenshotRequested()) {
    if (!DrawIndexedFrame(shownPixels, shownPalette, rect, width, height)) return 0;
    SdlSaveRendererScreenshot(g_pSdlRenderer, &rect);
  }
  if (!DrawIndexedFrame(SdlScreenshotFrame(shownPixels, shownPalette), shownPalette, rect, width,
                        height)) {
    return 0;
  }
  SDL_RenderPresent(g_pSdlRenderer);
  return 1;
}

int SdlPresentCurrentFrame(const uint8_t* pixels) {
  if (g_pSdlPresentedPalette == nullptr) return 0;
  return SdlPresentIndexedFrame(pixels, g_pSdlPresentedPalette);
}

void SdlWaitForVerticalBlank() {
  if (g_videoBackend) {
    SdlGlRendererWaitForVerticalBlank();
    return;
  }
  if (g_pSdlRenderer == nullptr || g_pSdlFrameTexture == nullptr) {
    SDL_Delay(1);
    return;
  }
  if (SdlScreenshotRequested() || SdlScreenshotMessageChanged()) {
    if (g_pSdlPresentedPalette != nullptr &&
        SdlPresentIndexedFrame(g_abSdlLastFrame, g_pSdlPresentedPalette)) {
      return;
    }
  }
  if (WindowSurfaceStillShows()) {
    SDL_RenderPresent(g_pSdlRenderer);
    return;
  }
  // A new window surface (the window's size changed) holds nothing yet: the frame again.
  if (gDrawnSurface != nullptr && g_pSdlPresentedPalette != nullptr &&
      SdlPresentIndexedFrame(g_abSdlLastFrame, g_pSdlPresentedPalette)) {
    return;
  }
  SDL_Rect rect;
  int width, height;
  gSurfaceRowsValid = false;
  if (OutputRectangle(&rect, &width, &height) && CopyTextureToOutput(rect, width, height)) {
    SDL_RenderPresent(g_pSdlRenderer);  // with vertical sync this waits for the next refresh
    return;
  }
  SDL_Delay(1);
}

void SdlResetVideoState() {
  SdlShutdownVideo();
  g_videoBackend = false;
  g_bEgaDitherEnabled = false;
  g_pSdlPresentedPalette = nullptr;
  std::memset(g_abSdlLastFrame, 0, sizeof g_abSdlLastFrame);
  std::memset(g_afThrusterScreenX, 0, sizeof g_afThrusterScreenX);
  std::memset(g_afThrusterScreenY, 0, sizeof g_afThrusterScreenY);
  g_dwSdlStaticNoiseSeed = 0x1F123BB5u;
  SdlResetScreenshotState();
}
