// The 2-D path's renderer choice: the rule, and making the renderer it names.
#include "port/graphics/renderer_choice.h"

#include <SDL.h>

#include <cstring>

#include "port/graphics/video.h"

namespace {

// Mesa's loaders draw directly through DRI3 or DRI2; NVIDIA's GLX has an extension of its own.
const char* const kDirectRendering[] = {"DRI3", "DRI2", "NV-GLX"};

const SdlRendererProbe kRealProbe = {SdlReadDisplayGl, SdlCurrentGlRenderer};
const SdlRendererProbe* gProbe = &kRealProbe;

// An OpenGL renderer of SDL's whose context draws on a software rasteriser (virtual machines,
// remote desktops, machines without a GPU driver).
bool RendersOnSoftwareRasteriser(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  return SdlIsSoftwareRasteriser(gProbe->glRenderer());
}

}  // namespace

SdlTwoDRenderer SdlChooseTwoDRenderer(SdlDisplayGl display) {
  return display == SdlDisplayGl::kSoftwareOnly ? SdlTwoDRenderer::kSoftware
                                                : SdlTwoDRenderer::kAcceleratedChecked;
}

SdlDisplayGl SdlDisplayGlFromExtensions(const char* const* names, int count) {
  if (names == nullptr || count < 0) return SdlDisplayGl::kUnknown;
  for (int i = 0; i < count; ++i) {
    if (names[i] == nullptr) continue;
    for (const char* direct : kDirectRendering) {
      if (std::strcmp(names[i], direct) == 0) return SdlDisplayGl::kMaybeHardware;
    }
  }
  return SdlDisplayGl::kSoftwareOnly;
}

void SdlSetRendererProbe(const SdlRendererProbe* probe) {
  gProbe = probe != nullptr ? probe : &kRealProbe;
}

SDL_Renderer* SdlCreateTwoDRenderer(SDL_Window* window, uint32_t acceleratedFlags) {
  if (window == nullptr) {
    SDL_SetError("no window to present in");
    return nullptr;
  }
  SDL_Renderer* renderer = nullptr;
  bool rasteriser = SdlChooseTwoDRenderer(gProbe->displayGl(window)) == SdlTwoDRenderer::kSoftware;
  if (!rasteriser) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | acceleratedFlags);
    if (renderer != nullptr && RendersOnSoftwareRasteriser(renderer)) {
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
      rasteriser = true;
    }
  }
  if (renderer != nullptr) return renderer;
  // The software renderer's own copy costs a fraction of a present through the rasteriser, but
  // only with the window's surface kept off OpenGL too.
  if (rasteriser) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1,
                            SDL_RENDERER_SOFTWARE | (acceleratedFlags & SDL_RENDERER_TARGETTEXTURE));
}
