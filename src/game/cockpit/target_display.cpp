// The target display of the right VDU (mode 3): the targeting mode, the target's name and
// range, its shield indicators and its armour picture.
#include <cstdint>
#include <cstdio>

#include "game/cockpit/cockpit.h"
#include "game/cockpit/hud_display.h"
#include "game/cockpit/missile_lock.h"
#include "game/cockpit/readouts.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "port/editions/translations.h"

namespace {

// Draws the right VDU's picture of the player's target and keeps its distance current. RefreshVdu
// calls show_target_disp for the full picture and DrawTargetRangeReadout on later refreshes, which
// falls back on the full picture when the target changed or a periodic redraw is due. Both work on
// the player's entry in acShipTargetTable and may empty it. They also share cTargetDisplayObject,
// the slot whose complete picture is on the VDU.
constexpr int32_t kAnchorX = 37;
constexpr int32_t kAnchorY = 38;
constexpr int32_t kFullRedrawPeriod = 8;
constexpr int32_t kMostShieldSteps = 3;
constexpr int32_t kLockLineRise = 6;
constexpr int kRangeTextBytes = 24;

const char* Text(const char* text) { return SdlTranslateText("", text); }

// Returns a reference, so assigning to it changes the player's target; a local copy taken earlier
// must be updated separately.
uint8_t& Target() { return acShipTargetTable[kPlayerSlot]; }

bool LeavingBattle(uint8_t slot) {
  // The slot test comes first because the target may be kNoSlotByte, which must not index the ship
  // arrays.
  return IsShipSlot(slot) && aeSpecialManeuvers[slot] == kSpecialBreakingUp;
}

// How many steps of a shield the indicator shows, 0-3. A type without that shield has none to
// show (its maximum is not divided by).
int32_t ShieldSteps(int32_t shield, int32_t typeShield) {
  if (typeShield <= 0) return 0;
  // Half of the type's shield already gives all three steps: 50 of 100 gives 300 / 100 = 3, 20
  // gives 1, and 16 gives 96 / 100 = 0, so no indicator.
  const int32_t steps = shield * 6 / typeShield;
  return steps < kMostShieldSteps ? steps : kMostShieldSteps;
}

void DrawIndicator(int32_t x, int32_t y, int32_t frame) {
  if (pCockpitIndicatorShape == nullptr) return;
  DrawSpriteDefault(&stRightVduViewport, x, y, static_cast<RLEShape*>(pCockpitIndicatorShape),
                    frame);
}

struct ArmourWindow {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};
// By armour side 0 front, 1 rear, 2 right, 3 left, from the picture's anchor.
constexpr ArmourWindow kArmourWindows[4] = {
    {12, -20, 29, 20}, {-11, 1, 11, 20}, {-11, -20, 11, 0}, {-29, -20, -12, 20}};

void DrawArmourPicture(int16_t target, int32_t x, int32_t y) {
  const int32_t type = aeObjectTypeList[target];
  RLEShape* picture = static_cast<RLEShape*>(GetObjectTypeTargetPicture(type));
  if (picture == nullptr) return;
  // The whole picture is drawn once per side, each time confined to that side's window, so every
  // side can show its own frame while the four parts still join up.
  for (int side = 0; side < 4; ++side) {
    const ArmourWindow& w = kArmourWindows[side];
    Viewport window = stScreenView;
    // Kept on the screen, so that the copy stays a usable view onto its pixels.
    window.left = static_cast<int16_t>(x + w.left < 0 ? 0 : x + w.left);
    window.top = static_cast<int16_t>(y + w.top < 0 ? 0 : y + w.top);
    window.right = static_cast<int16_t>(x + w.right > kScreenWidth - 1 ? kScreenWidth - 1
                                                                        : x + w.right);
    window.bottom = static_cast<int16_t>(y + w.bottom > kScreenHeight - 1 ? kScreenHeight - 1
                                                                           : y + w.bottom);
    // Clamping can leave nothing of a window that lies wholly off the screen.
    if (window.left > window.right || window.top > window.bottom) continue;
    const int32_t armour = aasShipArmor[target][side];
    const int32_t full = GetObjectTypeFieldAt(type, kOtArmour, side);
    // Frame 1 replaces frame 0 once armour is down to half: with 80 as the full value, 40 gives
    // frame 1 and 41 still frame 0.
    DrawSpriteDefault(&window, x, y, picture, armour * 2 <= full ? 1 : 0);
  }
  DrawSpriteDefault(&stRightVduViewport, x, y, picture, 2);
}

}  // namespace

