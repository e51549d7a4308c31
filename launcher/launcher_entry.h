// The launcher as the program entry and the event pump call it.
#pragma once

#include <cstdint>

struct SdlLauncherOptions;

// Lets the user edit the option block: 0 cancelled, 1 launch, anything else an error (-1 for a
// null block).
int SdlRunLauncherGui(SdlLauncherOptions* options);
// Rewrites the flight_fps line of the launcher settings file; failures are silent.
void SdlSaveLauncherFlightFps(uint32_t halves);
// Shows a blocking error message box in the launcher's toolkit and waits for its OK: 1, or 0
// without a box when the launcher has not run in this process.
int SdlShowLauncherMessageBox(const char* title, const char* text);
// The width in pixels of the launcher's screen without the desktop's panels, 0 when the
// launcher has not run in this process.
int SdlLauncherUsableScreenWidth();
