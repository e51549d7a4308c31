// The nav map, the briefing map and the in-flight computer, as the cockpit and the scenes reach
// them.
#pragma once

#include <cstdint>

// 1 while the in-flight computer runs.
extern int32_t bInflightComputerActive;

// Runs the in-flight computer; opened by the navigation key while navigation shows.
void InflightComputer();

// The briefing's map of the mission's objectives, marking the current one; it leaves the screen
// and scene-buffer viewports as it found them.
void BriefingMap_DisplayMap();
