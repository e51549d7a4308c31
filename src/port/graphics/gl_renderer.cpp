// The OpenGL renderer: its start and shut-down, the space frames whose sprites it records and
// draws sharp over the frame, the present and the vertical-blank wait.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "game/input/mouse_cursor.h"
#include "game/render/rle_shape.h"
#include "game/render/shape_runs.h"
#include "game/render/viewport.h"
#include "port/graphics/gl_renderer_state.h"
#include "port/graphics/hires_hud.h"

// Puts an indexed frame on the screen through its palette, with the space sprites drawn by OpenGL
// on top, and keeps the context, its objects and the recorded sprites in one shared state.
// Initialising comes first; a space frame then runs from begin through the sprite records to
// complete, and the next present takes the records up. The state goes from idle to recording to
// recorded, and presenting a recorded frame brings it back to idle. Present keeps its own copies
// of the frame and palette, so the vertical-blank wait can draw them again without the caller's
// buffers.
GlRendererState g_renderer = {};

namespace {

constexpr int32_t kFullScreenViewMode = 5;
constexpr int32_t kLargestTurnedFrame = 64000;  // larger frames are taken only as they are
constexpr int32_t kNaturalScale = 256;

// Returns false in every case, so a caller can report and give up in one return statement.
bool Fail(const char* message) {
  std::fprintf(stderr, "%s", message);
  SDL_SetError("%s", message);
  return false;
}

// Marks the view's visible pixels with 255 and the rest with 0. After an 8-byte head come 6-byte
// little-endian runs of start column, row and length, ended by a start column of -1 or by the run
// limit.
void FillMaskFromGeometry(const uint8_t* geometry) {
  GlRendererState& r = g_renderer;
  std::memset(r.abViewMask, 0, sizeof r.abViewMask);
  const uint8_t* run = geometry + 8;
  for (int32_t n = 0; n < kGlMaskRunLimit; ++n, run += 6) {
    const int16_t startX = static_cast<int16_t>(run[0] | run[1] << 8);
    if (startX == -1) break;
    const int16_t row = static_cast<int16_t>(run[2] | run[3] << 8);
    int64_t position = startX + int64_t{row} * kSdlFrameWidth;
    int64_t length = static_cast<uint16_t>(run[4] | run[5] << 8);
    // A run that starts before the frame loses its head: position -5 with length 20 becomes
    // position 0 with length 15.
    if (position < 0) {
      length += position;
      position = 0;
    }
    // A run over the end is cut to fit. One that starts past the end gets a negative length here
    // and is skipped by the next test.
    if (position + length > kSdlFramePixels) length = kSdlFramePixels - position;
    if (length > 0) std::memset(r.abViewMask + position, 255, static_cast<size_t>(length));
  }
}

// Needs the renderer's context to be current. The names are not zeroed here; the shutdown does
// that when it clears the whole state.
void DeleteGlObjects() {
  GlRendererState& r = g_renderer;
  const GLuint textures[] = {r.frameTexture, r.paletteTexture, r.maskTexture, r.atlasTexture,
                             r.layerTexture};
  for (GLuint texture : textures) {
    if (texture != 0) g_gl.DeleteTextures(1, &texture);
  }
  if (r.vertexBuffer != 0) g_gl.DeleteBuffers(1, &r.vertexBuffer);
  if (r.vertexArray != 0) g_gl.DeleteVertexArrays(1, &r.vertexArray);
  for (GLuint program : {r.baseProgram, r.spriteProgram, r.overlayProgram}) {
    if (program != 0) g_gl.DeleteProgram(program);
  }
}

bool CreateTexture(GLuint* texture, GLenum target) {
  g_gl.GenTextures(1, texture);
  if (*texture == 0) return false;
  SdlConfigureGlTexture(target, *texture);
  return true;
}

// The vertex array must be bound before the attributes are set, because it is what remembers them
// and the buffer they read from.
bool CreateBuffers() {
  GlRendererState& r = g_renderer;
  g_gl.GenVertexArrays(1, &r.vertexArray);
  g_gl.GenBuffers(1, &r.vertexBuffer);
  if (r.vertexArray == 0 || r.vertexBuffer == 0) {
    return Fail("OpenGL renderer buffer creation failed.\n");
  }
  g_gl.BindVertexArray(r.vertexArray);
  g_gl.BindBuffer(GL_ARRAY_BUFFER, r.vertexBuffer);
  // Floats per attribute, in the order the vertex shader declares its inputs: position, texture
  // coordinate, atlas rectangle, clip and sprite info. At 4 bytes a float they start at bytes 0,
  // 8, 16, 32 and 48, 56 bytes in all, which the vertex stride has to match.
  const int sizes[kGlAttributeCount] = {2, 2, 4, 4, 2};
  int offset = 0;
  for (int i = 0; i < kGlAttributeCount; ++i) {
    g_gl.EnableVertexAttribArray(static_cast<GLuint>(i));
    g_gl.VertexAttribPointer(static_cast<GLuint>(i), sizes[i], GL_FLOAT, GL_FALSE, kGlVertexBytes,
                             reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
    offset += sizes[i] * 4;
  }
  return true;
}

bool CreateTextures() {
  GlRendererState& r = g_renderer;
  if (!CreateTexture(&r.frameTexture, GL_TEXTURE_2D) ||
      !CreateTexture(&r.paletteTexture, GL_TEXTURE_2D) ||
      !CreateTexture(&r.maskTexture, GL_TEXTURE_2D) ||
      !CreateTexture(&r.atlasTexture, GL_TEXTURE_2D_ARRAY)) {
    return Fail("OpenGL renderer texture creation failed.\n");
  }
  g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Only reserves the atlas storage, one byte of palette index per texel; CacheShapeFrame fills it
  // piece by piece. The atlas size and layer count must therefore be set before this runs.
  g_gl.TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R8, r.nAtlasSize, r.nAtlasSize, r.nAtlasLayers, 0,
                  GL_RED, GL_UNSIGNED_BYTE, nullptr);
  return true;
}

// The renderer is kept where it was asked for: it works there, only slowly. Said once a run,
// however often the renderer starts again.
void WarnOfSoftwareRasteriser() {
  static bool warned = false;
  const char* rasteriser = SdlCurrentGlRenderer();
  if (warned || !SdlIsSoftwareRasteriser(rasteriser)) return;
  warned = true;
  std::fprintf(stderr,
               "OpenGL draws on a software rasteriser here (%s): the enhanced renderer will be "
               "slow; SDL's 2-D renderer is much faster on this machine.\n",
               rasteriser);
}

// Builds everything in order of need: context, functions, limits, programs, buffers, textures. A
// failure returns at once and leaves what was already made in the state, for
// SdlGlRendererInitialize to clear away through the shutdown.
bool StartRenderer(SDL_Window* window) {
  GlRendererState& r = g_renderer;
  r.pWindow = window;
  r.pContext = SDL_GL_CreateContext(window);
  if (r.pContext == nullptr) {
    const char* error = SDL_GetError();
    std::fprintf(stderr, "OpenGL context creation failed: %s\n", error);
    return false;
  }
  if (SDL_GL_MakeCurrent(window, r.pContext) != 0 || !SdlLoadGlFunctions()) {
    SDL_SetError("the OpenGL functions are unavailable");
    return false;
  }
  WarnOfSoftwareRasteriser();
  GLint textureSize = 0;
  GLint layers = 0;
  g_gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
  g_gl.GetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &layers);
  if (textureSize < 1 || layers < 1) return Fail("OpenGL texture arrays are unavailable.\n");
  // The driver's limits are capped by the renderer's own: a driver offering 16384 texels and 256
  // layers gives an atlas of 2048 by 2048 with 4 layers.
  r.nAtlasSize = textureSize < kGlLargestAtlas ? textureSize : kGlLargestAtlas;
  r.nAtlasLayers = layers < kGlMostAtlasLayers ? layers : kGlMostAtlasLayers;
  r.baseProgram = LinkRendererProgram(g_pszGlBaseFragmentSource);
  // The sprite program is tried only when the base program linked, so the one test below covers
  // both.
  r.spriteProgram = r.baseProgram != 0 ? LinkRendererProgram(g_pszGlSpriteFragmentSource) : 0;
  if (r.spriteProgram == 0) {
    SDL_SetError("the OpenGL renderer's shaders did not link");
    return false;
  }
  if (!CreateBuffers() || !CreateTextures()) return false;
  r.clearIndexLocation = g_gl.GetUniformLocation(r.spriteProgram, "u_clearIndex");
  r.overlayProgram = LinkRendererProgram(g_pszGlOverlayFragmentSource);
  // Without its layer texture the renderer works on without the hi-res HUD.
  if (r.overlayProgram != 0 && !CreateTexture(&r.layerTexture, GL_TEXTURE_2D)) {
    g_gl.DeleteProgram(r.overlayProgram);
    r.overlayProgram = 0;
  }
  // Dithering could shift the palette's colours on their way to the screen.
  g_gl.Disable(GL_DITHER);
  SDL_GL_SetSwapInterval(1);
  std::memset(r.abViewMask, 255, sizeof r.abViewMask);
  return true;
}

