// In-between flight frames: the world set to a fraction of the step (objects, eye and scales
// blended between their two poses, jumps and large turns left as they are), the 3-D view drawn
// again from it with the real frame's overlays put back, presented, and the world restored.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/cockpit/cockpit.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/hud_display.h"
#include "game/combat/weapons.h"
#include "game/flight/camera.h"
#include "game/flight/player_controls.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/input/mouse_cursor.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/rle_shape.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/game_startup.h"
#include "game/scenes/title.h"
#include "port/graphics/interpolation_state.h"
#include "port/input/joystick_flight.h"

namespace {

constexpr int32_t kLargestTurn = 96;  // of 256, per vector component
constexpr int32_t kChildClass = kClassExhaust;

uint8_t* pSavedFlightState = nullptr;
bool bSpaceBufferSaved = false;

int32_t Blend(int32_t previous, int32_t current, int32_t fraction) {
  return previous + static_cast<int32_t>(int64_t{current - previous} * fraction / kSdlFractionOne);
}

FixedVector BlendVector(const FixedVector& previous, const FixedVector& current,
                        int32_t fraction) {
  return {Blend(previous.x, current.x, fraction), Blend(previous.y, current.y, fraction),
          Blend(previous.z, current.z, fraction)};
}

int32_t LargestComponent(const FixedVector& v) {
  const int32_t x = std::abs(v.x), y = std::abs(v.y), z = std::abs(v.z);
  return x > y ? (x > z ? x : z) : (y > z ? y : z);
}

int32_t LargestChange(const FixedVector& a, const FixedVector& b) {
  return LargestComponent({b.x - a.x, b.y - a.y, b.z - a.z});
}

// The fastest the object moved, now or at the capture.
int32_t SpeedOf(int32_t slot) {
  const int32_t now = LargestComponent(aShipVelocity[slot]);
  const int32_t then = LargestComponent(g_aPreviousVelocities[slot]);
  return now > then ? now : then;
}

// The eye moves with whatever it follows: the fastest of the eye, the player, the view object,
// the followed ship and the player's target.
int32_t EyeSpeed() {
  const int32_t slots[] = {kEyeSlot, kPlayerSlot, cViewObject, nExternalViewShip,
                           acShipTargetTable[kPlayerSlot]};
  int32_t fastest = 0;
  for (int32_t slot : slots) {
    if (!IsObjectSlot(slot)) continue;
    const int32_t speed = SpeedOf(slot);
    if (speed > fastest) fastest = speed;
  }
  return fastest;
}

void BlendSlot(int32_t slot, int32_t fraction) {
  const bool eye = slot == kEyeSlot;
  if (eye) {
    if (nCameraViewMode != g_nCapturedView || cViewObject != g_cCapturedViewObject) return;
  } else {
    const int32_t type = aeObjectClass[slot];
    if (type == kClassFree || type != g_aePreviousClass[slot] ||
        aeObjectTypeList[slot] != g_aePreviousType[slot] || type == kClassFarStar ||
        type == kClassDust || type == kChildClass) {
      return;
    }
    awObjectScales[slot] =
        static_cast<uint16_t>(Blend(g_awPreviousScales[slot], awObjectScales[slot], fraction));
  }
  // A jump further than three times the speed plus 256 (a warp, a teleport) is not blended.
  const int32_t jump = LargestChange(g_aPreviousPositions[slot], aShipPositionsArray[slot]);
  const int32_t speed = eye ? EyeSpeed() : SpeedOf(slot);
  if (int64_t{3} * speed + 256 >= jump) {
    aShipPositionsArray[slot] =
        BlendVector(g_aPreviousPositions[slot], aShipPositionsArray[slot], fraction);
  }
  // Nor a turn of more than 96/256 of a component: the vectors are not re-orthonormalised.
  if (LargestChange(g_aPreviousFwd[slot], aShipFwdVec[slot]) <= kLargestTurn &&
      LargestChange(g_aPreviousRight[slot], aShipRightVector[slot]) <= kLargestTurn &&
      LargestChange(g_aPreviousUp[slot], aShipUpVector[slot]) <= kLargestTurn) {
    aShipFwdVec[slot] = BlendVector(g_aPreviousFwd[slot], aShipFwdVec[slot], fraction);
    aShipRightVector[slot] = BlendVector(g_aPreviousRight[slot], aShipRightVector[slot], fraction);
    aShipUpVector[slot] = BlendVector(g_aPreviousUp[slot], aShipUpVector[slot], fraction);
  }
}

// The pointer over the flight view follows the mouse between steps.
void FollowMouse() {
  if (!g_bFlightLoopStep || bMouseCursorVisible == 0 ||
      stMouseCursorState.pViewport != &stSpaceBufferViewport) {
    return;
  }
  SDL_PumpEvents();
  SDL_Window* window = SDL_GetMouseFocus();
  if (window == nullptr) return;
  int wx = 0;
  int wy = 0;
  SDL_GetMouseState(&wx, &wy);
  int32_t x = 0;
  int32_t y = 0;
  if (!SdlMapWindowToLogical(window, wx, wy, &x, &y)) return;
  x = x < 0 ? 0 : x > 319 ? 319 : x;
  y = y < 0 ? 0 : y > 199 ? 199 : y;
  if (bCockpitlessView != 0 && cCurrentCockpitView == 0) y -= 10;
  if (bCockpitlessView != 0 && cCurrentCockpitView == 1) y -= 25;
  stMouseCursorState.x = static_cast<int16_t>(x);
  stMouseCursorState.y = static_cast<int16_t>(y);
}

// The hand follows the stick between steps (the rotation input is put back with the world).
void FollowStick() {
  int32_t pitch = stRotationInput.pitch;
  int32_t yaw = stRotationInput.yaw;
  if (SdlLiveJoystickSteering(&pitch, &yaw)) {
    stRotationInput.pitch = static_cast<int16_t>(pitch);
    stRotationInput.yaw = static_cast<int16_t>(yaw);
  }
  animate_pilot();
}

void ProjectBlendedWorld(int32_t fraction) {
  transform_objects_to_your_view();
  for (int32_t slot = 0; slot < kSpaceObjectSlotCount; ++slot) {
    const int32_t type = aeObjectClass[slot];
    if (type == kChildClass) {
      asObjectScreenXList[slot] = g_asChildScreenX[slot];
      asObjectScreenYArray[slot] = g_asChildScreenY[slot];
      asObjDistancesTable[slot] = g_asChildDistance[slot];
    } else if (type >= 1 && type <= 4 && g_bDrawnScalesValid) {
      const bool same = g_bPreviousDrawnScalesValid && type == g_aePreviousClass[slot] &&
                        aeObjectTypeList[slot] == g_aePreviousType[slot];
      asObjScreenScalesArray[slot] = static_cast<int16_t>(
          same ? Blend(g_asPreviousDrawnScales[slot], g_asDrawnScales[slot], fraction)
               : g_asDrawnScales[slot]);
    }
  }
  reposition_fixed_child_objects();
  for (int32_t slot = 0; slot < kSpaceObjectSlotCount; ++slot) {
    const bool appeared = aeObjectClass[slot] != kClassFree && g_aeDrawnClass[slot] == kClassFree;
    if (g_abHiddenInBetween[slot] || appeared) asObjectScreenXList[slot] = kOffScreen;
  }
  sort_object_depth();
}

int64_t SpaceBufferBytes() {
  const Viewport& b = stSpaceBufferViewport;
  if (b.pPixels == nullptr || b.top > b.bottom || b.left > b.right || !ViewportIsUsable(&b)) {
    return 0;
  }
  const int64_t bytes = (int64_t{b.right} - b.left + 1) * (int64_t{b.bottom} - b.top + 1);
  return bytes <= kSdlFramePixels ? bytes : 0;
}

// The space buffer as the real frame left it is kept aside; the pass starts from the view's
// background as it was before any object was drawn.
void PrepareSpaceBuffer() {
  const int64_t bytes = SpaceBufferBytes();
  bSpaceBufferSaved = bytes > 0;
  if (bSpaceBufferSaved) {
    std::memcpy(g_abPassViewBuffer, stSpaceBufferViewport.pPixels, static_cast<size_t>(bytes));
  }
  if (g_bStepViewBackgroundValid && bytes > 0 &&
      std::memcmp(&stSpaceBufferViewport, &g_stStepViewBuffer, sizeof(Viewport)) == 0) {
    std::memcpy(stSpaceBufferViewport.pPixels, g_abStepViewBackground, static_cast<size_t>(bytes));
  } else {
    clear_view_buffer();
  }
}

void RestoreSpaceBuffer() {
  const int64_t bytes = SpaceBufferBytes();
  if (bSpaceBufferSaved && bytes > 0) {
    std::memcpy(stSpaceBufferViewport.pPixels, g_abPassViewBuffer, static_cast<size_t>(bytes));
  } else if (stSpaceBufferViewport.pPixels != nullptr) {
    ClearViewport(&stSpaceBufferViewport, cPrimaryViewBufferColour);
  }
}

// Each sprite of the step paired with the previous step's sprite of the same id (or itself).
void DrawOverlaySprites(int32_t fraction) {
  for (int32_t i = 0; i < g_nOverlaySprites; ++i) {
    const OverlaySprite& now = g_aOverlaySprites[i];
    const OverlaySprite* before = &now;
    for (int32_t k = 0; k < g_nPreviousOverlaySprites; ++k) {
      if (g_aPreviousOverlaySprites[k].nId == now.nId) before = &g_aPreviousOverlaySprites[k];
    }
    const int32_t x = Blend(before->nX, now.nX, fraction);
    const int32_t y = Blend(before->nY, now.nY, fraction);
    const int32_t scale = Blend(before->nScale, now.nScale, fraction);
    // The exact blended place, before it is rounded to the buffer's pixels.
    const float exactX = static_cast<float>(before->nX) +
                         static_cast<float>(now.nX - before->nX) * fraction / kSdlFractionOne;
    const float exactY = static_cast<float>(before->nY) +
                         static_cast<float>(now.nY - before->nY) * fraction / kSdlFractionOne;
    if (!SdlRecordSpaceSprite(&stSpaceBufferViewport, now.pShape, now.nFrame, 0, scale,
                              now.nFlip, exactX, exactY)) {
      DrawSpriteScaled(&stSpaceBufferViewport, x, y, now.pShape, now.nFrame, 0, scale, now.nFlip);
    }
  }
}

void DrawOverlayTexts(int32_t fraction) {
  if (g_pszOverlaySubtitle != nullptr) {
    print_subtitle(&stSpaceBufferViewport, g_nOverlaySubtitleColour, g_pszOverlaySubtitle);
  }
  if (g_bOverlayLogo) {
    DrawTitleLogo(Blend(g_nOverlayLogoFrom, g_nOverlayLogoTo, fraction), g_nOverlayLogoY);
  }
  if (g_pszOverlayZoomText != nullptr) {
    DrawCenteredScaledIntroText(g_pszOverlayZoomText, g_nOverlayZoomX, g_nOverlayZoomY,
                                Blend(g_nOverlayZoomFrom, g_nOverlayZoomTo, fraction));
  }
}

// The simulator's score panel and wave caption are drawn into the view after the step's view
// was captured, so the overlay mask never holds them: each in-between frame of a flight step
// draws them again, with the score and time the next step will show. The captions' scene
// frames have no panel.
void DrawSimulatorPanel() {
  if (!g_bFlightLoopStep || nTrainSimActive == 0) return;
  TextContext* const previous = pCurTextContext;
  pCurTextContext = &stHudMessageTextContext;
  DrawArcadeScorePanel(10, 10);
  DrawArcadeBonusCaption();
  pCurTextContext = previous;
}

// The real frame's overlays over the in-between view, a word of pixels at a time.
void PutOverlaysBack(uint8_t* screen) {
  static_assert(kSdlFramePixels % 8 == 0);
  for (int32_t i = 0; i < kSdlFramePixels; i += 8) {
    uint64_t view, step, mask;
    std::memcpy(&view, screen + i, 8);
    std::memcpy(&step, g_abFlightStepScreen + i, 8);
    std::memcpy(&mask, g_abFlightOverlayMask + i, 8);
    view = (view & ~mask) | (step & mask);
    std::memcpy(screen + i, &view, 8);
  }
}

}  // namespace