void show_target_disp() {
  TextContext* context = &stRightVduTxtContext;
  SetTextContext(context);
  SetTextCursor(stRightVduViewport.left, stRightVduViewport.top);
  if (nTargetLockMode != 0) {
    context->cForeground = cRedColour;
    DrawTextString(Text("   LOCKED TARGET"));
  } else {
    context->cForeground = cDefaultTextColour;
    DrawTextString(Text("  AUTO TARGETTING"));
  }
  context->cForeground = cDefaultTextColour;
  uint8_t target = Target();
  if (IsShipSlot(target) && (aeObjectClass[target] < kClassFighter || LeavingBattle(target))) {
    Target() = kNoSlotByte;
    target = kNoSlotByte;
  }
  // DrawTargetRangeReadout compares the target with this to notice a change.
  cTargetDisplayObject = target;
  DrawTextString(Text("\nTarget:"));
  if (!IsShipSlot(target)) {
    DrawTextString(Text(" None"));
    context->cForeground = cPrimaryTextColour;
    return;
  }
  char line[48];
  std::snprintf(line, sizeof line, " %s", ShipCallName(target));
  DrawTextString(line);
  DrawTextString(Text("\nRange : "));
  InitializeCockpitReadout(kTargetRangeReadout, context);
  context->cForeground = cPrimaryTextColour;
  if (!OnScreen(target)) {
    // With no picture drawn, the recorded slot differs from the target, so each refresh redraws in
    // full and the picture appears as soon as the target is on the screen.
    cTargetDisplayObject = kNoSlotByte;
    return;
  }
  const int32_t x = stRightVduViewport.left + kAnchorX;
  const int32_t y = stRightVduViewport.top + kAnchorY;
  const int32_t type = aeObjectTypeList[target];
  const int32_t rear = ShieldSteps(aasShipShield[target][1], GetObjectTypeFieldAt(type, kOtShield, 1));
  // Rear steps 1, 2, 3 pick frames 4, 2, 0 and front steps the odd frames 5, 3, 1. The rear goes
  // under the armour picture, the front over it.
  if (rear >= 1) DrawIndicator(x, y, 6 - 2 * rear);
  DrawArmourPicture(target, x, y);
  const int32_t front =
      ShieldSteps(aasShipShield[target][0], GetObjectTypeFieldAt(type, kOtShield, 0));
  if (front >= 1) DrawIndicator(x, y, 7 - 2 * front);
}

void DrawTargetRangeReadout() {
  uint8_t target = Target();
  if (LeavingBattle(target)) {
    Target() = kNoSlotByte;
    // The cleared cache makes the next refresh prepare the VDU and draw it without a target.
    InvalidateVduMode(kRightVdu);
    return;
  }
  if (IsShipSlot(target) && aeObjectClass[target] <= kClassMissile) {
    Target() = kNoSlotByte;
    target = kNoSlotByte;
  }
  // Shields and armour are redrawn only here, so their picture can lag by up to seven frames. The
  // VDU is cleared first because show_target_disp draws over what is there.
  if (target != cTargetDisplayObject || nRenderedSpaceFrame % kFullRedrawPeriod == 0) {
    set_new_vdu(kRightVdu);
    show_target_disp();
    // show_target_disp may have dropped the target, so the local copy is read again.
    target = Target();
  }
  if (!IsShipSlot(target)) return;
  char text[kRangeTextBytes];
  // Read as unsigned, so a stored -5536 counts as 60000 instead of passing as very near.
  const uint16_t distance = static_cast<uint16_t>(asObjDistancesTable[target]);
  if (!OnScreen(target)) {
    std::snprintf(text, sizeof text, "----- m");
  } else if (distance >= kTargetTooFarRange) {
    std::snprintf(text, sizeof text, "%s", Text("TOO FAR"));
  } else {
    std::snprintf(text, sizeof text, "%u m", static_cast<unsigned>(distance));
  }
  DrawCockpitReadout(kTargetRangeReadout, text);
  // The strip at the bottom is blanked once per setting of the dirty flag, not on every frame of
  // the countdown.
  if (nTargetLockCountdown != 0 && bTargetLockReadoutDirty != 0) {
    DrawFilledViewportRect(&stRightVduViewport, stRightVduViewport.left,
                           stRightVduViewport.bottom - kLockLineRise, stRightVduViewport.right,
                           stRightVduViewport.bottom, cBlackColour);
    bTargetLockReadoutDirty = 0;
  } else if (nTargetLockCountdown == 0) {
    bTargetLockAcquired = 0;
  }
}
