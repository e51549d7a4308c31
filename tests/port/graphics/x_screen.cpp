// The X server's whole screen read back through Xlib.
#include "x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zv_tests_graphics {

bool XScreenFrame(zv_fixtures::SavedFrame* frame) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen);
  const int height = DisplayHeight(display, screen);
  XImage* image =
      XGetImage(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                static_cast<unsigned>(height), AllPlanes, ZPixmap);
  const bool read = image != nullptr;
  if (read) {
    frame->width = width;
    frame->height = height;
    frame->rgb.resize(static_cast<size_t>(width) * height * 3);
    uint8_t* out = frame->rgb.data();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x, out += 3) {
        const unsigned long pixel = XGetPixel(image, x, y);
        out[0] = static_cast<uint8_t>(pixel >> 16);
        out[1] = static_cast<uint8_t>(pixel >> 8);
        out[2] = static_cast<uint8_t>(pixel);
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return read;
}

double XScreenShareOfColour(uint32_t rgb) {
  zv_fixtures::SavedFrame frame;
  if (!XScreenFrame(&frame)) return -1;
  const int64_t matching = frame.CountRgb(static_cast<uint8_t>(rgb >> 16),
                                          static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
  return static_cast<double>(matching) / (static_cast<double>(frame.width) * frame.height);
}

}  // namespace zv_tests_graphics
