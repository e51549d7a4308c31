// Which SDL renderer the 2-D path presents through (the DOS game's frame and the remake's
// pictures): decided from what the display offers before any OpenGL is loaded, so that a
// display without hardware OpenGL never pays for an OpenGL renderer only to throw it away.
#pragma once

#include <cstdint>

struct SDL_Renderer;
struct SDL_Window;

// What a display tells of its OpenGL before any of it is loaded.
enum class SdlDisplayGl {
  kUnknown,         // not an X server, or its extensions could not be read
  kSoftwareOnly,    // an X server without direct rendering: OpenGL is a software rasteriser there
  kMaybeHardware,   // an X server with direct rendering (its driver may still be a rasteriser)
};

enum class SdlTwoDRenderer {
  kSoftware,           // SDL's software renderer, the window's surface kept off OpenGL
  kAcceleratedChecked  // SDL's first accelerated renderer, unless its OpenGL is a rasteriser
};

// The rule: the software renderer where the display has no hardware OpenGL, else an accelerated
// renderer whose OpenGL renderer string is checked once it is made.
SdlTwoDRenderer SdlChooseTwoDRenderer(SdlDisplayGl display);

// An X server's extension names: direct rendering is DRI3 or DRI2 (Mesa's drivers) or NVIDIA's
// own GLX; without any of them Mesa draws with llvmpipe or softpipe.
SdlDisplayGl SdlDisplayGlFromExtensions(const char* const* names, int count);
// What the window's display offers (kUnknown for a null window or a display that is not X11).
SdlDisplayGl SdlReadDisplayGl(SDL_Window* window);

// What the choice asks of the display: its OpenGL before any is loaded, and the OpenGL renderer
// string of the context current after an accelerated renderer was made.
struct SdlRendererProbe {
  SdlDisplayGl (*displayGl)(SDL_Window* window);
  const char* (*glRenderer)();
};
// Tests put in a display of their own; null puts the real one back.
void SdlSetRendererProbe(const SdlRendererProbe* probe);

// SDL's 2-D renderer for the window by that rule: an accelerated one with acceleratedFlags
// (vertical sync, target textures), else SDL's software renderer (with the flag for target
// textures when asked), the window's surface kept off OpenGL where OpenGL is a rasteriser
// (SDL_HINT_FRAMEBUFFER_ACCELERATION "0", which SDL reads at the first window surface). Null
// with SDL's error text set when neither starts.
SDL_Renderer* SdlCreateTwoDRenderer(SDL_Window* window, uint32_t acceleratedFlags);
