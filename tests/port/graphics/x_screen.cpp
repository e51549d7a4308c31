// The X server's screen read back through Xlib.
#include "x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "port/graphics/video.h"

namespace zv_tests_graphics {

namespace {

// A rectangle in screen pixels, measured from the root window's top-left corner; it serves for the
// screen, a window and the picture alike.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The game's picture: the letterbox of the largest window shown on the screen (no window
// manager runs, so top-level windows sit at their own place), or the whole screen without one.
ScreenRect GamePicture(Display* display, int screen) {
  ScreenRect rect{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, RootWindow(display, screen), &root, &parent, &children, &count) == 0) {
    return rect;
  }
  // Starting from 0 with a strict comparison, an empty window never wins and the first of several
  // equal ones is kept.
  int64_t largest = 0;
  ScreenRect window;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) == 0) continue;
    // A window that isn't shown could be the largest and would hide the real one from the search.
    if (attributes.map_state != IsViewable) continue;
    // Widened to 64 bits before the multiplication, so large sizes can't overflow an int.
    const int64_t area = int64_t{attributes.width} * attributes.height;
    if (area > largest) {
      largest = area;
      // These windows are direct children of the root, so their position is already a screen
      // position.
      window = {attributes.x, attributes.y, attributes.width, attributes.height};
    }
  }
  // Xlib allocates the list and leaves freeing it to the caller; the pointer stays null when there
  // are no children.
  if (children != nullptr) XFree(children);
  if (largest == 0) return rect;
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
  // Uses the port's own letterbox rule, so the two can't drift apart. A 1000x1000 window at (10,
  // 20) has its picture at (10, 145), 1000x750.
  SdlCalculateOutputViewport(window.width, window.height, &x, &y, &w, &h);
  const ScreenRect picture{window.x + x, window.y + y, w, h};
  // Only what lies on the screen can be read.
  if (picture.x < 0 || picture.y < 0 || picture.x + picture.width > rect.width ||
      picture.y + picture.height > rect.height) {
    // XGetImage raises an error for an area that reaches past the root window, so the whole screen
    // is read instead.
    return rect;
  }
  return picture;
}

}  // namespace

// On failure the caller's frame is left as it was; it is filled in only after the image has been
// read.
bool XScreenFrame(zv_fixtures::SavedFrame* frame) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const int screen = DefaultScreen(display);
  const ScreenRect picture = GamePicture(display, screen);
  const int width = picture.width;
  const int height = picture.height;
  // Reading the root window gives what is visible on the screen, including anything that covers
  // the game's window.
  XImage* image =
      XGetImage(display, RootWindow(display, screen), picture.x, picture.y,
                static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  const bool read = image != nullptr;
  if (read) {
    frame->width = width;
    frame->height = height;
    frame->rgb.resize(static_cast<size_t>(width) * height * 3);
    uint8_t* out = frame->rgb.data();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x, out += 3) {
        // The shifts expect red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x112233
        // becomes 0x11, 0x22, 0x33.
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

// A failed read gives -1, which no real share can equal. With 16000 matching pixels in a 320x200
// picture the result is 0.25.
double XScreenShareOfColour(uint32_t rgb) {
  zv_fixtures::SavedFrame frame;
  if (!XScreenFrame(&frame)) return -1;
  const int64_t matching = frame.CountRgb(static_cast<uint8_t>(rgb >> 16),
                                          static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
  return static_cast<double>(matching) / (static_cast<double>(frame.width) * frame.height);
}

}  // namespace zv_tests_graphics
