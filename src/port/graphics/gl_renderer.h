// The OpenGL renderer as the presentation calls it: its start and end, the space frames whose
// sprites it draws sharp, the present and the vertical-blank wait.
#pragma once

#include <cstdint>

struct RLEShape;
struct SDL_Window;
struct Viewport;

constexpr int32_t kSdlGlMaxSprites = 122;  // sprites of one space frame

struct ShapeAtlasEntry;

// One space sprite handed to the renderer.
struct SpaceSpriteRecord {
  const ShapeAtlasEntry* pEntry;
  float x;  // the hot spot's exact screen position (the caller's plus the view offset)
  float y;
  int16_t angle;  // degrees
  int16_t scale;  // 256 = 1:1
  int16_t flip;   // 0, 16 left-right, 32 top-bottom, 48 both
  int16_t clipLeft;  // the target viewport's bounds plus the view offset
  int16_t clipTop;
  int16_t clipRight;
  int16_t clipBottom;
};

// 1, or 0 after the reason on standard error (SDL's error text is set too).
int SdlGlRendererInitialize(SDL_Window* window);
void SdlGlRendererShutdown();
// Draws the frame through the palette (and the space frame's sprites and the HUD layer): 1 or 0.
int SdlGlRendererPresent(const uint8_t* pixels, const uint8_t* palette);
void SdlGlRendererWaitForVerticalBlank();
void SdlGlRendererBeginSpaceFrame(const uint8_t* geometry, int32_t viewMode, int32_t cockpitless,
                                  int32_t clearIndex);
void SdlGlRendererCompleteSpaceFrame();
void SdlGlRendererCancelSpaceFrame();
// 1 when recorded, 0 when the caller must draw the sprite itself.
int SdlGlRendererRecordSpaceSprite(Viewport* viewport, RLEShape* shape, int32_t frame,
                                   int32_t angle, int32_t scale, int32_t flip, float x, float y);
// Drops the cached frames of a shape whose packet is released (its address may come back
// holding another shape).
void SdlGlRendererForgetShape(const void* shape);
// Copies the 64,000-byte frame and, when the mouse pointer is drawn into the source, puts the
// pixels under it back into the copy.
void SdlCopyFrameWithoutMouse(uint8_t* destination, const uint8_t* source);
// True when the overlay program and a context exist.
bool SdlGlOverlayReady();
