// The player's target, the head-up display over the space view with the cockpit graphics it
// restores, the nav pointer, and the target display of the right VDU.
#pragma once

#include <cstdint>

constexpr int16_t kNoBracket = static_cast<int16_t>(0x8001);  // a bracket record's empty left
constexpr int32_t kViableTargetRange = 11999;
constexpr int32_t kTargetTooFarRange = 30001;
constexpr int16_t kNavPointerDistance = 19000;
constexpr int32_t kNavPointerConeLimit = 148;  // z / |v| x 256: within 54.7 degrees of the axis
constexpr uint32_t kFlightCursorBackgroundBytes = 1024;
constexpr int32_t kTargetTrackerFailureSound = 31;

// A bracket's rectangle (left kNoBracket when nothing is drawn).
struct TargetBracketBounds {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};

// The target's brackets and the speaker's drawn this frame.
extern TargetBracketBounds stTargetBracketBounds;
extern TargetBracketBounds stPreviousTargetBracketBounds;
// The speaker framed this frame (255 none), and the blink state of a locked target's bracket.
extern uint8_t cLastTargetObject;
extern uint8_t bTargetBracketVisible;
// Where the lock marker was drawn (x kNoBracket none).
extern int16_t nTargetLockMarkerX;
extern int16_t nTargetLockMarkerY;
// The target whose display the right VDU shows (255 none).
extern uint8_t cTargetDisplayObject;
// The pointer drawn over the flight view: where it was drawn, its frame, and the pixels under it.
extern int32_t nStoredMouseCursorPosX;
extern int32_t nSavedMouseCursorY;
extern uint8_t abMouseCursorBackground[kFlightCursorBackgroundBytes];
// Cleared by every head-up display drawing.
extern int16_t wHudClearedFlag;

// Keeps or replaces the player's target; first step of the cockpit update.
void check_target();
// Builds the viable target list (nearest first); enemy is set when an enemy is among them.
void build_your_target_list(bool* enemy);
// The pilot's "next target".
void cycle_onscreen_targets();
// Draws (or, in the space background colour, erases) the brackets of slot into record: corner
// brackets or, with box, the whole outline, and with marker the rotating lock marker.
void draw_target_box(uint8_t colour, int16_t slot, int32_t box, int32_t marker, int32_t margin,
                     TargetBracketBounds* record);
// Draws the head-up display into the space view buffer (front view only).
void overlay_head_up_display();
// Restores transient cockpit graphics after the view was copied to the screen.
void RestoreTransientCockpitGraphics();
// Keeps the nav pointer object that marks the destination in space (per projected frame).
void draw_nav_pointer();
// Removes the nav pointer object when it exists.
void remove_nav_pointer();
// The target display (mode 3 of the right VDU) in full, and its per-refresh range readout.
void show_target_disp();
void DrawTargetRangeReadout();

// The name a ship goes by on the radio and the target display: a named wingman's call sign,
// an enemy ace's name, else its translated ship type name.
const char* ShipCallName(int16_t slot);

// No target drawn, no pointer, no display: the program-start state.
void ResetHeadUpDisplay();
