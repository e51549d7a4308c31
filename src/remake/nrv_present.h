// The two drawing calls the carrier screens share with the flight's presentation and options:
// a frame of a frame set made into a texture, and the present of every remake frame.
#pragma once

#include <cstdint>

#include "remake/nrv_chunk_file.h"

struct SDL_Renderer;
struct SDL_Texture;

// Frame index of a frame set through the palette (index 0 transparent) as an alpha-blended
// texture, or null with SDL's error text.
SDL_Texture* SdlCreateNrvTexture(SDL_Renderer* renderer, const NrvCMChunk* frameSet, uint32_t frame,
                                 const uint8_t* palette);
// Presents one frame.
void SdlPresentNrvFrame(SDL_Renderer* renderer);
