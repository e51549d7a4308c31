// The remake's program path as the program entry starts it.
#pragma once

#include <cstddef>

// 1 when "CMFs/Data.CMF" resolves without regard to case and opens for reading, path then
// holding it; 0 otherwise.
int SdlFindNrvMissionData(char* path, size_t size);
// Runs the whole remake: 0 when it ended normally, non-zero with SDL's error text set.
int SdlRunNrvMission(const char* missionDataPath, int cockpitless, int fullscreen, int credits);
