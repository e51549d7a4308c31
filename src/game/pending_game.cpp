// Stand-ins for the game itself until it is built: the frame layer keeps its window, the
// debug console does nothing and the game's entry reports that there is no game yet.
#include <cstdio>

#include "game/debug_console.h"
#include "game/frame_layer.h"
#include "game/game_entry.h"

namespace {
SDL_Window* pFrameLayerWindow = nullptr;
}  // namespace

void DIBinstall(SDL_Window* window) { pFrameLayerWindow = window; }
void DIBunInstall() { pFrameLayerWindow = nullptr; }
void DIBpositionWindow() {}

void MonoDebug_install() {}
void CreateDebugOverlayConsole(void*, SDL_Window*, int, int) {}
void DestroyGlobalDebugOverlayConsole() {}

int GameMain(int, char**) {
  std::fprintf(stderr, "The game itself is not available in this build yet.\n");
  return 1;
}
