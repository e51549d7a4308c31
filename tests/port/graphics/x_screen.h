// Looking at the X server's screen (kept apart: Xlib's macros clash with GoogleTest's names).
#pragma once

#include <cstdint>

namespace zv_tests_graphics {

// The share (0 to 1) of the screen of the display in DISPLAY that shows the colour 0xRRGGBB,
// or -1 when the display cannot be opened or read.
double XScreenShareOfColour(uint32_t rgb);

}  // namespace zv_tests_graphics
