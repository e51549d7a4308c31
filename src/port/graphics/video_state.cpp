// Video state: the renderer choice and its window attributes, the letterbox rule and the maps
// between the 320x200 frame and the window, the space-frame hooks and thruster positions.
#include <SDL.h>

#include <cctype>
#include <string>

#include "port/graphics/gl_renderer.h"
#include "port/graphics/video.h"
#include "port/input/joystick_flight.h"

// Holds the renderer choice and does the geometry that ties the 320x200 frame to the window. The
// choice has to stand before the window is created, because it decides the window's flags;
// SdlInitializeVideo can still turn it off on a fallback, so the hooks below read it anew at each
// call. Both coordinate maps take their rectangle from SdlCalculateOutputViewport, the rule the
// 2-D present uses too, so pointer positions and picture agree.
bool g_videoBackend = false;
float g_afThrusterScreenX[kSdlThrusterSlots] = {};
float g_afThrusterScreenY[kSdlThrusterSlots] = {};

namespace {

// Rounds numerator / denominator to the nearest whole number, halves away from zero.
int32_t DivideRounded(int64_t numerator, int64_t half, int64_t denominator) {
  return static_cast<int32_t>((numerator + (numerator < 0 ? -half : half)) / denominator);
}

bool ReadWindowSize(SDL_Window* window, int32_t* width, int32_t* height) {
  if (window == nullptr) return false;
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w <= 0 || h <= 0) return false;
  *width = w;
  *height = h;
  return true;
}

}  // namespace

void SdlSetVideoBackend(int32_t value) { g_videoBackend = value == 1; }

int SdlUsingGlRenderer() { return g_videoBackend ? 1 : 0; }

// SDL reads these attributes when it creates the window, so this must run before that. The flag is
// added only after all four are accepted; a refusal leaves windowFlags as it was.
int SdlConfigureVideoWindow(uint32_t* windowFlags) {
  if (windowFlags == nullptr) return 0;
  if (!g_videoBackend) return 1;
  if (SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3) != 0 ||
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2) != 0 ||
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE) != 0 ||
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1) != 0) {
    return 0;
  }
  *windowFlags |= SDL_WINDOW_OPENGL;
  return 1;
}

// Stays on until SdlResetVideoState; it also makes SdlRecordSpaceSprite decline every sprite.
void SdlEnableEgaDither() { g_bEgaDitherEnabled = true; }

void SdlCalculateOutputViewport(int32_t width, int32_t height, int32_t* x, int32_t* y, int32_t* w,
                                int32_t* h) {
  if (width <= 0 || height <= 0) {
    *x = 0;
    *y = 0;
    *w = 1;
    *h = 1;
    return;
  }
  int64_t outW;
  int64_t outH;
  // Compares width / height with 4 / 3 without dividing, in 64 bits so that the products cannot
  // overflow. 1920x1080 gives 5760 > 4320: the height limits, the picture is 1440x1080 and x is
  // 240.
  if (3 * static_cast<int64_t>(width) > 4 * static_cast<int64_t>(height)) {
    outH = height;
    outW = 4 * static_cast<int64_t>(height) / 3;
  } else {
    outW = width;
    outH = 3 * static_cast<int64_t>(width) / 4;
  }
  // Truncation can reach 0, as for a 1x1 output (3 * 1 / 4), and the maps divide by these sizes.
  if (outW == 0) outW = 1;
  if (outH == 0) outH = 1;
  *w = static_cast<int32_t>(outW);
  *h = static_cast<int32_t>(outH);
  *x = static_cast<int32_t>((width - outW) / 2);
  *y = static_cast<int32_t>((height - outH) / 2);
}

bool SdlIsSoftwareRasteriser(const char* glRenderer) {
  if (glRenderer == nullptr) return false;
  std::string name(glRenderer);
  // The cast matters: tolower is undefined for negative char values.
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const char* software :
       {"llvmpipe", "softpipe", "software rasterizer", "software rasteriser", "swrast"}) {
    if (name.find(software) != std::string::npos) return true;
  }
  return false;
}

int32_t SdlDisplayRefreshRate(SDL_Window* window) {
  constexpr int32_t kUsualRate = 60;
  const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
  SDL_DisplayMode mode;
  // The order counts: a failed display lookup is negative, and mode is filled only once the call
  // succeeds.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
    return kUsualRate;
  }
  return mode.refresh_rate;
}

