// The cockpit panel's digital readouts, warning lights and bar gauges.
#pragma once

#include <cstdint>

#include "game/cockpit/cockpit_layout.h"

struct TextContext;
struct Viewport;

constexpr int kCockpitReadoutCount = 6;
constexpr int kObjectiveRangeReadout = 0;  // right VDU
constexpr int kTargetRangeReadout = 1;     // right VDU
constexpr int kSetSpeedReadout = 2;
constexpr int kSpeedReadout = 3;
constexpr int kFrontShieldReadout = 4;
constexpr int kRearShieldReadout = 5;

// Light meanings.
constexpr int kFrontShieldLight = 0;
constexpr int kRearShieldLight = 1;
constexpr int kMissileWarningLight = 2;
constexpr int kDamageAlarmLight = 3;
constexpr int kAutopilotLight = 4;
constexpr int kFuelLight = 6;
constexpr int32_t kDamageAlarmSound = 32;

struct CockpitReadout {
  TextContext* pContext;
  int16_t x;  // where the text starts; -99 = the cockpit lacks the readout
  int16_t y;
  int16_t nEndX;  // end x of the text drawn last, 0 after registration
};

extern CockpitReadout aCockpitReadouts[kCockpitReadoutCount];
// The state each light should show and the one drawn last (0 off, 1 on), by light 0-6.
extern uint8_t abCockpitLightGoalArray[kCockpitLightCount];
extern uint8_t abCockpitIndicatorStatesArray[kCockpitLightCount];
// The damage alarm's effect handle, 0 while no alarm is recorded as playing.
extern int32_t nCurrentDamageAlarmSfxHandle;

// Registers the readout at the context's cursor, with end x 0.
void InitializeCockpitReadout(int index, TextContext* context);
// Draws the text (as text, never as a format) at the readout and erases the rest of a longer
// previous text.
void DrawCockpitReadout(int index, const char* text);
// Fills the rectangle of a copy of the viewport when it is not inverted.
void EraseCockpitReadoutRegion(Viewport* viewport, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               int32_t colour);
// Sets the viewport's clip rectangle.
void SetRectBounds(Viewport* viewport, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Readouts 2 and 3: the player's set speed and actual speed, times 10.
void update_digital_readouts();
// Draws gauge 0-7 of the current cockpit at a percentage.
void vdu_polygon(int gauge, int32_t percent);
// Fuel and gun energy gauges, the fuel light and the damage alarm.
void update_lights();
// Armour and shield gauges, the shield lights and the shield readouts.
void update_bars();
// The autopilot light's goal now and then, then every light whose goal changed.
void draw_cockpit_lights();

// value as a whole percentage of full, cut to 16 bits; a full figure of 0 (the type has none of
// it to lose) counts as 100.
int32_t CockpitPercent(int32_t value, int32_t full);
// Whether a low-level light toggles on this space frame: every frame at 0%, else on the frames
// divisible by the percentage.
bool LowLightTogglesOn(int32_t percent, int16_t frame);
// The rows (direction 0, 1) or columns (2, 3) that a gauge's empty and full parts cover at a
// percentage: first and last of each; a part with first > last is not drawn.
struct GaugeSpans {
  int32_t nEmptyFirst;
  int32_t nEmptyLast;
  int32_t nFullFirst;
  int32_t nFullLast;
};
GaugeSpans GaugeSpansOf(const CockpitBar& bar, int32_t percent);

// Readouts unregistered, lights off, no alarm recorded.
void ResetCockpitReadouts();
