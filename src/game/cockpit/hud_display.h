// The player's target, the head-up display over the space view with the cockpit graphics it
// restores, the nav pointer, and the target display of the right VDU.
#pragma once

// Keeps or replaces the player's target; first step of the cockpit update.
void check_target();
// The pilot's "next target".
void cycle_onscreen_targets();
// Draws the head-up display into the space view buffer (front view only).
void overlay_head_up_display();
// Restores transient cockpit graphics after the view was copied to the screen.
void RestoreTransientCockpitGraphics();
// Keeps the nav pointer object that marks the destination in space (per projected frame).
void draw_nav_pointer();
// The target display (mode 3 of the right VDU) in full, and its per-refresh range readout.
void show_target_disp();
void DrawTargetRangeReadout();
