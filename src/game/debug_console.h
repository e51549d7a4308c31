// The monochrome debug driver and the key-wait console of the game.
#pragma once

struct SDL_Window;

// Opens the monochrome debug driver, which is never available in this system.
void MonoDebug_install();
// Creates the global key-wait console (never drawn) with the given grid size.
void CreateDebugOverlayConsole(void* parent, SDL_Window* window, int columns, int rows);
// Destroys the global console when there is one.
void DestroyGlobalDebugOverlayConsole();
// Waits on the global console for a key and returns it (Escape once the window is gone).
int PumpMessagesDuringWait();
// Clears the console's key and its latch.
void ClearDebugPauseFlags();