// The pointer counts as part of a frame only when it is drawn and its viewport writes into this
// very buffer; the same picture at another address does not qualify.
bool FrameHoldsPointer(const uint8_t* source) {
  const Viewport* viewport = stMouseCursorState.pViewport;
  return viewport != nullptr && viewport->pPixels == source &&
         stMouseCursorState.pShape != nullptr && bEventMouseCursorDrawnFlag != 0;
}

}  // namespace

int SdlGlRendererInitialize(SDL_Window* window) {
  if (window == nullptr) {
    SDL_SetError("no window to present in");
    return 0;
  }
  // Starting again is allowed: the old context and its objects go first, so nothing of them is
  // lost when the state is filled anew.
  SdlGlRendererShutdown();
  if (!StartRenderer(window)) {
    SdlGlRendererShutdown();
    return 0;
  }
  return 1;
}

// Can be called on a renderer that never started or stopped half-way, as each step checks what
// exists. The objects have to go while their context is current, and the functions are forgotten
// last because the deletions call through them.
void SdlGlRendererShutdown() {
  GlRendererState& r = g_renderer;
  std::free(r.pDecodeBuffer);
  r.pDecodeBuffer = nullptr;
  if (r.pContext != nullptr && SdlGlFunctionsLoaded() &&
      SDL_GL_MakeCurrent(r.pWindow, r.pContext) == 0) {
    DeleteGlObjects();
  }
  SdlResetHiResHudFont();
  if (r.pContext != nullptr) SDL_GL_DeleteContext(r.pContext);
  // Clears the shape cache, sprite records and held frame along with the names, so nothing still
  // refers to the deleted atlas.
  std::memset(&r, 0, sizeof r);
  SdlForgetGlFunctions();
}

