// The X server's whole screen read back through Xlib.
#include "x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zv_tests_graphics {

double XScreenShareOfColour(uint32_t rgb) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return -1;
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen);
  const int height = DisplayHeight(display, screen);
  XImage* image =
      XGetImage(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                static_cast<unsigned>(height), AllPlanes, ZPixmap);
  double share = -1;
  if (image != nullptr) {
    long long matching = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) matching += (XGetPixel(image, x, y) & 0xFFFFFF) == rgb;
    }
    share = static_cast<double>(matching) / (static_cast<double>(width) * height);
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return share;
}

}  // namespace zv_tests_graphics
