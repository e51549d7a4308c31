// The X server's screen as first_picture_bench watches it (kept apart: Xlib's macros clash with
// other headers' names).
#pragma once

#include <cstdint>
#include <string>

namespace zv_bench {

// A connection to the display; every call is harmless when it could not be opened.
class XWatch {
 public:
  explicit XWatch(const std::string& display);
  ~XWatch();
  XWatch(const XWatch&) = delete;
  XWatch& operator=(const XWatch&) = delete;

  bool open() const { return display_ != nullptr; }
  // Paints the root window 0xRRGGBB: a window mapped over it shows that colour until the program
  // first draws into it (SDL's windows have no background of their own).
  void PaintRoot(uint32_t rgb);
  // 0xRRGGBB of the screen's centre, where every centred window lies; 0xFFFFFFFF when unreadable.
  uint32_t CentrePixel();

 private:
  void* display_ = nullptr;
};

}  // namespace zv_bench
