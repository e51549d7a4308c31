// What the OpenGL tests share: the mark of the child process that runs them on the tests' own X
// server (GlRendererXvfb starts it), and reading colours off pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "fixtures/screenshot_capture.h"

namespace zv_tests_graphics {

constexpr const char* kChildMark = "ZV_GL_XVFB_CHILD";

inline bool InChild() { return std::getenv(kChildMark) != nullptr; }

// 0xRRGGBB of a picture's pixel.
inline uint32_t Rgb(const zv_fixtures::RgbPicture& picture, int x, int y) {
  const uint8_t* p = picture.At(x, y);
  return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
}

// 0xRRGGBB of a display-palette entry (blue, green, red, flag).
inline uint32_t PaletteRgb(const uint8_t* quads, int index) {
  const uint8_t* e = quads + 4 * index;
  return static_cast<uint32_t>(e[2]) << 16 | e[1] << 8 | e[0];
}

}  // namespace zv_tests_graphics

// The suites named "...OnMesa" run only in the child on the X server.
#define SKIP_UNLESS_ON_MESA()            \
  if (!zv_tests_graphics::InChild()) \
  GTEST_SKIP() << "runs on the X server of GlRendererXvfb"
