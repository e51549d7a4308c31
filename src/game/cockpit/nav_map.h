// The nav map, the briefing map and the in-flight computer, as far as the scenes call them.
#pragma once

// The briefing's map of the mission's objectives, marking the current one; it leaves the screen
// and scene-buffer viewports as it found them.
void BriefingMap_DisplayMap();
