// The panel's digital readouts, its seven warning lights and its eight bar gauges, refreshed
// every frame from the player's speeds, fuel, gun energy, shields, armour and damage.
#include "game/cockpit/readouts.h"

#include <cstdint>
#include <cstdio>

#include "game/cockpit/cockpit.h"
#include "game/cockpit/objectives.h"
#include "game/combat/damage.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/pointing.h"
#include "game/flight/space_flight.h"
#include "game/music/wave_effects.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/render/text_draw.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/rooms/training_simulator.h"
#include "remake/flight/nrv_flight.h"

// Ship values become whole percentages, which set the gauge fills and the goals of the low-level
// lights, while the numbers go to the readouts as text. Gauges and readouts are drawn at once, but
// lights are not: update_lights and update_bars change goals, and draw_cockpit_lights later
// compares them with the states drawn last. A goal changed after that call therefore shows at the
// next one. Readouts must be registered by InitializeCockpitReadout before they draw, and
// ResetCockpitReadouts undoes this.
CockpitReadout aCockpitReadouts[kCockpitReadoutCount] = {};
uint8_t abCockpitLightGoalArray[kCockpitLightCount] = {};
uint8_t abCockpitIndicatorStatesArray[kCockpitLightCount] = {};
int32_t nCurrentDamageAlarmSfxHandle = 0;

namespace {

constexpr int32_t kLightOffPercent = 20;  // from it the fuel and shield lights are off
constexpr int16_t kAlarmDamageLevel = 3;
constexpr int32_t kAlarmShieldTotal = 9;
// Counted in space frames, whereas the autopilot period below counts rendered frames.
constexpr int16_t kAlarmSoundPeriod = 10;
constexpr int16_t kAutopilotLightPeriod = 4;
constexpr int32_t kSpeedScale = 10;
// Room for the longest 32-bit number, "-2147483648", which takes 11 characters and the closing
// zero.
constexpr int kNumberBytes = 16;

int32_t PlayerType() { return aeObjectTypeList[kPlayerSlot]; }

void DrawNumber(int index, int32_t value) {
  char text[kNumberBytes];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  DrawCockpitReadout(index, text);
}

// The gauge index is not checked here; vdu_polygon checks it before calling.
const CockpitBar& BarOf(int gauge) {
  return aaCockpitBars[CockpitLayoutRow(cCurrentCockpitView)][gauge];
}

// Narrows the shared clip rectangle to the rows or columns from first to last, both included, then
// draws the whole gauge sprite at its usual corner. The picture stays in place and just the wanted
// slice appears.
void DrawGaugePart(const CockpitBar& bar, int32_t frame, bool rows, int32_t first, int32_t last) {
  // An empty span has first > last, and a negative frame means there is no picture for this part.
  if (first > last || frame < 0 || pCockpitDamageShape == nullptr) return;
  const CockpitRect& r = bar.stRect;
  if (rows) {
    SetRectBounds(&stCockpitBar, r.left, first, r.right, last);
  } else {
    SetRectBounds(&stCockpitBar, first, r.top, last, r.bottom);
  }
  if (!ViewportIsUsable(&stCockpitBar)) return;
  DrawSpriteDefault(&stCockpitBar, r.left, r.top, static_cast<RLEShape*>(pCockpitDamageShape),
                    frame);
}

// A low-level light: off from 20% up, else blinking faster as the level falls.
void UpdateLowLight(int light, int32_t percent) {
  if (percent >= kLightOffPercent) {
    abCockpitLightGoalArray[light] = 0;
  } else if (LowLightTogglesOn(percent, nCurrentSpaceFrameValue)) {
    // One toggle is half a blink: at 10% the goal flips on frames 10, 20 and 30, so a full on and
    // off cycle takes 20 frames, and at 5% it takes 10.
    abCockpitLightGoalArray[light] ^= 1;
  }
}

}  // namespace

int32_t CockpitPercent(int32_t value, int32_t full) {
  if (full == 0) return 100;
  // The product is formed in 64 bits so that a large value times 100 cannot overflow. The division
  // drops the fraction: 199 of 1000 gives 19, which already makes a light blink.
  return static_cast<int16_t>(static_cast<int64_t>(value) * 100 / full);
}

bool LowLightTogglesOn(int32_t percent, int16_t frame) {
  // The test for 0 must come first, as the remainder by 0 is undefined.
  return percent == 0 || frame % percent == 0;
}

