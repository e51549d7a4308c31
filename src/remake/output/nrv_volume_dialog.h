// The remake's volume dialog: two sliders drawn from the application's dialog picture, OK and
// Cancel, run modally over whatever screen asked for it.
#pragma once

#include <cstdint>

#include "remake/output/nrv_fonts.h"

struct SDL_Renderer;
struct SDL_Texture;

constexpr int32_t kNrvDialogX = 63;
constexpr int32_t kNrvDialogY = 19;

struct NrvVolumeDialog {
  SDL_Renderer* pRenderer;
  SDL_Texture* pPicture;   // 'PICT' 128: set pixels opaque black, clear ones opaque white
  NrvTextFont stFont;      // size 12
  int32_t x;               // origin on the 320 x 240 screen
  int32_t y;
  int32_t nMouseX;
  int32_t nMouseY;
  int32_t nDragging;       // slider being dragged, -1 none
  int32_t nSelected;       // keyboard slider: 0 music, 1 effects
  int32_t bHighlight;      // the keyboard highlight shows
  int32_t nPressed;        // 0 none, 1 OK, 2 Cancel
  int32_t bAccepted;
  int32_t anOpeningVolumes[2];  // music, effects
};

// The step (0-7) a release at dialog-relative height y sets.
int NrvVolumeStepAtHeight(int32_t y);
// The knob's top while a slider is dragged, from the mouse's height e below the slider's top.
int32_t NrvDraggedKnobTop(int32_t e);
// Slider 0 (music) or 1 (effects) at the volume; a button; a rounded outline. 0 or -1.
int NrvDrawVolumeSlider(NrvVolumeDialog* dialog, int slider, int32_t volume);
int NrvDrawVolumeButton(NrvVolumeDialog* dialog, int32_t x, int32_t y, const char* label, int32_t pressedLook,
                        int32_t isDefault);
int NrvFrameRoundRect(SDL_Renderer* renderer, int32_t x, int32_t y, int32_t w, int32_t h);