// Opens a space frame: drops the last one's sprites and sets the view mask and offset that the
// following records use. The geometry is read only for a view with a cockpit; otherwise the whole
// frame is view and the offset is zero.
void SdlGlRendererBeginSpaceFrame(const uint8_t* geometry, int32_t viewMode, int32_t cockpitless,
                                  int32_t clearIndex) {
  GlRendererState& r = g_renderer;
  r.nSpriteCount = 0;
  // A full cache is emptied here and not when it fills up, because sprites recorded in that frame
  // still point at its entries. The sprite count is already zero at this point.
  if (r.bCacheFull) {
    ResetGlShapeCache();
    r.bCacheFull = false;
  }
  r.bFrameFailed = false;
  r.bSpritesShown = false;
  if (r.pContext == nullptr) {
    // Staying idle makes each record call return 0, so the caller draws the sprites itself.
    r.eSpaceFrame = kGlSpaceIdle;
    return;
  }
  r.eSpaceFrame = kGlSpaceRecording;
  r.nClearIndex = clearIndex;
  r.nViewOffsetX = 0;
  r.nViewOffsetY = 0;
  if (geometry == nullptr || viewMode == kFullScreenViewMode || cockpitless != 0) {
    std::memset(r.abViewMask, 255, sizeof r.abViewMask);
    return;
  }
  // Signed 16-bit little-endian values: bytes F6 FF give -10.
  r.nViewOffsetX = static_cast<int16_t>(geometry[4] | geometry[5] << 8);
  r.nViewOffsetY = static_cast<int16_t>(geometry[6] | geometry[7] << 8);
  FillMaskFromGeometry(geometry);
}

