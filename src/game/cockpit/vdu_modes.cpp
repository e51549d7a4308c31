// The two VDUs' mode stacks, the pilot's VDU keys, the per-frame refresh that hands each VDU to
// its display, and the static of a knocked-out VDU.
#include "game/cockpit/vdu_modes.h"

#include <cstdint>
#include <initializer_list>

#include "game/cockpit/cockpit.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/cockpit_layout.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/hud_display.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/nav_map.h"
#include "game/cockpit/objectives.h"
#include "game/cockpit/readouts.h"
#include "game/cockpit/weapon_display.h"
#include "game/flight/camera.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/music/wave_effects.h"
#include "game/render/palette_colours.h"
#include "game/render/text_draw.h"
#include "game/render/viewport.h"
#include "game/rooms/training_simulator.h"
#include "remake/nrv_flight.h"

VduModeLevel ausVduModeStack[kVduCount][kVduStackLevels] = {};
int8_t acVduModeStackDepth[kVduCount] = {};
int32_t anVduModeCache[kVduCount] = {};

namespace {

constexpr int32_t kComputerComponent = 3;
constexpr int32_t kInterComComponent = 4;
constexpr int32_t kStaticDensity = 1;

// The source of the training simulator's copy into the hand's backdrop, fixed when first met.
bool bSimulatorHandSourceFixed = false;
Viewport stSimulatorHandSource = {};
Viewport stSimulatorHandTarget = {};

int Index(int vdu) { return vdu == kRightVdu ? 1 : 0; }

VduModeLevel& Top(int i) { return ausVduModeStack[i][acVduModeStackDepth[i]]; }

bool Cockpitless() { return bCockpitlessView != 0; }

void DrawStatic(int vdu) {
  PlayVduSound(kStaticSound);
  snow_viewport(VduViewport(vdu), kStaticDensity, cDarkGreenColour);
}

// The slot of a VDU that shows no text in its mode loses it without drawing; otherwise it
// is drawn and, once its blinks ran out, erased and emptied.
void RefreshSlot(int slot, bool dropped) {
  HudMessageSlot& s = aCockpitHudMessageSlotsTable[slot];
  if (dropped) {
    s.pText = nullptr;
    s.cDuration = 0;
    return;
  }
  if (s.pText == nullptr) return;
  if (DrawHudMessageSlot(slot) && s.cDuration == 0) ClearHudMessageSlot(slot);
}

void RefreshLeft() {
  const int16_t mode = get_mode(kLeftVdu);
  if (mode == anVduModeCache[0]) {
    switch (mode) {
      case kVduModeStatic:
        DrawStatic(kLeftVdu);
        break;
      case kVduModeWeapons:
        if (Cockpitless()) show_weapon_disp();
        break;
      case kVduModeDamage:
        if (Cockpitless()) DrawDamageReportHeader();
        UpdateDamageDisplay();
        break;
      case kVduModeInfo:
        show_info_disp();
        break;
      default:
        break;
    }
    return;
  }
  set_new_vdu(kLeftVdu);
  switch (mode) {
    case kVduModeWeapons:
      show_weapon_disp();
      break;
    case kVduModeDamage:
      show_damage_disp();
      break;
    case kVduModeInfo:
      show_info_disp();
      break;
    default:
      break;
  }
}

void RefreshRight() {
  const int16_t mode = get_mode(kRightVdu);
  if (mode == anVduModeCache[1]) {
    switch (mode) {
      case kVduModeStatic:
        DrawStatic(kRightVdu);
        break;
      case kVduModeTarget:
        if (Cockpitless()) show_target_disp();
        DrawTargetRangeReadout();
        break;
      case kVduModeCommMenu:
        if (Cockpitless()) show_communications_disp();
        talk_equiv();
        break;
      case kVduModeNavigation:
        if (Cockpitless()) show_navigation_disp();
        check_objectives();
        break;
      case kVduModeVideo:
        vid_transmit();
        break;
      default:
        break;
    }
    return;
  }
  set_new_vdu(kRightVdu);
  switch (mode) {
    case kVduModeTarget:
      show_target_disp();
      break;
    case kVduModeCommMenu:
      show_communications_disp();
      break;
    case kVduModeNavigation:
      show_navigation_disp();
      break;
    case kVduModeVideo:
      vid_transmit();
      break;
    default:
      break;
  }
}

// In the simulator the right VDU reaches into the hand area: its picture there goes into the
// hand's backdrop, so that redrawing the hand keeps it.
void CopyVduIntoHandBackdrop() {
  if (nTrainSimActive == 0 || pCurrentPilotHandShapePtr == nullptr ||
      stPilotHandBackdropView.pPixels == nullptr) {
    return;
  }
  if (!bSimulatorHandSourceFixed) {
    const CockpitLayout& layout = CurrentCockpitLayout();
    stSimulatorHandSource = stScreenView;
    SetRectBounds(&stSimulatorHandSource, layout.stRightVdu.left, layout.stHandArea.top,
                  layout.stHandArea.right, layout.stRightVdu.bottom);
    stSimulatorHandTarget = stPilotHandBackdropView;
    SetRectBounds(&stSimulatorHandTarget, layout.stRightVdu.left - layout.stHandArea.left, 0,
                  stPilotHandBackdropView.right, stPilotHandBackdropView.bottom);
    bSimulatorHandSourceFixed = true;
  }
  if (ViewportIsUsable(&stSimulatorHandSource) && ViewportIsUsable(&stSimulatorHandTarget)) {
    CopyViewportContents(&stSimulatorHandSource, &stSimulatorHandTarget);
  }
}

}  // namespace

