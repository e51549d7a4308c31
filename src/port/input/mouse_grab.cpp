// Mouse grab (requested by flight, suspended by modal prompts, lost with the focus) and the
// full-screen toggle of the game window.
#include <SDL.h>

#include <cstdio>

#include "game/render/frame_layer.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

// The grab is recomputed from a request flag, a suspend depth and a focus flag, and holds only
// when all three allow it. Setting and resuming push the result to hMainWindow, while suspending
// releases it at once. A request made during a suspension is kept and can apply after the last
// resume. The full-screen toggle leaves these variables alone and restores its own window's grab.
int32_t g_bSdlMouseGrabRequested = 0;
int32_t g_nSdlMouseGrabSuspendDepth = 0;
int32_t g_bSdlWindowFocused = 1;

namespace {

void ApplyGrabRule() {
  if (hMainWindow != nullptr) SDL_SetWindowGrab(hMainWindow, SdlMouseGrabWanted() ? SDL_TRUE : SDL_FALSE);
}

}  // namespace

int SdlMouseGrabWanted() {
  return g_bSdlMouseGrabRequested && g_nSdlMouseGrabSuspendDepth == 0 && g_bSdlWindowFocused ? 1
                                                                                              : 0;
}

void SdlSetMouseGrab(int32_t grab) {
  g_bSdlMouseGrabRequested = grab ? 1 : 0;
  ApplyGrabRule();
}

void SdlSuspendMouseGrab() {
  ++g_nSdlMouseGrabSuspendDepth;
  if (hMainWindow != nullptr) SDL_SetWindowGrab(hMainWindow, SDL_FALSE);
}

void SdlResumeMouseGrab() {
  // A resume without a matching suspend stays at 0; a negative depth would fail the == 0 test and
  // block the grab.
  if (g_nSdlMouseGrabSuspendDepth > 0) --g_nSdlMouseGrabSuspendDepth;
  ApplyGrabRule();
}

void SdlToggleFullscreen(uint32_t windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (window == nullptr) window = SDL_GetKeyboardFocus();
  if (window == nullptr) window = hDIBParentWindow;
  if (window == nullptr) window = hMainWindow;
  if (window == nullptr) return;
  // The grab is dropped for the mode change and put back below even if that change fails.
  const bool grabbed = SDL_GetWindowGrab(window) == SDL_TRUE;
  if (grabbed) SDL_SetWindowGrab(window, SDL_FALSE);
  const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    std::fprintf(stderr, "Unable to toggle fullscreen: %s\n", SDL_GetError());
  }
  if (grabbed) SDL_SetWindowGrab(window, SDL_TRUE);
}