void SdlGlRendererCompleteSpaceFrame() {
  // A frame that was cancelled or never opened stays idle, so present will not look for sprites in
  // it.
  if (g_renderer.eSpaceFrame == kGlSpaceRecording) g_renderer.eSpaceFrame = kGlSpaceRecorded;
}

// Abandons the frame at any stage. The records are dropped together with the cache because they
// hold pointers into it.
void SdlGlRendererCancelSpaceFrame() {
  GlRendererState& r = g_renderer;
  r.nSpriteCount = 0;
  ResetGlShapeCache();
  r.bCacheFull = false;
  r.bFrameFailed = false;
  r.eSpaceFrame = kGlSpaceIdle;
  r.bSpritesShown = false;
  r.nViewOffsetX = 0;
  r.nViewOffsetY = 0;
}

// Checks the sprite, gets its frame into the atlas and appends a record. Each refusal returns 0
// and adds nothing, so the caller's own drawing can take over for that sprite.
int SdlGlRendererRecordSpaceSprite(Viewport* viewport, RLEShape* shape, int32_t frame,
                                   int32_t angle, int32_t scale, int32_t flip, float x, float y) {
  GlRendererState& r = g_renderer;
  if (r.eSpaceFrame != kGlSpaceRecording || r.bFrameFailed || viewport == nullptr ||
      shape == nullptr || viewport->pPixels == nullptr || viewport->pRowOffsets == nullptr) {
    return 0;
  }
  if (frame < 0 || frame >= GetShapeFrameCount(shape) || scale == 0) return 0;
  if (flip != 0 && flip != 16 && flip != 32 && flip != 48) return 0;
  if (r.nSpriteCount >= kSdlGlMaxSprites) return 0;
  ShapeFrameHeader header;
  if (ReadShapeFrameHeader(shape, frame, &header) != kShapeFrameGood) return 0;
  // The header counts the pixels on either side of the hot spot, and the hot spot adds one: left 7
  // and right 8 make a width of 16.
  const int32_t width = header.left + header.right + 1;
  const int32_t height = header.top + header.bottom + 1;
  if (width <= 0 || height <= 0) return 0;
  const int64_t pixels = int64_t{width} * height;
  // A full 320 by 200 frame has exactly 64000 pixels and may still be turned, flipped or scaled.
  if (pixels > kLargestTurnedFrame && (angle != 0 || flip != 0 || scale != kNaturalScale)) {
    return 0;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(shape);
  // Part of the cache key, which helps tell apart two shapes that held the same address at
  // different times.
  const auto firstOffset = static_cast<int16_t>(bytes[4] | bytes[5] << 8);
  const ShapeAtlasEntry* entry =
      CacheShapeFrame(shape, frame, header.nOffset, firstOffset, width, height, header.left,
                      header.top, static_cast<int32_t>(pixels));
  if (entry == nullptr) {
    // Once a frame has no place in the cache, the remaining sprites of this space frame are
    // refused too, until the next begin or cancel.
    r.bFrameFailed = true;
    return 0;
  }
  SpaceSpriteRecord& record = r.aSprites[r.nSpriteCount++];
  record.pEntry = entry;
  record.x = x + static_cast<float>(r.nViewOffsetX);
  record.y = y + static_cast<float>(r.nViewOffsetY);
  record.angle = static_cast<int16_t>(angle);
  record.scale = static_cast<int16_t>(scale);
  record.flip = static_cast<int16_t>(flip);
  // The clip bounds move by the same offset as the hot spot, so the sprite is still cut at the
  // same place relative to itself.
  record.clipLeft = static_cast<int16_t>(viewport->left + r.nViewOffsetX);
  record.clipTop = static_cast<int16_t>(viewport->top + r.nViewOffsetY);
  record.clipRight = static_cast<int16_t>(viewport->right + r.nViewOffsetX);
  record.clipBottom = static_cast<int16_t>(viewport->bottom + r.nViewOffsetY);
  return 1;
}

void SdlCopyFrameWithoutMouse(uint8_t* destination, const uint8_t* source) {
  std::memcpy(destination, source, kSdlFramePixels);
  if (!FrameHoldsPointer(source)) return;
  // The viewport copy differs only in its pixel pointer, so the saved background lands in the
  // destination and the source keeps its pointer.
  Viewport copy = *stMouseCursorState.pViewport;
  copy.pPixels = destination;
  RestoreSpriteBackground(&copy, abCursorSaveArea, sizeof abCursorSaveArea, nMousePointerDrawnX,
                          nMousePointerDrawnY, stMouseCursorState.pShape,
                          stMouseCursorState.nFrame);
}

bool SdlGlOverlayReady() { return g_renderer.pContext != nullptr && g_renderer.overlayProgram != 0; }

// Chooses whether the sprites go with this frame, stores the frame and palette, and draws. A
// present while a space frame is still being recorded shows no sprites and leaves the recording
// open.
int SdlGlRendererPresent(const uint8_t* pixels, const uint8_t* palette) {
  GlRendererState& r = g_renderer;
  if (pixels == nullptr || palette == nullptr || r.pContext == nullptr) return 0;
  bool sprites = false;
  if (r.eSpaceFrame == kGlSpaceRecorded) {
    // Kept without the pointer, so that a later present in which only the mouse has moved still
    // compares equal.
    SdlCopyFrameWithoutMouse(r.abSpaceFramePixels, pixels);
    r.eSpaceFrame = kGlSpaceIdle;
    r.bSpritesShown = true;
    sprites = true;
  } else if (r.eSpaceFrame == kGlSpaceIdle && r.bSpritesShown) {
    // The same space frame presented again keeps its sprites; anything else drops them.
    static uint8_t check[kSdlFramePixels];
    SdlCopyFrameWithoutMouse(check, pixels);
    if (std::memcmp(check, r.abSpaceFramePixels, kSdlFramePixels) == 0) {
      sprites = true;
    } else {
      r.nSpriteCount = 0;
      r.bSpritesShown = false;
    }
  }
  // The caller may hand back the renderer's own frame, and memcpy must not be given overlapping
  // blocks.
  if (pixels != r.abFrame) std::memcpy(r.abFrame, pixels, kSdlFramePixels);
  SdlBuildHiResHudLayer(pixels, r.abFrame);
  std::memcpy(r.abPalette, palette, sizeof r.abPalette);
  r.bFrameHeld = true;
  return RenderGlFrame(sprites);
}

// Draws the held frame once more for the sake of its swap, with the same choice of sprites as the
// last present.
void SdlGlRendererWaitForVerticalBlank() {
  GlRendererState& r = g_renderer;
  // With vertical sync the swap waits for the display.
  if (r.bFrameHeld && RenderGlFrame(r.bSpritesShown)) return;
  // With no frame to draw, or after a failed draw, a short sleep keeps a waiting loop from
  // spinning at full speed.
  SDL_Delay(1);
}
