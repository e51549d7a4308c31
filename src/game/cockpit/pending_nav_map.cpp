// Stand-in for the nav map and the in-flight computer until they are built: the navigation key
// pressed on the navigation display opens nothing, and the briefing map shows nothing, so the
// map shot of a briefing shows only its text for its time.
#include <cstdint>

#include "game/cockpit/nav_map.h"

int32_t bInflightComputerActive = 0;

void InflightComputer() {}

void BriefingMap_DisplayMap() {}
