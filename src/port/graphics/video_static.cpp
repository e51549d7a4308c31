// Video static drawn into a viewport: xorshift noise that carries over from call to call.
#include "game/render/palette_colours.h"
#include "game/render/raster.h"
#include "game/render/viewport.h"
#include "port/graphics/video.h"

uint32_t g_dwSdlStaticNoiseSeed = 0x1F123BB5u;

void SdlDrawViewportStatic(Viewport* viewport, int32_t density, int32_t colour) {
  if (viewport == nullptr || viewport->pPixels == nullptr) return;
  // Bound once for the whole viewport; each pixel then goes through the raster layer as
  // DrawViewportPixel would send it.
  RasterTarget target;
  RasterClip clip;
  ValidateViewportBounds(viewport, &target, &clip);
  const uint32_t highestKept = density < 3 ? 2 : 1;
  uint32_t s = g_dwSdlStaticNoiseSeed;
  for (int32_t y = viewport->top; y <= viewport->bottom; ++y) {
    for (int32_t x = viewport->left; x <= viewport->right; ++x) {
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
      if (((s >> 16) & 3) > highestKept) continue;
      const uint8_t value = (s & (1u << 18)) != 0 ? static_cast<uint8_t>(colour) : cBlackColour;
      SetRasterClipPixel(&clip, x - viewport->left, y - viewport->top, value);
    }
  }
  g_dwSdlStaticNoiseSeed = s;
}
