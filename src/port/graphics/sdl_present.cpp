// Presentation through SDL's 2-D renderer: the 320x200 streaming texture, the palette-to-ARGB
// conversion, the letterboxed copy, the EGA look and the vertical-blank wait.
#include <SDL.h>

#include <bit>
#include <cstring>

#include "port/graphics/gl_renderer.h"
#include "port/graphics/screenshot.h"
#include "port/graphics/video.h"

SDL_Renderer* g_pSdlRenderer = nullptr;
SDL_Texture* g_pSdlFrameTexture = nullptr;
const uint8_t* g_pSdlPresentedPalette = nullptr;
uint8_t g_abSdlLastFrame[kSdlFramePixels];

namespace {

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
bool OutputRectangle(SDL_Rect* rect) {
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(g_pSdlRenderer, &width, &height) != 0) return false;
  if (width <= 0 || height <= 0) return false;
  int32_t x, y, w, h;
  SdlCalculateOutputViewport(width, height, &x, &y, &w, &h);
  *rect = {x, height - h - y, w, h};
  return true;
}

bool CopyTextureToOutput(const SDL_Rect& rect) {
  SDL_SetRenderDrawColor(g_pSdlRenderer, 0, 0, 0, 255);
  return SDL_RenderClear(g_pSdlRenderer) == 0 &&
         SDL_RenderCopy(g_pSdlRenderer, g_pSdlFrameTexture, nullptr, &rect) == 0;
}

bool DrawIndexedFrame(const uint8_t* pixels, const uint8_t* palette, const SDL_Rect& rect) {
  return SdlUploadIndexedFrame(pixels, palette) && CopyTextureToOutput(rect);
}

}  // namespace

// One pass: a 256-entry ARGB table from the palette, then one lookup per pixel, written straight
// into the locked streaming texture.
int SdlUploadIndexedFrame(const uint8_t* pixels, const uint8_t* palette) {
  if (g_pSdlFrameTexture == nullptr || pixels == nullptr || palette == nullptr) return 0;
  uint32_t argb[256];
  for (int i = 0; i < 256; ++i) {
    const uint8_t* entry = palette + 4 * i;
    argb[i] = 0xFF000000u | static_cast<uint32_t>(entry[2]) << 16 |
              static_cast<uint32_t>(entry[1]) << 8 | entry[0];
  }
  static_assert(std::endian::native == std::endian::little, "eight indices are read as one word");
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(g_pSdlFrameTexture, nullptr, &locked, &pitch) != 0) return 0;
  for (int32_t y = 0; y < kSdlFrameHeight; ++y) {
    const uint8_t* in = pixels + y * kSdlFrameWidth;
    uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked) + y * pitch);
    for (int32_t x = 0; x < kSdlFrameWidth; x += 8) {
      uint64_t eight;
      std::memcpy(&eight, in + x, 8);
      for (int k = 0; k < 8; ++k) out[x + k] = argb[(eight >> (8 * k)) & 0xFF];
    }
  }
  SDL_UnlockTexture(g_pSdlFrameTexture);
  return 1;
}

int SdlInitializeVideo(SDL_Window* window) {
  SdlShutdownVideo();
  if (g_videoBackend) return SdlGlRendererInitialize(window);
  if (window == nullptr) {
    SDL_SetError("no window to present in");
    return 0;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  g_pSdlRenderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (g_pSdlRenderer == nullptr) {
    g_pSdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (g_pSdlRenderer == nullptr) return 0;
  g_pSdlFrameTexture = SDL_CreateTexture(g_pSdlRenderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, kSdlFrameWidth,
                                         kSdlFrameHeight);
  if (g_pSdlFrameTexture == nullptr) {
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
  if (g_pSdlFrameTexture != nullptr) SDL_DestroyTexture(g_pSdlFrameTexture);
  if (g_pSdlRenderer != nullptr) SDL_DestroyRenderer(g_pSdlRenderer);
  g_pSdlFrameTexture = nullptr;
  g_pSdlRenderer = nullptr;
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
  if (!OutputRectangle(&rect)) return 0;
  if (pixels != g_abSdlLastFrame) std::memcpy(g_abSdlLastFrame, pixels, kSdlFramePixels);
  if (SdlScreenshotRequested()) {
    if (!DrawIndexedFrame(shownPixels, shownPalette, rect)) return 0;
    SdlSaveRendererScreenshot(g_pSdlRenderer, &rect);
  }
  if (!DrawIndexedFrame(SdlScreenshotFrame(shownPixels, shownPalette), shownPalette, rect)) {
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
  SDL_Rect rect;
  if (OutputRectangle(&rect) && CopyTextureToOutput(rect)) {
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
