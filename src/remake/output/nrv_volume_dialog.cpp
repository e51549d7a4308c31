// The remake's volume dialog (Ctrl+V): its picture, sliders and buttons, and the modal loop
// that hears each new effects volume as it is chosen.
#include "remake/output/nrv_volume_dialog.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "port/input/nrv_key_bindings.h"
#include "remake/data/nrv_mac_pictures.h"
#include "remake/output/nrv_music.h"
#include "remake/output/nrv_options.h"
#include "remake/output/nrv_sound.h"

namespace {

// Shows two volume sliders with OK and Cancel, and runs its own event loop until one closes it.
// The live options hold the values throughout: HandleEvent passes a chosen step to SetVolume,
// which writes the option and makes it heard, and Draw reads the options back for the knobs. The
// opening volumes are kept aside and restored unless the dialog was accepted. The renderer,
// cursor, window grab and audio state are saved before the loop and put back after it.
constexpr int32_t kSliderX[2] = {20, 122};
constexpr int32_t kSliderTop = 39;
// The knob's top for each volume step, counted from the top of the slider's face.
constexpr int32_t kKnobTops[kNrvVolumeSteps] = {6, 18, 29, 41, 53, 65, 77, 89};
constexpr SDL_Rect kFace = {0, 0, 47, 105};
constexpr SDL_Rect kTrack = {48, 1, 18, 104};
constexpr SDL_Rect kKnob = {23, 107, 23, 11};
constexpr int32_t kSampleSound = 31;
constexpr int kDialogFontSize = 12;

struct Area {
  int32_t left, top, right, bottom;
  // All four edges count as inside, so kOkArea from 123 to 182 is the button's full 60 pixels.
  bool Holds(int32_t x, int32_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
constexpr Area kOkArea = {123, 163, 182, 182};
constexpr Area kCancelArea = {20, 162, 79, 181};

// Slider 0 is music, 1 sound effects. The pointer is to the live option, so a write takes effect
// without OK.
int32_t* Volume(int slider) { return slider == 0 ? &nrvOptions.MusicVolume : &nrvOptions.SoundVolume; }

int Copy(SDL_Renderer* renderer, SDL_Texture* picture, const SDL_Rect& from, int32_t x, int32_t y) {
  const SDL_Rect to = {x, y, from.w, from.h};
  return SDL_RenderCopy(renderer, picture, &from, &to);
}

int Line(SDL_Renderer* r, int x1, int y1, int x2, int y2) { return SDL_RenderDrawLine(r, x1, y1, x2, y2); }

SDL_Texture* MakePicture(SDL_Renderer* renderer) {
  NrvBuffer pixels{};
  if (NrvReadSoundControl(NrvOptionsResourcePath(), &pixels) != 0) return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           kNrvSoundControlWidth, kNrvSoundControlHeight);
  if (texture != nullptr) {
    static uint32_t argb[kNrvSoundControlWidth * kNrvSoundControlHeight];
    // Any nonzero byte becomes opaque black, zero white.
    for (size_t i = 0; i < sizeof argb / sizeof argb[0]; ++i) argb[i] = pixels.pBytes[i] ? 0xFF000000u : 0xFFFFFFFFu;
    // A picture that could not be uploaded is dropped, and the caller sees the same null as for a
    // failed read.
    if (SDL_UpdateTexture(texture, nullptr, argb, kNrvSoundControlWidth * 4) != 0) {
      SDL_DestroyTexture(texture);
      texture = nullptr;
    }
  }
  SDL_free(pixels.pBytes);
  return texture;
}

void SetVolume(int slider, int step) {
  // Clamping here lets the arrow keys ask for a step beyond either end.
  if (step < 0) step = 0;
  if (step >= kNrvVolumeSteps) step = kNrvVolumeSteps - 1;
  int32_t* volume = Volume(slider);
  // An unchanged volume returns early, so the sample does not sound again.
  if (*volume == nrvVolumeSteps[step]) return;
  *volume = nrvVolumeSteps[step];
  if (slider == 0) {
    SdlRefreshNrvMusic();
  } else {
    // The gain is set before the sample starts, so the sample is heard at the new volume. Its
    // channel volume is the full 255, and a sample still playing is not restarted.
    SdlApplyNrvSoundOptions();
    SdlPlayNrvSound(kSampleSound, 255);
  }
}

int Draw(NrvVolumeDialog* d) {
  SDL_Renderer* r = d->pRenderer;
  const int32_t x = d->x;
  const int32_t y = d->y;
  // Failures are gathered while drawing goes on, so one failed call does not leave the rest
  // undrawn.
  int failed = 0;
  failed |= SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  failed |= SDL_RenderClear(r);
  failed |= SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
  const SDL_Rect white = {x - 6, y - 6, 205, 214};
  failed |= SDL_RenderFillRect(r, &white);
  failed |= SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  const SDL_Rect outlines[2] = {{x - 4, y - 4, 201, 210}, {x - 3, y - 3, 199, 208}};
  failed |= SDL_RenderDrawRects(r, outlines, 2);
  failed |= SdlDrawNrvProportionalText(r, &d->stFont, x + 20, y + 22, 0xFF000000u, "Music");
  failed |= SdlDrawNrvProportionalText(r, &d->stFont, x + 91, y + 22, 0xFF000000u, "Sound Effects");
  failed |= NrvDrawVolumeSlider(d, 0, nrvOptions.MusicVolume);
  failed |= NrvDrawVolumeSlider(d, 1, nrvOptions.SoundVolume);
  // The button areas are relative to the dialog, the mouse position to the window.
  const int32_t mx = d->nMouseX - x;
  const int32_t my = d->nMouseY - y;
  // A pressed button looks pressed only while the pointer is still over it.
  failed |= NrvDrawVolumeButton(d, x + 20, y + 162, "Cancel", d->nPressed == 2 && kCancelArea.Holds(mx, my), 0);
  failed |= NrvDrawVolumeButton(d, x + 123, y + 163, "OK", d->nPressed == 1 && kOkArea.Holds(mx, my), 1);
  return failed != 0 ? -1 : 0;
}

// Handles one event: false once the dialog is closed.
bool HandleEvent(NrvVolumeDialog* d, SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      // Put back in the queue for the code that opened the dialog. Closing this way is not
      // accepting, so the opening volumes return.
      SDL_PushEvent(&e);
      return false;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        SDL_PushEvent(&e);
        return false;
      }
      return true;
    case SDL_MOUSEMOTION:
      d->nMouseX = e.motion.x;
      d->nMouseY = e.motion.y;
      return true;
    case SDL_MOUSEBUTTONDOWN: {
      if (e.button.button != SDL_BUTTON_LEFT) return true;
      d->nMouseX = e.button.x;
      d->nMouseY = e.button.y;
      const int32_t x = e.button.x - d->x;
      const int32_t y = e.button.y - d->y;
      for (int s = 0; s < 2; ++s) {
        // The whole 47 by 105 face starts a drag, not just the knob.
        if (x >= kSliderX[s] && x <= kSliderX[s] + 46 && y >= kSliderTop && y <= kSliderTop + 104) d->nDragging = s;
      }
      // 1 is OK, 2 Cancel, 0 neither.
      d->nPressed = kOkArea.Holds(x, y) ? 1 : kCancelArea.Holds(x, y) ? 2 : 0;
      return true;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT) return true;
      d->nMouseX = e.button.x;
      d->nMouseY = e.button.y;
      const int32_t x = e.button.x - d->x;
      const int32_t y = e.button.y - d->y;
      // The volume changes on release; during the drag only the drawn knob moves. The release
      // height counts even outside the slider.
      if (d->nDragging >= 0) SetVolume(d->nDragging, NrvVolumeStepAtHeight(y));
      d->nDragging = -1;
      const int pressed = d->nPressed;
      d->nPressed = 0;
      // The press and the release must both fall on the button, so sliding off it cancels the
      // click.
      if (pressed == 1 && kOkArea.Holds(x, y)) {
        d->bAccepted = 1;
        return false;
      }
      return !(pressed == 2 && kCancelArea.Holds(x, y));
    }
    case SDL_KEYDOWN: {
      // Keys wait until the drag ends; otherwise Return could close the dialog in the middle of
      // it.
      if (d->nDragging >= 0) return true;
      const SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_TAB || k == SDLK_LEFT || k == SDLK_RIGHT) {
        // Swaps 0 and 1; the outline around the selected slider appears from the first such key
        // on.
        d->nSelected = 1 - d->nSelected;
        d->bHighlight = 1;
      } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
        d->bAccepted = 1;
        return false;
      } else if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE) {
        return false;
      } else if (k == SDLK_UP || k == SDLK_DOWN) {
        const int step = NrvVolumeStepIndex(*Volume(d->nSelected));
        // Lower step numbers lie higher on the slider, so Up subtracts one.
        SetVolume(d->nSelected, k == SDLK_UP ? step - 1 : step + 1);
      }
      return true;
    }
    default:
      return true;
  }
}

}  // namespace

