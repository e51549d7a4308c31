// Interpolated in-between flight frames.
#pragma once

#include <cstdint>

void SdlSetFrameInterpolation(int32_t enabled);
// True while a flight step is held back for interpolation (the frame layer then presents
// nothing itself).
bool SdlFlightFrameDeferred();
// Presents the held-back step as in-between frames until the deadline (tick count).
void SdlPresentInterpolatedFlightFrames(int32_t deadline, int32_t interval);
