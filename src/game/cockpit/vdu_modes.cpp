// The two VDUs' mode stacks, the pilot's VDU keys, the per-frame refresh that hands each VDU to
// its display, and the static of a knocked-out VDU.
#include "game/cockpit/vdu_modes.h"

#include <cstddef>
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
#include "remake/flight/nrv_flight.h"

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

// What a VDU shows in a mode: the full drawing after the VDU was prepared for it, the drawing
// again each frame without the cockpit art (the space view covers the screen then), and what
// runs every frame the mode stays drawn.
struct VduDisplay {
  int16_t nMode;
  void (*full)();
  void (*cockpitless)();
  void (*each)();
};

const VduDisplay kLeftDisplays[] = {
    {kVduModeStatic, nullptr, nullptr, [] { DrawStatic(kLeftVdu); }},
    {kVduModeWeapons, show_weapon_disp, show_weapon_disp, nullptr},
    {kVduModeDamage, show_damage_disp, DrawDamageReportHeader, UpdateDamageDisplay},
    {kVduModeInfo, show_info_disp, nullptr, show_info_disp},
};
const VduDisplay kRightDisplays[] = {
    {kVduModeStatic, nullptr, nullptr, [] { DrawStatic(kRightVdu); }},
    {kVduModeTarget, show_target_disp, show_target_disp, DrawTargetRangeReadout},
    {kVduModeCommMenu, show_communications_disp, show_communications_disp, talk_equiv},
    {kVduModeNavigation, show_navigation_disp, show_navigation_disp, check_objectives},
    {kVduModeVideo, vid_transmit, nullptr, vid_transmit},
};

template <size_t N>
void RefreshVdu(int vdu, const VduDisplay (&displays)[N]) {
  const int16_t mode = get_mode(vdu);
  const VduDisplay* display = nullptr;
  for (const VduDisplay& d : displays) {
    if (d.nMode == mode) display = &d;
  }
  if (mode == anVduModeCache[Index(vdu)]) {
    if (display == nullptr) return;
    if (Cockpitless() && display->cockpitless != nullptr) display->cockpitless();
    if (display->each != nullptr) display->each();
    return;
  }
  set_new_vdu(vdu);
  if (display != nullptr && display->full != nullptr) display->full();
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
  RefreshVdu(kLeftVdu, kLeftDisplays);
  RefreshSlot(0, get_mode(kLeftVdu) == kVduModeStatic);
  SetTextContext(&stRightVduTxtContext);
  RefreshVdu(kRightVdu, kRightDisplays);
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