Viewport* VduViewport(int vdu) { return vdu == kRightVdu ? &stRightVduViewport : &stLeftVdu; }

TextContext* VduTextContext(int vdu) {
  return vdu == kRightVdu ? &stRightVduTxtContext : &stLeftVduTextContext;
}

int16_t get_mode(int vdu) { return Top(Index(vdu)).nMode; }

void set_mode(int vdu, int16_t mode) {
  const int i = Index(vdu);
  if (mode != Top(i).nMode) ClearHudMessageSlot(i);
  acVduModeStackDepth[i] = 0;
  ausVduModeStack[i][0] = VduModeLevel{mode, 0};
}

// The game never stacks more than the base, the menu and a transmission; a fourth push on a
// full stack would have written past it and is dropped.
void push_mode(int vdu, int16_t mode) {
  const int i = Index(vdu);
  ClearHudMessageSlot(i);
  if (acVduModeStackDepth[i] >= kVduStackLevels - 1) return;
  ++acVduModeStackDepth[i];
  Top(i) = VduModeLevel{mode, 0};
}

void pop_mode(int vdu) {
  const int i = Index(vdu);
  ClearHudMessageSlot(i);
  if (acVduModeStackDepth[i] > 0) --acVduModeStackDepth[i];
}

void vdu_pop_all(int vdu) {
  const int i = Index(vdu);
  while (acVduModeStackDepth[i] > 0) {
    const int8_t depth = acVduModeStackDepth[i];
    if (Top(i).nMode == kVduModeVideo) {
      EndCommMenu();
      // Ending the transmission pops it; a level it left is dropped here.
      if (acVduModeStackDepth[i] == depth) pop_mode(vdu);
    } else {
      pop_mode(vdu);
    }
  }
}

void InvalidateVduMode(int vdu) { anVduModeCache[Index(vdu)] = 0; }

void set_new_vdu(int vdu) {
  const int i = Index(vdu);
  const int16_t mode = Top(i).nMode;
  if (mode != kVduModeStatic) {
    ClearViewport(VduViewport(vdu), cBlackColour);
  } else {
    DrawStatic(vdu);
  }
  anVduModeCache[i] = mode;
}

void SelectCockpitVduMode(int vdu, int16_t mode) {
  if (SdlNrvFlightActive()) {
    set_mode(vdu, mode);
    return;
  }
  if (nCameraViewMode != kViewFront) return;
  if (malf(kComputerComponent) || (mode == kVduModeCommMenu && malf(kInterComComponent))) {
    vdu_malf(vdu, kStaticSound);
    return;
  }
  PlaySfxWaveFileByNumber(kVduClickSound, -1, 0);
  if (mode == get_mode(vdu)) {
    switch (mode) {
      case kVduModeWeapons:
        if (bCurrentKey == kKeyG) {
          select_new_gun();
        } else {
          select_new_release_weapon(-1);
        }
        break;
      case kVduModeDamage:
        nCurrentDmgDispTicks = 0;
        break;
      case kVduModeTarget:
        cycle_onscreen_targets();
        break;
      case kVduModeCommMenu:
        talk_equiv();
        break;
      case kVduModeNavigation:
        InflightComputer();
        break;
      default:
        break;
    }
    return;
  }
  vdu_pop_all(vdu);
  InvalidateVduMode(vdu);
  if (mode == kVduModeCommMenu) {
    show_communications_disp();
  } else {
    set_mode(vdu, mode);
  }
  update_VDUs();
}

void update_VDUs() {
  SetTextContext(&stLeftVduTextContext);
  if (Cockpitless()) {
    const CockpitLayout& layout = CurrentCockpitLayout();
    for (const CockpitRect& r : {layout.stLeftVdu, layout.stRightVdu}) {
      EraseCockpitReadoutRegion(&stScreenView, r.left, r.top, r.right, r.bottom, 0);
    }
  }
  RefreshLeft();
  RefreshSlot(0, get_mode(kLeftVdu) == kVduModeStatic);
  SetTextContext(&stRightVduTxtContext);
  RefreshRight();
  const int16_t right = get_mode(kRightVdu);
  RefreshSlot(1, right == kVduModeStatic || right == kVduModeVideo);
  CopyVduIntoHandBackdrop();
}

int vdu_malf(int vdu, int32_t sound) {
  const int i = Index(vdu);
  if (nCameraViewMode == kViewFront && !SdlNrvFlightActive()) {
    PlayVduSound(sound);
    snow_viewport(VduViewport(vdu), kStaticDensity, cDarkGreenColour);
  }
  if (Top(i).nMode != kVduModeStatic) ClearHudMessageSlot(i);
  acVduModeStackDepth[i] = 0;
  ausVduModeStack[i][0] = VduModeLevel{kVduModeStatic, 0};
  return 0;
}

void malf_noise(int vdu, int32_t density, int32_t colour, int32_t sound, int32_t redraw) {
  PlayVduSound(sound);
  snow_viewport(VduViewport(vdu), density, colour);
  if (redraw) set_new_vdu(vdu);
}

void PlayVduSound(int32_t sound) {
  if (sound == kNoSound) return;
  if (sound == kStaticSound) {
    PlaySnowStaticSound();
  } else {
    PlaySfxWaveFileByNumber(sound, -1, 0);
  }
}

void ResetVduModes() {
  for (int i = 0; i < kVduCount; ++i) {
    for (VduModeLevel& level : ausVduModeStack[i]) level = VduModeLevel{};
    acVduModeStackDepth[i] = 0;
    anVduModeCache[i] = 0;
  }
  bSimulatorHandSourceFixed = false;
  stSimulatorHandSource = Viewport{};
  stSimulatorHandTarget = Viewport{};
}
