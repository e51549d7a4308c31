// The X server's screen read through Xlib for first_picture_bench.
#include "first_picture/x_watch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zv_bench {

XWatch::XWatch(const std::string& display) { display_ = XOpenDisplay(display.c_str()); }

XWatch::~XWatch() {
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

void XWatch::PaintRoot(uint32_t rgb) {
  auto* display = static_cast<Display*>(display_);
  if (display == nullptr) return;
  const Window root = DefaultRootWindow(display);
  // Setting the background only changes an attribute; the clear that follows is what repaints the
  // visible root with it.
  XSetWindowBackground(display, root, rgb);
  XClearWindow(display, root);
  // Xlib queues requests, so this waits until the server has handled both.
  XSync(display, False);
}

uint32_t XWatch::CentrePixel() {
  auto* display = static_cast<Display*>(display_);
  if (display == nullptr) return 0xFFFFFFFFu;
  const int screen = DefaultScreen(display);
  // Reading the root includes the windows mapped over it.
  XImage* image = XGetImage(display, RootWindow(display, screen), DisplayWidth(display, screen) / 2,
                            DisplayHeight(display, screen) / 2, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0xFFFFFFFFu;
  // Masking to 24 bits keeps a white pixel, 0x00FFFFFF, distinct from the failure value
  // 0xFFFFFFFF.
  const auto pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return pixel;
}

}  // namespace zv_bench
