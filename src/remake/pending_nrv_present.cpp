// Stand-in for the flight presentation's frame texture and the options' frame present until they
// are built: the texture is made as they make it, the present is SDL's own (no option or
// screenshot notice).
#include <SDL.h>

#include <vector>

#include "remake/nrv_frame_set.h"
#include "remake/nrv_present.h"

SDL_Texture* SdlCreateNrvTexture(SDL_Renderer* renderer, const NrvCMChunk* frameSet, uint32_t frame,
                                 const uint8_t* palette) {
  NrvFrame f{};
  if (NrvGetFramePtr(frameSet, frame, &f) != 0) return nullptr;
  if (f.nWidth == 0 || f.nHeight == 0) {
    SDL_SetError("Empty NRV flight image");
    return nullptr;
  }
  const size_t count = static_cast<size_t>(f.nWidth) * static_cast<size_t>(f.nHeight);
  std::vector<uint8_t> indices(count);
  if (NrvDecodeFrame(&f, indices.data(), indices.size()) != 0) return nullptr;
  std::vector<uint32_t> argb(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = palette + 4 * indices[i];
    argb[i] = indices[i] == 0 ? 0u : 0xFF000000u | uint32_t{e[0]} << 16 | uint32_t{e[1]} << 8 | e[2];
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, f.nWidth, f.nHeight);
  if (texture == nullptr) return nullptr;
  if (SDL_UpdateTexture(texture, nullptr, argb.data(), f.nWidth * 4) != 0 ||
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  return texture;
}

void SdlPresentNrvFrame(SDL_Renderer* renderer) { SDL_RenderPresent(renderer); }