int NrvVolumeStepAtHeight(int32_t y) {
  // The first height of steps 1 to 7, measured from the dialog's top. Height 80 has passed 51, 63
  // and 74, so it is step 3; below 51 is step 0, from 122 on step 7.
  constexpr int32_t kLowest[kNrvVolumeSteps - 1] = {51, 63, 74, 86, 98, 110, 122};
  int step = 0;
  while (step < kNrvVolumeSteps - 1 && y >= kLowest[step]) ++step;
  return step;
}

int32_t NrvDraggedKnobTop(int32_t e) {
  if (e < 8) return 3;
  // Taking off 5 puts the middle of the 11-pixel knob under the pointer; the result stays within 3
  // to 89. Dragged to dialog height 80, e is 41 and the knob's top 36; on release it snaps to step
  // 3's 41.
  return e <= 94 ? e - 5 : 89;
}

int NrvDrawVolumeSlider(NrvVolumeDialog* d, int slider, int32_t volume) {
  SDL_Renderer* r = d->pRenderer;
  const int32_t sx = d->x + kSliderX[slider];
  // A dragged knob follows the mouse, any other the stored volume.
  const int32_t top = d->nDragging == slider ? NrvDraggedKnobTop(d->nMouseY - d->y - kSliderTop)
                                             : kKnobTops[NrvVolumeStepIndex(volume)];
  int failed = 0;
  failed |= Copy(r, d->pPicture, kFace, sx, d->y + kSliderTop);
  failed |= Copy(r, d->pPicture, kTrack, sx + 28, d->y + 40);
  failed |= Copy(r, d->pPicture, kKnob, sx + 23, d->y + kSliderTop + top);
  if (d->bHighlight && d->nSelected == slider) {
    failed |= SDL_SetRenderDrawColor(r, 245, 225, 135, 255);
    // Two pixels outside the 47 by 105 face on each side.
    const SDL_Rect outline = {sx - 2, d->y + 37, 51, 109};
    failed |= SDL_RenderDrawRect(r, &outline);
  }
  return failed != 0 ? -1 : 0;
}

