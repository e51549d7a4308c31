// Stand-in for the head-up display until the cockpit is built: nothing is drawn and no nav
// pointer object is placed in space.
#include "game/cockpit/hud_display.h"

void overlay_head_up_display() {}
void RestoreTransientCockpitGraphics() {}
void draw_nav_pointer() {}
