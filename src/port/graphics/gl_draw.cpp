// Drawing with the OpenGL renderer: the base pass of the indexed frame, the sprite pass of the
// recorded space sprites as turned and scaled quads, the HUD overlay, and the screenshot read
// back from the letterbox.
#include <vector>

#include "game/render/rle_shape.h"
#include "port/graphics/gl_renderer_state.h"
#include "port/graphics/hires_hud.h"
#include "port/graphics/screenshot.h"

namespace {

// The frame quad as a strip: corners at the outer pixel edges, other attributes 0.
void FrameQuad(float* vertices) {
  // Pixel centres lie on whole coordinates, so 320 by 200 pixels span -0.5 to 319.5 and -0.5 to
  // 199.5. The order top left, bottom left, top right, bottom right makes a strip of two triangles
  // that share a diagonal.
  const float corners[4][4] = {{-0.5f, -0.5f, 0.0f, 0.0f},
                               {-0.5f, 199.5f, 0.0f, 1.0f},
                               {319.5f, -0.5f, 1.0f, 0.0f},
                               {319.5f, 199.5f, 1.0f, 1.0f}};
  for (int i = 0; i < 4; ++i) {
    float* v = vertices + i * kGlVertexFloats;
    for (int k = 0; k < kGlVertexFloats; ++k) v[k] = k < 4 ? corners[i][k] : 0.0f;
  }
}

// Needs the vertex array and vertex buffer bound by the caller; each call replaces the buffer's
// contents with four vertices of 14 floats (224 bytes).
void DrawFrameQuad(GLuint program) {
  float vertices[4 * kGlVertexFloats];
  FrameQuad(vertices);
  g_gl.UseProgram(program);
  g_gl.BufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STREAM_DRAW);
  g_gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Respecifies the whole texture, so no separate allocation is needed. Rows must be tightly packed,
// which relies on the unpack alignment of 1 set in DrawGlFrame. The unit stays active afterwards.
void UploadTexture(int unit, GLuint texture, GLint format, GLenum layout, int width, int height,
                   const void* pixels) {
  g_gl.ActiveTexture(GL_TEXTURE0 + unit);
  g_gl.BindTexture(GL_TEXTURE_2D, texture);
  g_gl.TexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, layout, GL_UNSIGNED_BYTE, pixels);
}

// One sprite's two triangles: the frame's box around its hot spot, mirrored, scaled and turned
// as the software drawing turns it.
float* SpriteVertices(const SpaceSpriteRecord& sprite, float magnification, float* out) {
  const ShapeAtlasEntry& e = *sprite.pEntry;
  int32_t cosine, sine;
  // The sine and cosine come back as 16.16 fixed point: 32768 becomes 0.5.
  GetRLETransformTrig(sprite.angle * 10, &cosine, &sine);
  const float c = static_cast<float>(cosine) / 65536.0f;
  const float s = static_cast<float>(sine) / 65536.0f;
  // A scale of 256 is life size, so 128 halves the sprite.
  const float scale = static_cast<float>(sprite.scale) / 256.0f;
  // Mirroring negates the scale before the turn, so the sprite flips about its hot spot along its
  // own axes: bit 16 left to right, bit 32 top to bottom.
  const float sx = (sprite.flip & 16) != 0 ? -scale : scale;
  const float sy = (sprite.flip & 32) != 0 ? -scale : scale;
  // Edges relative to the hot spot, at outer pixel edges: a width of 10 with nLeft 4 runs from
  // -4.5 to 5.5.
  const float left = -0.5f - static_cast<float>(e.nLeft);
  const float right = static_cast<float>(e.nWidth) - 0.5f - static_cast<float>(e.nLeft);
  const float top = -0.5f - static_cast<float>(e.nTop);
  const float bottom = static_cast<float>(e.nHeight) - 0.5f - static_cast<float>(e.nTop);
  // Separate triangles rather than a strip, so that unconnected sprites can share one draw call.
  const float corners[6][4] = {{left, top, 0, 0},     {left, bottom, 0, 1}, {right, top, 1, 0},
                               {right, top, 1, 0},    {left, bottom, 0, 1}, {right, bottom, 1, 1}};
  // Drawable pixels per sprite pixel, without sign: scale 128 at magnification 3 gives 1.5.
  const float info = (scale < 0 ? -scale : scale) * magnification;
  for (const auto& corner : corners) {
    const float u = corner[0];
    const float v = corner[1];
    // The corner is scaled, then turned, then moved to the sprite's position. Everything after the
    // texture corner is the same at all six vertices, so interpolation leaves it constant. The
    // clip bounds are inclusive pixels: 10 to 20 becomes 9.5 to 20.5.
    const float attributes[kGlVertexFloats] = {
        sprite.x + u * sx * c - v * sy * s,
        sprite.y + u * sx * s + v * sy * c,
        corner[2],
        corner[3],
        static_cast<float>(e.nAtlasX),
        static_cast<float>(e.nAtlasY),
        static_cast<float>(e.nWidth),
        static_cast<float>(e.nHeight),
        static_cast<float>(sprite.clipLeft) - 0.5f,
        static_cast<float>(sprite.clipTop) - 0.5f,
        static_cast<float>(sprite.clipRight) + 0.5f,
        static_cast<float>(sprite.clipBottom) + 0.5f,
        info,
        static_cast<float>(e.nLayer)};
    for (float a : attributes) *out++ = a;
  }
  return out;
}