GaugeSpans GaugeSpansOf(const CockpitBar& bar, int32_t percent) {
  const CockpitRect& r = bar.stRect;
  // Fill and rest add up to the bar's length, so the two parts meet without a gap or overlap. With
  // rows 10 to 29, length 20 and 25%, a bar filling up has fill 5: empty rows 10 to 24, full rows
  // 25 to 29. At 100% the empty part becomes 10 to 9 and is not drawn.
  const int32_t fill = percent * bar.nLength / 100;
  const int32_t rest = bar.nLength - fill;
  switch (bar.nDirection) {
    case kBarFillsUp:
      return {r.top, r.bottom - fill, r.bottom - fill + 1, r.bottom};
    case kBarFillsDown:
      return {r.bottom - rest + 1, r.bottom, r.top, r.bottom - rest};
    case kBarFillsLeft:
      return {r.left, r.right - fill, r.right - fill + 1, r.right};
    case kBarFillsRight:
      return {r.right - rest + 1, r.right, r.left, r.right - rest};
    default:
      // Both spans are reversed, so an unknown direction draws nothing.
      return {1, 0, 1, 0};
  }
}

void InitializeCockpitReadout(int index, TextContext* context) {
  if (index < 0 || index >= kCockpitReadoutCount || context == nullptr) return;
  // The position is copied now, but the context is kept as a pointer, so it must outlive the
  // registration.
  aCockpitReadouts[index] = CockpitReadout{context, context->nCursorX, context->nCursorY, 0};
}

// The game handed the text to its formatter as the format; a translated text with a "%" in
// it would then have read arguments that were never passed, so it is drawn as it is.
void DrawCockpitReadout(int index, const char* text) {
  // This path takes the call before the index and text checks below.
  if (SdlNrvFlightActive()) {
    SdlDrawNrvCockpitReadout(index, text);
    return;
  }
  if (index < 0 || index >= kCockpitReadoutCount || text == nullptr) return;
  CockpitReadout& readout = aCockpitReadouts[index];
  TextContext* context = readout.pContext;
  // A cleared readout has a null context and stops here.
  if (readout.x == kAbsentElement || context == nullptr || context->pViewport == nullptr) return;
  SetTextContext(context);
  SetTextCursor(readout.x, readout.y);
  DrawTextString(text);
  // Drawing moves the context's cursor, so its x is now the end of the new text.
  const int16_t end = context->nCursorX;
  // If the last text ended at x 140 and this one ends at 120, columns 120 to 140 are painted
  // black. Without this the tail of the longer number would stay visible.
  if (readout.nEndX >= end) {
    EraseCockpitReadoutRegion(context->pViewport, end, readout.y, readout.nEndX,
                              readout.y + GetFontLineHeight(context->pFont) - 1, cBlackColour);
  }
  readout.nEndX = end;
}

void EraseCockpitReadoutRegion(Viewport* viewport, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               int32_t colour) {
  if (viewport == nullptr || x2 < x1 || y2 < y1 || !ViewportIsUsable(viewport)) return;
  // The fill gets a copy, so the caller's viewport keeps its bounds.
  Viewport copy = *viewport;
  DrawFilledViewportRect(&copy, x1, y1, x2, y2, colour);
}

void SetRectBounds(Viewport* viewport, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (viewport == nullptr) return;
  viewport->left = static_cast<int16_t>(left);
  viewport->top = static_cast<int16_t>(top);
  viewport->right = static_cast<int16_t>(right);
  viewport->bottom = static_cast<int16_t>(bottom);
}

void update_digital_readouts() {
  // The set speed has 8 fraction bits, which the shift drops: 6400 becomes 25 and shows as 250.
  DrawNumber(kSetSpeedReadout, ((anShipSpeed[kPlayerSlot] >> 8) & 0x7FFF) * kSpeedScale);
  const FixedVector still{0, 0, 0};
  // The distance from the zero vector to the velocity is the velocity's length, so the direction
  // of flight does not matter.
  DrawNumber(kSpeedReadout,
             distance_between_points(&still, &aShipVelocity[kPlayerSlot]) * kSpeedScale);
}

void vdu_polygon(int gauge, int32_t percent) {
  if (gauge < 0 || gauge >= kCockpitBarCount) return;
  const CockpitBar& bar = BarOf(gauge);
  // The current cockpit has no such gauge.
  if (bar.stRect.left == kAbsentElement) return;
  const GaugeSpans spans = GaugeSpansOf(bar, percent);
  const bool rows = bar.nDirection == kBarFillsUp || bar.nDirection == kBarFillsDown;
  DrawGaugePart(bar, bar.nEmptyFrame, rows, spans.nEmptyFirst, spans.nEmptyLast);
  DrawGaugePart(bar, bar.nFullFrame, rows, spans.nFullFirst, spans.nFullLast);
}

