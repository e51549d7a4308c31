// The OpenGL renderer as the presentation calls it.
#pragma once

#include <cstdint>

struct RLEShape;
struct SDL_Window;
struct Viewport;

// 1, or 0 with SDL's error text set.
int SdlGlRendererInitialize(SDL_Window* window);
void SdlGlRendererShutdown();
int SdlGlRendererPresent(const uint8_t* pixels, const uint8_t* palette);
void SdlGlRendererWaitForVerticalBlank();
void SdlGlRendererBeginSpaceFrame(const uint8_t* geometry, int32_t viewMode, int32_t cockpitless,
                                  int32_t clearIndex);
void SdlGlRendererCompleteSpaceFrame();
void SdlGlRendererCancelSpaceFrame();
// 1 when recorded, 0 when the caller must draw the sprite itself.
int SdlGlRendererRecordSpaceSprite(Viewport* viewport, RLEShape* shape, int32_t frame,
                                   int32_t angle, int32_t scale, int32_t flip, float x, float y);
