// Stand-in for the nav map and the in-flight computer until they are built: the navigation key
// pressed on the navigation display opens nothing.
#include <cstdint>

#include "game/cockpit/nav_map.h"

int32_t bInflightComputerActive = 0;

void InflightComputer() {}
