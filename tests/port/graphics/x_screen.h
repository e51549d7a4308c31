// Looking at the X server's screen (kept apart: Xlib's macros clash with GoogleTest's names).
#pragma once

#include <cstdint>

#include "fixtures/key_script.h"

namespace zv_tests_graphics {

// The game's picture on the display in DISPLAY as RGB (the letterbox of the largest window shown,
// as the saved frames of SDL's dummy driver hold it; the whole screen without a window): false
// when it cannot be opened or read.
bool XScreenFrame(zv_fixtures::SavedFrame* frame);

// The share (0 to 1) of that picture that shows the colour 0xRRGGBB, or -1 when it cannot be
// read.
double XScreenShareOfColour(uint32_t rgb);

}  // namespace zv_tests_graphics
