// Stand-in for the targets and the head-up display until they are built: no target is chosen
// or cycled, no bracket, cross-hair or nav pointer shows and the target display stays blank;
// the pending space-view message is still drawn over the view and erased again, and a running
// cockpit explosion that the view's copy covered is drawn again, as the head-up display does.
#include "game/cockpit/cockpit.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/hud_display.h"
#include "game/cockpit/hud_messages.h"
#include "game/render/palette_colours.h"

void check_target() {}
void cycle_onscreen_targets() {}

void overlay_head_up_display() {
  print_message_text(pszPendingHudMessage, nPendingHudMessageColour);
}

void RestoreTransientCockpitGraphics() {
  if (pszDisplayedHudMessage != pszPendingHudMessage) {
    print_message_text(pszDisplayedHudMessage, cPrimaryViewBufferColour);
  }
  RedrawCockpitExplosion();
  ForcePilotHandRedraw();
}

void draw_nav_pointer() {}
void show_target_disp() {}
void DrawTargetRangeReadout() {}