int SdlBeginInterpolatedFlightFrame(int32_t fraction) {
  if (!g_bFrameInterpolation) return 0;
  if (pSavedFlightState == nullptr) {
    pSavedFlightState = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(FlightStateBytes())));
    if (pSavedFlightState == nullptr) return 0;
  }
  SaveFlightState(pSavedFlightState);
  if (fraction < kSdlFractionOne && g_bPreviousPosesValid) {
    for (int32_t slot = 0; slot < kSpaceObjectSlotCount; ++slot) BlendSlot(slot, fraction);
  }
  g_bInterpolatedPass = true;
  return 1;
}

void SdlEndInterpolatedFlightFrame() {
  if (!g_bInterpolatedPass) return;
  RestoreFlightState(pSavedFlightState);
  g_bInterpolatedPass = false;
}

void SdlDrawInterpolatedFlightFrame(int32_t fraction) {
  if (!SdlBeginInterpolatedFlightFrame(fraction)) return;
  FollowMouse();
  ProjectBlendedWorld(fraction);
  SdlBeginSpaceFrame(pScreenViewGeometry, cScreenViewMode, bCockpitlessView,
                     cPrimaryViewBufferColour);
  PrepareSpaceBuffer();
  draw_sorted_objects_to_buffer();
  if (nCameraViewMode == kViewFront) overlay_head_up_display();
  DrawOverlaySprites(fraction);
  DrawOverlayTexts(fraction);
  DrawSimulatorPanel();
  RestoreCockpitExplosionIfVisible();
  dump_buffer_to_screen();
  if (nCameraViewMode == kViewFront) RestoreTransientCockpitGraphics();
  RestoreSpaceBuffer();
  if (pDIBImage != nullptr) {
    PutOverlaysBack(pDIBImage);
    if (g_bFlightLoopStep && InterpolatedPilotHand()) FollowStick();
    SdlPresentCurrentFrame(pDIBImage);
  }
  SdlEndInterpolatedFlightFrame();
}