int SdlMapLogicalToWindow(SDL_Window* window, int32_t x, int32_t y, int32_t* windowX,
                          int32_t* windowY) {
  int32_t width;
  int32_t height;
  if (windowX == nullptr || windowY == nullptr || !ReadWindowSize(window, &width, &height)) {
    return 0;
  }
  int32_t left, top, w, h;
  // top goes unused because it is the smaller half of the margin: for 800x601 it is 0, while the
  // picture starts at row 1.
  SdlCalculateOutputViewport(width, height, &left, &top, &w, &h);
  // SDL's renderer puts the picture's top margin on the larger half of an odd margin.
  const int32_t topMargin = (height - h + 1) / 2;
  *windowX = (width - w) / 2 + DivideRounded(static_cast<int64_t>(w) * x, 160, 320);
  *windowY = topMargin + DivideRounded(static_cast<int64_t>(h) * y, 100, 200);
  return 1;
}

int SdlMapWindowToLogical(SDL_Window* window, int32_t windowX, int32_t windowY, int32_t* x,
                          int32_t* y) {
  int32_t width;
  int32_t height;
  if (x == nullptr || y == nullptr || !ReadWindowSize(window, &width, &height)) return 0;
  int32_t left, top, w, h;
  SdlCalculateOutputViewport(width, height, &left, &top, &w, &h);
  // Nothing is clamped, so points on the bars fall outside the frame: at 1920x1080, windowX 0
  // gives a = -240 and x = -53, and the picture's last column, 1679, rounds to 320.
  const int64_t a = windowX - (width - w) / 2;
  const int64_t b = windowY - (height - h + 1) / 2;
  *x = DivideRounded(320 * a, w / 2, w);
  *y = DivideRounded(200 * b, h / 2, h);
  return 1;
}

void SdlBeginSpaceFrame(const uint8_t* geometry, int32_t viewMode, int32_t cockpitless,
                        int32_t backgroundColour) {
  if (g_videoBackend) {
    SdlGlRendererBeginSpaceFrame(geometry, viewMode, cockpitless, backgroundColour);
  }
}

void SdlCompleteSpaceFrame() {
  if (g_videoBackend) SdlGlRendererCompleteSpaceFrame();
}

// Joystick spaceflight ends with either renderer, so that call stands outside the check.
void SdlCancelSpaceFrame() {
  if (g_videoBackend) SdlGlRendererCancelSpaceFrame();
  SdlEndJoystickSpaceflight();
}

int SdlRecordSpaceSprite(Viewport* viewport, RLEShape* shape, int32_t frame, int32_t angle,
                         int32_t scale, int32_t flip, float x, float y) {
  // The EGA look shows the indexed frame only, so sharp sprites would give it away.
  if (!g_videoBackend || g_bEgaDitherEnabled) return 0;
  return SdlGlRendererRecordSpaceSprite(viewport, shape, frame, angle, scale, flip, x, y);
}

// Passed on whatever the renderer choice, unlike the hooks above.
void SdlForgetSpaceShape(const void* shape) { SdlGlRendererForgetShape(shape); }

void SdlSetThrusterScreenPosition(int32_t slot, float x, float y) {
  if (slot < 0 || slot >= kSdlThrusterSlots) return;
  g_afThrusterScreenX[slot] = x;
  g_afThrusterScreenY[slot] = y;
}

void SdlGetThrusterScreenPosition(int32_t slot, float* x, float* y) {
  // A bad slot leaves the outputs unwritten, so callers need values of their own in them
  // beforehand.
  if (slot < 0 || slot >= kSdlThrusterSlots || x == nullptr || y == nullptr) return;
  *x = g_afThrusterScreenX[slot];
  *y = g_afThrusterScreenY[slot];
}

void SdlSetVideoWindowSize(SDL_Window* window, int32_t width, int32_t height) {
  if (window != nullptr) SDL_SetWindowSize(window, width, height);
}

// The text belongs to SDL and a later error can overwrite it; copy it to keep it.
const char* SdlGetVideoErrorText() { return SDL_GetError(); }
