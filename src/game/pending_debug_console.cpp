// Stand-ins for the monochrome debug driver and the key-wait console until they are built.
#include "game/debug_console.h"

int32_t dwDebugOverlayKey = 0;
int32_t dwDebugOverlayKeyLatch = 0;

void MonoDebug_install() {}
void CreateDebugOverlayConsole(void*, SDL_Window*, int, int) {}
void DestroyGlobalDebugOverlayConsole() {}
// The console's own wait is not built: it answers Escape at once, as it does once the window
// is gone.
int PumpMessagesDuringWait() { return 0x1B; }

void ClearDebugPauseFlags() {
  dwDebugOverlayKey = 0;
  dwDebugOverlayKeyLatch = 0;
}
