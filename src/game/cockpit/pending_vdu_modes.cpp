// Stand-in for the VDU modes until the cockpit is built: each VDU keeps the one mode last
// chosen, nothing is drawn.
#include <cstdint>

#include "game/cockpit/vdu_modes.h"

namespace {
int16_t anVduModes[2] = {kVduModeStatic, kVduModeStatic};
int Index(int vdu) { return vdu == kRightVdu ? 1 : 0; }
}  // namespace

int16_t get_mode(int vdu) { return anVduModes[Index(vdu)]; }
void InvalidateVduMode(int) {}
void SelectCockpitVduMode(int vdu, int16_t mode) { anVduModes[Index(vdu)] = mode; }
void set_mode(int vdu, int16_t mode) { anVduModes[Index(vdu)] = mode; }
void vdu_pop_all(int) {}
