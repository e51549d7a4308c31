// The head-up display over the space view and the cockpit graphics it restores.
#pragma once

// Draws the head-up display into the space view buffer (front view only).
void overlay_head_up_display();
// Restores transient cockpit graphics after the view was copied to the screen.
void RestoreTransientCockpitGraphics();
// Keeps the nav pointer object that marks the destination in space (per projected frame).
void draw_nav_pointer();
