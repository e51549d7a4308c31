// Stand-ins for the video settings until the presentation layers are built: they keep the
// choices and add nothing to the window.
#include "port/graphics/hires_hud.h"
#include "port/graphics/interpolation.h"
#include "port/graphics/video.h"

namespace {
int32_t bGlRendererChosen = 0;
}  // namespace

void SdlSetVideoBackend(int32_t value) { bGlRendererChosen = value == 1 ? 1 : 0; }
int SdlUsingGlRenderer() { return bGlRendererChosen; }
int SdlConfigureVideoWindow(uint32_t* windowFlags) { return windowFlags != nullptr ? 1 : 0; }
void SdlEnableEgaDither() {}
void SdlSetHiResHudFonts(int32_t) {}
void SdlSetFrameInterpolation(int32_t) {}
