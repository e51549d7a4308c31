// Stand-in for the VDU modes until the cockpit is built: both VDUs show static.
#include <cstdint>

#include "game/vdu_modes.h"

int16_t get_mode(int) { return 0; }
void InvalidateVduMode(int) {}
