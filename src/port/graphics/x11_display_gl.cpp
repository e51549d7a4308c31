// What an X server offers for OpenGL, read from its extension list (one round trip) without
// loading any OpenGL: kept apart, since SDL's window-manager header brings in Xlib's macros.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include "port/graphics/renderer_choice.h"

SdlDisplayGl SdlReadDisplayGl(SDL_Window* window) {
  if (window == nullptr) return SdlDisplayGl::kUnknown;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
      info.info.x11.display == nullptr) {
    return SdlDisplayGl::kUnknown;
  }
  // Xlib is SDL's own here: found among the libraries already loaded, never loaded anew.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return SdlDisplayGl::kUnknown;
  using ListExtensions = char** (*)(Display*, int*);
  using FreeExtensionList = int (*)(char**);
  const auto list = reinterpret_cast<ListExtensions>(dlsym(xlib, "XListExtensions"));
  const auto release = reinterpret_cast<FreeExtensionList>(dlsym(xlib, "XFreeExtensionList"));
  SdlDisplayGl display = SdlDisplayGl::kUnknown;
  if (list != nullptr && release != nullptr) {
    int count = 0;
    char** names = list(info.info.x11.display, &count);
    if (names != nullptr) {
      display = SdlDisplayGlFromExtensions(names, count);
      release(names);
    }
  }
  dlclose(xlib);
  return display;
}