int NrvDrawVolumeButton(NrvVolumeDialog* d, int32_t bx, int32_t by, const char* label, int32_t pressed,
                        int32_t isDefault) {
  SDL_Renderer* r = d->pRenderer;
  int failed = SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  if (pressed) {
    // Two overlapping rectangles fill the inside but leave the rounded corners clear.
    const SDL_Rect fill[2] = {{bx + 1, by + 3, 58, 14}, {bx + 3, by + 1, 54, 18}};
    failed |= SDL_RenderFillRects(r, fill, 2);
  }
  failed |= NrvFrameRoundRect(r, bx, by, 60, 20);
  // Three frames, 2 to 4 pixels outside the button, make the default button's thick ring.
  if (isDefault) {
    failed |= NrvFrameRoundRect(r, bx - 2, by - 2, 64, 24);
    failed |= NrvFrameRoundRect(r, bx - 3, by - 3, 66, 26);
    failed |= NrvFrameRoundRect(r, bx - 4, by - 4, 68, 28);
  }
  // Centres the label: 30 pixels wide, it starts 15 in from the left.
  const int32_t x = bx + (60 - SdlNrvTextWidth(&d->stFont, label)) / 2;
  failed |= SdlDrawNrvProportionalText(r, &d->stFont, x, by + 14, pressed ? 0xFFFFFFFFu : 0xFF000000u, label);
  return failed != 0 ? -1 : 0;
}

int NrvFrameRoundRect(SDL_Renderer* r, int32_t x, int32_t y, int32_t w, int32_t h) {
  int failed = 0;
  // The sides stop three pixels short of each corner, and two points a corner close the gap
  // diagonally. At width 60 the top line runs from x + 3 to x + 56.
  failed |= Line(r, x + 3, y, x + w - 4, y);
  failed |= Line(r, x + 3, y + h - 1, x + w - 4, y + h - 1);
  failed |= Line(r, x, y + 3, x, y + h - 4);
  failed |= Line(r, x + w - 1, y + 3, x + w - 1, y + h - 4);
  const SDL_Point corners[8] = {{x + 1, y + 2},         {x + 2, y + 1},         {x + w - 2, y + 2},
                                {x + w - 3, y + 1},     {x + 1, y + h - 3},     {x + 2, y + h - 2},
                                {x + w - 2, y + h - 3}, {x + w - 3, y + h - 2}};
  failed |= SDL_RenderDrawPoints(r, corners, 8);
  return failed != 0 ? -1 : 0;
}

