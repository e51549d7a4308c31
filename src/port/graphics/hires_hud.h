// Hi-res HUD text on the OpenGL renderer.
#pragma once

#include <cstdint>

void SdlSetHiResHudFonts(int32_t enabled);