void DrawSprites(float magnification) {
  GlRendererState& r = g_renderer;
  float* end = r.afVertices;
  // Each sprite appends 84 floats (6 vertices of 14) where the previous one ended. Record order is
  // drawing order, so later sprites cover earlier ones.
  for (int32_t i = 0; i < r.nSpriteCount; ++i) end = SpriteVertices(r.aSprites[i], magnification, end);
  g_gl.Enable(GL_BLEND);
  // This blend adds the source colour unweighted, so the sprite program must output colour already
  // multiplied by its alpha.
  g_gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  g_gl.UseProgram(r.spriteProgram);
  g_gl.Uniform1i(r.clearIndexLocation, r.nClearIndex);
  g_gl.BufferData(GL_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>((end - r.afVertices) * static_cast<ptrdiff_t>(4)),
                  r.afVertices, GL_STREAM_DRAW);
  g_gl.DrawArrays(GL_TRIANGLES, 0, r.nSpriteCount * 6);
  g_gl.Disable(GL_BLEND);
}

}  // namespace

// Draws into the back buffer without showing it; the context must be current. RenderGlFrame may
// call it twice for one frame.
void DrawGlFrame(const uint8_t* pixels, bool sprites, int32_t drawableWidth,
                 int32_t drawableHeight, const int32_t letterbox[4]) {
  GlRendererState& r = g_renderer;
  g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  UploadTexture(kGlFrameUnit, r.frameTexture, GL_R8, GL_RED, kSdlFrameWidth, kSdlFrameHeight,
                pixels);
  // The palette is stored blue, green, red and a fourth byte that is ignored; red and blue change
  // places here and alpha is always 255.
  uint8_t rgba[256 * 4];
  for (int i = 0; i < 256; ++i) {
    rgba[4 * i] = r.abPalette[4 * i + 2];
    rgba[4 * i + 1] = r.abPalette[4 * i + 1];
    rgba[4 * i + 2] = r.abPalette[4 * i];
    rgba[4 * i + 3] = 255;
  }
  UploadTexture(kGlPaletteUnit, r.paletteTexture, GL_RGBA8, GL_RGBA, 256, 1, rgba);
  if (sprites) {
    UploadTexture(kGlViewMaskUnit, r.maskTexture, GL_R8, GL_RED, kSdlFrameWidth, kSdlFrameHeight,
                  r.abViewMask);
  }
  // The atlas is only bound here, not uploaded. It is an array texture, whose layer each sprite
  // names in its last attribute.
  g_gl.ActiveTexture(GL_TEXTURE0 + kGlAtlasUnit);
  g_gl.BindTexture(GL_TEXTURE_2D_ARRAY, r.atlasTexture);
  g_gl.BindVertexArray(r.vertexArray);
  g_gl.BindBuffer(GL_ARRAY_BUFFER, r.vertexBuffer);
  g_gl.Viewport(0, 0, drawableWidth, drawableHeight);
  // glClear ignores the viewport, so the bars around the letterbox turn black too.
  g_gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  g_gl.Clear(GL_COLOR_BUFFER_BIT);
  g_gl.Viewport(letterbox[0], letterbox[1], letterbox[2], letterbox[3]);
  g_gl.Disable(GL_BLEND);
  DrawFrameQuad(r.baseProgram);
  if (sprites && r.nSpriteCount > 0) {
    // A letterbox 960 pixels wide over a 320-pixel frame gives a magnification of 3.
    DrawSprites(static_cast<float>(letterbox[2]) / static_cast<float>(kSdlFrameWidth));
  }
  bool changed = false;
  const uint8_t* layer = r.overlayProgram != 0 ? SdlTakeHiResHudLayer(&changed) : nullptr;
  if (layer != nullptr) {
    g_gl.ActiveTexture(GL_TEXTURE0 + kGlLayerUnit);
    g_gl.BindTexture(GL_TEXTURE_2D, r.layerTexture);
    // An unchanged layer is still drawn, from the texture's last upload.
    if (changed) {
      g_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RG8, kGlHudLayerWidth, kGlHudLayerHeight, 0, GL_RG,
                      GL_UNSIGNED_BYTE, layer);
    }
    DrawFrameQuad(r.overlayProgram);
  }
}

int RenderGlFrame(bool sprites) {
  GlRendererState& r = g_renderer;
  if (r.pWindow == nullptr || r.pContext == nullptr ||
      SDL_GL_MakeCurrent(r.pWindow, r.pContext) != 0) {
    return 0;
  }
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(r.pWindow, &width, &height);
  // A drawable without area leaves nothing to scale into, so the frame is given up before any
  // drawing.
  if (width <= 0 || height <= 0) return 0;
  int32_t letterbox[4];
  SdlCalculateOutputViewport(width, height, &letterbox[0], &letterbox[1], &letterbox[2],
                             &letterbox[3]);
  // The screenshot is taken from r.abFrame itself, then the frame is drawn again below from what
  // SdlScreenshotFrame returns. Reading must come before the swap, after which the back buffer's
  // contents are undefined.
  if (SdlScreenshotRequested()) {
    DrawGlFrame(r.abFrame, sprites, width, height, letterbox);
    std::vector<uint8_t> rgb(static_cast<size_t>(letterbox[2]) * letterbox[3] * 3);
    // The default alignment of 4 would pad rows: 961 pixels take 2,883 bytes but would be written
    // as 2,884, past the end of the vector.
    g_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL returns the bottom row first.
    g_gl.ReadPixels(letterbox[0], letterbox[1], letterbox[2], letterbox[3], GL_RGB,
                    GL_UNSIGNED_BYTE, rgb.data());
    SdlSaveScreenshot(rgb.data(), letterbox[2], letterbox[3], 1);
  }
  DrawGlFrame(SdlScreenshotFrame(r.abFrame, r.abPalette), sprites, width, height, letterbox);
  SDL_GL_SwapWindow(r.pWindow);
  return 1;
}