void NrvRunVolumeDialog(SDL_Window* window) {
  NrvVolumeDialog d{};
  d.x = kNrvDialogX;
  d.y = kNrvDialogY;
  // Must be set by hand, as the zero from initialisation would mean slider 0 is being dragged.
  d.nDragging = -1;
  d.anOpeningVolumes[0] = nrvOptions.MusicVolume;
  d.anOpeningVolumes[1] = nrvOptions.SoundVolume;
  SDL_Cursor* cursor = SDL_GetCursor();
  const SDL_bool grabbed = window != nullptr ? SDL_GetWindowGrab(window) : SDL_FALSE;
  const int shown = SDL_ShowCursor(SDL_QUERY);
  // Read before the device is started below, so the same state can be restored.
  const bool paused = g_nSdlNrvSoundDevice != 0 && SDL_GetAudioDeviceStatus(g_nSdlNrvSoundDevice) == SDL_AUDIO_PAUSED;
  d.pRenderer = window != nullptr ? SDL_GetRenderer(window) : nullptr;
  // Tried in order, stopping at the first failure. Nothing outside the dialog has changed yet, so
  // only the picture needs freeing.
  if (d.pRenderer == nullptr || (d.pPicture = MakePicture(d.pRenderer)) == nullptr ||
      SdlCreateNrvTextFont(d.pRenderer, &d.stFont, kDialogFontSize) != 0) {
    std::fprintf(stderr, "NRV Volume Controls unavailable: %s\n", SDL_GetError());
    if (d.pPicture != nullptr) SDL_DestroyTexture(d.pPicture);
    return;
  }
  SDL_Renderer* r = d.pRenderer;
  SDL_Texture* target = SDL_GetRenderTarget(r);
  const SDL_bool clipped = SDL_RenderIsClipEnabled(r);
  SDL_Rect clip{};
  SDL_RenderGetClipRect(r, &clip);
  Uint8 colour[4] = {};
  SDL_GetRenderDrawColor(r, &colour[0], &colour[1], &colour[2], &colour[3]);
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(r, &blend);
  SDL_SetRenderTarget(r, nullptr);
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  bNrvVolumeDialogOpen = 1;
  // The hold comes before the device runs: the game's sounds and speech stay silent, while the
  // music and the volume sample can be heard.
  SdlHoldNrvSound(1);
  SdlPauseNrvSound(0);
  SDL_SetWindowGrab(window, SDL_FALSE);
  SDL_SetCursor(SDL_GetDefaultCursor());
  SDL_ShowCursor(SDL_ENABLE);

  for (bool open = true; open;) {
    SDL_Event e;
    if (SDL_PollEvent(&e)) {
      // An event the shared handler has dealt with does not reach the dialog.
      if (SdlHandleNrvEvent(window, &e, 0)) continue;
      open = HandleEvent(&d, e);
      // Empties the queue before the next frame is drawn.
      continue;
    }
    Draw(&d);
    SdlPresentNrvFrame(r);
    SDL_Delay(16);
  }

  // Reached by Cancel, Escape, Backspace and closing the window alike. The options go back first,
  // since both calls after them work from the options.
  if (!d.bAccepted) {
    nrvOptions.MusicVolume = d.anOpeningVolumes[0];
    nrvOptions.SoundVolume = d.anOpeningVolumes[1];
    SdlApplyNrvSoundOptions();
    SdlRefreshNrvMusic();
  }
  bNrvVolumeDialogOpen = 0;
  SdlHoldNrvSound(0);
  if (paused) SdlPauseNrvSound(1);
  SDL_SetCursor(cursor);
  SDL_ShowCursor(shown);
  SDL_SetWindowGrab(window, grabbed);
  // The target goes back before the clip rectangle, which applies to the current target.
  SDL_SetRenderTarget(r, target);
  if (clipped) SDL_RenderSetClipRect(r, &clip);
  SDL_SetRenderDrawColor(r, colour[0], colour[1], colour[2], colour[3]);
  SDL_SetRenderDrawBlendMode(r, blend);
  SDL_DestroyTexture(d.pPicture);
  SdlDestroyNrvTextFont(&d.stFont);
  // Tells whoever handles window events that the picture under the dialog needs drawing again.
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(window);
  SDL_PushEvent(&exposed);
}
