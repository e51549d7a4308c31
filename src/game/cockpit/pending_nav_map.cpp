// Stand-in for the nav map until it is built: the briefing map shows nothing, so the map shot
// of a briefing shows only its text for its time.
#include "game/cockpit/nav_map.h"

void BriefingMap_DisplayMap() {}
