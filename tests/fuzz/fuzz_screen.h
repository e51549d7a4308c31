// Drawing for the fuzz targets: viewports off the screen's corner whose guard zones tell a write
// outside them, and the game's screen off the display with the font its start-up loads.
#pragma once

#include <cstdint>

#include "game/render/viewport.h"

namespace zv_fixtures {

// A fresh drawing state, then the viewport of width x height at (left, top) cleared to colour:
// off the corner, so that absolute and relative coordinates differ. Aborts when it cannot.
Viewport FuzzViewport(int16_t left, int16_t top, int16_t width, int16_t height, int32_t colour);
// Aborts when anything was written into the guard zones around the viewport's pixels.
void CheckViewportGuards(const Viewport& view);
// The game's screen as a plain 320x200 viewport (presenting is no reader's concern) and font 1
// loaded as the start-up loads it, for the panels and messages that readers show.
void UseOffDisplayScreen();

}  // namespace zv_fixtures
