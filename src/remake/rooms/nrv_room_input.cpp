// The room screens' input poll: SDL's events turned into one frame's RoomInput, keys and the
// button counting on their release only when pressed with focus.
#include <SDL.h>

#include <cstring>

#include "port/input/nrv_key_bindings.h"
#include "remake/output/nrv_sound.h"
#include "remake/rooms/nrv_room.h"

namespace {

// Drains SDL's event queue into one RoomInput. NrvPollCarrier starts from the input a fade held
// back, lets FollowWindow track focus, and passes keys to TakeKeyDown and TakeKeyUp. Those two
// pair a press with its release through heldKey, which lives in the context because the two may
// fall in different polls; the mouse button works alike through heldButton.
bool IsHeldKey(SDL_Keycode key) {
  return key == SDLK_BACKSPACE || key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_SPACE ||
         key == SDLK_KP_ENTER;
}

// Text that does not fit is cut off, and the result stays terminated.
void AppendText(RoomInput* input, const char* text) {
  const size_t used = std::strlen(input->text);
  SDL_strlcpy(input->text + used, text, sizeof input->text - used);
}

// Focus events: false when the event needs no further look.
bool FollowWindow(RoomContext* c, const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A key or button held across the loss of focus no longer counts on its release.
      c->focus = 0;
      c->heldKey = 0;
      c->heldButton = 0;
      return false;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      c->focus = NrvCarrierWindowFocused(c->window);
      return c->focus != 0;
    default:
      return true;
  }
}

void TakeKeyDown(RoomContext* c, const SDL_KeyboardEvent& key, RoomInput* input) {
  if (key.repeat) return;
  const SDL_Keycode sym = key.keysym.sym;
  const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
  // Only the latest such key is remembered: with Return and then Escape pressed, only the release
  // of Escape counts.
  if (IsHeldKey(sym)) c->heldKey = sym;
  if (sym == SDLK_TAB) input->step = shift ? -1 : 1;
  if (sym == SDLK_AT || (sym == SDLK_2 && shift)) input->flyBy = 1;
  if (sym == SDLK_RIGHT || sym == SDLK_DOWN) {
    input->step = 1;
    input->arrow = sym;
  } else if (sym == SDLK_LEFT || sym == SDLK_UP) {
    input->step = -1;
    input->arrow = sym;
  }
}

void TakeKeyUp(RoomContext* c, const SDL_KeyboardEvent& key, RoomInput* input) {
  const SDL_Keycode sym = key.keysym.sym;
  // Ignores a release whose press was not seen or was forgotten when focus was lost.
  if (c->heldKey == 0 || sym != c->heldKey) return;
  if (sym == SDLK_BACKSPACE || sym == SDLK_ESCAPE) {
    input->cancel = 1;
  } else {
    input->confirm = 1;
  }
  if (sym == SDLK_SPACE) input->space = 1;
  c->heldKey = 0;
}

}  // namespace

void NrvPollCarrier(RoomContext* c, RoomInput* input) {
  *input = c->pending;
  // Cleared at once so that held-back input is delivered a single time.
  std::memset(&c->pending, 0, sizeof c->pending);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (SdlHandleNrvEvent(c->window, &event, 0)) continue;
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      input->quit = 1;
    }
    if (event.type == SDL_WINDOWEVENT && !FollowWindow(c, event.window)) continue;
    // Comes after the quit test, so closing the window works without focus.
    if (!c->focus) continue;
    if (c->textInput) {
      if (event.type == SDL_TEXTINPUT) {
        AppendText(input, event.text.text);
        continue;
      }
      const bool key = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
      // A typed space arrives as text input. Let through, the key would also confirm the screen.
      if (key && event.key.keysym.sym == SDLK_SPACE) continue;
      // Bypasses TakeKeyDown, so heldKey is not set and the release does not cancel. Repeats are
      // counted too.
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_BACKSPACE) {
        ++input->backspaces;  // held down, it keeps rubbing out
        continue;
      }
    }
    switch (event.type) {
      case SDL_MOUSEMOTION:
        c->mouse[0] = event.motion.x;
        c->mouse[1] = event.motion.y;
        input->moved = 1;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) c->heldButton = 1;
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        // The position is taken from the release, so a click is judged where the button came up.
        c->mouse[0] = event.button.x;
        c->mouse[1] = event.button.y;
        if (c->heldButton) input->click = 1;
        c->heldButton = 0;
        break;
      case SDL_KEYDOWN:
        TakeKeyDown(c, event.key, input);
        break;
      case SDL_KEYUP:
        TakeKeyUp(c, event.key, input);
        break;
      default:
        break;
    }
  }
  SdlPauseNrvSound(c->focus ? 0 : 1);
}
