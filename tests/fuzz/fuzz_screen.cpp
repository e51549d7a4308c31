// Drawing for the fuzz targets: guarded viewports and the game's screen off the display.
#include "fuzz/fuzz_screen.h"

#include <cstdlib>

#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "game/runtime/guarded_blocks.h"
#include "game/runtime/guarded_memory.h"

namespace zv_fixtures {

// The right and bottom edges are inclusive, hence the minus one: left 24 with width 160 gives
// right 183.
Viewport FuzzViewport(int16_t left, int16_t top, int16_t width, int16_t height, int32_t colour) {
  ResetDrawingState();
  Viewport view = {};
  view.left = left;
  view.top = top;
  view.right = static_cast<int16_t>(left + width - 1);
  view.bottom = static_cast<int16_t>(top + height - 1);
  if (!AllocateViewport(&view, colour, 0)) std::abort();
  return view;
}

// A size of 0 aborts as well, so this has to run before the viewport is freed.
void CheckViewportGuards(const Viewport& view) {
  const uint32_t size = GetGuardedAllocationSize(view.pPixels);
  if (size == 0 || CheckGuardZones(view.pPixels, size).nDamagedWords != 0) std::abort();
}

// The font is chosen last because FuzzViewport begins by resetting the drawing state.
void UseOffDisplayScreen() {
  stScreenView = FuzzViewport(0, 0, 320, 200, 0);
  UseModalPanelFont(CompactTypefaceFont(1, 2));
}

}  // namespace zv_fixtures
