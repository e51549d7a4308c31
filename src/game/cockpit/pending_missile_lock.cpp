// Stand-in for the 3-D scanner and its missile lock until they are built: no blip is drawn and
// no lock is ever taken (only a caller that sets the count has one); while the navigation
// display shows, the destination's range is still refreshed every frame, as the scanner's
// placing of its navigation marker does, so that the display's range readout follows it.
#include <cstdint>

#include "game/cockpit/missile_lock.h"
#include "game/cockpit/objectives.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/mission_records.h"

int16_t nTargetLockCountdown = -1;

void rotational_pos_to_scanner_pos(int16_t, const SphericalPosition*) {}

void draw_3d_scanner() {
  if (get_mode(kRightVdu) == kVduModeNavigation && cMissionObjectiveCountValue != 0) {
    set_objective_range(1);
  }
}

void clear_head_up_display() {}
void ResetScannerContacts() {}
