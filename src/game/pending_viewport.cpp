// Stand-in for the viewports until the raster layer is built: the views exist and stay
// unallocated; an allocation succeeds without pixels.
#include "game/viewport.h"

Viewport stScreenView = {};
Viewport stSpaceBufferViewport = {};
Viewport stSceneBuffer = {};

int AllocateViewport(Viewport*, int32_t, int32_t) { return 1; }
void free_viewport(Viewport* viewport) { viewport->pOwningBlock = nullptr; }
