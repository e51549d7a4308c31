// The OpenGL renderer's state, shared by its files (start, space frames and present; the shape
// cache and atlas; the drawing).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "port/graphics/gl_functions.h"
#include "port/graphics/gl_renderer.h"
#include "port/graphics/video.h"

constexpr int32_t kGlShapeCacheSlots = 2048;
constexpr int32_t kGlLargestAtlas = 2048;
constexpr int32_t kGlMostAtlasLayers = 4;
constexpr int32_t kGlMaskRunLimit = 2048;
constexpr int32_t kGlHudLayerWidth = 640;
constexpr int32_t kGlHudLayerHeight = 400;

// A frame decoded into the atlas (empty while the shape pointer is null).
struct ShapeAtlasEntry {
  const RLEShape* pShape;
  uint32_t dwFrameOffset;  // the frame's entry in the shape's offset table
  int32_t nWidth;
  int32_t nHeight;
  int16_t nFirstOffset;    // the low 16 bits of the shape's first table entry
  int16_t nLeft;
  int16_t nTop;
  int16_t nFrame;
  int16_t nLayer;
  int16_t nAtlasX;  // the frame's first texel
  int16_t nAtlasY;
};

enum GlSpaceFrameState : int32_t { kGlSpaceIdle = 0, kGlSpaceRecording = 1, kGlSpaceRecorded = 2 };

struct GlShelf {
  int32_t x;
  int32_t y;
  int32_t height;
};

struct GlRendererState {
  SDL_Window* pWindow;
  SDL_GLContext pContext;
  GLuint vertexArray;
  GLuint vertexBuffer;
  GLuint baseProgram;
  GLuint spriteProgram;
  GLuint frameTexture;
  GLuint paletteTexture;
  GLuint maskTexture;
  GLuint atlasTexture;
  GLuint overlayProgram;
  GLuint layerTexture;
  GLint clearIndexLocation;
  int32_t eSpaceFrame;
  bool bSpritesShown;  // the frame last presented carried sprites
  bool bFrameHeld;     // a frame has been presented and can be drawn again
  int32_t nViewOffsetX;
  int32_t nViewOffsetY;
  int32_t nAtlasSize;
  int32_t nAtlasLayers;
  int32_t nSpriteCount;
  bool bCacheFull;
  bool bFrameFailed;
  int32_t nClearIndex;
  uint8_t* pDecodeBuffer;
  int32_t nDecodeBufferSize;
  GlShelf aShelves[kGlMostAtlasLayers];
  uint8_t abViewMask[kSdlFramePixels];
  uint8_t abSpaceFramePixels[kSdlFramePixels];  // as last presented with sprites, no pointer
  uint8_t abFrame[kSdlFramePixels];             // the frame to draw
  uint8_t abPalette[256 * 4];
  ShapeAtlasEntry aCache[kGlShapeCacheSlots];
  SpaceSpriteRecord aSprites[kSdlGlMaxSprites];
  float afVertices[kSdlGlMaxSprites * 6 * kGlVertexFloats];
};

extern GlRendererState g_renderer;

// The frame's cache entry, decoded into the atlas when new: the entry, or null (the cache or
// the atlas is full, the frame too large, or no memory).
const ShapeAtlasEntry* CacheShapeFrame(const RLEShape* shape, int32_t frame, uint32_t frameOffset,
                                       int16_t firstOffset, int32_t width, int32_t height,
                                       int16_t left, int16_t top, int32_t pixels);
// Empties the cache and every layer's shelves.
void ResetGlShapeCache();
// Draws the frame to draw (with the recorded sprites) into the window and swaps: 1 or 0.
int RenderGlFrame(bool sprites);
void DrawGlFrame(const uint8_t* pixels, bool sprites, int32_t drawableWidth,
                 int32_t drawableHeight, const int32_t letterbox[4]);
