// Stand-ins for the monochrome debug driver and the key-wait console until they are built.
#include "game/debug_console.h"

void MonoDebug_install() {}
void CreateDebugOverlayConsole(void*, SDL_Window*, int, int) {}
void DestroyGlobalDebugOverlayConsole() {}
// No key can arrive yet: the wait answers Escape at once, as it does once the window is gone.
int PumpMessagesDuringWait() { return 0x1B; }
void ClearDebugPauseFlags() {}
