// Stand-in for frame interpolation until it is built: the option is kept, no step is held back.
#include "port/graphics/interpolation.h"

namespace {
int32_t bFrameInterpolationChosen = 0;
}  // namespace

void SdlSetFrameInterpolation(int32_t enabled) { bFrameInterpolationChosen = enabled; }
bool SdlFlightFrameDeferred() { return false; }
void SdlPresentInterpolatedFlightFrames(int32_t, int32_t) {}
void SdlResetFrameInterpolation() {}
void SdlCaptureFlightPoses() {}
void SdlSnapshotFlightTransform() {}
void SdlSnapshotFlightChildren() {}
void SdlCaptureFlightView() {}
void SdlDeferFlightFrame(int32_t) {}
void SdlSetFlightStepPresents(int32_t) {}
void SdlSetViewOverlaySubtitle(int32_t, const char*) {}
void SdlSetViewOverlayLogo(int32_t, int32_t, int32_t) {}
void SdlSetViewOverlayZoomText(const char*, int32_t, int32_t, int32_t, int32_t) {}
void SdlSetViewOverlaySprite(int32_t, RLEShape*, int16_t, int16_t, int16_t, int16_t, int16_t) {}
