// Interpolated in-between flight frames.
#pragma once

#include <cstdint>

void SdlSetFrameInterpolation(int32_t enabled);
