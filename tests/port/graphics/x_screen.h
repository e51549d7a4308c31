// Looking at the X server's screen (kept apart: Xlib's macros clash with GoogleTest's names).
#pragma once

#include <cstdint>

#include "fixtures/key_script.h"

namespace zv_tests_graphics {

// The whole screen of the display in DISPLAY as RGB: false when it cannot be opened or read.
bool XScreenFrame(zv_fixtures::SavedFrame* frame);

// The share (0 to 1) of that screen that shows the colour 0xRRGGBB, or -1 when it cannot be
// read.
double XScreenShareOfColour(uint32_t rgb);

}  // namespace zv_tests_graphics