void update_lights() {
  const int32_t fuel =
      CockpitPercent(anShipFuelsTable[kPlayerSlot], GetObjectTypeField(PlayerType(), kOtFuel));
  UpdateLowLight(kFuelLight, fuel);
  vdu_polygon(kGaugeFuel, fuel);
  // Gun energy is passed on as a percentage directly, without a full figure from the object type.
  vdu_polygon(kGaugeGunEnergy, asShipWpnEnergyList[kPlayerSlot]);
  // In the simulator the two gauges and the fuel light still update, but the alarm logic is
  // skipped.
  if (nTrainSimActive != 0) return;
  // Front and rear are added as raw values, not percentages: 4 and 5 meet the alarm limit of 9, 5
  // and 5 do not.
  const int32_t shields = aasShipShield[kPlayerSlot][0] + aasShipShield[kPlayerSlot][1];
  if (calculate_damage_level() >= kAlarmDamageLevel && shields <= kAlarmShieldTotal) {
    const int16_t frame = nCurrentSpaceFrameValue;
    if (frame % 2 == 0) abCockpitLightGoalArray[kDamageAlarmLight] ^= 1;
    // The sound is requested on each tenth frame, and also at once when no handle is recorded.
    if (frame % kAlarmSoundPeriod == 0 || nCurrentDamageAlarmSfxHandle == 0) {
      PlaySfxWaveFileByNumber(kDamageAlarmSound, -1, 0);
    }
  } else if (nCurrentDamageAlarmSfxHandle != 0) {
    FlushSoundEffectsAndLog(nCurrentDamageAlarmSfxHandle, 1);
    nCurrentDamageAlarmSfxHandle = 0;
    // The blinking may have stopped while lit, so the goal is set to off.
    abCockpitLightGoalArray[kDamageAlarmLight] = 0;
  }
}

void update_bars() {
  const int32_t type = PlayerType();
  const int16_t* armour = aasShipArmor[kPlayerSlot];
  // The ship's armour is held front, rear, right, left; the gauges go front, rear, left, right.
  static constexpr struct {
    // The side indexes both the ship's armour and the type's full armour, so the two must share
    // one order.
    int gauge;
    int side;
  } kArmourGauges[] = {{kGaugeFrontArmour, 0}, {kGaugeRearArmour, 1}, {kGaugeLeftArmour, 3},
                       {kGaugeRightArmour, 2}};
  for (const auto& g : kArmourGauges) {
    vdu_polygon(g.gauge,
                CockpitPercent(armour[g.side], GetObjectTypeFieldAt(type, kOtArmour, g.side)));
  }
  static constexpr struct {
    int light;
    int gauge;
    int readout;
  } kShields[] = {{kFrontShieldLight, kGaugeFrontShield, kFrontShieldReadout},
                  {kRearShieldLight, kGaugeRearShield, kRearShieldReadout}};
  for (int facing = 0; facing < 2; ++facing) {
    const int16_t shield = aasShipShield[kPlayerSlot][facing];
    // The light and the gauge use this percentage, while the readout shows the raw shield value.
    const int32_t percent = CockpitPercent(shield, GetObjectTypeFieldAt(type, kOtShield, facing));
    UpdateLowLight(kShields[facing].light, percent);
    vdu_polygon(kShields[facing].gauge, percent);
    DrawNumber(kShields[facing].readout, shield);
  }
}

void draw_cockpit_lights() {
  // Between these frames the goal keeps its last value.
  if (nRenderedSpaceFrame % kAutopilotLightPeriod == 0) {
    abCockpitLightGoalArray[kAutopilotLight] = auto_pilot_valid(0) ? 1 : 0;
  }
  const int row = CockpitLayoutRow(cCurrentCockpitView);
  for (int light = 0; light < kCockpitLightCount; ++light) {
    const uint8_t goal = abCockpitLightGoalArray[light];
    // With a cockpit, an unchanged light is still on the panel and is skipped. In the cockpit-less
    // view the lights are drawn again at each call.
    if (bCockpitlessView == 0 && goal == abCockpitIndicatorStatesArray[light]) continue;
    const int16_t x = aasCockpitLightX[row][light];
    if (x != kAbsentElement && pCockpitDamageShape != nullptr) {
      const uint8_t frame =
          goal != 0 ? aacCockpitLightOnFrame[row][light] : aacCockpitLightOffFrame[row][light];
      DrawSpriteDefault(&stScreenView, x, aasCockpitLightY[row][light],
                        static_cast<RLEShape*>(pCockpitDamageShape), frame);
    }
    // Recorded even when this cockpit has no such light, so it is not looked at again until its
    // goal changes.
    abCockpitIndicatorStatesArray[light] = goal;
  }
}

void ResetCockpitReadouts() {
  for (CockpitReadout& readout : aCockpitReadouts) readout = CockpitReadout{};
  // Goal and state are cleared together, so with a cockpit the next draw treats the lights as
  // already shown off.
  for (int light = 0; light < kCockpitLightCount; ++light) {
    abCockpitLightGoalArray[light] = 0;
    abCockpitIndicatorStatesArray[light] = 0;
  }
  nCurrentDamageAlarmSfxHandle = 0;
}
