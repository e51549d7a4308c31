// Stand-in for the OpenGL renderer until it is built: it cannot start, so the OpenGL choice
// ends in the frame layer's error box, and its space-frame hooks take nothing.
#include <SDL.h>

#include "port/graphics/gl_renderer.h"

int SdlGlRendererInitialize(SDL_Window*) {
  SDL_SetError("the OpenGL renderer is not available in this build yet");
  return 0;
}
void SdlGlRendererShutdown() {}
int SdlGlRendererPresent(const uint8_t*, const uint8_t*) { return 0; }
void SdlGlRendererWaitForVerticalBlank() { SDL_Delay(1); }
void SdlGlRendererBeginSpaceFrame(const uint8_t*, int32_t, int32_t, int32_t) {}
void SdlGlRendererCompleteSpaceFrame() {}
void SdlGlRendererCancelSpaceFrame() {}
int SdlGlRendererRecordSpaceSprite(Viewport*, RLEShape*, int32_t, int32_t, int32_t, int32_t,
                                   float, float) {
  return 0;
}
