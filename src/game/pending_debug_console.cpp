// Stand-ins for the monochrome debug driver and the key-wait console until they are built.
#include "game/debug_console.h"

void MonoDebug_install() {}
void CreateDebugOverlayConsole(void*, SDL_Window*, int, int) {}
void DestroyGlobalDebugOverlayConsole() {}
