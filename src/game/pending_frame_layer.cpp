// Stand-in for the frame layer until it is built: it keeps the window and presents nothing.
#include "game/frame_layer.h"

namespace {
SDL_Window* pFrameLayerWindow = nullptr;
}  // namespace

void DIBinstall(SDL_Window* window) { pFrameLayerWindow = window; }
void DIBunInstall() { pFrameLayerWindow = nullptr; }
void DIBpositionWindow() {}
