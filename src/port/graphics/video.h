// Video state chosen before the window opens: renderer, EGA dither.
#pragma once

#include <cstdint>

// 1 chooses the OpenGL renderer, anything else SDL's 2-D renderer.
void SdlSetVideoBackend(int32_t value);
// 1 while the OpenGL renderer is chosen.
int SdlUsingGlRenderer();
// Adds the OpenGL window flag and context attributes when the OpenGL renderer is chosen:
// 1, or 0 for a null pointer or a refused attribute.
int SdlConfigureVideoWindow(uint32_t* windowFlags);
void SdlEnableEgaDither();
